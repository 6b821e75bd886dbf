// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/password_mask.h"

#include <cmath>
#include <cstdint>

namespace jet {

std::array<unsigned char, 4> PasswordMask(double creationDate) {
    std::array<unsigned char, 4> mask{};
    // A date that does not fit an int is junk from a damaged header: no mask then.
    if (!std::isfinite(creationDate) || creationDate < -2147483648.0 ||
        creationDate >= 2147483648.0) {
        return mask;
    }
    const auto whole = static_cast<uint32_t>(static_cast<int32_t>(std::floor(creationDate)));
    for (std::size_t i = 0; i < mask.size(); ++i) {
        mask[i] = static_cast<unsigned char>((whole >> (8 * i)) & 0xFFu);
    }
    return mask;
}

} // namespace jet
