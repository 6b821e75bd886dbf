// Readings in play (option 异文): a line as another edition reads it is its poem's sentence,
// credited to the poem and said once whichever form was used; the computer, the hint and
// the nearest-line offer keep to the poem's own text. With the option off nothing changes.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/feihualing_game.h"
#include "game/game_texts.h"
#include "tests/game/game_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TPoemRecord WithReadings(TPoemRecord poem, const char* readingsUtf8) {
    poem.Readings = G(readingsUtf8);
    return poem;
}

class ReadingsGameTest : public testing::Test {
  protected:
    void SetUp() override {
        store.Assign({
            WithReadings(
                MakePoem("偶成", "程颢", "宋",
                         "云淡风轻近午天，望花随柳过前川。旁人不识予心乐，将谓偷闲学少年。"),
                "望花随柳过前川\t傍花随柳过前川\n旁人不识予心乐\t时人不识余心乐"),
            WithReadings(
                MakePoem("晚春", "韩愈", "唐",
                         "草树知春不久归，百般红紫斗芳菲。杨花榆荚无才思，惟解漫天作雪飞。"),
                "草树知春不久归\t草木知春不久归"),
            MakePoem("春晓", "孟浩然", "唐", "春眠不觉晓，处处闻啼鸟。"),
        });
    }
    void Start(const char* keyword, bool readings = true, bool versus = false) {
        TGameOptions options;
        options.Readings = readings;
        game.Start(TRule{true, G(keyword), ""}, versus, options);
    }
    TTurnResult Say(const char* utf8) { return game.Submit(G(utf8)); }

    TPoemStore store;
    // The computer takes the first sentence still free, in store order.
    TFeihualingGame game{store, [](size_t) { return size_t{0}; }, [] { return int64_t{0}; }};
};

TEST_F(ReadingsGameTest, LinesInTurnAndTheirVerdicts) {
    using V = TAnswerVerdict;
    const struct {
        const char* name;
        const char* keyword;
        bool readings;
        std::vector<std::pair<const char*, V>> lines;
    } cases[] = {
        {"a reading is accepted, its sentence is then said",
         "花",
         true,
         {{"傍花随柳过前川", V::Accepted}, {"望花随柳过前川", V::AlreadySaid}}},
        {"the sentence said makes its reading a repeat",
         "花",
         true,
         {{"望花随柳过前川", V::Accepted}, {"傍花随柳过前川", V::AlreadySaid}}},
        {"two characters apart, either way round",
         "不",
         true,
         {{"时人不识余心乐", V::Accepted},
          {"旁人不识予心乐", V::AlreadySaid},
          {"草树知春不久归", V::Accepted},
          {"草木知春不久归", V::AlreadySaid}}},
        {"the rule is tested on the line as said",
         "时",
         true,
         {{"时人不识余心乐", V::Accepted}, {"旁人不识予心乐", V::MissingKeyword}}},
        {"a keyword only the sentence holds refuses its reading",
         "旁",
         true,
         {{"时人不识余心乐", V::MissingKeyword}, {"旁人不识予心乐", V::Accepted}}},
        {"a line one character off a reading fits no poem",
         "花",
         true,
         {{"傍花随柳过前州", V::NotInStore}, {"傍花随柳过前川", V::Accepted}}},
        {"without 异文 only the poem's own text counts",
         "花",
         false,
         {{"傍花随柳过前川", V::NotInStore},
          {"望花随柳过前川", V::Accepted},
          {"傍花随柳过前川", V::NotInStore}}},
    };
    for (const auto& c : cases) {
        Start(c.keyword, c.readings);
        for (const auto& [line, verdict] : c.lines) {
            EXPECT_EQ(Say(line).Verdict, verdict) << c.name << ": " << line;
        }
    }
}

TEST_F(ReadingsGameTest, AReadingIsCreditedToItsPoemAndShownAsSaid) {
    Start("花");
    const TTurnResult r = Say("傍花随柳过前川");
    ASSERT_TRUE(r.Accepted());
    EXPECT_EQ(r.Line, G("傍花随柳过前川"));
    EXPECT_EQ(r.Said.Sentence, G("傍花随柳过前川"));
    EXPECT_EQ(r.Said.ReadingOf, G("望花随柳过前川"));
    EXPECT_EQ(r.Said.Title, G("偶成"));
    EXPECT_EQ(r.Said.Author, G("程颢"));
    EXPECT_EQ(r.Said.Reference, G("《偶成》【宋】程颢"));
    EXPECT_EQ(AnsiToUtf8(std::string(game.PoemOf(r.Said).Content)),
              "云淡风轻近午天，望花随柳过前川。旁人不识予心乐，将谓偷闲学少年。");
    EXPECT_EQ(game.UserScore(), 1);
    EXPECT_TRUE(game.Used().Contains(G("望花随柳过前川")));

    // Typed in traditional characters, a reading is found as well.
    Start("春");
    const TTurnResult t = game.Submit(G("草木知春不久歸"));
    ASSERT_TRUE(t.Accepted());
    EXPECT_EQ(t.Said.Reference, G("《晚春》【唐】韩愈"));
    // A sentence said as the poem has it is no reading.
    EXPECT_EQ(Say("春眠不觉晓").Said.ReadingOf, "");
}

TEST_F(ReadingsGameTest, ComputerHintAndOfferKeepToThePoemsOwnTextAndSkipItOnceSaid) {
    // Three lines hold 春: 草树知春不久归 (its reading 草木知春不久归) and 春眠不觉晓. The
    // computer takes the first free one in store order, and so does the hint (no fame).
    Start("春", true, true);
    const TTurnResult r = Say("草木知春不久归");
    ASSERT_TRUE(r.Accepted());
    ASSERT_EQ(r.Replies.size(), 1u);
    EXPECT_EQ(r.Replies[0].Sentence, G("春眠不觉晓"));

    Start("春");
    ASSERT_TRUE(Say("草木知春不久归").Accepted());
    EXPECT_EQ(HintText(*game.Hint()), HintSourceText(G("春晓"), G("孟浩然")));
    // One character off the sentence said in another form: nothing to offer.
    const TTurnResult near = Say("草树知春不久回");
    EXPECT_EQ(near.Verdict, TAnswerVerdict::NotInStore);
    EXPECT_FALSE(near.Offer);

    // Before it was said, the offer is the poem's own text, not the reading.
    Start("春");
    const TTurnResult before = Say("草木知春不久回");
    EXPECT_EQ(before.Verdict, TAnswerVerdict::NotInStore);
    EXPECT_FALSE(before.Offer);
    const TTurnResult offered = Say("草树知春不久回");
    ASSERT_TRUE(offered.Offer);
    EXPECT_EQ(*offered.Offer, G("草树知春不久归"));
}

TEST_F(ReadingsGameTest, ASentenceGivenAwayScoresNothingInAnyForm) {
    Start("春");
    game.Hint();
    game.Hint();
    EXPECT_EQ(HintText(*game.Hint()), HintWholeText(G("草树知春不久归")));
    const TTurnResult r = Say("草木知春不久归");
    ASSERT_TRUE(r.Accepted());
    EXPECT_TRUE(r.GivenAway);
    EXPECT_EQ(game.UserScore(), 0);
}

} // namespace
