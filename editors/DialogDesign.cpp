/*
 * Maps between a command row's parameter string and the values of a dialog's controls, and builds
 * the declared part of TCommandDialog. Each control and each choice group has a ParamPlace;
 * places() lists them with the controls first, then the groups, and ParamValues, LoadFields,
 * BuildParams and ParamString all index values in that same order. Declare builds widgets from a
 * TDialogDesign and ArrangeInColumn lays them out. On opening, lists are filled from the edited
 * macro (ListNames), and Validate adds a separator check for each field before the declared
 * checks. The choice-panel part finds a category/choice entry and enables, fills and presets its
 * parameter combos.
 */
#include "editors/DialogDesign.h"

#include "core/CommandNames.h"
#include "core/MacroDocument.h"
#include "core/Params.h"
#include "editors/CommandDialog.h"
#include "ui/EditorHost.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include "ui/HelpContext.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

QStringList ParamValues(const QString& params, const QVector<ParamPlace>& places) {
    // The string is split once; each place then reads its value from those fields or from the raw
    // string.
    const TParamFields fields = SplitFields(params, ParamSeparator(), SplitRule::Editor);
    QStringList values;
    for (const ParamPlace& p : places) values << ValueAt(params, fields, p, ParamSeparator());
    return values;
}

QString ParamString(const QVector<ParamPlace>& places, const QStringList& values) {
    QStringList fields, tail;  // tail: the middle text and the last field
    QString rest;
    for (qsizetype i = 0; i < places.size(); ++i) {
        const ParamPlace& p = places[i];
        const QString value = values.value(i);
        switch (p.kind) {
            // A Whole place makes the value the entire string, and every other place is ignored.
            case ParamPlace::Whole: return value;
            case ParamPlace::Field:
                if (p.n < 1) break;
                // Earlier fields that were never set are padded with empty strings; for example,
                // Field 3 alone with value "v" gives three fields: empty, empty, "v".
                if (fields.size() < p.n) fields.resize(p.n);
                fields[p.n - 1] = value;
                break;
            // A Rest value goes after all the joined fields with no separator in between, while
            // its n still pads the field count.
            case ParamPlace::Rest:
                if (fields.size() < p.n) fields.resize(p.n);
                rest = value;
                break;
            case ParamPlace::Middle:
                if (fields.size() < p.n) fields.resize(p.n);
                // Prepending means that with several Middle places, the later place comes first.
                tail.prepend(value);
                break;
            case ParamPlace::Last: tail.append(value); break;
            case ParamPlace::None: break;
        }
    }
    // Fields come first, then the Middle values, then the Last values, each followed by the
    // separator.
    return JoinFields(fields + tail) + rest;
}

QString JoinFields(const QStringList& fields) {
    QString s;
    // Every field, the last one included, ends with the separator; an empty list gives an empty
    // string.
    for (const QString& f : fields) s += f + ParamSeparator();
    return s;
}


// ---- The declared part of TCommandDialog ----

namespace {

QWidget* newControl(const TSlot& slot, QWidget* parent) {
    QWidget* w = nullptr;
    switch (slot.kind) {
        case ControlKind::Combo: w = NewTextCombo(parent, slot.name); break;
        case ControlKind::Line: {
            auto* edit = new QLineEdit(parent);
            // A typed line can never exceed the length of one field.
            edit->setMaxLength(kMaxFieldLength);
            w = edit;
            break;
        }
        case ControlKind::Memo: w = new QPlainTextEdit(parent); break;
        // The check box carries its own caption only when there is no separate label; otherwise
        // the label shows the caption and clicking it toggles the box.
        case ControlKind::Check: w = new QCheckBox(slot.label.isEmpty() ? slot.caption : QString(), parent); break;
        case ControlKind::Spin: {
            auto* spin = new QSpinBox(parent);
            // The spin box range is 0 to 32000.
            spin->setRange(0, 32000);
            w = spin;
            break;
        }
        case ControlKind::List: w = new QListWidget(parent); break;
    }
    w->setObjectName(slot.name);
    return w;
}

// The label of a control or a choice; one that clicks the button beside it.
QLabel* newLabel(const QString& name, const QString& caption, QWidget* parent, QAbstractButton* clicks) {
    // An empty label name means no label, and callers keep null in its place.
    if (name.isEmpty()) return nullptr;
    auto* label = new TClickLabel(caption, parent);
    label->setObjectName(name);
    if (clicks) QObject::connect(label, &TClickLabel::Click, clicks, &QAbstractButton::click);
    return label;
}

QString valueOf(const TSlot& slot, const QWidget* w) {
    switch (slot.kind) {
        case ControlKind::Combo: return static_cast<const QComboBox*>(w)->currentText();
        case ControlKind::Line: return static_cast<const QLineEdit*>(w)->text();
        case ControlKind::Memo: return static_cast<const QPlainTextEdit*>(w)->toPlainText();
        // A ticked box contributes its slot's word and an unticked one an empty string; setValue
        // ticks the box for any non-empty value.
        case ControlKind::Check: return static_cast<const QCheckBox*>(w)->isChecked() ? slot.word : QString();
        case ControlKind::Spin: return QString::number(static_cast<const QSpinBox*>(w)->value());
        case ControlKind::List: break;
    }
    return QString();
}

void setValue(const TSlot& slot, QWidget* w, const QString& value) {
    switch (slot.kind) {
        case ControlKind::Combo: static_cast<QComboBox*>(w)->setEditText(value); break;
        case ControlKind::Line: static_cast<QLineEdit*>(w)->setText(value); break;
        case ControlKind::Memo: static_cast<QPlainTextEdit*>(w)->setPlainText(value); break;
        case ControlKind::Check: static_cast<QCheckBox*>(w)->setChecked(!value.isEmpty()); break;
        case ControlKind::Spin: static_cast<QSpinBox*>(w)->setValue(value.toInt()); break;
        case ControlKind::List: break;
    }
}

// Only these places land between separators, so only their controls get the separator check in
// Validate.
bool inField(const ParamPlace& p) { return p.kind == ParamPlace::Field || p.kind == ParamPlace::Last; }

// Two widgets side by side, the second taking the room left.
QBoxLayout* besideRow(QWidget* first, QWidget* second) {
    auto* row = new QHBoxLayout;
    row->addWidget(first);
    // The second widget takes a stretch of 1 and so gets the remaining width.
    if (second) row->addWidget(second, 1);
    return row;
}

// Where the next items of a column go: the column itself, or the group box of their frame.
class FramedColumn {
public:
    FramedColumn(QWidget* dialog, QVBoxLayout* column) : dialog_(dialog), column_(column) {}
    QVBoxLayout* at(const TFrame& frame) {
        // Items with no frame name go straight into the column.
        if (frame.name.isEmpty()) return column_;
        // A group box is started each time the frame name changes; a name that comes back after
        // another frame gets a new box.
        if (frame.name != name_) {
            auto* box = new QGroupBox(frame.title, dialog_);
            box->setObjectName(frame.name);
            column_->addWidget(box);
            inside_ = new QVBoxLayout(box);
            name_ = frame.name;
        }
        return inside_;
    }

private:
    QWidget* dialog_;
    QVBoxLayout* column_;
    QVBoxLayout* inside_ = nullptr;
    QString name_;
};

}  // namespace

void TCommandDialog::Declare(TDialogDesign design) {
    for (const TSlot& slot : design.controls) {
        QWidget* w = newControl(slot, this);
        auto* button = qobject_cast<QAbstractButton*>(w);
        controls_.append({slot, w, newLabel(slot.label, slot.caption, this, button)});
        if (auto* box = qobject_cast<TComboBox*>(w))
            connect(box, &TComboBox::DropDown, this, [this, i = controls_.size() - 1] {
                const Control& c = controls_[i];
                fill(c, c.slot.dropDown ? c.slot.dropDown : c.slot.list);
            });
    }
    for (const TChoiceGroup& group : design.choices) {
        Choices built{group, new QButtonGroup(this), {}};
        for (qsizetype i = 0; i < group.choices.size(); ++i) {
            const TChoice& choice = group.choices[i];
            auto* radio = new QRadioButton(choice.label.isEmpty() ? choice.caption : QString(), this);
            radio->setObjectName(choice.radio);
            // Button ids are the choices' indexes, which ChosenWord, CommandKeyword and LoadFields
            // rely on.
            built.buttons->addButton(radio, int(i));
            built.labels << newLabel(choice.label, choice.caption, this, radio);
            // In a keyword group the help comes from the command named by the choice's word;
            // elsewhere from the choice itself. A 0 context connects nothing.
            if (const int context = group.keyword ? CommandHelp(choice.word) : choice.helpContext)
                connect(radio, &QRadioButton::toggled, this, [this, context](bool on) {
                    if (on) SetHelpContext(this, context);
                });
        }
        choices_ << built;
    }
    // The design is taken by value, so its checks can be moved in.
    checks_ = std::move(design.checks);
    checkMode_ = design.checkMode;
    emptyOnAdd_ = design.emptyOnAdd;
    titleIsKeyword_ = design.titleIsKeyword;
    if (design.size.isValid()) resize(design.size);
}

void TCommandDialog::ArrangeInColumn() {
    auto* column = new QVBoxLayout(this);
    FramedColumn framed(this, column);
    for (const Control& c : controls_) {
        QVBoxLayout* at = framed.at(c.slot.frame);
        if (c.slot.kind == ControlKind::Check) {
            at->addLayout(besideRow(c.widget, c.label));
            continue;
        }
        if (c.label) at->addWidget(c.label);
        at->addWidget(c.widget);
    }
    for (const Choices& g : choices_)
        for (qsizetype i = 0; i < g.labels.size(); ++i)
            framed.at(g.group.frame)->addLayout(besideRow(g.buttons->button(int(i)), g.labels[i]));
    column->addStretch(1);
    column->addLayout(ButtonRow());
}

QStringList ListNames(ListSources sources, const QStringList& items) {
    QStringList names;
    const TMacroDocument* macro = EditedMacro();
    // Variables come first, filtered to alphanumeric and/or numeric; then labels, procedures and
    // objects from the edited macro; the fixed items last.
    if (sources & AllVariables)
        names = macro->Variables(sources.testFlag(ListSource::AlphaVariables),
                                 sources.testFlag(ListSource::NumericVariables));
    if (sources.testFlag(ListSource::Labels)) names << macro->FirstFields({QStringLiteral("Label")});
    if (sources.testFlag(ListSource::Procedures)) names << macro->Procedures();
    if (sources.testFlag(ListSource::Objects)) names << macro->FirstFields({QStringLiteral("Objet")});
    if (sources.testFlag(ListSource::Items)) names << items;
    return names;
}

void TCommandDialog::fill(const Control& c, ListSources sources) {
    auto* box = qobject_cast<QComboBox*>(c.widget);
    auto* list = qobject_cast<QListWidget*>(c.widget);
    // Widgets other than a combo or a list, and empty sources, are left alone.
    if ((!box && !list) || !sources) return;
    const QStringList names = ListNames(sources, c.slot.items);
    if (box) {
        // A combo keeps the text typed in it; a list widget is simply replaced.
        FillKeepingText(box, names);
    } else {
        list->clear();
        list->addItems(names);
    }
}

bool TCommandDialog::serves(const TSlot& slot) const {
    // A slot with no keywords serves every keyword the dialog opens with.
    return slot.keywords.isEmpty() || slot.keywords.contains(keyword_);
}

void TCommandDialog::showForKeyword() {
    if (titleIsKeyword_) setWindowTitle(keyword_);
    for (const Control& c : controls_) {
        c.widget->setVisible(serves(c.slot));
        if (c.label) c.label->setVisible(serves(c.slot));
    }
}

void TCommandDialog::emptyControls() {
    for (const Control& c : controls_) {
        setValue(c.slot, c.widget, QString());
        // The combo's list is cleared after its text has been set to empty.
        if (auto* box = qobject_cast<QComboBox*>(c.widget)) box->clear();
    }
}

void TCommandDialog::firstChoices() {
    for (const Choices& g : choices_) {
        int on = 0;
        // A non-keyword group always goes back to choice 0; a keyword group turns on the choice
        // whose word equals the current keyword, or choice 0 when none does.
        for (qsizetype i = 0; g.group.keyword && i < g.group.choices.size(); ++i)
            if (g.group.choices[i].word == keyword_) on = int(i);
        if (QAbstractButton* b = g.buttons->button(on)) b->setChecked(true);
    }
}

void TCommandDialog::Preset(const QString& choice) {
    for (const Choices& g : choices_)
        for (qsizetype i = 0; i < g.group.choices.size(); ++i)
            if (g.group.choices[i].word == choice || g.group.choices[i].caption.trimmed() == choice)
                g.buttons->button(int(i))->click();
}

void TCommandDialog::FillLists() {
    for (const Control& c : controls_) fill(c, c.slot.list);
}

QVector<ParamPlace> TCommandDialog::places() const {
    QVector<ParamPlace> out;
    // A control that does not serve the current keyword gets a default-constructed place instead
    // of its own.
    for (const Control& c : controls_) out << (serves(c.slot) ? c.slot.place : ParamPlace{});
    for (const Choices& g : choices_) out << g.group.place;
    return out;
}

void TCommandDialog::LoadFields(const QString& params) {
    const QStringList values = ParamValues(params, places());
    qsizetype at = 0;
    for (const Control& c : controls_) {
        // values follows places(): one entry per control, then one per group, so the index moves
        // on even when a control is skipped.
        const QString& value = values[at++];
        // A control without a place keeps the value it had.
        if (c.slot.place.kind != ParamPlace::None) setValue(c.slot, c.widget, value);  // empty when not served
    }
    for (const Choices& g : choices_) {
        // A keyword group follows the keyword the dialog opened with, not the string, but still
        // uses up its entry so later groups stay aligned.
        const QString& value = g.group.keyword ? keyword_ : values[at];
        ++at;
        for (qsizetype i = 0; i < g.group.choices.size(); ++i)
            if (g.group.choices[i].word == value) g.buttons->button(int(i))->setChecked(true);
    }
}

QString TCommandDialog::BuildParams() const {
    QStringList values;
    // Values of unserved controls are collected but take no part, because places() gives them a
    // default place.
    for (const Control& c : controls_) values << valueOf(c.slot, c.widget);
    for (qsizetype g = 0; g < choices_.size(); ++g) values << ChosenWord(int(g));
    return ParamString(places(), values);
}

QString TCommandDialog::ChosenWord(int group) const {
    if (group < 0 || group >= choices_.size()) return QString();
    const Choices& g = choices_[group];
    // With nothing checked, checkedId is -1, value() returns a default choice, and the word is
    // empty.
    return g.group.choices.value(g.buttons->checkedId()).word;
}

QString TCommandDialog::CommandKeyword() const {
    for (const Choices& g : choices_)
        if (g.group.keyword && g.buttons->checkedId() >= 0) return g.group.choices[g.buttons->checkedId()].word;
    return keyword_;
}

void TCommandDialog::AfterShow() {
    for (const Control& c : controls_)
        if (serves(c.slot)) return c.widget->setFocus();
}

bool TCommandDialog::Validate() {
    QVector<TCheck> checks;
    for (const Control& c : controls_) {
        if (!inField(c.slot.place) || !serves(c.slot)) continue;
        const QString value = valueOf(c.slot, c.widget);
        // Each check captures the value read now, so it tests the contents as they were when
        // "Valider" was pressed.
        checks.append({[value] { return !value.contains(ParamSeparator()); },
                       QStringLiteral("Le champ « %1 » ne peut pas contenir « %2 », le caractère qui sépare "
                                      "les paramètres.")
                           .arg(c.slot.caption.isEmpty() ? c.slot.name : c.slot.caption.trimmed(), ParamSeparator())});
    }
    // The separator checks run before the declared ones.
    checks << checks_;
    bool ok = true;
    for (const TCheck& check : std::as_const(checks)) {
        if (check.passes()) continue;
        Refuse(check.message);
        ok = false;
        // In any other mode every failing check shows its own warning before false is returned.
        if (checkMode_ == CheckMode::FirstFailure) break;
    }
    return ok;
}

// ---- Choice panels ----

const TPanelParam& TPanelChoice::param(int i) const {
    // An index out of range gives this shared default parameter.
    static const TPanelParam off;
    return i >= 0 && i < params.size() ? params[i] : off;
}

QStringList TChoicePanel::categories() const {
    QStringList out;
    for (const TPanelChoice& e : entries_)
        if (!out.contains(e.category)) out << e.category;
    return out;
}

QStringList TChoicePanel::choices(const QString& category) const {
    QStringList out;
    for (const TPanelChoice& e : entries_)
        if (e.category == category) out << e.choice;
    return out;
}

const TPanelChoice* TChoicePanel::find(const QString& category, const QString& choice) const {
    for (const TPanelChoice& e : entries_)
        if (e.category == category && e.choice == choice) return &e;
    // The first entry with that category and choice wins; null when there is none.
    return nullptr;
}

void TCommandDialog::ApplyPanelChoice(const TPanelChoice* entry, const QVector<TPanelParamControls>& params) {
    for (qsizetype i = 0; i < params.size(); ++i) {
        const TPanelParamControls& c = params[i];
        // Without an entry every parameter takes the default off parameter, since a default choice
        // has no parameters.
        const TPanelParam& p = entry ? entry->param(int(i)) : TPanelChoice{}.param(0);
        for (QWidget* w : {static_cast<QWidget*>(c.box), static_cast<QWidget*>(c.label),
                           static_cast<QWidget*>(c.browse)})
            if (w) w->setEnabled(p.enabled);
        // The text is read before the list is cleared; an enabled parameter without a preset keeps
        // what was typed.
        const QString text = !p.enabled ? QString() : p.preset.isEmpty() ? c.box->currentText() : p.preset;
        // Signals are blocked while the list is cleared and refilled and the text is set, so no
        // change handlers fire in between.
        const QSignalBlocker quiet(c.box);
        c.box->clear();
        if (p.enabled) c.box->addItems(ListNames(p.list, p.items));
        c.box->setEditText(text);
    }
    // A 0 context, or no entry, leaves the dialog's help context unchanged.
    if (entry && entry->helpContext) SetHelpContext(this, entry->helpContext);
}
