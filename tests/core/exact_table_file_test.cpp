// The file that keeps the table finder's exact values beside the stored records: what it
// writes reads back the same, and anything that is not wholly such a file (another version,
// cut short, a line out of form, values that cannot have been found with their fields) counts
// as empty, never as values; writing one slot keeps the others and replaces the file whole.
#include "settings/exact_table_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/fake/fake_desktop.h"
#include "platform/fake/temp_directory.h"

namespace caromin {
namespace {

namespace fs = std::filesystem;

// Builds a record whose fields and edges agree as a parse would demand: each edge lies within a
// pixel of its field, and the diameter field is the rounded diameter less one, so 19.8125 rounds
// to 20 and gives field 19, as in kSlot10.
ExactTable found(i16 top, double topEdge, std::optional<double> diameter) {
  ExactTable t;
  t.topField = top;
  t.bottomField = 601;
  t.leftField = 99;
  t.rightField = 900;
  t.topEdge = topEdge;
  t.bottomEdge = 600.875;
  t.leftEdge = 99.0625;
  t.rightEdge = 900.4375;
  if (diameter) {
    // With 19 + 2/7 (about 19.2857) this rounds to 19 and stores field 18.
    t.diameterField = static_cast<i16>(std::lround(*diameter) - 1);
    t.diameter = diameter;
  }
  return t;
}

// A whole file is this header, one line per slot, then "end"; a slot line gives the top, bottom,
// left and right fields and the diameter field, then "exact" and the same five as exact values,
// with "-" where there is no diameter.
constexpr std::string_view kHeader = "Caromin exact tables 1\n";
constexpr std::string_view kSlot10 =
    "slot 10 fields 119 601 99 900 19 exact 119.3125 600.875 99.0625 900.4375 19.8125\n";
constexpr std::string_view kSlot3 =
    "slot 3 fields 80 601 99 900 - exact 80.25 600.875 99.0625 900.4375 -\n";

TEST(ExactTableFile, WritesTheValuesAsText) {
  // Read back to the last bit: a recalled record aims as the found one did.
  const ExactTable awkward = found(119, 119.0 + 1.0 / 3, 19.0 + 2.0 / 7);
  // Thirds and sevenths have no short decimal form, so equality here proves the text carries
  // enough digits to give back the very same doubles.
  EXPECT_EQ(parseExactTables(exactTablesText({{1, awkward}})).at(1), awkward);
  const ExactTables tables{{3, found(80, 80.25, std::nullopt)},
                           {10, found(119, 119.3125, 19.8125)}};
  const std::string text = exactTablesText(tables);
  // Slot 3 is written before slot 10, so lines follow the slot number as a number and not as text.
  EXPECT_EQ(text, std::string(kHeader) + std::string(kSlot3) + std::string(kSlot10) + "end\n");
  EXPECT_EQ(parseExactTables(text), tables);
  // No slots still makes a whole file, the header and "end", and it parses to nothing.
  EXPECT_TRUE(parseExactTables(exactTablesText({})).empty());
}

TEST(ExactTableFile, AnythingButAWholeFileOfThisVersionIsEmpty) {
  const std::string whole =
      std::string(kHeader) + std::string(kSlot3) + std::string(kSlot10) + "end\n";
  // Puts a single slot line between a good header and "end", so each case tests only that line.
  const auto with = [](std::string_view line) {
    return std::string(kHeader) + std::string(line) + "\nend\n";
  };
  struct Case {
    const char* what;
    std::string text;
    std::size_t records;
  };
  // One bad line empties the whole result, not just its own slot; slots run from 1 to 10, and CRLF
  // line ends or a missing final newline still count as whole.
  const Case cases[] = {
      {"the whole file", whole, 2},
      {"Windows line ends",
       "Caromin exact tables 1\r\n" + std::string(kSlot10.substr(0, kSlot10.size() - 1)) +
           "\r\nend\r\n",
       1},
      {"no last line end", whole.substr(0, whole.size() - 1), 2},
      {"empty", "", 0},
      {"another version", "Caromin exact tables 2\n" + std::string(kSlot10) + "end\n", 0},
      {"cut short before the end line", whole.substr(0, whole.size() - 4), 0},
      {"cut short inside a line", whole.substr(0, kHeader.size() + 30), 0},
      {"a byte-order mark", "\xEF\xBB\xBF" + whole, 0},
      {"slot 0", with("slot 0 fields 119 601 99 900 19 exact 119.3 600.8 99.1 900.4 19.8"), 0},
      {"slot 11", with("slot 11 fields 119 601 99 900 19 exact 119.3 600.8 99.1 900.4 19.8"), 0},
      {"a slot twice", std::string(kHeader) + std::string(kSlot10) + std::string(kSlot10) + "end\n",
       0},
      {"an edge two pixels off its field",
       with("slot 1 fields 119 601 99 900 19 exact 121.5 600.8 99.1 900.4 19.8"), 0},
      {"a diameter far from its field",
       with("slot 1 fields 119 601 99 900 19 exact 119.3 600.8 99.1 900.4 30.0"), 0},
      {"a diameter without its field",
       with("slot 1 fields 119 601 99 900 - exact 119.3 600.8 99.1 900.4 19.8"), 0},
      {"a field beyond 16 bits",
       with("slot 1 fields 40000 601 99 900 19 exact 40000.0 600.8 99.1 900.4 19.8"), 0},
      {"not a number", with("slot 1 fields 119 601 99 900 19 exact nan 600.8 99.1 900.4 19.8"), 0},
      {"infinite", with("slot 1 fields 119 601 99 900 19 exact inf 600.8 99.1 900.4 19.8"), 0},
      {"a word missing", with("slot 1 fields 119 601 99 900 19 exact 119.3 600.8 99.1 900.4"), 0},
      {"a blank too many",
       with("slot 1 fields 119  601 99 900 19 exact 119.3 600.8 99.1 900.4 19.8"), 0},
      {"trailing garbage in a number",
       with("slot 1 fields 119 601 99 900 19 exact 119.3x 600.8 99.1 900.4 19.8"), 0},
      {"a line of something else", with("hello"), 0},
      {"a zero byte", whole.substr(0, 40) + '\0' + whole.substr(41), 0},
  };
  // SCOPED_TRACE names the failing case, since the loop would otherwise report only the shared
  // line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(parseExactTables(c.text).size(), c.records);
  }
}

class ExactTableFileOnDisk : public ::testing::Test {
 protected:
  // Members are built in declaration order, so directory exists before desktop takes its path, and
  // desktop before file takes it.
  ExactTableFileOnDisk() : desktop(directory.path()) {}
  // Binary mode keeps the bytes as written, so line ends can be compared exactly.
  std::string content() const {
    std::ifstream in(file.path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Creates the parent folders first so a bad file can be planted before anything has been
  // written.
  void put(const std::string& text) const {
    fs::create_directories(file.path().parent_path());
    std::ofstream(file.path(), std::ios::binary) << text;
  }
  TempDirectory directory;
  FakeDesktop desktop;
  ExactTableFile file{desktop};
};

TEST_F(ExactTableFileOnDisk, KeepsEachSlotAndForgetsOneOnRequest) {
  EXPECT_FALSE(file.read(10));  // no file yet
  const ExactTable a = found(119, 119.3125, 19.8125), b = found(80, 80.25, std::nullopt);
  ASSERT_TRUE(file.write(10, a));
  ASSERT_TRUE(file.write(3, b));
  EXPECT_EQ(file.read(10), a);
  EXPECT_EQ(file.read(3), b);
  EXPECT_FALSE(file.read(4));
  // Writing nothing to a slot forgets it, and the file is then the text of the slots that remain.
  ASSERT_TRUE(file.write(10, std::nullopt));
  EXPECT_FALSE(file.read(10));
  EXPECT_EQ(file.read(3), b);
  EXPECT_EQ(content(), exactTablesText({{3, b}}));
  // Forgetting a slot that holds nothing leaves the file alone.
  const auto before = fs::last_write_time(file.path());
  ASSERT_TRUE(file.write(7, std::nullopt));
  EXPECT_EQ(fs::last_write_time(file.path()), before);
}

TEST_F(ExactTableFileOnDisk, ABadFileIsIgnoredAndReplacedWhole) {
  // Ends inside a slot line with no "end", so it reads as empty and slot 3 is not recovered.
  put("Caromin exact tables 1\nslot 3 fields 80 601");  // a save cut short
  EXPECT_FALSE(file.read(3));
  const ExactTable a = found(119, 119.3125, 19.8125);
  ASSERT_TRUE(file.write(10, a));
  // Slot 3 from the broken file is gone: the file is replaced whole by slot 10 alone.
  EXPECT_EQ(content(), exactTablesText({{10, a}}));
  // Larger than any such file: not ours, not read.
  put(exactTablesText({{10, a}}) + std::string(20000, ' '));
  EXPECT_FALSE(file.read(10));
}

TEST_F(ExactTableFileOnDisk, AFolderInItsPlaceIsNeitherReadNorReplaced) {
  // With a folder at the file's path, read finds nothing, write reports failure, and the folder
  // survives.
  fs::create_directories(file.path());
  EXPECT_FALSE(file.read(10));
  EXPECT_FALSE(file.write(10, found(119, 119.3125, 19.8125)));
  EXPECT_TRUE(fs::is_directory(file.path()));
}

TEST(ExactTableFileWithoutDataFolder, ReadsNothingAndWritesNothing) {
  TempDirectory directory;
  FakeDesktop desktop(directory.path());
  // Without a data folder the path is empty and both calls fail at once.
  desktop.noDataFolder = true;
  const ExactTableFile file(desktop);
  EXPECT_TRUE(file.path().empty());
  EXPECT_FALSE(file.read(10));
  EXPECT_FALSE(file.write(10, found(119, 119.3125, 19.8125)));
}

}  // namespace
}  // namespace caromin
