#include "platform/Signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {
int wakePipe[2] = {-1, -1};
volatile std::sig_atomic_t signalled = 0;
// How long the process may take to end after a termination signal.
constexpr unsigned kSecondsToEnd = 5;

// Only what is safe in a signal handler: a flag, one byte into the pipe, the
// alarm of the deadline.
void onSignal(int) {
    const int saved = errno;
    if (!signalled) ::alarm(kSecondsToEnd);
    signalled = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
    errno = saved;
}

// The deadline's alarm comes from the kernel (SI_KERNEL, a code no other
// process can send); a SIGALRM sent from outside asks for the end as SIGTERM does.
void onAlarm(int number, siginfo_t* info, void*) {
    if (info->si_code != SI_KERNEL || !signalled) return onSignal(number);
    static const char message[] = "Orvanel : arrêt forcé, le programme n'a pas pu s'arrêter de lui-même.\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
    ::_exit(1);
}

// A caught signal, unlike an ignored one, is not passed on to the programs started.
void onBrokenPipe(int) {}
}  // namespace

void OnTerminationSignal(std::function<void()> handler) {
    if (wakePipe[0] < 0) {
        if (::pipe(wakePipe) != 0) return;
        for (int fd : wakePipe) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    auto* notifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [handler = std::move(handler)] {
        char bytes[16];
        while (::read(wakePipe[0], bytes, sizeof bytes) > 0) {
        }
        handler();
    });
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked call returns
    action.sa_handler = onSignal;
    for (int number : {SIGTERM, SIGINT, SIGHUP}) sigaction(number, &action, nullptr);
    action.sa_flags = SA_SIGINFO;
    action.sa_sigaction = onAlarm;
    sigaction(SIGALRM, &action, nullptr);
}

bool TerminationSignalled() { return signalled != 0; }

void SurviveBrokenPipes() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = onBrokenPipe;
    sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace platform
