// What is no regular file (a FIFO, a device such as /dev/zero, a socket) is
// never read nor written: the platform refuses it unopened and bounds what it
// reads whole, and every command that names a file fails on one with a
// run-time error that names the file.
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

const QString kFifo = QStringLiteral("c'est un tube (FIFO), pas un fichier ordinaire");
const QString kDevice = QStringLiteral("c'est un périphérique, pas un fichier ordinaire");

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
                 {"socket", QStringLiteral("c'est une socket, pas un fichier ordinaire")}};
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
    EXPECT_EQ(why, "il dépasse 999 octets");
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

TEST_F(SpecialFiles, EveryCommandThatNamesAFileRefusesOne) {
    write(path("a.txt"), "un\r\n");
    write(path("dossier/b.txt"), "deux\r\n");
    const struct {
        const char* name;
        QString file;  // where the special file stands
        QString keyword, params;  // "%1" stands for its path
    } cases[] = {
        {"Lire, direct", "special.txt", "Lire", "%1;A;1;"},
        {"Lire, line after line", "special.txt", "Lire", "%1;A;0;"},
        {"Lire, clipboard", "special.clp", "Lire", "%1;[CLIPBOARD];1;"},
        {"Ecrire, appended", "special.txt", "Ecrire", "%1;texte;;"},
        {"Ecrire, a line", "special.txt", "Ecrire", "%1;texte;2;"},
        {"Ecrire, clipboard", "special.clp", "Ecrire", "%1;[CLIPBOARD];;"},
        {"Copier from", "special.txt", "Outil Fichier", "Copier;%1;" + path("copies") + ";"},
        {"Copier onto", "special.txt", "Outil Fichier", "Copier;" + path("a.txt") + ";%1;"},
        {"Déplacer from", "special.txt", "Outil Fichier", "Déplacer;%1;" + path("ailleurs") + ";"},
        {"Rechercher into", "special.txt", "Outil Fichier", "Rechercher;" + path("dossier") + ";*.txt;%1;"},
        {"capture to a bitmap", "special.bmp", "Outil Ecran", "Copier vers bmp;%1;"},
        {"capture to a JPEG", "special.jpg", "Outil Ecran", "Copier vers jpg;%1;"},
        {"count of lines", "special.txt", "Fonction", "N;Fichier;Nombre d'enregistrement;%1;"},
    };
    // FIFOs first: a command that would read /dev/zero for good fails on its FIFO before.
    for (const bool device : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(c.name, device ? "/dev/zero" : "FIFO").toStdString());
            const QString special = path(c.file);
            QFile::remove(special);
            std::optional<WatchedFifo> fifo;
            if (device) ASSERT_TRUE(QFile::link("/dev/zero", special));
            else ASSERT_TRUE(fifo.emplace(special).ready());
            const QVector<QPair<QString, QString>> rows = {
                {"Variable", "A;;Alpha;"}, {"Variable", "N;0;Numerique;"}, {c.keyword, c.params.arg(special)}};
            run(rows);
            const QString message =
                QStringLiteral("Le fichier %1 n'est ni lu ni écrit : %2.").arg(special, device ? kDevice : kFifo);
            ASSERT_EQ(lastMessage(), message + " Arrêt de la macro. [Position 3]");
            if (fifo) {
                EXPECT_FALSE(fifo->opened());
                EXPECT_TRUE(isFifo(special)) << "it stays where it was";
            }
        }
    }
}

}  // namespace
