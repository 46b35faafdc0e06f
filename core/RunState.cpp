/*
 * Keeps the run state's caption value and tells its followers, derives the report file paths from
 * the settings, and routes messages of an unattended run to the standard error. It also passes the
 * end of such a run to whichever services are installed.
 */
#include "core/RunState.h"

#include "core/MacroFile.h"
#include "core/RunControl.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

void TRunState::SetExecState(int state) {
    ExecState = state;
    // The signal is emitted after the store, so a follower that reads ExecState in its slot sees
    // the new value.
    emit ExecStateChanged(state);
}

QString ReportBasePath(const TSettings& settings) {
    QString path = settings.ReportFileName;
    // ReportFileName is tried first, then the trimmed ReportFile; when both are empty the result
    // is "rapport.doc" of the program folder.
    if (path.isEmpty()) path = settings.ReportFile.trimmed();
    if (path.isEmpty()) return platform::programFile(QStringLiteral("rapport.doc"));
    // A relative path is resolved against the program folder, not the current directory.
    return QFileInfo(path).isRelative() ? platform::programFile(path) : path;
}

QString NumberedReportPath(const TSettings& settings, const QString& number) {
    const QString base = ReportBasePath(settings);
    const QFileInfo info(base);
    const QString suffix = info.suffix();
    // QFileInfo::suffix is the text after the last dot. For base "/x/rapport.doc" and number
    // "000001" the stem is "/x/rapport" and the result is "/x/rapport000001.doc"; with no suffix
    // the number is appended to the whole path.
    const QString stem = suffix.isEmpty() ? base : base.left(base.size() - suffix.size() - 1);
    return stem + number + (suffix.isEmpty() ? QString() : u'.' + suffix);
}

QString ContextFolder() { return platform::programFile(QStringLiteral("Sauvegarde context d'exécution")); }

// The run counts as unattended when either the run state's AutoRun is set or the start mode says
// the program was started from the command line.
bool Unattended() { return Services().Run().State().AutoRun || StartMode().commandLineRun; }

void WriteErrorLine(const QString& line) {
    // The line goes out in the locale's 8-bit encoding, and the flush makes it appear even if the
    // program exits right after.
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

void ReportUnattended(const QString& text) { WriteErrorLine(QStringLiteral("Orvanel : ") + text); }

void EndUnattendedRun() { Services().EndUnattendedRun(); }
