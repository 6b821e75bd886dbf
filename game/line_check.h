// Checking lines against a loaded body of poems without a game, as a teacher checks a
// contest's list: no keyword or theme rule and nothing said before, so a line is asked only
// whether it is a sentence of the poems (or, with 异文, a reading of one) and whose.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/answer_check.h"
#include "game/game_options.h"
#include "store/poem_store.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

struct TLineCheck {
    TAnswerVerdict Verdict = TAnswerVerdict::Empty;
    // When accepted: the poem's reference as the history shows it (code page 936).
    std::string Reference;
};

// One line (UTF-8, as typed) with the options that bear on a line: traditional input and
// readings. Trimmed as the game trims what is typed.
TLineCheck CheckLine(const TPoemStore& store, const TGameOptions& options,
                     std::string_view utf8Line);

struct TLineCheckCounts {
    size_t Lines = 0;
    size_t Refused = 0;
};

// Reads UTF-8 lines from in (a line ending of CR LF and a byte order mark at the start are
// not part of a line) and writes, per line, one UTF-8 line to out: the line as given (a tab
// in it written as a space, so the columns stay three), a tab, "ok" or the game's refusal,
// and for an accepted line a tab and its reference.
TLineCheckCounts CheckLines(const TPoemStore& store, const TGameOptions& options, std::istream& in,
                            std::ostream& out);
