// Two copies of the program sharing one program folder save at the same moment: each must
// keep its records. Two slot writers are set off together on the same data file, one storing
// the odd slots, the other the even ones, each slot once; afterwards the file must hold all
// ten. A record lost once stays lost, as neither writer stores that slot again, so every round
// that interleaves the two shows whether their saves excluded each other.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "write_sequence.h"
#include "writer_process.h"

namespace caromin::crash {
namespace {

#ifndef CAROMIN_CONCURRENT_ROUNDS
#define CAROMIN_CONCURRENT_ROUNDS 100
#endif

Bytes fileContent(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ConcurrentSaveTest, TwoCopiesSavingAtOnceKeepEveryRecord) {
  ProgramDirectory directory;
  fs::create_directory(directory.path() / "DataFiles");
  const fs::path file = directory.path() / "DataFiles" / "Data.dat";
  const std::vector<std::vector<std::string>> halves = {{"1", "3", "5", "7", "9"},
                                                        {"2", "4", "6", "8", "10"}};

  int roundsWithLoss = 0;
  for (int round = 0; round < CAROMIN_CONCURRENT_ROUNDS; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    fs::remove(file);
    std::vector<std::unique_ptr<Writer>> writers;
    for (const auto& slots : halves) {
      std::vector<std::string> arguments = {directory.path().string(), "--slots",
                                            std::to_string(round)};
      arguments.insert(arguments.end(), slots.begin(), slots.end());
      writers.push_back(std::make_unique<Writer>(arguments));
      ASSERT_TRUE(writers.back()->started());
      ASSERT_EQ(writers.back()->line(), "ready");
    }
    for (auto& writer : writers) ASSERT_TRUE(writer->go());
    for (auto& writer : writers) {
      while (const std::optional<std::string> line = writer->line()) {
        ASSERT_EQ(line->rfind("done ", 0), 0u) << *line;
      }
      const int status = writer->wait();
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    const Bytes found = fileContent(file);
    EXPECT_EQ(found.size() % kRecordSize, 0u);
    std::string lost;
    for (int slot = 1; slot <= 10; ++slot) {
      const auto expected = encodeRecord(roundRecord(static_cast<std::uint64_t>(round), slot));
      const std::size_t offset = static_cast<std::size_t>(slot - 1) * kRecordSize;
      const bool kept = found.size() >= offset + kRecordSize &&
                        std::equal(expected.begin(), expected.end(),
                                   found.begin() + static_cast<std::ptrdiff_t>(offset));
      if (!kept) lost += " " + std::to_string(slot);
    }
    if (!lost.empty()) {
      ++roundsWithLoss;
      ADD_FAILURE() << "records lost in slots" << lost;
    }
  }
  std::cout << CAROMIN_CONCURRENT_ROUNDS << " rounds of two writers, " << roundsWithLoss
            << " of them with records lost\n";
}

}  // namespace
}  // namespace caromin::crash
