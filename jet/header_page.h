// Builds page 0 (the database definition page) of a new Jet 4 file.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>

namespace jet {

// Fills page (one whole page) with the header Access writes: engine name, Jet 4 format,
// creation date and the masked password (empty = none); the database key stays 0, so the
// other pages are not encoded. Throws std::invalid_argument for a password longer than
// 20 characters or holding a NUL.
void BuildHeaderPage(std::span<unsigned char> page, double creationDate,
                     std::u16string_view password);

// Today as Access stores dates: days since 1899-12-30, the time as the fraction.
double OleDateNow();

} // namespace jet
