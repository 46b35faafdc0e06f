// A translated command tree driven with the real mouse: the double-click
// still opens the dialog of the built-in command.
#include "platform/Cp1252.h"
#include "platform/ProgramFolder.h"
#include "tests/desktop/DesktopWindow.h"
#include "tools/ModuleSup.h"
#include "ui/CommandTree.h"
#include "ui/Form.h"
#include "ui/Unit1.h"

#include <QFile>
#include <QTreeWidget>

using desktoptest::run;
using desktoptest::waitFor;

namespace {

// Adds nothing to DesktopWindowTest; each case here starts from the window that fixture gives.
class LanguagesDesktopTest : public DesktopWindowTest {};

TEST_F(LanguagesDesktopTest, ATranslatedTreeOpensTheBuiltInDialog) {
    QFile lng(platform::programFile(QStringLiteral("Test.lng")));
    ASSERT_TRUE(lng.open(QIODevice::WriteOnly));
    // A one-entry language file in CP1252 with CRLF line ends. Only Item1 of [Form1] is
    // translated, so the first top-level tree item reads "Tastatur" while its children and the
    // dialogs keep their built-in texts.
    lng.write(platform::toCp1252(QStringLiteral("[Form1]\r\nItem1=Tastatur\r\n")));
    lng.close();
    LoadLanguageFile(QStringLiteral("Test"));
    QTreeWidget* tree = form->TreeView1;
    QTreeWidgetItem* keyboard = tree->topLevelItem(0);
    ASSERT_EQ(keyboard->text(0), QStringLiteral("Tastatur"));
    keyboard->setExpanded(true);
    QTreeWidgetItem* typing = keyboard->child(0);
    tree->scrollToItem(typing);
    ASSERT_TRUE(waitFor([&] { return tree->visualItemRect(typing).isValid(); }));
    // waitFor with a predicate that is never true simply waits its full 300 ms timeout, so the
    // expanded rows have their final places before the click.
    waitFor([] { return false; }, 300);  // the expanded tree is laid out
    // Two clicks at the centre of the first child's row, which the tree takes as a double-click.
    clickAt(tree->viewport(), tree->visualItemRect(typing).center(), 2);
    // The dialog is found on the X server by its untranslated French title: the anchored pattern
    // and --onlyvisible ignore hidden or partly matching windows, and the predicate only succeeds
    // once xdotool prints an id.
    ASSERT_TRUE(waitFor([] {
        QByteArray found;
        return run("xdotool", {"search", "--onlyvisible", "--name", "^Frappe de texte$"}, &found) &&
               !found.trimmed().isEmpty();
    }));
    EXPECT_TRUE(Window(2)->isVisible());
    // Closed so that later cases do not start with the dialog open.
    Window(2)->close();
}

}  // namespace
