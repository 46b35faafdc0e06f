// System variables, their list window, key names and the machine status they read.
#include "core/Settings.h"
#include "core/Variables.h"
#include "editors/Unit20.h"
#include "editors/Unit28.h"
#include "editors/Unit4.h"
#include "editors/Unit8.h"
#include "engine/Runner.h"
#include "platform/Platform.h"
#include "platform/SystemStatus.h"
#include "platform/VirtualKeys.h"
#include "platform/fake/FakePlatform.h"
#include "tools/Unit19.h"
#include "ui/Form.h"
#include "ui/Unit1.h"
#include "ui/Unit29.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFontInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

namespace {

// Assumes the test set-up installed a platform::FakePlatform as the desktop; the static_cast
// checks nothing, so every cursor, clipboard, key or layout change made through it depends on
// that.
platform::FakePlatform& fake() { return static_cast<platform::FakePlatform&>(platform::desktop()); }

// Fixture whose read and write go through the main form's ReadVariable and WriteVariable under
// section "VAR", while variables() reaches the runner's system table directly for what the form
// does not show, such as Write's result.
class SysVars : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Clearing the store and rebuilding the system table before each test gives the values set
        // at build whatever earlier tests wrote, e.g. "1" for [ERROR.ADAPTATOR].
        Variables().Clear();
        variables().Build();
    }
    TSystemVariables& variables() const { return runner().SystemVariables(); }
    // The "?" passed as default is what comes back for a name that is no variable, as [NOPE]
    // shows.
    QString read(const QString& name) {
        QString v;
        form->ReadVariable("VAR", name, "?", v);
        return v;
    }
    // Reports nothing, so a refused write is seen only by reading back; variables().Write is the
    // call that returns whether the write was taken.
    void write(const QString& name, const QString& value) { form->WriteVariable("VAR", name, value); }
};

// The table order is fixed: indexes 0, 26 and 32 pin it here, and the list window tests rely on
// the same order for rows 2, 7 and 13 and for [PROGRESS] following [WINVER].
TEST_F(SysVars, TableHasThe33NamesInOrder) {
    const QVector<TSysVar>& table = variables().Table();
    ASSERT_EQ(table.size(), 33);
    EXPECT_EQ(table[0].Name, "[WINVER]");
    EXPECT_EQ(table[26].Name, "[PROCESSOR.PERCENT]");
    EXPECT_EQ(table[32].Name, "[EVENT.KEY]");
    for (const TSysVar& v : table) EXPECT_FALSE(v.Description.isEmpty()) << v.Name.toStdString();
    // Index is an exact, case-sensitive match and gives -1 for any name not in the table.
    EXPECT_EQ(variables().Index("[mouse.x]"), -1) << "names are case-sensitive";
}

// Each read asks the fake desktop again, so moving its cursor changes [MOUSE.X] without a rebuild;
// the fake screen is 1024 by 768.
TEST_F(SysVars, LiveValuesFollowTheDesktop) {
    fake().cursor = {12, 34};
    EXPECT_EQ(read("[MOUSE.X]"), "12");
    fake().cursor = {56, 78};
    EXPECT_EQ(read("[MOUSE.X]"), "56") << "computed again on each read";
    EXPECT_EQ(read("[MOUSE.Y]"), "78");
    EXPECT_EQ(read("[SCREEN.X]"), "1024");
    EXPECT_EQ(read("[SCREEN.Y]"), "768");
    EXPECT_EQ(read("[NUMLOCK]"), "0");
    fake().keysToggled.insert(platform::VK_NUMLOCK);
    EXPECT_EQ(read("[NUMLOCK]"), "1");
    // [VK_ENTER] reads as the carriage-return character itself, not as a key name.
    EXPECT_EQ(read("[VK_ENTER]"), "\r");
    settings().GeneralTime = "250";
    EXPECT_EQ(read("[DELAY]"), "250");
    EXPECT_EQ(read("[SYSDIR.CURRENT]"), QDir::currentPath());
    EXPECT_EQ(read("[SYSDIR.CURRENTMACRO]"), "") << "no macro file open";
    // The load has two decimals and a percent sign, with room for one leading space: "20.00%", "
    // 7.50%" and "100.00%" all match.
    EXPECT_TRUE(QRegularExpression("^ ?\\d{1,3}\\.\\d\\d%$").match(read("[PROCESSOR.PERCENT]")).hasMatch());
}

// These writes reach outside the table: the fake clipboard, settings().GeneralTime and the process
// environment.
TEST_F(SysVars, WritesAndTheirSideEffects) {
    write("[CLIPBOARD]", "copié");
    EXPECT_EQ(fake().clipboard, "copié");
    EXPECT_EQ(read("[CLIPBOARD]"), "copié");
    write("[DELAY]", "40");
    EXPECT_EQ(settings().GeneralTime, "40");
    // TMPDIR is saved and put back at the end so later tests see the same environment; isNull
    // tells an unset variable from an empty one, so an unset TMPDIR is unset again rather than
    // left empty.
    const QByteArray tmp = qgetenv("TMPDIR");
    write("[SYSDIR.TEMP]", "/tmp/orvanel-essai");
    EXPECT_EQ(qgetenv("TMPDIR"), "/tmp/orvanel-essai");
    EXPECT_EQ(read("[SYSDIR.TEMP]"), "/tmp/orvanel-essai");
    tmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmp);

    write("[PASSWORD]", "abc");
    EXPECT_EQ(read("[PASSWORD]"), "abc") << "stored variables keep the last value written";
    EXPECT_EQ(read("[ERROR.ADAPTATOR]"), "1") << "value at build before any write";

    // Write refuses a read-only name and an unknown one alike with false; through the form neither
    // write leaves a trace, the screen width staying 1024 and the unknown name still reading as
    // the default.
    EXPECT_FALSE(variables().Write("[SCREEN.X]", "5"));
    write("[SCREEN.X]", "5");
    EXPECT_EQ(read("[SCREEN.X]"), "1024") << "read-only: the write is refused";
    EXPECT_FALSE(variables().Write("[NOPE]", "1"));
    EXPECT_EQ(read("[NOPE]"), "?") << "not a system variable";
}

// Window(29) is the window driven by [PROGRESS]. The cases run in order and share state: "x" is no
// number and leaves the 100 written before it, so moving it changes its expected value. Above 100
// the value becomes 0 with the window still shown; a negative value also becomes 0 but hides it.
TEST_F(SysVars, ProgressOutOfRangeIsZeroAndDrivesItsWindow) {
    QWidget* window = Window(29);
    ASSERT_NE(window, nullptr);
    // Reads the stored Value straight from the table, to check it matches what the form's read
    // returns.
    auto progress = [this] { return variables().Table()[variables().Index("[PROGRESS]")].Value; };
    struct Case {
        QString written, value;
        bool visible;
    };
    const Case cases[] = {{"40", "40", true}, {"150", "0", true}, {"100", "100", true},
                          {"x", "100", true}, {"-5", "0", false}};
    for (const Case& c : cases) {
        write("[PROGRESS]", c.written);
        EXPECT_EQ(progress(), c.value) << c.written.toStdString();
        EXPECT_EQ(read("[PROGRESS]"), c.value);
        EXPECT_EQ(window->isVisible(), c.visible) << c.written.toStdString();
        // For 150 the label and the bar show the 0 stored, not the 150 written.
        if (c.written == u"150") {
            EXPECT_EQ(Form29->Label1->text(), "Progression à 0%");
            EXPECT_EQ(Form29->ProgressBar1->value(), 0);
        }
    }
}

// Each write of [EVENT.ACTIVATE] sets the runner's Events().Procedures at once: "1" turns it on,
// "0" off, and the variable reads back the last value written.
TEST_F(SysVars, EventActivateSwitchesMonitoring) {
    QVector<bool> switched;
    write("[EVENT.ACTIVATE]", "1");
    switched << runner().Events().Procedures;
    write("[EVENT.ACTIVATE]", "0");
    switched << runner().Events().Procedures;
    EXPECT_EQ(switched, QVector<bool>({true, false}));
    EXPECT_EQ(read("[EVENT.ACTIVATE]"), "0");
}

// ShowList fills one row per table entry, in table order, so before any sort a row index equals
// its Table() index.
TEST_F(SysVars, ListWindowListsDescribesAndSorts) {
    Form20->ShowList();
    QTreeWidget* list = Form20->ListView1;
    ASSERT_EQ(list->topLevelItemCount(), 33);
    EXPECT_EQ(list->topLevelItem(13)->text(0), "[SYSDIR.CURRENTMACRO]");
    // The list shows "/" for [SYSDIR.CURRENTMACRO] while a read of it gives an empty string, so
    // the two paths do not format that value alike.
    EXPECT_EQ(list->topLevelItem(13)->text(3), "/") << "the root when no macro file is open";
    EXPECT_EQ(list->topLevelItem(7)->text(1), "Num");
    EXPECT_EQ(list->topLevelItem(7)->text(2), "0");

    // ListView1Click is called directly and describes whichever row is current; row 2 is the
    // clipboard variable.
    list->setCurrentItem(list->topLevelItem(2));
    Form20->ListView1Click();
    EXPECT_EQ(Form20->Memo1->toPlainText(), "Valeur du presse-papier.");

    // A first click on column 0 sorts by name, bringing [CAPITAL] to the top; a second click on
    // the same column brings [WINVER] back to the top.
    Form20->ListView1ColumnClick(0);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "[CAPITAL]");
    Form20->ListView1ColumnClick(0);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "[WINVER]");
}

// A variable chosen with the keys is described as one clicked; a sort keeps
// the description and the variable chosen.
TEST_F(SysVars, ListWindowDescribesAVariableChosenWithTheKeysOrTheMouse) {
    // Real key and mouse events need a shown, exposed window, and visualItemRect gives a usable
    // rectangle only once the list is laid out.
    Form20->ShowList();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form20));
    QTreeWidget* list = Form20->ListView1;
    // The row is scrolled into view first, since the rectangle of a row out of view lies outside
    // the viewport and the click would miss it.
    auto click = [list](const QString& name) {
        QTreeWidgetItem* row = list->findItems(name, Qt::MatchExactly).value(0);
        list->scrollToItem(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
    };
    struct Case {
        const char* what;
        std::function<void()> choose;
        QString name;
    };
    // The cases run in order on one current item: End goes to the last row, Home to the first,
    // Down to the second ([PROGRESS]), the mouse to [CLIPBOARD], and the sort must keep
    // [CLIPBOARD] current with its description still in Memo1.
    const Case cases[] = {
        {"the last, by the keys", [&] { QTest::keyClick(list, Qt::Key_End); }, "[EVENT.KEY]"},
        {"the first, by the keys", [&] { QTest::keyClick(list, Qt::Key_Home); }, "[WINVER]"},
        {"the next, by the keys", [&] { QTest::keyClick(list, Qt::Key_Down); }, "[PROGRESS]"},
        {"one, by the mouse", [&] { click("[CLIPBOARD]"); }, "[CLIPBOARD]"},
        {"a sort", [&] { Form20->ListView1ColumnClick(0); }, "[CLIPBOARD]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.choose();
        ASSERT_TRUE(list->currentItem());
        EXPECT_EQ(list->currentItem()->text(0), c.name);
        // The expected text is taken from the table, so rewording a description does not break the
        // test.
        EXPECT_EQ(Form20->Memo1->toPlainText(), variables().Table()[variables().Index(c.name)].Description);
    }
    Form20->close();
}

// Double-click in the list the Variable dialog opened: the name, and as value
// the name itself when writable.
TEST_F(SysVars, ListWindowFillsTheVariableDialog) {
    // Form8 is the Variable dialog; Edit1 receives the chosen name and Edit2 its value.
    QTreeWidget* list = Form20->ListView1;
    QLineEdit* edit1 = Form8->Edit1;
    QLineEdit* edit2 = Form8->Edit2;
    struct Case {
        QString name, value;
    };
    // Each pass opens the list again with SpeedButton1Click, since the double-click hides Form20.
    // [DELAY] is writable and gets its own name as value; [MOUSE.X] gets "0" and [WINVER] nothing.
    for (const Case& c : {Case{"[DELAY]", "[DELAY]"}, Case{"[MOUSE.X]", "0"}, Case{"[WINVER]", ""}}) {
        Form8->SpeedButton1Click();
        list->setCurrentItem(list->findItems(c.name, Qt::MatchExactly).value(0));
        Form20->ListView1DblClick();
        EXPECT_EQ(edit1->text(), c.name);
        EXPECT_EQ(edit2->text(), c.value);
        EXPECT_FALSE(Form20->isVisible());
    }
}

// /proc/stat and /sys/class/power_supply as the machine gives them.
class SystemStatus : public ::testing::Test {
protected:
    // Creates the parent folders first, so paths like "AC/online" can be written into the empty
    // temporary folder.
    void writeFile(const QString& path, const QByteArray& text) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir dir;
};

// ProcessorLoad keeps the previous sample between calls: the first call counts from the start, the
// second only the change. On the "cpu" line the first sample has 100 user, 100 system and 800
// idle, so 200 busy of 1000 is 20%. The second adds 200 user, 100 system, 100 idle and 100 iowait:
// 300 busy of 500 is 60%, so iowait counts as not busy.
TEST_F(SystemStatus, ProcessorLoadCountsEveryProcessor) {
    const QString stat = dir.filePath("stat");
    writeFile(stat, "cpu  100 0 100 800 0 0 0 0 0 0\ncpu0 100 0 100 0 0 0 0 0 0 0\ncpu1 0 0 0 800 0 0 0 0 0 0\n");
    EXPECT_DOUBLE_EQ(platform::ProcessorLoad(stat), 20.0) << "first look: since the machine started";
    QThread::msleep(60);
    // Since then: 300 busy, 100 idle, 100 iowait, across both processors.
    writeFile(stat, "cpu  300 0 200 900 100 0 0 0 0 0\ncpu0 200 0 150 0 50 0 0 0 0 0\ncpu1 100 0 50 900 50 0 0 0 0 0\n");
    EXPECT_DOUBLE_EQ(platform::ProcessorLoad(stat), 60.0);
}

// With no supply folders, BatteryPercent gives -1 and PowerLineStatus 255. Each folder's "type"
// file tells a mains supply from a battery; "online" gives 0 or 1, and "capacity" the percent.
TEST_F(SystemStatus, PowerSupplies) {
    EXPECT_EQ(platform::BatteryPercent(dir.path()), -1) << "no battery";
    EXPECT_EQ(platform::PowerLineStatus(dir.path()), 255);
    writeFile(dir.filePath("AC/type"), "Mains\n");
    writeFile(dir.filePath("AC/online"), "0\n");
    writeFile(dir.filePath("BAT0/type"), "Battery\n");
    writeFile(dir.filePath("BAT0/capacity"), "87\n");
    EXPECT_EQ(platform::BatteryPercent(dir.path()), 87);
    EXPECT_EQ(platform::PowerLineStatus(dir.path()), 0);
    writeFile(dir.filePath("AC/online"), "1\n");
    EXPECT_EQ(platform::PowerLineStatus(dir.path()), 1);
}

// The disk of a folder comes from the mount that holds it, whatever the mount
// table lists: inside a chroot or a container the root is no mount point.
TEST_F(SystemStatus, DiskOfAFolderIsTheMountThatHoldsIt) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("clé usb/photos"));
    const QString table = dir.filePath("mounts");
    // Mount tables write a space in a path as \040, so the test folder's name, with its space and
    // accented letter, is encoded the same way in order to be matched.
    const QByteArray usb = QFile::encodeName(dir.filePath("clé usb")).replace(' ', "\\040");
    struct Case {
        QByteArray mounts;
        QString folder, fileSystem;
    };
    // Case one lists the USB path as a device, not a mount point, so "/" stays on ext4. Case two
    // asks for a folder inside the USB mount and gets vfat. Case three's mount point only shares a
    // prefix with the folder, which stays on "/". The last two leave "/" unlisted: the file system
    // is empty, yet the disk exists.
    const Case cases[] = {
        {"/dev/sda1 / ext4 rw 0 0\n" + usb + " /dev/sdb1 vfat rw 0 0\n", "/", "ext4"},
        {"/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " + usb + " vfat rw 0 0\n", dir.filePath("clé usb/photos"), "vfat"},
        {"/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " + usb + "x vfat rw 0 0\n", dir.filePath("clé usb"), "ext4"},
        {"overlay /other overlay rw 0 0\n", "/", ""},  // a chroot: its root is not listed
        {"", "/", ""},
    };
    for (const Case& c : cases) {
        writeFile(table, c.mounts);
        const platform::DiskStatus disk = platform::DiskOf(c.folder, table);
        EXPECT_TRUE(disk.exists) << c.folder.toStdString();
        EXPECT_EQ(disk.fileSystemType, c.fileSystem) << c.mounts.toStdString();
        // Sizes come from the folder itself, so bytesTotal is positive even when the table names
        // no file system.
        EXPECT_GT(disk.bytesTotal, 0);
    }
    // An absent folder does not exist whatever the table says; a missing table still lets an
    // existing folder be found.
    EXPECT_FALSE(platform::DiskOf(dir.filePath("absent"), table).exists);
    EXPECT_FALSE(platform::DiskOf(dir.filePath("absent"), dir.filePath("no table")).exists);
    EXPECT_TRUE(platform::DiskOf("/", dir.filePath("no table")).exists);
}

// A FakePlatform of its own, apart from the desktop, so its layout changes reach no other test.
// Scans 83 and 28 are asked with the extended flag, naming Suppr or Delete and the keypad's Enter;
// scan 99 has no name in either layout.
TEST(KeyNames, FrenchUnlessAnEnglishKeyboardIsChosen) {
    platform::FakePlatform desk;
    struct Case {
        int scan;
        bool extended;
        const char* fr;
        const char* us;
    };
    const Case cases[] = {
        {29, false, "Ctrl", "Ctrl"},    {56, false, "Alt", "Alt"},           {83, true, "Suppr", "Delete"},
        {42, false, "Maj", "Shift"},    {1, false, "Échap", "Esc"},          {16, false, "A", "Q"},
        {3, false, "É", "2"},           {26, false, "^", "["},               {57, false, "Espace", "Space"},
        {82, false, "0 (pavé num.)", "Num 0"}, {28, true, "Entrée (pavé num.)", "Num Enter"}, {99, false, "", ""},
    };
    for (const char* layout : {"fr", "us"}) {
        desk.LoadKeyboardLayout(layout);
        for (const Case& c : cases)
            EXPECT_EQ(desk.GetKeyNameText(c.scan, c.extended), QString::fromUtf8(layout[0] == 'f' ? c.fr : c.us))
                << layout << " scan " << c.scan;
    }
}

// Mode 1 maps a scan code to a virtual key and mode 0 a virtual key back to its scan code. Letters
// follow the layout, scan 16 giving 'A' in fr and 'Q' in us, while scan 2 gives '1' even in fr,
// where the keyboard dialog names that key "&".
TEST(KeyNames, VirtualKeysFollowTheLayoutForLetters) {
    platform::FakePlatform desk;
    desk.LoadKeyboardLayout("fr");
    EXPECT_EQ(desk.MapVirtualKey(16, 1), unsigned('A'));
    EXPECT_EQ(desk.MapVirtualKey('A', 0), 16u);
    EXPECT_EQ(desk.MapVirtualKey(2, 1), unsigned('1'));
    EXPECT_EQ(desk.MapVirtualKey('1', 0), 2u);
    EXPECT_EQ(desk.MapVirtualKey(29, 1), unsigned(platform::VK_CONTROL));
    desk.LoadKeyboardLayout("us");
    EXPECT_EQ(desk.MapVirtualKey(16, 1), unsigned('Q'));
    EXPECT_EQ(desk.MapVirtualKey(platform::VK_RSHIFT, 0), 54u);
    for (unsigned scan : {1u, 14u, 57u, 58u, 69u, 70u, 84u, 86u, 87u, 88u, 91u, 92u, 93u})
        EXPECT_NE(desk.MapVirtualKey(scan, 1), 0u) << scan;
}

// The dialog's buttons are numbered 1 to 110 but only 104 are non-null. In most of these cases the
// Tag equals the key's scan code from KeyNames: 29 for Ctrl, 16 for A, 2 for "&".
TEST_F(SysVars, KeyboardDialogNamesItsKeys) {
    int keys = 0;
    for (int n = 1; n <= 110; ++n) keys += Form4->SpeedButton(n) != nullptr;
    EXPECT_EQ(keys, 104);
    struct Case {
        int button;
        const char* name;
        int tag;
    };
    for (const Case& c : {Case{2, "Ctrl", 29}, Case{1, "Alt", 56}, Case{103, "Suppr", 183}, Case{70, "Échap", 1},
                          Case{32, "A", 16}, Case{68, "&", 2}}) {
        TKeyButton* key = Form4->SpeedButton(c.button);
        ASSERT_NE(key, nullptr) << c.button;
        EXPECT_EQ(key->text(), QString::fromUtf8(c.name));
        EXPECT_EQ(key->toolTip(), QString::fromUtf8(c.name));
        EXPECT_EQ(key->Tag(), c.tag);
    }
    EXPECT_EQ(Form4->SpeedButton(103)->Caption(), "Suppr") << "23 pixels wide: the whole name shown";
}

// Changes the shared desktop's layout, so "fr" is put back at the end for later tests;
// UpdateKeyBoard must follow each change for the buttons to take the new names.
TEST_F(SysVars, EveryKeyShowsItsWholeCaptionInsideIt) {
    for (const char* layout : {"fr", "us"}) {
        fake().LoadKeyboardLayout(layout);
        Form4->UpdateKeyBoard();
        const QFontInfo keyFont(Form4->SpeedButton(32)->font());
        for (int n = 1; n <= 110; ++n) {
            TKeyButton* key = Form4->SpeedButton(n);
            if (!key) continue;
            // In both layouts, every caption lies wholly inside its key and none is empty.
            EXPECT_TRUE(key->rect().contains(key->CaptionBounds())) << layout << " " << key->text().toStdString();
            EXPECT_FALSE(key->Caption().isEmpty()) << n;
        }
        // A short name keeps the key's font; a long one is made smaller, never cut.
        EXPECT_EQ(QFontInfo(Form4->SpeedButton(32)->CaptionFont()).pixelSize(), keyFont.pixelSize()) << "A";
        EXPECT_LT(QFontInfo(Form4->SpeedButton(103)->CaptionFont()).pixelSize(), keyFont.pixelSize()) << "Suppr";
    }
    // The keypad's keys leave the keypad's mark to their place; the name stays whole in the hint.
    struct Case {
        const char* layout;
        int button;
        const char* name;
        const char* caption;
    };
    // Caption drops the keypad mark, "7 (pavé num.)" showing as "7" and "Num Enter" as "Enter",
    // while Hint keeps the full name; the lock key and Delete keep theirs whole.
    for (const Case& c : {Case{"fr", 88, "7 (pavé num.)", "7"}, Case{"fr", 92, "0 (pavé num.)", "0"},
                          Case{"fr", 87, "Entrée (pavé num.)", "Entrée"}, Case{"fr", 81, "/ (pavé num.)", "/"},
                          Case{"fr", 80, "Verr. num", "Verr. num"}, Case{"us", 88, "Num 7", "7"},
                          Case{"us", 87, "Num Enter", "Enter"}, Case{"us", 80, "Num Lock", "Num Lock"},
                          Case{"us", 103, "Delete", "Delete"}}) {
        fake().LoadKeyboardLayout(c.layout);
        Form4->UpdateKeyBoard();
        TKeyButton* key = Form4->SpeedButton(c.button);
        EXPECT_EQ(key->Hint(), QString::fromUtf8(c.name));
        EXPECT_EQ(key->Caption(), QString::fromUtf8(c.caption)) << c.name;
    }
    fake().LoadKeyboardLayout("fr");
    Form4->UpdateKeyBoard();
}

}  // namespace
