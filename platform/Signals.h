#pragma once
// SIGTERM, SIGINT and SIGHUP (the terminal closed, the session ended), and
// a SIGALRM another process sends, delivered to the event loop instead of
// ending the process at once.
#include <functional>

namespace platform {

// From now on each termination signal calls handler on the user-interface
// thread, at the next event pumped. A call the signal finds blocked is
// interrupted (EINTR), not resumed. The process then has a few seconds to end
// as it chooses; past them it ends with status 1 all the same, whatever it
// was held by. Needs the application object.
void OnTerminationSignal(std::function<void()> handler);

// A termination signal came, which long work outside the event loop (a
// read, a copy) may heed before the handler runs.
bool TerminationSignalled();

// From now on a write to a pipe or a socket whose reader is gone fails
// (EPIPE) instead of ending the process: the standard error of a program
// that read it and ended, a plug-in host that crashed. The programs it
// starts get the signal's default back.
void SurviveBrokenPipes();

}  // namespace platform
