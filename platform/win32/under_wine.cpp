#include "platform/win32/under_wine.h"

#include <windows.h>

namespace caromin {

bool runningUnderWine() {
  // Only wine's ntdll exports its version.
  static const bool underWine =
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  return underWine;
}

}  // namespace caromin
