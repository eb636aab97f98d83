#include "settings/data_file.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/fake/fake_desktop.h"
#include "platform/fake/temp_directory.h"
#include "platform/text.h"
#include "settings/preferences_file.h"
#include "sparse_file.h"

#if defined(__SANITIZE_ADDRESS__)
#define CAROMIN_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CAROMIN_UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef CAROMIN_UNDER_ADDRESS_SANITIZER
#define CAROMIN_UNDER_ADDRESS_SANITIZER 0
#endif

namespace caromin {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

SettingsRecord sampleRecord(int slot) {
  SettingsRecord record;
  record.slot = static_cast<i16>(slot);
  record.title = u"第" + decimalText(slot) + u"号";
  record.topY = static_cast<i16>(100 + slot);
  record.bottomY = static_cast<i16>(400 + slot);
  record.leftX = static_cast<i16>(50 + slot);
  record.rightX = static_cast<i16>(700 + slot);
  record.diameter = static_cast<i16>(20 + slot);
  record.warn = slot % 2 == 0;
  return record;
}

/// The record as saved, with the blanks that pad its title to the field taken off again.
SettingsRecord trimmed(SettingsRecord record) {
  const auto end = record.title.find_last_not_of(u' ');
  record.title.erase(end == std::u16string::npos ? 0 : end + 1);
  return record;
}

[[maybe_unused]] bool symlinkTo(const fs::path& target, const fs::path& link) {
  std::error_code error;
  fs::create_symlink(target, link, error);
  return !error;
}

Bytes encoded(const SettingsRecord& record) {
  const auto bytes = encodeRecord(record);
  return Bytes(bytes.begin(), bytes.end());
}

class DataFileTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(program_); }

  fs::path folder() const { return program_ / "DataFiles"; }
  fs::path file() const { return folder() / "Data.dat"; }

  void writeFile(const Bytes& bytes) {
    fs::create_directories(folder());
    std::ofstream out(file(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
  }

  Bytes fileBytes() const {
    std::ifstream in(file(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  SettingsRecord read(int slot) {
    RecordRead result = dataFile_.readRecord(slot);
    if (const auto* error = std::get_if<DataFileError>(&result)) {
      ADD_FAILURE() << "slot " << slot << ": " << utf16ToUtf8(error->message);
      return {};
    }
    return std::get<SettingsRecord>(result);
  }

  void write(const SettingsRecord& record) {
    const auto error = dataFile_.writeRecord(record);
    ASSERT_FALSE(error) << utf16ToUtf8(error->message);
  }

  /// Whether this process ignores the permission bits (running as root): tried for real.
  static bool permissionsBypassed(const fs::path& readOnlyDirectory) {
    const fs::path probe = readOnlyDirectory / "probe";
    std::ofstream out(probe);
    const bool created = out.is_open();
    out.close();
    std::error_code ignored;
    fs::remove(probe, ignored);
    return created;
  }

  const TempDirectory root_{"caromin-data-file-"};
  const fs::path program_ = root_.path() / "program";
  FakeDesktop desktop_{program_};
  DataFile dataFile_{desktop_};
};

/// The message of an error result, or a failure when there is none.
std::u16string errorOf(const RecordRead& result) {
  if (const auto* error = std::get_if<DataFileError>(&result)) return error->message;
  ADD_FAILURE() << "expected an error";
  return {};
}

std::u16string errorOf(const std::optional<DataFileError>& error) {
  if (error) return error->message;
  ADD_FAILURE() << "expected an error";
  return {};
}

/// Every message names the failure and the path, in the program's style.
void expectMessage(const std::u16string& message, std::u16string_view what, const fs::path& where) {
  SCOPED_TRACE(utf16ToUtf8(message));
  EXPECT_EQ(message.rfind(u"错误!", 0), 0u);
  EXPECT_NE(message.find(what), std::u16string::npos);
  EXPECT_NE(message.find(u"\n\r" + utf8ToUtf16(where.string())), std::u16string::npos);
}

TEST_F(DataFileTest, PathIsUnderTheProgramDirectory) {
  EXPECT_EQ(dataFile_.path(), program_ / "DataFiles" / "Data.dat");
  EXPECT_FALSE(dataFile_.exists());
  ASSERT_FALSE(dataFile_.createEmpty());
  EXPECT_TRUE(dataFile_.exists());
}

TEST_F(DataFileTest, TheFileAndItsLeftoversLiveInTheDesktopsDataFolder) {
  // Not there yet, nor the folders above it (a fresh account's ~/.local/share).
  const fs::path userFolder = root_.path() / "home" / ".local" / "share" / "caromin";
  // The desktop of an installed copy: the data in the user's data folder, not beside the
  // program.
  FakeDesktop desktop(program_);
  desktop.dataFolder = userFolder;
  DataFile dataFile(desktop);
  EXPECT_EQ(dataFile.path(), userFolder / "Data.dat");
  EXPECT_FALSE(dataFile.exists());
  EXPECT_FALSE(fs::exists(root_.path() / "home")) << "made before a save needed it";

  ASSERT_FALSE(dataFile.writeRecord(sampleRecord(2)));
  EXPECT_EQ(fs::file_size(userFolder / "Data.dat"), 2u * 38);
  EXPECT_FALSE(fs::exists(folder())) << "nothing beside the program";

  // A killed writer's temporary beside the file is cleared by the next write; one beside the
  // program is none of this file's business.
  std::ofstream(userFolder / "Data.dat.0123456789abcdef.tmp") << "left";
  fs::create_directories(folder());
  std::ofstream(folder() / "Data.dat.0123456789abcdef.tmp") << "left";
  ASSERT_FALSE(dataFile.writeRecord(sampleRecord(3)));
  EXPECT_FALSE(fs::exists(userFolder / "Data.dat.0123456789abcdef.tmp"));
  EXPECT_TRUE(fs::exists(folder() / "Data.dat.0123456789abcdef.tmp"));
  const RecordRead read = dataFile.readRecord(2);
  ASSERT_TRUE(std::holds_alternative<SettingsRecord>(read));
  EXPECT_EQ(std::get<SettingsRecord>(read).topY, sampleRecord(2).topY);
}

TEST_F(DataFileTest, WithoutADataFolderNothingIsWrittenAnywhereAndTheSaveSaysWhy) {
  // An installed copy started without a home folder: its desktop names no data folder.
  FakeDesktop desktop(program_);
  desktop.noDataFolder = true;
  // An empty working folder of its own, where a relative name would land.
  const TempDirectory working("caromin-cwd-");
  const fs::path before = fs::current_path();
  fs::current_path(working.path());
  struct BackHome {
    fs::path folder;
    ~BackHome() { fs::current_path(folder); }
  } backHome{before};
  const fs::path here = fs::current_path();
  const auto expectNowhere = [](const std::u16string& message) {
    SCOPED_TRACE(utf16ToUtf8(message));
    EXPECT_EQ(message.rfind(u"错误!", 0), 0u);
    EXPECT_NE(message.find(u"HOME"), std::u16string::npos);
  };
  DataFile dataFile(desktop);
  EXPECT_FALSE(dataFile.exists());
  EXPECT_FALSE(dataFile.refusalOfOddFile());
  const auto created = dataFile.createEmpty();
  ASSERT_TRUE(created);
  expectNowhere(created->message);
  const auto written = dataFile.writeRecord(sampleRecord(2));
  ASSERT_TRUE(written);
  expectNowhere(written->message);
  const RecordRead read = dataFile.readRecord(2);
  ASSERT_TRUE(std::holds_alternative<DataFileError>(read));
  expectNowhere(std::get<DataFileError>(read).message);
  const TitlesRead titles = dataFile.readTitles();
  EXPECT_FALSE(titles.listed);
  ASSERT_TRUE(titles.error);
  expectNowhere(titles.error->message);

  PreferencesFile preferences(desktop);
  Preferences changed;
  changed.preciseAiming = !changed.preciseAiming;
  const auto refused = preferences.write(changed, Language::English);
  ASSERT_TRUE(refused);
  SCOPED_TRACE(utf16ToUtf8(*refused));
  EXPECT_NE(refused->find(u"HOME is not set"), std::u16string::npos);
  EXPECT_EQ(preferences.read().preciseAiming, Preferences{}.preciseAiming);

  // Nothing beside the program, nor in the working folder a relative name would reach.
  EXPECT_FALSE(fs::exists(folder()));
  EXPECT_TRUE(fs::is_empty(program_));
  for (const char* name : {"Data.dat", "Data.dat.lock", "Caromin.ini", "DataFiles"})
    EXPECT_FALSE(fs::exists(here / name)) << name;
}

// The bytes of a record, field by field: the layout table of settings_record_test.cpp.
TEST_F(DataFileTest, SlotTenIsStoredAtItsPlaceAndReadBack) {
  SettingsRecord record;
  record.slot = 10;
  record.title = u"前一次的设置!";
  record.topY = 160;
  record.bottomY = 440;
  record.leftX = 110;
  record.rightX = 690;
  record.diameter = 24;
  record.warn = true;
  write(record);

  const Bytes bytes = fileBytes();
  ASSERT_EQ(bytes.size(), 380u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 342), Bytes(342, 0));
  EXPECT_EQ(Bytes(bytes.begin() + 342, bytes.end()), encoded(record));

  const SettingsRecord back = read(10);
  EXPECT_EQ(back.title, u"前一次的设置!           ");
  EXPECT_EQ(trimmed(back), record);
}

TEST_F(DataFileTest, WritingPastTheEndFillsTheGapWithZeros) {
  const SettingsRecord four = sampleRecord(4);
  write(four);
  Bytes bytes = fileBytes();
  ASSERT_EQ(bytes.size(), 152u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 114), Bytes(114, 0));
  EXPECT_EQ(Bytes(bytes.begin() + 114, bytes.end()), encoded(four));
  for (int slot : {1, 2, 3, 5, 9, 10}) EXPECT_EQ(read(slot), SettingsRecord{}) << slot;
  EXPECT_EQ(trimmed(read(4)), four);

  const SettingsRecord ten = sampleRecord(10);
  write(ten);
  bytes = fileBytes();
  ASSERT_EQ(bytes.size(), 380u);
  EXPECT_EQ(Bytes(bytes.begin() + 114, bytes.begin() + 152), encoded(four));
  EXPECT_EQ(Bytes(bytes.begin() + 152, bytes.begin() + 342), Bytes(190, 0));
  EXPECT_EQ(Bytes(bytes.begin() + 342, bytes.end()), encoded(ten));
  EXPECT_EQ(trimmed(read(10)), ten);
}

TEST_F(DataFileTest, OverwritingASlotLeavesTheOthersByteIdentical) {
  for (int slot = 1; slot <= kSlotCount; ++slot) write(sampleRecord(slot));
  const Bytes before = fileBytes();
  ASSERT_EQ(before.size(), 380u);

  SettingsRecord changed = sampleRecord(5);
  changed.title = u"新的";
  changed.diameter = -1;
  changed.warn = !changed.warn;
  write(changed);

  const Bytes after = fileBytes();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (i >= 152 && i < 190) continue;
    ASSERT_EQ(after[i], before[i]) << "byte " << i;
  }
  EXPECT_EQ(Bytes(after.begin() + 152, after.begin() + 190), encoded(changed));
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    EXPECT_EQ(trimmed(read(slot)), slot == 5 ? changed : sampleRecord(slot)) << slot;
  }
}

TEST_F(DataFileTest, TitlesComeFromSlotsOneToNine) {
  for (int slot : {2, 9, 10}) write(sampleRecord(slot));
  const TitlesRead titles = dataFile_.readTitles();
  ASSERT_FALSE(titles.error) << utf16ToUtf8(titles.error->message);
  EXPECT_TRUE(titles.listed);
  // "第2号" takes 5 bytes, so 19 blanks fill the field.
  const std::u16string blanks(19, u' ');
  const std::array<std::u16string, kTitledSlotCount> expected = {
      u"", u"第2号" + blanks, u"", u"", u"", u"", u"", u"", u"第9号" + blanks};
  EXPECT_EQ(titles.titles, expected);
}

// How the tick box is stored and read: the tick table of settings_record_test.cpp.

TEST_F(DataFileTest, EmptyFileReadsAsEmptySlotsAndTakesWrites) {
  ASSERT_FALSE(dataFile_.createEmpty());
  ASSERT_TRUE(fs::is_regular_file(file()));
  EXPECT_EQ(fs::file_size(file()), 0u);
  EXPECT_EQ(read(1), SettingsRecord{});
  const TitlesRead titles = dataFile_.readTitles();
  EXPECT_FALSE(titles.error);
  EXPECT_TRUE(titles.listed);
  for (const auto& title : titles.titles) EXPECT_EQ(title, u"");
  write(sampleRecord(1));
  EXPECT_EQ(fs::file_size(file()), 38u);
}

TEST_F(DataFileTest, CreateEmptyKeepsAnExistingFile) {
  const Bytes content = encoded(sampleRecord(1));
  writeFile(content);
  ASSERT_FALSE(dataFile_.createEmpty());
  EXPECT_EQ(fileBytes(), content);
}

TEST_F(DataFileTest, MissingFileIsReportedWhenRead) {
  expectMessage(errorOf(dataFile_.readRecord(1)), u"无法打开数据文件!", file());
  const TitlesRead titles = dataFile_.readTitles();
  expectMessage(errorOf(titles.error), u"无法打开数据文件!", file());
  EXPECT_FALSE(titles.listed);
  for (const auto& title : titles.titles) EXPECT_EQ(title, u"");
  EXPECT_FALSE(fs::exists(folder()));  // reading creates nothing
}

TEST_F(DataFileTest, LengthThatIsNotWholeRecordsIsReported) {
  Bytes bytes = encoded(sampleRecord(1));
  bytes.resize(40, 0x41);  // two bytes of a second record
  writeFile(bytes);
  const std::u16string torn = u"错误!数据文件的长度不是38的整数倍,可能已损坏!";

  EXPECT_EQ(trimmed(read(1)), sampleRecord(1));
  expectMessage(errorOf(dataFile_.readRecord(2)), torn, file());
  EXPECT_EQ(read(3), SettingsRecord{});

  const TitlesRead titles = dataFile_.readTitles();
  expectMessage(errorOf(titles.error), torn, file());
  EXPECT_TRUE(titles.listed);
  EXPECT_EQ(titles.titles[0].substr(0, 3), sampleRecord(1).title);
  EXPECT_EQ(titles.titles[1], u"");
}

TEST_F(DataFileTest, LargeGarbageFileIsReadAndWrittenWithoutHarm) {
  std::mt19937 random(12345);
  Bytes garbage(10 * 1024 * 1024);
  for (auto& byte : garbage) byte = static_cast<std::uint8_t>(random());
  writeFile(garbage);

  const TitlesRead titles = dataFile_.readTitles();
  ASSERT_NE(garbage.size() % kRecordSize, 0u);
  expectMessage(errorOf(titles.error), u"38的整数倍", file());
  EXPECT_TRUE(titles.listed);
  for (const auto& title : titles.titles) EXPECT_FALSE(title.empty());
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    EXPECT_TRUE(std::holds_alternative<SettingsRecord>(dataFile_.readRecord(slot))) << slot;
  }

  write(sampleRecord(3));
  const Bytes after = fileBytes();
  ASSERT_EQ(after.size(), garbage.size());
  EXPECT_EQ(Bytes(after.begin() + 76, after.begin() + 114), encoded(sampleRecord(3)));
  EXPECT_TRUE(std::equal(after.begin() + 114, after.end(), garbage.begin() + 114));
  EXPECT_TRUE(std::equal(after.begin(), after.begin() + 76, garbage.begin()));
}

TEST_F(DataFileTest, AWriteKeepsAndNamesTheBytesThatAreNoRecord) {
  // Those after slot 10 and a last record cut short; a write that reaches past a cut-short
  // record makes it part of a slot.
  struct Case {
    const char* name;
    std::size_t length;  // of the file before, every byte 0x41
    int slot;
    std::uintmax_t stray;
  };
  const Case cases[] = {
      {"no file", 0, 3, 0},
      {"whole records", 76, 1, 0},
      {"a record cut short", 40, 1, 2},
      {"a record cut short, written over", 40, 2, 0},
      {"a record cut short, written past", 40, 4, 0},
      {"after slot 10", 385, 3, 5},
      {"after slot 10, written there", 385, 10, 5},
      {"an eleventh record", 418, 1, 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder());
    if (c.length > 0) writeFile(Bytes(c.length, 0x41));
    StrayBytes stray{99, 99};
    ASSERT_FALSE(dataFile_.writeRecord(sampleRecord(c.slot), &stray));
    const Bytes after = fileBytes();
    EXPECT_EQ(stray.count, c.stray);
    EXPECT_EQ(stray.fileLength, after.size());
    // Kept byte for byte.
    const std::size_t from = after.size() - static_cast<std::size_t>(c.stray);
    EXPECT_EQ(Bytes(after.begin() + static_cast<std::ptrdiff_t>(from), after.end()),
              Bytes(static_cast<std::size_t>(c.stray), 0x41));
  }
  // A write that fails says nothing of them.
  StrayBytes untouched{7, 7};
  SettingsRecord outside = sampleRecord(1);
  outside.slot = 11;
  ASSERT_TRUE(dataFile_.writeRecord(outside, &untouched));
  EXPECT_EQ(untouched.count, 7u);
}

TEST_F(DataFileTest, BytesThatAreNoRecordAreToldOncePerStateOfTheFile) {
  const std::u16string path = u"\n\r" + utf8ToUtf16(file().string());
  const std::u16string chinese = u"数据文件末尾有不属于任何记录的字节,已原样保留!" + path;
  const std::u16string english =
      u"The data file ends with bytes that belong to no record, they were kept as they are!" + path;
  std::optional<std::uintmax_t> told;
  const auto notice = [&](std::uintmax_t count, std::uintmax_t length) {
    return dataFile_.strayBytesNotice(StrayBytes{count, length}, told);
  };
  EXPECT_EQ(notice(0, 380), std::nullopt);
  EXPECT_EQ(notice(5, 385), chinese);
  EXPECT_EQ(notice(5, 385), std::nullopt) << "the same file again";
  EXPECT_EQ(notice(6, 386), chinese) << "a file that grew since";
  EXPECT_EQ(notice(2, 40), chinese) << "another file";
  EXPECT_EQ(notice(0, 380), std::nullopt) << "whole records";
  EXPECT_EQ(notice(2, 40), chinese) << "the same tail once more after whole records";
  std::optional<std::uintmax_t> toldInEnglish;
  EXPECT_EQ(DataFile(desktop_, kDataFileLockWait, Language::English)
                .strayBytesNotice(StrayBytes{5, 385}, toldInEnglish),
            english);
}

TEST_F(DataFileTest, FileFarLongerThanAnyWeWriteIsRefusedAndKept) {
  // Files of holes: as long as they say, without taking the disk's space on any system. The
  // longest is past 32 bits, where a length cut to 32 bits would read as 0.
  const std::u16string_view tooLarge = u"数据文件大于16MB,可能已损坏!";
  const Bytes first = encoded(sampleRecord(1));
  const auto makeFile = [&](std::uintmax_t length) {
    writeFile(first);
    ASSERT_TRUE(testing::resizeSparse(file(), length)) << length;
  };
  const auto onlyTheFile = [this] {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder())) names.push_back(entry.path());
    return names == std::vector<fs::path>{file()};
  };

  // Up to the limit, the foreign bytes after the slots are kept as always.
  makeFile(kLargestDataFile);
  write(sampleRecord(4));
  EXPECT_EQ(fs::file_size(file()), kLargestDataFile);
  EXPECT_EQ(trimmed(read(1)), sampleRecord(1));
  EXPECT_EQ(trimmed(read(4)), sampleRecord(4));
  EXPECT_EQ(read(10), SettingsRecord{});

  for (const std::uintmax_t length : {kLargestDataFile + 1, std::uintmax_t{64} << 30}) {
    SCOPED_TRACE(length);
    makeFile(length);
    expectMessage(errorOf(dataFile_.writeRecord(sampleRecord(4))), tooLarge, file());
    EXPECT_EQ(fs::file_size(file()), length);
    EXPECT_EQ(trimmed(read(1)), sampleRecord(1));
    EXPECT_EQ(read(4), SettingsRecord{});
    EXPECT_TRUE(onlyTheFile());
  }
}

// The address-space limit, FIFOs, sockets and devices are made with POSIX calls.
#if !defined(_WIN32)
TEST_F(DataFileTest, HugeFileNeverComesIntoMemory) {
#if CAROMIN_UNDER_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
  // A 64 GiB data file under a 4 GiB address space: saving and reading it must neither end
  // the program for want of memory nor change the file. Tried in a child process, whose
  // limit ends with it.
  writeFile(encoded(sampleRecord(1)));
  fs::resize_file(file(), std::uintmax_t{64} << 30);
  // The child's outcome: what it ran into, never further tests of its own.
  enum Outcome { kFine, kNoLimit, kNotRefused, kNotRead, kOutOfMemory, kThrew };
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      const rlimit limit{std::uint64_t{4} << 30, std::uint64_t{4} << 30};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(kNoLimit);
      const auto written = dataFile_.writeRecord(sampleRecord(4));
      if (!written || written->message.find(u"数据文件大于16MB") == std::u16string::npos) {
        std::_Exit(kNotRefused);
      }
      // Reading takes only the slots it needs (the length is no whole number of records).
      const bool readable = std::holds_alternative<SettingsRecord>(dataFile_.readRecord(10)) &&
                            dataFile_.readTitles().listed;
      std::_Exit(readable ? kFine : kNotRead);
    } catch (const std::bad_alloc&) {
      std::_Exit(kOutOfMemory);
    } catch (...) {
      std::_Exit(kThrew);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  const char* const outcomes[] = {"fine",     "no limit",      "write not refused",
                                  "not read", "out of memory", "exception"};
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kFine)
      << (WIFSIGNALED(status)             ? "ended by signal " + std::to_string(WTERMSIG(status))
          : WEXITSTATUS(status) <= kThrew ? std::string(outcomes[WEXITSTATUS(status)])
                                          : "exit status " + std::to_string(WEXITSTATUS(status)));
  EXPECT_EQ(fs::file_size(file()), std::uintmax_t{64} << 30);
  EXPECT_EQ(trimmed(read(1)), sampleRecord(1));
#endif
}

TEST_F(DataFileTest, WhatIsNoOrdinaryFileIsRefusedWithoutWaitingOrMakingAnything) {
  // Each of these stands where Data.dat belongs. Opening a pipe for reading waits for a
  // writer for ever, a device swallows or refuses what is written: every operation refuses
  // them at once with one message, and nothing is made beside them.
  const std::u16string_view notAFile = u"数据文件不是普通文件,无法使用!";
  struct Case {
    const char* name;
    std::function<bool(const fs::path&)> make;  // false: this system cannot make it
  };
  const Case cases[] = {
      {"folder", [](const fs::path& p) { return fs::create_directory(p); }},
      {"pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0666) == 0; }},
      {"socket",
       [](const fs::path& p) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         if (fd < 0 || p.string().size() >= sizeof address.sun_path) return false;
         std::copy_n(p.c_str(), p.string().size(), address.sun_path);
         const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         ::close(fd);
         return bound;
       }},
      {"link to /dev/null",
       [](const fs::path& p) { return fs::exists("/dev/null") && symlinkTo("/dev/null", p); }},
      {"link to /dev/full",
       [](const fs::path& p) { return fs::exists("/dev/full") && symlinkTo("/dev/full", p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder());
    fs::create_directories(folder());
    if (!c.make(file())) {
      ADD_FAILURE() << "cannot make it here";
      continue;
    }
    const auto entries = [this] {
      std::vector<fs::path> names;
      for (const auto& entry : fs::directory_iterator(folder())) names.push_back(entry.path());
      return names;
    };
    const std::vector<fs::path> before = entries();

    EXPECT_FALSE(dataFile_.exists());
    expectMessage(errorOf(dataFile_.refusalOfOddFile()), notAFile, file());
    expectMessage(errorOf(dataFile_.readRecord(1)), notAFile, file());
    const TitlesRead titles = dataFile_.readTitles();
    expectMessage(errorOf(titles.error), notAFile, file());
    EXPECT_FALSE(titles.listed);
    expectMessage(errorOf(dataFile_.createEmpty()), notAFile, file());
    for (int slot : {1, 10}) {
      expectMessage(errorOf(dataFile_.writeRecord(sampleRecord(slot))), notAFile, file());
    }
    EXPECT_EQ(entries(), before);
  }

  // An ordinary file, or none at all, is no reason to refuse.
  fs::remove_all(folder());
  EXPECT_FALSE(dataFile_.refusalOfOddFile());
  write(sampleRecord(2));
  EXPECT_FALSE(dataFile_.refusalOfOddFile());
}

#endif  // !defined(_WIN32)

TEST_F(DataFileTest, FolderThatCannotBeCreatedIsReported) {
  // A program "directory" that is an ordinary file: nothing can be made under it, whoever runs.
  const fs::path notADirectory = root_.path() / "plain-file";
  std::ofstream(notADirectory) << "x";
  FakeDesktop desktop(notADirectory);
  DataFile dataFile(desktop);
  const fs::path folderPath = notADirectory / "DataFiles";

  expectMessage(errorOf(dataFile.writeRecord(sampleRecord(1))), u"无法创建数据文件夹", folderPath);
  expectMessage(errorOf(dataFile.createEmpty()), u"无法创建数据文件夹", folderPath);
  expectMessage(errorOf(dataFile.readRecord(1)), u"无法打开数据文件!", dataFile.path());
}

/// Rights taken away from the program directory, the data folder or the data file.
struct RightsCase {
  const char* name;
  bool filePresent;
  std::optional<fs::perms> program, folder, file;
  std::u16string_view writeMessage;
  bool messageNamesTheFolder;             ///< else the file
  std::u16string_view readMessage = u"";  ///< empty: the file still reads
};

const fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec;
const fs::perms kReadOnlyFile = fs::perms::owner_read | fs::perms::group_read;

const RightsCase kRights[] = {
    {"program directory read-only", false, kReadOnlyFolder, {}, {}, u"无法创建数据文件夹", true},
    {"data folder read-only, no file", false, {}, kReadOnlyFolder, {}, u"无法创建数据文件!", false},
    // The new content cannot be made beside the file, and the file is not written in place
    // instead, where a failure could tear it.
    {"data folder read-only", true, {}, kReadOnlyFolder, {}, u"无法在数据文件夹中创建文件", true},
    {"file read-only", true, {}, {}, kReadOnlyFile, u"无法打开数据文件以写入", false},
    {"file write-only",
     true,
     {},
     {},
     fs::perms::owner_write,
     u"无法打开数据文件以写入",
     false,
     u"无法打开数据文件!"},
    {"file without rights",
     true,
     {},
     {},
     fs::perms::none,
     u"无法打开数据文件以写入",
     false,
     u"无法打开数据文件!"},
    // Neither the lock file nor the new content can be made; what the user chose, a file kept
    // from writing, is what the message names.
    {"read-only file in a read-only folder",
     true,
     {},
     kReadOnlyFolder,
     kReadOnlyFile,
     u"无法打开数据文件以写入",
     false},
};

TEST_F(DataFileTest, MissingRightsAreReportedAndKeepTheFile) {
  fs::create_directories(folder());
  fs::permissions(folder(), kReadOnlyFolder);
  const bool bypassed = permissionsBypassed(folder());
  fs::permissions(folder(), fs::perms::owner_all);
  if (bypassed) GTEST_SKIP() << "permission bits are not enforced";

  for (const RightsCase& c : kRights) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder());
    const Bytes content = encoded(sampleRecord(1));
    if (c.filePresent || c.folder) fs::create_directories(folder());
    if (c.filePresent) writeFile(content);
    const fs::perms written = c.filePresent ? fs::status(file()).permissions() : fs::perms::none;
    if (c.file) fs::permissions(file(), *c.file);
    if (c.folder) fs::permissions(folder(), *c.folder);
    if (c.program) fs::permissions(program_, *c.program);

    const fs::path where = c.messageNamesTheFolder ? folder() : file();
    expectMessage(errorOf(dataFile_.writeRecord(sampleRecord(2))), c.writeMessage, where);
    if (!c.filePresent && !c.program) {
      expectMessage(errorOf(dataFile_.createEmpty()), c.writeMessage, where);
    }
    if (c.filePresent && !c.readMessage.empty()) {
      expectMessage(errorOf(dataFile_.readRecord(1)), c.readMessage, file());
      expectMessage(errorOf(dataFile_.readTitles().error), c.readMessage, file());
    }

    fs::permissions(program_, fs::perms::owner_all);
    if (fs::exists(folder())) fs::permissions(folder(), fs::perms::owner_all);
    if (c.filePresent) {
      // The file keeps its bytes and its rights, and nothing was left beside it.
      EXPECT_EQ(fs::status(file()).permissions(), c.file.value_or(written));
      fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
      EXPECT_EQ(fileBytes(), content);
      if (c.readMessage.empty()) {
        EXPECT_EQ(trimmed(read(1)), sampleRecord(1));
      }
      std::set<std::string> names;
      for (const auto& entry : fs::directory_iterator(folder()))
        names.insert(entry.path().filename().string());
      EXPECT_EQ(names, std::set<std::string>{"Data.dat"});
    } else {
      EXPECT_FALSE(fs::exists(file()));
    }
    // With its rights back, the same write goes through.
    write(sampleRecord(2));
    EXPECT_EQ(trimmed(read(2)), sampleRecord(2));
  }
}

#if defined(_WIN32)
TEST_F(DataFileTest, TheReadOnlyAttributeBindsEveryUser) {
  // Windows' one permission holds for the administrator too. Under wine running as root the
  // system itself would open the file for writing, and a save would replace it, writable.
  const Bytes content = encoded(sampleRecord(1));
  writeFile(content);
  const fs::perms writable =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  fs::permissions(file(), writable, fs::perm_options::remove);
  ASSERT_EQ(fs::status(file()).permissions() & writable, fs::perms::none);

  expectMessage(errorOf(dataFile_.writeRecord(sampleRecord(2))), u"无法打开数据文件以写入!",
                file());
  EXPECT_EQ(fs::status(file()).permissions() & writable, fs::perms::none);
  EXPECT_EQ(fileBytes(), content);
  EXPECT_EQ(trimmed(read(1)), sampleRecord(1)) << "reading it is allowed";
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder()))
    names.insert(entry.path().filename().string());
  EXPECT_EQ(names, std::set<std::string>{"Data.dat"});

  // Writable again (and removable with the test's folder), it takes the same write.
  fs::permissions(file(), fs::perms::owner_write, fs::perm_options::add);
  write(sampleRecord(2));
  EXPECT_EQ(trimmed(read(2)), sampleRecord(2));
}
#endif

TEST_F(DataFileTest, SlotsOutsideOneToTenAreRefused) {
  for (int slot : {0, -1, 11, 32767}) {
    SCOPED_TRACE(slot);
    expectMessage(errorOf(dataFile_.readRecord(slot)), u"1到10", file());
    SettingsRecord record = sampleRecord(1);
    record.slot = static_cast<i16>(slot);
    expectMessage(errorOf(dataFile_.writeRecord(record)), u"1到10", file());
  }
  EXPECT_FALSE(fs::exists(folder()));
}

}  // namespace
}  // namespace caromin
