#include "settings/exact_table_file.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <variant>
#include <vector>

#include "platform/file_replacement.h"
#include "platform/link_target.h"
#include "platform/opened_file.h"

namespace caromin {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFirstLine = "Caromin exact tables 1";
constexpr std::string_view kLastLine = "end";
constexpr std::string_view kNone = "-";
/// Ten records of a hundred bytes at most: a larger file is not ours.
constexpr std::uintmax_t kLargestFile = 16 * 1024;

std::string numberText(double value) {
  char buffer[64];
  // The shortest text that reads back as the very same number.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string(kNone);
}

std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const std::size_t blank = line.find(' ');
    words.push_back(line.substr(0, blank));
    if (blank == std::string_view::npos) break;
    line.remove_prefix(blank + 1);
  }
  return words;
}

template <class Number>
std::optional<Number> numberOf(std::string_view word) {
  Number value{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

std::optional<i16> pixelsOf(std::string_view word) {
  const auto value = numberOf<int>(word);
  if (!value || *value < kI16Min || *value > kI16Max) return std::nullopt;
  return static_cast<i16>(*value);
}

/// An exact edge, finite and within a pixel of its field: anything else was not found with it.
std::optional<double> edgeOf(std::string_view word, i16 field) {
  const auto value = numberOf<double>(word);
  if (!value || !std::isfinite(*value) || std::abs(*value - field) > 1) return std::nullopt;
  return value;
}

/// One line "slot N fields T B L R D exact T B L R D"; none when out of form.
std::optional<std::pair<int, ExactTable>> recordOf(std::string_view line) {
  const std::vector<std::string_view> w = wordsOf(line);
  if (w.size() != 14 || w[0] != "slot" || w[2] != "fields" || w[8] != "exact") return std::nullopt;
  const auto slot = numberOf<int>(w[1]);
  if (!slot || *slot < 1 || *slot > 10) return std::nullopt;
  ExactTable t;
  const auto top = pixelsOf(w[3]), bottom = pixelsOf(w[4]), left = pixelsOf(w[5]),
             right = pixelsOf(w[6]);
  if (!top || !bottom || !left || !right) return std::nullopt;
  t.topField = *top;
  t.bottomField = *bottom;
  t.leftField = *left;
  t.rightField = *right;
  const auto topEdge = edgeOf(w[9], *top), bottomEdge = edgeOf(w[10], *bottom),
             leftEdge = edgeOf(w[11], *left), rightEdge = edgeOf(w[12], *right);
  if (!topEdge || !bottomEdge || !leftEdge || !rightEdge) return std::nullopt;
  t.topEdge = *topEdge;
  t.bottomEdge = *bottomEdge;
  t.leftEdge = *leftEdge;
  t.rightEdge = *rightEdge;
  if (w[7] == kNone || w[13] == kNone) {
    // Both or neither: a diameter without its field, or the reverse, is no line we wrote.
    if (w[7] != w[13]) return std::nullopt;
    return std::pair{*slot, t};
  }
  const auto field = pixelsOf(w[7]);
  // The field is the found diameter rounded, less one.
  const auto diameter = field ? edgeOf(w[13], static_cast<i16>(*field + 1)) : std::nullopt;
  if (!field || *field < 0 || !diameter || *diameter <= 0) return std::nullopt;
  t.diameterField = *field;
  t.diameter = *diameter;
  return std::pair{*slot, t};
}

}  // namespace

std::string exactTablesText(const ExactTables& tables) {
  std::string text(kFirstLine);
  text += '\n';
  for (const auto& [slot, t] : tables) {
    text += "slot " + std::to_string(slot) + " fields " + std::to_string(t.topField) + ' ' +
            std::to_string(t.bottomField) + ' ' + std::to_string(t.leftField) + ' ' +
            std::to_string(t.rightField) + ' ' +
            (t.diameterField ? std::to_string(*t.diameterField) : std::string(kNone)) + " exact " +
            numberText(t.topEdge) + ' ' + numberText(t.bottomEdge) + ' ' + numberText(t.leftEdge) +
            ' ' + numberText(t.rightEdge) + ' ' +
            (t.diameter ? numberText(*t.diameter) : std::string(kNone)) + '\n';
  }
  text += kLastLine;
  text += '\n';
  return text;
}

ExactTables parseExactTables(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (newline == std::string_view::npos) break;
    text.remove_prefix(newline + 1);
  }
  // A file cut short has lost its last line: all of it is doubtful then.
  if (lines.size() < 2 || lines.front() != kFirstLine || lines.back() != kLastLine) return {};
  ExactTables tables;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const auto record = recordOf(lines[i]);
    if (!record || !tables.emplace(record->first, record->second).second) return {};
  }
  return tables;
}

ExactTableFile::ExactTableFile(Desktop& desktop)
    : path_(desktop.dataDirectory().empty() ? fs::path()
                                            : desktop.dataDirectory() / "ExactTables.txt") {}

ExactTables ExactTableFile::readAll() const {
  if (path_.empty()) return {};
  // Only an ordinary file: a pipe or a device at its place would block or never end.
  auto opened = OpenedFile::open(path_, OpenedFile::Access::Read);
  if (std::holds_alternative<FileFailure>(opened)) return {};
  const OpenedFile& file = std::get<OpenedFile>(opened);
  if (file.size() > kLargestFile) return {};
  std::string content(static_cast<std::size_t>(file.size()), '\0');
  if (!file.readAt(0, content)) return {};
  return parseExactTables(content);
}

std::optional<ExactTable> ExactTableFile::read(int slot) const {
  const ExactTables tables = readAll();
  const auto found = tables.find(slot);
  if (found == tables.end()) return std::nullopt;
  return found->second;
}

bool ExactTableFile::write(int slot, const std::optional<ExactTable>& exact) const {
  if (path_.empty()) return false;
  ExactTables tables = readAll();
  if (exact) {
    tables[slot] = *exact;
  } else if (tables.erase(slot) == 0) {
    return true;  // nothing kept for the slot: nothing to change
  }
  std::error_code error;
  fs::create_directories(path_.parent_path(), error);
  if (!fs::is_directory(path_.parent_path(), error)) return false;
  // A linked file is replaced where the link leads, and the link stays.
  const fs::path target = linkTarget(path_);
  const fs::file_status status = fs::status(target, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) return false;
  std::optional<fs::perms> permissions;
  if (fs::exists(status)) permissions = status.permissions();
  // Replaced whole: a crash leaves the old file or the new one.
  auto begun = FileReplacement::begin(target, permissions);
  if (std::holds_alternative<FileFailure>(begun)) return false;
  FileReplacement& replacement = std::get<FileReplacement>(begun);
  return replacement.write(exactTablesText(tables)) &&
         replacement.commit() == FileReplacement::Outcome::Done;
}

}  // namespace caromin
