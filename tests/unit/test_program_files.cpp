// The files whose names the program picks are written without following a
// link and without writing into a file another name shares; a settings file
// that someone else may have put beside a macro is not read; a save onto a
// link that names no file yet is asked about.
#include "core/Settings.h"
#include "engine/Recorder.h"
#include "platform/FileTrust.h"
#include "platform/LaunchFile.h"
#include "platform/ProgramFolder.h"
#include "tests/support/TestServices.h"
#include "tests/unit/test_startup_support.h"
#include "tools/Unit19.h"
#include "ui/Description.h"
#include "ui/FileDialog.h"
#include "ui/Print.h"
#include "ui/Unit1.h"

#include <QTextDocument>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class ProgramFiles : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(shared.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);  // as /tmp
    }
    QString inShared(const QString& name) const { return QDir(shared.path()).filePath(name); }
    static void setMode(const QString& path, mode_t mode) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    QTemporaryDir shared;
};

enum class Planted { SymbolicLink, HardLink };

// The user "moi", of primary group `primary`, and what the group lookup
// answers for any group; the system's lookups come back at the end of the scope.
class AccountsInPlace {
public:
    AccountsInPlace() : kept_(platform::accounts()) {}
    ~AccountsInPlace() { platform::accounts() = kept_; }
    static void put(unsigned primary, std::optional<platform::Accounts::Group> group) {
        platform::accounts().user = [primary](unsigned) { return platform::Accounts::User{"moi", primary}; };
        platform::accounts().group = [group](unsigned) { return group; };
    }

private:
    platform::Accounts kept_;
};

unsigned groupOf(const QString& path) {
    struct stat st;
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_gid;
}

void plant(Planted kind, const QString& target, const QString& name) {
    QFile::remove(name);
    if (kind == Planted::SymbolicLink) ASSERT_TRUE(QFile::link(target, name));
    else ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()), 0);
}

// The editor closing on a macro of a shared folder writes its settings file;
// the options make the macro's own; printing writes the print file; the
// launch triggers, the descriptions of the language and the recorder have
// theirs. A link planted at any of these names, or another name of one of
// the user's files, leaves that file as it was.
TEST_F(ProgramFiles, ALinkAtANameTheProgramPicksLeavesWhatItNamesAsItWas) {
    const QString macro = inShared("m.mcr");
    writeMacro(macro, {{"Commentaire", "x"}});
    const QString victim = file("notes.txt");
    struct Case {
        const char* what;
        QString name;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"the editor closing", inShared("m.ini"),
         [&] {
             form->Macro->setPath(macro);
             form->WasShown = true;
             form->FormClose();
             form->WasShown = false;
         }},
        {"the macro's own settings made", inShared("m.ini"),
         [&] {
             form->Macro->setPath(macro);
             Form19->Button6Click();
         }},
        {"printing", PrintFileName(),
         [&] {
             QTextDocument document;
             EXPECT_TRUE(form->ReadPrintText(document));
         }},
        {"launch triggers saved", platform::launchFilePath(),
         [&] { EXPECT_TRUE(platform::WriteLaunchRecords(platform::launchFilePath(), {})); }},
        {"descriptions saved", LanguageFilePath(), [&] { EXPECT_TRUE(form->Descriptions.Save()); }},
        {"recording", platform::programFile("temp.sqc"),
         [&] {
             recorder::TSequenceRecorder recording;
             QString error;
             EXPECT_TRUE(recording.Open(platform::desktop(), platform::programFile("temp.sqc"), false, true, &error))
                 << error.toStdString();
             EXPECT_EQ(recording.Close(), "");
         }},
    };
    for (const Planted kind : {Planted::SymbolicLink, Planted::HardLink}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (kind == Planted::SymbolicLink ? ", symbolic link" : ", hard link"));
            write(victim, "intact\n");
            plant(kind, victim, c.name);
            messages.shown.clear();
            c.write();
            EXPECT_EQ(read(victim), "intact\n");
            EXPECT_EQ(messages.texts(), QStringList());
            QFile::remove(c.name);
            form->Macro->setPath({});
        }
    }
}

// A settings file beside the macro that another user owns, that any user or
// the users of a group the owner shares may change, or that is a link, is not
// read: the run says so and goes on with the program's settings ("Rapport"
// and its file untouched). One the owner's private group may change is read.
TEST_F(ProgramFiles, ASettingsFileOthersMayHavePutBesideAMacroIsNotRead) {
    const QString macro = inShared("m.mcr");
    const QString own = inShared("m.ini");
    const QString notes = file("notes.txt");
    const QByteArray planted = "[Control]\r\nRapport=True\r\nRapportFile=" + notes.toUtf8() + "\r\n";
    write(file("autre.ini"), planted);
    setMode(file("autre.ini"), 0644);
    const uid_t other = platform::CurrentUser() == 65534 ? 65533 : 65534;
    const bool canChown = ::chown(QFile::encodeName(file("autre.ini")).constData(), other, other) == 0;  // as root
    struct Case {
        const char* what;
        std::function<void()> plant;
        QString reason;  // empty: the file is read
    };
    const Case cases[] = {
        {"the user's own", [&] { write(own, planted); setMode(own, 0644); }, ""},
        {"writable by others", [&] { write(own, planted); setMode(own, 0666); },
         "peut être modifié par tous les utilisateurs"},
        {"writable by the owner's private group",
         [&] {
             write(own, planted);
             setMode(own, 0664);
             AccountsInPlace::put(groupOf(own), platform::Accounts::Group{"moi", {"moi"}});
         },
         ""},
        {"writable by a group others belong to",
         [&] {
             write(own, planted);
             setMode(own, 0664);
             AccountsInPlace::put(groupOf(own), platform::Accounts::Group{"moi", {"moi", "autre"}});
         },
         "peut être modifié par d'autres utilisateurs de son groupe"},
        {"a link", [&] { ASSERT_TRUE(QFile::link(file("autre.ini"), own)); }, "est un lien"},
        {"another user's", [&] { ASSERT_TRUE(QFile::copy(file("autre.ini"), own)); }, "appartient à un autre utilisateur"},
    };
    for (const Case& c : cases) {
        if (c.reason.startsWith("appartient") && !canChown) continue;  // as a user, the seam below
        SCOPED_TRACE(c.what);
        const AccountsInPlace system;
        QFile::remove(own);
        c.plant();
        if (c.reason.startsWith("appartient"))
            ASSERT_EQ(::chown(QFile::encodeName(own).constData(), other, other), 0);
        settings() = defaultSettings();
        ::testing::internal::CaptureStderr();
        form->Macro->setPath(macro);
        LoadSettings();
        const QString err = QString::fromStdString(::testing::internal::GetCapturedStderr());
        if (c.reason.isEmpty()) {
            EXPECT_EQ(form->GetConfigFileName(), own);
            EXPECT_TRUE(settings().Report);
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(form->GetConfigFileName(), config());
            EXPECT_FALSE(settings().Report);
            EXPECT_NE(settings().ReportFileName, notes);
            EXPECT_EQ(err, "Orvanel : le fichier de paramètres « " + own + " » " + c.reason +
                               " : il n'est pas lu, les paramètres du programme sont utilisés.\n");
        }
        form->Macro->setPath({});
    }
    // Whoever runs the test: a file is another user's to all but its owner.
    EXPECT_EQ(platform::TrustOf(file("autre.ini"), platform::CurrentUser() + 1), platform::FileTrust::OtherOwner);
    settings() = defaultSettings();
}

// A file its group may change is its user's own only when that group is the
// user's private one: the primary group or one named after the user, with
// nobody else in it, listed or by primary group.
TEST_F(ProgramFiles, AFileItsGroupMayChangeIsItsUsersOwnOnlyInAPrivateGroup) {
    using platform::FileTrust;
    const QString path = file("m.ini");
    write(path, "[Control]\r\n");
    const unsigned gid = groupOf(path), elsewhere = gid + 1;
    using Group = platform::Accounts::Group;
    const struct {
        const char* what;
        mode_t mode;
        unsigned primary;           // the user's primary group
        std::optional<Group> group;  // what the lookup says of the file's group
        FileTrust trust;
    } cases[] = {
        {"not writable by its group", 0644, elsewhere, Group{"équipe", {"moi", "autre"}}, FileTrust::Own},
        {"the primary group, the user alone", 0664, gid, Group{"users", {"moi"}}, FileTrust::Own},
        {"named after the user, nobody in it", 0664, elsewhere, Group{"moi", {}}, FileTrust::Own},
        {"the primary group, another listed", 0664, gid, Group{"moi", {"moi", "autre"}}, FileTrust::WritableByGroup},
        {"named after the user, another's primary group", 0664, elsewhere, Group{"moi", {"autre"}},
         FileTrust::WritableByGroup},
        {"another group, nobody in it", 0664, elsewhere, Group{"équipe", {}}, FileTrust::WritableByGroup},
        {"a group the system does not know", 0664, gid, std::nullopt, FileTrust::WritableByGroup},
        {"writable by all as well", 0666, gid, Group{"moi", {"moi"}}, FileTrust::WritableByOthers},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const AccountsInPlace system;
        AccountsInPlace::put(c.primary, c.group);
        setMode(path, c.mode);
        EXPECT_EQ(platform::TrustOf(path), c.trust);
    }
    // A user the system does not know has no private group.
    const AccountsInPlace system;
    AccountsInPlace::put(gid, platform::Accounts::Group{"moi", {"moi"}});
    platform::accounts().user = [](unsigned) { return std::optional<platform::Accounts::User>(); };
    setMode(path, 0664);
    EXPECT_EQ(platform::TrustOf(path), FileTrust::WritableByGroup);
}

// The system's lookups: the user's primary group counts the user among its members.
TEST_F(ProgramFiles, TheSystemsGroupOfAUserCountsThatUser) {
    const std::optional<platform::Accounts::User> me = platform::accounts().user(platform::CurrentUser());
    ASSERT_TRUE(me) << "the test runs as a user of the system's user database";
    const std::optional<platform::Accounts::Group> primary = platform::accounts().group(me->group);
    ASSERT_TRUE(primary);
    EXPECT_TRUE(primary->members.contains(me->name));
}

// The file dialog asks before replacing a file that exists; a link that
// names none yet is asked about as well, and "Non" saves nothing anywhere.
TEST_F(ProgramFiles, SavingOntoALinkThatNamesNoFileYetAsksFirst) {
    const QString link = inShared("m.mcr"), target = file("ailleurs.mcr");
    ASSERT_TRUE(QFile::link(target, link));
    testServices().onChooseFile = [&](TFileDialog& d) {
        d.FileName = link;
        return true;
    };
    setRows({{"Commentaire", "x"}});
    for (const int answer : {int(mrNo), int(mrYes)}) {
        SCOPED_TRACE(AnswerName(answer).toStdString());
        messages.shown.clear();
        messages.answer = answer;
        EXPECT_EQ(form->Enregistersous1Click(), answer == mrYes);
        EXPECT_EQ(messages.texts(), QStringList({"« " + link + " » est un lien vers « " + target +
                                                 " », qui n'existe pas. Voulez-vous créer ce fichier ?"}));
        EXPECT_EQ(QFile::exists(target), answer == mrYes);
    }
    testServices().onChooseFile = nullptr;
}

}  // namespace
