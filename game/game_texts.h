// The texts that turns, starts and ends of games put on the screen (code page 936).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/hint.h"
#include "game/player.h"
#include "game/sentence_tests.h"

#include <cstdint>
#include <string>
#include <vector>

std::string SingleScoreText(int32_t userScore);                        // 得分: n
std::string VersusScoreText(int32_t userScore, int32_t computerScore); // 你:n  电脑:m
std::string RoundText(int32_t round);                                  // 第 n 回合
std::string ComputerReference(const std::string& title, const std::string& author);
// The lines one sentence adds to the history box.
std::vector<std::string> HistoryLines(const std::string& speaker, const std::string& sentence,
                                      const std::string& reference);
std::string RuleText(bool keywordMode, const std::string& keyword, const std::string& theme);
std::string GiveUpText(bool versusComputer, int32_t userScore, int32_t computerScore);

// Fixed texts.
std::string UserSpeaker();     // 用户
std::string ComputerSpeaker(); // 电脑
std::string AcceptedText();    // 妙哉！正确！
std::string ComputerRepliedText();
std::string ComputerOutText();
std::string ModeText(bool versusComputer);
std::string PromptText(bool versusComputer);
std::string StartMessageText(bool versusComputer);

// The hint's steps and what follows from them.
std::string HintSourceText(const std::string& title, const std::string& author); // 提示：出自《t》a
std::string HintMaskText(const std::string& masked); // 提示：床□□月□
std::string HintWholeText(const std::string& sentence);
std::string HintNoneText();
// The message of a hint step: one of the four above.
std::string HintText(const THintStep& step);
// The message of a turn whose sentence the hint gave away, in place of AcceptedText, or
// put before the computer's message.
std::string GivenAwayText();
std::string GivenAwayPrefix();
// Put after the message that ends a game in which hints were used.
std::string HintsUsedText(int32_t hints);

// After a refusal for a line not in the store: the stored sentence the player may have meant.
std::string OfferText(const std::string& sentence); // 是不是：X？

// Several players at one machine.
std::string TurnOfText(const std::string& name);        // 轮到 李明 了
std::string PlayersStartText(const std::string& first); // 轮流对诗开始，李明先来！
// Each player's score.
std::string PlayerScoresText(const std::vector<TPlayer>& players);
// Put before the next message when a player leaves.
std::string DropOutText(const std::string& name, TEndReason reason);
// The end line: who won (or that nobody is left) and every score.
std::string WinnerText(const std::vector<TPlayer>& players, int winner);

// Teams.
std::string DefaultTeamName(int team); // 甲队, 乙队
// The name a player or a team goes by: the one given, else 用户 or 电脑 for a player, and
// 甲队, 乙队 or (the computer's side) 电脑 for a team.
std::string PlayerName(const TPlayer& player);
std::string TeamName(const TTeam& team);
// Each team's score: 甲队:3  乙队:2
std::string TeamScoresText(const std::vector<TTeam>& teams, const std::vector<TPlayer>& players);
// The end line of a team game: 甲队 获胜！比分：甲队 5，乙队 3
std::string TeamWinnerText(const std::vector<TTeam>& teams, const std::vector<TPlayer>& players,
                           int winner);

// 古法按位: the round line with the place asked for next: 第 5 回合 · 第 3 字
std::string PlaceRoundText(int32_t round, int place);
// The rule line under a play kind: 关键字：花（古法按位）, 关键字：花、月（双字）; the plain
// kind and the themes as RuleText.
std::string PlayRuleText(const TRule& rule);
