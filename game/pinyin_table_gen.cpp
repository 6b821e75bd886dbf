// Writes the pinyin table of code page 936 as C++ source: every two-byte character that is
// a Han character gets its syllable from ICU's "Han-Latin; Latin-ASCII" transliterator, tone
// marks dropped. Run once by the build: making the transliterator and warming it up takes
// seconds, far too long for the first turn of a game.
//   fhl_pinyin_table_gen OUTPUT.inc
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/text_cp936.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLeadFirst = 0x81, kLeadLast = 0xFE, kTrailFirst = 0x40, kTrailLast = 0xFE;
constexpr int kTrails = kTrailLast - kTrailFirst + 1;

bool IsHan(UChar32 c) {
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(c, &status) == USCRIPT_HAN && U_SUCCESS(status);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.inc\n", argv[0]);
        return 2;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> toLatin(
        icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !toLatin) {
        std::fprintf(stderr, "no Han-Latin transliterator: %s\n", u_errorName(status));
        return 1;
    }

    // All Han characters in one text, one a line: one call instead of twenty thousand.
    std::vector<int> codes;
    icu::UnicodeString all;
    for (int lead = kLeadFirst; lead <= kLeadLast; ++lead) {
        for (int trail = kTrailFirst; trail <= kTrailLast; ++trail) {
            if (trail == 0x7F) {
                continue;
            }
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::u16string wide = AnsiToWide(std::string_view(bytes, 2));
            const icu::UnicodeString u(false, wide.data(), static_cast<int32_t>(wide.size()));
            if (u.countChar32() != 1 || !IsHan(u.char32At(0))) {
                continue;
            }
            codes.push_back((lead - kLeadFirst) * kTrails + (trail - kTrailFirst));
            all.append(u).append(static_cast<UChar>('\n'));
        }
    }
    toLatin->transliterate(all);
    std::string latin;
    all.toUTF8String(latin);

    std::map<std::string, int> syllableIds;
    std::vector<std::string> syllables{""};
    std::vector<int> table((kLeadLast - kLeadFirst + 1) * kTrails, 0);
    size_t at = 0;
    for (int code : codes) {
        const size_t end = latin.find('\n', at);
        if (end == std::string::npos) {
            std::fprintf(stderr, "transliteration lost a line\n");
            return 1;
        }
        std::string syllable;
        for (char c : latin.substr(at, end - at)) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
            if (c >= 'a' && c <= 'z') {
                syllable += c;
            }
        }
        at = end + 1;
        if (syllable.empty()) {
            continue;
        }
        auto [it, added] = syllableIds.try_emplace(syllable, static_cast<int>(syllables.size()));
        if (added) {
            syllables.push_back(syllable);
        }
        table[static_cast<size_t>(code)] = it->second;
    }

    std::ofstream out(argv[1]);
    out << "// Made by fhl_pinyin_table_gen from ICU's Han-Latin transliterator; do not edit.\n";
    out << "static const char* const kSyllables[] = {\n";
    for (const std::string& s : syllables) {
        out << "\"" << s << "\",\n";
    }
    out << "};\nstatic const unsigned short kSyllableOfCode[] = {\n";
    for (size_t i = 0; i < table.size(); ++i) {
        out << table[i] << (i % 32 == 31 ? ",\n" : ",");
    }
    out << "};\n";
    return out.good() ? 0 : 1;
}
