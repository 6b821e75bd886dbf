// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/sentence_key.h"

#include "store/text_cp936.h"

#include <array>
#include <memory>
#include <unicode/uchar.h>

namespace {

// Folded form of every two-byte character, indexed by (lead - 0x80) * 256 + trail; a
// character maps to itself unless Unicode simple case folding takes it to another character
// that code page 936 also has.
using TFoldTable = std::array<uint16_t, 128 * 256>;

std::unique_ptr<TFoldTable> MakeFoldTable() {
    auto table = std::make_unique<TFoldTable>();
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        for (unsigned trail = 0; trail <= 0xFF; ++trail) {
            const uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
            (*table)[(lead - 0x80) * 256 + trail] = code;
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::u16string wide = AnsiToWide(std::string_view(bytes, 2));
            // Only a character that converts to one code unit and back unchanged can fold;
            // anything else (undefined codes, substitutions) keeps its bytes.
            if (wide.size() != 1 || WideToAnsi(wide) != std::string_view(bytes, 2)) {
                continue;
            }
            const UChar32 folded = u_foldCase(wide[0], U_FOLD_CASE_DEFAULT);
            if (folded == wide[0] || folded > 0xFFFF) {
                continue;
            }
            const std::string back = WideToAnsi(std::u16string(1, static_cast<char16_t>(folded)));
            if (back.size() == 2 && static_cast<unsigned char>(back[0]) >= 0x80 &&
                AnsiToWide(back) == std::u16string(1, static_cast<char16_t>(folded))) {
                (*table)[(lead - 0x80) * 256 + trail] = static_cast<uint16_t>(
                    static_cast<unsigned char>(back[0]) << 8 | static_cast<unsigned char>(back[1]));
            }
        }
    }
    return table;
}

const TFoldTable& FoldTable() {
    static const std::unique_ptr<TFoldTable> table = MakeFoldTable();
    return *table;
}

// Calls put(byte) for every byte of the folded key of text, in order.
template <typename TPut> void ForEachKeyByte(std::string_view text, TPut put) {
    const TFoldTable& table = FoldTable();
    size_t pos = 0;
    while (pos < text.size()) {
        const auto b = static_cast<unsigned char>(text[pos]);
        if (CharLengthAt(text, pos) == 1) {
            put(b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b - 'A' + 'a') : b);
            ++pos;
            continue;
        }
        const auto t = static_cast<unsigned char>(text[pos + 1]);
        const uint16_t folded = table[(b - 0x80u) * 256u + t];
        put(static_cast<unsigned char>(folded >> 8));
        put(static_cast<unsigned char>(folded & 0xFF));
        pos += 2;
    }
}

// FNV-1a, then a final mix so that nearby keys spread over the whole range.
constexpr uint64_t kHashStart = 0xcbf29ce484222325ull;

inline uint64_t HashStep(uint64_t h, unsigned char c) {
    return (h ^ c) * 0x100000001b3ull;
}

inline uint64_t HashFinish(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

} // namespace

void AppendSentenceKey(std::string_view text, std::string& out) {
    ForEachKeyByte(text, [&](unsigned char c) { out.push_back(static_cast<char>(c)); });
}

std::string SentenceKey(std::string_view text) {
    // Folding keeps every character's length, so the key is written in place.
    std::string key(text.size(), '\0');
    char* out = key.data();
    ForEachKeyByte(text, [&](unsigned char c) { *out++ = static_cast<char>(c); });
    key.resize(static_cast<size_t>(out - key.data()));
    return key;
}

uint64_t HashBytes(std::string_view bytes) {
    uint64_t h = kHashStart;
    for (char c : bytes) {
        h = HashStep(h, static_cast<unsigned char>(c));
    }
    return HashFinish(h);
}

uint64_t HashSentenceKey(std::string_view text) {
    uint64_t h = kHashStart;
    ForEachKeyByte(text, [&](unsigned char c) { h = HashStep(h, c); });
    return HashFinish(h);
}
