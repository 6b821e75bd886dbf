// The poem display panel and its show/hide tab.
#include "app/uMain.h"

#include <QFrame>

void TfrmMain::BuildPoemPanel() {
    FPoemToggle = new QFrame(this);
    FPoemToggle->setGeometry(547, 12, 24, 56);
    FPoemPanelVisible = false;
}

void TfrmMain::ShowPoem(const std::string& /*Content*/, const std::string& /*Title*/,
                        const std::string& /*Author*/, const std::string& /*Dynasty*/) {}

void TfrmMain::SetPoemPanelVisible(bool Value) { FPoemPanelVisible = Value; }

void TfrmMain::TogglePoemPanel() { SetPoemPanelVisible(!FPoemPanelVisible); }

void TfrmMain::PoemToggleClick(QObject* /*Sender*/) { TogglePoemPanel(); }
