#include "platform/FileLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }
}  // namespace

FileLock::FileLock(const QString& fileName, const std::function<bool()>& keepWaiting) {
    const QByteArray name = QFile::encodeName(fileName);
    for (;;) {
        struct stat taken, now;
        if (::stat(name.constData(), &now) == 0 && !S_ISREG(now.st_mode)) return;  // a pipe, a device: never replaced
        const int fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0) return;
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK || errno == EINTR;  // by another
            if (!held || !keepWaiting()) {
                gaveUp_ = held;
                ::close(fd);
                return;
            }
        }
        if (::fstat(fd, &taken) == 0 && ::stat(name.constData(), &now) == 0 && sameFile(taken, now)) {
            fd_ = fd;
            return;
        }
        ::close(fd);  // replaced while it was waited on: the file now at the name is the one to lock
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
