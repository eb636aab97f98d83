// One Caromin per user and display: the lock file that tells a second copy to stand down.
#include "platform/qt/single_instance.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

namespace caromin {
namespace {

TEST(SingleInstanceTest, FirstCopyTakesTheLockAndASecondSeesIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("caromin.lock");

  auto first = std::make_unique<SingleInstance>(path);
  EXPECT_FALSE(first->anotherRunning());
  EXPECT_TRUE(QFileInfo::exists(path));
  SingleInstance second(path);
  EXPECT_TRUE(second.anotherRunning());
  EXPECT_TRUE(second.anotherRunning());  // asked again: the same answer
  EXPECT_FALSE(first->anotherRunning());

  // The first copy ends: its lock goes with it, and a new copy may run.
  first.reset();
  EXPECT_FALSE(QFileInfo::exists(path));
  SingleInstance third(path);
  EXPECT_FALSE(third.anotherRunning());
}

TEST(SingleInstanceTest, LockLeftByAKilledCopyDoesNotBlock) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("caromin.lock");

  // Another copy, in a process of its own.
  QProcess other;
  other.start(QCoreApplication::applicationFilePath(), {"--hold-lock", path});
  ASSERT_TRUE(other.waitForStarted());
  ASSERT_TRUE(other.waitForReadyRead(30000));
  ASSERT_EQ(other.readAllStandardOutput().trimmed(), "locked");
  {
    SingleInstance second(path);
    EXPECT_TRUE(second.anotherRunning());
  }

  // It crashes: the lock file stays behind, naming a process that is gone.
  other.kill();
  ASSERT_TRUE(other.waitForFinished());
  ASSERT_TRUE(QFileInfo::exists(path));
  SingleInstance next(path);
  EXPECT_FALSE(next.anotherRunning());
  // ... and the lock is now this copy's.
  SingleInstance after(path);
  EXPECT_TRUE(after.anotherRunning());
}

TEST(SingleInstanceTest, EmptyLockLeftByACopyThatDiedWhileCreatingItDoesNotBlock) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("caromin.lock");
  // The file exists but names no process: its copy died before writing to it.
  {
    QFile empty(path);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  }
  SingleInstance next(path);
  EXPECT_FALSE(next.anotherRunning());
  SingleInstance after(path);
  EXPECT_TRUE(after.anotherRunning());
}

TEST(SingleInstanceTest, ALockThatCannotBeTakenAtAllDoesNotKeepTheUserOut) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The lock's folder does not exist.
  SingleInstance instance(dir.filePath("missing/caromin.lock"));
  EXPECT_FALSE(instance.anotherRunning());
}

TEST(SingleInstanceTest, DefaultLockIsPerUserAndDisplay) {
  const QByteArray saved = qgetenv("DISPLAY");
  const bool hadDisplay = qEnvironmentVariableIsSet("DISPLAY");

  qputenv("DISPLAY", ":0");
  const QString zero = SingleInstance::defaultLockPath();
  qputenv("DISPLAY", "host/name:1.0");
  const QString other = SingleInstance::defaultLockPath();
  if (hadDisplay)
    qputenv("DISPLAY", saved);
  else
    qunsetenv("DISPLAY");

  EXPECT_NE(zero, other);
  for (const QString& path : {zero, other}) {
    const QFileInfo info(path);
    EXPECT_EQ(QDir(info.absolutePath()), QDir(QDir::tempPath())) << path.toStdString();
    // One file right in the temporary folder: the display's separators make no folders.
    EXPECT_FALSE(info.fileName().contains(':')) << path.toStdString();
    EXPECT_TRUE(info.fileName().contains(QString::number(getuid()))) << path.toStdString();
    EXPECT_TRUE(info.fileName().endsWith(".lock")) << path.toStdString();
  }
}

}  // namespace
}  // namespace caromin
