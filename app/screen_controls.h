// The controls of the main screen, as the window made them (null until built). Tests and
// view helpers read them through TfrmMain::Screen().
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QScrollArea;

struct TScreenControls {
    // Declared with the window.
    QFrame* pnlTopBorder = nullptr;
    QFrame* pnlBottomBorder = nullptr;

    // Main screen controls.
    QFrame* FTitlePanel = nullptr;
    QLabel* FTitleLabel = nullptr;
    QLabel* FSubtitleLabel = nullptr;
    QFrame* FStatusPanel = nullptr;
    QLabel* FModeLabel = nullptr;
    QLabel* FScoreLabel = nullptr;
    QLabel* FMessageLabel = nullptr;
    QLabel* FRuleLabel = nullptr;
    QLabel* FRoundLabel = nullptr;
    QFrame* FHistoryPanel = nullptr;
    QLabel* FHistoryTitleLabel = nullptr;
    QPlainTextEdit* FHistoryMemo = nullptr;
    QFrame* FInputPanel = nullptr;
    QLabel* FPromptLabel = nullptr;
    QLineEdit* FInputEdit = nullptr;
    QFrame* FSubmitButton = nullptr;
    QLabel* FSubmitLabel = nullptr;
    QFrame* FGiveUpButton = nullptr;
    QLabel* FGiveUpLabel = nullptr;
    QFrame* FCommandBar = nullptr;
    QFrame* FKeywordButton = nullptr;
    QLabel* FKeywordButtonLabel = nullptr;
    QFrame* FThemeButton = nullptr;
    QLabel* FThemeButtonLabel = nullptr;
    QFrame* FRestartButton = nullptr;
    QLabel* FRestartButtonLabel = nullptr;
    QFrame* FSwitchSourceButton = nullptr;
    QLabel* FSwitchSourceButtonLabel = nullptr;
    QFrame* FHintButton = nullptr;
    QLabel* FHintButtonLabel = nullptr;
    QLabel* FOptionsLabel = nullptr; // "选项", below the command bar
    QLabel* FHelpLabel = nullptr;    // "帮助", beside "选项"

    // Poem panel controls.
    QFrame* FPoemDivider = nullptr;
    QFrame* FPoemPanel = nullptr;
    QLabel* FPoemTitleLabel = nullptr;
    QLabel* FPoemAuthorLabel = nullptr;
    QLabel* FPoemRule = nullptr;
    QScrollArea* FPoemScrollBox = nullptr;
    QLabel* FPoemTextLabel = nullptr;
    QFrame* FPoemToggle = nullptr;
    QLabel* FPoemToggleLabel = nullptr;

    // Exist only while a remote load runs.
    QProgressBar* FProgressBar = nullptr;
    QLabel* FProgressLabel = nullptr;
};
