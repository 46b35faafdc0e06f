// The command clipboard: rows through "clipboard.tmp" and the system clipboard, and pasted text split into rows.
#include "core/CplBrd.h"

#include "core/CommandIcons.h"
#include "core/Dialogs.h"
#include "core/FileSave.h"
#include "core/MacroDocument.h"
#include "core/MessageTexts.h"
#include "core/Waits.h"
#include "platform/Platform.h"
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

namespace {
// Lets pending events run, then waits 10 ms before each clipboard access.
void settle() {
    QCoreApplication::processEvents();
    QThread::msleep(10);
}

// The editor's waits pump the events until the program is asked to end.
bool keepWaiting() {
    // Given to the platform's clipboard reads as their wait test: each call pumps events, and it
    // turns false once the end of the program is requested.
    QCoreApplication::processEvents();
    return !EndRequested();
}

}  // namespace

namespace CplBrd {

QString ClipboardFileName() { return platform::programFile(QStringLiteral("clipboard.tmp")); }

QString GetClipboardText(platform::ClipboardRead* how) {
    settle();
    return platform::desktop().GetClipboardText(keepWaiting, how);
}

QVector<platform::ClipboardFormat> GetClipboardData(platform::ClipboardRead* how) {
    settle();
    return platform::desktop().GetClipboardData(keepWaiting, how);
}

QString PastedText() {
    platform::ClipboardRead how;
    const QString text = GetClipboardText(&how);
    if (const QString error = ClipboardReadError(how); !error.isEmpty()) MessageDlg(error, MsgType::Warning, mbOK);
    return text;
}

QString ClipboardReadError(platform::ClipboardRead how) {
    using platform::ClipboardRead;
    // The timeout is shown in whole seconds by integer division, and the size limit is shown twice
    // in megabytes by a shift of 20: a limit of 8388608 bytes shows 8.
    if (how == ClipboardRead::NoAnswer)
        return FormatMessageText(MainWindowText(QStringLiteral("Lng_ClipboardNoAnswer")),
                                 {platform::kClipboardAnswerMs / 1000});
    if (how == ClipboardRead::Cut) {
        const qint64 megabytes = platform::kClipboardMost >> 20;
        return FormatMessageText(MainWindowText(QStringLiteral("Lng_ClipboardCut")), {megabytes, megabytes});
    }
    return QString();
}

bool SetClipboardText(platform::Platform& desk, const QString& text) {
    settle();
    return desk.SetClipboardText(text);
}

bool SetClipboardText(const QString& text) { return SetClipboardText(platform::desktop(), text); }

bool CopyRows(const TMacroDocument& doc, const QList<int>& rows) {
    // Text and records are built side by side: the text has one tab-separated, CRLF-ended line per
    // row, and the bytes have one fixed-size record per row.
    QString text;
    QByteArray bytes;
    for (int r : rows) {
        const MacroCommand& c = doc.item(r);
        text += c.keyword + u'\t' + c.params + QStringLiteral("\r\n");
        bytes += TMacroFileRecord{c.keyword, c.params}.toBytes();
    }
    // The clipboard is emptied before the text is set. The result depends only on saving
    // clipboard.tmp, not on either clipboard call.
    SetClipboardText(QString());
    SetClipboardText(text);
    return SaveFile(ClipboardFileName(), bytes, platform::FileAccess::Kept, platform::Links::Replaced);
}

bool ReadRecords(const QString& fileName, QVector<TMacroFileRecord>& records) {
    // records is emptied first, so an unreadable file returns false with no records. A tail
    // shorter than one record is ignored: bytes worth 2.5 records yield 2.
    records.clear();
    const std::optional<QByteArray> read = platform::ReadRegularFile(fileName);
    if (!read) return false;
    const QByteArray& bytes = *read;
    for (qsizetype at = 0; at + TMacroFileRecord::kSize <= bytes.size(); at += TMacroFileRecord::kSize)
        records << TMacroFileRecord::fromBytes(bytes.constData() + at);
    return true;
}

QStringList PastedLines(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // CRLF, CR and LF all split lines, and lines holding only whitespace are dropped.
    QStringList lines = text.split(lineBreak);
    lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
    return lines;
}

// Only the first 20 characters of a prefix count, so each test reads those
// few from the line itself and a long line takes linear time; a candidate
// equal to the one before is not looked up again.
bool SplitCommandLine(const QString& line, QString& keyword, QString& params) {
    constexpr qsizetype room = TMacroFileRecord::kKeywordSize;
    const QStringView text(line);
    qsizetype lead = 0;  // where the trimmed prefixes start
    while (lead < text.size() && text[lead].isSpace()) ++lead;
    qsizetype last = -1;  // the prefix's last character that is not a blank
    QString tried;
    bool known = false;
    qsizetype end = -1;
    // Tries the prefix of the given length both as written and trimmed of surrounding blanks, each
    // capped at room characters. A candidate equal to tried reuses known, so a non-match is not
    // looked up twice.
    auto test = [&](qsizetype length) {
        const QStringView asWritten = text.left(qMin(length, room));
        const QStringView trimmed = last < lead ? QStringView() : text.mid(lead, qMin(last + 1 - lead, room));
        for (const QStringView candidate : {asWritten, trimmed}) {
            if (candidate.isEmpty()) continue;
            if (candidate != tried) {
                tried = candidate.toString();
                known = CommandIcons::of(tried) >= 0;
            }
            if (known) {
                keyword = tried;
                end = length;
                return;
            }
        }
    };
    // A prefix is tested at each space or tab and at the end of the line, and each later match
    // overwrites the earlier one, so the longest known prefix wins. For example, "Type Special\tx"
    // first matches "Type" at 4 and then "Type Special" at 12, leaving "x" as params.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u' ' || text[i] == u'\t') test(i);
        // last is updated after the test, so a test at a blank sees the last non-blank character
        // before it.
        if (!text[i].isSpace()) last = i;
        if (i == text.size() - 1) test(i + 1);
    }
    // With no known prefix, keyword and params are left untouched. Otherwise params skip the one
    // separator after the prefix, are trimmed, and are capped at the record's params size.
    if (end < 0) return false;
    params = line.mid(end + 1).trimmed().left(TMacroFileRecord::kParamsSize);
    return true;
}

}  // namespace CplBrd

