#include "console/standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace console {

void takeStandardStreams() {
#ifndef _WIN32
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is this one: the lower ones are open by now.
    const int opened = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (opened != fd) _exit(127);
  }
#endif
}

bool flushStandardOutput(std::string& why) {
  errno = 0;
  std::cout.flush();
  int error = std::cout.fail() ? errno : 0;
  if (std::fflush(stdout) != 0) error = errno;
  if (!std::cout.fail() && !std::ferror(stdout)) return true;
  why = error != 0 ? std::strerror(error) : "write error";
  return false;
}

}  // namespace console
