// The texts the program ships in each language: a description of every node
// of the command tree and of every command, and the help pages built from
// them, one section per help context, opened by F1 in the chosen language.
#include "tests/support/TestServices.h"
#include "tests/support/TestSupport.h"

#include "core/CommandNames.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "editors/CommandDialog.h"
#include "editors/CommandTree.h"
#include "editors/PluginPalette.h"
#include "editors/Unit8.h"
#include "engine/Runner.h"
#include "platform/ProgramFolder.h"
#include "tools/ModuleSup.h"
#include "ui/CommandTree.h"
#include "ui/Description.h"
#include "ui/Form.h"
#include "ui/HelpContext.h"
#include "ui/Unit1.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Every language test runs once for each of these.
const QStringList kLanguages = {u"Français"_s, u"English"_s};

QString shipped(const QString& name) { return QStringLiteral(SHIPPED_TEXTS "/") + name; }

// French uses kHelpFileName; any other language uses "aide-<language>.html", e.g.
// "aide-English.html".
QString helpFileOf(const QString& language) {
    return language == u"Français" ? kHelpFileName : u"aide-"_s + language + u".html"_s;
}

// The heading that carries the anchor, as plain text; empty when there is none.
QString headingAt(const QString& page, const QString& anchor) {
    // The lazy match takes the first closing tag, the inner tags are removed, and only &gt; and
    // &amp; are turned back. For example, <h2 id="1139"><b>Variable</b></h2> gives "Variable".
    static const QRegularExpression tags(u"<[^>]*>"_s);
    const QRegularExpression heading(u"<h[1-6] id=\"%1\">(.*?)</h[1-6]>"_s.arg(QRegularExpression::escape(anchor)));
    const QRegularExpressionMatch m = heading.match(page);
    if (!m.hasMatch()) return {};
    return QString(m.captured(1)).remove(tags).replace(u"&gt;"_s, u">"_s).replace(u"&amp;"_s, u"&"_s);
}

// Path a lies on the way to path b (or is b).
bool onTheWay(const QString& a, const QString& b) { return b == a || b.startsWith(a + u" > "_s); }

// Helpers that install a language, walk the command tree and collect help contexts from the main
// window and every registered window.
class HelpTest : public MainWindowTest {
protected:
    // The shipped language file and help pages beside the program, and that language chosen.
    void choose(const QString& language) {
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        for (const QString& name : {language + u".lng"_s, helpFileOf(language)}) {
            QFile::remove(platform::programFile(name));
            ASSERT_TRUE(QFile::copy(shipped(name), platform::programFile(name))) << name.toStdString();
        }
        settings().Language = language;
        LoadLanguageFile(language);
    }
    // Selects the node of that built-in path.
    QTreeWidgetItem* select(const QString& path) {
        // Each item is made current in turn to read its full path, so on a miss the last item
        // stays selected and nullptr is returned.
        for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it) {
            form->TreeView1->setCurrentItem(*it);
            if (GetTreeViewFullText(form->TreeView1, true) == path) return *it;
        }
        return nullptr;
    }
    QWidget* visibleDialog() const {
        for (int n : RegisteredWindows())
            if (QWidget* w = MadeWindow(n); w && w->isVisible()) return w;
        return nullptr;
    }
    void closeDialogs() {
        for (int n : RegisteredWindows())
            if (QWidget* w = MadeWindow(n); w && w->isVisible()) w->close();
    }
    // Every help context a window takes: those set on its controls, and
    // those its tabs and option buttons give it.
    QSet<int> helpContexts() {
        // Several windows show different controls depending on tab or option, so each state is
        // visited and collected.
        QSet<int> contexts;
        auto collect = [&](QWidget* window) {
            QList<QWidget*> widgets = window->findChildren<QWidget*>();
            widgets << window;
            for (QWidget* w : std::as_const(widgets))
                if (const int c = HelpContext(w)) contexts << c;
        };
        // Window 1 is the main form. Windows not yet made are skipped.
        for (int n : QList<int>{1} + RegisteredWindows()) {
            QWidget* window = n == 1 ? static_cast<QWidget*>(form) : Window(n);
            if (!window) continue;
            collect(window);
            for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
                for (int i = 1; i <= tabs->count(); ++i) {  // the first one last: it is the current one
                    tabs->setCurrentIndex(i % tabs->count());
                    collect(window);
                }
            // Only command dialogs have their option buttons clicked, each click followed by a
            // fresh collection.
            if (qobject_cast<TCommandDialog*>(window))
                for (QRadioButton* option : window->findChildren<QRadioButton*>()) {
                    option->click();
                    collect(window);
                }
        }
        // Clicking the list may set contexts on the main form that are not there otherwise, so it
        // is collected again; the dialogs opened along the way are closed.
        form->ListView1Click();
        collect(form);
        closeDialogs();
        return contexts;
    }
};

// Every tree node, the added plug-in node included, must show a non-empty description on the
// description tab.
TEST_F(HelpTest, EveryNodeAndEveryCommandIsDescribedInBothLanguages) {
    // A plug-in command under its category, in the branch start-up adds.
    TPlugins& plugins = runner().Plugins();
    plugins.Orders.append({.Name = u"Sonde"_s, .Rubrique = u"Essais"_s, .Description = u"Une sonde."_s});
    AddPluginNodes(plugins, form->TreeView1);
    form->TreeView1->FillNames();
    QHash<QString, QStringList> described;  // language -> description of each node
    for (const QString& language : kLanguages) {
        choose(language);
        for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it) {
            form->TreeView1->setCurrentItem(*it);
            TreeView1Click(*Form1);
            const QString text = form->RichEdit2->toPlainText();
            EXPECT_FALSE(text.trimmed().isEmpty()) << language.toStdString() << ": "
                                                   << GetTreeViewFullText(form->TreeView1, false).toStdString();
            EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet3);
            described[language] << text;
        }
        // Each command where the command table says it is described: its node, else its keyword.
        for (const CommandInfo& c : kCommands) {
            const QString keyword = QString::fromUtf16(c.keyword);
            QString text = DescriptionBlock(form->Descriptions.Lines, keyword).join(u'\n');
            if (c.node) {
                ASSERT_TRUE(select(QString::fromUtf16(c.node))) << keyword.toStdString();
                TreeView1Click(*Form1);
                text = form->RichEdit2->toPlainText();
            }
            EXPECT_TRUE(text.contains(keyword)) << language.toStdString() << ", " << keyword.toStdString() << ": "
                                                << text.toStdString();
        }
    }
    // The English descriptions are no copies of the French ones.
    ASSERT_EQ(described[u"Français"_s].size(), described[u"English"_s].size());
    // Only the first BuiltInCommandNodes() entries are compared; the plug-in's description is the
    // same "Une sonde." in both languages.
    for (qsizetype i = 0; i < BuiltInCommandNodes(); ++i)
        EXPECT_NE(described[u"Français"_s][i], described[u"English"_s][i]) << "node " << i;
}

TEST_F(HelpTest, EveryHelpContextOfTheWindowsHasItsSectionInBothHelpFiles) {
    const QSet<int> contexts = helpContexts();
    // These contexts must be among those collected, which shows the walk reaches tabs, options and
    // the command dialogs.
    for (int expected : {1, 12, 1107, 1139, 1174, 1192})
        EXPECT_TRUE(contexts.contains(expected)) << expected;  // the walk reaches them
    for (const QString& language : kLanguages) {
        const QString page = QString::fromUtf8(ReadBytes(shipped(helpFileOf(language))));
        ASSERT_FALSE(page.isEmpty()) << language.toStdString();
        for (int context : contexts)
            EXPECT_FALSE(headingAt(page, QString::number(context)).isEmpty())
                << language.toStdString() << ": no section for the help context " << context;
    }
}

// A dialog's help section must lie on the node's path, above or below it.
TEST_F(HelpTest, TheDialogEachNodeOpensLeadsToTheHelpSectionOfThatNode) {
    form->show();
    for (const QString& language : kLanguages) {
        choose(language);
        const QString page = QString::fromUtf8(ReadBytes(shipped(helpFileOf(language))));
        int dialogs = 0;
        for (QTreeWidgetItemIterator it(form->TreeView1); *it; ++it) {
            form->TreeView1->setCurrentItem(*it);
            const QString path = GetTreeViewFullText(form->TreeView1, true);
            const QString shown = GetTreeViewFullText(form->TreeView1, false);
            TreeView1DblClick(*Form1);
            QWidget* dialog = visibleDialog();
            // Nodes that open no dialog are skipped; more than 100 dialogs must open per language,
            // so a walk that opens none fails.
            if (!dialog) continue;
            ++dialogs;
            const QString heading = headingAt(page, QString::number(HelpContext(dialog)));
            EXPECT_TRUE(onTheWay(heading, shown) || onTheWay(shown, heading))
                << language.toStdString() << ": " << path.toStdString() << " opens " << dialog->objectName().toStdString()
                << " whose help context " << HelpContext(dialog) << " leads to \"" << heading.toStdString() << '"';
            closeDialogs();
            // Closed dialogs are processed before the next node opens its own.
            QCoreApplication::processEvents();
        }
        EXPECT_GT(dialogs, 100) << language.toStdString();
    }
}

TEST_F(HelpTest, F1InTheVariableDialogOpensTheVariableSectionInTheChosenLanguage) {
    form->show();
    QStringList opened;
    // The open is recorded as "path#fragment" and reported as a success, so nothing is really
    // opened.
    testServices().onOpenDocument = [&](const QString& path, const QString& fragment) {
        opened << path + u'#' + fragment;
        return true;
    };
    for (const QString& language : kLanguages) {
        choose(language);
        opened.clear();
        form->PaletteButton(9)->click();
        ASSERT_TRUE(Form8->isVisible());
        Form8->activateWindow();
        // F1 reaches the focused field only once Form8 is the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form8));
        Form8->Edit2->setFocus();
        QTest::keyClick(Form8->Edit2, Qt::Key_F1);
        ASSERT_EQ(opened, QStringList(platform::programFile(helpFileOf(language)) + u"#1139"_s))
            << language.toStdString();
        Form8->close();

        const QString page = QString::fromUtf8(ReadBytes(platform::programFile(helpFileOf(language))));
        EXPECT_EQ(headingAt(page, u"1139"_s), u"Variable");
        const QString section = page.mid(page.indexOf(u"id=\"1139\""_s));
        const QString first = DescriptionBlock(form->Descriptions.Lines, u"Variable"_s).value(0);
        ASSERT_FALSE(first.isEmpty());
        // The section ends at the next "<h2"; searching from 1 skips nothing before it. The first
        // description line of Variable must appear there, escaped as in HTML.
        EXPECT_TRUE(section.left(section.indexOf(u"<h2"_s, 1)).contains(first.toHtmlEscaped())) << first.toStdString();
    }
    EXPECT_TRUE(messages.shown.isEmpty());

    // A language without its own help opens the French one.
    QFile::remove(platform::programFile(helpFileOf(u"English"_s)));
    // English is still the chosen language, so only the missing file makes the French help the
    // answer.
    EXPECT_EQ(HelpFilePath(), platform::programFile(kHelpFileName));
}

// F1 where no program can show the help: the desktop's opener starts, says so
// on its error output only and ends in failure; the user is told on screen.
TEST_F(HelpTest, F1WithNoProgramToShowTheHelpSaysSoOnScreen) {
    QTemporaryDir bin;
    const QString opener = bin.filePath(u"xdg-open"_s);
    WriteBytes(opener, "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
    QFile::setPermissions(opener, QFile::permissions(opener) | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    // A help file that exists, so the failure can only come from the opener.
    WriteBytes(platform::programFile(kHelpFileName), "<html></html>");
    testServices().onOpenDocument = [](const QString& file, const QString& fragment) {
        QUrl url = QUrl::fromLocalFile(file);
        url.setFragment(fragment);
        return OpenWithDesktop(url);
    };
    form->PaletteButton(9)->click();
    FormHelpRequest(Form8);
    // The message comes after the opener ends, so it is waited for. PATH is restored before the
    // checks, so a failed check cannot leave it changed.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !messages.shown.isEmpty(); }));
    qputenv("PATH", path);
    EXPECT_EQ(messages.texts(), QStringList(u"Aucun programme installé ne sait ouvrir « %1 ». Pour l'aide et les "
                                            u"pages web, installez un navigateur web."_s
                                                .arg(platform::programFile(kHelpFileName))));
}

}  // namespace
