// The settings file in use, the ring of recent files and two list-box helpers.
#include "ui/StartupWindow.h"
#include "ui/Unit1.h"

#include "core/FileSave.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "look/XPMenu.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>

namespace {
// The group holds ten slots, from Recents0 to Recents9, plus Recents_Nr, the slot to write next.
const QString kRecents = QStringLiteral("Recents");
constexpr int kRecentSlots = 10;

QString slotKey(int i) { return kRecents + QString::number(i); }

// The slot the next file goes to; anything but 0..9 counts as 0.
int nextSlot(const platform::IniFile& ini) {
    // A missing or out-of-range Recents_Nr gives slot 0.
    const int n = ini.ReadInteger(kRecents, QStringLiteral("Recents_Nr"), 0);
    return n >= 0 && n < kRecentSlots ? n : 0;
}

// Slots from the newest to the oldest: n-1 down to 0, then 9 down to n.
QList<int> newestFirst(int n) {
    QList<int> order;
    for (int i = n - 1; i >= 0; --i) order << i;
    for (int i = kRecentSlots - 1; i >= n; --i) order << i;
    return order;
}
}  // namespace

// The settings file depends on the open macro's path, so it can change with each macro.
void TForm1::GetConfigFileName(QString& name) const { name = ConfigFileName(Macro->path()); }

QString TForm1::GetConfigFileName() const {
    QString name;
    GetConfigFileName(name);
    return name;
}

// Names are normalised first, so one file given two ways is stored once. A file that is already
// the newest menu item leaves everything unchanged.
void TForm1::AddRecents(const QString& fileName) {
    const QString name = GetLongFileName(fileName);
    const QList<QAction*> items = Recents1->actions();
    if (!items.isEmpty() && items.first()->data().toString() == name) return;
    {
        platform::IniFile ini(platform::programFile(QStringLiteral("config.ini")));
        // For example, with Recents_Nr 3, slot 3 holding X and F in slot 1: slot 1 gets X, slot 3
        // gets F and Recents_Nr becomes 4. F is now newest and X stays in the list.
        const int n = nextSlot(ini);
        const QString displaced = ini.ReadString(kRecents, slotKey(n), QString());
        // An older copy of the file gives its slot to the entry being displaced.
        for (int i : newestFirst(n))
            if (ini.ReadString(kRecents, slotKey(i), QString()) == name) ini.WriteString(kRecents, slotKey(i), displaced);
        ini.WriteString(kRecents, slotKey(n), name);
        // The next slot wraps from 9 back to 0, so the oldest entry is overwritten first.
        ini.WriteString(kRecents, QStringLiteral("Recents_Nr"), QString::number((n + 1) % kRecentSlots));
        SaveIniFile(ini);
    }
    // The menu is rebuilt from the file just written.
    ReadRecents();
}

void TForm1::ReadRecents() {
    Recents1->clear();
    const platform::IniFile ini(platform::programFile(QStringLiteral("config.ini")));
    // Empty slots are skipped. Each item keeps the full path in its data and the slot number in
    // "Tag".
    for (int i : newestFirst(nextSlot(ini))) {
        const QString path = ini.ReadString(kRecents, slotKey(i), QString());
        if (path.isEmpty()) continue;
        QAction* item = Recents1->addAction(QString(path).replace(u'&', QStringLiteral("&&")));
        item->setData(path);
        item->setProperty("Tag", i);
        connect(item, &QAction::triggered, this, [this, item] { ClickRecents(item); });
    }
    if (TXPMenu* look = ActiveXPMenu()) look->StyleMenuItemTree(Recents1->menuAction());
}

void TForm1::ClickRecents(QAction* sender) {
    OpenFileMacro(sender->data().toString(), ListView1, QStringLiteral("Chargement des commandes en cours, veuillez patienter SVP."), -1);
}

// Working from the end, each item whose text appeared earlier is removed, so the first copy of
// each text stays.
void TForm1::NoDoublonofListBox(QListWidget* listBox) {
    if (!listBox) return;
    for (int i = listBox->count() - 1; i > 0; --i)
        for (int j = 0; j < i; ++j)
            if (listBox->item(j)->text() == listBox->item(i)->text()) {
                delete listBox->takeItem(i);
                break;
            }
}

// Returns the first selected row, or -1 when nothing is selected or the list is null.
int TForm1::GetListBoxSelected(QListWidget* listBox) {
    if (!listBox) return -1;
    for (int i = 0; i < listBox->count(); ++i)
        if (listBox->item(i)->isSelected()) return i;
    return -1;
}
