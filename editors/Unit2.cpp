#include "editors/Unit2.h"

#include <QKeyEvent>
#include <QLabel>

using namespace Qt::StringLiterals;

TForm2::TForm2(QWidget* parent) : TCommandDialog(2, u"Frappe de texte"_s, u"Type"_s, parent) {
    // The whole string is the text: a separator inside it is part of it.
    Declare({.size = {380, 110},
             .controls = {{.name = u"ComboBox1"_s, .place = PlaceOf(Command::Type, 1), .label = u"Label1"_s,
                           .caption = u"Inserez un texte ou une variable"_s, .list = AllVariables}}});
    ArrangeInColumn();
    Label1 = findChild<QLabel*>(u"Label1"_s);
    ComboBox1 = findChild<TComboBox*>(u"ComboBox1"_s);
    ComboBox1->installEventFilter(this);
}

// Adding again starts from an empty text; "Annuler" keeps it.
void TForm2::AfterCommit() { ComboBox1->setEditText(QString()); }

bool TForm2::eventFilter(QObject* watched, QEvent* e) {
    if (watched == ComboBox1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Button1Click();
            return true;
        }
    }
    return TCommandDialog::eventFilter(watched, e);
}
