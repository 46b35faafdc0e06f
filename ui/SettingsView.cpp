// What the main window shows of the settings store, each time it is loaded.
#include "core/RunControl.h"
#include "core/RunState.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "look/XPMenu.h"
#include "ui/MacroList.h"
#include "ui/StartupWindow.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QCheckBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

namespace {

// The Tools menu: one item a program, numbered by its line.
void fillToolsMenu(QMenu* tools, const TSettings& s) {
    if (!tools) return;
    tools->clear();
    for (int i = 0; i < s.Tools.size(); ++i) {
        const QString& path = s.Tools[i];
        QAction* item = tools->addAction(QFileIconProvider().icon(QFileInfo(path)),
                                         QStringLiteral("%1 - %2").arg(s.ToolNumbers[i]).arg(QFileInfo(path).fileName()));
        item->setStatusTip(path);
        item->setToolTip(path);
        QObject::connect(item, &QAction::triggered, tools, [path] { ShellOpen(path); });
        if (TXPMenu* look = ActiveXPMenu()) look->StyleMenuItemTree(item, false);
    }
}

}  // namespace

void TForm1::showSettings() {
    const TSettings& s = settings();
    (s.EditionMode ? Edition2 : Insertion1)->trigger();
    ListView1->setProperty("GridLines", s.Grid);
    fillToolsMenu(mesoutils1, s);
    if (Services().Run().State().ExecState == 0 && CheckBox3) CheckBox3->setChecked(s.Report);
    if (SpeedButton29) SpeedButton29->setToolTip(QStringLiteral("Pause (%1)").arg(s.PauseHotKey));
    if (SpeedButton105) SpeedButton105->setToolTip(QStringLiteral("Stop (%1)").arg(s.StopHotKey));
    // The command detail panel: its menu item is set to the opposite state and clicked.
    if (auto* detail = findChild<QAction*>(QStringLiteral("Dtailcommandes1"))) {
        detail->setChecked(!s.ShowDetail);
        detail->trigger();
    }
}
