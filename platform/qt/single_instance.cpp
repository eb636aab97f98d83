#include "platform/qt/single_instance.h"

#include <QDir>
#include <QGuiApplication>
#include <QThread>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace caromin {

SingleInstance::SingleInstance() : SingleInstance(defaultLockPath()) {}

SingleInstance::SingleInstance(const QString& lockPath)
    : lock_(std::make_unique<QLockFile>(lockPath)) {
  // The lock lasts as long as the program: only a dead owner makes it stale, never its age.
  lock_->setStaleLockTime(0);
}

QString SingleInstance::defaultLockPath() {
  QString user;
#ifdef Q_OS_UNIX
  user = QString::number(getuid());
#else
  user = qEnvironmentVariable("USERNAME");
#endif
  // Each X display is a desktop of its own; a copy on one does not stop a copy on another.
  QString display = qEnvironmentVariable("DISPLAY");
  if (display.isEmpty()) display = QGuiApplication::platformName();
  // Without a regular expression: that would load and compile a regex engine at every start.
  for (QChar& c : display)
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
          c == u'_' || c == u'.' || c == u'-'))
      c = u'_';
  return QDir(QDir::tempPath()).filePath(QStringLiteral("caromin-%1-%2.lock").arg(user, display));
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
    // A lock that cannot be taken for another reason (an unwritable temporary directory)
    // does not keep the user from the program.
    another_ = !takeLock();
  }
  return another_;
}

}  // namespace caromin
