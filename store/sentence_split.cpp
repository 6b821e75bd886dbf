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

namespace {

// The ASCII marks, and the white space that also ends a clause when splitting.
bool IsOneByteBreak(unsigned char b) {
    return IsAsciiSentenceMark(b) || b == 9 || b == 10 || b == 13 || b == ' ';
}

} // namespace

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

namespace {

// The clause is kept only while it can still become a sentence (at most seven characters),
// so a long unpunctuated stretch costs no copying.
template <typename TSink> void SplitInto(std::string_view Text, TSink& Sentences, int& Count) {
    Count = 0;
    char clause[14];
    int n = 0;
    auto close = [&] {
        if (n == 5 || n == 7) {
            Sentences.emplace_back(clause, static_cast<size_t>(n) * 2);
            ++Count;
        }
        n = 0;
    };
    size_t pos = 0;
    const size_t len = Text.size();
    while (pos < len) {
        auto b = static_cast<unsigned char>(Text[pos]);
        if (b < 0x80) {
            if (IsOneByteBreak(b)) {
                close();
            }
            ++pos;
        } else if (pos + 1 == len) {
            ++pos; // a lone lead byte at the end has no character to form
        } else {
            auto t = static_cast<unsigned char>(Text[pos + 1]);
            if (IsSentenceBreak(b, t)) {
                close();
            } else {
                if (n < 7) {
                    clause[2 * n] = Text[pos];
                    clause[2 * n + 1] = Text[pos + 1];
                }
                if (n < 8) {
                    ++n; // eight or more is as good as too long
                }
            }
            pos += 2;
        }
    }
    close();
}

} // namespace

void SplitSentences(std::string_view Text, TStrArray& Sentences, int& Count) {
    SplitInto(Text, Sentences, Count);
}

void SplitSentences(std::string_view Text, TSentenceList& Sentences, int& Count) {
    // Cut into a scratch list first, so that the record's list is allocated once, to size.
    thread_local TSentenceList scratch;
    scratch.clear();
    SplitInto(Text, scratch, Count);
    Sentences.append(scratch);
}
