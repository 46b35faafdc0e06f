// The dialogs driven by a table of choices: "Fonction", "Click",
// "Manipulation", the tool box and "Champs": what a choice sets up, the rows
// they write, what they refuse, and their pictures.
#include "core/Params.h"
#include "editors/Palette.h"
#include "editors/Unit13.h"
#include "editors/Unit18.h"
#include "editors/Unit27.h"
#include "editors/Unit30.h"
#include "editors/Unit6.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/TestServices.h"
#include "tests/support/TestSupport.h"
#include "ui/FileDialog.h"
#include "ui/HelpContext.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {

using Rows = QVector<QPair<QString, QString>>;

// The fixture derives from DialogsTest, whose rowTexts and messages it uses. validate first clears
// the messages so only those of this OK count. It reads the rows whether or not the OK wrote
// anything, then closes the dialog, because a refused OK leaves it open and the next case must
// start fresh.
class ChoiceDialogsTest : public DialogsTest {
protected:
    // Runs "Valider": the rows written, or the macro as it was and the messages.
    struct Outcome {
        QStringList rows, messages;
    };
    Outcome validate(TCommandDialog* d) {
        messages.shown.clear();
        d->Button1Click();
        Outcome out{rowTexts(), messages.texts()};
        d->close();
        return out;
    }
};

// ---- Fonction ----

TEST_F(ChoiceDialogsTest, FonctionWritesItsFieldsOrSaysWhatIsMissing) {
    // These are the two refusals the parameter check can give: one for functions taking a text and
    // two positions, one for those taking only the text.
    const QString positions = "Veuillez sélectionner les paramètres suivant: Text, position de départ, position de "
                              "fin entrecoupé du caractère \";\".";
    const QString onlyText = "Veuillez sélectionner dans les paramètres uniquement le texte a traiter.";
    struct Case {
        const char* what;
        QString preset, parameter;
        QString row;  // the row written; empty: refused with `message`
        QString message;
    };
    // A preset "Category/Function" opens the dialog on that function. The row is result variable,
    // category, function, then the parameter with a single ';' at the end: "abc;1;2" and
    // "abc;1;2;" both end in ";abc;1;2;". A position function wants three sub-fields, so "abc;1"
    // is refused; a length function wants exactly one, so "a;b" and "" are refused. An unknown
    // function falls back to the first of its category.
    const Case cases[] = {
        {"text, start and end", "Texte/Caractère(s)/Position(s)", "abc;1;2",
         "Fonction|R;Texte;Caractère(s)/Position(s);abc;1;2;"},
        {"a trailing separator is not doubled", "Texte/Caractère(s)/Longueur", "abc;1;2;",
         "Fonction|R;Texte;Caractère(s)/Longueur;abc;1;2;"},
        {"two sub-fields", "Texte/Caractère(s)/Position(s)", "abc;1", {}, positions},
        {"a length of two sub-fields", "Texte/Longueur", "a;b", {}, onlyText},
        {"a length of nothing", "Texte/Longueur", "", {}, onlyText},
        {"no parameter", "Heure/Minute", "ignored", "Fonction|R;Heure;Minute;"},
        {"an unknown function keeps the first", "Heure/Inconnue", "", "Fonction|R;Heure;HH:MM:SS;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setRows({});
        ShowCommandDialog("Fonction", c.preset);
        ASSERT_TRUE(Form13->isVisible());
        Form13->ComboBox1->setEditText("R");
        // Functions without a parameter disable the box, so "ignored" is never typed and nothing
        // follows the function in the row.
        if (Form13->ComboBox2->isEnabled()) Form13->ComboBox2->setEditText(c.parameter);
        const Outcome out = validate(Form13);
        EXPECT_EQ(out.rows, c.row.isEmpty() ? QStringList() : QStringList({c.row}));
        EXPECT_EQ(out.messages, c.message.isEmpty() ? QStringList() : QStringList({c.message}));
        // Refusals come in a box whose caption starts with "Information".
        if (!c.message.isEmpty()) EXPECT_EQ(messages.shown.value(0).caption.left(11), "Information");
    }
}

// Reopening a row splits it back: R goes into the result box, the function is selected, and the
// parameter appears without its trailing ';'. OK with nothing changed writes the same text back.
TEST_F(ChoiceDialogsTest, FonctionReopensItsRowAndSetsUpEachFunction) {
    setRows({{"Variable", "R;;Alpha;"}, {"Fonction", "R;Texte;Caractère(s)/Position(s);abc;1;2;"},
             {"Fonction", "R;Heure;Minute;"}});
    edit(1);
    EXPECT_EQ(Form13->ComboBox1->currentText(), "R");
    EXPECT_EQ(TForm13::ListBoxGetText(Form13->ListBox2), "Caractère(s)/Position(s)");
    EXPECT_EQ(Form13->ComboBox2->currentText(), "abc;1;2");
    EXPECT_EQ(Form13->Label6->text(),
              "Inserez le texte ou la variable + ; + Position départ + ; + Position Fin.");
    EXPECT_EQ(HelpContext(Form13), 35);
    Form13->Button1Click();
    EXPECT_EQ(form->ListView1->params(1), "R;Texte;Caractère(s)/Position(s);abc;1;2;");

    // Heure/Minute has no parameter: the box is disabled and empty, and the information text reads
    // "Aucune".
    edit(2);
    EXPECT_FALSE(Form13->ComboBox2->isEnabled());
    EXPECT_EQ(Form13->ComboBox2->currentText(), "");
    EXPECT_EQ(Form13->Label6->text(), "Aucune");
    Form13->close();

    // The disk functions take a drive letter. The parameter list offers only R, the one Alpha
    // variable declared.
    ShowCommandDialog("Fonction", "Disque/Taille Totale");
    EXPECT_EQ(Form13->Label6->text(), "Entrez la lettre du lecteur. La valeur de retour est en Mega octets.");
    EXPECT_TRUE(Form13->ComboBox2->isEnabled());
    EXPECT_EQ(Form13->ComboBox2->count(), 1);  // the alphanumeric variable
    Form13->close();

    // Opening for adding: "Date", its first function, an empty parameter that takes a day offset.
    ShowCommandDialog("Fonction");
    EXPECT_EQ(TForm13::ListBoxGetText(Form13->ListBox1), "Date");
    EXPECT_EQ(TForm13::ListBoxGetText(Form13->ListBox2), "JJ/MM/AAAA");
    EXPECT_TRUE(Form13->ComboBox2->isEnabled());
    EXPECT_EQ(Form13->ComboBox2->currentText(), "");
    EXPECT_EQ(Form13->ListBox1->count(), 13);
    // Nothing written without a result variable, and nothing said.
    const Outcome out = validate(Form13);
    // These are the three rows set up before; validate added none.
    EXPECT_EQ(out.rows.size(), 3);
    EXPECT_TRUE(out.messages.isEmpty());
}

// A category or a function chosen with the arrow keys acts as one clicked:
// the functions, the information text, the parameter and the help follow.
// Each category chosen refills the functions once; a click on the category
// already chosen refills them again and chooses the first.
TEST_F(ChoiceDialogsTest, FonctionTakesAChoiceMadeWithTheKeysOrTheMouse) {
    // This is the drive information text; the size functions append the unit of their result to
    // it.
    const QString drive = "Entrez la lettre du lecteur.";
    struct Case {
        const char* what;
        std::function<void()> choose;
        QString row, info;
        int help;
        int refills;  // one per category chosen
    };
    // down gives the list focus and presses Down the given number of times, each press moving the
    // current row by one.
    auto down = [](QListWidget* list, int times) {
        list->setFocus();
        for (int i = 0; i < times; ++i) QTest::keyClick(list, Qt::Key_Down);
    };
    // click presses the left button at the centre of the item's rectangle in the viewport, as a
    // user would.
    auto click = [](QListWidget* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };
    // Down 8 times from Date reaches category 8, Disque. Each step refills the functions, giving 8
    // refills, and the first Disque function, "Type de disque", is chosen with help 47. A click on
    // category 1, Heure, refills once and picks HH:MM:SS with no parameter. Clicking category 8 a
    // second time refills again and goes back to "Type de disque", even after "Taille Disponible"
    // was chosen.
    const Case cases[] = {
        {"a category by the keys", [&] { down(Form13->ListBox1, 8); }, "Fonction|R;Disque;Type de disque;C;", drive, 47, 8},
        {"then a function by the keys", [&] { down(Form13->ListBox1, 8), down(Form13->ListBox2, 1); },
         "Fonction|R;Disque;Taille Totale;C;", drive + " La valeur de retour est en Mega octets.", 47, 8},
        {"a category by the mouse", [&] { click(Form13->ListBox1, 1); }, "Fonction|R;Heure;HH:MM:SS;", "Aucune", 33, 1},
        {"a function by the mouse", [&] { click(Form13->ListBox1, 8), click(Form13->ListBox2, 2); },
         "Fonction|R;Disque;Taille Disponible;C;", drive + " La valeur de retour est en Mega octets.", 47, 1},
        {"the category chosen, clicked again",
         [&] { click(Form13->ListBox1, 8), click(Form13->ListBox2, 2), click(Form13->ListBox1, 8); },
         "Fonction|R;Disque;Type de disque;C;", drive, 47, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setRows({});
        ShowCommandDialog("Fonction");
        // Real key and mouse events need the window on screen, so the test waits until it is
        // exposed before sending them.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form13));
        int refills = 0;
        // Each refill resets ListBox2's model, so counting modelReset counts refills. The
        // connection is removed before the checks so that later resets do not count.
        const auto counted =
            QObject::connect(Form13->ListBox2->model(), &QAbstractItemModel::modelReset, [&] { ++refills; });
        c.choose();
        QObject::disconnect(counted);
        EXPECT_EQ(refills, c.refills);
        EXPECT_EQ(Form13->Label6->text(), c.info);
        EXPECT_EQ(HelpContext(Form13), c.help);
        Form13->ComboBox1->setEditText("R");
        // Heure has no parameter, so "C" is typed only where the box is enabled, and the Heure row
        // ends right after its function.
        if (Form13->ComboBox2->isEnabled()) Form13->ComboBox2->setEditText("C");
        EXPECT_EQ(validate(Form13).rows, QStringList{c.row});
    }
}

// ---- Click ----

TEST_F(ChoiceDialogsTest, ClickTakesOneActionShownOnTheMouse) {
    // Checking "Right Down" after "Left click" leaves only box 3 checked: the dialog keeps one
    // action. The picture fills the region at kSeeds[2] in the colour ColorToQColor gives for
    // 0x80FFFF, leaves the region at kSeeds[0] white, and keeps the (255, 0, 255) background at
    // (0, 0).
    ShowCommandDialog("Click");
    Form6->CheckBox(7)->click();  // "Left click"
    Form6->CheckBox(3)->click();  // "Right Down"
    for (int n = 1; n <= 14; ++n) EXPECT_EQ(Form6->CheckBox(n)->isChecked(), n == 3) << n;
    EXPECT_EQ(Form6->Picture().pixel(TForm6::kSeeds[2]), ColorToQColor(0x80FFFF).rgb());
    EXPECT_EQ(Form6->Picture().pixel(TForm6::kSeeds[0]), QColor(Qt::white).rgb());
    EXPECT_EQ(Form6->Picture().pixel(0, 0), QColor(255, 0, 255).rgb());
    EXPECT_EQ(validate(Form6).rows, QStringList({"Click|Right Down;"}));

    // Validating with no action checked is refused with a message.
    ShowCommandDialog("Click");
    EXPECT_EQ(validate(Form6).messages, QStringList({"Vous devez sélectionner au moins une action."}));
}

// Each pair is the text typed and the count shown once the field is left. Values above 100 become
// 100; 0, negatives, letters and an empty field become 1; and leading zeros are dropped.
TEST_F(ChoiceDialogsTest, ClickCountsAreWholeNumbersFrom1To100) {
    const std::pair<QString, QString> typed[] = {{"250", "100"}, {"abc", "1"}, {"007", "7"}, {"0", "1"},
                                                 {"-4", "1"},    {"", "1"},    {"3", "3"}};
    ShowCommandDialog("Click");
    // Box 13, "Whell Up", takes its count in Edit1; Edit2 stays hidden.
    Form6->CheckBox(13)->click();
    EXPECT_TRUE(Form6->Edit1->isVisibleTo(Form6));
    EXPECT_FALSE(Form6->Edit2->isVisibleTo(Form6));
    EXPECT_EQ(Form6->Picture().pixel(TForm6::kSeeds[3]), ColorToQColor(0xFFB9FF).rgb());
    // Typed key by key, the text stays as typed; leaving the field rewrites it.
    QApplication::setActiveWindow(Form6);
    for (const auto& [text, count] : typed) {
        Form6->Edit1->setFocus();
        Form6->Edit1->selectAll();
        // A Backspace over the whole selection empties the field before each text is typed one
        // character at a time.
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(Form6->Edit1, &erase);
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Form6->Edit1, &press);
        }
        EXPECT_EQ(Form6->Edit1->text(), text);
        Form6->CheckBox(13)->setFocus();
        EXPECT_EQ(Form6->Edit1->text(), count) << text.toStdString();
    }
    // "Valider" takes the count as it would be once left.
    Form6->Edit1->setText("250");
    EXPECT_EQ(validate(Form6).rows, QStringList({"Click|Whell Up;100;"}));

    // A row written by hand with two actions shows both and keeps them in table order.
    setRows({{"Click", "Whell Down;5;Left Down;"}});
    // The row's two actions, Whell Down with its count 5 and Left Down, check boxes 14 and 1 and
    // put 5 into Edit2. Written back, Left Down comes first.
    edit(0);
    EXPECT_TRUE(Form6->CheckBox(1)->isChecked());
    EXPECT_TRUE(Form6->CheckBox(14)->isChecked());
    EXPECT_EQ(Form6->Edit2->text(), "5");
    EXPECT_EQ(validate(Form6).rows, QStringList({"Click|Left Down;Whell Down;5;"}));
}

// ---- Manipulation ----

TEST_F(ChoiceDialogsTest, ManipulationRowsAndRefusals) {
    // Image1Click takes a position on the action picture: 30 picks "Déplacer", 20 falls between
    // two items and picks nothing, and 45 picks a size action. The handle must be an integer or a
    // declared variable. Each failed check adds its own message in one OK, so "abc" with no action
    // gives two messages, and words as size parameters give one message per parameter. The row is
    // handle, action, then two parameter fields.
    struct Case {
        const char* what;
        QString handle;
        std::function<void()> choose;
        QString row;
        QStringList messages;
    };
    const Case cases[] = {
        {"move from handle 0", "0", [] { Form18->Image1Click(30); }, "Manipulation|0;Déplacer;0;0;", {}},
        {"between two items nothing", "0", [] { Form18->Image1Click(20); }, {},
         {"Sélectionnez une action dans la rubrique Manipulation."}},
        {"undeclared handle, no action", "abc", [] {}, {},
         {"Le handle doit être un nombre entier ou une variable.",
          "Sélectionnez une action dans la rubrique Manipulation."}},
        {"size with words", "7",
         [] {
             Form18->Image1Click(45);
             Form18->ComboBox2->setEditText("large");
             Form18->ComboBox3->setEditText("haut");
         },
         {},
         {"Le paramètre 1 doit être un nombre entier ou une variable.",
          "Le paramètre 2 doit être un nombre entier ou une variable."}},
        {"any replacement text", "5",
         [] {
             // Changement texte takes any text as its parameter, spaces and punctuation included.
             Form18->RadioButton2->click();
             Form18->ComboBox2->setEditText("Nouveau titre !");
         },
         "Manipulation|5;Changement texte;Nouveau titre !;;", {}},
        {"close by the label", "5", [] { emit Form18->findChild<TClickLabel*>("Label9")->Click(); },
         "Manipulation|5;Fermeture forcée;;;", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setRows({});
        ShowCommandDialog("Manipulation");
        Form18->ComboBox1->setEditText(c.handle);
        c.choose();
        const Outcome out = validate(Form18);
        EXPECT_EQ(out.rows, c.row.isEmpty() ? QStringList() : QStringList({c.row}));
        EXPECT_EQ(out.messages, c.messages);
    }
}

// The fake desktop gets a window with handle 4242 at (30, 40), 200 by 100, for the prefill checks
// below. The "Fermer" row reopens as action 6 with both parameter boxes disabled.
TEST_F(ChoiceDialogsTest, ManipulationReopensItsActionAndPrefillsFromTheWindow) {
    auto& desktop = static_cast<platform::FakePlatform&>(platform::desktop());
    desktop.windows.append({.handle = 4242, .className = "Fenetre", .rect = QRect(30, 40, 200, 100)});
    setRows({{"Manipulation", "123;Fermer;;;"}, {"Manipulation", "1;Fermeture forcée;;;"}});
    edit(0);
    EXPECT_EQ(Form18->Action(), 6);
    EXPECT_FALSE(Form18->ComboBox2->isEnabled());
    EXPECT_FALSE(Form18->ComboBox3->isEnabled());
    // "Fermer" in red, nothing else.
    auto redIn = [](int top, int bottom) {
        const QImage& img = Form18->Image1->image;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < img.width(); ++x)
                if (QColor(img.pixel(x, y)) == QColor(255, 0, 0)) return true;
        return false;
    };
    // Fermer is drawn in red between rows 102 and 129, and nothing above row 100 is red.
    EXPECT_TRUE(redIn(102, 130));
    EXPECT_FALSE(redIn(0, 100));
    Form18->close();

    // "Fermeture forcée" is action 9, set by radio button 3 and not drawn as a picture item, so
    // nothing turns red. Reopening it twice and validating writes the row back unchanged.
    for (int again = 0; again < 2; ++again) {
        edit(1);
        EXPECT_EQ(Form18->Action(), 9);
        EXPECT_TRUE(Form18->RadioButton3->isChecked());
        EXPECT_FALSE(redIn(0, 130));
        EXPECT_EQ(validate(Form18).rows.value(1), "Manipulation|1;Fermeture forcée;;;");
    }

    // A preset always selects its action, also when its button is already on.
    for (int again = 0; again < 2; ++again) {
        ShowCommandDialog("Manipulation", "Déplacement souris");
        EXPECT_EQ(Form18->Action(), 7);
        EXPECT_TRUE(Form18->RadioButton1->isChecked());
    }
    // The help context follows the action chosen: 1104 for "Déplacement souris".
    EXPECT_EQ(HelpContext(Form18), 1104);
    // "Agrandir", action 5, is chosen from the picture, so radio button 1 goes off.
    ShowCommandDialog("Manipulation", "Agrandir");
    EXPECT_FALSE(Form18->RadioButton1->isChecked());
    EXPECT_EQ(Form18->Action(), 5);

    // With handle 4242 typed, picking the item at 24 fills the parameters with the fake window's
    // position, 30 and 40, and the item at 44 with its size, 200 and 100.
    Form18->ComboBox1->setEditText("4242");
    Form18->Image1Click(24);
    EXPECT_EQ(Form18->ComboBox2->currentText(), "30");
    EXPECT_EQ(Form18->ComboBox3->currentText(), "40");
    Form18->Image1Click(44);
    EXPECT_EQ(Form18->ComboBox2->currentText(), "200");
    EXPECT_EQ(Form18->ComboBox3->currentText(), "100");
    Form18->Image1Click(10);  // "Restaurer" takes nothing
    EXPECT_EQ(Form18->ComboBox2->currentText(), "");
    EXPECT_FALSE(Form18->ComboBox2->isEnabled());
    Form18->close();
}

// ---- The tool box ----

TEST_F(ChoiceDialogsTest, ToolBoxChecksEachParameter) {
    // This message is for a value not offered in a box's list, numbered by parameter.
    const QString invalid = "Le paramètre %1 n'est pas valide. Veuillez séléctionner une valeur dans le menu "
                            "déroulant.";
    struct Case {
        const char* what;
        QString tool, p1, p2, p3;
        QString row;
        QStringList messages;
    };
    // Résolution values are checked against the lists offered, each wrong one with its own message
    // in parameter order. A mode in the lists that the display lacks is still written, with a
    // warning that it is tested again before the macro runs. A capture file needs the lower-case
    // extension; a numeric variable is refused and an alphanumeric one accepted. File and folder
    // parameters must be absolute paths, and a rename target ending in '/' is not a file name.
    // Each tool writes its row under its own category.
    const Case cases[] = {
        {"a mode the display has", "Résolution", "1024", "768", "32 bits",
         "Outil Affichage|Résolution;1024;768;32 bits;", {}},
        {"a width not offered", "Résolution", "1000", "768", "32 bits", {}, {invalid.arg(1)}},
        {"three wrong values", "Résolution", "1000", "7", "9 bits", {}, {invalid.arg(1), invalid.arg(2), invalid.arg(3)}},
        {"a mode the display lacks", "Résolution", "640", "480", "16 bits",
         "Outil Affichage|Résolution;640;480;16 bits;",
         {"Le mode Graphique n'est pas supporté. Un nouveau test sera effectué avant l'exécution de votre macro."}},
        {"a capture in capitals", "Copier vers bmp", "/tmp/a.BMP", "", "", {},
         {"Le paramètre 1 n'est pas un fichier avec l'extension .bmp."}},
        {"a capture without extension", "Copier vers jpg", "/tmp/a", "", "", {},
         {"Le paramètre 1 n'est pas un fichier avec l'extension .jpg."}},
        {"a capture into a numeric variable", "Copier vers bmp", "N", "", "", {},
         {"Le paramètre 1 ne peut pas être une variable numèrique."}},
        {"a capture into an alphanumeric variable", "Copier vers jpg", "T", "", "", "Outil Ecran|Copier vers jpg;T;", {}},
        {"a relative name", "Copier", "a.txt", "dossier", "", {},
         {"Le paramètre 1 n'est pas un nom de fichier valide.", "Le paramètre 2 n'est pas un répertoire valide."}},
        {"a file without extension", "Copier", "/home/moi/notes", "/tmp/sauvegarde.d", "",
         "Outil Fichier|Copier;/home/moi/notes;/tmp/sauvegarde.d;", {}},
        {"a rename to a folder name", "Renommer", "/tmp/a", "/tmp/", "", {},
         {"Le paramètre 2 n'est pas un nom de fichier valide."}},
        {"a search", "Rechercher", "/tmp", "*.txt", "/tmp/r.txt", "Outil Fichier|Rechercher;/tmp;*.txt;/tmp/r.txt;", {}},
        {"no parameter", "Eteindre", "", "", "", "Outil Alimentation|Eteindre;", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two variables are declared first, so a written row comes third and rows are compared
        // from index 2.
        setRows({{"Variable", "N;1;Numerique;"}, {"Variable", "T;;Alpha;"}});
        // The command name opens the tool box; the preset tool decides the category of the row
        // written.
        ShowCommandDialog("Outil Fichier", c.tool);
        // Only enabled boxes take text, so tools with fewer parameters leave the rest empty.
        for (int n = 1; n <= 3; ++n)
            if (Form27->ComboBox(n)->isEnabled()) Form27->ComboBox(n)->setEditText(QStringList{c.p1, c.p2, c.p3}[n - 1]);
        const Outcome out = validate(Form27);
        EXPECT_EQ(out.rows.mid(2), c.row.isEmpty() ? QStringList() : QStringList({c.row}));
        EXPECT_EQ(out.messages, c.messages);
    }
}

// With a category selected rather than a tool, validate writes nothing and shows nothing.
TEST_F(ChoiceDialogsTest, ToolBoxRowsKeepTheirCategory) {
    setRows({});
    ShowCommandDialog("Outil Fichier");
    EXPECT_EQ(Form27->Label5->text(), "Séléctionnez une action dans les sous menus.");
    EXPECT_EQ(validate(Form27).rows, QStringList());  // a category: nothing written, nothing said
    EXPECT_TRUE(messages.shown.isEmpty());

    ShowCommandDialog("Outil Fichier");
    Form27->TreeView1->setCurrentItem(Form27->FindNode("Renommer"));  // the last: the folder's
    // TreeView1Click sets the chosen tool up as a click would: help 46, and two parameters with
    // the third disabled.
    Form27->TreeView1Click();
    EXPECT_EQ(HelpContext(Form27), 46);
    EXPECT_FALSE(Form27->ComboBox(3)->isEnabled());
    Form27->ComboBox(1)->setEditText("/tmp/a");
    Form27->ComboBox(2)->setEditText("/tmp/b");
    EXPECT_EQ(validate(Form27).rows, QStringList({"Outil Répertoire|Renommer;/tmp/a;/tmp/b;"}));
    // Reopening the row selects the Renommer under Répertoire and brings the target back into
    // parameter 2.
    edit(0);
    EXPECT_EQ(Form27->TreeView1->currentItem()->parent()->text(0), "Répertoire");
    EXPECT_EQ(Form27->ComboBox(2)->currentText(), "/tmp/b");
    Form27->close();

    // From the command tree "Renommer" is the file tool.
    ShowCommandDialog("Outil Fichier", "Renommer");
    EXPECT_EQ(Form27->TreeView1->currentItem()->parent()->text(0), "Fichier");
    // Clicking the same tool again keeps what was typed; "Rechercher" gets its pattern back.
    Form27->ComboBox(1)->setEditText("/x");
    Form27->TreeView1Click();
    EXPECT_EQ(Form27->ComboBox(1)->currentText(), "/x");
    // Form27Show switches the dialog to the named tool. Clicking that tool again resets its
    // pattern to "*.*", although "*.log" was typed.
    Form27->Form27Show("Rechercher");
    Form27->ComboBox(2)->setEditText("*.log");
    Form27->TreeView1Click();
    EXPECT_EQ(Form27->ComboBox(2)->currentText(), "*.*");
    Form27->close();

    // A file row switched to a folder tool becomes a folder row.
    setRows({{"Outil Fichier", "Effacer;/tmp/a;Oui;"}});
    // The Effacer row's second field comes back into parameter 2. Switching to Créer, a folder
    // tool, then writes the row as "Outil Répertoire".
    edit(0);
    EXPECT_EQ(Form27->ComboBox(2)->currentText(), "Oui");
    Form27->Form27Show("Créer");
    Form27->ComboBox(1)->setEditText("/tmp/nouveau");
    EXPECT_EQ(validate(Form27).rows, QStringList({"Outil Répertoire|Créer;/tmp/nouveau;"}));
    EXPECT_FALSE(Form27->RebootXPExists());
}

// The stubbed chooser records each request, a folder request by its title and a file request by
// its filter. It answers a fixed path, and the file answer has no extension.
TEST_F(ChoiceDialogsTest, ToolBoxBrowsesForWhatEachParameterTakes) {
    QStringList asked;
    testServices().onChooseFile = [&](TFileDialog& d) {
        asked << (d.kind() == TFileDialog::Folder ? "dossier " + d.Title : "fichier " + d.Filter);
        d.FileName = d.kind() == TFileDialog::Folder ? "/un/dossier" : "/un/ecran";
        return true;
    };
    ShowCommandDialog("Outil Fichier", "Copier vers bmp");
    Form27->findChild<QToolButton*>("SpeedButton1")->click();
    EXPECT_EQ(Form27->ComboBox(1)->currentText(), "/un/ecran.bmp");  // the extension of the capture
    // A capture has a single parameter, so the browse button of parameter 2 is disabled.
    EXPECT_FALSE(Form27->findChild<QToolButton*>("SpeedButton2")->isEnabled());
    Form27->Form27Show("Rechercher");
    // Rechercher's three buttons ask for a folder and a file only; the pattern has no chooser.
    // asked therefore ends with three entries: the capture's request and two from Rechercher.
    for (int n = 1; n <= 3; ++n) Form27->findChild<QToolButton*>(QString("SpeedButton%1").arg(n))->click();
    EXPECT_EQ(Form27->ComboBox(1)->currentText(), "/un/dossier");
    EXPECT_EQ(Form27->ComboBox(2)->currentText(), "*.*");  // typed, never browsed
    // The result file is taken as answered, with no extension added, since its filter is all
    // files.
    EXPECT_EQ(Form27->ComboBox(3)->currentText(), "/un/ecran");
    EXPECT_EQ(asked, QStringList({"fichier Fichiers Bitmap (*.bmp)|*.bmp", "dossier Entrez le nom du répertoire",
                                  "fichier Tous les Fichiers (*.*)|*.*"}));
    Form27->close();
}

// A tool chosen with the arrow keys acts as one clicked: its information,
// its help and its parameters follow. A click sets a tool up once, and a
// click on the tool already chosen sets it up again ("Rechercher" gets its
// pattern back).
TEST_F(ChoiceDialogsTest, ToolBoxTakesAToolChosenWithTheKeysOrTheMouse) {
    QTreeWidget* tree = Form27->TreeView1;
    auto keys = [tree](std::initializer_list<Qt::Key> pressed) {
        tree->setFocus();
        for (const Qt::Key key : pressed) QTest::keyClick(tree, key);
    };
    // click expands the tool's group and scrolls the tool into view, so its rectangle is on screen
    // before the click lands at its centre.
    auto click = [tree](const QString& tool) {
        QTreeWidgetItem* node = tree->findItems(tool, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        tree->expandItem(node->parent());
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    };
    const QString search = "Inserez dans le paramètre 1 le repertoire de recherche, puis dans le paramètre 2 votre "
                           "recherche,puis dans le paramètre 3 le nom du fichier texte où le resulta sera stocké.";
    struct Case {
        const char* what;
        QString shown;  // the tool the dialog opens on ("": the first category)
        std::function<void()> choose;
        QString info;
        int help;
        QString row;  // parameter 1 typed "/tmp/a.bmp"
    };
    // Down twice, Right to expand and Down into the children reach "Copier vers bmp" under Ecran.
    // Rechercher fills parameter 2 with "*.*" and leaves parameter 3 empty, hence the ";;" ending
    // its row. Typing "*.log" and clicking the same tool again sets the pattern back to "*.*".
    const Case cases[] = {
        {"a tool by the keys", "", [&] { keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down}); },
         "Inserez dans le paramètre 1 le nom du fichier voulu (*.bmp).", 44, "Outil Ecran|Copier vers bmp;/tmp/a.bmp;"},
        {"a tool by the mouse", "Créer", [&] { click("Rechercher"); }, search, 45,
         "Outil Fichier|Rechercher;/tmp/a.bmp;*.*;;"},
        {"the tool chosen, clicked again", "Rechercher",
         [&] { Form27->ComboBox(2)->setEditText("*.log"), click("Rechercher"); }, search, 45,
         "Outil Fichier|Rechercher;/tmp/a.bmp;*.*;;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setRows({{"Variable", "T;;Alpha;"}});
        ShowCommandDialog("Outil Fichier");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form27));
        if (!c.shown.isEmpty()) Form27->Form27Show(c.shown);
        // Each set-up refills parameter 1 with the declared variables, inserting rows into its
        // model. Counting those insertions shows that one choice sets the tool up exactly once.
        int setUps = 0;  // parameter 1 given its list of variables
        const auto counted =
            QObject::connect(Form27->ComboBox(1)->model(), &QAbstractItemModel::rowsInserted, [&] { ++setUps; });
        c.choose();
        QObject::disconnect(counted);
        EXPECT_EQ(setUps, 1);
        EXPECT_EQ(Form27->Label5->text(), c.info);
        EXPECT_EQ(HelpContext(Form27), c.help);
        Form27->ComboBox(1)->setEditText("/tmp/a.bmp");
        const Outcome out = validate(Form27);
        // The first row is the variable T, so rows are compared from index 1.
        EXPECT_EQ(out.rows.mid(1), QStringList{c.row});
        EXPECT_TRUE(out.messages.isEmpty());
    }
}

// ---- Champs ----

TEST_F(ChoiceDialogsTest, ChampsDelimitedRowAndUndeclaredFields) {
    setRows({{"Variable", "<Txt>;;Alpha;"}, {"Variable", "N;;Numerique;"}, {"Type", "a"}});
    ShowCommandDialog("Champs");
    // Delimited data is split here on boxes 1 and 3, Tab and Point virgule. The row keeps a field
    // for each delimiter, filled only for the checked ones.
    Form30->RadioButton1->click();
    Form30->ComboBox1->setEditText("<Txt>");
    Form30->CheckBox(1)->click();
    Form30->CheckBox(3)->click();
    // Each field takes the block number shown in Label17 and the name typed. The list shows the
    // name prefixed with the source, as "<Txt.A>".
    for (const auto& [name, block] : {std::pair{"A", "1"}, std::pair{"B", "3"}}) {
        Form30->Label17->setText(block);
        Form30->ComboBox2->setEditText(name);
        Form30->Button3Click();
    }
    EXPECT_EQ(Form30->ListBox1->item(0)->text(), "<Txt.A>");
    // A name already in the list is refused with a message.
    Form30->ComboBox2->setEditText("A");
    Form30->Button3Click();
    EXPECT_EQ(messages.texts().value(0), "Le champ ne peut pas se trouver plus d'une fois dans la liste.");
    // On OK the undeclared fields are declared as Alpha variables after the existing Variable rows
    // and before Type, with one notice. The Champs row holds the source, D for delimited, the
    // delimiter fields, then each field with its block.
    const Outcome out = validate(Form30);
    EXPECT_EQ(out.messages,
              QStringList({"Certains champs ne sont pas déclarer comme variable, ils seront créés automatiquement."}));
    EXPECT_EQ(out.rows, QStringList({"Variable|<Txt>;;Alpha;", "Variable|N;;Numerique;", "Variable|<Txt.A>;;Alpha;",
                                     "Variable|<Txt.B>;;Alpha;", "Type|a",
                                     "Champs|<Txt>;D;Tab;;Point virgule;;;<Txt.A>;1;<Txt.B>;3;"}));

    // The source must be declared; the other delimiter may not be the separator.
    ShowCommandDialog("Champs");
    // The source must be a declared variable.
    Form30->ComboBox1->setEditText("<Autre>");
    EXPECT_EQ(validate(Form30).messages, QStringList({"Vous devez obligatoirement specifier une variable à traiter."}));
    ShowCommandDialog("Champs");
    Form30->ComboBox1->setEditText("<Txt>");
    // Box 5, "Autre", takes its delimiter from Edit1. ";" is the parameter separator, so it is
    // refused.
    Form30->CheckBox(5)->click();
    Form30->Edit1->setText(";");
    EXPECT_EQ(validate(Form30).messages,
              QStringList({"Le séparateur « Autre » ne peut pas être « ; », le caractère qui sépare les paramètres."}));
}

TEST_F(ChoiceDialogsTest, ChampsBlocksAndMarksOfTheSample) {
    ShowCommandDialog("Champs");
    Form30->RadioButton1->click();
    Form30->CheckBox(3)->click();
    Form30->ShowSample({"a;;b"});
    // Split on ";", the sample "a;;b" has four columns. Clicking each gives the block and its
    // first and last column, 1-based: 'a' is block 1 from 1 to 1, both ';' are block 2 from 2 to
    // 3, and 'b' is block 3 from 4 to 4. Label12 shows the column plus one.
    const int blocks[] = {1, 2, 2, 3}, starts[] = {1, 2, 2, 4}, ends[] = {1, 3, 3, 4};
    for (int c = 0; c < 4; ++c) {
        Form30->StringGrid1Click(c, 0);
        EXPECT_EQ(Form30->Label17->text().toInt(), blocks[c]) << c;
        EXPECT_EQ(Form30->Label10->text().toInt(), starts[c]) << c;
        EXPECT_EQ(Form30->Label11->text().toInt(), ends[c]) << c;
        EXPECT_EQ(Form30->Label12->text().toInt(), c + 1) << c;
    }
    // The boundaries are drawn at the left edge of columns 1 and 3.
    const QImage cells = Form30->StringGrid1->viewport()->grab().toImage();
    const int width = Form30->StringGrid1->columnWidth(0);
    const QRgb mark = ColorToQColor(0x808000).rgb();
    for (int c = 0; c < 4; ++c) EXPECT_EQ(cells.pixel(c * width, 2) == mark, c == 1 || c == 3) << c;

    // A long line has its marks as far as it goes.
    Form30->ShowSample({QString(2500, 'x') + ";" + QString(499, 'x')});
    // 2500 'x', one ';' and 499 'x' make 3000 columns. The ';' at index 2500 gives marks at 2500
    // and 2501, its two edges, and no others.
    const QVector<char> marks = Form30->RowMarks(0);
    ASSERT_EQ(marks.size(), 3000);
    EXPECT_TRUE(marks[2500]);
    EXPECT_TRUE(marks[2501]);
    EXPECT_EQ(std::count(marks.begin(), marks.end(), 1), 2);
    Form30->RadioButton2->click();  // fixed width: the marks are placed by hand
    // A double-click on column 2999 sets a mark there, and a click on that column shows start
    // 3000, its 1-based number.
    Form30->StringGrid1DblClick(2999);
    EXPECT_TRUE(Form30->RowMarks(5)[2999]);
    Form30->StringGrid1Click(2999, 0);
    EXPECT_EQ(Form30->Label10->text(), "3000");
    Form30->close();
}

// The sample is read line by line without its CRLF endings, one character per cell. "Dupont;Jean"
// has 11 characters, which sets 11 columns; cell (0, 4) is the "P" of "Prénom" and (1, 6) is the
// ';' after "Dupont".
TEST_F(ChoiceDialogsTest, ChampsOpensASampleFile) {
    QTemporaryDir dir;
    QFile sample(dir.filePath("exemple.txt"));
    ASSERT_TRUE(sample.open(QIODevice::WriteOnly));
    sample.write("Nom;Prénom\r\nDupont;Jean\r\n");
    sample.close();
    QString chosen = sample.fileName();
    // The stub answers whatever chosen holds at the time of the click, so changing chosen makes
    // the second click pick a missing file.
    testServices().onChooseFile = [&](TFileDialog& d) {
        d.FileName = chosen;
        return true;
    };
    ShowCommandDialog("Champs");
    Form30->findChild<QPushButton*>("BitBtn1")->click();
    EXPECT_EQ(Form30->StatusBar1->currentMessage(), sample.fileName());
    const QAbstractItemModel* cells = Form30->StringGrid1->model();
    EXPECT_EQ(cells->rowCount(), 3);  // the lines and one empty row
    EXPECT_EQ(cells->columnCount(), 11);
    EXPECT_EQ(cells->index(0, 4).data().toString(), "P");
    EXPECT_EQ(cells->index(1, 6).data().toString(), ";");
    chosen = dir.filePath("absent.txt");
    Form30->findChild<QPushButton*>("BitBtn1")->click();
    // An unreadable file gives a message naming it, and the grid keeps the sample already shown.
    EXPECT_TRUE(messages.texts().value(0).startsWith("Le fichier « " + chosen + " » ne peut pas être lu"));
    EXPECT_EQ(cells->rowCount(), 3);  // the sample shown stays
    Form30->close();
}

// A fixed-width row is the source, F, then six fields, each a name, a start and an end. Reopened,
// ListBox3 holds the six end positions, 12 last.
TEST_F(ChoiceDialogsTest, ChampsFixedRowsComeBackWholeAndOnlyDeleteRemovesAField) {
    const QString six = "<S>;F;a;1;2;b;3;4;c;5;6;d;7;8;e;9;10;f;11;12;";
    setRows({{"Variable", "<S>;;Alpha;"}, {"Variable", "a;;Alpha;"}, {"Variable", "b;;Alpha;"},
             {"Variable", "c;;Alpha;"}, {"Variable", "d;;Alpha;"}, {"Variable", "e;;Alpha;"},
             {"Variable", "f;;Alpha;"}, {"Champs", six}});
    edit(7);
    EXPECT_TRUE(Form30->RadioButton2->isChecked());
    ASSERT_EQ(Form30->ListBox3->count(), 6);
    EXPECT_EQ(Form30->ListBox3->item(5)->text(), "12");
    // A seventh field is refused.
    Form30->ComboBox2->setEditText("g");
    Form30->Button3Click();
    EXPECT_EQ(messages.texts().value(0).left(32), "Le nombre de champs est limité à");
    EXPECT_EQ(Form30->ListBox1->count(), 6);

    // release sends a key release straight to the widget; the lists act on releases.
    auto release = [](QWidget* w, int key) {
        QKeyEvent e(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    // Delete with no field selected removes nothing.
    release(Form30->ListBox1, Qt::Key_Delete);  // nothing selected
    EXPECT_EQ(Form30->ListBox1->count(), 6);
    // SelectField loads the field's name into the name box and enables Button5. A released Down
    // key is not a deletion.
    Form30->SelectField(2);
    EXPECT_EQ(Form30->ComboBox2->currentText(), "c");
    EXPECT_TRUE(Form30->Button5->isEnabled());
    release(Form30->ListBox2, Qt::Key_Down);
    EXPECT_EQ(Form30->ListBox1->count(), 6);
    // Nothing was changed, so the row goes back exactly as it came.
    const Outcome out = validate(Form30);
    EXPECT_EQ(out.rows.last(), "Champs|" + six);

    // "Modifier" gives the selected field the name typed and the positions shown.
    edit(7);
    Form30->SelectField(1);
    Form30->ComboBox2->setEditText("B2");
    Form30->Label10->setText("30");
    Form30->Label11->setText("31");
    Form30->Button4Click();
    EXPECT_EQ(Form30->ListBox1->item(1)->text(), "B2");
    EXPECT_EQ(Form30->ListBox2->item(1)->text(), "30");
    EXPECT_EQ(Form30->ListBox3->item(1)->text(), "31");
    EXPECT_EQ(Form30->ComboBox2->currentText(), "");
    Form30->close();

    // A form that cannot grow opens all the same.
    Form30->StringGrid1->setFixedHeight(5);
    // The grid is pinned at 5 pixels and the form capped at its current height, yet the edit must
    // still open. The limits are lifted right after.
    Form30->setMaximumHeight(Form30->height());
    edit(7);
    EXPECT_TRUE(Form30->isVisible());
    Form30->StringGrid1->setMinimumHeight(0);
    Form30->StringGrid1->setMaximumHeight(QWIDGETSIZE_MAX);
    Form30->setMaximumHeight(QWIDGETSIZE_MAX);

    Form30->SelectField(2);
    // Delete released on any of the lists removes the selected field from all of them, so "d"
    // moves up to index 2.
    release(Form30->ListBox3, Qt::Key_Delete);
    EXPECT_EQ(Form30->ListBox1->count(), 5);
    EXPECT_EQ(Form30->ListBox3->count(), 5);
    EXPECT_EQ(Form30->ListBox1->item(2)->text(), "d");
    Form30->RadioButton1->click();  // another data type empties the table
    EXPECT_EQ(Form30->ListBox1->count(), 0);
    // ListBox3, the end positions, is hidden for delimited data.
    EXPECT_FALSE(Form30->ListBox3->isVisibleTo(Form30));
    Form30->close();
}

// A field chosen with the arrow keys in any of the lists acts as one
// clicked: the three lists show it, its name comes into "Nom du champ", and
// "Modifier" changes that field.
TEST_F(ChoiceDialogsTest, ChampsTakesAFieldChosenWithTheKeysOrTheMouse) {
    // keys moves to the first item and then one down, to index 1; click clicks item 1 directly.
    auto keys = [](QListWidget* list) {
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(list, Qt::Key_Down);
    };
    auto click = [](QListWidget* list) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    };
    struct Case {
        const char* what;
        std::function<void()> choose;
    };
    const Case cases[] = {
        {"the names, by the keys", [&] { keys(Form30->ListBox1); }},
        {"the blocks, by the keys", [&] { keys(Form30->ListBox2); }},
        {"the blocks, by the mouse", [&] { click(Form30->ListBox2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setRows({{"Variable", "<S>;;Alpha;"}, {"Variable", "a;;Alpha;"}, {"Variable", "b;;Alpha;"},
                 {"Variable", "c;;Alpha;"}, {"Variable", "d;;Alpha;"}, {"Champs", "<S>;D;;;Point virgule;;;a;1;b;2;c;3;"}});
        // The fields are a, b and c at blocks 1, 2 and 3. Each way of choosing index 1 must load
        // "b" and select index 1 in both the names and the blocks lists.
        edit(5);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form30));
        c.choose();
        EXPECT_EQ(Form30->ComboBox2->currentText(), QString("b"));
        for (QListWidget* list : {Form30->ListBox1, Form30->ListBox2})
            EXPECT_EQ(TForm1::GetListBoxSelected(list), 1) << list->objectName().toStdString();
        // Modifier then renames that field to d at block 5, leaving a and c untouched.
        Form30->ComboBox2->setEditText("d");
        Form30->Label17->setText("5");
        Form30->Button4->click();
        const Outcome out = validate(Form30);
        EXPECT_EQ(out.rows.last(), QString("Champs|<S>;D;;;Point virgule;;;a;1;d;5;c;3;"));
        EXPECT_EQ(out.messages, QStringList());
    }
}

}  // namespace
