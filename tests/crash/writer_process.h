#pragma once
// A slot writer started as a process of its own, and a program directory for it: shared by the
// crash tests that kill writers and those that run two of them at once.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/temp_directory.h"

extern char** environ;

namespace caromin::crash {

namespace fs = std::filesystem;

/// A running slot writer and the lines it has told; killed when it goes. Its standard input is
/// a pipe that `go` writes to.
class Writer {
 public:
  /// Starts the slot writer with these arguments after its own name.
  explicit Writer(const std::vector<std::string>& arguments) {
    int out[2];
    int in[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    if (::pipe2(in, O_CLOEXEC) != 0) {
      ::close(out[0]);
      ::close(out[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    std::vector<std::string> words = {CAROMIN_SLOT_WRITER};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, words[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(in[0]);
    out_ = out[0];
    in_ = in[1];
  }
  /// The writer of the endless write sequence, from write `first` on.
  Writer(const fs::path& programDirectory, std::uint64_t first)
      : Writer(std::vector<std::string>{programDirectory.string(), std::to_string(first)}) {}
  ~Writer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
    if (in_ >= 0) ::close(in_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  bool started() const { return pid_ > 0 && out_ >= 0 && in_ >= 0; }

  /// Tells a writer that waits on its standard input to start.
  bool go() {
    const char start = 'g';
    ssize_t n;
    while ((n = ::write(in_, &start, 1)) < 0 && errno == EINTR) {
    }
    return n == 1;
  }

  /// The next line it told, or nullopt once it has gone and every line is read.
  std::optional<std::string> line() {
    for (;;) {
      const auto end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      char chunk[4096];
      const ssize_t n = ::read(out_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  /// Kills it and returns how it ended, as waitpid reports it.
  int kill() {
    ::kill(pid_, SIGKILL);
    return wait();
  }

  /// Waits for it to end by itself and returns how it ended, as waitpid reports it.
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int in_ = -1;
  std::string buffer_;
};

/// A fresh directory for the program, removed with everything in it when it goes. A kill
/// leaves the file system's view of the file the same whatever the device, so the directory
/// lies in memory where there is such a place: the writer's flushes to the disk would otherwise
/// take most of the time. CAROMIN_CRASH_DIR chooses another place.
class ProgramDirectory {
 public:
  const fs::path& path() const { return directory_.path(); }

 private:
  static fs::path chosenBase() {
    const char* chosen = std::getenv("CAROMIN_CRASH_DIR");
    return chosen ? fs::path(chosen) : fs::path();
  }
  TempDirectory directory_{"caromin-crash-", TempBacking::MemoryIfAvailable, chosenBase()};
};

}  // namespace caromin::crash
