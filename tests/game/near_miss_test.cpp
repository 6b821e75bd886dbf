// Near misses of a refused line: the finder against a brute-force search over 唐诗三百首 as
// the build ships it, and the offer in the window (message line, input box, the option).
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uMain.h"
#include "game/near_miss.h"
#include "game/pinyin_keys.h"
#include "game/traditional_input.h"
#include "store/sentence_key.h"
#include "tests/game/game_window_fixture.h"
#include "tests/support/needs.h"
#include "tests/support/test_environment.h"

#include <QTest>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <tuple>

namespace {

std::vector<std::string> Chars(std::string_view text) {
    const std::vector<std::string_view> chars = ::CharsOf(text);
    return {chars.begin(), chars.end()};
}

// Edit distance by characters, the textbook table.
size_t Distance(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::optional<TNearMissKind> BruteKind(const std::string& typed, const std::string& sentence) {
    const auto a = Chars(typed);
    const auto b = Chars(sentence);
    const size_t d = Distance(a, b);
    if (d == 0) {
        return TNearMissKind::Clause;
    }
    if (d > 1) {
        return std::nullopt;
    }
    if (a.size() != b.size()) {
        return TNearMissKind::LeftOutOrAdded;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return SamePinyin(a[i], b[i]) ? TNearMissKind::SamePinyin : TNearMissKind::OtherChar;
        }
    }
    return std::nullopt;
}

// Every sentence of the store against every piece of the input, one entry per text: the
// best kind, the highest fame, the first sentence number; ranked by kind, fame, number.
std::vector<TNearMiss> BruteNearMisses(const TPoemArray& poems, const TRule& rule,
                                       const TUsedSentences& used, const std::string& text) {
    if (Chars(text).size() > 40) {
        return {};
    }
    const std::vector<std::string> pieces = NearMissPieces(text);
    std::map<std::string, TNearMiss> found;
    uint32_t id = 0;
    for (const auto& poem : poems) {
        for (const std::string& s : poem.Sentences.ToStrings()) {
            const uint32_t here = id++;
            if (!FitsRule(s, rule) || used.Contains(s)) {
                continue;
            }
            for (const std::string& piece : pieces) {
                const auto kind = BruteKind(piece, s);
                if (!kind) {
                    continue;
                }
                auto [it, added] = found.try_emplace(s, TNearMiss{s, *kind, poem.Fame, here});
                it->second.Kind = std::min(it->second.Kind, *kind);
                it->second.Fame = std::max(it->second.Fame, poem.Fame);
            }
        }
    }
    std::vector<TNearMiss> out;
    for (auto& [s, miss] : found) {
        out.push_back(miss);
    }
    std::sort(out.begin(), out.end(), [](const TNearMiss& a, const TNearMiss& b) {
        return std::tuple(a.Kind, -int64_t{a.Fame}, a.FirstId) <
               std::tuple(b.Kind, -int64_t{b.Fame}, b.FirstId);
    });
    return out;
}

TEST(NearMissPieces, ClausesAndCoupletHalves) {
    const struct {
        const char* Text;
        std::vector<const char*> Pieces;
    } cases[] = {
        {"窗前明月光", {"窗前明月光"}},
        {"床前明月光，疑是地上霜", {"床前明月光", "疑是地上霜"}},
        {"床前明月光疑是地上霜", {"床前明月光疑是地上霜", "床前明月光", "疑是地上霜"}},
        {"春眠不觉晓处处闻啼鸟。", {"春眠不觉晓处处闻啼鸟", "春眠不觉晓", "处处闻啼鸟"}},
        {"床前明月光 疑是地上霜!", {"床前明月光", "疑是地上霜"}},
        {"，，", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> expected;
        for (const char* p : c.Pieces) {
            expected.push_back(G(p));
        }
        EXPECT_EQ(NearMissPieces(G(c.Text)), expected) << c.Text;
    }
}

TEST(PinyinKeys, ReadAlikeToneIgnored) {
    const struct {
        const char *A, *B;
        bool Same;
    } cases[] = {
        {"窗", "床", true},  {"明", "名", true},  {"在", "再", true},  {"哪", "那", true},
        {"牀", "床", true},  {"月", "日", false}, {"己", "已", false}, {"光", "广", true},
        {"光", "关", false}, {"a", "a", false},   {"？", "？", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SamePinyin(G(c.A), G(c.B)), c.Same) << c.A << c.B;
    }
    EXPECT_EQ(PinyinText(G("床")), "chuang");
    EXPECT_EQ(PinyinText(G("绿")), "lu");
    EXPECT_EQ(PinyinKey(G("A")), 0);
}

// 唐诗三百首 from the db21.mdb the build places beside the program, loaded once.
class NearMissOnTang300 : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!std::filesystem::exists(std::string(FHL_BIN_DIR) + "/db21.mdb")) {
            return;
        }
        // The window outlives this set-up: its boxes are dropped.
        window = std::make_unique<TfrmMain>(BuildEnvironment([](const TMessageBoxCall&) {}));
        window->Setup().FSourceIndex = 0;
        window->LoadPoems();
    }
    static void TearDownTestSuite() { window.reset(); }
    void SetUp() override {
        if (!window || window->Store().Count() == 0) {
            FHL_MISSING() << "db21.mdb has not been built beside the program in " << FHL_BIN_DIR;
        }
    }

    // The finder's list, checked against the brute force; its best, or "" when there is none.
    static std::string Offer(const std::string& typed, const TRule& rule,
                             const TUsedSentences& used) {
        const auto found =
            FindNearMisses(window->Store().Poems(), window->Store().Index(), rule, &used, typed);
        EXPECT_EQ(found, BruteNearMisses(window->Store().Poems(), rule, used, typed))
            << AnsiToUtf8(typed);
        return found.empty() ? std::string() : AnsiToUtf8(found.front().Sentence);
    }

    static inline std::unique_ptr<TfrmMain> window;
};

TEST_F(NearMissOnTang300, OffersTheNearestFittingLineNotSaid) {
    const struct {
        const char* Name;
        const char* Typed;
        const char* Keyword; // "" with a theme
        const char* Theme;
        std::vector<const char*> Said;
        const char* Offered; // "" for nothing
    } cases[] = {
        {"homophone", "窗前明月光", "月", "", {}, "床前明月光"},
        {"homophone before another replacement", "举头望名月", "月", "", {}, "举头望明月"},
        {"other replacement", "举头望明日", "头", "", {}, "举头望明月"},
        {"left out", "床前明光", "光", "", {}, "床前明月光"},
        {"added", "床前明明月光", "月", "", {}, "床前明月光"},
        {"couplet with comma", "床前明月光，疑是地上霜", "月", "", {}, "床前明月光"},
        {"couplet, the other clause fits", "床前明月光，疑是地上霜", "霜", "", {}, "疑是地上霜"},
        {"couplet without comma", "床前明月光疑是地上霜", "月", "", {}, "床前明月光"},
        {"couplet under a theme",
         "床前明月光疑是地上霜",
         "",
         "秋天（秋天、落叶）",
         {},
         "疑是地上霜"},
        {"nothing near", "天地玄黄宇宙洪", "天", "", {}, ""},
        {"near line said", "窗前明月光", "月", "", {"床前明月光"}, ""},
        {"near line off the rule", "窗前明月光", "窗", "", {}, ""},
        {"homophone under a theme", "窗前明月光", "", "月亮（月亮、思乡）", {}, "床前明月光"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRule rule{*c.Keyword != '\0', G(c.Keyword), G(c.Theme)};
        TUsedSentences used;
        for (const char* s : c.Said) {
            used.Add(G(s));
        }
        EXPECT_EQ(Offer(G(c.Typed), rule, used), c.Offered);
    }
}

TEST_F(NearMissOnTang300, TraditionalInputIsSearchedInItsSimplifiedForm) {
    // OpenCC is required when the program is configured: its tables are always there.
    ASSERT_TRUE(TraditionalConversionAvailable()) << "OpenCC's conversion tables are missing";
    const TRule rule{true, G("月"), ""};
    TUsedSentences used;
    const std::string typed = G("舉頭望名月");
    EXPECT_EQ(Offer(typed, rule, used), "") << "three characters off as typed";
    const auto best = BestNearMiss(window->Store().Poems(), window->Store().Index(), rule, &used,
                                   {typed, SimplifiedAnsi(typed)});
    ASSERT_TRUE(best);
    EXPECT_EQ(AnsiToUtf8(best->Sentence), "举头望明月");
    EXPECT_EQ(best->Kind, TNearMissKind::SamePinyin);
}

// Lines of the store with one character replaced, left out or added at random, under
// keyword rules of their own characters, with some lines said: finder and brute force agree.
TEST_F(NearMissOnTang300, AgreesWithTheBruteForceOnRandomSlips) {
    const TPoemIndex& index = window->Store().Index();
    std::mt19937 random(25);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    TUsedSentences used;
    for (int round = 0; round < 150; ++round) {
        auto chars = Chars(index.SentenceText(static_cast<uint32_t>(pick(index.SentenceCount()))));
        const auto other =
            Chars(index.SentenceText(static_cast<uint32_t>(pick(index.SentenceCount()))));
        const std::string keyword = chars[pick(chars.size())];
        switch (round % 3) {
        case 0:
            chars[pick(chars.size())] = other[pick(other.size())];
            break;
        case 1:
            chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(pick(chars.size())));
            break;
        default:
            chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(pick(chars.size() + 1)),
                         other[pick(other.size())]);
        }
        std::string typed;
        for (const auto& ch : chars) {
            typed += ch;
        }
        const TRule rule{true, keyword, ""};
        const auto found = FindNearMisses(window->Store().Poems(), index, rule, &used, typed);
        ASSERT_EQ(found, BruteNearMisses(window->Store().Poems(), rule, used, typed))
            << AnsiToUtf8(typed);
        if (!found.empty() && round % 2 == 0) {
            used.Add(found.front().Sentence);
        }
    }
}

// The offer in the window, over the small store of the game's window tests.
class NearMissWindow : public GameWindowTest {
  protected:
    void Expect(const char* message, const char* input) {
        EXPECT_EQ(Text(w.Screen().FMessageLabel), Q(message));
        EXPECT_EQ(w.Screen().FInputEdit->text(), Q(input));
    }
};

TEST_F(NearMissWindow, TheNearLineIsOfferedSelectedAndEnterScoresIt) {
    w.Setup().FVersusComputer = false;
    w.StartGame();
    Submit("窗前明月光");
    Expect("未在数据库中找到此诗句，请重试！是不是：床前明月光？", "床前明月光");
    EXPECT_EQ(w.Screen().FInputEdit->selectedText(), Q("床前明月光"));
    EXPECT_EQ(w.Game().UserScore(), 0);
    EXPECT_TRUE(History().isEmpty());

    quint16 key = 13;
    w.InputEditKeyDown(w.Screen().FInputEdit, key, {});
    EXPECT_EQ(w.Game().UserScore(), 1);
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("妙哉！正确！"));
    EXPECT_EQ(History()[0], Q("用户: 床前明月光"));

    // Said now: the same slip finds nothing else, and the refusal stands alone.
    Submit("窗前明月光");
    Expect("未在数据库中找到此诗句，请重试！", "");
}

TEST_F(NearMissWindow, TypingReplacesTheOffer) {
    w.StartGame();
    Submit("举头望名月");
    Expect("未在数据库中找到此诗句，请重试！是不是：举头望明月？", "举头望明月");
    QTest::keyClicks(w.Screen().FInputEdit, "x");
    EXPECT_EQ(w.Screen().FInputEdit->text(), "x");
}

TEST_F(NearMissWindow, CoupletOffersItsFittingClause) {
    w.StartGame();
    Submit("床前明月光疑是地上霜");
    Expect("未在数据库中找到此诗句，请重试！是不是：床前明月光？", "床前明月光");
    Submit("床前明月光，疑是地上霜。");
    Expect("未在数据库中找到此诗句，请重试！是不是：床前明月光？", "床前明月光");
}

TEST_F(NearMissWindow, OtherRefusalsAndTheOptionOffOfferNothing) {
    w.StartGame();
    Submit("窗前名月光"); // two characters off
    Expect("未在数据库中找到此诗句，请重试！", "");
    Submit("窗前明星光"); // no 月: the rule's refusal
    Expect("诗句必须包含关键字“月”！", "");

    w.Setup().FOptions.SuggestCorrection = false;
    Submit("窗前明月光"); // the option waits for the next game
    Expect("未在数据库中找到此诗句，请重试！是不是：床前明月光？", "床前明月光");
    w.StartGame();
    Submit("窗前明月光");
    Expect("未在数据库中找到此诗句，请重试！", "");
}

} // namespace
