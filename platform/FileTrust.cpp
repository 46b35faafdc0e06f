/*
 * Classifies a file for one user by lstat, so a link is reported rather than followed, with checks
 * in this order: missing or not regular, link, owner, writable by others, then writable by group.
 * Group write access is excused only through privateGroup, which asks accounts(); that object
 * looks users and groups up in the system databases by default, and tests may swap in other
 * lookups.
 */
#include "platform/FileTrust.h"

#include <QFile>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::optional<Accounts::User> systemUser(unsigned uid) {
    const passwd* pw = ::getpwuid(uid);
    if (!pw) return std::nullopt;
    return Accounts::User{QString::fromLocal8Bit(pw->pw_name), unsigned(pw->pw_gid)};
}

std::optional<Accounts::Group> systemGroup(unsigned gid) {
    const group* gr = ::getgrgid(gid);
    if (!gr) return std::nullopt;
    Accounts::Group g{QString::fromLocal8Bit(gr->gr_name), {}};
    // Members are the names the group lists plus every account whose primary group it is, found by
    // scanning the whole password database, so a name may appear twice.
    for (char** member = gr->gr_mem; member && *member; ++member) g.members << QString::fromLocal8Bit(*member);
    ::setpwent();
    while (const passwd* pw = ::getpwent())
        if (pw->pw_gid == gid) g.members << QString::fromLocal8Bit(pw->pw_name);
    ::endpwent();
    return g;
}

// Nobody but the user belongs to the group, which is the user's own.
bool privateGroup(unsigned gid, unsigned uid) {
    const std::optional<Accounts::User> user = accounts().user(uid);
    const std::optional<Accounts::Group> group = accounts().group(gid);
    if (!user || !group || (group->name != user->name && gid != user->group)) return false;
    for (const QString& member : group->members)
        if (member != user->name) return false;
    return true;
}

}  // namespace

Accounts& accounts() {
    static Accounts system{systemUser, systemGroup};
    return system;
}

unsigned CurrentUser() { return unsigned(::geteuid()); }

FileTrust TrustOf(const QString& fileName, unsigned user) {
    struct stat st;
    if (::lstat(QFile::encodeName(fileName).constData(), &st) != 0) return FileTrust::Missing;
    if (S_ISLNK(st.st_mode)) return FileTrust::Link;
    if (!S_ISREG(st.st_mode)) return FileTrust::Missing;  // no file to read
    if (st.st_uid != user) return FileTrust::OtherOwner;
    if (st.st_mode & S_IWOTH) return FileTrust::WritableByOthers;
    // Mode 0664 with a group whose only member is the owner stays Own.
    if ((st.st_mode & S_IWGRP) && !privateGroup(st.st_gid, user)) return FileTrust::WritableByGroup;
    return FileTrust::Own;
}

}  // namespace platform
