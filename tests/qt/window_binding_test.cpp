// What the binding shows of the window models: texts, geometry, tooltips, states, list
// items, looks, and a widget for each window from its creation to its close.
#include "platform/qt/window_binding.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <string>
#include <vector>

#include "bound_program.h"
#include "platform/qt/looks.h"
#include "settings/calibration_window.h"

namespace caromin {
namespace {

using testing::BoundProgram;
using testing::BoundProgramTest;
using testing::q;

class WindowBindingTest : public BoundProgramTest {};

TEST_F(WindowBindingTest, PanelShowsItsCaptionAndLabelTexts) {
  MainPanel& form = start();
  EXPECT_EQ(formOf(form).windowTitle(), "Caromin");
  const std::vector<std::pair<std::string, std::u16string>> labels = {
      {"Label1", u"Caromin"}, {"Label2", u"欢迎使用,帮助按\"?\"键!"},
      {"Label4", u"步骤:"},   {"Label5", u"按键:"},
      {"Label6", u"Record:"}, {"Label7", u"Time:"},
  };
  for (const auto& [name, text] : labels)
    EXPECT_EQ(widget<QLabel>(form, name).text(), q(text)) << name;

  // A text the model changes later shows too: the coordinate line follows the pointer.
  pointer(321, 654);
  wait(50);
  EXPECT_EQ(widget<QLabel>(form, "Label3").text(), "X=321 Y=654");
}

TEST_F(WindowBindingTest, CalibrationWindowShowsFieldButtonAndCheckBoxTexts) {
  start();
  Window& form = openCalibration();
  EXPECT_EQ(formOf(form).windowTitle(), q(u"设置"));
  EXPECT_EQ(widget<QLabel>(form, "Label1").text(), q(u"  设置"));
  EXPECT_EQ(widget<QPushButton>(form, "Command2").text(), q(u"确定"));
  EXPECT_EQ(widget<QPushButton>(form, "Command3").text(), q(u"取消"));
  EXPECT_EQ(widget<QCheckBox>(form, "Check1").text(), q(u"可能误差时提示"));
  // The dwell field starts at the dwell time the panel set (1 s); the others are empty.
  EXPECT_EQ(widget<QLineEdit>(form, "Text6").text(), "1");
  EXPECT_TRUE(widget<QLineEdit>(form, "Text1").text().isEmpty());
}

TEST_F(WindowBindingTest, HelpNoticeShowsEachCarriageReturnAsALineBreak) {
  start();
  click(panel(), "Image2");
  const QString text = widget<QLabel>(*program.get(WindowId::Help), "Label4").text();
  EXPECT_FALSE(text.contains('\r'));
  const QStringList lines = text.split('\n');
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], q(u"    欢迎使用本程序!"));
  EXPECT_EQ(lines[3], q(u"    程序只适用于奇域台球!"));
}

TEST_F(WindowBindingTest, ControlsAndWindowsSitAtTheirTwipsOver15) {
  start();
  Window& calibration = openCalibration();
  // Each edge rounded on its own: (100, 410, 2175, 255) twips has its left edge at 6.67,
  // top 27.33, right 151.67 and bottom 44.33 pixels.
  struct Case {
    const Window* window;
    std::string control;
    QRect pixels;
  };
  const std::vector<Case> cases = {
      {&panel(), "Label2", {7, 27, 145, 17}},        // (100, 410, 2175, 255)
      {&panel(), "Label1", {16, 4, 129, 17}},        // (240, 60, 1935, 255)
      {&panel(), "Image5", {244, 0, 28, 26}},        // (3667, 0, 420, 390)
      {&panel(), "Image8", {0, 24, 310, 51}},        // (0, 360, 4650, 765)
      {&calibration, "Label1", {0, 0, 291, 20}},     // title: (0, 0, 4680 - 315, 300)
      {&calibration, "Image1", {291, 0, 21, 21}},    // close: (4365, 0, 315, 315)
      {&calibration, "Text1", {136, 48, 33, 18}},    // (2040, 720, 495, 270)
      {&calibration, "Check1", {40, 128, 113, 17}},  // (600, 1920, 1695, 255)
      {&calibration, "List1", {120, 152, 185, 16}},  // (1800, 2280, 2775, 240)
  };
  for (const Case& c : cases)
    EXPECT_EQ(widget(*c.window, c.control).geometry(), c.pixels)
        << c.window->name() << "." << c.control;

  // The panel at the bottom right of the 1024 x 768 screen: (10680, 9525, 4650, 1140) twips.
  EXPECT_EQ(formOf(panel()).geometry(), QRect(712, 635, 310, 76));
  // The calibration window centred: (5340, 3795, 4680, 3930) twips.
  EXPECT_EQ(formOf(calibration).geometry(), QRect(356, 253, 312, 262));
}

TEST_F(WindowBindingTest, GeometryFollowsTheModel) {
  MainPanel& form = start();
  form.statusLine.setRect({150, 450, 1500, 300});
  EXPECT_EQ(widget(form, "Label2").geometry(), QRect(10, 30, 100, 20));
  form.move(1500, 3000);
  EXPECT_EQ(formOf(form).geometry(), QRect(100, 200, 310, 76));
  form.resize(3000, 1500);
  EXPECT_EQ(formOf(form).geometry(), QRect(100, 200, 200, 100));
}

TEST(WindowBindingScaleTest, OnADisplayWithTwoPixelsPerUnitEverythingIsHalved) {
  BoundProgram bound(2.0);
  MainPanel& form = bound.start();
  // Physical pixels (712, 635, 310, 76) and (6.67, 27.33)-(151.67, 44.33), halved and rounded
  // per edge.
  EXPECT_EQ(bound.formOf(form).geometry(), QRect(356, 318, 155, 38));
  EXPECT_EQ(bound.widget(form, "Label2").geometry(), QRect(3, 14, 73, 8));
  // 9 points at 96 pixels per inch are 12 physical pixels, 6 units.
  EXPECT_EQ(bound.widget(form, "Label2").font().pixelSize(), 6);
}

TEST_F(WindowBindingTest, TitleRowsTakeTheDesktopsTitleColours) {
  start();
  // A title row in the desktop's own title colours, filled.
  Window& calibration = openCalibration();
  const QWidget& title = widget(calibration, "Label1");
  EXPECT_TRUE(title.autoFillBackground());
  EXPECT_EQ(title.palette().color(QPalette::Window),
            QApplication::palette().color(QPalette::Active, QPalette::Highlight));
  EXPECT_EQ(title.palette().color(QPalette::WindowText),
            QApplication::palette().color(QPalette::Active, QPalette::HighlightedText));
}

TEST_F(WindowBindingTest, PanelButtonTooltipsTellWhetherTheirWindowIsOpen) {
  MainPanel& form = start();
  struct Case {
    std::string button;
    std::u16string closed;
    std::u16string open;
  };
  const std::vector<Case> cases = {
      {"Image2", u"请先阅读如何使用", u"如何使用"},
      {"Image3", u"关于", u"已打开[关于]"},
      {"Image4", u"启用放大镜", u"禁用放大镜"},
      {"Image5", u"设置", u"正在设置"},
  };
  for (const Case& c : cases) {
    QWidget& button = widget(form, c.button);
    EXPECT_EQ(button.toolTip(), q(c.closed)) << c.button;
    click(form, c.button);
    EXPECT_EQ(button.toolTip(), q(c.open)) << c.button;
    click(form, c.button);
    EXPECT_EQ(button.toolTip(), q(c.closed)) << c.button;
  }
  EXPECT_EQ(widget(form, "Image6").toolTip(), q(u"关闭 Caromin"));

  // Closed by its own close image, the help window's button reads "closed" again.
  click(form, "Image2");
  click(*program.get(WindowId::Help), "Image1");
  EXPECT_EQ(widget(form, "Image2").toolTip(), q(u"请先阅读如何使用"));
}

TEST_F(WindowBindingTest, EnabledVisibleAndCheckedFollowTheModel) {
  start();
  auto& form = static_cast<CalibrationWindow&>(openCalibration());
  // No data file yet: "use the previous settings" is disabled.
  EXPECT_FALSE(widget(form, "Command5").isEnabled());
  EXPECT_TRUE(widget(form, "Command4").isEnabled());

  form.topLabel.setVisible(false);
  EXPECT_TRUE(widget(form, "Label2").isHidden());
  form.topLabel.setVisible(true);
  EXPECT_TRUE(widget(form, "Label2").isVisible());

  form.leftField.setEnabled(false);
  EXPECT_FALSE(widget(form, "Text3").isEnabled());

  form.warnCheck.setChecked(true);
  EXPECT_TRUE(widget<QCheckBox>(form, "Check1").isChecked());
  form.warnCheck.setChecked(false);
  EXPECT_FALSE(widget<QCheckBox>(form, "Check1").isChecked());
}

TEST_F(WindowBindingTest, ImportButtonFillsTheListWithTheStoredTitles) {
  storeRecord({3, u"三号台", 10, 20, 30, 40, 5, true});
  storeRecord({7, u"七号台", 11, 21, 31, 41, 6, false});
  start();
  auto& form = static_cast<CalibrationWindow&>(openCalibration());
  auto& list = widget<QComboBox>(form, "List1");
  EXPECT_EQ(list.count(), 0);

  click(form, "Command4");
  EXPECT_FALSE(widget(form, "Command4").isEnabled());
  ASSERT_EQ(list.count(), 9);
  // Slot n is listed as "n." and its title; titles are stored padded with blanks.
  const QStringList expected = {"1.", "2.", "3.三号台", "4.", "5.", "6.", "7.七号台", "8.", "9."};
  for (int i = 0; i < list.count(); ++i) {
    EXPECT_EQ(list.itemText(i).trimmed(), expected[i]) << i;
    EXPECT_EQ(list.itemText(i), q(form.recordList.items()[static_cast<std::size_t>(i)].text)) << i;
  }
  EXPECT_EQ(list.currentIndex(), -1);
}

TEST_F(WindowBindingTest, AWidgetComesWithEachOpenedWindowAndGoesWhenItCloses) {
  MainPanel& form = start();
  struct Case {
    std::string button;
    WindowId id;
    std::string name;
  };
  const std::vector<Case> cases = {
      {"Image2", WindowId::Help, "Form2"},
      {"Image3", WindowId::About, "Form3"},
      {"Image4", WindowId::Magnifier, "Form4"},
      {"Image5", WindowId::Calibration, "Form5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    click(form, c.button);
    Window* window = program.get(c.id);
    ASSERT_NE(window, nullptr);
    QPointer<FormWidget> shown = &formOf(*window);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->objectName().toStdString(), c.name);
    EXPECT_EQ(shown->window(), window);

    click(form, c.button);
    EXPECT_EQ(program.get(c.id), nullptr);
    ASSERT_FALSE(shown.isNull());  // deleted only once the event loop is back
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(shown->window(), nullptr);
    flushDeletes();
    EXPECT_TRUE(shown.isNull());
  }
  // Only the panel is left among the top-level widgets.
  int forms = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<FormWidget*>(w) != nullptr) ++forms;
  EXPECT_EQ(forms, 1);
}

TEST_F(WindowBindingTest, AWindowClosedFromItsOwnControlTakesItsWidgetAlong) {
  MainPanel& form = start();
  struct Case {
    std::string button;
    WindowId id;
    std::string control;  // closes the window from its own event
  };
  const std::vector<Case> cases = {
      {"Image2", WindowId::Help, "Image1"},           // help: close image
      {"Image2", WindowId::Help, "Label3"},           // help: "read the help" link
      {"Image3", WindowId::About, "Image1"},          // about: close image
      {"Image5", WindowId::Calibration, "Image1"},    // calibration: close image
      {"Image5", WindowId::Calibration, "Command3"},  // calibration: cancel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button + " " + c.control);
    click(form, c.button);
    Window* window = program.get(c.id);
    ASSERT_NE(window, nullptr);
    QPointer<FormWidget> shown = &formOf(*window);
    QPointer<QWidget> control = &widget(*window, c.control);
    click(*window, c.control);
    EXPECT_EQ(program.get(c.id), nullptr);
    ASSERT_FALSE(shown.isNull());
    EXPECT_FALSE(shown->isVisible());
    flushDeletes();
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(control.isNull());
    // The panel is untouched, and the window opens again.
    EXPECT_TRUE(formOf(form).isVisible());
    click(form, c.button);
    ASSERT_NE(program.get(c.id), nullptr);
    EXPECT_TRUE(formOf(*program.get(c.id)).isVisible());
    click(form, c.button);
  }
}

TEST_F(WindowBindingTest, AWindowLoadedButNotShownHasAHiddenWidget) {
  start();
  calibrate();
  ASSERT_EQ(program.get(WindowId::Calibration), nullptr);  // the confirm closed it
  pointer(300, 200);
  QTest::keyClick(&formOf(panel()), '1');
  wait(10);
  // Cancelling reads the calibration window's dwell field: the window is created, unseen.
  QTest::keyClick(&formOf(panel()), '0');
  Window* calibration = program.get(WindowId::Calibration);
  ASSERT_NE(calibration, nullptr);
  EXPECT_FALSE(calibration->visible());
  EXPECT_FALSE(formOf(*calibration).isVisible());

  click(panel(), "Image5");
  EXPECT_EQ(program.get(WindowId::Calibration), calibration);
  EXPECT_TRUE(formOf(*calibration).isVisible());
}

TEST_F(WindowBindingTest, WindowSystemCloseAsksTheModel) {
  start();
  // The save dialog answers its frame's close button: it goes.
  Window& calibration = openCalibration();
  for (const char* field : {"Text1", "Text2", "Text3", "Text4", "Text5"})
    typeOver(calibration, field, "12");
  click(calibration, "Command1");
  Window* dialog = program.get(WindowId::SaveRecord);
  ASSERT_NE(dialog, nullptr);
  QPointer<FormWidget> shown = &formOf(*dialog);
  EXPECT_TRUE(shown->isVisible());
  // At (5280, 5092) twips with its frame, as windows with a frame are placed.
  EXPECT_EQ(shown->pos(), QPoint(352, 339));
  EXPECT_EQ(shown->size(), QSize(320, 89));  // 4800 x 1335 twips
  shown->close();
  EXPECT_EQ(program.get(WindowId::SaveRecord), nullptr);
  EXPECT_NE(program.get(WindowId::Calibration), nullptr);
  flushDeletes();
  EXPECT_TRUE(shown.isNull());

  // The panel does not: it stays, shown, and so does its model.
  FormWidget& panelForm = formOf(panel());
  panelForm.close();
  EXPECT_TRUE(panelForm.isVisible());
  EXPECT_TRUE(panel().visible());
}

TEST_F(WindowBindingTest, MagnifierPaintsTheCopiedScreenUnderItsCrossHair) {
  start();
  click(panel(), "Image4");
  Window& magnifier = *program.get(WindowId::Magnifier);
  EXPECT_EQ(formOf(magnifier).geometry(), QRect(0, 608, 160, 160));  // (0, 9120, 2400, 2400)

  pointer(500, 400);
  wait(100);
  ASSERT_FALSE(desktop.copies.empty());
  const FakeDesktop::StretchCopy copy = desktop.copies.back();
  ASSERT_EQ(copy.target, (PixelRect{-20, -20, 200, 200}));
  // What the screen copy would hold: red on its left half, blue on its right.
  QImage screen(copy.source.width, copy.source.height, QImage::Format_RGB32);
  screen.fill(Qt::blue);
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width() / 2; ++x) screen.setPixel(x, y, qRgb(255, 0, 0));
  binding.showStretched(magnifier, copy.target, screen);

  const QImage shot = formOf(magnifier).grab().toImage();
  // Twice enlarged from -20: window x = -20 + 2 * screen x, so screen x 50 lands on 80.
  EXPECT_EQ(shot.pixelColor(40, 40), QColor(Qt::red));
  EXPECT_EQ(shot.pixelColor(120, 40), QColor(Qt::blue));
  EXPECT_EQ(shot.pixelColor(60, 150), QColor(Qt::red));
  // The cross-hair lines at 1200 twips (80 pixels), from 375 to 2025 twips (25 to 135).
  const QColor crossHair = toQColor(systemColor(Color::System::Desktop));
  EXPECT_EQ(shot.pixelColor(80, 50), crossHair);
  EXPECT_EQ(shot.pixelColor(50, 80), crossHair);
  EXPECT_NE(shot.pixelColor(80, 10), crossHair);
}

TEST(WindowBindingDesktopTest, EllipticShapeIsInLogicalUnits) {
  for (double ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    BoundProgram bound(ratio);
    bound.start();
    bound.click(bound.panel(), "Image4");
    Window& magnifier = *bound.program.get(WindowId::Magnifier);
    // The magnifier asks for the ellipse in its 160 x 160 physical pixels.
    ASSERT_FALSE(bound.desktop.shapes.empty());
    const FakeDesktop::EllipticShape shape = bound.desktop.shapes.back();
    EXPECT_EQ(shape.width, 160);
    bound.binding.shapeElliptic(magnifier, shape.width, shape.height);
    // An ellipse inscribed in 160 / ratio units square: in at its middle and near the ends
    // of its axes, out at the corners and past its right and bottom ends.
    const int size = static_cast<int>(160 / ratio);
    const QRegion mask = bound.formOf(magnifier).mask();
    for (QPoint in : {QPoint(size / 2, size / 2), QPoint(3, size / 2), QPoint(size - 4, size / 2),
                      QPoint(size / 2, 3), QPoint(size / 2, size - 4)})
      EXPECT_TRUE(mask.contains(in)) << in.x() << "," << in.y();
    for (QPoint out : {QPoint(1, 1), QPoint(size - 2, size - 2), QPoint(size + 2, size / 2),
                       QPoint(size / 2, size + 2)})
      EXPECT_FALSE(mask.contains(out)) << out.x() << "," << out.y();
  }
}

TEST_F(WindowBindingTest, KeepingAWindowTopmostKeepsItShownWhereItWas) {
  MainPanel& form = start();
  FormWidget& shown = formOf(form);
  const QRect before = shown.geometry();
  binding.keepTopmost(form);
  EXPECT_TRUE(shown.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(shown.isVisible());
  EXPECT_EQ(shown.geometry(), before);
  EXPECT_TRUE(shown.windowFlags() & Qt::FramelessWindowHint);
}

}  // namespace
}  // namespace caromin
