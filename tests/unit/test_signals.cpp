// A termination signal ends the program even when a call holds it: the call
// is interrupted rather than resumed, and a program still held past a few
// seconds ends all the same, with status 1 and its reason. A SIGALRM sent
// from outside is such a signal, not the end of that delay. A reader of a
// pipe that is gone costs a write, not the program.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>

namespace {

// The process sleeps in a call (its main thread, which /proc/<pid>/stat tells).
bool asleep(qint64 pid) {
    for (int tries = 0; tries < 1000; ++tries, QThread::msleep(10)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray text = stat.readAll();
        if (text.mid(text.lastIndexOf(')') + 2, 1) == "S") return true;
    }
    return false;
}

struct Held {
    const char* mode;
    int signal;
    int status;
    QByteArray out, err;  // what the probe says, in full / in part
};

TEST(TerminationSignal, EndsAProgramHeldInACall) {
    const Held cases[] = {
        {"interrompu", SIGTERM, 0, "prêt\ninterrompu\nfin\n", ""},
        {"retenu", SIGHUP, 1, "prêt\n", "arrêt forcé"},
        {"interrompu", SIGALRM, 0, "prêt\ninterrompu\nfin\n", ""},
        {"retenu", SIGALRM, 1, "prêt\n", "arrêt forcé"},
    };
    for (const Held& c : cases) {
        SCOPED_TRACE(c.mode);
        QProcess probe;
        probe.start(SIGNAL_PROBE, {c.mode});
        ASSERT_TRUE(probe.waitForReadyRead(10000));
        ASSERT_TRUE(asleep(probe.processId())) << "the probe waits in its read";
        ::kill(pid_t(probe.processId()), c.signal);
        ASSERT_TRUE(probe.waitForFinished(20000));
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(probe.exitCode(), c.status);
        EXPECT_EQ(probe.readAllStandardOutput(), c.out);
        EXPECT_TRUE(probe.readAllStandardError().contains(c.err));
    }
}

TEST(BrokenPipe, FailsTheWriteAndLeavesTheSignalToThoseStarted) {
    QProcess probe;
    probe.start(SIGNAL_PROBE, {"tube"});
    ASSERT_TRUE(probe.waitForFinished(20000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0);
    const QList<QByteArray> lines = probe.readAllStandardOutput().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "EPIPE");
    ASSERT_TRUE(lines[1].startsWith("SigIgn:")) << lines[1].toStdString();
    const quint64 ignored = lines[1].mid(7).trimmed().toULongLong(nullptr, 16);
    EXPECT_FALSE(ignored & (quint64(1) << (SIGPIPE - 1)));
}

}  // namespace
