// The window spy wizard and the window list, on the fake desktop.
#include "core/RunState.h"
#include "core/Settings.h"
#include "editors/Unit16.h"
#include "editors/Unit17.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/TestSupport.h"
#include "ui/History.h"
#include "ui/Unit1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

// Every test here runs on the fake desktop, so the platform's desktop is always a FakePlatform and
// the downcast holds; window lists, cursor and launch results are set through it.
platform::FakePlatform& fake() { return static_cast<platform::FakePlatform&>(platform::desktop()); }

// A chain of windows from handle `first`, each inside the one before: the
// outermost "C0" (a top-level window), then "C1"...
void addChain(quint64 first, int count) {
    // Window i gets handle first+i, class "C<i>" and text "t<i>". Its rectangle is inset by 2*i on
    // each side, so it is 400-4i wide and 300-4i high. Its parent is first+i-1, and 0 for the
    // first. For example, addChain(10, 3) makes 10, 11 and 12, and C2 spans (4,4) at 392x292, so
    // the point (50,50) lies inside all three.
    for (int i = 0; i < count; ++i) {
        const int inset = 2 * i;
        // The last field is 0 here. In WindowListTest it holds this process's id, and the window
        // list leaves that window out.
        fake().windows << platform::FakeWindow{first + i, QString("C%1").arg(i), QString("t%1").arg(i),
                                               QRect(inset, inset, 400 - 2 * inset, 300 - 2 * inset),
                                               i ? first + i - 1 : 0, 0};
    }
}

// Form16 is one wizard shared by all tests, so TearDown closes it. The next test then opens it
// from its first page.
class SpyTest : public MainWindowTest {
protected:
    void TearDown() override {
        Form16->close();
        MainWindowTest::TearDown();
    }
    // "Suivant >>" up to the last page, then "Terminer".
    void finish() {
        // At most four "Suivant >>" clicks; the wizard's pages are reached in fewer. The ASSERT
        // returns from finish only, so a test calling it goes on to its own checks, which then
        // fail.
        for (int i = 0; i < 4 && Form16->Button5->text() != "Terminer"; ++i) Form16->Button5->click();
        ASSERT_EQ(Form16->Button5->text(), "Terminer");
        Form16->Button5->click();
    }
    // One history action per row of ListView4, in order; the tests compare from the second entry
    // on.
    QStringList history() const {
        QStringList out;
        for (int r = 0; r < form->ListView4->count(); ++r) out << form->ListView4->action(r);
        return out;
    }
    // Criteria are listed as "handle;criterion;value", such as "22;Parent;21". It returns nullptr
    // when no item has exactly that text, so callers ASSERT before use.
    QListWidgetItem* criterion(const QString& text) {
        const QList<QListWidgetItem*> found = Form16->CheckListBox1->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
};

// The Tools menu opens the spy as its own entry does: from its settings, its first page.
TEST_F(SpyTest, TheToolsMenuOpensTheSpyAfresh) {
    // The option is read from the settings when the spy opens, so CheckBox1 shows it.
    settings().SpyReduceForm = true;
    form->Spy1->trigger();
    ASSERT_TRUE(Form16->isVisible());
    EXPECT_TRUE(Form16->CheckBox1->isChecked());
    EXPECT_EQ(Form16->PageControl1->currentWidget(), Form16->TabSheet1);
    Form16->close();
}

// The cursor lies in C0, C1 and C2, and the capture keeps the deepest window, C2, and both its
// ancestors.
TEST_F(SpyTest, ACaptureWritesTheWindowAndItsAncestorsAsOneUndoStep) {
    addChain(10, 3);
    fake().cursor = {50, 50};  // inside C2
    Form16->Spy1Click();
    Form16->PrcRun();  // the button is up: one step of the capture, then the end
    EXPECT_EQ(Form16->windowTitle(), "Spy");
    // Three objects: handles 10, 11 and 12.
    ASSERT_EQ(Form16->CapturedObjects.size(), 3);
    // Each object's node hangs under its parent's.
    QTreeWidgetItem* top = Form16->TreeView1->topLevelItem(0);
    ASSERT_EQ(Form16->TreeView1->topLevelItemCount(), 1);
    EXPECT_EQ(top->text(0), "10");
    QStringList children;
    for (int i = 0; i < top->childCount(); ++i) children << top->child(i)->text(0);
    // A node's children are its class, text, width and height, then the node of its child object
    // (here 11).
    EXPECT_EQ(children, QStringList({"C0", "t0", "400", "300", "11"}));
    EXPECT_TRUE(Form16->Button5->isEnabled());

    finish();
    EXPECT_FALSE(Form16->isVisible());
    // Row fields run handle;parent;;class;text;width;height, then the behaviour fields and the
    // criteria value 254. Widths and heights follow addChain: 400x300, 396x296, 392x292.
    EXPECT_EQ(rowTexts(), QStringList({"Objet|10;0;;C0;t0;400;300;1;1;;;254;", "Objet|11;10;;C1;t1;396;296;1;1;;;254;",
                                       "Objet|12;11;;C2;t2;392;292;1;1;;;254;"}));
    // The three rows are added inside one group, so a single undo removes the whole capture.
    EXPECT_EQ(history().mid(1), QStringList({HistoryAction::GroupBegin, HistoryAction::Add, HistoryAction::Add,
                                             HistoryAction::Add, HistoryAction::GroupEnd}));
    // Finishing an add leaves the row editor out of modify mode.
    EXPECT_FALSE(RowEditing().modifying);
}

TEST_F(SpyTest, UncheckingTheParentOfObjectThreeOfFiveWritesThreeRows) {
    // Objects 20 to 24; capturing 24 lists it and its four ancestors.
    addChain(20, 5);
    Form16->Spy1Click();
    Form16->CaptureWindow(24);
    // Two clicks reach the criteria page, TabSheet2.
    Form16->Button5->click();
    Form16->Button5->click();
    ASSERT_EQ(Form16->PageControl1->currentWidget(), Form16->TabSheet2);
    QListWidgetItem* parent = criterion("22;Parent;21");
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->checkState(), Qt::Checked);
    // Unticking the check writes through to the captured object at index 2, handle 22.
    parent->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(Form16->CapturedObjects[2].UseParent);
    Form16->Button5->click();
    Form16->Button5->click();
    // Only objects from the one whose Parent is unticked are written: 22, 23 and 24, three rows.
    ASSERT_EQ(form->ListView1->count(), 3);
    // The row keeps 21 in its parent field. Its criteria value drops from 254 to 190, so the
    // parent criterion is worth 64 (254 - 64 = 190).
    EXPECT_EQ(form->ListView1->params(0), "22;21;;C2;t2;392;292;1;1;;;190;");
    EXPECT_TRUE(form->ListView1->params(2).startsWith("24;23;"));
}

TEST_F(SpyTest, ModifyingTheMiddleCaptureLeavesTheRowsAroundItAlone) {
    setRows({{"Commentaire", "a"},
             {"Objet", "30;0;;A;;10;10;1;1;;;254;"},
             {"Objet", "31;30;;A2;;10;10;1;1;;;254;"},
             {"Commentaire", "b"},
             {"Objet", "40;0;;B;;10;10;1;1;;;254;"},
             {"Objet", "41;40;;B2;t;10;10;2;3;N;2;254;"},
             {"Objet", "42;41;;B3;;10;10;1;1;;;254;"},
             {"Commentaire", "c"},
             {"Objet", "50;0;;C;;10;10;1;1;;;254;"}});
    const QStringList before = rowTexts();
    // Row 5 is object 41. Its run of Objet rows, bounded by the comments around it, is 40, 41 and
    // 42.
    TForm1::Select_unique(form->ListView1, 5);
    form->Editer1Click();
    ASSERT_TRUE(Form16->isVisible());
    EXPECT_TRUE(Form16->Modifying());
    // Modify mode opens on the fourth page, where an object's fields are edited.
    EXPECT_EQ(Form16->PageControl1->currentWidget(), Form16->TabSheet4);
    ASSERT_EQ(Form16->CapturedObjects.size(), 3);

    // findItems returns an empty list when no node reads "41", and value(0) then gives nullptr.
    Form16->TreeView1->setCurrentItem(Form16->TreeView1->findItems("41", Qt::MatchExactly | Qt::MatchRecursive).value(0));
    Form16->TreeView1Click();
    EXPECT_EQ(Form16->Edit4->text(), "t");
    Form16->Edit4->setText("nouveau");
    // Button1 stores the edited fields into the chosen object before the wizard goes on.
    Form16->Button1->click();
    for (int i = 0; i < 2; ++i) Form16->Button5->click();
    ASSERT_EQ(Form16->Button5->text(), "Terminer");
    Form16->Button5->click();

    QStringList expected = before;
    // Only the edited row changes; the comments and the runs of objects 30 and 50 stay as they
    // were.
    expected[5] = "Objet|41;40;;B2;nouveau;10;10;2;3;N;2;254;";
    EXPECT_EQ(rowTexts(), expected);
    EXPECT_FALSE(RowEditing().modifying);
}

// Only the rows loaded are replaced: here the first 48 of a run of 50.
TEST_F(SpyTest, ModifyingReplacesOnlyTheRowsItLoaded) {
    QVector<QPair<QString, QString>> rows;
    // Fifty chained objects, each the parent of the next, with criteria value 192.
    for (int i = 1; i <= 50; ++i) rows.append({"Objet", QString("%1;%2;;K;;0;0;1;1;;;192;").arg(i).arg(i - 1)});
    // Without the parent criterion the value is 192 - 64 = 128.
    rows[0].second = "1;0;;K;;0;0;1;1;;;128;";  // the first one's parent is no criterion
    setRows(rows);
    const QStringList before = rowTexts();
    TForm1::Select_unique(form->ListView1, 0);
    form->Editer1Click();
    // The run holds 50 rows, but the wizard loads at most kMaxObjects (48, as
    // NoMoreThanFortyEightObjects shows).
    EXPECT_EQ(Form16->CapturedObjects.size(), TForm16::kMaxObjects);
    finish();
    // Writing back replaces just the 48 rows it loaded, so the text is unchanged and the two rows
    // it did not load are neither dropped nor doubled.
    EXPECT_EQ(rowTexts(), before);
}

// Unticking "Parent" in modify mode drops the objects before it, as when adding.
TEST_F(SpyTest, ModifyingWithParentUntickedWritesFromThatObject) {
    setRows({{"Commentaire", "a"},
             {"Objet", "20;0;;C0;;10;10;1;1;;;254;"},
             {"Objet", "21;20;;C1;;10;10;1;1;;;254;"},
             {"Objet", "22;21;;C2;;10;10;1;1;;;254;"},
             {"Commentaire", "b"}});
    // Row 2 is object 21; the whole run 20, 21, 22 is loaded.
    TForm1::Select_unique(form->ListView1, 2);
    form->Editer1Click();
    ASSERT_EQ(Form16->CapturedObjects.size(), 3);
    Form16->Button5->click();
    ASSERT_EQ(Form16->PageControl1->currentWidget(), Form16->TabSheet2);
    QListWidgetItem* parent = criterion("21;Parent;20");
    ASSERT_TRUE(parent);
    parent->setCheckState(Qt::Unchecked);
    finish();
    // The row for 20 is gone, leaving four rows. Object 21 gets 190 (254 - 64); 22 keeps its
    // parent criterion and 254.
    EXPECT_EQ(rowTexts(), QStringList({"Commentaire|a", "Objet|21;20;;C1;;10;10;1;1;;;190;",
                                       "Objet|22;21;;C2;;10;10;1;1;;;254;", "Commentaire|b"}));
}

TEST_F(SpyTest, ModifierRefusesAFieldThatIsNoWholeNumber) {
    addChain(10, 1);
    Form16->Spy1Click();
    Form16->CaptureWindow(10);
    // With a single object, one click reaches the Edition page on it.
    Form16->Button5->click();  // Edition, on the last object
    EXPECT_EQ(Form16->Edit5->text(), "400");
    // The class is changed too, so the check below shows that nothing at all is stored when one
    // field fails.
    Form16->Edit3->setText("Autre");
    Form16->Edit5->setText("large");
    Form16->Button1->click();
    // One message names the field and the text refused.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Le champ « Longueur » doit contenir un nombre entier : « large » n'en est pas un.");
    EXPECT_EQ(Form16->CapturedObjects[0].ClassName, "C0");  // nothing stored
    EXPECT_EQ(Form16->CapturedObjects[0].Width, 400);
}

TEST_F(SpyTest, ARowThatCannotHoldItsObjectIsRefused) {
    // A 255-character class with a 254-character text cannot fit in a row of at most 255
    // characters.
    fake().windows << platform::FakeWindow{10, QString(255, 'c'), QString(254, 't'), QRect(0, 0, 9, 9), 0, 0};
    Form16->Spy1Click();
    Form16->CaptureWindow(10);
    finish();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith("L'objet 10 ne tient pas dans les 255 caractères d'une ligne"));
    // The refusal writes no row and keeps the wizard open.
    EXPECT_EQ(form->ListView1->count(), 0);
    EXPECT_TRUE(Form16->isVisible());
}

TEST_F(SpyTest, NoMoreThanFortyEightObjects) {
    // Fifty nested windows, 100 to 149; capturing the deepest would give 50 objects.
    addChain(100, 50);
    Form16->Spy1Click();
    Form16->CaptureWindow(149);
    EXPECT_EQ(Form16->CapturedObjects.size(), 48);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Le nombre limite d'objet listé est de 48.");
}

TEST_F(SpyTest, TheBehavioursPageWritesWhatTheRowDoes) {
    addChain(10, 2);
    // A numeric variable, so the behaviours page can offer N.
    setRows({{"Variable", "N;0;Numerique;"}});
    Form16->Spy1Click();
    Form16->CaptureWindow(11);
    // Three clicks reach the behaviours page.
    for (int i = 0; i < 3; ++i) Form16->Button5->click();
    // One entry for each of the two captured objects.
    EXPECT_EQ(Form16->ComboBox1->count(), 2);
    EXPECT_EQ(Form16->ComboBox1->currentText(), "11");  // the object under the cursor
    EXPECT_GE(Form16->ComboBox2->findText("N"), 0);
    // The first group's second choice disables ComboBox3, and the second group's third choice
    // enables it again.
    Form16->findChild<QRadioButton*>("RadioGroup1Ch2")->click();
    EXPECT_FALSE(Form16->ComboBox3->isEnabled());
    Form16->findChild<QRadioButton*>("RadioGroup2Ch3")->click();
    EXPECT_TRUE(Form16->ComboBox3->isEnabled());
    EXPECT_EQ(Form16->ComboBox3->currentText(), "1");
    Form16->ComboBox2->setEditText("N");
    Form16->Button5->click();
    // The Variable row stays first, so object 11 lands at index 2. Its behaviour fields become
    // 2;3;N;1.
    EXPECT_EQ(form->ListView1->params(2), "11;10;;C1;t1;396;296;2;3;N;1;254;");
}

// A node chosen with the arrow keys acts as one clicked: the Edition page
// shows its object, the Behaviours page loads its behaviours.
TEST_F(SpyTest, ANodeChosenWithTheKeysActsAsAClick) {
    const QStringList objects = {"Objet|40;0;;B;;10;10;1;1;;;254;", "Objet|41;40;;B2;t;10;10;2;3;N;2;254;",
                                 "Objet|42;41;;B3;;10;10;1;1;;;254;"};
    QTreeWidget* tree = Form16->TreeView1;
    // Home, then Down until the current node reads the handle, for at most 20 presses.
    auto keysTo = [tree](const QString& handle) {
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Home);
        for (int i = 0; i < 20 && tree->currentItem()->text(0) != handle; ++i) QTest::keyClick(tree, Qt::Key_Down);
    };
    // A real mouse click at the centre of the node's rectangle, which needs the wizard shown on
    // screen.
    auto clickOn = [tree](const QString& handle) {
        const QTreeWidgetItem* node = tree->findItems(handle, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    };
    auto rename = [] {
        Form16->Edit4->setText("nouveau");
        Form16->Button1->click();
    };
    struct Case {
        const char* what;
        // 0 stays on the Edition page where modify mode opens; 2 reaches the behaviours page.
        int pages;  // "Suivant >>" clicked from the Edition page
        std::function<void()> choose, change;
        int row;
        QString written;
    };
    const Case cases[] = {
        {"Edition, by the keys", 0, [&] { keysTo("41"); }, rename, 1, "Objet|41;40;;B2;nouveau;10;10;2;3;N;2;254;"},
        {"Edition, by the mouse", 0, [&] { clickOn("41"); }, rename, 1, "Objet|41;40;;B2;nouveau;10;10;2;3;N;2;254;"},
        {"Comportements, by the keys", 2, [&] { keysTo("42"); },
         [] { Form16->findChild<QRadioButton*>("RadioGroup1Ch2")->click(); }, 2, "Objet|42;41;;B3;;10;10;2;1;;;254;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        // mid(6) strips the "Objet|" prefix, six characters, to get the parameters alone.
        setRows({{"Objet", objects[0].mid(6)}, {"Objet", objects[1].mid(6)}, {"Objet", objects[2].mid(6)}});
        // Row 1 is object 41, so each case loads the run 40, 41, 42.
        TForm1::Select_unique(form->ListView1, 1);
        form->Editer1Click();
        // Waiting for the window to be exposed is what lets visualItemRect and the key and mouse
        // events work.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form16));
        for (int i = 0; i < c.pages; ++i) Form16->Button5->click();
        c.choose();
        c.change();
        finish();
        QStringList expected = objects;
        expected[c.row] = c.written;
        EXPECT_EQ(rowTexts(), expected);
        // No message may be shown while choosing or writing.
        EXPECT_EQ(messages.texts(), QStringList());
    }
}

TEST_F(SpyTest, DefautKeepsTheCaptureOptions) {
    Form16->Spy1Click();
    Form16->CheckBox1->setChecked(true);
    Form16->CheckBox3->setChecked(true);
    // Button2 saves the current capture options to the configuration file, in its "Spy" section.
    Form16->Button2->click();
    Form16->close();
    const platform::IniFile ini(form->GetConfigFileName());
    EXPECT_EQ(ini.ReadString("Spy", "ReduceForm", ""), "True");
    EXPECT_EQ(ini.ReadString("Spy", "ReduceApp", ""), "False");
    EXPECT_EQ(ini.ReadString("Spy", "ShowObjet", ""), "True");
    // Resetting the settings before reloading proves the options come back from the file and not
    // from memory.
    settings() = defaultSettings();
    LoadSettings();
    Form16->Spy1Click();
    // Here CheckBox1 is ReduceForm, CheckBox2 ReduceApp and CheckBox3 ShowObjet, as the keys
    // written above pair up.
    EXPECT_TRUE(Form16->CheckBox1->isChecked());
    EXPECT_FALSE(Form16->CheckBox2->isChecked());
    EXPECT_TRUE(Form16->CheckBox3->isChecked());
}

// ---- The window list ----

class WindowListTest : public SpyTest {
protected:
    void SetUp() override {
        SpyTest::SetUp();
        const qint64 own = QCoreApplication::applicationPid();
        // The filter "tmon" matches 1000 and 1001 whatever their case. It misses 1002, whose class
        // only contains it. 1003 belongs to this process, and 1005 is a match whose parent, 1002,
        // is not one.
        fake().windows = {{1000, "TMonAppli", "un", QRect(5, 6, 70, 80), 0, 0},
                          {1001, "tmonappli:x", "deux", QRect(), 0, 0},
                          {1002, "AutreTMon", "", QRect(), 0, 0},
                          {1003, "TMonOwn", "", QRect(), 0, own},
                          {1004, "TMonDejaVu", "", QRect(), 0, 0},
                          {1005, "TMonEnfant", "trois", QRect(), 1002, 0}};
    }
    // Form17 is shared like Form16, so it is closed before SpyTest closes the wizard.
    void TearDown() override {
        Form17->close();
        SpyTest::TearDown();
    }
    QStringList listed() const {
        QStringList out;
        for (int i = 0; i < Form17->ListView1->topLevelItemCount(); ++i)
            out << Form17->ListView1->topLevelItem(i)->text(0);
        return out;
    }
};

TEST_F(WindowListTest, RefreshListsTheClassesThatBeginWithTheFilter) {
    Form17->RechercherObjet1Click();
    Form17->Edit1->setText("tmon");
    Form17->SpeedButton1Click();
    // 1005 comes right after 1001, in the place of its unlisted parent 1002, before 1004.
    EXPECT_EQ(listed(), QStringList({"1000", "1001", "1005", "1004"}));
    EXPECT_EQ(Form17->StatusBar1->currentMessage(), "Nombre d'objet listé : 4");
    EXPECT_FALSE(Form17->Button1->isEnabled());

    Form17->ListView1->topLevelItem(0)->setSelected(true);
    // Longueur and Largeur are the 70 and 80 of the rectangle (5, 6, 70, 80).
    EXPECT_EQ(Form17->Memo1->toPlainText(), "Module : \nHandle : 1000\nClasse : TMonAppli\nClasse parent : \n"
                                            "Longueur : 70\nLargeur : 80\nTexte : un");
    // Clicking column 2 sorts by text, ascending at first; a second click reverses the order.
    Form17->ListView1ColumnClick(2);
    EXPECT_EQ(listed(), QStringList({"1004", "1001", "1005", "1000"}));  // "", "deux", "trois", "un"
    Form17->ListView1ColumnClick(2);
    EXPECT_EQ(listed(), QStringList({"1000", "1005", "1001", "1004"}));
}

// A window some "Objet" row names in any of its fields is left out: a parent
// the spy writes no row for still stands in field 2.
TEST_F(WindowListTest, RefreshLeavesOutTheWindowsAnObjetRowNames) {
    const struct {
        const char* params;
        const char* hidden;
    } cases[] = {{"1004;0;;TMonDejaVu;;0;0;1;1;;;16;", "1004"},  // the row's own window
                 {"9;1001;;x;;0;0;1;1;;;16;", "1001"},           // its parent only
                 {"9;0;;x;;1005;0;1;1;;;16;", "1005"},           // a later field
                 {"9|1000|;x;|0|0|1|1|||16|", "1000"}};          // the separator the settings name
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        // Fields are split on the separator the settings name, so the last case switches to '|'.
        settings().Separator = QString(c.params).contains(u'|') ? u'|' : u';';
        // The Commentaire row names all four handles but hides none.
        setRows({{"Commentaire", "1000;1001;1004;1005;"}, {"Objet", c.params}});  // only "Objet" rows count
        Form17->RechercherObjet1Click();
        Form17->Edit1->setText("tmon");
        Form17->SpeedButton1Click();
        QStringList expected = {"1000", "1001", "1005", "1004"};
        expected.removeOne(c.hidden);
        EXPECT_EQ(listed(), expected);
    }
    // The settings outlive the test, so the separator is set back to ';'.
    settings().Separator = u';';
}

// Inner windows often have no class at all: the empty filter lists them too,
// each window followed by its descendants; a filter still needs the class.
TEST_F(WindowListTest, AnEmptyFilterListsEachWindowThenItsDescendants) {
    // 1006 has a null class and 1007 an empty one; both count as having no class.
    fake().windows << platform::FakeWindow{1006, QString(), "", QRect(), 1005, 0}
                   << platform::FakeWindow{1007, "", "", QRect(), 1000, 0};
    Form17->RechercherObjet1Click();
    Form17->SpeedButton1Click();
    // Each window is followed by its descendants: 1007 under 1000, then 1005 and 1006 under 1002.
    // The window of this process, 1003, is still left out, giving seven.
    EXPECT_EQ(listed(), QStringList({"1000", "1007", "1001", "1002", "1005", "1006", "1004"}));
    EXPECT_EQ(Form17->StatusBar1->currentMessage(), "Nombre d'objet listé : 7");
    Form17->Edit1->setText("tmon");
    Form17->SpeedButton1Click();
    // A filter needs a class that begins with it, so the classless windows and AutreTMon are
    // dropped again.
    EXPECT_EQ(listed(), QStringList({"1000", "1001", "1005", "1004"}));
}

TEST_F(WindowListTest, BrowsingNeverStopsARunAndGivesBackTheEditState) {
    RunState().MacroRunning = true;
    RowEditing().modifying = true;
    Form17->RechercherObjet1Click();
    Form17->Button2->click();
    // Closing the list through Button2 leaves the run and the edit state as they were.
    EXPECT_TRUE(RunState().MacroRunning);
    EXPECT_TRUE(RowEditing().modifying);
    EXPECT_FALSE(Form17->isVisible());
    // Both flags are shared state, so they are cleared for the tests that follow.
    RunState().MacroRunning = false;
    RowEditing().modifying = false;
}

TEST_F(WindowListTest, AjouterHandsTheWindowAndItsAncestorsToTheWizard) {
    Form17->RechercherObjet1Click();
    Form17->SpeedButton1Click();
    const QList<QTreeWidgetItem*> child = Form17->ListView1->findItems("1005", Qt::MatchExactly);
    ASSERT_EQ(child.size(), 1);
    child[0]->setSelected(true);
    Form17->Button4->click();
    ASSERT_TRUE(Form16->isVisible());
    // The selected window and its ancestor, ancestors first: 1002, then 1005 with 1002 as its
    // parent.
    ASSERT_EQ(Form16->CapturedObjects.size(), 2);
    EXPECT_EQ(Form16->CapturedObjects[0].Handle, 1002);
    EXPECT_EQ(Form16->CapturedObjects[1].ParentHandle, 1002);
}

}  // namespace
