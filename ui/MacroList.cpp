/*
 * A QTreeView over a TMacroDocument that passes the document's deletion signal on as its own and
 * turns Qt's selection model into plain row numbers. The view starts on its own document;
 * setDocument moves it to another and takes the deletion connection along, so only the shown
 * document's deletions reach listeners. Row helpers check hasRow, so they ignore out-of-range
 * rows.
 */
#include "ui/MacroList.h"

#include <QHeaderView>
#include <QItemSelectionModel>

TListView::TListView(QWidget* parent) : QTreeView(parent) {
    setModel(doc_);
    // Kept so setDocument can drop it when the document changes.
    deletion_ = connect(doc_, &TMacroDocument::deletion, this, &TListView::deletion);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(true);
    header()->setMinimumSectionSize(50);
    header()->resizeSection(0, 150);
}

void TListView::setDocument(TMacroDocument* document) {
    // Null goes back to the list's own document.
    if (!document) document = &own_;
    if (document == doc_) return;
    disconnect(deletion_);
    doc_ = document;
    setModel(doc_);
    deletion_ = connect(doc_, &TMacroDocument::deletion, this, &TListView::deletion);
}

QList<int> TListView::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows()) rows << i.row();
    // Sorted, so the first entry is the lowest row, as selectedIndex needs.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TListView::selectedIndex() const {
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

int TListView::selCount() const { return int(selectionModel()->selectedRows().size()); }

bool TListView::isSelected(int row) const {
    return hasRow(row) && selectionModel()->isRowSelected(row, {});
}

void TListView::setSelected(int row, bool on) {
    if (!hasRow(row)) return;
    selectionModel()->select(doc_->index(row, 0),
                             (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                 QItemSelectionModel::Rows);
    // The current index follows a newly selected row without changing the selection; deselecting
    // leaves it where it is.
    if (on) selectionModel()->setCurrentIndex(doc_->index(row, 0), QItemSelectionModel::NoUpdate);
}

void TListView::clearSelection() { selectionModel()->clearSelection(); }

void TListView::scrollToRow(int row) {
    if (hasRow(row)) scrollTo(doc_->index(row, 0), QAbstractItemView::EnsureVisible);
}
