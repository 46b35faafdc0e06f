/*
 * Maps command keywords to icon indexes and caches one icon per index. TListView shows a
 * TMacroDocument as a flat list with whole-row extended selection and no in-place editing, and
 * passes on its document's deletion signal. The selection helpers work on model rows and ignore
 * rows that hasRow rejects.
 */
#include "core/MacroList.h"

#include "core/CommandNames.h"
#include "core/DrawnIcons.h"
#include "core/MacroFileRecord.h"
#include "core/Services.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMap>

namespace {
QMap<int, QIcon>& iconTable() {
    // The table is created on first use and lives for the whole program. setIcon can replace any
    // entry in it.
    static QMap<int, QIcon> table;
    return table;
}

// The drawn picture of an index (core/icons), or the neutral one for an index without its own.
QIcon drawnIcon(int index) {
    // The index is padded to two digits, so 7 gives ":/commandicons/07".
    const QString base = QStringLiteral(":/commandicons/%1").arg(index, 2, 10, QLatin1Char('0'));
    const QIcon icon = DrawnIcon(base);
    return icon.isNull() ? DrawnIcon(QStringLiteral(":/commandicons/other")) : icon;
}
}  // namespace

QIcon CommandIcons::icon(int index) {
    // A negative index, a row with no icon, gives a null icon and adds nothing to the table.
    if (index < 0) return {};
    auto& t = iconTable();
    auto it = t.find(index);
    // The first request draws the icon and stores it, and later requests return the cached one.
    if (it == t.end()) it = t.insert(index, drawnIcon(index));
    return *it;
}

void CommandIcons::setIcon(int index, const QIcon& icon) { iconTable()[index] = icon; }

int CommandIcons::of(const QString& keyword) {
    // The keyword is cut to 20 characters, as in a file record.
    const QString k = keyword.left(TMacroFileRecord::kKeywordSize);
    const int c = CommandCase(k);
    // A case of zero falls back to the icon the services give for a plugin keyword.
    return c ? CommandIcon(c) : Services().PluginIcon(k);
}

TListView::TListView(QWidget* parent) : QTreeView(parent) {
    setModel(doc_);
    // The connection is kept in deletion_ so that setDocument can cut it, or the old document
    // would still forward its deletions.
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
    if (!document) document = &own_;
    // Returning for the same document avoids connecting the signal twice.
    if (document == doc_) return;
    disconnect(deletion_);
    doc_ = document;
    setModel(doc_);
    deletion_ = connect(doc_, &TMacroDocument::deletion, this, &TListView::deletion);
}

QList<int> TListView::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows()) rows << i.row();
    // Sorting puts the lowest row first, which selectedIndex relies on.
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
    // NoUpdate moves the focus to the row without changing the selection just made.
    if (on) selectionModel()->setCurrentIndex(doc_->index(row, 0), QItemSelectionModel::NoUpdate);
}

void TListView::clearSelection() { selectionModel()->clearSelection(); }

void TListView::scrollToRow(int row) {
    if (hasRow(row)) scrollTo(doc_->index(row, 0), QAbstractItemView::EnsureVisible);
}
