// How much of the store the computer knows: at 博学 every poem, at 熟读 the best known fifth,
// at 初学 the best known twentieth, ranked by fame (ties: the earlier poem first). A store
// whose poems carry no fame is known whole at every level.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/game_options.h"
#include "store/poem_store.h"

#include <cstdint>
#include <vector>

// How many of `count` poems the level knows (at least one of a non-empty store).
int32_t KnownPoemCount(int32_t count, TComputerLevel level);

// Per poem, 1 when the computer knows it. Empty when it knows every poem (博学, or a source
// without fame values), so that the choice is then exactly the one over the whole store.
std::vector<uint8_t> KnownPoems(const TPoemStore& store, TComputerLevel level);
