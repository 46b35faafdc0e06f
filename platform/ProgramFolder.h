#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// The folder beside the executable where settings, "clipboard.tmp",
// "temp.sqc", language files and plug-ins live. The environment variable
// ORVANEL_HOME moves it (tests, installed copies).
QString programFolder();
// A file of the program folder.
QString programFile(const QString& name);

// The export stub, one of the helper programs built with the main program.
inline const QString kExportStub = QStringLiteral("DivOV.exe");

// Our helper programs (the export stub, the scheduler, the visual effects,
// the plug-ins' host) are looked for in the program folder, then beside the
// main program: a program folder moved elsewhere still finds those that came
// with the program. The places looked at, in order, without repeats:
QStringList helperProgramPlaces(const QString& name);
// The first of them that is an executable file; empty when none is.
QString helperProgram(const QString& name);
// Says that a helper program is missing, naming where it was looked for.
QString helperProgramMissing(const QString& name);

}  // namespace platform
