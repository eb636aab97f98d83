#include "platform/qt/single_instance.h"

#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>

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
  display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
  return QDir(QDir::tempPath()).filePath(QStringLiteral("caromin-%1-%2.lock").arg(user, display));
}

bool SingleInstance::anotherRunning() {
  if (!checked_) {
    checked_ = true;
    // A lock that cannot be taken for another reason (an unwritable temporary directory)
    // does not keep the user from the program.
    another_ = !lock_->tryLock(0) && lock_->error() == QLockFile::LockFailedError;
  }
  return another_;
}

}  // namespace caromin
