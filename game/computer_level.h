// How much of the store the computer knows: at 博学 every poem, at 熟读 the best known fifth,
// at 初学 the best known twentieth, ranked by fame (ties: the earlier poem first). A store
// whose poems carry no fame is known whole at every level.
#pragma once

#include "game/game_options.h"
#include "store/poem_record.h"

#include <cstdint>
#include <vector>

// True when some poem of the first `count` carries a fame value.
bool StoreHasFame(const TPoemArray& poems, int32_t count);

// How many of `count` poems the level knows (at least one of a non-empty store).
int32_t KnownPoemCount(int32_t count, TComputerLevel level);

// Per poem, 1 when the computer knows it. Empty when it knows every poem, so that the
// choice is then exactly the one over the whole store.
std::vector<uint8_t> KnownPoems(const TPoemArray& poems, int32_t count, TComputerLevel level);
