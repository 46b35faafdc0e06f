/*
 * Reads the text map file beside the executable and turns three of its sections into tables: code
 * segments with their unit names and address ranges, public symbols by address, and each unit's
 * line-number records. LoadMapFile walks the file line by line, DetectMapSection tracks which
 * section each line belongs to, and the matching parser appends to the one file-wide MapData that
 * FreeMapFile deletes. The lookups take an offset from AddressToMapOffset, measured from the
 * loaded image's base plus 0x1000, and search those tables from their end. Before a load has
 * filled the tables, every lookup leaves its result empty.
 */
#include "core/MapFile.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QVector>
#include <dlfcn.h>

namespace uDebugEx {

namespace {

// The three tables in the order their lines appear in the file; the backward searches below depend
// on that order.
struct MapData {
    QVector<TUnitItem> units;
    QVector<TProcedureItem> procedures;
    QVector<TLineNumberItem> lines;
};
// Null until the first LoadMapFile. A load that fails still leaves an empty MapData in place, so
// the lookups then find nothing.
MapData* map = nullptr;

// s is taken by value, so the removal works on a copy and the caller's line stays whole.
QString StripChar(QChar ch, QString s) { return s.remove(ch); }
bool StartsWithText(const QString& prefix, const QString& s) { return s.startsWith(prefix, Qt::CaseSensitive); }

// Both conditions are needed: "0040A1F0" gives 0x0040A1F0, while "40A1F0" parses but fails on its
// length. This keeps the parsers' fixed column offsets honest.
bool hex8(const QString& text, quint32* value) {
    bool ok = false;
    *value = text.toUInt(&ok, 16);
    return ok && text.size() == 8;
}

// The segment number before ":" is 1 (code); the eight hexadecimal digits after it.
bool codeAddress(const QString& line, qsizetype* colon, quint32* address) {
    *colon = line.indexOf(u':');
    bool ok = false;
    // " 0001:00401000 ..." gives "0001" before the colon, which is 1, and "00401000" after it.
    // toInt yields 0 on failure, so the comparison with 1 already rejects non-numbers, and ok
    // confirms the parse. Lines of any other segment are skipped.
    return line.left(*colon).trimmed().toInt(&ok) == 1 && ok && hex8(line.mid(*colon + 1, 8), address);
}

// Headers are compared with every blank removed, so the column padding of a header does not
// matter. A section code of 0 to 5 is returned for a header; any other line keeps the current
// section.
int DetectMapSection(const QString& line, int current, QString& unit) {
    const QString s = StripChar(u' ', line);
    if (StartsWithText(QStringLiteral("StartLengthNameClass"), s)) return 0;
    if (StartsWithText(QStringLiteral("Detailedmapofsegments"), s)) return 1;
    if (StartsWithText(QStringLiteral("AddressPublicsbyName"), s)) return 2;
    if (StartsWithText(QStringLiteral("AddressPublicsbyValue"), s)) return 3;
    if (StartsWithText(QStringLiteral("Linenumbersfor"), s)) {
        // With blanks gone, "Line numbers for Unit1(Unit1.pas) segment .text" becomes
        // "LinenumbersforUnit1(Unit1.pas)segment.text". Skipping the 14 prefix characters up to
        // the '(' leaves "Unit1".
        unit = s.mid(14, s.indexOf(u'(') - 14);
        return 4;
    }
    if (StartsWithText(QStringLiteral("Boundresourcefiles"), s)) return 5;
    return current;
}

// The length's eight digits start ten characters after the colon: past the colon, the eight
// address digits and one blank. The unit name starts two characters after the first 'M' that
// follows the colon and runs to the next blank. The range end is start + length, and AddressToUnit
// treats it as inclusive, so start 0x1000 with length 0x200 covers 0x1000 to 0x1200.
void ParseSegmentLine(const QString& line) {
    qsizetype colon;
    quint32 start, length;
    if (!codeAddress(line, &colon, &start) || !hex8(line.mid(colon + 10, 8), &length)) return;
    const qsizetype m = line.indexOf(u'M', colon);
    if (m < 0) return;
    const QString rest = line.mid(m + 2);
    map->units.append({rest.left(rest.indexOf(u' ')), start, start + length});
}

// colon + 9 skips the colon and the eight address digits; trimming removes the blanks before the
// symbol name.
void ParsePublicLine(const QString& line) {
    qsizetype colon;
    quint32 address;
    if (codeAddress(line, &colon, &address)) map->procedures.append({line.mid(colon + 9).trimmed(), address});
}

// A line holds groups such as "12 0001:00000ABC   13 0001:00000AC4". Each pass trims the line,
// takes the number up to the blank, drops the blank and the five segment characters, and reads
// eight hex digits. That gives the records (12, 0xABC) and (13, 0xAC4). The segment characters are
// skipped, not checked.
void ParseLineNumbersLine(QString rest, const QString& unit) {
    while (!(rest = rest.trimmed()).isEmpty()) {
        const qsizetype blank = rest.indexOf(u' ');
        if (blank < 0) return;
        const QString number = rest.left(blank);
        rest.remove(0, blank + 1 + 5);  // the blank, then "0001:"
        quint32 address;
        if (!hex8(rest.left(8), &address)) return;  // a malformed group ends the line
        rest.remove(0, 8);
        map->lines.append({unit, number, address});
    }
}

}  // namespace

// The last suffix is replaced: "/opt/app/prog.bin" gives "/opt/app/prog.map". A path without a
// suffix simply gets ".map" appended.
QString GetMapFileName() {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString suffix = program.suffix();
    const QString path = program.absoluteFilePath();
    return (suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1)) + QStringLiteral(".map");
}

bool LoadMapFile() { return LoadMapFile(GetMapFileName()); }

// The previous tables are freed first, even when the file then cannot be opened. True only when
// all three tables received at least one record.
bool LoadMapFile(const QString& fileName) {
    FreeMapFile();
    map = new MapData;
    QFile file(fileName);
    if (!platform::OpenRegularFile(file, QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream in(&file);
    // -1 until a header is seen, so lines before any header are parsed as nothing.
    int section = -1;
    QString unit;
    for (int n = 0; !in.atEnd(); ++n) {
        if (n % 64 == 0) QCoreApplication::processEvents();  // a long map keeps the window alive
        const QString line = in.readLine();
        section = DetectMapSection(line, section, unit);
        // Section detection runs before this filter so that header lines can still switch the
        // section. Only lines that start with a blank and hold a colon are treated as data.
        if (line.isEmpty() || !line.contains(u':') || line[0] != u' ') continue;
        switch (section) {
        case 1: ParseSegmentLine(line); break;
        case 3: ParsePublicLine(line); break;
        // The whole line is passed on; ParseLineNumbersLine trims it itself.
        case 4: ParseLineNumbersLine(line, unit); break;
        default: break;
        }
    }
    return !map->units.isEmpty() && !map->procedures.isEmpty() && !map->lines.isEmpty();
}

void FreeMapFile() {
    delete map;
    map = nullptr;
}

// dladdr on this function finds the base of the image that holds this code. With base 0x400000,
// address 0x401234 gives 0x234. The result is -1 when dladdr fails or when the address lies below
// base + 0x1000.
qint64 AddressToMapOffset(quintptr address) {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&AddressToMapOffset), &info) || !info.dli_fbase) return -1;
    const quintptr base = reinterpret_cast<quintptr>(info.dli_fbase) + 0x1000;
    return address < base ? -1 : qint64(address - base);
}

// The search runs from the last segment, so where ranges overlap the later one wins. When nothing
// matches, unitName is left untouched, so a caller that wants to detect a miss must pass it in
// empty.
void AddressToUnit(qint64 offset, QString& unitName) {
    if (!map || offset < 0) return;
    for (qsizetype i = map->units.size(); i-- > 0;) {
        const TUnitItem& u = map->units[i];
        if (u.start <= offset && offset <= u.end) {
            unitName = u.name;
            return;
        }
    }
}

// From the end, the first symbol at or below the offset is taken. That is the nearest one below
// only while the table ascends by address.
void AddressToProcedure(qint64 offset, QString& procName) {
    if (!map || offset < 0) return;
    for (qsizetype i = map->procedures.size(); i-- > 0;) {
        if (map->procedures[i].address <= offset) {
            procName = map->procedures[i].name;
            return;
        }
    }
}

// The line whose code holds the offset: the last record of the unit at or
// below it. An offset past the unit's last record is still inside the unit
// (the segment says so), so that record's line is the answer.
QString AddressToUnitLine(qint64 offset) {
    QString unit;
    AddressToUnit(offset, unit);
    if (unit.isEmpty()) return QString();
    QString line;
    for (const TLineNumberItem& l : map->lines) {
        if (l.unitName != unit) continue;
        // The break assumes each unit's records ascend by address. Once a record lies above the
        // offset, no later one of that unit can hold it.
        if (l.address > offset) break;
        line = l.line;
    }
    return line;
}

}  // namespace uDebugEx
