// Nothing lost when the program ends without being asked to: the recovery
// copy of a changed macro and its offer at the next start, the report of a
// fatal signal read back by the crash mode, and the program itself killed
// by one.
#include "core/FatalSignal.h"
#include "core/MacroFile.h"
#include "core/MacroFileRecord.h"
#include "core/MapFile.h"
#include "core/RowEditing.h"
#include "core/Rtf.h"
#include "platform/ProgramFolder.h"
#include "tests/support/TestServices.h"
#include "tests/support/TestSupport.h"
#include "ui/CrashViewer.h"
#include "ui/FileDialog.h"
#include "ui/MacroList.h"
#include "ui/Recovery.h"
#include "ui/Unit1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>

namespace {

class Recovery : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        StartRecoveryCopies(*form);
    }
    void TearDown() override {
        RemoveRecoveryCopy();
        MainWindowTest::TearDown();
    }
    QString path(const QString& name) const { return QDir(home.path()).filePath(name); }
    // The macro saved as name with those rows, open in the editor.
    QString saved(const QString& name, const QVector<QPair<QString, QString>>& rows) {
        setRows(rows);
        form->SaveDialog1->FileName = path(name);
        form->Enregistrer1Click();
        return path(name);
    }
    // The rows of a macro file.
    static QStringList rowsOf(const QString& file) {
        TMacroFileData data;
        QStringList out;
        if (!data.load(file, nullptr)) return {"(illisible)"};
        for (int i = 0; i < data.count(); ++i) {
            const TMacroFileRecord r = data.record(i, false);
            out << r.keyword + u'|' + r.params;
        }
        return out;
    }
};

TEST_F(Recovery, ACopyFollowsTheChangesUntilTheSave) {
    const QString macro = saved("m.mcr", {{"Variable", "A;1;Numerique;"}});
    const QString copy = macro + "~";
    WriteRecoveryCopy();
    EXPECT_FALSE(QFile::exists(copy)) << "unchanged: no copy";

    form->Add_commande(form->ListView1, {"Commentaire", "ajouté"});
    WriteRecoveryCopy();
    EXPECT_EQ(rowsOf(copy), QStringList({"Variable|A;1;Numerique;", "Commentaire|ajouté"}));
    form->Enregistrer1Click();
    WriteRecoveryCopy();
    EXPECT_FALSE(QFile::exists(copy)) << "saved: the copy is gone";

    // A macro never saved has its copy in the program folder.
    form->Nouveau1Click();
    setRows({{"Commentaire", "neuf"}});
    WriteRecoveryCopy();
    const QString newCopy = platform::programFile("Nouvelle macro.mcr~");
    EXPECT_EQ(rowsOf(newCopy), QStringList({"Commentaire|neuf"}));
    RemoveRecoveryCopy();
    EXPECT_FALSE(QFile::exists(newCopy));
}

// The copy's name is the program's choice: a link planted there is replaced,
// what it names left byte for byte.
TEST_F(Recovery, ALinkPlantedAtTheCopyIsNeverWrittenThrough) {
    const QString macro = saved("m.mcr", {{"Variable", "A;1;Numerique;"}});
    const QString victim = path("autre.txt");
    ASSERT_TRUE(QFile::link(victim, macro + "~"));
    for (const QByteArray& before : {QByteArray(), QByteArray("à garder\n")}) {
        if (!before.isEmpty()) WriteBytes(victim, before);
        form->Add_commande(form->ListView1, {"Commentaire", "ajouté"});
        WriteRecoveryCopy();
        EXPECT_EQ(QFileInfo::exists(victim), !before.isEmpty());
        EXPECT_EQ(ReadBytes(victim), before);
        EXPECT_FALSE(QFileInfo(macro + "~").isSymLink());
        EXPECT_EQ(rowsOf(macro + "~").value(0), "Variable|A;1;Numerique;");
        RemoveRecoveryCopy();
        ASSERT_TRUE(QFile::link(victim, macro + "~"));
    }
    RemoveRecoveryCopy();
}

// A copy shows no one more than its macro: it takes the macro's permissions;
// one in the program folder is its owner's only.
TEST_F(Recovery, TheCopyTakesTheMacrosPermissions) {
    for (const mode_t mode : {0600, 0640, 0644}) {
        SCOPED_TRACE(mode);
        const QString macro = saved("m.mcr", {{"Variable", "A;1;Numerique;"}});
        ASSERT_EQ(::chmod(QFile::encodeName(macro).constData(), mode), 0);
        form->Add_commande(form->ListView1, {"Commentaire", "ajouté"});
        WriteRecoveryCopy();
        EXPECT_EQ(QFileInfo(macro + "~").permissions(), QFileInfo(macro).permissions());
        RemoveRecoveryCopy();
    }
    form->Nouveau1Click();
    setRows({{"Commentaire", "neuf"}});
    WriteRecoveryCopy();
    EXPECT_EQ(QFileInfo(platform::programFile("Nouvelle macro.mcr~")).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(Recovery, TheNextStartOffersTheCopy) {
    for (int answer : {int(mrYes), int(mrNo)}) {
        SCOPED_TRACE(answer == mrYes ? "Oui" : "Non");
        const QString macro = saved("m.mcr", {{"Variable", "A;1;Numerique;"}});
        form->Add_commande(form->ListView1, {"Commentaire", "perdu ?"});
        WriteRecoveryCopy();
        // The next start: the editor on a new macro, the copy left.
        messages.answer = mrNo;
        form->Nouveau1Click();
        ASSERT_TRUE(QFile::exists(macro + "~"));
        // Its time in the interface's own words, whatever the number locale.
        const QString when = QFileInfo(macro + "~").lastModified().toString("dd/MM/yy 'à' HH:mm:ss");
        messages.shown.clear();
        messages.answer = answer;
        OfferRecoveryCopies();
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(
            messages.shown[0].text.contains("copie de récupération de « m.mcr » a été enregistrée le " + when))
            << messages.shown[0].text.toStdString();
        EXPECT_FALSE(QFile::exists(macro + "~") && answer == mrNo) << "declined: gone";
        if (answer == mrYes) {
            EXPECT_EQ(rowTexts(), QStringList({"Variable|A;1;Numerique;", "Commentaire|perdu ?"}));
            EXPECT_EQ(form->StatusPanel[0]->text(), macro);
            EXPECT_TRUE(form->MacroChange()) << "changed, to be saved";
        } else {
            EXPECT_TRUE(rowTexts().isEmpty());
        }
        RemoveRecoveryCopy();
        messages.answer = mrNo;
        form->Nouveau1Click();
    }
}

// The map of the program names the frames of a report; addresses of the
// libraries are left unnamed.
TEST(CrashReportLines, NameTheCrashedProgramsFunctions) {
    const QString map = QCoreApplication::applicationDirPath() + "/../bin/orvanel.map";
    QFile f(map);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << "no program map: the build writes it";
    const QRegularExpressionMatch stop =
        QRegularExpression(" 0001:([0-9A-F]{8})       TRunner::Stop1Click\\(\\)\n").match(QString::fromUtf8(f.readAll()));
    ASSERT_TRUE(stop.hasMatch());
    ASSERT_TRUE(uDebugEx::LoadMapFile(map));
    const quint64 base = 0x555500000000, at = base + 0x1000 + stop.captured(1).toULongLong(nullptr, 16) + 4;
    const QString log = QStringLiteral("Signal : 11\nCode : 1\nAdresse : 0000000000000010\nInstruction : %1\n"
                                       "Base : %2\nFin : 0000555600000000\nHeure : 0\nRun : True 5 1 3\nEdited : False\n"
                                       "Macro : /tmp/m.mcr\nPile : %1 00007F0000001234\n")
                            .arg(at, 16, 16, QChar(u'0'))
                            .arg(base, 16, 16, QChar(u'0'));
    const QStringList lines = CrashReportLines(log.toUtf8());
    uDebugEx::FreeMapFile();
    ASSERT_GE(lines.size(), 16);
    EXPECT_EQ(lines[0], "Class :SIGSEGV");
    const QString address = QString::number(at, 16).toUpper();
    EXPECT_TRUE(lines[9].startsWith("Line Nr :")) << lines[9].toStdString();
    EXPECT_EQ(lines.mid(4, 13), QStringList({"Message :SIGSEGV (11) à l'adresse 0x00000010.",
                                             "Addr exception : 0x" + address, "Class :SIGSEGV", "File :Runner",
                                             "Procedure :TRunner::Stop1Click()", lines[9], "Run :True (5.3)",
                                             "Edited :False", "Commande:", "Params:", "", "***** VarUse *****",
                                             "Macro :/tmp/m.mcr"}));
    EXPECT_EQ(lines.mid(lines.size() - 3),
              QStringList({"***** Pile d'appels *****",
                           QStringLiteral("0x%1 Runner TRunner::Stop1Click() %2").arg(address, lines[9].mid(9)),
                           "0x7F0000001234"}));
}

// A map of the public symbols alone (a build without line tables) still
// names the procedure and each frame of the program: the nearest symbol at
// or below it; the file and the line stay empty.
TEST(CrashReportLines, NameFramesFromThePublicSymbolsAlone) {
    QTemporaryDir dir;
    WriteBytes(dir.filePath("p.map"), "\n  Address         Publics by Value\n\n"
                                      " 0001:00000010       ProcA\n"
                                      " 0001:00000120       TForm1::ProcB(int, bool)\n");
    uDebugEx::LoadMapFile(dir.filePath("p.map"));
    const QStringList lines = CrashReportLines("Signal : 11\nCode : 1\nAdresse : 0\nInstruction : 0000555500001130\n"
                                               "Base : 0000555500000000\nFin : 0000555500002000\nHeure : 0\n"
                                               "Pile : 0000555500001130 0000555500001020 00007F0000001234 "
                                               "0000555500001005 0000555500002000\n");
    uDebugEx::FreeMapFile();
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines.mid(7, 3), QStringList({"File :", "Procedure :TForm1::ProcB(int, bool)", "Line Nr :"}));
    EXPECT_EQ(lines.mid(lines.size() - 5),
              QStringList({"0x555500001130 TForm1::ProcB(int, bool)", "0x555500001020 ProcA", "0x7F0000001234",
                           "0x555500001005", "0x555500002000"}));  // a library's, before the first symbol, past the code
}

// The crash mode's process showing that report, 0 when none starts.
qint64 viewerOf(const QString& log) {
    for (int tries = 0; tries < 200; ++tries, QThread::msleep(100))
        for (const QString& pid : QDir("/proc").entryList(QDir::Dirs))
            if (ReadBytes("/proc/" + pid + "/cmdline").endsWith(QByteArray("/crash\0", 7) + log.toUtf8() + '\0'))
                return pid.toLongLong();
    return 0;
}

// The program in a program folder of its own (with that settings file), on
// the offscreen platform.
struct Program {
    explicit Program(const QStringList& args = {}, const QByteArray& config = {}) {
        if (!config.isEmpty()) WriteBytes(file(home, "config.ini"), config);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ORVANEL_HOME", home.path());
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationDirPath() + "/../bin/orvanel", args);
    }
    ~Program() {
        process.kill();
        process.waitForFinished();
    }
    static QString file(const QTemporaryDir& dir, const QString& name) { return QDir(dir.path()).filePath(name); }
    QString log() const { return file(home, "crash.log"); }
    // Waits until the program's start-up is over, however slow (a sanitizer's
    // build, a loaded machine): its processor time stops growing for half a
    // second. False when it ended meanwhile.
    bool waitUntilIdle() {
        const QString stat = QStringLiteral("/proc/%1/stat").arg(process.processId());
        auto used = [&stat] {  // user and system time, fields 14 and 15 after the command's ")"
            const QByteArray text = ReadBytes(stat);
            const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
            return f.size() > 12 ? f[11].toLongLong() + f[12].toLongLong() : -1;
        };
        for (qint64 last = -2, now = used(); now != last; last = now, now = used())
            if (now < 0 || process.waitForFinished(500)) return false;
        return true;
    }
    QTemporaryDir home;
    QProcess process;
};

// "kill -SEGV" or "kill -ABRT" on the editor: the report of the program
// folder names the signal and the open macro, and the crash mode shows it.
TEST(FatalSignal, TheEditorKilledLeavesItsReportAndShowsIt) {
    for (int signal : {SIGSEGV, SIGABRT}) {
        SCOPED_TRACE(signal);
        Program editor;
        ASSERT_TRUE(editor.process.waitForStarted());
        ASSERT_TRUE(editor.waitUntilIdle()) << "the editor waits for its user";
        ::kill(pid_t(editor.process.processId()), signal);
        ASSERT_TRUE(editor.process.waitForFinished(5000));
        EXPECT_EQ(editor.process.exitStatus(), QProcess::CrashExit) << "it ends with the signal";
        const QString log = QString::fromUtf8(ReadBytes(editor.log()));
        EXPECT_TRUE(log.startsWith(QStringLiteral("Signal : %1\nCode : 0\n").arg(signal))) << log.toStdString();
        EXPECT_TRUE(log.contains("\nMacro : Nouvelle macro\n")) << log.toStdString();
        EXPECT_TRUE(QRegularExpression("\nPile : [0-9A-F]{16}( [0-9A-F]{16})+\n").match(log).hasMatch())
            << log.toStdString();
        // The crash mode is a program of its own, showing the report.
        const qint64 viewer = viewerOf(editor.log());
        ASSERT_NE(viewer, 0) << "no crash viewer started: " << editor.process.readAllStandardError().toStdString();
        ::kill(pid_t(viewer), SIGTERM);
    }
}

// "kill -SEGV" during a command-line run: the report names the row being
// run and the variables it uses, with their values.
TEST(FatalSignal, AReportDuringARunNamesTheRow) {
    QTemporaryDir folder;
    const QString started = Program::file(folder, "started.txt");  // written by the row before the pause
    QByteArray macro;
    for (const auto& [k, p] : QVector<QPair<QString, QString>>{{"Variable", "N;20;Numerique;"},
                                                              {"Ecrire", started + ";oui;1;"},
                                                              {"Pause", "N;Sec;"},
                                                              {"Quitter", ""}})
        macro += TMacroFileRecord{k, p}.toBytes();
    WriteBytes(Program::file(folder, "m.mcr"), macro);
    Program run({Program::file(folder, "m.mcr")});
    ASSERT_TRUE(run.process.waitForStarted());
    // However slow the start (a sanitizer's build, a loaded machine), the run is in its pause.
    while (!QFile::exists(started)) ASSERT_FALSE(run.process.waitForFinished(50)) << "the run pauses";
    ASSERT_FALSE(run.process.waitForFinished(300)) << "the run pauses";  // past the row that wrote it
    ::kill(pid_t(run.process.processId()), SIGSEGV);
    ASSERT_TRUE(run.process.waitForFinished(5000));
    const qint64 viewer = viewerOf(run.log());
    if (viewer) ::kill(pid_t(viewer), SIGTERM);
    const QStringList lines = CrashReportLines(ReadBytes(run.log()));
    const qsizetype at = lines.indexOf("Run :True (3)");
    ASSERT_GE(at, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(at + 2, 5), QStringList({"Commande:Pause", "Params:N;Sec;", "", "***** VarUse *****",
                                                 "N:'20'[Numerique]"}))
        << lines.join('\n').toStdString();
}

// "kill -SEGV" while a plug-in runs a row: the crash is this program's, in
// the plug-in's call, and the report names the plug-in's library as its module.
TEST(FatalSignal, AReportDuringAPluginsRowNamesItsLibrary) {
    QTemporaryDir folder;
    const QString started = Program::file(folder, "started.txt");  // written by the plug-in in its row
    WriteBytes(Program::file(folder, "m.mcr"), TMacroFileRecord{"Sonde", "hang " + started}.toBytes());
    Program run({Program::file(folder, "m.mcr")}, "[DynOrder]\n1=" SONDE_PLUGIN "\n");
    ASSERT_TRUE(run.process.waitForStarted());
    while (!QFile::exists(started)) ASSERT_FALSE(run.process.waitForFinished(50)) << "the plug-in's row hangs";
    ::kill(pid_t(run.process.processId()), SIGSEGV);
    ASSERT_TRUE(run.process.waitForFinished(5000));
    const qint64 viewer = viewerOf(run.log());
    if (viewer) ::kill(pid_t(viewer), SIGTERM);
    const QStringList lines = CrashReportLines(ReadBytes(run.log()));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[3], "Module :" SONDE_PLUGIN) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Commande:Sonde")) << lines.join('\n').toStdString();
}

// SIGHUP (the terminal closed, the session ended) ends the program as
// SIGTERM does, with status 1: a run from the command line stops with its
// report written, the editor leaves the recovery copy of its changed macro.
TEST(HangUp, EndsTheProgramAsTerminationDoes) {
    QTemporaryDir folder;
    const QString started = Program::file(folder, "started.txt");  // written by the row before the loop
    QByteArray looping;
    for (const auto& [k, p] : QVector<QPair<QString, QString>>{{"Variable", "N;0;Numerique;"},
                                                              {"Variable", "P;1;Numerique;"},
                                                              {"Ecrire", started + ";oui;1;"},
                                                              {"Label", "boucle"},
                                                              {"Calcul", "N;+;1;"},
                                                              {"Pause", "P;Sec;"},
                                                              {"Goto", "boucle"}})
        looping += TMacroFileRecord{k, p}.toBytes();
    WriteBytes(Program::file(folder, "boucle.mcr"), looping);
    const QByteArray edited = TMacroFileRecord{"Commentaire", "à garder"}.toBytes();
    WriteBytes(Program::file(folder, "edition.mcr"), edited);
    auto endsOnHangUp = [](Program& program) {
        ::kill(pid_t(program.process.processId()), SIGHUP);
        ASSERT_TRUE(program.process.waitForFinished(10000));
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit) << "not ended by the signal itself";
        EXPECT_EQ(program.process.exitCode(), 1);
    };
    {
        SCOPED_TRACE("a run from the command line");
        Program run({Program::file(folder, "boucle.mcr")}, "[Control]\nRapport=True\n");
        ASSERT_TRUE(run.process.waitForStarted());
        while (!QFile::exists(started)) ASSERT_FALSE(run.process.waitForFinished(50)) << "the run loops";
        endsOnHangUp(run);
        QTextDocument report;
        QTextCursor at(&report);
        rtf::insert(at, ReadBytes(Program::file(run.home, "rapport000001.doc")));
        EXPECT_TRUE(report.toPlainText().contains("Ecrire " + started)) << report.toPlainText().toStdString();
    }
    {
        SCOPED_TRACE("the editor");
        Program editor({Program::file(folder, "edition.mcr"), "/edt"});
        ASSERT_TRUE(editor.process.waitForStarted());
        ASSERT_TRUE(editor.waitUntilIdle()) << "the editor waits for its user";
        QFile::remove(Program::file(folder, "edition.mcr"));  // the list now differs from its file
        endsOnHangUp(editor);
        EXPECT_EQ(ReadBytes(Program::file(folder, "edition.mcr~")), edited);
    }
}

// abort(), std::terminate, qFatal and the C library's heap checks end as a
// fatal signal does: the report written afresh (what the program knew of
// the cause in it), never through a link planted at its name.
class FatalEnd : public MainWindowTest {};

// How a child of this process ended that installed the handler (with a
// crash mode that shows nothing), then did `end`.
int endedChild(const std::function<void()>& end) {
    const pid_t child = ::fork();
    if (child == 0) {
        InstallFatalSignalHandler("/bin/true");
        end();
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child ? status : -1;
}

TEST_F(FatalEnd, EveryWayOfAbortingLeavesTheReport) {
    struct Case {
        const char* name;
        void (*end)();
        QString reason;  // the report's message, when the program knows it
    };
    const std::vector<Case> cases = {
        {"abort", [] { std::abort(); }, ""},
        {"terminate", [] { std::thread([] { throw std::runtime_error("panne"); }).join(); },
         "Orvanel : erreur fatale (std::runtime_error : panne) à 0x"},
        {"qFatal", [] { qFatal("panne de Qt"); }, "panne de Qt"},
#if !HEAP_CHECKED_BY_SANITIZER
        {"heap check", [] {
             void* volatile block = std::malloc(32);
             std::free(block);
             std::free(block);
         }, ""},
#endif
    };
    const QString log = CrashLogPath(), target = QDir(home.path()).filePath("cible.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(target, "intact");
        QFile::remove(log);
        ASSERT_TRUE(QFile::link(target, log));
        const int status = endedChild(c.end);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << "ended by SIGABRT: " << status;
        EXPECT_EQ(ReadBytes(target), "intact");
        EXPECT_FALSE(QFileInfo(log).isSymLink());
        const QByteArray bytes = ReadBytes(log);
        EXPECT_TRUE(bytes.startsWith("Signal : 6\n")) << bytes.toStdString();
        const QStringList lines = CrashReportLines(bytes);
        ASSERT_GE(lines.size(), 5);
        EXPECT_EQ(lines[0], "Class :SIGABRT");
        const QString message = c.reason.isEmpty() ? "Message :SIGABRT (6) envoyé au programme." : "Message :" + c.reason;
        EXPECT_TRUE(lines[4].startsWith(message)) << lines[4].toStdString();
    }
}

// A fatal signal while a dialog modifies a row: the report names the row
// selected, wherever the list's changes have moved it, as the in-process
// report does.
TEST_F(FatalEnd, TheReportNamesTheRowBeingEdited) {
    struct Case {
        const char* name;
        bool modifying;
        std::function<void()> select;
        QString line;
    };
    TListView* list = form->ListView1;
    const std::vector<Case> cases = {
        {"row 2", true, [list] { list->setSelected(1, true); }, "Edited :True (2)"},
        {"a row added above it", true,
         [list] {
             list->setSelected(1, true);
             list->insert(0, {"Commentaire", "au-dessus"});
         },
         "Edited :True (3)"},
        {"the row above it deleted", true,
         [list] {
             list->setSelected(2, true);
             list->remove(0);
         },
         "Edited :True (2)"},
        {"rows 2 and 3", true, [list] {
             list->setSelected(2, true);
             list->setSelected(1, true);
         }, "Edited :True (2)"},
        {"none selected", true, [] {}, "Edited :True"},
        {"a row being added", false, [list] { list->setSelected(1, true); }, "Edited :False"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRows({{"Commentaire", "a"}, {"Commentaire", "b"}, {"Commentaire", "c"}});
        c.select();
        QFile::remove(CrashLogPath());
        const int status = endedChild([&c] {
            RowEditing().modifying = c.modifying;
            ::raise(SIGSEGV);
        });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "ended by SIGSEGV: " << status;
        const QStringList lines = CrashReportLines(ReadBytes(CrashLogPath()));
        EXPECT_TRUE(lines.contains(c.line)) << lines.join('\n').toStdString();
    }
}

}  // namespace
