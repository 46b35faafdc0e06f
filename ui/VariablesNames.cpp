// Names declared by the rows of a macro: variables, labels, procedures and
// objects; fresh default names and the rename of a variable.
#include "core/Helpers.h"
#include "ui/Unit1.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
// Refills the items of a combo box; an editable one keeps its text.
class ComboFill {
public:
    // The text is read before clear(), which empties it. A control that is not a QComboBox leaves
    // combo_ null, and every later call does nothing.
    explicit ComboFill(QObject* control) : combo_(qobject_cast<QComboBox*>(control)) {
        if (!combo_) return;
        text_ = combo_->currentText();
        combo_->clear();
    }
    // The destructor puts the saved text back after the caller's addItems, for editable combos
    // only. Calling clearText beforehand makes it put back an empty text.
    ~ComboFill() {
        if (combo_ && combo_->isEditable()) combo_->setEditText(text_);
    }
    QComboBox* combo() const { return combo_; }
    void clearText() { text_.clear(); }

private:
    QComboBox* combo_;
    QString text_;
};

// A character that ends a name inside an expression.
bool isDelimiter(QChar c) {
    // The parameter separator counts as a delimiter too, so a whole parameter string splits into
    // tokens at its field boundaries.
    return QStringView(u" *+-/=(),").contains(c) || c == ParamSeparator();
}
}  // namespace

// A null list stands for ListView1, here and in every method below that takes a TListView.
void TForm1::List_Var(QStringList& strings, bool alpha, bool numerique, TListView* list) const {
    strings = (list ? list : ListView1)->document().Variables(alpha, numerique);
}

void TForm1::GetInitialValueofVar(const QString& name, QChar quote, QString& value) const {
    value = ListView1->document().InitialValue(name, quote);
}

void TForm1::List_Label(QObject* comboBox) const {
    const ComboFill fill(comboBox);
    if (fill.combo()) fill.combo()->addItems(ListView1->document().FirstFields({QStringLiteral("Label")}));
}

void TForm1::List_procedure(QObject* comboBox) const {
    const ComboFill fill(comboBox);
    if (fill.combo()) fill.combo()->addItems(ListView1->document().Procedures());
}

void TForm1::List_Objet(QObject* comboBox) const {
    const ComboFill fill(comboBox);
    if (fill.combo()) fill.combo()->addItems(ListView1->document().FirstFields({QStringLiteral("Objet")}));
}

void TForm1::List_var_and_objet(QObject* comboBox) const {
    // fill is not const because clearText changes the saved text, so this combo comes back with an
    // empty edit text instead of the typed one.
    ComboFill fill(comboBox);
    fill.clearText();
    if (fill.combo())
        fill.combo()->addItems(ListView1->document().FirstFields({QStringLiteral("Variable"), QStringLiteral("Objet")}));
}

bool TForm1::Fonction_existe_with_param(TListView* list, const QString& keyword, int fieldNo,
                                        const QString& text) const {
    return (list ? list : ListView1)->document().HasRowWithField(keyword, fieldNo, text);
}

int TForm1::procedure_exists(TListView* list, const QString& name) const {
    return mdlfnct::ProcedureExists((list ? list : ListView1)->document(), name);
}

int TForm1::FindEndOfProcedure(TListView* list, int start) const {
    return (list ? list : ListView1)->document().EndOfProcedure(start);
}

bool TForm1::CanGetEndofProcedure(TListView* list, int index, bool oneOpen) const {
    return (list ? list : ListView1)->document().ProceduresBalanced(index, oneOpen);
}

void TForm1::New_Var_Name(QObject* edit) const {
    auto* line = qobject_cast<QLineEdit*>(edit);
    if (!line) return;
    const QString name = ListView1->document().FreshName(QStringLiteral("Variable"), QStringLiteral("Var"));
    line->setText(name);
    line->setSelection(1, int(name.size()) - 2);  // "Var3" of "<Var3>"
}

void TForm1::New_Label_Name(QObject* comboBox) const {
    auto* combo = qobject_cast<QComboBox*>(comboBox);
    if (!combo) return;
    const QString name = ListView1->document().FreshName(QStringLiteral("Label"), QStringLiteral("Label"));
    // An editable combo shows the name as its edit text; a non-editable one can only select an
    // existing item with that exact text.
    if (combo->isEditable()) combo->setEditText(name);
    else combo->setCurrentText(name);
}

// Every later declaration goes, adjacent repeats included.
void TForm1::OneVarOnly(const QString& name, TListView* list) {
    if (!list) list = ListView1;
    // kept records that the first declaration of the name has been seen; that one stays.
    bool kept = false;
    for (int r = 0; r < list->count();) {
        // Field 1 of a Variable row's split parameters is the declared name.
        if (list->keyword(r) == u"Variable" && SplitFields(list->params(r), ParamSeparator())[1] == name) {
            if (kept) {
                // r is not advanced after a removal, so the row that moved up into place r is
                // tested too.
                list->remove(r);
                continue;
            }
            kept = true;
        }
        ++r;
    }
}

void TForm1::Update_Objet(TListView* list, int oldNumber, int newNumber) {
    (list ? list : ListView1)->document().ReplaceHandle(oldNumber, newNumber);
}

// Tokens are runs between the delimiters " *+-/=(),", the parameter
// separator and the delimiters themselves; a token equal to oldName is replaced.
void TForm1::ChangeVarNameIntoSimpleText(const QString& text, const QString& oldName, const QString& newName,
                                         QString& result) {
    result.clear();
    QString token;
    auto flush = [&] {
        // Only whole tokens match. With oldName "a" and newName "b", "a+ab" splits into "a", "+",
        // "ab" and becomes "b+ab".
        result += token == oldName ? newName : token;
        token.clear();
    };
    for (const QChar c : text) {
        if (isDelimiter(c)) {
            flush();
            result += c;
        } else {
            token += c;
        }
    }
    // The last flush handles the token after the final delimiter; adjacent delimiters produce
    // empty tokens, which add nothing.
    flush();
}

// Testing (apply false): true when a rename would change some row. Applying:
// each changed row is rewritten once, with its history row; RowEditing().modifying and
// RowEditing().previousParams are given back as they were found.
bool TForm1::ChangeVarName(const QString& oldName, const QString& newName, bool apply) {
    const bool keptEditMode = RowEditing().modifying;
    const QString keptPrevious = RowEditing().previousParams;
    for (int r = 0; r < ListView1->count(); ++r) {
        const QString keyword = ListView1->keyword(r);
        const QString params = ListView1->params(r);
        const TParamFields original = GetParam(params);
        TParamFields f = original;
        QString rewritten = params;
        // The whole parameter text of a "Calcul évolué" row is treated as expression text, not
        // split into fields.
        if (keyword == u"Calcul évolué") {
            ChangeVarNameIntoSimpleText(params, oldName, newName, rewritten);
        } else {
            // Only fields 1 through 20 are compared, so field 0 is never renamed.
            for (int i = 1; i < f.Count && i <= 20; ++i) {
                // ScriptEval's field 3 is script text. It is renamed token by token, then still
                // goes through the whole-field comparison below.
                if (i == 3 && keyword == u"ScriptEval") {
                    QString script;
                    ChangeVarNameIntoSimpleText(f[3], oldName, newName, script);
                    f[3] = script;
                }
                if (f[i] == oldName) f[i] = newName;
            }
            // Fields are joined back into a string only when one changed, so an unchanged row
            // keeps its exact text.
            if (f.field != original.field) {
                rewritten.clear();
                GetParamToStr(f, rewritten);
            }
        }
        if (rewritten == params) continue;
        // Testing stops at the first row a rename would change.
        if (!apply) return true;
        // The row's old text and the editing flag are set before the row is rewritten and
        // SaveBeforeChange(r) records it.
        RowEditing().previousParams = params;
        RowEditing().modifying = true;
        ListView1->setParams(r, rewritten);
        SaveBeforeChange(r);
    }
    // These are restored only after the whole loop; the early return of a test leaves them as they
    // were, since nothing was set.
    RowEditing().modifying = keptEditMode;
    RowEditing().previousParams = keptPrevious;
    // Applying also returns false, even when rows were rewritten.
    return false;
}
