#include "apps/orvanel/PluginMenu.h"

#include "tools/Unit19.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QMenu>

void AddPluginMenu(TForm1& form) {
    QAction* item = form.MenuOutils->addAction(QStringLiteral("Gestion des plug-ins"));
    item->setObjectName(QStringLiteral("Gestiondesnouvellecommandes1"));
    QObject::connect(item, &QAction::triggered, item, &Gestiondesnouvellecommandes1Click);
}

// The options dialog as its own menu entry opens it, then its plug-ins tab
// (the tab's change handler follows the change).
void Gestiondesnouvellecommandes1Click() {
    if (TForm1* main = Form1.made())
        main->Options1->trigger();
    else
        Form19->show();
    Form19->PageControl1->setCurrentWidget(Form19->TabSheet9);
    Form19->raise();
}
