/*
 * Implements FakeDesktop. Most calls append to its public record lists when keepsRecords is set,
 * return whatever result the test configured, and some also fire a callback. setCursorPos can
 * clamp to the screen. readScreen cuts each request both to the screen size derived from twips and
 * to the supplied screenPixels image. fileExists uses the real file system only under the program
 * or data folder, and otherwise answers from the filesElsewhere list.
 */
#include "platform/fake/fake_desktop.h"

#include <algorithm>

#include "platform/window.h"

namespace caromin {

FakeDesktop::FakeDesktop(std::filesystem::path programDirectory)
    : directory(std::move(programDirectory)) {}

void FakeDesktop::setCursorPos(int x, int y) {
  if (pointerStaysOnScreen) {
    // The screen in pixels is twips divided by twips per pixel, so 1024*15 twips at 15 allows
    // 0..1023; the outer max keeps the range valid for a screen under one pixel.
    const auto clamp = [](int v, int twips, int perPixel) {
      return std::clamp(v, 0, std::max(0, twips / perPixel - 1));
    };
    x = clamp(x, screen.width, pixelSize.x);
    y = clamp(y, screen.height, pixelSize.y);
  }
  pointer = {x, y};
  // Recording and the callback come after clamping, so both see where the pointer actually ended
  // up.
  if (keepsRecords) cursorMoves.push_back(pointer);
  if (onCursorMoved) onCursorMoved(x, y);
}

void FakeDesktop::keepTopmost(Window& window) {
  if (keepsRecords) topmostRequests.push_back(window.name());
}

void FakeDesktop::shapeElliptic(Window& window, int width, int height) {
  if (keepsRecords) shapes.push_back({window.name(), width, height});
}

void FakeDesktop::stretchScreen(Window& window, PixelRect target, PixelRect source) {
  if (keepsRecords) copies.push_back({window.name(), target, source});
}

namespace {

/// The common part of two rectangles, none when they do not overlap. Edges are summed in 64
/// bits: a rectangle near the end of the int range must not wrap around.
std::optional<PixelRect> overlap(PixelRect a, PixelRect b) {
  const long long left = std::max(a.x, b.x);
  const long long top = std::max(a.y, b.y);
  const long long right =
      std::min(static_cast<long long>(a.x) + a.width, static_cast<long long>(b.x) + b.width);
  const long long bottom =
      std::min(static_cast<long long>(a.y) + a.height, static_cast<long long>(b.y) + b.height);
  // Rectangles that only touch along an edge have no common part.
  if (right <= left || bottom <= top) return std::nullopt;
  return PixelRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                   static_cast<int>(bottom - top)};
}

bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  // An empty folder would make every relative path look inside it, so it matches nothing.
  if (folder.empty()) return false;
  // A purely lexical comparison with no file system access: a path outside `folder` yields a
  // result starting with "..", and one on another root yields an empty path.
  const std::filesystem::path inside = path.lexically_relative(folder);
  return !inside.empty() && *inside.begin() != "..";
}

}  // namespace

void FakeDesktop::showShotPath(const ShotPath& path) {
  shownPath = path;
  ++pathsShown;
  // Tests compare this with screenReads to tell which reads came before the path was drawn.
  readsBeforePath = screenReads.size();
}

void FakeDesktop::hideShotPath() {
  shownPath.reset();
  ++pathsHidden;
}

std::optional<ScreenImage> FakeDesktop::readScreen(PixelRect area) {
  if (keepsRecords) screenReads.push_back(area);
  if (!screenPixels) return std::nullopt;
  const ScreenImage& shown = *screenPixels;
  // An image whose pixels do not fill its area is read as no image at all.
  if (shown.area.width <= 0 || shown.area.height <= 0 ||
      shown.pixels.size() !=
          static_cast<std::size_t>(shown.area.width) * static_cast<std::size_t>(shown.area.height))
    return std::nullopt;
  // The max(1) keeps a zero twips-per-pixel setting from dividing by zero.
  const PixelRect onScreen{0, 0, screen.width / std::max(1, pixelSize.x),
                           screen.height / std::max(1, pixelSize.y)};
  const std::optional<PixelRect> onBoth = overlap(area, onScreen);
  // The read is cut first to the screen, then to the shown image, so every pixel read below lies
  // inside both.
  const std::optional<PixelRect> cut = onBoth ? overlap(*onBoth, shown.area) : std::nullopt;
  if (!cut) return std::nullopt;
  ScreenImage image{*cut, {}};
  image.pixels.reserve(static_cast<std::size_t>(cut->width) *
                       static_cast<std::size_t>(cut->height));
  for (int y = cut->y; y < cut->y + cut->height; ++y)
    for (int x = cut->x; x < cut->x + cut->width; ++x) image.pixels.push_back(shown.at(x, y));
  return image;
}

bool FakeDesktop::fileExists(const std::filesystem::path& path) {
  // Outside both folders only an exact entry in filesElsewhere counts, whatever the test machine
  // holds.
  if (!isInside(path, directory) && !isInside(path, dataFolder)) {
    return std::find(filesElsewhere.begin(), filesElsewhere.end(), path) != filesElsewhere.end();
  }
  std::error_code error;
  // The error_code overload makes a failed lookup report false instead of throwing.
  return std::filesystem::is_regular_file(path, error);
}

std::filesystem::path FakeDesktop::dataDirectory() {
  // noDataFolder takes precedence over dataFolder; an empty dataFolder falls back to the base
  // class's DataFiles folder beside the program.
  if (noDataFolder) return {};
  return dataFolder.empty() ? Desktop::dataDirectory() : dataFolder;
}

bool FakeDesktop::startProgram(const std::filesystem::path& program,
                               const std::filesystem::path& argument, int windowStyle) {
  if (keepsRecords) started.push_back({program, argument, windowStyle});
  return startSucceeds;
}

bool FakeDesktop::openDocument(const std::filesystem::path& path) {
  if (keepsRecords) opened.push_back(path);
  return openSucceeds;
}

void FakeDesktop::messageBox(const std::u16string& text) {
  if (keepsRecords) messages.push_back(text);
  if (onMessage) onMessage(text);
}

void FakeDesktop::endProgram() {
  // The flag is set before onEnd runs, so the callback already sees the program as ended.
  ended = true;
  if (onEnd) onEnd();
}

}  // namespace caromin
