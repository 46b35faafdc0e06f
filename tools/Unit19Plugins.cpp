// The options dialog's plug-ins tab: categories, their plug-ins, adding and
// removing libraries. The list of libraries goes to "config.ini" of the
// program folder, which the start reads.
#include "core/CommandIcons.h"
#include "core/Dialogs.h"
#include "core/FileSave.h"
#include "core/Services.h"
#include "engine/Runner.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "tools/Unit19.h"
#include "tools/UpdateCheck.h"
#include "ui/EditorHost.h"
#include "ui/FileDialog.h"
#include "ui/MacroList.h"
#include "ui/Unit1.h"

#include <QUrl>

namespace {
// Returns the text of the first selected item, or an empty string when nothing is selected;
// callers treat the empty string as no choice.
QString selected(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

// Makes each row with that text current in turn, so the last match wins; with no match, the
// current row stays.
void selectText(QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text) list->setCurrentRow(i);
}

// The plug-ins of the editor's runner.
TPlugins& plugins() { return EditorHost()->Runner().Plugins(); }

// [DynOrder]: key i = the library of plug-in i, for those loaded.
bool writePluginList() {
    // The section is erased first, so libraries of plug-ins that were removed do not survive the
    // rewrite.
    platform::IniFile ini(platform::programFile(QStringLiteral("config.ini")));
    ini.EraseSection("DynOrder");
    const QVector<TDynamiqueOrder>& orders = plugins().Orders;
    // The key is the plug-in's index in Orders, and nameless entries are skipped, so keys can have
    // gaps, such as 0, 2, 3 when entry 1 has no name.
    for (int i = 0; i < orders.size(); ++i)
        if (!orders[i].Name.isEmpty()) ini.WriteString("DynOrder", QString::number(i), orders[i].LibraryPath);
    return SaveIniFile(ini);
}
}  // namespace

void TForm19::Label50Click() {
    Services().OpenUrl(QUrl(UpdateServer() + QStringLiteral("/index.php?page=Plugins")));
}

// Refills ListBox4 with the named plug-ins of the selected category and makes the first one
// current. The list is blocked during the refill, so ListBox4Click runs once, at the end.
void TForm19::ListBox3Click() {
    const QString category = selected(ListBox3);
    const QSignalBlocker block(ListBox4);
    ListBox4->clear();
    for (const TDynamiqueOrder& plugin : plugins().Orders)
        if (!plugin.Name.isEmpty() && plugin.Rubrique == category) ListBox4->addItem(plugin.Name);
    TForm1::NoDoublonofListBox(ListBox4);
    if (ListBox4->count() > 0) ListBox4->setCurrentRow(0);
    ListBox4Click();
}

// Appends the library path and description of each loaded plug-in that matches both the category
// and the name; when several match, the last one's icon stays.
void TForm19::ListBox4Click() {
    Memo3->clear();
    Image3->clear();
    const QString category = selected(ListBox3), name = selected(ListBox4);
    for (const TDynamiqueOrder& plugin : plugins().Orders) {
        if (plugin.Name.isEmpty() || plugin.Name != name || plugin.Rubrique != category) continue;
        Memo3->appendPlainText(plugin.LibraryPath);
        Memo3->appendPlainText(QStringLiteral("Description: ") + plugin.Description);
        Image3->setPixmap(CommandIcons::icon(plugin.ImageIndex).pixmap(32, 32));
    }
}

// Loads a chosen library as a plug-in, shows it selected in both lists and rewrites [DynOrder]. A
// failed load, an index below 0, changes nothing.
void TForm19::Button5Click() {
    TFileDialog dialog(this, TFileDialog::Open, QStringLiteral("OpenDialog2"));
    dialog.Filter = QStringLiteral("Plugin|*.so");
    dialog.FileName = QStringLiteral("*.so");
    if (!Services().ChooseFile(dialog)) return;
    const int index = plugins().Load(dialog.FileName);
    if (index < 0) return;
    const TDynamiqueOrder& plugin = plugins().Orders[index];
    ListBox3->addItem(plugin.Rubrique);
    TForm1::NoDoublonofListBox(ListBox3);
    const QString name = plugin.Name;
    {
        // Blocked so that selecting the category does not refill ListBox4 before the explicit
        // ListBox3Click call below.
        const QSignalBlocker block(ListBox3);
        selectText(ListBox3, plugin.Rubrique);
    }
    ListBox3Click();
    selectText(ListBox4, name);
    ListBox4Click();
    writePluginList();
}

// Unloads every loaded plug-in with the selected category and name and removes its row. The
// category row goes too when no plug-in is left under it.
void TForm19::Button10Click() {
    const QString category = selected(ListBox3), name = selected(ListBox4);
    if (category.isEmpty() || name.isEmpty()) return;
    bool found = false;
    TPlugins& loaded = plugins();
    for (int i = 0; i < loaded.Orders.size(); ++i)
        if (!loaded.Orders[i].Name.isEmpty() && loaded.Orders[i].Name == name && loaded.Orders[i].Rubrique == category) {
            loaded.Remove(i);
            found = true;
        }
    if (!found)
        MessageDlg(QStringLiteral("Le plugin nommé %1 ne semble pas être chargé").arg(name), MsgType::Information, mbOK);
    {
        const QSignalBlocker block(ListBox4);
        // Deleting the item takes it out of ListBox4. The signal block keeps ListBox4Click from
        // running before the category row is handled.
        delete ListBox4->currentItem();
    }
    if (ListBox4->count() == 0) {
        const QSignalBlocker block(ListBox3);
        delete ListBox3->currentItem();
    }
    ListBox4Click();
    writePluginList();
}
