/*
 * Checks the main form's variable handling: the value store read and written by name, system
 * variables, the watch list in ListView3 and its commands, new-name generation, name and value
 * listings, procedure nesting, and renaming a variable across rows. Each test fills the command
 * list with setRows as keyword and semicolon-separated parameter pairs, calls form methods, then
 * checks one of three things: the store through Variables().Entries(), the watch rows through
 * watch(), or the command rows through rowTexts(). The store, the service hooks (onAskText,
 * sysVars) and RowEditing() are shared state, so each test sets them up before acting on them.
 */
#include "tests/support/TestServices.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "tests/unit/test_macrofile_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// A small system-variable table: "[RO]" read-only at "42", "[RW]" writable.
class FakeSysVars : public TestServices::SysVars {
public:
    // Only these two exact names count as system variables while this table is installed, so a
    // bracketed name such as "[PASSWORD]" still goes to the ordinary store.
    bool IsSysVar(const QString& name) const override { return name == "[RO]" || name == "[RW]"; }
    bool IsWritable(const QString& name) const override { return name == "[RW]"; }
    // "[RO]" reads "42" whatever was written; any other name returns rw, so a read of "[RW]" sees
    // the last Write or a direct change to rw made by the test.
    QString Read(const QString& name) override { return name == "[RO]" ? "42" : rw; }
    // Every call is counted, even one for a name that is not writable, so writes shows whether the
    // form called Write at all and not only whether rw changed.
    void Write(const QString& name, const QString& value) override {
        if (name == "[RW]") rw = value;
        ++writes;
    }
    // The starting value, returned by Read for "[RW]" until the first Write.
    QString rw = "init";
    int writes = 0;
};

// Fixture with two helpers: one reads the store, one flattens the watch list.
class VariablesTest : public FilesTest {
protected:
    void TearDown() override {
        FilesTest::TearDown();
    }
    // Reads in "VAR" mode and returns def when the name has no entry; the default "0" suits
    // numeric variables, and tests pass their own default to tell "missing" from a real value.
    QString read(const QString& name, const QString& def = "0") {
        QString v;
        form->ReadVariable("VAR", name, def, v);
        return v;
    }
    // Turns each watch row into "name=value" from columns 0 and 1, so a test can compare the whole
    // list, in order, with one QStringList.
    QStringList watch() const {
        QStringList out;
        for (int i = 0; i < form->ListView3->count(); ++i)
            out << form->ListView3->topLevelItem(i)->text(0) + '=' + form->ListView3->topLevelItem(i)->text(1);
        return out;
    }
};

// A numeric and an alpha variable receive the same text; INITVAR creates missing entries and
// overwrites existing ones unless the value is the variable's own name.
TEST_F(VariablesTest, StoreReadsAndWritesByName) {
    // Declaring rows do not fill the store: the store is still empty after the failed read below.
    setRows({{"Variable", "N;0;Numerique;"}, {"Variable", "A;x;Alpha;"}});
    // An undeclared name returns the default and creates no entry.
    EXPECT_EQ(read("U", "def"), "def");
    EXPECT_TRUE(Variables().Entries().isEmpty());
    // For "1 2,5", the numeric N loses its space and keeps its comma ("12,5"), while the alpha A
    // keeps the text exactly as given.
    form->WriteVariable("VAR", "N", "1 2,5");
    form->WriteVariable("VAR", "A", "1 2,5");
    EXPECT_EQ(read("N"), "12,5");
    EXPECT_EQ(read("A"), "1 2,5");
    // INITVAR with the variable's own name: an existing entry stays, a missing one is made.
    form->WriteVariable("INITVAR", "N", "N");
    // INITVAR with the value "N" leaves the existing 12,5 untouched.
    EXPECT_EQ(read("N"), "12,5");
    // B has no entry yet, so INITVAR creates it, and its value is its own name.
    form->WriteVariable("INITVAR", "B", "B");
    EXPECT_EQ(read("B"), "B");
    // With a value other than its own name, INITVAR overwrites like VAR: 12,5 becomes 7.
    form->WriteVariable("INITVAR", "N", "7");
    EXPECT_EQ(read("N"), "7");
    // The store holds N, A and B; the failed read of U added nothing.
    EXPECT_EQ(Variables().Entries().size(), 3);
}

// Writes and reads of bracketed names go through the installed table, not the store.
TEST_F(VariablesTest, SystemVariablesFollowTheirTable) {
    FakeSysVars sys;
    // The table lives on this test's stack, so it is only valid for this test.
    testServices().sysVars = &sys;
    // Writing the read-only name calls Write zero times, and the store entry takes the table's
    // "42" instead of "5".
    form->WriteVariable("VAR", "[RO]", "5");
    EXPECT_EQ(read("[RO]"), "42");
    EXPECT_EQ(Variables().Entries()[0].Value, "42");
    EXPECT_EQ(sys.writes, 0);
    // A writable name reaches the table: rw becomes "5" and writes becomes 1.
    form->WriteVariable("VAR", "[RW]", "5");
    EXPECT_EQ(sys.rw, "5");
    form->WriteVariable("INITVAR", "[RW]", "[RW]");  // its own name: not written
    // Still one write: the INITVAR call above made none.
    EXPECT_EQ(sys.writes, 1);
    // Changing the table behind the form's back shows that each read asks the table again.
    sys.rw = "changed";
    EXPECT_EQ(read("[RW]"), "changed");  // reading refreshes the entry
}

// Watched variables show their current values, the password stays masked, and Modifier asks for it
// in password mode.
TEST_F(VariablesTest, WatchListShowsLiveValuesAndHidesThePassword) {
    // The Type row is not a variable, so selecting it must not add a watch row.
    setRows({{"Variable", "N;3;Numerique;"}, {"Variable", "[PASSWORD];secret;Alpha;"}, {"Type", "a;"}});
    form->ListView1->setSelected(0, true);
    form->ListView1->setSelected(1, true);
    form->ListView1->setSelected(2, true);
    // Adds every selected variable row to the watch list; the second click below adds no
    // duplicates.
    form->valuer1Click();
    form->valuer1Click();  // already watched: no second row
    // The password shows eight stars however long the real value is ("secret" has six characters).
    EXPECT_EQ(watch(), QStringList({"N=3", "[PASSWORD]=********"}));
    // Watching switches the bottom tabs to TabSheet4, whose label must read "Évaluer".
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet4);
    EXPECT_EQ(form->PageControl1->tabText(form->PageControl1->indexOf(form->TabSheet4)), "Évaluer");
    // With live updates on, writes refresh the watch rows, and the numeric "1 000" shows as
    // "1000".
    form->WriteVariable("VAR", "N", "1 000");
    form->WriteVariable("VAR", "[PASSWORD]", "abc");
    EXPECT_EQ(watch(), QStringList({"N=1000", "[PASSWORD]=********"}));
    // Live updates stop with the box.
    form->SpeedButton21Click();
    // SpeedButton21Click turned the live-update box off.
    EXPECT_FALSE(form->CheckBox1->isChecked());
    // Once the box is off, this write leaves the watch row at its old value.
    form->WriteVariable("VAR", "N", "5");
    EXPECT_EQ(watch().first(), "N=1000");
    // The input box of "Modifier" is a password box for "[PASSWORD]".
    bool passwordMode = false;
    // The hook checks the caption and prompt, records whether password mode was asked for, and
    // answers "neuf" as a confirmed entry.
    testServices().onAskText = [&](const QString& caption, const QString& prompt, QString& text, bool password) {
        EXPECT_EQ(caption, "Modification de variable");
        EXPECT_EQ(prompt, "Valeur");
        passwordMode = password;
        text = "neuf";
        return true;
    };
    // Live updates back on, so the watch row refreshes after the change.
    form->CheckBox1->setChecked(true);
    // Row 1 of the watch list is "[PASSWORD]".
    form->ListView3->selectRow(1);
    form->Modifier1Click();
    EXPECT_TRUE(passwordMode);
    // The new value reaches the store, while the watch row stays masked.
    EXPECT_EQ(read("[PASSWORD]", ""), "neuf");
    EXPECT_EQ(watch().last(), "[PASSWORD]=********");
}

// Modifier rejects a value of the wrong kind and drops the watch row of an undeclared name.
TEST_F(VariablesTest, ModifyChecksTheKind) {
    setRows({{"Variable", "N;3;Numerique;"}});
    // AddWatchRow adds rows directly, so Z can be watched without a declaration.
    AddWatchRow(*form, "N", "3");
    AddWatchRow(*form, "Z", "");
    // The hook captures typed by reference, so setting typed later changes the next answer.
    QString typed = "x";
    testServices().onAskText = [&](const QString&, const QString&, QString& text, bool) {
        text = typed;
        return true;
    };
    form->ListView3->selectRow(0);
    // "x" is not numeric: one "Valeur incorrecte" message, and N is not even created (the read
    // falls back to "none").
    form->Modifier1Click();
    EXPECT_EQ(messageTexts(), QStringList({"Valeur incorrecte"}));
    EXPECT_EQ(read("N", "none"), "none");
    typed = "12";
    // "12" is accepted and written to the store.
    form->Modifier1Click();
    EXPECT_EQ(read("N"), "12");
    form->ListView3->selectRow(1);
    // Z is not declared: the message names it, and its watch row goes, leaving only N.
    form->Modifier1Click();
    EXPECT_EQ(messageTexts().last(), "La variable nommée Z n'est pas déclarée.");
    EXPECT_EQ(watch(), QStringList({"N=12"}));
}

// Reset, drag, copy and delete on watch rows, with a system table installed so both kinds of
// bracketed names appear.
TEST_F(VariablesTest, WatchRowsDeleteResetCopyAndMove) {
    FakeSysVars sys;
    testServices().sysVars = &sys;
    setRows({{"Variable", "N;3;Numerique;"}, {"Variable", "A;x;Alpha;"}, {"Variable", "O;1;Objet;"}});
    // Six rows, all "v": a numeric, an alpha and an object variable, a read-only and a writable
    // system variable, and an undeclared Z.
    for (const char* name : {"N", "A", "O", "[RO]", "[RW]", "Z"}) AddWatchRow(*form, name, "v");
    // After the reset, N shows 0 (not its declared 3), A is empty, O and [RO] keep "v", and the
    // [RW] and Z rows are gone.
    form->Reinitialiertouteslesvariable1Click();
    EXPECT_EQ(watch(), QStringList({"N=0", "A=", "O=v", "[RO]=v"}));
    // Moving: onto a row takes its place; below the last row goes to the end.
    form->ListView3->selectRow(0);
    // Dropping row 0 on index 2 puts N at index 2, and the selection follows it there.
    form->ListView3EndDrag(2);
    EXPECT_EQ(watch(), QStringList({"A=", "O=v", "N=0", "[RO]=v"}));
    EXPECT_EQ(form->ListView3->selectedIndex(), 2);
    form->ListView3->selectRow(0);
    // Index 4 equals the row count, so the dragged row goes to the end.
    form->ListView3EndDrag(4);
    EXPECT_EQ(watch(), QStringList({"O=v", "N=0", "[RO]=v", "A="}));
    // Copying needs the list's focus.
    form->show();
    QApplication::setActiveWindow(form);
    form->ListView3->setFocus();
    QApplication::processEvents();
    form->ListView3->selectRow(1);
    form->Copierlavaleur1Click();
    // The clipboard is read through the fake platform; row 1 is N, so "0" is copied.
    EXPECT_EQ(static_cast<platform::FakePlatform&>(platform::desktop()).clipboard, "0");
    // Deleting the first row selects the new first row.
    form->ListView3->selectRow(0);
    // Deleting row 0 (O) leaves N first and selected.
    form->Supprimer4Click();
    EXPECT_EQ(watch().first(), "N=0");
    EXPECT_EQ(form->ListView3->selectedIndex(), 0);
    // Empties the watch list only.
    form->Supprimertouteslesvariables1Click();
    EXPECT_EQ(form->ListView3->count(), 0);
    EXPECT_FALSE(Variables().Entries().isEmpty());  // the store is not touched
}

// Checks the next "<VarN>" and "<LabelN>" names and what is selected in the edit.
TEST_F(VariablesTest, NewNamesFollowTheRowOrder) {
    QLineEdit edit;
    // The expectations fit one pass over the rows from 1, where each row naming the current number
    // raises it: Var1, Var2 gives 3, but Var2, Var1 gives only 2.
    const std::vector<std::pair<QVector<QPair<QString, QString>>, QString>> cases = {
        {{{"Variable", "<Var1>;0;Numerique;"}, {"Variable", "<Var2>;0;Numerique;"}}, "<Var3>"},
        {{{"Variable", "<Var2>;0;Numerique;"}, {"Variable", "<Var1>;0;Numerique;"}}, "<Var2>"},
        {{}, "<Var1>"},
    };
    // An empty list gives "<Var1>".
    for (const auto& [rows, expected] : cases) {
        setRows(rows);
        form->New_Var_Name(&edit);
        EXPECT_EQ(edit.text(), expected);
        // mid(1, 4) is "Var3" and similar, so the selection covers the name between the angle
        // brackets.
        EXPECT_EQ(edit.selectedText(), expected.mid(1, 4));
    }
    setRows({{"Label", "<Label1>"}});
    QComboBox combo;
    combo.setEditable(true);
    // For an editable combo box the label name is written into its edit text.
    form->New_Label_Name(&combo);
    EXPECT_EQ(combo.currentText(), "<Label2>");
    form->New_Var_Name(&combo);  // not an edit: nothing
    EXPECT_EQ(combo.currentText(), "<Label2>");
}

// Name listings into combo boxes, initial values, and the object field check.
TEST_F(VariablesTest, ListsOfNames) {
    // N is declared twice and L1 labelled twice, to show that lists hold each name once; the CALL
    // and END rows show that only declarations are listed.
    setRows({{"Variable", "N;0;Numerique;"}, {"Variable", "A;x;Alpha;"}, {"Variable", "O;1;Objet;"},
             {"Variable", "N;1;Numerique;"}, {"Label", "L1"}, {"Label", "L1"}, {"Procedure", "P"},
             {"Procedure", "CALL P"}, {"Procedure", "END"}, {"Objet", "Fen;3;"}});
    QStringList names;
    // The expectations fit the first flag adding alpha names and the second adding numeric ones,
    // with object O listed in all three calls; each call replaces the list's contents.
    form->List_Var(names, true, true);
    EXPECT_EQ(names, QStringList({"N", "A", "O"}));
    form->List_Var(names, false, true);
    EXPECT_EQ(names, QStringList({"N", "O"}));
    form->List_Var(names, true, false);
    EXPECT_EQ(names, QStringList({"A", "O"}));
    QComboBox combo;
    combo.setEditable(true);
    // The edit text shows whether each listing keeps or clears what was typed.
    combo.setEditText("texte");
    auto items = [&] {
        QStringList out;
        for (int i = 0; i < combo.count(); ++i) out << combo.itemText(i);
        return out;
    };
    // Labels come once each, and the edit text "texte" stays.
    form->List_Label(&combo);
    EXPECT_EQ(items(), QStringList({"L1"}));
    EXPECT_EQ(combo.currentText(), "texte");
    // Replaces the previous items; only the declaration P is listed.
    form->List_procedure(&combo);
    EXPECT_EQ(items(), QStringList({"P"}));
    form->List_Objet(&combo);
    EXPECT_EQ(items(), QStringList({"Fen"}));
    // Variables first, then objects; this listing also clears the edit text.
    form->List_var_and_objet(&combo);
    EXPECT_EQ(items(), QStringList({"N", "A", "O", "Fen"}));
    EXPECT_EQ(combo.currentText(), "");
    QString value;
    // Alpha values come wrapped in the given quote, numeric ones bare; a null QChar adds no quote,
    // and an unknown name gives an empty value.
    form->GetInitialValueofVar("A", u'\'', value);
    EXPECT_EQ(value, "'x'");
    form->GetInitialValueofVar("N", u'\'', value);
    EXPECT_EQ(value, "0");
    form->GetInitialValueofVar("A", QChar(u'\0'), value);
    EXPECT_EQ(value, "x");
    form->GetInitialValueofVar("Q", u'\'', value);
    EXPECT_EQ(value, "");
    // The results fit a field number counted from 1: field 2 of "Fen;3;" is "3", and field 1 is
    // "Fen".
    EXPECT_TRUE(form->Fonction_existe_with_param(nullptr, "Objet", 2, "3"));
    EXPECT_FALSE(form->Fonction_existe_with_param(nullptr, "Objet", 1, "3"));
}

// Nested procedures: each END matches its own opening row, and lookups return row indexes.
TEST_F(VariablesTest, ProceduresNestAndResolve) {
    // Rows 0 to 4 are P, Q, CALL P, END Q and END P.
    setRows({{"Procedure", "P"},        {"Procedure", "Q"}, {"Procedure", "CALL P"}, {"Procedure", "END Q"},
             {"Procedure", "END P"},    {"Variable", "V;P;Alpha;"}, {"Variable", "W;zz;Alpha;"}});
    EXPECT_EQ(form->FindEndOfProcedure(nullptr, 0), 4);  // the outer END, not the inner one
    // Q at row 1 closes at END Q, row 3.
    EXPECT_EQ(form->FindEndOfProcedure(nullptr, 1), 3);
    // A start index past the last row finds no end.
    EXPECT_EQ(form->FindEndOfProcedure(nullptr, 9), -1);
    EXPECT_FALSE(form->CanGetEndofProcedure(nullptr, 2, true));  // P and Q both open
    EXPECT_FALSE(form->CanGetEndofProcedure(nullptr, 0, false));
    EXPECT_TRUE(form->CanGetEndofProcedure(nullptr, 3, true));
    EXPECT_TRUE(form->CanGetEndofProcedure(nullptr, 4, false));
    // Returns the declaration's row index, or -1 for an unknown name.
    EXPECT_EQ(form->procedure_exists(nullptr, "Q"), 1);
    EXPECT_EQ(form->procedure_exists(nullptr, "R"), -1);
    EXPECT_EQ(form->procedure_exists(nullptr, "W"), 0);  // a variable: known only at run time
}

// A procedure whose name begins with "END" is a declaration like any other.
// Stored macros end procedures with "END" followed by more text ("ENDP1").
TEST_F(VariablesTest, ProcedureRowsBeginningWithEndAreEnds) {
    // Rows: declaration P1, a Type row, ENDP1, then a call.
    setRows({{"Procedure", "P1"}, {"Type", "a"}, {"Procedure", "ENDP1"}, {"Procedure", "CALL P1"}});
    // P1 is found at row 0, and ENDP1 is not taken as a declaration.
    EXPECT_EQ(form->procedure_exists(nullptr, "P1"), 0);
    EXPECT_EQ(form->procedure_exists(nullptr, "ENDP1"), -1);
    // ENDP1 at row 2 closes P1.
    EXPECT_EQ(form->FindEndOfProcedure(nullptr, 0), 2);
    EXPECT_TRUE(form->CanGetEndofProcedure(nullptr, 2, false));
    QComboBox names;
    form->List_procedure(&names);
    // Only P1 is listed as a procedure.
    EXPECT_EQ(names.count(), 1);
    // ControlAll writes its check result into ListView2, whose first row must read "Valide".
    form->ControlAll(form->ListView1);
    EXPECT_EQ(form->ListView2->topLevelItem(0)->text(1), "Valide");
}

// Removing repeated declarations and renumbering an object.
TEST_F(VariablesTest, OneVarOnlyAndObjectNumbers) {
    setRows({{"Variable", "X;0;Alpha;"}, {"Variable", "X;1;Alpha;"}, {"Variable", "X;2;Alpha;"},
             {"Type", "a;"}, {"Variable", "X;3;Alpha;"}});
    // Only the first X declaration stays; the other three go, wherever they sit, and the Type row
    // is kept.
    form->OneVarOnly("X");
    EXPECT_EQ(rowTexts(), QStringList({"Variable|X;0;Alpha;", "Type|a;"}));
    setRows({{"Objet", "3;3;"}, {"Fonction", "R;Handle;Fenêtre;3;"}, {"Objet", "Fen;3;"}, {"Type", "3;"}});
    // Every "3" field in these rows becomes 7, including the Fonction's number and the Type row.
    form->Update_Objet(nullptr, 3, 7);
    EXPECT_EQ(rowTexts(), QStringList({"Objet|7;7;", "Fonction|R;Handle;Fenêtre;7;", "Objet|Fen;7;", "Type|7;"}));
}

// Renaming replaces whole tokens outside quotes: [AB] and '[A]' stay as they are, and every [A]
// inside parentheses, arguments or assignments becomes [X].
TEST_F(VariablesTest, RenameTokens) {
    const std::vector<std::array<QString, 2>> cases = {
        {"[A]+[AB]*2", "[X]+[AB]*2"},
        {"([A])", "([X])"},
        {"Max([A],[B])=[A]", "Max([X],[B])=[X]"},
        {"[A] = 1;", "[X] = 1;"},
        {"x = [A];", "x = [X];"},
        {"'[A]'", "'[A]'"},
    };
    for (const auto& [text, expected] : cases) {
        QString result;
        // The static method writes its answer through result and leaves the input text unchanged.
        TForm1::ChangeVarNameIntoSimpleText(text, "[A]", "[X]", result);
        EXPECT_EQ(result, expected) << text.toStdString();
    }
}

// With false, ChangeVarName only reports a match; with true, it rewrites the rows and leaves the
// editing state as it found it.
TEST_F(VariablesTest, RenameRewritesRowsAndGivesEditModeBack) {
    // [A] appears in a declaration, an expression, a Type row and a script row, and [AB] must
    // survive.
    setRows({{"Variable", "[A];0;Numerique;"}, {"Calcul évolué", "[B] = [A] * 2;"}, {"Type", "[A];"},
             {"ScriptEval", "R;JScript;[A]+1;"}, {"Type", "[AB];"}});
    // [A] occurs, so the call returns true; [Q] does not, so it returns false.
    EXPECT_TRUE(form->ChangeVarName("[A]", "[X]", false));
    EXPECT_FALSE(form->ChangeVarName("[Q]", "[X]", false));
    EXPECT_EQ(form->ListView1->params(0), "[A];0;Numerique;");  // testing changes nothing
    // A marker value shows that the rewrite leaves previousParams alone.
    RowEditing().previousParams = "kept";
    // Runs the rewrite with editing off and on; the rows are reset each time so both runs start
    // from [A].
    for (bool mode : {false, true}) {
        RowEditing().modifying = mode;
        setRows({{"Variable", "[A];0;Numerique;"}, {"Calcul évolué", "[B] = [A] * 2;"}, {"Type", "[A];"},
                 {"ScriptEval", "R;JScript;[A]+1;"}, {"Type", "[AB];"}});
        // In rewrite mode the call returns false, and modifying ends with the value it had before
        // the call.
        EXPECT_FALSE(form->ChangeVarName("[A]", "[X]", true));
        EXPECT_EQ(RowEditing().modifying, mode);
        EXPECT_EQ(RowEditing().previousParams, "kept");
    }
    EXPECT_EQ(rowTexts(), QStringList({"Variable|[X];0;Numerique;", "Calcul évolué|[B] = [X] * 2;", "Type|[X]",
                                       "ScriptEval|R;JScript;[X]+1;", "Type|[AB];"}));
}

}  // namespace
