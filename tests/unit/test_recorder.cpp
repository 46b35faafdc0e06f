// The sequence recorder: desktop events into "temp.sqc" rows, the optimiser,
// the copy into the macro, and the event procedures of a run.
#include "core/MacroFileRecord.h"
#include "editors/Unit28.h"
#include "engine/Runner.h"
#include "engine/mdlfnct.h"
#include "platform/VirtualKeys.h"
#include "tests/support/TestServices.h"
#include "tests/unit/RunTest.h"
#include "ui/FileDialog.h"
#include "ui/History.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using platform::DesktopEvent;

namespace {

using Rows = QVector<MacroCommand>;

// Each row also gets the image index that TForm1::GetImageIndexOfText gives for its keyword, so
// the rows built here carry the same three fields as the rows the optimiser and the copy receive.
Rows rowsOf(const QVector<QPair<QString, QString>>& pairs) {
    Rows rows;
    for (const auto& [k, p] : pairs) rows.push_back({k, p, TForm1::GetImageIndexOfText(k)});
    return rows;
}

// Flattening rows to "keyword|params" lets each expectation compare against a plain QStringList
// literal and print a readable difference when it fails.
QStringList texts(const Rows& rows) {
    QStringList out;
    for (const MacroCommand& r : rows) out << r.keyword + u'|' + r.params;
    return out;
}

// The rows of a macro file, as "keyword|params".
QStringList fileRows(const QString& fileName) {
    TMacroFileData data;
    // A file that will not load gives one "(unreadable)" entry instead of an empty list, so a test
    // expecting no rows still fails visibly.
    if (!data.load(fileName, nullptr)) return {"(unreadable)"};
    QStringList out;
    for (int i = 0; i < data.count(); ++i) {
        const TMacroFileRecord r = data.record(i, false);
        out << r.keyword + u'|' + r.params;
    }
    return out;
}

// Only the kind, the position and the button are set; every other field of the event keeps its
// default.
DesktopEvent mouse(DesktopEvent::Kind kind, int x, int y, DesktopEvent::Button b = DesktopEvent::NoButton) {
    DesktopEvent e;
    e.kind = kind;
    e.pos = {x, y};
    e.button = b;
    return e;
}

DesktopEvent key(DesktopEvent::Kind kind, int scan, const QString& text = {}, bool repeat = false) {
    DesktopEvent e;
    e.kind = kind;
    e.scanCode = scan;
    // Text is kept only on a KeyDown, so a KeyUp built here never carries a character, whatever
    // the caller passes.
    e.text = kind == DesktopEvent::KeyDown ? text : QString();
    e.repeat = repeat;
    return e;
}

}  // namespace

// Under a full second the pause is always 0 (700 and 999 give 0). From there, a remainder above
// 600 ms adds a second: 1600 gives 1, 1601 gives 2, and 2601 gives 3. TimeText and TimeSeconds
// convert between seconds and "hh:mm:ss" (3725 s = 1 h 2 min 5 s), and an unpadded "1:2:5" is
// refused with -1.
TEST(RecorderPause, WholeSecondsAndRoundingAboveSixHundred) {
    const QVector<QPair<qint64, int>> cases = {{0, 0},    {500, 0},  {700, 0},  {999, 0},   {1000, 1},
                                               {1500, 1}, {1600, 1}, {1601, 2}, {1700, 2}, {2601, 3}};
    for (const auto& [ms, seconds] : cases) EXPECT_EQ(recorder::PauseSeconds(ms), seconds) << ms << " ms";
    EXPECT_EQ(recorder::TimeText(3725), "01:02:05");
    EXPECT_EQ(recorder::TimeSeconds("01:02:05"), 3725);
    EXPECT_EQ(recorder::TimeSeconds("1:2:5"), -1);
}

class Recorder : public RunTest {
protected:
    void SetUp() override {
        // The names of Shift and Space come from the desktop's own key names, and the optimiser
        // cases build rows from them; an empty name would make those cases meaningless, so the
        // set-up stops there.
        RunTest::SetUp();
        shift = mdlfnct::KeyNameOfVk(platform::desktop(), platform::VK_SHIFT);
        space = mdlfnct::KeyNameOfVk(platform::desktop(), platform::VK_SPACE);
        ASSERT_FALSE(shift.isEmpty());
        ASSERT_FALSE(space.isEmpty());
    }
    // A recorder writing file `name` on a clock the test moves.
    void open(bool trackWindows = false) {
        // The recorder reads its time from `now`, so a test makes a pause by adding milliseconds
        // to `now` instead of sleeping; it starts at 1000.
        rec.Clock = [this] { return now; };
        ASSERT_TRUE(rec.Open(platform::desktop(), path("rec.sqc"), false, trackWindows, nullptr));
    }
    QStringList recorded() {
        // Closing comes first, so every row the recorder holds has reached the file before the
        // file is read back.
        rec.Close();
        return fileRows(path("rec.sqc"));
    }
    recorder::TSequenceRecorder rec;
    qint64 now = 1000;
    QString shift, space;
};

// The recording's file is the program's own: a new recording takes the place
// of a link or of another name's file planted at its name, never writing
// through it, and rows are added only to a file of that one name. Rows that
// do not reach the file (a full disk) are said when it closes.
TEST_F(Recorder, ALinkAtTheFileIsNeverWrittenThroughAndLostRowsAreSaid) {
    const QString link = path("lien.sqc");
    write(path("cible.txt"), "intact");
    // The same checks run for a symbolic link and for a hard link to an existing file, each
    // planted fresh at the recording's name.
    for (const bool symbolic : {true, false}) {
        SCOPED_TRACE(symbolic ? "symbolic link" : "hard link");
        QFile::remove(link);
        const QByteArray target = QFile::encodeName(path("cible.txt")), name = QFile::encodeName(link);
        ASSERT_EQ(symbolic ? ::symlink(target.constData(), name.constData()) : ::link(target.constData(), name.constData()), 0);
        QString error;
        // With its third argument true, Open refuses the link and fills `error`. With false, the
        // next Open succeeds, and after Close the name holds a regular file of its own while the
        // target keeps "intact".
        EXPECT_FALSE(rec.Open(platform::desktop(), link, true, false, &error));
        EXPECT_FALSE(error.isEmpty());
        ASSERT_TRUE(rec.Open(platform::desktop(), link, false, true, &error)) << error.toStdString();
        // Close returns an empty text when every row reached the file.
        EXPECT_EQ(rec.Close(), "");
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_EQ(bytes(link).size(), 277);
        EXPECT_EQ(bytes(path("cible.txt")), "intact");
    }
    // No byte may be written: as on a full disk.
    rlimit limit{}, none{};
    // A soft file-size limit of zero makes every write fail. SIGXFSZ is ignored while it holds,
    // because that signal's default action would end the test process instead of letting the write
    // fail.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    none = limit;
    none.rlim_cur = 0;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    // The limit and the old handler are restored before any check, so nothing after this block
    // runs with writes blocked. Open still succeeds here; the loss is reported only by the text
    // Close returns.
    const bool opened = rec.Open(platform::desktop(), path("plein.sqc"), false, true, nullptr);
    const QString lost = rec.Close();
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(lost.isEmpty());
}

TEST_F(Recorder, OptimiserRules) {
    struct Case {
        const char* name;
        QVector<QPair<QString, QString>> in;
        QStringList out;
    };
    // Each case's rows are built from this copy of the Shift name taken in SetUp.
    const QString sh = shift;
    const QVector<Case> cases = {
        {"press and release make a click",
         {{"Click", "Left Down;"}, {"Click", "Left Up;"}, {"Click", "Right Down;"}, {"Click", "Right Up;"}},
         {"Click|Left click;", "Click|Right click;"}},
        {"a press of another button stays", {{"Click", "Left Down;"}, {"Click", "Middle Up;"}},
         {"Click|Left Down;", "Click|Middle Up;"}},
        {"pauses add up, an empty one goes",
         {{"Pause", "00:00:02;"}, {"Pause", "00:00:59;"}, {"Pause", "00:00:00;"}, {"Type", "a"}},
         {"Pause|00:01:01;", "Type|a"}},
        {"points join the path before them",
         {{"Parcours souris", "1;2;"}, {"Move Mouse", "3;4;Indirect;"}, {"Type", "x"}},
         {"Parcours souris|1;2;3;4;", "Type|x"}},
        {"wheel notches add up",
         {{"Click", "Whell Up;1;"}, {"Click", "Whell Up;1;"}, {"Click", "Whell Up;1;"}, {"Click", "Whell Down;1;"}},
         {"Click|Whell Up;3;", "Click|Whell Down;1;"}},
        {"a key down and up is one key",
         {{"Type Special", "Entrée;[KeyDown];"}, {"Type Special", "Entrée;[KeyUp];"}}, {"Type Special|Entrée;"}},
        {"shift around a typed character keeps the character as typed",
         {{"Type Special", sh + ";[KeyDown];"}, {"Type", "A"}, {"Type Special", sh + ";[KeyUp];"},
          {"Type Special", sh + ";[KeyDown];"}, {"Type", "!"}, {"Type Special", sh + ";[KeyUp];"}},
         {"Type|A", "Type|!"}},
        {"the space bar and keypad digits are typed",
         {{"Type", "a"}, {"Type Special", space + ";"},
          {"Type Special", mdlfnct::KeyNameOfVk(platform::desktop(), platform::VK_NUMPAD0 + 7) + ";"}},
         {"Type|a", "Type| ", "Type|7"}},
    };
    // Each case starts from fresh rows, and Optimise rewrites them in place.
    for (const Case& c : cases) {
        Rows rows = rowsOf(c.in);
        recorder::Optimise(platform::desktop(), rows);
        EXPECT_EQ(texts(rows), c.out) << c.name;
    }
}

TEST_F(Recorder, CopyAdjustsPausesAndKeepsOnlyDestinations) {
    Rows rows = rowsOf({{"Pause", "00:00:01;"}, {"Pause", "00:00:02;"}, {"Pause", "00:00:05;"},
                        {"Parcours souris", "1;2;3;4;"}, {"Parcours souris", "5;6;7;8;"}, {"Type", "x"},
                        {"Parcours souris", "9;10;"}});
    Rows shortened = rows;
    // With -2 and false, the expected rows put a single three-second pause ahead of the path,
    // where the input had pauses of 1, 2 and 5 seconds. The paths are kept as they are.
    recorder::AdjustForCopy(shortened, -2, false);
    EXPECT_EQ(texts(shortened).mid(0, 2), QStringList({"Pause|00:00:03;", "Parcours souris|1;2;3;4;"}));
    // With 0 and true, the pauses stay as they were. The two adjacent paths become one "Move
    // Mouse" to 7;8, the last point of the second path, and the lone path after "Type" becomes a
    // move to 9;10.
    recorder::AdjustForCopy(rows, 0, true);
    EXPECT_EQ(texts(rows), QStringList({"Pause|00:00:01;", "Pause|00:00:02;", "Pause|00:00:05;",
                                        "Move Mouse|7;8;Indirect;", "Type|x", "Move Mouse|9;10;Indirect;"}));
}

TEST_F(Recorder, EventsBecomeRows) {
    open();
    // The expected path starts at 20;20, not at 10;10. The repeated 30;30 that follows adds no
    // point.
    for (int p : {10, 20, 30}) rec.OnEvent(mouse(DesktopEvent::MouseMove, p, p));
    rec.OnEvent(mouse(DesktopEvent::MouseMove, 30, 30));  // no move
    rec.OnEvent(mouse(DesktopEvent::ButtonDown, 30, 30, DesktopEvent::Left));
    rec.OnEvent(mouse(DesktopEvent::ButtonUp, 30, 30, DesktopEvent::Left));
    // 1700 ms gives a two-second pause row, following PauseSeconds.
    now += 1700;
    rec.OnEvent(key(DesktopEvent::KeyDown, 30, "é"));
    // The auto-repeated KeyDown of a character is written as a second "Type" row, and its KeyUp
    // writes nothing.
    rec.OnEvent(key(DesktopEvent::KeyDown, 30, "é", true));
    rec.OnEvent(key(DesktopEvent::KeyUp, 30));
    now += 700;  // under a second: no pause
    // Scan code 28 carries no text, so it is written as the special key "Entrée": the first press,
    // its repeat and its release give three separate rows.
    rec.OnEvent(key(DesktopEvent::KeyDown, 28));
    rec.OnEvent(key(DesktopEvent::KeyDown, 28, {}, true));
    rec.OnEvent(key(DesktopEvent::KeyUp, 28));
    DesktopEvent wheel = mouse(DesktopEvent::Wheel, 30, 30);
    // One negative notch of WHEEL_DELTA is written as "Whell Down;1;".
    wheel.wheel = -platform::WHEEL_DELTA;
    rec.OnEvent(wheel);
    // A click away from the last recorded point writes a "Move Mouse" to it before the click.
    rec.OnEvent(mouse(DesktopEvent::ButtonDown, 50, 60, DesktopEvent::Right));
    rec.OnEvent(mouse(DesktopEvent::ButtonUp, 50, 60, DesktopEvent::Right));
    EXPECT_EQ(recorded(), QStringList({"Parcours souris|20;20;30;30;", "Click|Left Down;", "Click|Left Up;",
                                       "Pause|00:00:02;", "Type|é", "Type|é", "Type Special|Entrée;[KeyDown];",
                                       "Type Special|Entrée;", "Type Special|Entrée;[KeyUp];",
                                       "Click|Whell Down;1;", "Move Mouse|50;60;Indirect;", "Click|Right Down;",
                                       "Click|Right Up;"}));
}

TEST_F(Recorder, PathsAreCutInRowsOfThirtyPointsAndSinglePointsKept) {
    open();
    // 31 moves along y=100 give a single path row. Its 60 semicolons are 30 points, from 1;100
    // through 30;100.
    for (int i = 0; i < 31; ++i) rec.OnEvent(mouse(DesktopEvent::MouseMove, i, 100));
    rec.OnEvent(mouse(DesktopEvent::ButtonDown, 30, 100, DesktopEvent::Left));
    // A path of one point writes no path: the click there moves the cursor first.
    rec.OnEvent(mouse(DesktopEvent::MouseMove, 500, 500));
    rec.OnEvent(mouse(DesktopEvent::ButtonUp, 500, 500, DesktopEvent::Left));
    const QStringList rows = recorded();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].count(u';'), 60);
    EXPECT_TRUE(rows[0].startsWith("Parcours souris|1;100;")) << rows[0].toStdString();
    EXPECT_EQ(rows.mid(1), QStringList({"Click|Left Down;", "Move Mouse|500;500;Indirect;", "Click|Left Up;"}));
}

TEST_F(Recorder, OwnWindowsAreLeftOutAndForeignWindowsTracked) {
    // Window 0x10 belongs to this process and window 0x20 to another one; 0x20 is the 32 that the
    // expected "Objet" and "Manipulation" rows name.
    fake().windows = {{0x10, "Recorder", "Capture", {0, 0, 100, 100}, 0, QCoreApplication::applicationPid()},
                      {0x20, "Editor", "Texte", {200, 150, 300, 200}, 0, 4242}};
    fake().foreground = 0x20;
    open(true);
    // A click on the program's own window writes no row, not even a move.
    rec.OnEvent(mouse(DesktopEvent::ButtonDown, 50, 50, DesktopEvent::Left));  // on our own window
    rec.OnEvent(mouse(DesktopEvent::ButtonDown, 250, 200, DesktopEvent::Left));
    const QStringList rows = recorded();
    ASSERT_EQ(rows.size(), 7) << rows.join('\n').toStdString();
    EXPECT_EQ(rows[0], "Variable|[HANDLE.FOREGROUNDWINDOW];0;Numerique;");
    EXPECT_TRUE(rows[1].startsWith("Objet|32;0;")) << rows[1].toStdString();
    EXPECT_TRUE(rows[1].endsWith(";Editor;Texte;0;0;1;1;;;248;")) << rows[1].toStdString();
    // The foreign window's rectangle {200,150,300,200} comes back as a move to 200;150 and a
    // resize to 300;200.
    EXPECT_EQ(rows.mid(2), QStringList({"Manipulation|32;Déplacer;200;150;", "Manipulation|32;Taille;300;200;",
                                        "Pause|00:00:01;", "Move Mouse|250;200;Indirect;", "Click|Left Down;"}));
}

TEST_F(Recorder, WindowRecordsAndCopiesIntoTheMacroAsOneStep) {
    setRows({{"Type", "avant"}});
    auto* window = new TForm28;
    ASSERT_TRUE(window->Available);
    // SpeedButton1Click starts recording, with the fake's event handler installed;
    // SpeedButton3Click stops it, and the handler is gone.
    window->SpeedButton1Click();
    ASSERT_TRUE(fake().desktopEventHandler);
    fake().EmitDesktopEvent(mouse(DesktopEvent::ButtonDown, 5, 6, DesktopEvent::Left));
    fake().EmitDesktopEvent(mouse(DesktopEvent::ButtonUp, 5, 6, DesktopEvent::Left));
    DesktopEvent shiftDown = key(DesktopEvent::KeyDown, 42), shiftUp = key(DesktopEvent::KeyUp, 42);
    fake().EmitDesktopEvent(shiftDown);
    fake().EmitDesktopEvent(key(DesktopEvent::KeyDown, 2, "1"));
    fake().EmitDesktopEvent(key(DesktopEvent::KeyUp, 2));
    fake().EmitDesktopEvent(shiftUp);
    window->SpeedButton3Click();
    EXPECT_FALSE(fake().desktopEventHandler);
    form->ListView1->setCurrentIndex(form->ListView1->model()->index(0, 0));
    const int historyBefore = form->ListView4->count();
    // The copy goes after the selected first row. In the copied rows, the press and release have
    // become one "Left click", and Shift around "1" has become plain "Type|1". The history
    // brackets the copy between GroupBegin and GroupEnd.
    window->Button1Click();
    EXPECT_EQ(rowTexts(), QStringList({"Type|avant", "Variable|[HANDLE.FOREGROUNDWINDOW];0;Numerique;",
                                       "Move Mouse|5;6;Indirect;", "Click|Left click;", "Type|1"}));
    EXPECT_EQ(form->ListView4->action(historyBefore), HistoryAction::GroupBegin);
    EXPECT_EQ(form->ListView4->action(form->ListView4->count() - 1), HistoryAction::GroupEnd);

    // One "Défaire" takes the whole copy away, the declaration it made twice included.
    const QStringList once = rowTexts();
    // A second copy adds its rows but not a second declaration of the foreground-window variable.
    window->Button1Click();
    EXPECT_EQ(rowTexts().count(QStringLiteral("Variable|[HANDLE.FOREGROUNDWINDOW];0;Numerique;")), 1);
    // Each "Défaire" removes one whole copy: the first undo returns to the rows after one copy,
    // and the second to the single original row.
    form->Dfaire1Click();
    EXPECT_EQ(rowTexts(), once);
    form->Dfaire1Click();
    EXPECT_EQ(rowTexts(), QStringList({"Type|avant"}));

    // A new recording over the old one asks first; "Non" keeps it.
    const QStringList before = fileRows(TForm28::RecordingFile());
    // Answering "Non" to the question leaves the recorder stopped and the recording file row for
    // row as it was.
    messages.answer = mrNo;
    window->SpeedButton1Click();
    EXPECT_EQ(messages.texts().last(), "Voulez vous réellement ignorer l'ancienne séquence ?");
    EXPECT_FALSE(window->Recording());
    EXPECT_EQ(fileRows(TForm28::RecordingFile()), before);

    // Bad seconds are said and copy nothing.
    window->Edit1->setText("deux");
    const QStringList rows = rowTexts();
    window->Button1Click();
    EXPECT_EQ(rowTexts(), rows);
    EXPECT_EQ(lastMessage(), "\"deux\" n'est pas un nombre entier de secondes.");
}

TEST_F(Recorder, PauseResumesIntoTheSameFile) {
    auto* window = new TForm28;
    window->CheckBox3->setChecked(true);  // no window tracking
    window->SpeedButton1Click();
    fake().EmitDesktopEvent(key(DesktopEvent::KeyDown, 16, "a"));
    // SpeedButton2Click pauses by removing the event handler, so the "z" below is never seen. The
    // next SpeedButton1Click resumes without asking anything and appends to the same file.
    window->SpeedButton2Click();
    EXPECT_FALSE(fake().desktopEventHandler);
    fake().EmitDesktopEvent(key(DesktopEvent::KeyDown, 17, "z"));  // not watched
    window->SpeedButton1Click();
    EXPECT_TRUE(messages.shown.isEmpty());
    fake().EmitDesktopEvent(key(DesktopEvent::KeyDown, 18, "e"));
    window->SpeedButton3Click();
    EXPECT_EQ(fileRows(TForm28::RecordingFile()), QStringList({"Type|a", "Type|e"}));
    // Closing the window deletes the recording file.
    window->close();
    EXPECT_FALSE(QFile::exists(TForm28::RecordingFile()));
}

TEST_F(Recorder, RefusedWatchIsSaid) {
    // When the desktop refuses the watch, the window reports itself unavailable. A start then
    // gives one message for the mouse and one for the keyboard, and recording stays off.
    fake().canWatchEvents = false;
    auto* window = new TForm28;
    EXPECT_FALSE(window->Available);
    window->SpeedButton1Click();
    EXPECT_EQ(messages.texts(), QStringList({"Capture des événements souris impossible.",
                                             "Capture des événement clavier impossible."}));
    EXPECT_FALSE(window->Recording());
}

// The event procedures run inside the run, while a row waits: here the fake
// start of a program is where the user clicks and types.
TEST_F(Recorder, EventProceduresRunOncePerEvent) {
    QVector<DesktopEvent> events = {mouse(DesktopEvent::ButtonDown, 1, 1, DesktopEvent::Right),
                                    mouse(DesktopEvent::MouseMove, 2, 2),
                                    mouse(DesktopEvent::ButtonUp, 1, 1, DesktopEvent::Right),
                                    key(DesktopEvent::KeyDown, 16, "a"), key(DesktopEvent::KeyUp, 16)};
    // The events are emitted while the "Execute" row waits for the fake program start, so they
    // arrive in the middle of the run.
    fake().onStartProgram = [&](const QString&) {
        for (const DesktopEvent& e : events) fake().EmitDesktopEvent(e);
    };
    // The variable [EVENT.ACTIVATE] is set to 1 before "Execute". "Goto FIN" jumps past both
    // procedures, so N and K can only change through events. There is one press and one release of
    // each kind, yet each count ends at 1: only the press runs its procedure.
    run({{"Variable", "N;0;Numerique;"},
         {"Variable", "K;0;Numerique;"},
         {"Variable", "[EVENT.ACTIVATE];1;Numerique;"},
         {"Execute", "/bin/sh;"},
         {"Goto", "FIN;"},
         {"Procedure", "[EVENT.MOUSEDOWN]"},
         {"Calcul", "N;+;1;"},
         {"Procedure", "END"},
         {"Procedure", "[EVENT.KEYPRESS]"},
         {"Calcul", "K;+;1;"},
         {"Procedure", "END"},
         {"Label", "FIN"}});
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(var("N"), "1");
    EXPECT_EQ(var("K"), "1");
    EXPECT_EQ(var("[EVENT.BUTTON]"), "Right");
    EXPECT_EQ(var("[EVENT.KEY]"), "a");
    EXPECT_FALSE(runner().Events().Procedures);  // the end of the run switched them off
    EXPECT_FALSE(fake().desktopEventHandler);
}

// "Sauvegarder vers fichier": the recording as it stands, ".mcr" added to a
// name without one; an existing file is replaced.
TEST_F(Recorder, SaveCopiesTheRecordingUnchanged) {
    auto* window = new TForm28;
    window->CheckBox3->setChecked(true);
    window->SpeedButton1Click();
    fake().EmitDesktopEvent(mouse(DesktopEvent::ButtonDown, 5, 6, DesktopEvent::Left));
    fake().EmitDesktopEvent(mouse(DesktopEvent::ButtonUp, 5, 6, DesktopEvent::Left));
    window->SpeedButton3Click();
    write(path("copie.mcr"), "ancien");
    testServices().onChooseFile = [&](TFileDialog& d) {
        // The chosen name has no extension, so ".mcr" is added, and the existing "copie.mcr"
        // holding "ancien" is replaced byte for byte by the recording.
        d.FileName = path("copie");
        return true;
    };
    window->Button2Click();
    EXPECT_EQ(bytes(path("copie.mcr")), bytes(TForm28::RecordingFile()));
    EXPECT_EQ(fileRows(path("copie.mcr")),
              QStringList({"Move Mouse|5;6;Indirect;", "Click|Left Down;", "Click|Left Up;"}));
}
