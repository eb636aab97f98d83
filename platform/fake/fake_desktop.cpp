#include "platform/fake/fake_desktop.h"

#include <algorithm>

#include "platform/window.h"

namespace caromin {

FakeDesktop::FakeDesktop(std::filesystem::path programDirectory)
    : directory(std::move(programDirectory)) {}

void FakeDesktop::setCursorPos(int x, int y) {
  if (pointerStaysOnScreen) {
    const auto clamp = [](int v, int twips, int perPixel) {
      return std::clamp(v, 0, std::max(0, twips / perPixel - 1));
    };
    x = clamp(x, screen.width, pixelSize.x);
    y = clamp(y, screen.height, pixelSize.y);
  }
  pointer = {x, y};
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

bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  if (folder.empty()) return false;
  const std::filesystem::path inside = path.lexically_relative(folder);
  return !inside.empty() && *inside.begin() != "..";
}

}  // namespace

bool FakeDesktop::fileExists(const std::filesystem::path& path) {
  if (!isInside(path, directory) && !isInside(path, dataFolder)) {
    return std::find(filesElsewhere.begin(), filesElsewhere.end(), path) != filesElsewhere.end();
  }
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

std::filesystem::path FakeDesktop::dataDirectory() {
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
  ended = true;
  if (onEnd) onEnd();
}

}  // namespace caromin
