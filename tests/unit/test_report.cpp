// Run-time errors, the execution report and its files, the progress window.
#include "core/MacroFile.h"
#include "core/Rtf.h"
#include "core/RunReport.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "core/Variables.h"
#include "engine/Handlers.h"
#include "engine/mdlfnct.h"
#include "tools/Unit19.h"
#include "ui/Unit1.h"

#include <QScopeGuard>
#include "ui/Unit29.h"

#include "tests/support/TestSupport.h"
#include "tests/unit/HandlerSwap.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

namespace {


// calls counts every call of failingOnce, carriedOn counts the calls after the first, and
// errorCode is the code the first call fails with; the tests reset all three before each run.
int calls = 0;
int carriedOn = 0;
int errorCode = 0;
// A "Commentaire" that fails on its first run.
CommandResult failingOnce(CommandCall&) {
    // Only the first call after a reset fails, so a retried row reaches Done on its second call,
    // which is why carriedOn always ends at calls - 1.
    if (++calls == 1) return RunError("boom", errorCode);
    ++carriedOn;
    return Done();
}

// Each test starts with no variables, zeroed counters, no run in progress and no error flag, and
// with the base report file in the test's home directory, where the numbered files such as
// rapport000001.doc also appear.
class Report : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Variables().Clear();
        calls = carriedOn = 0;
        RunState().MacroRunning = RunState().RunEndedInError = false;
        settings().GeneralActive = false;
        settings().CheckBeforeRun = false;
        settings().ReportFile = home.filePath("rapport.doc");
    }
    void TearDown() override {
        // PositionInsideASubMacro points SubMacroList at a local TMacroDocument, so it is cleared
        // here before that object is gone and before the next test can read it.
        RunState().SubMacroList = nullptr;
        MainWindowTest::TearDown();
    }
    QString var(const QString& name) {
        QString v;
        // "?" is the default for an unset variable, so a test reads "?" when the row that sets it
        // never ran.
        form->ReadVariable("VAR", name, "?", v);
        return v;
    }
    QStringList reportLines() const { return reportDocument().toPlainText().split(u'\n'); }
    void run() { form->Execute(form, false, 0); }
    // Lines past the 80000 characters of a report number.
    void fillReport() {
        // Each line holds kShownLength characters plus its line break, and the loop stops only
        // once n passes 80000. The lines therefore total (last n) + kShownLength + 1 characters,
        // always more than 80000, and the next added line rolls the report over.
        for (qsizetype n = 0; n <= 80000; n += TRunReport::kShownLength + 1)
            runner().Report().AddLine(QString(TRunReport::kShownLength, u'x'), QColor());
    }
};

// Each case runs three rows: an ERROR.ADAPTATOR declaration (or a label), the failing row at
// position 2, and a row setting A. The table shows the reactions. An empty or non-numeric
// adaptator, or "1", stops the run with a box, and code 1 words it as unavoidable. "4" or code 5
// carry on with no box. "3" asks to go on, and "No" stops. "2" or code 2 asks to retry, and "Yes"
// runs the row again.
TEST_F(Report, ErrorReactions) {
    struct Case {
        QString adaptator;  // "" = not declared
        int code;
        int answer;
        QString box;  // "" = no box
        bool stopped;
        int calls;
    };
    const std::vector<Case> cases = {
        {"", 0, mrOk, "boom Arrêt de la macro. [Position 2]", true, 1},
        {"", 1, mrOk, "boom Arrêt de la macro inévitable. [Position 2]", true, 1},
        {"1", 0, mrOk, "boom Arrêt de la macro. [Position 2]", true, 1},
        {"abc", 0, mrOk, "boom Arrêt de la macro. [Position 2]", true, 1},
        {"4", 0, mrNone, "", false, 1},
        {"", 5, mrNone, "", false, 1},
        {"3", 0, mrYes, "boom Confirmez la poursuite de l'exécution. [Position 2]", false, 1},
        {"3", 0, mrNo, "boom Confirmez la poursuite de l'exécution. [Position 2]", true, 1},
        {"", 2, mrNo, "boom Confirmez la tentative de reprise. [Position 2]", false, 1},
        {"2", 0, mrYes, "boom Confirmez la tentative de reprise. [Position 2]", false, 2},
    };
    // The handler at 15 is replaced by failingOnce for the whole loop, and the swap ends when
    // failing goes out of scope.
    HandlerSwap failing(runner(), 15, failingOnce);
    for (const Case& c : cases) {
        SCOPED_TRACE((c.adaptator + " " + QString::number(c.code)).toStdString());
        calls = carriedOn = 0;
        errorCode = c.code;
        messages.shown.clear();
        messages.answer = c.answer;
        QVector<QPair<QString, QString>> rows;
        rows << QPair<QString, QString>{"Variable", "[ERROR.ADAPTATOR];" + c.adaptator + ";Numerique;"};
        // With no adaptator to declare, a label takes row 1 so the failing row stays at position
        // 2, as every expected box says.
        if (c.adaptator.isEmpty()) rows[0] = {"Label", "début"};
        rows << QPair<QString, QString>{"Commentaire", "x"} << QPair<QString, QString>{"Variable", "A;1;Numerique;"};
        setRows(rows);
        run();
        EXPECT_EQ(messages.shown.size(), c.box.isEmpty() ? 0 : 1);
        if (!c.box.isEmpty() && !messages.shown.isEmpty()) EXPECT_EQ(messages.shown[0].text, c.box);
        // A keeps its "?" default when the run stopped, because the third row was never reached.
        EXPECT_EQ(var("A"), c.stopped ? "?" : "1");
        EXPECT_EQ(RunState().RunEndedInError, c.stopped);
        EXPECT_EQ(var("[ERROR]"), "boom");
        EXPECT_TRUE(reportDocument().toPlainText().contains("boom"));
        // An error brings the report tab to the front whatever the reaction.
        EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet2);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(carriedOn, c.calls - 1);  // a failed handler has ended; a retry runs it again
    }
}

// A row tried again after "Oui" is reported and counted as any row the run reaches.
TEST_F(Report, ARetriedRowHasItsReportLine) {
    form->CheckBox3->setChecked(true);
    HandlerSwap failing(runner(), 15, failingOnce);
    errorCode = 2;
    messages.answer = mrYes;
    setRows({{"Commentaire", "essai"}, {"Variable", "A;1;Numerique;"}});
    run();
    const QStringList lines = reportLines();
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines.mid(1, 4), QStringList({"Commentaire essai ", "boom", "Commentaire essai ", "Variable A;1;Numerique;  A=0"}));
    EXPECT_EQ(RunState().ExecutedCount, 3);
    EXPECT_EQ(calls, 2);
}

TEST_F(Report, ErrorLineIsRed) {
    // The error text becomes the last block of the report, drawn in pure red.
    form->RaiseExecError("rouge", 4);
    const QTextBlock last = reportDocument().lastBlock();
    EXPECT_EQ(last.text(), "rouge");
    EXPECT_EQ(last.begin().fragment().charFormat().foreground().color(), QColor(255, 0, 0));
}

TEST_F(Report, PositionInsideASubMacro) {
    TMacroDocument sub;
    // With four rows in the sub-macro, CurrentOrderIndex 4 and SubMacroRow 2 are shown one-based,
    // as outer 5 and inner 3, in "[Position 5.3]".
    for (int i = 0; i < 4; ++i) sub.add({"Commentaire", "x", 15});
    RunState().SubMacroList = &sub;
    RunState().SubMacroRow = 2;
    RunState().CurrentOrderIndex = 4;
    form->RaiseExecError("boom", 1);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.endsWith("[Position 5.3]"));
}

TEST_F(Report, UnattendedStopShowsNoBox) {
    // AutoRun together with commandLineRun marks an unattended run. In that mode error code 1,
    // which stops the run, must stop it without any box.
    RunState().AutoRun = StartMode().commandLineRun = true;
    setRows({{"Commentaire", "x"}});
    HandlerSwap failing(runner(), 15, failingOnce);
    errorCode = 1;
    form->ListView1->hide();
    run();
    // The flags are reset at once so later tests run attended again.
    RunState().AutoRun = StartMode().commandLineRun = false;
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(RunState().RunEndedInError);
}

// A report that cannot be written is said, and an unattended run ends with status 1.
TEST_F(Report, AnUnwritableReportFailsTheUnattendedRun) {
    settings().Report = true;
    // A directory at the first numbered name keeps the report file from being written there.
    ASSERT_TRUE(QDir(home.path()).mkdir("rapport000001.doc"));  // the file cannot take its place
    RunState().AutoRun = StartMode().commandLineRun = true;
    setRows({{"Commentaire", "x"}});
    form->ListView1->hide();
    ::testing::internal::CaptureStderr();
    run();
    const std::string err = ::testing::internal::GetCapturedStderr();
    RunState().AutoRun = StartMode().commandLineRun = false;
    EXPECT_TRUE(RunState().RunEndedInError);
    EXPECT_NE(err.find(("Orvanel : Impossible d'écrire le rapport " + home.filePath("rapport000001.doc")).toStdString()),
              std::string::npos)
        << err;
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(Report, LinesOfARun) {
    form->CheckBox3->setChecked(true);
    // Goto jumps straight to its label, the label row gives an empty report line, and the
    // [PASSWORD] value must be masked wherever it appears.
    setRows({{"Variable", "A;5;Numerique;"},
             {"Variable", "T;abc;Alpha;"},
             {"Variable", "[PASSWORD];secret;Alpha;"},
             {"Goto", "Fin"},
             {"Label", "Fin"},
             {"Commentaire", "A T [PASSWORD]"},
             {"Examine", "A;=;T;"}});
    run();
    const QStringList lines = reportLines();
    ASSERT_GE(lines.size(), 7);
    // The first line names the numbered file this part of the report belongs to.
    EXPECT_EQ(lines[0], "Fichier " + home.filePath("rapport000001.doc"));
    // Values are taken before the row acts: A shows 0 here although the row sets it to 5, and the
    // later Examine row shows A=5.
    EXPECT_EQ(lines[1], "Variable A;5;Numerique;  A=0");
    EXPECT_EQ(lines[2], "Variable T;abc;Alpha;  T=''");
    EXPECT_EQ(lines[3], "Variable [PASSWORD];secret;Alpha;  [PASSWORD]=********");
    EXPECT_EQ(lines[4], "Goto Fin ");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "Commentaire A T [PASSWORD] ");  // the run goes on after the label row
    EXPECT_EQ(lines[7], "Examine A;=;T;  A=5 T='abc'");
}

TEST_F(Report, ExpandParamValuesHidesThePassword) {
    // Rows are indexed from 0, so index 2 is the Calcul row and index 3 the Calcul évolué row. The
    // variables are written directly because no row is run.
    setRows({{"Variable", "[PASSWORD];secret;Alpha;"}, {"Variable", "N;1;Numerique;"}, {"Calcul", "N;+;[PASSWORD];"},
             {"Calcul évolué", "N = N + 1"}});
    form->WriteVariable("VAR", "[PASSWORD]", "secret");
    form->WriteVariable("VAR", "N", "7");
    QVector<ParamValue> pairs;
    form->ExpandParamValues(form->ListView1, 2, pairs);
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_EQ(pairs[0].value, "7");
    // The pairs follow the parameter order N, then [PASSWORD], and the password value is replaced
    // by asterisks.
    EXPECT_EQ(pairs[1].value, "********");
    form->ExpandParamValues(form->ListView1, 3, pairs);
    // N appears twice in "N = N + 1" but is listed once.
    ASSERT_EQ(pairs.size(), 1);
    EXPECT_EQ(pairs[0].name, "N");
}

TEST(ReportText, ALongTextShowsItsStartAndTheCountOfTheRest) {
    // A text of exactly kShownLength characters is kept whole. Longer text keeps its first
    // kShownLength characters and appends the count of the rest, with the singular form for one
    // character.
    const qsizetype n = TRunReport::kShownLength;
    const std::vector<std::pair<qsizetype, QString>> cases = {
        {n, ""}, {n + 1, "… (1 caractère de plus)"}, {n + 2, "… (2 caractères de plus)"},
        {n + 1048576, "… (1048576 caractères de plus)"}};
    for (const auto& [length, rest] : cases) {
        SCOPED_TRACE(length);
        EXPECT_EQ(TRunReport::Shown(QString(length, u'v')), QString(n, u'v') + rest);
    }
}

// A row's long parameters and values, and a long error line, show their
// start and the count of the rest, in the view and in the files.
TEST_F(Report, LongValuesAreCutInTheReportLines) {
    settings().Report = true;
    form->CheckBox3->setChecked(true);
    const QString value(100000, u'v');
    setRows({{"Variable", "A;" + value + ";Alpha;"}, {"Variable", "N;0;Numerique;"}, {"Examine", "A;=;A;"},
             {"Calcul", "N;+;A;"}});
    run();
    const qsizetype n = TRunReport::kShownLength;
    auto rest = [n](qsizetype length) { return QStringLiteral("… (%1 caractères de plus)").arg(length - n); };
    // A value is shown quoted, so the quoted text is value.size() + 2 long. Its shown start is the
    // quote plus n - 1 value characters, and the rest counts 100002 - n characters.
    const QString shownValue = "'" + value.left(n - 1) + rest(value.size() + 2);
    const QStringList lines = reportLines();
    ASSERT_GE(lines.size(), 6);
    // The parameter text is "A;" plus the value plus ";Alpha;", which is 9 characters more than
    // the value. It keeps "A;" and n - 2 value characters before the count of the rest.
    EXPECT_EQ(lines[1], "Variable A;" + value.left(n - 2) + rest(value.size() + 9) + "  A=''");
    EXPECT_EQ(lines[3], "Examine A;=;A;  A=" + shownValue + " A=" + shownValue);
    EXPECT_EQ(lines[4], "Calcul N;+;A;  N=0 A=" + shownValue);
    const QString error = "La valeur A n'est pas un numérique valide [";  // its value follows
    // The error line names the value after a fixed prefix, so its first n characters are the
    // prefix followed by the start of the value.
    EXPECT_EQ(lines[5].left(n), error + value.left(n - error.size()));
    EXPECT_TRUE(lines[5].endsWith(" caractères de plus)"));
    QFile file(home.filePath("rapport.doc"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument doc;
    QTextCursor c(&doc);
    // The base file is read back from RTF and must match the view text, including the cut lines.
    rtf::insert(c, file.readAll());
    EXPECT_EQ(doc.toPlainText(), reportDocument().toPlainText());
}

// A link planted at a report file's name gives way to the report: the file
// it points to is left as it was.
TEST_F(Report, ALinkAtAReportNameIsReplacedNotWrittenThrough) {
    // For both report names, a file outside the home directory is made and a symbolic link to it
    // is placed at the report name before the run.
    settings().Report = true;
    QTemporaryDir elsewhere;
    const QStringList names = {"rapport.doc", "rapport000001.doc"};
    for (const QString& name : names) {
        QFile target(elsewhere.filePath(name));
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.write("intact\n");
        target.close();
        ASSERT_TRUE(QFile::link(target.fileName(), home.filePath(name)));
    }
    setRows({{"Commentaire", "x"}});
    run();
    EXPECT_FALSE(RunState().RunEndedInError);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile target(elsewhere.filePath(name));
        ASSERT_TRUE(target.open(QIODevice::ReadOnly));
        EXPECT_EQ(target.readAll(), "intact\n");
        // After the run each name is a regular file holding an RTF report, and the linked file
        // still reads "intact".
        EXPECT_FALSE(QFileInfo(home.filePath(name)).isSymLink());
        QFile report(home.filePath(name));
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        EXPECT_TRUE(report.readAll().startsWith("{\\rtf1"));
    }
}

// A report path of any length (a setting of 256 KB) is named in a bounded
// header line: the report keeps its one number, and the end of the run says
// the report cannot be written.
TEST_F(Report, AReportPathOfAnyLengthGivesABoundedHeader) {
    settings().Report = true;
    // The guard puts the original ReportFileName back when the test ends, even if an assertion
    // fails first.
    const auto kept = qScopeGuard([was = settings().ReportFileName] { settings().ReportFileName = was; });
    settings().ReportFileName = home.filePath(QString(256 * 1024, u'r') + ".doc");
    setRows({{"Commentaire", "a"}, {"Commentaire", "b"}, {"Commentaire", "c"}});
    run();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith("Impossible d'écrire le rapport "))
        << messages.shown[0].text.left(300).toStdString();
    // The failing write does not start new numbers, so the list holds one entry.
    EXPECT_EQ(form->ComboBox1->count(), 1);
    const QStringList lines = reportLines();
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').left(1000).toStdString();
    // The header is passed through Shown, so it is bounded whatever the path length.
    EXPECT_EQ(lines[0], TRunReport::Shown("Fichier " + NumberedReportPath(settings(), "000001")));
    EXPECT_EQ(lines.mid(1), QStringList({"Commentaire a ", "Commentaire b ", "Commentaire c "}));
}

TEST_F(Report, ProcedureDefinitionsAreNotReported) {
    // A procedure's definition and its END add nothing to the report; only a CALL is reported.
    form->AddToRapport("Procedure", "maProc");
    form->AddToRapport("Procedure", "END");
    EXPECT_TRUE(reportDocument().toPlainText().isEmpty());
    form->AddToRapport("Procedure", "CALL maProc");
    EXPECT_EQ(reportDocument().toPlainText(), "Procedure CALL maProc ");
}

TEST_F(Report, RollOverPast80000Characters) {
    // The same rollover is checked with report files off and on, and the list and the view behave
    // the same in both.
    for (bool files : {false, true}) {
        SCOPED_TRACE(files);
        settings().Report = files;
        QFile::remove(home.filePath("rapport000001.doc"));
        runner().Report().Start();
        // The file is removed again after Start, so if it exists at the end it can only come from
        // the rollover write.
        QFile::remove(home.filePath("rapport000001.doc"));
        fillReport();
        form->AddToRapport("Commentaire", "suite");
        EXPECT_EQ(form->ComboBox1->count(), 2);
        EXPECT_EQ(form->ComboBox1->currentText(), "000002");
        // After a rollover the view holds only the new header and the line that caused it.
        EXPECT_EQ(reportLines(), QStringList({"Fichier " + home.filePath("rapport000002.doc"), "Commentaire suite "}));
        EXPECT_EQ(QFile::exists(home.filePath("rapport000001.doc")), files);
    }
}

// A file that could not be written when the report rolled over fails the end
// of the run, though the last files are written.
TEST_F(Report, AFailedRollOverWriteFailsTheEnd) {
    settings().Report = true;
    runner().Report().Start();
    // The directory takes the name of the file the rollover writes, so that write fails while the
    // run goes on.
    ASSERT_TRUE(QDir(home.path()).mkdir("rapport000001.doc"));  // no file can take its place
    fillReport();
    form->AddToRapport("Commentaire", "suite");
    QString error;
    EXPECT_FALSE(runner().Report().End(&error));
    // End returns false and names the file that could not be written, yet the later file 000002 is
    // still written.
    EXPECT_TRUE(error.contains(home.filePath("rapport000001.doc"))) << error.toStdString();
    EXPECT_TRUE(QFile::exists(home.filePath("rapport000002.doc")));
}

TEST_F(Report, FilesAtTheEndOfARun) {
    settings().Report = true;
    setRows({{"Variable", "A;{1};Alpha;"}});
    fillReport();  // a last run that reached number 000002
    form->AddToRapport("Commentaire", "x");
    ASSERT_EQ(form->ComboBox1->count(), 2);
    // An empty file with the second number stands for a leftover from an earlier run that the new
    // run must delete.
    QFile stale(home.filePath("rapport000002.doc"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    run();
    EXPECT_FALSE(QFile::exists(home.filePath("rapport000002.doc")));  // numbers of the last run are gone
    for (const QString name : {"rapport.doc", "rapport000001.doc"}) {
        QFile f(home.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray rtf = f.readAll();
        EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
        // Braces in a parameter are escaped as \{ and \} in the RTF.
        EXPECT_TRUE(rtf.contains(" A;\\{1\\};Alpha; "));
        QTextDocument doc;
        QTextCursor c(&doc);
        rtf::insert(c, rtf);
        EXPECT_EQ(doc.toPlainText(), reportDocument().toPlainText());
    }
}

TEST_F(Report, SeveralNumbersLeaveTheirListInTheBaseFile) {
    settings().Report = true;
    form->CheckBox3->setChecked(true);
    // A 200-character comment fills the report quickly as the row is run again and again.
    setRows({{"Commentaire", QString(200, u'y')}});
    // The row runs again until a third report number starts.
    HandlerSwap filler(runner(), 15, [](CommandCall& c) {
        // Setting index 0 and moved sends the run back to the first row until a third number has
        // appeared in ComboBox1.
        if (Form1->ComboBox1->count() < 3) {
            c.index = 0;
            c.moved = true;
        }
        return Done();
    });
    run();
    ASSERT_EQ(form->ComboBox1->count(), 3);
    const QStringList lines = reportLines();
    // With several numbers, the view ends on a list of every numbered file.
    EXPECT_EQ(lines[0], "Retrouvez l'ensemble des fichiers rapports dans les fichiers suivants :");
    EXPECT_EQ(lines.mid(1), QStringList({home.filePath("rapport000001.doc"), home.filePath("rapport000002.doc"),
                                         home.filePath("rapport000003.doc")}));
    for (const QString n : {"000001", "000002", "000003"}) EXPECT_TRUE(QFile::exists(home.filePath("rapport" + n + ".doc")));
    // Choosing the second entry loads rapport000002.doc into the view, starting with its header.
    form->ComboBox1->setCurrentIndex(1);
    form->ComboBox1Change();
    EXPECT_TRUE(reportDocument().toPlainText().startsWith("Fichier " + home.filePath("rapport000002.doc")));
}

TEST_F(Report, MissingReportFile) {
    // No file with number 000007 was written, so the view shows the not-found text.
    form->ComboBox1->addItem("000007");
    form->ComboBox1->setCurrentIndex(form->ComboBox1->count() - 1);
    form->ComboBox1Change();
    EXPECT_EQ(reportDocument().toPlainText(), "Report file is not found !");
}

TEST_F(Report, ReportCheckBoxFollowsTheOption) {
    form->CheckBox3->setChecked(true);
    // CheckBox3Click copies the box's state into settings().Report.
    form->CheckBox3Click();
    EXPECT_TRUE(settings().Report);
    form->CheckBox3->setChecked(false);
    form->CheckBox3Click();
    EXPECT_FALSE(settings().Report);
}

TEST_F(Report, StrToNumber) {
    const std::vector<std::pair<QString, double>> cases = {
        {"3,5", 3.5}, {"3.5", 3.5}, {"-2", -2}, {"$10", 16}, {"1e3", 1000}, {"abc", 0}, {"", 0},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_DOUBLE_EQ(form->StrToNumber(text), value);
    }
    // The invalid text also adds a report line naming it.
    EXPECT_TRUE(reportDocument().toPlainText().contains("abc n'est pas une valeur numérique valide."));
}

TEST(Rtf, MakeRtfLineEscapesAndStaysValid) {
    // The input mixes braces, a backslash and two characters outside ASCII.
    const QString line = mdlfnct::MakeRtfLine("a{b}c\\d é €");
    EXPECT_TRUE(line.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl"));
    // é and € are written as code page 1252 escapes \'e9 and \'80, and braces and the backslash
    // are escaped.
    EXPECT_TRUE(line.contains("\\fs24 a\\{b\\}c\\\\d \\'e9 \\'80\\highlight0\\par \\pard\\cf0\\f1\\fs16\\par }"));
    int depth = 0;
    // Each backslash skips the character after it, so escaped braces are not counted. Depth never
    // going below zero and ending at zero means the RTF groups are balanced.
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'\\') ++i;
        else if (line[i] == u'{') ++depth;
        else if (line[i] == u'}') --depth;
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
    QTextDocument doc;
    QTextCursor c(&doc);
    rtf::insert(c, line.toLatin1());
    // The two \par marks give the two trailing line breaks.
    EXPECT_EQ(doc.toPlainText(), "a{b}c\\d é €\n\n");
    EXPECT_EQ(doc.firstBlock().begin().fragment().charFormat().foreground().color(), QColor(255, 255, 255));
}

TEST(Rtf, RoundTripKeepsTextAndStyle) {
    QTextDocument doc;
    QTextCursor c(&doc);
    // The format is bold, blue and 14 point, so the round trip has weight, colour and size to
    // keep.
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(0, 0, 255));
    bold.setFontPointSize(14);
    c.insertText("Gras {}", bold);
    c.insertBlock();
    c.insertText("ligne 2 \\ Ω", QTextCharFormat());
    QTextDocument back;
    QTextCursor b(&back);
    // The document is turned into RTF by fromDocument and read back with insert.
    rtf::insert(b, rtf::fromDocument(doc));
    EXPECT_EQ(back.toPlainText(), "Gras {}\nligne 2 \\ Ω");
    const QTextCharFormat f = back.firstBlock().begin().fragment().charFormat();
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_EQ(f.foreground().color(), QColor(0, 0, 255));
    EXPECT_DOUBLE_EQ(f.fontPointSize(), 14);
}

TEST_F(Report, ProgressWindowEscCancels) {
    // A run is marked as in progress so that Esc has a run to stop.
    RunState().MacroRunning = true;
    Form29->Label1->setText("Copie");
    Form29->show();
    EXPECT_FALSE(Form29->Cancelled);
    // Any key other than Esc leaves the run going.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(Form29, &other);
    EXPECT_TRUE(RunState().MacroRunning);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Esc sets Cancelled, ends the run, hides the window and lists a stop message naming the label
    // text.
    QApplication::sendEvent(Form29, &esc);
    EXPECT_TRUE(Form29->Cancelled);
    EXPECT_FALSE(RunState().MacroRunning);
    EXPECT_FALSE(Form29->isVisible());
    bool listed = false;
    // Every cell of ListView2 is searched, so the test holds whichever column carries the message.
    for (int i = 0; i < form->ListView2->topLevelItemCount(); ++i)
        for (int col = 0; col < form->ListView2->columnCount(); ++col)
            listed |= form->ListView2->topLevelItem(i)->text(col) == "Progression \"Copie\" stoppé par l'utilisateur.";
    EXPECT_TRUE(listed);
    // Showing the window again clears Cancelled.
    Form29->show();
    EXPECT_FALSE(Form29->Cancelled);
    Form29->hide();
}

}  // namespace
