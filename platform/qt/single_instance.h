#pragma once
/// Tells whether another copy of Caromin already runs on this display, with a lock file that
/// a crashed copy never leaves stuck: the lock names its process, and a lock whose process is
/// gone is taken over.
#include <QLockFile>
#include <QString>
#include <memory>

namespace caromin {

class SingleInstance {
 public:
  /// One lock per user and display, in the temporary directory.
  SingleInstance();
  explicit SingleInstance(const QString& lockPath);

  /// True when another running copy holds the lock. The first call takes the lock when it is
  /// free, and this copy keeps it until it ends.
  bool anotherRunning();

  static QString defaultLockPath();

 private:
  /// False when another running copy holds the lock; true when this copy has it, or when it
  /// cannot be had for another reason (an unwritable temporary directory must not keep the
  /// user from the program).
  bool takeLock();

  std::unique_ptr<QLockFile> lock_;
  bool checked_ = false;
  bool another_ = false;
};

}  // namespace caromin
