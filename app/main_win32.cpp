// Caromin on Windows: the Win32 desktop and the program's windows on one message loop.
#include <windows.h>

// After windows.h, which they build on.
#include <commctrl.h>
#include <objbase.h>
#include <timeapi.h>

#include "platform/language.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_window_binding.h"
#include "program/program.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // The pictures are decoded by the Windows Imaging Component, a COM service.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  // The dwell and the glide count 10 ms timer ticks; at the system's default resolution
  // (15.6 ms) every tick would come late and the dwell last half as long again.
  timeBeginPeriod(1);

  int status = 0;
  {
    caromin::Win32WindowBinding binding;
    caromin::Win32Desktop desktop(binding);
    // The user's display language, as Chinese for every Chinese variant and English
    // otherwise, the way the Linux program reads the locale.
    caromin::Program program(desktop, binding,
                             caromin::languageOfWindowsLanguageId(GetUserDefaultUILanguage()));
    program.start();
    // A second copy has shown its message and ends here, before any message loop.
    if (!program.ended()) {
      MSG message;
      BOOL got;
      while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      if (got == 0) status = static_cast<int>(message.wParam);
    }
  }

  timeEndPeriod(1);
  if (SUCCEEDED(com)) CoUninitialize();
  return status;
}
