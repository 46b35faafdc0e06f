/*
 * Builds the always-on-top progress window: a label naming the work, a bar, and a line telling the
 * user that Esc stops it. ShowProgress places and shows the window once, with or without focus.
 * showEvent clears Cancelled and starts the timer that bounds how long PaintNow waits for the
 * window to appear. Esc sets Cancelled, clears the run's MacroRunning flag, logs a warning quoting
 * Label1, selects the last check-list entry and closes the window.
 */
#include "ui/Unit29.h"

#include "core/Debug.h"
#include "core/RunControl.h"
#include "core/RunState.h"
#include "core/Services.h"
#include "core/Waits.h"
#include "ui/Unit1.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

TForm29::TForm29(QWidget* parent) : TForm(29, QStringLiteral("Chargement"), parent) {
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    Label2 = new QLabel(QStringLiteral("Appuiez sur la touche Echap pour interrompre la progression."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Label2);
    resize(380, 110);
}

void TForm29::ShowProgress(bool takeFocus) {
    // An already visible window is left where it is, with its focus setting unchanged.
    if (isVisible()) return;
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, !takeFocus);
    setAttribute(Qt::WA_ShowWithoutActivating, !takeFocus);
    PlaceNear(*this, Form1.made());
    show();
}

void TForm29::PaintNow() {
    constexpr int kShowMs = 1000;
    auto waiting = [this] {
        const bool exposed = windowHandle() && windowHandle()->isExposed();
        return isVisible() && !exposed && shown_.elapsed() < kShowMs && !EndRequested();
    };
    // One pass runs even when the window is already exposed, so pending paint events are handled;
    // user input stays queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    while (waiting()) {
        // With 10 ms per pass, the 1000 ms bound allows about 100 passes.
        QThread::msleep(10);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    repaint();
}

void TForm29::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    // Reset on every show, so an Esc from an earlier progress does not cancel the new one.
    Cancelled = false;
    shown_.start();
}

// Esc stops what the progress belongs to: the running macro ends at its
// next wait, and the check list says who stopped it.
void TForm29::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) {
        TForm::keyPressEvent(event);
        return;
    }
    Cancelled = true;
    Services().Run().State().MacroRunning = false;
    Debug::AddCheckError(0, Debug::kAvertissement,
                             QStringLiteral("Progression \"") + Label1->text() + QStringLiteral("\" stoppé par l'utilisateur."), 0);
    // The guard covers a main window not yet made, a missing list and an empty one; with 3 items,
    // index 2 is selected.
    if (Form1.made() && Form1->ListView2 && Form1->ListView2->topLevelItemCount() > 0)
        Form1->ListView2->setCurrentItem(Form1->ListView2->topLevelItem(Form1->ListView2->topLevelItemCount() - 1));
    close();
}
