// The main window's run controls: the Execute menu, the run tool bar, the
// report tab and the saved contexts. They ask the runner (Services().Run())
// and follow its state, its report and its variables through their signals.
#include "core/Dialogs.h"
#include "core/MessageTexts.h"
#include "core/RunControl.h"
#include "core/RunReport.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Variables.h"
#include "engine/Runner.h"
#include "platform/VirtualKeys.h"
#include "ui/FileDialog.h"
#include "ui/Unit1.h"
#include "ui/Unit29.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Esc released in the main window (or any of its children) stops the run,
// when it was pressed there too: the Esc that closed a box ("Annuler") and
// is released over the main window leaves the run going.
class EscFilter : public QObject {
public:
    // The filter is a child of the form, so it is deleted with it.
    explicit EscFilter(TForm1& form) : QObject(&form), form_(form) {}
    // Installed on the application, this sees the key events of every window. It returns false
    // each time, so the key still reaches its widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeated Esc presses and releases are ignored.
        if (key->key() != Qt::Key_Escape || key->isAutoRepeat()) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool here = widget && widget->window() == &form_;
        // A press in another window sets the flag to false, so that press's release over the main
        // window does nothing.
        if (event->type() == QEvent::KeyPress) pressedHere_ = here;
        else if (here && std::exchange(pressedHere_, false)) Services().Run().FormKeyUp(platform::VK_ESCAPE);
        return false;
    }

private:
    TForm1& form_;
    bool pressedHere_ = false;
};

// The report's view takes the lines that waited while it was hidden when it shows.
class RefreshWhenShown : public QObject {
public:
    // Parented to the view, so the filter lives exactly as long as the view.
    RefreshWhenShown(QWidget& view, TRunReport& report) : QObject(&view), report_(report) {
        view.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        // Refresh is called on every Show event, and the event still goes on to the view.
        if (event->type() == QEvent::Show) report_.Refresh();
        return false;
    }

private:
    TRunReport& report_;
};

// The hint serves as both the button's text and its tooltip.
QToolButton* runButton(QToolBar* bar, const char* name, const QString& hint) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(hint);
    b->setToolTip(hint);
    bar->addWidget(b);
    return b;
}

}  // namespace

// MenuExecuter must exist. The action helper adds an item with an object name and an optional
// shortcut, where an empty sequence means none.
void TForm1::buildRunUi() {
    QMenu* m = MenuExecuter;
    auto action = [m](const char* name, const QString& text, const QKeySequence& key = {}) {
        QAction* a = m->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        return a;
    };
    Execute1 = action("Execute1", QStringLiteral("Executer"), Qt::Key_F9);
    Paspas1 = action("Paspas1", QStringLiteral("Pas à pas"), Qt::Key_F8);
    Stop1 = action("Stop1", QStringLiteral("Stop"));
    Reprendrelexcution1 = action("Reprendrelexcution1", QStringLiteral("Reprendre l'exécution"));
    m->addSeparator();
    // These two texts come from MessageText, so they follow the language. The others stay fixed.
    Pointdarrt1 = action("Pointdarrt1", MessageText(u"Menu1"_s, u"Exec5"_s), Qt::Key_F7);
    Sauvegardeducontextedexcution1 = action("Sauvegardeducontextedexcution1", MessageText(u"Menu1"_s, u"Exec9"_s));
    m->addSeparator();
    Enregistrerunesequence1 = action("Enregistrerunesequence1", QStringLiteral("Enregistrer une séquence"));
    connect(Execute1, &QAction::triggered, this, &TForm1::Execute1Click);
    connect(Paspas1, &QAction::triggered, this, &TForm1::Paspas1Click);
    connect(Stop1, &QAction::triggered, this, &TForm1::Stop1Click);
    connect(Reprendrelexcution1, &QAction::triggered, this, &TForm1::Reprendrelexcution1Click);
    connect(Pointdarrt1, &QAction::triggered, this, &TForm1::Pointdarrt1Click);
    connect(Sauvegardeducontextedexcution1, &QAction::triggered, this, &TForm1::Sauvegardeducontextedexcution1Click);
    // Opening the menu runs Executer1Click first, which updates the breakpoint and context items
    // before they are seen.
    connect(m, &QMenu::aboutToShow, this, &TForm1::Executer1Click);
    // Shortcuts work while the menu is closed.
    addActions({Execute1, Paspas1, Stop1, Reprendrelexcution1, Pointdarrt1});

    auto* bar = new QToolBar(QStringLiteral("Exécution"), this);
    bar->setObjectName(QStringLiteral("ToolBarRun"));
    addToolBarBreak();  // a row of its own, beside nothing it could hide
    addToolBar(bar);
    SpeedButton103 = runButton(bar, "SpeedButton103", QStringLiteral("Executer"));
    SpeedButton29 = runButton(bar, "SpeedButton29", QStringLiteral("Pause"));
    SpeedButton105 = runButton(bar, "SpeedButton105", QStringLiteral("Stop"));
    SpeedButton36 = runButton(bar, "SpeedButton36", QStringLiteral("Contextes d'exécution sauvegardés"));
    SpeedButton36->setArrowType(Qt::DownArrow);
    PopupMenu7 = new QMenu(this);
    PopupMenu7->setObjectName(QStringLiteral("PopupMenu7"));
    // Pause and Stop start disabled. showRunState enables them once a run starts.
    SpeedButton29->setEnabled(false);
    SpeedButton105->setEnabled(false);
    connect(SpeedButton103, &QToolButton::clicked, this, &TForm1::Execute1Click);
    connect(SpeedButton29, &QToolButton::clicked, this, &TForm1::SpeedButton29Click);
    connect(SpeedButton105, &QToolButton::clicked, this, &TForm1::Stop1Click);
    connect(SpeedButton36, &QToolButton::clicked, this, &TForm1::SpeedButton36Click);
    qApp->installEventFilter(new EscFilter(*this));
}

// PageControl1 must exist. The widgets made here are used later by FollowRun and showRunState.
void TForm1::buildReportTab() {
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto* layout = new QVBoxLayout(TabSheet2);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    CheckBox3 = new QCheckBox(QStringLiteral("Activer le rapport"), TabSheet2);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    Label1 = new QLabel(QStringLiteral("Rapport n°"), TabSheet2);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox1 = new QComboBox(TabSheet2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    top->addWidget(CheckBox3);
    top->addStretch(1);
    top->addWidget(Label1);
    top->addWidget(ComboBox1);
    layout->addLayout(top);
    RichEdit1 = new QTextEdit(TabSheet2);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setUndoRedoEnabled(false);
    layout->addWidget(RichEdit1, 1);
    PageControl1->addTab(TabSheet2, QStringLiteral("Rapport"));
    // clicked fires only on user clicks and stores the setting. FollowRun's toggled connection
    // also fires on setChecked.
    connect(CheckBox3, &QCheckBox::clicked, this, &TForm1::CheckBox3Click);
    // activated fires only on a user's choice, so refilling the list in FollowRun does not switch
    // the report shown.
    connect(ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Change);
}

TRunner* TForm1::Runner() const { return runner_; }

// Must follow buildRunUi and buildReportTab, because it uses their widgets. It stores the runner
// and ties the window to its state, its report and its variables.
void TForm1::FollowRun(TRunner& runner) {
    runner_ = &runner;
    TRunControl& run = runner;
    TRunState& state = run.State();
    connect(&state, &TRunState::ExecStateChanged, this, &TForm1::showRunState);
    connect(&state, &TRunState::RowReached, this, [this](int row) { Select_unique(ListView1, row); });
    connect(&state, &TRunState::RunStarted, this, [this, &state] {
        // The window state is recorded as each run starts.
        state.SavedWindowState = int(windowState());
        showRunState(state.ExecState);
    });
    // A failed check brings up TabSheet1, while a run error brings up the report tab.
    connect(&state, &TRunState::CheckFailed, this, [this] { PageControl1->setCurrentWidget(TabSheet1); });
    connect(&state, &TRunState::ErrorRaised, this, [this] { PageControl1->setCurrentWidget(TabSheet2); });
    connect(&state, &TRunState::RunEnded, this, [this, &state] {
        // Form29 is closed only if it was made and is visible.
        if (TForm29* progress = Form29.made(); progress && progress->isVisible()) progress->close();
        showRunState(state.ExecState);
    });

    TRunReport& report = run.Report();
    // The view shows the report's own document, so lines the report adds to it appear there.
    RichEdit1->setDocument(&report.Document());
    CheckBox3->setChecked(report.Active);
    // This also fires when the box is checked from code (for example by numbers, or by
    // showSettings), and each time it writes the state back to report.Active.
    connect(CheckBox3, &QCheckBox::toggled, &report, [&report](bool on) { report.Active = on; });
    auto numbers = [this, &report] {
        ComboBox1->clear();
        ComboBox1->addItems(report.Numbers());
        // When Current is not among the numbers, indexOf gives -1 and the box shows no selection.
        ComboBox1->setCurrentIndex(int(report.Numbers().indexOf(report.Current())));
        CheckBox3->setChecked(report.Active);
    };
    connect(&report, &TRunReport::NumbersChanged, this, numbers);
    connect(&report, &TRunReport::LinesWaiting, this, [this, &report] {
        if (RichEdit1->isVisible()) report.Refresh();  // a hidden view takes them once shown
    });
    // Parented to RichEdit1 through its QObject base, so it is not leaked.
    new RefreshWhenShown(*RichEdit1, report);
    connect(&report, &TRunReport::LineAdded, this, [this] {
        if (RichEdit1->isVisible()) RichEdit1->moveCursor(QTextCursor::End);  // a hidden view is not laid out
    });

    // Each variable value the runner reports goes to the watch view.
    connect(&run.Vars(), &TVariables::ValueSeen, this, &TForm1::RefreshWatchValue);
}

// What the run controls offer in each state: idle and step modes leave
// "Executer" to start (a step mode may turn into a run); a run takes it back
// until it pauses or stops at a breakpoint.
void TForm1::showRunState(int state) {
    setWindowTitle(GetStateCaption());
    // Here states 1, 3 and 4 count as running, and 3 and 4 as held. For example, state 3 enables
    // Executer and Stop and disables Pause; state 4 enables Pause too; states 2 and 5 leave
    // Executer enabled and Pause disabled.
    const bool running = state == 1 || state == 3 || state == 4;
    const bool held = state == 3 || state == 4;
    Execute1->setEnabled(!running);
    SpeedButton103->setEnabled(!running || held);
    SpeedButton105->setEnabled(state != 0);
    SpeedButton29->setEnabled(running && state != 3);
    Enregistrerunesequence1->setEnabled(!running);
    // F9 moves between Executer and Reprendre, so it starts a run when idle and resumes one while
    // running, and never has two bindings.
    Execute1->setShortcut(running ? QKeySequence() : QKeySequence(Qt::Key_F9));
    Reprendrelexcution1->setShortcut(running ? QKeySequence(Qt::Key_F9) : QKeySequence());
    ComboBox1->setEnabled(!running);
    Label1->setEnabled(!running);
}

// Toggles every selected row. Removing a breakpoint puts back the icon its keyword maps to through
// GetImageIndexOfText.
void TForm1::Pointdarrt1Click() {
    for (int row : ListView1->selectedRows()) {
        if (ListView1->icon(row) == kBreakpointIcon)
            ListView1->setIcon(row, GetImageIndexOfText(ListView1->keyword(row)));
        else
            ListView1->setIcon(row, kBreakpointIcon);
    }
}

void TForm1::Executer1Click() {
    const int row = ListView1->selectedIndex();
    Pointdarrt1->setEnabled(row >= 0);
    // Exec7 offers to remove a breakpoint on the selected row, and Exec5 offers to set one.
    Pointdarrt1->setText(MessageText(u"Menu1"_s, row >= 0 && ListView1->icon(row) == kBreakpointIcon ? u"Exec7"_s
                                                                                                    : u"Exec5"_s));
    const TRunState& state = Services().Run().State();
    // With no row selected, Reprendre keeps whatever enabled state it had before.
    if (row >= 0) Reprendrelexcution1->setEnabled(state.BreakpointWait);
    // During a run the item saves a context (Exec8), which needs the macro to have a file. When
    // idle it resumes one (Exec9) and is always enabled.
    if (state.ExecState != 0) {
        Sauvegardeducontextedexcution1->setText(MessageText(u"Menu1"_s, u"Exec8"_s));
        Sauvegardeducontextedexcution1->setEnabled(Macro->hasFile());
    } else {
        Sauvegardeducontextedexcution1->setText(MessageText(u"Menu1"_s, u"Exec9"_s));
        Sauvegardeducontextedexcution1->setEnabled(true);
    }
}

void TForm1::CheckBox3Click() { settings().Report = CheckBox3->isChecked(); }

void TForm1::ComboBox1Change() { Services().Run().Report().Show(ComboBox1->currentText()); }

// ---- Execution contexts ----

// The Execute menu's item saves a context during a run and resumes one when idle.
void TForm1::Sauvegardeducontextedexcution1Click() {
    TRunControl& run = Services().Run();
    const QString folder = ContextFolder();
    // The folder is made before either dialog opens. If that fails, an error is shown and nothing
    // else happens.
    if (!QDir().mkpath(folder)) {
        MessageDlg(folder + QStringLiteral(" can't be create."), MsgType::Error, mbOK);
        return;
    }
    const QString filter = QStringLiteral("Fichier contextuel d'execution (*.ctx)|*.ctx|Tous|*.*");
    if (Services().Run().State().ExecState != 0) {  // the run waits while the dialog is open
        TFileDialog save(this, TFileDialog::Save, QStringLiteral("SaveDialog3"));
        save.Filter = filter;
        save.DefaultExt = QStringLiteral("ctx");
        // The proposed name is placed in the context folder.
        save.FileName = QDir(folder).filePath(run.ProposedContextName());
        if (save.Execute()) run.SaveContext(save.FileName);
        return;
    }
    // When idle, the shared OpenDialog2 is reused. Its filter is reset, and the name folder + '/'
    // makes it open in that folder.
    TFileDialog& dialog = *OpenDialog2;
    dialog.Filter = filter;
    dialog.FilterIndex = 1;
    dialog.FileName = folder + u'/';
    if (!dialog.Execute()) return;
    run.ResumeContext(dialog.FileName);
}

// The contexts saved for the open macro; a click on one resumes it.
void TForm1::SpeedButton36Click() {
    // The menu is rebuilt on each click, so it lists the contexts as they are at that moment.
    PopupMenu7->clear();
    for (const QString& name : Services().Run().SavedContexts()) {
        // Doubling '&' keeps Qt from reading it as a mnemonic.
        QAction* item = PopupMenu7->addAction(QString(name).replace(u'&', QStringLiteral("&&")));  // the exact file name
        connect(item, &QAction::triggered, this, [this, name] { RunSavedContext(name); });
    }
    // The menu pops up 2 pixels below the Executer button.
    PopupMenu7->popup(SpeedButton103->mapToGlobal(QPoint(0, SpeedButton103->height() + 2)));
}

void TForm1::RunSavedContext(const QString& fileName) {
    // A context is resumed only when no run is going. The name is taken relative to ContextFolder.
    if (Services().Run().State().ExecState != 0) return;
    Services().Run().ResumeContext(QDir(ContextFolder()).filePath(fileName));
}
