#include "app/uMain.h"

#include "app/handler_guard.h"
#include "config/paths.h"
#include "app/qtext.h"
#include "app/virtual_keys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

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
TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(AnsiToQString(Ansi(kAppTitleUtf8)));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(800, 715);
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
    // Key preview: the window sees every key before the focused control.
    qApp->installEventFilter(this);
}

TfrmMain::~TfrmMain() {
    qApp->removeEventFilter(this);
    FormDestroy(this);
}

void TfrmMain::FormCreate(QObject* /*Sender*/) {
    setWindowTitle(AnsiToQString(Ansi(kAppTitleUtf8)));

    // Optional files beside the program: failures are silent.
    QIcon icon(QString::fromStdString(ProgramDir() + "Tinkmoor.ico"));
    if (!icon.isNull() && !icon.availableSizes().isEmpty()) {
        qApp->setWindowIcon(icon);
        setWindowIcon(icon);
    }

    FSourceIndex = 0;
    FVersusComputer = false;
    FKeyword.clear();
    FTheme.clear();
    FKeywordMode = true;
    FUserScore = 0;
    FComputerScore = 0;
    FRound = 0;
    FPlaying = false;

    FUsedSentences = std::make_unique<TUsedSentences>();

    FBackground = std::make_unique<QImage>();
    if (!FBackground->load(QString::fromStdString(ProgramDir() + "bg_poetry.bmp"))) {
        *FBackground = QImage(width(), height(), QImage::Format_RGB32);
        FBackground->fill(QColor(245, 235, 220));
    }

    if (!ChooseSource()) {
        FTerminateRequested = true;
        return;
    }
    LoadPoems();
    BuildScreen();
    if (!ChooseMode()) {
        FTerminateRequested = true;
    }
}

void TfrmMain::FormClose(QObject* /*Sender*/, TCloseAction& Action) { Action = TCloseAction::caFree; }

void TfrmMain::FormDestroy(QObject* /*Sender*/) {
    if (FDestroyed) {
        return;
    }
    FDestroyed = true;
    FPoemStore.Clear();
    FBackground.reset();
    FUsedSentences.reset();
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
        RestartGame();
        break;
    default:
        break;
    }
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // The last key press previewed, until its key is released. A handler that ran a modal
    // dialog can leave no focus widget behind while that same press still propagates up to
    // the window, which must not count as a new key.
    static const QEvent* previewedKey = nullptr;
    static int previewedKeyCode = 0;
    if (event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == previewedKeyCode) {
        previewedKey = nullptr;
    }
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // A key is delivered first to the focused widget (or the window itself), then
        // propagated to parents; preview it once, on its first delivery.
        QWidget* focus = QApplication::focusWidget();
        const bool first = focus != nullptr ? w == focus : w == this && event != previewedKey;
        if (first && w->window() == this && !FDestroyed) {
            auto* ke = static_cast<QKeyEvent*>(event);
            quint16 key = VirtualKeyFromQt(ke->key());
            if (key != 0) {
                previewedKey = event;
                previewedKeyCode = ke->key();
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
    TCloseAction action = TCloseAction::caHide;
    RunGuarded([&] { FormClose(this, action); });
    if (action == TCloseAction::caNone) {
        event->ignore();
    } else {
        event->accept();
    }
}
