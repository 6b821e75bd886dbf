// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view_rules/keyword_limit.h"

#include "store/text_cp936.h"

#include <algorithm>

namespace {

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// True when the text survives the trip to code page 936 and back unchanged.
bool HasAnsiForm(std::u16string_view text) {
    return AnsiToWide(WideToAnsi(text)) == std::u16string(text);
}

} // namespace

std::size_t AnsiByteCount(std::u16string_view text) {
    return WideToAnsi(text).size();
}

std::optional<TLimitedText> LimitAnsiEdit(std::u16string_view before, std::u16string_view after,
                                          std::size_t maxBytes) {
    if (AnsiByteCount(after) <= maxBytes && HasAnsiForm(after)) {
        return TLimitedText{std::u16string(after), std::u16string::npos};
    }

    // Find what the edit inserted: the part of `after` between what it shares with `before`
    // at the start and at the end, never splitting a surrogate pair.
    std::size_t prefix = 0;
    const std::size_t shorter = std::min(before.size(), after.size());
    while (prefix < shorter && before[prefix] == after[prefix]) {
        ++prefix;
    }
    if (prefix > 0 && IsHighSurrogate(after[prefix - 1])) {
        --prefix;
    }
    std::size_t suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    if (suffix > 0 && IsLowSurrogate(after[after.size() - suffix])) {
        --suffix;
    }
    const std::u16string_view head = after.substr(0, prefix);
    const std::u16string_view tail = after.substr(after.size() - suffix);
    const std::u16string_view inserted = after.substr(prefix, after.size() - prefix - suffix);

    std::u16string kept(head);
    kept += tail;
    std::size_t used = AnsiByteCount(kept);
    if (used > maxBytes || !HasAnsiForm(kept)) {
        return std::nullopt;
    }
    std::size_t take = 0;
    while (take < inserted.size()) {
        std::size_t len = IsHighSurrogate(inserted[take]) && take + 1 < inserted.size() ? 2 : 1;
        const std::u16string_view ch = inserted.substr(take, len);
        if (!HasAnsiForm(ch)) {
            break;
        }
        const std::size_t bytes = AnsiByteCount(ch);
        if (used + bytes > maxBytes) {
            break;
        }
        used += bytes;
        take += len;
    }
    if (take == 0) {
        return std::nullopt;
    }
    std::u16string text(head);
    text += inserted.substr(0, take);
    const std::size_t cursor = text.size();
    text += tail;
    return TLimitedText{std::move(text), cursor};
}
