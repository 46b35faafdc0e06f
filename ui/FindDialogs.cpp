// The find and replace dialogs of the main window.
#include "ui/Find.h"

#include "core/Named.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Buttons are not auto-default, so Enter goes to the dialog's default button (Suivant in the find
// dialog) rather than to whichever button has the focus.
QPushButton* addButton(QVBoxLayout* column, const QString& name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setAutoDefault(false);
    column->addWidget(b);
    return b;
}
}  // namespace

TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Rechercher"));
    auto* fields = new QFormLayout;
    edit_ = new QLineEdit;
    edit_->setObjectName(QStringLiteral("FindText"));
    fields->addRow(Named(new QLabel(QStringLiteral("Rechercher :")), QStringLiteral("Label1")), edit_);
    case_ = Named(new QCheckBox(QStringLiteral("Respecter la casse")), QStringLiteral("CheckBox1"));
    word_ = Named(new QCheckBox(QStringLiteral("Mot entier uniquement")), QStringLiteral("CheckBox2"));
    auto* direction = Named(new QGroupBox(QStringLiteral("Direction")), QStringLiteral("GroupBox1"));
    auto* dirLayout = new QHBoxLayout(direction);
    up_ = Named(new QRadioButton(QStringLiteral("Haut")), QStringLiteral("RadioButton1"));
    down_ = Named(new QRadioButton(QStringLiteral("Bas")), QStringLiteral("RadioButton2"));
    // Down is checked at first, and one of the two stays checked: radio buttons whose common
    // parent is the direction box are auto-exclusive, so down() is false only when Haut is
    // checked.
    down_->setChecked(true);
    dirLayout->addWidget(up_);
    dirLayout->addWidget(down_);
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(case_);
    left->addWidget(word_);
    left->addWidget(direction);
    auto* buttons = new QVBoxLayout;
    QPushButton* next = addButton(buttons, QStringLiteral("FindNext"), QStringLiteral("Suivant"));
    // As the default button, Suivant is clicked by Enter in the text field, which emits find().
    next->setDefault(true);
    QPushButton* cancel = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("Annuler"));
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    connect(next, &QPushButton::clicked, this, &TFindDialog::find);
    // Annuler only closes the dialog; the text and options stay for the next opening or for F3.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

QString TFindDialog::findText() const { return edit_->text(); }
void TFindDialog::setFindText(const QString& text) { edit_->setText(text); }
bool TFindDialog::down() const { return down_->isChecked(); }
// Checking one radio button unchecks the other, so setDown(false) checks Haut.
void TFindDialog::setDown(bool down) { (down ? down_ : up_)->setChecked(true); }
bool TFindDialog::matchCase() const { return case_->isChecked(); }
bool TFindDialog::wholeWord() const { return word_->isChecked(); }

// There is no default button here. Each button only emits replace(), with all true for "Remplacer
// tout", and the receiver decides when the dialog closes.
TReplaceDialog::TReplaceDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Remplacer"));
    auto* fields = new QFormLayout;
    find_ = new QLineEdit;
    find_->setObjectName(QStringLiteral("FindText"));
    by_ = new QLineEdit;
    by_->setObjectName(QStringLiteral("ReplaceText"));
    fields->addRow(Named(new QLabel(QStringLiteral("Rechercher :")), QStringLiteral("Label1")), find_);
    fields->addRow(Named(new QLabel(QStringLiteral("Remplacer par :")), QStringLiteral("Label2")), by_);
    auto* buttons = new QVBoxLayout;
    QPushButton* one = addButton(buttons, QStringLiteral("Replace"), QStringLiteral("Remplacer"));
    QPushButton* all = addButton(buttons, QStringLiteral("ReplaceAll"), QStringLiteral("Remplacer tout"));
    QPushButton* cancel = addButton(buttons, QStringLiteral("Cancel"), QStringLiteral("Annuler"));
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    connect(one, &QPushButton::clicked, this, [this] { emit replace(false); });
    connect(all, &QPushButton::clicked, this, [this] { emit replace(true); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

QString TReplaceDialog::findText() const { return find_->text(); }
QString TReplaceDialog::replaceText() const { return by_->text(); }
// Fills both fields; the receiver of replace() reads them back through findText() and
// replaceText().
void TReplaceDialog::setTexts(const QString& find, const QString& by) {
    find_->setText(find);
    by_->setText(by);
}
