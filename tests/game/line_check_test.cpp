// Checking a list of lines without a game: one output line per input line, three columns,
// options as in the game.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/line_check.h"
#include "tests/game/game_test_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

class LineCheckTest : public testing::Test {
  protected:
    void SetUp() override {
        TPoemRecord ouCheng =
            MakePoem("偶成", "程颢", "宋",
                     "云淡风轻近午天，望花随柳过前川。旁人不识予心乐，将谓偷闲学少年。");
        ouCheng.Readings = G("望花随柳过前川\t傍花随柳过前川");
        store.Assign({MakePoem("静夜思", "李白", "唐", "床前明月光，疑是地上霜。"), ouCheng});
    }
    std::string Check(const std::string& input, const TGameOptions& options = {},
                      TLineCheckCounts* counts = nullptr) {
        std::istringstream in(input);
        std::ostringstream out;
        const TLineCheckCounts c = CheckLines(store, options, in, out);
        if (counts != nullptr) {
            *counts = c;
        }
        return out.str();
    }

    TPoemStore store;
};

TEST_F(LineCheckTest, OneLineOutPerLineInWithVerdictAndReference) {
    TLineCheckCounts counts;
    const std::string out = Check("\xEF\xBB\xBF床前明月光\r\n"
                                  "  傍花随柳过前川 \n"
                                  "\n"
                                  "床前明月\t光\n"
                                  "床前明月光\n"
                                  "牀前明月光",
                                  {}, &counts);
    EXPECT_EQ(out, "床前明月光\tok\t《静夜思》【唐】李白\n"
                   "  傍花随柳过前川 \tok\t《偶成》【宋】程颢\n"
                   "\t请输入诗句！\n"
                   "床前明月 光\t未在数据库中找到此诗句，请重试！\n"
                   // Nothing counts as said: every line is checked on its own.
                   "床前明月光\tok\t《静夜思》【唐】李白\n"
                   "牀前明月光\tok\t《静夜思》【唐】李白\n");
    EXPECT_EQ(counts.Lines, 6u);
    EXPECT_EQ(counts.Refused, 2u);
}

TEST_F(LineCheckTest, TheOptionsOfTheGameApply) {
    TGameOptions plain;
    plain.Readings = false;
    plain.TraditionalInput = false;
    EXPECT_EQ(Check("傍花随柳过前川\n牀前明月光\n望花随柳过前川\n", plain),
              "傍花随柳过前川\t未在数据库中找到此诗句，请重试！\n"
              "牀前明月光\t未在数据库中找到此诗句，请重试！\n"
              "望花随柳过前川\tok\t《偶成》【宋】程颢\n");
}

} // namespace
