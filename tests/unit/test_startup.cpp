// Start-up and the main window's life: the command line, the settings file in
// use, recent files, window positions, a new macro, help and the tray texts.
#include "apps/orvanel/Program.h"
#include "core/MacroFileRecord.h"
#include "core/RunState.h"
#include "core/Startup.h"
#include "look/XPMenu.h"
#include "platform/IniFile.h"
#include "platform/LaunchFile.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/TestServices.h"
#include "tests/unit/test_startup_support.h"
#include "tools/Unit19.h"
#include "tools/Unit23.h"
#include "ui/FileDialog.h"
#include "ui/History.h"
#include "ui/StartupWindow.h"
#include "ui/Unit1.h"
#include "ui/Windows.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QUrl>

using platform::LaunchOnShortcut;
using platform::TLaunchRecord;

namespace {

// Fixture over ProgramFolderTest that records every document the program asks to open instead of
// opening it, and counts runs instead of running; every start goes through start().
class StartupTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Each open request is stored as "path#fragment" and answered with success. The help test,
        // for example, expects ".../aide.html#1174".
        testServices().onOpenDocument = [this](const QString& path, const QString& fragment) {
            opened << path + u'#' + fragment;
            return true;
        };
    }
    void TearDown() override {
        // StartMode() and RunState() are assigned through, so their flags outlive a test. Without
        // this reset, a run started in one test would leave commandLineRun or AutoRun set for the
        // next.
        SetProgramArguments({});
        StartMode().editOnOpen = StartMode().exportOnOpen = StartMode().commandLineRun = RunState().AutoRun = false;
        ProgramFolderTest::TearDown();
    }
    // Starts as the program body does, with these arguments after the program's name.
    std::optional<int> start(const QStringList& args) {
        // The program's name takes the first place, so start({m, "/edt"}) gives the macro as
        // argument 1 and "/edt" as argument 2.
        SetProgramArguments(QStringList{"orvanel"} + args);
        // Only when the form has an Execute1 action: every slot on its triggered signal is dropped
        // and a counter put in its place. Without the action, runs stays 0.
        if (form->Execute1) {  // the run itself is not what these tests look at
            QObject::disconnect(form->Execute1, &QAction::triggered, nullptr, nullptr);
            QObject::connect(form->Execute1, &QAction::triggered, [this] { ++runs; });
        }
        // An empty result means the program stays open in the editor. A value is the exit status
        // of a program that is to end, e.g. 2 for a missing macro.
        return StartProgram(form);
    }
    int runCount() const { return runs; }
    // Reads each Recents1 action's data in menu order, which the ring tests expect newest first.
    QStringList recentMenu() const {
        QStringList out;
        for (QAction* a : form->Recents1->actions()) out << a->data().toString();
        return out;
    }

    QStringList opened;
    int runs = 0;
};

// A bare start sets none of the four mode flags, makes no tray icon and turns on the XP menu look.
TEST_F(StartupTest, WithoutArgumentTheEditorOpensOnANewMacro) {
    EXPECT_FALSE(start({}).has_value());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->StatusPanel[0]->text(), "Nouvelle macro");
    EXPECT_FALSE(StartMode().editOnOpen || StartMode().exportOnOpen || StartMode().commandLineRun || RunState().AutoRun);
    EXPECT_EQ(runCount(), 0);
    EXPECT_EQ(form->TrayIcon, nullptr);
    EXPECT_TRUE(Form23->Label5->text().startsWith("Windows version : "));
    EXPECT_TRUE(form->XPMenu && form->XPMenu->Active());
}

// The dialogs are made when first used, not at start-up.
TEST_F(StartupTest, TheEditorStartsWithTheMainWindowOnly) {
    // The list holds the form alone, so any window built during start-up fails the comparison.
    EXPECT_FALSE(start({}).has_value());
    EXPECT_EQ(MadeWindows(), QList<QWidget*>({form}));
}

TEST_F(StartupTest, EdtOpensTheMacroInTheEditorAndRunsNothing) {
    // Each pair is one record (action, parameters), so two records give two rows in ListView1.
    writeMacro(file("m.mcr"), {{"Commentaire", "bonjour"}, {"Pause", "1;Sec;"}});
    EXPECT_FALSE(start({file("m.mcr"), "/edt"}).has_value());
    EXPECT_TRUE(StartMode().editOnOpen);
    EXPECT_FALSE(StartMode().commandLineRun);
    EXPECT_FALSE(RunState().AutoRun);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->StatusPanel[0]->text(), file("m.mcr"));
    EXPECT_EQ(form->ListView1->count(), 2);
    EXPECT_EQ(runCount(), 0);
}

TEST_F(StartupTest, AMacroAloneRunsWithoutTheEditor) {
    writeMacro(file("m.mcr"), {{"Commentaire", "bonjour"}});
    // What follows depends on Execute1: with it, exactly one counted run; without it, status 0 and
    // a closed form.
    const std::optional<int> status = start({file("m.mcr")});
    EXPECT_TRUE(StartMode().commandLineRun);
    EXPECT_TRUE(RunState().AutoRun);
    EXPECT_FALSE(form->WasShown);
    EXPECT_FALSE(form->ListView1->isVisibleTo(form));
    EXPECT_EQ(form->ListView1->count(), 1);
    if (form->Execute1) {
        EXPECT_EQ(runCount(), 1);
    } else {  // no run engine: the program ends after loading
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(form->Closed);
    }
    // Closed here so the check below sees what closing after a hidden run writes: no Form1
    // section.
    form->close();
    EXPECT_FALSE(platform::IniFile(config()).SectionExists("Form1"));  // no positions after a hidden run
}

// The update check at start-up goes by the program's "config.ini", before
// the command line is read: opened for editing or run, the macro keeps its
// own settings file and the launch triggers as they were, no scheduler
// starts, and the check that failed counts for its period.
TEST_F(StartupTest, TheUpdateCheckAtStartLeavesTheMacrosFilesAlone) {
    // Points the check at an address that refuses it, so every check in this test fails.
    qputenv("ORVANEL_UPDATE_URL", refusingAddress());
    const QString macro = file("m.mcr");
    writeMacro(macro, {{"Commentaire", "bonjour"}});
    // The macro's own settings file. It is compared byte for byte after each start to show nothing
    // was written into it.
    const QByteArray own = "[MAJ]\r\nRun=True\r\nFrequence=Une fois par mois\r\n";
    // Builds one launch record bound to a shortcut. Three are joined with the macro's in the
    // middle, so a change to its record or a neighbour's shows in the byte comparison.
    auto trigger = [](const QString& path) {
        TLaunchRecord r;
        r.setPath(path);
        r.setKind(LaunchOnShortcut);
        r.setShortcut(0x8041);  // Alt+A
        return r.bytes();
    };
    const QByteArray launches = trigger(file("autre.mcr")) + trigger(macro) + trigger(file("encore.mcr"));
    for (const QStringList& args : {QStringList{macro, "/edt"}, QStringList{macro}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        // Rewritten on each pass so the second pass does not see what the first left.
        // DateVerif=01/01/20 is old enough for a weekly check to be due.
        write(config(), "[MAJ]\r\nRun=True\r\nFrequence=Une fois par semaine\r\nDateVerif=01/01/20\r\n");
        write(file("m.ini"), own);
        write(file("Launch.dat"), launches);
        // Forms are destroyed and rebuilt on a fresh FakePlatform, so its call log holds only this
        // pass's calls. calls is taken before the pointer is moved away.
        DestroyForms();
        StartMode() = {};
        RunState().AutoRun = false;
        auto fake = std::make_unique<platform::FakePlatform>();
        const platform::FakePlatform& calls = *fake;
        platform::setDesktop(std::move(fake));
        form = CreateForms(testServices());
        start(args);
        // The failed check still stamps today's date in dd/MM/yy form, so it counts for its
        // period.
        EXPECT_EQ(value(config(), "MAJ", "DateVerif"), QDate::currentDate().toString("dd/MM/yy"));
        EXPECT_TRUE(Form19->Label33->text().startsWith("Erreur : ")) << Form19->Label33->text().toStdString();
        EXPECT_EQ(read(file("m.ini")), own);
        EXPECT_EQ(read(file("Launch.dat")), launches);
        // filter keeps entries that contain the text; an empty list means no scheduler was
        // started.
        EXPECT_EQ(calls.calls.filter("StartProgram "), QStringList());
    }
    // Cleared so later tests do not reach the refusing address.
    qunsetenv("ORVANEL_UPDATE_URL");
}

TEST_F(StartupTest, AMacroThatAsksForTheEditorOpensInIt) {
    // The macro sets [MACRO.OPENMODE] to EDIT, which opens the editor even without "/edt".
    writeMacro(file("m.mcr"), {{"Variable", "[MACRO.OPENMODE];EDIT;Alpha;"}});
    EXPECT_FALSE(start({file("m.mcr")}).has_value());
    EXPECT_TRUE(StartMode().editOnOpen);
    EXPECT_FALSE(StartMode().commandLineRun);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(runCount(), 0);
}

TEST_F(StartupTest, AMissingMacroEndsTheProgramWithAMessage) {
    ::testing::internal::CaptureStderr();
    // Without "/edt" the message goes to standard error, not to a message box, and the status is
    // 2.
    const std::optional<int> status = start({file("absent.mcr")});
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find("est introuvable"), std::string::npos) << err;
    EXPECT_NE(err.find("absent.mcr"), std::string::npos);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(runCount(), 0);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// With "/edt" the editor was asked for: it opens on a new macro and says the file is missing.
TEST_F(StartupTest, AMissingMacroForTheEditorOpensANewMacro) {
    EXPECT_FALSE(start({file("absent.mcr"), "/edt"}).has_value());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->StatusPanel[0]->text(), "Nouvelle macro");
    EXPECT_EQ(form->ListView1->count(), 0);
    EXPECT_EQ(runCount(), 0);
    EXPECT_EQ(form->TrayIcon, nullptr);
    // The warning is queued until the editor shows. Checked before events run, the list would
    // still be empty.
    QCoreApplication::processEvents();  // the message comes once the editor shows
    EXPECT_EQ(messages.texts(), QStringList({"Le fichier de macro « " + file("absent.mcr") +
                                             " » est introuvable : une nouvelle macro est ouverte."}));
    EXPECT_EQ(messages.shown.value(0).type, MsgType::Warning);
}

// Saves cut short by a kill left their temporary files beside "config.ini"
// and the macro: the next start removes them, never those of a live save.
TEST_F(StartupTest, StrayTemporaryFilesOfKilledSavesAreRemoved) {
    // A shell that prints its own PID and ends gives a PID with no live process behind it.
    QProcess ended;
    ended.start("sh", {"-c", "echo $$"});
    ended.waitForFinished();
    const QString gone = ".orvanel-tmp." + QString(ended.readAllStandardOutput().trimmed()) + ".Xy12Zw";
    // PID 1 is the system's first process and is running. When the test itself is PID 1, 2 is
    // used, so the name never carries the test's own PID.
    const QString alive = ".orvanel-tmp." + QString::number(QCoreApplication::applicationPid() == 1 ? 2 : 1) + ".Xy12Zw";
    QDir(home.path()).mkdir("macros");
    writeMacro(file("macros/m.mcr"), {{"Commentaire", "x"}});
    // Two leftovers of the ended PID (beside config.ini and beside the macro) and one of the live
    // PID beside the macro.
    for (const QString& name : {"config.ini" + gone, "macros/m.mcr" + gone, "macros/m.mcr" + alive}) write(file(name), "x");
    EXPECT_FALSE(start({file("macros/m.mcr"), "/edt"}).has_value());
    EXPECT_FALSE(QFile::exists(file("config.ini" + gone)));
    EXPECT_FALSE(QFile::exists(file("macros/m.mcr" + gone)));
    EXPECT_TRUE(QFile::exists(file("macros/m.mcr" + alive)));
}

TEST_F(StartupTest, APathWithBlanksSplitIntoArguments) {
    QDir(home.path()).mkdir("mes macros");
    writeMacro(file("mes macros/ma macro.mcr"), {{"Commentaire", "x"}});
    // An unquoted path arrives in three pieces; they are joined with blanks up to the one with an
    // extension, "mes macros/ma macro.mcr".
    EXPECT_FALSE(start({file("mes"), "macros/ma", "macro.mcr", "/edt"}).has_value());
    EXPECT_EQ(form->CommandLineFile, file("mes macros/ma macro.mcr"));
    EXPECT_EQ(form->ListView1->count(), 1);
}

// The n-th parameter is made by joining arguments with blanks until one has an extension. For
// {"a","b.mcr","c","d.txt"}, parameter 1 is "a b.mcr" and parameter 2 is "c d.txt". A dot in a
// folder name, as in "/v1.2/x", does not end a parameter.
TEST_F(StartupTest, GetExecParamJoinsArgumentsUntilAnExtension) {
    struct Case {
        QStringList args;
        int n;
        QString expected;
    };
    const Case cases[] = {
        {{"m.mcr", "/edt"}, 1, "m.mcr"},
        {{"/home/a", "b/m.mcr", "/edt"}, 1, "/home/a b/m.mcr"},
        {{"a", "b.mcr", "c", "d.txt"}, 2, "c d.txt"},
        {{"a", "b.mcr", "/edt"}, 2, ""},  // "/edt" has no extension: no second argument
        {{"/v1.2/x", "y.mcr"}, 1, "/v1.2/x y.mcr"},
        {{}, 1, ""},
    };
    for (const Case& c : cases) {
        SetProgramArguments(QStringList{"orvanel"} + c.args);
        QString value = "old";
        // value starts as "old", so the cases with no parameter show it is overwritten with an
        // empty string.
        TForm1::GetExecParam(c.n, value);
        EXPECT_EQ(value, c.expected) << c.args.join('|').toStdString();
    }
}

TEST_F(StartupTest, LongFileNames) {
    write(file("vrai.mcr"), "");
    ASSERT_TRUE(QFile::link(file("vrai.mcr"), file("lien.mcr")));
    // A symbolic link resolves to its target.
    EXPECT_EQ(TForm1::GetLongFileName(file("lien.mcr")), file("vrai.mcr"));
    // ".." is folded away even for a file that does not exist.
    EXPECT_EQ(TForm1::GetLongFileName(file("x/../absent.mcr")), file("absent.mcr"));
}

TEST_F(StartupTest, TheSettingsFileIsTheMacrosOwnWhenItExists) {
    EXPECT_EQ(form->GetConfigFileName(), config());
    form->Macro->setPath(file("m.mcr"));
    // A path alone does not switch files; m.ini must also exist beside the macro.
    EXPECT_EQ(form->GetConfigFileName(), config());
    write(file("m.ini"), "");
    EXPECT_EQ(form->GetConfigFileName(), file("m.ini"));
    form->Macro->setPath({});
    EXPECT_EQ(form->GetConfigFileName(), config());
}

TEST_F(StartupTest, ASeparatorOfTheMacrosOwnFileLastsUntilNouveau) {
    writeMacro(file("m.mcr"), {{"Commentaire", "x"}});
    write(file("m.ini"), "[Control]\r\nCarSepParam=#\r\n");
    form->Macro->setPath(file("m.mcr"));  // as the loader leaves it
    // LoadOptions with an empty name reads the settings file in use, here m.ini, whose separator
    // is '#'.
    Form19->LoadOptions(QString());
    EXPECT_EQ(ParamSeparator(), u'#');
    form->Nouveau1Click();
    EXPECT_EQ(ParamSeparator(), u';');
    // After Nouveau the settings label shows the program's config.ini again.
    EXPECT_EQ(Form19->Label22->text(), config());

    // The same through the loader itself.
    form->OpenFileMacro(file("m.mcr"), form->ListView1, QString(), -1);
    EXPECT_EQ(ParamSeparator(), u'#');
    form->Nouveau1Click();
    EXPECT_EQ(ParamSeparator(), u';');
}

TEST_F(StartupTest, NouveauEmptiesTheMacro) {
    writeMacro(file("m.mcr"), {{"Commentaire", "x"}});
    form->OpenFileMacro(file("m.mcr"), form->ListView1, QString(), -1);
    ASSERT_EQ(form->ListView1->count(), 1);
    form->Nouveau1Click();
    EXPECT_EQ(form->ListView1->count(), 0);
    EXPECT_EQ(form->StatusPanel[0]->text(), "Nouvelle macro");
    EXPECT_EQ(form->StatusPanel[3]->text(), "Ligne 0/0");
    EXPECT_EQ(form->windowTitle(), "Nouvelle macro - Orvanel");
    EXPECT_TRUE(form->SaveDialog1->FileName.isEmpty());
    // The history list restarts with the single entry "Nouvelle macro".
    ASSERT_EQ(form->ListView4->count(), 1);
    EXPECT_EQ(form->ListView4->action(0), "Nouvelle macro");
    EXPECT_TRUE(RowEditing().historyEnabled);
}

TEST_F(StartupTest, TheRingKeepsTenFilesNewestFirst) {
    QStringList files;
    // Eleven adds fill all ten slots and wrap once: f0..f9 take slots 0..9, then f10 replaces f0
    // in slot 0.
    for (int i = 0; i < 11; ++i) {
        files << file(QString("f%1.mcr").arg(i));
        write(files.last(), "");
        form->AddRecents(files.last());
    }
    // The eleventh took the oldest slot.
    EXPECT_EQ(value(config(), "Recents", "Recents_Nr"), "1");
    EXPECT_EQ(value(config(), "Recents", "Recents0"), files[10]);
    for (int i = 1; i < 10; ++i) EXPECT_EQ(value(config(), "Recents", QString("Recents%1").arg(i)), files[i]);
    QStringList newest;
    for (int i = 10; i >= 1; --i) newest << files[i];
    EXPECT_EQ(recentMenu(), newest);
    // The newest entry's Tag is its slot, 0.
    EXPECT_EQ(form->Recents1->actions().first()->property("Tag").toInt(), 0);

    // A file already in the ring comes to the front, once.
    form->AddRecents(files[4]);
    // The expected order matches a swap: f4 goes into the next slot (1) and f1 moves into f4's old
    // slot 4. Reading back from slot 1 downward, wrapping, gives f4, f10, f9…f5, f1, f3, f2.
    QStringList expected = {files[4], files[10], files[9], files[8], files[7], files[6], files[5], files[1],
                            files[3], files[2]};
    EXPECT_EQ(recentMenu(), expected);
    EXPECT_EQ(recentMenu().count(files[4]), 1);

    // The file already first changes nothing.
    const QByteArray before = read(config());
    form->AddRecents(files[4]);
    EXPECT_EQ(read(config()), before);
    EXPECT_EQ(recentMenu(), expected);
}

TEST_F(StartupTest, TheRingStaysInTheProgramFoldersConfigAndOpensItsFiles) {
    writeMacro(file("m.mcr"), {{"Commentaire", "x"}});
    write(file("m.ini"), "[Control]\r\nCarSepParam=#\r\n");
    form->Macro->setPath(file("m.mcr"));
    form->AddRecents(file("m.mcr"));
    EXPECT_EQ(value(config(), "Recents", "Recents0"), file("m.mcr"));
    // Even with m.ini in use, the ring is written only to config.ini.
    EXPECT_EQ(value(file("m.ini"), "Recents", "Recents0"), "<none>");
    form->Nouveau1Click();
    // The first menu entry reopens the macro after Nouveau has emptied the editor.
    form->Recents1->actions().first()->trigger();
    EXPECT_EQ(form->StatusPanel[0]->text(), file("m.mcr"));
    EXPECT_EQ(form->ListView1->count(), 1);
}

// Positions go to the settings file in use at each write: the macro's own
// when it has one; read back, each window is exactly where it was.
TEST_F(StartupTest, PositionsAreWrittenIntoTheSettingsFileInUse) {
    form->show();
    form->setGeometry(40, 50, 1000, 700);
    QWidget* about = Form23;
    about->setGeometry(200, 150, 321, 123);
    // Both windows are made, yet only Form37 gets a section below.
    for (int n : {34, 37}) Window(n);  // made, as every window the positions follow
    form->WriteWindowPositions();
    EXPECT_EQ(value(config(), "Form1", "Width"), "1000");
    EXPECT_EQ(value(config(), "Form1", "Top"), "50");
    EXPECT_TRUE(platform::IniFile(config()).SectionExists("Form37"));
    EXPECT_FALSE(platform::IniFile(config()).SectionExists("Form34"));

    writeMacro(file("m.mcr"), {});
    write(file("m.ini"), "");
    form->Macro->setPath(file("m.mcr"));  // a macro with its own settings file is open
    about->setGeometry(210, 160, 300, 120);
    // Closing writes positions into m.ini, the file in use; config.ini keeps the earlier 200.
    form->close();
    EXPECT_TRUE(form->Closed);
    EXPECT_EQ(value(file("m.ini"), "Form23", "Left"), "210");
    EXPECT_EQ(value(file("m.ini"), "Form23", "Height"), "120");
    EXPECT_EQ(value(config(), "Form23", "Left"), "200");

    // Read back: the same places, as many times as it takes.
    for (int start = 0; start < 3; ++start) {
        about->setGeometry(1, 1, 10, 10);
        form->ReadWindowPositions();
        EXPECT_EQ(about->geometry(), QRect(210, 160, 300, 120));
        form->WriteWindowPositions();
    }
    // With no macro path, positions come from config.ini again.
    form->Macro->setPath({});
    form->ReadWindowPositions();
    EXPECT_EQ(about->geometry(), QRect(200, 150, 321, 123));
}

// A place that would hide the title bar is moved onto the screen, the origin
// like any other.
TEST_F(StartupTest, APositionReadBackKeepsTheTitleBarOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget* about = Form23;
    // One place left of and above the screen, one far right and above, and the origin. The
    // expected top must lie strictly below the area's top, leaving room for the title bar.
    for (const QRect stored : {QRect(-1, -20, 300, 120), QRect(5000, -300, 300, 120), QRect(0, 0, 300, 120)}) {
        about->setGeometry(0, 0, 50, 50);
        platform::IniFile ini(config());
        for (const auto& [key, v] : {std::pair{"Left", stored.x()}, {"Top", stored.y()}, {"Width", stored.width()},
                                     {"Height", stored.height()}})
            ini.WriteInteger("Form23", key, v);
        ini.UpdateFile();
        form->ReadWindowPositions();
        EXPECT_EQ(about->size(), stored.size());
        // Only the place moves; the stored size is kept, as the size check above shows.
        EXPECT_TRUE(area.contains(about->geometry())) << stored.x();
        EXPECT_GT(about->geometry().top(), area.top()) << "room for the title bar";
    }
}

TEST_F(StartupTest, ListBoxHelpers) {
    QListWidget list;
    list.addItems({"a", "b", "a", "c", "b", "a"});
    // First occurrences stay in their order: a,b,a,c,b,a becomes a,b,c.
    TForm1::NoDoublonofListBox(&list);
    QStringList items;
    for (int i = 0; i < list.count(); ++i) items << list.item(i)->text();
    EXPECT_EQ(items, QStringList({"a", "b", "c"}));
    EXPECT_EQ(TForm1::GetListBoxSelected(&list), -1);
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    list.item(2)->setSelected(true);
    list.item(1)->setSelected(true);
    // With rows 2 and 1 selected the lower index, 1, is returned. No selection and a null list
    // both give -1.
    EXPECT_EQ(TForm1::GetListBoxSelected(&list), 1);
    EXPECT_EQ(TForm1::GetListBoxSelected(nullptr), -1);
}

TEST_F(StartupTest, HelpOpensTheFileBesideTheProgramOrSaysItIsMissing) {
    // Without a help file: false, one error message, and no open request.
    EXPECT_FALSE(OpenHelp(1174));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Erreur: Vérifiez la présence du fichier .chm dans le dossier de Orvanel.");
    EXPECT_TRUE(opened.isEmpty());
    write(file("aide.html"), "<html></html>");
    // Once aide.html exists in the program folder, it opens with the topic number as its fragment.
    EXPECT_TRUE(OpenHelp(1174));
    EXPECT_EQ(opened, QStringList({file("aide.html") + "#1174"}));
}

TEST_F(StartupTest, OnlyTheFirstDroppedFileOpens) {
    for (const char* name : {"a.mcr", "b.mcr", "c.mcr"}) writeMacro(file(name), {{"Commentaire", name}});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file("a.mcr")), QUrl::fromLocalFile(file("b.mcr")),
                  QUrl::fromLocalFile(file("c.mcr"))});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(form->acceptDrops());
    // Of the three dropped files only a.mcr is loaded; its one comment row carries "a.mcr".
    form->dropEvent(&drop);
    EXPECT_EQ(form->StatusPanel[0]->text(), file("a.mcr"));
    ASSERT_EQ(form->ListView1->count(), 1);
    EXPECT_EQ(form->ListView1->params(0), "a.mcr");
}

TEST_F(StartupTest, ClosingDeletesTheRecordingFile) {
    write(file("temp.sqc"), "x");
    // FormDestroy removes temp.sqc from the program folder.
    form->FormDestroy();
    EXPECT_FALSE(QFile::exists(file("temp.sqc")));
}

TEST(TrayTexts, TooltipAndBalloonAreCutAndWrapped) {
    EXPECT_EQ(TrayTooltip("/m.mcr"), "Exécution de /m.mcr");
    const QString longName = "/" + QString(200, 'x') + ".mcr";
    const QString tip = TrayTooltip(longName);
    // "Exécution de " is 13 characters and the name 205, 218 in all. The tip is cut to 126: the
    // first 16 characters, "...", then the name's last 107.
    EXPECT_EQ(tip.size(), 126);
    EXPECT_EQ(tip, ("Exécution de " + longName).left(16) + "..." + longName.right(107));
    EXPECT_EQ(TrayBalloonText("/a/b.mcr"), "Exécution de :\n/a/b.mcr");
    EXPECT_EQ(TrayBalloonText("/mes macros/une macro assez longue pour deux lignes.mcr"),
              "Exécution de :\n/mes macros/une macro assez longue \npour deux lignes.mcr");
    const QString huge = QString(300, 'y');
    const QString balloon = TrayBalloonText(huge);
    // The heading "Exécution de :\n" is 15 characters, leaving 211 of the 226 for the name; it
    // ends with 207 'y's.
    EXPECT_EQ(balloon.size(), 226);
    EXPECT_TRUE(balloon.startsWith("Exécution de :\ny") && balloon.endsWith(QString(207, 'y')));
}

TEST(TrayTexts, WrapTextBreaksAfterBlanksAndDashes) {
    struct Case {
        QString line;
        int max;
        QString expected;
    };
    // A break goes after a blank or dash. "abc def ghi" at width 5 gives "abc \ndef \nghi"; a word
    // with no such place, like "abcdefgh" at 3, stays whole.
    const Case cases[] = {
        {"abc def ghi", 5, "abc \ndef \nghi"},
        {"abc-def", 4, "abc-\ndef"},
        {"abcdefgh", 3, "abcdefgh"},  // nowhere to break
        {"ab cd", 10, "ab cd"},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapText(c.line, c.max), c.expected) << c.line.toStdString();
}

}  // namespace
