#pragma once
// The lines of a language file's descriptions: each block is a header line
// ";;" + key + ";;" followed by its text lines, up to the next header or INI
// section line.
#include <QString>

// A header line: at least 4 characters, the first two and the last two ";".
inline bool IsDescriptionHeader(const QString& line) {
    return line.size() >= 4 && line.startsWith(QLatin1String(";;")) && line.endsWith(QLatin1String(";;"));
}
inline QString DescriptionHeader(const QString& key) { return QStringLiteral(";;") + key + QStringLiteral(";;"); }
// A section line of the file's INI part.
inline bool IsSectionLine(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(u'[') && t.endsWith(u']');
}
