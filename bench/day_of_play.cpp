// A day of play in one window process, through the game's own entry points: start-up with
// its dialogs, the keyword dialog, SwitchSource back and forth between 唐诗三百首 and 其他诗词,
// and turns against the computer at 其他诗词 typed into the input box and submitted. Every
// verdict is checked against what the store holds and what was said; resident memory, open
// files and threads are compared between the first time 其他诗词 was loaded and played and
// the end.
//
//   fhl_day_of_play [--switches N] [--turns N] [--max-rss-growth PERCENT]
//
// Loads from the program folder of the build (db21.mdb, poems.sqlite, feihualing.ini). Prints
// one JSON line of figures; exit code 1 on a wrong verdict, a message box that should not
// be, more open files or threads at the end, or (when given) memory grown past the limit;
// 77 when the build has no poems.sqlite.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"
#include "app/message_box.h"
#include "app/qtext.h"
#include "app/uMain.h"
#include "bench/heap_figures.h"
#include "config/settings.h"
#include "store/text_cp936.h"
#include "tests/support/test_environment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const kOther = "其他诗词";
const char* const kTang = "唐诗三百首";

// Answers every modal dialog once it shows: picks the radio item whose caption is one of
// Choices (source, mode) or types Keyword (keyword dialog), then presses the confirming button.
class TDialogAnswerer : public QObject {
  public:
    QStringList Choices;
    QString Keyword;
    int Answered = 0;
    int Unanswerable = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog != nullptr && event->type() == QEvent::Show) {
            QTimer::singleShot(0, dialog, [this, dialog] { Answer(*dialog); });
        }
        return false;
    }

  private:
    void Answer(QDialog& dialog) {
        bool chosen = false;
        for (QAbstractButton* item : dialog.findChildren<QAbstractButton*>()) {
            if (item->isCheckable() && Choices.contains(item->text())) {
                item->click();
                chosen = true;
            }
        }
        if (auto* edit = dialog.findChild<QLineEdit*>(); edit != nullptr) {
            edit->setText(Keyword);
            chosen = true;
        }
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            const QString text = button->text();
            if (chosen &&
                (text == QString::fromUtf8("确定") || text == QString::fromUtf8("开始"))) {
                ++Answered;
                button->click();
                return;
            }
        }
        ++Unanswerable;
        dialog.reject();
    }
};

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int EntriesIn(const char* folder) {
    int n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        ++n;
    }
    return n;
}

struct TFigures {
    long RssKiB = 0;
    int Files = 0;
    int Threads = 0;
    THeapKiB Heap;
};

TFigures Measure() {
    // Qt keeps a pool of worker threads of its own (each with an event file) that comes and
    // goes with its idle timeout and with the machine's load; it is emptied first, so that the
    // counts are the game's threads and files only.
    QThreadPool::globalInstance()->waitForDone();
    return {ResidentKiB(), EntriesIn("/proc/self/fd"), EntriesIn("/proc/self/task"), HeapKiB()};
}

// A sentence is two-byte characters only: a character is found at an even offset, never
// across two of them.
bool HasChar(std::string_view sentence, std::string_view ch) {
    for (size_t at = sentence.find(ch); at != std::string_view::npos;
         at = sentence.find(ch, at + 1)) {
        if (at % 2 == 0) {
            return true;
        }
    }
    return false;
}

// The few places of the window the driver touches.
QString Message(const TfrmMain& w) {
    return w.Screen().FMessageLabel->text();
}

void Submit(TfrmMain& w, const std::string& sentenceAnsi) {
    w.Screen().FInputEdit->setText(AnsiToQString(sentenceAnsi));
    w.SubmitAnswer();
}

// The sentence of the computer's last history entry ("电脑: sentence").
std::string LastComputerSentence(const TfrmMain& w) {
    const QString prefix = QString::fromUtf8("电脑: ");
    for (QTextBlock b = w.Screen().FHistoryMemo->document()->lastBlock(); b.isValid();
         b = b.previous()) {
        if (b.text().startsWith(prefix)) {
            return QStringToAnsi(b.text().mid(prefix.size()));
        }
    }
    return {};
}

class TDay {
  public:
    TDay(TfrmMain& w, TDialogAnswerer& dialogs) : W(w), Dialogs(dialogs) {}

    // Called once a game runs over a freshly loaded store: the sentences with the keyword, in
    // store order, that the user will say.
    void NewGame() {
        Said.clear();
        Candidates.clear();
        Next = 0;
        const std::string keyword = Utf8ToAnsi("月");
        for (size_t i = 0; i < W.Store().Poems().size(); ++i) {
            const auto sentences = W.Store().Poems()[i].Sentences;
            for (size_t k = 0; k < sentences.size(); ++k) {
                const std::string_view sentence = sentences[k];
                if (HasChar(sentence, keyword)) {
                    Candidates.emplace_back(sentence);
                }
            }
        }
    }

    // One turn the user wins, with now and then a refusal before it.
    void Turn(int n) {
        if (n % 25 == 5 && !Said.empty()) {
            Refused(*Said.begin(), "此诗句已被说过，请换一句！");
        }
        if (n % 25 == 15) {
            Refused(Utf8ToAnsi("月月月月月"), "未在数据库中找到此诗句，请重试！");
            Refused(Utf8ToAnsi("春眠不觉晓"), "诗句必须包含关键字“月”！");
        }
        while (Next < Candidates.size() && Said.count(Candidates[Next]) != 0) {
            ++Next;
        }
        if (Next >= Candidates.size() || !W.Game().Playing()) {
            W.StartGame(); // the computer was out of sentences: a new game
            NewGame();
            if (Candidates.empty() || !W.Game().Playing()) {
                Wrong("no game to play", "");
                return;
            }
            return Turn(n);
        }
        const std::string sentence = Candidates[Next++];
        const int user = W.Game().UserScore();
        const int computer = W.Game().ComputerScore();
        Submit(W, sentence);
        Said.insert(sentence);
        ++Turns;
        if (W.Game().UserScore() != user + 1) {
            Wrong("accepted sentence not scored", sentence);
            return;
        }
        if (!W.Game().Playing()) {
            if (Message(W) != QString::fromUtf8("电脑已无相关诗句，你赢了！")) {
                Wrong("game ended without the winning message", sentence);
            }
            return;
        }
        const std::string reply = LastComputerSentence(W);
        if (W.Game().ComputerScore() != computer + 1 ||
            Message(W) != QString::fromUtf8("电脑已回复，轮到你了！")) {
            Wrong("no reply", sentence);
        } else if (!HasChar(reply, Utf8ToAnsi("月")) || W.Store().Index().FindPoem(reply) < 0 ||
                   Said.count(reply) != 0) {
            Wrong("a reply that does not fit", reply);
        }
        Said.insert(reply);
    }

    void Refused(const std::string& sentence, const char* expectedUtf8) {
        const int user = W.Game().UserScore();
        const int round = W.Game().Round();
        Submit(W, sentence);
        if (Message(W) != QString::fromUtf8(expectedUtf8) || W.Game().UserScore() != user ||
            W.Game().Round() != round) {
            Wrong("refusal", sentence);
        }
        ++Refusals;
    }

    void Wrong(const char* what, const std::string& sentence) {
        if (WrongVerdicts++ < 5) {
            std::fprintf(stderr, "wrong verdict (%s): %s; message %s\n", what,
                         AnsiToUtf8(sentence).c_str(), Message(W).toUtf8().constData());
        }
    }

    TfrmMain& W;
    TDialogAnswerer& Dialogs;
    std::set<std::string> Said;
    std::vector<std::string> Candidates;
    size_t Next = 0;
    int Turns = 0;
    int Refusals = 0;
    int WrongVerdicts = 0;
};

int IntArg(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == name) {
            return std::atoi(argv[i + 1]);
        }
    }
    return fallback;
}

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    const int switches = IntArg(argc, argv, "--switches", 100);
    const int turns = IntArg(argc, argv, "--turns", 10000);
    const int maxGrowth = IntArg(argc, argv, "--max-rss-growth", -1);
    if (switches < 2 || switches % 2 != 0 || turns < 0) {
        std::fprintf(stderr, "--switches needs an even number of at least 2\n");
        return 2;
    }
    // The build's program folder and its shipped settings; no user file, no environment.
    QTemporaryDir configHome;
    setenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit().constData(), 1);
    unsetenv(kEnvRemoteConnectionString);
    unsetenv(kEnvDatabasePassword);
    int badBoxes = 0;
    const TMessageBoxSink countBadBoxes = [&badBoxes](const TMessageBoxCall& call) {
        if (AnsiToUtf8(call.Text) != "连接成功，你现在可以开始了......") {
            ++badBoxes;
            std::fprintf(stderr, "box: %s\n", AnsiToUtf8(call.Text).c_str());
        }
    };
    TApplication app(argc, argv, countBadBoxes);
    if (!std::filesystem::exists(FHL_BIN_DIR "/poems.sqlite")) {
        std::fprintf(stderr, "poems.sqlite has not been built into %s\n", FHL_BIN_DIR);
        return 77; // skipped
    }

    int loads = 0;
    TDialogAnswerer dialogs;
    app.installEventFilter(&dialogs);

    const QString versusMode = QString::fromUtf8("人机大战（人机交替对诗）");
    TfrmMain w(BuildEnvironment(countBadBoxes));
    dialogs.Choices = {QString::fromUtf8(kTang), versusMode};
    w.FormCreate(&w); // source dialog, load, screen, mode dialog
    dialogs.Keyword = QString::fromUtf8("月");
    w.show();
    const auto start = std::chrono::steady_clock::now();

    TDay day(w, dialogs);
    TFigures first;
    const int turnsPerLoad = turns / (switches / 2);
    int turnsLeft = turns;
    for (int s = 1; s <= switches; ++s) {
        const bool other = s % 2 == 0; // 唐诗三百首 first: the day ends at 其他诗词
        dialogs.Choices = {QString::fromUtf8(other ? kOther : kTang)};
        w.SwitchSource();
        ++loads;
        if (!other) {
            continue;
        }
        if (s == 2) {
            w.AskKeyword(); // once, through its dialog; later switches keep the keyword
        }
        day.NewGame();
        const int now = s == switches ? turnsLeft : std::min(turnsPerLoad, turnsLeft);
        for (int t = 0; t < now; ++t) {
            day.Turn(t);
            if ((t & 63) == 0) {
                QCoreApplication::processEvents();
            }
        }
        turnsLeft -= now;
        QCoreApplication::processEvents();
        if (s == 2) {
            first = Measure();
        }
    }
    const TFigures last = Measure();
    const long trimmedLast = ResidentKiBAfterTrim();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double growth = first.RssKiB > 0
                              ? 100.0 * static_cast<double>(last.RssKiB - first.RssKiB) /
                                    static_cast<double>(first.RssKiB)
                              : 0.0;

    const bool versus = w.Setup().FVersusComputer;
    const bool ok = day.WrongVerdicts == 0 && badBoxes == 0 && dialogs.Unanswerable == 0 &&
                    versus && last.Files <= first.Files && last.Threads <= first.Threads &&
                    (maxGrowth < 0 || growth <= maxGrowth);
    const QJsonObject figures{
        {"switches", loads},
        {"turns", day.Turns},
        {"refusals", day.Refusals},
        {"wrong_verdicts", day.WrongVerdicts},
        {"unexpected_boxes", badBoxes},
        {"dialogs_answered", dialogs.Answered},
        {"rss_first_kib", static_cast<double>(first.RssKiB)},
        {"rss_last_kib", static_cast<double>(last.RssKiB)},
        {"rss_growth_percent", growth},
        {"heap_in_use_first_kib", static_cast<double>(first.Heap.InUse)},
        {"heap_in_use_last_kib", static_cast<double>(last.Heap.InUse)},
        {"heap_free_kept_first_kib", static_cast<double>(first.Heap.FreeKept)},
        {"heap_free_kept_last_kib", static_cast<double>(last.Heap.FreeKept)},
        {"rss_last_trimmed_kib", static_cast<double>(trimmedLast)},
        {"files_first", first.Files},
        {"files_last", last.Files},
        {"threads_first", first.Threads},
        {"threads_last", last.Threads},
        {"seconds", seconds},
        {"ok", ok},
    };
    std::printf("%s\n", QJsonDocument(figures).toJson(QJsonDocument::Compact).constData());
    return ok ? 0 : 1;
}
