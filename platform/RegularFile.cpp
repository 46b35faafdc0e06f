/*
 * Checks what stands at a name with stat, and opens or reads whole only regular files, giving a
 * French reason for each refusal. OpenRegularFile checks before opening, opens with O_NONBLOCK so
 * that a FIFO put in place meanwhile cannot hold the open, and checks the descriptor again with
 * fstat before clearing O_NONBLOCK. The QFile overload and ReadRegularFile both go through it, and
 * ReadRegularFile also refuses anything over most bytes.
 */
#include "platform/RegularFile.h"

#include "platform/Signals.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return QStringLiteral("un tube (FIFO)");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("un périphérique");
    if (S_ISSOCK(mode)) return QStringLiteral("une socket");
    if (S_ISDIR(mode)) return QStringLiteral("un dossier");
    return QStringLiteral("un fichier spécial");
}

QString saidOf(mode_t mode) { return QStringLiteral("n'est pas un fichier ordinaire mais %1").arg(kindOf(mode)); }
QString notRegular(mode_t mode) { return QStringLiteral("ce ") + saidOf(mode); }

// errno can be zero after a failure that did not set it, and EIO is then used so the reason is
// never the text for no error.
QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno ? errno : EIO)); }

// What stands at the name, a link followed; nothing when nothing is there.
std::optional<mode_t> modeAt(const QString& name) {
    struct stat st;
    if (name.isEmpty() || ::stat(QFile::encodeName(name).constData(), &st) != 0) return std::nullopt;
    return st.st_mode;
}

int refused(QString* error, const QString& why) {
    if (error) *error = why;
    return -1;
}

}  // namespace

QString NotRegularFile(const QString& name) {
    const std::optional<mode_t> mode = modeAt(name);
    // An empty name, or one where nothing stands, gives an empty string just as a regular file
    // does.
    return mode && !S_ISREG(*mode) ? saidOf(*mode) : QString();
}

QString NotRegularFileError(const QString& name) {
    const QString said = NotRegularFile(name);
    return said.isEmpty() ? said : QStringLiteral("Le fichier %1 %2.").arg(name, said);
}

QString SpecialFileReason(const QString& name) {
    const std::optional<mode_t> mode = modeAt(name);
    return mode && !S_ISREG(*mode) && !S_ISDIR(*mode) ? notRegular(*mode) : QString();
}

int OpenRegularFile(const QString& name, int flags, QString* error) {
    const QByteArray path = QFile::encodeName(name);
    struct stat st;
    // Refused unopened where it can be: opening a device may act on it.
    if (::stat(path.constData(), &st) == 0 && !S_ISREG(st.st_mode)) return refused(error, notRegular(st.st_mode));
    // When stat failed above because the name does not exist yet, O_CREAT in flags can create it
    // here with mode 0666 less the umask.
    const int fd = ::open(path.constData(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return refused(error, systemReason());
    // fstat on the open descriptor catches a name that was replaced by something else between the
    // stat and the open.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refused(error, notRegular(st.st_mode));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool OpenRegularFile(QFile& file, QIODevice::OpenMode mode, QString* error) {
    const bool reads = mode & QIODevice::ReadOnly, writes = mode & QIODevice::WriteOnly;
    // Examples: ReadWrite gives O_RDWR|O_CREAT with no truncation; WriteOnly gives
    // O_WRONLY|O_CREAT|O_TRUNC; WriteOnly|Append gives O_WRONLY|O_CREAT|O_APPEND.
    int flags = reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    if (writes) flags |= O_CREAT;
    if (mode & QIODevice::Append) flags |= O_APPEND;
    else if (writes && (!reads || mode & QIODevice::Truncate)) flags |= O_TRUNC;
    const int fd = OpenRegularFile(file.fileName(), flags, error);
    if (fd < 0) return false;
    // On success the QFile owns fd and closes it later; on failure fd is closed here.
    if (file.open(fd, mode, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    if (error) *error = file.errorString();
    return false;
}

std::optional<QByteArray> ReadRegularFile(const QString& name, QString* error, qint64 most) {
    const int fd = OpenRegularFile(name, O_RDONLY, error);
    if (fd < 0) return std::nullopt;
    const auto failed = [&](const QString& why) {
        ::close(fd);
        refused(error, why);
        return std::nullopt;
    };
    const auto tooLong = [&] {
        // Examples: most = 64 << 20 gives "plus de 64 Mio", and most = 1000 gives "plus de 1000
        // octets".
        const bool mebibytes = most % (1 << 20) == 0;
        return failed(QStringLiteral("il est trop grand (plus de %1 %2)").arg(mebibytes ? most >> 20 : most)
                          .arg(mebibytes ? QStringLiteral("Mio") : QStringLiteral("octets")));
    };
    struct stat st;
    // A file whose reported size already exceeds most is refused before any byte is read.
    if (::fstat(fd, &st) == 0 && st.st_size > most) return tooLong();
    QByteArray bytes;
    bytes.reserve(qsizetype(qMin<qint64>(most, st.st_size) + 1));
    for (;;) {  // to its end as it is now: the size said is no promise (a file growing, /proc)
        const qsizetype at = bytes.size();
        // Each pass grows the buffer by its spare capacity, at least 64 KiB, reads into the new
        // part, and then shrinks back by what went unread (all of it on an error), so bytes.size()
        // always counts only the bytes read.
        bytes.resize(at + qMax<qsizetype>(bytes.capacity() - at, 64 * 1024));
        const ssize_t n = ::read(fd, bytes.data() + at, size_t(bytes.size() - at));
        bytes.resize(at + qMax<ssize_t>(n, 0));
        // A read interrupted by a signal is retried, unless a termination signal came, in which
        // case the EINTR fails the whole read.
        if (n < 0 && errno == EINTR && !TerminationSignalled()) continue;
        if (n < 0) return failed(systemReason());
        // Checked after every read, so a file that keeps growing is dropped as soon as more than
        // most bytes are held.
        if (bytes.size() > most) return tooLong();
        // Only a read of zero bytes ends the file, and a short read can be followed by more.
        if (n == 0) break;
    }
    ::close(fd);
    return bytes;
}

}  // namespace platform
