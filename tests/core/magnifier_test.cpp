#include "magnifier/magnifier.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "panel/main_panel.h"
#include "program_fixture.h"

namespace caromin {
namespace {

class MagnifierTest : public testing::ProgramTest {
 protected:
  Magnifier& openMagnifier() {
    panel().fire(WindowEvent::Click, "Image4");
    Magnifier* magnifier = program.get<Magnifier>();
    if (magnifier == nullptr) throw std::logic_error("the magnifier did not open");
    return *magnifier;
  }
  void closeMagnifier() { program.unload(WindowId::Magnifier); }
};

TEST_F(MagnifierTest, OpensRoundAndTopmostInTheBottomLeftCorner) {
  struct Case {
    TwipSize screen;
    TwipsPerPixel pixel;
    int top;         // twips
    int shapeWidth;  // pixels: 2400 twips at the screen's twips per pixel, halves to even
    int shapeHeight;
  };
  const std::vector<Case> cases = {
      {{1024 * 15, 768 * 15}, {15, 15}, 9120, 160, 160},
      {{800 * 15, 600 * 15}, {15, 15}, 6600, 160, 160},
      {{1024 * 12, 768 * 12}, {12, 12}, 6816, 200, 200},
      {{1024 * 15, 768 * 15}, {12, 15}, 9120, 200, 160},
      {{1024 * 15, 768 * 15}, {7, 9}, 9120, 343, 267},   // 342.86, 266.67
      {{1024 * 15, 768 * 15}, {192, 960}, 9120, 12, 2},  // 12.5 and 2.5 go to the even side
      {{1024 * 15, 768 * 15}, {320, 64}, 9120, 8, 38},   // 7.5 and 37.5 likewise
      {{1000, 1000}, {15, 15}, -1400, 160, 160},         // a screen smaller than the window
      // A nonsensical screen height from the desktop: the top saturates instead of wrapping.
      {{1024 * 15, INT_MIN}, {15, 15}, INT_MIN, 160, 160},
      // Nonsensical pixel sizes: the region's size saturates instead of failing.
      {{1024 * 15, 768 * 15}, {0, -15}, 9120, INT_MAX, -160},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.width) + " x " + std::to_string(c.screen.height) + " at " +
                 std::to_string(c.pixel.x) + "/" + std::to_string(c.pixel.y));
    desktop.screen = c.screen;
    desktop.pixelSize = c.pixel;
    desktop.topmostRequests.clear();
    desktop.shapes.clear();

    Magnifier& magnifier = openMagnifier();
    EXPECT_EQ(magnifier.rect(), (TwipRect{0, c.top, 2400, 2400}));
    EXPECT_TRUE(magnifier.visible());
    EXPECT_EQ(desktop.topmostRequests, std::vector<std::string>{"Form4"});
    ASSERT_EQ(desktop.shapes.size(), 1u);
    EXPECT_EQ(desktop.shapes[0].window, "Form4");
    EXPECT_EQ(desktop.shapes[0].width, c.shapeWidth);
    EXPECT_EQ(desktop.shapes[0].height, c.shapeHeight);
    EXPECT_TRUE(magnifier.refreshTimer.enabled());
    EXPECT_FALSE(magnifier.dragTimer.enabled());
    closeMagnifier();
  }
}

TEST_F(MagnifierTest, CrossHairCrossesAtTheCentreInsideTheCircle) {
  start();
  Magnifier& magnifier = openMagnifier();
  const ControlLook& vertical = magnifier.verticalHair.look();
  const ControlLook& horizontal = magnifier.horizontalHair.look();
  EXPECT_EQ((std::vector<int>{vertical.lineX1, vertical.lineY1, vertical.lineX2, vertical.lineY2}),
            (std::vector<int>{1200, 375, 1200, 2025}));
  EXPECT_EQ((std::vector<int>{horizontal.lineX1, horizontal.lineY1, horizontal.lineX2,
                              horizontal.lineY2}),
            (std::vector<int>{375, 1200, 2025, 1200}));
  EXPECT_EQ(vertical.foreground, systemColor(Color::System::Desktop));
}

TEST_F(MagnifierTest, CrossHairMarksThePointerNearEveryEdge) {
  struct Case {
    int x, y;          // pointer on a 1024x768 screen
    int hairX, hairY;  // window pixels where the hairs cross
  };
  const std::vector<Case> cases = {
      {500, 400, 80, 80},    // the square centred on the pointer: the window's middle
      {300, 50, 80, 80},     // the square just held, still centred
      {300, 42, 80, 64},     // top edge: eight pixels above the middle, twice as large
      {42, 300, 64, 80},     // left edge
      {1000, 400, 132, 80},  // right edge: the square starts at 924
      {500, 730, 80, 104},   // bottom edge: the square starts at 668
      {10, 10, 0, 0},        // drawn at the window's edge from here on
      {3, 760, 0, 159},      // off the window: the hairs stay at its edges
      {1023, 0, 159, 0},
  };
  start();
  openMagnifier();
  Magnifier& magnifier = *program.get<Magnifier>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    pointer(c.x, c.y);
    wait(100);
    const ControlLook& vertical = magnifier.verticalHair.look();
    const ControlLook& horizontal = magnifier.horizontalHair.look();
    EXPECT_EQ(
        (std::vector<int>{vertical.lineX1, vertical.lineY1, vertical.lineX2, vertical.lineY2}),
        (std::vector<int>{c.hairX * 15, 375, c.hairX * 15, 2025}));
    EXPECT_EQ((std::vector<int>{horizontal.lineX1, horizontal.lineY1, horizontal.lineX2,
                                horizontal.lineY2}),
              (std::vector<int>{375, c.hairY * 15, 2025, c.hairY * 15}));
    EXPECT_EQ(magnifier.verticalHair.rect(), (TwipRect{c.hairX * 15, 375, 0, 1650}));
    EXPECT_EQ(magnifier.horizontalHair.rect(), (TwipRect{375, c.hairY * 15, 1650, 0}));
  }
}

TEST_F(MagnifierTest, ZoomCopiesTheSquareAroundThePointerHeldInsideTheScreen) {
  struct Case {
    TwipSize screen;
    int x, y;    // pointer
    int sx, sy;  // expected source origin
  };
  const TwipSize xga{1024 * 15, 768 * 15};
  const std::vector<Case> cases = {
      {xga, 500, 400, 450, 350},
      {xga, 30, 400, 0, 350},
      {xga, 49, 49, 0, 0},
      {xga, 50, 50, 0, 0},  // the edge rule and the pointer rule agree here
      {xga, 51, 51, 1, 1},
      {xga, 5, 5, 0, 0},
      {xga, 0, 0, 0, 0},
      {xga, 974, 718, 924, 668},  // still centred on the pointer
      {xga, 975, 719, 924, 668},  // held inside the screen at the right and bottom
      {xga, 1023, 767, 924, 668},
      {xga, 100000, 100000, 924, 668},  // far beyond the screen
      {xga, -1, -50, 0, 0},
      {xga, INT_MIN, INT_MAX, 0, 668},
      {xga, INT_MAX, INT_MIN, 924, 0},
      {{800 * 15, 600 * 15}, 750, 550, 700, 500},
      {{800 * 15, 600 * 15}, 751, 551, 700, 500},
      // 15008 twips is 1000.53 pixels: the right edge holds the square at 900.53, rounded.
      {{15008, 11520}, 950, 400, 900, 350},
      {{15008, 11520}, 951, 400, 901, 350},
      {{15008, 11520}, 1000, 400, 901, 350},
      // A screen narrower than the square: held at 0.
      {{80 * 15, 60 * 15}, 40, 30, 0, 0},
      {{80 * 15, 60 * 15}, 79, 59, 0, 0},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE("screen " + std::to_string(c.screen.width) + ", pointer " + std::to_string(c.x) +
                 ", " + std::to_string(c.y));
    desktop.screen = c.screen;
    openMagnifier();
    desktop.copies.clear();
    pointer(c.x, c.y);
    wait(100);
    ASSERT_EQ(desktop.copies.size(), 1u);
    EXPECT_EQ(desktop.copies[0].window, "Form4");
    EXPECT_EQ(desktop.copies[0].target, (PixelRect{-20, -20, 200, 200}));
    EXPECT_EQ(desktop.copies[0].source, (PixelRect{c.sx, c.sy, 100, 100}));
    closeMagnifier();
  }
}

TEST_F(MagnifierTest, RefreshesEvery100MsWhileOpenEvenDuringADrag) {
  start();
  Magnifier& magnifier = openMagnifier();
  pointer(500, 400);
  wait(99);
  EXPECT_TRUE(desktop.copies.empty());
  wait(1);
  EXPECT_EQ(desktop.copies.size(), 1u);

  // Dragged by any point of it: the picture keeps refreshing and follows the pointer.
  pointer(40, 700);
  magnifier.fire(WindowEvent::MouseDown, "");
  pointer(300, 600);
  wait(100);
  EXPECT_EQ(magnifier.rect(), (TwipRect{(300 - 40) * 15, 9120 - 100 * 15, 2400, 2400}));
  ASSERT_EQ(desktop.copies.size(), 2u);
  EXPECT_EQ(desktop.copies[1].source, (PixelRect{250, 550, 100, 100}));
  magnifier.fire(WindowEvent::MouseUp, "");

  wait(300);
  EXPECT_EQ(desktop.copies.size(), 5u);
  closeMagnifier();
  wait(1000);
  EXPECT_EQ(desktop.copies.size(), 5u);
}

TEST_F(MagnifierTest, DoubleClickClosesItAndTheButtonOpensItAgainInTheCorner) {
  MainPanel& mainPanel = start();
  Magnifier& magnifier = openMagnifier();
  EXPECT_EQ(mainPanel.magnifierButton.tooltip(), u"禁用放大镜");

  pointer(10, 620);
  magnifier.fire(WindowEvent::MouseDown, "");
  pointer(510, 320);
  wait(10);
  magnifier.fire(WindowEvent::MouseUp, "");
  ASSERT_EQ(magnifier.rect(), (TwipRect{500 * 15, 9120 - 300 * 15, 2400, 2400}));

  ASSERT_TRUE(magnifier.fire(WindowEvent::DblClick, ""));
  EXPECT_EQ(program.get<Magnifier>(), nullptr);
  EXPECT_EQ(mainPanel.magnifierButton.tooltip(), u"启用放大镜");
  desktop.copies.clear();
  wait(500);
  EXPECT_TRUE(desktop.copies.empty());

  // Measured anew: the screen has changed meanwhile.
  desktop.screen = {800 * 15, 600 * 15};
  Magnifier& again = openMagnifier();
  EXPECT_EQ(mainPanel.magnifierButton.tooltip(), u"禁用放大镜");
  EXPECT_EQ(again.rect(), (TwipRect{0, 600 * 15 - 2400, 2400, 2400}));
  EXPECT_EQ(again.screenWidth, 800.0f);
  EXPECT_EQ(again.screenHeight, 600.0f);
  pointer(799, 599);
  wait(100);
  ASSERT_FALSE(desktop.copies.empty());
  EXPECT_EQ(desktop.copies.back().source, (PixelRect{700, 500, 100, 100}));
}

}  // namespace
}  // namespace caromin
