// The controls of the main screen.
#include "app/uMain.h"

#include <QLineEdit>

void TfrmMain::BuildScreen() {
    BuildTitleArea();
    BuildStatusPanel();
    BuildRuleAndRoundLabels();
    BuildHistoryPanel();
    BuildInputArea();
    BuildCommandBar();
    BuildPoemPanel();
}

void TfrmMain::BuildTitleArea() {}
void TfrmMain::BuildStatusPanel() {}
void TfrmMain::BuildRuleAndRoundLabels() {}
void TfrmMain::BuildHistoryPanel() {}
void TfrmMain::BuildInputArea() {
    FInputEdit = new QLineEdit(this);
    FInputEdit->setGeometry(30, 572, 380, 30);
}
void TfrmMain::BuildCommandBar() {}
void TfrmMain::KeywordButtonClick(QObject* /*Sender*/) { AskKeyword(); }
void TfrmMain::ThemeButtonClick(QObject* /*Sender*/) { AskTheme(); }
