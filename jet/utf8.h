// UTF-8 to UTF-16 for names given to the writer.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace jet {

// Throws std::invalid_argument on malformed UTF-8.
std::u16string Utf8ToUtf16(std::string_view utf8);

} // namespace jet
