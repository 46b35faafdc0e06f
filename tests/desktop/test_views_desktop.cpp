// The main menu and the status bar driven with the real mouse and keyboard.
#include "platform/Platform.h"
#include "platform/VirtualKeys.h"
#include "tests/desktop/DesktopWindow.h"
#include "tests/support/TestServices.h"
#include "tests/support/TestSupport.h"
#include "ui/Form.h"
#include "ui/InputBox.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

using namespace platform;
using desktoptest::waitFor;

namespace {

// Adds one helper to the desktop window fixture, so that each test drives the real menu bar
// through it.
class ViewsDesktopTest : public DesktopWindowTest {
protected:
    // Opens a menu of the menu bar and clicks one of its items.
    void choose(const char* menuName, QAction* item) {
        auto* menu = form->findChild<QMenu*>(QLatin1String(menuName));
        // Clicks the menu's title in the menu bar at the centre of its action's rectangle, so the
        // popup opens as a user's click opens it.
        clickAt(form->menuBar(), form->menuBar()->actionGeometry(menu->menuAction()).center());
        // The item's rectangle is only meaningful once the popup shows, so this wait comes before
        // the second click; the streamed name tells which menu failed.
        ASSERT_TRUE(waitFor([menu] { return menu->isVisible(); })) << menuName;
        clickAt(menu, menu->actionGeometry(item).center());
        // The popup closing tells the item was triggered before the caller looks for its window.
        ASSERT_TRUE(waitFor([menu] { return !menu->isVisible(); }));
    }
};

TEST_F(ViewsDesktopTest, MenuEntriesOpenWhatTheyName) {
    struct Case {
        const char* menu;
        QAction* item;
        int form;
        QString title;
    };
    // Each case gives the menu's object name, its item, the number passed to MadeWindow and an
    // expected title; an empty title skips the title check.
    const Case cases[] = {
        {"Macro1", form->Options1, 19, "Options de Orvanel"},
        {"Outils1", form->Spy1, 16, ""},
        {"Outils1", form->RechercherObjet1, 17, "Liste Objet"},
        {"Outils1", form->Enregistrerunesequence1, 28, "Capture séquence"},
        {"Aide1", form->Apropos1, 23, ""},
    };
    for (const Case& c : cases) {
        choose(c.menu, c.item);
        // MadeWindow is checked before isVisible is read, since the window may not exist yet.
        ASSERT_TRUE(waitFor([&c] { return MadeWindow(c.form) && MadeWindow(c.form)->isVisible(); }))
            << c.item->objectName().toStdString();
        if (!c.title.isEmpty()) EXPECT_EQ(MadeWindow(c.form)->windowTitle(), c.title);
        MadeWindow(c.form)->hide();
        // The main form must be active again so that the next case's click reaches the menu bar.
        ASSERT_TRUE(waitFor([this] { return form->isActiveWindow(); }));
    }
}

TEST_F(ViewsDesktopTest, ADoubleClickOnTheLineNumberGoesToALine) {
    setRows({{"Pause", "00:00:01"}, {"Pause", "00:00:02"}, {"Pause", "00:00:03"}});
    // The question goes through the real input box, so the test must type into it.
    testServices().onAskText = [](const QString& caption, const QString& prompt, QString& text, bool password) {
        return RunInputBox(caption, prompt, text, password);
    };
    // The box waits in its own event loop: it is answered from a timer once it is active.
    QString title, typed;
    QTimer typist;
    // Every 50 ms: on the active "Saisie" box with an empty edit and no title yet, it keeps the
    // title and types 3; once the edit reads "3" it presses Enter and stops, so 3 is typed only
    // once.
    QObject::connect(&typist, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != u"Saisie" || !w->isActiveWindow()) continue;
            auto* edit = w->findChild<QLineEdit*>("Edit1");
            if (edit->text().isEmpty() && title.isEmpty()) {
                title = w->windowTitle();
                key('3');
            } else if (edit->text() == u"3") {
                typed = edit->text();
                key(VK_RETURN);
                typist.stop();
            }
        }
    });
    typist.start(50);
    QLabel* line = form->StatusPanel[3];
    clickAt(line, line->rect().center(), 2);
    // With three rows, answering 3 selects the last row, index 2 counted from zero.
    ASSERT_TRUE(waitFor([this] { return form->ListView1->selectedRows() == QList<int>({2}); }));
    EXPECT_EQ(title, "Aller à la ligne");
    EXPECT_EQ(typed, "3");
    EXPECT_EQ(line->text(), "Ligne 3/3");
}

}  // namespace
