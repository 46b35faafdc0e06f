// The main window's views: the input box, the balloon tip, the description tab.
#include "tests/support/TestServices.h"
#include "tests/support/TestSupport.h"

#include "core/Startup.h"
#include "platform/Cp1252.h"
#include "platform/ProgramFolder.h"
#include "ui/BalloonTip.h"
#include "ui/CommandTree.h"
#include "ui/Description.h"
#include "ui/InputBox.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using ViewsTest = MainWindowTest;

// The box must match its expected layout when shown; the callback edits the text and clicks
// Button1.
TEST(InputBox, ValiderConfirmsTheTextTyped) {
    QString text = "old";
    WhenInputBoxShows([](QWidget& box) {
        EXPECT_EQ(box.windowTitle(), "Titre");
        EXPECT_EQ(box.findChild<QLabel*>("Label1")->text(), "Invite");
        auto* edit = box.findChild<QLineEdit*>("Edit1");
        EXPECT_EQ(edit->text(), "old");
        EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
        // The box opens at a fixed 290 x 120 and stays above other windows.
        EXPECT_EQ(box.size(), QSize(290, 120));
        EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
        edit->setText("new");
        box.findChild<QPushButton*>("Button1")->click();
    });
    // Confirming returns true and copies the typed text back into text.
    EXPECT_TRUE(RunInputBox("Titre", "Invite", text, false));
    EXPECT_EQ(text, "new");
}

// A password box shows masked echo; closing it returns false.
TEST(InputBox, ClosingCancelsAndKeepsTheText) {
    QString text = "old";
    WhenInputBoxShows([](QWidget& box) {
        auto* edit = box.findChild<QLineEdit*>("Edit1");
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        edit->setText("typed");
        box.close();
    });
    EXPECT_FALSE(RunInputBox("Titre", "Mot de passe", text, true));
    // The edit was changed to "typed", but cancelling keeps the caller's "old".
    EXPECT_EQ(text, "old");
}

TEST(InputBox, EnterConfirms) {
    QString text;
    WhenInputBoxShows([](QWidget& box) {
        auto* edit = box.findChild<QLineEdit*>("Edit1");
        edit->setText("12");
        // Emitting returnPressed must confirm just as the button does.
        emit edit->returnPressed();
    });
    EXPECT_TRUE(RunInputBox("Titre", "Invite", text, false));
    EXPECT_EQ(text, "12");
}

// Saisie hands its default text, not the result's old value, to the onAskText hook, along with the
// password flag.
TEST_F(ViewsTest, SaisieAsksThroughTheServicesWithItsDefaultText) {
    QString asked;
    testServices().onAskText = [&](const QString& caption, const QString& prompt, QString& text, bool password) {
        asked = caption + '|' + prompt + '|' + text + '|' + (password ? "masked" : "plain");
        text = "answer";
        return true;
    };
    QString result = "before";
    EXPECT_TRUE(form->Saisie("Cap", "Prompt", result, true, "default"));
    EXPECT_EQ(asked, "Cap|Prompt|default|masked");
    EXPECT_EQ(result, "answer");
    // The hook changes only its own copy and returns false, so Saisie returns false and result
    // keeps "answer".
    testServices().onAskText = [](const QString&, const QString&, QString& text, bool) {
        text = "ignored";
        return false;
    };
    EXPECT_FALSE(form->Saisie("Cap", "Prompt", result, false, "default"));
    EXPECT_EQ(result, "answer");
}

// Sides 0 to 3 place the stem at the edit's top-left, top-right, bottom-left and bottom-right
// corners, in global coordinates.
TEST_F(ViewsTest, BalloonStemsAtTheCornerTheSideNames) {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(30, 40, 100, 20);
    window.move(200, 100);
    window.show();
    // The edit is 100 x 20 at (30, 40), so the right corners add 100 to x and the bottom corners
    // add 20 to y.
    const QPoint origin = window.mapToGlobal(QPoint(30, 40));
    const QPoint expected[] = {origin, origin + QPoint(100, 0), origin + QPoint(0, 20), origin + QPoint(100, 20)};
    for (int side = 0; side < 4; ++side) EXPECT_EQ(BalloonStem(*edit, side), expected[side]) << side;
}

TEST_F(ViewsTest, BalloonShowsTitleAndTextThenHides) {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(10, 10, 80, 20);
    window.show();
    // Shown at once, with no wait of its own: the keys go on being typed.
    auto* tip = qobject_cast<TBalloonTip*>(form->ShowBalloonTip(edit, 2, "Le texte", "Information"));
    // qobject_cast gives null if ShowBalloonTip returned anything but a TBalloonTip.
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->isVisible());
    window.hide();  // the balloon goes with its window
    QElapsedTimer elapsed;
    elapsed.start();
    while (tip->isVisible() && elapsed.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(tip->isVisible());
    // Title, text and stem (side 2 of the edit) stay readable after hiding.
    EXPECT_EQ(tip->title(), "Information");
    EXPECT_EQ(tip->text(), "Le texte");
    EXPECT_EQ(tip->stem(), BalloonStem(*edit, 2));
}

// Headers are text framed by ";;" on both sides: ";;;" is too short, and ";;abc;" ends with a
// single semicolon.
TEST(DescriptionBlocks, HeadersAndBlocks) {
    EXPECT_TRUE(IsDescriptionHeader(";;;;"));
    EXPECT_TRUE(IsDescriptionHeader(";;Clavier > Type;;"));
    EXPECT_FALSE(IsDescriptionHeader(";;;"));
    EXPECT_FALSE(IsDescriptionHeader(";;abc;"));
    EXPECT_FALSE(IsDescriptionHeader("[Menu1]"));
    // A block is the lines after its header up to the next header; an unknown name gives an empty
    // list.
    const QStringList lines = {"[Menu1]", "Macro1=Macro", ";;A;;", "a1", "a2", ";;B;;", "b1"};
    EXPECT_EQ(DescriptionBlock(lines, "A"), QStringList({"a1", "a2"}));
    EXPECT_EQ(DescriptionBlock(lines, "B"), QStringList({"b1"}));
    EXPECT_TRUE(DescriptionBlock(lines, "C").isEmpty());
}

TEST_F(ViewsTest, ChangeDescriptionReplacesTheBlockOnce) {
    // Block A appears twice, to show that every copy is replaced.
    form->Descriptions.Lines = {"[Menu1]", "Macro1=Macro", ";;A;;", "a1", ";;B;;", "b1", ";;A;;", "old copy"};
    form->RichEdit2->setPlainText("new 1\nnew 2");
    form->ChangeDescription("A");
    // A second call with the same text still leaves one A block, placed at the end.
    form->ChangeDescription("A");
    EXPECT_EQ(form->Descriptions.Lines,
              QStringList({"[Menu1]", "Macro1=Macro", ";;B;;", "b1", ";;A;;", "new 1", "new 2"}));
    // An empty panel leaves no block; no name changes nothing.
    form->RichEdit2->clear();
    // An empty panel removes block B and adds nothing in its place.
    form->ChangeDescription("B");
    EXPECT_EQ(form->Descriptions.Lines, QStringList({"[Menu1]", "Macro1=Macro", ";;A;;", "new 1", "new 2"}));
    form->RichEdit2->setPlainText("x");
    // An empty name changes nothing: the five lines stay.
    form->ChangeDescription("");
    EXPECT_EQ(form->Descriptions.Lines.size(), 5);
}

// Save fails, with one message naming the language file, while that file is missing from the
// program folder.
TEST_F(ViewsTest, SavingTheDescriptionsNeedsTheLanguageFile) {
    form->Descriptions.Lines = {"[Menu1]", ";;A;;", "a"};
    EXPECT_FALSE(form->Descriptions.Save());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains("Français.lng"));
    QFile lng(platform::programFile("Français.lng"));
    ASSERT_TRUE(lng.open(QIODevice::WriteOnly));
    // Once the file exists, saving succeeds and rewrites it with CRLF line ends.
    lng.write("[Menu1]\r\n");
    lng.close();
    form->Descriptions.Lines = {"[Menu1]", ";;Écran;;", "é"};
    EXPECT_TRUE(form->Descriptions.Save());
    ASSERT_TRUE(lng.open(QIODevice::ReadOnly));
    // Decoding as CP1252 shows that the accents survive the write.
    EXPECT_EQ(platform::fromCp1252(lng.readAll()), "[Menu1]\r\n;;Écran;;\r\né\r\n");
}

// Absolute indexes count nodes in pre-order: Clavier 0, Tape de Texte 1, Combinaison 2, Souris 3,
// Clique 4.
TEST_F(ViewsTest, TreeNodesByAbsoluteIndex) {
    QTreeWidget* tree = form->TreeView1;
    tree->clear();  // nodes of the test's own
    auto* clavier = new QTreeWidgetItem(tree, {"Clavier"});
    new QTreeWidgetItem(clavier, {"Tape de Texte"});
    auto* combi = new QTreeWidgetItem(clavier, {"Combinaison de touche"});
    auto* souris = new QTreeWidgetItem(tree, {"Souris"});
    new QTreeWidgetItem(souris, {"Clique"});
    EXPECT_EQ(AbsoluteIndex(clavier), 0);
    EXPECT_EQ(AbsoluteIndex(combi), 2);
    EXPECT_EQ(AbsoluteIndex(souris), 3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(AbsoluteIndex(ItemAtAbsoluteIndex(tree, i)), i);
    // Past the last node there is no item, and a null item has index -1.
    EXPECT_EQ(ItemAtAbsoluteIndex(tree, 5), nullptr);
    EXPECT_EQ(AbsoluteIndex(nullptr), -1);
}

TEST_F(ViewsTest, DescriptionPathLinksToItsNodes) {
    QTreeWidget* tree = form->TreeView1;
    tree->clear();  // nodes of the test's own
    new QTreeWidgetItem(tree, {"Clavier"});
    auto* fonction = new QTreeWidgetItem(tree, {"Fonction"});
    auto* date = new QTreeWidgetItem(fonction, {"Date"});
    auto* jour = new QTreeWidgetItem(date, {"Jour"});
    tree->setCurrentItem(jour);
    // Builds the path labels in Panel9: a lead-in, the names with " > " between them, and each
    // name label is named DescURLStyle with tags 1 to 3 by position.
    form->GetDescURLStyle("Fonction;Date;Jour;");
    QStringList texts;
    QList<int> tags;
    for (QLabel* l : form->Panel9->findChildren<QLabel*>()) {
        texts << l->text();
        if (l->objectName() == u"DescURLStyle") tags << l->property("tag").toInt();
    }
    EXPECT_EQ(texts, QStringList({"Description de : ", "Fonction", " > ", "Date", " > ", "Jour"}));
    EXPECT_EQ(tags, QList<int>({1, 2, 3}));
    // A click on "Date" selects its node; the next path replaces the labels.
    tree->setCurrentItem(nullptr);
    auto links = form->Panel9->findChildren<QLabel*>("DescURLStyle");
    // links[1] is "Date"; clicking it makes that node current again.
    form->DescURLStyleOnclick(links[1]);
    EXPECT_EQ(tree->currentItem(), date);
    form->GetDescURLStyle("Clavier;");
    // The old labels go, leaving the lead-in and one link.
    EXPECT_EQ(form->Panel9->findChildren<QLabel*>().size(), 2);
}

// A link whose text names a PageControl2 tab switches to that tab.
TEST_F(ViewsTest, ALinkShowsThePalettePageOfItsName) {
    form->PageControl2->setCurrentIndex(0);
    form->GetDescURLStyle("Supplément;");
    auto* link = form->Panel9->findChild<QLabel*>("DescURLStyle");
    form->DescURLStyleOnclick(link);
    EXPECT_EQ(form->PageControl2->tabText(form->PageControl2->currentIndex()), "Supplément");
}

// The detail item starts checked; the panel's close button unchecks it and hides Panel3 and the
// TabSheet3 tab, and triggering it again shows both.
TEST_F(ViewsTest, DetailCommandesShowsAndHidesTheDetailPanel) {
    form->show();
    QAction* detail = form->Dtailcommandes1;
    const int tab = form->PageControl1->indexOf(form->TabSheet3);
    ASSERT_TRUE(detail->isChecked());
    form->SpeedButton20->click();  // "Fermer" of the panel works the item
    EXPECT_FALSE(detail->isChecked());
    EXPECT_FALSE(form->Panel3->isVisible());
    EXPECT_FALSE(form->PageControl1->isTabVisible(tab));
    detail->trigger();
    EXPECT_TRUE(detail->isChecked());
    EXPECT_TRUE(form->Panel3->isVisible());
    EXPECT_TRUE(form->PageControl1->isTabVisible(tab));
}

}  // namespace

