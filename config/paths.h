// The directory of the running executable, where the program finds its data files.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Full path of the running executable's directory, symbolic links resolved, with a trailing
// separator (UTF-8); empty when the system does not tell.
std::string ExecutableDir();
