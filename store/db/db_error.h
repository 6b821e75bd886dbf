// The one error type of the database layer. Its message is the layer's own text (UTF-8);
// it never holds a connection string or a password.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

class TDbError : public std::runtime_error {
  public:
    explicit TDbError(const std::string& message) : std::runtime_error(message) {}
};
