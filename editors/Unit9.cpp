/*
 * Builds the "Question" dialog from a declaration of three combo boxes, each bound to a parameter
 * place of the Question command, then lays them out in a column and keeps pointers to them by
 * object name. When the palette opens it, the title box gets the command's keyword and the message
 * box gets focus.
 */
#include "editors/Unit9.h"

using namespace Qt::StringLiterals;

TForm9::TForm9(QWidget* parent) : TCommandDialog(9, u"Question"_s, u"Question"_s, parent) {
    Declare({.size = {340, 190},
             .controls = {{.name = u"ComboBox2"_s, .place = PlaceOf(Command::Question, 1), .label = u"Label1"_s,
                           .caption = u"Titre de la fenêtre"_s, .list = AllVariables},
                          {.name = u"ComboBox3"_s, .place = PlaceOf(Command::Question, 2), .label = u"Label2"_s,
                           .caption = u"Message"_s, .list = AllVariables},
                          {.name = u"ComboBox1"_s, .place = PlaceOf(Command::Question, 3), .label = u"Label3"_s,
                           .caption = u"Inserer la valeur dans ..."_s, .list = AllVariables,
                           .keywords = {u"Question"_s}}},
             .emptyOnAdd = true,
             .titleIsKeyword = true});
    ArrangeInColumn();
    // Looked up only after Declare, which is what creates the named controls.
    ComboBox1 = findChild<TComboBox*>(u"ComboBox1"_s);
    ComboBox2 = findChild<TComboBox*>(u"ComboBox2"_s);
    ComboBox3 = findChild<TComboBox*>(u"ComboBox3"_s);
}

void TForm9::AfterShow() { ComboBox2->setFocus(); }

void TForm9::OpenedFromPalette() {
    // The keyword of the palette entry becomes the window title, so the user can start typing the
    // message.
    ComboBox2->setEditText(Keyword());
    ComboBox3->setFocus();
}
