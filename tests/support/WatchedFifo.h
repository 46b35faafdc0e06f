#pragma once
// A FIFO watched for openings: its writing end is held, so an opening does
// not wait, and let go at the first opening, so a read sees its end instead
// of waiting for good.
#include <QFile>
#include <QString>

#include <atomic>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

class WatchedFifo {
public:
    explicit WatchedFifo(const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        made_ = ::mkfifo(name.constData(), 0600) == 0;
        writer_ = ::open(name.constData(), O_RDWR | O_NONBLOCK);
        watch_ = ::inotify_init1(IN_NONBLOCK);
        watched_ = watch_ >= 0 && ::inotify_add_watch(watch_, name.constData(), IN_OPEN) >= 0;
        piped_ = ::pipe(stop_) == 0;
        thread_ = std::thread([this] {
            pollfd fds[2] = {{watch_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            while (::poll(fds, 2, -1) > 0 && !(fds[1].revents & POLLIN)) {
                if (!readEvent()) continue;
                opened_ = true;
                ::close(std::exchange(writer_, -1));
                return;
            }
        });
    }
    ~WatchedFifo() {
        stop();
        for (int fd : {writer_, watch_, stop_[0], stop_[1]})
            if (fd >= 0) ::close(fd);
    }
    bool ready() const { return made_ && writer_ >= 0 && watched_ && piped_; }
    // Whether anything opened it so far; the watch ends here, so that an
    // opening the watcher has not taken yet still counts.
    bool opened() {
        stop();
        return opened_ || readEvent();
    }

private:
    bool readEvent() {
        char event[sizeof(inotify_event) + NAME_MAX + 1];
        return ::read(watch_, event, sizeof event) > 0;
    }
    void stop() {
        if (!thread_.joinable()) return;
        if (piped_) (void)!::write(stop_[1], "x", 1);
        thread_.join();
    }

    bool made_ = false, watched_ = false, piped_ = false;
    int writer_ = -1, watch_ = -1, stop_[2] = {-1, -1};
    std::atomic<bool> opened_{false};
    std::thread thread_;
};
