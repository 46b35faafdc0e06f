// The runner's run loop and the user's run controls: run, step, pause,
// breakpoints, Stop, Esc and the state the main window shows.
#include "engine/Runner.h"

#include "core/CheckReport.h"
#include "core/Debug.h"
#include "core/Dialogs.h"
#include "core/Display.h"
#include "core/Inclusions.h"
#include "core/MessageTexts.h"
#include "core/Settings.h"
#include "engine/ContextOfExecute.h"
#include "engine/EngineServices.h"
#include "engine/GestionCommande.h"
#include "engine/mdlfnct.h"
#include "platform/Platform.h"
#include "platform/VirtualKeys.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <QTime>

using namespace Qt::StringLiterals;

namespace {

// Lets the clicks that end a breakpoint or a pause reach the runner while its loops wait.
void sleepAndPump(int ms) {
    QThread::msleep(ulong(ms));
    QCoreApplication::processEvents();
}

// Modifiers the engine or the user left down are released: the down state
// counts, not the lock bit.
void releaseModifiers(platform::Platform& desktop) {
    // Each left and right Shift, Ctrl and Alt seen down gets a key-up event.
    for (uint8_t vk : {platform::VK_LSHIFT, platform::VK_RSHIFT, platform::VK_LCONTROL, platform::VK_RCONTROL,
                       platform::VK_LMENU, platform::VK_RMENU})
        if (desktop.IsKeyDown(vk)) desktop.keybd_event(vk, 69, platform::KEYEVENTF_EXTENDEDKEY | platform::KEYEVENTF_KEYUP);
}

quint64 mainWindow() { return engineServices().MainWindow(); }

}  // namespace

// The context refers to the runner's members built before it; the plug-ins, event watch, system
// variables and hotkeys after it are built on the context.
TRunner::TRunner(TMacroDocument& main, TCheckReport& checks, platform::Platform& desktop, TSettings& settings,
                 QObject* parent)
    : QObject(parent),
      report_(settings, state_),
      ctx_{.Main = main, .State = state_, .Vars = vars_, .Report = report_, .Checks = checks, .Control = *this,
           .Plugins = plugins_, .DesktopInUse = &desktop, .Store = settings} {
    vars_.Main = &main;
    vars_.Run = &state_;
    RememberStartupDisplayMode(desktop);
}

void TRunner::setState(int state) { state_.SetExecState(state); }

void TRunner::Execute(bool resumeContext, int startIndex) {
    TMacroDocument& main = ctx_.Main;
    state_.RunEndedInError = false;
    // A run from row 0 starts with no variables and no open files; a later start index keeps both.
    if (startIndex == 0) {
        vars_.Clear();
        ctx_.OpenFiles.clear();
    }
    inclusions_.emplace(main, engineServices().MacroPath());
    // The check runs only for a run that does not resume a context; a failed check ends the run
    // before any row, through Stop1Click, and an unattended run then ends the program.
    if (ctx_.Settings().CheckBeforeRun && !resumeContext && !Debug::CheckMacro(main, ctx_.Checks)) {
        if (state_.AutoRun) {  // without the editor: the errors in a window of their own, and on stderr
            ReportUnattended(MainWindowText(u"Error_without_edit"_s) + ctx_.Checks.ErrorLines());
            engineServices().ShowCheckErrors();
        } else {
            MessageDlg(MainWindowText(u"Error_with_edit"_s), MsgType::Error, mbOK, QStringLiteral("Erreur"));
        }
        state_.RunEndedInError = true;
        Stop1Click();
        emit state_.CheckFailed();
        if (state_.AutoRun) EndUnattendedRun();
        return;
    }
    mdlfnct::KeyNameTable(ctx_.Desktop());  // a key the layout cannot map is warned before the first row
    report_.Start();
    state_.RunStartTime = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    state_.ExecutedCount = 0;
    ChangeScreenResolution(ctx_.Desktop(), ctx_.Settings(), false);

    state_.CurrentOrderIndex = startIndex;
    state_.ActiveOrder.fill(true, main.count());
    state_.MacroRunning = true;
    state_.ExecState = 1;
    emit state_.RunStarted();
    setState(1);
    if (resumeContext) {
        // A context that cannot be loaded leaves the loop below unentered, but endRun still writes
        // the report and stops.
        if (!LoadExecutionContext(ctx_, contextToResume_)) state_.MacroRunning = false;
        state_.ActiveOrder.fill(true, main.count());  // the context may have opened another macro
    }

    runLoopActive_ = true;
    // runLoopActive_ falls back on every way out of this function, so Execute1Click can start a
    // run again.
    const auto loopEnded = qScopeGuard([this] { runLoopActive_ = false; });
    QElapsedTimer sincePump;  // rows without any wait still let events in
    sincePump.start();
    // The handler moves CurrentOrderIndex through its reference; the loop itself never advances
    // the row.
    while (state_.CurrentOrderIndex < main.count() && state_.MacroRunning) {
        if (!main.hasRow(state_.CurrentOrderIndex)) {
            // Code 1: the run stops whatever "[ERROR.ADAPTATOR]" says.
            RaiseExecError(kDerailed, 1);
            break;
        }
        // At a breakpoint the window in front is saved, the main window comes forward after 500
        // ms, and the run waits in 10 ms slices until Execute1Click or Reprendrelexcution1Click
        // clears BreakpointWait or a stop ends the run; the saved window then comes back before
        // the row runs.
        if (main.icon(state_.CurrentOrderIndex) == kBreakpointIcon) {
            state_.SavedForegroundWindow = ctx_.Desktop().GetForegroundWindow();
            state_.BreakpointWait = true;
            emit state_.RowReached(state_.CurrentOrderIndex);
            ctx_.PauseMs(500);
            mdlfnct::ForceForegroundWindow(ctx_.Desktop(), mainWindow());
            // A click during the 500 ms pause may already have ended the wait, so state 4 is set
            // only while it lasts.
            if (state_.BreakpointWait) setState(4);
            while (state_.BreakpointWait && state_.MacroRunning) sleepAndPump(10);
            if (!state_.MacroRunning) break;
            setState(1);
            mdlfnct::ForceForegroundWindow(ctx_.Desktop(), state_.SavedForegroundWindow);
            ctx_.PauseMs(500);
            if (!state_.MacroRunning) break;
        }
        Execute_commande(&main, state_.CurrentOrderIndex, state_.ActiveOrder);
        // With the general pause on, every row is followed by GeneralTime milliseconds of PauseMs,
        // which pumps events; otherwise events are pumped at most every 20 ms.
        if (ctx_.Settings().GeneralActive) {
            ctx_.PauseMs(mdlfnct::StrToIntOrZero(ctx_.Settings().GeneralTime));
            sincePump.restart();
        } else if (sincePump.elapsed() >= 20) {
            QCoreApplication::processEvents();
            sincePump.restart();
        }
    }
    // Reached however the loop ended: past the last row, a break, or a stop.
    endRun();
}

void TRunner::EndReport() {
    QString error;
    // A report written answers true and changes nothing; a failure marks the run as ended in
    // error.
    if (report_.End(&error)) return;
    state_.RunEndedInError = true;
    if (state_.AutoRun) ReportUnattended(error);
    else MessageDlg(error, MsgType::Error, mbOK);
}

// The report files written, then Stop's work; an unattended run then ends the program.
void TRunner::endRun() {
    // The report is written before Stop1Click resets the run state.
    EndReport();
    Stop1Click();
    if (state_.AutoRun) EndUnattendedRun();
}

void TRunner::Execute1Click() {
    // During a breakpoint wait, Run lets the run go on instead of starting another.
    if (state_.BreakpointWait) {
        state_.BreakpointWait = false;
        setState(1);
        return;
    }
    if (runLoopActive_) return;  // one run loop at a time; a step mode may turn into a run
    state_.ProcReturnStack.clear();
    Execute(false, 0);
}

void TRunner::Reprendrelexcution1Click() {
    if (state_.BreakpointWait) {
        state_.BreakpointWait = false;
        setState(1);
        return;
    }
    MessageDlg(QStringLiteral("Aucune macro n'est en attente de reprise d'exécution."), MsgType::Warning, mbOK);
}

void TRunner::Paspas1Click() {
    TMacroDocument& main = ctx_.Main;
    // State 5 is a step being carried out, so a click then is ignored; the first step of a stopped
    // run starts at row 0 in state 2.
    if (state_.ExecState == 5 || main.count() == 0) return;
    if (!state_.MacroRunning) {
        state_.CurrentOrderIndex = 0;
        state_.MacroRunning = true;
        state_.ActiveOrder.fill(true, main.count());
        setState(2);
    }
    emit state_.RowReached(state_.CurrentOrderIndex);
    // A Pause row is stepped over without waiting.
    if (main.hasRow(state_.CurrentOrderIndex) && main.keyword(state_.CurrentOrderIndex) == QLatin1String("Pause")) {
        ++state_.CurrentOrderIndex;
    } else {
        setState(5);
        auto& desktop = ctx_.Desktop();
        // The window that was in front before the last step comes forward for this row; afterwards
        // the window in front, unless it is the main window, is remembered and the main window
        // comes back.
        if (state_.SavedForegroundWindow) mdlfnct::ForceForegroundWindow(ctx_.Desktop(), state_.SavedForegroundWindow);
        Execute_commande(&main, state_.CurrentOrderIndex, state_.ActiveOrder);
        ctx_.PauseMs(500);
        if (desktop.GetForegroundWindow() != mainWindow()) state_.SavedForegroundWindow = desktop.GetForegroundWindow();
        mdlfnct::ForceForegroundWindow(ctx_.Desktop(), mainWindow());
        if (state_.MacroRunning) setState(2);
    }
    // Stepping past the last row stops the run.
    if (state_.MacroRunning && state_.CurrentOrderIndex >= main.count()) Stop1Click();
}

void TRunner::SpeedButton29Click() {
    releaseModifiers(ctx_.Desktop());
    // Only the call that starts a pause saves the window in front; a call while paused clears
    // BreakpointWait, which ends the waiting loop of the call that paused.
    if (!state_.BreakpointWait) state_.SavedForegroundWindow = ctx_.Desktop().GetForegroundWindow();
    state_.BreakpointWait = !state_.BreakpointWait;
    emit state_.RowReached(state_.CurrentOrderIndex);
    ctx_.PauseMs(500);
    // An unattended run does not bring the main window forward.
    if (!state_.AutoRun) mdlfnct::ForceForegroundWindow(ctx_.Desktop(), mainWindow());
    setState(3);
    while (state_.BreakpointWait && state_.MacroRunning) sleepAndPump(200);
    if (!state_.MacroRunning) return;  // stopped while paused: Stop has set everything
    setState(1);
    mdlfnct::ForceForegroundWindow(ctx_.Desktop(), state_.SavedForegroundWindow);
    ctx_.PauseMs(500);
}

void TRunner::Stop1Click() {
    // MacroRunning falls first, so every wait in progress leaves its loop; the row index goes back
    // to 0 and "[EVENT.ACTIVATE]" reads "0" after every run.
    state_.MacroRunning = false;
    state_.QuestionAnswered = true;
    state_.BreakpointWait = false;
    setState(0);
    releaseModifiers(ctx_.Desktop());
    state_.RunEndTime = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    state_.CurrentOrderIndex = 0;
    vars_.Write(QStringLiteral("[EVENT.ACTIVATE]"), QStringLiteral("0"));
    // What a run gathered goes: cached pictures, running plug-in commands, open files and the
    // run's inclusions.
    ctx_.Images.Clear();
    plugins_.StopCommands();
    ctx_.OpenFiles.clear();
    ChangeScreenResolution(ctx_.Desktop(), ctx_.Settings(), true);
    inclusions_.reset();
    UnloadInclusions(ctx_.Main);  // those the user expanded before stepping through the rows
    emit state_.RunEnded();
}

void TRunner::FormKeyUp(int key) {
    // Esc only clears MacroRunning; a run loop then leaves and endRun does the rest.
    if (key == platform::VK_ESCAPE) state_.MacroRunning = false;
}

void TRunner::WaitWithMessages(unsigned milliseconds) { ctx_.Wait(milliseconds); }

void TRunner::FnctPause(const QString& params) { ctx_.Pause(params); }
