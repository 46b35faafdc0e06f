// The declared command dialog: controls built from a declaration, loaded from
// a row and joined back, lists from their sources, checks in their two modes.
#include "core/Params.h"
#include "core/Settings.h"
#include "editors/CommandDialog.h"
#include "tests/support/TestSupport.h"
#include "ui/Unit1.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// A dialog of every kind of control, a choice group and two checks.
class TSampleDialog : public TCommandDialog {
public:
    // Declares five controls, placed at fields 1, 3, 4 and 5 plus the rest after field 5, and a
    // radio group at field 2. A row therefore reads "variable;op;value;Tab;spin;rest". ComboBox2
    // has no place, so it never enters the params.
    explicit TSampleDialog(CheckMode mode) : TCommandDialog(90, "Essai", "Calcul") {
        Declare({.size = {320, 300},
                 .controls = {{.name = "ComboBox1", .place = ParamField(1), .label = "Label1", .caption = "Variable",
                               .list = ListSource::AlphaVariables, .dropDown = AllVariables},
                              {.kind = ControlKind::Line, .name = "Edit1", .place = ParamField(3), .label = "Label2",
                               .caption = "Valeur"},
                              {.kind = ControlKind::Check, .name = "CheckBox1", .place = ParamField(4),
                               .label = "Label3", .caption = " Tabulation", .word = "Tab"},
                              {.kind = ControlKind::Spin, .name = "SpinEdit1", .place = ParamField(5)},
                              {.kind = ControlKind::Memo, .name = "Memo1", .place = ParamRest(5)},
                              {.name = "ComboBox2",
                               .list = ListSource::Labels | ListSource::Procedures | ListSource::Objects |
                                       ListSource::Items,
                               .items = {"fixe"}}},
                 .choices = {{.place = ParamField(2),
                              .choices = {{"RadioButton1", "Label4", "  Addition", "+"},
                                          {"RadioButton2", "Label5", "  Soustraction", "-"}}}},
                 .checks = {{[this] { return !text("ComboBox1").isEmpty(); }, "Il faut une variable."},
                            {[this] { return !text("Edit1").isEmpty(); }, "Il faut une valeur."}},
                 .checkMode = mode});
        ArrangeInColumn();
    }
    using TCommandDialog::BuildParams;
    // Reads a combo's current text, or a line edit's text when the name is not a combo. The checks
    // use it to test for empty fields.
    QString text(const char* name) const {
        if (auto* box = findChild<QComboBox*>(name)) return box->currentText();
        return findChild<QLineEdit*>(name)->text();
    }
    // Typed lookup by object name that marks the test failed when the control is missing.
    template <class W>
    W* get(const char* name) const {
        W* w = findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

class DesignTest : public MainWindowTest {};

// ParamValues splits a row by the given places and ParamString joins the values back, and every
// case must round-trip. ParamRest(3) on "r;;;p1;p2;" takes everything after the third separator,
// "p1;p2;". For "A;;y;;Alpha;" the middle is what lies between field 1 and the last field: ";y;".
TEST(ParamCodec, ValuesComeOutAndGoBackAtTheirPlaces) {
    struct Case {
        QVector<ParamPlace> places;
        QString params;
        QStringList values;
    };
    const Case cases[] = {
        {{ParamField(1), ParamField(2), ParamField(3)}, "a;b;c;", {"a", "b", "c"}},
        {{ParamField(3), ParamField(1)}, "a;;c;", {"c", "a"}},  // a field nothing fills stays empty
        {{ParamField(1), ParamField(2), ParamField(3)}, ";;;", {"", "", ""}},
        {{ParamWhole}, "5;Sec;", {"5;Sec;"}},
        {{ParamWhole}, "texte; avec; séparateurs", {"texte; avec; séparateurs"}},
        {{ParamWhole}, "", {""}},
        {{ParamField(1), ParamField(2), ParamRest(2)}, "JScript;v;x = 1; y = 2", {"JScript", "v", "x = 1; y = 2"}},
        {{ParamField(1), ParamRest(3)}, "r;;;p1;p2;", {"r", "p1;p2;"}},
        {{ParamField(1), {}}, "a;", {"a", ""}},  // a control the dialog handles itself
        // A middle text keeps its separators; the last field follows it.
        {{ParamField(1), ParamMiddle(1), ParamLast}, "A;x;y;Alpha;", {"A", "x;y", "Alpha"}},
        {{ParamField(1), ParamMiddle(1), ParamLast}, "A;;Numerique;", {"A", "", "Numerique"}},
        {{ParamField(1), ParamMiddle(1), ParamLast}, "A;;y;;Alpha;", {"A", ";y;", "Alpha"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParamValues(c.params, c.places), c.values) << c.params.toStdString();
        EXPECT_EQ(ParamString(c.places, c.values), c.params) << c.params.toStdString();
    }
    // Fields always end with the separator, whatever the row held.
    EXPECT_EQ(ParamString({ParamField(1), ParamField(2)}, ParamValues("a;b", {ParamField(1), ParamField(2)})), "a;b;");
    // The separator comes from settings. With '|', ';' is plain text inside a field. It is set
    // back to ';' so the following tests see the usual separator.
    settings().Separator = u'|';
    EXPECT_EQ(ParamValues("a|b;c|", {ParamField(2)}), QStringList({"b;c"}));
    EXPECT_EQ(ParamString({ParamField(1), ParamField(2)}, {"x", "y"}), "x|y|");
    settings().Separator = u';';
}

TEST_F(DesignTest, TheControlsAreBuiltAsDeclared) {
    // ComboBox1 is editable, and it and Edit1 are limited to kMaxFieldLength. Each declared label
    // has its caption, and the dialog has its declared size.
    TSampleDialog d(CheckMode::FirstFailure);
    auto* combo = d.get<TComboBox>("ComboBox1");
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->lineEdit()->maxLength(), kMaxFieldLength);
    EXPECT_EQ(d.get<QLineEdit>("Edit1")->maxLength(), kMaxFieldLength);
    d.get<QPlainTextEdit>("Memo1");
    d.get<QSpinBox>("SpinEdit1");
    const std::pair<const char*, const char*> labels[] = {
        {"Label1", "Variable"}, {"Label2", "Valeur"}, {"Label3", " Tabulation"},
        {"Label4", "  Addition"}, {"Label5", "  Soustraction"},
    };
    for (const auto& [name, caption] : labels) EXPECT_EQ(d.get<QLabel>(name)->text(), caption);
    EXPECT_EQ(d.size(), QSize(320, 300));

    // A label clicks the button beside it.
    auto* check = d.get<QCheckBox>("CheckBox1");
    // Clicking Label3 toggles CheckBox1, and clicking Label5 selects RadioButton2 and unchecks
    // RadioButton1. A second click on Label3 unchecks the box.
    auto* minus = d.get<QRadioButton>("RadioButton2");
    emit d.get<TClickLabel>("Label3")->Click();
    emit d.get<TClickLabel>("Label5")->Click();
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(minus->isChecked());
    EXPECT_FALSE(d.get<QRadioButton>("RadioButton1")->isChecked());
    emit d.get<TClickLabel>("Label3")->Click();
    EXPECT_FALSE(check->isChecked());
}

TEST_F(DesignTest, ARowComesIntoTheControlsAndGoesBackUnchanged) {
    // The three rows cover the minus choice, an empty check field, a zero spin and an empty rest,
    // a large spin value, and a multi-line rest. Each must come back unchanged after ShowForModify
    // and Button1Click, with no message shown.
    const QString rows[] = {"A;-;12;Tab;7;reste;du texte", "A;+;0;;0;", "B;-;x;Tab;32000;une ligne\net une autre"};
    TSampleDialog d(CheckMode::FirstFailure);
    for (const QString& params : rows) {
        setRows({{"Calcul", params}});
        d.ShowForModify(0);
        EXPECT_EQ(d.BuildParams(), params);
        d.Button1Click();
        EXPECT_EQ(rowTexts(), QStringList({"Calcul|" + params})) << params.toStdString();
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_TRUE(messages.shown.isEmpty());
    // A short row fills the controls it reaches: RadioButton2 from "-", the spin from 7 and the
    // memo from "reste".
    setRows({{"Calcul", "A;-;12;Tab;7;reste"}});
    d.ShowForModify(0);
    EXPECT_EQ(d.get<QRadioButton>("RadioButton2")->isChecked(), true);
    EXPECT_EQ(d.get<QPlainTextEdit>("Memo1")->toPlainText(), "reste");
    EXPECT_EQ(d.get<QSpinBox>("SpinEdit1")->value(), 7);
    d.close();

    // Adding: the first choice is on again, and the row gets the command's icon.
    d.ShowForAdd();
    EXPECT_TRUE(d.get<QRadioButton>("RadioButton1")->isChecked());
    d.get<QLineEdit>("Edit1")->setText("3");
    d.get<QCheckBox>("CheckBox1")->setChecked(false);
    d.get<QPlainTextEdit>("Memo1")->clear();
    d.Button1Click();
    EXPECT_EQ(rowTexts().last(), "Calcul|A;+;3;;7;");
    EXPECT_EQ(form->ListView1->icon(1), 12);
}

TEST_F(DesignTest, ListsComeFromTheirSourcesAndDropDownsKeepTheText) {
    setRows({{"Variable", "Nom;x;Alpha;"}, {"Variable", "N;0;Numerique;"}, {"Label", "Début"},
             {"Procedure", "Calculer"}, {"Procedure", "END"}, {"Objet", "Fenêtre;1;"}});
    TSampleDialog d(CheckMode::FirstFailure);
    d.ShowForAdd();
    // When the dialog opens, ComboBox1 lists only the alpha variable, Nom. ComboBox2 lists the
    // label, the procedure (END left out), the object's name and then the fixed item.
    auto* vars = d.get<TComboBox>("ComboBox1");
    auto* names = d.get<TComboBox>("ComboBox2");
    auto items = [](QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    };
    EXPECT_EQ(items(vars), QStringList({"Nom"}));
    EXPECT_EQ(items(names), QStringList({"Début", "Calculer", "Fenêtre", "fixe"}));
    // Dropping ComboBox1 down refills it from all variables, including one added after opening,
    // while the text already typed stays.
    vars->setEditText("tapé");
    form->Add_commande(form->ListView1, {"Variable", "Autre;;Alpha;"});
    vars->showPopup();
    vars->hidePopup();
    EXPECT_EQ(items(vars), QStringList({"Nom", "N", "Autre"}));
    EXPECT_EQ(vars->currentText(), "tapé");
}

// FirstFailure shows only the first failing check, and EveryFailure shows each one, all as OK-only
// warnings. The dialog stays open with the spin's 4 and adds no row.
TEST_F(DesignTest, ChecksStopAtTheFirstFailureOrTellEveryOne) {
    struct Case {
        CheckMode mode;
        QStringList told;
    };
    const Case cases[] = {
        {CheckMode::FirstFailure, {"Il faut une variable."}},
        {CheckMode::EveryFailure, {"Il faut une variable.", "Il faut une valeur."}},
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        form->ListView1->clear();
        TSampleDialog d(c.mode);
        d.ShowForAdd();
        d.get<QSpinBox>("SpinEdit1")->setValue(4);
        d.Button1Click();
        QStringList told;
        for (const MessageRequest& m : messages.shown) {
            told << m.text;
            EXPECT_EQ(m.buttons, mbOK);
            EXPECT_EQ(m.type, MsgType::Warning);
        }
        EXPECT_EQ(told, c.told);
        EXPECT_TRUE(d.isVisible());  // open, with what was typed
        EXPECT_EQ(d.get<QSpinBox>("SpinEdit1")->value(), 4);
        EXPECT_TRUE(rowTexts().isEmpty());

        // Once both checks pass, validating writes the row: V, "+" from the first choice, 1, an
        // empty check field, 4 and an empty rest.
        d.get<TComboBox>("ComboBox1")->setEditText("V");
        d.get<QLineEdit>("Edit1")->setText("1");
        d.Button1Click();
        EXPECT_EQ(rowTexts(), QStringList({"Calcul|V;+;1;;4;"}));
    }
}

}  // namespace
