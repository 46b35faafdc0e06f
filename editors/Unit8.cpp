/*
 * Builds the variable declaration dialog: a name, an initial value with a menu of editing and data
 * actions, and an alphanumeric or numeric kind. Its checks require a name and, for a numeric kind,
 * a value that is an integer or the name itself. Typing in the name drops operator and separator
 * characters. A name that matches a system variable of the editor's runner disables the fields
 * that variable's kind and access rule out, and the system list from Form20 can pick such a name.
 * On commit, a new declaration can go after the leading run of declarations, and a renamed one can
 * pass its new name to the rows that used the old one.
 */
#include "editors/Unit8.h"

#include "core/Dialogs.h"
#include "core/Helpers.h"
#include "core/MacroDocument.h"
#include "core/Settings.h"
#include "editors/Unit20.h"
#include "engine/Runner.h"
#include "ui/EditorHost.h"
#include "ui/FieldClipboard.h"
#include "ui/FileDialog.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {
const QString kVariable = u"Variable"_s;
const QString kOperators = u"*+-/="_s;

// The system variable of that name in the editor's runner; null when none is.
const TSysVar* systemVariable(const QString& name) {
    const TSystemVariables& variables = EditorHost()->Runner().SystemVariables();
    const int i = variables.Index(name);
    // Index gives a negative number for a name it does not hold.
    return i < 0 ? nullptr : &variables.Table()[i];
}
}  // namespace

TForm8::TForm8(QWidget* parent) : TCommandDialog(8, u"Déclaration de variable"_s, kVariable, parent) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Declare({.size = {300, 210},
             .controls = {{.kind = ControlKind::Line, .name = u"Edit1"_s, .place = PlaceOf(Command::Variable, 1), .label = u"Label1"_s,
                           .caption = u"Nom de la variable"_s},
                          {.kind = ControlKind::Line, .name = u"Edit2"_s, .place = PlaceOf(Command::Variable, 2), .label = u"Label2"_s,
                           .caption = u"Valeur Initiale"_s}},
             .choices = {{.place = PlaceOf(Command::Variable, 3),
                          .choices = {{u"RadioButton1"_s, u"Label4"_s, u"  Alphanumérique"_s, u"Alpha"_s},
                                      {u"RadioButton2"_s, u"Label5"_s, u"  Numérique"_s, u"Numerique"_s}}}},
             .checks = {{[this] { return !Edit1->text().isEmpty(); }, u"Vous devez donner un nom à votre variable."_s},
                        {[this] {
                             const QString value = Edit2->text();
                             // A value equal to the name is accepted because choosing a writable
                             // system variable fills the value with its own name.
                             return !RadioButton2->isChecked() || mdlfnct::IsInteger(value) || value == Edit1->text();
                         },
                         u"Vous avez choisi une variable numérique, vous devez donc choisir un nombre entier pour "
                         u"initialiser cette variable."_s}},
             .checkMode = CheckMode::EveryFailure});
    ArrangeInColumn();
    Edit1 = findChild<QLineEdit*>(u"Edit1"_s);
    Edit2 = findChild<QLineEdit*>(u"Edit2"_s);
    Label2 = findChild<QLabel*>(u"Label2"_s);
    Label4 = findChild<QLabel*>(u"Label4"_s);
    Label5 = findChild<QLabel*>(u"Label5"_s);
    RadioButton1 = findChild<QRadioButton*>(u"RadioButton1"_s);
    RadioButton2 = findChild<QRadioButton*>(u"RadioButton2"_s);
    SpeedButton1 = AddButtonBeside(Edit1, u"SpeedButton1"_s, u"Variables systèmes"_s);
    OpenDialog1 = new TFileDialog(this, TFileDialog::Open, u"OpenDialog1"_s);
    OpenDialog1->Filter = u"Tous|*.*"_s;
    FolderDialog = new TFileDialog(this, TFileDialog::Folder, u"FolderDialog"_s);
    FolderDialog->Title = u"Entrez le nom du répertoire"_s;

    // The value field's menu.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    auto item = [this](QMenu* menu, const char* name, const QString& text, auto act) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        // Each action gets an object name so that PopupMenu1Popup can find Annuler1 and
        // Selectionnertout1 again by name.
        connect(a, &QAction::triggered, this, act);
        return a;
    };
    item(PopupMenu1, "Annuler1", u"Annuler"_s, [this] { Edit2->undo(); });
    PopupMenu1->addSeparator();
    item(PopupMenu1, "Couper1", u"Couper"_s, [this] { Edit2->cut(); });
    item(PopupMenu1, "Copier1", u"Copier"_s, [this] { Edit2->copy(); });
    item(PopupMenu1, "Coller1", u"Coller"_s, [this] { CplBrd::EditField(Edit2, CplBrd::FieldAction::Paste); });
    item(PopupMenu1, "Supprimer1", u"Supprimer"_s, [this] { Edit2->clear(); });
    PopupMenu1->addSeparator();
    QMenu* data = PopupMenu1->addMenu(u"Données"_s);
    data->setObjectName(u"Donnees1"_s);
    item(data, "Date1", u"Date"_s, [this] { Edit2->setText(QDate::currentDate().toString(kShortDateFormat)); });
    item(data, "Heure1", u"Heure"_s, [this] { Edit2->setText(QTime::currentTime().toString(u"hh:mm:ss"_s)); });
    item(data, "Fichier1", u"Fichier"_s, [this] {
        // The value is replaced only when the dialog returns true, so a cancelled choice keeps the
        // old text.
        if (OpenDialog1->Execute()) Edit2->setText(OpenDialog1->FileName);
    });
    item(data, "Repertoire1", u"Répertoire"_s, [this] {
        if (FolderDialog->Execute()) Edit2->setText(FolderDialog->FileName);
    });
    PopupMenu1->addSeparator();
    item(PopupMenu1, "Selectionnertout1", u"Séléctionner tout"_s, [this] { Edit2->selectAll(); });
    Edit2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Edit2, &QLineEdit::customContextMenuRequested, this, [this](const QPoint& at) {
        // The enabled states are refreshed just before each showing, from the field as it is at
        // that moment.
        PopupMenu1Popup();
        PopupMenu1->popup(Edit2->mapToGlobal(at));
    });

    // textEdited fires only for user typing, so the setText inside filterName does not call
    // filterName again. Edit1Change is on textChanged, so it also runs for names set by code.
    connect(Edit1, &QLineEdit::textEdited, this, &TForm8::filterName);
    connect(Edit1, &QLineEdit::textChanged, this, &TForm8::Edit1Change);
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        // Switching to numeric with an empty value puts "0" there, which passes the integer check.
        if (on && Edit2->text().isEmpty()) Edit2->setText(u"0"_s);
    });
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm8::SpeedButton1Click);
}

bool TForm8::ForbiddenInName(QChar c) { return kOperators.contains(c) || c == ParamSeparator(); }

void TForm8::filterName(const QString& typed) {
    QString kept = typed;
    kept.removeIf(ForbiddenInName);
    if (kept == typed) return;
    const int cursor = Edit1->cursorPosition();
    const QStringView left = QStringView(typed).left(cursor);
    Edit1->setText(kept);
    // The caret moves back by the number of characters removed to its left. Example: "ab+c" with
    // the caret at 3 keeps "abc" with the caret at 2.
    Edit1->setCursorPosition(int(cursor - std::count_if(left.begin(), left.end(), ForbiddenInName)));
    // The message names the operators if any was typed; otherwise the only character removed was
    // the separator.
    const bool operators = std::any_of(typed.begin(), typed.end(), [](QChar c) { return kOperators.contains(c); });
    const QString why =
        operators ? u"Caractères impossibles dans le nom de variable + - / * ="_s
                  : u"Caractère impossible dans le nom de variable : %1 sépare les paramètres."_s.arg(
                        ParamSeparator());
    EditorHost()->ShowBalloon(Edit1, why, u"Information"_s);
}

// A system variable's name sets what its kind and access allow.
void TForm8::Edit1Change() {
    // Everything is re-enabled first, so a name that stops matching a system variable frees all
    // the fields again.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit2, Label2, RadioButton1, RadioButton2, Label4, Label5})
        w->setEnabled(true);
    const TSysVar* found = systemVariable(Edit1->text());
    if (!found) return;
    const TSysVar& v = *found;
    // A read-only system variable cannot take an initial value, so the value field is disabled.
    if (!v.Writable) {
        Edit2->setEnabled(false);
        Label2->setEnabled(false);
    }
    // The kind follows the system variable: alphanumeric clears the value, numeric sets "0", and
    // the other radio button is disabled.
    if (v.IsAlpha) {
        Edit2->clear();
        RadioButton1->setChecked(true);
        RadioButton2->setEnabled(false);
        Label5->setEnabled(false);
    } else {
        Edit2->setText(u"0"_s);
        RadioButton2->setChecked(true);
        RadioButton1->setEnabled(false);
        Label4->setEnabled(false);
    }
}

void TForm8::SpeedButton1Click() {
    TForm20* list = Form20;
    // The callback runs SystemVariableChosen with the name picked in the list.
    list->ShowList([this](const QString& name) { SystemVariableChosen(name); });
    list->Label1->setText(u"Liste des variables systèmes"_s);
    QTreeWidget* rows = list->ListView1;
    // A width is set from the window first, then the column is fitted to its contents.
    rows->setColumnWidth(3, qMax(40, list->width() - 222));
    rows->resizeColumnToContents(3);
    // findItems searches column 0 for the name typed, exact and case-sensitive. A match is
    // selected, scrolled to and clicked as if the user had picked it.
    if (QTreeWidgetItem* named = rows->findItems(Edit1->text(), Qt::MatchExactly | Qt::MatchCaseSensitive).value(0)) {
        rows->setCurrentItem(named);
        rows->scrollToItem(named);
        list->ListView1Click();
    }
}

// A variable picked from the system list: its name, and as value the name
// itself when it can be written.
void TForm8::SystemVariableChosen(const QString& name) {
    const TSysVar* found = systemVariable(name);
    if (!found) return;
    const TSysVar& v = *found;
    // The name is set first because its change handler resets the value. Setting the value
    // afterwards keeps the name of a writable variable.
    Edit1->setText(v.Name);
    // Example: a writable variable gets its own name as value, a read-only alphanumeric one gets
    // an empty value, and a read-only numeric one gets "0".
    Edit2->setText(v.Writable ? v.Name : v.IsAlpha ? QString() : u"0"_s);
}

void TForm8::PopupMenu1Popup() {
    PopupMenu1->findChild<QAction*>(u"Annuler1"_s)->setEnabled(Edit2->isUndoAvailable());
    // Select all is disabled when all the text is already selected, and also when the field is
    // empty, where 0 < 0 is false.
    PopupMenu1->findChild<QAction*>(u"Selectionnertout1"_s)
        ->setEnabled(Edit2->selectedText().size() < Edit2->text().size());
}

void TForm8::LoadDefaults() {
    Edit2->clear();
    const QString name = EditedMacro()->FreshName(kVariable, u"Var"_s);
    Edit1->setText(name);
    Edit1->setSelection(1, int(name.size()) - 2);  // "Var3" of "<Var3>"
}

void TForm8::AfterShow() {
    Edit1->setFocus();
    // The name at opening is what Commit compares against to detect a rename.
    openedName_ = Edit1->text();
}

bool TForm8::addAtHead(const QString& params) {
    if (!FitsInRow(params)) return false;
    const TMacroDocument* list = EditedMacro();
    int at = 0;
    while (at < list->count() && list->keyword(at) == kVariable) ++at;
    InsertRow(at, kVariable, params, IconIndex());
    return true;
}

// A renamed declaration whose old name other rows use: the user chooses
// whether they follow; the declaration and the rows that follow it are one
// step of the history.
bool TForm8::Commit() {
    const QString params = BuildParams();
    // A new declaration goes after the leading declarations only when the VarHeader setting is on;
    // otherwise it is inserted like any other command.
    if (!Modifying()) return settings().VarHeader ? addAtHead(params) : TCommandDialog::Commit();
    const QString newName = Edit1->text();
    // An unchanged name needs no search of the other rows.
    if (newName == openedName_) return TCommandDialog::Commit();
    if (!FitsInRow(params)) return false;
    const int row = TargetRowOrTell();
    if (row < 0) return false;
    TMacroDocument* list = EditedMacro();
    const QString before = list->params(row);
    list->setParams(row, params);  // so that the declaration itself does not count as a use
    const bool used = EditorHost()->VariableInUse(openedName_, newName);
    // The old params are restored before the base Commit writes the new ones, so checking for use
    // leaves the document as it was.
    list->setParams(row, before);
    const bool follow =
        used && MessageDlg(u"Vous avez changé le nom de la variable alors qu'elle est utilisée en paramètre. Voulez "
                           u"vous réctifier automatiquement le nom de cette variable dans les autres commandes."_s,
                           MsgType::Warning, mbOK | mbCancel, u"Attention"_s) == mrOk;
    // The group lives until the function returns, so it covers both the base Commit and the
    // rename.
    const THistoryGroup group(follow);
    if (!TCommandDialog::Commit()) return false;
    // Renaming runs only after the declaration has been written, and only if the user chose OK.
    if (follow) EditorHost()->RenameVariable(openedName_, newName);
    return true;
}
