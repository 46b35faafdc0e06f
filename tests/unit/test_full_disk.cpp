// Saves onto a full disk keep the old files and say why; the writes of a
// run and the exports fail aloud. The disk is a
// 64 KiB file system filled to its last byte, mounted in a private mount
// namespace of a child run of this test, so nothing outside sees it. Where no
// private mount can be made, a file-size limit of 0 makes every write fail
// alike, however short.
#include "core/CplBrd.h"
#include "core/MacroFile.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "tests/unit/test_macrofile_support.h"
#include "tools/Unit19.h"
#include "ui/Recovery.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kSmallDisk = "ORVANEL_SMALL_DISK";

class FullDisk : public FilesTest {
protected:
    void TearDown() override {
        freeDisk();
        FilesTest::TearDown();
    }
    static bool onSmallDisk() { return qEnvironmentVariableIsSet(kSmallDisk); }

    // Runs this test again in a child that has the small disk; false when no
    // private mount can be made here.
    bool runOnSmallDisk() {
        const QString disk = path("disque");
        EXPECT_TRUE(QDir().mkpath(disk));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kSmallDisk, disk);
        env.insert("TMPDIR", disk);  // the child's own folders are on it
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        const QString test = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        child.start("unshare", {"-rm", "sh", "-c", "mount -t tmpfs -o size=64k orvanel \"$0\" && exec \"$@\"", disk,
                                QCoreApplication::applicationFilePath(), "--gtest_filter=FullDisk." + test});
        if (!child.waitForFinished(120000)) return false;
        const QString out = QString::fromLocal8Bit(child.readAll());
        if (!out.contains("[ RUN      ]")) return false;
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        return true;
    }

    // From here on writes fail once `room` bytes are written to a file (a
    // whole number of pages); answers the system's reason they give.
    QString fillDisk(qint64 room = 0) {
        if (!onSmallDisk()) {
            std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &limit_);
            rlimit tight = limit_;
            tight.rlim_cur = rlim_t(room);
            limited_ = setrlimit(RLIMIT_FSIZE, &tight) == 0;
            return QString::fromLocal8Bit(std::strerror(EFBIG));
        }
        const int fd = ::open(QFile::encodeName(path("remplissage")).constData(), O_WRONLY | O_CREAT, 0600);
        const QByteArray block(4096, 'x');
        for (qsizetype size = block.size(); size > 0; size /= 2)
            while (::write(fd, block.constData(), size_t(size)) == size) {}
        struct stat filled;
        if (room > 0 && ::fstat(fd, &filled) == 0) EXPECT_EQ(::ftruncate(fd, qMax<off_t>(0, filled.st_size - room)), 0);
        ::close(fd);
        return QString::fromLocal8Bit(std::strerror(ENOSPC));
    }
    void freeDisk() {
        if (limited_) setrlimit(RLIMIT_FSIZE, &limit_);
        limited_ = false;
    }

    QStringList files() const { return QDir(home.path()).entryList(QDir::Files, QDir::Name); }

private:
    rlimit limit_{};
    bool limited_ = false;
};

// What f writes on the standard error, through a pipe: no file-size limit
// holds it back, as it would a file.
QString standardErrorOf(const std::function<void()>& f) {
    int pipe[2];
    if (::pipe(pipe) != 0) return QString();
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(pipe[1], STDERR_FILENO);
    ::close(pipe[1]);
    f();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    QByteArray said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
    ::close(pipe[0]);
    return QString::fromLocal8Bit(said);
}

QVector<QPair<QString, QString>> typeRows(int count) {
    QVector<QPair<QString, QString>> rows;
    for (int i = 0; i < count; ++i) rows.append({"Type", QStringLiteral("Ligne %1;").arg(i)});
    return rows;
}

TEST_F(FullDisk, SavesKeepTheOldFilesAndSayWhy) {
    if (!onSmallDisk() && runOnSmallDisk()) return;
    const QString config = path("config.ini");
    const QString macro = path("m.mcr");
    setRows(typeRows(20));
    saveAs(macro);
    Form19->Button1Click();  // "Valider": every setting in the file
    CplBrd::CopyRows(*form->Macro, {0});
    const QByteArray oldMacro = readFile(macro), oldConfig = readFile(config),
                     oldClipboard = readFile(CplBrd::ClipboardFileName());
    ASSERT_EQ(oldMacro.size(), 20 * 277);
    ASSERT_FALSE(oldConfig.isEmpty());
    ASSERT_EQ(oldClipboard.size(), 277);
    const QStringList before = files();
    messages.shown.clear();

    const QString reason = fillDisk();
    setRows(typeRows(10));
    form->Macro->setModified(true);
    saveAs(macro);
    const bool stillModified = form->Macro->modified();
    const QStringList afterSave = messageTexts();
    messages.shown.clear();
    saveAs(path("n.mcr"));  // a new name goes to the recent files first
    const QStringList afterNewName = messageTexts();
    messages.shown.clear();
    Form19->CheckBox5->setChecked(!Form19->CheckBox5->isChecked());  // "Rapport"
    Form19->Button1Click();
    const QStringList afterValider = messageTexts();
    messages.shown.clear();
    CplBrd::CopyRows(*form->Macro, {1});
    const QStringList afterCopy = messageTexts();
    freeDisk();

    const QString kept = QStringLiteral(" (%1). Le fichier existant n'a pas été modifié.").arg(reason);
    EXPECT_EQ(afterSave, QStringList({"Impossible d'enregistrer le fichier " + macro + kept}));
    EXPECT_TRUE(stillModified);
    EXPECT_EQ(afterNewName, QStringList({"Impossible d'enregistrer le fichier " + config + kept,
                                         "Impossible d'enregistrer le fichier " + path("n.mcr") + " (" + reason +
                                             ")."}));
    EXPECT_EQ(afterValider, QStringList({"Impossible d'enregistrer le fichier " + config + kept}));
    EXPECT_EQ(afterCopy, QStringList({"Impossible d'enregistrer le fichier " + CplBrd::ClipboardFileName() + kept}));
    EXPECT_EQ(readFile(macro), oldMacro);
    EXPECT_EQ(readFile(config), oldConfig);
    EXPECT_EQ(readFile(CplBrd::ClipboardFileName()), oldClipboard);
    QStringList after = files();
    after.removeOne("remplissage");
    EXPECT_EQ(after, before);  // no temporary file left
}

// Every write checks that it reached its file: on a full disk a command's
// write is a run-time error of its row, an export says so, and the file keeps
// what it held.
TEST_F(FullDisk, WritesThatDoNotReachTheirFileFailAloud) {
    if (!onSmallDisk() && runOnSmallDisk()) return;
    settings().GeneralActive = false;
    settings().CheckBeforeRun = false;
    qputenv("XDG_DATA_HOME", QFile::encodeName(path("data")));  // the trash on the full disk too
    // Whole pages: nothing more fits in their last one.
    const QByteArray old(4096, 'a');
    const QString file = path("f.txt");
    ASSERT_TRUE(QDir().mkpath(path("r")));
    WriteBytes(path("r/trouvé.txt"), "");
    const QString cannotWrite = "Impossible d'écrire dans le fichier nommé " + file + ".";
    struct Case {
        QString keyword, params, message;
    } cases[] = {
        {"Ecrire", file + ";ajout;;", cannotWrite},
        {"Ecrire", file + ";remplacée;1;", cannotWrite},
        {"Outil Fichier", "Rechercher;" + path("r") + ";*.txt;" + file + ";", cannotWrite},
        {"Outil Fichier", "Effacer;" + file + ";Oui;", "Fichier ou répertoire impossible à effacer"},
    };
    WriteBytes(file, old);
    WriteBytes(path("g.txt"), old);
    fillDisk();
    QStringList shown;
    QList<bool> endedInError;  // the program's status is then 1
    for (const Case& c : cases) {
        messages.shown.clear();
        RunState().MacroRunning = RunState().RunEndedInError = false;
        setRows({{c.keyword, c.params}});
        form->Execute(form, false, 0);
        shown << (messages.shown.isEmpty() ? QString() : messages.shown.last().text);
        endedInError << RunState().RunEndedInError;
    }
    messages.shown.clear();
    TForm1::PrintComponentList(*form, path("g.txt"), path("g.txt"));
    const QStringList exported = messageTexts();
    freeDisk();
    qunsetenv("XDG_DATA_HOME");

    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].params.toStdString());
        EXPECT_EQ(shown.value(i), cases[i].message + " Arrêt de la macro. [Position 1]");
        EXPECT_TRUE(endedInError.value(i));
    }
    EXPECT_EQ(readFile(file), old);
    ASSERT_EQ(exported.size(), 1);
    EXPECT_TRUE(exported[0].startsWith("Impossible d'écrire le fichier « " + path("g.txt") + " » : "))
        << exported[0].toStdString();
    EXPECT_EQ(readFile(path("g.txt")), old);
}

// A line replaced in a file that the disk cannot hold twice: the copy that
// streams it fills the disk midway, and the old file stays whole, with no
// temporary file left beside it.
TEST_F(FullDisk, ALineReplacedWhenTheDiskFillsMidwayLeavesTheOldFile) {
    if (!onSmallDisk() && runOnSmallDisk()) return;
    settings().GeneralActive = false;
    settings().CheckBeforeRun = false;
    QByteArray old;
    for (int i = 0; old.size() < 24 * 1024; ++i) old += "ligne " + QByteArray::number(i) + "\r\n";
    const QString file = path("grand.txt");
    WriteBytes(file, old);
    const QStringList before = files();
    fillDisk(8 * 1024);
    setRows({{"Ecrire", file + ";remplacée;2;"}});
    messages.shown.clear();
    form->Execute(form, false, 0);
    const QStringList shown = messageTexts();
    freeDisk();

    EXPECT_EQ(shown, QStringList({"Impossible d'écrire dans le fichier nommé " + file +
                                  ". Arrêt de la macro. [Position 1]"}));
    EXPECT_EQ(readFile(file), old);
    QStringList after = files();
    after.removeOne("remplissage");
    EXPECT_EQ(after, before);
}

// A screen capture that cannot be written leaves the old picture whole and
// stops the run on the error it always gave; a recovery copy that cannot be
// written at the program's end is said, naming it.
TEST_F(FullDisk, TheOldPictureStaysAndALostRecoveryCopyIsSaid) {
    if (!onSmallDisk() && runOnSmallDisk()) return;
    settings().GeneralActive = false;
    settings().CheckBeforeRun = false;
    const QSize screen = desk().screenSize;
    desk().screenSize = QSize(16, 16);
    const QByteArray old(4096, 'p');  // a whole page: nothing more fits in it
    const QStringList pictures = {path("e.bmp"), path("e.jpg")};
    for (const QString& picture : pictures) writeFile(picture, old);
    setRows(typeRows(2));
    saveAs(path("m.mcr"));
    StartRecoveryCopies(*form);
    form->Add_commande(form->ListView1, {"Commentaire", "pas encore enregistré"});

    const QString reason = fillDisk();
    QStringList shown;
    for (const QString& picture : pictures) {
        messages.shown.clear();
        setRows({{"Outil Ecran", (picture.endsWith("jpg") ? "Copier vers jpg;" : "Copier vers bmp;") + picture + ";"}});
        form->Execute(form, false, 0);
        shown << messageTexts().join('|');
    }
    setRows(typeRows(3));
    const QString said = standardErrorOf([] { WriteRecoveryCopy(true); });
    freeDisk();
    desk().screenSize = screen;

    for (qsizetype i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(shown.value(i), "Impossible d'enregistrer la capture d'écran dans le fichier " + pictures[i] +
                                      ". Arrêt de la macro. [Position 1]");
        EXPECT_EQ(readFile(pictures[i]), old) << pictures[i].toStdString();
    }
    // The program's own lines: a sanitizer or Qt may say something of theirs.
    const QStringList ours = said.split(u'\n').filter(QRegularExpression("^Orvanel : "));
    EXPECT_EQ(ours, QStringList({"Orvanel : la copie de récupération « " + path("m.mcr~") + " » n'a pas pu être écrite (" +
                                 reason + ") : les modifications non enregistrées sont perdues."}))
        << said.toStdString();
    RemoveRecoveryCopy();
}

}  // namespace
