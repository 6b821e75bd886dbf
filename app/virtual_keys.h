// Qt key codes to the 16-bit virtual-key codes the key handlers speak.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

inline constexpr uint16_t VK_RETURN = 13;
inline constexpr uint16_t VK_F1 = 112;
inline constexpr uint16_t VK_F2 = 113;
inline constexpr uint16_t VK_F3 = 114;
inline constexpr uint16_t VK_F5 = 116;
inline constexpr uint16_t VK_T = 84;

// 0 for keys without a virtual-key code that matters here.
uint16_t VirtualKeyFromQt(int qtKey);
