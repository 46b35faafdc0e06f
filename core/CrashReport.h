#pragma once
// What the crash reports share: their first lines, addresses as they write
// them, the class and address of an exception, and the internal error asked
// of the services (the window itself is ui/CrashWindow.h).
#include <QDateTime>
#include <QString>

// An exception nothing catches is said on the standard error and ends the
// program as an abort, whose fatal-signal report names it (core/FatalSignal.h).
void InstallTerminateHandler();
// The class of the exception being handled, demangled.
QString CurrentExceptionClass();
// The first line of a report: "[date - time]".
QString ReportDateLine(const QDateTime& when);

// The internal-error window in its plain form: the message and the run's
// position; the run stops (CoreServices::ShowInternalError).
void ShowInternalError(const QString& message);
// The first lines of a report: date and time, version, module (the library
// of the plug-in whose row ran, else the program), message, the code address,
// the class, and the unit, procedure and line the map file gives for the
// code's offset in it.
QStringList ReportHeadLines(const QDateTime& when, const QString& message, quintptr address, qint64 offset,
                            const QString& className, const QString& library);
// "Edited :True (2)": whether a dialog modifies a row, and then the selected
// row (0-based, -1 for none) it modifies.
QString ReportEditedLine(bool modifying, int selectedRow);
// An address as the reports write it, upper-case hexadecimal, 8 digits at least.
QString ReportAddress(quintptr address);
// The code address the last exception was thrown from (0 when unknown).
quintptr LastThrowAddress();
