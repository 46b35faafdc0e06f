// What the declared command dialogs do beyond writing their row: undo steps,
// the Variable dialog's rename, head placement, name filter, system names and
// menu, the live check of "Calcul évolué", the procedure roles, comment
// blocks, and the presets the palette and the command tree give.
#include "core/Settings.h"
#include "editors/Palette.h"
#include "editors/Unit11.h"
#include "editors/Unit14.h"
#include "editors/Unit15.h"
#include "editors/Unit20.h"
#include "editors/Unit24.h"
#include "editors/Unit26.h"
#include "editors/Unit3.h"
#include "editors/Unit36.h"
#include "editors/Unit8.h"
#include "editors/Unit9.h"
#include "tests/support/TestServices.h"
#include "tests/support/TestSupport.h"
#include "ui/FileDialog.h"
#include "ui/HelpContext.h"
#include "ui/History.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Extends the DialogsTest fixture with an undo shortcut and a combo-box reader. The tests below
// drive the main form and its command dialogs through form, setRows, rowTexts, edit, messages and
// ShowCommandDialog.
class CommandDialogsTest : public DialogsTest {
protected:
    // One step back in the history: the whole group when the last step was one.
    void undoStep() { form->SpeedButton26Click(); }
    // Collects the item texts of a combo box in index order, so a test can compare the whole list
    // with one QStringList. An empty box gives an empty list.
    static QStringList items(const QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }
};

// ---- Undo ----

TEST_F(CommandDialogsTest, ALireTurnedIntoEcrireIsUndoneWithItsKeyword) {
    // The Lire row under test sits at index 1, between a declaration and a closing Quitter. The
    // snapshot taken next lets the undo below be compared with the exact starting texts.
    setRows({{"Variable", "T;;Alpha;"}, {"Lire", "f;T;2;"}, {"Quitter", ""}});
    const QStringList before = rowTexts();
    // edit(1) opens Form15 on row 1 for modification. Clicking RadioButton2 turns the row from
    // Lire into Ecrire, and the dialog's help context follows that switch.
    edit(1);
    Form15->RadioButton2->click();
    EXPECT_EQ(HelpContext(Form15), 1095);
    Form15->Button1Click();
    // The third field, 2, is gone after the switch, because choosing RadioButton2 empties the
    // position box, as LireEcrireSwitchesPositionAndHelp also checks. The row's icon and selection
    // are checked as well.
    EXPECT_EQ(rowTexts(), QStringList({"Variable|T;;Alpha;", "Ecrire|f;T;;", "Quitter|"}));
    EXPECT_EQ(form->ListView1->icon(1), 16);
    EXPECT_EQ(form->ListView1->selectedRows(), QList<int>({1}));
    // A single undo brings back both the Lire keyword and its dropped field. SpeedButton27 then
    // redoes the change.
    undoStep();
    EXPECT_EQ(rowTexts(), before);
    form->SpeedButton27Click();  // and redone
    EXPECT_EQ(form->ListView1->keyword(1), "Ecrire");

    // A breakpoint stays on the row whose keyword changes.
    form->ListView1->setIcon(1, kBreakpointIcon);
    // Switching back to Lire keeps the breakpoint icon set just before, so a keyword change does
    // not reset the icon of a row that has one.
    edit(1);
    Form15->RadioButton1->click();
    Form15->Button1Click();
    EXPECT_EQ(form->ListView1->keyword(1), "Lire");
    EXPECT_EQ(form->ListView1->icon(1), kBreakpointIcon);
    // Back to Ecrire, so the next edit starts from a row whose keyword it will not change.
    edit(1);
    Form15->RadioButton2->click();
    Form15->Button1Click();

    // The same keyword is a plain modification.
    edit(1);
    // Only the file combo changes here. With the keyword kept, the entry at the undo position is a
    // plain Modify.
    Form15->ComboBox1->setEditText("autre");
    Form15->Button1Click();
    EXPECT_EQ(form->ListView4->action(form->Macro->undoPosition()), HistoryAction::Modify);
    EXPECT_EQ(form->ListView1->keyword(1), "Ecrire");
}

// Runs twice, with Edition2 unchecked and then checked, so the replacement is tested in both
// modes. The rows and the history are set again inside the loop, so each pass starts from the same
// macro.
TEST_F(CommandDialogsTest, ACommentBlockIsReplacedInPlaceAndUndoneInOneStep) {
    for (bool append : {false, true}) {
        SCOPED_TRACE(append ? "Edition" : "Insertion");
        form->Edition2->setChecked(append);
        setRows({{"Type", "a"}, {"Commentaire", "un"}, {"Commentaire", "deux"}, {"Commentaire", "trois"},
                 {"Commentaire", "quatre"}, {"Quitter", ""}});
        // Starts the history over with a NewMacro entry, so the single undo below has only this
        // block's replacement to revert.
        form->ResetHistory(UndoStep::NewMacro);
        const QStringList before = rowTexts();
        // Editing any row of a run of comments, here the third of four, loads the whole run into
        // the memo, one line per row. The caret goes to the end of that row's line:
        // "un\ndeux\ntrois" is 13 characters, so position 13.
        edit(3);
        EXPECT_EQ(Form14->Memo1->toPlainText(), "un\ndeux\ntrois\nquatre");
        EXPECT_EQ(Form14->Memo1->textCursor().position(), QString("un\ndeux\ntrois").size());  // end of the row's line
        // Two lines replace four rows in place, between Type and Quitter. The selection lands on
        // the last new row, index 2.
        Form14->Memo1->setPlainText("premier\nsecond");
        Form14->Button1Click();
        EXPECT_EQ(rowTexts(), QStringList({"Type|a", "Commentaire|premier", "Commentaire|second", "Quitter|"}));
        EXPECT_EQ(form->ListView1->selectedRows(), QList<int>({2}));
        // Undo restores all four original rows in one step, and redo puts the two new ones back.
        undoStep();
        EXPECT_EQ(rowTexts(), before);
        form->SpeedButton27Click();
        EXPECT_EQ(rowTexts(), QStringList({"Type|a", "Commentaire|premier", "Commentaire|second", "Quitter|"}));
    }
}

// The run starts at row 0. Editing row 1 covers rows 0 and 1, and the three new lines take their
// place from row 0, still ahead of Type.
TEST_F(CommandDialogsTest, ACommentBlockAtTheHeadStaysThere) {
    setRows({{"Commentaire", "a"}, {"Commentaire", "b"}, {"Type", "x"}});
    edit(1);
    Form14->Memo1->setPlainText("1\n2\n3");
    Form14->Button1Click();
    EXPECT_EQ(rowTexts(), QStringList({"Commentaire|1", "Commentaire|2", "Commentaire|3", "Type|x"}));
}

// With row 0 selected and the dialog opened for adding, the memo's lines become rows inserted
// right after the selection, not at the end.
TEST_F(CommandDialogsTest, CommentLinesAreAddedAfterTheSelectionAsOneGroup) {
    setRows({{"Type", "a"}, {"Type", "b"}});
    form->ResetHistory(UndoStep::NewMacro);
    TForm1::Select_unique(form->ListView1, 0);
    ShowCommandDialog("Commentaire");
    ASSERT_TRUE(Form14->isVisible());
    Form14->Memo1->setPlainText("x\ny");
    Form14->Button1Click();
    EXPECT_EQ(rowTexts(), QStringList({"Type|a", "Commentaire|x", "Commentaire|y", "Type|b"}));
    // The loop starts at 1, past the entry left by ResetHistory. Two lines must be recorded as
    // exactly a GroupBegin, one Add per line, and a GroupEnd.
    const THistoryList* h = form->ListView4;
    QStringList actions;
    for (int r = 1; r < h->count(); ++r) actions << h->action(r);
    EXPECT_EQ(actions, QStringList({HistoryAction::GroupBegin, HistoryAction::Add, HistoryAction::Add,
                                    HistoryAction::GroupEnd}));
    // Checked after the first Button1Click: the memo starts blank the next time the dialog opens.
    EXPECT_TRUE(Form14->Memo1->toPlainText().isEmpty());  // closing empties it

    // One line: no group.
    ShowCommandDialog("Commentaire");
    Form14->Memo1->setPlainText("seule");
    Form14->Button1Click();
    EXPECT_EQ(h->action(h->count() - 1), HistoryAction::Add);
}

TEST_F(CommandDialogsTest, TheCommentMenuItemAndTheTextFile) {
    // The main form's popup menu offers the insert action by object name. Triggering it opens
    // Form14 with the insertion title.
    QAction* item = form->PopupMenu1->findChild<QAction*>("Insereruncommentaire1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Inserer un commentaire");
    item->trigger();
    ASSERT_TRUE(Form14->isVisible());
    EXPECT_EQ(Form14->windowTitle(), "Insertion d'un commentaire");

    // The file is written as raw bytes. The expected memo text shows the single high byte read as
    // the accented letter and each CR LF turned into LF.
    QFile file(home.filePath("notes.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("premi\xe8re\r\nseconde\r\n");  // Windows-1252 with CR LF
    file.close();
    // The onChooseFile hook answers the file dialog. It checks the offered filter string, picks
    // the file written above and returns true to accept it.
    testServices().onChooseFile = [&](TFileDialog& d) {
        EXPECT_EQ(d.Filter, "Texte|*.txt|Tous|*.*");
        d.FileName = file.fileName();
        return true;
    };
    // Text already in the memo is replaced, not appended to, by the loaded file.
    Form14->Memo1->setPlainText("remplacé");
    Form14->Button3->click();
    EXPECT_EQ(Form14->Memo1->toPlainText(), "première\nseconde\n");
    // The trailing newline of the file adds no empty comment row: two lines give exactly two rows.
    Form14->Button1Click();
    EXPECT_EQ(rowTexts(), QStringList({"Commentaire|première", "Commentaire|seconde"}));
}

// Colours are stored with blue in the high byte, so 0x00FFFF gives red 255, green 255, blue 0 as
// the memo background. The Pause entry has no effect on the comment memo, whose text colour is
// black.
TEST_F(CommandDialogsTest, TheMemoTakesTheCommentColours) {
    settings().CommandColors = {{"Pause", 0x0000FF}, {"Commentaire", 0x00FFFF}};
    ShowCommandDialog("Commentaire");
    EXPECT_EQ(Form14->Memo1->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(Form14->Memo1->palette().color(QPalette::Text), QColor(0, 0, 0));
}

// ---- Variable ----

TEST_F(CommandDialogsTest, RenamingAUsedVariableIsOneStepOfTheHistory) {
    // Variable A is used in Calcul fields, in a Calcul évolué expression and in Examine. Examine's
    // "AB" must stay as it is, so the rename replaces whole names, not substrings.
    setRows({{"Variable", "A;1;Numerique;"}, {"Calcul", "A;+;1;"}, {"Calcul évolué", "A = A + 2"},
             {"Examine", "A;=;AB;"}});
    form->ResetHistory(UndoStep::NewMacro);
    const QStringList before = rowTexts();
    // mrOk accepts the warning shown before renaming the uses. Exactly one message, captioned
    // "Attention" with OK and Cancel buttons, is expected.
    messages.answer = mrOk;
    edit(0);
    Form8->Edit1->setText("B");
    Form8->Button1Click();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, "Attention");
    EXPECT_EQ(messages.shown[0].buttons, mbOK | mbCancel);
    EXPECT_EQ(rowTexts(), QStringList({"Variable|B;1;Numerique;", "Calcul|B;+;1;", "Calcul évolué|B = B + 2",
                                       "Examine|B;=;AB;"}));
    // One undo restores all four rows. The undo position then holds the GroupBegin, with the
    // NewMacro from ResetHistory just before it, so the whole rename was recorded as one group.
    undoStep();
    EXPECT_EQ(rowTexts(), before);
    EXPECT_EQ(form->ListView4->action(form->Macro->undoPosition()), HistoryAction::GroupBegin);
    EXPECT_EQ(form->ListView4->action(form->Macro->undoPosition() - 1), HistoryAction::NewMacro);

    // Declined: only the declaration changes.
    messages.shown.clear();
    // Cancel still renames the declaration but leaves the Calcul row using A. Only the first two
    // rows are compared.
    messages.answer = mrCancel;
    edit(0);
    Form8->Edit1->setText("C");
    Form8->Button1Click();
    EXPECT_EQ(rowTexts().mid(0, 2), QStringList({"Variable|C;1;Numerique;", "Calcul|A;+;1;"}));

    // A variable no row uses: nothing is asked.
    messages.shown.clear();
    // Z appears in no other row, so no warning is shown and only the declaration changes.
    setRows({{"Variable", "Z;;Alpha;"}});
    edit(0);
    Form8->Edit1->setText("Y");
    Form8->Button1Click();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(rowTexts(), QStringList({"Variable|Y;;Alpha;"}));
}

TEST_F(CommandDialogsTest, WithoutHeadPlacementANewDeclarationFollowsTheSelection) {
    // With VarHeader off, palette button 9 opens Form8 with a numbered default name. The digits
    // are preselected, so typing replaces them. The new row goes right after the selected row 0
    // and gets icon 9.
    settings().VarHeader = false;
    setRows({{"Type", "a"}, {"Type", "b"}});
    TForm1::Select_unique(form->ListView1, 0);
    form->PaletteButton(9)->click();
    EXPECT_EQ(Form8->Edit1->text(), "<Var1>");
    EXPECT_EQ(Form8->Edit1->selectedText(), "Var1");
    Form8->Button1Click();
    EXPECT_EQ(rowTexts(), QStringList({"Type|a", "Variable|<Var1>;;Alpha;", "Type|b"}));
    EXPECT_EQ(form->ListView1->icon(1), 9);

    // At the head, the selection stays where it was.
    settings().VarHeader = true;
    TForm1::Select_unique(form->ListView1, 2);
    form->PaletteButton(9)->click();
    EXPECT_EQ(Form8->Edit1->text(), "<Var2>");
    Form8->Button1Click();
    EXPECT_EQ(rowTexts().first(), "Variable|<Var2>;;Alpha;");
    EXPECT_EQ(form->ListView1->selectedRows(), QList<int>({3}));  // still "Type|b"
    EXPECT_EQ(form->ListView4->action(form->Macro->undoPosition()), HistoryAction::Add);
    EXPECT_EQ(form->ListView4->line(form->Macro->undoPosition()), 1);
}

TEST_F(CommandDialogsTest, TheNameRefusesOperatorsAndTheSeparatorTypedOrPasted) {
    form->PaletteButton(9)->click();
    QLineEdit* name = Form8->Edit1;
    name->clear();
    // The characters +, =, * and the separator ; are dropped on insertion: "a+b", "x=y*2" and
    // "v;w" leave "abxy2vw", 7 characters, with the caret at 7.
    for (const char* text : {"a+b", "x=y*2", "v;w"}) {
        name->insert(QString::fromUtf8(text));  // as typing or pasting does
    }
    EXPECT_EQ(name->text(), "abxy2vw");
    EXPECT_EQ(name->cursorPosition(), 7);
    // An insertion made only of refused characters changes nothing, and the caret stays where it
    // was, at 2.
    name->setCursorPosition(2);
    name->insert("-/");
    EXPECT_EQ(name->text(), "abxy2vw");
    EXPECT_EQ(name->cursorPosition(), 2);
    Form8->Button1Click();
    EXPECT_EQ(rowTexts(), QStringList({"Variable|abxy2vw;;Alpha;"}));
}

TEST_F(CommandDialogsTest, SystemVariableNamesSetKindAndValue) {
    // Typing a bracketed system name reshapes the dialog. [CLIPBOARD] forces Alpha, clears the
    // value and disables the Numerique choice, but the value stays editable.
    form->PaletteButton(9)->click();
    Form8->Edit2->setText("texte");
    Form8->Edit1->setText("[CLIPBOARD]");
    EXPECT_TRUE(Form8->RadioButton1->isChecked());
    EXPECT_EQ(Form8->Edit2->text(), "");
    EXPECT_FALSE(Form8->RadioButton2->isEnabled());
    EXPECT_FALSE(Form8->Label5->isEnabled());
    EXPECT_TRUE(Form8->Edit2->isEnabled());

    Form8->Edit1->setText("[MOUSE.X]");  // numeric, read only
    EXPECT_TRUE(Form8->RadioButton2->isChecked());
    EXPECT_EQ(Form8->Edit2->text(), "0");
    EXPECT_FALSE(Form8->Edit2->isEnabled());
    EXPECT_FALSE(Form8->Label2->isEnabled());
    EXPECT_FALSE(Form8->RadioButton1->isEnabled());
    EXPECT_TRUE(Form8->RadioButton2->isEnabled());

    // Going back to an ordinary name enables every control the system names had disabled.
    Form8->Edit1->setText("ordinaire");
    for (QWidget* w : std::initializer_list<QWidget*>{Form8->Edit2, Form8->Label2, Form8->RadioButton1,
                                                      Form8->RadioButton2, Form8->Label4, Form8->Label5})
        EXPECT_TRUE(w->isEnabled());
}

TEST_F(CommandDialogsTest, TheSystemListOpensOnTheNameAndFillsTheDialog) {
    // SpeedButton1 opens Form20's list on the name already typed, [DELAY], with a description in
    // its memo. Double-clicking another entry writes it back to Form8, which then applies the same
    // kind and value rules as typing it.
    form->PaletteButton(9)->click();
    Form8->Edit1->setText("[DELAY]");
    Form8->SpeedButton1->click();
    ASSERT_TRUE(Form20->isVisible());
    EXPECT_EQ(Form20->Label1->text(), "Liste des variables systèmes");
    ASSERT_NE(Form20->ListView1->currentItem(), nullptr);
    EXPECT_EQ(Form20->ListView1->currentItem()->text(0), "[DELAY]");
    EXPECT_TRUE(Form20->Memo1->toPlainText().size() > 0);
    Form20->ListView1->setCurrentItem(Form20->ListView1->findItems("[MOUSE.Y]", Qt::MatchExactly).value(0));
    Form20->ListView1DblClick();
    EXPECT_EQ(Form8->Edit1->text(), "[MOUSE.Y]");
    EXPECT_EQ(Form8->Edit2->text(), "0");
    EXPECT_TRUE(Form8->RadioButton2->isChecked());
}

TEST_F(CommandDialogsTest, TheValueMenuFillsDatesFilesAndFolders) {
    form->PaletteButton(9)->click();
    // Looks up a value-menu action by object name and reports the name if it is missing.
    auto act = [](const char* name) {
        QAction* a = Form8->PopupMenu1->findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    };
    // Each menu entry fills Edit2: the date as dd/MM/yy, the time as hh:mm:ss, a chosen file, or a
    // chosen folder. The folder dialog carries its own title, and Supprimer1 clears the field.
    act("Date1")->trigger();
    EXPECT_EQ(Form8->Edit2->text(), QDate::currentDate().toString("dd/MM/yy"));
    act("Heure1")->trigger();
    EXPECT_TRUE(QTime::fromString(Form8->Edit2->text(), "hh:mm:ss").isValid());
    QString asked;
    testServices().onChooseFile = [&](TFileDialog& d) {
        asked = d.kind() == TFileDialog::Folder ? "dossier " + d.Title : "fichier";
        d.FileName = d.kind() == TFileDialog::Folder ? "/un/dossier" : "/un/fichier.txt";
        return true;
    };
    act("Fichier1")->trigger();
    EXPECT_EQ(Form8->Edit2->text(), "/un/fichier.txt");
    EXPECT_EQ(asked, "fichier");
    act("Repertoire1")->trigger();
    EXPECT_EQ(Form8->Edit2->text(), "/un/dossier");
    EXPECT_EQ(asked, "dossier Entrez le nom du répertoire");
    act("Supprimer1")->trigger();
    EXPECT_EQ(Form8->Edit2->text(), "");
    Form8->Edit2->setText("abc");
    Form8->Edit2->selectAll();
    // Opening the menu refreshes its enabled states. With all the text already selected,
    // Selectionnertout1 is disabled, and with nothing selected it is enabled.
    Form8->PopupMenu1Popup();
    EXPECT_FALSE(act("Selectionnertout1")->isEnabled());
    Form8->Edit2->deselect();
    Form8->PopupMenu1Popup();
    EXPECT_TRUE(act("Selectionnertout1")->isEnabled());
}

// ---- Calcul évolué ----

TEST_F(CommandDialogsTest, CalculEvolueChecksWhileTyping) {
    // With no variable in the macro, Form24 opens with "Valider" disabled and the memo explaining
    // why. The dialog is closed before variables are added.
    form->PaletteButton(22)->click();
    EXPECT_FALSE(Form24->Button1->isEnabled());
    EXPECT_EQ(Form24->Memo1->toPlainText(), "Pour utiliser cette commande vous devez avoir au moins une variable.");
    Form24->close();

    // The list shows the variables in row order: T, alpha, then N, numeric.
    setRows({{"Variable", "T;ab;Alpha;"}, {"Variable", "N;5;Numerique;"}});
    form->PaletteButton(22)->click();
    EXPECT_TRUE(Form24->Button1->isEnabled());
    EXPECT_EQ(Form24->Label3->text(), "Expression");
    EXPECT_EQ(Form24->Memo1->toPlainText(), "Vide");
    QStringList names;
    for (int i = 0; i < Form24->ListBox1->count(); ++i) names << Form24->ListBox1->item(i)->text();
    EXPECT_EQ(names, QStringList({"T", "N"}));

    // "T = T + " already counts as valid. While the assigned variable is the alpha T, SpeedButtons
    // 3 to 5 are disabled. For the numeric N they are enabled, and for an unknown name such as Z
    // they stay enabled.
    Form24->Edit1->setText("T = T + ");
    EXPECT_EQ(Form24->Label3->text(), "Expression valide");
    for (int n : {3, 4, 5}) EXPECT_FALSE(Form24->SpeedButton(n)->isEnabled()) << n;
    for (int n : {1, 2, 6, 15, 16}) EXPECT_TRUE(Form24->SpeedButton(n)->isEnabled()) << n;
    // An expression ending in an operator is invalid: the label turns red and "Valider" is
    // disabled.
    Form24->Edit1->setText("N = N *");
    EXPECT_EQ(Form24->Label3->text(), "Expression invalide");
    EXPECT_EQ(Form24->Label3->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_FALSE(Form24->Button1->isEnabled());
    for (int n : {3, 4, 5}) EXPECT_TRUE(Form24->SpeedButton(n)->isEnabled()) << n;
    Form24->Edit1->setText("Z");
    for (int n : {3, 4, 5}) EXPECT_TRUE(Form24->SpeedButton(n)->isEnabled()) << n;  // "No_Type" keeps them

    // The keypad and the list insert at the caret.
    Form24->Edit1->setText("N = ");
    Form24->SpeedButton(13)->click();  // "7"
    Form24->SpeedButton(17)->click();  // caret left
    Form24->SpeedButton(16)->click();  // "^"
    Form24->Edit1->end(false);
    Form24->SpeedButton(2)->click();
    Form24->ListBox1->setCurrentRow(1);
    Form24->ListBox1DblClick();
    EXPECT_EQ(Form24->Edit1->text(), "N = ^7+N");
    // N is declared with value 5, so "N = N * 2" evaluates to 10 in the memo and the label turns
    // green.
    Form24->Edit1->setText("N = N * 2");
    EXPECT_EQ(Form24->Label3->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(Form24->Memo1->toPlainText(), "10");
    // The row is appended at index 2, after the two declarations, with icon 26.
    Form24->Button1Click();
    EXPECT_EQ(rowTexts().last(), "Calcul évolué|N = N * 2");
    EXPECT_EQ(form->ListView1->icon(2), 26);

    // Modifying shows the result the row gives.
    edit(2);
    EXPECT_EQ(Form24->Edit1->text(), "N = N * 2");
    EXPECT_EQ(Form24->Memo1->toPlainText(), "10");
    EXPECT_TRUE(Form24->Button1->isEnabled());
}

// A modified row is written with no further check: on opening, "Valider" is
// enabled whatever the expression.
TEST_F(CommandDialogsTest, CalculEvolueModifiedIsWrittenWithoutFurtherCheck) {
    // The names here carry angle brackets in both the declaration and the expression. Validating
    // writes the expression back as is, without showing a message.
    setRows({{"Variable", "<N>;<N>;Numerique;"}, {"Calcul évolué", "<N>=<N>+1"}});
    edit(1);  // as F2 does
    ASSERT_TRUE(Form24->Button1->isEnabled());
    Form24->Button1Click();
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_FALSE(Form24->isVisible());
    EXPECT_EQ(rowTexts(), QStringList({"Variable|<N>;<N>;Numerique;", "Calcul évolué|<N>=<N>+1"}));
}

// ---- Procedure ----

TEST_F(CommandDialogsTest, ProcedureRolesAndTheEventNames) {
    // Row 1 lies after "Procedure P" with no END, so RadioButton2 is enabled. RadioButton1 is
    // checked when the dialog opens.
    setRows({{"Procedure", "P"}, {"Type", "a"}});
    TForm1::Select_unique(form->ListView1, 1);
    form->PaletteButton(38)->click();
    ASSERT_TRUE(Form36->isVisible());
    EXPECT_EQ(Form36->windowTitle(), "Procédure");
    EXPECT_TRUE(Form36->RadioButton1->isChecked());
    EXPECT_TRUE(Form36->RadioButton2->isEnabled());  // inside "P"
    // RadioButton3 lists the declared procedures with P selected and disables SpeedButton1.
    // RadioButton2 disables and empties the combo, and RadioButton1 enables SpeedButton1 again.
    Form36->RadioButton3->click();
    EXPECT_EQ(items(Form36->ComboBox1), QStringList({"P"}));
    EXPECT_EQ(Form36->ComboBox1->currentText(), "P");
    EXPECT_FALSE(Form36->SpeedButton1->isEnabled());
    Form36->RadioButton2->click();
    EXPECT_FALSE(Form36->ComboBox1->isEnabled());
    EXPECT_EQ(Form36->ComboBox1->currentText(), "");
    Form36->RadioButton1->click();
    EXPECT_TRUE(Form36->SpeedButton1->isEnabled());
    // SpeedButton1 fills the combo with the three event names. hidePopup closes the list it opened
    // before the items are read.
    Form36->SpeedButton1->click();
    Form36->ComboBox1->hidePopup();
    EXPECT_EQ(items(Form36->ComboBox1), QStringList({"[EVENT.KEYPRESS]", "[EVENT.MOUSEDOWN]", "[EVENT.MOUSEUP]"}));
    Form36->close();

    // P is closed by END before row 2, so RadioButton2 is disabled, yet the "Fin" preset still
    // checks it. The "Appel" preset checks RadioButton3 with P, and validating appends "CALL P" as
    // row 3 with icon 28.
    setRows({{"Procedure", "P"}, {"Procedure", "END"}, {"Type", "a"}});
    TForm1::Select_unique(form->ListView1, 2);
    ShowCommandDialog("Procedure", "Fin");
    EXPECT_FALSE(Form36->RadioButton2->isEnabled());  // no procedure is open here
    EXPECT_TRUE(Form36->RadioButton2->isChecked());
    ShowCommandDialog("Procedure", "Appel");
    EXPECT_TRUE(Form36->RadioButton3->isChecked());
    EXPECT_EQ(Form36->ComboBox1->currentText(), "P");
    Form36->Button1Click();
    EXPECT_EQ(rowTexts().last(), "Procedure|CALL P");
    EXPECT_EQ(form->ListView1->icon(3), 28);
}

// "Valider" refused: the name field has the focus again, to be corrected.
TEST_F(CommandDialogsTest, ARefusedProcedureGivesTheFocusBackToTheName) {
    // Three inputs are refused: declaring P again, declaring an empty name, and calling Zed, which
    // no row declares. Each shows a message, puts the focus back on ComboBox1 and adds no row.
    setRows({{"Procedure", "P"}, {"Procedure", "END"}});
    form->PaletteButton(38)->click();
    // Makes Form36 the active window so that QApplication::focusWidget reports the dialog's own
    // focus.
    QApplication::setActiveWindow(Form36);
    const std::pair<QRadioButton*, QString> refused[] = {
        {Form36->RadioButton1, "P"}, {Form36->RadioButton1, ""}, {Form36->RadioButton3, "Zed"}};
    for (const auto& [role, name] : refused) {
        role->click();
        Form36->ComboBox1->setEditText(name);
        // The focus is moved to Button1 before each click, so finding it on ComboBox1 afterwards
        // comes from the refusal itself.
        Form36->Button1->setFocus();
        Form36->Button1->click();
        EXPECT_EQ(QApplication::focusWidget(), Form36->ComboBox1) << name.toStdString();
    }
    EXPECT_EQ(messages.shown.size(), 3);
    EXPECT_EQ(form->ListView1->count(), 2);
}

// ---- Presets and palette ----

TEST_F(CommandDialogsTest, PresetsOfTheCommandTree) {
    // Each case gives a keyword and preset for ShowCommandDialog, the dialog expected to open, and
    // the object name of the radio button the preset must check.
    struct Case {
        QString keyword, preset;
        TCommandDialog* dialog;
        QString checked;  // the radio button then on; empty: none tested
    };
    const Case cases[] = {
        {"Examine", "<>", Form11, "RadioButton4"},      {"Examine", "<", Form11, "RadioButton2"},
        {"Calcul", "/", CommandDialog(12), "RadioButton4"}, {"Calcul", "*", CommandDialog(12), "RadioButton3"},
        {"Variable", "Numerique", Form8, "RadioButton2"}, {"Variable", "Alpha", Form8, "RadioButton1"},
        {"Lire", "Ecrire", Form15, "RadioButton2"},       {"Procedure", "Déclaration", Form36, "RadioButton1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.keyword + " " + c.preset).toStdString());
        // Every preset opens its dialog for adding, so Modifying() is false, with the radio button
        // matching the preset checked.
        ShowCommandDialog(c.keyword, c.preset);
        ASSERT_TRUE(c.dialog->isVisible());
        EXPECT_FALSE(c.dialog->Modifying());
        EXPECT_TRUE(c.dialog->findChild<QRadioButton*>(c.checked)->isChecked());
        c.dialog->close();
    }
    // The Execute preset puts its text in Form26's combo. Form15's title is "Lire Ecrire" after
    // the Lire cases opened it.
    ShowCommandDialog("Execute", "mailto:");
    EXPECT_EQ(Form26->ComboBox1->currentText(), "mailto:");
    EXPECT_EQ(Form15->windowTitle(), "Lire Ecrire");
}

TEST_F(CommandDialogsTest, QuestionAndMessageFromThePalette) {
    setRows({{"Variable", "V;;Alpha;"}});
    // Buttons 10 and 31 open the same Form9 titled Question or Message. ComboBox1 and Label3 are
    // visible only for Question, and ComboBox3 lists the variable V in both modes.
    for (const auto& [button, keyword] : {std::pair{10, "Question"}, std::pair{31, "Message"}}) {
        form->PaletteButton(button)->click();
        ASSERT_TRUE(Form9->isVisible());
        EXPECT_EQ(Form9->windowTitle(), keyword);
        EXPECT_EQ(Form9->ComboBox2->currentText(), keyword);
        EXPECT_EQ(Form9->ComboBox1->isVisible(), QString(keyword) == "Question");
        EXPECT_EQ(Form9->findChild<QLabel*>("Label3")->isVisible(), QString(keyword) == "Question");
        EXPECT_EQ(items(Form9->ComboBox3), QStringList({"V"}));
    }
    // After the loop Form9 is in Message mode, so validating appends "Message|Message;;" at row 1
    // with icon 30.
    Form9->Button1Click();
    EXPECT_EQ(rowTexts().last(), "Message|Message;;");
    EXPECT_EQ(form->ListView1->icon(1), 30);
}

TEST_F(CommandDialogsTest, LabelAndGotoShareTheDialog) {
    setRows({{"Label", "<Label1>"}, {"Label", "Fin"}});
    // Button 7 opens Form3 as Goto, listing the existing labels with an empty text. Button 6
    // reopens it as Label, with "<Label2>" proposed and an empty list.
    form->PaletteButton(7)->click();
    EXPECT_EQ(Form3->windowTitle(), "Goto");
    EXPECT_EQ(items(Form3->ComboBox1), QStringList({"<Label1>", "Fin"}));
    EXPECT_EQ(Form3->ComboBox1->currentText(), "");
    form->PaletteButton(6)->click();  // reopens it as "Label", for adding
    EXPECT_EQ(Form3->windowTitle(), "Label");
    EXPECT_EQ(Form3->ComboBox1->currentText(), "<Label2>");
    EXPECT_TRUE(items(Form3->ComboBox1).isEmpty());
    Form3->Button1Click();
    EXPECT_EQ(rowTexts().last(), "Label|<Label2>");
    EXPECT_EQ(form->ListView1->icon(2), 7);
}

TEST_F(CommandDialogsTest, LireEcrireSwitchesPositionAndHelp) {
    // Switching to Ecrire empties the position and keeps it enabled. Clicking Label5 returns to
    // Lire with the position reset to "1", even after "7" was typed, and the help context changes
    // with the mode.
    ShowCommandDialog("Lire");
    Form15->ComboBox2->setEditText("abc");
    Form15->RadioButton2->click();
    EXPECT_EQ(Form15->ComboBox2->currentText(), "");
    EXPECT_TRUE(Form15->ComboBox2->isEnabled());
    EXPECT_EQ(HelpContext(Form15), 1095);
    emit Form15->findChild<TClickLabel*>("Label5")->Click();
    EXPECT_TRUE(Form15->RadioButton1->isChecked());
    EXPECT_EQ(Form15->ComboBox2->currentText(), "1");
    EXPECT_EQ(HelpContext(Form15), 1094);
    Form15->ComboBox2->setEditText("7");
    Form15->RadioButton2->click();
    Form15->RadioButton1->click();
    EXPECT_EQ(Form15->ComboBox2->currentText(), "1");
    // SpeedButton1 browses with the filter checked here and writes the chosen path into ComboBox3.
    testServices().onChooseFile = [](TFileDialog& d) {
        EXPECT_EQ(d.Filter, "Tous|*.*|Texte|*.txt;*.doc;");
        d.FileName = "/données/f.txt";
        return true;
    };
    Form15->SpeedButton1->click();
    EXPECT_EQ(Form15->ComboBox3->currentText(), "/données/f.txt");
}

TEST_F(CommandDialogsTest, ExecuteOffersVariablesAndSamplesAndBrowses) {
    setRows({{"Variable", "Prog;x;Alpha;"}, {"Variable", "N;1;Numerique;"}});
    // Form26's list offers the alpha variable Prog, but not the numeric N, followed by two sample
    // addresses. Button3 browses with filter index 1 and writes the chosen program into the combo.
    form->PaletteButton(5)->click();
    EXPECT_EQ(items(Form26->ComboBox1), QStringList({"Prog", "http://www.", "mailto:prenom.nom@exemple.fr"}));
    EXPECT_EQ(Form26->findChild<QLabel*>("Label1")->text(),
              "Entrer le nom d'un programme, d'une adresse email ou encore une adresse internet.");
    testServices().onChooseFile = [](TFileDialog& d) {
        EXPECT_EQ(d.FilterIndex, 1);
        d.FileName = "/usr/bin/programme";
        return true;
    };
    Form26->Button3->click();
    EXPECT_EQ(Form26->ComboBox1->currentText(), "/usr/bin/programme");
    Form26->Button1Click();
    EXPECT_EQ(rowTexts().last(), "Execute|/usr/bin/programme");
    EXPECT_EQ(form->ListView1->icon(2), 5);
}

TEST_F(CommandDialogsTest, TheOperandsKeepTheirLastTextsForCalculOnly) {
    setRows({{"Variable", "N;1;Numerique;"}});
    // Calcul keeps ComboBox2's last text, "2", for its next opening, but its radio button goes
    // back to RadioButton1.
    ShowCommandDialog("Calcul", "-");
    CommandDialog(12)->findChild<QComboBox*>("ComboBox1")->setEditText("N");
    CommandDialog(12)->findChild<QComboBox*>("ComboBox2")->setEditText("2");
    CommandDialog(12)->Button1Click();
    EXPECT_EQ(rowTexts().last(), "Calcul|N;-;2;");
    ShowCommandDialog("Calcul");
    EXPECT_EQ(CommandDialog(12)->findChild<QComboBox*>("ComboBox2")->currentText(), "2");
    EXPECT_TRUE(CommandDialog(12)->findChild<QRadioButton*>("RadioButton1")->isChecked());
    // Examine, closed with Button2, does not keep its ComboBox2 text. Image2Click opens
    // Window(21).
    ShowCommandDialog("Examine");
    Form11->ComboBox2->setEditText("x");
    Form11->Button2Click();
    ShowCommandDialog("Examine");
    EXPECT_EQ(Form11->ComboBox2->currentText(), "");
    Form11->Image2Click();
    EXPECT_TRUE(Window(21)->isVisible());
}

}  // namespace
