#include "platform/AtomicFile.h"

#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const QString kMark = QStringLiteral(".orvanel-tmp.");

// The file replaced: through a link, the file it names, unless the link is to go.
QString targetOf(const QString& fileName, Links links) {
    QFileInfo info(fileName);
    if (links == Links::Followed)
        for (int hops = 0; info.isSymLink() && hops < 40; ++hops) info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

// The process's file-creation mask, read without changing it (another thread
// may be creating a file meanwhile).
mode_t creationMask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

mode_t modeFor(const QByteArray& target, FileAccess access) {
    if (access.permissions >= 0) return mode_t(access.permissions);
    struct stat old;  // a link left unresolved is no file to take after
    if (::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 07777;
    return 0666 & ~creationMask();
}

void syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno ? errno : EIO)); }

// Closes the file written: false when the writes or the close failed, errno
// then holding the first reason.
bool closeWritten(int fd, bool written) {
    const int reason = errno;
    written = ::close(fd) == 0 && written;  // a close that fails says why itself
    if (!written && reason) errno = reason;
    return written;
}

}  // namespace

bool WriteAll(int fd, QByteArrayView bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Each step is checked: the bytes must be written and synced before the
// temporary file takes the name. The temporary file is a new one (a link or
// file planted at its name is never opened), renamed over the target.
bool WriteFileAtomically(const QString& fileName, const std::function<bool(int fd)>& write, QString* error,
                         FileAccess access, Links links) {
    const QString targetName = targetOf(fileName, links);
    // What a name given leads to is replaced only when it is a regular file:
    // never a device (/dev/zero) nor a FIFO.
    if (const QString special = SpecialFileReason(targetName); links == Links::Followed && !special.isEmpty()) {
        if (error) *error = special;
        return false;
    }
    const QByteArray target = QFile::encodeName(targetName);
    QByteArray temporary = target + QFile::encodeName(kMark) + QByteArray::number(::getpid()) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC | O_NOFOLLOW);  // O_CREAT | O_EXCL by itself
    auto failed = [&](bool created) {
        const QString reason = systemReason();
        if (created) ::unlink(temporary.constData());
        if (error) *error = reason;
        return false;
    };
    if (fd < 0) return failed(false);
    errno = 0;
    if (!closeWritten(fd, ::fchmod(fd, modeFor(target, access)) == 0 && write(fd) && ::fsync(fd) == 0))
        return failed(true);
    if (::rename(temporary.constData(), target.constData()) != 0) return failed(true);
    syncFolder(QFile::encodeName(QFileInfo(targetName).absolutePath()));
    return true;
}

bool WriteFileAtomically(const QString& fileName, const QByteArray& bytes, QString* error, FileAccess access,
                         Links links) {
    return WriteFileAtomically(fileName, [&bytes](int fd) { return WriteAll(fd, bytes); }, error, access, links);
}

bool AppendToFile(const QString& fileName, const QByteArray& bytes, QString* error) {
    const int fd = OpenRegularFile(fileName, O_WRONLY | O_APPEND | O_CREAT, error);
    if (fd < 0) return false;
    if (errno = 0, closeWritten(fd, WriteAll(fd, bytes))) return true;
    if (error) *error = systemReason();
    return false;
}

int OpenOwnFile(const QString& fileName, OpenAs how, QString* error) {
    const QByteArray name = QFile::encodeName(fileName);
    int fd = -1;
    if (how == OpenAs::Anew) {
        ::unlink(name.constData());  // a link or another name's file, left to what it names
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } else if ((fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)) >= 0) {
        struct stat st;
        const int refused = ::fstat(fd, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? EINVAL : st.st_nlink != 1 ? EMLINK : 0;
        if (refused) {
            ::close(fd);
            fd = -1;
            errno = refused;
        }
    }
    if (fd < 0 && error) *error = systemReason();
    return fd;
}

int RemoveStrayTemporaryFiles(const QString& folder) {
    int removed = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({u'*' + kMark + u'*'}, QDir::Files | QDir::Hidden | QDir::System)) {
        // "<target>.orvanel-tmp.<pid>.<random>"
        const QStringView rest = QStringView(name).mid(name.lastIndexOf(kMark) + kMark.size());
        bool isNumber = false;
        const qint64 pid = rest.left(rest.indexOf(u'.')).toLongLong(&isNumber);
        if (!isNumber || pid <= 0 || pid == ::getpid()) continue;
        const bool gone = ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
        if (gone && QFile::remove(dir.filePath(name))) ++removed;
    }
    return removed;
}

}  // namespace platform
