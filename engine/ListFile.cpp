#include "engine/ListFile.h"

#include "engine/Handlers.h"

#include "platform/Cp1252.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>

void CloseListFile(TListFiles& files, const QString& name) {
    for (ListFileEntry& e : files) {
        if (e.name != name) continue;
        e.file.reset();
        e.name.clear();
        e.linesRead = 0;
    }
}

namespace textfile {

std::optional<QByteArray> ReadLine(QFile& file) {
    QByteArray line;
    bool tooLong = false;
    for (QByteArray ahead; !(ahead = file.peek(64 * 1024)).isEmpty();) {
        const auto lineEnd = [](char c) { return c == '\n' || c == '\r'; };
        const qsizetype end = std::find_if(ahead.cbegin(), ahead.cend(), lineEnd) - ahead.cbegin();
        tooLong = tooLong || line.size() + end > kLongestLine;
        if (!tooLong) line.append(ahead.constData(), end);
        file.skip(end);
        if (end == ahead.size()) continue;
        char c, next;
        file.getChar(&c);
        if (c == '\r' && file.peek(&next, 1) == 1 && next == '\n') file.getChar(&next);
        break;
    }
    if (tooLong) return std::nullopt;
    return line;
}

namespace {
// The text of bytes that are UTF-8; nothing when they are not.
std::optional<QString> utf8Text(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) return std::nullopt;
    return text;
}
}  // namespace

QString Decode(const QByteArray& bytes) {
    if (std::optional<QString> text = utf8Text(bytes)) return *text;
    return platform::fromCp1252(bytes);
}

bool IsUtf8(const QByteArray& bytes) { return utf8Text(bytes).has_value(); }

QVector<RawLine> SplitLines(const QByteArray& bytes) {
    QVector<RawLine> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size();) {
        if (bytes[i] != '\n' && bytes[i] != '\r') {
            ++i;
            continue;
        }
        const qsizetype next = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? i + 2 : i + 1;
        lines.append({bytes.mid(start, i - start), bytes.mid(i, next - i)});
        start = i = next;
    }
    if (start < bytes.size()) lines.append({bytes.mid(start), QByteArray()});
    return lines;
}

}  // namespace textfile
