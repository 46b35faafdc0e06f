/*
 * Builds the "Calcul évolué" dialog around one expression line. A variable list and a keypad
 * insert text at its caret, and each edit reruns the engine's checker, without executing, against
 * the editor runner's variables. The verdict colours the caption, fills the read-only memo,
 * enables "Valider" and enables or disables some operators by the expression's kind. Validate
 * repeats the check when a row is added.
 */
#include "editors/Unit24.h"

#include "engine/Runner.h"
#include "ui/EditorHost.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// The buttons that insert their caption, SpeedButton1 to SpeedButton15.
const char16_t* const kCaptions[] = {u"=", u"+", u"-", u"*", u"/", u"9", u"3", u"6",
                                     u"2", u"8", u"5", u"1", u"7", u"4", u"0"};
// Their place in the keypad (row, column).
constexpr int kPlaces[][2] = {{0, 4}, {1, 3}, {2, 3}, {1, 4}, {2, 4}, {0, 2}, {2, 2}, {1, 2},
                              {2, 1}, {0, 1}, {1, 1}, {2, 0}, {0, 0}, {1, 0}, {3, 0}};
// Memo1 shows this hint, set by AfterShow, when the list holds no variable, instead of "Vide".
const QString kNoVariable = u"Pour utiliser cette commande vous devez avoir au moins une variable."_s;

// The variables of the editor's runner, whose declarations are the open macro's.
TVariables& variables() { return EditorHost()->Runner().Vars(); }
}  // namespace

// Every call in this file passes execute as false, so the expression is only checked; an empty
// Message means the expression is valid.
TCalculEvol TForm24::TestCalculEvol(const QString& expression, bool execute) {
    return ::TestCalculEvol(variables(), expression, execute);
}

QString TForm24::GetValueVar(const QString& name) { return ::GetValueVar(variables().Declarations(), name); }

TForm24::TForm24(QWidget* parent) : TCommandDialog(24, u"Calcul évolué"_s, u"Calcul évolué"_s, parent) {
    Declare({.size = {420, 300},
             .controls = {{.kind = ControlKind::Line, .name = u"Edit1"_s, .place = PlaceOf(Command::CalculEvolue, 1), .label = u"Label3"_s,
                           .caption = u"Expression"_s},
                          {.kind = ControlKind::List, .name = u"ListBox1"_s, .label = u"Label1"_s,
                           .caption = u"Variables disponibles"_s, .list = AllVariables},
                          {.kind = ControlKind::Memo, .name = u"Memo1"_s, .label = u"Label2"_s,
                           .caption = u"Resultat"_s}},
             .emptyOnAdd = true});
    Edit1 = findChild<QLineEdit*>(u"Edit1"_s);
    Edit1->setMaxLength(254);
    Label3 = findChild<QLabel*>(u"Label3"_s);
    ListBox1 = findChild<QListWidget*>(u"ListBox1"_s);
    Memo1 = findChild<QPlainTextEdit*>(u"Memo1"_s);
    Memo1->setReadOnly(true);

    auto* keypad = new QGridLayout;
    // SpeedButton(n) finds each button by its object name SpeedButton<n>, so the name and the
    // number must stay in step; the grid cell comes from row and column.
    auto newButton = [&](int n, const QString& caption, int row, int column) {
        auto* b = new QToolButton(this);
        b->setObjectName(u"SpeedButton%1"_s.arg(n));
        b->setText(caption);
        b->setFixedSize(28, 24);
        keypad->addWidget(b, row, column);
        return b;
    };
    // Button i+1 gets kCaptions[i] at kPlaces[i]: i = 0 gives SpeedButton1, "=", at row 0, column
    // 4, and i = 14 gives SpeedButton15, "0", at row 3, column 0. Each lambda holds its own copy
    // of the caption.
    for (int i = 0; i < 15; ++i) {
        const QString caption = QString::fromUtf16(kCaptions[i]);
        connect(newButton(i + 1, caption, kPlaces[i][0], kPlaces[i][1]), &QToolButton::clicked, this,
                [this, caption] { insert(caption); });
    }
    // Row 3 ends with "x^y", which inserts "^", and with "<" and ">", which only move the caret
    // one character without selecting.
    QToolButton* power = newButton(16, u"x^y"_s, 3, 4);
    power->setToolTip(u"Nombre x a la puissance y"_s);
    connect(power, &QToolButton::clicked, this, [this] { insert(u"^"_s); });
    QToolButton* left = newButton(17, u"<"_s, 3, 1);
    left->setToolTip(u"Déplacer le cureur vers la gauche."_s);
    connect(left, &QToolButton::clicked, this, [this] { Edit1->cursorBackward(false); });
    QToolButton* right = newButton(18, u">"_s, 3, 2);
    right->setToolTip(u"Déplacer le cureur vers la droite."_s);
    connect(right, &QToolButton::clicked, this, [this] { Edit1->cursorForward(false); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label3, 0, 0, 1, 2);
    grid->addWidget(Edit1, 1, 0, 1, 2);
    grid->addWidget(findChild<QLabel*>(u"Label1"_s), 2, 0);
    grid->addWidget(ListBox1, 3, 0);
    grid->addLayout(keypad, 3, 1, Qt::AlignTop);
    grid->addWidget(findChild<QLabel*>(u"Label2"_s), 4, 0, 1, 2);
    grid->addWidget(Memo1, 5, 0, 1, 2);
    grid->addLayout(ButtonRow(), 6, 0, 1, 2);
    grid->setColumnStretch(0, 1);

    connect(Edit1, &QLineEdit::textChanged, this, &TForm24::Edit1Change);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TForm24::ListBox1DblClick);
}

QToolButton* TForm24::SpeedButton(int n) const { return findChild<QToolButton*>(u"SpeedButton%1"_s.arg(n)); }

// Inserting replaces any selection and fires textChanged, so the check reruns; focus goes back to
// the line so typing can go on.
void TForm24::insert(const QString& text) {
    Edit1->insert(text);
    Edit1->setFocus();
}

void TForm24::showState(const QString& text, const QColor& colour) {
    Label3->setText(text);
    QPalette p = Label3->palette();
    p.setColor(QPalette::WindowText, colour);
    Label3->setPalette(p);
}

void TForm24::Edit1Change() {
    // The memo first takes the checker's message. Only an empty message turns the caption green,
    // puts the result in the memo in its place and enables "Valider".
    const TCalculEvol calcul = TestCalculEvol(Edit1->text(), false);
    Memo1->setPlainText(calcul.Message);
    if (!calcul.Message.isEmpty()) {
        showState(u"Expression invalide"_s, QColor(255, 0, 0));
    } else {
        showState(u"Expression valide"_s, QColor(0, 128, 0));
        Memo1->setPlainText(calcul.Result);
    }
    // Buttons 3, 4 and 5 are "-", "*" and "/". They are enabled for a "Numerique" expression,
    // disabled for any other kind, and left as they were for "No_Type".
    Button1->setEnabled(calcul.Message.isEmpty());
    // An "Alpha" expression only adds.
    if (calcul.Kind != u"No_Type")
        for (int n : {3, 4, 5}) SpeedButton(n)->setEnabled(calcul.Kind == u"Numerique");
}

// The first selected variable goes in at the caret; nothing happens when none is selected.
void TForm24::ListBox1DblClick() {
    const QList<QListWidgetItem*> chosen = ListBox1->selectedItems();
    if (!chosen.isEmpty()) insert(chosen.first()->text());
}

// An empty expression gets the neutral black caption, while a loaded one keeps the state its last
// check set. "Valider" then depends only on whether a variable exists, and a modified row's memo
// shows its current result.
void TForm24::AfterShow() {
    Edit1->setFocus();
    if (Edit1->text().isEmpty()) showState(u"Expression"_s, Qt::black);
    const bool variables = ListBox1->count() > 0;
    Button1->setEnabled(variables);
    Memo1->setPlainText(variables ? u"Vide"_s : kNoVariable);
    if (Modifying() && variables) Memo1->setPlainText(TestCalculEvol(Edit1->text(), false).Result);
}

// Only a new row is checked; a message from the checker goes to Refuse.
bool TForm24::Validate() {
    if (Modifying()) return true;
    const QString message = TestCalculEvol(Edit1->text(), false).Message;
    return message.isEmpty() || Refuse(message);
}
