// Prints how many aim points per second the shot geometry computes for random shots on one
// core: every kind of complete key sequence, random ball positions on a 1024 x 768 table.
// Median and range of five runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "shot/aim_geometry.h"

namespace {

using caromin::ScreenPoint;

// One benchmarked shot: a complete key sequence and the four ball positions handed to shotChain.
struct Shot {
  std::u16string keys;
  caromin::ShotState balls;
};

/// Every complete key sequence: 'k' a cushion 1-4, 'p' a pocket 1-6 or, where allowed, 7.
std::vector<std::u16string> allSequences() {
  // Each pattern character is kept as it is, except 'k' (4 choices), 'p' (6) and 'q' (7).
  // Expanding them gives 6 + 24 + 7 + 7 + 28 + 28 + 28 = 128 sequences.
  const std::u16string patterns[] = {u"1p",    u"17kp",  u"21q",   u"221q",
                                     u"23k1q", u"31k1q", u"31k21q"};
  std::vector<std::u16string> out;
  for (const std::u16string& pattern : patterns) {
    // Starts from one empty prefix, and each character multiplies the prefixes by its choices:
    // "17kp" becomes 1, then 4, then 24 sequences.
    std::vector<std::u16string> partial{u""};
    for (char16_t c : pattern) {
      std::u16string choices = c == u'k'   ? u"1234"
                               : c == u'p' ? u"123456"
                               : c == u'q' ? u"1234567"
                                           : std::u16string(1, c);
      std::vector<std::u16string> next;
      for (const auto& p : partial)
        for (char16_t choice : choices) next.push_back(p + choice);
      partial = std::move(next);
    }
    out.insert(out.end(), partial.begin(), partial.end());
  }
  return out;
}

}  // namespace

int main() {
  // A fixed seed gives the same 4096 shots, and so comparable figures, on every run.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> x(120, 900);
  std::uniform_int_distribution<int> y(140, 620);
  const auto point = [&] {
    return ScreenPoint{static_cast<caromin::i16>(x(random)), static_cast<caromin::i16>(y(random))};
  };
  const std::vector<std::u16string> sequences = allSequences();

  caromin::TableCalibration table{25, 110, 910, 130, 630, 510, 113, 647, 1};
  std::vector<Shot> shots(4096);
  for (Shot& s : shots) {
    // Each shot takes one of the 128 sequences at random.
    s.keys = sequences[random() % sequences.size()];
    s.balls.targetBall = point();
    s.balls.ballA = point();
    s.balls.ballB = point();
    s.balls.cueBall = point();
  }

  constexpr int kRuns = 5;
  constexpr int kRounds = 1000;
  std::vector<double> perSecond;
  long long found = 0;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round)
      for (const Shot& s : shots)
        if (const auto aim = caromin::shotChain(s.keys, s.balls, table)) found += aim->x;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // 4096 shots times 1000 rounds, divided by the seconds taken.
    perSecond.push_back(static_cast<double>(shots.size()) * kRounds / took.count());
  }
  // After sorting, index kRuns / 2 = 2 is the median of five runs, and front and back give the
  // range.
  std::sort(perSecond.begin(), perSecond.end());
  std::printf(
      "aim computations per second (one core, %zu complete sequences, median of %d): "
      "%.1f million (range %.1f to %.1f)\n",
      sequences.size(), kRuns, perSecond[kRuns / 2] / 1e6, perSecond.front() / 1e6,
      perSecond.back() / 1e6);
  std::printf("(checksum %lld)\n", found);
  return 0;
}
