/*
 * Provides the base of the dialogs that add or modify one row of the edited macro, plus helpers
 * for combo boxes, the length check and undo grouping. ShowForAdd and ShowForModify both go
 * through open. It records the target as a persistent index with a snapshot of its parameters,
 * prepares the controls through the subclass hooks and shows the window. Valider runs Validate and
 * then Commit, which writes a replacement or an added row through the editor host. Closing clears
 * the modification state.
 */
#include "editors/CommandDialog.h"

#include "core/CommandIcons.h"
#include "core/CommandNames.h"
#include "core/Dialogs.h"
#include "core/Params.h"
#include "ui/EditorHost.h"
#include "ui/HelpContext.h"
#include "ui/History.h"
#include "ui/MacroList.h"
#include "ui/Windows.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {}

// DropDown is emitted before the list opens, so a handler can refill the items the user is about
// to see.
void TComboBox::showPopup() {
    emit DropDown();
    QComboBox::showPopup();
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    emit Click();
}

TComboBox* NewTextCombo(QWidget* parent, const QString& name) {
    auto* box = new TComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // NoInsert keeps typed text out of the item list, and the edit refuses more than
    // kMaxFieldLength characters.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setMaxLength(kMaxFieldLength);
    return box;
}

void FillKeepingText(QComboBox* box, const QStringList& items) {
    const QString text = box->currentText();
    {
        // Signals stay blocked while the list is refilled, so listeners never see its empty
        // in-between state. A non-editable box whose text is no longer listed ends with no
        // selection, since findText gives -1.
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(items);
    }
    if (box->isEditable())
        box->setEditText(text);
    else
        box->setCurrentIndex(box->findText(text));
}

void FillNames(QComboBox* box, const QStringList& names) {
    const QString text = box->currentText();
    // Unlike FillKeepingText, signals are not blocked, and a non-editable box keeps whatever
    // current item the refill leaves.
    box->clear();
    box->addItems(names);
    if (box->isEditable()) box->setEditText(text);
}

bool FitsInRow(const QString& params) {
    // Over-long parameters are refused with a warning before any row is written.
    if (params.size() <= kMaxFieldLength) return true;
    MessageDlg(QStringLiteral("Les paramètres de la commande dépassent %1 caractères : raccourcissez le texte.")
                   .arg(kMaxFieldLength),
               MsgType::Warning, mbOK);
    return false;
}

// Groups the edits made during its lifetime as one history step, only when asked and when an
// editor host exists. The destructor checks the host again before closing the group.
THistoryGroup::THistoryGroup(bool active) : active_(active && EditorHost()) {
    if (active_) EditorHost()->BeginGroup();
}

THistoryGroup::~THistoryGroup() {
    if (!active_) return;
    if (TEditorHost* host = EditorHost()) host->EndGroup();
}

TCommandDialog::TCommandDialog(int number, const QString& caption, const QString& keyword, QWidget* parent)
    : TForm(number, caption, parent), keyword_(keyword) {
    Button1 = new QPushButton(QStringLiteral("Valider"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button1, &QPushButton::clicked, this, &TCommandDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TCommandDialog::Button2Click);
    SetHelpContext(this, CommandHelp(keyword));
    InstallFormHelp(this);
}

QBoxLayout* TCommandDialog::ButtonRow() {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(Button1);
    row->addWidget(Button2);
    return row;
}

void TCommandDialog::AddBeside(QWidget* control, QWidget* extra) {
    QWidget* holder = control->parentWidget();  // the dialog, or the group box it stands in
    auto* pair = new QWidget(holder);
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    // The pair takes the control's place in the holder's layout; replaceWidget returns the old
    // layout item, which is deleted here. The holder must have a layout that contains the control.
    delete holder->layout()->replaceWidget(control, pair);
    row->addWidget(control, 1);
    row->addWidget(extra);
    besides_.append(std::pair{control, extra});
}

QToolButton* TCommandDialog::AddButtonBeside(QWidget* control, const QString& name, const QString& hint) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    button->setToolTip(hint);
    AddBeside(control, button);
    return button;
}

void TCommandDialog::ShowForAdd(const QString& keyword) {
    const QString k = keyword.isEmpty() ? keyword_ : keyword;
    // If the dialog is already adding the same keyword, it is only brought to the front, so the
    // values typed so far are kept. Any other case reopens it.
    if (isVisible() && !modifying_ && k == keyword_) {
        raise();
        activateWindow();
        return;
    }
    open(false, -1, k);
}

void TCommandDialog::ShowForModify(int row) {
    const TMacroDocument* list = EditedMacro();
    if (!list->hasRow(row)) return;
    RowEditing().modifying = true;
    open(true, row, list->keyword(row));
}

void TCommandDialog::open(bool modifying, int row, const QString& keyword) {
    const TMacroDocument* list = EditedMacro();
    keyword_ = keyword;
    modifying_ = modifying;
    // The parameters are snapshotted beside the persistent index so that TargetRow can tell later
    // whether the row was changed meanwhile.
    target_ = modifying ? QPersistentModelIndex(list->index(row, 0)) : QPersistentModelIndex();
    targetParams_ = modifying ? list->params(row) : QString();
    showForKeyword();
    firstChoices();
    if (!modifying && emptyOnAdd_) emptyControls();
    FillLists();
    if (modifying)
        LoadFields(targetParams_);
    else
        LoadDefaults();
    // Tab order and placement are done only on the first show, so a dialog reused while visible
    // stays where the user put it.
    if (!isVisible()) {
        orderTabs();
        PlaceNear(*this, EditorHost()->Window());
    }
    show();
    raise();
    activateWindow();
    AfterShow();
}

void TCommandDialog::orderTabs() {
    QWidgetList order;
    auto add = [&](QWidget* w) {
        if (w && (w->focusPolicy() & Qt::TabFocus) && !order.contains(w)) order << w;
    };
    // Order: each control followed by its AddBeside extra, then the buttons of the choice groups,
    // then other descendants not inside one already listed, and Valider and Annuler last.
    // Duplicates are skipped.
    for (const Control& c : std::as_const(controls_)) {
        add(c.widget);
        for (const auto& [control, extra] : std::as_const(besides_))
            if (control == c.widget) add(extra);
    }
    for (const Choices& g : std::as_const(choices_))
        for (QAbstractButton* b : g.buttons->buttons()) add(b);
    QWidgetList others;
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && w != Button1 && w != Button2) others << w;
    for (QWidget* w : std::as_const(others))
        if (std::none_of(order.cbegin(), order.cend(), [w](const QWidget* o) { return o->isAncestorOf(w); }))
            add(w);
    add(Button1);
    add(Button2);
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

int TCommandDialog::TargetRow() const {
    if (!modifying_ || !target_.isValid()) return -1;
    const int row = target_.row();
    const TMacroDocument* list = EditedMacro();
    // Gives -1 when the row was removed (invalid index) or its keyword or parameters no longer
    // match the snapshot.
    if (list->keyword(row) != keyword_ || list->params(row) != targetParams_) return -1;
    return row;
}

int TCommandDialog::IconIndex() const { return CommandIcons::of(CommandKeyword()); }

bool TCommandDialog::Refuse(const QString& message) {
    MessageDlg(message, MsgType::Warning, mbOK);
    return false;
}

int TCommandDialog::TargetRowOrTell() const {
    const int row = TargetRow();
    if (row < 0)
        Refuse(QStringLiteral("La ligne en cours de modification a été supprimée ou changée depuis "
                              "l'ouverture de cette fenêtre : la modification n'est pas enregistrée."));
    return row;
}

bool TCommandDialog::WriteRow(const QString& keyword, const QString& params, int icon) {
    if (!FitsInRow(params)) return false;
    if (modifying_) {
        const int row = TargetRowOrTell();
        if (row < 0) return false;
        EditorHost()->ReplaceRows({row}, {{keyword, params, icon}});
        EditorHost()->SelectRow(row);
        return true;
    }
    // Another dialog may be modifying a row meanwhile: this one adds all the same.
    const EditModeAs add(false);
    EditorHost()->AddRow({keyword, params, icon});
    return true;
}

void TCommandDialog::InsertRow(int index, const QString& keyword, const QString& params, int icon) {
    EditorHost()->InsertRow(index, {keyword, params, icon});
}

bool TCommandDialog::Commit() { return WriteRow(CommandKeyword(), BuildParams(), IconIndex()); }

void TCommandDialog::Button1Click() {
    // A failed Validate or Commit leaves the dialog open, and AfterCommit runs only after a
    // successful write.
    if (!Validate() || !Commit()) return;
    AfterCommit();
    close();
}

void TCommandDialog::Button2Click() { close(); }

void TCommandDialog::closeEvent(QCloseEvent* e) {
    // Clearing the shared RowEditing flag and the target makes the next opening start as a fresh
    // addition.
    RowEditing().modifying = false;
    modifying_ = false;
    target_ = QPersistentModelIndex();
    FormClose();
    e->accept();
}

// Null when the window with that number is absent or is not a command dialog.
TCommandDialog* CommandDialog(int formNumber) { return qobject_cast<TCommandDialog*>(Window(formNumber)); }
