#pragma once
/// Code page 936 (Microsoft's simplified Chinese table), the encoding of the titles kept in the
/// data file. Both directions are total: any input gives a result and nothing throws.
#include <string>
#include <string_view>

namespace caromin {

/// Encodes UTF-16 text as code page 936; a character the table lacks, or an unpaired
/// surrogate, becomes one '?'.
std::string encodeCp936(std::u16string_view text);

/// Decodes code page 936 bytes; every invalid or incomplete byte sequence becomes U+FFFD.
std::u16string decodeCp936(std::string_view bytes);

}  // namespace caromin
