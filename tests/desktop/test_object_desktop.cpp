// Window objects on the real X server: messages to the visual-effect
// program, "Objet" rows finding xlogo windows, the pick list, the spy
// dragged over a window, and the program run unattended on such a macro.
#include "editors/Unit16.h"
#include "editors/Unit17.h"
#include "platform/ProgramMessages.h"
#include "platform/VirtualKeys.h"
#include "tests/desktop/DesktopRun.h"
#include "tests/support/WatchedFifo.h"

#include <QFile>
#include <QPushButton>
#include <QStatusBar>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <memory>

namespace {

using namespace desktoptest;
using platform::HWND;

// One atom per line of xlsatoms output, or -1 when the tool cannot be run.
int atomCount() {
    QByteArray out;
    return run("xlsatoms", {}, &out) ? int(out.count('\n')) : -1;
}

// The windows `xdotool search --class` finds.
QStringList windowsOfClass(const QString& className) {
    QByteArray out;
    run("xdotool", {"search", "--class", className}, &out);
    // xdotool prints one decimal window id per line; SkipEmptyParts drops the empty entry after
    // the last newline.
    return QString::fromLatin1(out).split(u'\n', Qt::SkipEmptyParts);
}

// A program of the test, ended with the test.
struct Started {
    explicit Started(const QString& program, const QStringList& args = {}) { process.start(program, args); }
    // Kills the process and waits up to 3 s for it to end, so no started program outlives its
    // test.
    ~Started() {
        process.kill();
        process.waitForFinished(3000);
    }
    QProcess process;
};

// The xlogo windows shown, once there are `count` of them.
QVector<HWND> shownLogos(platform::Platform& d, int count) {
    QVector<HWND> logos;
    // The list is rebuilt on each try, and whatever the last try saw is returned even on timeout,
    // so callers check the size themselves.
    waitFor([&] {
        logos.clear();
        for (HWND top : d.EnumWindows())
            if (d.GetClassName(top) == "XLogo" && d.IsWindowVisible(top)) logos << top;
        return logos.size() == count;
    });
    return logos;
}

class ProgramMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These cases need the private X server the script starts; anywhere else they are skipped,
        // not failed.
        if (qgetenv("ORVANEL_PRIVATE_X") != "1") GTEST_SKIP() << "run through run-under-xvfb.sh";
        desk = platform::openX11Platform();
        ASSERT_TRUE(desk);
    }
    std::unique_ptr<platform::Platform> desk;
};

TEST_F(ProgramMessagesTest, TheEffectWindowShowsOverEverythingLetsClicksThroughAndGoesOnStop) {
    Probe probe({"--title", "Sous l'effet"});
    const HWND under = showProbe(*desk, probe, "Sous l'effet");
    ASSERT_NE(under, 0u);
    Started effect(VISUAL_EFFECT_PROGRAM);
    HWND w = 0;
    // The predicate stores the handle in w as it polls, so w is already set once waitFor succeeds.
    ASSERT_TRUE(waitFor([&] { return (w = desk->FindProgramWindow(platform::kVisualEffectClass)) != 0; }));
    EXPECT_FALSE(desk->IsWindowVisible(w)) << "not shown before it is asked to";
    EXPECT_TRUE(windowsOfClass(platform::kVisualEffectClass).contains(QString::number(w)));

    // The effect is placed 20 px up and left of a point in the probe's area, so the point clicked
    // below, at +5,+5, lies on both windows.
    const QPoint at = areaPoint(probe) - QPoint(20, 20);
    // The picture names a path that does not exist; the three messages must still be accepted, and
    // VE_START must still show the window.
    for (const platform::ProgramMessage& m : {platform::ProgramMessage{platform::VE_PICTURE, 0, 0, "/nulle/part.gif"},
                                              {platform::VE_POSITION, at.x(), at.y(), {}},
                                              {platform::VE_START, 0, 0, {}}})
        EXPECT_TRUE(desk->SendProgramMessage(w, m));
    ASSERT_TRUE(waitFor([&] { return desk->IsWindowVisible(w); }));
    QRect rect;
    ASSERT_TRUE(waitFor([&] { return desk->GetWindowRect(w, rect) && rect.contains(at + QPoint(5, 5)); }));
    EXPECT_NE(desk->GetForegroundWindow(), w) << "it takes no focus";

    // The mouse goes through it to the window below.
    const qsizetype seen = probe.lines().size();
    desk->SetCursorPos(at.x() + 5, at.y() + 5);
    desk->mouse_event(platform::MOUSEEVENTF_LEFTDOWN, 0, 0, 0);
    desk->mouse_event(platform::MOUSEEVENTF_LEFTUP, 0, 0, 0);
    // Exactly one press reported by the probe after the click means the event went through the
    // effect window to the one below.
    EXPECT_EQ(probe.reports(seen, {"press"}, 1).size(), 1);

    // Texts travel without a new atom each.
    const int atoms = atomCount();
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(desk->SendProgramMessage(w, {platform::VE_TEXT, 0, 0, QString("Recherche n°%1\rClasse :X").arg(i)}));
    EXPECT_EQ(atomCount(), atoms);

    EXPECT_TRUE(desk->SendProgramMessage(w, {platform::VE_STOP, 0, 0, {}}));
    EXPECT_TRUE(effect.process.waitForFinished(5000));
    EXPECT_EQ(desk->FindProgramWindow(platform::kVisualEffectClass), 0u);
    // Once the program has exited, the send with a 200 ms limit returns false because no window
    // answers.
    EXPECT_FALSE(desk->SendProgramMessage(w, {platform::VE_STOP, 0, 0, {}}, 200)) << "no one to handle it";
}

// A picture named where a FIFO stands is never opened: the effect window
// goes on answering.
TEST_F(ProgramMessagesTest, APictureThatIsNoRegularFileIsNotOpened) {
    QTemporaryDir folder;
    // A FIFO named like a picture. Opening it for reading would block until a writer appeared, so
    // the effect window answering VE_STOP and opened() being false show it was never opened.
    WatchedFifo fifo(folder.filePath("tube.gif"));
    ASSERT_TRUE(fifo.ready());
    Started effect(VISUAL_EFFECT_PROGRAM);
    HWND w = 0;
    ASSERT_TRUE(waitFor([&] { return (w = desk->FindProgramWindow(platform::kVisualEffectClass)) != 0; }));
    EXPECT_TRUE(desk->SendProgramMessage(w, {platform::VE_PICTURE, 0, 0, folder.filePath("tube.gif")}));
    EXPECT_TRUE(desk->SendProgramMessage(w, {platform::VE_STOP, 0, 0, {}}));
    EXPECT_TRUE(effect.process.waitForFinished(5000));
    EXPECT_FALSE(fifo.opened());
}

// ---- "Objet" rows run in the editor ----

class ObjetDesktop : public DesktopRun {
protected:
    void SetUp() override {
        DesktopRun::SetUp();
        if (IsSkipped()) return;
        // The visual-effect program in the program folder.
        ASSERT_TRUE(QFile::link(VISUAL_EFFECT_PROGRAM, home.filePath(platform::kVisualEffectProgram)));
    }
    void TearDown() override {
        // made() is non-null only for forms a test created, so only those are closed.
        if (TForm17* list = Form17.made()) list->close();
        if (TForm16* spy = Form16.made()) spy->close();
        DesktopRun::TearDown();
    }
    QString var(const QString& name) {
        QString v;
        // "?" is the default ReadVariable gives, so a result of "?" means the variable was never
        // set.
        form->ReadVariable("VAR", name, "?", v);
        return v;
    }
};

TEST_F(ObjetDesktop, ALateXlogoIsFoundWhileTheAnimationShows) {
    // xlogo appears only after 5 s, well inside the 20 s [OBJECT.TIMEOUT], so the run must wait
    // for it.
    Started xlogo("sh", {"-c", "sleep 5; exec xlogo"});
    // Looks, from outside, for the animation's window while the run waits.
    bool animationSeen = false;
    QTimer watch;
    // Polls every 200 ms while run() blocks. The flag only ever turns true, so a single sighting
    // of the animation window is enough.
    QObject::connect(&watch, &QTimer::timeout,
                     [&] { animationSeen = animationSeen || !windowsOfClass(platform::kVisualEffectClass).isEmpty(); });
    watch.start(200);
    run({{"Variable", "[OBJECT.TIMEOUT];20;Numerique;"}, {"Objet", "1;0;;XLogo;;0;0;1;1;N;;16;"},
         {"Variable", "N;0;Numerique;"}});
    const QStringList logos = windowsOfClass("XLogo");
    ASSERT_EQ(logos.size(), 1);
    // After the run, the row's first field holds the found window's id in place of the 1 it
    // started with.
    EXPECT_EQ(form->ListView1->params(1), logos[0] + ";0;;XLogo;;0;0;1;1;N;;16;");
    EXPECT_TRUE(animationSeen);
    EXPECT_TRUE(waitFor([] { return windowsOfClass(platform::kVisualEffectClass).isEmpty(); }));
    EXPECT_FALSE(RunState().RunEndedInError);
}

TEST_F(ObjetDesktop, NoWindowBeforeTheTimeoutIsTheRunTimeError) {
    // No window of that class exists, so the 2 s timeout ends the row and the run writes this text
    // to [ERROR].
    run({{"Variable", "[OBJECT.TIMEOUT];2;Numerique;"}, {"Objet", "1;0;;PasDeTelleClasse;;0;0;1;1;;;16;"}});
    EXPECT_EQ(var("[ERROR]"),
              "Macro en attente de recherche d'objet :  \rClasse :PasDeTelleClasse\r[OBJECT.TIMEOUT] a expiré.\r");
    EXPECT_TRUE(waitFor([] { return windowsOfClass(platform::kVisualEffectClass).isEmpty(); }));
}

TEST_F(ObjetDesktop, TwoLogosOpenThePickListAndEscEndsTheWait) {
    Started one("xlogo"), two("xlogo");
    ASSERT_EQ(shownLogos(desk(), 2).size(), 2);
    bool listed = false;
    // Fires while run() waits on the Objet row. It records whether the list shows both logos, then
    // presses Esc on that list.
    QTimer::singleShot(1000, [&] {
        listed = Form17->isVisible() && Form17->ListView1->topLevelItemCount() == 2;
        desk().SetForegroundWindow(Form17->winId());
        desk().keybd_event(platform::VK_ESCAPE, 0, 0);
        desk().keybd_event(platform::VK_ESCAPE, 0, platform::KEYEVENTF_KEYUP);
    });
    QElapsedTimer clock;
    clock.start();
    run({{"Objet", "1;0;;XLogo;;0;0;1;1;;;16;"}, {"Variable", "APRES;1;Numerique;"}});
    EXPECT_TRUE(listed);
    // Under 10 s shows that Esc ended the wait, rather than a timeout.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_FALSE(Form17->isVisible());
    // APRES is never set, so the run stopped at the Objet row.
    EXPECT_EQ(var("APRES"), "?") << "the run stopped";
    // With no window picked, the row keeps its original first field.
    EXPECT_EQ(form->ListView1->params(0), "1;0;;XLogo;;0;0;1;1;;;16;");
}

TEST_F(ObjetDesktop, TheSpyDraggedOverAWindowWritesItAndItsParents) {
    Started xlogo("xlogo", {"-geometry", "200x200+1020+700"});  // beside the wizard
    const HWND logo = shownLogos(desk(), 1).value(0);
    ASSERT_NE(logo, 0u);
    QRect logoRect;
    ASSERT_TRUE(desk().GetWindowRect(logo, logoRect));
    Form16->Spy1Click();
    ASSERT_TRUE(waitFor([] { return Form16->windowHandle() && Form16->windowHandle()->isExposed(); }));
    const QPoint target = Form16->Image1->mapToGlobal(Form16->Image1->rect().center());
    // 20 px below the centre of the logo window.
    const QPoint inside = logoRect.center() + QPoint(0, 20);
    desk().SetCursorPos(target.x(), target.y());
    // Press on the spy's picture at 300 ms, move into xlogo at 800 ms, release at 1500 ms. The
    // timers fire while waitFor keeps events running, which gives a real drag.
    QTimer::singleShot(300, [&] { desk().mouse_event(platform::MOUSEEVENTF_LEFTDOWN, 0, 0, 0); });
    QTimer::singleShot(800, [&] { desk().SetCursorPos(inside.x(), inside.y()); });
    QTimer::singleShot(1500, [&] { desk().mouse_event(platform::MOUSEEVENTF_LEFTUP, 0, 0, 0); });
    ASSERT_TRUE(waitFor([] { return !Form16->CapturedObjects.isEmpty() && Form16->windowTitle() == "Spy"; }, 8000));
    // Clicked at most four times, stopping as soon as the wizard is hidden.
    for (int i = 0; i < 4 && Form16->isVisible(); ++i) Form16->Button5->click();
    ASSERT_FALSE(Form16->isVisible());

    // One row per window from xlogo's to the one under the cursor, each naming its parent as X does.
    QStringList classes;
    for (int r = 0; r < form->ListView1->count(); ++r) {
        // In each row, field 1 is a window id, field 2 is its parent's id and field 4 is its
        // class.
        const TParamFields f = TForm1::GetParam(form->ListView1->params(r));
        classes << f[4];
        if (r == 0) {
            EXPECT_EQ(f[1], QString::number(logo));
            EXPECT_EQ(f[2], "0") << "a top-level window has no parent";
            continue;
        }
        QByteArray tree;
        ASSERT_TRUE(desktoptest::run("xwininfo", {"-tree", "-id", f[1]}, &tree));
        const QRegularExpressionMatch parent = QRegularExpression("Parent window id: (0x[0-9a-f]+)").match(tree);
        ASSERT_TRUE(parent.hasMatch());
        // xwininfo prints the parent in hex, while the row holds it in decimal.
        EXPECT_EQ(f[2].toULongLong(), parent.captured(1).toULongLong(nullptr, 16));
        // Each row's parent is the window of the row before, so the rows go down the tree from
        // xlogo's top-level window.
        EXPECT_EQ(f[2], TForm1::GetParam(form->ListView1->params(r - 1))[1]);
    }
    EXPECT_EQ(classes, QStringList({"XLogo", ""})) << "xlogo and its inner window";
}

// xcalc's buttons are inner windows without a class: an empty filter lists
// each of them, right after xcalc's own row.
TEST_F(ObjetDesktop, TheWindowListShowsEveryInnerWindowAfterItsProgramsWindow) {
    Started calc("xcalc");
    HWND top = 0;
    ASSERT_TRUE(waitFor([&] {
        for (HWND w : desk().EnumWindows())
            if (desk().GetClassName(w) == "XCalc" && desk().IsWindowVisible(w)) top = w;
        return top != 0;
    }));
    QByteArray tree;
    ASSERT_TRUE(desktoptest::run("xwininfo", {"-tree", "-id", QString::number(top)}, &tree));
    QSet<QString> inner;
    // Indented lines of the tree start with a child's hex id; each is turned into decimal, as the
    // list shows ids.
    for (const QRegularExpressionMatch& m : QRegularExpression("^\\s+(0x[0-9a-f]+) ", QRegularExpression::MultilineOption)
                                               .globalMatch(QString::fromLatin1(tree)))
        inner << QString::number(m.captured(1).toULongLong(nullptr, 16));
    // More than 20 inner windows shows that xcalc's buttons were found.
    ASSERT_GT(inner.size(), 20) << tree.toStdString();

    Form17->RechercherObjet1Click();
    // The list is filled with an empty class filter, so windows without a class are listed too.
    Form17->SpeedButton1Click();
    QStringList rows;
    for (int i = 0; i < Form17->ListView1->topLevelItemCount(); ++i) rows << Form17->ListView1->topLevelItem(i)->text(0);
    const qsizetype at = rows.indexOf(QString::number(top));
    ASSERT_GE(at, 0);
    // The rows right after xcalc's own row, as many as it has inner windows, must be exactly those
    // windows in any order.
    const QStringList after = rows.mid(at + 1, inner.size());
    EXPECT_EQ(QSet<QString>(after.begin(), after.end()), inner);
    // The status count covers every row listed, not only xcalc's.
    EXPECT_EQ(Form17->StatusBar1->currentMessage(), QString("Nombre d'objet listé : %1").arg(rows.size()));
}

// ---- The program itself, unattended ----

TEST(ObjetUnattended, TheProgramWaitsForALateWindowWithItsAnimation) {
    if (qgetenv("ORVANEL_PRIVATE_X") != "1") GTEST_SKIP() << "run through run-under-xvfb.sh";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString macro = home.filePath("objet.mcr");
    QProcess writer;
    // The helper script reads tab-separated command rows on stdin and writes them as a macro to
    // the given file.
    writer.start("python3", {WRITE_MACRO, macro});
    // Runs the row twice: the report's second line shows the handle found the first time.
    writer.write("Variable\t[OBJECT.TIMEOUT];0;Numerique;\nVariable\tI;0;Numerique;\nLabel\tencore\n"
                 "Objet\t1;0;;XLogo;;0;0;1;1;;;16;\nCalcul\tI;+;1;\nExamine\tI;<;2;\nGoto\tencore\nCommentaire\tfin\n");
    writer.closeWriteChannel();
    ASSERT_TRUE(writer.waitForFinished(10000) && writer.exitCode() == 0);
    QFile config(home.filePath("config.ini"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // Turns the report on; the test reads it as rapport000001.doc in the same folder.
    config.write("[Control]\r\nRapport=True\r\n");
    config.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Makes the program use the temporary folder for its configuration and report.
    env.insert("ORVANEL_HOME", home.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(ORVANEL_PROGRAM, {macro});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The animation must show while no xlogo exists yet; xlogo is started only afterwards.
    EXPECT_TRUE(waitFor([] { return !windowsOfClass(platform::kVisualEffectClass).isEmpty(); }, 5000))
        << "the animation while the run waits";
    Started xlogo("xlogo");
    const bool ended = program.waitForFinished(30000);
    // Killed so that a hung run does not outlive the test.
    if (!ended) program.kill();
    ASSERT_TRUE(ended) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(windowsOfClass(platform::kVisualEffectClass).isEmpty());
    const QStringList logos = windowsOfClass("XLogo");
    ASSERT_EQ(logos.size(), 1);
    QFile report(home.filePath("rapport000001.doc"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    // On the second pass the row starts with the id found on the first pass, so the report holds
    // the xlogo's id.
    EXPECT_TRUE(report.readAll().contains((logos[0] + ";0;;XLogo;").toLatin1())) << "the row as it ran the second time";
}

}  // namespace
