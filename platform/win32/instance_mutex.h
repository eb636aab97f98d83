#pragma once
/// Tells whether another copy of Caromin runs for this user, with a named mutex per user in
/// the session's namespace. The system releases the mutex when its process ends, however it
/// ends, so a crashed copy never keeps the next one from starting.
#include <windows.h>

#include <string>

namespace caromin {

class InstanceMutex {
 public:
  InstanceMutex() = default;
  ~InstanceMutex();
  InstanceMutex(const InstanceMutex&) = delete;
  InstanceMutex& operator=(const InstanceMutex&) = delete;

  /// True when another running copy holds the mutex. The first call creates (or opens) it,
  /// and this copy keeps its handle until it ends.
  bool anotherRunning();

  /// The mutex's name for the user running this process.
  static std::wstring name();

 private:
  HANDLE mutex_ = nullptr;
  bool checked_ = false;
  bool another_ = false;
};

}  // namespace caromin
