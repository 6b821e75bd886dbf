// One scratch file per fuzzing process for readers that take a path.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Writes the bytes to this process's scratch file (replacing what it held) and returns its
// path. The file is removed when the process exits normally.
const std::string& WriteScratchFile(const uint8_t* data, size_t size);
