// The lock of a file that is read, changed and replaced whole: a waiter whose
// file was replaced meanwhile holds the new one once it gets its turn.
#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether another holder has the file at that name locked.
bool lockedByAnother(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

TEST(FileLock, AWaiterHoldsTheFileThatReplacedTheOneItWaitedOn) {
    QTemporaryDir dir;
    const QString path = dir.filePath("lignes.txt");
    auto first = std::make_unique<platform::FileLock>(path, [] { return false; });
    ASSERT_TRUE(first->locked());
    EXPECT_EQ(ReadBytes(path, "(absent)"), "") << "made empty";
    EXPECT_TRUE(lockedByAnother(path));

    // The first holder replaces the file, then lets go while the second waits.
    int waits = 0;
    const platform::FileLock second(path, [&] {
        if (++waits == 1) {
            EXPECT_TRUE(platform::WriteFileAtomically(path, "nouveau\r\n"));
            first.reset();
        }
        return true;
    });
    EXPECT_EQ(waits, 1);
    ASSERT_TRUE(second.locked());
    EXPECT_TRUE(lockedByAnother(path)) << "the file now at the name is the one held";

    // A wait given up holds nothing.
    const platform::FileLock third(path, [] { return false; });
    EXPECT_FALSE(third.locked());
    EXPECT_TRUE(third.gaveUp());
    // A pipe is never replaced: nothing to lock, and nothing waited for.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("tube")).constData(), 0600), 0);
    const platform::FileLock pipe(dir.filePath("tube"), [] { return false; });
    EXPECT_FALSE(pipe.locked() || pipe.gaveUp());
}

}  // namespace
