#include "platform/opened_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace caromin {

namespace {

FileFailure failureOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return FileFailure::Missing;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return FileFailure::Denied;
    case EISDIR:
    case ENXIO:  // a pipe without a reader, opened for writing without waiting
    case ENODEV:
      return FileFailure::NotRegular;
    default:
      return FileFailure::Failed;
  }
}

}  // namespace

std::variant<OpenedFile, FileFailure> OpenedFile::open(const std::filesystem::path& path,
                                                       Access access) {
  // Without O_NONBLOCK, opening a pipe would wait for its other end for ever. Whatever was
  // opened is looked at through the descriptor itself, so that nothing put at the path in the
  // meantime can pass.
  const int mode = access == Access::Read ? O_RDONLY : O_RDWR;
  int fd;
  do {
    fd = ::open(path.c_str(), mode | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return failureOf(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
    const bool regular = S_ISREG(info.st_mode);
    ::close(fd);
    return regular ? FileFailure::Failed : FileFailure::NotRegular;
  }
  return OpenedFile(fd, static_cast<std::uintmax_t>(info.st_size));
}

void OpenedFile::close() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
}

bool OpenedFile::readAt(std::uintmax_t offset, std::span<char> out) const {
  const int fd = static_cast<int>(handle_);
  char* data = out.data();
  std::size_t left = out.size();
  while (left > 0) {
    if (offset > static_cast<std::uintmax_t>(std::numeric_limits<off_t>::max())) return false;
    const ssize_t n = ::pread(fd, data, left, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    left -= static_cast<std::size_t>(n);
    offset += static_cast<std::uintmax_t>(n);
  }
  return true;
}

}  // namespace caromin
