/*
 * Keeps the program's argument list, which can be set from outside, and finds and opens the help
 * file. The language named in the settings picks "aide-<language>.html" when that file exists, and
 * the French file otherwise.
 */
#include "core/Startup.h"

#include "core/Dialogs.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
QStringList& argumentsOverride() {
    static QStringList args;
    return args;
}
}  // namespace

QStringList ProgramArguments() {
    // An empty override counts as none, so setting an empty list brings back the real command
    // line.
    return argumentsOverride().isEmpty() ? QCoreApplication::arguments() : argumentsOverride();
}

void SetProgramArguments(const QStringList& arguments) { argumentsOverride() = arguments; }

bool ShellOpen(const QString& path, const QString& fragment) { return Services().OpenDocument(path, fragment); }

QString HelpFilePath() {
    const QString own = platform::programFile(QStringLiteral("aide-") + settings().Language + QStringLiteral(".html"));
    return QFileInfo(own).isFile() ? own : platform::programFile(kHelpFileName);
}

bool OpenHelp(int context) {
    const QString path = HelpFilePath();
    // Only a positive context becomes the fragment, so 0 opens the first page. A missing file and
    // a failed open both end in the same message box.
    if (QFileInfo(path).isFile() && ShellOpen(path, context > 0 ? QString::number(context) : QString())) return true;
    MessageDlg(QStringLiteral("Erreur: Vérifiez la présence du fichier .chm dans le dossier de Orvanel."), MsgType::Error,
               mbOK);
    return false;
}
