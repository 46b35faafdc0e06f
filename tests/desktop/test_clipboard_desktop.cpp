// The clipboard another client holds, read by the platform and by the
// program itself: an owner that never answers costs a bounded wait, which
// the caller and the run's stop end, then a run-time error; a huge text is
// read up to the bound, the cut said, the program's memory kept small.
#include "tests/desktop/UnattendedRun.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <csignal>

namespace {

using namespace desktoptest;
using platform::ClipboardRead;

// A client that holds the clipboard and lets every request wait (mute_owner.cpp).
class MuteOwner {
public:
    MuteOwner() {
        process_.start(MUTE_OWNER);
        ready_ = process_.waitForReadyRead(10000) && process_.readLine() == "ready\n";
    }
    ~MuteOwner() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool ready() const { return ready_; }
    // Someone asked it for the clipboard.
    bool asked() {
        return waitFor(
            [&] {
                seen_ += process_.readAll();
                return seen_.contains("asked ");
            },
            20000);
    }

private:
    QProcess process_;
    QByteArray seen_;
    bool ready_ = false;
};

// xclip's child serves the text on the clipboard from now on.
bool serve(const QByteArray& text) {
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-i"});
    xclip.write(text);
    xclip.closeWriteChannel();
    if (!xclip.waitForFinished(60000)) return false;
    return waitFor([] {
        QByteArray targets;
        run("xclip", {"-selection", "clipboard", "-o", "-t", "TARGETS"}, &targets);
        return targets.contains("UTF8_STRING");
    });
}

// `size` bytes of lines of text.
QByteArray lines(qint64 size) {
    QByteArray text;
    text.reserve(size);
    for (int n = 0; text.size() < size; ++n) text += "ligne " + QByteArray::number(n) + " du presse-papiers\n";
    text.truncate(size);
    return text;
}

// The program on that macro, not waited for.
struct Started {
    Started(const QString& home, const QString& macro) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORVANEL_HOME", home);
        env.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(env);
        program.start(ORVANEL_PROGRAM, {macro});
        program.waitForStarted(10000);
    }
    ~Started() {
        if (program.state() != QProcess::NotRunning) program.kill();
        program.waitForFinished(5000);
    }
    // The exit status once ended within ms after that signal, else -1.
    int endOn(int signal, int ms = 5000) {
        ::kill(pid_t(program.processId()), signal);
        const bool ended = program.waitForFinished(ms);
        errors = QString::fromLocal8Bit(program.readAllStandardError());
        return ended && program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }
    // The peak of its resident memory so far, in KiB; -1 when unknown.
    qint64 peakMemory() const {
        QFile status(QStringLiteral("/proc/%1/status").arg(program.processId()));
        if (!status.open(QIODevice::ReadOnly)) return -1;
        const QRegularExpressionMatch m =
            QRegularExpression("^VmHWM:\\s*(\\d+) kB$", QRegularExpression::MultilineOption).match(status.readAll());
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    }
    QProcess program;
    QString errors;
};

const QString kNoAnswer =
    "Le presse-papiers n'a pas répondu : le programme qui le détient ne l'a pas donné en 3 secondes.";
const QString kCut = "Le presse-papiers contient plus de 32 Mo : seuls les 32 premiers Mo sont lus.";

// The read asks its caller whether to go on while it waits; it ends without
// the owner's answer, or at once when the caller says to stop.
TEST_F(Unattended, AClipboardOwnerThatNeverAnswersEndsTheRead) {
    MuteOwner owner;
    ASSERT_TRUE(owner.ready());
    const struct {
        const char* name;
        int stopAt;  // the question answered no; never when 0
        ClipboardRead how;
    } cases[] = {{"sans réponse", 0, ClipboardRead::NoAnswer}, {"arrêtée", 5, ClipboardRead::Stopped}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        const auto keepWaiting = [&] { return ++asked != c.stopAt; };
        ClipboardRead how = ClipboardRead::Whole;
        EXPECT_EQ(desk().GetClipboardText(keepWaiting, &how), "");
        EXPECT_EQ(how, c.how);
        if (c.stopAt) EXPECT_EQ(asked, c.stopAt);
        asked = 0, how = ClipboardRead::Whole;
        EXPECT_TRUE(desk().GetClipboardData(keepWaiting, &how).isEmpty());
        EXPECT_EQ(how, c.how);
    }
}

// A text past the bound comes cut, in one piece or in many (INCR), and the
// owner is left ready for the next read.
TEST_F(Unattended, AHugeClipboardTextIsReadUpToTheBound) {
    const QByteArray small = "Grüße d'ailleurs";
    const QByteArray huge = lines(platform::kClipboardMost + (1 << 20));
    for (const QByteArray& text : {small, huge}) {
        ASSERT_TRUE(serve(text));
        const bool cut = text.size() > platform::kClipboardMost;
        for (int read = 0; read < 2; ++read) {
            ClipboardRead how = ClipboardRead::NoAnswer;
            const QString got = desk().GetClipboardText({}, &how);
            EXPECT_EQ(how, cut ? ClipboardRead::Cut : ClipboardRead::Whole);
            EXPECT_TRUE(got == QString::fromUtf8(text.left(platform::kClipboardMost))) << got.size();
        }
        ClipboardRead how = ClipboardRead::NoAnswer;
        const QVector<platform::ClipboardFormat> formats = desk().GetClipboardData({}, &how);
        EXPECT_EQ(how, cut ? ClipboardRead::Cut : ClipboardRead::Whole);
        ASSERT_EQ(formats.size(), 1);
        EXPECT_EQ(formats[0].mimeType, "text/plain");
        EXPECT_TRUE(formats[0].data == text.left(platform::kClipboardMost)) << formats[0].data.size();
    }
}

// A run waiting for the clipboard ends on SIGTERM as on every wait: at once,
// its report written, status 1.
TEST_F(Unattended, TerminationSignalEndsAWaitForTheClipboard) {
    MuteOwner owner;
    ASSERT_TRUE(owner.ready());
    newHome(false);
    Started started(home->path(), writeMacro({"Variable\tc;;Alpha;", "Fonction\tc;Clipboard;Texte;", "Commentaire\tjamais"}));
    ASSERT_TRUE(owner.asked());
    EXPECT_EQ(started.endOn(SIGTERM), 1) << started.errors.toStdString();
    EXPECT_TRUE(started.errors.contains("arrêt demandé par un signal")) << started.errors.toStdString();
    EXPECT_EQ(reportLines(home->filePath("rapport000001.doc")).mid(1),
              QStringList({"Variable c;;Alpha;  c=''", "Fonction c;Clipboard;Texte;  c=''"}));
}

// An owner that never answers is the row's error: the variable keeps its
// value and, as "[ERROR.ADAPTATOR]" says, the run goes on.
TEST_F(Unattended, AClipboardThatDoesNotAnswerIsARunTimeError) {
    MuteOwner owner;
    ASSERT_TRUE(owner.ready());
    const Outcome out = run({"Variable\t[ERROR.ADAPTATOR];4;Numerique;", "Variable\tc;avant;Alpha;",
                             "Fonction\tc;Clipboard;Texte;", "Examine\tc;=;avant;", "Commentaire\tgardé",
                             "Commentaire\tperdu"},
                            false);
    ASSERT_TRUE(out.ended);
    EXPECT_EQ(out.status, 0) << out.errors.toStdString();
    EXPECT_EQ(out.report, QStringList({"Variable [ERROR.ADAPTATOR];4;Numerique;  [ERROR.ADAPTATOR]=0",
                                       "Variable c;avant;Alpha;  c=''", "Fonction c;Clipboard;Texte;  c='avant'",
                                       kNoAnswer, "Examine c;=;avant;  c='avant'", "Commentaire gardé "}));
}

// 100 MB of text on the clipboard: the program reads the first 32 MB, says
// so, and its memory stays well below what the whole text would take.
TEST_F(Unattended, AHundredMegabyteClipboardKeepsTheProgramSmall) {
    ASSERT_TRUE(serve(lines(100 << 20)));
    newHome(false);
    const QString marker = home->filePath("lu.txt");
    Started started(home->path(), writeMacro({"Variable\t[ERROR.ADAPTATOR];4;Numerique;", "Variable\tc;;Alpha;",
                                              "Fonction\tc;Clipboard;Texte;", "Ecrire\t" + marker + ";lu;;",
                                              "Pause\t60;Sec;"}));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(marker); }, 60000));
    const qint64 peak = started.peakMemory();
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 300 << 10) << "KiB";
    EXPECT_EQ(started.endOn(SIGTERM), 1) << started.errors.toStdString();
    EXPECT_TRUE(reportLines(home->filePath("rapport000001.doc")).contains(kCut));
}

}  // namespace
