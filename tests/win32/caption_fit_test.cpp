// Every caption of every window fits its control with the fonts GDI has here, in both
// languages: no label wraps into a line it has no room for, no button or check box cuts its
// text, no number field cuts the widest number it takes. The texts that change are shown at
// their widest: four-digit and negative coordinates, the longest shot. (The Win32 windows are
// laid out in physical pixels at every display scale, so one scale tells all.)
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/main_panel.h"
#include "platform/text.h"
#include "platform/texts.h"
#include "platform/win32/caption_layout.h"
#include "platform/win32/gdi_fonts.h"
#include "platform/win32/pixel_geometry.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_window_binding.h"
#include "program/program.h"

namespace caromin {
namespace {

/// Measures texts in the font a control's look names.
class Measure {
 public:
  Measure() : dc_(CreateCompatibleDC(nullptr)) {}
  ~Measure() { DeleteDC(dc_); }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;

  void use(const Font& font) { SelectObject(dc_, fonts_.font(font)); }
  HDC dc() const { return dc_; }
  int width(std::wstring_view text) const {
    SIZE size{};
    GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
  }

 private:
  HDC dc_;
  GdiFonts fonts_;
};

/// What of the caption does not fit its control; empty when all of it does.
std::string clippingOf(const Control& control, Measure& measure, HWND child) {
  const RECT box = twipsToPixels(control.rect());
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  measure.use(control.look().font);
  const std::wstring text = toWide(control.text());
  const auto wide = [&](int needed, int room) {
    return needed > room ? std::to_string(needed) + " px wide in " + std::to_string(room)
                         : std::string();
  };
  switch (control.kind()) {
    case ControlKind::Label: {
      if (text.empty()) return {};
      // Laid out as the window draws it: one line every font size plus one pixel.
      const int step = GdiFonts::pixelSize(control.look().font) + 1;
      const std::vector<CaptionLine> lines =
          layoutCaption(measure.dc(), control.text(), width, height, step);
      for (const CaptionLine& line : lines)
        if (drawnWidth(measure.dc(), line) > width) return "a line is wider than the label";
      const int count = static_cast<int>(lines.size());
      if (count * step > height + 1)
        return std::to_string(count) + " lines of " + std::to_string(step) + " px in " +
               std::to_string(height) + " px";
      return {};
    }
    case ControlKind::Button:
      // Inside the button's edge and the focus rectangle: three pixels on each side.
      return wide(measure.width(text) + 6, width);
    case ControlKind::CheckBox:
      // The box, the gap the system leaves after it, the text.
      return wide(
          GetSystemMetrics(SM_CXMENUCHECK) + GetSystemMetrics(SM_CXEDGE) * 2 + measure.width(text),
          width);
    case ControlKind::TextField: {
      // A number field must show its widest number (0 the widest digit) inside its border and
      // the edit control's own margins.
      if (control.maxLength() == 0 || control.maxLength() > 4 || child == nullptr) return {};
      const LRESULT margins = SendMessageW(child, EM_GETMARGINS, 0, 0);
      RECT client{};
      GetClientRect(child, &client);
      const int room = client.right - LOWORD(margins) - HIWORD(margins);
      return wide(measure.width(std::wstring(static_cast<std::size_t>(control.maxLength()), L'0')),
                  room);
    }
    default:
      return {};
  }
}

class CaptionFitTest : public ::testing::TestWithParam<Language> {};

TEST_P(CaptionFitTest, EveryCaptionFitsItsControl) {
  const Language language = GetParam();
  Win32WindowBinding binding;
  Win32Desktop desktop(binding);
  Program program(desktop, binding, language);
  program.start();
  ASSERT_FALSE(program.ended());
  MainPanel& panel = program.mainPanel();
  Measure measure;

  const auto say = [language](Text id) { return std::u16string(textIn(language, id)); };
  panel.coordinateLine.setText(u"X=-1920 Y=-1080");
  panel.recordLine.setText(u"Record:31k217");
  const std::vector<std::u16string> steps = {
      say(Text::StepCue) + say(Text::CushionBottom) + say(Text::StepNextBallA) +
          say(Text::StepNextTarget) + say(Text::PocketBottomMiddle),
      say(Text::StepBallA) + say(Text::StepNextBallB) + say(Text::StepNextTarget) +
          say(Text::PocketCentreOnly),
  };
  const std::vector<Text> prompts = {Text::PromptStart,  Text::PromptBallA,     Text::PromptTarget,
                                     Text::PromptCue,    Text::PromptAfterBank, Text::PromptDone,
                                     Text::PromptPocket, Text::PromptCushion};
  std::vector<std::string> clipped;
  const auto check = [&](const Window& window) {
    const FormWindow* form = binding.form(window);
    ASSERT_NE(form, nullptr) << window.name();
    for (const Control* control : window.controls()) {
      const std::string why = clippingOf(*control, measure, form->controlHandle(control->name()));
      if (!why.empty())
        clipped.push_back(window.name() + "." + control->name() + " \"" +
                          utf16ToUtf8(control->text()) + "\": " + why);
    }
  };
  for (const std::u16string& step : steps) {
    panel.stepLine.setText(step);
    check(panel);
  }
  for (const Text prompt : prompts) {
    panel.keyPrompt.setText(say(prompt));
    check(panel);
  }
  for (const WindowId id : {WindowId::Help, WindowId::About, WindowId::Magnifier,
                            WindowId::Calibration, WindowId::SaveRecord})
    check(program.show(id));
  EXPECT_TRUE(clipped.empty()) << ::testing::PrintToString(clipped);
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionFitTest,
                         ::testing::Values(Language::Chinese, Language::English),
                         [](const ::testing::TestParamInfo<Language>& param) {
                           return param.param == Language::Chinese ? "Chinese" : "English";
                         });

}  // namespace
}  // namespace caromin
