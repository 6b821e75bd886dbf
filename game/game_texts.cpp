// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_texts.h"

#include "store/text_cp936.h"

// Builds the texts for scores, turns, hints and endings, mostly by joining fixed pieces with the
// values given. Non-ASCII literals are written in UTF-8 and pass through Utf8ToAnsi, while names,
// titles and sentences from the caller are joined as they come and so must already be in code page
// 936. No state is kept between calls. The longer texts rest on the shorter ones: score and winner
// lines take their names from PlayerName and TeamName, and the rule and round lines extend
// RuleText and RoundText.
std::string SingleScoreText(int32_t userScore) {
    return Utf8ToAnsi("得分: ") + std::to_string(userScore);
}

std::string VersusScoreText(int32_t userScore, int32_t computerScore) {
    return Utf8ToAnsi("你:") + std::to_string(userScore) + Utf8ToAnsi("  电脑:") +
           std::to_string(computerScore);
}

std::string RoundText(int32_t round) {
    return Utf8ToAnsi("第 ") + std::to_string(round) + Utf8ToAnsi(" 回合");
}

std::string ComputerReference(const std::string& title, const std::string& author) {
    return Utf8ToAnsi("《") + title + Utf8ToAnsi("》") + author;
}

std::vector<std::string> HistoryLines(const std::string& speaker, const std::string& sentence,
                                      const std::string& reference) {
    // The result has three lines with a reference and two without.
    std::vector<std::string> lines{speaker + ": " + sentence};
    if (!reference.empty()) {
        lines.push_back(Utf8ToAnsi("  ——") + reference);
    }
    // The empty last line sets this entry apart from the next one in the history.
    lines.emplace_back();
    return lines;
}

std::string RuleText(bool keywordMode, const std::string& keyword, const std::string& theme) {
    // Only the value that belongs to the mode is read; the other may hold anything.
    return keywordMode ? Utf8ToAnsi("关键字：") + keyword : Utf8ToAnsi("主题：") + theme;
}

std::string GiveUpText(bool versusComputer, int32_t userScore, int32_t computerScore) {
    if (versusComputer) {
        return Utf8ToAnsi("你认输了，电脑获胜！比分: ") + std::to_string(userScore) + " : " +
               std::to_string(computerScore);
    }
    // The single player's text leaves computerScore out.
    return Utf8ToAnsi("您一共想出了 ") + std::to_string(userScore) + Utf8ToAnsi(" 句诗句，真棒！");
}

std::string UserSpeaker() {
    return Utf8ToAnsi("用户");
}
std::string ComputerSpeaker() {
    return Utf8ToAnsi("电脑");
}
std::string AcceptedText() {
    return Utf8ToAnsi("妙哉！正确！");
}
std::string ComputerRepliedText() {
    return Utf8ToAnsi("电脑已回复，轮到你了！");
}
std::string ComputerOutText() {
    return Utf8ToAnsi("电脑已无相关诗句，你赢了！");
}

std::string ModeText(bool versusComputer) {
    return Utf8ToAnsi(versusComputer ? "模式：人机大战" : "模式：单人练习");
}

std::string PromptText(bool versusComputer) {
    return Utf8ToAnsi(versusComputer ? "轮到你了，请输入诗句：" : "请输入诗句：");
}

std::string StartMessageText(bool versusComputer) {
    return Utf8ToAnsi(versusComputer ? "人机大战开始，你先来！" : "请开始输入诗句吧！");
}

std::string HintSourceText(const std::string& title, const std::string& author) {
    return Utf8ToAnsi("提示：出自《") + title + Utf8ToAnsi("》") + author;
}

std::string HintMaskText(const std::string& masked) {
    return Utf8ToAnsi("提示：") + masked;
}

std::string HintWholeText(const std::string& sentence) {
    return Utf8ToAnsi("提示：") + sentence + Utf8ToAnsi("（照此作答不计分）");
}

std::string HintNoneText() {
    return Utf8ToAnsi("提示：已无合适的诗句");
}

std::string HintText(const THintStep& step) {
    switch (step.Kind) {
    case THintKind::Source:
        return HintSourceText(step.Title, step.Author);
    case THintKind::Mask:
        return HintMaskText(step.Text);
    case THintKind::Whole:
        return HintWholeText(step.Text);
    case THintKind::None:
        // Leaves the switch, so that None shares the return below, which also gives every path a
        // result.
        break;
    }
    return HintNoneText();
}

std::string GivenAwayText() {
    return Utf8ToAnsi("此句由提示给出，不计分。");
}

std::string GivenAwayPrefix() {
    // Ends in a semicolon because the next message is joined straight on.
    return Utf8ToAnsi("提示之句不计分；");
}

std::string HintsUsedText(int32_t hints) {
    return Utf8ToAnsi("（用了 ") + std::to_string(hints) + Utf8ToAnsi(" 次提示）");
}

std::string OfferText(const std::string& sentence) {
    return Utf8ToAnsi("是不是：") + sentence + Utf8ToAnsi("？");
}

std::string TurnOfText(const std::string& name) {
    return Utf8ToAnsi("轮到 ") + name + Utf8ToAnsi(" 了");
}

std::string PlayersStartText(const std::string& first) {
    return Utf8ToAnsi("轮流对诗开始，") + first + Utf8ToAnsi("先来！");
}

std::string PlayerScoresText(const std::vector<TPlayer>& players) {
    std::string text;
    for (const TPlayer& player : players) {
        // A separator goes before each player but the first: 用户:3  电脑:2. The test is reliable
        // because each entry adds at least its colon. No players give an empty text.
        if (!text.empty()) {
            text += "  ";
        }
        // Who dropped out is said on the message line; the score line has room for scores.
        text += PlayerName(player) + ":" + std::to_string(player.Score);
    }
    return text;
}

std::string DropOutText(const std::string& name, TEndReason reason) {
    switch (reason) {
    case TEndReason::TimeUp:
        return Utf8ToAnsi("时间到！") + name + Utf8ToAnsi(" 出局。");
    // The reason is named for the computer but serves any player here: the name given is the one
    // put out for want of a sentence.
    case TEndReason::ComputerOut:
        return name + Utf8ToAnsi(" 已无相关诗句，出局。");
    case TEndReason::GaveUp:
        // Giving up takes the return after the switch.
        break;
    }
    return name + Utf8ToAnsi(" 认输，出局。");
}

std::string WinnerText(const std::vector<TPlayer>& players, int winner) {
    std::string text =
        winner >= 0 ? PlayerName(players[static_cast<size_t>(winner)]) + Utf8ToAnsi(" 获胜！")
                    : Utf8ToAnsi("无人胜出。");
    std::string scores;
    for (const TPlayer& player : players) {
        // Every player is listed in the order of the vector, not by score. Scores of 5 and 3 with
        // winner 0 give: 用户 获胜！比分：用户 5，电脑 3.
        scores += (scores.empty() ? "" : Utf8ToAnsi("，")) + PlayerName(player) + " " +
                  std::to_string(player.Score);
    }
    return text + Utf8ToAnsi("比分：") + scores;
}

std::string DefaultTeamName(int team) {
    // Team 0 is 甲队; any other number gives 乙队.
    return Utf8ToAnsi(team == 0 ? "甲队" : "乙队");
}

std::string PlayerName(const TPlayer& player) {
    // A given name comes first, for the computer's player too; the Computer flag matters only when
    // the name is empty.
    if (!player.Name.empty()) {
        return player.Name;
    }
    return player.Computer ? ComputerSpeaker() : UserSpeaker();
}

std::string TeamName(const TTeam& team) {
    if (!team.Name.empty()) {
        return team.Name;
    }
    // A negative Side marks the computer's side and must be tested before DefaultTeamName, which
    // would call it 乙队.
    return team.Side < 0 ? ComputerSpeaker() : DefaultTeamName(team.Side);
}

std::string TeamScoresText(const std::vector<TTeam>& teams, const std::vector<TPlayer>& players) {
    std::string text;
    for (size_t t = 0; t < teams.size(); ++t) {
        int32_t score = 0;
        // Members holds indices into players, so both lists must come from the same game. The
        // total is summed anew on each call: members 0 and 2 with scores 3, 1, 2 give 5.
        for (int member : teams[t].Members) {
            score += players[static_cast<size_t>(member)].Score;
        }
        // A team without members is still shown, with 0.
        text += (text.empty() ? "" : "  ") + TeamName(teams[t]) + ":" + std::to_string(score);
    }
    return text;
}

std::string TeamWinnerText(const std::vector<TTeam>& teams, const std::vector<TPlayer>& players,
                           int winner) {
    // Here winner is an index into teams, not into players and not a Side; negative again means
    // that nobody won.
    std::string text = winner >= 0
                           ? TeamName(teams[static_cast<size_t>(winner)]) + Utf8ToAnsi(" 获胜！")
                           : Utf8ToAnsi("无人胜出。");
    std::string scores;
    for (size_t t = 0; t < teams.size(); ++t) {
        int32_t score = 0;
        for (int member : teams[t].Members) {
            score += players[static_cast<size_t>(member)].Score;
        }
        // The same sum as in TeamScoresText, so the end line agrees with the score line for the
        // same lists.
        scores += (scores.empty() ? "" : Utf8ToAnsi("，")) + TeamName(teams[t]) + " " +
                  std::to_string(score);
    }
    return text + Utf8ToAnsi("比分：") + scores;
}

std::string PlaceRoundText(int32_t round, int place) {
    return RoundText(round) + Utf8ToAnsi(" · 第 ") + std::to_string(place) + Utf8ToAnsi(" 字");
}

std::string PlayRuleText(const TRule& rule) {
    // Tested before Kind, so a theme rule shows no play kind whatever Kind holds.
    if (!rule.KeywordMode) {
        return RuleText(false, rule.Keyword, rule.Theme);
    }
    switch (rule.Kind) {
    case TPlayKind::Place:
        return RuleText(true, rule.Keyword, rule.Theme) + Utf8ToAnsi("（古法按位）");
    case TPlayKind::TwoKeywords:
        // The one kind that shows SecondKeyword; RuleText knows only the first.
        return RuleText(true, rule.Keyword, rule.Theme) + Utf8ToAnsi("、") + rule.SecondKeyword +
               Utf8ToAnsi("（双字）");
    case TPlayKind::Plain:
        break;
    }
    return RuleText(true, rule.Keyword, rule.Theme);
}
