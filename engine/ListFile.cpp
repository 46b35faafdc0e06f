#include "engine/ListFile.h"

#include "engine/Handlers.h"

#include "platform/Cp1252.h"
#include "platform/Signals.h"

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

namespace {

constexpr qint64 kPiece = 1 << 20;

// The next piece of the file, never between the CR and the LF of a line
// break; empty at its end, nothing when it cannot be read.
std::optional<QByteArray> nextPiece(QFile& in) {
    if (platform::TerminationSignalled()) return std::nullopt;
    QByteArray piece = in.read(kPiece);
    if (piece.isEmpty() && in.error() != QFileDevice::NoError) return std::nullopt;
    char next;
    if (piece.endsWith('\r') && in.peek(&next, 1) == 1 && next == '\n') piece += in.read(1);
    return piece;
}

// Where the next line break begins from `from`; the end of the piece when none.
qsizetype breakAt(const QByteArray& piece, qsizetype from) {
    return std::find_if(piece.cbegin() + from, piece.cend(), [](char c) { return c == '\n' || c == '\r'; }) -
           piece.cbegin();
}

// Where the line break beginning at `at` ends (CR LF, LF or CR).
qsizetype breakEnd(const QByteArray& piece, qsizetype at) {
    return piece[at] == '\r' && at + 1 < piece.size() && piece[at + 1] == '\n' ? at + 2 : at + 1;
}

// What the new line needs of the whole file: whether all its bytes are
// UTF-8, and its first line break.
struct Survey {
    bool utf8 = true;
    QByteArray lineBreak = QByteArrayLiteral("\r\n");
};

std::optional<Survey> survey(QFile& in) {
    Survey s;
    bool breakSeen = false;
    QStringDecoder utf8(QStringDecoder::Utf8);  // a character may lie across two pieces
    const auto checkUtf8 = [&](QByteArrayView bytes) {
        const QString decoded = utf8(bytes);
        s.utf8 = !utf8.hasError();
    };
    for (;;) {
        const std::optional<QByteArray> piece = nextPiece(in);
        if (!piece) return std::nullopt;
        if (piece->isEmpty()) break;
        if (const qsizetype at = breakAt(*piece, 0); !breakSeen && at < piece->size()) {
            s.lineBreak = piece->mid(at, breakEnd(*piece, at) - at);
            breakSeen = true;
        }
        if (s.utf8) checkUtf8(*piece);
    }
    if (s.utf8) checkUtf8("\n");  // a character cut short by the end of the file fails on what follows it
    return s;
}

// Pieces gathered up to a mebibyte before they are put.
class Output {
public:
    explicit Output(const std::function<bool(QByteArrayView)>& put) : put_(put) {}
    bool add(QByteArrayView bytes) {
        gathered_.append(bytes);
        return gathered_.size() < kPiece || flush();
    }
    bool flush() {
        const bool put = put_(gathered_);
        gathered_.resize(0);
        return put;
    }

private:
    const std::function<bool(QByteArrayView)>& put_;
    QByteArray gathered_;
};

}  // namespace

bool ReplaceLine(QFile& in, int line, const QString& text, const std::function<bool(QByteArrayView)>& put) {
    const std::optional<Survey> file = survey(in);
    if (!file || !in.seek(0)) return false;
    const QByteArray bytes = file->utf8 ? text.toUtf8() : platform::toCp1252(text);
    const QByteArray& lineBreak = file->lineBreak;
    Output out(put);
    int current = 1;        // the line the next byte belongs to
    bool within = false;    // within the line replaced, whose old text is left out
    bool replaced = false;  // the rest goes as it is
    bool ended = true;      // what was read is empty or ends with a line break
    for (;;) {
        const std::optional<QByteArray> read = nextPiece(in);
        if (!read) return false;
        const QByteArray& piece = *read;
        if (piece.isEmpty()) break;
        qsizetype kept = 0;  // where the bytes written begin
        if (!replaced) {
            qsizetype at = 0;
            while (current < line && (at = breakAt(piece, at)) < piece.size()) {
                at = breakEnd(piece, at);
                ++current;
            }
            if (current == line && !within) {
                if (!out.add(QByteArrayView(piece).first(at)) || !out.add(bytes)) return false;
                within = true;
            }
            if (within) {
                kept = breakAt(piece, at);  // the old text goes, its line break stays
                replaced = kept < piece.size();
            }
        }
        if (!out.add(QByteArrayView(piece).sliced(kept))) return false;
        ended = piece.endsWith('\n') || piece.endsWith('\r');
    }
    if (!replaced && !within) {  // beyond the last line
        if (!ended && !out.add(lineBreak)) return false;  // which now has others after it
        for (int empty = ended ? current : current + 1; empty < line; ++empty)
            if (!out.add(lineBreak)) return false;
        if (!out.add(bytes)) return false;
    }
    return (replaced || out.add(lineBreak)) && out.flush();
}

}  // namespace textfile
