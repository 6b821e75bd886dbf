// The flows of a run without a window: choosing a rule, starting and restarting games, the
// keyword's form, the countdown held by dialogs and loads, and every step's result as data.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_session.h"
#include "game/game_texts.h"
#include "tests/game/game_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class SessionTest : public testing::Test {
  protected:
    void SetUp() override {
        // The moon's sentences, and 乾 as simplified text uses it.
        TPoemArray poems = MoonPoems();
        poems.push_back(MakePoem("登岳阳楼", "杜甫", "唐", "吴楚东南坼，乾坤日夜浮。"));
        store.Assign(std::move(poems));
        session.Begin(TGameOptions{});
    }
    // Confirms the keyword dialog with the text and starts when it holds a rule, as the
    // window does (also after Cancel).
    TKeywordChoice Keyword(const char* typedUtf8) {
        const TKeywordChoice choice = session.ChooseKeyword(typedUtf8);
        if (session.KeywordReady()) {
            session.Start();
        }
        return choice;
    }
    TTurnResult Say(const char* utf8) { return session.Submit(G(utf8)); }

    TPoemStore store;
    int64_t now = 5'000'000;
    // The computer takes the first sentence still free, in store order.
    TGameSession session{store,
                         TSessionDeps{[this] { return now; }, [](size_t) { return size_t{0}; }}};
};

TEST_F(SessionTest, NoGameRunsUntilARuleIsChosenAndCancelKeepsTheRuleInForce) {
    EXPECT_FALSE(session.Game().Playing());
    EXPECT_FALSE(session.RuleReady());
    EXPECT_EQ(session.RestartQuestion(), TRuleQuestion::Keyword);

    // An empty answer changes nothing and starts nothing.
    EXPECT_EQ(Keyword(" \t"), TKeywordChoice::Empty);
    EXPECT_FALSE(session.Game().Playing());
    EXPECT_TRUE(session.Setup().FKeyword.empty());

    EXPECT_EQ(Keyword(" 月 "), TKeywordChoice::Accepted);
    EXPECT_TRUE(session.Game().Playing());
    EXPECT_EQ(session.Game().Rule().Keyword, G("月"));
    EXPECT_EQ(session.RestartQuestion(), TRuleQuestion::None);
    ASSERT_TRUE(Say("床前明月光").Accepted());

    // Cancel: the keyword in force starts a new game with it; nothing said is kept.
    ASSERT_TRUE(session.KeywordReady());
    session.Start();
    EXPECT_EQ(session.Game().Round(), 0);
    EXPECT_FALSE(session.Game().Used().Contains(G("床前明月光")));

    // A theme replaces the keyword and the rule; the next game is judged by the theme.
    session.ChooseTheme(G("月亮（月亮、思乡）"));
    EXPECT_TRUE(session.Setup().FKeyword.empty());
    EXPECT_TRUE(session.ThemeReady());
    EXPECT_FALSE(session.KeywordReady());
    EXPECT_EQ(session.Game().Rule().Keyword, G("月")); // the game in play keeps its rule
    session.Start();
    EXPECT_FALSE(session.Game().Rule().KeywordMode);
    EXPECT_EQ(Say("疑是地上霜").Verdict, TAnswerVerdict::OffTheme);
}

TEST_F(SessionTest, RestartAsksForWhatTheSetupLacks) {
    const struct {
        bool keywordMode;
        const char* keyword;
        const char* theme;
        TPlayKind kind;
        TRuleQuestion question;
        bool askAgainAfterSwitch;
    } cases[] = {
        {true, "", "", TPlayKind::Plain, TRuleQuestion::Keyword, false},
        {true, "花", "", TPlayKind::Plain, TRuleQuestion::None, false},
        {true, "花", "", TPlayKind::Place, TRuleQuestion::None, false},
        // A keyword kept from another 玩法 is asked again.
        {true, "花", "", TPlayKind::TwoKeywords, TRuleQuestion::Keyword, true},
        {true, "花月", "", TPlayKind::Plain, TRuleQuestion::Keyword, true},
        {true, "花月", "", TPlayKind::TwoKeywords, TRuleQuestion::None, false},
        {false, "", "", TPlayKind::Plain, TRuleQuestion::Theme, false},
        {false, "", "酒（酒、饮酒）", TPlayKind::TwoKeywords, TRuleQuestion::None, false},
    };
    for (const auto& c : cases) {
        TGameSetup& setup = session.Setup();
        setup.FKeywordMode = c.keywordMode;
        setup.FKeyword = G(c.keyword);
        setup.FTheme = G(c.theme);
        setup.FOptions.PlayKind = c.kind;
        const std::string what = std::string(c.keyword) + c.theme;
        EXPECT_EQ(session.RestartQuestion(), c.question) << what;
        EXPECT_EQ(session.RuleReady(), c.question == TRuleQuestion::None) << what;
        EXPECT_EQ(session.KeywordToAskAgain(), c.askAgainAfterSwitch) << what;
    }
}

TEST_F(SessionTest, TheKeywordIsPlayedInTheFormTheOptionsAndPoemsAskFor) {
    const struct {
        bool traditional;
        TPlayKind kind;
        const char* typed;
        TKeywordChoice choice;
        const char* keyword; // the keyword in force afterwards
    } cases[] = {
        {true, TPlayKind::Plain, "風", TKeywordChoice::Accepted, "风"},
        {false, TPlayKind::Plain, "風", TKeywordChoice::Accepted, "風"},
        // 乾 is in the poems as it is: kept.
        {true, TPlayKind::Plain, "乾", TKeywordChoice::Accepted, "乾"},
        // 双字: each character on its own, white space of any width trimmed at the ends.
        {true, TPlayKind::TwoKeywords, "\u3000月風 ", TKeywordChoice::Accepted, "月风"},
        {true, TPlayKind::TwoKeywords, "花 月", TKeywordChoice::Accepted, "花月"},
        {true, TPlayKind::TwoKeywords, "花花", TKeywordChoice::NotTwoDistinct, "花月"},
        {true, TPlayKind::TwoKeywords, "花", TKeywordChoice::NotTwoDistinct, "花月"},
        {true, TPlayKind::Place, "花", TKeywordChoice::Accepted, "花"},
    };
    for (const auto& c : cases) {
        session.Setup().FOptions.TraditionalInput = c.traditional;
        session.Setup().FOptions.PlayKind = c.kind;
        EXPECT_EQ(session.ChooseKeyword(c.typed), c.choice) << c.typed;
        EXPECT_EQ(session.Setup().FKeyword, G(c.keyword)) << c.typed;
        EXPECT_TRUE(session.Setup().FKeywordMode) << c.typed;
    }
}

TEST_F(SessionTest, DialogTimeIsKeptOffTheClock) {
    session.Setup().FOptions.TurnTimeLimitSeconds = 10;
    ASSERT_EQ(Keyword("月"), TKeywordChoice::Accepted);
    now += 3'000;
    EXPECT_FALSE(session.Tick().Played);
    EXPECT_EQ(session.Game().Countdown().SecondsLeft(), 7);

    // A dialog opened some time after that tick and is first seen now: all the time since
    // the tick is given back, however long it stays open.
    now += 900;
    session.DialogOpened();
    now += 60'000;
    session.DialogOpened();
    EXPECT_EQ(session.Game().Countdown().SecondsLeft(), 7);
    session.DialogClosed();
    EXPECT_EQ(session.Game().Countdown().SecondsLeft(), 7);

    // A load holds it too, from when it begins.
    now += 1'000;
    ASSERT_TRUE(session.HoldCountdown());
    now += 30'000;
    session.ReleaseCountdown();
    EXPECT_EQ(session.Game().Countdown().SecondsLeft(), 6);

    now += 6'000;
    const TTurnResult out = session.Tick();
    ASSERT_TRUE(out.GameOver());
    EXPECT_EQ(out.DropOuts.back().Reason, TEndReason::TimeUp);
    // Nothing to hold once no turn is timed.
    EXPECT_FALSE(session.HoldCountdown());
}

TEST_F(SessionTest, EverySentenceComesWithItsRoundAndTheScores) {
    session.Setup().FVersusComputer = true;
    ASSERT_EQ(Keyword("月"), TKeywordChoice::Accepted);
    const TTurnResult first = Say("月落乌啼霜满天");
    ASSERT_TRUE(first.Accepted());
    EXPECT_EQ(first.Said.Round, 1);
    EXPECT_EQ(first.Said.Scores, (std::vector<int32_t>{1, 0}));
    ASSERT_EQ(first.Replies.size(), 1u);
    EXPECT_EQ(first.Replies[0].Sentence, G("床前明月光"));
    EXPECT_EQ(first.Replies[0].Round, 2);
    EXPECT_EQ(first.Replies[0].Scores, (std::vector<int32_t>{1, 1}));

    // A sentence the hint gave away counts a round but no point.
    const std::optional<THintStep> source = session.Hint();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->Kind, THintKind::Source);
    EXPECT_EQ(source->Title, G("静夜思"));
    EXPECT_EQ(session.Hint()->Kind, THintKind::Mask);
    const std::optional<THintStep> whole = session.Hint();
    EXPECT_EQ(whole->Kind, THintKind::Whole);
    EXPECT_EQ(whole->Text, G("举头望明月"));
    const TTurnResult given = Say("举头望明月");
    ASSERT_TRUE(given.GivenAway);
    EXPECT_EQ(given.Said.Round, 3);
    EXPECT_EQ(given.Said.Scores, (std::vector<int32_t>{1, 1}));
    ASSERT_EQ(given.Replies.size(), 1u);
    EXPECT_EQ(given.Replies[0].Scores, (std::vector<int32_t>{1, 2}));

    // Giving up ends the game; nothing runs until the next start.
    EXPECT_TRUE(session.GiveUp().GameOver());
    EXPECT_FALSE(session.Hint());
    EXPECT_FALSE(session.Submit(G("举杯邀明月")).Played);
}

TEST_F(SessionTest, PlayersTeamsAndPlayKindsComeFromTheSetup) {
    TGameOptions& options = session.Setup().FOptions;
    options.PlayerNames = {G("李明"), G("王芳"), "", G("张伟")};
    options.Teams = true;
    options.PlayerTeams = {0, 1, 0, 0};
    options.PlayKind = TPlayKind::Place;
    ASSERT_EQ(Keyword("月"), TKeywordChoice::Accepted);

    const TFeihualingGame& game = session.Game();
    ASSERT_EQ(game.Players().size(), 3u);
    EXPECT_EQ(game.Players()[2].Name, G("张伟"));
    ASSERT_EQ(game.Teams().size(), 2u);
    EXPECT_EQ(game.Teams()[0].Members, (std::vector<int>{0, 2}));
    EXPECT_EQ(game.Rule().Kind, TPlayKind::Place);

    // 古法按位: the first line has the keyword first, the next in the second place.
    const TTurnResult r = Say("月落乌啼霜满天");
    ASSERT_TRUE(r.Accepted());
    EXPECT_EQ(r.Said.Place, 1);
    EXPECT_EQ(r.Said.NextPlace, 2);
    EXPECT_EQ(r.Said.Scores, (std::vector<int32_t>{1, 0, 0}));
    EXPECT_EQ(game.Turn(), 1); // the other team's player
    EXPECT_EQ(Say("举头望明月").Verdict, TAnswerVerdict::WrongPlace);

    // A room's game is alone at the machine and untimed whatever the options say.
    options.TurnTimeLimitSeconds = 30;
    session.StartRoomGame(TRule{true, G("月"), ""});
    EXPECT_FALSE(game.SeveralPlayers());
    EXPECT_FALSE(game.Countdown().Running());
    session.CountSaid(G("床前明月光"));
    EXPECT_EQ(session.Check(G("床前明月光")), TAnswerVerdict::AlreadySaid);
}

} // namespace
