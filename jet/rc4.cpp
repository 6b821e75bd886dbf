// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/rc4.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace jet {

void Rc4Apply(std::span<const unsigned char> key, std::span<unsigned char> data) {
    if (key.empty()) {
        throw std::invalid_argument("RC4 key is empty");
    }
    std::array<unsigned char, 256> s{};
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<unsigned char>(i);
    }
    std::size_t j = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        j = (j + s[i] + key[i % key.size()]) & 0xFFu;
        std::swap(s[i], s[j]);
    }
    std::size_t a = 0;
    std::size_t b = 0;
    for (unsigned char& byte : data) {
        a = (a + 1) & 0xFFu;
        b = (b + s[a]) & 0xFFu;
        std::swap(s[a], s[b]);
        byte = static_cast<unsigned char>(byte ^ s[(s[a] + s[b]) & 0xFFu]);
    }
}

} // namespace jet
