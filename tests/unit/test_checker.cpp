// The check pass, its check list, the ignored warnings and the error window.
#include "core/KeyBoard.h"
#include "core/MacroFile.h"
#include "core/Settings.h"
#include "platform/Cp1252.h"
#include "platform/fake/FakePlatform.h"
#include "tests/unit/test_checker_support.h"
#include "ui/Erreurcompil.h"
#include "ui/FileDialog.h"
#include "ui/Unit29.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

namespace {

const QString kValid = QStringLiteral("0|Valide|Aucune erreur, ni suggestion n'a été detectée");
const QString kUnusedX = QStringLiteral("La variable nommée X n'est pas utilisée.");

// Counts the times a window is shown.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget* w) { w->installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show) ++shown;
        return false;
    }
};

TEST_F(CheckerTest, EmptyMacroIsValid) {
    setRows({});
    EXPECT_TRUE(form->ControlAll(form->ListView1));
    EXPECT_EQ(checkList(), QStringList{kValid});
    EXPECT_EQ(image(0), 2);
    EXPECT_EQ(form->ListView2->currentItem(), form->ListView2->topLevelItem(0));
}

TEST_F(CheckerTest, DisabledCheckOnlySaysSo) {
    setRows({{"Bidule", "x"}});
    settings().CheckCommands = false;
    EXPECT_TRUE(form->ControlAll(form->ListView1));
    EXPECT_EQ(checkList(), QStringList{W(0, "Le contrôle des commandes est désactivé, pour le réactiver rendez vous dans "
                                             "les options, onglet contrôle, puis coché la case \"Contrôle des commandes "
                                             "avant chaque exécution\".")});
    EXPECT_EQ(image(0), 1);
}

TEST_F(CheckerTest, CommandLineRunWithoutErrorStopChecksNothing) {
    setRows({{"Bidule", "x"}});
    StartMode().commandLineRun = true;
    settings().CheckBeforeRun = false;
    EXPECT_TRUE(form->ControlAll(form->ListView1));
    EXPECT_TRUE(checkList().isEmpty());
    settings().CheckBeforeRun = true;
    EXPECT_FALSE(form->ControlAll(form->ListView1));
}

// Each unknown command adds one error. After the ninth, the pass adds a line-0 stop row instead of
// checking row 10. ErrorCount still reads 10, so the stop row is counted along with the nine row
// errors.
TEST_F(CheckerTest, TenBadRowsStopAfterTheNinthError) {
    QVector<QPair<QString, QString>> rows;
    for (int i = 0; i < 10; ++i) rows.append({QStringLiteral("Bidule"), QString()});
    setRows(rows);
    EXPECT_FALSE(form->ControlAll(form->ListView1));
    QStringList expected;
    for (int line = 1; line <= 9; ++line) expected << E(line, "<unknown>");
    expected << E(0, "Nombre d'erreur trop important.(Arrêt du contrôle des commandes)");
    EXPECT_EQ(checkList(), expected);
    EXPECT_EQ(Debug::ProgramCheckReport().ErrorCount, 10);
}

// The limit counts errors, not rows. A single Move Mouse row with two bad parameters uses two of
// the nine.
TEST_F(CheckerTest, RowWithTwoParameterErrorsCountsTwo) {
    setRows({{"Move Mouse", "5;800;Sideways;"}, {"Bidule", ""}, {"Bidule", ""}, {"Bidule", ""}, {"Bidule", ""},
             {"Bidule", ""}, {"Bidule", ""}, {"Bidule", ""}, {"Bidule", ""}});
    EXPECT_FALSE(form->ControlAll(form->ListView1));
    // 2 + 7 errors: the pass stops after row 8, before row 9.
    EXPECT_EQ(checkList().size(), 10);
    EXPECT_EQ(checkList().last(), E(0, "Nombre d'erreur trop important.(Arrêt du contrôle des commandes)"));
    // The limit is reached at row 8, so no "<unknown>" entry for row 9 may appear.
    EXPECT_FALSE(checkList().contains(E(9, "<unknown>")));
}

// A Variable row here needs three parameters, as the valid "X;0;Numerique;" shows. With only two,
// it is a structural error: the pass adds a "destructured" stop row and leaves the following
// Bidule row unchecked.
TEST_F(CheckerTest, BrokenVariableStopsThePass) {
    setRows({{"Variable", "X;0;"}, {"Bidule", ""}});
    EXPECT_FALSE(form->ControlAll(form->ListView1));
    EXPECT_EQ(checkList(), QStringList({E(1, "Nombre de paramètre invalide."),
                                        E(0, "Commande destructurée.(Arrêt du contrôle des commandes)")}));
    // The next pass starts clean.
    setRows({});
    // The stop from the previous pass does not carry over, so an empty macro passes again.
    EXPECT_TRUE(form->ControlAll(form->ListView1));
}

// A warning is listed, but ControlAll still returns true because only errors fail the pass.
TEST_F(CheckerTest, WarningsDoNotFailThePass) {
    setRows({{"Variable", "X;0;Numerique;"}});
    EXPECT_TRUE(form->ControlAll(form->ListView1));
    EXPECT_EQ(checkList(), QStringList{W(1, kUnusedX)});
}

// Ignoring is stored with the origin of the chosen row, yet the same text on row 3 is hidden too.
// Going by this test, matching is by message for every row.
TEST_F(CheckerTest, IgnoredWarningDisappearsForEveryRowAndComesBack) {
    setRows({{"Variable", "X;0;Numerique;"}, {"Type", ""}, {"Type", ""}});
    form->ControlAll(form->ListView1);
    // The three entries are the unused X warning plus one "useless command" warning for each empty
    // Type row.
    ASSERT_EQ(checkList().size(), 3);
    form->ListView2->setCurrentItem(form->ListView2->topLevelItem(1));  // "Commande inutile..." of line 2
    // The click acts on ListView2's current item and refreshes the list without a separate
    // ControlAll call.
    form->Ignorercetteavertissement1Click();
    EXPECT_EQ(checkList(), QStringList{W(1, kUnusedX)});
    ASSERT_EQ(form->Macro->IgnoredMessages.size(), 1);
    EXPECT_EQ(form->Macro->IgnoredMessages[0].Origin, "2");
    EXPECT_EQ(form->Macro->IgnoredMessages[0].Message, "Commande inutile puisque aucun paramètre");
    // StillPresent is set at once because the ignored warning was just produced.
    EXPECT_TRUE(form->Macro->IgnoredMessages[0].StillPresent);

    setRows({{"Variable", "X;0;Numerique;"}, {"Type", "x"}});  // no longer met
    form->ControlAll(form->ListView1);
    // A pass that no longer produces the ignored message clears StillPresent but keeps the entry
    // in IgnoredMessages.
    EXPECT_FALSE(form->Macro->IgnoredMessages[0].StillPresent);

    setRows({{"Type", ""}});
    // Restoring drops every ignored entry and refreshes the list, so the warning for the single
    // Type row shows again.
    form->Restituerlesavertissementsignors1Click();
    EXPECT_TRUE(form->Macro->IgnoredMessages.isEmpty());
    EXPECT_EQ(checkList(), QStringList{W(1, "Commande inutile puisque aucun paramètre")});
}

// Checking another document (a recording read back) leaves the macro's
// ignored warnings as its own last pass found them, so a save keeps them.
TEST_F(CheckerTest, CheckingAnotherDocumentKeepsTheIgnoredWarningsMet) {
    setRows({{"Type", ""}});
    form->Macro->IgnoredMessages.append({QStringLiteral("1"), QStringLiteral("Commande inutile puisque aucun paramètre")});
    form->ControlAll(form->ListView1);
    ASSERT_TRUE(form->Macro->IgnoredMessages[0].StillPresent);
    // The other document would not produce the "useless command" warning, but checking it through
    // CheckMacro must leave the form's macro flags untouched.
    TMacroDocument other;
    other.add({QStringLiteral("Type"), QStringLiteral("x"), 0});
    Debug::CheckMacro(other, Debug::ProgramCheckReport());
    EXPECT_TRUE(form->Macro->IgnoredMessages[0].StillPresent);
}

// The ignored entry starts with StillPresent false. An ignored error is neither listed nor
// counted, so the pass succeeds with only the kValid row and ErrorCount 0. The pass then sets
// StillPresent because the error was met.
TEST_F(CheckerTest, IgnoredErrorNeitherListsNorFails) {
    setRows({{"Bidule", ""}});
    form->Macro->IgnoredMessages.append({QStringLiteral("1"), QStringLiteral("<unknown>"), false});
    EXPECT_TRUE(form->ControlAll(form->ListView1));
    EXPECT_EQ(checkList(), QStringList{kValid});
    EXPECT_TRUE(form->Macro->IgnoredMessages[0].StillPresent);
    EXPECT_EQ(Debug::ProgramCheckReport().ErrorCount, 0);
}

TEST_F(CheckerTest, IgnoredWarningIsSavedWithItsMacroOnly) {
    const QString mine = home.path() + QStringLiteral("/mine.mcr");
    const QString other = home.path() + QStringLiteral("/other.mcr");
    const QString useless = QStringLiteral("Commande inutile puisque aucun paramètre");
    setRows({{"Type", ""}});
    // The other file is saved before anything is ignored, so it carries no ignored entries.
    form->SaveDialog1->FileName = other;
    form->SaveMacro(nullptr);

    setRows({{"Type", ""}, {"Variable", "X;0;Numerique;"}});
    form->ControlAll(form->ListView1);
    form->ListView2->setCurrentItem(form->ListView2->topLevelItem(0));
    form->Ignorercetteavertissement1Click();
    form->SaveDialog1->FileName = mine;
    form->SaveMacro(nullptr);

    // Clearing the list in memory proves that the entry read back below comes from the file.
    form->Macro->IgnoredMessages.clear();
    // The returned value matches the row count of each file: 2 here and 1 below. Opening also runs
    // the check, so the list reflects the loaded ignored entries.
    ASSERT_EQ(form->OpenFileMacro(mine, form->ListView1, QString(), -1), 2);
    ASSERT_EQ(form->Macro->IgnoredMessages.size(), 1);
    EXPECT_EQ(form->Macro->IgnoredMessages[0].Origin, "1");
    EXPECT_EQ(form->Macro->IgnoredMessages[0].Message, useless);
    EXPECT_EQ(checkList(), QStringList{W(2, kUnusedX)});

    // Opening a file that holds no ignored entries replaces the previous macro's entries with
    // none.
    ASSERT_EQ(form->OpenFileMacro(other, form->ListView1, QString(), -1), 1);
    EXPECT_TRUE(form->Macro->IgnoredMessages.isEmpty());
    EXPECT_EQ(checkList(), QStringList{W(1, useless)});
}

// Form29 appears only when there are more than 300 rows. Exactly 300 rows never show it; 301 rows
// show it once, and it is hidden again when the pass ends.
TEST_F(CheckerTest, ProgressWindowAbove300Rows) {
    ASSERT_NE(Form29, nullptr);
    ShowCounter counter(Form29);
    QVector<QPair<QString, QString>> rows(300, {QStringLiteral("Type"), QStringLiteral("x")});
    setRows(rows);
    EXPECT_TRUE(form->ControlAll(form->ListView1));
    EXPECT_EQ(counter.shown, 0);
    rows.append({QStringLiteral("Type"), QStringLiteral("x")});
    setRows(rows);
    EXPECT_TRUE(form->ControlAll(form->ListView1));
    EXPECT_EQ(counter.shown, 1);
    EXPECT_FALSE(Form29->isVisible());
    EXPECT_EQ(checkList(), QStringList{kValid});
}

TEST_F(CheckerTest, EscapeInTheProgressWindowFailsThePass) {
    // Four hundred rows keep the progress window up long enough for the queued Escape to reach it.
    QVector<QPair<QString, QString>> rows(400, {QStringLiteral("Type"), QStringLiteral("x")});
    setRows(rows);
    // Escape arrives while the pass pumps events.
    QTimer::singleShot(0, Form29, [] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(Form29, &esc);
    });
    // Escape stops the pass, so ControlAll fails. The list then holds only the line-0 "stopped by
    // the user" warning, without the kValid row.
    EXPECT_FALSE(form->ControlAll(form->ListView1));
    EXPECT_EQ(checkList(), QStringList{W(0, "Progression \"Vérification des commandes en cours. Veuillez patienter "
                                            "SVP.\" stoppé par l'utilisateur.")});
}

TEST_F(CheckerTest, SortsAsTextAndFlips) {
    QVector<QPair<QString, QString>> rows(10, {QStringLiteral("Type"), QStringLiteral("x")});
    rows[1].second.clear();
    rows[9].second.clear();
    setRows(rows);
    form->ControlAll(form->ListView1);
    form->ListView2ColumnClick(0);
    EXPECT_EQ(form->ListView2->topLevelItem(0)->text(0), "10");
    EXPECT_EQ(form->ListView2->topLevelItem(1)->text(0), "2");
    form->ListView2ColumnClick(0);
    EXPECT_EQ(form->ListView2->topLevelItem(0)->text(0), "2");
}

TEST_F(CheckerTest, DoubleClickSelectsTheCommand) {
    QVector<QPair<QString, QString>> rows(14, {QStringLiteral("Type"), QStringLiteral("x")});
    rows[11].second.clear();
    setRows(rows);
    form->ControlAll(form->ListView1);
    form->ListView2->setCurrentItem(form->ListView2->topLevelItem(0));
    form->ListView2DblClick();
    EXPECT_EQ(form->ListView1->selectedRows(), QList<int>{11});
    setRows(rows.mid(0, 3));
    form->ControlAll(form->ListView1);  // the "Valide" row selects the first command
    form->ListView2DblClick();
    EXPECT_EQ(form->ListView1->selectedRows(), QList<int>{0});
}

// For source 5 and row index 2, the line column reads "5", the locale's decimal point, then the
// 1-based row 3. With a dot as separator that gives "5.3".
TEST_F(CheckerTest, OtherListsShowSourceAndLine) {
    TMacroDocument hidden;
    hidden.add({QStringLiteral("Bidule"), QString()});
    Debug::ProgramCheckReport().Clear();
    // CheckCommand returns false for the unknown command and writes straight into the shared
    // report.
    EXPECT_FALSE(Debug::CheckCommand(hidden, QStringLiteral("Bidule"), QString(), 5, 2, Debug::ProgramCheckReport()));
    EXPECT_EQ(checkList(), QStringList{QStringLiteral("5") + QLocale::system().decimalPoint() + QStringLiteral("3|Erreur|<unknown>")});
}

// Click balance is counted in the document passed to CheckCommand. The other document pairs Left
// Down with Left Up, so the call succeeds and lists nothing, whatever the main list holds.
TEST_F(CheckerTest, ClickCountsComeFromTheCheckedList) {
    setRows({{"Click", "Left Down;"}});  // the main list is unbalanced, the other one is not
    TMacroDocument other;
    other.add({QStringLiteral("Click"), QStringLiteral("Left Down;")});
    other.add({QStringLiteral("Click"), QStringLiteral("Left Up;")});
    Debug::ProgramCheckReport().Clear();
    EXPECT_TRUE(Debug::CheckCommand(other, QStringLiteral("Click"), QStringLiteral("Left Down;"), 1, 0, Debug::ProgramCheckReport()));
    EXPECT_TRUE(checkList().isEmpty());
}

TEST_F(CheckerTest, TypeSpecialAllowsThreeKeysAndAKeyState) {
    // The key-combination dialog's buttons name the keys.
    QWidget* keys = Window(4);
    ASSERT_NE(keys, nullptr);
    // Creates any of SpeedButton1 to SpeedButton110 that the dialog lacks, each with its own text.
    // This gives KeyNames at least four distinct non-empty names.
    for (int n = 1; n <= 110; ++n) {
        const QString name = QStringLiteral("SpeedButton%1").arg(n);
        if (!keys->findChild<QAbstractButton*>(name)) {
            auto* b = new QToolButton(keys);
            b->setObjectName(name);
            b->setText(QStringLiteral("K%1").arg(n));
        }
    }
    // Empty and repeated names are skipped so that k1 to k4 are four different keys.
    QStringList names;
    for (const QString& k : KeyNames())
        if (!k.isEmpty() && !names.contains(k)) names << k;
    ASSERT_GE(names.size(), 4);
    const QString k1 = names[0], k2 = names[1], k3 = names[2], k4 = names[3];
    const QString four = QStringLiteral("Le nombre maximal est 3 touches simultanées.");
    // Four keys trip the three-key limit as a warning. Two keys with [KeyDown], or three with
    // [KeyUp], pass. An unknown first name is an error on parameter 1. A key state that is not
    // last makes the following key an error on parameter 2. Both error texts list every key name.
    const QVector<QPair<QString, QStringList>> cases = {
        {k1 + ';' + k2 + ';' + k3 + ';' + k4 + ';', {W(1, four)}},
        {k1 + ';' + k2 + ";[KeyDown];", {}},
        {k1 + ';' + k2 + ';' + k3 + ";[KeyUp];", {}},
        {QStringLiteral("Nope;") + k1 + ';',
         {E(1, QStringLiteral("Le paramètre 1 de la commande \"Type special\" doit être de type suivant [%1].")
                   .arg(KeyNames().join(QStringLiteral(", "))))}},
        {k1 + QStringLiteral(";[KeyUp];") + k2 + ';',
         {E(1, QStringLiteral("Le paramètre 2 de la commande \"Type special\" doit être de type suivant [%1].")
                   .arg(KeyNames().join(QStringLiteral(", "))))}},
    };
    for (const auto& [params, found] : cases) {
        setRows({{"Type Special", params}});
        // Only row 0 is checked, and the list is replaced each time, so every case is compared on
        // its own.
        checkRow(0);
        EXPECT_EQ(checkList(), found) << params.toStdString();
    }
}

// The FakePlatform result decides the outcome. Code 0 passes with no entry; codes -2, -1 and 1
// each fail with their own error. Every time, the check makes exactly one ChangeDisplayFrequency
// call for 60 in test mode.
TEST_F(CheckerTest, DisplayTestOutcomes) {
    setRows({{"Outil Affichage", "Fréquence;60;"}});
    const QVector<QPair<int, QString>> codes = {
        {0, QString()},
        {-2, "Le mode Graphique n'est pas supporté."},
        {-1, "Le test de changement de Fréquence a echoué."},
        {1, "Votre configuration demande un redémarrage du PC, il n'est donc pas possible d'exécuter cette commande."},
    };
    auto& desktop = static_cast<platform::FakePlatform&>(platform::desktop());
    for (const auto& [code, message] : codes) {
        desktop.calls.clear();
        desktop.frequencyResult = code;
        EXPECT_EQ(checkRow(0), code == 0);
        EXPECT_EQ(desktop.calls, QStringList{"ChangeDisplayFrequency 60 test"});
        EXPECT_EQ(checkList(), message.isEmpty() ? QStringList() : QStringList{E(1, message)});
    }
}

// A row passes when the plug-in reports success or has no check at all. Without a check, its
// message is dropped. On success a message becomes a warning; on failure it becomes an error. A
// failure with an empty message falls back to the generic "check failed" text.
TEST_F(CheckerTest, PluginChecks) {
    struct Case {
        bool hasCheck, ok;
        QString message;
        QStringList found;
    };
    const QVector<Case> cases = {
        {false, false, "ignored", {}},
        {true, true, "", {}},
        {true, true, "Conseil", {W(1, "Conseil")}},
        {true, false, "Mauvais", {E(1, "Mauvais")}},
        {true, false, "", {E(1, "Le contrôle de la commande Bidule a échoué.")}},
    };
    setRows({{"Bidule", "p;"}});
    QString seen;
    // Bidule counts as a known plug-in here, so it is not reported as an unknown command.
    testServices().onPluginKnown = [](const QString& k) { return k == QLatin1String("Bidule"); };
    for (const Case& c : cases) {
        // The parameters are captured by reference to confirm they reach the plug-in unchanged as
        // "p;".
        testServices().onCheckPluginRow = [&](const QString&, const QString& params) {
            seen = params;
            return PluginCheck{c.hasCheck, c.ok, c.message};
        };
        EXPECT_EQ(checkRow(0), c.ok || !c.hasCheck);
        EXPECT_EQ(seen, "p;");
        EXPECT_EQ(checkList(), c.found);
    }
    // A throwing plug-in check is reported as the generic failure rather than escaping, and the
    // row fails.
    testServices().onCheckPluginRow = [](const QString&, const QString&) -> PluginCheck {
        throw std::runtime_error("plug-in fault");
    };
    EXPECT_FALSE(checkRow(0));
    EXPECT_EQ(checkList(), QStringList{E(1, "Le contrôle de la commande Bidule a échoué.")});
}

// Switching to TabSheet1 and calling PageControl1Change runs the check. Rafr1Click runs it again
// on the current rows.
TEST_F(CheckerTest, CheckTabRunsTheCheck) {
    setRows({{"Bidule", ""}});
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    Debug::ProgramCheckReport().Clear();
    form->PageControl1Change();
    EXPECT_EQ(checkList(), QStringList{E(1, "<unknown>")});
    setRows({});
    form->Rafr1Click();
    EXPECT_EQ(checkList(), QStringList{kValid});
}

// --- The error window ---

using ErrorWindowTest = CheckerTest;

// Label2 shows the value of the MACRO.MAIL variable. Memo1 lists only errors as "line, tab, kind,
// tab, text", so row 2 appears and the row-3 warning does not. Button2 toggles the memo: the
// window is 120 high when collapsed and 375 when expanded, and the button text flips.
TEST_F(ErrorWindowTest, ListsErrorsAndTheAuthor) {
    setRows({{"Variable", "[MACRO.MAIL];dev@example.org;Alpha;"}, {"Bidule", ""}, {"Type", ""}});
    form->ControlAll(form->ListView1);
    bool waited = false;
    // The onModal hook stands in for the modal loop, so ShowModal returns after it runs.
    testServices().onModal = [&](QWidget& window) {
        auto& w = static_cast<TForm35&>(window);
        waited = true;
        EXPECT_EQ(w.Label2->text(), "dev@example.org");
        EXPECT_EQ(w.Memo1->toPlainText(), "2\tErreur\t<unknown>");
        EXPECT_TRUE(w.Memo1->isHidden());
        EXPECT_EQ(w.height(), 120);
        w.Button2Click();
        EXPECT_FALSE(w.Memo1->isHidden());
        EXPECT_EQ(w.height(), 375);
        EXPECT_EQ(w.Button2->text(), "Cacher");
        w.Button2Click();
        EXPECT_EQ(w.Button2->text(), "Consulter");
    };
    Form35->ShowModal();
    EXPECT_TRUE(waited);
    EXPECT_EQ(Form35->Label1->text(),
              "Cette macro comportent des erreurs, prennez contact avec le concepteur de la macro.");
}

// The whole label text is percent-encoded into the mailto path, so its ?, = and & stay part of the
// address instead of starting a query. The fixed subject and body follow the real "?".
TEST_F(ErrorWindowTest, MailAddressIsEncoded) {
    Form35->Label2->setText(QStringLiteral("a b@x.org?cc=evil@y.org&bcc=z"));
    Form35->Label2Click();
    ASSERT_EQ(testServices().openedUrls.size(), 1);
    const QUrl opened = testServices().openedUrls[0];
    EXPECT_EQ(opened.toEncoded(), "mailto:a%20b@x.org%3Fcc%3Devil@y.org%26bcc%3Dz?subject=Macro%20error&body=%20");
    EXPECT_EQ(opened.path(), "a b@x.org?cc=evil@y.org&bcc=z");
}

TEST_F(ErrorWindowTest, SavesTheErrorLines) {
    setRows({{"Bidule", ""}, {"Type", "x"}, {"Goto", "Zéro"}});
    form->ControlAll(form->ListView1);
    Form35->ShowModal();
    const QString file = home.path() + QStringLiteral("/erreurs");
    testServices().onChooseFile = [&](TFileDialog& d) {
        EXPECT_EQ(d.Filter, "Fichiers texte (*.txt)|*.txt");
        d.FileName = file;
        return true;
    };
    // Button1Click asks for a file with the text filter and appends ".txt" to the chosen name. It
    // writes only the error lines, tab-separated and ending in CRLF, encoded as CP1252.
    Form35->Button1Click();
    QFile saved(file + QStringLiteral(".txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(platform::fromCp1252(saved.readAll()),
              "1\tErreur\t<unknown>\r\n3\tErreur\tLe Label nommé Zéro n'existe pas.\r\n");
}

}  // namespace
