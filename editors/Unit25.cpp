/*
 * Builds the ScriptEval dialog: a language list, an expression line, a result variable, a value
 * label and a reference button. Each change of expression or language reruns a preview. The
 * expression, with its declared variables substituted, is evaluated by the script control under a
 * bound, and the label shows the value or the error. A Boolean value marks the expression as a
 * condition, which disables the result variable.
 */
#include "editors/Unit25.h"

#include "core/MacroDocument.h"
#include "core/Services.h"
#include "engine/ScriptControl.h"
#include "ui/EditorHost.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
const QString kJScript = u"JScript"_s;
const QString kVBScript = u"VBScript"_s;
}  // namespace

// The language, the expression and the result variable sit at places 1, 3 and 2 of the command;
// the language list holds the words declared for place 1.
TForm25::TForm25(QWidget* parent) : TCommandDialog(25, u"MSScript Expression"_s, u"ScriptEval"_s, parent) {
    Declare({.size = {420, 200},
             .controls = {{.name = u"ComboBox1"_s, .place = PlaceOf(Command::ScriptEval, 1), .label = u"Label1"_s,
                           .caption = u"Language"_s, .list = ListSource::Items,
                           .items = WordsOf(DeclaredField(Command::ScriptEval, 1))},
                          {.kind = ControlKind::Line, .name = u"Edit1"_s, .place = PlaceOf(Command::ScriptEval, 3), .label = u"Label2"_s,
                           .caption = u"Expression"_s},
                          {.name = u"ComboBox2"_s, .place = PlaceOf(Command::ScriptEval, 2), .label = u"Label3"_s,
                           .caption = u"Inserer le résultat dans ..."_s, .list = AllVariables}}});
    Label1 = findChild<QLabel*>(u"Label1"_s);
    ComboBox1 = findChild<TComboBox*>(u"ComboBox1"_s);
    ComboBox1->setEditable(false);  // one of the languages, nothing else
    Label2 = findChild<QLabel*>(u"Label2"_s);
    Edit1 = findChild<QLineEdit*>(u"Edit1"_s);
    Label3 = findChild<QLabel*>(u"Label3"_s);
    ComboBox2 = findChild<TComboBox*>(u"ComboBox2"_s);
    Label5 = new QLabel(u"Valeur actuelle "_s, this);
    Label5->setObjectName(u"Label5"_s);
    Label4 = new QLabel(this);
    Label4->setObjectName(u"Label4"_s);
    Label4->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label4->setWordWrap(true);  // an error's description may be long
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setText(u"?"_s);
    SpeedButton1->setToolTip(u"Référence du langage"_s);

    connect(Edit1, &QLineEdit::textChanged, this, &TForm25::Edit1Change);
    // A new language can change the value, so it reruns the preview too.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &TForm25::Edit1Change);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm25::SpeedButton1Click);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(SpeedButton1, 0, 2, Qt::AlignLeft);
    grid->addWidget(Label2, 1, 0, 1, 3);
    grid->addWidget(Edit1, 2, 0, 1, 3);
    grid->addWidget(Label3, 3, 0, 1, 3);
    grid->addWidget(ComboBox2, 4, 0, 1, 3);
    grid->addWidget(Label5, 5, 0);
    grid->addWidget(Label4, 5, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
    grid->addLayout(ButtonRow(), 7, 0, 1, 3);
}

// After the base load, the language comes from the split field at index 1: exactly "VBScript"
// keeps it, and any other text, empty included, selects "JScript".
void TForm25::LoadFields(const QString& params) {
    TCommandDialog::LoadFields(params);
    ComboBox1->setCurrentText(SplitFields(params, ParamSeparator())[1] == kVBScript ? kVBScript : kJScript);
}

void TForm25::LoadDefaults() {
    ComboBox1->setCurrentText(kJScript);
    ComboBox2->setEditText(QString());
    Edit1->clear();
}

// Any other name is ignored and the current language stays.
void TForm25::Preset(const QString& language) {
    if (language == kJScript || language == kVBScript) ComboBox1->setCurrentText(language);
}

// The preview runs at once, so a loaded expression shows its value on opening.
void TForm25::AfterShow() {
    Edit1->setFocus();
    Edit1Change();
}

// With no script control nothing changes. The labels and the result variable are reset first so an
// earlier condition or error state does not linger, and a blank expression stops there with no
// value. The language is set on the control before substitution because substitution depends on
// it.
void TForm25::Edit1Change() {
    TScriptControl* control = ScriptControl();
    if (!control) return;
    Label2->setText(u"Expression"_s);
    ComboBox2->setEnabled(true);
    Label3->setEnabled(true);
    Label4->clear();
    if (Edit1->text().trimmed().isEmpty()) return;
    control->Language = ComboBox1->currentText();
    const QString expression = SubstituteVariables(ScriptLanguageOf(control->Language), Edit1->text(),
                                                   DeclaredScriptVariables(EditedMacro()));
    try {
        // Both calls take kPreviewBound. A non-Boolean value shows as its text; a Boolean shows as
        // "True" or "False" and turns the row into a condition with no result variable.
        control->Reset(kPreviewBound);
        const QVariant value = control->Eval(expression, kPreviewBound);
        const bool condition = value.typeId() == QMetaType::Bool;
        Label4->setText(condition ? (value.toBool() ? u"True"_s : u"False"_s) : value.toString());
        if (!condition) return;
        Label2->setText(u"Expression Booléenne"_s);
        ComboBox2->setEnabled(false);  // a condition has no result variable
        Label3->setEnabled(false);
    } catch (const EScriptError& e) {
        // The error shows its description and number, so number 5 ends the text with " code [5].".
        Label4->setText(e.Description + u" code ["_s + QString::number(e.Number) + u"]."_s);
        Label2->setText(u"Expression invalide"_s);
    }
}

// "JScript" opens one reference page and any other language opens the other.
void TForm25::SpeedButton1Click() {
    Services().OpenUrl(QUrl(ComboBox1->currentText() == kJScript
                                ? u"https://developer.mozilla.org/fr/docs/Web/JavaScript/Reference"_s
                                : u"https://learn.microsoft.com/fr-fr/previous-versions/d1wf56tt(v=vs.85)"_s));
}
