#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>
#include <utility>

#include "platform/temporary_names.h"

namespace caromin {

namespace fs = std::filesystem;

namespace {

/// Random bits for temporary names: seeded once per thread, as a name taken already is only
/// a reason to draw again.
std::uint64_t randomBits() {
  thread_local std::mt19937_64 random = [] {
    std::random_device seed;
    return std::mt19937_64((static_cast<std::uint64_t>(seed()) << 32) ^ seed() ^
                           static_cast<std::uint64_t>(::getpid()));
  }();
  return random();
}

bool writeAll(int fd, const char* data, std::size_t count) {
  while (count > 0) {
    const ssize_t written = ::write(fd, data, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

/// Makes the rename itself lasting. The new content is already whole on the disk, so a folder
/// that cannot be flushed (some file systems refuse) changes nothing the user could see.
void flushFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::variant<FileReplacement, FileFailure> FileReplacement::begin(
    const fs::path& target, std::optional<fs::perms> permissions) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    fs::path temporary = temporaryNameFor(target, randomBits());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (permissions) {
        ::fchmod(fd, static_cast<mode_t>(*permissions & fs::perms::mask));
      }
      return FileReplacement(fd, target, std::move(temporary));
    }
    if (errno == EEXIST || errno == EINTR) continue;
    if (errno == EACCES || errno == EPERM || errno == EROFS) return FileFailure::Denied;
    return FileFailure::Failed;
  }
  return FileFailure::Failed;
}

void FileReplacement::abandon() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool FileReplacement::write(std::span<const char> bytes) {
  if (handle_ < 0 || failed_) return false;
  failed_ = !writeAll(static_cast<int>(handle_), bytes.data(), bytes.size());
  return !failed_;
}

FileReplacement::Outcome FileReplacement::commit() {
  if (handle_ < 0) return Outcome::WriteFailed;
  const int fd = static_cast<int>(std::exchange(handle_, -1));
  bool written = !failed_ && ::fsync(fd) == 0;
  written = ::close(fd) == 0 && written;
  if (!written) {
    abandon();
    return Outcome::WriteFailed;
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    abandon();
    return Outcome::RenameFailed;
  }
  temporary_.clear();
  flushFolder(target_.parent_path());
  return Outcome::Done;
}

}  // namespace caromin
