/*
 * Holds the single end flag of the program, and the timer objects that end a wait once that flag
 * is set or, for a wait of the run, once the macro stops running.
 */
#include "core/Waits.h"

#include "core/RunControl.h"
#include "core/RunState.h"
#include "core/Services.h"

#include <QCoreApplication>

namespace {
bool ending = false;
}  // namespace

bool EndRequested() { return ending; }

void RequestEnd(const QString& why) {
    if (ending) return;
    ending = true;
    TRunControl& run = Services().Run();
    // Only a run going on is marked as ended in error and then stopped.
    const bool running = run.State().ExecState != 0 || run.State().MacroRunning;
    if (running || Unattended()) ReportUnattended(why);
    if (running) {
        run.State().RunEndedInError = true;
        run.Stop1Click();
    }
    // Every event loop ends; the waits that pump events see the flag.
    QCoreApplication::exit(1);
}

void StopRunAtRequest(const QString& why) {
    if (Unattended()) return RequestEnd(why);
    Services().Run().Stop1Click();
}

// runWait holds only if a macro runs at construction; otherwise the wait ends only with the
// program.
WaitEnd::WaitEnd(bool runWait, std::function<void()> end)
    : runWait_(runWait && Services().Run().State().MacroRunning), end_(std::move(end)) {
    startTimer(50);
}

bool WaitEnd::reached() const { return EndRequested() || (runWait_ && !Services().Run().State().MacroRunning); }

void WaitEnd::timerEvent(QTimerEvent*) {
    if (reached()) end_();
}
