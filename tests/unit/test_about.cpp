// The About box: loads and memory from files laid out as /proc lays them
// out, the bars inside their frame, and the priority as the system applies it.
#include "core/BuildInfo.h"
#include "core/MessageTexts.h"
#include "core/ProcessPriority.h"
#include "core/Startup.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/TestSupport.h"
#include "tools/ModuleSup.h"
#include "tools/Unit19.h"
#include "tools/Unit23.h"
#include "tools/UpdateCheck.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QRegularExpression>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Adds two helpers over MainWindowTest: desk() gives the FakePlatform whose reported scheduling
// the box reads and whose nices list records each nice value set, and write() puts bytes under the
// test's home and returns the path Form23 is then told to parse.
class AboutTest : public MainWindowTest {
protected:
    platform::FakePlatform& desk() { return static_cast<platform::FakePlatform&>(platform::desktop()); }
    QString write(const QString& name, const QByteArray& bytes) {
        WriteBytes(home.filePath(name), bytes);
        return home.filePath(name);
    }
};

// In /proc/stat's first line the fields are user, nice, system, idle and iowait: 300 + 6 + 70 busy
// against 376 + 600 + 24 in all, while the cpu0 line does not enter either sum.
TEST_F(AboutTest, BarsAndTextsFollowTheMachine) {
    // 376 busy ticks of 1000; this process counts 2000, more than the machine.
    Form23->ProcStat = write("stat", "cpu  300 6 70 600 24 0 0 0 0 0\ncpu0 1 1 1 1 1 0 0 0 0 0\n");
    // The command name holds spaces and a ')' of its own, so fields are counted from the last ')':
    // from there 1500 and 500 are the 14th and 15th fields, user and system time, 2000 ticks in
    // all.
    Form23->OwnStat = write("self", "4242 (orv an) el) S 1 1 1 0 -1 0 0 0 0 0 1500 500 0 0 20 0 1 0\n");
    // Used memory is (8388608 − 2097152) / 8388608 = 75%; MemAvailable is what Disponible shows,
    // and MemFree's 1 kB enters neither text.
    Form23->MemInfo = write("meminfo", "MemTotal:        8388608 kB\nMemFree:  1 kB\nMemAvailable:    2097152 kB\n");
    Form23->Timer1Timer();
    EXPECT_EQ(Form23->Bevel2->width(), 250);
    // 37.60 is rounded up to 38 here, not truncated to 37.
    EXPECT_EQ(Form23->Shape5->width(), 76);   // 38 × (250 div 100)
    // 2000 process ticks against 1000 for the machine would be 200%; capped at 100%, the bar is
    // 100 × 2 = 200 pixels.
    EXPECT_EQ(Form23->Shape4->width(), 200);  // at most full scale, inside the frame
    EXPECT_EQ(Form23->Label16->text(), "Utilisation CPU 37.60% - Orvanel CPU 100.00%");
    EXPECT_EQ(Form23->Label10->text(), "Mémoire physique 75 %");
    // Numbers are grouped as QLocale::French groups them, so the expected text is built the same
    // way.
    EXPECT_EQ(Form23->Label11->text(), "Total " + QLocale(QLocale::French).toString(8388608) + " Ko");
    EXPECT_EQ(Form23->Label12->text(), "Disponible " + QLocale(QLocale::French).toString(2097152) + " Ko");
}

// The program's icon, name, version and day of the build, a labelled
// priority list and a button that closes the box.
TEST_F(AboutTest, TheBoxSaysWhatProgramItIsAndCloses) {
    // The window icon is set only around show() and restored right after, so Image1 must take its
    // picture while showing.
    QPixmap picture(32, 32);
    picture.fill(Qt::darkCyan);
    const QIcon before = QApplication::windowIcon();
    QApplication::setWindowIcon(QIcon(picture));
    Form23->show();
    QApplication::setWindowIcon(before);
    EXPECT_FALSE(Form23->Image1->pixmap().isNull());
    EXPECT_EQ(Form23->Label1->text(), "Orvanel");
    EXPECT_EQ(Form23->Label15->text(), "Version " + ProgramVersionText() + " BETA");
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+$").match(ProgramVersionText()).hasMatch()) << ProgramVersionText().toStdString();
    EXPECT_EQ(Form23->Label3->text(), "Dernière mise à jour : 26/06/08");
    // The buddy makes the label's mnemonic give focus to the priority list.
    EXPECT_EQ(Form23->Label17->buddy(), Form23->ComboBox1);
    EXPECT_FALSE(Form23->Label17->text().isEmpty());
    Form23->Button1->click();
    EXPECT_FALSE(Form23->isVisible());
}

// The box's texts come from the language file.
TEST_F(AboutTest, TheLanguageFileGivesTheBoxItsTexts) {
    // Keys starting with Lng_ are format strings the box fills in; Button1 and Label17 set widget
    // texts as they stand.
    WriteBytes(home.filePath("Test.lng"), "[Form23]\r\nLng_LastUpdate=Last update: \r\nLng_Memory=Physical memory %d\r\n"
                                          "Lng_TotalMemory=Total %.0n KB\r\nLng_Version=Version %s of the program\r\n"
                                          "Lng_UsedCpu=CPU load %5.2f%%\r\nButton1=Close\r\nLabel17=Priority:\r\n");
    LoadLanguageFile("Test");
    Form23->MemInfo = write("meminfo", "MemTotal:        8388608 kB\nMemAvailable:    2097152 kB\n");
    Form23->show();
    EXPECT_EQ(Form23->Label3->text(), "Last update: 26/06/08");
    // Lng_Version's %s receives the version with " BETA" already appended.
    EXPECT_EQ(Form23->Label15->text(), "Version " + ProgramVersionText() + " BETA of the program");
    EXPECT_EQ(Form23->Label10->text(), "Physical memory 75 %");
    EXPECT_TRUE(Form23->Label11->text().endsWith(" KB"));
    EXPECT_TRUE(Form23->Label16->text().startsWith("CPU load "));
    EXPECT_EQ(Form23->Button1->text(), "Close");
    EXPECT_EQ(Form23->Label17->text(), "Priority:");
    Form23->close();
    // Puts the built-in French texts back so later tests do not see the English ones.
    ResetMessageTexts();
}

// The box, the options and the update check name one date for this
// release: news dated that day is old, the day after is new.
TEST_F(AboutTest, TheBoxAndTheUpdateCheckAgreeOnThisReleasesDate) {
    Form23->show();
    // section(' ', -1) keeps the last space-separated word, the date, whatever the label's prefix.
    const QString shown = Form23->Label3->text().section(u' ', -1);
    Form23->close();
    EXPECT_EQ(shown, "26/06/08");
    EXPECT_EQ(Form19->Label30->text(), "Version du logiciel actuelle : " + shown);
    const QString dayAfter = QDate::fromString(shown, "dd/MM/yy").addDays(1).toString("dd/MM/yy");
    QStringList news;
    // UpdateNews takes date and text pairs; an entry dated the release day itself is not new, so
    // it returns false.
    EXPECT_FALSE(UpdateNews({shown, "Corrections"}, news)) << news.join(u'|').toStdString();
    EXPECT_TRUE(UpdateNews({dayAfter, "Nouveautés", shown, "Corrections"}, news));
    // Only the entry dated after the release is kept, led by an empty string.
    EXPECT_EQ(news, QStringList({"", dayAfter, "Nouveautés"}));
}

TEST_F(AboutTest, TheListShowsTheSchedulingReadBack) {
    struct Case {
        platform::ProcessScheduling scheduling;
        const char* shown;
    };
    // The nice 5 case must follow the nice 19 one: 5 matches no entry, so the list keeps the
    // "Basse" left from before.
    const Case cases[] = {{{true, 0}, "Temps réel"}, {{false, -10}, "Haute"}, {{false, 0}, "Normale"},
                          {{false, 19}, "Basse"},    {{false, 5}, "Basse"}};  // another value keeps the selection
    for (const Case& c : cases) {
        desk().scheduling = c.scheduling;
        Form23->show();
        EXPECT_EQ(Form23->ComboBox1->currentText(), QString::fromUtf8(c.shown));
        Form23->hide();
    }
}

// A process already at nice 10 keeps it; only the raised one at −10 is set back to 0, and neither
// call shows a message.
TEST_F(AboutTest, AtStartUpALowerPriorityIsLeftAlone) {
    desk().nices.clear();
    desk().scheduling = {false, 10};
    StartWithNormalPriority();
    desk().scheduling = {false, -10};
    StartWithNormalPriority();
    EXPECT_EQ(desk().nices, QVector<int>({0}));
    EXPECT_EQ(messages.texts(), QStringList());
}

// The system's own answer, in a child process without privileges: ps and
// chrt read back what it was given.
TEST(ProcessScheduling, TheSystemAppliesIt) {
    // Forks a child that applies s and then blocks on a pipe, so it is still alive while the
    // command inspects it by pid; the parent reads the child's error code, runs the command, then
    // releases and reaps the child and closes all four pipe ends.
    auto inChild = [](const platform::ProcessScheduling& s, const QStringList& command) {
        int toParent[2], toChild[2];
        EXPECT_EQ(pipe(toParent), 0);
        EXPECT_EQ(pipe(toChild), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            // Run as root, the child first drops to an unprivileged user id, since root could
            // raise its priority; it exits with 3 if the drop fails.
            if (getuid() == 0 && setresuid(65534, 65534, 65534) != 0) _exit(3);
            platform::FakePlatform real;
            // The qualified call skips virtual dispatch, so Platform's own implementation runs
            // rather than any override in FakePlatform.
            const int error = real.platform::Platform::SetProcessScheduling(s);
            (void)!::write(toParent[1], &error, sizeof error);
            char done;
            (void)!::read(toChild[0], &done, 1);
            _exit(0);
        }
        int error = -1;
        EXPECT_EQ(::read(toParent[0], &error, sizeof error), ssize_t(sizeof error));
        QProcess p;
        // The pid goes last: "ps -o ni= -p PID" prints the nice value without a header, "chrt -p
        // PID" the scheduling policy.
        p.start(command.first(), command.mid(1) + QStringList{QString::number(pid)});
        p.waitForFinished(10000);
        const QString answer = QString::fromUtf8(p.readAllStandardOutput()).simplified();
        (void)!::write(toChild[1], "x", 1);
        int status = 0;
        waitpid(pid, &status, 0);
        for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
        return std::pair{error, answer};
    };
    const auto [lowered, nice] = inChild({false, 19}, {"ps", "-o", "ni=", "-p"});
    EXPECT_EQ(lowered, 0);
    EXPECT_EQ(nice, "19");
    const auto [refused, policy] = inChild({true, 0}, {"chrt", "-p"});
    // Real-time scheduling without the privilege fails with EPERM and the policy stays
    // SCHED_OTHER.
    EXPECT_EQ(refused, EPERM);
    EXPECT_TRUE(policy.contains("SCHED_OTHER")) << policy.toStdString();
    const auto [raised, highPolicy] = inChild({false, -10}, {"chrt", "-p"});
    EXPECT_NE(raised, 0);  // a raise needs the privilege
    EXPECT_TRUE(highPolicy.contains("SCHED_OTHER")) << highPolicy.toStdString();
}

}  // namespace
