// One turn: scoring, history and the computer's reply.
#include "app/uMain.h"
#include "game/fitting_chars.h"
#include "game/game_texts.h"
#include "game/keyword_marks.h"
#include "game/near_miss_offer.h"
#include "game/random_index.h"
#include "game/reply_pool.h"
#include "game/traditional_input.h"
#include "game/window_helpers.h"
#include "store/lookups.h"

#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

// The line as the checks take it: trimmed, and in simplified form where the line as typed
// would not do and traditional input is on.
std::string AnswerForm(TfrmMain& w, const QString& typed) {
    const std::string asTyped = TrimBytes(QStringToAnsi(typed));
    if (!OptionsInForce(w).TraditionalInput) {
        return asTyped;
    }
    const QByteArray utf8 = typed.toUtf8();
    const std::string simplified = TrimBytes(Utf8ToAnsi(
        SimplifiedUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())))));
    const TRule rule = CurrentRule(w);
    return PreferredAnswerForm(asTyped, simplified, [&](const std::string& form) {
        return CheckAnswerRules(form, rule, w.FUsedSentences.get(), w.FPoems, w.FPoemCount,
                                &w.FPoemIndex);
    });
}

// Marks the fitting characters of the sentence on the history line just written.
void MarkSpeakerLine(TfrmMain& w, const std::string& speaker, const std::string& sentence) {
    if (!OptionsInForce(w).HighlightKeyword) {
        return;
    }
    const std::string prefix = speaker + ": ";
    const auto offset = static_cast<int>(AnsiToWide(prefix).size());
    MarkLastHistoryLine(w.FHistoryMemo,
                        FittingRanges(sentence, FittingChars(sentence, CurrentRule(w)), offset),
                        [&w] { return OptionsInForce(w).HighlightKeyword; });
}

} // namespace

void TfrmMain::SubmitAnswer() {
    if (!FPlaying || FInputEdit == nullptr) {
        return;
    }
    const QString typed = FInputEdit->text();
    FInputEdit->clear();
    const std::string sentence = AnswerForm(*this, typed);
    if (!CheckAnswer(sentence)) {
        OfferNearMiss(*this, sentence, typed);
        return;
    }

    const std::string reference = PoemReference(sentence, FPoems, FPoemCount, &FPoemIndex);
    // A sentence the hint gave away whole is said, but earns nothing.
    const bool givenAway = FHint.GivenAway(sentence);
    FHint.EndTurn();
    MarkSentenceUsed(sentence);
    AddHistoryEntry(UserSpeaker(), sentence, reference);
    if (!givenAway) {
        ++FUserScore;
    }
    ++FRound;
    SetCaption(FScoreLabel, SingleScoreText(FUserScore));
    SetCaption(FRoundLabel, RoundText(FRound));
    SetCaption(FMessageLabel, givenAway ? GivenAwayText() : AcceptedText());
    ShowPoem(FindPoemContent(sentence, FPoems, FPoemCount, &FPoemIndex),
             FindPoemTitle(sentence, FPoems, FPoemCount, &FPoemIndex),
             FindPoemAuthor(sentence, FPoems, FPoemCount, &FPoemIndex),
             FindPoemDynasty(sentence, FPoems, FPoemCount, &FPoemIndex));

    MarkShownSentence(sentence);

    if (!FVersusComputer) {
        StartTurnTimer(*this);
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
        SetCaption(FMessageLabel,
                   (givenAway ? GivenAwayPrefix() : std::string()) + ComputerRepliedText());
        StartTurnTimer(*this);
    } else {
        EndGame(*this, (givenAway ? GivenAwayPrefix() : std::string()) + ComputerOutText());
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
    TUsedSentences& used = EnsureUsedSentences(*this);
    const auto id = used.ReplyPool().Pick(FPoemIndex, CurrentRule(*this), used, GameRandomIndex());
    if (!id) {
        return false;
    }
    const TStoredPoem poem = FPoemStore.PoemOfSentence(*id);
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
    bool first = true;
    for (const std::string& line : HistoryLines(Speaker, Sentence, Reference)) {
        FHistoryMemo->appendPlainText(AnsiToQString(line));
        if (first) {
            MarkSpeakerLine(*this, Speaker, Sentence);
            first = false;
        }
    }
    QScrollBar* bar = FHistoryMemo->verticalScrollBar();
    bar->setValue(bar->maximum());
}
