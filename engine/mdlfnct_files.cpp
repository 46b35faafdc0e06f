// File dates, file signatures, disks, file listings and the power state.
#include "core/Params.h"
#include "engine/mdlfnct.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"
#include "platform/SystemStatus.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTimeZone>

namespace mdlfnct {

namespace {
// Day 0 of the date-time numbers; DateTimeToNumber counts whole days from its date.
const QDateTime kEpoch(QDate(1899, 12, 30), QTime(0, 0));

// Trims each entry and drops empty ones: " *.txt; ;*.log" gives "*.txt" and "*.log".
QStringList masksOf(const QString& masks) {
    QStringList out;
    for (const QString& m : masks.split(u';'))
        if (!m.trimmed().isEmpty()) out << m.trimmed();
    return out;
}

// The entries a classic search with these attributes finds: plain files
// always, hidden (dot) entries and folders only when asked for.
QFileInfoList matching(const QString& folder, const QString& mask, int attributes) {
    // System keeps device, socket and broken-link entries in the result; NoDotAndDotDot keeps "."
    // and ".." out even when folders are asked for.
    QDir::Filters filters = QDir::Files | QDir::NoDotAndDotDot | QDir::System;
    if (attributes & 2) filters |= QDir::Hidden;
    if (attributes & 16) filters |= QDir::Dirs;
    return QDir(folder).entryInfoList({mask}, filters, QDir::Name);
}

QString withoutTrailingSlash(QString folder) {
    // A lone "/" is kept so the root does not become an empty path; "/tmp/" becomes "/tmp".
    if (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
    return folder;
}

}  // namespace

QFileInfo FirstFileMatch(const QString& mask) {
    const QFileInfo info(mask);
    // A path ending in '/' has no file name and matches nothing; otherwise the name is used as a
    // wildcard in its folder, and the first match in name order wins.
    if (info.fileName().isEmpty()) return QFileInfo();
    if (info.exists()) return info;  // a name holding "[" is no pattern
    QDir dir = info.absoluteDir();
    const QFileInfoList found = dir.entryInfoList({info.fileName()}, QDir::AllEntries | QDir::Hidden | QDir::System |
                                                                         QDir::NoDotAndDotDot, QDir::Name);
    return found.isEmpty() ? QFileInfo() : found.first();
}

double DateTimeToNumber(const QDateTime& when) {
    if (!when.isValid()) return 0;
    const QDateTime local = when.toLocalTime();
    // Whole days from the epoch's date plus the time of day as a fraction: 1 January 1900 at 18:00
    // gives 2 + 0.75 = 2.75.
    return double(kEpoch.date().daysTo(local.date())) + double(QTime(0, 0).msecsTo(local.time())) / 86400000.0;
}

double FileTimeToDateTime(qint64 fileTime) {
    // Dividing by 10000 turns 100 ns steps into milliseconds, dropping the remainder; the UTC
    // result is made local by DateTimeToNumber.
    const QDateTime utc = QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC).addMSecs(fileTime / 10000);
    return DateTimeToNumber(utc);
}

double FileModifiedDate(const QString& mask) {
    const QFileInfo f = FirstFileMatch(mask);
    return f.exists() ? DateTimeToNumber(f.lastModified()) : 0;
}

double FileAccessDate(const QString& mask) {
    const QFileInfo f = FirstFileMatch(mask);
    return f.exists() ? DateTimeToNumber(f.lastRead()) : 0;
}

double FileDate(const QString& mask) {
    const QFileInfo f = FirstFileMatch(mask);
    if (!f.exists()) return 0;
    QDateTime t = f.lastModified().toLocalTime();
    // Seconds are rounded down to even: 14:05:37 becomes 14:05:36.
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second() / 2 * 2));
    return DateTimeToNumber(t);
}

// A file of one or two bytes is judged by what it holds (a two-byte mark is
// a valid empty UTF-16 text) instead of failing.
int DetectFileEncoding(const QString& fileName) {
    QFile f(fileName);
    if (!platform::OpenRegularFile(f, QIODevice::ReadOnly)) return -1;
    // The marks are tested in this order on at most three bytes, and the first match decides.
    const QByteArray b = f.read(3);
    if (b.startsWith("\xEF\xBB\xBF")) return 1;
    if (b.startsWith("\xFF\xFE")) return 2;
    if (b.startsWith("\xFE\xFF")) return 3;
    if (b.startsWith("{\\r")) return 4;
    if (b.startsWith("\xD0\xCF\x11")) return 5;
    return 0;
}

QString DiskInfo(const QString& drive, int mode) {
    if (!drive.startsWith(u'/')) return QString();
    const platform::DiskStatus disk = platform::DiskOf(drive);
    switch (mode) {
    case 0: {
        if (!disk.exists) return QStringLiteral("Does not exist");
        const QString& fs = disk.fileSystemType;
        // The file-system type reported for the disk chooses the kind; any type not listed counts
        // as a fixed disk.
        if (fs == "nfs" || fs == "nfs4" || fs == "cifs" || fs == "smb3" || fs.startsWith("fuse.sshfs"))
            return QStringLiteral("Remote or Network Drive");
        if (fs == "iso9660" || fs == "udf") return QStringLiteral("CD-ROM Drive");
        if (fs == "tmpfs" || fs == "ramfs") return QStringLiteral("RAM Drive");
        if (fs == "vfat" || fs == "exfat") return QStringLiteral("Removable Drive (Floppy)");
        return QStringLiteral("Fixed Disk");
    }
    case 1:
    case 2: {
        const qint64 bytes = mode == 1 ? disk.bytesTotal : disk.bytesFree;
        // A negative count is clamped to 0, then shown in millions with two decimals: 1234567890
        // bytes gives "1234.57".
        return QString::number(double(qMax<qint64>(0, bytes)) / 1000000.0, 'f', 2);
    }
    default: return QString();
    }
}

bool AppendMatchingFiles(const QString& folder, const QString& masks, int attributes, const QString& outputFile,
                         const std::function<bool()>& stopped) {
    const QString dir = withoutTrailingSlash(folder);
    for (const QString& mask : masksOf(masks)) {
        for (const QFileInfo& f : matching(dir, mask, attributes)) {
            // Events are pumped before each entry and stopped is asked right after; a stop returns
            // true, the same as success.
            QCoreApplication::processEvents();
            if (stopped && stopped()) return true;
            // The root is not doubled, so "a" in "/" becomes "/a". Folders matched through
            // attribute 16 are skipped, so only files are written, one UTF-8 line each.
            const QString name = (dir == QLatin1String("/") ? QString() : dir) + u'/' + f.fileName();
            if (!f.isDir() && !platform::AppendToFile(outputFile, name.toUtf8() + '\n')) return false;
        }
    }
    return true;
}

void ListFilesByMasks(const QString& folder, const QString& masks, int attributes, QStringList& list) {
    // The list is emptied first. Results follow mask order, each mask's matches in name order, so
    // a file matching two masks appears twice.
    list.clear();
    const QString dir = withoutTrailingSlash(folder);
    for (const QString& mask : masksOf(masks)) {
        for (const QFileInfo& f : matching(dir, mask, attributes)) {
            QCoreApplication::processEvents();
            if (!f.isDir()) list << (dir == QLatin1String("/") ? QString() : dir) + u'/' + f.fileName();
        }
    }
}

bool FindFilesRecursive(const QString& folder, const QString& masks, const QString& outputFile, bool recurse,
                        int attributes, const std::function<bool()>& stopped) {
    const QString dir = withoutTrailingSlash(folder);
    // This folder's own matches are written before any subfolder is entered, giving a depth-first
    // listing.
    if (!AppendMatchingFiles(dir, masks, attributes, outputFile, stopped)) return false;
    // Subfolders are listed without masks, so every real folder is a candidate whatever the masks
    // are; NoSymLinks keeps linked folders out of the walk.
    const QFileInfoList subfolders =
        QDir(dir).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                QDir::Name);
    for (const QFileInfo& sub : subfolders) {
        if (stopped && stopped()) return true;
        // With recurse false the loop only checks stopped and pumps events. The first failed
        // append aborts the whole walk with false.
        if (recurse && !FindFilesRecursive(sub.absoluteFilePath(), masks, outputFile, recurse, attributes, stopped))
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

bool SetPowerState(platform::Platform& desk, bool suspend, bool force) { return desk.SetSystemPowerState(suspend, force); }

}  // namespace mdlfnct
