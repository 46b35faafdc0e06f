#include "platform/FileTrust.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

unsigned CurrentUser() { return unsigned(::geteuid()); }

FileTrust TrustOf(const QString& fileName, unsigned user) {
    struct stat st;
    if (::lstat(QFile::encodeName(fileName).constData(), &st) != 0) return FileTrust::Missing;
    if (S_ISLNK(st.st_mode)) return FileTrust::Link;
    if (!S_ISREG(st.st_mode)) return FileTrust::Missing;  // no file to read
    if (st.st_uid != user) return FileTrust::OtherOwner;
    if (st.st_mode & S_IWOTH) return FileTrust::WritableByOthers;
    return FileTrust::Own;
}

}  // namespace platform
