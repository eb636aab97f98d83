// The data file survives its writer being killed at any moment. The slot writer stores the
// records of a fixed sequence in a loop; this test starts it, lets it run, kills it with
// SIGKILL at a random moment and looks at the file, hundreds of times over the same file.
// After every kill the file must be whole: a length that is a whole number of records and
// one that the file had before or after the write under way, each slot holding its old or its
// new content, and every slot but the one being written unchanged. Every few rounds the file
// is removed, so that its creation and growth are killed too.
#include <sys/wait.h>
#include <time.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "write_sequence.h"
#include "writer_process.h"

namespace caromin::crash {
namespace {

namespace fs = std::filesystem;

#ifndef CAROMIN_CRASH_ROUNDS
#define CAROMIN_CRASH_ROUNDS 300
#endif
/// Rounds after which the data file is removed and the writes start over on a new one.
constexpr int kRoundsPerFile = 10;
/// Most "done" lines to wait for before the random pause that ends in the kill.
constexpr unsigned kMostWritesPerRound = 3;
/// Longest random pause before the kill, in microseconds.
constexpr unsigned kLongestPauseMicroseconds = 400;

/// What the writer's lines say about its progress.
struct Progress {
  std::optional<std::uint64_t> begun;  // the last write it started
  std::optional<std::uint64_t> done;   // the last write that returned
  std::string error;

  /// Takes one line in; false for a line that is not part of the protocol.
  bool take(const std::string& line) {
    if (line.rfind("begin ", 0) == 0) {
      begun = std::stoull(line.substr(6));
    } else if (line.rfind("done ", 0) == 0) {
      done = std::stoull(line.substr(5));
    } else if (line.rfind("error ", 0) == 0) {
      error = line;
    } else {
      return line == "ready";
    }
    return true;
  }
};

std::optional<Bytes> fileContent(const fs::path& path) {
  if (!fs::exists(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The slot's bytes in `content`, or nullopt when the file ends before it.
std::optional<Bytes> slotBytes(const std::optional<Bytes>& content, int slot) {
  const std::size_t offset = static_cast<std::size_t>(slot - 1) * kRecordSize;
  if (!content || content->size() < offset + kRecordSize) return std::nullopt;
  return Bytes(content->begin() + static_cast<std::ptrdiff_t>(offset),
               content->begin() + static_cast<std::ptrdiff_t>(offset + kRecordSize));
}

void pauseMicroseconds(unsigned microseconds) {
  timespec pause{0, static_cast<long>(microseconds) * 1000};
  while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

std::uint64_t seedFromEnvironment() {
  const char* text = std::getenv("CAROMIN_CRASH_SEED");
  return text != nullptr ? std::strtoull(text, nullptr, 10) : 20240611;
}

/// How many times the writer is killed: CAROMIN_CRASH_ROUNDS in the environment for a longer
/// run, else as built (fewer where the sanitizers make every start of the writer slow).
int roundsFromEnvironment() {
  const char* text = std::getenv("CAROMIN_CRASH_ROUNDS");
  const int rounds = text != nullptr ? std::atoi(text) : 0;
  return rounds > 0 ? rounds : CAROMIN_CRASH_ROUNDS;
}

TEST(SlotWriterKillTest, FileIsAlwaysTheOldOrTheNewContent) {
  const std::uint64_t seed = seedFromEnvironment();
  const int rounds = roundsFromEnvironment();
  std::cout << "seed " << seed << " (set CAROMIN_CRASH_SEED to repeat another)\n";
  std::mt19937_64 random(seed);

  ProgramDirectory directory;
  std::cout << "program directory " << directory.path() << "\n";
  fs::create_directory(directory.path() / "DataFiles");
  const fs::path file = directory.path() / "DataFiles" / "Data.dat";

  std::optional<Bytes> content;  // what the file holds after `applied` writes
  std::uint64_t applied = 0;
  int killedMidWrite = 0;
  int newContentFound = 0;

  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", from write " + std::to_string(applied));
    Writer writer(directory.path(), applied);
    ASSERT_TRUE(writer.started());
    Progress progress;
    ASSERT_EQ(writer.line(), "ready");

    // Let it finish a few writes, then kill it somewhere in the next ones.
    const unsigned writes = static_cast<unsigned>(random() % (kMostWritesPerRound + 1));
    for (unsigned seen = 0; seen < writes;) {
      const std::optional<std::string> line = writer.line();
      ASSERT_TRUE(line) << "the writer stopped by itself";
      ASSERT_TRUE(progress.take(*line)) << *line;
      ASSERT_EQ(progress.error, "");
      if (line->rfind("done ", 0) == 0) ++seen;
    }
    pauseMicroseconds(static_cast<unsigned>(random() % (kLongestPauseMicroseconds + 1)));
    const int status = writer.kill();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    while (const std::optional<std::string> line = writer.line()) {
      ASSERT_TRUE(progress.take(*line)) << *line;
    }
    ASSERT_EQ(progress.error, "");

    // Every write up to the last "done" is complete; the one begun after it may or may not
    // have reached the file.
    const std::uint64_t completed = progress.done ? *progress.done + 1 : applied;
    ASSERT_GE(completed, applied);
    for (; applied < completed; ++applied) content = afterWrite(content, applied);
    const bool underWay = progress.begun && *progress.begun == completed;
    std::optional<Bytes> next;
    int writtenSlot = 0;
    if (underWay) {
      ++killedMidWrite;
      next = afterWrite(content, completed);
      writtenSlot = recordAt(completed).slot;
    }

    const std::optional<Bytes> found = fileContent(file);
    if (!found) {
      ASSERT_FALSE(content) << "the file went missing";
      continue;  // killed before the first write reached the file
    }
    // A file that was not there appears with its first record, never empty or in part.
    if (!content) {
      ASSERT_TRUE(found == next) << "the file appeared with " << found->size()
                                 << " bytes that are not the first write's";
    }
    const std::size_t length = found->size();
    ASSERT_EQ(length % kRecordSize, 0u) << "torn length " << length;
    const std::size_t oldLength = content ? content->size() : 0;
    ASSERT_TRUE(length == oldLength || (next && length == next->size()))
        << "length " << length << ", before " << oldLength << ", after "
        << (next ? std::to_string(next->size()) : std::string("-"));
    const bool grown = next && length == next->size() && length != oldLength;
    for (int slot = 1; slot <= 10; ++slot) {
      const std::optional<Bytes> is = slotBytes(found, slot);
      const std::optional<Bytes> was = slotBytes(content, slot);
      if (slot == writtenSlot) {
        EXPECT_TRUE(is == was || is == slotBytes(next, slot))
            << "slot " << slot << " is neither its old nor its new content";
      } else if (grown && !was) {
        // Past the old end: the zeros the write adds before its slot, or still nothing.
        EXPECT_TRUE(is == slotBytes(next, slot)) << "slot " << slot << " is no zero gap";
      } else {
        EXPECT_TRUE(is == was) << "slot " << slot << " changed";
      }
    }
    ASSERT_FALSE(HasFailure());
    // Whole slots that are each old or new, in a file of the old or the new length: that is
    // the old or the new content. Go on from whichever it is.
    if (next && found == next) {
      content = next;
      ++applied;
      ++newContentFound;
    } else {
      ASSERT_TRUE(found == content);
    }
    // Now and then the file goes, so that it is created and grown again under the kills.
    if ((round + 1) % kRoundsPerFile == 0) {
      fs::remove(file);
      content.reset();
    }
  }

  const auto leftovers = [&directory] {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(directory.path() / "DataFiles")) {
      if (entry.path().filename() != "Data.dat") ++count;
    }
    return count;
  };
  std::cout << rounds << " kills, " << applied << " writes completed, " << killedMidWrite
            << " kills during a write (" << newContentFound << " of them after the new content "
            << "was in place), " << leftovers() << " files left beside the data file\n";

  // The next write, left to complete, clears away what the killed ones left.
  {
    Writer writer({directory.path().string(), "--slots", "0", "1"});
    ASSERT_TRUE(writer.started());
    ASSERT_EQ(writer.line(), "ready");
    ASSERT_TRUE(writer.go());
    ASSERT_EQ(writer.line(), "done 1");
    const int status = writer.wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_EQ(leftovers(), 0) << "files left beside the data file after a complete write";
  RecordProperty("writes", static_cast<int>(applied));
  RecordProperty("killedMidWrite", killedMidWrite);
  // The rounds that waited for writes waited for them to complete, so many writes were made
  // and checked, whatever the timing.
  EXPECT_GT(applied, 0u);
}

}  // namespace
}  // namespace caromin::crash
