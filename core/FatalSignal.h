#pragma once
// A fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT: so also abort(),
// std::terminate, qFatal and the C library's heap checks): the handler writes
// what is known into "crash.log" of the program folder (the signal, the
// address, the frames' addresses, the run position and row, the row being
// edited, the open macro)
// with nothing but async-signal-safe calls, then starts the program again in
// its crash mode ("orvanel /crash <file>", ShowCrashReport), which shows the
// report in the internal-error window, and ends with the signal.
#include "core/RunControl.h"

#include <QString>

// The file the handler writes.
QString CrashLogPath();
// Installs the handler, which starts `viewer` in its crash mode; everything
// it needs is prepared here.
void InstallFatalSignalHandler(const QString& viewer);
// The open macro's path as the report names it (kept ready for the handler).
void SetCrashMacroPath(const QString& path);
// Why the program ends, when it knows before the signal (an exception
// nobody caught, a fatal Qt message): the report's message.
void SetCrashReason(const QString& text);
// The row being run as the report names it: its keyword, its parameters,
// the variables it uses with their values at its start, and the library of
// the plug-in that runs it (empty for a built-in command: the module is the
// program). The run loop keeps it at each row's start in a fixed buffer, cut
// where too long.
void KeepCrashRow(const QString& keyword, const QString& params, const QVector<ParamValue>& used,
                  const QString& library);
// The main list's selected row (its lowest, -1 for none), the report's row
// being edited while a dialog modifies one; kept as the selection changes.
void SetCrashSelectedRow(int row);
