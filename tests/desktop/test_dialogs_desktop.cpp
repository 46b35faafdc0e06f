// The "Type" dialog driven like a user on a real X server: palette click,
// typed keys, Enter, double-click on the row, OK.
#include "core/MacroFileRecord.h"
#include "core/RunState.h"
#include "editors/CommandDialog.h"
#include "editors/Unit2.h"
#include "editors/Unit25.h"
#include "editors/Unit7.h"
#include "editors/Unit8.h"
#include "platform/Platform.h"
#include "platform/VirtualKeys.h"
#include "tests/desktop/DesktopWindow.h"
#include "tests/support/TestServices.h"
#include "tests/support/TestSupport.h"
#include "ui/FileDialog.h"
#include "ui/History.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace platform;
using desktoptest::run;
using desktoptest::waitFor;

namespace {

// Test fixture for the dialog tests: it adds only a helper that turns a string into key presses,
// on top of the desktop window fixture.
class DialogsDesktopTest : public DesktopWindowTest {
protected:
    void typeLetters(const char* text) {
        // Letters are sent as their upper-case key codes, so 'b' (98) becomes 98 - 97 + 65 = 66,
        // 'B'; the text still arrives in lower case because no Shift is held, as the checks on
        // "bonjour" show. Characters other than a–z go through unchanged as key codes.
        for (const char* c = text; *c; ++c) key(uint8_t(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c));
    }
};

TEST_F(DialogsDesktopTest, TypeAddedFromThePaletteThenModifiedByDoubleClick) {
    setRows({{"Type", "avant"}, {"Quitter", ""}});
    // With row 0 selected, the new row is inserted after it, which is why "bonjour" ends up at
    // index 1, between "avant" and "Quitter".
    TForm1::Select_unique(form->ListView1, 0);
    QToolButton* button = form->PaletteButton(1);
    clickAt(button, button->rect().center());
    // Keys from the X server go to the focused widget, so typing before the combo box has focus
    // would lose letters.
    ASSERT_TRUE(waitFor([] { return Form2->isActiveWindow() && Form2->ComboBox1->hasFocus(); }));
    typeLetters("bonjour");
    ASSERT_TRUE(waitFor([] { return Form2->ComboBox1->currentText() == QLatin1String("bonjour"); }));
    key(VK_RETURN);
    // Enter travels through the X server, so the added row is polled for rather than checked at
    // once.
    ASSERT_TRUE(waitFor([this] { return form->ListView1->count() == 3; }));
    EXPECT_EQ(rowTexts(), QStringList({"Type|avant", "Type|bonjour", "Quitter|"}));
    EXPECT_EQ(form->ListView1->icon(1), 0);
    EXPECT_TRUE(waitFor([] { return !Form2->isVisible(); }));

    // Double-click the first row, change the text, OK.
    const QRect r = form->ListView1->visualRect(form->ListView1->items().index(0, 0));
    // A click count of 2 makes this a double-click, which reopens the dialog on that row in
    // modifying mode.
    clickAt(form->ListView1->viewport(), r.center(), 2);
    ASSERT_TRUE(waitFor([] { return Form2->isActiveWindow() && Form2->Modifying(); }));
    EXPECT_EQ(Form2->ComboBox1->currentText(), "avant");
    // Selecting everything first makes the typed text replace "avant" instead of being appended to
    // it.
    Form2->ComboBox1->lineEdit()->selectAll();
    typeLetters("salut");
    ASSERT_TRUE(waitFor([] { return Form2->ComboBox1->currentText() == QLatin1String("salut"); }));
    clickAt(Form2->Button1, Form2->Button1->rect().center());
    ASSERT_TRUE(waitFor([this] { return form->ListView1->params(0) == QLatin1String("salut"); }));
    EXPECT_EQ(rowTexts(), QStringList({"Type|salut", "Type|bonjour", "Quitter|"}));
    const THistoryList* h = form->ListView4;
    // The last three history entries are read from the end, so at least three must exist before
    // indexing count() - 3.
    ASSERT_GE(h->count(), 3);
    EXPECT_EQ(h->action(h->count() - 3), HistoryAction::Add);
    // A modification records two entries: Initial with the text before, then Modify with the text
    // after, both following the earlier Add.
    EXPECT_EQ(h->action(h->count() - 2), HistoryAction::Initial);
    EXPECT_EQ(h->params(h->count() - 2), "avant");
    EXPECT_EQ(h->action(h->count() - 1), HistoryAction::Modify);
    EXPECT_EQ(h->params(h->count() - 1), "salut");
    // After OK the shared row-editing state must no longer be in modifying mode.
    EXPECT_FALSE(RowEditing().modifying);
}

TEST_F(DialogsDesktopTest, CancelKeepsTheTextAndPauseOpensForAddingAfterAQuitterRow) {
    QToolButton* type = form->PaletteButton(1);
    clickAt(type, type->rect().center());
    ASSERT_TRUE(waitFor([] { return Form2->isActiveWindow() && Form2->ComboBox1->hasFocus(); }));
    typeLetters("abc");
    ASSERT_TRUE(waitFor([] { return Form2->ComboBox1->currentText() == QLatin1String("abc"); }));
    // Button2 cancels; the dialog hides, but the text typed stays in it for the next opening.
    clickAt(Form2->Button2, Form2->Button2->rect().center());
    ASSERT_TRUE(waitFor([] { return !Form2->isVisible(); }));
    clickAt(type, type->rect().center());
    ASSERT_TRUE(waitFor([] { return Form2->isVisible(); }));
    EXPECT_EQ(Form2->ComboBox1->currentText(), "abc");
    // Closed by code so that the later click on the list cannot hit it.
    Form2->close();
    setRows({{"Quitter", ""}});
    // The click must not land on the dialog while the server still shows it,
    // nor before the row is laid out.
    QRect r;
    // The rectangle is recomputed on each poll because the row may not be laid out yet; shownAt
    // confirms the server draws the list at that point.
    ASSERT_TRUE(waitFor([&] {
        r = form->ListView1->visualRect(form->ListView1->items().index(0, 0));
        return form->isActiveWindow() && !r.isEmpty() && shownAt(form->ListView1->viewport(), r.center());
    }));
    clickAt(form->ListView1->viewport(), r.center(), 2);
    ASSERT_TRUE(waitFor([this] { return form->ListView1->selectedIndex() == 0; }));
    // Pending events from the double-click are handled before checking that it did not enter
    // modifying mode.
    QApplication::processEvents();
    EXPECT_FALSE(RowEditing().modifying);
    // The page is switched first so that the pause button is on screen and can be clicked.
    form->PageControl2->setCurrentIndex(0);
    QToolButton* pause = form->PaletteButton(8);
    clickAt(pause, pause->rect().center());
    ASSERT_TRUE(waitFor([] { return Form7->isVisible(); }));
    // Even with the Quitter row selected, the pause dialog opens for adding, with its default
    // duration.
    EXPECT_FALSE(Form7->Modifying());
    EXPECT_EQ(Form7->ComboBox1->currentText(), "00:00:01");
}

// The script dialog shows the value of what is typed; a Boolean has no result variable.
TEST_F(DialogsDesktopTest, ScriptDialogShowsTheValueOfWhatIsTyped) {
    form->PageControl2->setCurrentIndex(1);
    QToolButton* script = form->PaletteButton(37);
    // The page switch is asynchronous on screen; clicking a button that is not yet visible would
    // miss.
    ASSERT_TRUE(waitFor([script] { return script->isVisible(); }));
    clickAt(script, script->rect().center());
    ASSERT_TRUE(waitFor([] { return Form25->isActiveWindow() && Form25->Edit1->hasFocus(); }));
    // typeLetters only maps a–z to key codes, so text with '+' or '<' goes through TypeText
    // instead.
    ASSERT_TRUE(x11->TypeText("1+1"));
    // Queued requests are sent so the keys reach the server before the wait starts.
    x11->Flush();
    // Label4 shows the value of the expression as it is typed; on failure the label text is
    // printed.
    ASSERT_TRUE(waitFor([] { return Form25->Label4->text() == QLatin1String("2"); }))
        << Form25->Label4->text().toStdString();
    EXPECT_EQ(Form25->Label2->text(), "Expression");
    EXPECT_TRUE(Form25->ComboBox2->isEnabled());
    // Selecting all so that "1<2" replaces "1+1".
    Form25->Edit1->selectAll();
    ASSERT_TRUE(x11->TypeText("1<2"));
    x11->Flush();
    ASSERT_TRUE(waitFor([] { return Form25->Label2->text() == QStringLiteral("Expression Booléenne"); }))
        << Form25->Label2->text().toStdString();
    EXPECT_EQ(Form25->Label4->text(), "True");
    // For a Boolean expression both the result variable combo and its label are disabled.
    EXPECT_FALSE(Form25->ComboBox2->isEnabled());
    EXPECT_FALSE(Form25->Label3->isEnabled());
    clickAt(Form25->Button1, Form25->Button1->rect().center());
    ASSERT_TRUE(waitFor([this] { return form->ListView1->count() == 1; }));
    // The saved row keeps an empty field between JScript and the expression, matching the missing
    // result variable.
    EXPECT_EQ(rowTexts(), QStringList({"ScriptEval|JScript;;1<2"}));
}

// The window manager's stacking order of the client windows, bottom first.
QStringList stacking() {
    QByteArray out;
    // The property value follows a '#', then comma-separated hex ids; each is converted to decimal
    // so it compares with QString::number(winId()). For example " 0x1a00003" trims to "0x1a00003",
    // which base 16 reads as 27262979. If xprop fails the list is empty and indexOf gives -1.
    run("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"}, &out);
    QStringList ids;
    for (const QString& id : QString::fromLatin1(out).section(u'#', 1).split(u',', Qt::SkipEmptyParts))
        ids << QString::number(id.trimmed().toULongLong(nullptr, 16));
    return ids;
}

// The warning of a dialog that stays on top (here the Variable dialog's) opens above it.
TEST_F(DialogsDesktopTest, WarningsOfAStayOnTopDialogOpenAboveIt) {
    QPointer<QWidget> shownBox;
    bool above = false, answered = false;
    // The hook runs when the Variable dialog asks a question; the zero-delay timer is queued
    // before the blocking call below, so it can only run once that call processes events.
    testServices().onMessage = [&](const MessageRequest& r) {
        QTimer::singleShot(0, [&] {
            waitFor([&] {
                shownBox = QApplication::activeModalWidget();
                return shownBox && shownBox->isVisible();
            });
            // If no modal box ever appeared, nothing is closed and above stays false.
            if (!shownBox) return;
            above = waitFor([&] {
                const QStringList order = stacking();
                const qsizetype box = order.indexOf(QString::number(shownBox->winId()));
                // The list is bottom first, so a larger index means higher in the stack; box >= 0
                // rejects a box missing from the list.
                return box >= 0 && box > order.indexOf(QString::number(Form8->winId()));
            }, 2000);
            // Closing the box lets AskMessage return, which sets answered.
            shownBox->close();
        });
        // The base AppServices implementation is called explicitly so that a real box is shown
        // instead of re-entering this hook.
        const int answer = testServices().AppServices::AskMessage(r);
        answered = true;
        return answer;
    };
    form->PageControl2->setCurrentIndex(1);
    QToolButton* variable = form->PaletteButton(9);
    clickAt(variable, variable->rect().center());
    ASSERT_TRUE(waitFor([] { return Form8->isActiveWindow(); }));
    // An empty Edit1 is what makes OK raise the message this test waits for.
    Form8->Edit1->clear();
    clickAt(Form8->Button1, Form8->Button1->rect().center());
    ASSERT_TRUE(waitFor([&] { return answered; }));
    EXPECT_TRUE(above) << stacking().join(u' ').toStdString();
    // The warning was dismissed but the Variable dialog itself is still open.
    Form8->close();
}

// Each palette button opens the window of its command, found on the X server
// by its caption; xdotool types into it, "Valider" adds the row, and the
// macro saved decodes to the records expected.
TEST_F(DialogsDesktopTest, PaletteDialogsAddTheirRowsToTheSavedMacro) {
    struct Row {
        // page and button locate the palette button; form is the number passed to CommandDialog to
        // get the dialog that opens.
        int page, button, form;
        QString caption, typed;
    };
    const Row rows[] = {
        {1, 9, 8, "Déclaration de variable", "Total"},  // replaces the default name's inner part
        {1, 10, 9, "Question", "Continuer ?"},
        {1, 31, 9, "Message", "Bonjour"},
        {1, 11, 11, "Condition", "<Total>"},
        {1, 12, 12, "Calcul sur variable", "<Total>\tx"},
        {1, 22, 24, "Calcul évolué", "<Total> = <Total> + abc"},
        {1, 15, 15, "Lire Ecrire", "/tmp/f.txt\t\t<Total>\t2"},  // Tab passes the browse button
        {0, 5, 26, "Commande Exécute", "http://www.exemple.fr/?a=1;b=2"},
        {0, 6, 3, "Label", ""},
        {0, 7, 3, "Goto", "<Label1>"},
        {0, 38, 36, "Procédure", "Calculer"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption.toStdString());
        form->PageControl2->setCurrentIndex(r.page);
        QToolButton* button = form->PaletteButton(r.button);
        clickAt(button, button->rect().center());
        TCommandDialog* d = CommandDialog(r.form);
        // Being active in Qt is not enough: xdotool types into whatever the server has focused, so
        // the window with exactly this caption (anchored pattern) must also be visible to the
        // server.
        ASSERT_TRUE(waitFor([&] {
            QByteArray found;
            return d->isActiveWindow() &&
                   run("xdotool", {"search", "--onlyvisible", "--name", "^" + r.caption + "$"}, &found) &&
                   !found.trimmed().isEmpty();
        }));
        // xdotool waits 20 ms between keys; a tab in the text moves to the next field of the
        // dialog.
        if (!r.typed.isEmpty()) ASSERT_TRUE(run("xdotool", {"type", "--delay", "20", r.typed}));
        QApplication::processEvents();
        // The predicate is never true, so this only keeps events flowing for 300 ms; its result is
        // ignored.
        waitFor([] { return false; }, 300);  // the typed keys arrive
        clickAt(d->Button1, d->Button1->rect().center());
        ASSERT_TRUE(waitFor([&] { return !d->isVisible(); }));
    }
    form->SaveDialog1->FileName = home.filePath("saisie.mcr");
    form->SaveMacro(nullptr);
    QFile file(form->SaveDialog1->FileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QStringList saved;
    // The file is a run of fixed-size records; the bound stops before any trailing fragment
    // shorter than kSize.
    for (qsizetype at = 0; at + TMacroFileRecord::kSize <= bytes.size(); at += TMacroFileRecord::kSize) {
        const TMacroFileRecord record = TMacroFileRecord::fromBytes(bytes.constData() + at);
        saved << record.keyword + u'|' + record.params;
    }
    // Fields not typed keep the dialog's values: "<Total>\tx" becomes "<Total>;+;x;", with the
    // operator field between them, and the Label row saves "<Label1>" with nothing typed.
    EXPECT_EQ(saved, QStringList({"Variable|<Total>;;Alpha;", "Question|Question;Continuer ?;;",
                                  "Message|Message;Bonjour;", "Examine|<Total>;=;;", "Calcul|<Total>;+;x;",
                                  "Calcul évolué|<Total> = <Total> + abc", "Lire|/tmp/f.txt;<Total>;2;",
                                  "Execute|http://www.exemple.fr/?a=1;b=2", "Label|<Label1>", "Goto|<Label1>",
                                  "Procedure|Calculer"}));
}

// During a run, Enter in the save dialog of "Contexte d'exécution (Sauvegarde)"
// saves the context under the name proposed: the macro's name, the date and
// the time, then ".ctx".
TEST_F(DialogsDesktopTest, ContextSavedUnderTheProposedNameKeepsItsDateAndTime) {
    const QDir folder(ContextFolder());
    // Files already present are noted so that only the context saved by this test is checked and
    // then deleted.
    const QStringList before = folder.entryList({"*.ctx"}, QDir::Files);
    form->Macro->setPath(home.filePath("m.mcr"));
    // A non-zero ExecState puts the program in the running state the context menu item needs; it
    // is reset right after.
    RunState().ExecState = 1;
    // The file choice is routed to the base implementation so that a real QFileDialog is shown.
    testServices().onChooseFile = [](TFileDialog& dialog) { return testServices().AppServices::ChooseFile(dialog); };
    // Queued before the blocking call below: Enter accepts the proposed name, and if the dialog is
    // still there after the wait it is rejected so the test cannot hang.
    QTimer::singleShot(0, form, [this] {
        auto dialog = [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); };
        if (waitFor([&] { return dialog() && dialog()->isActiveWindow(); })) key(VK_RETURN);
        if (!waitFor([&] { return !dialog(); }) && dialog()) dialog()->reject();  // never left open
    });
    form->Sauvegardeducontextedexcution1Click();
    RunState().ExecState = 0;
    QStringList saved = folder.entryList({"*.ctx"}, QDir::Files);
    for (const QString& name : before) saved.removeOne(name);
    // New files are deleted before the assertion so that a failing test still cleans up.
    for (const QString& name : saved) QFile::remove(folder.filePath(name));
    ASSERT_EQ(saved.size(), 1);
    const QDate today = QDate::currentDate();
    // The date parts come from QDate::day, month and year, so they carry no leading zero; each
    // time part may have one or two digits.
    const QRegularExpression name(QString("^m\\.mcr %1_%2_%3 \\d{1,2}_\\d{1,2}_\\d{1,2}\\.ctx$")
                                      .arg(today.day())
                                      .arg(today.month())
                                      .arg(today.year()));
    EXPECT_TRUE(name.match(saved[0]).hasMatch()) << saved[0].toStdString();
}

}  // namespace
