// Command plug-ins, loaded for real, each in its host program: the test probe
// "Sonde" (tests/plugins) and its faulty builds, and the sample plug-in
// "Exemple". Messages sent here go to the main window's handler as the
// host passes a plug-in's on.
#include "core/CommandIcons.h"
#include "core/CommandNames.h"
#include "core/MacroFileRecord.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "core/Variables.h"
#include "editors/PluginPalette.h"
#include "engine/Runner.h"
#include "platform/WindowMessages.h"
#include "plugins/OrvanelPlugin.h"
#include "tests/support/TestServices.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/RunFixture.h"
#include "tools/Unit19.h"
#include "ui/CrashWindow.h"
#include "ui/History.h"
#include "ui/Unit1.h"
#include "ui/Unit34.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

namespace {

// Runs plug-in tests over the RunFixture main window. Each plug-in runs in a host reached through
// its TPluginHost. Helpers call the probe's own functions, read its log and send window messages
// as a plug-in would.
class PluginTest : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        settings().GeneralActive = true;  // the run pumps messages between rows
        settings().GeneralTime = QStringLiteral("5");
    }
    // Clears the probe's environment settings and any deadlines a test shortened. The weak
    // pointers to the hosts are taken before the window's teardown, which frees the entries, and
    // every host must be gone after it.
    void TearDown() override {
        qunsetenv("SONDE_NOM");
        qunsetenv("SONDE_RUBRIQUE");
        qunsetenv("SONDE_IMAGE");
        PluginDeadlines() = TPluginDeadlines();
        QVector<std::weak_ptr<TPluginHost>> hosts;
        for (const TDynamiqueOrder& e : plugins().Orders) hosts << e.F.Host;
        RunFixture::TearDown();
        for (const std::weak_ptr<TPluginHost>& host : hosts)
            EXPECT_TRUE(host.expired()) << "the main window's end frees the plug-ins";
    }
    // The plug-ins of the window's runner.
    TPlugins& plugins() const { return runner().Plugins(); }

    // Loads the probe; its log starts empty, NewOrdre and ChangeOrdre give `next`.
    int loadSonde(const QString& next = "a;b;", bool cancel = false) {
        // Load returns the entry's index, or -1 when loading fails. Only a probe that loaded is
        // reset.
        const int i = plugins().Load(SONDE_PLUGIN);
        if (i > 0) reset(i, next, cancel);
        return i;
    }
    // A function of the probe's own, in its host.
    QString probe(int i, const char* function, const QString& text = QString(), int value = 0) {
        // Calls the named function in the probe's host with one text and one number, and returns
        // the first text of the reply.
        const TPluginHost::Reply r = plugins().Orders[i].F.Host->call(function, {text.toStdString()}, {value});
        return QString::fromStdString(r.message.text(0));
    }
    // SondeReset empties the log and sets what NewOrdre and ChangeOrdre will return and whether
    // they cancel. The cancel flag travels as the number 0 or 1.
    void reset(int i, const QString& next = "a;b;", bool cancel = false) { probe(i, "SondeReset", next, cancel); }
    QStringList log(int i) {
        // The log holds one line per event. Empty lines, such as the one after the final newline,
        // are dropped.
        QStringList lines = probe(i, "SondeLog").split(u'\n');
        lines.removeAll(QString());
        return lines;
    }
    // What the probe says, as the probe itself would say it.
    qintptr send(unsigned message, quintptr wParam, qintptr lParam) {
        // The tests read the probe's log right after this call, so they rely on the handler having
        // run by the time it returns.
        return platform::SendMessage(form->winId(), message, wParam, lParam);
    }
    // A query carries the plug-in's module as wParam, so the answer goes to that plug-in, and the
    // query code as lParam.
    qintptr query(int i, qintptr code) { return send(ORVANEL_QUERY, plugins().Orders[i].Module, code); }
    QString lastAnswer(int i) {
        const QStringList l = log(i);
        // The probe logs each answer it receives; the last line is the latest, or empty when there
        // is none.
        return l.isEmpty() ? QString() : l.last();
    }
    QString reportText() const { return reportDocument().toPlainText(); }
    QColor reportColour(const QString& line) const {
        // Takes the colour of the first report line whose text is exactly `line`, read from its
        // first fragment. It gives an invalid QColor when no line matches.
        for (QTextBlock b = reportDocument().begin(); b.isValid(); b = b.next())
            if (b.text() == line) return b.begin().fragment().charFormat().foreground().color();
        return QColor();
    }
    QStringList shownTexts() const {
        QStringList texts;
        for (const MessageRequest& r : messages.shown) texts << r.text;
        return texts;
    }
    // Null when the entry has no button or the button is not a QToolButton.
    QToolButton* button(int i) const { return qobject_cast<QToolButton*>(plugins().Orders[i].Button); }
};

TEST_F(PluginTest, ButtonsGoOnTheirCategoryTabAfterTheBuiltInOnes) {
    struct Case {
        const char* rubrique;
        int place;  // built-in buttons of the page come first
    };
    // Counts the built-in commands placed on a palette page.
    auto builtIn = [](PalettePage page) { return int(std::ranges::count(kCommands, page, &CommandInfo::page)); };
    // Standard and Supplément are built-in tabs, so the probe's button comes after their built-in
    // buttons. 'Mes outils' is a new tab: the first probe takes place 0 there and the second takes
    // place 1.
    const Case cases[] = {{"Standard", builtIn(PalettePage::Standard)},
                          {"Supplément", builtIn(PalettePage::Supplement)},
                          {"Mes outils", 0},
                          {"Mes outils", 1}};
    const QRect first = form->PaletteButton(1)->geometry();
    // The expected geometry is the first palette button's, shifted by place times the gap between
    // the first two buttons.
    const int step = form->PaletteButton(2)->x() - first.x();
    for (const Case& c : cases) {
        qputenv("SONDE_RUBRIQUE", c.rubrique);
        const int i = loadSonde();
        ASSERT_GT(i, 0) << shownTexts().join('\n').toStdString();
        QToolButton* b = button(i);
        ASSERT_TRUE(b);
        const int tab = form->PageControl2->indexOf(b->parentWidget());
        EXPECT_EQ(form->PageControl2->tabText(tab), QString::fromUtf8(c.rubrique));
        EXPECT_EQ(b->geometry(), QRect(first.x() + c.place * step, first.y(), first.width(), first.height()))
            << c.rubrique;
        EXPECT_EQ(b->toolTip(), "Sonde des tests");
        // Tag holds the entry index, which links the button back to its plug-in.
        EXPECT_EQ(b->property("Tag").toInt(), i);
    }
    EXPECT_EQ(form->PageControl2->count(), 3);  // one new tab, shared
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(PluginTest, FailedLoadsSayWhyAndAddNoCommand) {
    // A file named .so that holds plain text, so it fails to load as a library.
    QFile text(home.filePath("texte.so"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("pas une bibliothèque");
    text.close();
    struct Case {
        QString path, name;
        QStringList shown;  // the messages, each at its start
    };
    // The failures: a missing file, a file that is no library, missing required functions (one
    // message for each), a reserved or over-long command name set through SONDE_NOM, and a build
    // for another plug-in version.
    const Case cases[] = {
        {"absent.so", "", {home.filePath("Plugins/absent.so") + " not found."}},
        {text.fileName(), "", {"Le dll séléctionné n'est pas une nouvelle commande valide. (" + text.fileName() + ")\n"}},
        {SONDE_INCOMPLETE_PLUGIN, "", {"GetInfoFromOrvanel no found.", "ExecuteOrder no found."}},
        {SONDE_PLUGIN, "Goto", {"Le plug-in " + QString(SONDE_PLUGIN) + " donne un nom de commande inutilisable (« Goto »)"}},
        {SONDE_PLUGIN, "UnNomDePlusDeVingtCar", {"Le plug-in " + QString(SONDE_PLUGIN) + " donne un nom"}},
        {SONDE_VERSION_PLUGIN, "", {"Le plug-in " + QString(SONDE_VERSION_PLUGIN) +
                                    " a été construit pour une autre version des plug-ins (version 3, Orvanel attend "
                                    "la version 2) : il n'est pas chargé."}},
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        qputenv("SONDE_NOM", c.name.toUtf8());
        const qsizetype entries = plugins().Orders.size();
        EXPECT_EQ(plugins().Load(c.path), -1) << c.path.toStdString();
        ASSERT_EQ(messages.shown.size(), c.shown.size()) << shownTexts().join('\n').toStdString();
        for (qsizetype k = 0; k < c.shown.size(); ++k)
            EXPECT_TRUE(messages.shown[k].text.startsWith(c.shown[k])) << messages.shown[k].text.toStdString();
        EXPECT_EQ(plugins().Orders.size(), entries + 1);  // an entry for every load
        EXPECT_TRUE(plugins().Orders.last().Name.isEmpty());
        EXPECT_FALSE(plugins().Orders.last().Button);
    }
    // No failed load adds a palette tab.
    EXPECT_EQ(form->PageControl2->count(), 2);
}

TEST_F(PluginTest, LibraryIsLookedForBesideTheProgramThenInPlugins) {
    ASSERT_TRUE(QDir(home.path()).mkdir("Plugins"));
    ASSERT_TRUE(QFile::copy(SONDE_PLUGIN, home.filePath("Plugins/Sonde.so")));
    // A path in another folder is reduced to its file name. That name is looked for beside the
    // program first, then in its Plugins folder: Copie.so, which exists in both, resolves beside
    // the program.
    EXPECT_GT(plugins().Load("/ailleurs/Sonde.so"), 0);
    EXPECT_EQ(plugins().Orders.last().LibraryPath, home.filePath("Plugins/Sonde.so"));
    ASSERT_TRUE(QFile::copy(SONDE_PLUGIN, home.filePath("Plugins/Copie.so")));
    ASSERT_TRUE(QFile::copy(SONDE_PLUGIN, home.filePath("Copie.so")));
    EXPECT_GT(plugins().Load("/ailleurs/Copie.so"), 0);
    EXPECT_EQ(plugins().Orders.last().LibraryPath, home.filePath("Copie.so"));
}

// Nothing is loaded from the current folder, where anybody may plant a
// library: a bare name is looked for in the program folders, a relative path
// from the program folder, an absolute path is taken as written.
TEST_F(PluginTest, NamesAndRelativePathsResolveOnlyInTheProgramFolders) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(elsewhere.path()).mkdir("Plugins"));
    // Copies of the probe are planted in the current folder, both bare and under Plugins; none of
    // them may be loaded.
    for (const char* planted : {"Exemple.so", "Plugins/Exemple.so"})
        ASSERT_TRUE(QFile::copy(SONDE_PLUGIN, elsewhere.filePath(planted)));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    // Bare names and './' names end their search at Plugins/ in the program folder. Names with a
    // Plugins/ part end it at the bare name there.
    const std::pair<const char*, const char*> refused[] = {  // the name, the last place tried
        {"Exemple.so", "Plugins/Exemple.so"},
        {"./Exemple.so", "Plugins/Exemple.so"},
        {"Plugins/Exemple.so", "Exemple.so"},
        {"./Plugins/Exemple.so", "Exemple.so"}};
    for (const auto& [path, tried] : refused) {
        messages.shown.clear();
        EXPECT_EQ(plugins().Load(path), -1) << path;
        // A refused load records no library path.
        EXPECT_TRUE(plugins().Orders.last().LibraryPath.isEmpty()) << path;
        EXPECT_EQ(shownTexts(), QStringList({home.filePath(tried) + " not found."})) << path;
    }
    // An absolute path is taken as written, even outside the program folders.
    EXPECT_GT(plugins().Load(elsewhere.filePath("Plugins/Exemple.so")), 0);
    EXPECT_EQ(plugins().Orders.last().LibraryPath, elsewhere.filePath("Plugins/Exemple.so"));
    ASSERT_TRUE(QDir(home.path()).mkdir("Plugins"));
    ASSERT_TRUE(QFile::copy(SONDE_PLUGIN, home.filePath("Plugins/Exemple.so")));
    // Once the library is in the program's Plugins folder, both the bare name and the './Plugins'
    // path resolve there.
    for (const char* path : {"Exemple.so", "./Plugins/Exemple.so"}) {
        EXPECT_GT(plugins().Load(path), 0) << path;
        EXPECT_EQ(plugins().Orders.last().LibraryPath, home.filePath("Plugins/Exemple.so")) << path;
    }
    QDir::setCurrent(before);
}

TEST_F(PluginTest, SampleSetsAVariableAndTheRunGoesOn) {
    // The first plug-in loaded gets index 1; entry 0 holds no plug-in.
    ASSERT_EQ(plugins().Load(EXEMPLE_PLUGIN), 1);
    form->CheckBox3->setChecked(true);  // report on
    setRows({{"Variable", "A;x;Alpha;"},
             {"Variable", "S;source;Alpha;"},
             {"Exemple", "A;Bonjour;"},
             {"Exemple", "B;S;"},  // a value naming a variable
             {"Variable", "C;1;Numerique;"}});
    // The sample's first row shows the plug-in's icon.
    EXPECT_EQ(form->ListView1->icon(2), plugins().Orders[1].ImageIndex);
    run();
    EXPECT_EQ(var("A"), "Bonjour");
    // B's value names the variable S, so B gets S's value, 'source'.
    EXPECT_EQ(var("B"), "source");
    EXPECT_EQ(var("C"), "1");
    // [ERROR] holds the sample's last note, from its second row.
    EXPECT_EQ(var("[ERROR]"), "Exemple : B = source");
    EXPECT_TRUE(reportText().contains("Exemple : A = Bonjour\n"));
    // Notes appear in the report in dark green.
    EXPECT_EQ(reportColour("Exemple : A = Bonjour"), QColor(0, 0x80, 0));
    // A note is not an error: the run ends without error and no box is shown.
    EXPECT_FALSE(RunState().RunEndedInError);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(PluginTest, QueriesAreAnsweredToTheirPlugin) {
    const int i = loadSonde();
    ASSERT_GT(i, 0);
    setRows({{"Variable", "V1;1;Numerique;"}, {"Variable", "V2;x;Alpha;"}, {"Objet", "Fenetre;a;b;"}, {"Sonde", "p1;p2;"}});
    // The window handle and the module appear in the answers as decimal numbers.
    const QString handle = QString::number(form->winId());
    const QString module = QString::number(plugins().Orders[i].Module);
    // Each answer reads 'name|text|number|flag', with a flag of 0 when the query has nothing to
    // give: an unknown code, an index past the list, or no row being edited. Codes 1000 and 2000
    // both give the variable count. 1000+n gives the n-th variable's name and 2000+n its type,
    // counting from 1. 3000 and 3000+n do the same for objects.
    const struct {
        qintptr code;
        QString answer;
    } cases[] = {
        {1, "Macro filename||0|1"},  // an unsaved macro
        {2, "Filename plugin|Sonde|0|1"},
        {3, "Filename config|" + form->GetConfigFileName() + "|0|1"},
        {4, "Char of separation|;|0|1"},
        {5, "Count Order||4|1"},
        {6, "Handle BackGround||0|0"},
        {9, "OrvanelHandle||" + handle + "|1"},
        {10, "LibraryHandle||" + module + "|1"},
        {11, "Array param||0|0"},  // idle, no row being edited
        {31, "ContextOfExecute||0|1"},
        {1000, "Variable count||2|1"},
        {2000, "Variable count||2|1"},
        {1002, "Variable name|V2|0|1"},
        {1003, "Variable name||0|0"},
        {2001, "Variable type|Numerique|0|1"},
        {2003, "Variable type|Unknow|0|0"},
        {3000, "Objet count||1|1"},
        {3001, "Objet name|Fenetre|0|1"},
        {3002, "Objet name||0|0"},
        {999, "||0|0"},
    };
    for (const auto& c : cases) {
        query(i, c.code);
        EXPECT_EQ(lastAnswer(i), "answer " + c.answer) << c.code;
    }
    // The row a dialog edits.
    TForm1::Select_unique(form->ListView1, 3);
    RowEditing().modifying = true;
    query(i, 12);
    EXPECT_EQ(lastAnswer(i), "answer Array param|p2|0|1");
    RowEditing().modifying = false;
    // Nobody answers a module no plug-in has; the placeholder stays empty.
    reset(i);
    // 987654 is no loaded plug-in's module, so neither message reaches the probe.
    send(ORVANEL_QUERY, 987654, 2);
    send(ORVANEL_GETVAR, 987654, qintptr("V1"));
    EXPECT_TRUE(log(i).isEmpty());
    EXPECT_EQ(plugins().Orders[0].Module, 0u);
}

TEST_F(PluginTest, MessagesReadAndChangeTheMacro) {
    const int i = loadSonde();
    ASSERT_GT(i, 0);
    setRows({{"Variable", "V1;7;Numerique;"}, {"Label", "ici"}});
    const quintptr module = plugins().Orders[i].Module;
    // V1 is stored first so that GETVAR has a value to read back.
    form->WriteVariable("VAR", "V1", "7");
    send(ORVANEL_GETVAR, module, qintptr("V1"));
    EXPECT_EQ(lastAnswer(i), "answer GET_VAR_VALUE|7|0|1");
    // SETVAR takes the variable's name in wParam and its value in lParam, both as text pointers,
    // and needs no module.
    send(ORVANEL_SETVAR, quintptr("W"), qintptr("écrit"));
    EXPECT_EQ(var("W"), "écrit");
    // SUBMACRO asks for a row by number, counting from 1, and is answered 'keyword|params|flag'.
    // Row 3 is past the two rows, so its flag is 0.
    send(ORVANEL_SUBMACRO, module, 2);
    EXPECT_EQ(lastAnswer(i), "row Label|ici|1");
    send(ORVANEL_SUBMACRO, module, 3);
    EXPECT_EQ(lastAnswer(i), "row ||0");
    // POSORDER with 0 asks for the current position, which is 1 while idle at the first row.
    send(ORVANEL_POSORDER, module, 0);
    EXPECT_EQ(lastAnswer(i), "answer Pos Order||1|1");
    send(ORVANEL_POSORDER, module, 9);  // past the last row: nothing moves
    EXPECT_EQ(RunState().CurrentOrderIndex, 0);
    // ERROR carries a number in wParam and a text pointer in lParam; the text goes to [ERROR] and
    // to the report as a note.
    send(ORVANEL_ERROR, 5, qintptr("une note"));
    EXPECT_EQ(var("[ERROR]"), "une note");
    EXPECT_EQ(reportColour("une note"), QColor(0, 0x80, 0));
    send(ORVANEL_ERROR, 5, 0);  // no text: nothing
    // ADDCOMMAND appends a row for the plug-in with the given parameters, and the row shows the
    // plug-in's icon.
    send(ORVANEL_ADDCOMMAND, module, qintptr("ajout;"));
    EXPECT_EQ(rowTexts().last(), "Sonde|ajout;");
    EXPECT_EQ(form->ListView1->icon(2), plugins().Orders[i].ImageIndex);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(PluginTest, OtherProgramsCannotPassTexts) {
    const int i = loadSonde();
    ASSERT_GT(i, 0);
    const platform::HWND window = form->winId();
    const QByteArray name = "W", value = "v";
    // Messages posted from outside the process arrive without their texts. SETVAR and the query
    // are ignored, so W stays unset ('?') and the probe logs nothing.
    platform::PostRemoteMessage(window, ORVANEL_SETVAR, quintptr(name.constData()), qintptr(value.constData()));
    platform::PostRemoteMessage(window, ORVANEL_QUERY, plugins().Orders[i].Module, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(var("W"), "?");
    EXPECT_TRUE(log(i).isEmpty());
    // A stop is a number: it comes through, here during a long pause.
    setRows({{"Pause", "00:00:05"}, {"Variable", "A;1;Numerique;"}});
    // A stop posted 100 ms into a five-second pause must end the run within 3 s, before A is set.
    QTimer::singleShot(100, [window] { platform::PostRemoteMessage(window, ORVANEL_STOP, 0, 0); });
    QElapsedTimer took;
    took.start();
    run();
    EXPECT_LT(took.elapsed(), 3000);
    EXPECT_EQ(var("A"), "?");
}

// One run through rows that the probe drives; sondeRuns is how many times the probe's ExecuteOrder
// is expected to run.
struct RunCase {
    const char* name;
    QVector<QPair<QString, QString>> rows;
    QStringList set, unset;  // variables the run wrote, and those it did not reach
    int sondeRuns = 1;
    QString message;  // the start of a box shown; none when empty
};

TEST_F(PluginTest, RowsSendMessagesWhileTheyRun) {
    // The probe reads its row text as a command. A position n makes the run go on after row n,
    // counting from 1: 2 skips A, while 4, the last row, ends the run. 'labelonce' jumps back to
    // the first row only once, so the probe runs twice. A missing label and a thrown exception
    // each show a box and stop the run. 'error' only leaves a note.
    const RunCase cases[] = {
        {"the position: the run goes on after that row",
         {{"Sonde", "send 2261 2"}, {"Variable", "A;1;Numerique;"}, {"Variable", "B;1;Numerique;"}, {"Variable", "C;1;Numerique;"}},
         {"B", "C"}, {"A"}},
        {"the position of the last row: the run ends",
         {{"Sonde", "send 2261 4"}, {"Variable", "A;1;Numerique;"}, {"Variable", "B;1;Numerique;"}, {"Variable", "C;1;Numerique;"}},
         {}, {"A", "B", "C"}},
        {"its own position sent back: the run goes on with the next row",
         {{"Variable", "A;1;Numerique;"}, {"Sonde", "echo"}, {"Variable", "B;1;Numerique;"}}, {"A", "B"}, {}},
        {"run from a label",
         {{"Sonde", "label fin"}, {"Variable", "A;1;Numerique;"}, {"Pause", "00:00:01"}, {"Label", "fin"}, {"Variable", "B;1;Numerique;"}},
         {"B"}, {"A"}},
        {"a label on the first row",
         {{"Label", "debut"}, {"Sonde", "labelonce debut"}, {"Variable", "A;1;Numerique;"}}, {"A"}, {}, 2},
        {"a label no row has",
         {{"Sonde", "label nulle"}, {"Variable", "A;1;Numerique;"}}, {}, {"A"}, 1, "Label nulle introuvable"},
        {"an exception", {{"Sonde", "throw en panne"}, {"Variable", "A;1;Numerique;"}}, {}, {"A"}, 1, "en panne"},
        {"a note", {{"Sonde", "error 7 tout va bien"}, {"Variable", "A;1;Numerique;"}}, {"A"}, {}},
        {"a posted value, its texts gone with the call", {{"Sonde", "post A 1"}, {"Pause", "1;MilliSec;"}}, {"A"}, {}},
        {"a stop", {{"Sonde", "stop"}, {"Variable", "A;1;Numerique;"}}, {}, {"A"}},
        {"a stop, then the row ends at its pace", {{"Sonde", "stop 600"}, {"Variable", "A;1;Numerique;"}}, {}, {"A"}},
    };
    const int i = loadSonde();
    ASSERT_GT(i, 0);
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no variables, no boxes and an empty probe log.
        Variables().Clear();
        messages.shown.clear();
        reset(i);
        setRows(c.rows);
        run();
        for (const QString& v : c.set) EXPECT_EQ(var(v), "1") << v.toStdString();
        for (const QString& v : c.unset) EXPECT_EQ(var(v), "?") << v.toStdString();
        EXPECT_EQ(log(i).filter("ExecuteOrder").size(), c.sondeRuns);
        EXPECT_EQ(log(i).last(), "StopOrder");  // the end of every run
        if (c.message.isEmpty())
            EXPECT_TRUE(messages.shown.isEmpty()) << shownTexts().join('\n').toStdString();
        else
            EXPECT_TRUE(!messages.shown.isEmpty() && messages.shown[0].text.startsWith(c.message))
                << shownTexts().join('\n').toStdString();
    }
}

// Inside a sub-macro the plug-in places the sub-macro's own rows; its caller
// goes on with the row after the "Execute".
TEST_F(PluginTest, RowsPlaceTheRunInsideASubMacro) {
    struct Case {
        const char* name;
        QVector<QPair<QString, QString>> sub;
        QStringList set, unset;
        QString answer;  // the plug-in's last answer; none when empty
    };
    // The probe runs inside the sub-macro written to sous.mcr, and positions count that file's own
    // rows. 'echo' and a position of 0 both answer 2, the probe's row there. A position past the
    // sub-macro's last row moves nothing, and landing before 'Quitter' ends the sub-macro.
    const Case cases[] = {
        {"the position: the sub-macro goes on after that row",
         {{"Sonde", "send 2261 2"}, {"Variable", "A;1;Numerique;"}, {"Variable", "B;1;Numerique;"}, {"Variable", "C;1;Numerique;"}},
         {"B", "C", "SUITE"}, {"A"}},
        {"its own position sent back: the sub-macro goes on with the next row",
         {{"Variable", "A;1;Numerique;"}, {"Sonde", "echo"}, {"Variable", "B;1;Numerique;"}}, {"A", "B", "SUITE"}, {},
         "answer Pos Order||2|1"},
        {"run from a label of the sub-macro, the position posted",
         {{"Sonde", "label fin"}, {"Variable", "P;10;Numerique;"}, {"Pause", "P;MilliSec;"}, {"Variable", "A;1;Numerique;"},
          {"Label", "fin"}, {"Variable", "B;1;Numerique;"}},
         {"B", "SUITE"}, {"A"}},
        {"onto the row before a \"Quitter\" row: the sub-macro ends there",
         {{"Sonde", "send 2261 2"}, {"Variable", "A;1;Numerique;"}, {"Quitter", ""}, {"Variable", "B;1;Numerique;"}},
         {"SUITE"}, {"A", "B"}},
        {"past the sub-macro's last row: nothing moves",
         {{"Sonde", "send 2261 3"}, {"Variable", "A;1;Numerique;"}}, {"A", "SUITE"}, {}},
        {"the position asked is the sub-macro's row",
         {{"Variable", "A;1;Numerique;"}, {"Sonde", "send 2261 0"}}, {"A", "SUITE"}, {}, "answer Pos Order||2|1"},
    };
    const int i = loadSonde();
    ASSERT_GT(i, 0);
    const QString sub = QDir(home.path()).filePath("sous.mcr");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(sub);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each row is written to the file as a macro-file record built from its keyword and
        // parameters.
        for (const auto& [keyword, params] : c.sub) file.write(TMacroFileRecord{keyword, params}.toBytes());
        file.close();
        Variables().Clear();
        reset(i);
        // The main macro runs the sub-macro and then sets SUITE, so SUITE shows that the caller
        // went on.
        setRows({{"Execute", sub + ";"}, {"Variable", "SUITE;1;Numerique;"}});
        run();
        for (const QString& v : c.set) EXPECT_EQ(var(v), "1") << v.toStdString();
        for (const QString& v : c.unset) EXPECT_EQ(var(v), "?") << v.toStdString();
        EXPECT_EQ(log(i).filter("ExecuteOrder").size(), 1);
        if (!c.answer.isEmpty()) EXPECT_EQ(log(i).filter("answer").last(), c.answer);
        EXPECT_TRUE(messages.shown.isEmpty()) << shownTexts().join('\n').toStdString();
        // Every case ends back at the top level, whatever the probe did inside.
        EXPECT_EQ(RunState().SubMacroLevel, 0);
    }
}

TEST_F(PluginTest, QueryThirtyFiveStartsARunAtTheLabelWhenIdle) {
    const int i = loadSonde();
    ASSERT_GT(i, 0);
    setRows({{"Variable", "A;1;Numerique;"}, {"Label", "milieu"}, {"Variable", "B;1;Numerique;"}});
    // Query 35 takes the label as an atom in wParam. When idle, it runs the macro from that label,
    // so A is skipped, B is set and the run is over afterwards.
    send(ORVANEL_QUERY, platform::desktop().GlobalAddAtom("milieu"), 35);
    EXPECT_EQ(var("A"), "?");
    EXPECT_EQ(var("B"), "1");
    EXPECT_EQ(RunState().ExecState, 0);
}

TEST_F(PluginTest, PaletteButtonAddsARowUnlessThePluginCancels) {
    const int i = loadSonde("x;y;");
    ASSERT_GT(i, 0);
    // Each added row also adds an entry to ListView4, so its count must grow.
    const int history = form->ListView4->count();
    button(i)->click();
    EXPECT_EQ(rowTexts(), QStringList{"Sonde|x;y;"});
    EXPECT_EQ(form->ListView1->icon(0), plugins().Orders[i].ImageIndex);
    EXPECT_GT(form->ListView4->count(), history);
    // With cancel set, NewOrdre is still called but no row is added; the log shows only that call
    // and the button stays usable.
    reset(i, "z;", true);
    button(i)->click();
    EXPECT_EQ(rowTexts(), QStringList{"Sonde|x;y;"});
    EXPECT_EQ(log(i), QStringList{"NewOrdre"});
    EXPECT_TRUE(button(i)->isEnabled());
}

TEST_F(PluginTest, EditingARowGoesThroughChangeOrdre) {
    const int i = loadSonde("nouveau;");
    ASSERT_GT(i, 0);
    setRows({{"Sonde", "ancien;"}});
    TForm1::Select_unique(form->ListView1, 0);
    const int history = form->ListView4->count();
    // Editer1Click passes the row's parameters to ChangeOrdre and stores what it returns. A cancel
    // leaves the row as it was, and the editing flag is cleared either way.
    form->Editer1Click();
    EXPECT_EQ(log(i), QStringList{"ChangeOrdre ancien;"});
    EXPECT_EQ(rowTexts(), QStringList{"Sonde|nouveau;"});
    EXPECT_GT(form->ListView4->count(), history);
    EXPECT_FALSE(RowEditing().modifying);
    reset(i, "autre;", true);
    form->Editer1Click();
    EXPECT_EQ(rowTexts(), QStringList{"Sonde|nouveau;"});
    EXPECT_FALSE(RowEditing().modifying);
    EXPECT_TRUE(button(i)->isEnabled());
}

TEST_F(PluginTest, TheCheckerAsksTheLibrary) {
    ASSERT_GT(loadSonde(), 0);
    const struct {
        QString params;
        bool ok;
        QString message;
    } cases[] = {{"bon;", true, ""}, {"faux;", false, ""}, {"msg;", true, "message de la sonde"}};
    for (const auto& c : cases) {
        const PluginCheck check = Services().CheckPluginRow("Sonde", c.params);
        EXPECT_TRUE(check.hasCheck);
        EXPECT_EQ(check.ok, c.ok) << c.params.toStdString();
        EXPECT_EQ(check.message, c.message);
    }
    EXPECT_TRUE(Services().PluginKnown("Sonde"));
    // Command names are matched case-sensitively.
    EXPECT_FALSE(Services().PluginKnown("sonde"));
    setRows({{"Sonde", "bon;"}, {"Sonde", "faux;"}});
    // One failing row makes ControlAll fail.
    EXPECT_FALSE(form->ControlAll(form->ListView1));
}

// Its picture comes from its host; its editing window opens there: the
// desktop tests fill it.
TEST_F(PluginTest, SampleHasItsPictureAndChecksItsRows) {
    ASSERT_EQ(plugins().Load(EXEMPLE_PLUGIN), 1);
    const QImage picture = CommandIcons::icon(plugins().Orders[1].ImageIndex).pixmap(16, 16).toImage();
    // A pixel of the sample's 16x16 icon shows that the picture came from its host.
    EXPECT_EQ(picture.pixelColor(8, 1), QColor(0x2E, 0x6D, 0xB4));
    EXPECT_TRUE(messages.shown.isEmpty()) << shownTexts().join('\n').toStdString();
    // The sample refuses an empty first field and an empty value, and gives its message for the
    // empty value.
    EXPECT_FALSE(Services().CheckPluginRow("Exemple", ";Paul;").ok);
    EXPECT_EQ(Services().CheckPluginRow("Exemple", "A;;").message, "Exemple : la valeur est vide.");
    EXPECT_TRUE(Services().CheckPluginRow("Exemple", "A;Paul;").ok);
}

// A row whose plug-in crashes or stops answering is a run-time error naming
// it; this program lives on, and the plug-in's next call starts it again.
TEST_F(PluginTest, APluginThatFaultsIsARunTimeErrorNamingIt) {
    const struct {
        const char* verb;
        QString message;
        int deadlineMs;  // a crashing host under the sanitizers takes seconds to write its report
    } cases[] = {
        // How it ended follows: "signal 11", or the sanitizers' exit code.
        {"crash", "Le plug-in « Sonde » s'est arrêté brutalement (ExecuteOrder, ", 30000},
        {"hang", "Le plug-in « Sonde » ne répond plus (ExecuteOrder) : il a été arrêté", 500},
    };
    const int i = loadSonde();
    ASSERT_GT(i, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verb);
        // Only the run deadline changes between cases: a hang is cut after 500 ms, and a crash is
        // given 30 s to end.
        PluginDeadlines().runMs = c.deadlineMs;
        Variables().Clear();
        messages.shown.clear();
        setRows({{"Sonde", c.verb}, {"Variable", "A;1;Numerique;"}});
        run();
        ASSERT_FALSE(messages.shown.isEmpty());
        EXPECT_TRUE(messages.shown[0].text.startsWith(c.message)) << shownTexts().join('\n').toStdString();
        // The faulting row stops the run before A.
        EXPECT_EQ(var("A"), "?");
        // Started again: its handles given again, its rows run and its messages heard.
        messages.shown.clear();
        // reset is the first call after the fault, so it starts the host again. The next run must
        // then reach ExecuteOrder once and pass on its note.
        reset(i);
        setRows({{"Sonde", "error 7 de nouveau"}, {"Variable", "A;1;Numerique;"}});
        run();
        EXPECT_EQ(var("[ERROR]"), "de nouveau");
        EXPECT_EQ(var("A"), "1");
        EXPECT_EQ(log(i).filter("ExecuteOrder").size(), 1);
        EXPECT_TRUE(messages.shown.isEmpty()) << shownTexts().join('\n').toStdString();
    }
}

// Outside a run, a fault is said in a message box and the call gives nothing.
TEST_F(PluginTest, AFaultOutsideARunIsSaidAndTheEditorGoesOn) {
    ASSERT_GT(loadSonde(), 0);
    EXPECT_FALSE(Services().CheckPluginRow("Sonde", "plante;").ok);
    ASSERT_EQ(messages.shown.size(), 1);
    // Debug names the call during which the fault happened.
    EXPECT_TRUE(messages.shown[0].text.startsWith("Le plug-in « Sonde » s'est arrêté brutalement (Debug, "));
    EXPECT_TRUE(messages.shown[0].text.endsWith(") : il sera relancé à son prochain appel.")) << shownTexts()[0].toStdString();
    // The next check starts the host again and passes.
    EXPECT_TRUE(Services().CheckPluginRow("Sonde", "bon;").ok);
}

TEST_F(PluginTest, StopEndsTheWaitForARowThatHangs) {
    const int i = loadSonde();
    ASSERT_GT(i, 0);
    setRows({{"Sonde", "hang"}, {"Variable", "A;1;Numerique;"}});
    // Stop is pressed 200 ms into the hanging row, and the run must end within 2 s.
    QTimer::singleShot(200, form, [this] { form->Stop1Click(); });
    QElapsedTimer took;
    took.start();
    run();
    EXPECT_LT(took.elapsed(), 2000);
    EXPECT_EQ(var("A"), "?");
    EXPECT_TRUE(messages.shown.isEmpty()) << "the person stopped it: nothing to say";
    // The hung host does not hold up the next run: after reset the probe answers again.
    reset(i);
    setRows({{"Sonde", "error 7 suite"}});
    run();
    EXPECT_EQ(var("[ERROR]"), "suite");
}

// A plug-in that keeps this program busy with its queries, or that asks for a
// long text and then reads nothing, still hears the stop, as any wait does:
// its row ends at once, nothing said. Without a stop its deadline ends it.
// Either way its next row starts it again.
TEST_F(PluginTest, APluginThatFloodsOrStopsReadingEndsOnStopAndOnItsDeadline) {
    const struct {
        const char* verb;  // each would hold the row 20 s
        QString fault;     // the first message at the deadline
    } cases[] = {
        {"flood 20000", "Le plug-in « Sonde » ne répond plus (ExecuteOrder) : il a été arrêté"},
        {"deaf 1048576 20000", "Le plug-in « Sonde » ne répond plus (GetInfoFromOrvanel) : il a été arrêté"},
    };
    const int i = loadSonde();
    ASSERT_GT(i, 0);
    for (const auto& c : cases) {
        for (bool stop : {true, false}) {
            SCOPED_TRACE(std::string(c.verb) + (stop ? ", Stop" : ", deadline"));
            PluginDeadlines() = TPluginDeadlines();
            // Without a stop, both deadlines are cut to 500 ms so the fault comes quickly; with a
            // stop, the default deadlines stay.
            if (!stop) PluginDeadlines().runMs = PluginDeadlines().answerMs = 500;
            Variables().Clear();
            messages.shown.clear();
            setRows({{"Sonde", c.verb}, {"Variable", "A;1;Numerique;"}});
            if (stop) QTimer::singleShot(300, form, [this] { form->Stop1Click(); });
            QElapsedTimer took;
            took.start();
            run();
            EXPECT_LT(took.elapsed(), 10000) << "held as long as the plug-in goes on";
            EXPECT_EQ(var("A"), "?");
            if (stop)
                EXPECT_TRUE(messages.shown.isEmpty()) << shownTexts().join('\n').toStdString();
            else
                EXPECT_TRUE(!messages.shown.isEmpty() && messages.shown[0].text.startsWith(c.fault))
                    << shownTexts().join('\n').toStdString();
            messages.shown.clear();
            PluginDeadlines() = TPluginDeadlines();  // the start again takes its own time
            reset(i);
            setRows({{"Sonde", "error 7 de nouveau"}});
            run();
            EXPECT_EQ(var("[ERROR]"), "de nouveau");
            EXPECT_TRUE(messages.shown.isEmpty()) << shownTexts().join('\n').toStdString();
        }
    }
}

// An exception while a plug-in runs a row is this program's, in the plug-in's
// call: its report names the plug-in's library as the module; a built-in
// row's names the program.
TEST_F(PluginTest, ACrashReportDuringItsRowNamesItsLibrary) {
    const int i = loadSonde();
    ASSERT_GT(i, 0);
    const QString started = home.filePath("started.txt");  // written by the plug-in in its row
    setRows({{"Sonde", "hang " + started}});
    QStringList report;
    QTimer inRow;
    // Polls every 20 ms until the probe's row has written the file. It then builds a report while
    // the row is still running, keeps its text and presses Stop.
    QObject::connect(&inRow, &QTimer::timeout, form, [&] {
        if (!QFile::exists(started)) return;
        inRow.stop();
        BuildErrorReport("std::runtime_error", "panne", 0);
        report = Form34->Memo1->toPlainText().split(u'\n');
        form->Stop1Click();
    });
    inRow.start(20);
    run();
    ASSERT_GE(report.size(), 3);
    // The report's third line names the plug-in's library as the module.
    EXPECT_EQ(report[2], "Module :" + plugins().Orders[i].LibraryPath);
    EXPECT_TRUE(report.contains("Commande:Sonde"));
    setRows({{"Variable", "A;1;Numerique;"}});
    // MacroRunning is set by hand so the report is built as during a run, while no plug-in row is
    // running.
    RunState().MacroRunning = true;
    BuildErrorReport("std::runtime_error", "panne", 0);
    RunState().MacroRunning = false;
    EXPECT_EQ(Form34->Memo1->toPlainText().split(u'\n').value(2), "Module :" + QCoreApplication::applicationFilePath());
    Form34->close();
}

// Data that is no picture is said once; the button gets the plug-ins' picture.
TEST_F(PluginTest, APictureThatIsNoneGivesThePluginsPicture) {
    // 'texte' and 'adresse' make the probe give image data that is no picture. Each load shows one
    // message and falls back to icon 63.
    for (const char* image : {"texte", "adresse"}) {
        SCOPED_TRACE(image);
        messages.shown.clear();
        qputenv("SONDE_IMAGE", image);
        const int i = plugins().Load(SONDE_IMAGE_PLUGIN);
        ASSERT_GT(i, 0);
        EXPECT_EQ(shownTexts(), QStringList({"L'image du plug-in « Sonde » est illisible : son bouton prend l'image "
                                             "des plug-ins."}));
        EXPECT_EQ(CommandIcons::icon(plugins().Orders[i].ImageIndex).cacheKey(), CommandIcons::icon(63).cacheKey());
        EXPECT_TRUE(Services().CheckPluginRow("Sonde", "bon;").ok) << "the plug-in works";
        // Each case removes its entry before the next load.
        plugins().Remove(i);
    }
}

TEST_F(PluginTest, MenuOpensTheOptionsOnThePluginsTab) {
    // The menu item is found by its object name.
    QAction* item = form->findChild<QAction*>("Gestiondesnouvellecommandes1");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), "Gestion des plug-ins");
    item->trigger();
    EXPECT_TRUE(Form19->isVisible());
    // The options window opens on the plug-ins page, TabSheet9.
    EXPECT_EQ(Form19->PageControl1->currentWidget(), Form19->TabSheet9);
    Form19->close();
}

TEST_F(PluginTest, TreeNodesByCategory) {
    ASSERT_EQ(plugins().Load(EXEMPLE_PLUGIN), 1);
    qputenv("SONDE_RUBRIQUE", "Exemples");
    ASSERT_GT(loadSonde(), 0);
    QTreeWidget tree;
    // The tree has one 'Plugins' root with a node for each category and each plug-in under its
    // category. Both plug-ins here share 'Exemples', with the probe second.
    AddPluginNodes(plugins(), &tree);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    const QTreeWidgetItem* root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0), "Plugins");
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(0), "Exemples");
    ASSERT_EQ(root->child(0)->childCount(), 2);
    EXPECT_EQ(root->child(0)->child(1)->text(0), "Sonde");
}

}  // namespace
