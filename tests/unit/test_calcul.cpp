// "Calcul" and "Calcul évolué": integer operations and the expression evaluator.
#include "core/RunState.h"
#include "core/Variables.h"
#include "editors/Unit24.h"
#include "engine/Handlers.h"
#include "tests/unit/HandlerSwap.h"
#include "ui/Unit1.h"

#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// SetUp declares A, B, Z, T and U as rows and gives only B, Z and U run-time values; A and T are
// set inside each test, so their declared 5 and ab matter only when checking.
class Calcul : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Variables().Clear();
        RunState().MacroRunning = true;
        setRows({{"Variable", "A;5;Numerique;"},
                 {"Variable", "B;3;Numerique;"},
                 {"Variable", "Z;0;Numerique;"},
                 {"Variable", "T;ab;Alpha;"},
                 {"Variable", "U;cd;Alpha;"}});
        for (const auto& [name, value] : {std::pair{"B", "3"}, {"Z", "0"}, {"U", "cd"}}) set(name, value);
    }
    void TearDown() override {
        RunState().MacroRunning = false;
        MainWindowTest::TearDown();
    }
    void set(const QString& name, const QString& value) { form->WriteVariable("VAR", name, value); }
    // Gives "?" when the variable has no run-time value, which is how the checking test sees that
    // nothing was written.
    QString var(const QString& name) {
        QString v;
        form->ReadVariable("VAR", name, "?", v);
        return v;
    }
    QStringList errors() const {
        QStringList out;
        for (const MessageRequest& r : messages.shown) out << r.text;
        return out;
    }
};

TEST_F(Calcul, EvolvedExpressionsGiveTheirValue) {
    struct Case {
        QString expression, result;
    };
    // With A = 10 and B = 3: "A = B * B - A" is 9 − 10 = −1; "10/4*2" goes left to right, 2.5 × 2
    // = 5; "A + 1" without "=" still writes A; on Alpha variables + concatenates and an operand
    // that is no variable stays as text, spaces included.
    const Case cases[] = {
        {"A = 2 + 3 * 4", "14"}, {"A = 2 ^ 3", "8"},      {"A = 5 - - 2", "7"},   {"A + 1", "11"},
        {"A = B * B - A", "-1"}, {"A = 7 / 2", "3.5"},    {"A = 2 * -3", "-6"},   {"A = 2 * 3 * 4", "24"},
        {"A = -3 + 1", "-2"},    {"A = 1 - + 1", "0"},    {"A=10/4*2", "5"},      {"T = x + y", " x  y"},
        {"T + U", "abcd"},       {"T = U + + + U", "cd+cd"},
    };
    for (const Case& c : cases) {
        set("A", "10");
        set("T", "ab");
        // true runs the calculation and writes the target; the checking test passes false.
        const TCalculEvol calcul = TForm24::TestCalculEvol(c.expression, true);
        // The first character is the target, which holds because every case names a one-letter
        // variable.
        const QString target = c.expression.left(1);
        EXPECT_EQ(var(target), c.result) << c.expression.toStdString();
        EXPECT_EQ(calcul.Message, "") << c.expression.toStdString();
        EXPECT_FALSE(calcul.Error.failed()) << c.expression.toStdString();
    }
}

TEST_F(Calcul, CheckingFindsTheFirstProblem) {
    struct Case {
        QString expression, message, result;
    };
    // Checking reads declared values: "A = 4 / Z" only warns, in Result, because Z is declared 0.
    const Case cases[] = {
        {"A = B * 2", "", "6"},  // declared values
        {"5 = A", "Le premier élément de l'expression doit obligatoirement être une variable.", ""},
        {"A = 1+1+1+1+1+1+1+1+1+1+1+1+1+1+1", "Expression ne peut pas contenir plus de 30 éléments (opérateurs et "
                                              "opérandes).", ""},
        {"A = x * 2", "La valeur  x  n'est pas un nombre entier.", ""},
        {"A = 2 + x", " x n'est pas une valeur numérique correct.", ""},
        {"A = 2 +", "Expression à compléter.", ""},
        {"A = 4 / 0", "Division by zero", ""},
        {"A = 4 / Z", "", "Attention au risque de division par zéro lié à la variable Z"},
    };
    for (const Case& c : cases) {
        const TCalculEvol calcul = TForm24::TestCalculEvol(c.expression, false);
        EXPECT_EQ(calcul.Message, c.message) << c.expression.toStdString();
        EXPECT_EQ(calcul.Result, c.result) << c.expression.toStdString();
    }
    EXPECT_EQ(var("A"), "?") << "checking writes nothing";
    EXPECT_EQ(TForm24::TestCalculEvol("T = x", false).Kind, "Alpha");
    // A name declared twice: checking takes the last declaration's value.
    form->Add_commande(form->ListView1, {"Variable", "B;100;Numerique;"});
    // A later declaration B = 100 turns the same check into 200, though B's run-time value is
    // still 3.
    EXPECT_EQ(TForm24::TestCalculEvol("A = B * 2", false).Result, "200");
    EXPECT_EQ(TForm24::GetValueVar("B"), "100");
    // A name never declared comes back as itself.
    EXPECT_EQ(TForm24::GetValueVar("Q"), "Q");
}

// Checking a name declared twice gives what the run gives once it has gone
// through both declarations.
TEST_F(Calcul, CheckingAndTheRunAgreeOnANameDeclaredTwice) {
    const QVector<QPair<QString, QString>> rows = {{"Variable", "<P>;2;Numerique;"},
                                                   {"Variable", "<P>;5;Numerique;"},
                                                   {"Calcul évolué", "<P>=<P>+1"}};
    setRows(rows);
    Form24->ShowForAdd();
    Form24->Edit1->setText("<P>=<P>+1");
    // Checking shows 6, the last declaration's 5 plus 1; running both declarations and then the
    // row also leaves 6.
    EXPECT_EQ(Form24->Memo1->toPlainText(), "6");
    Form24->close();
    for (const auto& [keyword, params] : rows) RunRow(runner(), keyword, params);
    EXPECT_EQ(var("<P>"), "6");
}

TEST_F(Calcul, EvolvedFaultsAtRunTime) {
    set("A", "10");
    RunRow(runner(), "Calcul évolué", "A = 4 / Z");
    RunRow(runner(), "Calcul évolué", "A = 10 ^ 400");
    // Z's run-time 0 and 10^400 each fail with one message, and A keeps 10 through both.
    EXPECT_EQ(var("A"), "10") << "the target keeps its value";
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown[0].text.contains("Division by zero"));
    EXPECT_TRUE(messages.shown[1].text.contains("Dépassement de capacité"));
}

TEST_F(Calcul, IntegerOperations) {
    struct Case {
        QString a, op, b, result;
        bool error;
    };
    // Division truncates towards zero, −7 / 2 = −3; a result outside 32-bit int range, as
    // 2147483647 + 1 or 65536 × 65536 = 2^32, and an operand that is not a number leave A as it
    // was, with one message each.
    const Case cases[] = {
        {"7", "/", "2", "3", false},           {"-7", "/", "2", "-3", false},
        {"7", "+", "B", "10", false},          {"7", "-", "9", "-2", false},
        {"6", "*", "-7", "-42", false},        {"7", "%", "2", "0", false},
        {"7", "/", "0", "0", true},            {"2147483647", "+", "1", "2147483647", true},
        {"-2147483648", "/", "-1", "-2147483648", true}, {"65536", "*", "65536", "65536", true},
        {"7", "+", "abc", "7", true},
    };
    for (const Case& c : cases) {
        // Cleared for each case so the count is that case's alone.
        messages.shown.clear();
        set("A", c.a);
        RunRow(runner(), "Calcul", "A;" + c.op + ";" + c.b + ";");
        EXPECT_EQ(var("A"), c.result) << c.a.toStdString() << c.op.toStdString() << c.b.toStdString();
        EXPECT_EQ(messages.shown.size(), c.error ? 1 : 0) << c.a.toStdString() << c.op.toStdString();
    }
    set("T", "ab");
    RunRow(runner(), "Calcul", "T;+;U;");
    EXPECT_EQ(var("T"), "abcd");
    RunRow(runner(), "Calcul", "T;-;U;");
    // On Alpha variables "-" leaves T empty.
    EXPECT_EQ(var("T"), "");
}

TEST_F(Calcul, ExamineComparesByKind) {
    set("A", "10");
    set("T", "abc");
    struct Case {
        QString params;
        bool result;
    };
    // Numbers compare as numbers, so 10 > 9 holds though "10" sorts before "9" as text; text
    // compares case-sensitively; a number against text, and "=>", give false.
    const Case cases[] = {
        {"abc;<;abd;", true}, {"10;=;A;", true},  {"A;<>;10;", false}, {"A;>;9;", true},
        {"T;=;abc;", true},   {"T;=;ABC;", false}, {"abc;=;10;", false}, {"A;=;x10;", false},
        {"A;=>;10;", false},  {"T;>;abb;", true},
    };
    for (const Case& c : cases) EXPECT_EQ(ExamineHolds(runner().Context(), c.params), c.result) << c.params.toStdString();
}

}  // namespace
