// The check list of the main window (ListView2): what the checker found in
// the macro, its menu, sorting and the way to the row a finding names.
#include "core/Debug.h"
#include "core/MacroDocument.h"
#include "core/MessageTexts.h"
#include "core/RunControl.h"
#include "core/RunState.h"
#include "core/Services.h"
#include "ui/HelpContext.h"
#include "ui/MacroList.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The index into kImages stored when the row was added: the critical, warning or apply picture.
int rowImage(const QTreeWidgetItem* item) { return item->data(0, Qt::UserRole).toInt(); }

// Column 1 is rebuilt from the kind kept in the item's data, so the texts can be redone without
// checking the macro again. A kValide row also gets the no-error message in column 2.
void showWords(QTreeWidgetItem* item) {
    const QString kind = TForm1::CheckRowKind(item);
    item->setText(1, Debug::KindText(kind));
    if (kind == Debug::kValide) item->setText(2, MessageText(QStringLiteral("Debug"), QStringLiteral("Dbg_NoError")));
}

}  // namespace

void TForm1::buildCheckUi() {
    ListView2 = new QTreeWidget(TabSheet1);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setHeaderLabels({QStringLiteral("N° de Commande"), QStringLiteral("Status"), QStringLiteral("Détail")});
    ListView2->setRootIsDecorated(false);
    ListView2->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView2->setToolTip(QStringLiteral("Double-cliquez pour sélectionner la commande en question."));
    ListView2->header()->setSectionsClickable(true);
    ListView2->header()->setStretchLastSection(true);
    ListView2->setColumnWidth(0, 110);
    ListView2->setColumnWidth(1, 100);
    auto* layout = new QVBoxLayout(TabSheet1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListView2);

    // The pop-up menu of the bottom panel, shared with the report.
    auto* menu = findChild<QMenu*>(QStringLiteral("PopupMenu2"));
    // Reuses a PopupMenu2 that already exists in this window, otherwise creates it; the three
    // actions are appended in either case.
    if (!menu) {
        menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("PopupMenu2"));
    }
    auto addAction = [menu](const char* name, const QString& text) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    Rafr1 = addAction("Rafr1", QStringLiteral("Actualiser"));
    Ignorercetteavertissement1 = addAction("Ignorercetteavertissement1", QStringLiteral("Ignorer cet avertissement"));
    Restituerlesavertissementsignors1 =
        addAction("Restituerlesavertissementsignors1", QStringLiteral("Restituer les avertissements ignorés"));
    // Decided each time the menu opens. "Ignorer" shows only on the check page for a selected row
    // with the warning picture (image 1). "Restituer" shows only on the check page and is enabled
    // only while some warning is ignored.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        const bool checkPage = PageControl1->currentWidget() == TabSheet1;
        const QTreeWidgetItem* item = ListView2->currentItem();
        Ignorercetteavertissement1->setVisible(checkPage && item && item->isSelected() && rowImage(item) == 1);
        Restituerlesavertissementsignors1->setVisible(checkPage);
        Restituerlesavertissementsignors1->setEnabled(!Macro->IgnoredMessages.isEmpty());
    });
    ListView2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView2, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(ListView2->viewport()->mapToGlobal(p)); });

    connect(Rafr1, &QAction::triggered, this, &TForm1::Rafr1Click);
    connect(Ignorercetteavertissement1, &QAction::triggered, this, &TForm1::Ignorercetteavertissement1Click);
    connect(Restituerlesavertissementsignors1, &QAction::triggered, this,
            &TForm1::Restituerlesavertissementsignors1Click);
    connect(ListView2, &QTreeWidget::itemDoubleClicked, this, [this] { ListView2DblClick(); });
    connect(ListView2->header(), &QHeaderView::sectionClicked, this, &TForm1::ListView2ColumnClick);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

    // The list shows the program's check report, empty for a new window; the
    // warnings ignored are the edited macro's.
    TCheckReport& report = Debug::ProgramCheckReport();
    report.Clear();
    report.SetIgnoring(Macro);
    // The list follows the report only through its signals: Cleared empties it, FirstRemoved drops
    // the top row, and Added appends one.
    connect(&report, &TCheckReport::Cleared, ListView2, &QTreeWidget::clear);
    connect(&report, &TCheckReport::FirstRemoved, ListView2, [this] { delete ListView2->takeTopLevelItem(0); });
    auto add = [this](const TCheckFinding& f) {
        // Indexed by f.image, which must therefore be 0, 1 or 2.
        static const QStyle::StandardPixmap kImages[] = {QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxWarning,
                                                         QStyle::SP_DialogApplyButton};
        auto* item = new QTreeWidgetItem(ListView2, {f.caption, QString(), f.message});
        item->setIcon(0, ListView2->style()->standardIcon(kImages[f.image]));
        // Image and kind are kept in the item's data, where the menu and showWords read them
        // later.
        item->setData(0, Qt::UserRole, f.image);
        item->setData(1, Qt::UserRole, f.kind);
        showWords(item);
    };
    connect(&report, &TCheckReport::Added, ListView2, add);
}

bool TForm1::ControlAll(TListView* list) {
    const bool result = Debug::CheckMacro(list->document(), Debug::ProgramCheckReport());
    // When the only row is the valid one, it is made the current row.
    if (ListView2->topLevelItemCount() == 1 && CheckRowKind(ListView2->topLevelItem(0)) == Debug::kValide)
        ListView2->setCurrentItem(ListView2->topLevelItem(0));
    return result;
}

QString TForm1::CheckRowKind(const QTreeWidgetItem* row) { return row->data(1, Qt::UserRole).toString(); }

void TForm1::UpdateCheckList() {
    for (int i = 0; i < ListView2->topLevelItemCount(); ++i) showWords(ListView2->topLevelItem(i));
}

void TForm1::PageControl1Change() {
    // Checks only when the check page is shown and ExecState is 0; otherwise nothing is changed.
    if (PageControl1->currentWidget() != TabSheet1 || Services().Run().State().ExecState != 0) return;
    Rafr1->setEnabled(true);
    SetHelpContext(this, 12);
    for (const char* name : {"Copier4", "Slctionnertout2"})
        if (auto* a = findChild<QAction*>(QLatin1String(name))) a->setEnabled(false);
    ControlAll(ListView1);
}

void TForm1::Rafr1Click() {
    if (PageControl1->currentWidget() == TabSheet1) ControlAll(ListView1);
}

void TForm1::Ignorercetteavertissement1Click() {
    const QTreeWidgetItem* item = ListView2->currentItem();
    if (!item) return;
    // The row's caption and detail texts are what is recorded for the ignored warning; the check
    // then runs again.
    Macro->IgnoredMessages.append({item->text(0), item->text(2), true});
    ControlAll(ListView1);
}

void TForm1::Restituerlesavertissementsignors1Click() {
    Macro->IgnoredMessages.clear();
    ControlAll(ListView1);
}

void TForm1::ListView2DblClick() {
    const QTreeWidgetItem* item = ListView2->currentItem();
    if (!item) return;
    // "12" is line 12; a sub-macro's "5,3" names the caller's line 5.
    const int line = item->text(0).section(QLocale::system().decimalPoint(), 0, 0).toInt();
    Select_unique(ListView1, line - 1);
    if (ListView1->isVisible()) ListView1->setFocus();
}

void TForm1::ListView2ColumnClick(int column) {
    QList<QTreeWidgetItem*> rows;
    while (ListView2->topLevelItemCount() > 0) rows << ListView2->takeTopLevelItem(0);
    const bool descending = CheckSortDescending;
    std::stable_sort(rows.begin(), rows.end(), [column, descending](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        // Compared as text with the locale's collation, not as numbers.
        const int order = QString::localeAwareCompare(a->text(column), b->text(column));
        return descending ? order > 0 : order < 0;
    });
    ListView2->addTopLevelItems(rows);
    // The flag flips after every click, whatever the column, so clicking a second column sorts it
    // in the opposite direction from the first.
    CheckSortDescending = !CheckSortDescending;
}
