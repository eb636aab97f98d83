#pragma once
/// A fresh directory under the system's temporary folder, removed again with everything in it
/// when the object goes: the program directory of tests and of the scripted driver.
#include <filesystem>

namespace caromin {

class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace caromin
