// A program held in a call when a termination signal comes, for the tests
// of platform/Signals.h. "interrompu": read(2) on a pipe no one writes, which
// the signal interrupts ("interrompu" printed), then the event loop runs the
// handler ("fin", status 0). "retenu": the same read resumed after every
// interruption, as some libraries do: the process must end all the same.
// "tube": a write to a pipe whose reader is gone fails ("EPIPE" printed),
// then a program it starts tells whether it ignores SIGPIPE ("SigIgn" and the
// mask of the signals it ignores); status 0.
#include "platform/Signals.h"

#include <QCoreApplication>
#include <QProcess>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

int brokenPipe() {
    platform::SurviveBrokenPipes();
    int ends[2];
    if (::pipe(ends) != 0) return 2;
    ::close(ends[0]);
    if (::write(ends[1], "x", 1) < 0 && errno == EPIPE) std::puts("EPIPE");
    QProcess child;
    child.start("grep", {"^SigIgn", "/proc/self/status"});
    child.waitForFinished(10000);
    std::fputs(child.readAllStandardOutput().constData(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "tube") == 0) return brokenPipe();
    platform::OnTerminationSignal([] {
        std::puts("fin");
        QCoreApplication::exit(0);
    });
    int ends[2];
    if (argc != 2 || ::pipe(ends) != 0) return 2;
    const bool resumed = std::strcmp(argv[1], "retenu") == 0;
    std::puts("prêt");
    std::fflush(stdout);
    char byte;
    ssize_t n;
    do n = ::read(ends[0], &byte, 1);
    while (n < 0 && errno == EINTR && resumed);
    if (n < 0 && errno == EINTR && platform::TerminationSignalled()) std::puts("interrompu");
    std::fflush(stdout);
    return app.exec();
}
