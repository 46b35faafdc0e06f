// The command palette and the edit entry.
#include "core/CommandIcons.h"
#include "core/CommandNames.h"
#include "editors/CommandDialog.h"
#include "editors/Unit2.h"
#include "editors/Unit7.h"
#include "tests/support/TestServices.h"
#include "tests/support/TestSupport.h"
#include "ui/FileDialog.h"
#include "ui/History.h"
#include "ui/Unit1.h"

#include <QFile>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

namespace {

// The commands with a palette button, page by page, left to right.
QVector<CommandInfo> paletteCommands() {
    QVector<CommandInfo> out;
    for (const CommandInfo& c : kCommands)
        if (c.page != PalettePage::None) out << c;
    std::sort(out.begin(), out.end(), [](const CommandInfo& a, const CommandInfo& b) {
        return std::pair(a.page, a.place) < std::pair(b.page, b.place);
    });
    return out;
}

std::string keywordOf(const CommandInfo& c) { return QString::fromUtf16(c.keyword).toStdString(); }

class PaletteTest : public MainWindowTest {
protected:
    // The form is shown before each test, so the visibility checks on dialogs and the button
    // positions are read from a window on screen.
    void SetUp() override {
        MainWindowTest::SetUp();
        form->show();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
    }
    // Selects only `row` and double-clicks the list, so the edit goes through the same handler a
    // user's double-click reaches.
    void edit(int row) {
        TForm1::Select_unique(form->ListView1, row);
        form->ListView1DblClick();
    }
    // Answers the file dialog with `name` (empty: cancelled) and keeps what it was shown.
    void answerFiles(const QString& name) {
        // Replaces the file-dialog hook in the shared test services. The filter, index and name
        // are recorded before any answer is written, so they show what the code under test preset.
        // `name` is captured by value so the lambda can still use it after this call returns.
        testServices().onChooseFile = [this, name](TFileDialog& d) {
            shownFilter = d.Filter;
            shownIndex = d.FilterIndex;
            shownName = d.FileName;
            if (name.isEmpty()) return false;
            d.FileName = name;
            return true;
        };
    }
    // Looks up the window of each command in the table, skips those that are no command dialog,
    // and closes the rest, so a dialog left open cannot leak into the next case.
    void closeDialogs() {
        for (const CommandInfo& c : kCommands)
            if (TCommandDialog* d = CommandDialog(c.form)) d->close();
    }
    // The last values the file hook saw; they keep the previous call's values if the hook is not
    // called again.
    QString shownFilter, shownName;
    int shownIndex = 0;
};

TEST_F(PaletteTest, ButtonsStandInOrderWithTheirHintsAndIcons) {
    // Holds one last x position per palette page, starting at -1 so the first button of each page
    // passes. Because paletteCommands() sorts by place, each button must stand strictly right of
    // the one before it on the same page.
    int lastLeft[2] = {-1, -1};
    for (const CommandInfo& c : paletteCommands()) {
        const int page = int(c.page);
        QToolButton* b = form->PaletteButton(c.button);
        ASSERT_NE(b, nullptr) << keywordOf(c);
        EXPECT_EQ(b->parentWidget(), form->PageControl2->widget(page)) << keywordOf(c);
        EXPECT_EQ(b->toolTip(), QString::fromUtf16(c.hint));
        // QIcon cache keys match when both icons refer to the same contents, so the button must
        // carry the icon the table names, not merely one that looks alike.
        EXPECT_EQ(b->icon().cacheKey(), CommandIcons::icon(c.icon).cacheKey()) << keywordOf(c);
        EXPECT_GT(b->x(), lastLeft[page]) << keywordOf(c);
        lastLeft[page] = b->x();
    }
    EXPECT_EQ(form->PageControl2->tabText(0), "Standard");
    EXPECT_EQ(form->PageControl2->tabText(1), "Supplément");
}

TEST_F(PaletteTest, QuitterIsAddedAtOnce) {
    // Button 14 adds the row at once, with empty parameters and icon 14, and no message is shown.
    form->PaletteButton(14)->click();
    EXPECT_EQ(rowTexts(), QStringList({"Quitter|"}));
    EXPECT_EQ(form->ListView1->icon(0), 14);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Each button opens its command's dialog for adding, a command dialog of the
// window table; nothing is said and nothing added yet. Only "Quitter" and
// "Inclusion" add their row without one (tested on their own).
TEST_F(PaletteTest, EveryButtonOpensItsDialogForAdding) {
    for (const CommandInfo& c : paletteCommands()) {
        if (c.id == Command::Quitter || c.id == Command::Inclusion) continue;
        // Cleared on each round so a message from one button is not blamed on the next.
        messages.shown.clear();
        form->PaletteButton(c.button)->click();
        TCommandDialog* d = CommandDialog(c.form);
        ASSERT_NE(d, nullptr) << keywordOf(c) << ": its dialog " << c.form << " is no command dialog";
        EXPECT_TRUE(d->isVisible()) << keywordOf(c);
        EXPECT_FALSE(d->Modifying()) << keywordOf(c);
        d->close();
        EXPECT_TRUE(messages.shown.isEmpty()) << keywordOf(c);
        EXPECT_TRUE(rowTexts().isEmpty()) << keywordOf(c);
        EXPECT_FALSE(RowEditing().modifying);
    }
}

// Every keyword of the command table (but "Inclusion", edited through the
// open dialog) and a few others.
TEST_F(PaletteTest, EditOpensTheDialogOfTheExactKeyword) {
    // The extra cases need exact matching: "Outil Son" opens window 27, while the lower-case
    // "type" and the unknown "Inconnu" expect window 0, meaning no dialog opens.
    QVector<std::pair<QString, int>> cases = {{"Outil Son", 27}, {"type", 0}, {"Inconnu", 0}};
    for (const CommandInfo& c : kCommands)
        if (c.id != Command::Inclusion) cases.append({QString::fromUtf16(c.keyword), c.form});
    for (const auto& [keyword, window] : std::as_const(cases)) {
        messages.shown.clear();
        setRows({{keyword, "p;"}});
        edit(0);
        if (window == 0) {
            EXPECT_TRUE(messages.shown.isEmpty()) << keyword.toStdString();
            EXPECT_FALSE(RowEditing().modifying) << keyword.toStdString();
        } else {
            TCommandDialog* d = CommandDialog(window);
            ASSERT_NE(d, nullptr) << keyword.toStdString() << ": its dialog is no command dialog";
            // The dialog opens in modify mode and loads the row's keyword, and the row counts as
            // being edited until the dialog closes.
            EXPECT_TRUE(d->isVisible() && d->Modifying()) << keyword.toStdString();
            EXPECT_EQ(d->Keyword(), keyword);
            EXPECT_TRUE(messages.shown.isEmpty()) << keyword.toStdString();
            EXPECT_TRUE(RowEditing().modifying);
            d->close();
        }
        // On both paths modifying is false again, yet previousParams keeps "p;". The row is
        // unchanged because no dialog accepted.
        EXPECT_FALSE(RowEditing().modifying) << keyword.toStdString();
        EXPECT_EQ(RowEditing().previousParams, "p;");
        EXPECT_EQ(rowTexts(), QStringList({keyword + "|p;"}));
    }
}

TEST_F(PaletteTest, EditingAQuitterRowThenPauseOpensPauseForAdding) {
    // Quitter has no dialog, so editing row 0 leaves nothing in modify mode. The Pause button then
    // opens its dialog for adding with the default "00:00:01", not the 00:00:09 of row 1.
    // Accepting places the new row between the selected Quitter row and the existing Pause row.
    setRows({{"Quitter", ""}, {"Pause", "00:00:09"}});
    edit(0);
    EXPECT_FALSE(RowEditing().modifying);
    form->PaletteButton(8)->click();
    ASSERT_TRUE(Form7->isVisible());
    EXPECT_FALSE(Form7->Modifying());
    EXPECT_EQ(Form7->ComboBox1->currentText(), "00:00:01");
    Form7->Button1Click();
    EXPECT_EQ(rowTexts(), QStringList({"Quitter|", "Pause|00:00:01", "Pause|00:00:09"}));
}

TEST_F(PaletteTest, NoSelectedRowEditsNothing) {
    setRows({{"Type", "a"}});
    form->ListView1->clearSelection();
    // The edit entry needs a selected row; without one, no edit starts and no dialog opens.
    form->Editer1Click();
    EXPECT_FALSE(RowEditing().modifying);
    EXPECT_FALSE(Form2->isVisible());
}

// A palette button on a dialog open for modifying turns it to adding; the same
// button on a dialog open for adding only brings it to the front.
TEST_F(PaletteTest, PaletteOnAnOpenDialog) {
    // Editing the Pause row opens the dialog for modifying. Its palette button turns it to adding
    // and resets the default. A second click keeps the typed "00:00:03", and a new edit reloads
    // the row's 00:00:09.
    setRows({{"Pause", "00:00:09"}});
    edit(0);
    form->PaletteButton(8)->click();
    EXPECT_FALSE(Form7->Modifying());
    EXPECT_EQ(Form7->ComboBox1->currentText(), "00:00:01");
    Form7->ComboBox1->setEditText("00:00:03");
    form->PaletteButton(8)->click();
    EXPECT_EQ(Form7->ComboBox1->currentText(), "00:00:03");
    edit(0);  // the edit entry reloads it on the row
    EXPECT_TRUE(Form7->Modifying());
    EXPECT_EQ(Form7->ComboBox1->currentText(), "00:00:09");
}

TEST_F(PaletteTest, InclusionRowIsEditedThroughTheOpenDialog) {
    struct Case {
        QString params;
        int index;
    };
    // A lower-case ".mcr" preselects index 1 (Macro). An upper-case ".MCR" or no extension gives
    // index 2 (Tous les fichiers). Each case cancels, so the row's parameters stay as they were.
    for (const Case& c : {Case{"/m/sous.mcr", 1}, Case{"/m/SOUS.MCR", 2}, Case{"/m/sous", 2}}) {
        setRows({{"Inclusion", c.params}});
        answerFiles(QString());
        edit(0);
        EXPECT_EQ(shownFilter, "Macro|*.mcr|Tous les fichiers|*.*");
        EXPECT_EQ(shownIndex, c.index) << c.params.toStdString();
        EXPECT_EQ(shownName, c.params);
        EXPECT_EQ(form->ListView1->params(0), c.params);  // cancelled: unchanged
        EXPECT_FALSE(RowEditing().modifying);
    }
    // After the loop the row holds "/m/sous" from the last case. Accepting a new file records an
    // Initial history entry with those old parameters, followed by a Modify entry.
    answerFiles("/m/autre.mcr");
    edit(0);
    EXPECT_EQ(rowTexts(), QStringList({"Inclusion|/m/autre.mcr"}));
    EXPECT_FALSE(RowEditing().modifying);
    const THistoryList* h = form->ListView4;
    // Two entries are needed before the last two can be read.
    ASSERT_GE(h->count(), 2);
    EXPECT_EQ(h->action(h->count() - 2), HistoryAction::Initial);
    EXPECT_EQ(h->params(h->count() - 2), "/m/sous");
    EXPECT_EQ(h->action(h->count() - 1), HistoryAction::Modify);
}

TEST_F(PaletteTest, InclusionButtonOffersTheRecognisedExtensions) {
    // A linkage file in the home folder that declares TypeFileExt=*.txt adds an "Extensions
    // reconnues" filter that joins *.mcr with that extension. Index 2 preselects this filter.
    QFile linkage(home.filePath("Anglais.OtherLangEditor"));
    ASSERT_TRUE(linkage.open(QIODevice::WriteOnly));
    linkage.write("[General]\r\nTypeFileExt=*.txt\r\n");
    linkage.close();
    answerFiles(QString());
    form->PaletteButton(30)->click();
    EXPECT_EQ(shownFilter, "Macro|*.mcr|Extensions reconnues (*.mcr;*.txt)|*.mcr;*.txt|Tous les fichiers|*.*");
    EXPECT_EQ(shownIndex, 2);
    EXPECT_EQ(shownName, "");
    EXPECT_TRUE(rowTexts().isEmpty());

    // With an answer, button 30 adds the Inclusion row, with icon 29.
    answerFiles("/macros/commun.mcr");
    form->PaletteButton(30)->click();
    EXPECT_EQ(rowTexts(), QStringList({"Inclusion|/macros/commun.mcr"}));
    EXPECT_EQ(form->ListView1->icon(0), 29);
}

TEST_F(PaletteTest, ExecuteRowPreparesTheSharedOpenDialog) {
    // The program file is made owner-executable and the notes file is not. An existing executable
    // keeps its name at index 1, and an existing non-executable file keeps its name at index 4
    // (Tous). A missing path ending in ".MCR" gets an empty name and index 3 (Macro), so case is
    // ignored here. A URL gets an empty name and index 4.
    const QString program = home.filePath("prog");
    QFile(program).open(QIODevice::WriteOnly);
    QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString notes = home.filePath("notes.txt");  // a file that is not executed: "Tous"
    QFile(notes).open(QIODevice::WriteOnly);
    struct Case {
        QString params;
        QString name;
        int index;
    };
    for (const Case& c : {Case{program, program, 1}, Case{notes, notes, 4}, Case{"/nulle/part/m.MCR", "", 3},
                        Case{"http://x.fr", "", 4}}) {
        setRows({{"Execute", c.params}});
        edit(0);
        EXPECT_EQ(form->OpenDialog2->Filter, "Exécutable et macro|" + kRunnableFiles + ";*.mcr|Exécutable|" +
                                                 kRunnableFiles + "|Macro|*.mcr|Tous|*.*");
        EXPECT_EQ(form->OpenDialog2->FileName, c.name);
        EXPECT_EQ(form->OpenDialog2->FilterIndex, c.index) << c.params.toStdString();
        closeDialogs();
    }
    // Opening Execute for adding clears the name and goes back to index 1, even after the last
    // case left the shared dialog set.
    form->PaletteButton(5)->click();
    EXPECT_EQ(form->OpenDialog2->FileName, "");
    EXPECT_EQ(form->OpenDialog2->FilterIndex, 1);
}

// Kept at namespace scope because the member function of a local struct cannot reach the test's
// local variables.
int pluginEdits = 0;

TEST_F(PaletteTest, PluginRowsGoToThePluginEditor) {
    struct PluginEditor : TestServices {
        // Clears the edit flag itself and returns true only for row 0 when its keyword is
        // "MonPlugin". The count of 2 shows that both rows reach this hook, and neither result
        // leads to a message.
        bool EditPluginRow(int row) override {
            ++pluginEdits;
            RowEditing().modifying = false;
            return row == 0 && Form1->ListView1->keyword(row) == QLatin1String("MonPlugin");
        }
    } services;
    InstallServices(&services);
    // Puts the shared test services back when the test leaves, even when an assertion returns
    // early.
    const auto restore = qScopeGuard([] { InstallServices(&testServices()); });
    setRows({{"MonPlugin", "x;"}, {"AutrePlugin", "y;"}});
    edit(0);
    edit(1);
    EXPECT_EQ(pluginEdits, 2);
    EXPECT_FALSE(RowEditing().modifying);
    EXPECT_TRUE(messages.shown.isEmpty());
}

}  // namespace
