// The check a store image's character lists pass before the index reads them.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// True when the bytes [at, end) are exactly count sentence numbers as the index writes them
// (each the difference from the one before, the first from zero, in 7-bit groups lowest
// first, the high bit set on all but the last of at most five bytes, no group of zero last
// but in the single byte of a zero), strictly ascending and all below sentences. The lists
// of a whole store are checked in one pass over their bytes, without decoding them one by
// one.
bool PostingListAgrees(const uint8_t* at, const uint8_t* end, uint32_t count, uint32_t sentences);
