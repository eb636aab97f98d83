#pragma once
/// This build's version and date, as the about window shows them.
#include <string>
#include <string_view>

namespace caromin {

/// The project's version ("1.01"), from the build.
extern const std::string_view kVersion;
/// The day this build was compiled, as the compiler names it ("Dec 12 2026").
extern const std::string_view kBuildDate;

/// A compiler's date ("Dec  2 2026") as the about window writes dates ("2026.12.2"); the text
/// unchanged when it is no such date.
std::u16string buildDateText(std::string_view compilerDate);

/// ASCII text widened to UTF-16.
std::u16string asciiText(std::string_view text);

}  // namespace caromin
