// The command clipboard of the main window: cut, copy and paste of rows and
// of the text of a dialog's field, and paste from plain text.
#include "core/CplBrd.h"
#include "core/Dialogs.h"
#include "core/RowEditing.h"
#include "ui/FieldClipboard.h"
#include "ui/History.h"
#include "ui/MacroList.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>

namespace {
// Icon index given to a row that Collerapartirduntextesimple1Click makes from a line with no
// keyword, when the macro has no row for that line to extend.
constexpr int kTextRowIcon = 31;

// Cut and Copy put the selection on the clipboard only when the field shows its text as typed
// (echo mode Normal). Cut and Clear delete the selection only in a writable field, so Cut in a
// read-only field just copies. Paste inserts at the cursor, replacing any selection.
void editLine(QLineEdit* e, CplBrd::FieldAction action) {
    using A = CplBrd::FieldAction;
    const bool writable = !e->isReadOnly();
    if ((action == A::Cut || action == A::Copy) && e->hasSelectedText() && e->echoMode() == QLineEdit::Normal)
        CplBrd::SetClipboardText(e->selectedText());
    if ((action == A::Cut || action == A::Clear) && writable && e->hasSelectedText()) e->del();
    if (action == A::Paste && writable) e->insert(CplBrd::PastedText());
}

// QTextEdit and QPlainTextEdit share what is needed here.
template <class Memo>
void editMemo(Memo* m, CplBrd::FieldAction action) {
    using A = CplBrd::FieldAction;
    // The edits work on a copy of the cursor, which is set back at the end so the widget's visible
    // cursor and selection follow them.
    QTextCursor cursor = m->textCursor();
    const bool writable = !m->isReadOnly();
    if ((action == A::Cut || action == A::Copy) && cursor.hasSelection())
        CplBrd::SetClipboardText(cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    // removeSelectedText does nothing when nothing is selected, so Clear on an empty selection
    // leaves the text as it is.
    if ((action == A::Cut || action == A::Clear) && writable) cursor.removeSelectedText();
    if (action == A::Paste && writable) cursor.insertText(CplBrd::PastedText());
    m->setTextCursor(cursor);
}
}  // namespace

namespace CplBrd {

// The focused widget is returned only when its window's object name is Form1 to Form37, and only
// when it is a line edit, combo box or text edit. For example, a field in "Form38", or any other
// widget kind, gives null.
QWidget* GetActiveDialogEdit() {
    QWidget* field = QApplication::focusWidget();
    if (!field) return nullptr;
    static const QRegularExpression formName(QStringLiteral("^Form([1-9]|[12][0-9]|3[0-7])$"));
    if (!formName.match(field->window()->objectName()).hasMatch()) return nullptr;
    if (qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field) || qobject_cast<QTextEdit*>(field) ||
        qobject_cast<QPlainTextEdit*>(field))
        return field;
    return nullptr;
}

// A combo box is edited through its line edit, which is null when the combo is not editable. A
// null field, whether from here or from GetActiveDialogEdit, matches no cast and does nothing.
void EditField(QWidget* field, FieldAction action) {
    if (auto* combo = qobject_cast<QComboBox*>(field)) field = combo->lineEdit();
    if (auto* e = qobject_cast<QLineEdit*>(field)) editLine(e, action);
    else if (auto* t = qobject_cast<QTextEdit*>(field)) editMemo(t, action);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(field)) editMemo(p, action);
}

}  // namespace CplBrd

namespace {

// The paste key in any text field of the program pastes as the edit entries
// do: the toolkit's own read of the clipboard would hold the program, deaf
// to everything, while the client that holds the clipboard does not answer.
class PasteKey : public QObject {
public:
    using QObject::QObject;
    // Installed on the whole application, the filter sees every key press. It passes on anything
    // that is not the paste key sequence aimed at a line edit (a combo box's included) or a text
    // edit. It returns true after doing the paste itself, so the widget's own paste never runs,
    // even when the field is read-only and EditField changes nothing.
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
            return false;
        if (!qobject_cast<QLineEdit*>(target) && !qobject_cast<QTextEdit*>(target) &&
            !qobject_cast<QPlainTextEdit*>(target))
            return false;
        CplBrd::EditField(static_cast<QWidget*>(target), CplBrd::FieldAction::Paste);
        return true;
    }
};

}  // namespace

void editing::buildClipboardUi(TForm1& f) {
    // Each action is owned by the main window. An empty key sequence leaves the action without a
    // shortcut, as the popup menu's actions are.
    auto action = [&f](const QString& name, const QString& text, const QKeySequence& key = {}) {
        auto* a = new QAction(text, &f);
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        return a;
    };
    f.Couper2 = action(QStringLiteral("Couper2"), QStringLiteral("Couper"), QKeySequence(Qt::CTRL | Qt::Key_X));
    f.Copier2 = action(QStringLiteral("Copier2"), QStringLiteral("Copier"), QKeySequence(Qt::CTRL | Qt::Key_C));
    f.Coller2 = action(QStringLiteral("Coller2"), QStringLiteral("Coller"), QKeySequence(Qt::CTRL | Qt::Key_V));
    f.Collerapartirduntextesimple1 = action(QStringLiteral("Collerapartirduntextesimple1"),
                                            QStringLiteral("Coller a partir d'un texte simple"),
                                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    // The Edit menu's actions go just before Supprimer1, keeping this order, with a separator
    // placed above Couper2.
    f.MenuEdition->insertActions(f.Supprimer1, {f.Couper2, f.Copier2, f.Coller2, f.Collerapartirduntextesimple1});
    f.MenuEdition->insertSeparator(f.Couper2);

    f.Couper1 = action(QStringLiteral("Couper1"), QStringLiteral("Couper"));
    f.Copier1 = action(QStringLiteral("Copier1"), QStringLiteral("Copier"));
    f.Coller1 = action(QStringLiteral("Coller1"), QStringLiteral("Coller"));
    f.Supprimer2 = action(QStringLiteral("Supprimer2"), QStringLiteral("Supprimer"));
    f.PopupMenu1->addSeparator();
    f.PopupMenu1->addActions({f.Couper1, f.Copier1, f.Coller1, f.Supprimer2});

    // The menu action and the popup action of each pair share one handler, so both behave alike.
    // Supprimer2 only forwards to Supprimer1Click.
    for (auto [a, handler] : {std::pair{f.Couper2, &TForm1::Couper2Click}, {f.Couper1, &TForm1::Couper2Click},
                              {f.Copier2, &TForm1::Copier2Click}, {f.Copier1, &TForm1::Copier2Click},
                              {f.Coller2, &TForm1::Coller2Click}, {f.Coller1, &TForm1::Coller2Click},
                              {f.Supprimer2, &TForm1::Supprimer2Click},
                              {f.Collerapartirduntextesimple1, &TForm1::Collerapartirduntextesimple1Click}})
        QObject::connect(a, &QAction::triggered, &f, handler);
    // The filter is a child of the main window and is removed from the application when that
    // window destroys it.
    qApp->installEventFilter(new PasteKey(&f));
}

QString TForm1::GetClipboardText() { return CplBrd::GetClipboardText(); }

void TForm1::Couper2Click() {
    // Outside the list, Cut acts on the focused dialog field, if there is one.
    if (!ListView1->hasFocus()) return CplBrd::EditField(CplBrd::GetActiveDialogEdit(), CplBrd::FieldAction::Cut);
    const QList<int> rows = ListView1->selectedRows();
    // Rows are deleted only once CopyRows reports success, so a failed copy loses nothing.
    if (rows.isEmpty() || !CplBrd::CopyRows(ListView1->document(), rows)) return;
    // The group lives until the return, covering the deletion; its flag is true only when several
    // rows are cut.
    const UndoGroup group(*this, rows.size() > 1);
    Supprimer1Click();
}

void TForm1::Copier2Click() {
    if (!ListView1->hasFocus()) return CplBrd::EditField(CplBrd::GetActiveDialogEdit(), CplBrd::FieldAction::Copy);
    const QList<int> rows = ListView1->selectedRows();
    if (!rows.isEmpty()) CplBrd::CopyRows(ListView1->document(), rows);
}

void TForm1::Coller2Click() {
    if (!ListView1->hasFocus()) return CplBrd::EditField(CplBrd::GetActiveDialogEdit(), CplBrd::FieldAction::Paste);
    // A missing clipboard file means nothing was copied, and the paste silently does nothing. Only
    // a file that exists but cannot be read raises the error box.
    const QString fileName = CplBrd::ClipboardFileName();
    if (!QFile::exists(fileName)) return;
    QVector<TMacroFileRecord> records;
    if (!CplBrd::ReadRecords(fileName, records)) {
        MessageDlg(QStringLiteral("Impossible de lire le fichier \"%1\".").arg(fileName), MsgType::Error, mbOK);
        return;
    }
    if (records.isEmpty()) return;
    EditModeAs adding(false);
    const UndoGroup group(*this, records.size() > 1);
    // Each record becomes a row through add_insert, with its icon from GetImageIndex, while
    // EditModeAs(false) is in force.
    for (const TMacroFileRecord& r : records) add_insert(r.keyword, r.params, GetImageIndex(r));
}

void TForm1::Supprimer2Click() { Supprimer1Click(); }

// A line that starts with no keyword continues the parameters of the row a new
// row would follow; into an empty macro it becomes a row of its own.
void TForm1::Collerapartirduntextesimple1Click() {
    // While a dialog's field has focus, and the list does not, this paste is refused. With focus
    // in neither, the text is still pasted into the list.
    if (!ListView1->hasFocus() && CplBrd::GetActiveDialogEdit()) return;  // not for a dialog's field
    const QStringList lines = CplBrd::PastedLines(CplBrd::PastedText());
    if (lines.isEmpty()) return;
    const UndoGroup group(*this, lines.size() > 1);
    for (const QString& line : lines) {
        QString keyword, params;
        // A line that splits into a keyword and parameters becomes a new row of its own.
        if (CplBrd::SplitCommandLine(line, keyword, params)) {
            EditModeAs adding(false);
            add_insert(keyword, params, GetImageIndexOfText(keyword));
            continue;
        }
        const int selected = ListView1->selectedIndex();
        // The selected row is extended unless Edition2 is checked or nothing is selected;
        // otherwise the last row is. For example, with row 2 selected and Edition2 unchecked, the
        // target is 2. With Edition2 checked and 5 rows, it is 4. An empty list gives -1.
        const int target = !Edition2->isChecked() && selected >= 0 ? selected : ListView1->count() - 1;
        if (target < 0) {
            const QString text = line.trimmed();
            EditModeAs adding(false);
            // The keyword is the first kKeywordSize characters of the trimmed line, trimmed again.
            // The parameters are its first kParamsSize characters.
            add_insert(text.left(TMacroFileRecord::kKeywordSize).trimmed(), text.left(TMacroFileRecord::kParamsSize),
                       kTextRowIcon);
            continue;
        }
        // Only trailing whitespace is dropped; leading spaces are kept as part of the continued
        // parameters.
        QString tail = line;
        while (!tail.isEmpty() && tail.back().isSpace()) tail.chop(1);
        const QString before = ListView1->params(target);
        // The joined text is cut to kParamsSize. When that leaves the row unchanged, because the
        // tail was empty or the row was full, no change is made or saved.
        const QString after = (before + tail).left(TMacroFileRecord::kParamsSize);
        if (after == before) continue;
        // previousParams holds the row's old parameters while setParams and SaveBeforeChange run,
        // as in MiseenForme1Click. Its former value is put back afterwards for whatever edit was
        // under way.
        const QString keptPrevious = RowEditing().previousParams;
        RowEditing().previousParams = before;
        {
            EditModeAs modifying(true);
            ListView1->setParams(target, after);
            SaveBeforeChange(target);
        }
        RowEditing().previousParams = keptPrevious;
    }
}
