// The Win32 desktop's screen reads, under wine on a private X server (1024 x 768): a window
// covers the screen with a picture whose every pixel names its own screen position, so a read
// from the wrong place, cut wrongly at an edge, or with its colours swapped shows in any pixel.
#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <optional>
#include <vector>

#include "platform/screen_image.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_window_binding.h"

namespace caromin {

inline void PrintTo(const PixelRect& r, std::ostream* os) {
  *os << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr DWORD kDeadlineMs = 10000;

/// The colour shown at screen pixel (x, y): its low bits in red and green, its high bits in
/// blue, different for every pixel of the screen and for red and blue swapped.
Rgb colourAt(int x, int y) {
  return packRgb(x & 0xFF, y & 0xFF, 0x80 | ((x >> 8) << 4) | (y >> 8));
}

/// The picture as a 32-bit top-down DIB: 0x00RRGGBB words are its blue, green, red bytes.
std::vector<std::uint32_t> picture() {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) pixels.push_back(colourAt(x, y));
  return pixels;
}

LRESULT CALLBACK paintPicture(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;
  if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
  static const std::vector<std::uint32_t> pixels = picture();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kScreenWidth;
  info.bmiHeader.biHeight = -kScreenHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  SetDIBitsToDevice(dc, 0, 0, kScreenWidth, kScreenHeight, 0, 0, 0, kScreenHeight, pixels.data(),
                    &info, DIB_RGB_COLORS);
  EndPaint(window, &paint);
  return 0;
}

/// Handles the window's messages until `done` holds or the deadline passes.
template <typename Condition>
bool pumpUntil(Condition done) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > kDeadlineMs) return false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(20);
  }
  return true;
}

struct ReadCase {
  const char* what;
  PixelRect asked;
  std::optional<PixelRect> read;  ///< none: the read fails
};

TEST(Win32ReadScreen, ReadsThePartOfTheAreaOnTheScreenPixelForPixel) {
  ASSERT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), kScreenWidth);
  ASSERT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), kScreenHeight);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = paintPicture;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"CarominScreenPicture";
  ASSERT_NE(RegisterClassW(&windowClass), 0);
  HWND shown = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"picture",
                               WS_POPUP | WS_VISIBLE, 0, 0, kScreenWidth, kScreenHeight, nullptr,
                               nullptr, windowClass.hInstance, nullptr);
  ASSERT_NE(shown, nullptr);
  Win32WindowBinding binding;
  Win32Desktop desktop(binding);
  ASSERT_TRUE(pumpUntil([&] {
    const std::optional<ScreenImage> corner =
        desktop.readScreen({kScreenWidth - 1, kScreenHeight - 1, 1, 1});
    return corner && corner->pixels.size() == 1 &&
           corner->pixels[0] == colourAt(kScreenWidth - 1, kScreenHeight - 1);
  })) << "the picture never showed";

  const ReadCase cases[] = {
      {"a few pixels", {100, 200, 7, 5}, PixelRect{100, 200, 7, 5}},
      {"the whole table", {62, 134, 900, 500}, PixelRect{62, 134, 900, 500}},
      {"a square around the pointer", {461, 333, 101, 101}, PixelRect{461, 333, 101, 101}},
      {"over the left edge", {-30, 50, 60, 20}, PixelRect{0, 50, 30, 20}},
      {"over the top edge", {300, -7, 9, 12}, PixelRect{300, 0, 9, 5}},
      {"over the right edge", {1000, 300, 50, 10}, PixelRect{1000, 300, 24, 10}},
      {"over the bottom edge", {700, 760, 10, 30}, PixelRect{700, 760, 10, 8}},
      {"over the bottom right corner", {974, 718, 101, 101}, PixelRect{974, 718, 50, 50}},
      {"around the whole screen", {-5, -5, 2000, 2000}, PixelRect{0, 0, 1024, 768}},
      {"an end past INT_MAX", {1, 2, INT_MAX, INT_MAX}, PixelRect{1, 2, 1023, 766}},
      {"left of the screen, touching it", {-10, 5, 10, 5}, std::nullopt},
      {"below the screen", {5, 768, 3, 3}, std::nullopt},
      {"no width", {5, 5, 0, 4}, std::nullopt},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<ScreenImage> image = desktop.readScreen(c.asked);
    ASSERT_EQ(image.has_value(), c.read.has_value());
    if (!image) continue;
    ASSERT_EQ(image->area, *c.read);
    ASSERT_EQ(image->pixels.size(),
              static_cast<std::size_t>(c.read->width) * static_cast<std::size_t>(c.read->height));
    int wrong = 0;
    for (int y = c.read->y; y < c.read->y + c.read->height; ++y)
      for (int x = c.read->x; x < c.read->x + c.read->width; ++x)
        if (image->at(x, y) != colourAt(x, y) && ++wrong <= 5)
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << image->at(x, y)
                        << ", not " << colourAt(x, y);
    EXPECT_EQ(wrong, 0);
  }

  DestroyWindow(shown);
}

}  // namespace
}  // namespace caromin
