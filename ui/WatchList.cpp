// The watch list of TForm1 (tab "Évaluer"): the variables the user follows,
// their live values, and the operations of its pop-up menu.
#include "ui/WatchList.h"

#include "core/CommandIcons.h"
#include "core/Dialogs.h"
#include "core/Helpers.h"
#include "core/RunControl.h"
#include "core/RunState.h"
#include "core/Services.h"
#include "core/Variables.h"
#include "platform/Platform.h"
#include "ui/MacroList.h"
#include "ui/TreeRows.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A watch on the variable with exactly this name shows stars. Modifier1Click also asks for its new
// value as a password.
const QString kPassword = QStringLiteral("[PASSWORD]");

// Creates an action owned by owner and named for lookup by object name. It is added to menu only
// when menu is not null.
QAction* newItem(QWidget* owner, QMenu* menu, const char* name, const QString& text) {
    auto* a = new QAction(text, owner);
    a->setObjectName(QString::fromLatin1(name));
    if (menu) menu->addAction(a);
    return a;
}
}  // namespace


QString WatchDisplay(const QString& name, const QString& value) {
    // Only the shown text is masked; callers still pass the real value.
    return name == kPassword ? QStringLiteral("********") : value;
}

TWatchList::TWatchList(TForm1* form, QWidget* parent) : QTreeWidget(parent), form_(form) {
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Variable"), QStringLiteral("Valeur")});
    header()->resizeSection(0, 150);
    header()->setStretchLastSection(true);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Values can't be edited in place. They change only through Modifier1Click or
    // RefreshWatchValue.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Drags only move rows within the list; the reordering itself is done by ListView3EndDrag.
    setDefaultDropAction(Qt::MoveAction);
}

int TWatchList::selectedIndex() const { return SelectedTopLevelRow(this); }

void TWatchList::selectRow(int row) { SelectOnlyTopLevelRow(this, row); }

void TWatchList::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QColor even = palette().base().color();
    // Even rows take the check list's background when ListView2 exists, otherwise this list's own
    // base colour.
    if (const QWidget* checks = form_->ListView2) even = checks->palette().base().color();
    // index.row() % 2 is 1 for rows 1, 3, 5…, so row 0 gets the base colour and row 1 the grey.
    painter->fillRect(option.rect, index.row() % 2 ? QColor(0xEE, 0xEE, 0xEE) : even);
    QStyleOptionViewItem plain = option;
    // The text colour and a plain font are forced, so any styling on an item's font draws as
    // normal text.
    plain.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    plain.font.setBold(false);
    plain.font.setItalic(false);
    plain.font.setUnderline(false);
    QTreeWidget::drawRow(painter, plain, index);
}

// Drops are taken from the list itself only.
void TWatchList::dragEnterEvent(QDragEnterEvent* event) {
    // Drags that start in any other widget are refused here and in dragMoveEvent.
    if (event->source() == this) event->acceptProposedAction();
    else event->ignore();
}

void TWatchList::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() == this) event->acceptProposedAction();
    else event->ignore();
}

void TWatchList::dropEvent(QDropEvent* event) {
    if (event->source() != this) return event->ignore();
    const QModelIndex target = indexAt(event->position().toPoint());
    // A drop below the last row gives count(), which ListView3EndDrag clamps so the row goes to
    // the end.
    form_->ListView3EndDrag(target.isValid() ? target.row() : count());
    event->setDropAction(Qt::IgnoreAction);  // the move is done; the view must not move anything itself
    event->accept();
}

void TWatchList::keyReleaseEvent(QKeyEvent* event) {
    // Delete removes the selected watch on key release; the base handler still runs afterwards.
    if (event->key() == Qt::Key_Delete) form_->Supprimer4Click();
    QTreeWidget::keyReleaseEvent(event);
}

void AddWatchRow(TForm1& form, const QString& name, const QString& value) {
    auto* item = new QTreeWidgetItem({name, WatchDisplay(name, value)});
    item->setIcon(0, CommandIcons::icon(kWatchIcon));
    // Without ItemIsDropEnabled a row cannot take a drop onto itself, so drags only reorder rows.
    item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
    form.ListView3->addTopLevelItem(item);
}

QStringList WatchedNames(const TForm1& form) {
    QStringList names;
    for (int i = 0; i < form.ListView3->count(); ++i) names << form.ListView3->topLevelItem(i)->text(0);
    return names;
}

void buildWatchListUi(TForm1& form) {
    form.TabSheet4 = new QWidget(form.PageControl1);
    form.TabSheet4->setObjectName(QStringLiteral("TabSheet4"));
    auto* layout = new QVBoxLayout(form.TabSheet4);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* panel = new QHBoxLayout;
    form.SpeedButton21 = new QToolButton(form.TabSheet4);
    form.SpeedButton21->setObjectName(QStringLiteral("SpeedButton21"));
    form.SpeedButton21->setToolTip(QStringLiteral("Fermer"));
    form.SpeedButton21->setText(QStringLiteral("×"));
    form.SpeedButton28 = new QToolButton(form.TabSheet4);
    form.SpeedButton28->setObjectName(QStringLiteral("SpeedButton28"));
    form.SpeedButton28->setToolTip(QStringLiteral("Opération sur variable"));
    form.SpeedButton28->setText(QStringLiteral("..."));
    form.CheckBox1 = new QCheckBox(QStringLiteral("Évalution permanente"), form.TabSheet4);
    form.CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Checked by default. RefreshWatchValue changes shown values only while this box is checked.
    form.CheckBox1->setChecked(true);
    panel->addWidget(form.SpeedButton21);
    panel->addWidget(form.SpeedButton28);
    panel->addWidget(form.CheckBox1);
    panel->addStretch();
    layout->addLayout(panel);
    form.ListView3 = new TWatchList(&form, form.TabSheet4);
    form.ListView3->setObjectName(QStringLiteral("ListView3"));
    layout->addWidget(form.ListView3, 1);
    form.PageControl1->addTab(form.TabSheet4, QStringLiteral("Évaluer"));

    form.PopupMenu6 = new QMenu(&form);
    form.PopupMenu6->setObjectName(QStringLiteral("PopupMenu6"));
    QMenu* m = form.PopupMenu6;
    form.Ajouter1 = newItem(&form, m, "Ajouter1", QStringLiteral("Ajouter"));
    form.Modifier1 = newItem(&form, m, "Modifier1", QStringLiteral("Modifier la valeur"));
    form.Supprimer4 = newItem(&form, m, "Supprimer4", QStringLiteral("Supprimer la variable"));
    form.Reinitialiertouteslesvariable1 =
        newItem(&form, m, "Reinitialiertouteslesvariable1", QStringLiteral("Reinitialiser toutes les variables"));
    form.Supprimertouteslesvariables1 =
        newItem(&form, m, "Supprimertouteslesvariables1", QStringLiteral("Supprimer toutes les variables"));
    form.Copierlavaleur1 = newItem(&form, m, "Copierlavaleur1", QStringLiteral("Copier la valeur"));
    // Ctrl+C acts only while the list has focus: the shortcut is widget-scoped and the action is
    // added to ListView3 alone.
    form.Copierlavaleur1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    form.Copierlavaleur1->setShortcutContext(Qt::WidgetShortcut);
    form.ListView3->addAction(form.Copierlavaleur1);
    // valuer1 goes into PopupMenu1 and valuer2 into MenuOutils. If either menu is still null, its
    // action is made but added to no menu.
    form.valuer1 = newItem(&form, form.PopupMenu1, "valuer1", QStringLiteral("Évaluer"));
    form.valuer2 = newItem(&form, form.MenuOutils, "valuer2", QStringLiteral("Évaluer (variable)"));
    form.valuer2->setCheckable(true);
    // Starts checked, matching CheckBox1 and the tab being shown.
    form.valuer2->setChecked(true);

    QObject::connect(form.SpeedButton28, &QToolButton::clicked, &form, &TForm1::SpeedButton28MouseUp);
    QObject::connect(form.PopupMenu6, &QMenu::aboutToShow, &form, &TForm1::PopupMenu6Popup);
    form.ListView3->setContextMenuPolicy(Qt::CustomContextMenu);
    // form is captured by reference; form owns both the list and the menu.
    QObject::connect(form.ListView3, &QWidget::customContextMenuRequested, &form, [&form](const QPoint& p) {
        form.PopupMenu6->popup(form.ListView3->viewport()->mapToGlobal(p));
    });
    // A click only: walking the list with the keys leaves the command list's selection alone.
    QObject::connect(form.ListView3, &QTreeWidget::itemClicked, &form, [&form] { form.ListView3Click(); });
    QObject::connect(form.SpeedButton21, &QToolButton::clicked, &form, &TForm1::SpeedButton21Click);
    // Each action's triggered signal goes to its TForm1 handler, so a new menu entry only needs a
    // pair here.
    const std::pair<QAction*, void (TForm1::*)()> handlers[] = {
        {form.Ajouter1, &TForm1::Ajouter1Click},
        {form.Modifier1, &TForm1::Modifier1Click},
        {form.Supprimer4, &TForm1::Supprimer4Click},
        {form.Reinitialiertouteslesvariable1, &TForm1::Reinitialiertouteslesvariable1Click},
        {form.Supprimertouteslesvariables1, &TForm1::Supprimertouteslesvariables1Click},
        {form.Copierlavaleur1, &TForm1::Copierlavaleur1Click},
        {form.valuer1, &TForm1::valuer1Click},
        {form.valuer2, &TForm1::valuer2Click},
    };
    for (const auto& [action, handler] : handlers) QObject::connect(action, &QAction::triggered, &form, handler);
}

void TForm1::PopupMenu6Popup() {
    const int r = ListView3->selectedIndex();
    const QString name = r >= 0 ? ListView3->topLevelItem(r)->text(0) : QString();
    // A system variable that is not writable can be removed but not modified.
    const bool readOnly = Services().IsSysVar(name) && !Services().SysVarWritable(name);
    Modifier1->setEnabled(r >= 0 && !readOnly);
    Supprimer4->setEnabled(r >= 0);
    Reinitialiertouteslesvariable1->setEnabled(ListView3->count() > 0);
    Supprimertouteslesvariables1->setEnabled(ListView3->count() > 0);
    const int row = ListView1->selectedIndex();
    // Adding needs the command list's selected row to be a Variable declaration, which
    // valuer1Click then reads.
    Ajouter1->setEnabled(row >= 0 && ListView1->keyword(row) == u"Variable");
}

// The menu opens at the button's right edge, half way down.
void TForm1::SpeedButton28MouseUp() {
    PopupMenu6->popup(SpeedButton28->mapToGlobal(QPoint(SpeedButton28->width(), SpeedButton28->height() / 2)));
}

void TForm1::RefreshWatchValue(const QString& name, const QString& value) {
    // With permanent evaluation off, shown values stay as they are.
    if (!CheckBox1->isChecked()) return;
    const QString shown = WatchDisplay(name, value);
    // The scan runs from the last row. The first row with this name whose shown text differs is
    // updated and the scan stops, so only one duplicate row is changed.
    for (int r = ListView3->count() - 1; r >= 0; --r) {
        QTreeWidgetItem* item = ListView3->topLevelItem(r);
        if (item->text(0) == name && item->text(1) != shown) {
            item->setText(1, shown);
            return;
        }
    }
}

void TForm1::valuer1Click() {
    for (int r : ListView1->selectedRows()) {
        if (ListView1->keyword(r) != u"Variable") continue;
        const TParamFields f = SplitFields(ListView1->params(r), ParamSeparator());
        // Field 2 of a Variable row is the value first shown. A name already watched is not added
        // twice.
        if (!WatchedNames(*this).contains(f[1])) AddWatchRow(*this, f[1], f[2]);
    }
    // The tab is shown and brought forward even when no row was added.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet4), true);
    PageControl1->setCurrentWidget(TabSheet4);
}

void TForm1::Ajouter1Click() { valuer1->trigger(); }

void TForm1::valuer2Click() {
    const bool on = valuer2->isChecked();
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet4), on);
    // Showing or hiding the tab also turns permanent evaluation on or off to match.
    CheckBox1->setChecked(on);
    if (on) PageControl1->setCurrentWidget(TabSheet4);
}

void TForm1::SpeedButton21Click() {
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet4), false);
    // Closing the tab unchecks both toggles, so valuer2 stays in step and can reopen it.
    CheckBox1->setChecked(false);
    valuer2->setChecked(false);
}

void TForm1::Supprimer4Click() {
    const int r = ListView3->selectedIndex();
    if (r < 0) return;
    delete ListView3->takeTopLevelItem(r);
    // Selects the row above the one removed, or row 0 when the first row was removed.
    ListView3->selectRow(qMax(0, r - 1));
}

void TForm1::Supprimertouteslesvariables1Click() { ListView3->clear(); }

void TForm1::Reinitialiertouteslesvariable1Click() {
    // Runs backwards, so taking out a row does not shift the rows still to visit.
    for (int r = ListView3->count() - 1; r >= 0; --r) {
        const QString name = ListView3->topLevelItem(r)->text(0);
        const QString kind = mdlfnct::GetVarType(name);
        // Alpha variables get an empty text and Numerique ones "0". An undeclared name (No_Type)
        // is taken off the list unless it is a read-only system variable; other kinds are left
        // alone.
        if (kind == u"Alpha") {
            WriteVariable(QStringLiteral("VAR"), name, QString());
        } else if (kind == u"Numerique") {
            WriteVariable(QStringLiteral("VAR"), name, QStringLiteral("0"));
        } else if (kind == u"No_Type") {
            // Read-only system variables stay.
            if (!Services().IsSysVar(name) || Services().SysVarWritable(name)) delete ListView3->takeTopLevelItem(r);
        }
    }
}

void TForm1::Modifier1Click() {
    const int r = ListView3->selectedIndex();
    if (r < 0) return;
    const QString name = ListView3->topLevelItem(r)->text(0);
    const QString kind = mdlfnct::GetVarType(name);
    // An undeclared variable is reported and its row removed instead of edited.
    if (kind == u"No_Type") {
        MessageDlg(QStringLiteral("La variable nommée ") + name + QStringLiteral(" n'est pas déclarée."),
                   MsgType::Information, mbOK);
        Supprimer4Click();
        return;
    }
    QString text;
    // The last argument is the variable's current value only while a macro runs, and empty
    // otherwise; input is masked for "[PASSWORD]".
    if (!Saisie(QStringLiteral("Modification de variable"), QStringLiteral("Valeur"), text, name == kPassword,
                Services().Run().State().MacroRunning ? mdlfnct::GetVarValue(name) : QString()))
        return;
    // A Numerique variable takes only what mdlfnct::IsInteger accepts; other kinds take any text.
    if (kind == u"Numerique" && !mdlfnct::IsInteger(text)) {
        MessageDlg(QStringLiteral("Valeur incorrecte"), MsgType::Information, mbOK);
        return;
    }
    WriteVariable(QStringLiteral("VAR"), name, text);
}

void TForm1::Copierlavaleur1Click() {
    const int r = ListView3->selectedIndex();
    // Copies column 1, the shown text, so a "[PASSWORD]" row copies its stars.
    if (r >= 0 && ListView3->hasFocus()) platform::desktop().SetClipboardText(ListView3->topLevelItem(r)->text(1));
}

void TForm1::ListView3Click() { Select_unique(ListView1, -1); }

void TForm1::ListView3EndDrag(int to) {
    // The selected row is the one dragged, since the list allows a single selection.
    const int from = ListView3->selectedIndex();
    if (from < 0) return;
    QTreeWidgetItem* item = ListView3->takeTopLevelItem(from);
    // After the take, count is one lower. With 3 rows, dragging row 0 below the last gives to = 3,
    // clamped to 2, so the row is appended.
    ListView3->insertTopLevelItem(qBound(0, to, ListView3->count()), item);
    // Re-selects the moved item at its new row.
    ListView3->selectRow(ListView3->indexOfTopLevelItem(item));
}
