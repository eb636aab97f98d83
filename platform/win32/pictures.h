#pragma once
/// The pictures the windows show: the very PNGs the Qt program shows (tools/draw-pictures
/// draws them), built into caromin.exe as resources and decoded with the Windows Imaging
/// Component on first use.
#include <windows.h>

#include <map>
#include <string>

namespace caromin {

/// A decoded picture: a top-down 32-bit bitmap with premultiplied alpha, for AlphaBlend.
struct Picture {
  HBITMAP bitmap = nullptr;
  int width = 0;
  int height = 0;
};

class Pictures {
 public:
  Pictures() = default;
  ~Pictures();
  Pictures(const Pictures&) = delete;
  Pictures& operator=(const Pictures&) = delete;

  /// The picture named `name` (the PNG's name without ".png"), or nullptr when there is none
  /// or it cannot be decoded.
  const Picture* get(const std::string& name);
  /// Draws the picture with its top-left corner at (x, y), blended over what is there.
  static void draw(HDC dc, const Picture& picture, int x, int y);

 private:
  std::map<std::string, Picture> pictures_;
};

/// The resource name a picture is built in under: its name in capitals.
std::wstring pictureResourceName(const std::string& name);

}  // namespace caromin
