// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/text_cp936.h"

#include "store/text_trim.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <vector>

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

// The code page 936 form of every UTF-16 unit outside the surrogates, as the converter
// gives it for that unit alone: below 0x100 one byte, kNothing none (the converter drops
// default-ignorable characters such as U+200B), otherwise lead and trail byte. The
// conversion keeps no state from one character to the next, so a text converts unit by unit
// to exactly what the converter makes of it whole; the converter itself is called per value
// only for surrogates. Empty when the converter gives anything else (then it does all).
class TGbkTable {
  public:
    TGbkTable() {
        std::u16string all;
        all.reserve(0x10000);
        for (char32_t u = 0; u < 0x10000; ++u) {
            if (!IsSurrogate(static_cast<char16_t>(u))) {
                all.push_back(static_cast<char16_t>(u));
            }
        }
        UErrorCode status = U_ZERO_ERROR;
        ConverterPtr conv(ucnv_open("windows-936-2000", &status));
        if (U_FAILURE(status)) {
            return;
        }
        ucnv_setSubstChars(conv.get(), "?", 1, &status);
        std::string bytes(all.size() * 2 + 16, '\0');
        std::vector<int32_t> offsets(bytes.size(), -1);
        char* target = bytes.data();
        const UChar* source = all.data();
        ucnv_fromUnicode(conv.get(), &target, bytes.data() + bytes.size(), &source,
                         all.data() + all.size(), offsets.data(), true, &status);
        if (U_FAILURE(status) || source != all.data() + all.size()) {
            return;
        }
        std::vector<uint16_t> forms(0x10000, kNothing);
        std::vector<uint8_t> lengths(0x10000, 0);
        const auto produced = static_cast<size_t>(target - bytes.data());
        for (size_t i = 0; i < produced; ++i) {
            const int32_t at = offsets[i];
            if (at < 0 || static_cast<size_t>(at) >= all.size()) {
                return;
            }
            const char16_t unit = all[static_cast<size_t>(at)];
            const auto byte = static_cast<uint8_t>(bytes[i]);
            if (lengths[unit] == 2) {
                return;
            }
            forms[unit] =
                static_cast<uint16_t>(lengths[unit] == 0 ? byte : forms[unit] << 8 | byte);
            ++lengths[unit];
        }
        for (const char16_t unit : all) {
            // The form must tell its length; ASCII stays itself (copied without a look-up).
            if ((lengths[unit] == 2 && (forms[unit] < 0x100 || forms[unit] == kNothing)) ||
                (unit < 0x80 && forms[unit] != unit)) {
                return;
            }
        }
        FForms = std::move(forms);
    }

    bool Usable() const { return !FForms.empty(); }

    // Writes the form of wide to out (room for two bytes a unit); false at a surrogate.
    bool Convert(std::u16string_view wide, char* out, size_t& written) const {
        const uint16_t* forms = FForms.data();
        char* p = out;
        for (const char16_t unit : wide) {
            if (unit < 0x80) {
                *p++ = static_cast<char>(unit);
                continue;
            }
            if (IsSurrogate(unit)) {
                return false;
            }
            const uint16_t form = forms[unit];
            if (form < 0x100) {
                *p++ = static_cast<char>(form);
            } else if (form != kNothing) {
                *p++ = static_cast<char>(form >> 8);
                *p++ = static_cast<char>(form & 0xFF);
            }
        }
        written = static_cast<size_t>(p - out);
        return true;
    }

  private:
    static constexpr uint16_t kNothing = 0xFFFF;

    static bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

    std::vector<uint16_t> FForms;
};

const TGbkTable& GbkTable() {
    static const TGbkTable table;
    return table;
}

void WideToAnsiWithConverter(std::u16string_view wide, std::string& out) {
    UConverter* conv = Gbk();
    ucnv_resetFromUnicode(conv);
    out.resize(wide.size() * 2 + 2);
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()), wide.data(),
                                static_cast<int32_t>(wide.size()), &status);
    if (U_FAILURE(status)) {
        throw std::runtime_error("text conversion to code page 936 failed");
    }
    out.resize(static_cast<size_t>(n));
}

} // namespace

void WideToAnsi(std::u16string_view wide, std::string& out) {
    if (wide.empty()) {
        out.clear();
        return;
    }
    const TGbkTable& table = GbkTable();
    if (table.Usable()) {
        out.resize(wide.size() * 2);
        size_t written = 0;
        if (table.Convert(wide, out.data(), written)) {
            out.resize(written);
            return;
        }
    }
    WideToAnsiWithConverter(wide, out);
}

std::string WideToAnsi(std::u16string_view wide) {
    std::string out;
    WideToAnsi(wide, out);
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

std::u16string Utf8ToWide(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    std::u16string wide(utf8.size() + 1, u'\0');
    int32_t n = 0;
    UErrorCode status = U_ZERO_ERROR;
    // Malformed UTF-8 becomes U+FFFD (which has no code page 936 form: '?' there).
    u_strFromUTF8WithSub(wide.data(), static_cast<int32_t>(wide.size()), &n, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) {
        throw std::runtime_error("UTF-8 text could not be read");
    }
    wide.resize(static_cast<size_t>(n));
    return wide;
}

std::string WideToUtf8(std::u16string_view wide) {
    if (wide.empty()) {
        return {};
    }
    std::string out(wide.size() * 3 + 1, '\0');
    int32_t n = 0;
    UErrorCode status = U_ZERO_ERROR;
    // A lone surrogate becomes U+FFFD.
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &n, wide.data(),
                       static_cast<int32_t>(wide.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) {
        throw std::runtime_error("text conversion to UTF-8 failed");
    }
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8) {
    return WideToAnsi(Utf8ToWide(utf8));
}

std::string AnsiToUtf8(std::string_view ansi) {
    return WideToUtf8(AnsiToWide(ansi));
}

std::string TrimBytes(std::string_view text) {
    return std::string(TrimSpaceAndControl(text));
}
