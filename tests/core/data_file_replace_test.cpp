// How a write puts the data file's new content in place: the whole file is written beside it
// and renamed over it, so the old content is never changed where it lies, nothing is left
// behind, and the file keeps its permissions, its links and its protection against writing.
#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data_file_bytes.h"
#include "platform/fake/fake_desktop.h"
#include "platform/fake/temp_directory.h"
#include "platform/text.h"
#include "settings/data_file.h"

namespace caromin::testing {
namespace {

namespace fs = std::filesystem;

SettingsRecord newRecord(int slot) {
  SettingsRecord record;
  record.slot = static_cast<i16>(slot);
  record.title = u"new";
  record.topY = 1;
  record.bottomY = 2;
  record.leftX = 3;
  record.rightX = 4;
  record.diameter = 5;
  record.warn = true;
  return record;
}

Bytes newRecordBytes(int slot) {
  return recordBytes(slot, ascii("new"), 1, 2, 3, 4, 5, -1);
}

/// `before` with the new record in `slot`: grown with zeros as far as the slot, nothing else
/// changed.
Bytes withNewRecord(Bytes before, int slot) {
  const std::size_t offset = static_cast<std::size_t>(slot - 1) * 38;
  if (before.size() < offset + 38) before.resize(offset + 38, 0);
  const Bytes record = newRecordBytes(slot);
  std::copy(record.begin(), record.end(), before.begin() + static_cast<std::ptrdiff_t>(offset));
  return before;
}

Bytes withoutLast(Bytes bytes, std::size_t count) {
  bytes.erase(bytes.end() - static_cast<std::ptrdiff_t>(std::min(count, bytes.size())),
              bytes.end());
  return bytes;
}

std::set<std::string> names(const fs::path& folder) {
  std::set<std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    out.insert(entry.path().filename().string());
  }
  return out;
}

/// Every message names the failure and the path, in the program's style.
void expectMessage(const std::optional<DataFileError>& error, std::u16string_view what,
                   const fs::path& where) {
  ASSERT_TRUE(error) << "expected an error";
  SCOPED_TRACE(utf16ToUtf8(error->message));
  EXPECT_EQ(error->message.rfind(u"错误!", 0), 0u);
  EXPECT_NE(error->message.find(what), std::u16string::npos);
  EXPECT_NE(error->message.find(u"\n\r" + utf8ToUtf16(where.string())), std::u16string::npos);
}

#if !defined(_WIN32)
/// The data file's lock held as another copy of the program holds it while it saves: the same
/// lock file, the same kind of lock; let go as that copy lets go, removing the lock file.
class HeldLock {
 public:
  explicit HeldLock(const fs::path& lockFile)
      : lockFile_(lockFile), fd_(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~HeldLock() { release(); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  bool held() const { return held_; }
  void release() {
    if (fd_ < 0) return;
    ::unlink(lockFile_.c_str());
    ::close(fd_);
    fd_ = -1;
  }

 private:
  fs::path lockFile_;
  int fd_;
  bool held_ = false;
};

#endif

class DataFileReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(folder()); }

  fs::path folder() const { return directory_.path() / "DataFiles"; }
  fs::path file() const { return folder() / "Data.dat"; }
  fs::path lockFile() const { return folder() / "Data.dat.lock"; }

  void write(int slot) {
    const auto error = dataFile_.writeRecord(newRecord(slot));
    ASSERT_FALSE(error) << utf16ToUtf8(error->message);
  }

  TempDirectory directory_;
  FakeDesktop desktop_{directory_.path()};
  DataFile dataFile_{desktop_};
};

TEST_F(DataFileReplaceTest, OldContentIsNeverChangedWhereItLies) {
  // A reader that opened the file before the write still reads the old content whole: the
  // bytes it has open were not touched, the name now leads to a complete new file.
  const Bytes before = slots(10);
  ASSERT_TRUE(writeFileBytes(file(), before));
  std::ifstream openedBefore(file(), std::ios::binary);
  ASSERT_TRUE(openedBefore.is_open());

#if defined(_WIN32)
  // Windows replaces no file that another program has open: the save is refused with the
  // program's message, and the file and its reader keep the old content whole.
  const auto error = dataFile_.writeRecord(newRecord(4));
  ASSERT_TRUE(error);
  EXPECT_NE(error->message.find(u"无法替换数据文件!"), std::u16string::npos);
  const Bytes seenByOldReader((std::istreambuf_iterator<char>(openedBefore)),
                              std::istreambuf_iterator<char>());
  EXPECT_EQ(seenByOldReader, before);
  openedBefore.close();
  EXPECT_EQ(readFileBytes(file()), before);
  EXPECT_EQ(names(folder()), std::set<std::string>{"Data.dat"});
#else
  write(4);

  const Bytes seenByOldReader((std::istreambuf_iterator<char>(openedBefore)),
                              std::istreambuf_iterator<char>());
  EXPECT_EQ(seenByOldReader, before);
  EXPECT_EQ(readFileBytes(file()), withNewRecord(before, 4));
#endif
}

TEST_F(DataFileReplaceTest, WritesLeaveOnlyTheDataFileBehind) {
  struct Case {
    const char* name;
    std::optional<Bytes> before;  // nullopt: no file yet
    int slot;
  };
  const Case cases[] = {
      {"new file", std::nullopt, 3},
      {"empty file", Bytes{}, 10},
      {"overwrite", slots(10), 5},
      {"grow", slots(2), 7},
      {"torn end", withoutLast(slots(3), 5), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file());
    if (c.before) {
      ASSERT_TRUE(writeFileBytes(file(), *c.before));
    }
    // Something of the user's own in the folder stays as it is.
    ASSERT_TRUE(writeFileBytes(folder() / "help.htm", ascii("<html>")));

    write(c.slot);
    EXPECT_EQ(readFileBytes(file()), withNewRecord(c.before.value_or(Bytes{}), c.slot));
    EXPECT_EQ(names(folder()), (std::set<std::string>{"Data.dat", "help.htm"}));
    EXPECT_EQ(readFileBytes(folder() / "help.htm"), ascii("<html>"));
  }
}

TEST_F(DataFileReplaceTest, FileKeepsItsPermissions) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows files have no permission bits, only the read-only attribute";
#endif
  using fs::perms;
  const perms cases[] = {
      perms::owner_read | perms::owner_write,
      perms::owner_read | perms::owner_write | perms::group_read,
      perms::owner_read | perms::owner_write | perms::group_read | perms::group_write |
          perms::others_read,
  };
  for (const perms permissions : cases) {
    SCOPED_TRACE(static_cast<int>(permissions));
    ASSERT_TRUE(writeFileBytes(file(), slots(3)));
    fs::permissions(file(), permissions);
    write(2);
    EXPECT_EQ(fs::status(file()).permissions(), permissions);
    EXPECT_EQ(readFileBytes(file()), withNewRecord(slots(3), 2));
  }

  // A new file gets what any new file in the folder gets.
  fs::remove(file());
  write(1);
  ASSERT_TRUE(writeFileBytes(folder() / "probe", {}));
  EXPECT_EQ(fs::status(file()).permissions(), fs::status(folder() / "probe").permissions());
}

TEST_F(DataFileReplaceTest, LinkedFileIsWrittenWhereTheLinkLeads) {
#if defined(_WIN32)
  GTEST_SKIP() << "symbolic links need a privilege on Windows";
#endif
  const fs::path elsewhere = directory_.path() / "elsewhere";
  fs::create_directory(elsewhere);
  const fs::path real = elsewhere / "real.dat";
  struct Case {
    const char* name;
    fs::path linkText;
    std::optional<Bytes> before;  // the linked file's content; nullopt: it does not exist yet
  };
  const Case cases[] = {
      {"relative link", fs::path("..") / "elsewhere" / "real.dat", slots(4)},
      {"absolute link", real, slots(10)},
      {"link to a missing file", fs::path("..") / "elsewhere" / "real.dat", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file());
    fs::remove(real);
    if (c.before) {
      ASSERT_TRUE(writeFileBytes(real, *c.before));
    }
    fs::create_symlink(c.linkText, file());

    write(6);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file())));
    EXPECT_EQ(fs::read_symlink(file()), c.linkText);
    EXPECT_EQ(readFileBytes(real), withNewRecord(c.before.value_or(Bytes{}), 6));
    EXPECT_EQ(names(folder()), std::set<std::string>{"Data.dat"});
    EXPECT_EQ(names(elsewhere), std::set<std::string>{"real.dat"});
  }
}

TEST_F(DataFileReplaceTest, WriteThatFailsPartWayLeavesTheOldFileAndNoLeftovers) {
  // Each limit is too small for the new content, so the write of the temporary file stops
  // part way: after none, one, some or all but one of its bytes.
  struct Case {
    std::optional<Bytes> before;
    int slot;
    rlim_t limit;
  };
  const Case cases[] = {
      {slots(10), 5, 0},    {slots(10), 5, 1},      {slots(10), 5, 200},
      {slots(10), 5, 379},  {slots(2), 9, 76},      {slots(2), 3, 113},
      {std::nullopt, 1, 0}, {std::nullopt, 4, 100}, {Bytes{}, 10, 379},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.slot) + " under " + std::to_string(c.limit));
    fs::remove(file());
    if (c.before) {
      ASSERT_TRUE(writeFileBytes(file(), *c.before));
    }
    std::optional<DataFileError> error;
    {
      FileSizeLimit limit(c.limit);
      if (!limit.active()) GTEST_SKIP() << "no file size limit on this system";
      error = dataFile_.writeRecord(newRecord(c.slot));
    }
    expectMessage(error, u"写入数据文件时出错", file());
    if (c.before) {
      EXPECT_EQ(readFileBytes(file()), *c.before);
      EXPECT_EQ(names(folder()), std::set<std::string>{"Data.dat"});
    } else {
      EXPECT_TRUE(names(folder()).empty());
    }
  }

  // With exactly enough room the same write succeeds.
  ASSERT_TRUE(writeFileBytes(file(), slots(10)));
  {
    FileSizeLimit limit(380);
    if (!limit.active()) GTEST_SKIP() << "no file size limit on this system";
    write(5);
  }
  EXPECT_EQ(readFileBytes(file()), withNewRecord(slots(10), 5));
}

// Missing rights to the file or its folder: the rights table of data_file_test.cpp.

// Another copy's lock is taken with flock, as the POSIX build takes it.
#if !defined(_WIN32)
TEST_F(DataFileReplaceTest, WriteWaitsWhileAnotherCopySavesAndKeepsItsRecord) {
  // Another copy of the program holds the lock: our write must not read the file before that
  // copy has put its own record in place, or it would write the file back without it.
  ASSERT_TRUE(writeFileBytes(file(), slots(2)));
  HeldLock other(lockFile());
  ASSERT_TRUE(other.held());
  std::optional<Bytes> whenLetGo;
  std::thread otherCopy([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Its save: slot 2 rewritten in place of the file, while it holds the lock.
    Bytes saved = slots(2);
    saved[2] = 'X';
    writeFileBytes(file(), saved);
    whenLetGo = readFileBytes(file());
    other.release();
  });
  write(5);
  otherCopy.join();

  Bytes expected = slots(2);
  expected[2] = 'X';
  ASSERT_TRUE(whenLetGo);
  EXPECT_EQ(*whenLetGo, expected) << "the write went ahead while the lock was held";
  EXPECT_EQ(readFileBytes(file()), withNewRecord(expected, 5));
  EXPECT_EQ(names(folder()), std::set<std::string>{"Data.dat"});
}

TEST_F(DataFileReplaceTest, WriteThatCannotGetTheLockChangesNothing) {
  const DataFile impatient(desktop_, std::chrono::milliseconds(200));
  for (const bool present : {true, false}) {
    SCOPED_TRACE(present ? "file present" : "no file yet");
    fs::remove(file());
    if (present) {
      ASSERT_TRUE(writeFileBytes(file(), slots(10)));
    }
    HeldLock other(lockFile());
    ASSERT_TRUE(other.held());

    expectMessage(impatient.writeRecord(newRecord(3)), u"数据文件正被另一个程序使用,请稍后再试!",
                  file());
    if (present) {
      EXPECT_EQ(readFileBytes(file()), slots(10));
      EXPECT_EQ(names(folder()), (std::set<std::string>{"Data.dat", "Data.dat.lock"}));
    } else {
      EXPECT_EQ(names(folder()), std::set<std::string>{"Data.dat.lock"});
    }
  }
}

TEST_F(DataFileReplaceTest, LockLeftByAKilledCopyIsTakenOver) {
  // A copy killed while it saved leaves its lock file; the system let go of its lock.
  ASSERT_TRUE(writeFileBytes(file(), slots(3)));
  ASSERT_TRUE(writeFileBytes(lockFile(), {}));
  write(1);
  EXPECT_EQ(readFileBytes(file()), withNewRecord(slots(3), 1));
  EXPECT_EQ(names(folder()), std::set<std::string>{"Data.dat"});
}

TEST_F(DataFileReplaceTest, LeftoversOfKilledWritesGoWithTheNextWriteOnly) {
  // Temporary files of our naming that writes killed part way left behind; everything else
  // in the folder is someone else's and stays, however alike its name.
  const std::set<std::string> ours = {"Data.dat.0123456789abcdef.tmp",
                                      "Data.dat.fedcba9876543210.tmp"};
  const std::set<std::string> others = {"Data.dat.0123456789ABCDEF.tmp",
                                        "Data.dat.0123456789abcde.tmp",
                                        "Data.dat.0123456789abcdef0.tmp",
                                        "Data.dat.0123456789abcdeg.tmp",
                                        "Data.dat.0123456789abcdef.tm",
                                        "Other.dat.0123456789abcdef.tmp",
                                        "help.htm"};
  ASSERT_TRUE(writeFileBytes(file(), slots(4)));
  for (const std::string& name : ours) ASSERT_TRUE(writeFileBytes(folder() / name, slots(4)));
  for (const std::string& name : others) ASSERT_TRUE(writeFileBytes(folder() / name, {}));
  fs::create_directory(folder() / "Data.dat.aaaaaaaaaaaaaaaa.tmp");
  fs::create_symlink(file(), folder() / "Data.dat.bbbbbbbbbbbbbbbb.tmp");
  std::set<std::string> kept = others;
  kept.insert({"Data.dat", "Data.dat.aaaaaaaaaaaaaaaa.tmp", "Data.dat.bbbbbbbbbbbbbbbb.tmp"});
  std::set<std::string> all = kept;
  all.insert(ours.begin(), ours.end());

  {
    // While another copy saves, a temporary file may be its live one: none is touched.
    HeldLock other(lockFile());
    ASSERT_TRUE(other.held());
    const DataFile impatient(desktop_, std::chrono::milliseconds(100));
    ASSERT_TRUE(impatient.writeRecord(newRecord(2)));
    std::set<std::string> withLock = all;
    withLock.insert("Data.dat.lock");
    EXPECT_EQ(names(folder()), withLock);
  }

  write(2);
  EXPECT_EQ(names(folder()), kept);
  EXPECT_EQ(readFileBytes(file()), withNewRecord(slots(4), 2));
}

#endif  // !defined(_WIN32)

}  // namespace
}  // namespace caromin::testing
