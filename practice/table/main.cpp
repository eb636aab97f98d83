// caromin-table: a pool table seen from above, to try Caromin on. Table coordinates are
// screen pixels, so the program works in physical pixels whatever the display's scaling.
#include <unistd.h>
#include <QApplication>
#include <QScreen>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/shown_text.h"
#include "console/standard_streams.h"
#include "practice/table/layout_file.h"
#include "practice/table/rack.h"
#include "practice/table/table_frame.h"
#include "practice/table/table_options.h"
#include "practice/table/table_window.h"

namespace {

using namespace practice::table;

/// Caromin puts its panel's top 1995 twips (133 pixels) above the bottom of the screen; by
/// default the table fills the screen above that line, so that the panel never covers it.
constexpr int kPanelStripPixels = 1995 / 15;

/// How long the table, closed, waits for standard output to take the events still waiting.
constexpr std::chrono::milliseconds kLastEventsWait{1000};

int usageError(const std::string& message) {
  std::fprintf(stderr, "caromin-table: %s\n%s", message.c_str(), kUsage);
  return 2;
}

int failure(const std::string& message) {
  std::fprintf(stderr, "caromin-table: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a file: the X connection must not become standard output, where
  // --events writes.
  console::takeStandardStreams();
  const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) return usageError(parsed.error);
  const TableOptions& options = *parsed.options;
  if (options.help) {
    std::fputs(kUsage, stdout);
    std::string why;
    if (console::flushStandardOutput(why)) return 0;
    std::fprintf(stderr, "caromin-table: cannot write the help to standard output (%s)\n",
                 why.c_str());
    return 1;
  }
  RackSource source;
  if (options.layoutPath) {
    std::string error;
    source.layout = readLayoutFile(*options.layoutPath, error);
    if (!source.layout) return failure(error);
    source.layoutName = *options.layoutPath;
  }
  source.seed = options.seed ? *options.seed : std::random_device{}();

  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    return failure("no display to show the table on (DISPLAY is not set)");
  }
  // A reader of --events that goes away (a pipe closed early) does not end the table: the
  // write fails, and the table says so on standard error.
  std::signal(SIGPIPE, SIG_IGN);
  // One device pixel per window pixel: the table is drawn and clicked in screen pixels.
  qunsetenv("QT_SCALE_FACTOR");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  // Qt reads none of the table's arguments.
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QApplication::setApplicationName(QStringLiteral("caromin-table"));

  WindowRect window;
  if (options.geometry) {
    window = *options.geometry;
  } else {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) return failure("no screen to show the table on");
    const QRect screen = primary->geometry();
    window = {screen.x(), screen.y(), screen.width(), screen.height() - kPanelStripPixels};
  }
  std::string error;
  const auto frame = frameIn(window, options.ballDiameter, error);
  if (!frame) return failure(error);
  std::vector<practice::Ball> balls;
  if (source.layout) {
    const auto placed = placeLayout(*source.layout, *frame, error);
    if (!placed)
      return failure("layout " + console::shownText(source.layoutName, 120) + ": " + error);
    balls = *placed;
  } else {
    balls = randomRack(*frame, source.seed);
  }

  std::optional<EventOutput> events;
  if (options.events) events.emplace(STDOUT_FILENO);
  TableWindow table(*frame, std::move(source), std::move(balls), options.ballStyle,
                    events ? &*events : nullptr);
  table.show();
  const int status = QApplication::exec();
  // The events still waiting get a moment to go; lost events make the run a failure.
  if (events && !events->finish(kLastEventsWait) && status == 0) return 1;
  return status;
}
