// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/sentence_split.h"

bool IsAsciiSentenceMark(unsigned char b) {
    switch (b) {
    case '!':
    case ',':
    case '.':
    case ':':
    case ';':
    case '?':
        return true;
    default:
        return false;
    }
}

bool IsSentenceBreak(unsigned char lead, unsigned char trail) {
    if (lead == 0xA1) {
        switch (trail) {
        case 0xA2: // 、
        case 0xA3: // 。
        case 0xA4: // ·
        case 0xAD: // …
        case 0xB0: // “
        case 0xB1: // ”
            return true;
        default:
            return false;
        }
    }
    if (lead == 0xA3) {
        switch (trail) {
        case 0xA1: // ！
        case 0xA8: // （
        case 0xA9: // ）
        case 0xAC: // ，
        case 0xB4: // ４
        case 0xB5: // ５
        case 0xBA: // ：
        case 0xBB: // ；
        case 0xBF: // ？
            return true;
        default:
            return false;
        }
    }
    return false;
}

void SplitSentences(std::string_view Text, TStrArray& Sentences, int& Count) {
    Count = ForEachSentenceOf(
        Text, [&](std::string_view sentence, size_t) { Sentences.emplace_back(sentence); });
}

void SplitSentences(std::string_view Text, TSentenceList& Sentences, int& Count) {
    // Cut into a scratch list first, so that the record's list is allocated once, to size.
    thread_local TSentenceList scratch;
    scratch.clear();
    Count = ForEachSentenceOf(
        Text, [&](std::string_view sentence, size_t) { scratch.push_back(sentence); });
    Sentences.append(scratch);
}
