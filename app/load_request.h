// The game's load of a poem source, shared by the window and the starts without one: the
// request it makes and how it takes the result.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/load/load_store.h"

#include <exception>

struct TEnvironment;
struct TSettings;

// Source (0 to 4) from the environment's program folder, through its Jet reader, with the
// settings' password and remote string.
TLoadRequest GameLoadRequest(int source, const TEnvironment& environment,
                             const TSettings& settings);

// Puts what the load gave into the store; gives the failure to pass on: the load's own, else
// one from taking its poems, else none.
std::exception_ptr TakeLoaded(TPoemStore& store, TLoadResult& result);
