// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/connection_string.h"

#include "store/db/db_error.h"
#include "store/text_trim.h"

namespace {

const char* const kBadFormat = "Format of the initialization string is not valid.";

// The value between open and close, a close inside it doubled.
std::string Enclosed(std::string_view value, char open, char close) {
    std::string out(1, open);
    for (char c : value) {
        if (c == close) {
            out += close;
        }
        out += c;
    }
    out += close;
    return out;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

TConnParams TConnParams::Parse(std::string_view text) {
    TConnParams result;
    size_t pos = 0;
    while (pos < text.size()) {
        // Key: up to '='.
        size_t eq = text.find_first_of("=;", pos);
        if (eq == std::string_view::npos || text[eq] == ';') {
            // A part without '=' is allowed only when blank ("a=1;;b=2", a trailing ';').
            size_t end = eq == std::string_view::npos ? text.size() : eq;
            if (!TrimWhiteSpace(text.substr(pos, end - pos)).empty()) {
                throw TDbError(kBadFormat);
            }
            pos = end + 1;
            continue;
        }
        std::string_view key = TrimWhiteSpace(text.substr(pos, eq - pos));
        if (key.empty()) {
            throw TDbError(kBadFormat);
        }
        pos = eq + 1;
        while (pos < text.size() && IsWhiteSpace(text[pos])) {
            ++pos;
        }
        std::string value;
        if (pos < text.size() && (text[pos] == '"' || text[pos] == '\'' || text[pos] == '{')) {
            const char open = text[pos];
            const char close = open == '{' ? '}' : open;
            ++pos;
            bool closed = false;
            while (pos < text.size()) {
                char c = text[pos];
                if (c == close) {
                    if (pos + 1 < text.size() && text[pos + 1] == close) {
                        value += close;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    closed = true;
                    break;
                }
                value += c;
                ++pos;
            }
            if (!closed) {
                throw TDbError(kBadFormat);
            }
            // Only blanks may follow a quoted value before the next ';'.
            size_t end = text.find(';', pos);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            if (!TrimWhiteSpace(text.substr(pos, end - pos)).empty()) {
                throw TDbError(kBadFormat);
            }
            pos = end + 1;
        } else {
            size_t end = text.find(';', pos);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            value = std::string(TrimWhiteSpace(text.substr(pos, end - pos)));
            pos = end + 1;
        }
        result.FItems.push_back(TConnParam{std::string(key), std::move(value)});
    }
    return result;
}

std::optional<std::string> TConnParams::Find(std::string_view key) const {
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
        if (EqualsNoCase(it->Key, key)) {
            return it->Value;
        }
    }
    return std::nullopt;
}

std::string QuoteConnValue(std::string_view value) {
    const bool needsQuotes =
        value.find_first_of(";\"'{") != std::string_view::npos ||
        (!value.empty() && (IsWhiteSpace(value.front()) || IsWhiteSpace(value.back())));
    return needsQuotes ? Enclosed(value, '"', '"') : std::string(value);
}

std::string OdbcConnValue(std::string_view value) {
    // A leading quote too: this layer reads 'x' and "x" as quoted values, the driver does not.
    const bool needsBraces =
        value.find_first_of(";{}=") != std::string_view::npos ||
        (!value.empty() && (IsWhiteSpace(value.front()) || IsWhiteSpace(value.back()) ||
                            value.front() == '"' || value.front() == '\''));
    return needsBraces ? Enclosed(value, '{', '}') : std::string(value);
}
