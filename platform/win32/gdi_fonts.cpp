/*
 * Turns the model's font descriptions into cached GDI fonts and its colours into COLORREFs. font()
 * keys its cache on face, pixel height and style flags, and asks installedFace() which face to
 * give GDI. installedFace() tries the candidates() list in order with installed() and remembers
 * the answer for each requested face. Every HFONT made lives until the GdiFonts object is
 * destroyed, which deletes them all.
 */
#include "platform/win32/gdi_fonts.h"

#include <algorithm>
#include <vector>

#include "platform/win32/pixel_geometry.h"
#include "platform/win32/wide_text.h"

namespace caromin {

namespace {

// The windows' default font: 9-point SimSun, as on the Chinese desktop the layout was made for.
constexpr double kDefaultPoints = 9.0;
constexpr char16_t kDefaultFace[] = u"宋体";

// The order is the preference: the named face first, then its own alternates, then general Chinese
// fonts; repeated entries do no harm because the first installed one wins.
std::vector<std::wstring> candidates(const std::u16string& face) {
  std::vector<std::wstring> list;
  if (!face.empty()) list.push_back(toWide(face));
  if (face == u"宋体") list.insert(list.end(), {L"SimSun", L"NSimSun"});
  if (face == u"华文细黑") list.insert(list.end(), {L"STXihei", L"Microsoft YaHei"});
  list.insert(list.end(), {L"SimSun", L"Microsoft YaHei", L"WenQuanYi Micro Hei",
                           L"Noto Sans CJK SC", L"Noto Sans SC"});
  return list;
}

// Any match proves the family exists, so the flag is set and returning 0 stops the enumeration.
int CALLBACK faceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one is enough
}

}  // namespace

GdiFonts::~GdiFonts() {
  for (auto& [key, font] : fonts_) DeleteObject(font);
}

int GdiFonts::pixelSize(const Font& font) {
  return pointsToPixels(font.points > 0 ? font.points : kDefaultPoints);
}

bool GdiFonts::installed(const std::wstring& face) {
  // lfFaceName holds LF_FACESIZE characters including its terminator, so a longer name cannot be
  // queried; the zeroed query supplies the terminator.
  if (face.empty() || face.size() >= LF_FACESIZE) return false;
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  face.copy(query.lfFaceName, face.size());
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &query, faceFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

std::wstring GdiFonts::installedFace(const std::u16string& face) {
  auto known = faces_.find(face);
  if (known != faces_.end()) return known->second;
  const std::vector<std::wstring> list = candidates(face.empty() ? kDefaultFace : face);
  // If no candidate is installed, the requested face itself is still passed on. The answer is
  // cached either way, so the enumeration runs once per face.
  std::wstring chosen = list.front();
  for (const std::wstring& candidate : list)
    if (installed(candidate)) {
      chosen = candidate;
      break;
    }
  faces_[face] = chosen;
  return chosen;
}

HFONT GdiFonts::font(const Font& font) {
  const int pixels = pixelSize(font);
  // The key uses the pixel height rather than the points, so 9.0 and 9.1 points, which both round
  // to 12 pixels, share one HFONT.
  const auto key = std::make_tuple(font.face, pixels, font.bold, font.italic, font.underline);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  LOGFONTW description{};
  description.lfHeight = -pixels;  // the character height, as a point size gives it
  description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  description.lfItalic = font.italic ? TRUE : FALSE;
  description.lfUnderline = font.underline ? TRUE : FALSE;
  description.lfCharSet = DEFAULT_CHARSET;
  description.lfQuality = DEFAULT_QUALITY;
  const std::wstring face = installedFace(font.face);
  face.copy(description.lfFaceName, std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
  HFONT made = CreateFontIndirectW(&description);
  fonts_[key] = made;
  return made;
}

COLORREF toColorRef(const Color& color) {
  switch (color.system) {
    case Color::System::HighlightText:
      return GetSysColor(COLOR_HIGHLIGHTTEXT);
    case Color::System::ActiveTitle:
      return GetSysColor(COLOR_ACTIVECAPTION);
    case Color::System::Desktop:
      return GetSysColor(COLOR_DESKTOP);
    case Color::System::None:
      break;
  }
  return RGB(color.red, color.green, color.blue);
}

}  // namespace caromin
