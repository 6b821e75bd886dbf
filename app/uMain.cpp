// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uMain.h"

#include "app/class_round_view.h"

#include "app/fonts.h"
#include "app/handler_guard.h"
#include "app/help_window.h"
#include "app/qtext.h"
#include "app/settings_notice.h"
#include "app/user_input.h"
#include "app/virtual_keys.h"
#include "config/settings.h"
#include "game/options_values.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

QFrame* MakeBorderPanel(QWidget* parent, int top) {
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setGeometry(0, top, 800, 6);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(90, 98, 122));
    panel->setPalette(pal);
    return panel;
}

} // namespace

// The window as its form definition declares it.
TfrmMain::TfrmMain(TAppEnvironment environment, QWidget* parent)
    : QWidget(parent, Qt::Window), FEnvironment(WithProgramDefaults(std::move(environment))),
      FSession(FPoemStore, TSessionDeps{FEnvironment.Clock, FEnvironment.Random}),
      FSettingsNotices(FEnvironment.Messages) {
    setWindowTitle(AnsiToQString(Ansi(kAppTitleUtf8)));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(800, 715);
    setFont(WindowDefaultFont());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(125, 221, 239));
    setPalette(pal);
    pnlTopBorder = MakeBorderPanel(this, 0);
    pnlBottomBorder = MakeBorderPanel(this, 709);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect avail = screen->availableGeometry();
        move(avail.center() - rect().center());
    }
    // Key preview: the window sees every key before the focused control. It watches itself
    // and every widget placed in it, whenever that is, since any of them may take the focus.
    WatchKeysOf(this);
}

TfrmMain::~TfrmMain() {
    FormDestroy(this);
}

void TfrmMain::ShowMessageBox(const std::string& Text, const std::string& Caption,
                              TMsgIcon Icon) const {
    FEnvironment.Messages(TMessageBoxCall{Text, Caption, Icon});
}

void TfrmMain::ReportLoadProgress(int position, const std::string& captionAnsi) const {
    if (FEnvironment.Progress) {
        FEnvironment.Progress(position, captionAnsi);
    }
}

void TfrmMain::WatchKeysOf(QObject* object) {
    if (!object->isWidgetType()) {
        return;
    }
    object->installEventFilter(this); // installing twice keeps one filter
    for (QObject* child : object->children()) {
        WatchKeysOf(child);
    }
}

void TfrmMain::FormCreate(QObject* /*Sender*/) {
    setWindowTitle(AnsiToQString(Ansi(kAppTitleUtf8)));

    // Optional files beside the program: failures are silent.
    QIcon icon(QString::fromStdString(FEnvironment.ProgramDir + "Tinkmoor.ico"));
    if (!icon.isNull() && !icon.availableSizes().isEmpty()) {
        qApp->setWindowIcon(icon);
        setWindowIcon(icon);
    }

    const TSettings settings = ReadSettings(FEnvironment.ProgramDir);
    FSettingsNotices.ReportUnreadable(settings);
    FSession.Begin(OptionsFromValues(settings.Options));

    FBackground = std::make_unique<QImage>();
    if (!FBackground->load(QString::fromStdString(FEnvironment.ProgramDir + "bg_poetry.bmp"))) {
        *FBackground = QImage(width(), height(), QImage::Format_RGB32);
        FBackground->fill(QColor(245, 235, 220));
    }

    if (!ChooseSource()) {
        FTerminateRequested = true;
        return;
    }
    // A load that fails is reported as any handler's failure is, and start-up goes on: the
    // player gets the screen and can switch to another source.
    RunGuarded([this] { LoadPoems(); });
    BuildScreen();
    BuildHelpControls();
    if (!ChooseMode()) {
        FTerminateRequested = true;
    }
}

void TfrmMain::FormClose(QObject* /*Sender*/, TCloseAction& Action) {
    Action = TCloseAction::caFree;
}

void TfrmMain::FormDestroy(QObject* /*Sender*/) {
    if (FDestroyed) {
        return;
    }
    FDestroyed = true;
    FPoemStore.Clear();
    FBackground.reset();
    FSession.Finish();
}

void TfrmMain::FormKeyDown(QObject* /*Sender*/, quint16& Key, Qt::KeyboardModifiers /*Shift*/) {
    // Before the screen is built (start-up stopped early) there is nothing to act on.
    const bool screenBuilt = FPoemToggle != nullptr && FInputEdit != nullptr;
    if (!screenBuilt || FLoading) {
        return;
    }
    switch (Key) {
    case VK_T:
    case VK_F3:
        TogglePoemPanel();
        break;
    case VK_F5:
        RunAfterKey([this] { RestartGame(); });
        break;
    case VK_F2:
        RunAfterKey([this] { EditOptions(); });
        break;
    case VK_F1:
        RunAfterKey([] { ShowHelpWindow(); });
        break;
    default:
        break;
    }
}

void TfrmMain::RunAfterKey(std::function<void()> command) {
    // A dialog runs after the key's delivery, never inside it: the key then ends where it
    // began, and the dialog's own keys cannot reach this key's handling. One such command
    // at a time, so a held key cannot stack a dialog on top of another.
    if (FKeyCommandPending) {
        return;
    }
    FKeyCommandPending = true;
    QTimer::singleShot(0, this, [this, command = std::move(command)] {
        RunGuarded(command);
        FKeyCommandPending = false;
    });
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // While a load runs the window and everything in it paint but take no input.
    if (FLoading && IsUserInput(event->type())) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::ChildAdded) {
        WatchKeysOf(static_cast<QChildEvent*>(event)->child());
    } else if (event->type() == QEvent::KeyPress && !FDestroyed) {
        // A key goes first to the focus widget when it lies in this window (else to the window
        // itself), then up through its parents: preview it on that first delivery.
        QWidget* focus = QApplication::focusWidget();
        QWidget* first = focus != nullptr && focus->window() == this ? focus : this;
        if (watched == first) {
            auto* ke = static_cast<QKeyEvent*>(event);
            quint16 key = VirtualKeyFromQt(ke->key());
            if (key != 0) {
                RunGuarded([&] { FormKeyDown(this, key, ke->modifiers()); });
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::paintEvent(QPaintEvent* /*event*/) {
    RunGuarded([this] { FormPaint(this); });
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (FLoading) {
        event->ignore();
        FCloseDeferred = true;
        return;
    }
    TCloseAction action = TCloseAction::caHide;
    RunGuarded([&] { FormClose(this, action); });
    if (action == TCloseAction::caNone) {
        event->ignore();
    } else {
        event->accept();
    }
}
