// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jet_text.h"

#include <stdexcept>

namespace jet {

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

void AppendUnit(std::vector<unsigned char>& out, char16_t unit) {
    out.push_back(static_cast<unsigned char>(unit & 0xFFu));
    out.push_back(static_cast<unsigned char>((unit >> 8) & 0xFFu));
}

} // namespace

std::vector<unsigned char> EncodeJetText(std::u16string_view text) {
    std::vector<unsigned char> out;
    out.reserve(text.size() * 2 + 3);
    if (text.empty() || text.front() != kByteOrderMark) {
        for (char16_t unit : text) {
            AppendUnit(out, unit);
        }
        return out;
    }
    // Marker, then a zero byte to leave single-byte mode: from there on every pair is one
    // character, but a pair whose first byte is zero would be read as another switch.
    out = {0xFF, 0xFE, 0x00};
    for (char16_t unit : text) {
        if ((unit & 0xFFu) == 0) {
            throw std::invalid_argument(
                "a text starting with U+FEFF cannot also hold a character whose low byte is "
                "zero in an Access file");
        }
        AppendUnit(out, unit);
    }
    return out;
}

std::u16string DecodeJetText(std::span<const unsigned char> bytes) {
    std::u16string out;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        bool single = true;
        for (std::size_t i = 2; i < bytes.size();) {
            if (bytes[i] == 0) {
                single = !single;
                ++i;
            } else if (single) {
                out.push_back(bytes[i]);
                ++i;
            } else if (i + 1 < bytes.size()) {
                out.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
                i += 2;
            } else {
                break;
            }
        }
        return out;
    }
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        out.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    return out;
}

} // namespace jet
