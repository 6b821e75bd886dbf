// The database password on page 0 is XOR-ed with the low four bytes (little-endian) of the
// integer part of the creation date, repeated.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

namespace jet {

std::array<unsigned char, 4> PasswordMask(double creationDate);

} // namespace jet
