// The palette side of the command plug-ins: a button per loaded plug-in on
// the palette page of its category, its description, the rows it adds and
// edits, and its node in the command tree.
#include "editors/PluginPalette.h"

#include "core/CommandIcons.h"
#include "core/Dialogs.h"
#include "core/MacroDocument.h"
#include "core/Params.h"
#include "core/Startup.h"
#include "engine/GestionCommande.h"
#include "look/XPMenu.h"
#include "platform/RegularFile.h"
#include "ui/EditorHost.h"
#include "ui/History.h"
#include "ui/MacroList.h"
#include "ui/StartupWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>
#include <QTreeWidget>

namespace {

void warn(const QString& message) { MessageDlg(message, MsgType::Error, mbOK); }

void newRow(TPlugins& plugins, int index);

// After the buttons already on the page, built-in or not, the size and step of the built-in ones.
void addPaletteButton(TPlugins& plugins, int index) {
    TDynamiqueOrder& e = plugins.Orders[index];
    TEditorHost* host = EditorHost();
    QWidget* page = host->PalettePage(e.Rubrique);
    const qsizetype place = page->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly).size();
    auto* b = new QToolButton(page);
    b->setObjectName(QStringLiteral("DynamiqueOrder%1").arg(index));
    b->setProperty("Tag", index);
    b->setToolTip(e.Hint);
    b->setIcon(CommandIcons::icon(e.ImageIndex));
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->setGeometry(host->PaletteButtonShape(int(place)));
    if (TXPMenu* look = ActiveXPMenu()) look->StyleComponent(b);
    QObject::connect(b, &QToolButton::clicked, b, [&plugins, index] { newRow(plugins, index); });
    b->show();
    e.Button = b;
}

// The description of a plug-in in the main window's description panel, when it has one.
void showDescription(const TDynamiqueOrder& e, const QString& description) {
    const QString file = QFileInfo(e.LibraryPath).dir().filePath(description);
    const std::optional<QByteArray> read = description.isEmpty() ? std::nullopt : platform::ReadRegularFile(file);
    if (!read) return EditorHost()->ShowDescription(description, {});
    const QByteArray& bytes = *read;
    if (bytes.startsWith("{\\rtf"))
        EditorHost()->ShowDescription(QString(), bytes);
    else
        EditorHost()->ShowDescription(QString::fromUtf8(bytes), {});
}

// A parameter string that a row can hold; a longer one is refused and said so.
bool fitsInRow(const TDynamiqueOrder& e, const QString& params) {
    if (params.size() <= kMaxFieldLength) return true;
    warn(QStringLiteral("Le plug-in « %1 » a donné des paramètres de plus de %2 caractères : la commande reste inchangée.")
             .arg(e.Name)
             .arg(kMaxFieldLength));
    return false;
}

void enableButton(const TDynamiqueOrder& e, bool on) {
    if (auto* b = qobject_cast<QToolButton*>(e.Button)) b->setEnabled(on);
}

// A category's page goes once nothing is left on it.
void removeEmptyPage(const QString& category) {
    if (TEditorHost* host = EditorHost()) host->RemovePalettePage(category);
}

// A palette button of a plug-in: its description, then a new row from NewOrdre.
void newRow(TPlugins& plugins, int index) {
    if (index <= 0 || index >= plugins.Orders.size() || plugins.Orders[index].Name.isEmpty()) return;
    showDescription(plugins.Orders[index], plugins.Orders[index].F.GetInfoDescription());
    enableButton(plugins.Orders[index], false);
    const std::optional<QString> params = plugins.NewOrder(index);
    const TDynamiqueOrder& e = plugins.Orders[index];  // read again: the table may have grown meanwhile
    if (params && fitsInRow(e, *params)) {
        const EditModeAs add(false);  // a dialog may be modifying a row meanwhile
        EditorHost()->AddRow({e.Name, *params, e.ImageIndex});
    }
    enableButton(e, true);
}

}  // namespace

void InstallPluginPalette(QObject& owner, TPlugins& plugins) {
    QObject::connect(&plugins, &TPlugins::Loaded, &owner, [&plugins](int index) { addPaletteButton(plugins, index); });
    QObject::connect(&plugins, &TPlugins::Removed, &owner, removeEmptyPage);
}

bool EditPluginRow(TPlugins& plugins, int row) {
    const TMacroDocument* list = EditedMacro();
    const int index = list->hasRow(row) ? plugins.IndexOf(list->keyword(row)) : -1;
    if (index < 0) return false;
    // The row itself, wherever the plug-in's own window lets edits move it.
    const QPersistentModelIndex edited = list->index(row, 0);
    const QString before = list->params(row);
    enableButton(plugins.Orders[index], false);
    const std::optional<QString> after = plugins.ChangeOrder(index, before);
    const TDynamiqueOrder& e = plugins.Orders[index];  // read again: the table may have grown meanwhile
    if (after && edited.isValid() && *after != before && fitsInRow(e, *after)) {
        EditorHost()->RewriteRow(edited.row(), *after);
    }
    RowEditing().modifying = false;
    enableButton(e, true);
    return true;
}

void AddPluginNodes(const TPlugins& plugins, QTreeWidget* tree) {
    auto childNamed = [](QTreeWidgetItem* parent, const QString& name) {
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == name) return parent->child(i);
        return new QTreeWidgetItem(parent, {name});
    };
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("Plugins")});
    for (const TDynamiqueOrder& e : plugins.Orders) {
        if (e.Name.isEmpty()) continue;
        auto* node = new QTreeWidgetItem(childNamed(root, e.Rubrique), {e.Name});
        node->setIcon(0, CommandIcons::icon(e.ImageIndex));
    }
}
