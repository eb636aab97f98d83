#pragma once
/// Why a file operation of the platform layer failed, in the few kinds its callers tell apart.
namespace caromin {

enum class FileFailure {
  Missing,     ///< nothing at the path (a link that leads nowhere included)
  NotRegular,  ///< something that is not an ordinary file: a folder, a pipe, a device, a socket
  Denied,      ///< the permissions or a read-only file system do not allow it
  TimedOut,    ///< another holder kept the lock for the whole wait
  Failed,      ///< any other failure of the system
};

}  // namespace caromin
