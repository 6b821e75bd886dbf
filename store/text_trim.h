// Trimming a byte string at both ends. Header-only and free of Qt, so that every layer that
// reads text (config/ as well as store/) trims the same way.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// `text` without the bytes at either end for which `isBlank` holds.
template <class IsBlank> constexpr std::string_view TrimIf(std::string_view text, IsBlank isBlank) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The white space of settings files and connection strings: space, tab, CR and LF.
constexpr bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr std::string_view TrimWhiteSpace(std::string_view text) {
    return TrimIf(text, IsWhiteSpace);
}

// Every byte up to 32: the control characters and the space, as text read from a database is
// trimmed.
constexpr bool IsSpaceOrControl(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

constexpr std::string_view TrimSpaceAndControl(std::string_view text) {
    return TrimIf(text, IsSpaceOrControl);
}
