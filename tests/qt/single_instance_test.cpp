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
#include <string>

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

/// Sets an environment variable (or unsets it, for a null value) until the end of the scope.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const QByteArray& value)
      : name_(name), saved_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  ~ScopedEnvironment() {
    if (had_)
      qputenv(name_, saved_);
    else
      qunsetenv(name_);
  }

 private:
  const char* name_;
  QByteArray saved_;
  bool had_;
};

/// A folder that only its owner may enter, as a user's runtime folder is.
struct PrivateFolder {
  PrivateFolder() {
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QTemporaryDir dir;
  QByteArray path() const { return QFile::encodeName(dir.path()); }
};

TEST(SingleInstanceTest, DefaultLockIsPerUserAndDisplayWhateverTheTemporaryFolder) {
  PrivateFolder runtime;
  ASSERT_TRUE(runtime.dir.isValid());
  ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR", runtime.path());
  QTemporaryDir tmpA;
  QTemporaryDir tmpB;
  ASSERT_TRUE(tmpA.isValid() && tmpB.isValid());

  QString zero;
  {
    ScopedEnvironment display("DISPLAY", ":0");
    ScopedEnvironment tmp("TMPDIR", QFile::encodeName(tmpA.path()));
    zero = SingleInstance::defaultLockPath();
  }
  {
    // A copy started from another environment, with its own temporary folder.
    ScopedEnvironment display("DISPLAY", ":0");
    ScopedEnvironment tmp("TMPDIR", QFile::encodeName(tmpB.path()));
    EXPECT_EQ(SingleInstance::defaultLockPath(), zero);
  }
  QString other;
  {
    ScopedEnvironment display("DISPLAY", "host/name:1.0");
    other = SingleInstance::defaultLockPath();
  }
  EXPECT_NE(zero, other);
  for (const QString& path : {zero, other}) {
    const QFileInfo info(path);
    EXPECT_EQ(info.absolutePath().toStdString(),
              QDir(runtime.dir.path()).absolutePath().toStdString());
    // One file right in the folder: the display's separators make no folders.
    EXPECT_FALSE(info.fileName().contains(':')) << path.toStdString();
    EXPECT_TRUE(info.fileName().endsWith(".lock")) << path.toStdString();
  }
}

TEST(SingleInstanceTest, TwoCopiesWithDifferentTemporaryFoldersMeet) {
  PrivateFolder runtime;
  ASSERT_TRUE(runtime.dir.isValid());
  ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR", runtime.path());
  ScopedEnvironment display("DISPLAY", ":7");
  QTemporaryDir tmpA;
  QTemporaryDir tmpB;
  ASSERT_TRUE(tmpA.isValid() && tmpB.isValid());
  std::unique_ptr<SingleInstance> first;
  {
    ScopedEnvironment tmp("TMPDIR", QFile::encodeName(tmpA.path()));
    first = std::make_unique<SingleInstance>();
    EXPECT_FALSE(first->anotherRunning());
  }
  ScopedEnvironment tmp("TMPDIR", QFile::encodeName(tmpB.path()));
  SingleInstance second;
  EXPECT_TRUE(second.anotherRunning());
}

TEST(SingleInstanceTest, WithoutARuntimeFolderTheLockGoesToAPrivateFolderUnderTmp) {
  QTemporaryDir open;
  ASSERT_TRUE(open.isValid());
  QFile::setPermissions(open.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadOther | QFile::ExeOther);
  ScopedEnvironment display("DISPLAY", ":0");
  // Unset, or a folder others may enter (where they could fake or remove the lock).
  for (const QByteArray& runtime : {QByteArray(), QFile::encodeName(open.path())}) {
    ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR", runtime);
    const QString path = SingleInstance::defaultLockPath();
    ASSERT_FALSE(path.isEmpty());
    const QFileInfo folder(QFileInfo(path).absolutePath());
    EXPECT_EQ(folder.absoluteFilePath().toStdString(), "/tmp/caromin-" + std::to_string(getuid()));
    EXPECT_TRUE(folder.isDir() && !folder.isSymLink());
    EXPECT_EQ(folder.ownerId(), getuid());
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
  }
}

}  // namespace
}  // namespace caromin
