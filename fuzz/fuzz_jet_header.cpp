// Page 0 of an .mdb file from any bytes: a version of 3 or 4 and a password of at most
// 20 characters, or a plain error.
#include "jet/jet_header.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const TJetHeader header = ReadJetHeader(std::span<const unsigned char>(data, size));
        if ((header.JetVersion != 3 && header.JetVersion != 4) || header.Password.size() > 20) {
            std::abort();
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
