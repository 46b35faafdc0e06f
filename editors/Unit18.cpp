/*
 * Edits a "Manipulation" row: a window handle, one of nine actions and up to two parameters, kept
 * as four fields. The first six actions are picked in a drawn menu, where the height of a click
 * maps to an action through fixed bands; the last three are picked with radio buttons. Both paths
 * go through choose, which sets action_, the hint text and the parameter combos, then redraws the
 * menu with the chosen item in red. noAction unchecks the radios and clears the choice, and runs
 * before each menu pick, so only one control holds the action. The checks require an
 * integer-or-variable handle, the same for both parameters only when moving or sizing, and a
 * chosen action.
 */
#include "editors/Unit18.h"

#include "core/Helpers.h"
#include "core/Params.h"
#include "platform/Platform.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

const QString kNoAction =
    u"Sélectionnez le n° du Handle puis une action dans la rubrique manipulation. Si l'action a besoin un ou des "
    "paramètres, un message vous le dira."_s;
const QString kNoParameter = u"Cette action demande aucun paramètre."_s;
// Parameter settings for a numeric field: enabled, with every variable offered in its list.
const TPanelParam kNumber{.enabled = true, .list = AllVariables};

// The picture's items: their word's height and the band a click chooses them in.
struct MenuItem {
    int top;            // of the text
    int first, last;    // the band of heights
};
// Six items, in the order of the panel's first six entries; heights between bands, such as 20 and
// 21 or 100 and 101, choose nothing. Example: a click at height 50 falls in 42 to 59, the third
// band, so ItemAt gives action 3.
constexpr MenuItem kItems[] = {{4, 1, 19}, {24, 22, 39}, {44, 42, 59}, {64, 62, 79}, {84, 82, 99}, {110, 102, 129}};

// True for an integer, or for any name whose variable type is not "No_Type".
bool integerOrVariable(const QString& text) {
    return mdlfnct::IsInteger(text) || mdlfnct::GetVarType(text) != u"No_Type";
}

}  // namespace

TMenuPicture::TMenuPicture(QWidget* parent) : QWidget(parent) {
    // Mouse tracking lets a move update lastY with no button held.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(150, 132);
}

void TMenuPicture::paintEvent(QPaintEvent*) { QPainter(this).drawImage(0, 0, image); }

void TMenuPicture::mouseMoveEvent(QMouseEvent* e) { lastY = int(e->position().y()); }

// Click carries the height at release, not at press, to ItemAt.
void TMenuPicture::mouseReleaseEvent(QMouseEvent* e) {
    lastY = int(e->position().y());
    emit Click(lastY);
}

// Built once, on first use. An entry's position plus one is its action number: entries 1 to 6
// belong to the drawn menu and 7 to 9 to the radio buttons. Only moving and sizing take two
// parameters; changing the text takes one.
const TChoicePanel& TForm18::Panel() {
    static const TChoicePanel panel({
        {{}, u"Restaurer"_s, 1097, kNoParameter, {}},
        {{}, u"Déplacer"_s, 1098,
         u"Sélectionnez dans Paramètre 1 l'abscisse, puis dans Paramètre 2 l'ordonnée, la mesure est en pixel."_s,
         {kNumber, kNumber}},
        {{}, u"Taille"_s, 1099,
         u"Sélectionnez dans Paramètre 1 la Longueur, puis dans Paramètre 2 la largueur, la mesure est en pixel."_s,
         {kNumber, kNumber}},
        {{}, u"Réduire"_s, 1100, kNoParameter, {}},
        {{}, u"Agrandir"_s, 1101, kNoParameter, {}},
        {{}, u"Fermer"_s, 1102, kNoParameter, {}},
        {{}, u"Déplacement souris"_s, 1104, kNoParameter, {}},
        {{}, u"Changement texte"_s, 1105, u"Sélectionnez dans Paramètre 1 le Texte de remplacement."_s,
         {{.enabled = true, .list = AllVariables}}},
        {{}, u"Fermeture forcée"_s, 1103, kNoParameter, {}},
    });
    return panel;
}

int TForm18::ItemAt(int y) {
    // Gives the 1-based item whose band holds y, or 0 between bands and outside them.
    for (int i = 0; i < int(std::size(kItems)); ++i)
        if (y >= kItems[i].first && y <= kItems[i].last) return i + 1;
    return 0;
}

TForm18::TForm18(QWidget* parent)
    : TCommandDialog(18, u"Manipulation sur objet"_s, u"Manipulation"_s, parent) {
    // The combos sit at fields 1, 3 and 4 of the row, while field 2 holds the action word. The
    // parameter checks pass for any action but 2 and 3, so only moving and sizing need numbers;
    // the last check refuses a dialog with no action.
    Declare({.size = {430, 330},
             .controls = {{.name = u"ComboBox1"_s, .place = PlaceOf(Command::Manipulation, 1), .label = u"Label1"_s,
                           .caption = u"Handle"_s, .list = AllVariables | ListSource::Objects},
                          {.name = u"ComboBox2"_s, .place = PlaceOf(Command::Manipulation, 3), .label = u"Label3"_s,
                           .caption = u"Paramètre 1"_s, .dropDown = AllVariables},
                          {.name = u"ComboBox3"_s, .place = PlaceOf(Command::Manipulation, 4), .label = u"Label4"_s,
                           .caption = u"Paramètre 2"_s, .dropDown = AllVariables}},
             .checks = {{[this] { return integerOrVariable(ComboBox1->currentText()); },
                         u"Le handle doit être un nombre entier ou une variable."_s},
                        {[this] { return (action_ != 2 && action_ != 3) || integerOrVariable(ComboBox2->currentText()); },
                         u"Le paramètre 1 doit être un nombre entier ou une variable."_s},
                        {[this] { return (action_ != 2 && action_ != 3) || integerOrVariable(ComboBox3->currentText()); },
                         u"Le paramètre 2 doit être un nombre entier ou une variable."_s},
                        {[this] { return action_ != 0; }, u"Sélectionnez une action dans la rubrique Manipulation."_s}},
             .checkMode = CheckMode::EveryFailure});
    // The combos exist only after Declare has built them, so they are found by the names given
    // there.
    ComboBox1 = findChild<TComboBox*>(u"ComboBox1"_s);
    ComboBox2 = findChild<TComboBox*>(u"ComboBox2"_s);
    ComboBox3 = findChild<TComboBox*>(u"ComboBox3"_s);
    Image1 = new TMenuPicture(this);
    Image1->setObjectName(u"image1"_s);
    connect(Image1, &TMenuPicture::Click, this, &TForm18::Image1Click);
    auto* label2 = new QLabel(u"Manipulation"_s, this);
    label2->setObjectName(u"Label2"_s);
    Label6 = new QLabel(kNoAction, this);
    Label6->setObjectName(u"Label6"_s);
    Label6->setWordWrap(true);

    // Radio ids run from 1 to 3, the n that RadioButtonClick maps to actions 7 to 9.
    radios_ = new QButtonGroup(this);
    auto* options = new QGridLayout;
    const char16_t* const captions[] = {u" Déplacement souris", u" Changement texte", u"Fermeture forcée"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(this);
        radio->setObjectName(u"RadioButton%1"_s.arg(i + 1));
        radios_->addButton(radio, i + 1);
        auto* label = new TClickLabel(QString::fromUtf16(captions[i]), this);
        label->setObjectName(u"Label%1"_s.arg(i + 7));
        // Clicking a caption clicks its radio, so both reach RadioButtonClick.
        connect(label, &TClickLabel::Click, radio, &QRadioButton::click);
        connect(radio, &QRadioButton::clicked, this, [this, i] { RadioButtonClick(i + 1); });
        options->addWidget(radio, i, 0);
        options->addWidget(label, i, 1);
    }
    options->setColumnStretch(1, 1);
    RadioButton1 = qobject_cast<QRadioButton*>(radios_->button(1));
    RadioButton2 = qobject_cast<QRadioButton*>(radios_->button(2));
    RadioButton3 = qobject_cast<QRadioButton*>(radios_->button(3));

    auto* grid = new QGridLayout(this);
    grid->addWidget(findChild<QLabel*>(u"Label1"_s), 0, 0);
    grid->addWidget(ComboBox1, 1, 0);
    grid->addWidget(label2, 2, 0);
    grid->addWidget(Image1, 3, 0, 3, 1);
    grid->addLayout(options, 3, 1);
    grid->addWidget(findChild<QLabel*>(u"Label3"_s), 0, 1);
    grid->addWidget(ComboBox2, 1, 1);
    grid->addWidget(findChild<QLabel*>(u"Label4"_s), 4, 1);
    grid->addWidget(ComboBox3, 5, 1);
    grid->addWidget(Label6, 6, 0, 1, 2);
    grid->setRowStretch(7, 1);
    grid->addLayout(ButtonRow(), 8, 0, 1, 2);
    // Opens with no action chosen and no item of the menu in red.
    noAction();
}

// Redraws the whole menu into a fresh transparent image the size of the picture; selected is a
// 1-based item, and 0 leaves every item in the text colour.
void TForm18::DrawImageMenu(int selected) {
    QImage img(Image1->size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const QColor text = palette().color(QPalette::WindowText);
    const QColor red(255, 0, 0);
    const int width = img.width();
    for (int i = 0; i < int(std::size(kItems)); ++i) {
        const int top = kItems[i].top;
        const bool on = selected == i + 1;
        const QColor colour = on ? red : text;
        p.setPen(QPen(colour, 1));
        QFont font = p.font();
        font.setBold(i == 5);
        p.setFont(font);
        const QRect line(24, top, width - 24, 16);
        // Each item's word comes from the panel entry at the same position, so renaming an entry
        // renames the menu item.
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, Panel().entries()[i].choice);
        const QRect glyph(6, top + 4, 9, 8);
        switch (i) {
            case 0:  // restore: two windows
                p.drawRect(glyph.adjusted(2, 0, 0, -2));
                p.drawRect(glyph.adjusted(0, 2, -2, 0));
                break;
            case 3: p.fillRect(QRect(glyph.left(), glyph.bottom() - 1, glyph.width(), 2), colour); break;  // minimise
            case 4:  // maximise
                p.drawRect(glyph);
                p.fillRect(QRect(glyph.left(), glyph.top(), glyph.width(), 2), colour);
                break;
            case 5:  // close: a cross, then the shortcut
                p.setPen(QPen(colour, 2));
                p.drawLine(glyph.topLeft(), glyph.bottomRight());
                p.drawLine(glyph.topRight(), glyph.bottomLeft());
                p.setPen(QPen(colour, 1));
                p.drawText(QRect(95, top, width - 95, 16), Qt::AlignLeft | Qt::AlignVCenter, u"Alt+F4"_s);
                break;
            default: break;
        }
    }
    // A grey line at height 100 and a white one at 101 fill the gap between the fifth and sixth
    // bands.
    p.setPen(QColor(128, 128, 128));
    p.drawLine(3, 100, width - 3, 100);
    p.setPen(Qt::white);
    p.drawLine(3, 101, width - 3, 101);
    // The picture only repaints the image it is handed here.
    Image1->image = img;
    Image1->update();
}

void TForm18::choose(int action) {
    action_ = action;
    // Action 0 has no entry, and the hint returns to the general instruction.
    const TPanelChoice* entry = action >= 1 ? &Panel().entries()[action - 1] : nullptr;
    Label6->setText(entry ? entry->info : kNoAction);
    ApplyPanelChoice(entry, {{ComboBox2, findChild<QLabel*>(u"Label3"_s), nullptr},
                             {ComboBox3, findChild<QLabel*>(u"Label4"_s), nullptr}});
    // Actions 7 to 9 come from the radios, so the menu is drawn with no item in red.
    DrawImageMenu(action <= 6 ? action : 0);
}

void TForm18::noAction() {
    // An exclusive group keeps one button checked, so exclusivity is lifted while all are
    // unchecked, then restored.
    radios_->setExclusive(false);
    for (QAbstractButton* b : radios_->buttons()) b->setChecked(false);
    radios_->setExclusive(true);
    choose(0);
}

void TForm18::Image1Click(int y) {
    const int item = ItemAt(y);
    // Clicks between bands are ignored before anything is reset.
    if (item == 0) return;
    // The radios are unchecked first, so the menu item is the only choice held.
    noAction();
    choose(item);
    if (item != 2 && item != 3) return;
    // Moving or sizing starts from the window's rectangle when the handle is a number.
    QString a = u"0"_s, b = u"0"_s;
    const QString handle = ComboBox1->currentText();
    QRect r;
    // Any other handle (a variable name, zero, or a window whose rectangle cannot be read) gives 0
    // and 0, replacing whatever the parameters held.
    if (mdlfnct::IsInteger(handle) && handle.toLongLong() != 0 &&
        platform::desktop().GetWindowRect(platform::HWND(handle.toLongLong()), r)) {
        // Example: for a window at 100, 50 of size 300 by 200, Déplacer fills 100 and 50, while
        // Taille fills 300 and 200.
        a = QString::number(item == 2 ? r.left() : r.width());
        b = QString::number(item == 2 ? r.top() : r.height());
    }
    ComboBox2->setEditText(a);
    ComboBox3->setEditText(b);
}

void TForm18::RadioButtonClick(int n) {
    // Checking the button matters when the call comes from code, as in LoadFields and Form18Show,
    // rather than from a click.
    radios_->button(n)->setChecked(true);
    choose(6 + n);
}

void TForm18::Form18Show(const QString& item) {
    noAction();
    FillLists();
    const QStringList words = Panel().choices({});
    // The word's position among the panel's choices plus one gives the action, and an unknown word
    // gives 0, leaving nothing chosen. Example: "Taille" is at position 2, so action 3; "Fermeture
    // forcée" at 8 gives action 9, radio 3.
    const int action = int(words.indexOf(item)) + 1;
    if (action >= 7) return RadioButtonClick(action - 6);
    if (action >= 1) choose(action);
}

void TForm18::LoadDefaults() {
    noAction();
    // The handle starts as the first entry of its list, or "0" when the list is empty.
    ComboBox1->setEditText(ComboBox1->count() > 0 ? ComboBox1->itemText(0) : u"0"_s);
}

void TForm18::LoadFields(const QString& params) {
    // Defaults first, which clears any action left from a previous row.
    LoadDefaults();
    const TParamFields f = SplitFields(params, ParamSeparator());
    ComboBox1->setEditText(f[1]);
    // The same word-to-action mapping as in Form18Show; field 2 is the action word.
    const int action = int(Panel().choices({}).indexOf(f[2])) + 1;
    if (action >= 7)
        RadioButtonClick(action - 6);
    else
        choose(action);
    // The parameters are set after the action is chosen, so the row's values are the ones left in
    // them.
    ComboBox2->setEditText(f[3]);
    ComboBox3->setEditText(f[4]);
}

QString TForm18::BuildParams() const {
    // Four fields, in the order LoadFields reads them: handle, action word, parameter 1, parameter
    // 2.
    return JoinFields({ComboBox1->currentText(), Panel().entries().value(action_ - 1).choice,
                       ComboBox2->currentText(), ComboBox3->currentText()});
}

// The handle text is emptied when the dialog closes.
void TForm18::FormClose() { ComboBox1->setEditText(QString()); }
