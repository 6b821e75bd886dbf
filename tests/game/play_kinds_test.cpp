// 古法按位 and 双字 against lines, the place moving on with every accepted line (the
// computer's too), and two teams taking turns.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/answer_check.h"
#include "game/feihualing_game.h"
#include "game/fitting_chars.h"
#include "game/game_texts.h"
#include "game/hint.h"
#include "game/options_values.h"
#include "game/reply_pool.h"
#include "tests/game/game_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 花 at every place from 1 to 7, some places twice, and 花 with 月.
TPoemArray FlowerPoems() {
    return {
        MakePoem("月下独酌", "李白", "唐", "花间一壶酒，独酌无相亲。举杯邀明月，对影成三人。"),
        MakePoem("江南逢李龟年", "杜甫", "唐", "正是江南好风景，落花时节又逢君。"),
        MakePoem("春望", "杜甫", "唐", "国破山河在，城春草木深。感时花溅泪，恨别鸟惊心。"),
        MakePoem("鸟鸣涧", "王维", "唐", "人闲桂花落，夜静春山空。月出惊山鸟，时鸣春涧中。"),
        MakePoem("江畔独步寻花", "杜甫", "唐", "黄四娘家花满蹊，千朵万朵压枝低。"),
        MakePoem("白雪歌送武判官归京", "岑参", "唐", "忽如一夜春风来，千树万树梨花开。"),
        MakePoem("寒食", "韩翃", "唐", "春城无处不飞花，寒食东风御柳斜。"),
        MakePoem("虞美人", "李煜", "南唐", "春花秋月何时了，往事知多少。"),
        MakePoem("春晓", "孟浩然", "唐", "春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。"),
    };
}

TRule PlaceRule(const char* keyword, int place) {
    TRule rule = MakeRule(true, G(keyword), "", TPlayKind::Place);
    rule.Place = place;
    return rule;
}

TRule TwoRule(const char* keywords) {
    return MakeRule(true, G(keywords), "", TPlayKind::TwoKeywords);
}

TEST(PlayKindRules, LinesAgainstEachKind) {
    TPoemStore store;
    store.Assign(FlowerPoems());
    const struct {
        TRule rule;
        const char* line;
        TAnswerVerdict verdict;
    } cases[] = {
        {PlaceRule("花", 1), "花间一壶酒", TAnswerVerdict::Accepted},
        {PlaceRule("花", 1), "落花时节又逢君", TAnswerVerdict::WrongPlace},
        {PlaceRule("花", 2), "落花时节又逢君", TAnswerVerdict::Accepted},
        {PlaceRule("花", 2), "春花秋月何时了", TAnswerVerdict::Accepted},
        {PlaceRule("花", 3), "感时花溅泪", TAnswerVerdict::Accepted},
        {PlaceRule("花", 3), "春花秋月何时了", TAnswerVerdict::WrongPlace},
        {PlaceRule("花", 4), "人闲桂花落", TAnswerVerdict::Accepted},
        {PlaceRule("花", 5), "黄四娘家花满蹊", TAnswerVerdict::Accepted},
        {PlaceRule("花", 6), "千树万树梨花开", TAnswerVerdict::Accepted},
        // A five-character line has no 6th or 7th character.
        {PlaceRule("花", 6), "花间一壶酒", TAnswerVerdict::WrongPlace},
        {PlaceRule("花", 7), "人闲桂花落", TAnswerVerdict::WrongPlace},
        {PlaceRule("花", 7), "春城无处不飞花", TAnswerVerdict::Accepted},
        {PlaceRule("花", 7), "举杯邀明月", TAnswerVerdict::WrongPlace},
        // The place is tested before the store, as the keyword is.
        {PlaceRule("花", 1), "花开堪折直须折", TAnswerVerdict::NotInStore},
        {PlaceRule("花", 1), "", TAnswerVerdict::Empty},
        {TwoRule("花月"), "春花秋月何时了", TAnswerVerdict::Accepted},
        {TwoRule("月花"), "春花秋月何时了", TAnswerVerdict::Accepted},
        {TwoRule("花月"), "花间一壶酒", TAnswerVerdict::MissingKeywords},
        {TwoRule("花月"), "举杯邀明月", TAnswerVerdict::MissingKeywords},
        {TwoRule("花月"), "花好月圆人长久", TAnswerVerdict::NotInStore},
        {MakeRule(true, G("花"), "", TPlayKind::Plain), "春城无处不飞花", TAnswerVerdict::Accepted},
        {MakeRule(true, G("花"), "", TPlayKind::Plain), "举杯邀明月",
         TAnswerVerdict::MissingKeyword},
        // The kind applies to the keyword rule only; a theme stays a theme.
        {MakeRule(false, "", G("春天（春天、花草）"), TPlayKind::Place), "春城无处不飞花",
         TAnswerVerdict::Accepted},
    };
    for (const auto& c : cases) {
        const std::string line = G(c.line);
        EXPECT_EQ(
            CheckAnswerRules(line, c.rule, nullptr, store.Poems(), store.Count(), &store.Index()),
            c.verdict)
            << c.line << " place " << c.rule.Place;
    }
}

TEST(PlayKindRules, RefusalsNameThePlaceOrBothKeywords) {
    EXPECT_EQ(VerdictMessage(TAnswerVerdict::WrongPlace, PlaceRule("花", 3)),
              G("诗句的第 3 个字必须是“花”！"));
    EXPECT_EQ(VerdictMessage(TAnswerVerdict::MissingKeywords, TwoRule("花月")),
              G("诗句必须同时包含“花”和“月”！"));
    EXPECT_EQ(VerdictMessage(TAnswerVerdict::MissingKeyword, MakeRule(true, G("花"), "", {})),
              G("诗句必须包含关键字“花”！"));
}

TEST(PlayKindRules, PlacesRunOneToSevenAndStartAgain) {
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 1};
    for (int said = 0; said < 15; ++said) {
        EXPECT_EQ(PlaceAfter(said), expected[said]) << said;
    }
    EXPECT_EQ(PlaceRoundText(5, 3), G("第 5 回合 · 第 3 字"));
    EXPECT_EQ(PlayRuleText(PlaceRule("花", 4)), G("关键字：花（古法按位）"));
    EXPECT_EQ(PlayRuleText(TwoRule("花月")), G("关键字：花、月（双字）"));
    EXPECT_EQ(PlayRuleText(MakeRule(true, G("花"), "", TPlayKind::Plain)), G("关键字：花"));
}

TEST(PlayKindRules, KeywordsThatSuitEachKind) {
    const struct {
        const char* keyword;
        TPlayKind kind;
        bool suits;
    } cases[] = {
        {"花", TPlayKind::Plain, true},        {"", TPlayKind::Plain, false},
        {"花", TPlayKind::Place, true},        {"花月", TPlayKind::TwoKeywords, true},
        {"花", TPlayKind::TwoKeywords, false}, {"花花", TPlayKind::TwoKeywords, false},
        {"ab", TPlayKind::TwoKeywords, true},  {"", TPlayKind::TwoKeywords, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeywordSuitsPlay(G(c.keyword), c.kind), c.suits) << c.keyword;
    }
}

TEST(PlayKindRules, MarksAndHintsShowThePlaceOrBothKeywords) {
    const std::string line = G("花落知多少");
    // 花 stands at place 1 only; at place 2 nothing fits.
    EXPECT_EQ(FittingChars(line, PlaceRule("花", 1)), (std::vector<TCharSpan>{{0, 2}}));
    EXPECT_TRUE(FittingChars(line, PlaceRule("花", 2)).empty());
    EXPECT_EQ(FittingChars(G("春花秋月何时了"), TwoRule("月花")),
              (std::vector<TCharSpan>{{2, 2}, {6, 2}}));
    EXPECT_EQ(MaskSentenceKeeping(G("春花秋月何时了"), {{2, 2}, {6, 2}}), G("春花□月□□□"));
}

TEST(PlayKindRules, TheKindIsSavedAndAFileWithoutItIsPlain) {
    TGameOptions options;
    for (TPlayKind kind : {TPlayKind::Plain, TPlayKind::Place, TPlayKind::TwoKeywords}) {
        options.PlayKind = kind;
        EXPECT_EQ(OptionsFromValues(OptionsToValues(options)).PlayKind, kind);
    }
    EXPECT_EQ(OptionsFromValues({{"PlayKind", "Place"}, {"PlayKind", "Sideways"}}).PlayKind,
              TPlayKind::Plain);
    EXPECT_EQ(OptionsFromValues({{"TurnTimeLimitSeconds", "10"}}).TurnTimeLimitSeconds, 10);
}

class PlayKindGame : public testing::Test {
  protected:
    void SetUp() override { store.Assign(FlowerPoems()); }
    void Start(const TRule& rule, bool versus, std::vector<std::string> names = {},
               std::vector<int> teams = {}, TGameOptions options = {}) {
        game.Start(rule, versus, options, names, teams);
    }
    TTurnResult Say(const char* utf8) { return game.Submit(G(utf8)); }

    TPoemStore store;
    // The computer takes the first sentence still free, in store order.
    TFeihualingGame game{store, [](size_t) { return size_t{0}; }, [] { return int64_t{0}; }};
};

TEST_F(PlayKindGame, ThePlaceMovesOnAfterTheUsersAndTheComputersLines) {
    Start(PlaceRule("花", 5), true);
    EXPECT_EQ(game.Rule().Place, 1) << "every game starts at the first place";

    // A refusal keeps the place.
    EXPECT_EQ(Say("落花时节又逢君").Verdict, TAnswerVerdict::WrongPlace);
    EXPECT_EQ(game.Rule().Place, 1);

    const char* user[] = {"花间一壶酒", "感时花溅泪", "黄四娘家花满蹊", "春城无处不飞花"};
    int place = 1;
    for (const char* line : user) {
        const TTurnResult r = Say(line);
        ASSERT_TRUE(r.Accepted()) << line;
        EXPECT_EQ(r.Said.Place, place);
        ASSERT_EQ(r.Replies.size(), 1u) << line;
        const int replyPlace = PlaceAfter(place);
        EXPECT_EQ(r.Replies[0].Place, replyPlace);
        EXPECT_TRUE(HoldsAtPlace(r.Replies[0].Sentence, G("花"), replyPlace))
            << AnsiToUtf8(r.Replies[0].Sentence) << " at " << replyPlace;
        place = PlaceAfter(replyPlace);
        EXPECT_EQ(game.Rule().Place, place);
        EXPECT_EQ(game.Rule().Place, PlaceAfter(game.Round()));
    }
    // Place 2 again after 7: the user takes 落花 or 春花 (the computer took the first at place 1,
    // 花落知多少), and at place 3 the only line, 感时花溅泪, is said: the computer is out.
    EXPECT_EQ(game.Rule().Place, 2);
    const TTurnResult last =
        Say(game.Used().Contains(G("落花时节又逢君")) ? "春花秋月何时了" : "落花时节又逢君");
    ASSERT_TRUE(last.Accepted());
    EXPECT_TRUE(last.Replies.empty());
    ASSERT_TRUE(last.GameOver());
    EXPECT_EQ(last.DropOuts.back().Reason, TEndReason::ComputerOut);
}

TEST_F(PlayKindGame, HintAndNearMissFollowThePlaceAndTraditionalLinesCount) {
    TGameOptions options; // traditional input and 纠错提示 are on by default
    Start(PlaceRule("花", 1), false, {}, {}, options);
    ASSERT_TRUE(Say("花间一壶酒").Accepted());
    // Place 2: the hint's mask keeps 花 in its place; the offer fits the place.
    game.Hint();
    const std::optional<THintStep> step = game.Hint();
    ASSERT_TRUE(step);
    const std::string mask = HintText(*step);
    EXPECT_NE(mask.find(G("落花□□□□□")), std::string::npos) << AnsiToUtf8(mask);
    const TTurnResult near = Say("落花时节又逢军");
    EXPECT_EQ(near.Verdict, TAnswerVerdict::NotInStore);
    ASSERT_TRUE(near.Offer);
    EXPECT_EQ(*near.Offer, G("落花时节又逢君"));

    // Traditional forms are checked as simplified ones, under either kind.
    const std::string typed = "落花時節又逢君";
    const TTurnResult r = game.Submit(Utf8ToAnsi(typed), typed);
    ASSERT_TRUE(r.Accepted());
    EXPECT_EQ(r.Line, G("落花时节又逢君"));

    Start(TwoRule("花月"), false, {}, {}, options);
    const std::string both = "春花秋月何時了";
    EXPECT_TRUE(game.Submit(Utf8ToAnsi(both), both).Accepted());
}

TEST_F(PlayKindGame, TheComputerAnswersWithBothKeywordsOrLoses) {
    Start(TwoRule("花月"), true);
    // The one line with both is the user's: nothing is left for the computer.
    const TTurnResult r = Say("春花秋月何时了");
    ASSERT_TRUE(r.Accepted());
    EXPECT_TRUE(r.GameOver());

    TPoemStore more;
    TPoemArray poems = FlowerPoems();
    poems.push_back(MakePoem("春江花月夜", "张若虚", "", "江流宛转绕芳甸，月照花林皆似霰。"));
    more.Assign(std::move(poems));
    TFeihualingGame other{more, [](size_t) { return size_t{0}; }, [] { return int64_t{0}; }};
    other.Start(TwoRule("花月"), true, {});
    const TTurnResult reply = other.Submit(G("春花秋月何时了"));
    ASSERT_EQ(reply.Replies.size(), 1u);
    EXPECT_EQ(reply.Replies[0].Sentence, G("月照花林皆似霰"));
}

TEST_F(PlayKindGame, TeamsAlternateAndTheLastTeamInWins) {
    const std::vector<std::string> names{G("甲一"), G("甲二"), G("乙一"), G("乙二")};
    Start(MakeRule(true, G("花"), "", TPlayKind::Plain), false, names, {0, 0, 1, 1});
    ASSERT_EQ(game.Teams().size(), 2u);
    EXPECT_EQ(TeamName(game.Teams()[0]), G("甲队"));
    EXPECT_EQ(TeamName(game.Teams()[1]), G("乙队"));

    // 甲1, 乙1, 甲2, 乙2, 甲1 …
    EXPECT_EQ(game.Turn(), 0);
    ASSERT_TRUE(Say("花间一壶酒").Accepted());
    EXPECT_EQ(game.Turn(), 2);
    ASSERT_TRUE(Say("落花时节又逢君").Accepted());
    EXPECT_EQ(game.Turn(), 1);
    ASSERT_TRUE(Say("感时花溅泪").Accepted());
    EXPECT_EQ(game.Turn(), 3);
    ASSERT_TRUE(Say("人闲桂花落").Accepted());
    EXPECT_EQ(game.Turn(), 0);
    EXPECT_EQ(TeamScoresText(game.Teams(), game.Players()), G("甲队:2  乙队:2"));

    // 甲1 gives up: 甲2 plays every turn of 甲, and the turns still alternate.
    TTurnResult r = game.GiveUp();
    EXPECT_FALSE(r.GameOver());
    EXPECT_EQ(game.Turn(), 2);
    ASSERT_TRUE(Say("黄四娘家花满蹊").Accepted());
    EXPECT_EQ(game.Turn(), 1);
    ASSERT_TRUE(Say("千树万树梨花开").Accepted());
    EXPECT_EQ(game.Turn(), 3);
    ASSERT_TRUE(Say("春城无处不飞花").Accepted());
    EXPECT_EQ(game.Turn(), 1);

    // 甲2 gives up: 甲队 is out and 乙队 wins.
    r = game.GiveUp();
    ASSERT_TRUE(r.GameOver());
    EXPECT_EQ(r.DropOuts.back().WinnerTeam, 1);
    EXPECT_FALSE(game.Playing());
    EXPECT_EQ(TeamWinnerText(game.Teams(), game.Players(), 1),
              G("乙队 获胜！比分：甲队 3，乙队 4"));

    // No game: no teams left behind for a score line to read.
    game.Reset(TGameOptions{});
    EXPECT_TRUE(game.Teams().empty());
}

TEST_F(PlayKindGame, TheComputerIsATeamOfItsOwnAndTimeOutsDropPlayers) {
    TGameOptions options;
    options.TeamNames = {G("红队"), ""};
    options.TurnTimeLimitSeconds = 10;
    int64_t now = 0;
    game.UseClock([&now] { return now; });
    const std::vector<std::string> names{G("甲一"), G("乙一"), G("甲二"), G("乙二")};
    Start(PlaceRule("花", 1), true, names, {0, 1, 0, 1}, options);
    ASSERT_EQ(game.Teams().size(), 3u);
    EXPECT_EQ(TeamName(game.Teams()[0]), G("红队"));
    EXPECT_EQ(TeamName(game.Teams()[1]), G("乙队"));
    EXPECT_EQ(TeamName(game.Teams()[2]), G("电脑"));

    // 红1, 乙1, 电脑, 红2, 乙2, 电脑: the place moves on with every line.
    ASSERT_TRUE(Say("花间一壶酒").Accepted());
    EXPECT_EQ(game.Turn(), 1);
    TTurnResult r = Say("落花时节又逢君");
    ASSERT_TRUE(r.Accepted());
    ASSERT_EQ(r.Replies.size(), 1u);
    EXPECT_EQ(r.Replies[0].Sentence, G("感时花溅泪"));
    EXPECT_EQ(r.Replies[0].Player, 4);
    EXPECT_EQ(game.Turn(), 2);
    EXPECT_EQ(game.Rule().Place, 4);

    // 红2's time runs out: out, and the turn goes to 乙2; 红1 plays 红队's next turn.
    now += 10'000;
    r = game.Tick();
    ASSERT_EQ(r.DropOuts.size(), 1u);
    EXPECT_EQ(r.DropOuts[0].Reason, TEndReason::TimeUp);
    EXPECT_EQ(game.Turn(), 3);
    EXPECT_EQ(game.Rule().Place, 4) << "a drop-out says no line";
    r = Say("人闲桂花落");
    ASSERT_TRUE(r.Accepted());
    ASSERT_EQ(r.Replies.size(), 1u);
    EXPECT_EQ(r.Replies[0].Sentence, G("黄四娘家花满蹊"));
    EXPECT_EQ(game.Turn(), 0);
}

TEST_F(PlayKindGame, OneSideAloneIsNoTeamGame) {
    Start(MakeRule(true, G("花"), "", TPlayKind::Plain), false, {G("甲一"), G("甲二")}, {0, 0});
    EXPECT_TRUE(game.Teams().empty());
    EXPECT_TRUE(game.SeveralPlayers());
    // Against the computer the same names make two sides: theirs and the computer's.
    Start(MakeRule(true, G("花"), "", TPlayKind::Plain), true, {G("甲一"), G("甲二")}, {0, 0});
    EXPECT_EQ(game.Teams().size(), 2u);
}

} // namespace
