// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/pinyin_keys.h"

#include "pinyin_table.inc"

namespace {

constexpr unsigned kLeadFirst = 0x81, kLeadLast = 0xFE, kTrailFirst = 0x40, kTrailLast = 0xFE;
constexpr unsigned kTrails = kTrailLast - kTrailFirst + 1;

static_assert(sizeof(kSyllableOfCode) / sizeof(kSyllableOfCode[0]) ==
              (kLeadLast - kLeadFirst + 1) * kTrails);

} // namespace

uint16_t PinyinKey(std::string_view ch) {
    if (ch.size() != 2) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(ch[0]);
    const auto trail = static_cast<unsigned char>(ch[1]);
    if (lead < kLeadFirst || lead > kLeadLast || trail < kTrailFirst || trail > kTrailLast) {
        return 0;
    }
    return kSyllableOfCode[(lead - kLeadFirst) * kTrails + (trail - kTrailFirst)];
}

std::string_view PinyinText(std::string_view ch) {
    return kSyllables[PinyinKey(ch)];
}

bool SamePinyin(std::string_view a, std::string_view b) {
    const uint16_t key = PinyinKey(a);
    return key != 0 && key == PinyinKey(b);
}
