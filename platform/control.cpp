/*
 * Implements a control's setters. Each one stores the new value and reports the changed property
 * to the owning window through notifyControl, but returns early when the value equals the current
 * one, so the owner hears only real changes. Constructing a control registers it with its owner.
 */
#include "platform/control.h"

#include <algorithm>
#include <cstdlib>

#include "platform/window.h"

namespace caromin {

Control::Control(Window& owner, std::string name, ControlKind kind, TwipRect rect,
                 std::u16string text, ControlLook look)
    : owner_(owner),
      name_(std::move(name)),
      kind_(kind),
      rect_(rect),
      text_(std::move(text)),
      look_(std::move(look)) {
  // Registration runs only after every member is set, so the owner receives a complete control.
  owner_.registerControl(*this);
}

void Control::changed(ControlProperty property) {
  owner_.notifyControl(*this, property);
}

void Control::setRect(TwipRect rect) {
  if (rect == rect_) return;
  rect_ = rect;
  changed(ControlProperty::Geometry);
}

void Control::setLine(int x1, int y1, int x2, int y2) {
  if (look_.lineX1 == x1 && look_.lineY1 == y1 && look_.lineX2 == x2 && look_.lineY2 == y2) return;
  look_.lineX1 = x1;
  look_.lineY1 = y1;
  look_.lineX2 = x2;
  look_.lineY2 = y2;
  // The box is recomputed from the ends. For example, (1200, 375) to (1200, 2025) gives {1200,
  // 375, 0, 1650}, a vertical line of zero width.
  rect_ = {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
  changed(ControlProperty::Geometry);
}

void Control::setText(std::u16string text) {
  if (text == text_) return;
  text_ = std::move(text);
  changed(ControlProperty::Text);
}

void Control::setTooltip(std::u16string tooltip) {
  if (tooltip == tooltip_) return;
  tooltip_ = std::move(tooltip);
  changed(ControlProperty::Tooltip);
}

void Control::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  changed(ControlProperty::Enabled);
}

void Control::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  changed(ControlProperty::Visible);
}

void Control::setChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  changed(ControlProperty::Checked);
}

void Control::addItem(ListItem item) {
  // There is no equality check: every call appends and notifies, so adding the same item twice
  // lists it twice.
  items_.push_back(std::move(item));
  changed(ControlProperty::Items);
}

// Any index is stored, including -1, without checking it against the item count.
void Control::setListIndex(int index) {
  if (index == listIndex_) return;
  listIndex_ = index;
  changed(ControlProperty::Items);
}

}  // namespace caromin
