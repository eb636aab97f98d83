#include "platform/qt/control_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>

#include "platform/qt/form_widget.h"
#include "platform/qt/looks.h"
#include "platform/qt/pixel_scale.h"
#include "platform/window.h"

namespace caromin {

namespace {

/// A label or a picture. It answers the mouse as the window's own controls do: press, release,
/// and a click when the button is released over the control it went down on. Qt grabs the
/// mouse for the widget that got the press, so the release always comes back here, even when
/// the pointer has left the window meanwhile (that is what ends a drag).
class ControlLabel final : public QLabel {
 public:
  ControlLabel(FormWidget& form, std::string name) : QLabel(&form), form_(form), name_(name) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (text().isEmpty()) {
      QLabel::paintEvent(event);
      return;
    }
    paintCaption();
  }

  void mousePressEvent(QMouseEvent*) override {
    pressed_ = true;
    form_.fire(WindowEvent::MouseDown, name_);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const bool click =
        pressed_ && !afterDoubleClick_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    afterDoubleClick_ = false;
    form_.fire(WindowEvent::MouseUp, name_);
    if (click) form_.fire(WindowEvent::Click, name_);
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {
    // The second press of a double-click: it reports the double-click instead of a press, and
    // its release is no further click.
    pressed_ = true;
    afterDoubleClick_ = true;
    form_.fire(WindowEvent::DblClick, name_);
  }

 private:
  /// Captions are laid out as the windows were designed for: lines one font size plus one
  /// pixel apart, wrapped at word boundaries or, in Chinese text, between any characters.
  /// The CJK fonts of a Linux desktop ask for more line spacing than that, which would push
  /// the last lines of the longer captions out of their labels.
  void paintCaption() {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const int step = font().pixelSize() + 1;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int y = 0;
    for (const QString& paragraph : text().split(QLatin1Char('\n'))) {
      QTextLayout layout(paragraph, font());
      layout.setTextOption(option);
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width());
        // Centre the font's own line box on the tighter step.
        line.setPosition(QPointF(0, y + (step - line.height()) / 2));
        y += step;
      }
      layout.endLayout();
      layout.draw(&painter, QPointF(0, 0));
    }
  }

  FormWidget& form_;
  std::string name_;
  bool pressed_ = false;
  bool afterDoubleClick_ = false;
};

Window* modelOf(FormWidget& form) {
  return form.window();
}

QWidget* createLabel(const Control& control, FormWidget& form, const PixelScale& scale) {
  auto* label = new ControlLabel(form, control.name());
  label->setFont(toQFont(control.look().font, scale));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setTextFormat(Qt::PlainText);
  QPalette palette = label->palette();
  if (control.look().foreground)
    palette.setColor(QPalette::WindowText, toQColor(*control.look().foreground));
  if (control.look().background) {
    palette.setColor(QPalette::Window, toQColor(*control.look().background));
    label->setAutoFillBackground(true);
  }
  label->setPalette(palette);
  if (control.kind() == ControlKind::Image) {
    label->setPixmap(picture(control.look().picture, scale));
  } else {
    // Captions wrap at word boundaries inside the label, as the two-line captions need.
    label->setWordWrap(true);
  }
  return label;
}

QWidget* createTextField(const Control& control, FormWidget& form, const PixelScale& scale) {
  auto* field = new QLineEdit(&form);
  field->setFont(toQFont(control.look().font, scale));
  // Thin borders and no padding: the narrow fields (two digits in 17 pixels) must show their
  // whole text, as a classic sunken field does.
  field->setStyleSheet(
      QStringLiteral("QLineEdit { padding: 0px 1px; border: 1px solid #7a7a7a; background: white; }"
                     "QLineEdit:focus { border: 1px solid #308cc6; }"));
  // A line edit keeps a margin of two logical pixels inside its frame besides; on a scaled
  // display that is four pixels a side, more than four digits leave room for.
  field->setTextMargins(-2, 0, -2, 0);
  if (control.maxLength() > 0) field->setMaxLength(control.maxLength());
  const std::string name = control.name();
  QObject::connect(field, &QLineEdit::textEdited, field, [&form, field, name](const QString& t) {
    Window* window = modelOf(form);
    if (window == nullptr) return;
    window->typeText(name, fromQString(t));
    form.inputDelivered();
    // The model may have refused or shortened the text: show what it holds.
    if (window == form.window())
      if (const Control* c = window->control(name)) {
        const QString shown = toQString(c->text());
        if (field->text() != shown) field->setText(shown);
      }
  });
  return field;
}

QWidget* createButton(const Control& control, FormWidget& form, const PixelScale& scale) {
  auto* button = new QPushButton(&form);
  button->setFont(toQFont(control.look().font, scale));
  button->setAutoDefault(false);
  const std::string name = control.name();
  QObject::connect(button, &QPushButton::clicked, button,
                   [&form, name] { form.fire(WindowEvent::Click, name); });
  return button;
}

QWidget* createCheckBox(const Control& control, FormWidget& form, const PixelScale& scale) {
  auto* box = new QCheckBox(&form);
  box->setFont(toQFont(control.look().font, scale));
  // The style sizes the tick box in logical units; on a scaled display it would outgrow the
  // control's physical-pixel layout and push the caption out of it.
  if (scale.ratio() != 1.0) {
    const int side = scale.toLogical(13);
    box->setStyleSheet(
        QStringLiteral("QCheckBox::indicator { width: %1px; height: %1px; }").arg(side));
  }
  const std::string name = control.name();
  // The window decides what a click does to the box; Qt's own toggle is undone first.
  QObject::connect(box, &QCheckBox::clicked, box, [&form, box, name] {
    Window* window = modelOf(form);
    const Control* c = window ? window->control(name) : nullptr;
    box->setChecked(c != nullptr && c->checked());
    form.fire(WindowEvent::Click, name);
  });
  return box;
}

QWidget* createList(const Control& control, FormWidget& form, const PixelScale& scale) {
  auto* list = new QComboBox(&form);
  list->setFont(toQFont(control.look().font, scale));
  const std::string name = control.name();
  QObject::connect(list, &QComboBox::activated, list, [&form, name](int index) {
    if (Window* window = modelOf(form)) {
      window->selectItem(name, index);
      form.inputDelivered();
    }
  });
  return list;
}

}  // namespace

QWidget* createControlWidget(Control& control, FormWidget& form, const PixelScale& scale) {
  QWidget* widget = nullptr;
  switch (control.kind()) {
    case ControlKind::Label:
    case ControlKind::Image:
      widget = createLabel(control, form, scale);
      break;
    case ControlKind::TextField:
      widget = createTextField(control, form, scale);
      break;
    case ControlKind::Button:
      widget = createButton(control, form, scale);
      break;
    case ControlKind::CheckBox:
      widget = createCheckBox(control, form, scale);
      break;
    case ControlKind::List:
      widget = createList(control, form, scale);
      break;
    case ControlKind::Line:
      return nullptr;
  }
  widget->setObjectName(QString::fromStdString(control.name()));
  for (ControlProperty p :
       {ControlProperty::Geometry, ControlProperty::Text, ControlProperty::Tooltip,
        ControlProperty::Enabled, ControlProperty::Visible, ControlProperty::Checked,
        ControlProperty::Items})
    showControlProperty(*widget, control, p, scale);
  return widget;
}

void showControlProperty(QWidget& widget, const Control& control, ControlProperty property,
                         const PixelScale& scale) {
  switch (property) {
    case ControlProperty::Geometry:
      widget.setGeometry(scale.twipsToLogical(control.rect()));
      break;
    case ControlProperty::Text:
      if (auto* field = qobject_cast<QLineEdit*>(&widget)) {
        const QString text = toQString(control.text());
        if (field->text() != text) field->setText(text);
      } else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        button->setText(displayText(control.text()));
      } else if (auto* label = qobject_cast<QLabel*>(&widget)) {
        if (control.kind() == ControlKind::Label) label->setText(displayText(control.text()));
      }
      break;
    case ControlProperty::Tooltip:
      widget.setToolTip(toQString(control.tooltip()));
      break;
    case ControlProperty::Enabled:
      widget.setEnabled(control.enabled());
      break;
    case ControlProperty::Visible:
      widget.setVisible(control.visible());
      break;
    case ControlProperty::Checked:
      if (auto* box = qobject_cast<QCheckBox*>(&widget)) box->setChecked(control.checked());
      break;
    case ControlProperty::Items:
      if (auto* list = qobject_cast<QComboBox*>(&widget)) {
        const QSignalBlocker quiet(list);
        QStringList texts;
        for (const ListItem& item : control.items()) texts << displayText(item.text);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
        if (shown != texts) {
          list->clear();
          list->addItems(texts);
        }
        list->setCurrentIndex(control.listIndex());
      }
      break;
  }
}

}  // namespace caromin
