#include "store/text_cp936.h"

#include "store/text_trim.h"

#include <memory>
#include <stdexcept>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// One converter per thread: ICU converters keep state and are not thread-safe.
UConverter* Gbk() {
    thread_local ConverterPtr conv = [] {
        UErrorCode status = U_ZERO_ERROR;
        ConverterPtr c(ucnv_open("windows-936-2000", &status));
        if (U_FAILURE(status)) {
            throw std::runtime_error("code page 936 converter is not available");
        }
        // Windows writes its default character for anything without a form.
        status = U_ZERO_ERROR;
        ucnv_setSubstChars(c.get(), "?", 1, &status);
        return c;
    }();
    return conv.get();
}

} // namespace

std::string WideToAnsi(std::u16string_view wide) {
    if (wide.empty()) {
        return {};
    }
    UConverter* conv = Gbk();
    ucnv_resetFromUnicode(conv);
    std::string out(wide.size() * 2 + 2, '\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()), wide.data(),
                                static_cast<int32_t>(wide.size()), &status);
    if (U_FAILURE(status)) {
        throw std::runtime_error("text conversion to code page 936 failed");
    }
    out.resize(static_cast<size_t>(n));
    return out;
}

std::u16string AnsiToWide(std::string_view ansi) {
    if (ansi.empty()) {
        return {};
    }
    UConverter* conv = Gbk();
    ucnv_resetToUnicode(conv);
    std::u16string out(ansi.size() + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(conv, out.data(), static_cast<int32_t>(out.size()), ansi.data(),
                              static_cast<int32_t>(ansi.size()), &status);
    if (U_FAILURE(status)) {
        throw std::runtime_error("text conversion from code page 936 failed");
    }
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    std::u16string wide(utf8.size() + 1, u'\0');
    int32_t n = 0;
    UErrorCode status = U_ZERO_ERROR;
    // Malformed UTF-8 becomes U+FFFD, which has no code page 936 form and ends up as '?'.
    u_strFromUTF8WithSub(wide.data(), static_cast<int32_t>(wide.size()), &n, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) {
        throw std::runtime_error("UTF-8 text could not be read");
    }
    wide.resize(static_cast<size_t>(n));
    return WideToAnsi(wide);
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::u16string wide = AnsiToWide(ansi);
    if (wide.empty()) {
        return {};
    }
    std::string out(wide.size() * 3 + 1, '\0');
    int32_t n = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &n, wide.data(),
                static_cast<int32_t>(wide.size()), &status);
    if (U_FAILURE(status)) {
        throw std::runtime_error("text conversion to UTF-8 failed");
    }
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string TrimBytes(std::string_view text) {
    return std::string(TrimIf(text, [](char c) { return static_cast<unsigned char>(c) <= 32; }));
}
