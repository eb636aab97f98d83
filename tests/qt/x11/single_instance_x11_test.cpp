// One Caromin per user and X display, told by the display's server: copies whose environments
// differ (temporary folder, runtime folder) still meet, and a copy killed outright leaves
// nothing behind that keeps the next one out.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "platform/qt/single_instance.h"

namespace caromin {
namespace {

/// Another copy, in a process of its own with its own temporary and runtime folders; the
/// answer it printed.
std::string startOther(QProcess& other, const QTemporaryDir& folders) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("TMPDIR", folders.filePath("tmp"));
  environment.insert("XDG_RUNTIME_DIR", folders.filePath("runtime"));
  other.setProcessEnvironment(environment);
  other.start(QCoreApplication::applicationFilePath(), {"--hold-instance"});
  if (!other.waitForStarted() || !other.waitForReadyRead(30000)) return "no answer";
  return other.readAllStandardOutput().trimmed().toStdString();
}

TEST(SingleInstanceX11Test, CopiesWithOtherFoldersMeetAndAKilledOneLeavesNothingBehind) {
  QTemporaryDir folders;
  ASSERT_TRUE(folders.isValid());
  for (const char* sub : {"tmp", "runtime"}) ASSERT_TRUE(QDir(folders.path()).mkpath(sub));

  QProcess other;
  ASSERT_EQ(startOther(other, folders), "running");
  {
    SingleInstance here;
    EXPECT_TRUE(here.anotherRunning());
  }

  // It crashes: the display forgets it at once, and this copy may run.
  other.kill();
  ASSERT_TRUE(other.waitForFinished());
  auto first = std::make_unique<SingleInstance>();
  EXPECT_FALSE(first->anotherRunning());
  // ... and now it is this copy that keeps others out.
  QProcess next;
  EXPECT_EQ(startOther(next, folders), "busy");
  next.kill();
  next.waitForFinished();

  // Once it ends, the next copy runs.
  first.reset();
  SingleInstance after;
  EXPECT_FALSE(after.anotherRunning());
}

}  // namespace
}  // namespace caromin
