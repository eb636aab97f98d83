/*
 * Runs a caromin script against the program on a fake desktop and writes a transcript to the
 * output stream. runScript reads lines through ScriptLines, splits each into a command word and
 * its rest, and hands them to ScriptRun. ScriptRun turns them into pointer positions, key presses,
 * window events, typed text and advances of the virtual clock. It also observes the windows and
 * the desktop's callbacks, printing each label text change, cursor move, message and end as one
 * line stamped with the clock's time. A bad line ends the run with a message naming that line, and
 * so does a transcript that cannot be written.
 */
#include "tools/script_runner.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "console/shown_text.h"
#include "panel/main_panel.h"
#include "platform/fake/fake_desktop.h"
#include "platform/fake/temp_directory.h"
#include "platform/text.h"
#include "program/program.h"
#include "tools/script_lines.h"

namespace caromin {

namespace {

using console::shownText;

/// The longest time one wait line may cover: an hour of virtual time.
constexpr long long kLongestWaitMs = 3'600'000;

/// A script line that cannot be run; the message names what is wrong.
struct ScriptError {
  std::string message;
};

/// Why there is no working folder, naming the temporary folder tried and the variables that
/// choose it the way this system chooses it: the fake desktop keeps its program directory there.
std::string noWorkingFolder(std::error_code error) {
#ifdef _WIN32
  // GetTempPath's order: TMP, TEMP, the user's profile folder, else the Windows folder.
  std::string tried = "(the Windows folder)";
  // Takes the first of these variables that is set and not empty; if none is, the placeholder for
  // the Windows folder stays.
  for (const wchar_t* name : {L"TMP", L"TEMP", L"USERPROFILE"}) {
    const wchar_t* value = _wgetenv(name);
    if (value == nullptr || *value == L'\0') continue;
    const std::u8string utf8 = std::filesystem::path(value).u8string();
    tried.assign(utf8.begin(), utf8.end());
    break;
  }
  const char* variables = "TMP or TEMP";
  const std::string shownFolder = console::shownWindowsPath(tried, 60);
#else
  // The C++ library's order: TMPDIR, TMP, TEMP, TEMPDIR (set, even if empty), else /tmp.
  std::string tried = "/tmp";
  // Unlike the Windows branch, a variable that is set but empty still ends the search and is shown
  // as it is.
  for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
    if (const char* value = std::getenv(name); value != nullptr) {
      tried = value;
      break;
    }
  }
  const char* variables = "TMPDIR";
  const std::string shownFolder = shownText(tried, 60);
#endif
  // The message names the folder, the system's reason and the variable to set.
  return "no working folder in the temporary folder " + shownFolder + " (" + error.message() +
         "); set " + variables + " to a writable folder";
}

/// Line feeds and carriage returns written as \n and \r, so that every event stays one line.
std::string escaped(const std::u16string& text) {
  std::string out;
  // Works on the UTF-8 bytes; every byte of a multi-byte character is 0x80 or above, so only real
  // line feeds and carriage returns match.
  for (char c : utf16ToUtf8(text)) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

std::optional<long long> integer(std::string_view text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars accepts an optional minus sign and digits only, so "+5", " 5" and "5x" fail, as
  // does a value outside long long's range or an empty word.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

/// Splits off the first blank-separated word of `rest`.
std::string_view word(std::string_view& rest) {
  // Only the space character separates words, so a tab stays part of a word. Example: rest "  12
  // 34" gives "12" and leaves " 34", whose leading space the next call skips.
  const std::size_t start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(start);
  const std::size_t end = rest.find(' ');
  const std::string_view w = rest.substr(0, end);
  // Exactly one space is consumed after the word, so the text command types everything after that
  // one space, further spaces included.
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return w;
}

class ScriptRun final : public WindowObserver {
 public:
  // directory_ is declared before desktop_, so the folder exists when the desktop is built from
  // its path.
  explicit ScriptRun(std::ostream& out) : desktop_(directory_.path()), out_(out) {
    // Every event is printed as it happens; a record of them would only grow over long waits.
    desktop_.keepsRecords = false;
    // The program directory as shipped: a DataFiles folder, no data file yet.
    std::error_code error;
    std::filesystem::create_directory(directory_.path() / "DataFiles", error);
    // Each callback writes one transcript line stamped with the virtual time.
    desktop_.onCursorMoved = [this](int x, int y) { line() << "cursor " << x << ' ' << y << '\n'; };
    desktop_.onMessage = [this](const std::u16string& text) {
      line() << "message " << escaped(text) << '\n';
    };
    desktop_.onEnd = [this] { line() << "end\n"; };
  }

  bool ended() const { return desktop_.ended; }

  // screen is handled before anything starts. Every other command, even one that then fails, marks
  // the run started and creates and starts the program on first use, so the screen size must be
  // set before it.
  void run(std::string_view command, std::string_view rest) {
    if (command == "screen") return screen(rest);
    started_ = true;
    if (!program_) {
      program_.emplace(desktop_, *this);
      program_->start();
    }
    if (command == "pointer") {
      const long long x = number(word(rest));
      const long long y = number(word(rest));
      noMore(rest);
      desktop_.pointer = {sat32(x), sat32(y)};
    } else if (command == "key") {
      const long long code = number(word(rest));
      noMore(rest);
      program_->mainPanel().pressKey(static_cast<int>(sat32(code)));
    } else if (command == "open") {
      open(word(rest));
      noMore(rest);
    } else if (command == "text") {
      const std::string_view target = word(rest);
      Window& window = shownWindow(target);
      const std::string_view name = controlName(target);
      const Control* field = window.control(name);
      if (field == nullptr || field->kind() != ControlKind::TextField)
        throw ScriptError{shownText(target) + " is not a text field"};
      window.typeText(name, utf8ToUtf16(rest));
    } else if (command == "click" || command == "press" || command == "release" ||
               command == "dblclick") {
      mouse(command, rest);
    } else if (command == "wait") {
      const long long ms = number(word(rest));
      noMore(rest);
      // Bounded, so that a long wait neither runs for ages nor carries the clock past its range.
      if (ms < 0 || ms > kLongestWaitMs)
        throw ScriptError{"wait takes 0 to " + std::to_string(kLongestWaitMs) + " ms"};
      desktop_.clock.advance(ms);
    } else if (command == "state") {
      noMore(rest);
      printState();
    } else {
      throw ScriptError{"unknown command \"" + shownText(command) + "\""};
    }
  }

  void controlChanged(Control& control, ControlProperty property) override {
    // Only text changes of labels reach the transcript; other controls and properties are ignored.
    if (property != ControlProperty::Text || control.kind() != ControlKind::Label) return;
    line() << control.window().name() << '.' << control.name() << ' ' << escaped(control.text())
           << '\n';
  }

 private:
  // Every event line starts with the virtual clock's current time and a space.
  std::ostream& line() { return out_ << desktop_.clock.now() << ' '; }

  static long long number(std::string_view text) {
    const std::optional<long long> value = integer(text);
    if (!value) throw ScriptError{"\"" + shownText(text) + "\" is not a whole number"};
    return *value;
  }

  // Trailing spaces are allowed; anything else left over is an error.
  static void noMore(std::string_view rest) {
    if (rest.find_first_not_of(' ') != std::string_view::npos)
      throw ScriptError{"unexpected \"" + shownText(rest) + "\""};
  }

  void screen(std::string_view rest) {
    if (started_) throw ScriptError{"screen must come before every other command"};
    const long long w = number(word(rest));
    const long long h = number(word(rest));
    noMore(rest);
    // Example: screen 1024 768 stores 15360 by 11520, the size times 15. The 100000 bound keeps
    // that product far inside the int range.
    if (w <= 0 || h <= 0 || w > 100000 || h > 100000)
      throw ScriptError{"screen size must be between 1 and 100000 pixels"};
    desktop_.screen = {static_cast<int>(w * 15), static_cast<int>(h * 15)};
  }

  void open(std::string_view form) {
    // Each window with the panel button that opens it.
    struct Opener {
      std::string_view window;
      WindowId id;
      const char* button;
    };
    static constexpr Opener kOpeners[] = {{"Form2", WindowId::Help, "Image2"},
                                          {"Form3", WindowId::About, "Image3"},
                                          {"Form4", WindowId::Magnifier, "Image4"},
                                          {"Form5", WindowId::Calibration, "Image5"}};
    for (const Opener& o : kOpeners) {
      if (form != o.window) continue;
      const Window* window = program_->get(o.id);
      if (window != nullptr && window->visible()) return;  // already open
      // A window that is already visible is left alone, so opening it twice does not click its
      // button again.
      program_->mainPanel().fire(WindowEvent::Click, o.button);
      return;
    }
    throw ScriptError{"open takes Form2, Form3, Form4 or Form5"};
  }

  // Without a dot the whole target is the window name and the control name is empty.
  static std::string_view formName(std::string_view target) {
    return target.substr(0, target.find('.'));
  }
  static std::string_view controlName(std::string_view target) {
    const std::size_t dot = target.find('.');
    return dot == std::string_view::npos ? std::string_view{} : target.substr(dot + 1);
  }

  // The window must exist and be visible; a hidden one counts as not open.
  Window& shownWindow(std::string_view target) {
    if (target.empty()) throw ScriptError{"missing window.control"};
    Window* window = program_->window(formName(target));
    if (window == nullptr || !window->visible())
      throw ScriptError{shownText(formName(target)) + " is not open"};
    return *window;
  }

  void mouse(std::string_view command, std::string_view rest) {
    const std::string_view target = word(rest);
    Window& window = shownWindow(target);
    const std::string_view name = controlName(target);
    if (!name.empty() && window.control(name) == nullptr)
      throw ScriptError{shownText(target) + " is no control"};
    // A click on a list takes a 1-based item number: 3 selects index 2. Zero, a number past the
    // item count, or a selection the window refuses is an error.
    if (command == "click" && !name.empty() && window.control(name)->kind() == ControlKind::List) {
      const long long item = number(word(rest));
      noMore(rest);
      const long long count = static_cast<long long>(window.control(name)->items().size());
      if (item < 1 || item > count || !window.selectItem(name, static_cast<int>(item - 1)))
        throw ScriptError{shownText(target) + " has no item " + std::to_string(item)};
      return;
    }
    // Any other mouse command takes nothing more; with no control name, the event is fired with an
    // empty name.
    noMore(rest);
    const WindowEvent event = command == "click"     ? WindowEvent::Click
                              : command == "press"   ? WindowEvent::MouseDown
                              : command == "release" ? WindowEvent::MouseUp
                                                     : WindowEvent::DblClick;
    window.fire(event, name);
  }

  void printState() {
    const ProgramState& g = program_->state();
    const ShotState& s = g.shot;
    const TableCalibration& t = g.calibration;
    // Only this header line carries the time; the name and value lines after it do not.
    line() << "state\n";
    const auto point = [this](const char* name, ScreenPoint p) {
      out_ << name << ' ' << p.x << ' ' << p.y << '\n';
    };
    const auto value = [this](const char* name, i16 v) { out_ << name << ' ' << v << '\n'; };
    point("AimPoint", s.aimPoint);
    point("TrackPoint", s.trackPoint);
    out_ << "KeySequence " << utf16ToUtf8(s.keySequence) << '\n';
    value("MaxKeyCode", s.maxKeyCode);
    value("DwellTicks", s.dwellTicks);
    value("DwellSeconds", t.dwellSeconds);
    point("TargetBallPos", s.targetBall);
    point("TempBallAPos", s.ballA);
    point("TempBallBPos", s.ballB);
    point("CueBallPos", s.cueBall);
    value("BallDiameter", t.ballDiameter);
    value("LeftCushionX", t.leftCushionX);
    value("RightCushionX", t.rightCushionX);
    value("TopCushionY", t.topCushionY);
    value("BottomCushionY", t.bottomCushionY);
    value("MiddlePocketX", t.middlePocketX);
    value("TopMiddlePocketY", t.topMiddlePocketY);
    value("BottomMiddlePocketY", t.bottomMiddlePocketY);
  }

  // Destroyed in reverse order: program_ goes first, then the desktop, then the temporary folder.
  TempDirectory directory_;
  FakeDesktop desktop_;
  std::ostream& out_;
  // Built lazily by the first command other than screen.
  std::optional<Program> program_;
  bool started_ = false;
};

}  // namespace

// Exit codes are 0 after the last line or the program's end, 1 when the transcript cannot be
// written, and 2 for a setup failure or a bad script line.
int runScript(std::istream& in, std::ostream& out, std::ostream& err) {
  std::optional<ScriptRun> run;
  try {
    // Creating the temporary folder can throw filesystem_error, which ends the run before any line
    // is read.
    run.emplace(out);
  } catch (const std::filesystem::filesystem_error& e) {
    err << "caromin-script: " << noWorkingFolder(e.code()) << "\n";
    return 2;
  }
  // A transcript that cannot be written (a closed or full output, a reader gone) is no
  // success: the run stops there and says so. Checked after every line, while the write's
  // own error number is still at hand.
  const auto lost = [&] {
    // errno is reset before each step that writes, so a nonzero value here comes from the failed
    // write; with zero, a generic text is used.
    const int error = errno;
    err << "caromin-script: cannot write the transcript to standard output ("
        << (error != 0 ? std::generic_category().message(error) : std::string("write error"))
        << ")\n";
    return 1;
  };
  ScriptLines lines(in);
  std::string text;
  int number = 0;
  for (;;) {
    // Whoever types the script line by line sees what each line did before typing the next.
    errno = 0;
    // Flushes only when no further input is already buffered, so output is not flushed between
    // lines that were read together.
    if (!lines.moreAtHand()) out.flush();
    if (!out) return lost();
    const ScriptLines::Result result = lines.next(text);
    if (result == ScriptLines::Result::End) break;
    // Every line counts, blank and comment lines included, so messages name the line as it stands
    // in the script.
    ++number;
    if (result == ScriptLines::Result::TooLong) {
      // The transcript is flushed before the error goes to the other stream, so the message
      // follows the output it concerns.
      out.flush();
      err << "caromin-script: line " << number << ": longer than " << ScriptLines::kLongestLine
          << " bytes: \"" << shownText(text) << "\"\n";
      return 2;
    }
    std::string_view rest = text;
    const std::string_view command = word(rest);
    // Blank lines and lines whose first word starts with # are skipped.
    if (command.empty() || command.front() == '#') continue;
    errno = 0;
    try {
      run->run(command, rest);
    } catch (const ScriptError& e) {
      out.flush();
      err << "caromin-script: line " << number << ": " << e.message << '\n';
      return 2;
    }
    if (!out) return lost();
    // No further lines are read after the program's end.
    if (run->ended()) break;
  }
  errno = 0;
  // A final flush catches a failure in the last buffered output.
  out.flush();
  if (!out) return lost();
  return 0;
}

}  // namespace caromin
