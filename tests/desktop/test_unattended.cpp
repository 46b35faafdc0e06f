// The program itself, "orvanel file.mcr", run unattended on the private X
// server: macro files written by write_macro.py (not by our own writer), a
// fresh program folder with the report on, then the exit status, the
// numbered report file, the pointer and what a real X client received.
#include "platform/VirtualKeys.h"
#include "tests/desktop/UnattendedRun.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace {

using namespace desktoptest;

// One macro run checked by ReportOfFlowCalculationAndErrors: the rows as tab-separated records,
// the report lines expected in order, the exit status and a piece of standard error.
struct ReportCase {
    const char* name;
    // Each row is a command name, a tab, then its parameters. Records such as "Évaluer" and
    // "[Process Priority]" are written to the file but expect no report line.
    QStringList rows;
    // Each line shows a row and, after two spaces, the values its variables hold when the row is
    // reached, before it runs. For example, "Calcul N;+;1;  N=0" is followed by "Calcul S;+;N;
    // S=0 N=1". An empty line follows each Goto.
    QStringList report;  // "%HOME%" stands for the program folder
    int status = 0;
    QString error;       // a part of standard error; none expected when empty
    // Passed to run as its second argument. The Goto, script-language and invalid-input cases set
    // it to false.
    bool checkFirst = true;
};

// Each case runs its rows once and compares the whole report, the status and standard error. When
// error is empty, standard error must hold nothing but white space.
TEST_F(Unattended, ReportOfFlowCalculationAndErrors) {
    // In the first case N goes 1, 2, 3 while S adds it (1, 3, 6) and the Alpha T appends its
    // digits ('1', '12'). A true Examine N<3 runs the next row, Goto boucle. A false one skips it,
    // so Goto fin passes over S*100. Then S/-4 gives -1 (6/-4 rounded toward zero) and S-N gives
    // -4. The true Examine runs "juste" and skips "faux".
    const ReportCase cases[] = {
        {"boucle de Calcul et Goto vers des labels",
         {"Variable\tN;0;Numerique;", "Variable\tS;0;Numerique;", "Variable\tT;;Alpha;", "Label\tboucle",
          "Calcul\tN;+;1;", "Calcul\tS;+;N;", "Calcul\tT;+;N;", "Examine\tN;<;3;", "Goto\tboucle", "Goto\tfin",
          "Calcul\tS;*;100;", "Label\tfin", "Calcul\tS;/;-4;", "Calcul\tS;-;N;", "Examine\tS;=;-4;",
          "Commentaire\tjuste", "Commentaire\tfaux",
          // Records that are no rows: the watch list and the priority.
          "Évaluer\tS", "[Process Priority]\t3"},
         {"Variable N;0;Numerique;  N=0", "Variable S;0;Numerique;  S=0", "Variable T;;Alpha;  T=''", "Label boucle ",
          "Calcul N;+;1;  N=0", "Calcul S;+;N;  S=0 N=1", "Calcul T;+;N;  T='' N=1", "Examine N;<;3;  N=1",
          "Goto boucle ", "",
          "Calcul N;+;1;  N=1", "Calcul S;+;N;  S=1 N=2", "Calcul T;+;N;  T='1' N=2", "Examine N;<;3;  N=2",
          "Goto boucle ", "",
          "Calcul N;+;1;  N=2", "Calcul S;+;N;  S=3 N=3", "Calcul T;+;N;  T='12' N=3", "Examine N;<;3;  N=3",
          "Goto fin ", "",
          "Calcul S;/;-4;  S=6", "Calcul S;-;N;  S=-1 N=3", "Examine S;=;-4;  S=-4", "Commentaire juste "}},
        {"chaîne d'Examine",
         {"Variable\tA;1;Numerique;", "Variable\tR;;Alpha;", "Variable\tX;abc;Alpha;",
          "Examine\tA;=;1;",  // true: the next row runs, the chain after it is passed over
          "Calcul\tR;+;a;", "Examine\tA;=;2;", "Calcul\tR;+;b;", "Examine\tA;=;3;", "Calcul\tR;+;c;",
          "Calcul\tR;+;d;", "Calcul\tR;+;e;",
          "Examine\tA;>;5;",  // false: the row after next runs
          "Calcul\tR;+;f;", "Examine\tX;<;abd;", "Calcul\tR;+;g;", "Calcul\tR;+;h;", "Examine\tR;=;aeg;",
          "Commentaire\tjuste", "Commentaire\tfaux"},
         {"Variable A;1;Numerique;  A=0", "Variable R;;Alpha;  R=''", "Variable X;abc;Alpha;  X=''",
          "Examine A;=;1;  A=1", "Calcul R;+;a;  R=''", "Calcul R;+;e;  R='a'", "Examine A;>;5;  A=1",
          "Examine X;<;abd;  X='abc'", "Calcul R;+;g;  R='ae'", "Examine R;=;aeg;  R='aeg'", "Commentaire juste "}},
        {"procédures imbriquées",
         {"Variable\tR;;Alpha;", "Procedure\tCALL externe", "Calcul\tR;+;z;", "Goto\tfin", "Procedure\texterne",
          "Calcul\tR;+;x;", "Procedure\tCALL interne", "Calcul\tR;+;y;", "Procedure\tEND", "Procedure\tinterne",
          "Calcul\tR;+;i;", "Procedure\tEND", "Label\tfin", "Examine\tR;=;xiyz;", "Commentaire\tjuste",
          "Commentaire\tfaux"},
         {"Variable R;;Alpha;  R=''", "Procedure CALL externe ", "Calcul R;+;x;  R=''", "Procedure CALL interne ",
          "Calcul R;+;i;  R='x'", "Calcul R;+;y;  R='xi'", "Calcul R;+;z;  R='xiy'", "Goto fin ", "",
          "Examine R;=;xiyz;  R='xiyz'", "Commentaire juste "}},
        {"variables système",
         {"Variable\t[SCREEN.X];0;Numerique;", "Variable\t[SCREEN.Y];0;Numerique;", "Variable\t[DELAY];7;Numerique;",
          "Variable\t[PASSWORD];secret;Alpha;", "Variable\t[SYSDIR.CURRENTMACRO];;Alpha;",
          "Variable\t[CLIPBOARD];copié à 5€;Alpha;", "Variable\tC;;Alpha;", "Variable\tD;0;Numerique;",
          "Calcul\tC;+;[CLIPBOARD];", "Calcul\tC;+;[PASSWORD];", "Calcul\tD;+;[DELAY];", "Calcul\tD;+;[SCREEN.X];",
          "Examine\t[SCREEN.Y];=;1024;", "Calcul\tC;+;[SYSDIR.CURRENTMACRO];", "Commentaire\tfaux",
          "Examine\tD;=;1287;", "Commentaire\tjuste", "Commentaire\tfaux"},
         {"Variable [SCREEN.X];0;Numerique;  [SCREEN.X]=1280", "Variable [SCREEN.Y];0;Numerique;  [SCREEN.Y]=1024",
          "Variable [DELAY];7;Numerique;  [DELAY]=0", "Variable [PASSWORD];secret;Alpha;  [PASSWORD]=********",
          "Variable [SYSDIR.CURRENTMACRO];;Alpha;  [SYSDIR.CURRENTMACRO]='%HOME%'",
          "Variable [CLIPBOARD];copié à 5€;Alpha;  [CLIPBOARD]=''", "Variable C;;Alpha;  C=''",
          "Variable D;0;Numerique;  D=0", "Calcul C;+;[CLIPBOARD];  C='' [CLIPBOARD]='copié à 5€'",
          "Calcul C;+;[PASSWORD];  C='copié à 5€' [PASSWORD]=********", "Calcul D;+;[DELAY];  D=0 [DELAY]=7",
          "Calcul D;+;[SCREEN.X];  D=7 [SCREEN.X]=1280", "Examine [SCREEN.Y];=;1024;  [SCREEN.Y]=1024",
          "Calcul C;+;[SYSDIR.CURRENTMACRO];  C='copié à 5€secret' [SYSDIR.CURRENTMACRO]='%HOME%'",
          "Examine D;=;1287;  D=1287", "Commentaire juste "}},
        {"erreur avec [ERROR.ADAPTATOR] = 4 : rapportée, la macro continue",
         {"Variable\t[ERROR.ADAPTATOR];4;Numerique;", "Variable\t[ERROR];;Alpha;", "Variable\tA;10;Numerique;",
          "Variable\tZ;0;Numerique;", "Calcul\tA;/;Z;", "Calcul\tA;+;5;",
          "Examine\t[ERROR];=;Division par 0 impossible.;", "Commentaire\tjuste", "Commentaire\tfaux"},
         {"Variable [ERROR.ADAPTATOR];4;Numerique;  [ERROR.ADAPTATOR]=0", "Variable [ERROR];;Alpha;  [ERROR]=''",
          "Variable A;10;Numerique;  A=0", "Variable Z;0;Numerique;  Z=0", "Calcul A;/;Z;  A=10 Z=0",
          "Division par 0 impossible.", "Calcul A;+;5;  A=0",
          "Examine [ERROR];=;Division par 0 impossible.;  [ERROR]='Division par 0 impossible.'",
          "Commentaire juste "}},
        {"erreur sans réglage : arrêt, statut 1",
         {"Variable\tA;10;Numerique;", "Variable\tZ;0;Numerique;", "Calcul\tA;/;Z;", "Calcul\tA;+;1;"},
         {"Variable A;10;Numerique;  A=0", "Variable Z;0;Numerique;  Z=0", "Calcul A;/;Z;  A=10 Z=0",
          "Division par 0 impossible."},
         1,
         "Orvanel : Division par 0 impossible. Arrêt de la macro. [Position 3]"},
        {"Goto numérique hors de la macro : arrêt, statut 1",
         {"Variable\tA;0;Numerique;", "Calcul\tA;+;1;", "Examine\tA;<;3;", "Goto\t2", "Goto\t9", "Calcul\tA;+;100;"},
         {"Variable A;0;Numerique;  A=0", "Calcul A;+;1;  A=0", "Examine A;<;3;  A=1", "Goto 2 ", "",
          "Calcul A;+;1;  A=1", "Examine A;<;3;  A=2", "Goto 2 ", "", "Calcul A;+;1;  A=2", "Examine A;<;3;  A=3",
          "Goto 9 ", "", "Goto : la ligne 9 n'existe pas (1 à 6)."},
         1,
         "Goto : la ligne 9 n'existe pas (1 à 6). Arrêt de la macro inévitable. [Position 5]",
         false},
        {"Goto vers sa propre ligne : erreur interne, statut 1",
         {"Variable\tA;0;Numerique;", "Goto\t2", "Calcul\tA;+;1;"},
         {"Variable A;0;Numerique;  A=0", "Goto 2 ", ""},
         1,
         "Message :Arrêt de l'application - Vous avez généré une boucle illimité.",
         false},
        {"Calcul évolué",
         {"Variable\tA;0;Numerique;", "Variable\tB;0;Numerique;", "Calcul évolué\tA = 2 + 3 * 4",
          "Calcul évolué\tB = 5 - - 2", "Calcul évolué\tA + B", "Examine\tA;=;21;", "Commentaire\tjuste",
          "Commentaire\tfaux"},
         {"Variable A;0;Numerique;  A=0", "Variable B;0;Numerique;  B=0", "Calcul évolué A = 2 + 3 * 4  A=0",
          "Calcul évolué B = 5 - - 2  B=0", "Calcul évolué A + B  A=14 B=7", "Examine A;=;21;  A=21",
          "Commentaire juste "}},
        {"entrées invalides avec [ERROR.ADAPTATOR] = 4",
         {"Variable\t[ERROR.ADAPTATOR];4;Numerique;", "Variable\tV;abc;Alpha;", "Variable\tG;2147483647;Numerique;",
          "Variable\tM;-2147483648;Numerique;", "Move Mouse\tV;10;Direct;", "Click\tWhell Down;x;",
          "Calcul\tG;+;1;", "Calcul\tM;/;-1;", "Calcul\tG;-;1;", "Commentaire\tfin"},
         {"Variable [ERROR.ADAPTATOR];4;Numerique;  [ERROR.ADAPTATOR]=0", "Variable V;abc;Alpha;  V=''",
          "Variable G;2147483647;Numerique;  G=0", "Variable M;-2147483648;Numerique;  M=0",
          "Move Mouse V;10;Direct;  V='abc'", "La valeur de X n'est pas un numérique.[V]", "Click Whell Down;x; ",
          "Le nombre de crans de la molette n'est pas un entier.[x]", "Calcul G;+;1;  G=2147483647",
          "Dépassement de capacité : le résultat de G + 1 ne tient pas dans un entier.",
          "Calcul M;/;-1;  M=-2147483648",
          "Dépassement de capacité : le résultat de M / -1 ne tient pas dans un entier.",
          "Calcul G;-;1;  G=2147483647", "Commentaire fin "},
         0,
         {},
         false},
        {"Quitter",
         {"Variable\tA;0;Numerique;", "Calcul\tA;+;1;", "Quitter\t", "Calcul\tA;+;1;"},
         {"Variable A;0;Numerique;  A=0", "Calcul A;+;1;  A=0", "Quitter  "}},
        // Nobody is there to answer: a retry is not asked for again, the run goes on.
        {"erreur avec [ERROR.ADAPTATOR] = 2 : pas de nouvel essai, la macro continue",
         {"Variable\t[ERROR.ADAPTATOR];2;Numerique;", "Variable\tA;10;Numerique;", "Variable\tZ;0;Numerique;",
          "Calcul\tA;/;Z;", "Commentaire\tsuite"},
         {"Variable [ERROR.ADAPTATOR];2;Numerique;  [ERROR.ADAPTATOR]=0", "Variable A;10;Numerique;  A=0",
          "Variable Z;0;Numerique;  Z=0", "Calcul A;/;Z;  A=10 Z=0", "Division par 0 impossible.", "Commentaire suite "},
         0,
         "Orvanel : Division par 0 impossible. Confirmez la tentative de reprise. [Position 4] [réponse : Non]"},
        {"erreur avec [ERROR.ADAPTATOR] = 3 : la macro continue",
         {"Variable\t[ERROR.ADAPTATOR];3;Numerique;", "Variable\tA;10;Numerique;", "Variable\tZ;0;Numerique;",
          "Calcul\tA;/;Z;", "Commentaire\tsuite"},
         {"Variable [ERROR.ADAPTATOR];3;Numerique;  [ERROR.ADAPTATOR]=0", "Variable A;10;Numerique;  A=0",
          "Variable Z;0;Numerique;  Z=0", "Calcul A;/;Z;  A=10 Z=0", "Division par 0 impossible.", "Commentaire suite "},
         0,
         "Orvanel : Division par 0 impossible. Confirmez la poursuite de l'exécution. [Position 4] [réponse : Oui]"},
        {"langage de script inconnu : arrêt, statut 1",
         {"Variable\tA;0;Numerique;", "ScriptEval\tA;", "Calcul\tA;+;1;"},
         {"Variable A;0;Numerique;  A=0", "ScriptEval A;  A=0", "Aucun moteur de script pour le langage « A ». code [0]"},
         1,
         "Aucun moteur de script pour le langage « A ».",
         false},
        {"Goto vers un label absent : arrêt, statut 1",
         {"Commentaire\ta", "Goto\tnulle part", "Commentaire\tb"},
         {"Commentaire a ", "Goto nulle part ", "", "Goto : le label « nulle part » n'existe pas."},
         1,
         "Goto : le label « nulle part » n'existe pas. Arrêt de la macro inévitable. [Position 2]",
         false},
    };
    // In the Examine chain, the true A=1 runs row "a" and passes over the following pairs and row
    // "d", up to "e". The false A>5 skips "f". The true 'abc'<'abd' runs "g" and skips "h", so R
    // ends as 'aeg'. In the procedures case, each END returns after its CALL, giving 'xiyz'.
    for (const ReportCase& c : cases) {
        // All cases share one test, so the case name tags every failure below.
        SCOPED_TRACE(c.name);
        // With system variables, [SCREEN.X] and [SCREEN.Y] report 1280 and 1024 although set to 0.
        // So D becomes 0 + 7 + 1280 = 1287. [PASSWORD] shows as ******** in every line, yet C
        // still receives 'secret'.
        const Outcome out = run(c.rows, c.checkFirst);
        // An ASSERT here stops the whole loop, since the other fields of an unfinished run mean
        // nothing.
        ASSERT_TRUE(out.ended) << "the run did not end";
        // Status 1 is expected only where the run stops. These are: division by zero without
        // [ERROR.ADAPTATOR] at Position 3 (the third row), Goto 9 outside rows 1 to 6, a Goto to
        // its own row, an unknown script language, and a missing label.
        EXPECT_EQ(out.status, c.status) << out.errors.toStdString();
        // In the Calcul évolué case, 2 + 3 * 4 gives 14 because multiplication comes first, and 5
        // - - 2 gives 7. "A + B", having no target, stores 21 in A, which the Examine then shows.
        QStringList expected = c.report;
        // The expected lines write the program folder as %HOME%. It is replaced by home's path for
        // this run, as the [SYSDIR.CURRENTMACRO] lines need.
        expected.replaceInStrings("%HOME%", home->path());
        // The whole list must match in order, so skipped rows must be absent. In the invalid-input
        // case, each refused value adds its message after its row, and G is still 2147483647 after
        // the overflowing + 1.
        EXPECT_EQ(out.report, expected);
        // With [ERROR.ADAPTATOR] 2, the retry question is answered Non; with 3, the continue
        // question is answered Oui. Both appear on standard error with status 0. With 4, the
        // message goes only to the report and to [ERROR], so standard error stays empty.
        if (c.error.isEmpty())
            EXPECT_TRUE(out.errors.trimmed().isEmpty()) << out.errors.toStdString();
        else
            EXPECT_TRUE(out.errors.contains(c.error)) << out.errors.toStdString();
    }
}

// A file whose last record is cut short runs with its whole records; the
// warning goes to standard error, nothing waits for a person.
TEST_F(Unattended, APartialLastRecordIsLeftOutAndSaid) {
    newHome();
    // Two whole records, written by write_macro.py into the fresh folder.
    const QString macro = writeMacro({"Variable\tA;1;Numerique;", "Calcul\tA;+;1;"});
    QFile file(macro);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // One stray byte after the whole records forms the partial last record.
    file.write("x");
    file.close();
    // The expected size includes that single byte, the "1 octet(s)" the warning counts.
    ASSERT_EQ(QFileInfo(macro).size(), 555);
    // runMacro takes the file exactly as written, byte included, whereas run is given rows.
    const Outcome out = runMacro(macro);
    ASSERT_TRUE(out.ended);
    EXPECT_EQ(out.status, 0) << out.errors.toStdString();
    // Both whole records run: A is 0 before its Variable row and 1 before the Calcul. The cut byte
    // adds no line.
    EXPECT_EQ(out.report, QStringList({"Variable A;1;Numerique;  A=0", "Calcul A;+;1;  A=1"}));
    EXPECT_TRUE(out.errors.contains("Le fichier essai.mcr se termine par 1 octet(s) qui ne forment pas une commande "
                                    "entière : ils ont été ignorés."))
        << out.errors.toStdString();
}

// SIGTERM ends a looping run the way Stop does, at once: the report is
// written, the status is 1. A script that loops is interrupted, no error.
// A SIGALRM another program sends is one more such signal.
TEST_F(Unattended, TerminationSignalEndsTheRunWithItsReport) {
    // Each pass adds 1 to N, waits 50 ms and jumps back, so the run never ends by itself.
    const QStringList loop = {"Variable\tN;0;Numerique;", "Label\tboucle", "Calcul\tN;+;1;", "Pause\t50;MilliSec;",
                              "Goto\tboucle"};
    // One signal sent to one looping macro, with the row that must show in its report.
    const struct {
        QStringList rows;
        QString looping;  // the row that loops, reported `times` times at least
        int times;
        int signal;
    } cases[] = {
        {loop, "Calcul N;+;1;", 3, SIGTERM},
        {{"Variable\tR;;Alpha;", "ScriptEval\tJScript;R;while(true){}"}, "ScriptEval JScript;R;while(true){}", 1,
         SIGTERM},
        {loop, "Calcul N;+;1;", 3, SIGALRM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, signal %2").arg(c.looping).arg(c.signal).toStdString());
        newHome(false);
        const QString macro = writeMacro(c.rows);
        // ORVANEL_HOME points the program at the fresh folder, where the report is read below. xcb
        // makes Qt use the X server.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORVANEL_HOME", home->path());
        env.insert("QT_QPA_PLATFORM", "xcb");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(ORVANEL_PROGRAM, {macro});
        ASSERT_TRUE(program.waitForStarted(10000));
        // At 50 ms per pass, 2.5 s leaves room for up to about 50 passes, far above the 3
        // required. It also stays under the script's 5 s limit, so the endless script is still
        // running when signalled.
        QThread::msleep(2500);
        // A run that ended by itself would prove nothing about the signal.
        ASSERT_EQ(program.state(), QProcess::Running) << "the loop runs until it is told to stop";
        QElapsedTimer took;
        // Timing starts just before the signal, so the 2 s bound below measures only how fast the
        // program reacts.
        took.start();
        ::kill(pid_t(program.processId()), c.signal);
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_LT(took.elapsed(), 2000);
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        // NormalExit with code 1 means the program handled the signal and ended by itself rather
        // than being killed by it.
        EXPECT_EQ(program.exitCode(), 1);
        const QStringList report = reportLines(home->filePath("rapport000001.doc"));
        // Lines are matched at their start after escaping, because the script row holds '(', ')',
        // '{' and '}'. At least `times` lines are required, since the exact count depends on
        // timing.
        EXPECT_GE(report.filter(QRegularExpression("^" + QRegularExpression::escape(c.looping))).size(), c.times)
            << report.join('\n').toStdString();
        // No line may say "interrompu", the word of the 5 s script timeout message seen in
        // ScriptEvaluation. The signal, not the timeout, must end the script.
        EXPECT_TRUE(report.filter("interrompu").isEmpty()) << report.join('\n').toStdString();
        EXPECT_TRUE(QString::fromLocal8Bit(program.readAllStandardError()).contains("arrêt demandé par un signal"));
    }
}

// A standard error whose reader is gone (a pipe to a program that ended)
// loses the lines written there and nothing else: the run goes on, its
// report is written, its status is its own.
TEST_F(Unattended, AStandardErrorWithoutReaderChangesNothingElse) {
    newHome();
    const QString macro = writeMacro({"Variable\t[ERROR.ADAPTATOR];3;Numerique;", "Variable\tA;10;Numerique;",
                                      "Variable\tZ;0;Numerique;", "Calcul\tA;/;Z;", "Commentaire\tsuite"});
    // pipe fills ends[0] with the read end and ends[1] with the write end.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);  // no reader
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVANEL_HOME", home->path());
    env.insert("QT_QPA_PLATFORM", "xcb");
    QProcess program;
    program.setProcessEnvironment(env);
    // This runs in the child after fork and before exec, making the write end the program's
    // standard error. The read end was closed before the fork, so no process can read it, and
    // writes there fail with EPIPE or raise SIGPIPE unless it is ignored.
    program.setChildProcessModifier([writer = ends[1]] { ::dup2(writer, STDERR_FILENO); });
    program.start(ORVANEL_PROGRAM, {macro});
    ::close(ends[1]);
    // Nothing reads standard error here, so only the exit and the report can be checked.
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    // The status is the one [ERROR.ADAPTATOR] 3 gives with a reader: the macro continues past the
    // division by zero and ends with 0.
    EXPECT_EQ(program.exitCode(), 0);
    // mid(1) drops the first line, which names the file (see LongReportsRollOverToNumberedFiles).
    // The rest must equal the lines of the same rows when standard error has a reader.
    EXPECT_EQ(reportLines(home->filePath("rapport000001.doc")).mid(1),
              QStringList({"Variable [ERROR.ADAPTATOR];3;Numerique;  [ERROR.ADAPTATOR]=0", "Variable A;10;Numerique;  A=0",
                           "Variable Z;0;Numerique;  Z=0", "Calcul A;/;Z;  A=10 Z=0", "Division par 0 impossible.",
                           "Commentaire suite "}));
}

// The progress window of "[PROGRESS]" never takes the focus: the text a
// macro types next reaches the window that had it.
TEST_F(Unattended, ProgressDoesNotTakeTheFocus) {
    // A probe window under the us layout that prints a "text ..." line for the text it receives.
    const auto probe = probeUnder("us", "Sonde progression");
    ASSERT_TRUE(probe);
    // [PROGRESS] is set to 0, then 50, and the one-second pause keeps the progress window up
    // before Type sends text. The text must land in the probe, which held the focus.
    const Outcome out = run({"Variable\t[PROGRESS];0;Numerique;", "Variable\t[PROGRESS];50;Numerique;",
                             "Pause\t00:00:01", "Type\tsuite tapée"});
    ASSERT_TRUE(out.ended);
    EXPECT_EQ(out.status, 0) << out.errors.toStdString();
    EXPECT_TRUE(probe->waitForLine("text suite tapée")) << probe->lines().join('\n').toStdString();
}

// The clipboard a macro writes outlives the program where a clipboard
// manager runs: the program hands it over as it ends (ICCCM SAVE_TARGETS).
TEST_F(Unattended, TheClipboardOutlivesTheProgramWithAClipboardManager) {
    QProcess manager;
    // LC_ALL=C.UTF-8 makes the Tk script serve and print its texts in UTF-8.
    manager.start("env", {"LC_ALL=C.UTF-8", "wish", CLIPBOARD_MANAGER});  // Tk serves its texts in UTF-8
    // The macro runs only after the manager's "ready" line, so the manager is there when the
    // program ends.
    ASSERT_TRUE(waitFor([&] { return manager.canReadLine(); }, 10000));
    ASSERT_EQ(manager.readLine(), "ready\n");
    // The accented text checks that the handover keeps UTF-8 characters intact.
    const Outcome out = run({"Variable\t[CLIPBOARD];Bonjour d'été;Alpha;"});
    ASSERT_TRUE(out.ended);
    EXPECT_EQ(out.status, 0) << out.errors.toStdString();
    EXPECT_TRUE(waitFor([&] { return manager.canReadLine(); }));
    // The manager prints "saved <text>" once it holds its own copy.
    EXPECT_EQ(QString::fromUtf8(manager.readLine()), "saved Bonjour d'été\n");
    QByteArray text;
    // This is read after the program has ended, so the text can only come from the manager.
    // UTF8_STRING asks for the UTF-8 form.
    EXPECT_TRUE(desktoptest::run("xclip", {"-o", "-selection", "clipboard", "-t", "UTF8_STRING"}, &text));
    EXPECT_EQ(QString::fromUtf8(text), "Bonjour d'été");
    // The manager is killed and awaited so it does not outlive the test.
    manager.kill();
    manager.waitForFinished(5000);
}

// Past 80000 characters the report goes on in the next numbered file; the
// base file then lists them all.
TEST_F(Unattended, LongReportsRollOverToNumberedFiles) {
    // With [DELAY] at 0, 3000 passes stay quick. Each pass adds a Calcul, an Examine, a Goto and
    // an empty line, about 60 characters, so the report grows well past 80000.
    const Outcome out = run({"Variable\t[DELAY];0;Numerique;", "Variable\tN;0;Numerique;", "Label\tboucle",
                             "Calcul\tN;+;1;", "Examine\tN;<;3000;", "Goto\tboucle", "Commentaire\tfin"});
    ASSERT_TRUE(out.ended);
    EXPECT_EQ(out.status, 0) << out.errors.toStdString();
    QStringList listed, rows;
    // Files are named rapport000001.doc, rapport000002.doc and so on, with six digits padded with
    // zeros. The loop stops at the first number with no file.
    for (int n = 1; QFile::exists(home->filePath(QStringLiteral("rapport%1.doc").arg(n, 6, 10, QChar(u'0')))); ++n) {
        const QString path = home->filePath(QStringLiteral("rapport%1.doc").arg(n, 6, 10, QChar(u'0')));
        const QStringList lines = reportLines(path);
        ASSERT_FALSE(lines.isEmpty());
        // The first line of each numbered file names that file's own path.
        EXPECT_EQ(lines.first(), "Fichier " + path);
        // Each file's body, joined with newlines, may exceed 80000 by at most 100 characters.
        EXPECT_LE(QStringList(lines.mid(1)).join(u'\n').size(), 80000 + 100) << path.toStdString();
        listed << path;
        // Bodies are gathered in file order so that the sequence can be checked across the turns.
        rows << lines.mid(1);
    }
    ASSERT_GE(listed.size(), 2);
    // The base file holds a heading, then every numbered path in order.
    EXPECT_EQ(reportLines(home->filePath("rapport.doc")),
              QStringList{"Retrouvez l'ensemble des fichiers rapports dans les fichiers suivants :"} + listed);
    // Nothing lost or repeated at the turns.
    const QStringList calculs = rows.filter(QRegularExpression("^Calcul "));
    // N is shown before each increment, so the Calcul lines read N=0 to N=2999, once each and in
    // order.
    ASSERT_EQ(calculs.size(), 3000);
    for (int n = 0; n < 3000; ++n) ASSERT_EQ(calculs[n], QStringLiteral("Calcul N;+;1;  N=%1").arg(n));
    // After the 3000th increment, Examine N<3000 is false. Goto boucle is skipped and Commentaire
    // fin closes the report.
    EXPECT_EQ(rows.mid(rows.size() - 2), QStringList({"Examine N;<;3000;  N=3000", "Commentaire fin "}));
}

// The pointer, and the system variables that follow it in the report.
TEST_F(Unattended, PointerEndsWhereTheRowsSay) {
    struct Case {
        const char* name;
        QStringList rows;
        platform::POINT end;
    };
    // In the path case, the seven numbers give the pairs (100,100), (120,130) and (1000,20), plus
    // a lone 5 that is dropped, so the pointer ends at (1000,20).
    const Case cases[] = {
        {"direct", {"Move Mouse\t640;480;Direct;"}, {640, 480}},
        {"indirect, x d'abord", {"Move Mouse\t900;300;Indirect;"}, {900, 300}},
        {"indirect par variables, y d'abord",
         {"Variable\tX;301;Numerique;", "Variable\tY;900;Numerique;", "Move Mouse\tX;Y;Indirect;"},
         {301, 900}},
        {"parcours, le dernier point incomplet ignoré", {"Parcours souris\t100;100;120;130;1000;20;5"}, {1000, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts the pointer at (10,10), flushed to the server, so its end point cannot
        // come from the case before.
        desk().SetCursorPos(10, 10);
        desk().Flush();
        const QString at = QStringLiteral("[MOUSE.X]=%1 [MOUSE.Y]=%2").arg(c.end.x).arg(c.end.y);
        // The rows are framed by the two mouse variables and an Examine of X against Y. No end
        // point has equal coordinates, so the Examine is false: "égaux" is skipped and
        // "différents" runs last.
        const Outcome out = run(QStringList{"Variable\t[MOUSE.X];0;Numerique;", "Variable\t[MOUSE.Y];0;Numerique;"} +
                                c.rows +
                                QStringList{"Examine\t[MOUSE.X];=;[MOUSE.Y];", "Commentaire\tégaux",
                                            "Commentaire\tdifférents"});
        ASSERT_TRUE(out.ended);
        EXPECT_EQ(out.status, 0) << out.errors.toStdString();
        // The pointer on the server must match what the report shows.
        EXPECT_EQ(desk().GetCursorPos(), c.end);
        EXPECT_TRUE(out.report.contains("Examine [MOUSE.X];=;[MOUSE.Y];  " + at)) << out.report.join('\n').toStdString();
        EXPECT_EQ(out.report.last(), "Commentaire différents ");
    }
}

TEST_F(Unattended, ClicksAndWheelStepsReachARealClient) {
    const auto probe = probeUnder("us", "Sonde clics");
    ASSERT_TRUE(probe);
    // A point inside the probe's area, so the clicks reach it and its lines carry these
    // coordinates.
    const QPoint at = areaPoint(*probe);
    const QString xy = QStringLiteral(" %1 %2").arg(at.x()).arg(at.y());
    // Lines from before this run are left out when reports are read.
    const qsizetype before = probe->lines().size();
    const Outcome out = run({QStringLiteral("Move Mouse\t%1;%2;Indirect;").arg(at.x()).arg(at.y()),
                             "Click\tLeft click;Right click;Middle Down;Middle Up;", "Click\tWhell Down;2;Whell Up;1;",
                             "Click\tLeft double-click;"});
    ASSERT_TRUE(out.ended);
    EXPECT_EQ(out.status, 0) << out.errors.toStdString();
    // X numbers the buttons 1 for left, 2 for middle and 3 for right. Whell Down;2 gives two steps
    // and Whell Up;1 one. A double-click is two press-release pairs of button 1.
    const QStringList expected = {"press 1" + xy, "release 1" + xy, "press 3" + xy, "release 3" + xy,
                                  "press 2" + xy, "release 2" + xy, "wheel down",   "wheel down",
                                  "wheel up",     "press 1" + xy,   "release 1" + xy, "press 1" + xy,
                                  "release 1" + xy};
    // Only press, release and wheel lines count, and only as many as expected.
    EXPECT_EQ(probe->reports(before, {"press", "release", "wheel"}, expected.size()), expected);
}

TEST_F(Unattended, TypeArrivesExactlyUnderFrenchAndUsLayouts) {
    // Accented letters, the euro sign and '@', typed once under each layout.
    const QString text = "Été à 5€ @home";
    for (const QString layout : {"fr", "us"}) {
        SCOPED_TRACE(layout.toStdString());
        const auto probe = probeUnder(layout, "Sonde frappe " + layout);
        ASSERT_TRUE(probe);
        const Outcome out = run({"Type\t" + text});
        ASSERT_TRUE(out.ended);
        EXPECT_EQ(out.status, 0) << out.errors.toStdString();
        EXPECT_TRUE(probe->waitForLine("text " + text)) << probe->lines().join('\n').toStdString();
        // The last text line must be the whole text, not merely one line among others.
        EXPECT_EQ(probe->lines().filter(QRegularExpression("^text ")).last(), "text " + text);
        // Afterwards Shift, Control, Alt and right Alt must all be up on the server, so no
        // modifier stays held.
        for (uint8_t vk : {platform::VK_SHIFT, platform::VK_CONTROL, platform::VK_MENU, platform::VK_RMENU})
            EXPECT_FALSE(desk().IsKeyDown(vk)) << "every key is released";
    }
}

// Key names written by a French user, whatever the server's layout.
TEST_F(Unattended, TypeSpecialPressesAndReleasesInOrder) {
    for (const QString layout : {"fr", "us"}) {
        SCOPED_TRACE(layout.toStdString());
        // The probe starts with --keys; its "key" lines are compared below.
        const auto probe = probeUnder(layout, "Sonde touches " + layout, {"--keys"});
        ASSERT_TRUE(probe);
        const qsizetype before = probe->lines().size();
        const Outcome out = run({"Type Special\tMaj;A;", "Type Special\tCtrl;Alt;Suppr;",
                                 "Type Special\tCtrl;Maj;[KeyDown];", "Type Special\tCtrl;Maj;[KeyUp];"});
        ASSERT_TRUE(out.ended);
        EXPECT_EQ(out.status, 0) << out.errors.toStdString();
        // Modifiers go down in the written order and come up in reverse around the key. [KeyDown]
        // presses Ctrl and Maj and leaves them down; [KeyUp] then releases Shift before Control.
        const QStringList expected = {
            "key press Shift", "key press A",    "key release A",   "key release Shift",  // Maj;A;
            "key press Control", "key press Alt", "key press Del", "key release Del",
            "key release Alt", "key release Control",                                      // Ctrl;Alt;Suppr;
            "key press Control", "key press Shift", "key release Shift", "key release Control",
        };
        EXPECT_EQ(probe->reports(before, {"key"}, expected.size()), expected);
        // Maj with A must type a capital A into the probe.
        EXPECT_TRUE(probe->lines().contains("text A"));
        for (uint8_t vk : {platform::VK_SHIFT, platform::VK_CONTROL, platform::VK_MENU, platform::VK_DELETE})
            EXPECT_FALSE(desk().IsKeyDown(vk)) << int(vk);
    }
}

// A key name (French names, whatever the layout) is the key that types it in
// the active layout: the separator's key ";" types ";" under fr as under us,
// and with Shift what that key gives there.
TEST_F(Unattended, TypeSpecialPunctuationFollowsTheLayout) {
    // The character the ';' key gives with Shift: '.' under fr, ':' under us.
    const std::pair<const char*, QString> layouts[] = {{"fr", "."}, {"us", ":"}};
    for (const auto& [layout, shifted] : layouts) {
        SCOPED_TRACE(layout);
        const auto probe = probeUnder(layout, QStringLiteral("Sonde ponctuation ") + layout);
        ASSERT_TRUE(probe);
        // The rows press the ';' key, then Maj with it, so the probe should show ";." under fr and
        // ";:" under us.
        const Outcome out = run({"Type Special\t;", "Type Special\tMaj;;"}, false);
        ASSERT_TRUE(out.ended);
        EXPECT_EQ(out.status, 0) << out.errors.toStdString();
        EXPECT_TRUE(probe->waitForLine("text ;" + shifted)) << probe->lines().join('\n').toStdString();
    }
}

// "ScriptEval" rows: values into variables, Booleans as conditions, errors.
TEST_F(Unattended, ScriptEvaluation) {
    struct Case {
        const char* name;
        QStringList rows;
        // Each must equal some report line; the order among them is not checked.
        QStringList lines;  // report lines expected among the others
        QStringList absent;  // report lines that must not be there
    };
    // Appended to most cases, so a true Examine runs "juste" and skips "faux".
    const QStringList verdict = {"Commentaire\tjuste", "Commentaire\tfaux"};
    // 52 = 5 * 10 + 2 uses the whole values of xy and x. The true Boolean 1<2 runs "alors", skips
    // "sinon" and leaves R at 'garde'. k++ < 1, evaluated once, leaves k at 1; a second evaluation
    // would make it 2 and fail K=1.
    const Case cases[] = {
        {"x et xy", QStringList{"Variable\tx;2;Numerique;", "Variable\txy;5;Numerique;", "Variable\tR;;Alpha;",
                                "ScriptEval\tVBScript;R;xy * 10 + x", "Examine\tR;=;52;"} + verdict,
         {"Examine R;=;52;  R='52'", "Commentaire juste "}, {}},
        {"Math.max", QStringList{"Variable\tR;;Alpha;", "ScriptEval\tJScript;R;Math.max(3,7)*2", "Examine\tR;=;14;"} + verdict,
         {"Examine R;=;14;  R='14'", "Commentaire juste "}, {}},
        {"condition VBScript", QStringList{"Variable\tR;garde;Alpha;", "ScriptEval\tVBScript;R;1<2",
                                          "Commentaire\talors", "Commentaire\tsinon", "Examine\tR;=;garde;"} + verdict,
         {"Commentaire alors ", "Examine R;=;garde;  R='garde'", "Commentaire juste "}, {"Commentaire sinon "}},
        {"effet de bord une fois", QStringList{"Variable\tK;;Alpha;", "ScriptEval\tJScript;K;k = 0",
                                             "ScriptEval\tJScript;K;k++ < 1", "Commentaire\talors",
                                             "Commentaire\tsinon", "ScriptEval\tJScript;K;k", "Examine\tK;=;1;"} + verdict,
         {"Commentaire alors ", "Examine K;=;1;  K='1'", "Commentaire juste "}, {"Commentaire sinon "}},
        {"boucle sans fin", {"Variable\t[ERROR.ADAPTATOR];4;Numerique;", "Variable\tR;;Alpha;",
                             "ScriptEval\tJScript;R;while(true){}", "Commentaire\tsuite"},
         {"Le script ne s'est pas terminé en 5 s : il a été interrompu. code [0]", "Commentaire suite "}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer elapsed;
        elapsed.start();
        const Outcome out = run(c.rows);
        ASSERT_TRUE(out.ended);
        // Every case must finish within 20 s; the endless loop ends at the script's 5 s limit.
        EXPECT_LT(elapsed.elapsed(), 20000);
        EXPECT_EQ(out.status, 0) << out.errors.toStdString();
        for (const QString& line : c.lines) EXPECT_TRUE(out.report.contains(line)) << out.report.join('\n').toStdString();
        // A line of the branch that a true condition passes over must be missing.
        for (const QString& line : c.absent) EXPECT_FALSE(out.report.contains(line)) << line.toStdString();
    }
}

// A text with a quote and a backslash goes through a script unchanged, into a real window.
TEST_F(Unattended, ScriptTextIsTypedBackUnchanged) {
    const auto probe = probeUnder("us", "Sonde script");
    ASSERT_TRUE(probe);
    // The C++ literal gives T the text a"b\c. ScriptEval copies it into R through JScript, and
    // Type types R's value.
    const Outcome out = run({"Variable\tT;a\"b\\c;Alpha;", "Variable\tR;;Alpha;", "ScriptEval\tJScript;R;T", "Type\tR"});
    ASSERT_TRUE(out.ended);
    EXPECT_EQ(out.status, 0) << out.errors.toStdString();
    EXPECT_TRUE(probe->waitForLine("text a\"b\\c")) << probe->lines().join('\n').toStdString();
}

// "Trouve image" on the real screen: a client shows one picture twice.
TEST_F(Unattended, FindImageOnTheScreen) {
    newHome();
    // 40 by 30 random colours with alpha forced opaque. The fixed seed 16 yields the same picture
    // on every run.
    QImage picture(40, 30, QImage::Format_RGB32);
    QRandomGenerator random(16);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, 0xff000000u | (random.generate() & 0xffffffu));
    // BMP for the macro to search for; PPM for the Tk client that displays it.
    ASSERT_TRUE(picture.save(home->filePath("motif.bmp"), "BMP"));
    ASSERT_TRUE(picture.save(home->filePath("motif.ppm"), "PPM"));
    QImage firstColumn = picture;
    // Inverting the first column, kept opaque, makes every pixel of that column differ from the
    // shown picture.
    for (int y = 0; y < picture.height(); ++y) firstColumn.setPixel(0, y, ~picture.pixel(0, y) | 0xff000000u);
    ASSERT_TRUE(firstColumn.save(home->filePath("colonne.bmp"), "BMP"));

    // The Tk client shows motif.ppm twice and prints one line per copy.
    Probe client({PICTURE_CLIENT, home->filePath("motif.ppm"), "Images"}, "wish");
    ASSERT_TRUE(desktoptest::waitFor([&] { return client.lines().size() >= 2; }, 10000)) << "the pictures are not shown";
    QVector<QPoint> shown;
    // Fields 2 and 3 of each line, counted from 0, give the copy's x and y.
    for (const QString& line : client.lines()) shown << QPoint(line.section(' ', 2, 2).toInt(), line.section(' ', 3, 3).toInt());
    const QSize screen(desk().GetSystemMetrics(platform::SM_CXSCREEN), desk().GetSystemMetrics(platform::SM_CYSCREEN));
    // The search area covers the whole screen, from (0,0) over its width and height.
    const QString zone = QStringLiteral("0;0;%1;%2;0;0;0;0;").arg(screen.width()).arg(screen.height());
    // The report line of an Examine shows the variable's value; two rows follow it as it needs.
    auto examine = [](const char* name, const QString& value) {
        return QStringList{QStringLiteral("Examine\t%1;=;%2;").arg(name, value), "Commentaire\toui", "Commentaire\tnon"};
    };
    auto found = [&](const char* x, const char* y, QPoint at) {
        return examine(x, QString::number(at.x())) + examine(y, QString::number(at.y()));
    };
    const QPoint second = shown[1] + QPoint(1, 1);  // one more than the pixel's coordinates
    // Searches run in order: the second copy (N holds 2), a third copy that does not exist,
    // colonne.bmp, and a missing file. X is reset to 'x' before the last two, so no value left by
    // an earlier search can pass for a result.
    const QStringList rows =
        QStringList{"Variable\t[ERROR.ADAPTATOR];4;Numerique;", "Variable\tX;x;Alpha;", "Variable\tY;y;Alpha;",
                    "Variable\tN;2;Numerique;", "Trouve image\t" + home->filePath("motif.bmp") + ';' + zone + "X;Y;N"} +
        found("X", "Y", second) +
        QStringList{"Trouve image\t" + home->filePath("motif.bmp") + ';' + zone + "X;Y;3"} + found("X", "Y", {-1, -1}) +
        QStringList{"Variable\tX;x;Alpha;", "Trouve image\t" + home->filePath("colonne.bmp") + ';' + zone + "X;Y;1"} +
        found("X", "Y", {-1, -1}) +
        QStringList{"Variable\tX;x;Alpha;", "Trouve image\t" + home->filePath("absent.bmp") + ';' + zone + "X;Y;1"} +
        examine("X", "x") + QStringList{"Commentaire\tfin"};
    const Outcome out = runMacro(writeMacro(rows));
    ASSERT_TRUE(out.ended);
    EXPECT_EQ(out.status, 0) << out.errors.toStdString();
    // The missing file's message lands in the report, since [ERROR.ADAPTATOR] 4 lets the run
    // continue, and X stays 'x'.
    const QStringList expected = {
        QStringLiteral("Examine X;=;%1;  X='%1'").arg(second.x()), QStringLiteral("Examine Y;=;%1;  Y='%1'").arg(second.y()),
        "Examine X;=;-1;  X='-1'", "Examine Y;=;-1;  Y='-1'",
        "Trouve image : le fichier image « " + home->filePath("absent.bmp") + " » est introuvable.",
        "Examine X;=;x;  X='x'", "Commentaire fin "};
    for (const QString& line : expected) EXPECT_TRUE(out.report.contains(line)) << out.report.join('\n').toStdString();
    // Exactly two -1 lines: the missing third copy and colonne.bmp. The missing file never sets X
    // to -1.
    EXPECT_EQ(out.report.count("Examine X;=;-1;  X='-1'"), 2);  // the third occurrence, the other first column
}

}  // namespace
