#pragma once
// The program's arguments, the desktop's opener and the help file. The
// start-up flags themselves are declared in core/MacroFile.h; the main
// window's start-up in ui/StartupWindow.h.
#include <QString>
#include <QStringList>

// The program's arguments, the program itself first. Tests set their own
// (an empty list gives the real ones back).
QStringList ProgramArguments();
void SetProgramArguments(const QStringList& arguments);

// Opens a file with the desktop's handler for it (a program is started);
// fragment, when given, names a place inside it. False when that failed.
bool ShellOpen(const QString& path, const QString& fragment = QString());

// The help file beside the program, in French.
inline const QString kHelpFileName = QStringLiteral("aide.html");
// The help file of the language the options name: "aide-<language>.html"
// beside the program when there is one, else the French one.
QString HelpFilePath();
// Opens the help file at a help context (0: its first page); when that
// fails, says so in a message box. False on failure.
bool OpenHelp(int context);
