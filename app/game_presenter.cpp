// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/game_presenter.h"

#include "game/answer_check.h"
#include "game/game_texts.h"

namespace {

std::string HintsUsed(const TFeihualingGame& game, std::string message) {
    if (game.Hints().Used() > 0) {
        message += HintsUsedText(game.Hints().Used());
    }
    return message;
}

} // namespace

std::string ScoreText(const TFeihualingGame& game, const std::vector<int32_t>& scores) {
    if (game.SeveralPlayers()) {
        std::vector<TPlayer> players = game.Players();
        for (size_t i = 0; i < players.size() && i < scores.size(); ++i) {
            players[i].Score = scores[i];
        }
        return game.Teams().empty() ? PlayerScoresText(players)
                                    : TeamScoresText(game.Teams(), players);
    }
    const int32_t user = scores.empty() ? 0 : scores.front();
    const int32_t computer = scores.size() > 1 ? scores.back() : 0;
    return game.VersusComputer() ? VersusScoreText(user, computer) : SingleScoreText(user);
}

std::string ScoreText(const TFeihualingGame& game) {
    std::vector<int32_t> scores;
    scores.reserve(game.Players().size());
    for (const TPlayer& player : game.Players()) {
        scores.push_back(player.Score);
    }
    return ScoreText(game, scores);
}

std::string AcceptedScoreText(const TFeihualingGame& game, const TSaidSentence& said) {
    if (game.SeveralPlayers()) {
        return ScoreText(game, said.Scores);
    }
    return SingleScoreText(said.Scores.empty() ? 0 : said.Scores.front());
}

std::string RoundLineText(const TRule& rule, int32_t shown, int place) {
    if (rule.KeywordMode && rule.Kind == TPlayKind::Place) {
        return PlaceRoundText(shown, place);
    }
    return RoundText(shown);
}

std::string RefusalText(TAnswerVerdict verdict, const TRule& rule,
                        const std::optional<std::string>& offer) {
    std::string message = VerdictMessage(verdict, rule);
    if (offer) {
        message += OfferText(*offer);
    }
    return message;
}

std::string GameEndText(const TFeihualingGame& game, const TDropOut& drop,
                        const std::string& before) {
    if (game.SeveralPlayers()) {
        const std::string winner =
            game.Teams().empty() ? WinnerText(game.Players(), drop.Winner)
                                 : TeamWinnerText(game.Teams(), game.Players(), drop.WinnerTeam);
        return HintsUsed(
            game,
            before + DropOutText(PlayerName(game.Players()[drop.Player]), drop.Reason) + winner);
    }
    const std::string gaveUp =
        GiveUpText(game.VersusComputer(), game.UserScore(), game.ComputerScore());
    switch (drop.Reason) {
    case TEndReason::ComputerOut:
        return HintsUsed(game, before + ComputerOutText());
    case TEndReason::GaveUp:
        break;
    case TEndReason::TimeUp:
        return HintsUsed(game, TimeUpText() + gaveUp);
    }
    return HintsUsed(game, gaveUp);
}

TStartTexts StartTexts(const TFeihualingGame& game) {
    if (game.SeveralPlayers()) {
        const std::string first = PlayerName(game.Players()[static_cast<size_t>(game.Turn())]);
        return {ScoreText(game), TurnOfText(first), PlayersStartText(first)};
    }
    const bool versus = game.VersusComputer();
    return {versus ? VersusScoreText(0, 0) : SingleScoreText(0), PromptText(versus),
            StartMessageText(versus)};
}
