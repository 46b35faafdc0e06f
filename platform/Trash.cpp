/*
 * Moves a file, link or folder into a trash folder with files/ and info/ subfolders: it picks a
 * free name, writes a .trashinfo record with the original path and the deletion time, and then
 * renames the item into files/. Across file systems it copies the item's tree instead and removes
 * the source only once the copy is whole. A failure before the item is renamed or copied removes
 * the info file again.
 */
#include "platform/Trash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

// A file, a symbolic link (as a link), a FIFO (made anew: it holds nothing)
// or a whole folder; never a device or a socket.
bool copyTree(const QString& from, const QString& to) {
    const QFileInfo info(from);
    if (info.isSymLink()) {
        QByteArray target(4096, '\0');
        // readlink does not end the text with a null, so left(n) cuts it to the bytes read before
        // symlink gets it.
        const ssize_t n = readlink(QFile::encodeName(from).constData(), target.data(), size_t(target.size()));
        return n >= 0 && symlink(target.left(n).constData(), QFile::encodeName(to).constData()) == 0;
    }
    struct stat st;
    // stat follows links, but links have been handled above, so this looks at the item itself.
    if (::stat(QFile::encodeName(from).constData(), &st) == 0 && S_ISFIFO(st.st_mode))
        return ::mkfifo(QFile::encodeName(to).constData(), st.st_mode & 07777) == 0;
    if (!info.isDir()) return info.isFile() && QFile::copy(from, to);
    if (!QDir().mkdir(to)) return false;
    const QStringList entries =
        QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (!copyTree(from + u'/' + e, to + u'/' + e)) return false;
    return true;
}

bool removeTree(const QString& path) {
    const QFileInfo info(path);
    // A link to a folder is removed as a link, never by emptying the folder it points to.
    return info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
}

// "name.txt", then "name (2).txt", "name (3).txt"...
QString candidateName(const QString& name, int n) {
    if (n == 1) return name;
    // dot > 0 keeps a leading dot from counting as a suffix: ".bashrc" becomes ".bashrc (2)" and
    // "a.tar.gz" becomes "a.tar (2).gz".
    const qsizetype dot = name.lastIndexOf(u'.');
    const bool suffix = dot > 0;
    return (suffix ? name.left(dot) : name) + QStringLiteral(" (%1)").arg(n) + (suffix ? name.mid(dot) : QString());
}

}  // namespace

QString HomeTrash() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored like an empty one, and ~/.local/share is used instead.
    if (data.isEmpty() || !QDir::isAbsolutePath(data)) data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/Trash");
}

bool MoveToTrash(const QString& path, QString* error, const QString& trash) {
    const QFileInfo item(path);
    // A broken symbolic link does not exist for QFileInfo, yet it can still go to the trash.
    if (!item.exists() && !item.isSymLink()) return fail(error, QStringLiteral("« %1 » n'existe pas.").arg(path));
    const QString source = item.absoluteFilePath();
    const QString trashRoot = QDir::cleanPath(trash);
    // The root, the trash itself and anything inside it are refused; '/' is appended before the
    // prefix test so that a sibling such as Trash2 is not taken for a path inside Trash.
    if (source == QLatin1String("/") || source == trashRoot || source.startsWith(trashRoot + u'/'))
        return fail(error, QStringLiteral("« %1 » ne peut pas aller dans la corbeille.").arg(source));
    const QString files = trashRoot + QStringLiteral("/files"), info = trashRoot + QStringLiteral("/info");
    if (!QDir().mkpath(files) || !QDir().mkpath(info))
        return fail(error, QStringLiteral("Impossible de créer la corbeille %1.").arg(trashRoot));
    // The trash root is limited to owner-only access, 0700.
    QFile::setPermissions(trashRoot, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The info file is made first, and only when its name is free: it reserves the name.
    QFile infoFile;
    QString name;
    for (int n = 1;; ++n) {
        name = candidateName(item.fileName(), n);
        // A name counts as taken when anything, even a broken link, already sits under it in
        // files/.
        if (QFileInfo::exists(files + u'/' + name) || QFileInfo(files + u'/' + name).isSymLink()) continue;
        infoFile.setFileName(info + u'/' + name + QStringLiteral(".trashinfo"));
        // NewOnly makes the open fail when the .trashinfo already exists, so two movers can never
        // reserve the same name.
        if (infoFile.open(QIODevice::WriteOnly | QIODevice::NewOnly)) break;
        // An existing info file means another mover holds this name, so the next number is tried;
        // any other open failure ends the move.
        if (infoFile.exists()) continue;
        return fail(error, QStringLiteral("Impossible d'écrire dans la corbeille : %1").arg(infoFile.errorString()));
    }
    // The path is percent-encoded except for '/', so "/home/a b.txt" is written as
    // Path=/home/a%20b.txt; the date is local time with no zone.
    const QByteArray record = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(source, "/") + "\nDeletionDate=" +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
                              "\n";
    const bool written = infoFile.write(record) == record.size() && infoFile.flush();
    infoFile.close();
    const QString target = files + u'/' + name;
    auto undo = [&](const QString& why) {
        QFile::remove(infoFile.fileName());
        return fail(error, why);
    };
    if (!written) return undo(QStringLiteral("Impossible d'écrire dans la corbeille : %1").arg(infoFile.errorString()));
    // rename moves the item in one step within a file system, and EXDEV means the source and the
    // trash are on different ones.
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0) return true;
    if (errno != EXDEV) return undo(QStringLiteral("« %1 » : %2").arg(source, QString::fromLocal8Bit(strerror(errno))));
    // Another file system: the copy must be whole before the item goes.
    if (!copyTree(source, target)) {
        // The partial copy is removed before the info file, so no half of the item is left in the
        // trash.
        removeTree(target);
        return undo(QStringLiteral("Impossible de copier « %1 » dans la corbeille.").arg(source));
    }
    // If the source cannot be removed, the copy and its info file stay in the trash and an error
    // is still returned.
    if (!removeTree(source))
        return fail(error,
                    QStringLiteral("« %1 » est copié dans la corbeille mais n'a pas pu être retiré.").arg(source));
    return true;
}

}  // namespace platform
