/*
 * Tests cutting, copying and pasting macro rows in two forms: a clipboard file of fixed-size
 * records, and tab-separated text on the fake platform's clipboard. It also tests the split of a
 * text line into a keyword and its parameters. EditingTest supplies rows, selection and
 * undo-history helpers, and ClipboardTest adds raw reads and writes of the file named by
 * CplBrd::ClipboardFileName. Paste reads only whole records from the file, while text paste splits
 * each line and appends keyword-less lines to the row before them, up to 255 characters. While a
 * dialog field has the focus, the same edit entries act on that field instead of on rows.
 */
#include "test_history_fixture.h"

#include "apps/orvanel/Program.h"
#include "core/CplBrd.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/TestServices.h"
#include "ui/FieldClipboard.h"
#include "ui/Form.h"

#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

using namespace HistoryAction;

// Gives access to the fake's clipboard text and its clipboardRead outcome, which the tests set and
// read directly.
platform::FakePlatform& fake() { return static_cast<platform::FakePlatform&>(platform::desktop()); }

class ClipboardTest : public EditingTest {
protected:
    // A file that cannot be opened reads as empty, so a missing file and a zero-byte file look the
    // same here.
    QByteArray clipboardFile() const {
        QFile f(CplBrd::ClipboardFileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A failed open records a fatal failure and returns from this helper only; the calling test
    // keeps running.
    void writeClipboardFile(const QByteArray& bytes) {
        QFile f(CplBrd::ClipboardFileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(ClipboardTest, CuttingThreeRowsWritesThreeRecordsAsOneGroup) {
    setRows({{"Type", "a;"}, {"Pause", "500;MilliSec;"}, {"Calcul évolué", "A = 1"}, {"Label", "L;"}});
    select({0, 1, 2});
    form->Couper2Click();
    const QByteArray bytes = clipboardFile();
    // Three rows at 277 bytes per record give 3 × 277 = 831 bytes.
    ASSERT_EQ(bytes.size(), 831);
    // Offset 554 = 2 × 277 is the start of the third record, which shows the records are written
    // in list order.
    EXPECT_EQ(TMacroFileRecord::fromBytes(bytes.constData() + 554).keyword, "Calcul évolué");
    EXPECT_EQ(rowTexts(), QStringList({"Label|L;"}));
    // Each row becomes keyword, a tab, its parameters and CRLF on the system clipboard.
    EXPECT_EQ(fake().clipboard, "Type\ta;\r\nPause\t500;MilliSec;\r\nCalcul évolué\tA = 1\r\n");
    // Deletions are logged from the highest row down (3, 2, 1) between group markers, so a single
    // undo restores all three.
    EXPECT_EQ(actions(), QStringList({"0 Nouvelle macro", "0 Début d'actions groupées", "3 Suppression",
                                      "2 Suppression", "1 Suppression", "0 Fin d'actions groupées"}));
    form->SpeedButton26Click();
    EXPECT_EQ(rowTexts().size(), 4);
    EXPECT_EQ(rowTexts().first(), "Type|a;");
}

// A single-row cut writes one 277-byte record and logs its deletion with no group markers.
TEST_F(ClipboardTest, CuttingOneRowRecordsOnlyItsDeletion) {
    setRows({{"Type", "a;"}, {"Label", "L;"}});
    select({1});
    form->Couper2Click();
    EXPECT_EQ(clipboardFile().size(), 277);
    EXPECT_EQ(actions(), QStringList({"0 Nouvelle macro", "2 Suppression"}));
}

// The file is pre-filled so the test can prove that cut and copy with no selection leave both the
// file and the rows untouched.
TEST_F(ClipboardTest, NothingSelectedLeavesTheFileAlone) {
    writeClipboardFile(TMacroFileRecord{"Type", "x;"}.toBytes());
    setRows({{"Type", "a;"}});
    form->ListView1->clearSelection();
    form->Couper2Click();
    form->Copier2Click();
    EXPECT_EQ(rowTexts().size(), 1);
    EXPECT_EQ(clipboardFile(), (TMacroFileRecord{"Type", "x;"}.toBytes()));
}

// The repeated "é;" checks that non-ASCII text at the parameter length limit survives a record.
// Copying changes neither the rows nor the history.
TEST_F(ClipboardTest, CopiedRowsPasteIdenticallyAfterARestart) {
    const QString longParams = QString("é;").repeated(127) + "z";  // 255 characters
    setRows({{"Calcul évolué", "[A] = [B] * 2"}, {"Commentaire", longParams}, {"Outil Alimentation", "Veille;"}});
    const QStringList copied = rowTexts();
    select({0, 1, 2});
    form->Copier2Click();
    EXPECT_EQ(rowTexts(), copied);
    EXPECT_EQ(actions(), QStringList({"0 Nouvelle macro"}));

    // The forms are destroyed and rebuilt on a new fake platform, so after the restart only the
    // clipboard file carries the rows.
    DestroyForms();
    platform::setDesktop(std::make_unique<platform::FakePlatform>());
    form = CreateForms(testServices());
    form->Nouveau1Click();
    form->show();
    // With the list focused, the paste entry acts on rows rather than on a dialog field.
    focusList();
    form->ResetHistory(UndoStep::NewMacro);
    form->Coller2Click();
    EXPECT_EQ(rowTexts(), copied);
    // The icon is derived from the pasted keyword, not stored as the record's own data.
    EXPECT_EQ(form->ListView1->icon(0), TForm1::GetImageIndexOfText("Calcul évolué"));
}

// Five records written straight to the file are pasted after selected row 0 and before "Type b;";
// undo then removes all five as one group, and redo brings back all 7 rows.
TEST_F(ClipboardTest, PastedRowsFollowTheSelectionAndUndoAsOneGroup) {
    setRows({{"Type", "a;"}, {"Type", "b;"}});
    const QStringList before = rowTexts();
    QByteArray five;
    for (int i = 1; i <= 5; ++i) five += TMacroFileRecord{"Pause", QString::number(i) + ";"}.toBytes();
    writeClipboardFile(five);
    select({0});
    form->Coller2Click();
    EXPECT_EQ(rowTexts(), QStringList({"Type|a;", "Pause|1;", "Pause|2;", "Pause|3;", "Pause|4;", "Pause|5;",
                                       "Type|b;"}));
    // After the paste the history sits on the group's end marker, and undo moves it to the group's
    // begin marker.
    EXPECT_EQ(currentAction(), GroupEnd);
    form->SpeedButton26Click();
    EXPECT_EQ(currentAction(), GroupBegin);
    EXPECT_EQ(rowTexts(), before);
    form->SpeedButton27Click();
    EXPECT_EQ(rowTexts().size(), 7);
}

// The file is missing, then zero bytes, then 100 bytes, which is under one 277-byte record. None
// of these pastes anything, shows a box or adds a history entry.
TEST_F(ClipboardTest, ShortOrMissingFilesPasteNothing) {
    setRows({{"Type", "a;"}});
    form->Coller2Click();  // no file
    writeClipboardFile({});
    form->Coller2Click();  // zero bytes
    writeClipboardFile(QByteArray(100, 'x'));
    form->Coller2Click();  // less than one record
    EXPECT_EQ(rowTexts(), QStringList({"Type|a;"}));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(form->ListView4->count(), 1);
    // A trailing part of a record is ignored.
    writeClipboardFile(TMacroFileRecord{"Label", "L;"}.toBytes() + QByteArray(40, 'x'));
    form->Coller2Click();
    EXPECT_EQ(rowTexts(), QStringList({"Type|a;", "Label|L;"}));
    EXPECT_EQ(actions().last(), "2 Ajout");
}

// "Calcul évolué" is chosen over "Calcul" and "Type Special" over "Type". A tab or spaces end the
// keyword, and surrounding blanks are trimmed. "Pausex" is rejected, so a keyword must be followed
// by a separator or the end of the line.
TEST(SplitCommandLine, TheLongestKnownKeywordWins) {
    struct Case {
        QString line;
        bool found;
        QString keyword, params;
    };
    const std::vector<Case> cases = {
        {"Pause 1000", true, "Pause", "1000"},
        {"Calcul évolué A = 1", true, "Calcul évolué", "A = 1"},
        {"Calcul\t[A];+;1;", true, "Calcul", "[A];+;1;"},
        {"   Type   bonjour  ", true, "Type", "bonjour"},
        {"Type Special\tVK_RETURN;", true, "Type Special", "VK_RETURN;"},
        {"Label", true, "Label", ""},
        {"Pausex 3", false, "", ""},
        {"Bonjour tout le monde", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        QString keyword, params;
        EXPECT_EQ(CplBrd::SplitCommandLine(c.line, keyword, params), c.found);
        // When no keyword is found, the outputs are not checked.
        if (!c.found) continue;
        EXPECT_EQ(keyword, c.keyword);
        EXPECT_EQ(params, c.params);
    }
}

// A line of 1,000,005 characters and 100,001 blanks splits into its keyword
// and its first 255 characters of parameters (bench_paste measures the time).
TEST(SplitCommandLine, LongLinesSplitIntoKeywordAndParameters) {
    const QString text = "Type " + QString("abcdefghi ").repeated(100000);
    QString keyword, params;
    EXPECT_TRUE(CplBrd::SplitCommandLine(text, keyword, params));
    EXPECT_EQ(keyword, "Type");
    // The 255-character cut is taken from the text right after "Type ", blanks included.
    EXPECT_EQ(params, text.mid(5).left(255));
}

TEST_F(ClipboardTest, TextLinesBecomeRows) {
    // The blank line between the two commands yields no row.
    fake().clipboard = "Calcul évolué A = 1\r\n\r\nPause 1000\r\n";
    form->Collerapartirduntextesimple1Click();
    EXPECT_EQ(rowTexts(), QStringList({"Calcul évolué|A = 1", "Pause|1000"}));
    EXPECT_EQ(form->ListView1->icon(0), TForm1::GetImageIndexOfText("Calcul évolué"));
    EXPECT_EQ(actions(), QStringList({"0 Nouvelle macro", "0 Début d'actions groupées", "1 Ajout", "2 Ajout",
                                      "0 Fin d'actions groupées"}));
}

// With no known keyword, the test fixes the keyword at its first five words, the parameters at 255
// characters and the icon at 31.
TEST_F(ClipboardTest, ALineWithoutKeywordStartsAnEmptyMacro) {
    fake().clipboard = "  " + QString("mot ").repeated(80) + " ";
    form->Collerapartirduntextesimple1Click();
    ASSERT_EQ(form->ListView1->count(), 1);
    EXPECT_EQ(form->ListView1->keyword(0), "mot mot mot mot mot");
    EXPECT_EQ(form->ListView1->params(0).size(), 255);
    EXPECT_TRUE(form->ListView1->params(0).startsWith("mot "));
    EXPECT_EQ(form->ListView1->icon(0), 31);
    EXPECT_EQ(actions().last(), "1 Ajout");
}

TEST_F(ClipboardTest, ALineWithoutKeywordContinuesTheRowANewRowWouldFollow) {
    setRows({{"Type", "a;"}, {"Type", "b;"}, {"Type", "c;"}});
    select({0});
    fake().clipboard = "Type bonjour\nle monde  \n";
    form->Collerapartirduntextesimple1Click();
    EXPECT_EQ(rowTexts(), QStringList({"Type|a;", "Type|bonjourle monde", "Type|b;", "Type|c;"}));
    EXPECT_EQ(actions().mid(1), QStringList({"0 Début d'actions groupées", "2 Ajout", "2 Modification",
                                             "0 Fin d'actions groupées"}));
    // Continuations stop at 255 characters.
    select({3});
    // "c;" is 2 characters, so only 253 of the 300 x's fit in the 255-character limit. After
    // SpeedButton25Click the parameters are back to "c;".
    fake().clipboard = QString(300, 'x');
    form->Collerapartirduntextesimple1Click();
    EXPECT_EQ(form->ListView1->params(3), "c;" + QString(253, 'x'));
    form->SpeedButton25Click();
    EXPECT_EQ(form->ListView1->params(3), "c;");
}

// Outside the list, the edit entries act on the focused field of a dialog.
TEST_F(ClipboardTest, EditEntriesActOnTheFocusedDialogField) {
    setRows({{"Type", "a;"}});
    TForm dialog(5, "Dialogue");
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit("bonjour le monde", &dialog);
    auto* memo = new QPlainTextEdit("ligne", &dialog);
    layout->addWidget(edit);
    layout->addWidget(memo);
    dialog.show();
    dialog.activateWindow();
    // Activation and processed events are needed before GetActiveDialogEdit reports the line edit.
    // The ASSERT stops the test because otherwise the entries below would act on the list.
    QApplication::setActiveWindow(&dialog);
    edit->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(CplBrd::GetActiveDialogEdit(), edit);

    // The first 8 characters are "bonjour " with its space, and cutting them leaves "le monde".
    edit->setSelection(0, 8);
    form->Couper2Click();
    EXPECT_EQ(edit->text(), "le monde");
    EXPECT_EQ(fake().clipboard, "bonjour ");
    edit->setCursorPosition(8);
    form->Coller2Click();
    EXPECT_EQ(edit->text(), "le mondebonjour ");
    edit->selectAll();
    form->Supprimer2Click();
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(rowTexts(), QStringList({"Type|a;"}));
    // Field editing never creates the rows' clipboard file.
    EXPECT_FALSE(QFile::exists(CplBrd::ClipboardFileName()));

    memo->setFocus();
    QApplication::processEvents();
    memo->selectAll();
    form->Copier2Click();
    EXPECT_EQ(fake().clipboard, "ligne");
    EXPECT_EQ(memo->toPlainText(), "ligne");
    // While a field has the focus, the text-row paste adds no rows.
    form->Collerapartirduntextesimple1Click();  // no text rows while a field has the focus
    EXPECT_EQ(rowTexts(), QStringList({"Type|a;"}));
}

// The paste key in any text field pastes as the edit entries do, through
// the program's own read of the clipboard: one that does not answer or is
// cut says so in a box.
TEST_F(ClipboardTest, ThePasteKeyReadsTheClipboardAsTheEditEntriesDo) {
    using platform::ClipboardRead;
    // Bare widgets with no form or dialog show that the paste key alone triggers the program's
    // read of the clipboard.
    QLineEdit edit;
    QPlainTextEdit memo;
    fake().clipboard = "collé";
    // Three outcomes are tested: a whole read pastes with no box, no answer pastes nothing and
    // shows a box, and a cut read still pastes what arrived and also shows a box.
    const struct {
        ClipboardRead read;
        QString pasted, message;
    } cases[] = {
        {ClipboardRead::Whole, "collé", ""},
        {ClipboardRead::NoAnswer, "",
         "Le presse-papiers n'a pas répondu : le programme qui le détient ne l'a pas donné en 3 secondes."},
        {ClipboardRead::Cut, "collé", "Le presse-papiers contient plus de 32 Mo : seuls les 32 premiers Mo sont lus."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        fake().clipboardRead = c.read;
        for (QWidget* field : {static_cast<QWidget*>(&edit), static_cast<QWidget*>(&memo)}) {
            // Both fields are cleared and their texts compared concatenated, so only the field
            // that got the key may hold text.
            edit.clear(), memo.clear();
            // Clearing the shown messages makes last() reflect this paste alone.
            messages.shown.clear();
            QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QApplication::sendEvent(field, &paste);
            EXPECT_EQ(edit.text() + memo.toPlainText(), c.pasted);
            EXPECT_EQ(messages.shown.isEmpty() ? QString() : messages.shown.last().text, c.message);
        }
    }
}

}  // namespace
