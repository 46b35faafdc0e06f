/*
 * Keeps the macro's rows (keyword, parameters, icon) as a flat two-column Qt model. Every change
 * goes through setRow, insertRows, removeRowAt, moveRowTo or clear, which emit the model signals
 * and call touched() to invalidate the cached variable kinds. Rows inserted by inclusions are
 * tracked by persistent indexes in Includes, so they follow later edits. The undo list and its
 * position are held here as well; holdUndo and releaseUndo bracket a scope and put the list back
 * when the rows end as they began. The queries split parameters with ParamSeparator into fields
 * numbered 1 to 20.
 */
#include "core/MacroDocument.h"

#include "core/CommandIcons.h"
#include "core/Helpers.h"
#include "core/MacroFileRecord.h"
#include "core/Params.h"
#include "platform/RegularFile.h"

#include <utility>

// ---- The model ----

int TMacroDocument::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

// Column 0 shows the keyword and its icon, column 1 the parameters; no index has children, so the
// list stays flat.
int TMacroDocument::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TMacroDocument::data(const QModelIndex& index, int role) const {
    // An index past the end of rows_ gets an empty answer rather than an out-of-range read.
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const MacroCommand& c = rows_[index.row()];
    if (role == Qt::DisplayRole || role == Qt::EditRole) return index.column() == 0 ? c.keyword : c.params;
    // A negative icon number means the row has no decoration.
    if (role == Qt::DecorationRole && index.column() == 0 && c.icon >= 0) return CommandIcons::icon(c.icon);
    return {};
}

QVariant TMacroDocument::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return headers_.value(section);
}

bool TMacroDocument::setHeaderData(int section, Qt::Orientation o, const QVariant& value, int role) {
    // Sections outside headers_ are refused, so headers can be renamed but never added here.
    if (o != Qt::Horizontal || section < 0 || section >= headers_.size() || role != Qt::EditRole) return false;
    headers_[section] = value.toString();
    emit headerDataChanged(o, section, section);
    return true;
}

// ---- The rows ----

void TMacroDocument::touched() { kindsValid_ = false; }

void TMacroDocument::setPath(const QString& path) {
    if (path == path_) return;
    path_ = path;
    // With the digest cleared, fileChangedElsewhere answers false until a new digest is stored, so
    // a fresh path never reports a foreign change.
    fileDigest_.clear();
    emit pathChanged(path_);
}

bool TMacroDocument::fileChangedElsewhere() const {
    if (path_.isEmpty() || fileDigest_.isEmpty()) return false;
    const std::optional<QByteArray> bytes = platform::ReadRegularFile(path_);
    // A file that cannot be read counts as unchanged.
    return bytes && FileDigest(*bytes) != fileDigest_;
}

void TMacroDocument::setPassword(const QString& password) {
    if (password == password_) return;
    password_ = password;
    emit passwordChanged(password_);
}

void TMacroDocument::setRow(int row, const MacroCommand& c) {
    // An identical row emits nothing and keeps the kinds cache valid.
    if (rows_[row] == c) return;
    rows_[row] = c;
    touched();
    emit dataChanged(index(row, 0), index(row, 1));
}

void TMacroDocument::setKeyword(int row, const QString& k) {
    MacroCommand c = item(row);
    c.keyword = k;
    setRow(row, c);
}

void TMacroDocument::setParams(int row, const QString& p) {
    MacroCommand c = item(row);
    c.params = p;
    setRow(row, c);
}

void TMacroDocument::setIcon(int row, int icon) {
    MacroCommand c = item(row);
    c.icon = icon;
    setRow(row, c);
}

int TMacroDocument::add(const MacroCommand& c) {
    insertRows(count(), {c});
    return count() - 1;
}

// Unlike insertRows, the row is clamped into 0..count, so -1 inserts first and a large row
// appends.
void TMacroDocument::insert(int row, const MacroCommand& c) { insertRows(qBound(0, row, count()), {c}); }

void TMacroDocument::append(const QVector<MacroCommand>& rows) { insertRows(count(), rows); }

void TMacroDocument::insertRows(int row, const QVector<MacroCommand>& rows) {
    if (rows.isEmpty()) return;
    beginInsertRows({}, row, row + int(rows.size()) - 1);
    // Placeholder rows are inserted and then overwritten inside begin/endInsertRows, so views see
    // the rows only once they hold their final content.
    rows_.insert(row, rows.size(), MacroCommand{});
    std::copy(rows.begin(), rows.end(), rows_.begin() + row);
    touched();
    endInsertRows();
}

void TMacroDocument::remove(int row) {
    if (!hasRow(row)) return;
    // Listeners get the row's content before it goes; removeRowAt removes without this signal, and
    // a missing row is ignored.
    emit deletion(row, item(row));
    removeRowAt(row);
}

void TMacroDocument::removeRowAt(int row) {
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    touched();
    endRemoveRows();
}

void TMacroDocument::moveRowTo(int from, int to) {
    if (from == to) return;
    // Qt takes the destination as the row before which the moved row lands in the old numbering,
    // hence to + 1 when moving down: moving row 2 to 4 passes 5, and QVector::move(2, 4) leaves it
    // at index 4.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    rows_.move(from, to);
    touched();
    endMoveRows();
}

void TMacroDocument::clear() {
    beginResetModel();
    rows_.clear();
    touched();
    endResetModel();
}

bool TMacroDocument::ChangeField(int row, int fieldNo, const QString& value) {
    // Fields are numbered from 1; field 0 is never written.
    if (!hasRow(row) || fieldNo < 1 || fieldNo > 20) return false;
    const QChar separator = ParamSeparator();
    const TParamFields f = SplitFields(params(row), separator, SplitRule::Editor);
    if (f[fieldNo] == value) return false;
    QString s;
    // The string is rebuilt from fields 1 to Count - 1, each followed by the separator; with ';'
    // as separator, fields "a" and "b" and field 2 set to "x" give "a;x;".
    for (int i = 1; i < f.Count && i <= 20; ++i) s += (i == fieldNo ? value : f[i]) + separator;
    setParams(row, s);
    return true;
}

void TMacroDocument::ReplaceHandle(qint64 oldHandle, qint64 newHandle) {
    const QString o = QString::number(oldHandle), n = QString::number(newHandle);
    for (int r = 0; r < count(); ++r) {
        const QString k = keyword(r);
        const TParamFields f = SplitFields(params(r), ParamSeparator(), SplitRule::Editor);
        // Field 1 of any row, field 4 of "Fonction" rows and field 2 of "Objet" rows hold handles;
        // all three tests compare against the split taken before any change.
        if (f[1] == o) ChangeField(r, 1, n);
        if (k == u"Fonction" && f[4] == o) ChangeField(r, 4, n);
        if (k == u"Objet" && f[2] == o) ChangeField(r, 2, n);
    }
}

// ---- Included rows ----

int TMacroDocument::inclusionOf(int row) const {
    // The first entry holding the row wins; indexes of rows since deleted are invalid and skipped.
    for (qsizetype k = 0; k < Includes.size(); ++k)
        for (const QPersistentModelIndex& p : Includes[k].rows)
            if (p.isValid() && p.row() == row) return int(k);
    return -1;
}

void TMacroDocument::include(int row, int entry) {
    // An entry or row out of range is ignored.
    if (entry >= 0 && entry < Includes.size() && hasRow(row))
        Includes[entry].rows << QPersistentModelIndex(index(row, 0));
}

// ---- Its undo history ----

void TMacroDocument::resetUndo(const UndoStep& first) {
    // Dropping the held snapshot means a running hold can no longer restore the old list.
    held_.reset();
    undo_ = {first};
    emit undoReset();
    setUndoPosition(0);
}

void TMacroDocument::recordUndo(UndoStep step) {
    // Lines are 1-based, so line - 1 is the row, and added or deleted rows note the inclusion they
    // belonged to.
    if (step.type == UndoStep::Add || step.type == UndoStep::Delete) step.inclusion = inclusionOf(step.line - 1);
    // Any recording marks a held snapshot as moved, so releaseUndo will not restore it.
    if (held_) held_->moved = true;
    // Steps past the position are discarded: at position 2 of five steps, steps 0..2 stay and the
    // new one becomes 3.
    const int at = undoAt_ + 1;
    undo_.resize(at);
    undo_.append(step);
    emit undoRecorded(at);
    setUndoPosition(at);
}

void TMacroDocument::setUndoPosition(int step) {
    if (held_) held_->moved = true;
    undoAt_ = step;
    emit undoPositionChanged(step);
}

void TMacroDocument::rewriteUndo(const QVector<UndoStep>& steps, int position, int dropped) {
    undo_ = steps;
    emit undoReset();
    undoAt_ = position;
    emit undoPositionChanged(position);
    // While held, dropped steps accumulate and are reported at release only when the history is
    // not restored.
    if (held_) held_->dropped += dropped;
    else if (dropped > 0) emit undoDropped(dropped);
}

// Snapshots the keywords, the steps and the position.
void TMacroDocument::holdUndo() { held_ = HeldUndo{keywords(), undo_, undoAt_}; }

void TMacroDocument::releaseUndo() {
    if (!held_) return;
    const HeldUndo held = *std::exchange(held_, std::nullopt);
    // If the history moved or the keywords differ, the rows did not come back, so only the
    // accumulated drop count is reported; otherwise the held history is put back silently.
    if (held.moved || held.keywords != keywords()) {
        if (held.dropped > 0) emit undoDropped(held.dropped);
    } else if (held.steps != undo_ || held.position != undoAt_) {
        rewriteUndo(held.steps, held.position, 0);
    }
}

QStringList TMacroDocument::keywords() const {
    QStringList out;
    out.reserve(rows_.size());
    for (const MacroCommand& c : rows_) out << c.keyword;
    return out;
}

int UndoStep::lineBefore(int row) const {
    switch (type) {
    case Add: return row == line ? 0 : row > line ? row - 1 : row;
    case Delete: return row >= line ? row + 1 : row;
    // Up and Down swap two neighbouring rows, so each maps the pair onto each other.
    case Up: return row == line - 1 ? line : row == line ? line - 1 : row;  // line went up to line - 1
    case Down: return row == line + 1 ? line : row == line ? line + 1 : row;
    default: return row;
    }
}

int UndoStep::lineAfter(int row) const {
    switch (type) {
    case Add: return row >= line ? row + 1 : row;
    case Delete: return row == line ? 0 : row > line ? row - 1 : row;
    default: return lineBefore(row);  // a swap is its own inverse
    }
}

// ---- What the rows declare ----

namespace {
bool isVariableRow(const MacroCommand& c) { return c.keyword == u"Variable"; }
}  // namespace

// The first declaration of a name counts; rebuilt after any change of the
// rows or of the separator.
QString TMacroDocument::KindOf(const QString& name) const {
    // The map is rebuilt lazily, only after the rows were touched or the separator changed.
    if (!kindsValid_ || kindsSeparator_ != ParamSeparator()) {
        kinds_.clear();
        for (const MacroCommand& c : rows_) {
            if (!isVariableRow(c)) continue;
            const TParamFields f = SplitFields(c.params, ParamSeparator(), SplitRule::Runner);
            // The kind is the last field, its index clamped to 1..20; a later declaration of the
            // same name is ignored.
            if (!kinds_.contains(f[1])) kinds_.insert(f[1], f[qBound(1, f.Count - 1, 20)]);
        }
        kindsSeparator_ = ParamSeparator();
        kindsValid_ = true;
    }
    // An undeclared name answers "No_Type".
    return kinds_.value(name, QStringLiteral("No_Type"));
}

QStringList TMacroDocument::Variables(bool alpha, bool numerique) const {
    QStringList names;
    for (const MacroCommand& c : rows_) {
        if (!isVariableRow(c)) continue;
        const TParamFields f = SplitFields(c.params, ParamSeparator(), SplitRule::Editor);
        // Duplicates are skipped, and field 3 filters out Alpha or Numerique variables when their
        // flag is false.
        if (names.contains(f[1]) || (f[3] == u"Alpha" && !alpha) || (f[3] == u"Numerique" && !numerique)) continue;
        names << f[1];
    }
    return names;
}

QStringList TMacroDocument::FirstFields(const QStringList& keywords) const {
    QStringList fields;
    for (const MacroCommand& c : rows_) {
        if (!keywords.contains(c.keyword)) continue;
        const QString field = SplitFields(c.params, ParamSeparator())[1];
        if (!fields.contains(field)) fields << field;
    }
    return fields;
}

QStringList TMacroDocument::Procedures() const {
    QStringList names;
    for (const MacroCommand& c : rows_)
        if (c.keyword == u"Procedure" && mdlfnct::ProcedureRowRole(c.params) == mdlfnct::ProcedureRole::Declaration &&
            !names.contains(c.params))
            names << c.params;
    return names;
}

QString TMacroDocument::FreshName(const QString& keyword, const QString& stem) const {
    int n = 1;
    const QChar separator = ParamSeparator();
    for (const MacroCommand& c : rows_)
        if (c.keyword == keyword && SplitFields(c.params, separator)[1] == u'<' + stem + QString::number(n) + u'>') ++n;
    return u'<' + stem + QString::number(n) + u'>';
}

QString TMacroDocument::InitialValue(const QString& name, QChar quote) const {
    for (const MacroCommand& c : rows_) {
        if (!isVariableRow(c)) continue;
        const TParamFields f = SplitFields(c.params, ParamSeparator(), SplitRule::Editor);
        if (f[1] != name) continue;
        // Alpha values are wrapped in the quote character unless it is '\0'.
        return f[3] == u"Alpha" && quote != QChar(u'\0') ? quote + f[2] + quote : f[2];
    }
    return {};
}

bool TMacroDocument::VarUse(const QString& name) const {
    for (const MacroCommand& c : rows_) {
        const TParamFields f = SplitFields(c.params, ParamSeparator(), SplitRule::Editor);
        // The variable's own declaration does not count as a use.
        if (isVariableRow(c) && f[1] == name) continue;
        for (int i = 1; i < f.Count && i <= 20; ++i)
            if (f[i] == name) return true;
        // Field 1 of a "Calcul évolué" row is searched as a substring, as it holds an expression.
        if (c.keyword == QStringLiteral("Calcul évolué") && f[1].contains(name)) return true;
    }
    return false;
}

int TMacroDocument::ProcedureRow(const QString& name) const {
    // Only a name in declaration form can match a row.
    if (mdlfnct::ProcedureRowRole(name) != mdlfnct::ProcedureRole::Declaration) return -1;
    for (int r = 0; r < count(); ++r)
        if (rows_[r].keyword == u"Procedure" && rows_[r].params == name) return r;
    return -1;
}

int TMacroDocument::EndOfProcedure(int start) const {
    if (start < 0) return -1;
    // Depth counts nesting from start: a declaration, a nested declaration and its end, then an
    // end returns the last row.
    int depth = 0;
    for (int r = start; r < count(); ++r) {
        if (rows_[r].keyword != u"Procedure") continue;
        const mdlfnct::ProcedureRole role = mdlfnct::ProcedureRowRole(rows_[r].params);
        if (role == mdlfnct::ProcedureRole::End) --depth;
        else if (role == mdlfnct::ProcedureRole::Declaration) ++depth;
        if (depth == 0) return r;
    }
    return -1;
}

bool TMacroDocument::ProceduresBalanced(int index, bool oneOpen) const {
    int ends = 0, declarations = 0;
    // Walks backward from index, clamped to the last row; oneOpen asks whether exactly one
    // declaration is still open there.
    for (int r = qMin(index, count() - 1); r >= 0; --r) {
        if (rows_[r].keyword != u"Procedure") continue;
        const mdlfnct::ProcedureRole role = mdlfnct::ProcedureRowRole(rows_[r].params);
        if (role == mdlfnct::ProcedureRole::End) ++ends;
        else if (role == mdlfnct::ProcedureRole::Declaration) ++declarations;
    }
    return oneOpen ? declarations - 1 == ends : declarations == ends;
}

int TMacroDocument::FindRow(const QString& keyword, const QString& params) const {
    // The search runs from the last row, so the last matching row is returned.
    for (int r = count() - 1; r >= 0; --r)
        if (rows_[r].keyword == keyword && rows_[r].params == params) return r;
    return -1;
}

bool TMacroDocument::HasRowWithField(const QString& keyword, int fieldNo, const QString& text) const {
    if (fieldNo < 1 || fieldNo > 20) return false;
    for (const MacroCommand& c : rows_)
        if (c.keyword == keyword && SplitFields(c.params, ParamSeparator(), SplitRule::Editor)[fieldNo] == text)
            return true;
    return false;
}
