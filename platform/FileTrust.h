#pragma once
// Whether a file that someone else may have put where it lies (beside a
// macro in a shared folder) can be taken for its user's own: a plain file,
// not a link, owned by that user and writable by no other.
#include <QString>

namespace platform {

enum class FileTrust {
    Own,
    Missing,
    Link,              // a link, whoever made it and whatever it names
    OtherOwner,        // another user's file
    WritableByOthers,  // any user may change it
};

// The user the program runs as.
unsigned CurrentUser();
// The file as seen by that user (the one the program runs as by default).
FileTrust TrustOf(const QString& fileName, unsigned user = CurrentUser());

}  // namespace platform
