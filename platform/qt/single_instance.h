#pragma once
/// Tells whether another copy of Caromin already runs for this user on this display. On X11
/// the display's server tells (a selection per user, x11_instance_selection.h); elsewhere a lock
/// file does, which a crashed copy never leaves stuck: the lock names its process, and a lock
/// whose process is gone is taken over.
#include <QLockFile>
#include <QString>
#include <memory>

namespace caromin {

class X11InstanceSelection;

class SingleInstance {
 public:
  /// Per user and display: the X server's selection on X11, else the lock at defaultLockPath().
  SingleInstance();
  /// A lock file at `lockPath`, whatever the platform.
  explicit SingleInstance(const QString& lockPath);
  ~SingleInstance();

  /// True when another running copy holds the lock. The first call takes the lock when it is
  /// free, and this copy keeps it until it ends.
  bool anotherRunning();

  /// The lock file for this user and display where there is no X11: in the user's runtime
  /// folder (XDG_RUNTIME_DIR), or else in a private folder of the user's under /tmp. Never
  /// under TMPDIR, which one copy's environment may set and another's not. Empty when no
  /// private folder can be had.
  static QString defaultLockPath();

 private:
  /// False when another running copy holds the lock; true when this copy has it, or when it
  /// cannot be had for another reason (an unwritable folder must not keep the user from the
  /// program).
  bool takeLock();

  std::unique_ptr<X11InstanceSelection> selection_;
  std::unique_ptr<QLockFile> lock_;
  bool checked_ = false;
  bool another_ = false;
};

}  // namespace caromin
