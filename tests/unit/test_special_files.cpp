// What is no regular file (a FIFO, a device such as /dev/zero, a socket) is
// never read nor written: the platform refuses it unopened and bounds what it
// reads whole, and every command that names a file fails on one, or on a
// folder, with a run-time error that names the file and says what it is.
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "platform/LaunchFile.h"
#include "platform/RegularFile.h"
#include "platform/Trash.h"
#include "tests/support/WatchedFifo.h"
#include "tests/unit/RunTest.h"

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

const QString kFifo = QStringLiteral("ce n'est pas un fichier ordinaire mais un tube (FIFO)");
const QString kDevice = QStringLiteral("ce n'est pas un fichier ordinaire mais un périphérique");
// A command's run-time error: the file, then what stands there.
const QString kNotRegular = QStringLiteral("Le fichier %1 n'est pas un fichier ordinaire mais %2.");

bool isFifo(const QString& path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

class RegularFiles : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(RegularFiles, WhatIsNoRegularFileIsRefusedUnopened) {
    WatchedFifo fifo(path("tube"));
    ASSERT_TRUE(fifo.ready());
    ASSERT_TRUE(QFile::link(path("tube"), path("lien-tube")));
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero")));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(path("socket")).constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const struct {
        const char* name;
        QString reason;
    } cases[] = {{"tube", kFifo},
                 {"lien-tube", kFifo},
                 {"zero", kDevice},
                 {"socket", QStringLiteral("ce n'est pas un fichier ordinaire mais une socket")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = path(c.name);
        EXPECT_EQ(platform::SpecialFileReason(name), c.reason);
        QString why;
        EXPECT_FALSE(platform::ReadRegularFile(name, &why));
        EXPECT_EQ(why, c.reason);
        why.clear();
        EXPECT_FALSE(platform::AppendToFile(name, "ligne\n", &why));
        EXPECT_EQ(why, c.reason);
        why.clear();
        QFile file(name);
        EXPECT_FALSE(platform::OpenRegularFile(file, QIODevice::WriteOnly, &why));
        EXPECT_EQ(why, c.reason);
        why.clear();
        platform::TLaunchList records;
        EXPECT_FALSE(platform::ReadLaunchRecords(name, records, &why));
        EXPECT_EQ(why, c.reason);
        EXPECT_TRUE(platform::IniFile(name).ReadSections().isEmpty());
    }
    // A save through a link replaces what the link names only when it is a regular file.
    QString why;
    EXPECT_FALSE(platform::WriteFileAtomically(path("lien-tube"), "texte", &why));
    EXPECT_EQ(why, kFifo);
    EXPECT_TRUE(isFifo(path("tube")));
    EXPECT_FALSE(fifo.opened());
    ::close(listening);
    ASSERT_TRUE(QDir(dir.path()).mkdir("dossier"));
    for (const char* plain : {"dossier", "absent"}) EXPECT_EQ(platform::SpecialFileReason(path(plain)), QString());
    EXPECT_EQ(platform::NotRegularFile(path("dossier")), "n'est pas un fichier ordinaire mais un dossier");
    EXPECT_EQ(platform::NotRegularFile(path("absent")), QString());
}

// A file is read whole up to the bound, a longer one refused; a file whose
// size says nothing (/proc) is read to its end.
TEST_F(RegularFiles, WhatIsReadWholeIsBounded) {
    const QByteArray bytes(1000, 'x');
    QFile file(path("mille.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QString why;
    EXPECT_EQ(platform::ReadRegularFile(path("mille.txt"), &why, 1000), bytes);
    EXPECT_FALSE(platform::ReadRegularFile(path("mille.txt"), &why, 999));
    EXPECT_EQ(why, "il est trop grand (plus de 999 octets)");
    EXPECT_TRUE(platform::ReadRegularFile("/proc/self/status").value_or("").contains("\nPid:"));
}

// A FIFO deleted into a trash on another disk is made anew there (it holds
// nothing), never opened to be copied.
TEST_F(RegularFiles, AFifoGoesToATrashOnAnotherDiskUnopened) {
    QTemporaryDir otherDisk("/dev/shm/orvanel-XXXXXX");
    struct stat here, there;
    if (!otherDisk.isValid() || ::stat(QFile::encodeName(dir.path()).constData(), &here) != 0 ||
        ::stat(QFile::encodeName(otherDisk.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no other disk at /dev/shm";
    WatchedFifo fifo(path("tube"));
    ASSERT_TRUE(fifo.ready());
    QString why;
    ASSERT_TRUE(platform::MoveToTrash(path("tube"), &why, otherDisk.filePath("Trash"))) << why.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("tube")));
    EXPECT_TRUE(isFifo(otherDisk.filePath("Trash/files/tube")));
    EXPECT_FALSE(fifo.opened());
}

class SpecialFiles : public RunTest {
protected:
    // A write into a FIFO no one reads any more fails instead of ending the tests.
    void SetUp() override {
        RunTest::SetUp();
        pipeAction = std::signal(SIGPIPE, SIG_IGN);
    }
    void TearDown() override {
        std::signal(SIGPIPE, pipeAction);
        RunTest::TearDown();
    }
    void (*pipeAction)(int) = SIG_DFL;
};

// What stands at the name a command is given: each kind refused names itself.
enum class Kind { Fifo, Device, Folder, Missing };

TEST_F(SpecialFiles, EveryCommandThatNamesAFileSaysWhyItRefusesOne) {
    write(path("a.txt"), "un\r\n");
    write(path("dossier/b.txt"), "deux\r\n");
    fake().launchResult = platform::LAUNCH_NOT_FOUND;  // a missing sound, as the desktop answers
    const struct {
        const char* name;
        QString file;              // where the special file stands
        QString keyword, params;   // "%1" stands for its path
        QString missing;           // said when nothing is there ("%1" its path); empty: the command goes on
        bool folderRefused = true; // else a folder is passed over, or taken as the folder it is
        QString refused = kNotRegular;
    } cases[] = {
        {"Lire, direct", "special.txt", "Lire", "%1;A;1;", "Nom de Fichier invalide (%1)."},
        {"Lire, line after line", "special.txt", "Lire", "%1;A;0;", "Nom de Fichier invalide (%1)."},
        {"Lire, clipboard", "special.clp", "Lire", "%1;[CLIPBOARD];1;", "Nom de Fichier invalide (%1)."},
        {"Ecrire, appended", "special.txt", "Ecrire", "%1;texte;;", ""},
        {"Ecrire, a line", "special.txt", "Ecrire", "%1;texte;2;", ""},
        {"Ecrire, clipboard", "special.clp", "Ecrire", "%1;[CLIPBOARD];;", ""},
        {"Copier from", "special.txt", "Outil Fichier", "Copier;%1;" + path("copies") + ";", "", false},
        {"Copier onto", "special.txt", "Outil Fichier", "Copier;" + path("a.txt") + ";%1;", "", false},
        {"Déplacer from", "special.txt", "Outil Fichier", "Déplacer;%1;" + path("ailleurs") + ";", "", false},
        {"Rechercher into", "special.txt", "Outil Fichier", "Rechercher;" + path("dossier") + ";*.txt;%1;", ""},
        {"capture to a bitmap", "special.bmp", "Outil Ecran", "Copier vers bmp;%1;", ""},
        {"capture to a JPEG", "special.jpg", "Outil Ecran", "Copier vers jpg;%1;", ""},
        {"count of lines", "special.txt", "Fonction", "N;Fichier;Nombre d'enregistrement;%1;", ""},
        {"sub-macro", "special.mcr", "Execute", "%1;;", "Fichier introuvable (%1)."},
        {"sound", "special.wav", "Execute", "%1;;", "Fichier introuvable (%1)."},
        {"picture searched", "special.bmp", "Trouve image", "%1;0;0;100;100;0;0;0;0;A;N;1;",
         "Trouve image : le fichier image « %1 » est introuvable.", true,
         "Trouve image : le fichier image « %1 » n'est pas un fichier ordinaire mais %2."},
    };
    const QString kinds[] = {"un tube (FIFO)", "un périphérique", "un dossier"};
    // FIFOs first: a command that would read /dev/zero for good fails on its FIFO before.
    for (const Kind kind : {Kind::Fifo, Kind::Device, Kind::Folder, Kind::Missing}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, kind %2").arg(c.name).arg(int(kind)).toStdString());
            const QString special = path(c.file);
            QFile::remove(special);
            QDir(special).removeRecursively();
            std::optional<WatchedFifo> fifo;
            if (kind == Kind::Fifo) ASSERT_TRUE(fifo.emplace(special).ready());
            if (kind == Kind::Device) ASSERT_TRUE(QFile::link("/dev/zero", special));
            if (kind == Kind::Folder) ASSERT_TRUE(QDir().mkpath(special));
            const QVector<QPair<QString, QString>> rows = {
                {"Variable", "A;;Alpha;"}, {"Variable", "N;0;Numerique;"}, {c.keyword, c.params.arg(special)}};
            run(rows);
            const QString message = kind == Kind::Missing                    ? c.missing.arg(special)
                                    : kind == Kind::Folder && !c.folderRefused ? QString()
                                                                             : c.refused.arg(special, kinds[int(kind)]);
            if (message.isEmpty()) EXPECT_EQ(lastMessage(), QString());
            else EXPECT_EQ(lastMessage(), message + " Arrêt de la macro. [Position 3]");
            if (fifo) {
                EXPECT_FALSE(fifo->opened());
                EXPECT_TRUE(isFifo(special)) << "it stays where it was";
            }
        }
    }
}

}  // namespace
