#pragma once
// Building and reading the data file byte by byte, independently of the program's own record
// code, and a full disk for tests of failed writes.
#if !defined(_WIN32)
#include <sys/resource.h>
#endif

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace caromin::testing {

using Bytes = std::vector<std::uint8_t>;

/// One 38-byte record as it lies in the data file: the title bytes are padded with blanks to
/// 24, the integers are little-endian.
inline Bytes recordBytes(int slot, const Bytes& title, int top, int bottom, int left, int right,
                         int diameter, int warn) {
  Bytes out;
  const auto put16 = [&out](int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  };
  put16(slot);
  Bytes padded = title;
  padded.resize(24, 0x20);
  out.insert(out.end(), padded.begin(), padded.end());
  for (int v : {top, bottom, left, right, diameter, warn}) put16(v);
  return out;
}

inline Bytes ascii(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

/// Slots 1 to `count` with distinct contents: slot n is titled "Sn", its values grow with n
/// and every second one has the warning ticked.
inline Bytes slots(int count) {
  Bytes out;
  for (int n = 1; n <= count; ++n) {
    const Bytes r = recordBytes(n, ascii("S" + std::to_string(n)), n, 10 * n, 100 * n, 7 * n,
                                n + 20, n % 2 == 0 ? -1 : 0);
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

inline Bytes readFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Replaces the file's contents; false when it could not be written.
inline bool writeFileBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

#if defined(_WIN32)
using rlim_t = std::uintmax_t;
/// Windows limits no process's file sizes: the tests of a full disk are skipped there.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uintmax_t) {}
  bool active() const { return false; }
};
#else
/// Lets this process write files only up to `bytes` long, as a full disk would; restores the
/// old limit when it goes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool active() const { return active_; }

 private:
  rlimit old_{};
  void (*oldHandler_)(int);
  bool active_ = false;
};
#endif

}  // namespace caromin::testing
