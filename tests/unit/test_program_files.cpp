// The files whose names the program picks are written without following a
// link and without writing into a file another name shares.
#include "core/Settings.h"
#include "engine/Recorder.h"
#include "platform/LaunchFile.h"
#include "platform/ProgramFolder.h"
#include "tests/unit/test_startup_support.h"
#include "tools/Unit19.h"
#include "ui/Description.h"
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

}  // namespace
