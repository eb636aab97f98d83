#include "platform/win32/win32_desktop.h"

#include <shellapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/int16.h"
#include "platform/screen_image.h"
#include "platform/win32/data_places.h"
#include "platform/win32/under_wine.h"
#include "platform/win32/wide_text.h"

namespace caromin {

namespace {

constexpr int kTwipsPerPixel = 15;

/// One argument of a command line, quoted so that the started program reads it back as it is
/// (blanks and all), by the rules the C runtime parses command lines with.
std::wstring quoted(const std::wstring& argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quotation mark are doubled, and the mark escaped.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');  // before the closing mark
  out += L'"';
  return out;
}

}  // namespace

Win32Desktop::Win32Desktop(Win32WindowBinding& binding)
    : binding_(binding),
      programDirectory_(executableDirectory()),
      dataDirectory_(windowsDataDirectory(programDirectory_)),
      underWine_(runningUnderWine()) {
  // In a process whose windows are not up yet, the pointer may read (0, 0) until the desktop
  // window has been looked at once.
  GetDesktopWindow();
}

std::filesystem::path Win32Desktop::executableDirectory() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      return std::filesystem::path(std::wstring(buffer.data(), length)).parent_path();
    }
    buffer.resize(buffer.size() * 2);  // a long path: try again with room for it
  }
}

CursorPos Win32Desktop::cursorPos() {
  POINT point{};
  GetCursorPos(&point);
  return {static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y)};
}

void Win32Desktop::setCursorPos(int x, int y) {
  // Wine moves the real pointer only when the position it keeps changes, and it does not
  // always learn of moves made where none of the program's windows is: a pointer moved away
  // from the aim point during the dwell would stay away. Under wine a move to where the pointer
  // seems to be already goes by a neighbouring pixel, which makes it a change.
  if (underWine_) {
    POINT now{};
    if (GetCursorPos(&now) && now.x == x && now.y == y) SetCursorPos(x > 0 ? x - 1 : x + 1, y);
  }
  SetCursorPos(x, y);
  scheduler_.pointerMoved();
}

TwipSize Win32Desktop::screenSizeTwips() {
  return {sat32(static_cast<long long>(GetSystemMetrics(SM_CXSCREEN)) * kTwipsPerPixel),
          sat32(static_cast<long long>(GetSystemMetrics(SM_CYSCREEN)) * kTwipsPerPixel)};
}

void Win32Desktop::keepTopmost(Window& window) {
  binding_.keepTopmost(window);
}

void Win32Desktop::shapeElliptic(Window& window, int width, int height) {
  binding_.shapeElliptic(window, width, height);
}

void Win32Desktop::stretchScreen(Window& window, PixelRect target, PixelRect source) {
  binding_.showStretched(window, target, source);
}

std::optional<ScreenImage> Win32Desktop::readScreen(PixelRect area) {
  if (area.width <= 0 || area.height <= 0) return std::nullopt;
  // Cut to the virtual screen, in 64 bits: an area near the end of the int range must not
  // wrap around. Its origin is negative when a monitor lies left of or above the primary one.
  const long long screenLeft = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const long long screenTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const long long left = std::max<long long>(area.x, screenLeft);
  const long long top = std::max<long long>(area.y, screenTop);
  const long long right = std::min(static_cast<long long>(area.x) + area.width,
                                   screenLeft + GetSystemMetrics(SM_CXVIRTUALSCREEN));
  const long long bottom = std::min(static_cast<long long>(area.y) + area.height,
                                    screenTop + GetSystemMetrics(SM_CYVIRTUALSCREEN));
  if (right <= left || bottom <= top) return std::nullopt;
  const PixelRect cut{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                      static_cast<int>(bottom - top)};

  // The screen's pixels copied into a 32-bit top-down bitmap of our own, whose memory we read.
  // Each object is released on every path, whichever step failed.
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return std::nullopt;
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = cut.width;
  info.bmiHeader.biHeight = -cut.height;  // negative: the first row is the top one
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = memory != nullptr
                       ? CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0)
                       : nullptr;
  HGDIOBJ previous = bitmap != nullptr ? SelectObject(memory, bitmap) : nullptr;
  // The same copy as the magnifier's, so that what is read is what the magnifier shows.
  const bool copied =
      previous != nullptr && bits != nullptr &&
      BitBlt(memory, 0, 0, cut.width, cut.height, screen, cut.x, cut.y, SRCCOPY) != FALSE;
  std::optional<ScreenImage> image;
  if (copied) {
    GdiFlush();  // the copy is in the bitmap's memory before we read it
    image = ScreenImage{cut, {}};
    const std::size_t count =
        static_cast<std::size_t>(cut.width) * static_cast<std::size_t>(cut.height);
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    // Each pixel is the bytes blue, green, red, unused: 0x00RRGGBB as a little-endian word.
    image->pixels.assign(pixels, pixels + count);
    for (Rgb& colour : image->pixels) colour &= 0xFFFFFFu;
  }
  if (previous != nullptr) SelectObject(memory, previous);
  if (bitmap != nullptr) DeleteObject(bitmap);
  if (memory != nullptr) DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return image;
}

bool Win32Desktop::fileExists(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32Desktop::startProgram(const std::filesystem::path& program,
                                const std::filesystem::path& argument, int windowStyle) {
  std::wstring commandLine = quoted(program.wstring()) + L" " + quoted(argument.wstring());
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(windowStyle);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process))
    return false;
  // The program runs on its own; nothing waits for it.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool Win32Desktop::openDocument(const std::filesystem::path& path) {
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

void Win32Desktop::messageBox(const std::u16string& text) {
  // Modal for every window of the program, and above the topmost panel, or the user could not
  // see what waits for an answer.
  MessageBoxW(nullptr, displayText(text).c_str(), L"Caromin",
              MB_OK | MB_TASKMODAL | MB_TOPMOST | MB_SETFOREGROUND);
}

void Win32Desktop::endProgram() {
  ended_ = true;
  PostQuitMessage(0);
}

}  // namespace caromin
