// Text values as Jet 4 stores them: UCS-2 little-endian, optionally in the format's
// "Unicode compression" (starts with FF FE; single bytes are U+0001..U+00FF, a zero byte
// switches between single bytes and byte pairs).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <vector>

namespace jet {

// Bytes for a Text or Memo value. Plain UCS-2, except that a value starting with U+FEFF is
// written compressed (readers would take its first two bytes for the compression marker).
// Throws std::invalid_argument when such a value also holds a character the compressed form
// cannot carry (one whose low byte is zero).
std::vector<unsigned char> EncodeJetText(std::u16string_view text);

// Decodes plain or compressed bytes, as the readers do. An odd trailing byte is dropped.
std::u16string DecodeJetText(std::span<const unsigned char> bytes);

} // namespace jet
