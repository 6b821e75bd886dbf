// RC4 stream cipher. Jet masks part of its header page with it; RC4 is its own inverse.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

namespace jet {

// XORs data in place with the RC4 key stream of key (key must not be empty).
void Rc4Apply(std::span<const unsigned char> key, std::span<unsigned char> data);

} // namespace jet
