/*
 * Applies a language file, an INI file beside the program, to the editor's interface, and records
 * on each component what the file has set. LoadLanguageFile drives the order: Qt's own
 * translation, then the menus from the kMenuKeys table, then the main window's tabs, command-tree
 * nodes and tool-bar hints, then palette hints and dialog captions that follow the command names,
 * then one section per known window. Each component found gets its aspects noted in its
 * "languageSet" property, which LanguageTextsSet reads back. The path of the loaded file is kept
 * on the main window, so ApplyLanguageToWindow can give the same texts to a window made later.
 * SendMailMapi is separate: it composes a mail from "name=value" lines.
 */
#include "tools/ModuleSup.h"

#include "core/BuildInfo.h"
#include "core/CommandTreeNodes.h"
#include "core/Dialogs.h"
#include "core/MessageTexts.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "platform/IniFile.h"
#include "platform/Mail.h"
#include "platform/ProgramFolder.h"
#include "ui/CommandTree.h"
#include "ui/Description.h"
#include "ui/EditorHost.h"
#include "ui/Form.h"
#include "ui/WindowId.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// The menu items of a menu section, key prefix + (position + 1); null: no such key.
struct MenuKeys {
    // The INI section the keys are read from.
    const char* section;
    // The key of an item is this prefix followed by its position counted from 1. For example,
    // "Dtailcommandes1" is second in the "Tool" list, so its key is "Tool2".
    const char* prefix;
    // Object names of the menus or actions. A null entry still uses up its position, so "Exec7"
    // and "Exec8" reach no item.
    std::initializer_list<const char*> items;
};
// A section can appear in several entries: "Menu1" is split by prefix, and the other menus all use
// "Chx".
const MenuKeys kMenuKeys[] = {
    {"Menu1", "Macro",
     {"Macro1", "Nouveau1", "Ouvrir1", "Enregistrer1", "Enregistersous1", "Recents1", "Options1", "Imprimer1",
      "Crypter1", "Quitter1", "Aperuavantimpression1", "Exporterversexecutable1"}},
    {"Menu1", "Edit",
     {"Edition1", "Dfaire1", "Editer1", "Mode1", "Edition2", "Insertion1", "Couper2", "Copier2", "Coller2",
      "Supprimer1", "Rechercher2", "Danslescommandes1", "Danslesparamtres1", "Danslescommandesetparamtres1",
      "Remplacer1", "N2"}},
    {"Menu1", "Exec",
     {"Executer1", "Execute1", "Paspas1", "Stop1", "Pointdarrt1", "Reprendrelexcution1", nullptr, nullptr,
      "Sauvegardeducontextedexcution1"}},
    {"Menu1", "Tool",
     {"Outils1", "Dtailcommandes1", "Enregistrerunesequence1", "Spy1", "RechercherObjet1", "mesoutils1", nullptr,
      "Gestiondesnouvellecommandes1", "valuer2"}},
    {"Menu1", "Help", {"Aide1", "Consulter1", "Apropos1"}},
    {"Menu2", "Chx",
     {"Monterdunniveau1", "Descendredunniveau1", "Couper1", "Copier1", "Coller1", "Supprimer2",
      "Insereruncommentaire1"}},
    {"Menu3", "Chx", {"Rafr1", "Enregister1", "Imprimer2", "Rechercher1"}},
    {"Menu4", "Chx", {"Quitter2"}},
    {"Menu5", "Chx",
     {"Annuler1", "Couper3", "Copier3", "Coller3", "Supprimer3", "SlctionnerTout1", "Enregistrer2",
      "Envoyeralauteur1"}},
    {"Menu6", "Chx", {"Ajouter1", "Modifier1", "Supprimer4", "Reinitialiertouteslesvariable1",
                      "Supprimertouteslesvariables1"}},
};

// The tool-bar buttons whose hints are the captions of menu items.
const std::pair<const char*, const char*> kToolBarHints[] = {
    {"SpeedButton100", "Nouveau1"}, {"SpeedButton101", "Ouvrir1"},   {"SpeedButton102", "Enregistrer1"},
    {"SpeedButton103", "Execute1"}, {"SpeedButton104", "Paspas1"},   {"SpeedButton105", "Stop1"},
    {"SpeedButton106", "Couper2"},  {"SpeedButton107", "Copier2"},   {"SpeedButton108", "Coller2"},
    {"SpeedButton109", "Supprimer1"}, {"SpeedButton110", "valuer1"}, {"SpeedButton111", "Pointdarrt1"},
};

// A palette button and a dialog named after a node of the command tree.
struct CommandNameText {
    // Number passed to PaletteButton.
    int button;
    // Window id passed to MadeWindow; with 0, only the palette hint follows the node.
    int form;  // 0: none
    // The base names of the node and of up to two ancestors, root first, joined by " > " as
    // followCommandName builds them.
    const char16_t* node;
};
// The order in this table does not matter: each entry is matched against the tree by name.
const CommandNameText kCommandNameTexts[] = {
    {1, 2, u"Clavier > Tape de Texte"},     {2, 4, u"Clavier > Combinaison de touche"},
    {5, 26, u"Exécute"},                    {10, 9, u"Fenêtre > Question"},
    {11, 11, u"Examine"},                   {12, 12, u"Calcul"},
    {15, 15, u"Lire et Ecrire"},            {18, 30, u"Champs > Champs"},
    {22, 24, u"Calcul > Évolué"},           {3, 6, u"Souris > Clique"},
    {4, 5, u"Souris > Déplacement"},        {8, 7, u"Pause > Pause"},
    {9, 8, u"Variable"},                    {13, 13, u"Fonction"},
    {14, 0, u"Quitter > Quitter"},          {16, 18, u"Manipulation sur objet"},
    {17, 27, u"Outils divers"},             {19, 22, u"Trouve Image > Trouve Image"},
};

// Drops every '&' mnemonic marker, so "&Ouvrir" gives "Ouvrir".
QString plain(const QString& caption) { return QString(caption).remove(u'&'); }

// The tab widget a page belongs to, or null.
QTabWidget* tabsOf(QWidget* page) {
    // A tab page's parent is the stacked widget inside the QTabWidget, so the tab widget is two
    // levels up.
    QWidget* stack = page ? page->parentWidget() : nullptr;
    return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

// Notes what of a component a language file has set: "text", "hint",
// "caption", "item<n>", "column<n>".
void noteSet(QObject* o, const QString& aspect) {
    // Every aspect is stored once, however many loads set it.
    QStringList set = o->property("languageSet").toStringList();
    if (set.contains(aspect)) return;
    set << aspect;
    o->setProperty("languageSet", set);
}

// The text a language file sets on a component: caption, text or title.
void setText(QObject* o, const QString& value) {
    // The first matching cast wins. An editable combo box takes its edit text; a tab page takes
    // its tab text; any other top-level widget takes its window title; anything else is left
    // unchanged.
    if (auto* a = qobject_cast<QAction*>(o)) a->setText(value);
    else if (auto* m = qobject_cast<QMenu*>(o)) m->setTitle(value);
    else if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setText(value);
    else if (auto* l = qobject_cast<QLabel*>(o)) l->setText(value);
    else if (auto* e = qobject_cast<QLineEdit*>(o)) e->setText(value);
    else if (auto* g = qobject_cast<QGroupBox*>(o)) g->setTitle(value);
    else if (auto* t = qobject_cast<QToolBar*>(o)) t->setWindowTitle(value);
    else if (auto* c = qobject_cast<QComboBox*>(o); c && c->isEditable()) c->setEditText(value);
    else if (auto* w = qobject_cast<QWidget*>(o); w && tabsOf(w)) tabsOf(w)->setTabText(tabsOf(w)->indexOf(w), value);
    else if (w && w->isWindow()) w->setWindowTitle(value);
}

// The values of a language file lose the blanks around them: a label or a
// button keeps those its text had (they place it beside its neighbours).
QString withBlanksOf(const QObject* o, const QString& value) {
    // Only labels, buttons and group boxes keep their blanks. Any other component gets the value
    // as it is.
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(o)) text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(o)) text = b->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(o)) text = g->title();
    // For example, the text "  Nom :" trims to "Nom :" with lead 2, so the value "Name :" becomes
    // "  Name :".
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return value;
    const qsizetype lead = text.indexOf(trimmed);
    return text.left(lead) + value + text.mid(lead + trimmed.size());
}

void setHint(QObject* o, const QString& value) {
    noteSet(o, u"hint"_s);
    // QAction is not a QWidget, so it is tested first.
    if (auto* a = qobject_cast<QAction*>(o)) a->setToolTip(value);
    else if (auto* w = qobject_cast<QWidget*>(o)) w->setToolTip(value);
}

void setCaption(QWidget* window, const QString& value) {
    noteSet(window, u"caption"_s);
    window->setWindowTitle(value);
}

// Item n of a radio group (a group box of option buttons) or of a list.
bool setItem(QObject* o, int n, const QString& value) {
    // An out-of-range n on a combo box falls through to the other branches and ends in false.
    if (auto* combo = qobject_cast<QComboBox*>(o); combo && n >= 1 && n <= combo->count()) {
        combo->setItemText(n - 1, value);
    } else if (auto* group = qobject_cast<QGroupBox*>(o)) {
        // Radio buttons are numbered in the order findChildren returns them, from 1.
        const QList<QRadioButton*> items = group->findChildren<QRadioButton*>();
        if (n < 1 || n > items.size()) return false;
        items[n - 1]->setText(value);
    } else {
        return false;
    }
    // Only an item that was actually set gets noted, for example "item3".
    noteSet(o, u"item%1"_s.arg(n));
    return true;
}

// Column n of a list's header.
bool setColumn(QObject* o, int n, const QString& value) {
    // Columns count from 1. A view with no model, or an n past the model's column count, sets
    // nothing.
    auto* view = qobject_cast<QAbstractItemView*>(o);
    if (!view || !view->model() || n < 1 || n > view->model()->columnCount()) return false;
    // A QTreeWidget's header lives in its header item, so it is set there rather than through the
    // model.
    if (auto* tree = qobject_cast<QTreeWidget*>(view)) tree->headerItem()->setText(n - 1, value);
    else view->model()->setHeaderData(n - 1, Qt::Horizontal, value);
    noteSet(o, u"column%1"_s.arg(n));
    return true;
}

// The component of that name in a window, the nearest first, outside the
// dialogs the window owns (their components are named after the dialog).
QObject* componentOf(QObject* window, const QString& name) {
    // A breadth-first walk: every object one level down is checked before the next level, so the
    // shallowest match wins.
    QList<QObject*> level = window->children();
    while (!level.isEmpty()) {
        for (QObject* o : std::as_const(level))
            if (o->objectName() == name) return o;
        QList<QObject*> next;
        for (QObject* o : std::as_const(level)) {
            const auto* w = qobject_cast<QWidget*>(o);
            // The walk descends into non-widgets, plain widgets and menus, but not into other
            // top-level windows, such as the dialogs the window owns.
            if (!w || !w->isWindow() || qobject_cast<const QMenu*>(w)) next += o->children();
        }
        level = next;
    }
    return nullptr;
}

// One key of a window's section: "Caption" (the window's title), or the
// path of a component (its name, after the names of the windows it lies in,
// joined by "."): its text; the path followed by ".Hint": its hint; the path
// with "Ch" and n after the name: item n of a radio group or a list, with
// "Col" and n: column n of a list.
void applyKey(QWidget* window, const QString& key, const QString& value) {
    // "Caption" is tested before any path reading, so no component can be reached by that key.
    if (key == u"Caption") return setCaption(window, value);
    // Each part before the last narrows the scope. For "GroupBox1.Button2.Hint", GroupBox1 is
    // found in the window, then Button2 inside it, and its hint is set. A part that is not found
    // drops the key.
    QStringList path = key.split(u'.');
    const bool hint = path.size() > 1 && path.last() == u"Hint";
    if (hint) path.removeLast();
    QObject* scope = window;
    for (qsizetype i = 0; scope && i + 1 < path.size(); ++i) scope = componentOf(scope, path[i]);
    if (!scope) return;
    // A component whose name is exactly the last part wins over the item/column reading.
    if (QObject* target = componentOf(scope, path.last())) {
        if (hint) return setHint(target, value);
        noteSet(target, u"text"_s);
        return setText(target, withBlanksOf(target, value));
    }
    // The greedy name stops before the last "Ch" or "Col" followed by digits, so "ListView1Col12"
    // gives "ListView1", "Col" and 12.
    static const QRegularExpression partKey(u"^(.+)(Ch|Col)(\\d+)$"_s);
    const QRegularExpressionMatch m = partKey.match(path.last());
    // A ".Hint" key never reaches an item or a column.
    QObject* target = m.hasMatch() && !hint ? componentOf(scope, m.captured(1)) : nullptr;
    if (!target) return;
    if (m.captured(2) == u"Ch") setItem(target, m.captured(3).toInt(), value);
    else setColumn(target, m.captured(3).toInt(), value);
}

// A label built of a translated text and something after it: the text
// replaces the base kept from the previous load, never what follows.
void setLabelWithTail(QLabel* label, const platform::IniFile& ini, const QString& section, const QString& tail) {
    if (!label) return;
    // The base is taken from the label only on the first call, dropping " " + tail when present.
    // Later calls reuse the stored base, so a new tail never piles onto an old one.
    QString base = label->property("languageBase").toString();
    if (!label->property("languageBase").isValid()) {
        base = label->text();
        if (base.endsWith(u' ' + tail)) base.chop(tail.size() + 1);
    }
    // The label is noted only when the file has its key.
    if (ini.ValueExists(section, label->objectName())) noteSet(label, u"text"_s);
    // With no key, the base kept from the previous load stays.
    base = ini.ReadString(section, label->objectName(), base);
    label->setProperty("languageBase", base);
    label->setText(base + u' ' + tail);
}

// What language files name in the main window; there is one while the editor is.
TEditorHost::TNamedParts mainWindow() { return EditorHost()->NamedParts(); }

// findChild searches all descendants of the main window; a menu of that name is preferred over an
// action.
QObject* formItem(const QString& name) {
    QWidget* window = mainWindow().window;
    if (auto* m = window->findChild<QMenu*>(name)) return m;
    return window->findChild<QAction*>(name);
}

// Empty for anything that is neither a menu nor an action.
QString itemText(const QObject* o) {
    if (auto* m = qobject_cast<const QMenu*>(o)) return m->title();
    if (auto* a = qobject_cast<const QAction*>(o)) return a->text();
    return {};
}

void applyMenus(const platform::IniFile& ini) {
    for (const MenuKeys& keys : kMenuKeys) {
        const QString section = QLatin1String(keys.section);
        // Counts null entries too, so each key keeps its position.
        int n = 0;
        for (const char* name : keys.items) {
            const QString key = QLatin1String(keys.prefix) + QString::number(++n);
            QObject* item = name ? formItem(QLatin1String(name)) : nullptr;
            if (item && ini.ValueExists(section, key)) noteSet(item, u"text"_s);
            // A Menu1 "Exec" key that already has a message text keeps that text in the message
            // table. The file's value, or else the current message, is stored there, and the item
            // shows it.
            if (section == u"Menu1" && key.startsWith(u"Exec"_s) && !MessageText(section, key).isEmpty()) {
                SetMessageText(section, key, ini.ReadString(section, key, MessageText(section, key)));
                if (item) setText(item, MessageText(section, key));
                // "Exec9" also carries the two Form1 error messages, each kept when the file lacks
                // it.
                if (key == u"Exec9")
                    for (const char* message : {"Error_with_edit", "Error_without_edit"})
                        SetMessageText(u"Form1"_s, QLatin1String(message),
                                       ini.ReadString(u"Form1"_s, QLatin1String(message),
                                                      MessageText(u"Form1"_s, QLatin1String(message))));
                continue;
            }
            // When the key is missing, the item keeps whatever caption it already has.
            if (item && ini.ValueExists(section, key)) setText(item, ini.ReadString(section, key, QString()));
            // "Tool2" (the "Dtailcommandes1" item) titles the command tree with its caption
            // without '&', whether or not the file changed that caption.
            if (key == u"Tool2" && item) {
                QLabel* title = mainWindow().commandTreeTitle;
                title->setText(plain(itemText(item)));
                if (ini.ValueExists(section, key)) noteSet(title, u"text"_s);
            }
        }
    }
}

// The language file applied last, which windows made later get too; kept
// by the main window, whose windows it speaks to.
const char* const kLanguageInUse = "languageFile";

// French is the interface's own language: its names are the built-in ones.
bool inFrench() {
    // Only the base name counts, so ".../Français.lng" gives "Français".
    return QFileInfo(mainWindow().window->property(kLanguageInUse).toString()).completeBaseName() == u"Français";
}

// A property of a palette button or a dialog follows the name of the node
// it stands for. Where the node has its built-in name, the property keeps
// its own built-in text in French, and in a language that leaves the node
// unnamed.
void followCommandName(const platform::IniFile& ini, const CommandNameText& t, QObject* o, const char* property) {
    if (!o) return;
    const TCommandTree* tree = mainWindow().commandTree;
    const QVector<TDetailOrder>& names = tree->Names();
    // Each named node's path is rebuilt from its base names, for example "Calcul > Évolué" for
    // "Évolué" under "Calcul". At most three levels are taken.
    for (int i = 0; i < names.size(); ++i) {
        QTreeWidgetItem* node = ItemAtAbsoluteIndex(tree, i);
        QStringList path;
        for (int level = 0; node && level < 3; ++level, node = node->parent())
            path.prepend(names.value(AbsoluteIndex(node)).BaseName);
        if (path.join(u" > "_s) != QString::fromUtf16(t.node)) continue;
        const QString display = names[i].DisplayName, base = names[i].BaseName;
        const QByteArray builtIn = QByteArray("builtIn_") + property;
        // The component's first value is saved once under "builtIn_<property>", so any later load
        // can restore it.
        if (!o->property(builtIn).isValid()) o->setProperty(builtIn, o->property(property));
        // The text stays built-in when the display name equals the base name, and either French is
        // in use or the file has no "Item<i+1>" key for this node.
        const bool builtInName = display == base && (inFrench() || !ini.ValueExists(u"Form1"_s, u"Item%1"_s.arg(i + 1)));
        o->setProperty(property, builtInName ? o->property(builtIn) : QVariant(display));
        // A "toolTip" is noted as "hint"; any other property is noted as "caption".
        noteSet(o, qstrcmp(property, "toolTip") == 0 ? u"hint"_s : u"caption"_s);
        // Only the first node with a matching path is used.
        return;
    }
}

// The captions a window takes from the names of commands and menu items.
void applyNamedCaption(const platform::IniFile& ini, QWidget& window) {
    for (const CommandNameText& t : kCommandNameTexts)
        if (t.form && MadeWindow(t.form) == &window) followCommandName(ini, t, &window, "windowTitle");
    if (&window != MadeWindow(WindowId::About)) return;
    // The About window's title is the caption of the "Apropos1" item without '&'.
    if (const QObject* about = formItem(u"Apropos1"_s)) setCaption(&window, plain(itemText(about)));
}

// Palette hints and dialog captions follow the names of their nodes.
void applyCommandNames(const platform::IniFile& ini) {
    for (const CommandNameText& t : kCommandNameTexts)
        followCommandName(ini, t, EditorHost()->PaletteButton(t.button), "toolTip");
    for (const auto& [number, keyword] : {std::pair{6, u"Label"_s}, {7, u"Goto"_s}})  // keywords in every language
        if (auto* b = EditorHost()->PaletteButton(number)) {
            b->setToolTip(keyword);
            noteSet(b, u"hint"_s);
        }
    // Every window made so far also gets its node-named caption.
    for (QWidget* window : MadeWindows()) applyNamedCaption(ini, *window);
}

void applyMainWindow(const platform::IniFile& ini) {
    const QString section = u"Form1"_s;
    const TEditorHost::TNamedParts main = mainWindow();
    // Tab pages TabSheet1 to TabSheet7; a missing key keeps the tab's current text.
    for (int i = 1; i <= 7; ++i)
        if (QWidget* page = main.window->findChild<QWidget*>(u"TabSheet%1"_s.arg(i)); page && tabsOf(page)) {
            QTabWidget* tabs = tabsOf(page);
            if (ini.ValueExists(section, page->objectName())) noteSet(page, u"text"_s);
            tabs->setTabText(tabs->indexOf(page),
                             ini.ReadString(section, page->objectName(), tabs->tabText(tabs->indexOf(page))));
        }
    // "Item1" names the node at absolute index 0. When the key is missing, the node's current text
    // is passed back unchanged.
    for (int i = 1; i <= kNamedCommandNodes; ++i) {
        QTreeWidgetItem* node = ItemAtAbsoluteIndex(main.commandTree, i - 1);
        main.commandTree->SetDisplayName(ini.ReadString(section, u"Item%1"_s.arg(i), node ? node->text(0) : QString()),
                                         i - 1);
    }
    // Runs after applyMenus, so each button shows its action's new caption. The button is noted
    // only when some language file has set something on the action.
    for (const auto& [button, item] : kToolBarHints) {
        auto* b = main.window->findChild<QAbstractButton*>(QLatin1String(button));
        if (auto* a = main.window->findChild<QAction*>(QLatin1String(item)); a && b) {
            b->setToolTip(plain(a->text()));
            if (a->property("languageSet").isValid()) noteSet(b, u"hint"_s);
        }
    }
    // Must come after the Item keys: followCommandName compares the display names just set.
    applyCommandNames(ini);
    for (const char* name : {"SpeedButton19", "SpeedButton20", "SpeedButton21", "SpeedButton22", "SpeedButton23",
                             "SpeedButton24", "SpeedButton25", "SpeedButton28", "CheckBox1", "CheckBox3"}) {
        const QString key = QLatin1String(name);
        if (!ini.ValueExists(section, key)) continue;
        // These buttons and check boxes change only when the file has their key.
        if (auto* b = main.window->findChild<QAbstractButton*>(key)) b->setText(ini.ReadString(section, key, b->text()));
    }
    const QString order = ini.ReadString(section, u"Order"_s, QString());
    const QString parameter = ini.ReadString(section, u"Parameter"_s, QString());
    // "Order" titles column 1 of the macro list and column 3 of ListView4; "Parameter" titles
    // columns 2 and 4.
    for (const auto& [column, key, text] : {std::tuple{0, u"Order"_s, order}, {1, u"Parameter"_s, parameter}}) {
        if (!ini.ValueExists(section, key)) continue;
        setColumn(main.macroList, column + 1, text);
        if (auto* history = main.window->findChild<QTreeWidget*>(u"ListView4"_s)) setColumn(history, column + 3, text);
    }
}

}  // namespace

void ApplyLanguageSection(const platform::IniFile& ini, const QString& section, QWidget* window) {
    // A key the message table already knows is stored there even when the window is not made, so
    // its messages are translated before it appears.
    for (const QString& key : ini.ReadSection(section))
        if (!MessageText(section, key).isEmpty()) SetMessageText(section, key, ini.ReadString(section, key, QString()));
    if (!window) return;
    // Found before the keys apply, but its text is read only after them, so Label35 gets the
    // translated Label36 text as its tail.
    QLabel* label36 = window->findChild<QLabel*>(u"Label36"_s);
    for (const QString& key : ini.ReadSection(section)) {
        const QString value = ini.ReadString(section, key, QString());
        if (!MessageText(section, key).isEmpty()) continue;
        // Label30 and Label35 are matched case-insensitively and left to setLabelWithTail, which
        // keeps their tails.
        if (section == u"Form19" && key.compare(u"Label30", Qt::CaseInsensitive) == 0) continue;
        if (section == u"Form19" && key.compare(u"Label35", Qt::CaseInsensitive) == 0) continue;
        applyKey(window, key, value);
    }
    if (section == u"Form19") {
        // The last screen mode is "Pas de changement".
        if (auto* modes = window->findChild<QComboBox*>(u"ComboBox1"_s); modes && modes->count() > 0) {
            // Takes the message text, which the loop above has already updated when the file has
            // the key.
            modes->setItemText(modes->count() - 1, MessageText(section, u"Lgn_No_Change"_s));
            if (ini.ValueExists(section, u"Lgn_No_Change"_s)) noteSet(modes, u"item%1"_s.arg(modes->count()));
        }
        // Label30's tail is the build date; Label35's tail is Label36's text.
        setLabelWithTail(window->findChild<QLabel*>(u"Label30"_s), ini, section, ProgramBuildDate());
        if (label36) setLabelWithTail(window->findChild<QLabel*>(u"Label35"_s), ini, section, label36->text());
    }
}

void LoadLanguageFile(const QString& name) {
    // Descriptions are reloaded whenever the host exists, even when the language file is missing.
    if (TEditorHost* host = EditorHost()) host->Descriptions().Load();
    const QString path = platform::programFile(name + u".lng"_s);
    // Without a host or the file, nothing else changes and the previous texts stay.
    if (!EditorHost() || !QFileInfo(path).isFile()) return;
    UseQtTranslation(name);
    const platform::IniFile ini(path);
    // Stored before anything is applied, so inFrench sees the new language, and windows made later
    // read this path.
    mainWindow().window->setProperty(kLanguageInUse, path);
    applyMenus(ini);
    applyMainWindow(ini);
    // A window that is not made yet gets only its messages here.
    for (WindowId w : kWindowIds) ApplyLanguageSection(ini, WindowName(w), MadeWindow(w));
    // Every "Debug" key is stored as a message, without checking that it is already known.
    for (const QString& key : ini.ReadSection(u"Debug"_s))
        SetMessageText(u"Debug"_s, key, ini.ReadString(u"Debug"_s, key, QString()));
    EditorHost()->ShowLanguage();
}

void ApplyLanguageToWindow(QWidget& window) {
    QWidget* main = EditorHost() ? mainWindow().window : nullptr;
    const QString path = main ? main->property(kLanguageInUse).toString() : QString();
    // Nothing happens before a language is loaded, and nothing for the main window, which
    // LoadLanguageFile covers itself.
    if (path.isEmpty() || &window == main) return;
    const platform::IniFile ini(path);
    applyNamedCaption(ini, window);
    // A window's section is its object name.
    ApplyLanguageSection(ini, window.objectName(), &window);
}

// Empty for a component no language file has touched.
QStringList LanguageTextsSet(const QObject* component) { return component->property("languageSet").toStringList(); }

void UseQtTranslation(const QString& language) {
    // At most one translator from here is installed at a time: the previous one is removed and
    // deleted first.
    static QTranslator* installed = nullptr;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    // The first locale whose native or English language name matches, ignoring case, is chosen.
    // For example, "English" matches languageToString of English.
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        if (locale.nativeLanguageName().compare(language, Qt::CaseInsensitive) != 0 &&
            QLocale::languageToString(locale.language()).compare(language, Qt::CaseInsensitive) != 0)
            continue;
        // The default locale changes even when no Qt translation loads.
        QLocale::setDefault(QLocale(locale.language()));  // dates and kinds of files in the file dialogs
        auto* translator = new QTranslator(QCoreApplication::instance());
        // Looks for the "qtbase_" file of that language in Qt's translations folder.
        if (translator->load(QLocale(locale.language()), u"qtbase"_s, u"_"_s,
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(translator);
            installed = translator;
        } else {
            delete translator;
        }
        // Only the first matching locale is tried. With no match, the translator stays removed and
        // the default locale is unchanged.
        return;
    }
}

int SendMailMapi(const QStringList& lines) {
    // The value is everything after the first '=', so it may itself contain '='. The first line
    // with a matching name wins.
    auto value = [&lines](const QString& name) {
        for (const QString& line : lines)
            if (line.section(u'=', 0, 0) == name) return line.section(u'=', 1);
        return QString();
    };
    platform::MailMessage mail{value(u"to"_s), value(u"subject"_s), value(u"body"_s), {}};
    // Attachments are read from "attachment0" upward, stopping at the first missing or empty one.
    for (int n = 0;; ++n) {
        const QString file = value(u"attachment%1"_s.arg(n));
        if (file.isEmpty()) break;
        mail.attachments << file;
    }
    const int result = platform::ComposeMail(mail);
    // A nonzero result is both reported and returned.
    if (result != 0) MessageDlg(u"Error while trying to send email"_s, MsgType::Error, mbOK, u"Error"_s);
    return result;
}
