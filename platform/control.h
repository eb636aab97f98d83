#pragma once
/// A control of a window as plain data: what the user sees of it (geometry in twips, text,
/// tooltip, look) and its state (enabled, checked, list items). The window binding mirrors
/// these values into widgets; every change is reported to the owning window's observer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace caromin {

class Window;

enum class ControlKind { Label, Image, TextField, Button, CheckBox, List, Line };

/// Left, top, width, height in twips.
struct TwipRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const TwipRect&, const TwipRect&) = default;
};

/// A colour as red, green, blue; or one of the desktop's own colours.
struct Color {
  enum class System { None, HighlightText, ActiveTitle, Desktop };
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  System system = System::None;
  friend bool operator==(const Color&, const Color&) = default;
};

constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return {r, g, b};
}
constexpr Color systemColor(Color::System s) {
  return {0, 0, 0, s};
}

/// A font as the windows name it; an empty face means the window's default font.
struct Font {
  std::u16string face;
  double points = 9;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  friend bool operator==(const Font&, const Font&) = default;
};

/// How a control looks; the binding draws it, the behaviour never reads it.
struct ControlLook {
  Font font;
  std::optional<Color> foreground;
  std::optional<Color> background;                     ///< none: transparent
  std::string picture;                                 ///< picture resource name, for images
  int lineX1 = 0, lineY1 = 0, lineX2 = 0, lineY2 = 0;  ///< ends of a line, twips
};

/// The look of a picture control showing the named picture.
inline ControlLook pictureLook(std::string name) {
  ControlLook look;
  look.picture = std::move(name);
  return look;
}

struct ListItem {
  std::u16string text;
  int data = 0;
};

enum class ControlProperty { Geometry, Text, Tooltip, Enabled, Visible, Checked, Items };

class Control {
 public:
  Control(Window& owner, std::string name, ControlKind kind, TwipRect rect,
          std::u16string text = {}, ControlLook look = {});
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Window& window() const { return owner_; }
  const std::string& name() const { return name_; }
  ControlKind kind() const { return kind_; }

  const TwipRect& rect() const { return rect_; }
  void setRect(TwipRect rect);
  void move(int left, int top) { setRect({left, top, rect_.width, rect_.height}); }

  /// A label's or button's caption, a field's text.
  const std::u16string& text() const { return text_; }
  void setText(std::u16string text);

  const std::u16string& tooltip() const { return tooltip_; }
  void setTooltip(std::u16string tooltip);

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool visible() const { return visible_; }
  void setVisible(bool visible);
  bool checked() const { return checked_; }
  void setChecked(bool checked);

  /// The most characters a user may type into a field; 0 means no limit.
  int maxLength() const { return maxLength_; }
  void setMaxLength(int maxLength) { maxLength_ = maxLength; }

  const std::vector<ListItem>& items() const { return items_; }
  void addItem(ListItem item);
  int listIndex() const { return listIndex_; }
  void setListIndex(int index);

  const ControlLook& look() const { return look_; }
  /// Moves a line control: its ends (twips, in the window) and its box.
  void setLine(int x1, int y1, int x2, int y2);

 private:
  void changed(ControlProperty property);

  Window& owner_;
  std::string name_;
  ControlKind kind_;
  TwipRect rect_;
  std::u16string text_;
  std::u16string tooltip_;
  bool enabled_ = true;
  bool visible_ = true;
  bool checked_ = false;
  int maxLength_ = 0;
  std::vector<ListItem> items_;
  int listIndex_ = -1;
  ControlLook look_;
};

}  // namespace caromin
