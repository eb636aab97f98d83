#include "platform/text_codec.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <array>
#include <memory>

namespace caromin {

namespace {

constexpr char kEncodeSubstitute = '?';
constexpr UChar kDecodeSubstitute = 0xFFFD;

// ICU's default substitution differs between converters (and may give U+001A for a single bad
// byte), so both directions install callbacks that always write our own replacement.
void U_CALLCONV fromUnicodeSubstitute(const void*, UConverterFromUnicodeArgs* args, const UChar*,
                                      int32_t, UChar32, UConverterCallbackReason reason,
                                      UErrorCode* error) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close, clone: nothing to substitute
  *error = U_ZERO_ERROR;
  ucnv_cbFromUWriteBytes(args, &kEncodeSubstitute, 1, 0, error);
}

void U_CALLCONV toUnicodeSubstitute(const void*, UConverterToUnicodeArgs* args, const char*,
                                    int32_t, UConverterCallbackReason reason, UErrorCode* error) {
  if (reason > UCNV_IRREGULAR) return;
  *error = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &kDecodeSubstitute, 1, 0, error);
}

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr openCp936() {
  UErrorCode error = U_ZERO_ERROR;
  ConverterPtr converter(ucnv_open("windows-936", &error));
  if (U_FAILURE(error) || !converter) return nullptr;
  ucnv_setFromUCallBack(converter.get(), fromUnicodeSubstitute, nullptr, nullptr, nullptr, &error);
  ucnv_setToUCallBack(converter.get(), toUnicodeSubstitute, nullptr, nullptr, nullptr, &error);
  if (U_FAILURE(error)) return nullptr;
  return converter;
}

// Opening a converter costs far more than a short conversion, and a converter holds state, so
// each thread keeps one of its own for its lifetime.
UConverter* cp936() {
  thread_local const ConverterPtr converter = openCp936();
  return converter.get();
}

}  // namespace

std::string encodeCp936(std::u16string_view text) {
  std::string out;
  UConverter* converter = cp936();
  if (converter == nullptr) {
    // Without ICU's data only ASCII is certain, and it is the same in code page 936.
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : kEncodeSubstitute;
    return out;
  }
  ucnv_resetFromUnicode(converter);
  const UChar* source = text.data();
  const UChar* const sourceEnd = text.data() + text.size();
  std::array<char, 1024> buffer{};
  for (;;) {
    UErrorCode error = U_ZERO_ERROR;
    char* target = buffer.data();
    ucnv_fromUnicode(converter, &target, buffer.data() + buffer.size(), &source, sourceEnd, nullptr,
                     true, &error);
    out.append(buffer.data(), target);
    if (error != U_BUFFER_OVERFLOW_ERROR) break;
  }
  return out;
}

std::u16string decodeCp936(std::string_view bytes) {
  std::u16string out;
  UConverter* converter = cp936();
  if (converter == nullptr) {
    for (char b : bytes) {
      const auto byte = static_cast<unsigned char>(b);
      out += byte < 0x80 ? static_cast<char16_t>(byte) : kDecodeSubstitute;
    }
    return out;
  }
  ucnv_resetToUnicode(converter);
  const char* source = bytes.data();
  const char* const sourceEnd = bytes.data() + bytes.size();
  std::array<UChar, 512> buffer{};
  for (;;) {
    UErrorCode error = U_ZERO_ERROR;
    UChar* target = buffer.data();
    ucnv_toUnicode(converter, &target, buffer.data() + buffer.size(), &source, sourceEnd, nullptr,
                   true, &error);
    out.append(buffer.data(), target);
    if (error != U_BUFFER_OVERFLOW_ERROR) break;
  }
  return out;
}

}  // namespace caromin
