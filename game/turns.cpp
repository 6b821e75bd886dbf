// One turn: scoring, history and the computer's reply.
#include "app/uMain.h"
#include "game/game_texts.h"
#include "game/random_index.h"
#include "game/reply_pool.h"
#include "game/window_helpers.h"
#include "store/lookups.h"

#include <QPlainTextEdit>
#include <QScrollBar>

void TfrmMain::SubmitAnswer() {
    if (!FPlaying || FInputEdit == nullptr) {
        return;
    }
    const std::string sentence = TrimBytes(QStringToAnsi(FInputEdit->text()));
    FInputEdit->clear();
    if (!CheckAnswer(sentence)) {
        return;
    }

    const std::string reference = PoemReference(sentence, FPoems, FPoemCount, &FPoemIndex);
    MarkSentenceUsed(sentence);
    AddHistoryEntry(UserSpeaker(), sentence, reference);
    ++FUserScore;
    ++FRound;
    SetCaption(FScoreLabel, SingleScoreText(FUserScore));
    SetCaption(FRoundLabel, RoundText(FRound));
    SetCaption(FMessageLabel, AcceptedText());
    ShowPoem(FindPoemContent(sentence, FPoems, FPoemCount, &FPoemIndex),
             FindPoemTitle(sentence, FPoems, FPoemCount, &FPoemIndex),
             FindPoemAuthor(sentence, FPoems, FPoemCount, &FPoemIndex),
             FindPoemDynasty(sentence, FPoems, FPoemCount, &FPoemIndex));

    if (!FVersusComputer) {
        FocusInputIfPossible(FInputEdit);
        return;
    }

    std::string replySentence;
    std::string replyTitle;
    std::string replyAuthor;
    if (PickComputerSentence(replySentence, replyTitle, replyAuthor)) {
        ++FComputerScore;
        ++FRound;
        AddHistoryEntry(ComputerSpeaker(), replySentence,
                        ComputerReference(replyTitle, replyAuthor));
        SetCaption(FScoreLabel, VersusScoreText(FUserScore, FComputerScore));
        SetCaption(FRoundLabel, RoundText(FRound));
        SetCaption(FMessageLabel, ComputerRepliedText());
    } else {
        SetCaption(FMessageLabel, ComputerOutText());
        FPlaying = false;
        SetEnabledIfBuilt(FInputEdit, false);
        SetEnabledIfBuilt(FSubmitButton, false);
        SetEnabledIfBuilt(FGiveUpButton, false);
    }
    FocusInputIfPossible(FInputEdit);
}

void TfrmMain::InputEditKeyDown(QObject* /*Sender*/, quint16& Key,
                                Qt::KeyboardModifiers /*Shift*/) {
    if (Key == 13) {
        Key = 0;
        SubmitAnswer();
    }
}

bool TfrmMain::PickComputerSentence(std::string& ReplySentence, std::string& ReplyTitle,
                                    std::string& ReplyAuthor) {
    ReplySentence.clear();
    ReplyTitle.clear();
    ReplyAuthor.clear();
    EnsurePoemIndex(*this);
    TUsedSentences& used = EnsureUsedSentences(*this);
    const auto id = used.ReplyPool().Pick(FPoemIndex, CurrentRule(*this), used, GameRandomIndex());
    if (!id) {
        return false;
    }
    const TPoemRecord& poem = FPoems[static_cast<size_t>(FPoemIndex.PoemOf(*id))];
    ReplySentence = FPoemIndex.SentenceText(*id);
    ReplyTitle = poem.Title;
    ReplyAuthor = poem.Author;
    MarkSentenceUsed(ReplySentence);
    return true;
}

void TfrmMain::AddHistoryEntry(const std::string& Speaker, const std::string& Sentence,
                               const std::string& Reference) {
    if (FHistoryMemo == nullptr) {
        return;
    }
    for (const std::string& line : HistoryLines(Speaker, Sentence, Reference)) {
        FHistoryMemo->appendPlainText(AnsiToQString(line));
    }
    QScrollBar* bar = FHistoryMemo->verticalScrollBar();
    bar->setValue(bar->maximum());
}
