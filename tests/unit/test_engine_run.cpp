// The run loop, run control and the dispatcher, on the fake desktop.
#include "core/MacroFile.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "core/Variables.h"
#include "engine/Handlers.h"
#include "engine/Runner.h"
#include "platform/Platform.h"
#include "platform/VirtualKeys.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/TestServices.h"
#include "tools/Unit19.h"
#include "ui/Erreurcompil.h"
#include "ui/FileDialog.h"
#include "ui/Unit1.h"
#include "ui/Unit34.h"

#include "tests/support/TestSupport.h"
#include "tests/unit/HandlerSwap.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

namespace {

// The static_cast performs no check: it relies on the test setup having installed a FakePlatform
// as the desktop, and every use of fake() below depends on that.
platform::FakePlatform& fake() { return static_cast<platform::FakePlatform&>(platform::desktop()); }


// "Examine" rows decide by their parameter text; every row that runs is recorded.
QStringList ran;
// Appends the 1-based row number to ran, so row index 0 is recorded as "1". It then branches true
// only when the parameter text is exactly "vrai".
CommandResult recordingCondition(CommandCall& c) {
    ran << QString::number(c.index + 1);
    BranchOnCondition(c, c.params == QLatin1String("vrai"), QStringLiteral("Examine"));
    return Done();
}
// Records the 1-based row number and does nothing else, so a test can see which comment rows ran
// and in what order.
CommandResult recordingComment(CommandCall& c) { ran << QString::number(c.index + 1); return Done(); }

class EngineRun : public MainWindowTest {
protected:
    // Each test starts from an idle run: no recorded rows, no variables, no run flags, ExecState 0
    // and no saved foreground window. The text of each modal TForm34 window is collected into
    // internalErrors, where the tests look for internal errors.
    void SetUp() override {
        MainWindowTest::SetUp();
        ran.clear();
        Variables().Clear();
        RunState().MacroRunning = RunState().BreakpointWait = RunState().RunEndedInError = false;
        RunState().ExecState = 0;
        RunState().SavedForegroundWindow = 0;
        testServices().onModal = [this](QWidget& w) {
            if (auto* f = qobject_cast<TForm34*>(&w)) internalErrors << f->Memo1->toPlainText();
        };
        settings().GeneralActive = false;  // no delay between rows
        settings().CheckBeforeRun = false;  // no check before the run
    }
    // AutoRun is set by the unattended-run test. It is cleared after the base teardown so the next
    // test does not start in that mode.
    void TearDown() override {
        MainWindowTest::TearDown();
        RunState().AutoRun = false;
    }
    // Starts at row 0. A start at row 0 also empties the variables, as
    // ARunFromRowZeroEmptiesTheVariables shows, so each run() begins with no values.
    void run() { form->Execute(form, false, 0); }
    // A variable that was never written reads as the default "?". The tests use "?" to mean that a
    // row never ran.
    QString var(const QString& name) {
        QString v;
        form->ReadVariable("VAR", name, "?", v);
        return v;
    }
    QStringList internalErrors;
};

TEST_F(EngineRun, VariablesGotoAndLabels) {
    // The Goto skips row 3, so A keeps 1. B's value splits on its last separator only, which keeps
    // "x;y" whole.
    setRows({{"Variable", "A;1;Numerique;"},
             {"Goto", "Fin"},
             {"Variable", "A;2;Numerique;"},
             {"Label", "Fin"},
             {"Variable", "B;x;y;Alpha;"}});  // the separator stays inside the value
    run();
    EXPECT_EQ(var("A"), "1");
    EXPECT_EQ(var("B"), "x;y");
    EXPECT_EQ(RunState().ExecState, 0);
    EXPECT_FALSE(RunState().MacroRunning);
    EXPECT_EQ(RunState().ExecutedCount, 3);  // the run goes on after the label row
    EXPECT_FALSE(RunState().RunEndedInError);
}

// Without its label a Goto would jump to the top and could loop for ever.
TEST_F(EngineRun, GotoToAMissingLabelIsARunTimeErrorNamingIt) {
    // The comment handler stops the run once four rows are recorded. A faulty jump back to the top
    // therefore ends the test instead of hanging it.
    HandlerSwap comment(runner(), 15, [](CommandCall& c) {
        ran << QString::number(c.index + 1);
        if (ran.size() >= 4) RunState().MacroRunning = false;
        return Done();
    });
    setRows({{"Commentaire", "a"}, {"Commentaire", "b"}, {"Goto", "Nulle part"}});
    run();
    // Only rows 1 and 2 ran: the Goto error ends the run at row 3 with no jump.
    EXPECT_EQ(ran, QStringList({"1", "2"}));
    EXPECT_TRUE(RunState().RunEndedInError);
    ASSERT_EQ(messages.shown.size(), 1);
    // The message names the label, and the position is the 1-based number of the Goto row.
    EXPECT_EQ(messages.shown[0].text, "Goto : le label « Nulle part » n'existe pas. Arrêt de la macro inévitable. [Position 3]");
}

TEST_F(EngineRun, NumericGoto) {
    struct Case {
        QString target;
        bool error;
        QStringList rows;
    };
    // Numeric targets are 1-based row numbers. With three rows, "4" is one past the end and ends
    // the run normally, while "0" and "9" are out of range.
    const std::vector<Case> cases = {
        {"4", false, {"1"}},          // row count + 1: the run ends
        {"1", false, {"1", "1"}},     // back to the start (stopped by the recorder)
        {"0", true, {"1"}},           // out of range: a run-time error ends the run
        {"9", true, {"1"}},
    };
    // The comment handler stops the run at its second call. In the "1" case row 1 runs twice, then
    // the run stops.
    HandlerSwap comment(runner(), 15, [](CommandCall& c) {
        ran << QString::number(c.index + 1);
        if (ran.size() >= 2) RunState().MacroRunning = false;
        return Done();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        ran.clear();
        messages.shown.clear();
        setRows({{"Commentaire", "x"}, {"Goto", c.target}, {"Commentaire", "jamais"}});
        run();
        EXPECT_EQ(ran, c.rows);
        EXPECT_EQ(RunState().RunEndedInError, c.error);
        EXPECT_EQ(messages.shown.size(), c.error ? 1 : 0);
        // Position 2 is the Goto row itself, not its target.
        if (c.error) EXPECT_TRUE(messages.shown[0].text.contains("[Position 2]"));
    }
}

TEST_F(EngineRun, GotoToItsOwnRowStopsWithTheInternalError) {
    // A Goto to its own row would repeat without end. The run stops with the internal error before
    // row 2, so A stays "?".
    setRows({{"Goto", "1"}, {"Variable", "A;1;Numerique;"}});
    run();
    ASSERT_EQ(internalErrors.size(), 1);
    EXPECT_TRUE(internalErrors[0].contains("Vous avez généré une boucle illimité."));
    EXPECT_EQ(var("A"), "?");
    EXPECT_TRUE(RunState().RunEndedInError);
}

TEST_F(EngineRun, ExamineBranches) {
    // Handler 4 handles the Examine rows here and handler 15 the comment rows. Both record each
    // row they run.
    HandlerSwap examine(runner(), 4, recordingCondition);
    HandlerSwap comment(runner(), 15, recordingComment);
    struct Case {
        QVector<QPair<QString, QString>> rows;
        QStringList expected;
    };
    // A true condition runs the next row and skips the one after it; a false one does the
    // opposite. Trace of the first case: 1 is true, 2 runs, 3 is skipped, 4 runs. The second case
    // gives 1, 3, 4.
    const std::vector<Case> cases = {
        {{{"Examine", "vrai"}, {"Commentaire", "alors"}, {"Commentaire", "sinon"}, {"Commentaire", "après"}},
         {"1", "2", "4"}},
        {{{"Examine", "faux"}, {"Commentaire", "alors"}, {"Commentaire", "sinon"}, {"Commentaire", "après"}},
         {"1", "3", "4"}},
        // A chain of three conditions after the "then" row: all skipped once.
        {{{"Examine", "vrai"}, {"Commentaire", "alors"}, {"Examine", "vrai"}, {"Commentaire", "a2"},
          {"Examine", "vrai"}, {"Commentaire", "a3"}, {"Examine", "vrai"}, {"Commentaire", "a4"},
          {"Commentaire", "s4"}, {"Commentaire", "fin"}},
         {"1", "2", "10"}},
        // The chain reaching the end of the list writes nothing past it.
        {{{"Examine", "vrai"}, {"Commentaire", "alors"}, {"Examine", "vrai"}}, {"1", "2"}},
        {{{"Examine", "vrai"}, {"Commentaire", "alors"}}, {"1", "2"}},
        {{{"Examine", "faux"}}, {"1"}},
    };
    for (const Case& c : cases) {
        ran.clear();
        setRows(c.rows);
        run();
        EXPECT_EQ(ran, c.expected);
        // The skip flags keep one entry per row. A chain that reaches the end of the list must not
        // grow ActiveOrder past the row count.
        EXPECT_EQ(RunState().ActiveOrder.size(), c.rows.size());
    }
}

TEST_F(EngineRun, AJumpBackIntoASkippedChainRunsItNormally) {
    // After row 1 is true, rows 3 to 5 are skipped as a chain. The Goto at row 6 then jumps to row
    // 4, which runs along with row 5 because no condition is evaluated on that path. The comment
    // handler ends the run at the fourth recorded row.
    HandlerSwap examine(runner(), 4, [](CommandCall& c) {
        ran << QString::number(c.index + 1);
        BranchOnCondition(c, c.params == QLatin1String("vrai"), QStringLiteral("Examine"));
        return Done();
    });
    HandlerSwap comment(runner(), 15, [](CommandCall& c) {
        ran << QString::number(c.index + 1);
        if (ran.size() >= 4) RunState().MacroRunning = false;
        return Done();
    });
    setRows({{"Examine", "vrai"}, {"Commentaire", "alors"}, {"Examine", "faux"}, {"Commentaire", "a2"},
             {"Commentaire", "s2"}, {"Goto", "4"}});
    run();
    EXPECT_EQ(ran, QStringList({"1", "2", "4", "5"}));
}

TEST_F(EngineRun, SkipFlagIsResetWhenTheRowIsPassed) {
    HandlerSwap comment(runner(), 15, recordingComment);
    setRows({{"Commentaire", "a"}, {"Commentaire", "b"}});
    // A false flag means "skip this row once". Row 1 is set to be skipped.
    RunState().ActiveOrder = {true, false};
    int index = 1;
    // Execute_commande moves index past the row it handles. For a skipped row it sets the flag
    // back to true and calls no handler.
    form->Execute_commande(form->ListView1, index, RunState().ActiveOrder);
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(RunState().ActiveOrder[1]);
    EXPECT_TRUE(ran.isEmpty());
    index = 1;
    // With the flag reset, the same row now runs normally.
    form->Execute_commande(form->ListView1, index, RunState().ActiveOrder);
    EXPECT_EQ(ran, QStringList({"2"}));
}

TEST_F(EngineRun, FlagIndexOutOfRangeIsAnInternalError) {
    setRows({{"Commentaire", "a"}});
    // There is one flag for a one-row list, and index 3 is past both.
    TActiveOrder flags(1, true);
    int index = 3;
    form->Execute_commande(form->ListView1, index, flags);
    ASSERT_EQ(internalErrors.size(), 1);
    EXPECT_TRUE(internalErrors[0].contains("Indice ActiveOrder hors limite"));
    // The out-of-range call reports the internal error and leaves index where it was.
    EXPECT_EQ(index, 3);
}

TEST_F(EngineRun, UnknownKeywordsArePassedOverSilently) {
    // An unknown keyword shows no message, and the run goes on to row 2.
    setRows({{"MonPlugin", "x;"}, {"Variable", "A;1;Numerique;"}});
    run();
    EXPECT_EQ(var("A"), "1");
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(EngineRun, QuitterEndsTheRunAndKeepsUnsavedEdits) {
    // Quitter ends the run before row 3, so A stays 1. The unsaved-edits flag set just below must
    // survive it.
    setRows({{"Variable", "A;1;Numerique;"}, {"Quitter", ""}, {"Variable", "A;2;Numerique;"}});
    form->Macro->setModified(true);
    run();
    EXPECT_EQ(var("A"), "1");
    EXPECT_TRUE(form->Macro->modified());
    EXPECT_FALSE(RunState().RunEndedInError);
    // The title falls back to the plain state caption once the run has ended.
    EXPECT_EQ(form->windowTitle(), form->GetStateCaption());
}

TEST_F(EngineRun, QuitterInAnotherListIsPassedOver) {
    // Quitter in a list other than ListView1 does not clear MacroRunning. Only index advances,
    // past the Quitter row.
    TListView sub;
    sub.add({"Quitter", "", 14});
    TActiveOrder flags(1, true);
    int index = 0;
    RunState().MacroRunning = true;
    form->Execute_commande(&sub, index, flags);
    EXPECT_TRUE(RunState().MacroRunning);
    EXPECT_EQ(index, 1);
    // The run flag set by hand is cleared so it does not leak into later tests.
    RunState().MacroRunning = false;
}

TEST_F(EngineRun, BreakpointStopsBeforeTheRowAndRunResumes) {
    setRows({{"Variable", "A;1;Numerique;"}, {"Variable", "B;2;Numerique;"}});
    // The breakpoint icon on row 0 makes the run wait before that row.
    form->ListView1->setIcon(0, kBreakpointIcon);
    QString caption;
    QString valueAtBreak;
    QTimer poll;
    // The run processes events while it waits, so this timer fires during the wait. ExecState 4
    // marks the breakpoint wait. The timer reads the title and A there, then resumes the run.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (RunState().ExecState != 4) return;
        poll.stop();
        caption = form->windowTitle();
        valueAtBreak = var("A");
        form->Execute1Click();  // Run resumes
    });
    poll.start(20);
    run();
    EXPECT_EQ(caption, "Nouvelle macro - Orvanel [Stoppé par Point d'arrêt]");
    // At the break A is still "?", which shows the wait comes before row 1 runs.
    EXPECT_EQ(valueAtBreak, "?");
    EXPECT_EQ(var("A"), "1");
    EXPECT_EQ(var("B"), "2");
    EXPECT_EQ(RunState().ExecState, 0);
}

TEST_F(EngineRun, ResumingDuringTheShortPauseSkipsTheBreakpointWait) {
    setRows({{"Variable", "A;1;Numerique;"}});
    form->ListView1->setIcon(0, kBreakpointIcon);
    QVector<int> states;
    // Run is clicked at 100 ms, during the short pause that comes before the breakpoint wait. The
    // watch samples ExecState every 30 ms and must never see state 4.
    QTimer::singleShot(100, [&] { form->Execute1Click(); });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { states << RunState().ExecState; });
    watch.start(30);
    run();
    EXPECT_FALSE(states.contains(4));
    EXPECT_EQ(var("A"), "1");
}

// Esc pressed and released in the main window cuts a pause short and ends
// the run; the Esc that closed a box ("Annuler"), released over the main
// window, leaves the run going.
TEST_F(EngineRun, EscInTheMainWindowEndsTheRunNotOneThatClosedABox) {
    QWidget box;
    struct Case {
        const char* what;
        QWidget* pressedIn;
        const char* a;  // "?": the run ended in its pause
    } const cases[] = {{"pressed in the main window", form->ListView1, "?"}, {"pressed in a box", &box, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setRows({{"Pause", "1;Sec;"}, {"Variable", "A;1;Numerique;"}});
        // The Esc arrives at 150 ms, inside the one-second pause on row 1.
        QTimer::singleShot(150, [&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(c.pressedIn, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(form->ListView1, &release);
        });
        run();
        EXPECT_EQ(var("A"), c.a);
        EXPECT_FALSE(RunState().MacroRunning);
    }
}

TEST_F(EngineRun, LongPausesCountDownInTheTitle) {
    const QString before = QApplication::applicationName();
    QString during;
    // At 1.2 s into a ten-second pause, the remaining time is under ten seconds, so the title
    // starts with "Pause 00:00:0". Clearing MacroRunning then cuts the pause short, so the test
    // does not wait the full ten seconds.
    QTimer::singleShot(1200, [&] {
        during = QApplication::applicationName();
        RunState().MacroRunning = false;
    });
    RunState().MacroRunning = true;
    form->FnctPause("00:00:10");
    EXPECT_TRUE(during.startsWith("Pause 00:00:0")) << during.toStdString();
    EXPECT_TRUE(during.endsWith(" - Nouvelle macro")) << during.toStdString();
    // Once the pause ends, the application name is restored to what it was before.
    EXPECT_EQ(QApplication::applicationName(), before);
}

TEST_F(EngineRun, StepRunsOneRowAtATimeAndPassesPauses) {
    setRows({{"Variable", "A;1;Numerique;"}, {"Pause", "60;Sec;"}, {"Variable", "B;2;Numerique;"}});
    // Each click runs one row. ExecState 2 marks step mode, and the title shows it.
    form->Paspas1Click();
    EXPECT_EQ(var("A"), "1");
    EXPECT_EQ(RunState().ExecState, 2);
    EXPECT_EQ(form->windowTitle(), "Nouvelle macro - Orvanel [Pas à pas]");
    form->Paspas1Click();  // the Pause row is passed without waiting
    // CurrentOrderIndex 2 is the 0-based index of row 3, the next row to step.
    EXPECT_EQ(RunState().CurrentOrderIndex, 2);
    form->Paspas1Click();
    EXPECT_EQ(var("B"), "2");
    // Stepping past the last row leaves step mode.
    EXPECT_EQ(RunState().ExecState, 0);  // past the last row: step mode ends
}

TEST_F(EngineRun, StopReleasesModifiersThatAreDown) {
    auto& d = fake();
    // Left Shift and right Alt are pressed on the fake, and Caps Lock is only toggled. Clearing
    // the call log afterwards keeps only the calls made by Stop.
    d.keybd_event(platform::VK_LSHIFT, 0, 0);
    d.keybd_event(platform::VK_RMENU, 0, 0);
    d.keysToggled.insert(platform::VK_CAPITAL);
    d.calls.clear();
    form->Stop1Click();
    EXPECT_FALSE(d.IsKeyDown(platform::VK_SHIFT));
    EXPECT_FALSE(d.IsKeyDown(platform::VK_MENU));
    // Exactly two calls are expected, one per key that was down and naming that same left or right
    // key. No call is made for Caps Lock.
    EXPECT_EQ(d.calls, QStringList({"keybd_event 0xa0 69 0x3", "keybd_event 0xa5 69 0x3"}));
}

TEST_F(EngineRun, ABreakpointTogglesOnTheSelectedRows) {
    setRows({{"Variable", "A;1;Numerique;"}, {"Commentaire", "x"}});
    form->ListView1->setSelected(0, true);
    form->ListView1->setSelected(1, true);
    // The first click puts the breakpoint icon on both selected rows.
    form->Pointdarrt1Click();
    EXPECT_EQ(form->ListView1->icon(0), kBreakpointIcon);
    EXPECT_EQ(form->ListView1->icon(1), kBreakpointIcon);
    // A second click removes it, and each row gets back the icon for its keyword.
    form->Pointdarrt1Click();
    EXPECT_EQ(form->ListView1->icon(0), TForm1::GetImageIndexOfText("Variable"));
    EXPECT_EQ(form->ListView1->icon(1), TForm1::GetImageIndexOfText("Commentaire"));
}

TEST_F(EngineRun, AFailedCheckRefusesTheRun) {
    settings().CheckBeforeRun = true;
    settings().CheckCommands = true;
    // The Goto names a missing label, so the check fails and the run is refused before row 1. A
    // stays "?".
    setRows({{"Variable", "A;1;Numerique;"}, {"Goto", "Nulle part"}});
    run();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              "Cette macro comportent des erreurs, veuillez consulter le contrôle des commandes.");
    EXPECT_EQ(messages.shown[0].caption, "Erreur");
    // After the refusal the editor is left showing TabSheet1.
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    EXPECT_EQ(var("A"), "?");
    EXPECT_EQ(RunState().ExecState, 0);
}

// Without the editor the errors show in a window of their own, their lines
// on the standard error too; once it is closed the program ends, status 1.
TEST_F(EngineRun, AFailedCheckOfAnUnattendedRunShowsItsErrors) {
    settings().CheckBeforeRun = true;
    settings().CheckCommands = true;
    // A command-line AutoRun has no editor to show. The scope guard clears commandLineRun even if
    // an assertion fails.
    RunState().AutoRun = StartMode().commandLineRun = true;
    const auto back = qScopeGuard([] { StartMode().commandLineRun = false; });
    setRows({{"Variable", "A;1;Numerique;"}, {"Goto", "Nulle part"}});
    QStringList shown;
    // The error window's text is collected, and the program must still be open while that window
    // is shown.
    testServices().onModal = [&](QWidget& w) {
        if (auto* errors = qobject_cast<TForm35*>(&w)) shown << errors->Memo1->toPlainText();
        EXPECT_FALSE(form->Closed) << "the program waits for the window";
    };
    ::testing::internal::CaptureStderr();
    run();
    const QString err = QString::fromStdString(::testing::internal::GetCapturedStderr());
    // Each line in the window is the row number, the level and the message, separated by tabs.
    EXPECT_EQ(shown, QStringList{"2\tErreur\tLe Label nommé Nulle part n'existe pas."});
    EXPECT_EQ(err, "Orvanel : Cette macro comportent des erreurs, prennez contact avec le concepteur de la macro.\n"
                   "  ligne 2 : Le Label nommé Nulle part n'existe pas.\n");
    // No message box is shown here: the window and stderr carry the errors instead.
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(var("A"), "?");
    EXPECT_TRUE(RunState().RunEndedInError);
    EXPECT_TRUE(form->Closed);
}

// Closing the main window during a run asks first, the run held under the
// question: "Annuler" leaves it going; "Non" and "Oui" (which saves) stop it
// as Stop does, its report written, and the window closes.
int closingRows = 0;
CommandResult closingOnSecondRow(CommandCall&) {
    // The second row closes the main window while the run is going.
    if (++closingRows == 2) Form1->close();
    if (closingRows == 10) Form1->Stop1Click();  // a run that goes on fails the test, it never hangs
    return Done();
}

TEST_F(EngineRun, ClosingTheWindowDuringARunAsksFirst) {
    // The report is turned on so the test can check that it is written on every answer.
    settings().Report = true;
    settings().ReportFile = home.filePath("rapport.doc");
    HandlerSwap comment(runner(), 15, closingOnSecondRow);
    const QString saved = home.filePath("boucle.mcr");
    // The macro is new, so "Oui" asks where to save. The file chooser answers with a path under
    // the test home.
    testServices().onChooseFile = [&](TFileDialog& dialog) {
        dialog.FileName = saved;
        return true;
    };
    struct Case {
        int answer;
        int rowsRun;  // 2: none after the question
        bool closed;
    } const cases[] = {{mrCancel, 10, false}, {mrNo, 2, true}, {mrYes, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(AnswerName(c.answer).toStdString());
        closingRows = 0;
        form->Closed = false;
        QFile::remove(settings().ReportFile);
        form->show();
        setRows({{"Label", "boucle"}, {"Commentaire", "x"}, {"Goto", "boucle"}});  // a new macro: asked to save
        QStringList asked;
        // The question is asked while the run is held: MacroRunning is still true and ExecState is
        // 1.
        testServices().onMessage = [&](const MessageRequest& r) {
            EXPECT_TRUE(RunState().MacroRunning) << "the run is held under the question";
            EXPECT_EQ(RunState().ExecState, 1);
            asked << r.text;
            return c.answer;
        };
        run();
        EXPECT_EQ(closingRows, c.rowsRun);
        EXPECT_EQ(asked, QStringList{"Voulez-vous sauvegarder avant de quitter?"});
        EXPECT_EQ(form->Closed, c.closed);
        EXPECT_EQ(RunState().ExecState, 0);
        EXPECT_TRUE(QFile::exists(settings().ReportFile)) << "the report is written";
        // Only "Oui" writes the macro file.
        EXPECT_EQ(QFile::exists(saved), c.answer == mrYes);
    }
}

TEST_F(EngineRun, ResumeWithoutAWaitingRunWarns) {
    // No run is waiting at a breakpoint, so Resume only warns.
    form->Reprendrelexcution1Click();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Aucune macro n'est en attente de reprise d'exécution.");
}

TEST_F(EngineRun, ControlsDuringAndAfterARun) {
    // These checks run inside a row, while the run is going. Run is disabled, the stop buttons and
    // Resume are enabled, and F9 moves to Resume.
    HandlerSwap comment(runner(), 15, [](CommandCall&) {
        EXPECT_FALSE(Form1->Execute1->isEnabled());
        EXPECT_TRUE(Form1->SpeedButton105->isEnabled());
        EXPECT_TRUE(Form1->SpeedButton29->isEnabled());
        EXPECT_EQ(Form1->Reprendrelexcution1->shortcut(), QKeySequence(Qt::Key_F9));
        EXPECT_FALSE(Form1->ComboBox1->isEnabled());
        EXPECT_EQ(Form1->windowTitle(), "Nouvelle macro - Orvanel [En exécution]");
        ran << "x";
        return Done();
    });
    setRows({{"Commentaire", "x"}});
    run();
    EXPECT_EQ(ran.size(), 1);
    EXPECT_TRUE(form->Execute1->isEnabled());
    EXPECT_FALSE(form->SpeedButton105->isEnabled());
    // After the run, F9 and Run are back on Execute1, and ComboBox1 is enabled again.
    EXPECT_EQ(form->Execute1->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_TRUE(form->ComboBox1->isEnabled());
    EXPECT_EQ(form->windowTitle(), "Nouvelle macro - Orvanel");
}

TEST_F(EngineRun, ARunFromRowZeroEmptiesTheVariables) {
    form->WriteVariable("VAR", "Z", "5");
    setRows({{"Commentaire", "x"}});
    run();
    EXPECT_EQ(var("Z"), "?");
    form->WriteVariable("VAR", "Z", "5");
    // Starting at row 1 keeps the variables, even though this list has only one row.
    form->Execute(form, false, 0 + 1);  // from another row: kept
    EXPECT_EQ(var("Z"), "5");
}

TEST_F(EngineRun, DisplayModeChangesAroundTheRunOnTheFakeOnly) {
    auto& d = fake();
    // The requested mode is tested and then set before the run. The two calls after those show the
    // mode being restored, 1024x768x32, tested and then set.
    settings().ResolutionFormat = "800 * 600 32 bits";
    settings().RestoreResolution = true;
    Form19->CheckBox7->setEnabled(true);
    d.calls.clear();
    setRows({{"Commentaire", "x"}});
    run();
    const QStringList modes = d.calls.filter("ChangeDisplaySettings");
    EXPECT_EQ(modes, QStringList({"ChangeDisplaySettings 800x600x32 test", "ChangeDisplaySettings 800x600x32",
                                  "ChangeDisplaySettings 1024x768x32 test", "ChangeDisplaySettings 1024x768x32"}));
    // A 16-bit mode is refused with a message.
    settings().ResolutionFormat = "800 * 600 16 bits";
    run();
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_EQ(messages.shown.last().text, "Mode Graphique non supporté");
}

TEST_F(EngineRun, RowsWorkOnTheDesktopTheRunnerIsGiven) {
    platform::FakePlatform own;
    // The runner gets a desktop of its own. The scope guard gives it back the program's desktop
    // even if an assertion fails.
    runner().UseDesktop(own);
    const auto back = qScopeGuard([this] { runner().UseDesktop(platform::desktop()); });
    // The program's desktop cursor starts at (5, 5), so any move on the wrong desktop would show.
    fake().cursor = {5, 5};
    setRows({{"Move Mouse", "100;200;Direct;"}});
    run();
    EXPECT_EQ(own.GetCursorPos().x, 100);
    EXPECT_EQ(own.GetCursorPos().y, 200);
    // The system variables read the cursor from the runner's desktop, not from the program's.
    EXPECT_EQ(runner().SystemVariables().Read("[MOUSE.X]"), "100") << "the system variables read it too";
    EXPECT_EQ(fake().GetCursorPos().x, 5) << "the program's desktop is left alone";
}

}  // namespace
