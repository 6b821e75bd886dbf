// The keyword box's byte limit on any edit: the input is split into the text before and after
// the edit (UTF-16, any code units, unpaired surrogates included) and a limit of 0 to 3 bytes.
// What the box keeps fits the limit and survives the trip to code page 936.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view_rules/keyword_limit.h"
#include "store/text_cp936.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

std::u16string Units(const uint8_t* data, size_t size) {
    std::u16string out(size / 2, u'\0');
    std::memcpy(out.data(), data, out.size() * 2);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const size_t maxBytes = data[0] & 3u;
    const size_t split = data[1];
    data += 2;
    size -= 2;
    const size_t cut = std::min(size, split * 2);
    const std::u16string before = Units(data, cut);
    const std::u16string after = Units(data + cut, size - cut);

    const auto result = LimitAnsiEdit(before, after, maxBytes);
    const bool beforeFits =
        AnsiByteCount(before) <= maxBytes && AnsiToWide(WideToAnsi(before)) == before;
    if (!result) {
        return 0;
    }
    if (result->Cursor != std::u16string::npos && result->Cursor > result->Text.size()) {
        std::abort();
    }
    // From a box that was valid, an edit never leaves it over the limit or with a character
    // that has no code page 936 form.
    if (beforeFits && (AnsiByteCount(result->Text) > maxBytes ||
                       AnsiToWide(WideToAnsi(result->Text)) != result->Text)) {
        std::abort();
    }
    return 0;
}
