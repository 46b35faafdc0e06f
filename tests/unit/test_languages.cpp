// Language files, the command tree and its descriptions, text of another
// language, and mail.
#include "tests/support/TestServices.h"
#include "tests/support/TestSupport.h"

#include "core/BuildInfo.h"
#include "core/CplBrd.h"
#include "core/MessageTexts.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "editors/CommandTree.h"
#include "editors/Unit11.h"
#include "editors/Unit13.h"
#include "editors/Unit26.h"
#include "platform/Cp1252.h"
#include "platform/ProgramFolder.h"
#include "tools/ModuleSup.h"
#include "tools/OtherLang.h"
#include "tools/Unit19.h"
#include "tools/Unit37.h"
#include "ui/CommandTree.h"
#include "ui/Description.h"
#include "ui/FileDialog.h"
#include "ui/Form.h"
#include "ui/Unit1.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Fixture for the language tests: it resets the message texts on both sides of each test, so texts
// loaded by one test never reach the next. Its helpers write a language file, select a node by its
// built-in path, and list the windows that are shown.
class LanguageTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Reset after the base setup, so every test starts from the built-in texts and not from
        // whatever a previous load left in them.
        ResetMessageTexts();
    }
    void TearDown() override {
        // Reset before the base teardown, while the main window and its forms still exist.
        ResetMessageTexts();
        MainWindowTest::TearDown();
    }
    void writeLanguage(const QString& name, const QString& text) {
        // The file goes into the program folder as "<name>.lng" in cp1252, so an accented name
        // such as "Français" is written as single-byte characters, as the loader expects.
        WriteBytes(platform::programFile(name + u".lng"_s), platform::toCp1252(text));
    }
    // Selects the node of that built-in path (" > " between the levels).
    QTreeWidgetItem* select(const QString& path) {
        // Walks the whole tree in iterator order and makes each item current, because
        // GetTreeViewFullText reads the current item. It returns the first match. When nothing
        // matches, the last item visited stays current and nullptr is returned.
        for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it) {
            form->TreeView1->setCurrentItem(*it);
            if (GetTreeViewFullText(form->TreeView1, true) == path) return *it;
        }
        return nullptr;
    }
    QStringList visibleForms() const {
        QStringList out;
        // MadeWindow can give null for a registered window that has not been built yet. Only
        // windows that exist and are visible are named.
        for (int n : RegisteredWindows())
            if (QWidget* w = MadeWindow(n); w && w->isVisible()) out << w->objectName();
        return out;
    }
};

// The tree and its names table must have one entry per built-in node, and there must be no plug-in
// nodes yet.
TEST_F(LanguageTest, TheTreeHoldsEveryCommandThenThePlugins) {
    int nodes = 0;
    for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it) ++nodes;
    // The name table is compared with the tree's actual item count, so a node added without a
    // name, or a name without a node, fails here.
    EXPECT_EQ(nodes, BuiltInCommandNodes());
    EXPECT_EQ(form->TreeView1->Names().size(), nodes);
    ASSERT_TRUE(select(u"Fonction > Texte > Longueur"_s));
    // No language is loaded, so the display path (false) and the built-in path give the same text.
    EXPECT_EQ(GetTreeViewFullText(form->TreeView1, false), u"Fonction > Texte > Longueur");
    // A null tree yields an empty path rather than a crash.
    EXPECT_EQ(GetTreeViewFullText(nullptr, true), QString());
    form->TreeView1->SetDisplayName(u"ignored"_s, nodes);  // outside the table: nothing
    form->TreeView1->SetDisplayName(u"ignored"_s, -1);
    EXPECT_EQ(form->TreeView1->Names().size(), nodes);
}

// Language items are numbered from 1: ItemN names node N-1. With N built-in nodes, "Item%1"
// becomes Item(N+1), which is index N, the plug-in's node. That node must keep "Sonde", because
// only built-in nodes are translated.
TEST_F(LanguageTest, AFileReplacesTheTextsItNamesAndNoOthers) {
    auto* plugin = new QTreeWidgetItem(form->TreeView1, {u"Sonde"_s});  // a plug-in's, after the built-in nodes
    form->TreeView1->FillNames();
    writeLanguage(u"Test"_s, u"[Menu1]\r\nMacro1=Makro\r\n[Form1]\r\nItem1=Tastatur\r\nItem2=Texteingabe\r\n"
                             u"Item%1=Jamais\r\nOrder=Befehl\r\n[Form23]\r\nLng_UsedCpu=%s\r\n"
                             u"[Form2]\r\nButton2=Abbrechen\r\n[Debug]\r\nDbg_NoError=Nichts\r\n"_s.arg(BuiltInCommandNodes() + 1));
    // The caption is read before loading because the file has no item for window 4's node, so that
    // caption must survive the load.
    const QString typeSpecial = Window(4)->windowTitle();
    // Loading three times checks that repeated loads do not stack up, for example the build date
    // on the version label.
    for (int load = 0; load < 3; ++load) LoadLanguageFile(u"Test"_s);
    EXPECT_EQ(form->findChild<QMenu*>(u"Macro1"_s)->title(), u"Makro");
    EXPECT_EQ(form->TreeView1->topLevelItem(0)->text(0), u"Tastatur");
    EXPECT_EQ(form->TreeView1->Names()[0].BaseName, u"Clavier");
    EXPECT_EQ(form->TreeView1->Names()[0].DisplayName, u"Tastatur");
    EXPECT_EQ(plugin->text(0), u"Sonde");
    // "Order" in [Form1] is the first column header of ListView1's model.
    EXPECT_EQ(form->ListView1->items().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u"Befehl");
    EXPECT_EQ(Window(2)->findChild<QPushButton*>(u"Button2"_s)->text(), u"Abbrechen");
    EXPECT_EQ(MessageText(u"Debug"_s, u"Dbg_NoError"_s), u"Nichts");
    // Placeholders of another kind: the built-in text stays, the About box opens.
    EXPECT_EQ(MessageText(u"Form23"_s, u"Lng_UsedCpu"_s), u"Utilisation CPU %5.2f%%");
    // Opening and closing the About window with its built-in format string must go through without
    // error.
    Window(23)->show();
    Window(23)->close();
    // The version label takes the date once, however many loads.
    const QString version = Form19->findChild<QLabel*>(u"Label30"_s)->text();
    // The label ends with one space and then the build date, and the date occurs only once despite
    // the three loads.
    EXPECT_TRUE(version.endsWith(u' ' + ProgramBuildDate())) << version.toStdString();
    EXPECT_EQ(version.count(ProgramBuildDate()), 1);
    // A translated node names its dialog; an untranslated one leaves the built-in caption.
    EXPECT_EQ(Window(2)->windowTitle(), u"Texteingabe");
    EXPECT_EQ(Window(4)->windowTitle(), typeSpecial);
    // The double-click dispatches on the built-in names.
    ASSERT_TRUE(select(u"Clavier > Tape de Texte"_s));
    TreeView1DblClick(*Form1);
    EXPECT_TRUE(Window(2)->isVisible());
}

// Qt's standard buttons and dialogs follow the language of the interface.
TEST_F(LanguageTest, QtsOwnTextsFollowTheLanguage) {
    // Each lambda queries the installed Qt translator on every call, so it sees the translation in
    // force at that moment.
    auto yes = [] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };
    auto open = [] { return QCoreApplication::translate("QFileDialog", "&Open"); };
    // A file holding only a "[Menu1]" header is enough for LoadLanguageFile to accept it and
    // switch Qt's translation.
    writeLanguage(u"Français"_s, u"[Menu1]\r\n"_s);
    writeLanguage(u"English"_s, u"[Menu1]\r\n"_s);
    LoadLanguageFile(u"Français"_s);
    EXPECT_EQ(yes(), u"&Oui");
    EXPECT_EQ(open(), u"&Ouvrir");
    LoadLanguageFile(u"English"_s);
    EXPECT_EQ(yes(), u"&Yes");
    EXPECT_EQ(open(), u"&Open");
    LoadLanguageFile(u"Absent"_s);  // no file: nothing changes
    EXPECT_EQ(yes(), u"&Yes");
    UseQtTranslation(u"Klingon"_s);  // no translation: Qt's own English
    EXPECT_EQ(yes(), u"&Yes");
}

// The file dialogs name the kind of a folder and write the sizes and the
// dates in the language of the interface, whatever the system's.
TEST_F(LanguageTest, FileDialogsListInTheLanguage) {
    const QString folder = platform::programFile(u"Macros"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder's time is read before the dialog opens, so the expected date string does not
    // depend on what the model reports.
    const QDateTime modified = QFileInfo(folder).lastModified();
    const QString macro = platform::programFile(u"taille.mcr"_s);
    WriteBytes(macro, QByteArray(277, 'x'));
    struct Case {
        const char* language;
        const char* kind;
        const char* size;
        QLocale::Language locale;
    } const cases[] = {{"Français", "Dossier", "277 octets", QLocale::French},
                       {"English", "Folder", "277 bytes", QLocale::English}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The Qt translation is switched before the dialog is built, so its model takes the texts
        // and locale of that language.
        UseQtTranslation(QString::fromUtf8(c.language));
        QFileDialog dialog(nullptr, QString(), QFileInfo(folder).path());
        // Only the non-native dialog has the proxy and file-system models that this test reads.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        ListFiles(dialog, {u"Tous (*)"_s}, {u"*"_s});
        QAbstractProxyModel* list = dialog.proxyModel();
        auto* files = qobject_cast<QFileSystemModel*>(list->sourceModel());
        ASSERT_TRUE(files);
        const QModelIndex file = files->index(folder);
        QElapsedTimer waited;
        waited.start();
        const QModelIndex sized = files->index(macro);
        // QFileSystemModel fills its rows in the background. The loop pumps events until the
        // folder has a date and the file shows 277 bytes, for at most 5000 ms. After that the
        // checks below simply fail.
        while ((!files->lastModified(file).isValid() || files->size(sized) != 277) && waited.elapsed() < 5000)
            QCoreApplication::processEvents();
        const QModelIndex shown = list->mapFromSource(file);
        // In the proxy, column 1 is the size, column 2 the kind and column 3 the date. For French
        // this gives "Dossier", "277 octets" and the short French date.
        EXPECT_EQ(shown.siblingAtColumn(2).data().toString(), QString::fromUtf8(c.kind));
        EXPECT_EQ(shown.siblingAtColumn(3).data().toString(), QLocale(c.locale).toString(modified, QLocale::ShortFormat));
        EXPECT_EQ(list->mapFromSource(sized).siblingAtColumn(1).data().toString(), QString::fromUtf8(c.size));
    }
}

// PlaceholderKinds lists the conversion letters in order and skips "%%". For example, "%s et %d"
// gives "sd" and "100%%" gives "".
TEST_F(LanguageTest, TranslationsWithOtherPlaceholdersAreRefused) {
    struct Case {
        const char* format;
        const char* kinds;
    } const cases[] = {{"Utilisation CPU %5.2f%%", "f"}, {"%s et %d", "sd"}, {"Total %.0n Ko", "n"}, {"100%%", ""}};
    for (const Case& c : cases) EXPECT_EQ(PlaceholderKinds(QString::fromUtf8(c.format)), QLatin1String(c.kinds));
    EXPECT_FALSE(SetMessageText(u"Form23"_s, u"Lng_Memory"_s, u"Memory %s"_s));
    EXPECT_FALSE(SetMessageText(u"Form19"_s, u"Lng_LastExecution"_s, u"Start %s end %s"_s));
    EXPECT_TRUE(SetMessageText(u"Form23"_s, u"Lng_Memory"_s, u"Memory %d"_s));
    // Width 5 with precision 2 pads 3.5 to " 3.50", and "%%" becomes a single "%".
    EXPECT_EQ(FormatMessageText(u"CPU %5.2f%%"_s, {3.5}), u"CPU  3.50%");
    EXPECT_EQ(FormatMessageText(u"%s-%d"_s, {u"a"_s, 7}), u"a-7");
}

TEST_F(LanguageTest, SavingADescriptionKeepsEverySection) {
    // The Language setting names the file that the description save rewrites, here Test.lng.
    settings().Language = u"Test"_s;
    const QByteArray sections = "[Form2]\r\nButton1=OK\r\n[Form3]\r\nButton1=Fine\r\n";
    WriteBytes(platform::programFile(u"Test.lng"_s),
              "[Menu1]\r\nMacro1=Macro\r\n;;Clavier > Tape de Texte;;\r\nAncienne.\r\n" + sections);
    LoadLanguageFile(u"Test"_s);
    ASSERT_TRUE(select(u"Clavier > Tape de Texte"_s));
    TreeView1Click(*Form1);
    EXPECT_EQ(form->RichEdit2->toPlainText(), u"Ancienne.");
    form->RichEdit2->setPlainText(u"Nouvelle.\nSuite."_s);
    form->findChild<QAction*>(u"Enregistrer2"_s)->trigger();
    // The saved file keeps every section in order and moves the edited block to the end, with its
    // lines joined by CRLF.
    EXPECT_EQ(ReadBytes(platform::programFile(u"Test.lng"_s)),
              "[Menu1]\r\nMacro1=Macro\r\n" + sections + ";;Clavier > Tape de Texte;;\r\nNouvelle.\r\nSuite.\r\n");
    // Shown again after another node: the edited text.
    ASSERT_TRUE(select(u"Souris > Clique"_s));
    TreeView1Click(*Form1);
    ASSERT_TRUE(select(u"Clavier > Tape de Texte"_s));
    TreeView1Click(*Form1);
    EXPECT_EQ(form->RichEdit2->toPlainText(), u"Nouvelle.\nSuite.");
}

// A node chosen with the keys is described as one clicked: its description,
// its path above it, the "Description" tab shown. A link of the path selects
// its node and leaves the description as it is.
TEST_F(LanguageTest, ANodeChosenWithTheKeysOrTheMouseIsDescribed) {
    // Descriptions are kept in memory as file lines. Each ";;path;;" key is followed by its text.
    form->Descriptions.Lines = {u"[Menu1]"_s,        u";;Clavier;;"_s, u"Le clavier."_s,
                                u";;Clavier > Tape de Texte;;"_s, u"Tape un texte."_s,
                                u";;Souris;;"_s,     u"La souris."_s};
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QTreeWidget* tree = form->TreeView1;
    auto keys = [tree](std::initializer_list<Qt::Key> pressed) {
        for (const Qt::Key key : pressed) QTest::keyClick(tree, key);
    };
    auto click = [](QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, {}, at); };
    // Each level of the described path is a QLabel named DescURLStyle in Panel9. linkTexts joins
    // them with " > " so they can be compared with a path.
    auto links = [this] { return form->Panel9->findChildren<QLabel*>(u"DescURLStyle"_s); };
    auto linkTexts = [&] {
        QStringList texts;
        for (const QLabel* link : links()) texts << link->text();
        return texts.join(u" > "_s);
    };
    struct Case {
        const char* what;
        std::function<void()> choose;
        QString node, shown, text;  // the node chosen; the path described and its text
        QWidget* page;
    };
    // The cases run in order and build on each other. Home picks Clavier. Right expands it and
    // Down reaches its child. The third case then clicks the first link, which is the child's
    // parent.
    const Case cases[] = {
        {"the first node, by the keys", [&] { keys({Qt::Key_Home}); }, u"Clavier"_s, u"Clavier"_s,
         u"Le clavier."_s, form->TabSheet3},
        {"its first child, by the keys", [&] { keys({Qt::Key_Right, Qt::Key_Down}); },
         u"Clavier > Tape de Texte"_s, u"Clavier > Tape de Texte"_s, u"Tape un texte."_s, form->TabSheet3},
        {"the link of its parent",
         [&] {
             QLabel* parent = links().value(0);
             // ASSERT_TRUE inside the lambda returns only from the lambda, so the case's checks
             // still run and fail on their own.
             ASSERT_TRUE(parent);
             click(parent, parent->rect().center());
         },
         u"Clavier"_s, u"Clavier > Tape de Texte"_s, u"Tape un texte."_s, form->TabSheet2},
        {"a node, by the mouse",
         [&] {
             QTreeWidgetItem* souris = tree->findItems(u"Souris"_s, Qt::MatchExactly).value(0);
             // The item is scrolled into view first, so its visual rect is inside the viewport
             // that receives the click.
             tree->scrollToItem(souris);
             click(tree->viewport(), tree->visualItemRect(souris).center());
         },
         u"Souris"_s, u"Souris"_s, u"La souris."_s, form->TabSheet3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The page is reset to TabSheet2 before each case, so finding TabSheet3 afterwards proves
        // the choice itself switched tabs.
        form->PageControl1->setCurrentWidget(form->TabSheet2);
        c.choose();
        EXPECT_EQ(GetTreeViewFullText(tree, true), c.node);
        EXPECT_EQ(form->RichEdit2->toPlainText(), c.text);
        EXPECT_EQ(form->Descriptions.ShownKey, c.shown);
        EXPECT_EQ(linkTexts(), c.shown);
        EXPECT_EQ(form->PageControl1->currentWidget(), c.page);
    }
}

// Text typed before any node has no path to be saved under, so the first click must add no block
// to the lines. It only sets ShownKey.
TEST_F(LanguageTest, AFirstClickStoresNoBlockWithoutAPath) {
    form->Descriptions.Lines = {u"[Menu1]"_s};
    form->RichEdit2->setPlainText(u"typed before any node"_s);
    ASSERT_TRUE(select(u"Souris > Clique"_s));
    TreeView1Click(*Form1);
    EXPECT_EQ(form->Descriptions.Lines, QStringList({u"[Menu1]"_s}));
    EXPECT_EQ(form->Descriptions.ShownKey, u"Souris > Clique");
}

TEST_F(LanguageTest, DefineHGivesTheLongestKeysContext) {
    // Define names are "COMMANDE-" followed by the path levels in capitals, joined by "-".
    WriteBytes(platform::programFile(u"define.h"_s),
              "#define COMMANDE-CLAVIER-TAPE-DE-TEXTE 1001\n#define COMMANDE-CLAVIER 1000\n"
              "#define COMMANDE-EXECUTE-EMAIL 1200\n");
    EXPECT_EQ(DefineHelpContext(u"Clavier > Tape de Texte"_s), 1001);
    // "Combinaison de touche" has no define of its own, so the longest matching key,
    // COMMANDE-CLAVIER, gives 1000.
    EXPECT_EQ(DefineHelpContext(u"Clavier > Combinaison de touche"_s), 1000);
    // The accented "Exécute" still matches EXECUTE.
    EXPECT_EQ(DefineHelpContext(u"Exécute > Email"_s), 1200);
    // A path with no matching define gives 0.
    EXPECT_EQ(DefineHelpContext(u"Souris"_s), 0);
}

TEST_F(LanguageTest, DoubleClicksOpenTheirDialogsWithTheirPresets) {
    ASSERT_TRUE(select(u"Exécute > Email"_s));
    TreeView1DblClick(*Form1);
    auto* execute = static_cast<TForm26*>(Window(26));
    ASSERT_TRUE(execute->isVisible());
    // The Email node presets window 26's combo box to "mailto:".
    EXPECT_EQ(execute->ComboBox1->currentText(), u"mailto:");
    execute->close();

    ASSERT_TRUE(select(u"Examine > Différent"_s));
    TreeView1DblClick(*Form1);
    ASSERT_TRUE(Window(11)->isVisible());
    EXPECT_TRUE(Window(11)->findChild<QRadioButton*>(u"RadioButton4"_s)->isChecked());
    Window(11)->close();

    // A function's node presets the dialog on its category and function, by
    // the label the dialog gives the function.
    for (const auto& [node, label] : {std::pair{u"Longueur"_s, u"Longueur"_s}, {u"Caractère/Longueur"_s, u"Caractère(s)/Longueur"_s}}) {
        ASSERT_TRUE(select(u"Fonction > Texte > "_s + node));
        TreeView1DblClick(*Form1);
        ASSERT_TRUE(Form13->isVisible());
        EXPECT_EQ(QStringList({TForm13::ListBoxGetText(Form13->ListBox1), TForm13::ListBoxGetText(Form13->ListBox2)}),
                  QStringList({u"Texte"_s, label}));
        Form13->close();
    }

    // Nodes that open no dialog must leave every registered window hidden.
    for (const QString& path : {u"Clavier"_s, u"Fonction > Date"_s}) {
        ASSERT_TRUE(select(path));
        TreeView1DblClick(*Form1);
        EXPECT_EQ(visibleForms(), QStringList()) << path.toStdString();
    }
    EXPECT_TRUE(messages.shown.isEmpty());
    // This node raises exactly one message, and no earlier double-click in this test raised any.
    ASSERT_TRUE(select(u"Ouvrir une session au démarrage"_s));
    TreeView1DblClick(*Form1);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(u"n'existe pas sur ce système"_s));
}

// ---- Text of another language ----

class OtherLangTest : public LanguageTest {
protected:
    // The linkage file is written raw into the program folder, under Pascal.OtherLangEditor unless
    // another name is given.
    void linkage(const QByteArray& text, const QString& name = u"Pascal.OtherLangEditor"_s) {
        WriteBytes(platform::programFile(name), text);
    }
    // The picker answers with the file of that name, or is cancelled (empty).
    void pick(const QString& name) {
        // onModal runs when the picker is shown modally. Rows show paths, so the row ending with
        // "/name" is chosen. An empty name clicks Button2 (cancel). Any other name clicks Button1,
        // even when no row matched.
        testServices().onModal = [name](QWidget& w) {
            auto* picker = static_cast<TForm37*>(&w);
            w.show();
            for (int i = 0; i < picker->ListBox1->count(); ++i)
                if (picker->ListBox1->item(i)->text().endsWith(u'/' + name)) picker->ListBox1->setCurrentRow(i);
            (name.isEmpty() ? picker->Button2 : picker->Button1)->click();
        };
    }
    // Each import starts from an empty ListView1, so the returned rows come only from this text.
    QStringList imported(const QString& text) {
        const QString file = home.filePath(u"texte.pas"_s);
        WriteBytes(file, platform::toCp1252(text));
        form->ListView1->clear();
        ImportOtherLangText(file, nullptr);
        return rowTexts();
    }
};

TEST_F(OtherLangTest, TheExportWritesTheExampleBytes) {
    // The alias maps the keyword Goto to "goto" in the exported text.
    linkage("[Alias]\r\nGoto=goto\r\n");
    setRows({{u"Goto"_s, u"Debut;"_s}});
    pick(u"Pascal.OtherLangEditor"_s);
    const QString target = home.filePath(u"sortie.pas"_s);
    testServices().onChooseFile = [&](TFileDialog& d) {
        EXPECT_EQ(d.kind(), TFileDialog::Save) << "a new file is named, not an existing one chosen";
        EXPECT_EQ(d.Filter, u"Pascal|*.pas;|Tous|*.*");
        d.FileName = target;
        return true;
    };
    form->findChild<QAction*>(u"ExporterversOtherLangage1"_s)->trigger();
    // The file starts with a LangEditor line and a blank line. Each row becomes
    // "keyword<TAB>params" with ";" turned into a space, followed by a blank line.
    EXPECT_EQ(ReadBytes(target), "LangEditor=Pascal.OtherLangEditor\r\n\r\ngoto\tDebut \r\n\r\n");

    // The clipboard is seeded first, so the check below proves the copy replaced it.
    CplBrd::SetClipboardText(u"avant"_s);
    form->findChild<QAction*>(u"OtherLangEditor1"_s)->trigger();
    // The copy uses the alias but puts the parameters in parentheses.
    EXPECT_EQ(CplBrd::GetClipboardText(), u"goto(Debut)\r\n");

    // A file that cannot be written is said; nothing else happens.
    testServices().onChooseFile = [&](TFileDialog& d) {
        // The folder "absent" does not exist, so the write fails. Exactly one message is the only
        // effect.
        d.FileName = home.filePath(u"absent/sortie.pas"_s);
        return true;
    };
    form->findChild<QAction*>(u"ExporterversOtherLangage1"_s)->trigger();
    EXPECT_EQ(messages.shown.size(), 1);
}

// A cancelled picker chooses no language: the copy then takes the built-in defaults.
TEST_F(OtherLangTest, ACancelledOrClosedPickerChoosesNothing) {
    // No picker choice means no aliases apply, so the copy keeps the built-in keyword "Goto".
    linkage("[Alias]\r\nGoto=goto\r\n");
    setRows({{u"Goto"_s, u"Debut;"_s}});
    CplBrd::SetClipboardText(u"avant"_s);
    pick(QString());
    form->findChild<QAction*>(u"OtherLangEditor1"_s)->trigger();
    EXPECT_EQ(CplBrd::GetClipboardText(), u"Goto(Debut)\r\n");
    pick(u"Pascal.OtherLangEditor"_s);
    // The picker returns the chosen file's path, and closing it returns an empty string.
    EXPECT_TRUE(ListOtherLangEditors().endsWith(u"/Pascal.OtherLangEditor"_s));
    testServices().onModal = [](QWidget& w) { w.close(); };  // the title bar's close button
    EXPECT_EQ(ListOtherLangEditors(), QString());
    // "Valider" without a choice says so and stays open.
    testServices().onModal = [](QWidget& w) {
        auto* picker = static_cast<TForm37*>(&w);
        w.show();
        picker->ListBox1->clearSelection();
        picker->ListBox1->setCurrentRow(-1);
        picker->Button1->click();
        EXPECT_TRUE(w.isVisible());
        w.close();
    };
    // Earlier messages are cleared so that only the picker's own complaint is counted.
    messages.shown.clear();
    EXPECT_EQ(ListOtherLangEditors(), QString());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, u"Veuillez sélectionner un langage.");
}

TEST_F(OtherLangTest, StatementsOfTheExportAndTheCopy) {
    // AffectationOperator replaces "=" with ":=". The alias of "Calcul évolué" is empty.
    linkage(platform::toCp1252(u"[General]\r\nAffectationOperator=:=\r\n[Alias]\r\nCalcul évolué=\r\n"_s));
    const TLinkageFile link = ReadLinkageFile(platform::programFile(u"Pascal.OtherLangEditor"_s), LinkageUse::Export);
    // The trailing ";" is dropped, and a Commentaire becomes "//" plus its text. The -1 is the
    // third field of each row.
    EXPECT_EQ(OtherLangRows(link, {{u"Calcul évolué"_s, u"[X]=[X]+1;"_s, -1}, {u"Commentaire"_s, u"note"_s, -1}}),
              u"[X]:=[X]+1\r\n\r\n//note\r\n");
}

TEST_F(OtherLangTest, TheImportExamplesGiveTheirRows) {
    // Parametre=() makes the parentheses enclose a command's parameters.
    linkage("[General]\r\nParametre=()\r\n");
    const QString head = u"LangEditor=Pascal.OtherLangEditor\r\n\r\n"_s;
    // Operators are split into their own fields. A doubled quote reads as one and the outer quotes
    // go. Blank lines give no row. An unknown line becomes "Unknow" with the line as its text.
    EXPECT_EQ(imported(head + u"Examine(a<>b)\r\nCalcul(a*b-c)\r\n\r\nType('l''été')\r\npause\r\n"_s),
              QStringList({u"Examine|a;<>;b;"_s, u"Calcul|a*b;-;c;"_s, u"Type|l'été"_s, u"Unknow|pause"_s}));
    // The linkage file is found whatever the case of its name.
    EXPECT_EQ(imported(u"langeditor=PASCAL.otherlangeditor\r\nGoto(Fin)\r\n"_s), QStringList({u"Goto|Fin"_s}));
    // ListView2 is cleared so the errors collected below come only from the next two imports.
    form->ListView2->clear();
    // Without a LangEditor line at the top, no rows are read.
    EXPECT_EQ(imported(u"Goto(Fin)\r\n"_s), QStringList());
    EXPECT_EQ(imported(u"LangEditor=Absent.OtherLangEditor\r\nGoto(Fin)\r\n"_s), QStringList());
    QStringList errors;
    for (int i = 0; i < form->ListView2->topLevelItemCount(); ++i) errors << form->ListView2->topLevelItem(i)->text(2);
    EXPECT_TRUE(errors.contains(u"Le paramètre LangEditor doit être spécifier en tête de fichier."_s));
    // The missing linkage file is named in lower case in the error.
    EXPECT_TRUE(errors.contains(u"Le fichier de linkage nommé \"absent.otherlangeditor\" est introuvable."_s));
}

TEST_F(OtherLangTest, AnAssignmentKeepsEveryCharacter) {
    linkage("[General]\r\nParametre=()\r\nAffectationOperator=:=\r\n[Alias]\r\nVide=\r\n");
    // An assignment line reads back as "Calcul évolué" with "=" in place of ":=", and "+10" is
    // kept whole.
    EXPECT_EQ(imported(u"LangEditor=Pascal.OtherLangEditor\r\nVariable([X];0;Numerique)\r\n[X]:=[X]+10\r\n"_s),
              QStringList({u"Variable|[X];0;Numerique;"_s, u"Calcul évolué|[X]=[X]+10"_s}));
}

TEST_F(OtherLangTest, AnExportReadsBackAsTheSameRows) {
    const QVector<QPair<QString, QString>> rows = {{u"Commentaire"_s, u"Début du test"_s},
                                                   {u"Variable"_s, u"[X];0;Numerique;"_s},
                                                   {u"Label"_s, u"Debut"_s},
                                                   {u"Calcul"_s, u"[X];+;1;"_s},
                                                   {u"Goto"_s, u"Debut"_s}};
    // Two passes: one without a Parametre entry and one with parentheses. The rows must come back
    // equal both times.
    for (const QByteArray& brackets : {QByteArray(), QByteArray("[General]\r\nParametre=()\r\n")}) {
        SCOPED_TRACE(brackets.toStdString());
        linkage(brackets + "[Alias]\r\nGoto=aller\r\n");
        setRows(rows);
        // The expected rows are taken before the export, as the list shows them.
        const QStringList expected = rowTexts();
        pick(u"Pascal.OtherLangEditor"_s);
        const QString target = home.filePath(u"aller-retour.pas"_s);
        testServices().onChooseFile = [&](TFileDialog& d) {
            d.FileName = target;
            return true;
        };
        form->findChild<QAction*>(u"ExporterversOtherLangage1"_s)->trigger();
        form->ListView1->clear();
        ImportOtherLangText(target, nullptr);
        EXPECT_EQ(rowTexts(), expected);
    }
}

// ---- Mail ----

class MailTest : public LanguageTest {
protected:
    void SetUp() override {
        LanguageTest::SetUp();
        // The home folder is put first on PATH so the fake xdg-email is found before any real one.
        // TearDown restores the saved value.
        path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(home.path()) + ':' + path);
    }
    void TearDown() override {
        qputenv("PATH", path);
        LanguageTest::TearDown();
    }
    // A mail program that writes its arguments, one a line, and exits with status.
    void fakeMailProgram(int status) {
        const QString program = home.filePath(u"xdg-email"_s);
        // The script writes each argument on its own line into "args" and then exits with the
        // given status.
        WriteBytes(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                               QFile::encodeName(home.filePath(u"args"_s)) + "\"\nexit " + QByteArray::number(status) + "\n");
        // Owner read, write and execute are enough for the shell to run the script.
        QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QStringList arguments() const {
        // Empty lines are skipped, so a trailing newline adds no argument.
        return QString::fromUtf8(ReadBytes(home.filePath(u"args"_s))).split(u'\n', Qt::SkipEmptyParts);
    }
    QByteArray path;
};

TEST_F(MailTest, TheMailProgramReceivesTheMessage) {
    fakeMailProgram(0);
    const QString lng = platform::programFile(u"Français.lng"_s);
    // An empty body is not passed on. The recipient comes last, after the subject and the
    // attachment.
    EXPECT_EQ(SendMailMapi({u"to=auteur@example.org"_s, u"subject=Orvanel"_s, u"body="_s, u"attachment0="_s + lng}), 0);
    EXPECT_EQ(arguments(), QStringList({u"--utf8"_s, u"--subject"_s, u"Orvanel"_s, u"--attach"_s, lng,
                                        u"auteur@example.org"_s}));
    EXPECT_TRUE(messages.shown.isEmpty());
    // With no "to" there is no recipient argument, and attachment1 without attachment0 is not
    // passed.
    EXPECT_EQ(SendMailMapi({u"subject=Orvanel"_s, u"attachment1=/tmp/x"_s}), 0);
    EXPECT_EQ(arguments(), QStringList({u"--utf8"_s, u"--subject"_s, u"Orvanel"_s}));
}

TEST_F(MailTest, AFailingMailProgramIsAFailure) {
    fakeMailProgram(3);
    // A nonzero exit status from the mail program makes SendMailMapi return nonzero and show
    // exactly one message.
    EXPECT_NE(SendMailMapi({u"to=auteur@example.org"_s}), 0);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, u"Error while trying to send email");
}

}  // namespace
