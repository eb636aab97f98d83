// The practice table's command line: how the balls are drawn.
#include "practice/table/table_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace practice::table {
namespace {

TEST(TableOptionsTest, BallsAreCrispUnlessAntialiasedIsAsked) {
  struct Case {
    std::vector<std::string> args;
    BallStyle style;
  };
  const Case cases[] = {
      {{}, BallStyle::Crisp},
      {{"--ball-diameter", "17", "--events"}, BallStyle::Crisp},
      {{"--antialiased"}, BallStyle::Antialiased},
      {{"--seed", "4", "--antialiased", "--geometry", "1024x635+0+0"}, BallStyle::Antialiased},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = parseOptions(c.args);
    ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
    EXPECT_EQ(parsed.options->ballStyle, c.style);
  }
  // The option takes no value: one after it is an argument of its own.
  EXPECT_FALSE(parseOptions({"--antialiased", "yes"}).options.has_value());
}

}  // namespace
}  // namespace practice::table
