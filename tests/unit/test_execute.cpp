// The "Execute" command on the fake desktop: programs, documents, addresses,
// sounds, the tools menu and sub-macros; the real launchers without a shell.
#include "core/MacroFileRecord.h"
#include "core/Settings.h"
#include "platform/FileTrust.h"
#include "tests/support/TestServices.h"
#include "tests/unit/RunTest.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>
#include <QTreeWidget>

namespace {

using Rows = QVector<QPair<QString, QString>>;

class Execute : public RunTest {
protected:
    // CheckBox3 turns the report on, so each test can read the report text through report().
    void SetUp() override {
        RunTest::SetUp();
        form->CheckBox3->click();  // the report
    }
    // No test may leave a sub-macro open: the level must be back to 0 and the list pointer null.
    void TearDown() override {
        RunTest::TearDown();
        EXPECT_EQ(RunState().SubMacroLevel, 0);
        EXPECT_EQ(RunState().SubMacroList, nullptr);
    }
    // The fake's call log and the shown messages are cleared before each run, so each assertion
    // sees only this run.
    void run(const Rows& rows) {
        fake().calls.clear();
        messages.shown.clear();
        RunTest::run(rows);
    }
    // Keeps only the launcher calls (StartProgram, OpenWithDesktop, PlaySound) from the fake's
    // log.
    QStringList launches() const {
        QStringList out = fake().calls;
        out.removeIf([](const QString& c) {
            return !c.startsWith("StartProgram") && !c.startsWith("OpenWithDesktop") && !c.startsWith("PlaySound");
        });
        return out;
    }
    QString path(const QString& name) const { return QDir(home.path()).filePath(name); }
    // Creates the file's folders, writes the contents and optionally adds owner-execute. A failed
    // open is reported without stopping the test. Returns the full path.
    QString file(const QString& name, const QByteArray& contents = "x", bool executable = false) {
        QDir().mkpath(QFileInfo(path(name)).path());
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
        if (executable) f.setPermissions(f.permissions() | QFile::ExeOwner);
        return f.fileName();
    }
    // Writes the rows one TMacroFileRecord after another, producing a macro file that Execute can
    // run.
    QString macro(const QString& name, const Rows& rows) {
        QByteArray bytes;
        for (const auto& [k, p] : rows) bytes += TMacroFileRecord{k, p}.toBytes();
        return file(name, bytes);
    }
    QString report() const { return reportDocument().toPlainText(); }
};

TEST_F(Execute, TargetsGoToTheirLauncher) {
    const QString prog = file("prog", "#!/bin/sh\n", true);
    const QString spaced = file("un dossier/prog", "#!/bin/sh\n", true);
    const QString doc = file("lettre.txt");
    const QString sound = file("son.wav");
    const QString loud = file("SON.WAV");
    const QString other = file("autre.mcr");
    struct Case {
        QString params;
        QString launch;
        bool waitSound = true;
    };
    // URL schemes are matched in any case. The second field is split into arguments, with quotes
    // grouping "b c" and $HOME passed as is. Only lowercase ".wav" plays as a sound, waiting when
    // WaitSnd is set. A ".mcr" file is opened by this application with "/edt".
    const std::vector<Case> cases = {
        {"http://exemple.org/;", "OpenWithDesktop http://exemple.org/"},
        {"HTTP://EXEMPLE.ORG/;", "OpenWithDesktop HTTP://EXEMPLE.ORG/"},
        {"mailto:a@exemple.org;", "OpenWithDesktop mailto:a@exemple.org"},
        {"https://exemple.org/;", "OpenWithDesktop https://exemple.org/"},
        {prog + ";", "StartProgram " + prog},
        {prog + ";-a \"b c\" $HOME;x;", "StartProgram " + prog + "|-a|b c|$HOME"},
        {prog + " un deux;ignoré;", "StartProgram " + prog + "|un|deux"},  // the target's own arguments win
        {"\"" + spaced + "\" trois;", "StartProgram " + spaced + "|trois"},
        {doc + ";", "OpenWithDesktop " + doc},
        {home.path() + ";", "OpenWithDesktop " + home.path()},
        {sound + ";", "PlaySound " + sound + " wait"},
        {sound + ";", "PlaySound " + sound, false},
        {loud + ";", "OpenWithDesktop " + loud},         // ".WAV" is no sound
        {sound + ";fort;", "OpenWithDesktop " + sound},  // a sound with parameters is a document
        {other + ";/edt;", "StartProgram " + QCoreApplication::applicationFilePath() + "|" + other + "|/edt"},
        {"touch /tmp/x; touch /tmp/y;", "StartProgram touch /tmp/x|touch|/tmp/y"},  // no such program, no shell
    };
    for (const Case& c : cases) {
        settings().WaitSnd = c.waitSound;
        run({{"Execute", c.params}});
        // Exactly one launch is expected per case, and none may end the run in error.
        EXPECT_EQ(launches(), QStringList{c.launch}) << c.params.toStdString();
        EXPECT_FALSE(RunState().RunEndedInError) << c.params.toStdString();
    }
}

TEST_F(Execute, VariablesGiveTargetAndParameters) {
    const QString prog = file("prog", "#!/bin/sh\n", true);
    // The target and the parameters are variable names, so the values of P and A are what gets
    // launched.
    run({{"Variable", "P;" + prog + ";Alpha;"}, {"Variable", "A;--vite;Alpha;"}, {"Execute", "P;A;"}});
    EXPECT_EQ(launches(), QStringList{"StartProgram " + prog + "|--vite"});
}

TEST_F(Execute, AFailedStartIsAnErrorThatStopsTheRun) {
    // The fake reports every launch as not found.
    fake().launchResult = platform::LAUNCH_NOT_FOUND;
    run({{"Execute", "/nulle/part/prog;"}, {"Variable", "APRES;1;Numerique;"}});
    const QString message = "Le fichier spécifié est introuvable. (/nulle/part/prog)";
    EXPECT_EQ(var("[ERROR]"), message);
    // The message goes to [ERROR], to the report and to a box. The run stops, so APRES is never
    // set.
    EXPECT_TRUE(report().contains(message));
    EXPECT_TRUE(RunState().RunEndedInError);
    EXPECT_EQ(var("APRES"), "?");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, message + " Arrêt de la macro inévitable. [Position 1]");
}

TEST_F(Execute, AMissingSoundIsReported) {
    fake().launchResult = platform::LAUNCH_NOT_FOUND;
    // [ERROR.ADAPTATOR] is set as in the tools-menu test below, and only the text left in [ERROR]
    // is checked.
    run({{"Variable", "[ERROR.ADAPTATOR];4;Numerique;"}, {"Execute", "/nulle/part.wav;"}});
    EXPECT_EQ(var("[ERROR]"), "Fichier introuvable (/nulle/part.wav).");
}

TEST_F(Execute, ToolsMenuEntries) {
    QStringList opened;
    testServices().onOpenDocument = [&](const QString& p, const QString&) {
        opened << p;
        return true;
    };
    const QString a = file("a.sh"), b = file("b.sh");
    QFile config(path("config.ini"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // [Outils] maps shortcut numbers 1 and 2 to files.
    config.write(QString("[Outils]\n1=%1\n2=%2\n").arg(a, b).toUtf8());
    config.close();
    LoadSettings();
    // LoadSettings reads config.ini again and resets these two settings, so they are cleared once
    // more.
    settings().GeneralActive = settings().CheckBeforeRun = false;
    run({{"Execute", "2;"}});
    EXPECT_EQ(opened, QStringList{b});
    // Shortcut 0 is below the two entries and 3 is above them. Both give the message naming the
    // number, and nothing more is opened.
    for (const char* n : {"0", "3"}) {
        run({{"Variable", "[ERROR.ADAPTATOR];4;Numerique;"}, {"Execute", QString(n) + ";"}});
        EXPECT_EQ(var("[ERROR]"), QString("N° de raccourci introuvable [%1] dans le menu \"Mes Outils\".").arg(n));
    }
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(Execute, SubMacroRunsInsideTheRunWithItsReportLines) {
    const QString sub = macro("sous.mcr", {{"Variable", "X;depuis la sous-macro;Alpha;"}, {"Commentaire", "x"}});
    run({{"Execute", sub + ";"}, {"Variable", "Y;après;Alpha;"}});
    EXPECT_EQ(var("X"), "depuis la sous-macro");
    EXPECT_EQ(var("Y"), "après");
    EXPECT_FALSE(RunState().RunEndedInError);
    const QString text = report();
    // The report marks entry at level 1 and exit at level 0, out of 14. The sub-macro's rows sit
    // between those lines, and the caller's next row comes after the exit.
    const qsizetype enter = text.indexOf("Entre dans une sous-macro (sous.mcr)[1/14].");
    const qsizetype leave = text.indexOf("Quitte la sous-macro (sous.mcr)[0/14].");
    ASSERT_GE(enter, 0) << text.toStdString();
    EXPECT_GT(text.indexOf("Variable X;depuis la sous-macro;Alpha;"), enter);
    EXPECT_GT(leave, text.indexOf("Variable X;depuis la sous-macro;Alpha;"));
    EXPECT_GT(text.indexOf("Variable Y;après;Alpha;"), leave);
    EXPECT_TRUE(launches().isEmpty());
}

TEST_F(Execute, QuitterEndsTheSubMacroOnlyAndInclusionsExpand) {
    // The Inclusion row brings in inclus.mcr's rows. Quitter in the sub-macro skips its last row
    // but not the caller's row B.
    const QString inc = macro("inclus.mcr", {{"Variable", "I;inclus;Alpha;"}});
    const QString sub =
        macro("sous.mcr",
              {{"Inclusion", inc}, {"Variable", "A;1;Numerique;"}, {"Quitter", ""}, {"Variable", "A;2;Numerique;"}});
    run({{"Execute", sub + ";"}, {"Variable", "B;3;Numerique;"}});
    EXPECT_EQ(var("I"), "inclus");
    EXPECT_EQ(var("A"), "1");
    EXPECT_EQ(var("B"), "3");
}

TEST_F(Execute, FifteenNestedSubMacrosGiveTheDepthMessage) {
    // Each level sets L<n> and then runs the next file, down to a sixteenth that does not exist.
    for (int level = 1; level <= 15; ++level)
        macro(QString("niveau%1.mcr").arg(level), {{"Variable", QString("L%1;%1;Numerique;").arg(level)},
                                                   {"Execute", path(QString("niveau%1.mcr").arg(level + 1)) + ";"}});
    run({{"Execute", path("niveau1.mcr") + ";"}, {"Variable", "FIN;1;Numerique;"}});
    // Levels 1 to 14 run, and the fifteenth is refused before its first row. The run stops, so FIN
    // is never set.
    EXPECT_EQ(var("L14"), "14");
    EXPECT_EQ(var("L15"), "?");
    EXPECT_EQ(var("FIN"), "?");
    EXPECT_TRUE(RunState().RunEndedInError);
    const QString message = "Niveau d'indentation de sous macro trop grand (Max 14).";
    EXPECT_EQ(var("[ERROR]"), message);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, message + " Arrêt de la macro inévitable. [Position 1.2]");
    EXPECT_TRUE(report().contains("Entre dans une sous-macro (niveau14.mcr)[14/14]."));
    // Refusing the fifteenth level still writes the exit lines as the levels unwind, down to level
    // 0.
    EXPECT_TRUE(report().contains("Quitte la sous-macro (niveau1.mcr)[0/14]."));
}

TEST_F(Execute, AMissingSubMacroIsReportedWithItsPosition) {
    const QString sub = macro("sous.mcr", {{"Commentaire", "x"}, {"Execute", "/nulle/part.mcr;"}});
    run({{"Execute", sub + ";"}});
    ASSERT_EQ(messages.shown.size(), 1);
    // Position 1.2 is main row 1, then row 2 of sous.mcr, where the missing file is named.
    EXPECT_EQ(messages.shown[0].text, "Fichier introuvable (/nulle/part.mcr). Arrêt de la macro. [Position 1.2]");
}

// A sub-macro too large to read says so, with the bound; the run goes on.
TEST_F(Execute, ASubMacroTooLargeToReadSaysSo) {
    const QString sub = path("grand.mcr");
    // The sparse file is 277 bytes over 64 MiB, just past the bound, and no disk space is spent on
    // it.
    WriteSparseFile(sub, (qint64(64) << 20) + 277);
    run({{"Execute", sub + ";"}, {"Variable", "APRES;1;Numerique;"}});
    EXPECT_EQ(messages.texts(),
              QStringList({"Impossible de lire le fichier " + sub + " : il est trop grand (plus de 64 Mio)."}));
    // The too-large sub-macro shows its message, yet the caller's next row still runs.
    EXPECT_EQ(var("APRES"), "1");
}

// The settings file of a sub-macro is read as it starts and again as it ends:
// its settings, separator included, stay in force for the caller's rows after
// it, whatever the sub-macro changed meanwhile.
TEST_F(Execute, ASubMacrosSettingsStayAfterItSeparatorIncluded) {
    const QString sub =
        macro("sous.mcr", {{"Variable", "X#dans la sous-macro#Alpha#"}, {"Variable", "[DELAY]#250#Numerique#"}});
    QFile ini(path("sous.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Control]\nCarSepParam=#\n[Delais]\nGeneral_time=40\nType_time=3\n");
    ini.close();
    // TypeTime is 7 only in memory. Reading sous.ini replaces it with 3.
    settings().TypeTime = "7";  // only in memory: the caller's own
    run({{"Execute", sub + ";"}, {"Variable", "Y#z#Alpha#"}});
    EXPECT_EQ(var("X"), "dans la sous-macro");
    EXPECT_EQ(var("Y"), "z");
    EXPECT_EQ(settings().Separator, "#");
    EXPECT_EQ(settings().TypeTime, "3");
    // GeneralTime is 40 although the sub-macro set [DELAY] to 250, because the ini file is read
    // again as the sub-macro ends.
    EXPECT_EQ(settings().GeneralTime, "40");
    EXPECT_FALSE(RunState().RunEndedInError);
}

// A sub-macro's settings file that the users of a group its owner shares may
// change is not read, and the run says so; its owner's private group may.
TEST_F(Execute, ASubMacrosSettingsFileASharedGroupMayChangeIsNotRead) {
    const QString sub = macro("sous.mcr", {{"Commentaire", "x"}});
    const QString ini = file("sous.ini", "[Delais]\nType_time=3\n");
    // The file is group-writable. The test changes only who the group's members are.
    ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                               QFile::WriteGroup | QFile::ReadOther));
    // The real account lookups are saved and put back at the end. The user "moi" has group id 0.
    const platform::Accounts system = platform::accounts();
    platform::accounts().user = [](unsigned) { return platform::Accounts::User{"moi", 0}; };
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "a shared group" : "a private group");
        platform::accounts().group = [shared](unsigned) {
            return platform::Accounts::Group{"moi", shared ? QStringList{"moi", "autre"} : QStringList{"moi"}};
        };
        settings().TypeTime = "7";
        ::testing::internal::CaptureStderr();
        run({{"Execute", sub + ";"}});
        const QString err = QString::fromStdString(::testing::internal::GetCapturedStderr());
        // With a shared group the file is not read: TypeTime stays 7 and stderr names the file.
        // With a private group it is read and nothing is written to stderr.
        EXPECT_EQ(settings().TypeTime, shared ? "7" : "3");
        EXPECT_EQ(err, shared ? "Orvanel : le fichier de paramètres « " + ini +
                                    " » peut être modifié par d'autres utilisateurs de son groupe : il n'est pas lu, "
                                    "les paramètres du programme sont utilisés.\n"
                              : "");
    }
    platform::accounts() = system;
}

TEST_F(Execute, ASubMacroWithoutIniKeepsTheCallersSettings) {
    const QString sub = macro("sous.mcr", {{"Variable", "X#v#Alpha#"}});
    settings().Separator = "#";
    // There is no sous.ini, so the caller's "#" separator stays in force inside the sub-macro and
    // after it.
    run({{"Execute", sub + "#"}, {"Variable", "Y#z#Alpha#"}});
    EXPECT_EQ(var("X"), "v");
    EXPECT_EQ(var("Y"), "z");
}

TEST_F(Execute, ASubMacroThatFailsTheCheckStopsTheRun) {
    // The unknown keyword on row 2 fails the sub-macro's check, so none of its rows run and the
    // caller's row 3 never runs.
    const QString sub = macro("sous.mcr", {{"Variable", "X;1;Numerique;"}, {"Inconnue", "x"}});
    run({{"Commentaire", "x"}, {"Execute", sub + ";"}, {"Variable", "Y;1;Numerique;"}});
    EXPECT_EQ(var("X"), "?");
    EXPECT_EQ(var("Y"), "?");
    EXPECT_TRUE(RunState().RunEndedInError);
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    ASSERT_GE(form->ListView2->topLevelItemCount(), 1);
    const QTreeWidgetItem* row = form->ListView2->topLevelItem(form->ListView2->topLevelItemCount() - 1);
    EXPECT_EQ(row->text(1), "Erreur");
    // The failing row is row 2 of the sub-macro called from main row 2. Either decimal mark is
    // accepted.
    EXPECT_TRUE(row->text(0) == "2.2" || row->text(0) == "2,2") << row->text(0).toStdString();
}

TEST_F(Execute, KindsComeFromTheListBeingRun) {
    // M is declared by the main macro only: inside the sub-macro it is a plain text.
    const QString sub = macro("sous.mcr", {{"Variable", "R;0;Numerique;"}, {"Fonction", "R;Texte;Longueur;M;"}});
    run({{"Variable", "M;quatre;Alpha;"},
         {"Execute", sub + ";"},
         {"Variable", "S;0;Numerique;"},
         {"Fonction", "S;Texte;Longueur;M;"}});
    // Inside the sub-macro M is the literal "M", length 1. In the main macro it holds "quatre",
    // length 6.
    EXPECT_EQ(var("R"), "1");
    EXPECT_EQ(var("S"), "6");
}

// The real launchers: arguments are never read by a shell.
TEST_F(Execute, RealStartsPassArgumentsAsTheyAre) {
    // Calling Platform:: explicitly runs the base launchers, not the fake's overrides.
    platform::Platform& real = fake();
    const QString out = path("sortie.txt");
    // The script writes each argument it gets on a line of its own.
    const QString prog =
        file("ecrit", QString("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1'\n").arg(out).toUtf8(), true);
    EXPECT_EQ(real.Platform::StartProgram(prog, {"a;b", "$HOME", "c d"}), platform::LAUNCH_OK);
    QFile result(out);
    // Polls for at most 250 × 20 ms, 5 s, while the started program writes its output.
    for (int i = 0; i < 250 && !(result.exists() && result.size() > 0); ++i) QThread::msleep(20);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), "a;b\n$HOME\nc d\n");

    const QString x = path("x"), y = path("y");
    // The whole command text is taken as one program name, which does not exist.
    EXPECT_EQ(real.Platform::StartProgram("touch " + x + "; touch " + y, {}), platform::LAUNCH_NOT_FOUND);
    EXPECT_EQ(real.Platform::StartProgram(path("absent"), {}), platform::LAUNCH_NOT_FOUND);
    // A file that is not executable is refused with LAUNCH_DENIED, not reported as not found.
    EXPECT_EQ(real.Platform::StartProgram(file("texte.txt"), {}), platform::LAUNCH_DENIED);
    EXPECT_EQ(real.Platform::PlaySound(path("absent.wav")), platform::LAUNCH_NOT_FOUND);
    // The pause gives any started process time to act before the test checks that x and y were
    // never created.
    QThread::msleep(100);
    EXPECT_FALSE(QFile::exists(x));
    EXPECT_FALSE(QFile::exists(y));
}

}  // namespace
