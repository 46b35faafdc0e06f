#pragma once
// The text files "Lire" reads line after line during a run (the run
// context's OpenFiles): one entry per file, kept open read-only between two
// reads.
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct ListFileEntry {
    QString name;                 // as the command resolved it (compared case-sensitively); empty once closed
    std::unique_ptr<QFile> file;  // null once closed
    int linesRead = 0;            // since the file was (re)opened
};

using TListFiles = std::vector<ListFileEntry>;

// Closes and empties every entry named `name` (the entry stays, unnamed).
void CloseListFile(TListFiles& files, const QString& name);

// ---- Text lines as the file commands read and write them ----
namespace textfile {
// The longest line read: a longer one is a read error, not gigabytes held.
constexpr qsizetype kLongestLine = 16 << 20;
// A line ends at CR LF, LF or CR; the end of the file ends the last one.
// Nothing for a line longer than kLongestLine; the file then stands after it.
std::optional<QByteArray> ReadLine(QFile& file);
// UTF-8, or Windows-1252 for bytes that are not UTF-8.
QString Decode(const QByteArray& bytes);
// The file read from `in`, to its end, given to `put` a piece at a time with
// line `line` (1-based) replaced by the text; no piece is longer than a few
// mebibytes, whatever the file's size. The text takes the file's own
// encoding: UTF-8 when all its bytes are, else Windows-1252 (the file is
// read twice). Empty lines are added up to it with the file's own line break
// (its first line's; CR LF when it has none). Every other byte stays, line
// breaks included. False when the file could not be read to its end (a
// termination signal ends the reading) or `put` failed.
bool ReplaceLine(QFile& in, int line, const QString& text, const std::function<bool(QByteArrayView)>& put);
}  // namespace textfile
