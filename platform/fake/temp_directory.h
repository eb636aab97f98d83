#pragma once
/// A fresh directory, removed again with everything in it when the object goes: the program
/// directory of tests, of the fuzz targets and of the scripted driver.
#include <filesystem>
#include <string_view>

namespace caromin {

/// Where a temporary directory is made.
enum class TempBacking {
  /// The system's temporary folder.
  Disk,
  /// /dev/shm where the system has that memory-backed folder and lets us write there, else the
  /// temporary folder. Every save flushes the data file and its folder; in memory the flush
  /// returns at once, where on a disk it waits for the disk each time.
  MemoryIfAvailable,
};

class TempDirectory {
 public:
  /// A directory named `prefix` and a random number, made where `backing` says, or directly
  /// under `base` when one is given.
  explicit TempDirectory(std::string_view prefix = "caromin-",
                         TempBacking backing = TempBacking::Disk,
                         const std::filesystem::path& base = {});
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace caromin
