#pragma once
// Whether a file that someone else may have put where it lies (beside a
// macro in a shared folder) can be taken for its user's own: a plain file,
// not a link, owned by that user and writable by no other.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {

enum class FileTrust {
    Own,
    Missing,
    Link,              // a link, whoever made it and whatever it names
    OtherOwner,        // another user's file
    WritableByGroup,   // the users of a group the owner shares may change it
    WritableByOthers,  // any user may change it
};

// The user and group databases, as far as trust needs them. The system's
// by default; tests put their own in place.
struct Accounts {
    struct User {
        QString name;
        unsigned group = 0;  // primary group
    };
    struct Group {
        QString name;
        QStringList members;  // listed in the group, or having it as primary group
    };
    std::function<std::optional<User>(unsigned uid)> user;
    std::function<std::optional<Group>(unsigned gid)> group;
};
Accounts& accounts();

// The user the program runs as.
unsigned CurrentUser();
// The file as seen by that user (the one the program runs as by default).
// Writable by its group, it stays the user's own only when that group is the
// user's private one: named after the user or the user's primary group, with
// no other member.
FileTrust TrustOf(const QString& fileName, unsigned user = CurrentUser());

}  // namespace platform
