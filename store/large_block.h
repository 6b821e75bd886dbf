// Memory for the store's growing buffers. A large block is mapped memory of its own: growing
// it remaps its pages instead of copying them (and faulting fresh ones in), whatever the heap's
// thresholds have become, and giving back capacity happens in place. Small blocks come from
// the heap.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// Gives a block of newBytes (more than 0) holding the first min(oldBytes, newBytes) bytes of
// block, which it replaces (block may be null with oldBytes 0). std::bad_alloc when there is
// no memory; block is then left as it was.
void* ResizeBlock(void* block, size_t oldBytes, size_t newBytes);

// Gives back a block of bytes made by ResizeBlock (null is ignored).
void FreeBlock(void* block, size_t bytes);
