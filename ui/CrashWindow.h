#pragma once
// The internal-error window (TForm34) of an exception that nothing else
// catches: its class, message, address and the unit, procedure and line the
// map file gives for it, then the run's position and the variables it uses.
#include <QString>

class TForm1;

// Reads the map file and installs the handlers (exceptions escaping an event
// handler, std::terminate) and keeps the open macro's path ready for the
// fatal signals' handler (core/FatalSignal.h). Called once by the main window.
void InstallCrashHandler(TForm1* form);
// Fills and shows the crash report (non-modal; the window counts down).
void BuildErrorReport(const QString& className, const QString& message, quintptr address);
