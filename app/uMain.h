// The main window: owns the poem store, the game state and every control of the screen.
// Each method is defined in the folder of the area that owns it (see the layout in README).
#pragma once

#include "game/game_options.h"
#include "game/hint.h"
#include "game/used_sentences.h"
#include "store/poem_index.h"
#include "store/poem_array.h"
#include "store/poem_store.h"

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QScrollArea;
class TTurnTimer;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class TfrmMain : public QWidget {
    Q_OBJECT

  public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Window events (app/uMain.cpp, app/paint.cpp).
    void FormCreate(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void FormDestroy(QObject* Sender);
    void FormPaint(QObject* Sender);
    void FormKeyDown(QObject* Sender, quint16& Key, Qt::KeyboardModifiers Shift);

    // Set when start-up asked the application to end (a setup dialog was cancelled).
    bool TerminateRequested() const { return FTerminateRequested; }

    // Main screen (app/screen.cpp).
    void BuildScreen();
    void BuildTitleArea();
    void BuildStatusPanel();
    void BuildRuleAndRoundLabels();
    void BuildHistoryPanel();
    void BuildInputArea();
    void BuildCommandBar();
    void KeywordButtonClick(QObject* Sender);
    // The hint button and the options caption (app/help_controls.cpp).
    void BuildHelpControls();
    void ThemeButtonClick(QObject* Sender);

    // Poem panel (poempanel/).
    void BuildPoemPanel();
    void ShowPoem(const std::string& Content, const std::string& Title, const std::string& Author,
                  const std::string& Dynasty);
    void SetPoemPanelVisible(bool Value);
    void TogglePoemPanel();
    void PoemToggleClick(QObject* Sender);
    // Sets apart, in the poem shown, the characters that made the sentence fit (an option).
    void MarkShownSentence(const std::string& Sentence);

    // Loading (app/load_poems.cpp; the rows are read by store/poem_rows).
    void LoadPoems();

    // Rules and turns (game/).
    bool ContainsKeyword(const std::string& Sentence) const;
    bool MatchesTheme(const std::string& Sentence) const;
    bool IsSentenceUsed(const std::string& Sentence) const;
    void MarkSentenceUsed(const std::string& Sentence);
    bool CheckAnswer(const std::string& Sentence);
    void SubmitAnswer();
    void InputEditKeyDown(QObject* Sender, quint16& Key, Qt::KeyboardModifiers Shift);
    bool PickComputerSentence(std::string& ReplySentence, std::string& ReplyTitle,
                              std::string& ReplyAuthor);
    void AddHistoryEntry(const std::string& Speaker, const std::string& Sentence,
                         const std::string& Reference);
    void StartGame();
    void GiveUp();
    // The hint button: the next hint step on the message line (game/hint_methods.cpp).
    void ShowHint();
    void RestartGame();
    void SwitchSource();

    // Setup dialogs (dialogs/).
    bool ChooseSource();
    bool ChooseMode();
    void AskKeyword();
    void AskTheme();
    // The options dialog (F2, the "选项" caption); true when confirmed. Saves the options.
    bool EditOptions();

    // The poem store: poems, count and index change together, through FPoemStore only
    // (Assign, Clear). The other three read it under the names the rules use.
    TPoemStore FPoemStore;
    const TPoemArray& FPoems = FPoemStore.Poems();
    const int32_t& FPoemCount = FPoemStore.Count();
    const TPoemIndex& FPoemIndex = FPoemStore.Index();

    // Game state.
    uint8_t FSourceIndex = 0;
    bool FVersusComputer = false;
    std::string FKeyword;
    std::string FTheme;
    bool FKeywordMode = false;
    int32_t FUserScore = 0;
    int32_t FComputerScore = 0;
    int32_t FRound = 0;
    bool FPlaying = false;
    std::unique_ptr<TUsedSentences> FUsedSentences;
    std::unique_ptr<QImage> FBackground;
    bool FPoemPanelVisible = false;

    // Options beyond the described game (all at their defaults until the user changes them),
    // as chosen in the options dialog and saved; the next game starts with them.
    TGameOptions FOptions;
    // The options in force: FOptions as it was when the game started. Read through
    // OptionsInForce (game/window_helpers.h); written by FormCreate and StartGame only.
    TGameOptions FGameOptions;
    // The hints of the running game.
    THint FHint;
    // The countdown of the player's turn; made, owned by the window, when turns are timed.
    TTurnTimer* FTurnTimer = nullptr;

    // True while a load runs; user input to the window is held off meanwhile.
    bool FLoading = false;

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

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void WatchKeysOf(QObject* object);
    void RunAfterKey(std::function<void()> command);

    bool FTerminateRequested = false;
    bool FKeyCommandPending = false;
    bool FDestroyed = false;
};
