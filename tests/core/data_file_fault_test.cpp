// Faults of the data file met through the windows that use it: each fault, against each of
// the calibration window's import list, a click on a listed record, "使用前次设置" and
// "确定", and the save-record dialog's "确定". Every failure gives exactly one message box
// naming what failed and where, changes no byte of the file, and leaves the program
// answering the next click.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data_file_bytes.h"
#include "platform/text.h"
#include "program_fixture.h"
#include "settings/calibration_window.h"
#include "settings/save_record_dialog.h"

namespace caromin::testing {
namespace {

namespace fs = std::filesystem;

enum class Fault {
  FolderMissing,        // the DataFiles folder is gone, the file with it
  DeletedAfterListing,  // Data.dat removed once the window is open and the list filled
  ReadOnlyFolder,       // DataFiles may be read but nothing made in it
  ReadOnlyFile,         // Data.dat read-only
  FileIsAFolder,        // a folder named Data.dat
  FileIsAPipe,          // a named pipe (FIFO) as Data.dat: reading it would wait for ever
  FileIsASocket,        // a socket as Data.dat
  FileIsADevice,        // Data.dat a link to /dev/null
  Huge,                 // ten records followed by holes up to 76 GiB
  LockHeld,             // another copy of the program holds the lock and keeps it
  EmptyFile,            // zero bytes
  TornLength,           // three slots and five bytes of a fourth
  Garbage,              // 10 MB of random bytes
  DiskFull,             // no file may grow past 100 bytes while the handler runs
};

enum class Handler { Import, ListClick, Previous, Confirm, Save };
constexpr std::array kHandlers = {Handler::Import, Handler::ListClick, Handler::Previous,
                                  Handler::Confirm, Handler::Save};

/// Where an error message must point.
enum class Where {
  Exactly,  // a fixed text of the window's own, without a path
  File,     // Data.dat
  Folder,   // the DataFiles folder
};

/// What a handler does in the face of a fault.
struct Outcome {
  std::u16string_view message;  // empty: no message box at all
  Where where = Where::Exactly;
  /// Whether the handler did its work: the list filled, the record loaded into the fields,
  /// the record written. Otherwise the list stays empty, the fields keep what was typed and
  /// the file keeps every byte.
  bool done = true;
  /// An error ("错误!" first); otherwise a notice that comes with the work done.
  bool error = true;
};

constexpr std::u16string_view kImportMissing = u"错误!没有找到存放设置的数据文件!";
constexpr std::u16string_view kPreviousMissing = u"错误!没有找到保存设置的数据文件!";
constexpr std::u16string_view kFileCreated =
    u"未找到存放设置的数据文件,\n\r程序已新建一个空文档来保存现在的记录!";
constexpr std::u16string_view kCannotOpen = u"无法打开数据文件!";
constexpr std::u16string_view kTorn = u"数据文件的长度不是38的整数倍";
constexpr std::u16string_view kNotWritable = u"无法打开数据文件以写入!";
constexpr std::u16string_view kFolderNotWritable = u"无法在数据文件夹中创建文件!";
constexpr std::u16string_view kDiskFull = u"写入数据文件时出错";
constexpr std::u16string_view kNotAFile = u"数据文件不是普通文件,无法使用!";
constexpr std::u16string_view kTooLarge = u"数据文件大于16MB,可能已损坏!";
constexpr std::u16string_view kBusy = u"数据文件正被另一个程序使用,请稍后再试!";
constexpr std::u16string_view kStrayBytesKept = u"数据文件末尾有不属于任何记录的字节,已原样保留!";

constexpr Outcome kWorks{};
constexpr Outcome exactly(std::u16string_view text, bool done = false) {
  return {text, Where::Exactly, done};
}
constexpr Outcome inFile(std::u16string_view text, bool done = false) {
  return {text, Where::File, done};
}
constexpr Outcome noticeInFile(std::u16string_view text) {
  return {text, Where::File, true, false};
}
constexpr Outcome inFolder(std::u16string_view text) {
  return {text, Where::Folder, false};
}
/// No message and nothing done: "确定" skips storing slot 10 when there is no file.
constexpr Outcome kSkipped{{}, Where::Exactly, false};

struct FaultRow {
  Fault fault;
  const char* name;
  // Import, ListClick, Previous, Confirm, Save
  std::array<Outcome, kHandlers.size()> outcomes;
};

// A missing file is told by each window in its own fixed words; the save dialog creates the
// file and says so. Other failures name the data file or its folder.
const FaultRow kFaults[] = {
    {Fault::FolderMissing,
     "FolderMissing",
     {exactly(kImportMissing), inFile(kCannotOpen), exactly(kPreviousMissing), kSkipped,
      exactly(kFileCreated, true)}},
    {Fault::DeletedAfterListing,
     "DeletedAfterListing",
     {exactly(kImportMissing), inFile(kCannotOpen), exactly(kPreviousMissing), kSkipped,
      exactly(kFileCreated, true)}},
    {Fault::ReadOnlyFolder,
     "ReadOnlyFolder",
     {kWorks, kWorks, kWorks, inFolder(kFolderNotWritable), inFolder(kFolderNotWritable)}},
    {Fault::ReadOnlyFile,
     "ReadOnlyFile",
     {kWorks, kWorks, kWorks, inFile(kNotWritable), inFile(kNotWritable)}},
    // Whatever is not an ordinary file is refused by every handler with the same words.
    {Fault::FileIsAFolder,
     "FileIsAFolder",
     {inFile(kNotAFile), inFile(kNotAFile), inFile(kNotAFile), inFile(kNotAFile),
      inFile(kNotAFile)}},
    {Fault::FileIsAPipe,
     "FileIsAPipe",
     {inFile(kNotAFile), inFile(kNotAFile), inFile(kNotAFile), inFile(kNotAFile),
      inFile(kNotAFile)}},
    {Fault::FileIsASocket,
     "FileIsASocket",
     {inFile(kNotAFile), inFile(kNotAFile), inFile(kNotAFile), inFile(kNotAFile),
      inFile(kNotAFile)}},
    {Fault::FileIsADevice,
     "FileIsADevice",
     {inFile(kNotAFile), inFile(kNotAFile), inFile(kNotAFile), inFile(kNotAFile),
      inFile(kNotAFile)}},
    // Reading takes only the slots; rewriting would copy every byte.
    {Fault::Huge, "Huge", {kWorks, kWorks, kWorks, inFile(kTooLarge), inFile(kTooLarge)}},
    {Fault::LockHeld, "LockHeld", {kWorks, kWorks, kWorks, inFile(kBusy), inFile(kBusy)}},
    {Fault::EmptyFile, "EmptyFile", {kWorks, kWorks, kWorks, kWorks, kWorks}},
    // The import lists the complete records and says the rest is torn; slot 4 is the torn
    // one, slot 10 lies past the end and reads as empty.
    {Fault::TornLength, "TornLength", {inFile(kTorn, true), inFile(kTorn), kWorks, kWorks, kWorks}},
    // Writes keep what lies after slot 10, and say so.
    {Fault::Garbage,
     "Garbage",
     {inFile(kTorn, true), kWorks, kWorks, noticeInFile(kStrayBytesKept),
      noticeInFile(kStrayBytesKept)}},
    {Fault::DiskFull, "DiskFull", {kWorks, kWorks, kWorks, inFile(kDiskFull), inFile(kDiskFull)}},
};

// Test names and failure reports show the fault and the handler by name.
void PrintTo(const FaultRow& row, std::ostream* out) {
  *out << row.name;
}

const char* handlerName(Handler handler) {
  switch (handler) {
    case Handler::Import:
      return "Import";
    case Handler::ListClick:
      return "ListClick";
    case Handler::Previous:
      return "Previous";
    case Handler::Confirm:
      return "Confirm";
    case Handler::Save:
      return "Save";
  }
  return "?";
}

void PrintTo(Handler handler, std::ostream* out) {
  *out << handlerName(handler);
}

/// The slot a handler reads or writes.
int slotOf(Handler handler) {
  return handler == Handler::Previous || handler == Handler::Confirm ? 10 : 4;
}

/// "前一次的设置!" in code page 936.
const Bytes kPreviousTitleBytes = {0xC7, 0xB0, 0xD2, 0xBB, 0xB4, 0xCE, 0xB5,
                                   0xC4, 0xC9, 0xE8, 0xD6, 0xC3, 0x21};

Bytes tenSlots() {
  Bytes out;
  for (int n = 1; n <= 10; ++n) {
    const Bytes r = recordBytes(n, ascii("S" + std::to_string(n)), 100 + n, 400 + n, 50 + n,
                                700 + n, 20 + n, n % 2 == 0 ? -1 : 0);
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

/// The record each writing handler stores from the typed fields 150, 450, 100, 700, 24.
Bytes writtenRecord(Handler handler) {
  if (handler == Handler::Confirm) {
    return recordBytes(10, kPreviousTitleBytes, 150, 450, 100, 700, 24, 0);
  }
  return recordBytes(4, ascii("t"), 150, 450, 100, 700, 24, 0);
}

/// `before` with `record` in `slot`, grown with zeros as far as the slot.
Bytes withRecord(Bytes before, int slot, const Bytes& record) {
  const std::size_t offset = static_cast<std::size_t>(slot - 1) * 38;
  if (before.size() < offset + 38) before.resize(offset + 38, 0);
  std::copy(record.begin(), record.end(), before.begin() + static_cast<std::ptrdiff_t>(offset));
  return before;
}

int int16At(const Bytes& bytes, std::size_t offset) {
  return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

/// The file's bytes in one read (the 10 MB case would take long byte by byte).
Bytes wholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  Bytes bytes(static_cast<std::size_t>(fs::file_size(path)));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  EXPECT_EQ(in.gcount(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

/// The first ten slots of the file.
Bytes slotsOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  Bytes bytes(380);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  EXPECT_EQ(in.gcount(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

/// What lies at the data file's place: kept byte for byte unless a write succeeds.
struct FileState {
  bool folder = false;
  bool directory = false;  // Data.dat is a folder
  std::uintmax_t size = 0;
  std::optional<Bytes> bytes;           // Data.dat's content when it is an ordinary file
  std::set<std::string> folderEntries;  // names in DataFiles
  friend bool operator==(const FileState&, const FileState&) = default;
};

class DataFileFaultTest : public ProgramTest,
                          public ::testing::WithParamInterface<std::tuple<FaultRow, Handler>> {
 protected:
  void SetUp() override { start(); }

  void TearDown() override {
    if (lock_ >= 0) ::close(lock_);
    // Give back the rights a fault took away, so that the directory can be removed.
    std::error_code ignored;
    fs::permissions(folder(), fs::perms::owner_all, fs::perm_options::add, ignored);
    if (fs::is_regular_file(dataFile(), ignored)) {
      fs::permissions(dataFile(), fs::perms::owner_read | fs::perms::owner_write,
                      fs::perm_options::add, ignored);
    }
  }

  fs::path folder() const { return directory.path() / "DataFiles"; }

  int lock_ = -1;  // the lock another copy holds

  FileState state() const {
    FileState s;
    s.folder = fs::is_directory(folder());
    s.directory = fs::is_directory(dataFile());
    // A huge file is known by its length and its slots: reading it whole would take minutes.
    if (fs::is_regular_file(dataFile())) {
      s.size = fs::file_size(dataFile());
      s.bytes = s.size <= 64 * 1024 * 1024 ? wholeFile(dataFile()) : slotsOf(dataFile());
    }
    if (s.folder) {
      for (const auto& entry : fs::directory_iterator(folder())) {
        s.folderEntries.insert(entry.path().filename().string());
      }
    }
    return s;
  }

  /// Applies the fault; false when this system cannot show it (root passes permission checks).
  bool applyFault(Fault fault) {
    switch (fault) {
      case Fault::FolderMissing:
        fs::remove_all(folder());
        return true;
      case Fault::DeletedAfterListing:
        fs::remove(dataFile());
        return true;
      case Fault::ReadOnlyFolder: {
        fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec);
        const fs::path probe = folder() / "probe";
        const bool bypassed = std::ofstream(probe).is_open();
        std::error_code ignored;
        fs::remove(probe, ignored);
        return !bypassed;
      }
      case Fault::ReadOnlyFile:
        fs::permissions(dataFile(), fs::perms::owner_read | fs::perms::group_read);
        return !std::fstream(dataFile(), std::ios::in | std::ios::out).is_open();
      case Fault::FileIsAFolder:
        fs::remove(dataFile());
        fs::create_directory(dataFile());
        return true;
      case Fault::FileIsAPipe:
        fs::remove(dataFile());
        return ::mkfifo(dataFile().c_str(), 0666) == 0;
      case Fault::FileIsASocket: {
        fs::remove(dataFile());
        const std::string path = dataFile().string();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) return false;
        std::copy(path.begin(), path.end(), address.sun_path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
      }
      case Fault::FileIsADevice:
        fs::remove(dataFile());
        fs::create_symlink("/dev/null", dataFile());
        return true;
      case Fault::Huge:
        fs::resize_file(dataFile(), std::uintmax_t{38} << 31);
        return true;
      case Fault::LockHeld:
        lock_ = ::open((folder() / "Data.dat.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        return lock_ >= 0 && ::flock(lock_, LOCK_EX | LOCK_NB) == 0;
      case Fault::EmptyFile:
        return writeFileBytes(dataFile(), {});
      case Fault::TornLength: {
        Bytes torn = tenSlots();
        torn.resize(3 * 38 + 5);
        return writeFileBytes(dataFile(), torn);
      }
      case Fault::Garbage: {
        std::mt19937 random(2024);
        Bytes garbage(10 * 1024 * 1024);
        for (std::size_t i = 0; i < garbage.size(); i += 4) {
          const auto word = static_cast<std::uint32_t>(random());
          for (std::size_t k = 0; k < 4; ++k) {
            garbage[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
          }
        }
        return writeFileBytes(dataFile(), garbage);
      }
      case Fault::DiskFull:
        return true;  // the limit is set around the handler alone
    }
    return false;
  }

  CalibrationWindow& calibration() { return *program.get<CalibrationWindow>(); }

  void fillFields() { fillCalibration(calibration(), u"150", u"450", u"100", u"700", u"24", u"1"); }

  void run(Handler handler) {
    CalibrationWindow& form = calibration();
    switch (handler) {
      case Handler::Import:
        form.fire(WindowEvent::Click, "Command4");
        break;
      case Handler::ListClick:
        form.selectItem("List1", 3);
        break;
      case Handler::Previous:
        form.fire(WindowEvent::Click, "Command5");
        break;
      case Handler::Confirm:
        form.fire(WindowEvent::Click, "Command2");
        break;
      case Handler::Save:
        program.get<SaveRecordDialog>()->fire(WindowEvent::Click, "Command1");
        break;
    }
  }

  /// The fields show the record that `bytes` hold in `slot` (zeros past the end).
  void expectLoaded(const Bytes& bytes, int slot) {
    Bytes record(38, 0);
    const std::size_t offset = static_cast<std::size_t>(slot - 1) * 38;
    if (bytes.size() >= offset + 38) {
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), 38, record.begin());
    }
    const CalibrationWindow& form = calibration();
    EXPECT_EQ(form.topField.text(), decimalText(int16At(record, 26)));
    EXPECT_EQ(form.bottomField.text(), decimalText(int16At(record, 28)));
    EXPECT_EQ(form.leftField.text(), decimalText(int16At(record, 30)));
    EXPECT_EQ(form.rightField.text(), decimalText(int16At(record, 32)));
    EXPECT_EQ(form.diameterField.text(), decimalText(int16At(record, 34)));
    EXPECT_EQ(form.warnCheck.checked(), int16At(record, 36) == -1);
  }

  void expectFieldsKept() {
    const CalibrationWindow& form = calibration();
    EXPECT_EQ(form.topField.text(), u"150");
    EXPECT_EQ(form.bottomField.text(), u"450");
    EXPECT_EQ(form.leftField.text(), u"100");
    EXPECT_EQ(form.rightField.text(), u"700");
    EXPECT_EQ(form.diameterField.text(), u"24");
    EXPECT_FALSE(form.warnCheck.checked());
  }

  void expectMessages(const Outcome& outcome) {
    if (outcome.message.empty()) {
      EXPECT_TRUE(desktop.messages.empty()) << utf16ToUtf8(desktop.messages.front());
      return;
    }
    ASSERT_EQ(desktop.messages.size(), 1u);
    const std::u16string& message = desktop.messages.front();
    SCOPED_TRACE(utf16ToUtf8(message));
    if (outcome.where == Where::Exactly) {
      EXPECT_EQ(message, outcome.message);
      return;
    }
    const fs::path where = outcome.where == Where::File ? dataFile() : folder();
    EXPECT_EQ(message.rfind(u"错误!", 0) == 0, outcome.error);
    EXPECT_NE(message.find(outcome.message), std::u16string::npos);
    EXPECT_NE(message.find(u"\n\r" + utf8ToUtf16(where.string())), std::u16string::npos);
  }

  /// The program still answers the user: a further click does what it always does.
  void expectStillAnswering() {
    EXPECT_FALSE(program.ended());
    if (SaveRecordDialog* dialog = program.get<SaveRecordDialog>()) {
      ASSERT_TRUE(dialog->fire(WindowEvent::Click, "Command2"));
      EXPECT_EQ(program.get<SaveRecordDialog>(), nullptr);
    }
    if (CalibrationWindow* form = program.get<CalibrationWindow>()) {
      const bool ticked = form->warnCheck.checked();
      ASSERT_TRUE(form->fire(WindowEvent::Click, "Check1"));
      EXPECT_NE(form->warnCheck.checked(), ticked);
    } else {
      ASSERT_TRUE(panel().fire(WindowEvent::Click, "Image5"));
      ASSERT_NE(program.get<CalibrationWindow>(), nullptr);
      EXPECT_TRUE(program.get<CalibrationWindow>()->visible());
    }
    EXPECT_FALSE(program.ended());
  }
};

TEST_P(DataFileFaultTest, OneMessageNoHarmAndTheWindowGoesOn) {
  const auto& [row, handler] = GetParam();
  const Outcome& outcome = row.outcomes[static_cast<std::size_t>(handler)];

  ASSERT_TRUE(writeFileBytes(dataFile(), tenSlots()));
  CalibrationWindow& form = openCalibration();
  if (handler == Handler::ListClick) {
    ASSERT_TRUE(form.fire(WindowEvent::Click, "Command4"));
    ASSERT_EQ(form.recordList.items().size(), 9u);
  }
  fillFields();
  if (handler == Handler::Save) {
    ASSERT_TRUE(form.fire(WindowEvent::Click, "Command1"));
    SaveRecordDialog* dialog = program.get<SaveRecordDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->typeText("Text1", u"4");
    dialog->typeText("Text2", u"t");
  }
  ASSERT_TRUE(desktop.messages.empty());

  if (!applyFault(row.fault)) GTEST_SKIP() << "permission bits are not enforced";
  const FileState before = state();
  if (row.fault == Fault::DiskFull) {
    FileSizeLimit limit(100);
    if (!limit.active()) GTEST_SKIP() << "no file size limit on this system";
    run(handler);
  } else {
    run(handler);
  }
  const FileState after = state();

  expectMessages(outcome);
  const int slot = slotOf(handler);
  switch (handler) {
    case Handler::Import:
      if (outcome.done) {
        ASSERT_EQ(form.recordList.items().size(), 9u);
        for (int n = 1; n <= 9; ++n) {
          const ListItem& item = form.recordList.items()[static_cast<std::size_t>(n - 1)];
          EXPECT_EQ(item.data, n);
          EXPECT_EQ(item.text.rfind(decimalText(n) + u".", 0), 0u) << n;
        }
        EXPECT_FALSE(form.importButton.enabled());
      } else {
        EXPECT_TRUE(form.recordList.items().empty());
        EXPECT_TRUE(form.importButton.enabled());
      }
      break;
    case Handler::ListClick:
    case Handler::Previous:
      if (outcome.done) {
        ASSERT_TRUE(before.bytes);
        expectLoaded(*before.bytes, slot);
      } else {
        expectFieldsKept();
      }
      break;
    case Handler::Confirm:
      // The calibration holds whatever became of storing it.
      EXPECT_EQ(table().ballDiameter, 25);
      EXPECT_EQ(program.get<CalibrationWindow>(), nullptr);
      break;
    case Handler::Save:
      EXPECT_EQ(program.get<SaveRecordDialog>() == nullptr, outcome.done);
      break;
  }

  // The file: every byte kept, or exactly the one slot written and nothing else changed.
  // Either way no temporary file is left beside it.
  const bool writes = handler == Handler::Confirm || handler == Handler::Save;
  if (writes && outcome.done) {
    ASSERT_TRUE(after.bytes);
    EXPECT_EQ(*after.bytes,
              withRecord(before.bytes.value_or(Bytes{}), slot, writtenRecord(handler)));
    std::set<std::string> entries = before.folderEntries;
    entries.insert("Data.dat");
    EXPECT_EQ(after.folderEntries, entries);
  } else {
    EXPECT_TRUE(after == before) << "the data file or its folder changed";
  }

  expectStillAnswering();
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<FaultRow, Handler>>& info) {
  return std::string(std::get<0>(info.param).name) + handlerName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(FileFaults, DataFileFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kFaults),
                                            ::testing::ValuesIn(kHandlers)),
                         caseName);

}  // namespace
}  // namespace caromin::testing
