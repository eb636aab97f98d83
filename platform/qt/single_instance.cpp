#include "platform/qt/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>

#include "platform/qt/x11_instance_selection.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace caromin {

namespace {

#ifdef Q_OS_UNIX
/// Whether `path` is a directory of this user's that nobody else may enter, not a link.
bool privateFolder(const QByteArray& path) {
  struct stat info {};
  return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

/// The folder for the lock: the user's runtime folder, or one the program makes for the user
/// under /tmp when the session has none (a login without a session manager, a cron job).
QString lockFolder() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.startsWith('/') && privateFolder(runtime)) return QString::fromLocal8Bit(runtime);
  const QByteArray own = "/tmp/caromin-" + QByteArray::number(static_cast<qulonglong>(getuid()));
  ::mkdir(own.constData(), 0700);
  // Made by someone else, or open to others: a lock there could be faked or removed.
  return privateFolder(own) ? QString::fromLocal8Bit(own) : QString();
}
#endif

}  // namespace

SingleInstance::SingleInstance() : selection_(X11InstanceSelection::fromQt()) {
  if (selection_) return;
  const QString path = defaultLockPath();
  if (!path.isEmpty()) lock_ = std::make_unique<QLockFile>(path);
  if (lock_) lock_->setStaleLockTime(0);
}

SingleInstance::SingleInstance(const QString& lockPath)
    : lock_(std::make_unique<QLockFile>(lockPath)) {
  // The lock lasts as long as the program: only a dead owner makes it stale, never its age.
  lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultLockPath() {
#ifdef Q_OS_UNIX
  const QString folder = lockFolder();
#else
  const QString folder = QDir::tempPath();  // per user on Windows
#endif
  if (folder.isEmpty()) return {};
  // Each display is a desktop of its own; a copy on one does not stop a copy on another.
  QString display = qEnvironmentVariable("DISPLAY");
  if (display.isEmpty()) display = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (display.isEmpty()) display = QGuiApplication::platformName();
  // Without a regular expression: that would load and compile a regex engine at every start.
  for (QChar& c : display)
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
          c == u'_' || c == u'.' || c == u'-'))
      c = u'_';
  return QDir(folder).filePath(QStringLiteral("caromin-%1.lock").arg(display));
}

bool SingleInstance::takeLock() {
  if (lock_->tryLock(0)) return true;
  if (lock_->error() != QLockFile::LockFailedError) return true;
  // A lock naming no process was left by a copy that died between creating the file and
  // writing its name. Another copy may be just about to write it, so look once more a moment
  // later before taking it over.
  qint64 pid = 0;
  QString host;
  QString name;
  if (lock_->getLockInfo(&pid, &host, &name)) return false;
  QThread::msleep(200);
  if (lock_->getLockInfo(&pid, &host, &name)) return false;
  lock_->removeStaleLockFile();
  return lock_->tryLock(0) || lock_->error() != QLockFile::LockFailedError;
}

bool SingleInstance::anotherRunning() {
  if (!checked_) {
    checked_ = true;
    // A lock that cannot be had for another reason (no private folder, a server that does
    // not answer) does not keep the user from the program.
    if (selection_)
      another_ = selection_->claim() == X11InstanceSelection::Claim::Taken;
    else if (lock_)
      another_ = !takeLock();
  }
  return another_;
}

}  // namespace caromin
