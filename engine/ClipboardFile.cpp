/*
 * Converts the whole clipboard, every format, to and from the ".clp" record layout, and saves or
 * restores it through the platform's clipboard. Encoding writes one record per format and then a 0
 * length. Decoding walks a cursor through the bytes and succeeds only when that end mark is the
 * last thing in the file. A save reads every format and refuses a clipboard that did not answer,
 * was cut or was stopped; a restore puts formats on the clipboard only after the whole file has
 * decoded.
 */
#include "engine/ClipboardFile.h"

#include "core/CplBrd.h"
#include "core/MessageTexts.h"
#include "core/RunControl.h"
#include "engine/RunContext.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <limits>

namespace CplBrd {

namespace {

// A name length is checked against this before any allocation, so a damaged length cannot ask for
// a huge string.
constexpr quint32 kNameLimit = 400;  // code units

// Four bytes, low byte first: 5 becomes 05 00 00 00.
void putSize(QByteArray& out, quint32 n) {
    char b[4];
    qToLittleEndian(n, b);
    out.append(b, 4);
}

}  // namespace

QByteArray EncodeClipboardFile(const QVector<platform::ClipboardFormat>& formats) {
    QByteArray out;
    for (const platform::ClipboardFormat& f : formats) {
        // A format with an empty name would write a 0 length, which reads back as the end mark.
        if (f.mimeType.isEmpty()) continue;
        putSize(out, quint32(f.mimeType.size()));
        for (const QChar c : f.mimeType) {
            char b[2];
            qToLittleEndian(c.unicode(), b);
            out.append(b, 2);
        }
        // The cast keeps the data size whole because SaveClipboardToFile refuses any format larger
        // than 32 bits can count.
        putSize(out, quint32(f.data.size()));
        out += f.data;
    }
    putSize(out, 0);
    return out;
}

bool DecodeClipboardFile(const QByteArray& bytes, QVector<platform::ClipboardFormat>& formats) {
    formats.clear();
    qsizetype at = 0;
    auto size = [&](quint32& n) {
        // False when fewer than 4 bytes remain, which ends the loop without an end mark.
        if (bytes.size() - at < 4) return false;
        n = qFromLittleEndian<quint32>(bytes.constData() + at);
        at += 4;
        return true;
    };
    for (quint32 length; size(length);) {
        // A 0 length is the end mark; bytes after it make the file invalid.
        if (length == 0) return at == bytes.size();
        // Each code unit takes 2 bytes: "text/plain" has length 10 and needs 20 bytes.
        if (length > kNameLimit || bytes.size() - at < qsizetype(length) * 2) return false;
        QString name(qsizetype(length), Qt::Uninitialized);
        for (quint32 i = 0; i < length; ++i, at += 2)
            name[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + at));
        quint32 dataSize;
        // The data size is checked against what remains before mid copies it.
        if (!size(dataSize) || bytes.size() - at < qsizetype(dataSize)) return false;
        formats << platform::ClipboardFormat{name, bytes.mid(at, dataSize)};
        at += dataSize;
    }
    return false;  // no end mark
}

std::optional<QString> RunClipboardText(const TRunContext& ctx) {
    platform::ClipboardRead how;
    const QString text = ctx.Desktop().GetClipboardText(ctx.KeepWaiting(), &how);
    // Any read that has an error text is reported to the run, even when its text is still returned
    // below.
    if (const QString error = ClipboardReadError(how); !error.isEmpty()) ctx.Control.RaiseExecError(error, 0);
    if (how == platform::ClipboardRead::NoAnswer || how == platform::ClipboardRead::Stopped) return std::nullopt;
    return text;
}

// A clipboard file as big as the whole clipboard can be stays readable
// (platform::kLargestFileRead).
static_assert(platform::kClipboardMost < platform::kLargestFileRead);

QString SaveClipboardToFile(platform::Platform& desk, const QString& fileName,
                            const std::function<bool()>& keepWaiting) {
    platform::ClipboardRead how;
    const QVector<platform::ClipboardFormat> formats = desk.GetClipboardData(keepWaiting, &how);
    if (how == platform::ClipboardRead::NoAnswer) return ClipboardReadError(how);
    // A clipboard cut at the bound is not saved in part.
    if (how == platform::ClipboardRead::Cut)
        return FormatMessageText(MainWindowText(QStringLiteral("Lng_ClipboardTooBig")),
                                 {platform::kClipboardMost >> 20, fileName});
    if (how == platform::ClipboardRead::Stopped) return QString();
    for (const platform::ClipboardFormat& f : formats)
        if (quint64(f.data.size()) > std::numeric_limits<quint32>::max())
            return kSaveFailure.arg(fileName, QStringLiteral("le format %1 est trop grand").arg(f.mimeType));
    const QByteArray bytes = EncodeClipboardFile(formats);
    // QSaveFile replaces an existing file only on commit, so a failed write leaves the old file
    // whole.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return kSaveFailure.arg(fileName, file.errorString());
    return QString();
}

QString LoadClipboardFromFile(platform::Platform& desk, const QString& fileName) {
    QString why;
    const std::optional<QByteArray> bytes = platform::ReadRegularFile(fileName, &why);
    if (!bytes) return kLoadFailure.arg(fileName, why);
    QVector<platform::ClipboardFormat> formats;
    if (!DecodeClipboardFile(*bytes, formats))
        return kLoadFailure.arg(fileName, QStringLiteral("ce n'est pas un fichier presse-papiers valide"));
    desk.SetClipboardData(formats);
    QCoreApplication::processEvents();
    return QString();
}

bool IsClpFile(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // Compared from the last dot and case-sensitively: "a.b.clp" matches, "a.CLP" does not.
    return dot >= 0 && fileName.mid(dot) == QLatin1String(".clp");
}

}  // namespace CplBrd
