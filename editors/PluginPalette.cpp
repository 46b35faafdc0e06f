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

// After the buttons already on the page, built-in or not, the size and step of the built-in ones.
void addPaletteButton(TDynamiqueOrder& e, int index) {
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
    QObject::connect(b, &QToolButton::clicked, b, [b] { OnClickNewOrder(b); });
    b->show();
    e.Button = b;
}

// The description of a plug-in in the main window's description panel, when it has one.
void showDescription(const TDynamiqueOrder& e, const QString& description) {
    QFile file(QFileInfo(e.LibraryPath).dir().filePath(description));
    if (description.isEmpty() || !file.open(QIODevice::ReadOnly)) return EditorHost()->ShowDescription(description, {});
    const QByteArray bytes = file.readAll();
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

void enableButton(int index, bool on) {
    if (auto* b = qobject_cast<QToolButton*>(DynamiqueOrders[index].Button)) b->setEnabled(on);
}

// A category's page goes once nothing is left on it.
void removeEmptyPage(const QString& category) {
    if (TEditorHost* host = EditorHost()) host->RemovePalettePage(category);
}

}  // namespace

void InstallPluginPalette(QObject& owner) {
    QObject::connect(&PluginEvents(), &TPluginEvents::Loaded, &owner,
                     [](int index) { addPaletteButton(DynamiqueOrders[index], index); });
    QObject::connect(&PluginEvents(), &TPluginEvents::Removed, &owner, removeEmptyPage);
}

void OnClickNewOrder(QAbstractButton* button) {
    const int index = button->property("Tag").toInt();
    if (index <= 0 || index >= DynamiqueOrders.size() || DynamiqueOrders[index].Name.isEmpty()) return;
    const TDynamiqueOrder& e = DynamiqueOrders[index];
    showDescription(e, e.F.GetInfoDescription());
    enableButton(index, false);
    CancelNewOrder = false;
    const QString params = e.F.NewOrdre();
    if (!CancelNewOrder && fitsInRow(e, params)) {
        const EditModeAs add(false);  // a dialog may be modifying a row meanwhile
        EditorHost()->AddRow({e.Name, params, e.ImageIndex});
    }
    enableButton(index, true);
}

bool EditPluginRow(int row) {
    const TMacroDocument* list = EditedMacro();
    const int index = list->hasRow(row) ? GetNewOrderIndex(list->keyword(row)) : -1;
    if (index < 0) return false;
    const TDynamiqueOrder& e = DynamiqueOrders[index];
    // The row itself, wherever the plug-in's own window lets edits move it.
    const QPersistentModelIndex edited = list->index(row, 0);
    const QString before = list->params(row);
    enableButton(index, false);
    CancelNewOrder = false;
    const QString after = e.F.ChangeOrdre(before);
    if (!CancelNewOrder && edited.isValid() && after != before && fitsInRow(e, after)) {
        EditorHost()->RewriteRow(edited.row(), after);
    }
    RowEditing().modifying = false;
    enableButton(index, true);
    return true;
}

void AddPluginNodes(QTreeWidget* tree) {
    auto childNamed = [](QTreeWidgetItem* parent, const QString& name) {
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == name) return parent->child(i);
        return new QTreeWidgetItem(parent, {name});
    };
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("Plugins")});
    for (const TDynamiqueOrder& e : std::as_const(DynamiqueOrders)) {
        if (e.Name.isEmpty()) continue;
        auto* node = new QTreeWidgetItem(childNamed(root, e.Rubrique), {e.Name});
        node->setIcon(0, CommandIcons::icon(e.ImageIndex));
    }
}
