#pragma once
// Replacing a file in one step: the bytes go to a temporary file beside it,
// reach the disk and only then take its name. A failed write (a full disk, a
// read-only folder) leaves the old file whole and no temporary file behind.
// The temporary file is named after the target, the mark ".orvanel-tmp." and
// the writing process ("config.ini.orvanel-tmp.4242.a1B2c3"), so that one
// left by a program killed mid-save is known for what it is. Lines added at
// a file's end are checked as well: every byte reaches the file or the call
// says why.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

namespace platform {

// Who may read the file written.
struct FileAccess {
    static const FileAccess Kept;       // an existing file's permissions; for a new file, the usual ones
    static const FileAccess OwnerOnly;  // read and written by its owner only (0600)
    // Those permissions (0640, say): a copy taking its original's.
    static constexpr FileAccess Mode(unsigned permissions) { return FileAccess{int(permissions & 07777)}; }
    int permissions;  // -1: kept
};
inline constexpr FileAccess FileAccess::Kept{-1};
inline constexpr FileAccess FileAccess::OwnerOnly{0600};

// A link at the file's name.
enum class Links {
    Followed,  // a name the user gave: the file it names is replaced, as an editor saving through it would;
               // never a device or a FIFO (refused)
    Replaced,  // a name the program chose (a recovery copy): the link itself is replaced, never written through
};

// False when the file could not be replaced; *error then holds the system's
// reason ("No space left on device").
bool WriteFileAtomically(const QString& fileName, const QByteArray& bytes, QString* error = nullptr,
                         FileAccess access = FileAccess::Kept, Links links = Links::Followed);
// The same for contents too big to hold: write puts them into the open
// temporary file (false, with errno set, when that failed).
bool WriteFileAtomically(const QString& fileName, const std::function<bool(int fd)>& write, QString* error = nullptr,
                         FileAccess access = FileAccess::Kept, Links links = Links::Followed);

// Writes the bytes to the open file straight, unbuffered: false when one
// could not be, errno then saying why (after a partial write, say).
bool WriteAll(int fd, QByteArrayView bytes);

// Adds the bytes at the end of the file, created when missing. False unless
// they all reached it (a full disk, a name that is no regular file); *error
// then holds the reason.
bool AppendToFile(const QString& fileName, const QByteArray& bytes, QString* error = nullptr);

// A file the program names, opened to be written as it goes (a recording):
// never through a link, never into a file another name shares. Anew,
// whatever stood at the name goes and a new file takes it; Appended, the
// file must be a plain file of that one name, else it is refused. The open
// descriptor, or -1 with *error holding the system's reason.
enum class OpenAs { Anew, Appended };
int OpenOwnFile(const QString& fileName, OpenAs how, QString* error = nullptr);

// Removes the temporary files of saves in that folder whose process is gone
// (killed before it could rename or remove them); a save going on stays.
// Answers how many were removed.
int RemoveStrayTemporaryFiles(const QString& folder);

}  // namespace platform
