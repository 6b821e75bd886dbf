// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/handler_guard.h"
#include "app/turn_timer.h"
#include "app/uMain.h"
#include "app/widgets/input_edit.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_test_support.h"

#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Start-up runs against a folder of the test's own, with no database in it.
class StartupTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override {
        EXPECT_EQ(dialogs.Stuck, 0) << "a dialog stayed open after it was confirmed";
        EXPECT_LE(dialogs.Seen.size(), 2u) << "only the source and mode dialogs open";
    }

    TAppEnvironment Env() { return TestEnvironment(dir.path().toStdString(), boxes.Sink()); }

    QTemporaryDir dir;
    TMessageBoxRecorder boxes;
    TDialogDriver dialogs{true}; // confirms the source and mode dialogs as they open
};

TEST_F(StartupTest, WithoutIconAndPictureStartsSilentlyOnTheFlatBackground) {
    TfrmMain w(Env());
    w.FormCreate(&w);
    EXPECT_EQ(w.windowTitle(), Q("汀墨诗词飞花令"));
    EXPECT_EQ(w.width(), 800);
    EXPECT_EQ(w.height(), 715);
    ASSERT_TRUE(w.Background());
    EXPECT_EQ(w.Background()->size(), QSize(800, 715));
    EXPECT_EQ(QColor(w.Background()->pixel(0, 0)), QColor(245, 235, 220));
    EXPECT_EQ(QColor(w.Background()->pixel(799, 714)), QColor(245, 235, 220));
    EXPECT_TRUE(w.Setup().FKeywordMode);
    EXPECT_FALSE(w.Game().Playing());
    EXPECT_EQ(w.Setup().FSourceIndex, 0);
    EXPECT_EQ(w.Game().Used().Count(), 0u);
    // Only the loader's box about the missing database may appear; nothing about pictures.
    for (const auto& call : boxes.Calls) {
        EXPECT_EQ(call.Text.find("bg_poetry"), std::string::npos);
        EXPECT_EQ(call.Text.find("Tinkmoor"), std::string::npos);
    }
}

TEST_F(StartupTest, LoadsPictureAndIconBesideTheProgram) {
    QImage picture(40, 10, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    ASSERT_TRUE(picture.save(dir.filePath("bg_poetry.bmp"), "BMP"));
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(QColor(200, 0, 0));
    ASSERT_TRUE(icon.save(dir.filePath("Tinkmoor.ico"), "ICO") ||
                icon.save(dir.filePath("Tinkmoor.ico"), "PNG"));

    TfrmMain w(Env());
    w.FormCreate(&w);
    ASSERT_TRUE(w.Background());
    EXPECT_EQ(w.Background()->size(), QSize(40, 10));
    EXPECT_EQ(QColor(w.Background()->pixel(5, 5)), QColor(10, 20, 30));
    EXPECT_FALSE(w.windowIcon().isNull());
}

TEST_F(StartupTest, BrokenPictureFallsBackSilently) {
    QFile f(dir.filePath("bg_poetry.bmp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a bitmap");
    f.close();
    TfrmMain w(Env());
    w.FormCreate(&w);
    EXPECT_EQ(w.Background()->size(), QSize(800, 715));
}

TEST(HandlerGuard, ExceptionInAHandlerShowsTheStandardBoxAndGoesOn) {
    TMessageBoxRecorder boxes;
    bool after = false;
    RunGuarded([] { throw std::runtime_error("broken handler"); });
    after = true;
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].Text, "broken handler.");
    EXPECT_EQ(boxes.Calls[0].Caption, A("汀墨诗词飞花令"));
    EXPECT_EQ(boxes.Calls[0].Icon, TMsgIcon::Error);
    EXPECT_TRUE(after);
}

// A key handler that throws, reached by a real key event: the standard box, and the edit
// goes on taking keys.
TEST(HandlerGuard, ExceptionInAKeyHandlerShowsTheStandardBoxAndTheEditGoesOn) {
    TMessageBoxRecorder boxes;
    TInputEdit edit(nullptr);
    edit.OnKeyDown = [](quint16& Key, Qt::KeyboardModifiers) {
        if (Key == 13) {
            throw std::runtime_error("boom");
        }
    };
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClick(&edit, Qt::Key_Return);
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].Text, "boom.");
    EXPECT_EQ(boxes.Calls[0].Caption, A("汀墨诗词飞花令"));
    QTest::keyClicks(&edit, "ab");
    EXPECT_EQ(edit.text(), "ab");
}

// The timer's beat runs in the guard: a tick that throws shows the standard box once per
// tick, and the timer keeps beating.
TEST(HandlerGuard, ExceptionInATimerTickShowsTheStandardBoxAndTheTimerGoesOn) {
    TMessageBoxRecorder boxes;
    int ticks = 0;
    TTurnTimer timer(nullptr, [&ticks] {
        ++ticks;
        throw std::runtime_error("tick failed");
    });
    timer.Start();
    // A deadline, not a speed: loose enough for a sanitizer build on a busy machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 60000));
    timer.Stop();
    ASSERT_GE(boxes.Calls.size(), 2u);
    EXPECT_EQ(boxes.Calls[0].Text, "tick failed.");
    EXPECT_EQ(boxes.Calls[0].Caption, A("汀墨诗词飞花令"));
    EXPECT_EQ(boxes.Calls[0].Icon, TMsgIcon::Error);
}

// A handler connected to a button's signal through Guarded: a real click that throws shows
// the standard box, and the button takes the next click.
TEST(HandlerGuard, ExceptionInAConnectedHandlerShowsTheStandardBoxAndGoesOn) {
    TMessageBoxRecorder boxes;
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, Guarded([&clicks] {
        ++clicks;
        throw std::logic_error("click failed");
    }));
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(boxes.Calls.size(), 2u);
    EXPECT_EQ(boxes.Calls[1].Text, "click failed.");
}

TEST_F(StartupTest, ALoadThatFailsLeavesAWorkingWindowWithTheErrorShown) {
    QFile f(dir.filePath("db21.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x')); // not a Jet database: opening it fails
    f.close();
    TfrmMain w(Env());
    w.FormCreate(&w);
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].Caption, A("汀墨诗词飞花令"));
    EXPECT_EQ(w.Store().Count(), 0);
    EXPECT_FALSE(w.TerminateRequested());
    ASSERT_NE(w.Screen().FInputEdit, nullptr);
    ASSERT_NE(w.Screen().FMessageLabel, nullptr);
    EXPECT_EQ(dialogs.Seen.size(), 2u); // the mode dialog came after the error
}

// T and F3 toggle the poem panel whatever the modifiers, and T still reaches the edit.
class KeyPreviewTest : public StartupTest {
  protected:
    void SetUp() override {
        StartupTest::SetUp();
        w.FormCreate(&w);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_NE(w.Screen().FInputEdit, nullptr);
        w.activateWindow();
        w.Screen().FInputEdit->setFocus();
    }
    TfrmMain w{Env()};
};

TEST_F(KeyPreviewTest, TAndF3TogglePanelWithAnyModifiers) {
    struct KeyCase {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    const KeyCase cases[] = {{Qt::Key_T, Qt::NoModifier},      {Qt::Key_T, Qt::ShiftModifier},
                             {Qt::Key_T, Qt::ControlModifier}, {Qt::Key_F3, Qt::NoModifier},
                             {Qt::Key_F3, Qt::ShiftModifier},  {Qt::Key_F3, Qt::ControlModifier}};
    for (const auto& c : cases) {
        bool before = w.PoemPanelVisible();
        QTest::keyClick(w.Screen().FInputEdit, c.key, c.mods);
        EXPECT_NE(w.PoemPanelVisible(), before) << c.key << " " << c.mods;
    }
}

TEST_F(KeyPreviewTest, TStillReachesTheInputEdit) {
    QTest::keyClicks(w.Screen().FInputEdit, "t");
    EXPECT_EQ(w.Screen().FInputEdit->text(), "t");
    EXPECT_TRUE(w.PoemPanelVisible());
}

TEST(KeyPreview, KeysDoNothingWhenStartUpStoppedBeforeTheScreen) {
    TfrmMain w(BuildEnvironment()); // FormCreate never ran: no controls
    quint16 keys[] = {84, 114, 116};
    for (quint16 key : keys) {
        quint16 k = key;
        w.FormKeyDown(&w, k, Qt::NoModifier);
        EXPECT_EQ(k, key); // the key is left for the focused control
    }
    EXPECT_FALSE(w.PoemPanelVisible());
}

} // namespace
