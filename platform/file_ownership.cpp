// Moving and destroying the open files and locks: the same on every system. Only opening, closing
// and what happens in between differ, in platform/posix/ and platform/win32/.
#include <utility>

#include "platform/file_lock.h"
#include "platform/file_replacement.h"
#include "platform/opened_file.h"

namespace caromin {

// The source keeps handle -1, so its destructor's close has nothing of its own left to close;
// size_ is simply copied.
OpenedFile::OpenedFile(OpenedFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), size_(other.size_) {}

OpenedFile& OpenedFile::operator=(OpenedFile&& other) noexcept {
  if (this != &other) {
    // Closes the file this object already holds before taking the other's, so that handle is not
    // lost; the self check keeps a self-move from closing the file it would keep.
    close();
    handle_ = std::exchange(other.handle_, -1);
    size_ = other.size_;
  }
  return *this;
}

OpenedFile::~OpenedFile() {
  close();
}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      failed_(other.failed_) {
  // A moved-from path is left in an unspecified state, so the source's temporary name is cleared
  // explicitly before its own abandon runs.
  other.temporary_.clear();
}

FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept {
  if (this != &other) {
    abandon();
    handle_ = std::exchange(other.handle_, -1);
    target_ = std::move(other.target_);
    temporary_ = std::move(other.temporary_);
    failed_ = other.failed_;
    other.temporary_.clear();
  }
  return *this;
}

FileReplacement::~FileReplacement() {
  abandon();
}

FileLock::FileLock(FileLock&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), lockFile_(std::move(other.lockFile_)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    // Lets go of any lock this object still holds before taking over the other's.
    release();
    handle_ = std::exchange(other.handle_, -1);
    lockFile_ = std::move(other.lockFile_);
  }
  return *this;
}

FileLock::~FileLock() {
  release();
}

}  // namespace caromin
