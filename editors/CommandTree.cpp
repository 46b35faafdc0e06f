/*
 * Serves the main window's command tree and its description panel. A single click turns the node's
 * path (for example "Souris > Clique") into a help context looked up in "define.h" and a
 * description, which comes from the shared description blocks or, for plug-ins, from the plug-in's
 * own file. A double-click compares the full path against fixed tables and opens the matching
 * command dialog for adding, then hands it a preset choice; plug-in nodes click their palette
 * button instead. BuildCommandTreeView must run once the form's widgets exist: it fills the tree
 * if it is empty, connects both handlers and sets up the pop-up menus of the tree and the
 * description panel.
 */
#include "editors/CommandTree.h"

#include "core/CommandNames.h"
#include "core/CplBrd.h"
#include "core/Dialogs.h"
#include "core/Params.h"
#include "core/Services.h"
#include "core/Startup.h"
#include "editors/CommandDialog.h"
#include "editors/ItemChoice.h"
#include "editors/Palette.h"
#include "engine/Runner.h"
#include "platform/Cp1252.h"
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"
#include "ui/CommandTree.h"
#include "ui/Description.h"
#include "ui/FieldClipboard.h"
#include "ui/EditorHost.h"
#include "ui/HelpContext.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A node whose double-click opens a command dialog for adding, preset with
// a choice's word or caption, a role or a text (none: as it opens).
struct TreeAction {
    // The node's full path as GetTreeViewFullText gives it, compared as a whole string.
    const char16_t* path;
    const char16_t* keyword;
    // Left out, no preset is passed and the dialog stays as it opened. An empty string is still a
    // preset, so the dialog's Preset runs with it.
    std::optional<const char16_t*> preset;
};

// A path that appears more than once would open its dialog once per entry, because
// TreeView1DblClick checks every entry without stopping at a match.
const TreeAction kTreeActions[] = {
    {u"Clavier > Tape de Texte", u"Type", {}},
    {u"Clavier > Combinaison de touche", u"Type Special", {}},
    {u"Souris > Clique", u"Click", {}},
    {u"Souris > Déplacement", u"Move Mouse", {}},
    {u"Exécute > Programme", u"Execute", u""},
    {u"Exécute > Email", u"Execute", u"mailto:"},
    {u"Exécute > Page internet", u"Execute", u"http://www."},
    {u"Label & Goto > Label", u"Label", {}},
    {u"Label & Goto > Goto", u"Goto", {}},
    {u"Variable > Alphanumérique", u"Variable", u"Alpha"},
    {u"Variable > Numérique", u"Variable", u"Numerique"},
    {u"Fenêtre > Message", u"Message", {}},
    {u"Fenêtre > Question", u"Question", {}},
    {u"Pause > Pause", u"Pause", {}},
    {u"Examine > Égale", u"Examine", u"="},
    {u"Examine > Différent", u"Examine", u"<>"},
    {u"Examine > Inférieur", u"Examine", u"<"},
    {u"Examine > Supérieur", u"Examine", u">"},
    {u"Calcul > Évolué", u"Calcul évolué", {}},
    {u"Calcul > Addition", u"Calcul", u"+"},
    {u"Calcul > Soustraction", u"Calcul", u"-"},
    {u"Calcul > Division", u"Calcul", u"/"},
    {u"Calcul > Multiplication", u"Calcul", u"*"},
    {u"Procédure > Déclaration", u"Procedure", u"Déclaration"},
    {u"Procédure > Fin", u"Procedure", u"Fin"},
    {u"Procédure > Appel", u"Procedure", u"Appel"},
    {u"Script > JScript", u"ScriptEval", u"JScript"},
    {u"Script > VBScript", u"ScriptEval", u"VBScript"},
    {u"Quitter > Quitter", u"Quitter", {}},
    {u"Lire et Ecrire > Lire", u"Lire", u"Lire"},
    {u"Lire et Ecrire > Ecrire", u"Ecrire", u"Ecrire"},
    {u"Champs > Champs", u"Champs", {}},
    {u"Trouve Image > Trouve Image", u"Trouve image", {}},
};

// The Manipulation actions, then the tool box's nodes under "Outils divers"
// with the label the tool box knows them by.
const char16_t* const kManipulations[] = {u"Restaurer", u"Déplacer", u"Taille", u"Réduire", u"Agrandir", u"Fermer",
                                          u"Déplacement souris", u"Changement texte", u"Fermeture forcée"};
// The first half is the path under "Outils divers"; its first segment also names the dialog, so
// "Fichier > Copier" opens keyword "Outil Fichier" preset with "Copier".
const std::pair<const char16_t*, const char16_t*> kTools[] = {
    {u"Affichage > Résolution", u"Résolution"},       {u"Affichage > Fréquence", u"Fréquence"},
    {u"Alimentation > Fermer session", u"Fermer la session"}, {u"Alimentation > Eteindre", u"Eteindre"},
    {u"Alimentation > Redémarrer", u"Redémarrer"},    {u"Alimentation > Mise en veille", u"Mise en veille"},
    {u"Ecran > Copier vers bmp", u"Copier vers bmp"}, {u"Ecran > Copier vers jpg", u"Copier vers jpg"},
    {u"Fichier > Copier", u"Copier"},                 {u"Fichier > Déplacer", u"Déplacer"},
    {u"Fichier > Effacer", u"Effacer"},               {u"Fichier > Renommer", u"Renommer"},
    {u"Fichier > Rechercher", u"Rechercher"},         {u"Répertoire > Créer", u"Créer"},
    {u"Répertoire > Supprimer", u"Supprimer"},
};

// The Fonction leaves whose function bears another label in the dialog.
const std::pair<const char16_t*, const char16_t*> kFonctionLabels[] = {
    {u"Texte > Longueur", u"Longeur"},
    {u"Texte > Caractère/position", u"Caractère(s)/Position(s)"},
    {u"Texte > Caractère/Longueur", u"Caractère(s)/Longueur"},
    {u"Fichier > Taille en octets", u"Taille octets"},
    {u"Répertoire système > Répertoire Maison", u"Rep Maison"},
    {u"Répertoire système > Répertoire Program File", u"Rep Fichier prog"},
    {u"Répertoire système > Répertoire Temporaire", u"Rep Temporaire"},
    {u"Répertoire système > Répertoire Windows", u"Rep Windows"},
    {u"Répertoire système > Répertoire Orvanel", u"Rep Orvanel"},
    {u"Répertoire système > Répertoire macro", u"Rep Fichier Macro"},
};

// Wraps a UTF-16 literal from the tables as a QString.
QString text(const char16_t* s) { return QString::fromUtf16(s); }

// Opens the dialog of keyword for adding; a preset, even empty, is given to it once open.
void openDialog(const QString& keyword, const std::optional<QString>& preset) {
    // Preset is only sent when the keyword maps to a command case (non-zero) whose form is a
    // command dialog that is visible after ShowCommandDialog; otherwise nothing more happens.
    ShowCommandDialog(keyword);
    const int c = CommandCase(keyword);
    TCommandDialog* dialog = c ? CommandDialog(CommandLine(c).form) : nullptr;
    if (preset && dialog && dialog->isVisible()) dialog->Preset(*preset);
}

// A plug-in node: the palette button of the plug-in of that name and category.
void clickPluginButton(const TPlugins& plugins, const QTreeWidgetItem* node) {
    // A top-level plug-in node has no parent and is matched against an empty category.
    const QString category = node->parent() ? node->parent()->text(0) : QString();
    for (const TDynamiqueOrder& e : plugins.Orders)
        if (!e.Name.isEmpty() && e.Name == node->text(0) && e.Rubrique == category) {
            // Only the first order that matches is used, and the search stops there even when its
            // button is not a tool button.
            if (auto* b = qobject_cast<QToolButton*>(e.Button)) b->click();
            return;
        }
}

// A plug-in node's description: the file the library names, in its folder, else its text.
QString pluginDescription(const TPlugins& plugins, const QTreeWidgetItem* node) {
    const QString category = node->parent() ? node->parent()->text(0) : QString();
    for (const TDynamiqueOrder& e : plugins.Orders) {
        if (e.Name.isEmpty() || e.Name != node->text(0) || e.Rubrique != category) continue;
        // The description names a file taken relative to the plug-in library's folder; when it
        // cannot be read, or the description is empty, the description text itself is returned.
        const QString file = QFileInfo(e.LibraryPath).absoluteDir().filePath(e.Description);
        const std::optional<QByteArray> text = e.Description.isEmpty() ? std::nullopt : platform::ReadRegularFile(file);
        if (text) return QString::fromUtf8(*text);
        return e.Description;
    }
    // A node that matches no order gets an empty description.
    return {};
}

}  // namespace

// Without "define.h" in the program folder, every path gives 0.
int DefineHelpContext(const QString& path) {
    const std::optional<QByteArray> define = platform::ReadRegularFile(platform::programFile(u"define.h"_s));
    if (!define) return 0;
    // Example: "Exécute > Programme" becomes "COMMANDE-EXÉCUTE-PROGRAMME", then
    // "COMMANDE-EXECUTE-PROGRAMME" once the separators and accents below are replaced.
    QString key = u"COMMANDE-"_s + path.toUpper();
    key.replace(u" > "_s, u"-"_s).replace(u' ', u'-');
    for (const char16_t* accent : {u"é", u"è", u"É"}) key.replace(text(accent), u"E"_s);
    const QStringList lines = platform::fromCp1252(*define).split(u'\n');
    // The key, then its shorter forms cut at each "-": the longest one found
    // (as a whole name) gives the number at the end of its line.
    for (QString form = key;; form.truncate(form.lastIndexOf(u'-'))) {
        // The look-ahead rejects a match followed by "-" or a word character, so
        // "COMMANDE-EXECUTE" does not match inside "COMMANDE-EXECUTE-PROGRAMME".
        const QRegularExpression name(QRegularExpression::escape(form) + u"(?![-\\w])"_s);
        for (const QString& line : lines) {
            if (!line.contains(name)) continue;
            bool ok = false;
            // The first line that holds the name decides: its last whitespace-separated token is
            // the context. A token that is not a number gives 0 immediately, and no shorter form
            // is tried after that.
            const int context = line.trimmed().section(QRegularExpression(u"\\s+"_s), -1).toInt(&ok);
            return ok ? context : 0;
        }
        // The form without any "-" ("COMMANDE") has been tried by this point, so the loop ends.
        if (!form.contains(u'-')) break;
    }
    return 0;
}

void TreeView1Click(TForm1& form) {
    TForm1* f = &form;
    const QTreeWidgetItem* node = f->TreeView1->currentItem();
    if (!node) return;
    const QString path = GetTreeViewFullText(f->TreeView1, false);
    // A 0 context leaves the tree's help context as it was.
    if (const int context = DefineHelpContext(path)) SetHelpContext(f->TreeView1, context);
    TDescriptions& descriptions = form.Descriptions;
    // The key still shown is handed over before the panel is cleared and ShownKey moves to the new
    // path.
    f->ChangeDescription(descriptions.ShownKey);
    f->RichEdit2->clear();
    QString description = DescriptionBlock(descriptions.Lines, path).join(u'\n');
    // Plug-in leaves replace the block text with their own description, which may be empty.
    if (path.startsWith(u"Plugin"_s)) description = pluginDescription(f->Runner()->Plugins(), node);
    // The branch of the plug-ins and its categories: what the branch's own block says.
    if (path.startsWith(u"Plugin"_s) && node->childCount() > 0) {
        // A plug-in node that has children, whether the branch itself or a category, shows the
        // block of the tree's top-level node.
        const QTreeWidgetItem* branch = node;
        while (branch->parent()) branch = branch->parent();
        description = DescriptionBlock(descriptions.Lines, branch->text(0)).join(u'\n');
    }
    f->RichEdit2->setPlainText(description);
    const QString sep(ParamSeparator());
    // The path is rejoined with the parameter separator and ends with one, so "Souris > Clique"
    // gives "Souris", separator, "Clique", separator.
    f->GetDescURLStyle(path.split(u" > "_s).join(sep) + sep);
    // An empty description does not switch tabs; the cursor is only reset when the description tab
    // ends up current.
    if (!description.isEmpty()) f->PageControl1->setCurrentWidget(f->TabSheet3);
    descriptions.ShownKey = path;
    if (f->PageControl1->currentWidget() == f->TabSheet3) f->RichEdit2->moveCursor(QTextCursor::Start);
}

void TreeView1DblClick(TForm1& form) {
    const QTreeWidgetItem* node = form.TreeView1->currentItem();
    if (!node) return;
    const QString path = GetTreeViewFullText(form.TreeView1, true);
    for (const TreeAction& a : kTreeActions)
        if (path == text(a.path)) openDialog(text(a.keyword), a.preset ? std::optional(text(*a.preset)) : std::nullopt);
    // Matches only paths of exactly three levels; "Fonction > Texte > Longueur" gives leaf "Texte
    // > Longueur", whose label "Longeur" replaces the item, so the preset is "Texte/Longeur".
    if (path.count(u" > "_s) == 2 && path.startsWith(u"Fonction > "_s)) {
        const QString leaf = path.section(u" > "_s, 1);  // category > function
        QString item = path.section(u" > "_s, 2);
        for (const auto& [where, label] : kFonctionLabels)
            if (leaf == text(where)) item = text(label);
        openDialog(u"Fonction"_s, path.section(u" > "_s, 1, 1) + u'/' + item);  // its preset: "category/function"
    }
    if (path == u"Commentaire > Commentaire") EditorHost()->InsertComment();
    if (path == u"Objet > Objet") EditorHost()->OpenSpy();
    for (const char16_t* action : kManipulations)
        if (path == u"Manipulation sur objet > "_s + text(action)) openDialog(u"Manipulation"_s, text(action));
    for (const auto& [where, label] : kTools)
        if (path == u"Outils divers > "_s + text(where))
            openDialog(u"Outil "_s + text(where).section(u" > "_s, 0, 0), text(label));
    // These two nodes change nothing and only show an information message.
    if (path == u"Ouvrir une session au démarrage" || path == u"Ne pas ouvrir la session au démarrage")
        MessageDlg(u"L'ouverture automatique de la session n'existe pas sur ce système : rien n'est changé."_s,
                   MsgType::Information, mbOK);
    // Every node under a path starting "Plugin" is tried, including branches; a branch whose name
    // matches no order does nothing.
    if (path.startsWith(u"Plugin"_s)) clickPluginButton(form.Runner()->Plugins(), node);
}

void Enregistrer2Click(TForm1& form) {
    TDescriptions& descriptions = form.Descriptions;
    // Takes in the shown description before saving, so text being edited is saved too.
    form.ChangeDescription(descriptions.ShownKey);
    descriptions.Save();
}

void Envoyeralauteur1Click() {
    // Asks the mail service for a message with the language file attached.
    Services().SendMail({u"to=orvanel@example.org"_s, u"subject=Orvanel"_s, u"body="_s,
                         u"attachment0="_s + LanguageFilePath()});
}

void BuildCommandTreeView(TForm1& form) {
    TCommandTree* tree = form.TreeView1;
    // The built-in nodes are only added when the tree is empty; FillNames runs on every call.
    if (tree->topLevelItemCount() == 0) BuildCommandTree(tree);
    tree->FillNames();
    OnItemChosen(tree, [&form] { TreeView1Click(form); });
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, &form, [&form] { TreeView1DblClick(form); });

    // PopupMenu5: expand or collapse every node at once.
    auto* treeMenu = new QMenu(tree);
    treeMenu->setObjectName(u"PopupMenu5"_s);
    auto wholeTree = [tree](bool expand) {
        // Repainting is switched off while every node is expanded or collapsed, then switched back
        // on.
        tree->setUpdatesEnabled(false);
        expand ? tree->expandAll() : tree->collapseAll();
        tree->setUpdatesEnabled(true);
    };
    auto* expand = treeMenu->addAction(u"Développer"_s, tree, [wholeTree] { wholeTree(true); });
    expand->setObjectName(u"Dvelopper1"_s);
    auto* collapse = treeMenu->addAction(u"Réduire"_s, tree, [wholeTree] { wholeTree(false); });
    collapse->setObjectName(u"Rduire1"_s);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens at the click point, mapped from viewport coordinates to the screen.
    QObject::connect(tree, &QWidget::customContextMenuRequested, treeMenu,
                     [tree, treeMenu](const QPoint& p) { treeMenu->popup(tree->viewport()->mapToGlobal(p)); });

    // PopupMenu4: editing the description.
    QTextEdit* edit = form.RichEdit2;
    // Owned by the form, so it lives as long as the main window; each action's slot runs in the
    // menu's context.
    auto* menu = new QMenu(&form);
    menu->setObjectName(u"PopupMenu4"_s);
    auto add = [menu](const char* name, const QString& caption, auto slot) {
        QAction* a = menu->addAction(caption, menu, slot);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    QAction* undo = add("Annuler1", u"Annuler"_s, [edit] { edit->undo(); });
    QAction* cut = add("Couper3", u"Couper"_s, [edit] { edit->cut(); });
    QAction* copy = add("Copier3", u"Copier"_s, [edit] { edit->copy(); });
    // Paste goes through CplBrd rather than the editor's own paste.
    QAction* paste = add("Coller3", u"Coller"_s, [edit] { CplBrd::EditField(edit, CplBrd::FieldAction::Paste); });
    QAction* remove = add("Supprimer3", u"Supprimer"_s, [edit] { edit->textCursor().removeSelectedText(); });
    add("SlctionnerTout1", u"Sélectionner Tout"_s, [edit] { edit->selectAll(); });
    menu->addSeparator();
    add("Enregistrer2", u"Enregistrer l'ensemble des descriptions"_s, [&form] { Enregistrer2Click(form); });
    add("Envoyeralauteur1", u"Envoyer à l'auteur"_s, [] { Envoyeralauteur1Click(); });
    // Enable states are worked out each time the menu opens: undo needs undo history, paste needs
    // clipboard text, and cut, copy and delete need a selection.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [=] {  // PopupMenu4Popup
        const bool selected = edit->textCursor().hasSelection();
        undo->setEnabled(edit->document()->isUndoAvailable());
        paste->setEnabled(!CplBrd::GetClipboardText().isEmpty());
        for (QAction* a : {cut, copy, remove}) a->setEnabled(selected);
    });
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(edit, &QWidget::customContextMenuRequested, menu,
                     [edit, menu](const QPoint& p) { menu->popup(edit->viewport()->mapToGlobal(p)); });
}
