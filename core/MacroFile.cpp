// Macro files: the start mode, the reader of a file's rows and the password
// it asks, the progress of a long load.
#include "core/MacroFile.h"

#include "core/CommandIcons.h"
#include "core/Dialogs.h"
#include "core/Helpers.h"
#include "core/MacroDocument.h"
#include "core/MacroFileLoad.h"
#include "core/MacroFileRecord.h"
#include "core/MessageTexts.h"
#include "core/ProcessPriority.h"
#include "core/RunControl.h"
#include "core/RunState.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QFileInfo>

TStartMode& StartMode() {
    static TStartMode mode;
    return mode;
}

bool IsMacroFileName(const QString& fileName, bool sqcToo) {
    return fileName.toLower().endsWith(QLatin1String(".mcr")) || (sqcToo && fileName.endsWith(QLatin1String(".sqc")));
}

QString ShownMacroPath(const TMacroDocument& doc) {
    return doc.hasFile() ? doc.path() : NewMacroCaption();
}

namespace macrofile {

// Reads the records of data into opt.list; the special records go to their
// owners. Answers the command rows read.
int readRecords(const TMacroFileData& data, const QString& password, const ReadOptions& opt) {
    const bool decode = !password.isEmpty();
    const int total = data.count();
    LoadProgress progress(total, opt.threshold, opt.statusText);
    QVector<MacroCommand> rows;
    rows.reserve(total);
    QVector<int> recordOfRow;  // the record each row came from, for the progress
    recordOfRow.reserve(total);
    for (int i = 0; i < total; ++i) {
        const char* bytes = data.at(i);
        // The password records; the caller takes them from the file as a whole.
        if (TMacroFileRecord::decodesTo(bytes, QLatin1StringView("Info")) ||
            TMacroFileRecord::decodesTo(bytes, QLatin1StringView("Infos")))
            continue;
        const bool asStored = !opt.decodeAlias && TMacroFileRecord::storedKeyword(bytes) == u"[ALIAS_EXE]";
        const TMacroFileRecord r = TMacroFileRecord::fromBytes(bytes, decode && !asStored);
        if (r.keyword == u"Évaluer") {
            if (opt.watched) opt.watched->append(r.params);
        } else if (r.keyword == u"[Process Priority]") {
            // Only the six items of the list.
            if (mdlfnct::IsInteger(r.params) && r.params.trimmed().toInt() >= 0 && r.params.trimmed().toInt() <= 5)
                SetProcessPriority(r.params.trimmed().toInt());
        } else if (r.keyword == u"[ALIAS_EXE]") {
            if (opt.mainList) opt.list->setAlias(r.params);
        } else if (r.keyword == u"IgnoreMsg") {
            if (opt.mainList) {
                const qsizetype tilde = r.params.indexOf(u'~');
                opt.list->IgnoredMessages.append({tilde < 0 ? QString() : r.params.left(tilde), r.params.mid(tilde + 1), false});
            }
        } else {
            rows.append({r.keyword, r.params, CommandIcons::of(r.keyword)});
            recordOfRow.append(i);
        }
    }

    // The rows go in by slices of one progress step; Esc keeps the rows read.
    TMacroDocument* list = opt.list;
    const int at = opt.position < 0 ? list->count() : qBound(0, opt.position, list->count());
    const int slice = progress.shown() ? qMax(1, progress.step()) : qMax(1, int(rows.size()));
    int done = 0;
    while (done < rows.size()) {
        const int n = qMin(slice, int(rows.size()) - done);
        list->insertRows(at + done, rows.mid(done, n));
        done += n;
        if (progress.shown()) {
            const int counted = opt.countEveryRecord ? recordOfRow[done - 1] + 1 : done;
            if (progress.reach(counted) && opt.escAborts) break;
        }
    }
    return done;
}

// Reads the file into data and says its warning; true when the rows may be
// read: the password was given, or the macro only runs and its source alone
// is protected.
bool readGranted(const QString& fileName, bool openMacro, TMacroFileData& data) {
    QString error;
    if (!data.load(fileName, &error)) {
        MessageDlg(error, MsgType::Error, mbOK);
        return false;
    }
    const QString warning = data.warning(fileName, openMacro);
    if (!warning.isEmpty()) MessageDlg(warning, MsgType::Warning, mbOK);
    // Source-only protection lets a macro run without its password, never open for editing.
    const bool forRun = !StartMode().editOnOpen && (StartMode().commandLineRun || Services().Run().State().ExecState != 0);
    const int granted = forRun && data.sourceOnly() ? 1 : Services().AskPassword(data.password());
    if (granted == 0) MessageDlg(QStringLiteral("Mot de passe incorrect."), MsgType::Warning, mbOK);
    return granted == 1;
}

LoadProgress::LoadProgress(int count, int threshold, const QString& text) {
    if (count <= threshold || text.isEmpty() || !Services().ShowLoadProgress(text)) return;
    shown_ = true;
    step_ = qMax(1, count / 100);
}

LoadProgress::~LoadProgress() {
    if (shown_) Services().EndLoadProgress();
}

bool LoadProgress::reach(int done) { return Services().AdvanceLoadProgress(qMin(100, done / step_)); }

}  // namespace macrofile

using namespace macrofile;

int ReadMacroRows(const QString& fileName, TMacroDocument& doc, const QString& statusText, int position) {
    if (!QFileInfo::exists(fileName)) {
        MessageDlg(QStringLiteral("File not found (") + fileName + u')', MsgType::Error, mbOK);
        return 0;
    }
    TMacroFileData data;
    if (!readGranted(fileName, false, data)) return 0;
    const QString password = data.password();
    if (position < 0) doc.clear();
    ReadOptions opt;
    opt.list = &doc;
    opt.position = position;
    opt.threshold = StartMode().commandLineRun ? 1000 : 300;
    opt.statusText = statusText;
    return readRecords(data, password, opt);
}

