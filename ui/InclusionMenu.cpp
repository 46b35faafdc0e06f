// The menu "Edition > Inclusion" of the main window: the "Inclusion" rows of
// the open macro expanded or folded back.
#include "core/Inclusions.h"
#include "ui/History.h"
#include "ui/MacroList.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QMenu>

// Called from buildEditingUi after the undo actions have been put at the top of MenuEdition, so
// this submenu is added at the end of that menu.
void editing::buildInclusionsUi(TForm1& f) {
    QMenu* menu = f.MenuEdition->addMenu(QStringLiteral("Inclusion"));
    menu->setObjectName(QStringLiteral("Inclusion1"));
    f.Charger1 = menu->addAction(QStringLiteral("Charger"));
    f.Charger1->setObjectName(QStringLiteral("Charger1"));
    f.Dcharger1 = menu->addAction(QStringLiteral("Décharger"));
    f.Dcharger1->setObjectName(QStringLiteral("Dcharger1"));
    QObject::connect(f.Charger1, &QAction::triggered, &f, &TForm1::Charger1Click);
    QObject::connect(f.Dcharger1, &QAction::triggered, &f, &TForm1::Dcharger1Click);
}

// ListView1 is not repainted while the rows change; the line panel is brought up to date
// afterwards. The result is that of ::LoadInclusions on the macro's own path.
bool TForm1::LoadInclusions() {
    ListView1->setUpdatesEnabled(false);
    const bool ok = ::LoadInclusions(*Macro, Macro->path());
    ListView1->setUpdatesEnabled(true);
    UpdateLinePanel();
    return ok;
}

// The same pause and refresh around ::UnloadInclusions, which returns nothing.
void TForm1::UnloadInclusions() {
    ListView1->setUpdatesEnabled(false);
    ::UnloadInclusions(*Macro);
    ListView1->setUpdatesEnabled(true);
    UpdateLinePanel();
}

void TForm1::Charger1Click() { LoadInclusions(); }

void TForm1::Dcharger1Click() { UnloadInclusions(); }
