// Pocket points and contact lines derived from the cushion edges and the ball diameter.
#include <gtest/gtest.h>

#include "practice/physics/table_physics.h"

namespace {

using practice::contactLinesOf;
using practice::pocketsOf;
using practice::TableGeometry;

struct PocketCase {
  TableGeometry table;
  double lineLeft, lineTop, lineRight, lineBottom;  // edges moved in by D / 2 − floor(D / 10)
  double middleX, topMiddleY, bottomMiddleY;
};

TEST(PocketsTest, SitWhereTheCalibrationPlacesThemWithoutRounding) {
  const PocketCase cases[] = {
      // D 25, K 2: lines 12.5 − 2 = 10.5 inside the edges.
      {{100, 150, 700, 450, 25},
       110.5,
       160.5,
       689.5,
       439.5,
       400,
       160.5 - 50.0 / 3,
       439.5 + 50.0 / 3},
      // D 10, K 1.
      {{101, 151, 701, 451, 10}, 105, 155, 697, 447, 401, 155 - 20.0 / 3, 447 + 20.0 / 3},
      // D 9.5, K 0: the lines are a full radius in, on the contact lines.
      {{0.25, 0.5, 800.75, 400.5, 9.5},
       5,
       5.25,
       796,
       395.75,
       400.5,
       5.25 - 19.0 / 3,
       395.75 + 19.0 / 3},
      // D 30, K 3; a middle X between pixels.
      {{33.5, 20, 844, 430, 30}, 45.5, 32, 832, 418, 438.75, 12, 438},
  };
  for (const PocketCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "diameter " << c.table.ballDiameter);
    const auto pockets = pocketsOf(c.table);
    const double x[] = {c.lineLeft, c.middleX, c.lineRight, c.lineLeft, c.middleX, c.lineRight};
    const double y[] = {c.lineTop,    c.topMiddleY,    c.lineTop,
                        c.lineBottom, c.bottomMiddleY, c.lineBottom};
    for (int key = 1; key <= 6; ++key) {
      SCOPED_TRACE(testing::Message() << "pocket " << key);
      EXPECT_DOUBLE_EQ(pockets[key - 1].point.x, x[key - 1]);
      EXPECT_DOUBLE_EQ(pockets[key - 1].point.y, y[key - 1]);
      const bool middle = key == 2 || key == 5;
      EXPECT_DOUBLE_EQ(pockets[key - 1].mouthHalfWidth,
                       (middle ? 1.0 : 1.5) * c.table.ballDiameter);
    }
  }
}

TEST(PocketsTest, ContactLinesAreTheEdgesMovedInByOneRadius) {
  const auto lines = contactLinesOf({100, 150, 700, 450, 25});
  EXPECT_DOUBLE_EQ(lines.left, 112.5);
  EXPECT_DOUBLE_EQ(lines.top, 162.5);
  EXPECT_DOUBLE_EQ(lines.right, 687.5);
  EXPECT_DOUBLE_EQ(lines.bottom, 437.5);
}

}  // namespace
