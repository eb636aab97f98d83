#include "info/build_info.h"

#include <array>

#ifndef CAROMIN_VERSION
#error "the build defines CAROMIN_VERSION, the project's version"
#endif

namespace caromin {

const std::string_view kVersion = CAROMIN_VERSION;
// The compiler's date of this file; with SOURCE_DATE_EPOCH set, that day instead, so that a
// reproducible build names the same day.
const std::string_view kBuildDate = __DATE__;

std::u16string asciiText(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

std::u16string buildDateText(std::string_view date) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // "Mmm dd yyyy", the day padded with a blank.
  if (date.size() != 11 || date[3] != ' ' || date[6] != ' ') return asciiText(date);
  int month = 0;
  for (std::size_t i = 0; i < kMonths.size(); ++i)
    if (date.substr(0, 3) == kMonths[i]) month = static_cast<int>(i) + 1;
  std::string_view day = date.substr(4, 2);
  if (day[0] == ' ') day.remove_prefix(1);
  const std::string_view year = date.substr(7, 4);
  const auto digits = [](std::string_view s) {
    for (const char c : s)
      if (c < '0' || c > '9') return false;
    return !s.empty();
  };
  if (month == 0 || !digits(day) || !digits(year)) return asciiText(date);
  return asciiText(year) + u"." + asciiText(std::to_string(month)) + u"." + asciiText(day);
}

}  // namespace caromin
