// The program itself started with a command line: the built "orvanel" in a
// private program folder, on the offscreen platform.
#include "core/MacroFileRecord.h"
#include "platform/IniFile.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WatchedFifo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>
#include <memory>
#include <vector>

namespace {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QFileInfo(program()).isExecutable()) << program().toStdString();
    }
    static QString program() { return QCoreApplication::applicationDirPath() + "/../bin/orvanel"; }
    QString file(const QString& name) const { return QDir(home.path()).filePath(name); }
    void writeMacro(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(TMacroFileRecord{"Commentaire", "bonjour"}.toBytes());
    }
    // The program's: offscreen, with the private program folder; an export
    // packs a small stand-in for the program.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ORVANEL_HOME", home.path());
        env.insert("ORVANEL_EXPORTED_PROGRAM", STAND_IN);
        return env;
    }
    // Starts the program; true when it ended within the time given.
    bool run(const QStringList& args, int ms = 60000, const QString& which = program()) {
        process.setProcessEnvironment(environment());
        process.start(which, args);
        EXPECT_TRUE(process.waitForStarted());
        return process.waitForFinished(ms);
    }
    void TearDown() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    QTemporaryDir home;
    QProcess process;
};

// A macro that cannot be run ends the program at once, with a French message
// that says why: missing, no regular file (never opened), too large to read.
TEST_F(ProgramTest, AMacroThatCannotBeOpenedEndsAtOnceWithAFrenchMessage) {
    WatchedFifo fifo(file("tube.mcr"));
    ASSERT_TRUE(fifo.ready());
    ASSERT_TRUE(QDir().mkpath(file("dossier.mcr")));
    WriteSparseFile(file("grand.mcr"), (qint64(64) << 20) + 277);
    const struct {
        const char* name;
        QString said;
    } cases[] = {
        {"absent.mcr", "le fichier de macro « %1 » est introuvable."},
        {"tube.mcr", "le fichier de macro « %1 » n'est pas un fichier ordinaire mais un tube (FIFO)."},
        {"dossier.mcr", "le fichier de macro « %1 » n'est pas un fichier ordinaire mais un dossier."},
        {"grand.mcr", "Impossible de lire le fichier %1 : il est trop grand (plus de 64 Mio)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(run({file(c.name)}));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 2);
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_TRUE(err.contains("Orvanel : " + c.said.arg(file(c.name)))) << err.toStdString();
    }
    EXPECT_FALSE(fifo.opened());
}

TEST_F(ProgramTest, AMacroRunWithoutTheEditorEndsAndKeepsNoPositions) {
    QDir(home.path()).mkdir("mes macros");
    writeMacro(file("mes macros/ma macro.mcr"));
    // Given whole, and split at its blanks as an unquoted command line gives it.
    for (const QStringList& args : {QStringList{file("mes macros/ma macro.mcr")},
                                    QStringList{file("mes"), "macros/ma", "macro.mcr"}}) {
        ASSERT_TRUE(run(args)) << args.join(' ').toStdString();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        EXPECT_FALSE(platform::IniFile(file("config.ini")).SectionExists("Form1"));
    }
}

// A FIFO in the program folder, at the settings file or at the language
// file, is never opened: the run goes on without what it would have said.
TEST_F(ProgramTest, AFifoInTheProgramFolderIsNotOpened) {
    writeMacro(file("m.mcr"));
    for (const char* name : {"config.ini", "English.lng"}) {
        SCOPED_TRACE(name);
        for (const char* old : {"config.ini", "English.lng"}) QFile::remove(file(old));
        if (QLatin1String(name) != "config.ini")
            platform::IniFile(file("config.ini")).WriteString("Langage", "Lng", "English");
        WatchedFifo fifo(file(name));
        ASSERT_TRUE(fifo.ready());
        ASSERT_TRUE(run({file("m.mcr")})) << "the run ends";
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        EXPECT_FALSE(fifo.opened());
    }
}

TEST_F(ProgramTest, TheEditorStaysOpen) {
    writeMacro(file("m.mcr"));
    // A missing macro for the editor opens it on a new macro.
    for (const QStringList& args : {QStringList{}, QStringList{file("m.mcr"), "/edt"}, QStringList{file("absent.mcr"), "/edt"}}) {
        EXPECT_FALSE(run(args, 1500)) << "ended with " << process.exitCode() << ": "
                                      << process.readAllStandardError().toStdString();
        process.kill();
        process.waitForFinished();
    }
}

// The update check comes before a run from the command line. A server that
// takes the request and never answers holds the run no longer than the
// check's bound; SIGTERM meanwhile ends the program at once, with status 1
// and nothing run.
TEST_F(ProgramTest, TheUpdateCheckBeforeARunEndsOnSigtermAndAsksNobody) {
    QTcpServer server;  // connections wait in its queue, answered only where a case says so
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString done = file("fait.txt");
    WriteBytes(file("m.mcr"), TMacroFileRecord{"Ecrire", done + ";fait;1;"}.toBytes());
    struct Case {
        const char* name;
        bool signal;
        QByteArray news;  // the update file served, none: no answer
        int status;
        bool ran;
    };
    for (const Case c : {Case{"SIGTERM", true, {}, 1, false}, Case{"no answer", false, {}, 0, true},
                         Case{"a newer release", false, "Nouveau\r\n", 0, true}}) {
        SCOPED_TRACE(c.name);
        WriteBytes(file("config.ini"), "[MAJ]\r\nRun=True\r\nFrequence=Une fois par semaine\r\nDateVerif=01/01/20\r\n");
        QProcessEnvironment env = environment();
        env.insert("ORVANEL_UPDATE_URL", "http://127.0.0.1:" + QString::number(server.serverPort()));
        process.setProcessEnvironment(env);
        process.start(program(), {file("m.mcr")});
        ASSERT_TRUE(server.waitForNewConnection(20000)) << "the check asks the server";
        QTcpSocket* peer = server.nextPendingConnection();  // kept open
        ASSERT_TRUE(peer);
        if (!c.news.isEmpty()) {
            while (!peer->readAll().contains("\r\n\r\n")) ASSERT_TRUE(peer->waitForReadyRead(20000));
            peer->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(c.news.size()) +
                        "\r\nConnection: close\r\n\r\n" + c.news);
            peer->waitForBytesWritten(20000);
        }
        if (c.signal) {
            ::kill(pid_t(process.processId()), SIGTERM);
            ASSERT_TRUE(process.waitForFinished(4000)) << "ended by the signal, not by its deadline";
        } else {
            ASSERT_TRUE(process.waitForFinished(60000)) << "a question holds the run";
        }
        const QByteArray errors = process.readAllStandardError();
        EXPECT_EQ(process.exitCode(), c.status) << errors.toStdString();
        EXPECT_FALSE(errors.contains("arrêt forcé")) << errors.toStdString();
        // Nobody is at the screen: the program's own question takes its default answer.
        EXPECT_EQ(errors.contains("Une version plus recente de Orvanel existe. Voulez vous la télécharger ? [réponse : Non]"),
                  !c.news.isEmpty())
            << errors.toStdString();
        EXPECT_EQ(QFile::exists(done), c.ran);
        QFile::remove(done);
        delete peer;
    }
}

// "/fromExport" with a program folder moved by ORVANEL_HOME that holds no
// stub: the stub beside the program serves. A copy of the program in a
// folder without one finds none: it says in French where it looked and ends
// at once, with status 1, before anything is packed.
TEST_F(ProgramTest, AnExportTakesTheStubBesideTheProgramOrSaysWhereItLooked) {
    writeMacro(file("m.mcr"));
    ASSERT_FALSE(QFile::exists(file("DivOV.exe")));
    ASSERT_TRUE(run({file("m.mcr"), "/fromExport"}));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo(file("m.exe")).isExecutable());
    ASSERT_TRUE(QFile::remove(file("m.exe")));

    QTemporaryDir alone;
    const QString copy = alone.filePath("orvanel");
    ASSERT_TRUE(::link(QFile::encodeName(program()).constData(), QFile::encodeName(copy).constData()) == 0 ||
                QFile::copy(program(), copy));
    ASSERT_TRUE(run({file("m.mcr"), "/fromExport"}, 60000, copy));
    EXPECT_EQ(process.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_TRUE(err.contains("Orvanel : Le programme « DivOV.exe » est introuvable (cherché dans « " + home.path() +
                             " » puis dans « " + alone.path() + " »)."))
        << err.toStdString();
    for (const char* packed : {"m.exe", "m.~exe", "m.AssignFileDirToVar", "Export"})
        EXPECT_FALSE(QFile::exists(file(packed))) << packed;
}

// Ten unattended runs of the program write each its own line of one file,
// fifty times over: every run's last line is what stays.
TEST_F(ProgramTest, RunsAtOnceKeepEveryRunsLastLineOfASharedFile) {
    constexpr int kRuns = 10, kWrites = 50;
    const QString lines = file("lignes.txt");
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int run = 1; run <= kRuns; ++run) {
        QByteArray macro;
        for (int write = 1; write <= kWrites; ++write)
            macro += TMacroFileRecord{"Ecrire", QStringLiteral("%1;run %2 write %3;%2;").arg(lines).arg(run).arg(write)}
                         .toBytes();
        const QString macroFile = file(QStringLiteral("m%1.mcr").arg(run));
        WriteBytes(macroFile, macro);
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->setProcessEnvironment(environment());
        runs.back()->start(program(), {macroFile});
    }
    for (const auto& run : runs) {
        ASSERT_TRUE(run->waitForFinished(120000));
        EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
    }
    QStringList expected;
    for (int run = 1; run <= kRuns; ++run) expected << QStringLiteral("run %1 write %2").arg(run).arg(kWrites);
    EXPECT_EQ(QString::fromUtf8(ReadBytes(lines)).split("\r\n", Qt::SkipEmptyParts), expected);
}

}  // namespace
