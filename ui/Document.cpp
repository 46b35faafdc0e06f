// The macro document: parameter strings, icons and list editing of TForm1.
#include "core/CommandIcons.h"
#include "core/CommandNames.h"
#include "core/Dialogs.h"
#include "core/Helpers.h"
#include "core/Services.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void TForm1::GetParam(const QString& s, TParamFields& fields) { fields = GetParam(s); }

TParamFields TForm1::GetParam(const QString& s) { return SplitFields(s, ParamSeparator(), SplitRule::Editor); }

// Field 0 is never copied. Zero or one field empties s, and two fields give field 1 alone with no
// separator. More fields append fields 1 to 20, each followed by the separator, so ["k","a","b"]
// adds "a<sep>b<sep>", and fields past index 20 are dropped.
void TForm1::GetParamToStr(const TParamFields& fields, QString& s) {
    if (fields.Count <= 1) {
        s.clear();
    } else if (fields.Count == 2) {
        s = fields[1];
    } else {
        for (int i = 1; i < fields.Count && i <= 20; ++i) s += fields[i] + ParamSeparator();
    }
}

// Only the exact text "True" is true; "true", "1" or an empty string read as false.
bool TForm1::TextToBool(const QString& s) { return s == QLatin1String("True"); }

void TForm1::BoolToText(bool value, QString& s) { s = BoolToText(value); }

QString TForm1::BoolToText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// A keyword CommandCase knows (non-zero) takes its built-in icon; any other keyword is looked up
// among the plug-ins' icons.
int TForm1::GetImageIndex(const TMacroFileRecord& record) {
    const int c = CommandCase(record.keyword);
    return c ? CommandIcon(c) : Services().PluginIcon(record.keyword);
}

int TForm1::GetImageIndexOfText(const QString& keyword) { return CommandIcons::of(keyword); }

void TForm1::Add_commande(TListView* list, const TMacroFileRecord& record) {
    list->add({record.keyword, record.params, GetImageIndex(record)});
}

void TForm1::Insert_commande(TListView* list, const TMacroFileRecord& record, int index) {
    list->insert(index, {record.keyword, record.params, GetImageIndex(record)});
}

// The row goes at the end when Edition2 is checked or nothing is selected, otherwise right after
// the lowest selected row. Its addition is recorded only when no ChangeParam is under way, because
// ChangeParam records the change itself.
void TForm1::add_insert(const QString& keyword, const QString& params, int imageIndex) {
    int row = ListView1->count();
    const int selected = ListView1->selectedIndex();
    if (!Edition2->isChecked() && selected >= 0) row = selected + 1;
    ListView1->insert(row, {keyword, params, imageIndex});
    Select_unique(ListView1, row);
    if (!RowEditing().modifying) SaveBeforeChange(row);
}

// Rows and commands are paired from both ends while they match, the rest in
// order, so that a line added to or taken out of a block leaves the other rows
// alone. New rows follow the last paired row before them (else come before the
// first one after them), in its inclusion: a row of an included macro changed
// by a dialog stays one of its rows.
void TForm1::ReplaceRows(const QList<int>& rows, const QVector<MacroCommand>& with) {
    const qsizetype n = rows.size(), m = with.size(), paired = qMin(n, m);
    if (n == 0) return;
    TMacroDocument& doc = *Macro;
    auto same = [&](qsizetype i, qsizetype j) {
        return doc.keyword(rows[i]) == with[j].keyword && doc.params(rows[i]) == with[j].params;
    };
    // head counts matching pairs from the front and tail from the back. The tail loop stops at
    // head+tail == paired, so the two never share a pair. Example: rows [5,6,7] holding A,B,C and
    // with = [A,X,Y,C]: head=1, tail=1, front=2. Rows 5 and 6 take A and X, row 7 takes C, and Y
    // is inserted at 7 (pushing C to 8).
    qsizetype head = 0, tail = 0;
    while (head < paired && same(head, head)) ++head;
    while (head + tail < paired && same(n - 1 - tail, m - 1 - tail)) ++tail;
    const qsizetype front = paired - tail;  // rows[i] takes with[i] up to there
    // The changes form one undo step only when there is more than one row or command; a single
    // rewrite is a plain history row.
    const UndoGroup group(*this, qMax(n, m) > 1);
    auto rewrite = [&](int row, MacroCommand c) {
        const MacroCommand before = doc.item(row);
        // The old icon is kept when the keyword stays the same, and a breakpoint icon is always
        // kept, so a breakpoint survives its row being rewritten.
        if (before.keyword == c.keyword || before.icon == kBreakpointIcon) c.icon = before.icon;
        doc.setRow(row, c);
        SaveRowChange(row, before);
    };
    for (qsizetype i = 0; i < front; ++i) rewrite(rows[i], with[i]);
    for (qsizetype j = 0; j < tail; ++j) rewrite(rows[n - tail + j], with[m - tail + j]);
    // Leftover rows between front and the tail are removed from the highest down, so the lower
    // indexes still to be removed do not shift.
    for (qsizetype i = n - tail; i-- > front;) ListView1->remove(rows[i]);
    // Inserted rows join the inclusion of the last front row, or of the row at rows[0] when
    // nothing was paired from the front.
    const int neighbour = front > 0 ? rows[front - 1] : rows[front];
    const int entry = doc.inclusionOf(neighbour);
    const EditModeAs add(false);
    // at advances with j, so the inserted commands keep their order, one after another.
    for (qsizetype j = front, at = front > 0 ? neighbour + 1 : neighbour; j < m - tail; ++j, ++at) {
        ListView1->insert(int(at), with[j]);
        doc.include(int(at), entry);
        SaveBeforeChange(int(at));
    }
}

// previousParams is saved and restored around the change, and modifying is set, so that add_insert
// records nothing while it runs. History is written only for ListView1, only when saveHistory is
// set and only when ChangeField reports a change.
void TForm1::ChangeParam(TListView* list, int index, int fieldNo, const QString& newValue, bool saveHistory) {
    if (!list->hasRow(index)) return;
    const QString keptPrevious = RowEditing().previousParams;
    RowEditing().previousParams = list->params(index);
    RowEditing().modifying = true;
    if (list->items().ChangeField(index, fieldNo, newValue) && saveHistory && list == ListView1)
        SaveBeforeChange(index);
    RowEditing().modifying = false;
    RowEditing().previousParams = keptPrevious;
}

// Neighbours trade places. The moved row stays the same row, so whatever
// follows rows (an expanded inclusion's) follows it.
void TForm1::MoveCommande(TListView* list, int from, int to) {
    if (!list->hasRow(from) || !list->hasRow(to)) return;
    list->items().moveRowTo(from, to);
    if (qAbs(from - to) > 1) list->items().moveRowTo(from > to ? to + 1 : to - 1, from);
}

// An index equal to the row count is clamped to the last row like any larger
// index: "select exactly one row" then always selects one when the list has rows.
void TForm1::Select_unique(QObject* control, int index) {
    // Controls that are not a TListView are ignored. With 3 rows, index -1 becomes 0 and index 7
    // becomes 2. On an empty list the index ends as -1. The view scrolls only when exactly one row
    // ended up selected.
    auto* list = qobject_cast<TListView*>(control);
    if (!list) return;
    const int n = list->count();
    if (index < 0 && n > 0) index = 0;
    if (index >= n) index = n - 1;
    list->clearSelection();
    list->setSelected(index, true);
    if (list->selCount() == 1) list->scrollToRow(index);
}

bool TForm1::VarUse(TListView* list, const QString& name) const { return list->document().VarUse(name); }

int TForm1::Fonction_Pos(const QString& keyword, const QString& params, TListView* list) const {
    return list->document().FindRow(keyword, params);
}

bool TForm1::Fonction_existe(TListView* list, const QString& keyword, const QString& params) const {
    return Fonction_Pos(keyword, params, list) >= 0;
}

void TForm1::Supprimer1Click() {
    const int first = ListView1->selectedIndex();
    // With no selected row or no focus on the list, Delete is resent to a text field of another
    // window and nothing is removed.
    if (first < 0 || !ListView1->hasFocus()) {
        // Del belongs to the text field of an open command dialog.
        QWidget* field = QApplication::focusWidget();
        if (field && field->window() != this &&
            (qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field) ||
             qobject_cast<QTextEdit*>(field) || qobject_cast<QPlainTextEdit*>(field))) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            QApplication::sendEvent(field, &press);
        }
        return;
    }
    // Rows are walked from the last to the first, so removing one does not shift the selected rows
    // still to be visited.
    for (int r = ListView1->count() - 1; r >= 0; --r) {
        if (!ListView1->isSelected(r)) continue;
        const QString keyword = ListView1->keyword(r);
        const QString name = SplitFields(ListView1->params(r), ParamSeparator())[1];
        // A used variable, or a label some Goto names, is kept unless a second declaration with
        // that name exists (count of 2 or more).
        if (keyword == QLatin1String("Variable") && VarUse(ListView1, name) &&
            mdlfnct::CountCommandsWithParam(QStringLiteral("Variable"), name, *Macro, ParamSeparator()) < 2) {
            MessageDlg(QStringLiteral("La variable nommée ") + name +
                           QStringLiteral(" ne peut pas être supprimer car elle est utilisée dans les paramètres "
                                          "d'une autre commande."),
                       MsgType::Warning, mbOK);
            continue;
        }
        if (keyword == QLatin1String("Label") && Fonction_Pos(QStringLiteral("Goto"), name, ListView1) >= 0 &&
            mdlfnct::CountCommandsWithParam(QStringLiteral("Label"), name, *Macro, ParamSeparator()) < 2) {
            MessageDlg(QStringLiteral("Le label nommée ") + name +
                           QStringLiteral(" ne peut pas être supprimer car il est utilisé dans une commande Goto."),
                       MsgType::Warning, mbOK);
            continue;
        }
        ListView1->remove(r);
    }
    // The row above the first removed row is selected; when row 0 was the first removed, -1 is
    // clamped to 0.
    Select_unique(ListView1, first - 1);
}

void TForm1::ListView1Deletion(int row, const MacroCommand& item) {
    if (!ListView1->isVisible()) return;
    // History rows are numbered from 1, hence row + 1; deletions are recorded only while the list
    // is shown.
    AddHistory(row + 1, UndoStep::Delete, item.keyword, item.params);
    UpdateLinePanel();
}

void TForm1::Monterdunniveau1Click() {
    const int i = ListView1->selectedIndex();
    // Needs exactly one selected row that is not the first. The history row keeps the 1-based
    // source row and, as its text, the 1-based target row.
    if (i <= 0 || ListView1->selCount() != 1) return;
    const int j = i - 1;
    AddHistory(i + 1, UndoStep::Up, ListView1->keyword(i), QString::number(j + 1));
    MoveCommande(ListView1, i, j);
    Select_unique(ListView1, j);
}

void TForm1::Descendredunniveau1Click() {
    const int i = ListView1->selectedIndex();
    // Same as moving up, mirrored: the single selected row must not be the last.
    if (i < 0 || ListView1->selCount() != 1 || i >= ListView1->count() - 1) return;
    const int j = i + 1;
    AddHistory(i + 1, UndoStep::Down, ListView1->keyword(i), QString::number(j + 1));
    MoveCommande(ListView1, i, j);
    Select_unique(ListView1, j);
}

// Insertion1 and Edition2 are exclusive modes; add_insert reads Edition2 to append new rows at the
// end instead of after the selection.
void TForm1::Insertion1Click() {
    Insertion1->setChecked(true);
    Edition2->setChecked(false);
}

void TForm1::Edition2Click() {
    Edition2->setChecked(true);
    Insertion1->setChecked(false);
}
