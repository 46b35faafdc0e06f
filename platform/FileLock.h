#pragma once
// An exclusive hold on a file that is read, changed and replaced whole (a new
// file renamed over it, WriteFileAtomically), so that programs doing so at
// once never lose each other's change. The lock is the file's own, so no lock
// file is left beside it; once granted it must be on the file that bears the
// name still (the one waited on may have been replaced meanwhile), else the
// new one is locked instead. Advisory: only those that take it wait.
#include <QString>
#include <functional>

namespace platform {

class FileLock {
public:
    // Waits for the lock of the file, made empty when missing. keepWaiting is
    // called between tries and waits a moment itself (pumping events, say);
    // its false gives up.
    FileLock(const QString& fileName, const std::function<bool()>& keepWaiting);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return fd_ >= 0; }
    // The wait was given up. Neither this nor locked(): nothing to lock (not a
    // plain file, or one that cannot be opened).
    bool gaveUp() const { return gaveUp_; }

private:
    int fd_ = -1;
    bool gaveUp_ = false;
};

}  // namespace platform
