// Page 0 of an .mdb file from any bytes: a version of 3 or 4 and a password decoded from
// at most 40 bytes, or a plain error. (Access writes at most 20 characters; a damaged
// header may decode as compressed text of more, which then simply matches no password.)
// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jet_header.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const TJetHeader header = ReadJetHeader(std::span<const unsigned char>(data, size));
        if ((header.JetVersion != 3 && header.JetVersion != 4) || header.Password.size() > 40) {
            std::abort();
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
