// Run-time handlers of "Lire" and "Ecrire": text files read a line at a
// time, written by appending or replacing one line, and clipboard files.
#include "engine/ClipboardFile.h"
#include "core/Variables.h"
#include "engine/Handlers.h"
#include "engine/ListFile.h"
#include "engine/mdlfnct.h"
#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace {

const QString kClipboard = QStringLiteral("[CLIPBOARD]");
constexpr int kMostLines = 1000000;  // a line number beyond is taken for a mistake

CommandResult fail(const QString& message) { return RunError(message); }

QString invalidName(const QString& fileName) {
    return QStringLiteral("Nom de Fichier invalide (") + fileName + QStringLiteral(").");
}

// A reason, when known, follows the name.
QString noAccess(const QString& fileName, const QString& why = QString()) {
    return QStringLiteral("Impossible d'accéder au fichier nommé ") + fileName +
           (why.isEmpty() ? QStringLiteral(".") : QStringLiteral(" : ") + why + u'.');
}

// Why a line is not read: the bound of textfile::ReadLine.
QString lineTooLong() {
    return QStringLiteral("une ligne y est trop grande (plus de %1 Mio)").arg(textfile::kLongestLine >> 20);
}

// Lines 1 to `line` are read (or as many as there are); the last one read is
// the value. Empty, or why the file could not be read.
QString readDirect(const QString& fileName, int line, QString& value) {
    QFile file(fileName);
    if (QString why; !platform::OpenRegularFile(file, QIODevice::ReadOnly, &why)) return why;
    std::optional<QByteArray> last = QByteArray();
    for (int n = 0; n < line && last && !file.atEnd(); ++n) last = textfile::ReadLine(file);
    if (!last) return lineTooLong();
    value = textfile::Decode(*last);
    return QString();
}

// The next line of the file, from its start again after its last line. A
// file that cannot be opened or is not plain text is not kept in the table.
CommandResult readNext(TListFiles& files, const QString& fileName, QString& value) {
    auto entry = std::find_if(files.begin(), files.end(), [&](const ListFileEntry& e) { return e.name == fileName; });
    if (entry == files.end()) {
        const int encoding = mdlfnct::DetectFileEncoding(fileName);
        auto file = std::make_unique<QFile>(fileName);
        if (encoding < 0 || !platform::OpenRegularFile(*file, QIODevice::ReadOnly)) return fail(noAccess(fileName));
        if (encoding != 0) return fail(QStringLiteral("Fichier ASCII non reconnu."));
        files.push_back({fileName, std::move(file), 0});
        entry = files.end() - 1;
    }
    if (entry->file->atEnd()) {  // read again from the start, as it is now
        auto file = std::make_unique<QFile>(fileName);
        if (!platform::OpenRegularFile(*file, QIODevice::ReadOnly)) {
            CloseListFile(files, fileName);
            return fail(noAccess(fileName));
        }
        entry->file = std::move(file);
        entry->linesRead = 0;
    }
    value.clear();
    if (entry->file->atEnd()) return Done();
    const std::optional<QByteArray> line = textfile::ReadLine(*entry->file);
    ++entry->linesRead;
    if (!line) return fail(noAccess(fileName, lineTooLong()));
    value = textfile::Decode(*line);
    return Done();
}

// Creates the folder of a file with its missing parents.
CommandResult makeFolderOf(const QString& fileName) {
    const QString folder = QFileInfo(fileName).absolutePath();
    if (QDir().mkpath(folder)) return Done();
    return fail(QStringLiteral("Impossible de créer le répertoire (") + folder + QStringLiteral(")."));
}

// Line `line` (1-based) becomes text (see textfile::ReplaceLine). The file
// is streamed through a new file beside it, which then takes its name: it is
// replaced whole, or not at all.
bool replaceLine(const QString& fileName, int line, const QString& text) {
    QFile in(fileName);
    if (!QFileInfo(fileName).isWritable() || !platform::OpenRegularFile(in, QIODevice::ReadOnly)) return false;
    return platform::WriteFileAtomically(fileName, [&](int fd) {
        return textfile::ReplaceLine(in, line, text,
                                     [fd](QByteArrayView bytes) { return platform::WriteAll(fd, bytes); });
    });
}

}  // namespace

// A clipboard file read or written fails as a run-time error of the row.
CommandResult clipboardFile(const QString& error) { return error.isEmpty() ? Done() : fail(error); }

CommandResult ExecRead(CommandCall& c) {
    const ParamView& p = c.param;
    const QString fileName = p.value(1);
    const QString variable = p.text(2);
    if (const QString special = platform::NotRegularFileError(fileName); !special.isEmpty()) return fail(special);
    if (!QFileInfo(fileName).isFile()) return fail(invalidName(fileName));
    if (variable == kClipboard && CplBrd::IsClpFile(fileName))
        return clipboardFile(CplBrd::LoadClipboardFromFile(c.ctx.Desktop(), fileName));
    QString number = p.text(3);  // a number as written is never taken for a variable's name
    if (!mdlfnct::IsInteger(number)) {
        number = p.value(3);
        if (!mdlfnct::IsInteger(number))
            return fail(QStringLiteral("La variable ") + p.text(3) +
                        QStringLiteral(" ne contient pas une valeur numérique entière(") + number +
                        QStringLiteral(")."));
    }
    const int line = mdlfnct::StrToIntOrZero(number);
    QString value;
    if (line >= 1) {
        if (const QString why = readDirect(fileName, line, value); !why.isEmpty()) return fail(noAccess(fileName, why));
    } else if (const CommandResult r = readNext(c.ctx.OpenFiles, fileName, value); r.failed()) {
        return r;
    }
    c.Write(variable, value);
    return Done();
}

CommandResult ExecWrite(CommandCall& c) {
    const ParamView& p = c.param;
    const QString fileName = p.value(1);
    if (!mdlfnct::IsValidFileName(fileName)) return fail(invalidName(fileName));
    if (const QString special = platform::NotRegularFileError(fileName); !special.isEmpty()) return fail(special);
    if (const CommandResult r = makeFolderOf(fileName); r.failed()) return r;
    if (p.text(2) == kClipboard && CplBrd::IsClpFile(fileName))
        return clipboardFile(CplBrd::SaveClipboardToFile(c.ctx.Desktop(), fileName, c.ctx.KeepWaiting()));
    const QString text = p.value(2);
    const QString cannotWrite = QStringLiteral("Impossible d'écrire dans le fichier nommé ") + fileName + u'.';
    // Runs writing the file at once take turns, so that none loses another's
    // line; the file is created empty when missing.
    const platform::FileLock lock(fileName, [&c] {
        c.ctx.Wait(10);
        return c.ctx.Running();
    });
    if (lock.gaveUp()) return fail(cannotWrite);
    if (p.text(3).isEmpty())
        return platform::AppendToFile(fileName, text.toUtf8() + "\r\n") ? Done() : fail(cannotWrite);
    if (!QFileInfo::exists(fileName)) return fail(cannotWrite);
    const QString number = p.value(3);
    const int line = mdlfnct::StrToIntOrZero(number);
    if (!mdlfnct::IsInteger(number) || line < 1 || line > kMostLines)
        return fail(QStringLiteral("Position d'écriture invalide."));
    return replaceLine(fileName, line, text) ? Done() : fail(cannotWrite);
}
