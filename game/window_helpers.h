// Small helpers the game's TfrmMain methods share: screen updates that tolerate a screen
// not built yet, and the rule and store as the free functions want them.
#pragma once

#include "app/qtext.h"
#include "app/uMain.h"
#include "game/game_texts.h"
#include "game/sentence_tests.h"
#include "game/turn_timer.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

inline void SetCaption(QLabel* label, const std::string& ansi) {
    if (label != nullptr) {
        label->setText(AnsiToQString(ansi));
    }
}

inline void SetEnabledIfBuilt(QWidget* widget, bool enabled) {
    if (widget != nullptr) {
        widget->setEnabled(enabled);
    }
}

// Gives the input box the focus when it can take it (enabled and shown).
inline void FocusInputIfPossible(QLineEdit* edit) {
    if (edit != nullptr && edit->isEnabled() && edit->isVisible()) {
        edit->setFocus();
    }
}

// The options the game plays by: those chosen when it started (a change in the options
// dialog waits for the next game). Everything the game does with an option reads it here.
inline const TGameOptions& OptionsInForce(const TfrmMain& w) {
    return w.FGameOptions;
}

inline TRule CurrentRule(const TfrmMain& w) {
    return TRule{w.FKeywordMode, w.FKeyword, w.FTheme};
}

inline TUsedSentences& EnsureUsedSentences(TfrmMain& w) {
    if (!w.FUsedSentences) {
        w.FUsedSentences = std::make_unique<TUsedSentences>();
    }
    return *w.FUsedSentences;
}

// The player's turn starts: its countdown runs when turns are timed.
inline void StartTurnTimer(TfrmMain& w) {
    if (w.FTurnTimer == nullptr) {
        if (OptionsInForce(w).TurnTimeLimitSeconds <= 0) {
            return;
        }
        w.FTurnTimer = new TTurnTimer(w, TurnClock());
    }
    w.FTurnTimer->StartTurn();
}

inline void StopTurnTimer(TfrmMain& w) {
    if (w.FTurnTimer != nullptr) {
        w.FTurnTimer->Stop();
    }
}

// A game's last message: why it ended, then how many hints it used, if any.
inline std::string GameOverText(const TfrmMain& w, std::string message) {
    if (w.FHint.Used() > 0) {
        message += HintsUsedText(w.FHint.Used());
    }
    return message;
}

// The game is over: its last message, no more input, no countdown.
inline void EndGame(TfrmMain& w, const std::string& message) {
    SetCaption(w.FMessageLabel, GameOverText(w, message));
    w.FPlaying = false;
    StopTurnTimer(w);
    SetEnabledIfBuilt(w.FInputEdit, false);
    SetEnabledIfBuilt(w.FSubmitButton, false);
    SetEnabledIfBuilt(w.FHintButton, false);
    SetEnabledIfBuilt(w.FGiveUpButton, false);
}
