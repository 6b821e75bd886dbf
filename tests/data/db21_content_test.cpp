// The db21.mdb the build places beside the program, read the way the game reads it: the Jet
// provider on mdbtools, opened with the shipped password, running the game's row queries.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/db_connection.h"
#include "store/db/poem_sources.h"
#include "store/sentence_split.h"
#include "store/text_cp936.h"
#include "tests/support/build_paths.h"
#include "tests/support/needs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kDb21 = std::filesystem::path(FHL_BIN_DIR) / "db21.mdb";

// Takes the password from the settings template in the source tree, so the tests follow a change
// there. A missing file or key gives an empty string.
std::string ShippedPassword() {
    std::ifstream ini(std::filesystem::path(FHL_SOURCE_DIR) / "app" / "feihualing.ini.in");
    const std::string key = "DatabasePassword=";
    for (std::string line; std::getline(ini, line);) {
        // rfind with position 0 looks only at the start of the line, so a key that is indented or
        // stands after other text does not match.
        if (line.rfind(key, 0) == 0) {
            std::string value = line.substr(key.size());
            // Drops the carriage return that getline leaves from a CRLF file, and trailing spaces.
            while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) {
                value.pop_back();
            }
            return value;
        }
    }
    return {};
}

struct TRow {
    long Id = 0;
    // Stays 0 for rows of a table other than TB112, because Rows() fills it for that table alone.
    long SenWords = 0;
    std::string Title; // UTF-8
    std::string Author;
    std::string Dynasty;
    // Left unconverted because SplitSentences takes it in this form. Tests that compare it with
    // the UTF-8 literals in this file pass it through AnsiToUtf8 first.
    std::string Content; // code page 936, as the game gets it
};

class Db21Test : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kDb21)) {
            FHL_MISSING() << kDb21 << " was not built (FHL_DATA off, or node/opencc missing)";
        }
    }

    // Runs a rows query as the loader does and returns every row.
    static std::vector<TRow> Rows(const std::string& sql) {
        // Each call opens a connection of its own and copies the rows out, so the result outlives
        // the connection.
        TDbConnection conn;
        conn.SetJetReaderPath(BuildJetReader());
        conn.SetConnectionString(LocalConnectionString(kDb21.string(), ShippedPassword()));
        conn.Open();
        TDbQuery query(conn);
        query.SetSql(sql);
        query.Open();
        std::vector<TRow> rows;
        for (; !query.Eof(); query.Next()) {
            TRow row;
            row.Id = static_cast<long>(query.FieldByNameInteger("ID"));
            row.Title = AnsiToUtf8(query.FieldByNameText("TITLE"));
            row.Author = AnsiToUtf8(query.FieldByNameText("AUTHOR"));
            row.Dynasty = AnsiToUtf8(query.FieldByNameText("DYNASTY"));
            row.Content = query.FieldByNameText("CONTENT");
            // The table is recognised by its name in the SQL text, so the column is asked for only
            // where a query names TB112.
            if (sql.find("TB112") != std::string::npos) {
                row.SenWords = static_cast<long>(query.FieldByNameInteger("SENWORDS"));
            }
            rows.push_back(row);
        }
        // The query was built on the connection, so it is closed first.
        query.Close();
        conn.Close();
        return rows;
    }

    static int SentenceCount(const std::string& content) {
        TStrArray sentences;
        int count = 0;
        SplitSentences(content, sentences, count);
        return count;
    }
};

TEST_F(Db21Test, WrongPasswordIsRefused) {
    TDbConnection conn;
    conn.SetJetReaderPath(BuildJetReader());
    // Appending a letter makes the password wrong whatever the shipped one is, while path and
    // provider stay right. The exception must come from Open() itself.
    conn.SetConnectionString(LocalConnectionString(kDb21.string(), ShippedPassword() + "x"));
    EXPECT_THROW(conn.Open(), TDbError);
}

TEST_F(Db21Test, Tang300HoldsItsPoemsCleanly) {
    const auto rows = Rows("SELECT * FROM TBZ300 WHERE 1=1");
    // Stops the test on a wrong count, so the first and last ID are never read from an empty set
    // below.
    ASSERT_EQ(rows.size(), 313u);
    std::set<long> ids;
    for (const TRow& r : rows) {
        ids.insert(r.Id);
        EXPECT_EQ(r.Dynasty, "唐") << r.Title;
        EXPECT_EQ(r.Title.find("《"), std::string::npos) << r.Title;
        EXPECT_EQ(r.Author.find("作者"), std::string::npos) << r.Author;
        // The second byte of a GBK character is 0x40 or higher, so neither this byte (0x1B) nor
        // '?' (0x3F) can be half of a character, and searching the unconverted text is sound.
        EXPECT_EQ(r.Content.find('\x1b'), std::string::npos) << r.Title << ": colour codes left";
        // A character without a GBK form would have come back as '?'.
        EXPECT_EQ((r.Title + r.Author + r.Content).find('?'), std::string::npos) << r.Title;
    }
    // Smallest 1, largest 313 and 313 distinct values together mean that every ID from 1 to 313
    // occurs exactly once.
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 313);
    EXPECT_EQ(ids.size(), 313u);
    const auto first =
        std::find_if(rows.begin(), rows.end(), [](const TRow& r) { return r.Id == 1; });
    EXPECT_EQ(first->Title, "感遇·其一");
    EXPECT_EQ(first->Author, "张九龄");
    // A result of 0 means the text begins with this piece, including the line break between the
    // couplets.
    EXPECT_EQ(AnsiToUtf8(first->Content).rfind("兰叶春葳蕤，桂华秋皎洁。\r\n欣欣此生意", 0), 0u);
}

// Readings the 313 poems must hold: the list's misspelt poets mended, 戍 (garrison) never
// written 戌, titles with Chinese marks only, prefaces kept out of the verse.
struct TTang300Reading {
    const char* Title;
    const char* Author;
    const char* Holds; // a piece of the text, or "" for none
};

TEST_F(Db21Test, Tang300ReadingsAndNames) {
    const auto rows = Rows("SELECT * FROM TBZ300 WHERE 1=1");
    const std::vector<TTang300Reading> cases = {
        {"寒食", "韩翃", "春城无处不飞花"},
        {"已凉", "韩偓", "已凉天气未寒时"},
        {"古意呈补阙乔知之", "沈佺期", ""},
        {"送李端", "卢纶", ""},
        {"没蕃故人", "张籍", "前年戍月支"},
        {"阙题", "刘眘虚", "道由白云尽"},
        {"月夜忆舍弟", "杜甫", "戍鼓断人行"},
        {"杂诗", "沈佺期", "闻道黄龙戍"},
        {"琵琶行", "白居易", "浔阳江头夜送客"},
        {"燕歌行", "高适", "汉家烟尘在东北"},
        {"石鼓歌", "韩愈", "雨淋日炙野火燎"},
        // Titles and poets as students learn them.
        {"静夜思", "李白", "床前明月光"},
        {"赋得古原草送别", "白居易", "离离原上草"},
        {"送元二使安西", "王维", "渭城朝雨"},
        {"凉州词", "王之涣", "黄河远上白云间"},
        {"黄鹤楼送孟浩然之广陵", "李白", "故人西辞黄鹤楼"},
        {"望洞庭湖赠张丞相", "孟浩然", "八月湖水平"},
        {"题破山寺后禅院", "常建", "清晨入古寺"},
        {"行路难（其一）", "李白", "金樽清酒斗十千"},
        {"寻陆鸿渐不遇", "皎然", ""},
        {"寻西山隐者不遇", "丘为", ""},
        {"长信怨", "王昌龄", "玉颜不及寒鸦色"},
        {"秋夕", "杜牧", "卧看牵牛织女星"},
    };
    for (const TTang300Reading& c : cases) {
        // Title and poet must both match exactly, so a poem filed under a misspelt poet is not
        // found and the test stops at the assertion.
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const TRow& r) {
            return r.Title == c.Title && r.Author == c.Author;
        });
        ASSERT_NE(it, rows.end()) << c.Title << " by " << c.Author;
        const std::string text = AnsiToUtf8(it->Content);
        // Finding "" succeeds at position 0, so a case with an empty piece checks only that the
        // title and the poet exist.
        EXPECT_NE(text.find(c.Holds), std::string::npos) << c.Title << ": " << c.Holds;
    }
    // The cases above name a few poems; this loop looks through all the rows for what must appear
    // in none of them.
    for (const TRow& r : rows) {
        const std::string text = AnsiToUtf8(r.Content);
        EXPECT_EQ(text.find("戌"), std::string::npos) << r.Title;
        // Looks for any one of the three ASCII marks. Bytes of Chinese characters in UTF-8 are all
        // 0x80 or higher, so they cannot match by chance.
        EXPECT_EQ(r.Title.find_first_of(",.;"), std::string::npos) << r.Title;
        EXPECT_EQ(r.Title.find("并序"), std::string::npos) << r.Title;
        // A preface shows as a blank line or as lines that are no verse at all.
        EXPECT_EQ(text.find("\r\n\r\n"), std::string::npos) << r.Title;
        EXPECT_EQ(text.find("一作"), std::string::npos) << r.Title << ": an editor's note";
        // Whole names are compared, so 僧皎然 is refused while the 皎然 expected above passes.
        for (const char* who : {"韩翎", "沈全期", "卢伦", "张藉", "刘脊虚", "邱为", "僧皎然"}) {
            EXPECT_NE(r.Author, who) << r.Title;
        }
        // Whole titles again: "草" refuses a poem called just that and not 赋得古原草送别, and the bare
        // "行路难" is refused while "行路难（其一）" is required above.
        for (const char* old : {"夜思", "草", "渭城曲", "送孟浩然之广陵", "临洞庭上张丞相",
                                "破山寺后禅院", "行路难"}) {
            EXPECT_NE(r.Title, old) << r.Author;
        }
    }
    // 琵琶行 begins with its verse; its preface would begin 元和十年.
    const auto pipa =
        std::find_if(rows.begin(), rows.end(), [](const TRow& r) { return r.Title == "琵琶行"; });
    ASSERT_NE(pipa, rows.end());
    // Searched for in the whole text and not only at its start, so the preface may not stand after
    // the verse either.
    EXPECT_EQ(AnsiToUtf8(pipa->Content).find("元和十年"), std::string::npos);
    // 石鱼湖上醉歌 begins with its verse, not with the prose preface.
    const auto drunk = std::find_if(rows.begin(), rows.end(),
                                    [](const TRow& r) { return r.Title == "石鱼湖上醉歌"; });
    ASSERT_NE(drunk, rows.end());
    EXPECT_EQ(AnsiToUtf8(drunk->Content).rfind("石鱼湖，似洞庭", 0), 0u);
}

struct TLevelCase {
    const char* Name;
    // Run as it stands. Its conditions on ID must agree with FirstId and LastId, which the test
    // checks against each row returned.
    const char* Sql;
    long FirstId;
    long LastId;
    // Full titles as stored, with any bracketed first line or number, since they are looked up by
    // exact match.
    std::vector<std::string> Staples;
    // Poems of older selections that none of the level's textbooks or recommended lists holds.
    std::vector<std::string> Absent;
};

// GoogleTest finds this through the type's namespace, so it must stay beside TLevelCase. Without
// it, a failure would print the parameter as raw bytes.
void PrintTo(const TLevelCase& c, std::ostream* os) {
    *os << c.Name;
}

// The fixture supplies SetUp and Rows(), and the interface adds GetParam() without bringing in a
// second testing::Test base.
class Db21LevelTest : public Db21Test, public ::testing::WithParamInterface<TLevelCase> {};

TEST_P(Db21LevelTest, RowQueryReturnsTheLevelsPoemsWithItsStaples) {
    const TLevelCase& c = GetParam();
    const auto rows = Rows(c.Sql);
    // An empty result would pass the nine-in-ten check below, as 0 >= 0, and every loop would have
    // nothing to check.
    ASSERT_FALSE(rows.empty());
    std::map<std::string, const TRow*> byTitle;
    size_t withSentences = 0;
    for (const TRow& r : rows) {
        // Points into rows, which is not changed afterwards. Of two poems with one title the later
        // wins, which does no harm because only the presence of a title is asked for.
        byTitle[r.Title] = &r;
        // Counts poems that yield at least one sentence. The check after the loop wants nine in
        // ten without using fractions: of 130 poems, 117 pass (1170 >= 1170) and 116 do not
        // (1160).
        withSentences += SentenceCount(r.Content) > 0 ? 1 : 0;
        EXPECT_GE(r.Id, c.FirstId) << r.Title;
        EXPECT_LE(r.Id, c.LastId) << r.Title;
        EXPECT_EQ((r.Title + r.Author + r.Dynasty + r.Content).find('?'), std::string::npos)
            << r.Title;
        // 0 marks a poem that is not counted as five- or seven-character verse, such as a 词.
        EXPECT_TRUE(r.SenWords == 0 || r.SenWords == 5 || r.SenWords == 7) << r.Title;
    }
    // Four-character verse (诗经) gives the game nothing, but lines run together by a lost
    // punctuation mark would show here as many poems without a sentence.
    EXPECT_GE(withSentences * 10, rows.size() * 9) << withSentences << " of " << rows.size();
    for (const std::string& staple : c.Staples) {
        EXPECT_TRUE(byTitle.count(staple)) << staple << " missing from " << c.Name;
    }
    for (const std::string& other : c.Absent) {
        // The match is exact, so "相见欢" can be absent from a level that has "相见欢（金陵城上西楼）" among its
        // staples.
        EXPECT_FALSE(byTitle.count(other)) << other << " is not in the " << c.Name << " curriculum";
    }
}

// The bounds repeat the SQL: ID<140 goes with a last ID of 139. The primary query also asks for
// SENWORDS=5, so its two lists can speak only of five-character poems. The function at the end
// names each test after its level; GoogleTest needs such names to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Levels, Db21LevelTest,
    ::testing::Values(TLevelCase{"primary",
                                 "SELECT * FROM TB112 WHERE 1=1 AND ID<140 AND SENWORDS=5",
                                 1,
                                 139,
                                 {"咏鹅", "春晓", "静夜思", "登鹳雀楼", "江雪", "鹿柴",
                                  "悯农（其二）", "寻隐者不遇", "池上"},
                                 {"相思", "秋浦歌", "哥舒歌", "春怨", "鸟鸣涧"}},
                      TLevelCase{"junior",
                                 "SELECT * FROM TB112 WHERE 1=1 AND ID>=140 AND ID<=269",
                                 140,
                                 269,
                                 {"观沧海", "次北固山下", "黄鹤楼", "木兰诗", "春望",
                                  "水调歌头（明月几时有）", "相见欢（金陵城上西楼）", "过零丁洋",
                                  "关雎", "山坡羊·骊山怀古", "朝天子·咏喇叭"},
                                 {"望月怀远", "观刈麦", "江村", "终南别业", "相见欢"}},
                      TLevelCase{
                          "senior",
                          "SELECT * FROM TB112 WHERE 1=1 AND ID>=270 AND ID<=342",
                          270,
                          342,
                          {"蜀道难", "琵琶行", "登高", "孔雀东南飞", "短歌行", "念奴娇·赤壁怀古",
                           "游园（【皂罗袍】）", "客至", "书愤", "将进酒"},
                          {"长恨歌", "兵车行", "丽人行", "长干行", "走马川行奉送封大夫出师西征"}}),
    [](const ::testing::TestParamInfo<TLevelCase>& p) { return std::string(p.param.Name); });

// The levels' IDs run from the first of each range without a gap (the game selects a level by
// ID), and each level ends within its range.
TEST_F(Db21Test, CurriculumIdsRunOnWithinEachLevel) {
    const auto rows = Rows("SELECT * FROM TB112 WHERE 1=1");
    std::map<long, const TRow*> byId;
    for (const TRow& r : rows) {
        // emplace does not replace an entry, so a repeated ID is reported here and also leaves the
        // total below short of rows.size().
        EXPECT_TRUE(byId.emplace(r.Id, &r).second) << "ID " << r.Id << " twice";
    }
    struct TRange {
        long First;
        long Last;
    };
    size_t seen = 0;
    for (const TRange& lv : {TRange{1, 139}, TRange{140, 269}, TRange{270, 342}}) {
        // The ID expected next. With 140, 141, 143 the third step expects 142 and reports a gap
        // before 143, then goes on from 144, so one gap is reported once.
        long next = lv.First;
        // lower_bound gives the first ID at or above the start of the range. If a level began at 2
        // and not 1, the first comparison would already fail.
        for (auto it = byId.lower_bound(lv.First); it != byId.end() && it->first <= lv.Last; ++it) {
            EXPECT_EQ(it->first, next) << "gap before ID " << it->first;
            next = it->first + 1;
            ++seen;
        }
        // next moves only when the range held a row. A level may end before its last allowed ID
        // without failing.
        EXPECT_GT(next, lv.First) << "level from " << lv.First << " is empty";
    }
    // Rows outside all three ranges are never visited, so they show up only as a difference in the
    // total.
    EXPECT_EQ(seen, rows.size()) << "rows outside the level ranges";

    // at() throws when the ID is missing, which fails the test instead of following a null
    // pointer.
    const TRow* quiet = byId.at(9);
    EXPECT_EQ(quiet->Title, "静夜思");
    EXPECT_EQ(quiet->SenWords, 5);
    EXPECT_EQ(AnsiToUtf8(quiet->Content), "床前明月光，疑是地上霜。\r\n举头望明月，低头思故乡。");
    // The Pipa Song without its preface.
    const auto pipa =
        std::find_if(rows.begin(), rows.end(), [](const TRow& r) { return r.Title == "琵琶行"; });
    ASSERT_NE(pipa, rows.end());
    // Position 0 means that nothing, and so no preface, stands before the first verse.
    EXPECT_EQ(AnsiToUtf8(pipa->Content).rfind("浔阳江头夜送客，枫叶荻花秋瑟瑟。", 0), 0u);
}

// Readings of the school table as the textbooks have them, where the older sources slipped,
// and the SENWORDS of poems whose form and count disagree.
struct TSchoolReading {
    const char* Title;
    const char* Author;
    // Must occur as one unbroken run, so a piece that holds \r\n also fixes where the lines break.
    const char* Holds;
    long SenWords; // -1: not checked
};

TEST_F(Db21Test, SchoolTextsReadAsTheTextbooks) {
    const auto rows = Rows("SELECT * FROM TB112 WHERE 1=1");
    const std::vector<TSchoolReading> cases = {
        {"静夜思", "李白", "床前明月光，疑是地上霜。", 5},
        {"书愤", "陆游", "中原北望气如山", 7},
        {"客至", "杜甫", "隔篱呼取尽余杯", 7},
        {"琵琶行", "白居易", "江州司马青衫湿", 7},
        {"琵琶行", "白居易", "岂无山歌与村笛", 7},
        {"琵琶行", "白居易", "妆成每被秋娘妒", 7},
        {"蜀道难", "李白", "不与秦塞通人烟", 0},
        {"将进酒", "李白", "将进酒，杯莫停", 0},
        {"黄鹤楼送孟浩然之广陵", "李白", "孤帆远影碧空尽", 7},
        {"鹿柴", "王维", "返景入深林", 5},
        {"出塞", "王昌龄", "不教胡马度阴山", 7},
        {"惠崇春江晚景", "苏轼", "蒌蒿满地芦芽短", 7},
        {"绝句（两个黄鹂鸣翠柳）", "杜甫", "两个黄鹂鸣翠柳", 7},
        {"绝句（迟日江山丽）", "杜甫", "迟日江山丽", 5},
        {"江畔独步寻花（其五）", "杜甫", "黄师塔前江水东", 7},
        {"相见欢（金陵城上西楼）", "朱敦儒", "金陵城上西楼", 0},
        {"相见欢（无言独上西楼）", "李煜", "无言独上西楼", 0},
        {"水调歌头（明月几时有）", "苏轼", "明月几时有", 0},
        {"浣溪沙（一曲新词酒一杯）", "晏殊", "一曲新词酒一杯", 0},
        {"行路难（其一）", "李白", "将登太行雪满山", -1},
        {"左迁至蓝关示侄孙湘", "韩愈", "夕贬潮州路八千", 7},
        {"月夜忆舍弟", "杜甫", "戍鼓断人行", 5},
        {"孔雀东南飞", "佚名", "孔雀东南飞，五里一徘徊。", -1},
        {"清平乐", "黄庭坚", "春归何处", 0},
        {"燕歌行", "高适", "玉箸应啼别离后", -1},
        {"悯农（其一）", "李绅", "春种一粒粟，秋收万颗子。", 5},
        {"石壕吏", "杜甫", "一男附书至，二男新战死。", 5},
        {"卖炭翁", "白居易", "夜来城外一尺雪", -1},
        {"卖炭翁", "白居易", "宫使驱将惜不得", -1},
        {"定风波（莫听穿林打叶声）", "苏轼", "回首向来萧瑟处", 0},
        {"声声慢（寻寻觅觅）", "李清照", "如今有谁堪摘", 0},
        {"塞下曲", "卢纶", "月黑雁飞高，单于夜遁逃。", 5},
        {"无衣", "佚名", "岂曰无衣？与子同袍。", -1},
        {"望天门山", "李白", "碧水东流至此回", 7},
        {"卜算子·送鲍浩然之浙东", "王观", "若到江南赶上春", 0},
        {"鹊桥仙（纤云弄巧）", "秦观", "两情若是久长时", 0},
        {"桂枝香·金陵怀古", "王安石", "千古凭高对此，谩嗟荣辱。", 0},
        {"桂枝香·金陵怀古", "王安石", "但寒烟衰草凝绿", 0},
        {"念奴娇·过洞庭", "张孝祥", "肝胆皆冰雪", 0},
        {"念奴娇·过洞庭", "张孝祥", "尽挹西江", 0},
        {"念奴娇·过洞庭", "张孝祥", "扣舷独啸", 0},
        {"南安军", "文天祥", "出岭同谁出？归乡如此归！", 5},
        {"别云间", "夏完淳", "无限山河泪", 5},
        {"送杜少府之任蜀州", "王勃", "无为在歧路", 5},
        {"茅屋为秋风所破歌", "杜甫", "归来倚杖自叹息", -1},
        {"浣溪沙（山下兰芽短浸溪）", "苏轼", "门前流水尚能西", 0},
        {"山坡羊·骊山怀古", "张养浩", "赢，都变做了土；输，都变做了土。", 0},
        {"朝天子·咏喇叭", "王磐", "哪里去辨甚么真共假", 0},
        {"孔雀东南飞", "佚名", "守节情不移，贱妾留空房，相见常日稀。", -1},
        {"孔雀东南飞", "佚名", "阿女含泪答", -1},
        {"氓", "佚名", "女也不爽，士贰其行。", -1},
        {"题临安邸", "林升", "暖风熏得游人醉", 7},
        {"江城子·乙卯正月二十日夜记梦", "苏轼", "料得年年肠断处", 0},
        {"菩萨蛮·书江西造口壁", "辛弃疾",
         "西北望长安。\r\n可怜无数山。\r\n青山遮不住。\r\n毕竟东流去。", 0},
    };
    // A poem may have several cases, one for each passage: 琵琶行 has three, and each searches for
    // the row again.
    for (const TSchoolReading& c : cases) {
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const TRow& r) {
            return r.Title == c.Title && r.Author == c.Author;
        });
        // Ends the whole test at the first poem not found, because it is dereferenced next. A
        // wrong reading only adds a failure, and the remaining cases still run.
        ASSERT_NE(it, rows.end()) << c.Title << " by " << c.Author;
        EXPECT_NE(AnsiToUtf8(it->Content).find(c.Holds), std::string::npos)
            << c.Title << ": " << c.Holds;
        // 0 is a real expectation and is compared; only the negative marker skips the check.
        if (c.SenWords >= 0) {
            EXPECT_EQ(it->SenWords, c.SenWords) << c.Title;
        }
    }
    // A 词 is never counted as five- or seven-character verse, whatever its lines.
    for (const TRow& r : rows) {
        // Compares the start of the title, so it covers every poem to these two tunes, with or
        // without a bracketed first line, including those that have no case above.
        if (r.Title.rfind("浣溪沙", 0) == 0 || r.Title.rfind("水调歌头", 0) == 0) {
            EXPECT_EQ(r.SenWords, 0) << r.Title << " by " << r.Author;
        }
    }
}

} // namespace
