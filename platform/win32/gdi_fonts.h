#pragma once
/// The fonts the windows name, as GDI fonts. Faces that may be missing ("宋体", "华文细黑")
/// fall back to an installed Chinese font, so that Chinese text never shows as boxes.
#include <windows.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/control.h"

namespace caromin {

class GdiFonts {
 public:
  GdiFonts() = default;
  ~GdiFonts();
  GdiFonts(const GdiFonts&) = delete;
  GdiFonts& operator=(const GdiFonts&) = delete;

  /// The font at its size in the twip layout, made once and kept while this object lives.
  HFONT font(const Font& font);
  /// The face GDI is asked for: the first installed one of the face and its fallbacks.
  std::wstring installedFace(const std::u16string& face);
  /// The height of the font's pixel size, as the captions' line step is measured.
  static int pixelSize(const Font& font);

 private:
  bool installed(const std::wstring& face);

  std::map<std::tuple<std::u16string, int, bool, bool, bool>, HFONT> fonts_;
  std::map<std::u16string, std::wstring> faces_;
};

/// The colour as GDI takes it; the desktop's own colours come from the system.
COLORREF toColorRef(const Color& color);

}  // namespace caromin
