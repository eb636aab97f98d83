#pragma once
/// The widgets that show the controls of a window model, one kind each, and pass the user's
/// clicks, typing and selections back to the model through the form.
#include <QWidget>

#include "platform/control.h"

namespace caromin {

class FormWidget;
class PixelScale;

/// A new widget for `control` on `form`, showing all of its current state. Lines are drawn by
/// the form itself and get no widget (nullptr).
QWidget* createControlWidget(Control& control, FormWidget& form, const PixelScale& scale);

/// Shows one changed property of `control` on its widget.
void showControlProperty(QWidget& widget, const Control& control, ControlProperty property,
                         const PixelScale& scale);

}  // namespace caromin
