#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace caromin {

namespace {

/// How often a held lock is tried again while waiting for it.
constexpr std::chrono::milliseconds kRetryInterval{5};

void sleepFor(std::chrono::milliseconds pause) {
  timespec rest{0, static_cast<long>(pause.count()) * 1'000'000};
  while (::nanosleep(&rest, &rest) != 0 && errno == EINTR) {
  }
}

}  // namespace

std::variant<FileLock, FileFailure> FileLock::acquire(const std::filesystem::path& lockFile,
                                                      std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    // Never through a link and never blocking: the lock file is ours, an ordinary file.
    const int fd =
        ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EINTR) continue;
      if (errno == EACCES || errno == EPERM || errno == EROFS) return FileFailure::Denied;
      if (errno == ENOENT || errno == ENOTDIR) return FileFailure::Missing;
      if (errno == ELOOP || errno == EISDIR || errno == ENXIO) return FileFailure::NotRegular;
      return FileFailure::Failed;
    }
    int locked;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
      const int error = errno;
      ::close(fd);
      if (error != EWOULDBLOCK) return FileFailure::Failed;
      if (std::chrono::steady_clock::now() >= deadline) return FileFailure::TimedOut;
      sleepFor(kRetryInterval);
      continue;
    }
    // The holder before us removes the lock file as it lets go. If it did so after we opened
    // the file, we hold the lock of a file nobody else will open again: only the lock of the
    // file that still stands at the path counts.
    struct stat held {};
    struct stat atPath {};
    if (::fstat(fd, &held) == 0 && ::lstat(lockFile.c_str(), &atPath) == 0 &&
        held.st_dev == atPath.st_dev && held.st_ino == atPath.st_ino) {
      if (!S_ISREG(held.st_mode)) {
        ::close(fd);
        return FileFailure::NotRegular;
      }
      return FileLock(fd, lockFile);
    }
    ::close(fd);
    if (std::chrono::steady_clock::now() >= deadline) return FileFailure::TimedOut;
  }
}

void FileLock::release() {
  if (handle_ < 0) return;
  // Removed while still held, so that nobody takes the lock of a file about to vanish; a
  // waiter that opened it already sees that it is gone and opens the path anew.
  ::unlink(lockFile_.c_str());
  ::close(static_cast<int>(handle_));
  handle_ = -1;
}

}  // namespace caromin
