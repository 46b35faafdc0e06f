/*
 * Edits one macro row that declares a procedure, ends one ("END") or calls one ("CALL " and the
 * name), with three radio buttons choosing the role. Declare builds the name box, the buttons and
 * the ordered checks, and the constructor then fetches those widgets by object name, so the
 * lookups must come after Declare and ArrangeInColumn. Each role's click handler sets the name
 * box's list, text and enabled state and the event-list button. LoadDefaults and LoadFields first
 * decide whether "Fin" may be offered, then replay the matching click. BuildParams turns the
 * choice back into the row's text.
 */
#include "editors/Unit36.h"

#include "core/Helpers.h"
#include "core/MacroDocument.h"
#include "ui/EditorHost.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Used both as the whole text of an end row and as a prefix that declared names may not start
// with.
const QString kEnd = u"END"_s;
// The trailing space belongs to the prefix: LoadFields strips kCall.size(), which is 5 characters,
// so "CALL Init" reloads as "Init".
const QString kCall = u"CALL "_s;
}  // namespace

TForm36::TForm36(QWidget* parent) : TCommandDialog(36, u"Procédure"_s, u"Procedure"_s, parent) {
    // These lambdas read ComboBox1 and the radio buttons when a check runs, not now; the members
    // are still null here and are only set after Declare, below.
    auto name = [this] { return ComboBox1->currentText(); };
    auto declaring = [this] { return RadioButton1->isChecked(); };
    // The first failing check is told, in this order. A declaration whose name
    // begins with "END" or "CALL " would read as an end or a call.
    Declare({.size = {300, 190},
             .controls = {{.name = u"ComboBox1"_s, .label = u"Label1"_s, .caption = u"Nom de la procédure"_s}},
             .choices = {{.choices = {{u"RadioButton1"_s, {}, u"Déclaration"_s, u"Déclaration"_s},
                                      {u"RadioButton2"_s, {}, u"Fin"_s, u"Fin"_s},
                                      {u"RadioButton3"_s, {}, u"Appel"_s, u"Appel"_s}},
                          .frame = {u"RadioGroup1"_s, u" Action "_s}}},
             .checks = {{[=] { return !declaring() || name() != kEnd; },
                         u"Cette procédure ne peut pas s'appeler END."_s},
                        {[=] { return !declaring() || !(name().startsWith(kEnd) || name().startsWith(kCall)); },
                         u"Le nom d'une procédure ne peut pas commencer par « END » ni par « CALL »."_s},
                        {[=, this] { return !declaring() || !declaredElsewhere(name()); },
                         u"Cette procédure existe déjà."_s},
                        {[=] { return !declaring() || !name().trimmed().isEmpty(); },
                         u"Veuillez donner un nom à la procédure."_s},
                        {[=, this] {
                             // A result of 0 or more counts as found; the name is looked up in the
                             // edited macro.
                             return !RadioButton3->isChecked() || mdlfnct::ProcedureExists(*EditedMacro(), name()) >= 0;
                         },
                         u"La procédure que vous voulez appeler n'existe pas."_s}}});
    ArrangeInColumn();
    // Declare created the widgets, so these names must match the ones given to it, or the members
    // stay null.
    ComboBox1 = findChild<TComboBox*>(u"ComboBox1"_s);
    RadioButton1 = findChild<QRadioButton*>(u"RadioButton1"_s);
    RadioButton2 = findChild<QRadioButton*>(u"RadioButton2"_s);
    RadioButton3 = findChild<QRadioButton*>(u"RadioButton3"_s);
    SpeedButton1 = AddButtonBeside(ComboBox1, u"SpeedButton1"_s, u"Liste des procédures événementielles."_s);
    connect(RadioButton1, &QRadioButton::clicked, this, &TForm36::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TForm36::RadioButton2Click);
    connect(RadioButton3, &QRadioButton::clicked, this, &TForm36::RadioButton3Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm36::SpeedButton1Click);
}

// Checks its own button, so LoadFields and Form36Show can call it as well as a click. A
// declaration names a new procedure, so the list and the text are emptied.
void TForm36::RadioButton1Click() {
    RadioButton1->setChecked(true);
    SpeedButton1->setEnabled(true);
    FillKeepingText(ComboBox1, {});
    ComboBox1->setEditText(QString());
    ComboBox1->setEnabled(true);
    // Focus is only moved while the dialog is shown.
    if (isVisible()) ComboBox1->setFocus();
}

// An end row carries no name, so the box and the event-name button are disabled.
void TForm36::RadioButton2Click() {
    RadioButton2->setChecked(true);
    FillKeepingText(ComboBox1, {});
    ComboBox1->setEditText(QString());
    ComboBox1->setEnabled(false);
    SpeedButton1->setEnabled(false);
}

void TForm36::RadioButton3Click() {
    RadioButton3->setChecked(true);
    // A call picks among the macro's procedures, and the first one becomes the proposed text.
    FillNames(ComboBox1, EditedMacro()->Procedures());
    ComboBox1->setEditText(ComboBox1->itemText(0));
    ComboBox1->setEnabled(true);
    if (isVisible()) ComboBox1->setFocus();
    SpeedButton1->setEnabled(false);
}

void TForm36::SpeedButton1Click() {
    // Adds the three event procedure names to the list, keeping the typed text, then opens the
    // list.
    FillKeepingText(ComboBox1, {u"[EVENT.KEYPRESS]"_s, u"[EVENT.MOUSEDOWN]"_s, u"[EVENT.MOUSEUP]"_s});
    ComboBox1->showPopup();
}

void TForm36::enableEnd() {
    const TMacroDocument* list = EditedMacro();
    // When modifying, the row being edited is used, otherwise the host's current row; a negative
    // row falls back to the last one, so with 10 rows and no current row it is row 9.
    const int selected = Modifying() ? TargetRow() : EditorHost()->CurrentRow();
    const int row = selected >= 0 ? selected : list->count() - 1;
    RadioButton2->setEnabled(list->ProceduresBalanced(row, true));
}

bool TForm36::declaredElsewhere(const QString& name) const {
    const TMacroDocument* list = EditedMacro();
    // The modified row is skipped so that saving a declaration again under its own name is not
    // taken for a duplicate.
    const int modified = TargetRow();
    for (int r = 0; r < list->count(); ++r)
        if (r != modified && list->keyword(r) == u"Procedure" && list->params(r) == name) return true;
    return false;
}

void TForm36::LoadDefaults() {
    enableEnd();
    // enableEnd runs first so that the "Fin" button's state is settled before the role is chosen.
    RadioButton1Click();
}

void TForm36::LoadFields(const QString& params) {
    enableEnd();
    // For a declaration the whole params text is the name; for a call, the text after the prefix.
    switch (mdlfnct::ProcedureRowRole(params)) {
        case mdlfnct::ProcedureRole::Declaration:
            RadioButton1Click();
            ComboBox1->setEditText(params);
            break;
        case mdlfnct::ProcedureRole::End: RadioButton2Click(); break;
        case mdlfnct::ProcedureRole::Call:
            RadioButton3Click();
            ComboBox1->setEditText(params.mid(kCall.size()));
            break;
    }
}

bool TForm36::Validate() {
    // A refusal returns focus to the name box.
    if (TCommandDialog::Validate()) return true;
    ComboBox1->setFocus();
    return false;
}

QString TForm36::BuildParams() const {
    // "Fin" wins; otherwise the call prefix, if any, goes before the name, so "Appel" with "Init"
    // gives "CALL Init".
    if (RadioButton2->isChecked()) return kEnd;
    return (RadioButton3->isChecked() ? kCall : QString()) + ComboBox1->currentText();
}

// A role other than the three leaves the buttons as they are.
void TForm36::Form36Show(const QString& role) {
    if (role == u"Déclaration") {
        RadioButton1Click();
        ComboBox1->setFocus();
    } else if (role == u"Fin") {
        RadioButton2Click();
        Button1->setFocus();
    } else if (role == u"Appel") {
        RadioButton3Click();
        ComboBox1->setFocus();
    }
    // Handles pending events, such as the repaints these changes queue, before returning.
    QApplication::processEvents();
}
