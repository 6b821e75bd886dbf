// Loading source 4 from the PostgreSQL server that scripts/test starts.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/load_progress.h"
#include "store/db/db_error.h"
#include "store/text_cp936.h"
#include "tests/db/pg_test_support.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/needs.h"
#include "tests/support/ui_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

struct TProgressSeen {
    int Position;
    std::string Caption; // UTF-8
};

class RemoteLoad : public TLoaderTest {
  protected:
    void SetUp() override {
        TLoaderTest::SetUp();
        FHL_PG_TEST_DATABASE(conn);
        PgExec(conn, {"CREATE TABLE TB100 (ID serial, TITLE text, AUTHOR text, DYNASTY text, "
                      "CONTENT text)"});
        SetRemoteConnectionString(conn);
        w->Setup().FSourceIndex = 4;
        onProgressShown = [this](int position, const std::string& caption) {
            progress.push_back(TProgressSeen{position, AnsiToUtf8(caption)});
            if (onProgress) {
                onProgress(position);
            }
        };
    }

    // Rows with sentences (or without) added in order.
    void AddRows(int count, const char* content) {
        PgExec(conn,
               {"INSERT INTO TB100 (TITLE, CONTENT) SELECT 'T' || n, '" + std::string(content) +
                "' FROM generate_series(1, " + std::to_string(count) + ") n"});
    }

    std::vector<std::string> Captions() const {
        std::vector<std::string> out;
        for (const auto& p : progress) {
            out.push_back(p.Caption);
        }
        return out;
    }

    std::string conn;
    std::vector<TProgressSeen> progress;
    std::function<void(int)> onProgress;
};

std::string Loading(int n, int total) {
    return "正在加载诗词数据..." + std::to_string(n) + "/" + std::to_string(total);
}

TEST_F(RemoteLoad, ProgressAtEveryTenthPoemButNeverTheTotal) {
    AddRows(318, kPoemText);
    w->LoadPoems();
    EXPECT_EQ(w->Store().Count(), 318);
    std::vector<std::string> expected = {"正在加载诗词数据..."};
    for (int n = 10; n <= 310; n += 10) {
        expected.push_back(Loading(n, 318));
    }
    EXPECT_EQ(Captions(), expected);
    for (size_t i = 1; i < progress.size(); ++i) {
        EXPECT_EQ(progress[i].Position, static_cast<int>(i) * 10);
    }
    EXPECT_EQ(w->Screen().FProgressBar, nullptr);
    EXPECT_EQ(w->Screen().FProgressLabel, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(AnsiToUtf8(boxes[0].Call.Text), "连接成功，你现在可以开始了......");
    EXPECT_EQ(AnsiToUtf8(boxes[0].Call.Caption), "提示");
    EXPECT_EQ(boxes[0].Call.Icon, TMsgIcon::Information);
    EXPECT_TRUE(boxes[0].ProgressShown);
    EXPECT_EQ(AnsiToUtf8(w->Store().Poems()[0].Title), "T1");
}

TEST_F(RemoteLoad, DisplayPlacementAndLooks) {
    AddRows(10, kPoemText);
    bool checked = false;
    onProgress = [&](int position) {
        if (checked || position != 10) {
            return;
        }
        checked = true;
        ASSERT_NE(w->Screen().FProgressBar, nullptr);
        ASSERT_NE(w->Screen().FProgressLabel, nullptr);
        EXPECT_EQ(w->Screen().FProgressBar->parentWidget(), w.get());
        EXPECT_EQ(w->Screen().FProgressBar->geometry(), QRect(200, 327, 400, 24));
        EXPECT_EQ(w->Screen().FProgressLabel->geometry(), QRect(200, 299, 400, 20));
        EXPECT_EQ(w->Screen().FProgressBar->minimum(), 0);
        EXPECT_EQ(w->Screen().FProgressBar->maximum(), 10);
        EXPECT_TRUE(w->Screen().FProgressLabel->alignment() & Qt::AlignHCenter);
        EXPECT_TRUE(w->Screen().FProgressLabel->autoFillBackground());
        EXPECT_EQ(w->Screen().FProgressLabel->palette().color(QPalette::Window),
                  QColor(235, 221, 212));
        EXPECT_EQ(w->Screen().FProgressLabel->palette().color(QPalette::WindowText),
                  QColor(60, 30, 0));
        EXPECT_EQ(w->Screen().FProgressLabel->font().family(), Q("楷体_GB2312"));
        EXPECT_EQ(w->Screen().FProgressLabel->font().pixelSize(), 16); // 12 points at 96 dpi
    };
    w->LoadPoems();
    EXPECT_TRUE(checked);
    EXPECT_EQ(w->Store().Count(), 10);
}

TEST_F(RemoteLoad, LeadingDroppedRowsRepeatTheZeroUpdate) {
    AddRows(3, kNoSentence);
    AddRows(315, kPoemText);
    w->LoadPoems();
    EXPECT_EQ(w->Store().Count(), 315);
    ASSERT_GE(progress.size(), 5u);
    EXPECT_EQ(progress[1].Caption, Loading(0, 318));
    EXPECT_EQ(progress[2].Caption, Loading(0, 318));
    EXPECT_EQ(progress[3].Caption, Loading(0, 318));
    EXPECT_EQ(progress[4].Caption, Loading(10, 318));
    EXPECT_EQ(progress.back().Caption, Loading(310, 318));
    EXPECT_EQ(AnsiToUtf8(w->Store().Poems()[0].Title), "T1");
}

TEST_F(RemoteLoad, NoUsableRowShowsTheEmptyBoxAfterTheDisplayIsGone) {
    AddRows(4, kNoSentence);
    PgExec(conn, {"INSERT INTO TB100 (TITLE, CONTENT) VALUES (NULL, NULL)"});
    w->LoadPoems();
    EXPECT_EQ(w->Store().Count(), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(AnsiToUtf8(boxes[0].Call.Text), "连接成功，你现在可以开始了......");
    EXPECT_EQ(AnsiToUtf8(boxes[1].Call.Text), "远程数据库TB100表中没有适用诗句！");
    EXPECT_EQ(AnsiToUtf8(boxes[1].Call.Caption), "提示");
    EXPECT_EQ(boxes[1].Call.Icon, TMsgIcon::Warning);
    EXPECT_FALSE(boxes[1].ProgressShown);
    // Every row stood at 0: the zero update came after each of the five.
    EXPECT_EQ(progress.size(), 6u);
}

TEST_F(RemoteLoad, UntitledPoemIsNamedAfterTheSource) {
    AddRows(11, kPoemText);
    PgExec(conn, {"INSERT INTO TB100 (TITLE, AUTHOR, DYNASTY, CONTENT) VALUES "
                  "(NULL, '李白', ' 唐 ', '床前明月光，疑是地上霜。')"});
    w->LoadPoems();
    ASSERT_EQ(w->Store().Count(), 12);
    EXPECT_EQ(Titles()[11], "其他诗词12");
    EXPECT_EQ(AnsiToUtf8(w->Store().Poems()[11].Author), "李白");
    EXPECT_EQ(AnsiToUtf8(w->Store().Poems()[11].Dynasty), "唐");
}

class RemoteConnectFails : public RemoteLoad, public testing::WithParamInterface<const char*> {};

TEST_P(RemoteConnectFails, ShowsTheConnectionBoxAndLeavesTheStoreEmpty) {
    AddRows(20, kPoemText);
    w->LoadPoems();
    ASSERT_EQ(w->Store().Count(), 20);
    boxes.clear();
    SetRemoteConnectionString(GetParam());
    w->LoadPoems();
    EXPECT_EQ(w->Store().Count(), 0);
    EXPECT_TRUE(w->Store().Poems().empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(AnsiToUtf8(boxes[0].Call.Text), "远程数据库连接不成功，请检查网络后再试。");
    EXPECT_EQ(AnsiToUtf8(boxes[0].Call.Caption), "连接失败");
    EXPECT_EQ(boxes[0].Call.Icon, TMsgIcon::Error);
    EXPECT_FALSE(boxes[0].ProgressShown);
    EXPECT_EQ(w->Screen().FProgressBar, nullptr);
    EXPECT_FALSE(w->Loading());
}

INSTANTIATE_TEST_SUITE_P(
    Unusable, RemoteConnectFails,
    testing::Values("", "not a connection string", "Provider=Nope.1;Data Source=x",
                    "Driver={No Such Driver};Server=127.0.0.1",
                    "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=1;Database=x;Uid=u;Pwd=p;",
                    "Provider=SQLOLEDB;Data Source=127.0.0.1,1;Initial Catalog=x;User ID=u;"
                    "Password=p"));

TEST_F(RemoteLoad, ServerEndingTheSessionMidRowsPassesTheErrorOn) {
    // More rows than one block of the provider holds, so that rows still come from the
    // server in batches while the load runs.
    AddRows(2000, kPoemText);
    SetRemoteConnectionString(conn + "UseDeclareFetch=1;Fetch=20;");
    // The load reads on a thread of its own: the server goes away while it stands at row 50.
    w->ObserveLoadRows([&](int32_t stored) {
        if (stored == 50) {
            PgTerminateOtherSessions(conn);
        }
    });
    EXPECT_THROW(w->LoadPoems(), TDbError);
    EXPECT_GE(w->Store().Count(), 50);
    EXPECT_LT(w->Store().Count(), 2000);
    EXPECT_EQ(w->Store().Poems().size(), static_cast<size_t>(w->Store().Count()));
    EXPECT_EQ(w->Screen().FProgressBar, nullptr);
    EXPECT_EQ(w->Screen().FProgressLabel, nullptr);
    EXPECT_FALSE(w->Loading());
    EXPECT_EQ(w->Store().Index().FindPoem(Utf8ToAnsi("疑是地上霜")), 0);
    EXPECT_EQ(boxes.size(), 1u); // only the connection's success
}

TEST_F(RemoteLoad, UserInputIsHeldOffWhileLoading) {
    AddRows(30, kPoemText);
    auto* button = new QPushButton(QStringLiteral("x"), w.get());
    button->setGeometry(10, 10, 50, 20);
    auto* edit = new QLineEdit(w.get());
    edit->setGeometry(10, 40, 100, 20);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));

    bool tried = false;
    onProgress = [&](int position) {
        if (position != 20 || tried) {
            return;
        }
        tried = true;
        QTest::mouseClick(button, Qt::LeftButton);
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QTest::keyClick(w.get(), Qt::Key_F5);
        EXPECT_FALSE(w->close()); // held until the load is over
        EXPECT_TRUE(w->isVisible());
        const size_t updates = progress.size();
        w->LoadPoems(); // a second load does not start: it would show progress of its own
        EXPECT_EQ(progress.size(), updates);
    };
    w->LoadPoems();
    EXPECT_TRUE(tried);
    EXPECT_EQ(w->Store().Count(), 30);
    EXPECT_EQ(Captions(),
              (std::vector<std::string>{"正在加载诗词数据...", "正在加载诗词数据...10/30",
                                        "正在加载诗词数据...20/30", "正在加载诗词数据...30/30"}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(edit->text(), QString());

    // After the load the window takes input again and the held close happens.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    for (int i = 0; i < 10 && w->isVisible(); ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(w->isVisible());
}

} // namespace
