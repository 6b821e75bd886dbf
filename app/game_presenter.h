// The texts the main screen shows for what a game did (code page 936): the session and the
// game answer with data, these turn it into the lines the player reads.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/feihualing_game.h"
#include "game/hint.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The score line with the given scores (in the order of the game's players): each team's,
// each player's, or the plain game's one or two.
std::string ScoreText(const TFeihualingGame& game, const std::vector<int32_t>& scores);
// The score line as the game stands.
std::string ScoreText(const TFeihualingGame& game);
// The score line after the player's accepted sentence: the plain game shows the player's
// score alone, also against the computer (its reply shows both).
std::string AcceptedScoreText(const TFeihualingGame& game, const TSaidSentence& said);
// The round line showing round `shown`, under 古法按位 with the place asked for next.
std::string RoundLineText(const TRule& rule, int32_t shown, int place);
// The message line of a refused line, with the sentence offered in its place if any.
std::string RefusalText(TAnswerVerdict verdict, const TRule& rule,
                        const std::optional<std::string>& offer);
// The message line that ends a game: `before` (what the turn said first), who left and why,
// who won, and the hints used.
std::string GameEndText(const TFeihualingGame& game, const TDropOut& drop,
                        const std::string& before);

// The three lines a new game starts with.
struct TStartTexts {
    std::string Score;
    std::string Prompt;
    std::string Message;
};
TStartTexts StartTexts(const TFeihualingGame& game);
