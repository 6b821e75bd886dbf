// One turn: validation, scoring, history and the computer's reply.
#include "app/uMain.h"

bool TfrmMain::CheckAnswer(const std::string& /*Sentence*/) { return false; }

void TfrmMain::SubmitAnswer() {}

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
    return false;
}

void TfrmMain::AddHistoryEntry(const std::string& /*Speaker*/, const std::string& /*Sentence*/,
                               const std::string& /*Reference*/) {}
