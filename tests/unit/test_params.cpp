/*
 * Checks how parameter text is split into numbered fields and joined back: the editor's splitter
 * TForm1::GetParam, SplitFields with its Found, Runner and Editor rules, the field places read by
 * ValueAt, the exact-text boolean conversion and the keyword-to-icon table. Each table-driven test
 * runs its cases under SCOPED_TRACE, so a failure names its input text. Fields are read from index
 * 1, and under the default rule Count is one more than the fields found, up to a cap. One test
 * changes the global separator in settings() and sets it back before any expectation, so later
 * tests see ';' again.
 */
#include "core/Settings.h"
#include "engine/mdlfnct.h"
#include "ui/Unit1.h"

#include "tests/support/TestSupport.h"

namespace {

// Collects fields 1 to upTo in order; an upTo of zero gives an empty list, which matches the cases
// whose Count is 1.
QStringList fieldsOf(const TParamFields& f, int upTo) {
    QStringList out;
    for (int i = 1; i <= upTo; ++i) out << f[i];
    return out;
}

// One splitting case: the input text, the expected Count, and the expected fields from index 1 to
// count-1.
struct SplitCase {
    QString text;
    int count;
    QStringList fields;  // fields 1..count-1
};

TEST(GetParam, SplitsLikeTheEditor) {
    // Twenty-five fields: the editor keeps only the first 19 and reports a Count of 20.
    const QString many = QString("f;").repeated(25);
    const QStringList nineteen(19, "f");
    // A trailing separator adds no field, so 'a' and 'a;' both give Count 2. An empty text gives
    // Count 1 and no field, while ';' gives one empty field.
    const std::vector<SplitCase> cases = {
        {"", 1, {}},
        {"a", 2, {"a"}},
        {"a;", 2, {"a"}},
        {"a;b", 3, {"a", "b"}},
        {"a;b;", 3, {"a", "b"}},
        {"a;;b;", 4, {"a", "", "b"}},
        {";", 2, {""}},
        {"500;MilliSec;", 3, {"500", "MilliSec"}},
        {many, 20, nineteen},
        {QString("f;").repeated(19) + "g", 21, QStringList(nineteen) << QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TParamFields f = TForm1::GetParam(c.text);
        EXPECT_EQ(f.Count, c.count);
        EXPECT_EQ(fieldsOf(f, c.count - 1), c.fields);
        // The editor never fills field 20. In the last case the 20th field 'g' is still counted
        // (Count 21) but reads empty.
        EXPECT_TRUE(f[20].isEmpty());
    }
}

TEST(GetParam, CutsLongFieldsAt255) {
    // A 300-character field is cut to 255, and the next field is still found at index 2.
    const TParamFields f = TForm1::GetParam(QString(300, 'x') + ";b;");
    EXPECT_EQ(f[1].size(), 255);
    EXPECT_EQ(f[2], "b");
}

TEST(GetParam, UsesTheConfiguredSeparator) {
    // The separator is global, so it is set back to ';' before any expectation can fail and leave
    // it changed for later tests.
    settings().Separator = u'#';
    const TParamFields f = TForm1::GetParam("a;b#c#");
    settings().Separator = u';';
    EXPECT_EQ(f.Count, 3);
    // Under '#' the ';' is plain text, so the first field keeps it.
    EXPECT_EQ(f[1], "a;b");
}

// Joining puts a separator after each field when there are two or more, so 'a;b' gains a trailing
// ';'. A single field ('a' or 'a;') comes back without one, and the empty text stays empty.
TEST(GetParamToStr, JoinsBack) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"", ""}, {"a", "a"}, {"a;", "a"}, {"a;b", "a;b;"}, {"a;b;", "a;b;"}, {"a;;b;", "a;;b;"},
    };
    for (const auto& [in, out] : cases) {
        QString s;
        TForm1::GetParamToStr(TForm1::GetParam(in), s);
        EXPECT_EQ(s, out) << in.toStdString();
    }
}

TEST(SplitParams, DiffersFromGetParamOnEmptyAndLongTexts) {
    // Under the runner's rule the empty text counts as one empty field (Count 2). Twenty-five
    // fields stop at Count 22, one more than the 21 the default rule would reach for 21 fields.
    const std::vector<SplitCase> cases = {
        {"", 2, {""}},
        {"a", 2, {"a"}},
        {"a;b", 3, {"a", "b"}},
        {"a;b;", 3, {"a", "b"}},
        {"a;;b;", 4, {"a", "", "b"}},
        {QString("f;").repeated(20), 21, QStringList(20, "f")},
        {QString("f;").repeated(25), 22, QStringList(21, "f").mid(0, 20) << QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TParamFields f = SplitFields(c.text, u';', SplitRule::Runner);
        EXPECT_EQ(f.Count, c.count);
        // Only fields up to 20 are compared, because the runner's Count can go past the fields
        // held.
        EXPECT_EQ(fieldsOf(f, qMin(c.count - 1, 20)), c.fields.mid(0, qMin(c.count - 1, 20)));
    }
}

QStringList allFieldsOf(const TParamFields& f) {
    QStringList out;
    // Stops at kMaxParamFields even when Count is larger, so a capped Count never reads past the
    // fields held.
    for (int i = 1; i < f.Count && i <= kMaxParamFields; ++i) out << f[i];
    return out;
}

TEST(SplitFields, CountsTheFieldsFound) {
    const QString twenty = QString("f;").repeated(20);
    const struct {
        QString text;
        QChar separator;
        int count;
        QStringList fields;
    } cases[] = {
        {"", u';', 1, {}},
        {"a", u';', 2, {"a"}},
        {"a;", u';', 2, {"a"}},
        {";", u';', 2, {""}},
        {";;", u';', 3, {"", ""}},
        {"a;;b;", u';', 4, {"a", "", "b"}},
        {"a;b#c#", u'#', 3, {"a;b", "c"}},
        {twenty, u';', 21, QStringList(20, "f")},
        {twenty + "g", u';', 22, QStringList(20, "f")},
        {twenty + "g;h;", u';', 22, QStringList(20, "f")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TParamFields f = SplitFields(c.text, c.separator);
        EXPECT_EQ(f.Count, c.count);
        EXPECT_EQ(allFieldsOf(f), c.fields);
    }
    // The default rule also caps a field's length, at kMaxFieldLength.
    EXPECT_EQ(SplitFields(QString(300, 'x') + ";b", u';')[1].size(), kMaxFieldLength);
}

// The editor's and the runner's rules are the one splitter's, but for the
// empty text and the fields past the 19th.
TEST(SplitFields, TheOldRulesDifferOnlyWhereTheyAlwaysDid) {
    const QString nineteen = QString("f;").repeated(19);
    for (const QString& text : {QString("a"), QString("a;;b;"), QString(";"), nineteen, nineteen + "g"}) {
        SCOPED_TRACE(text.toStdString());
        const TParamFields one = SplitFields(text, ParamSeparator());
        const TParamFields editor = TForm1::GetParam(text);
        const TParamFields runner = SplitFields(text, ParamSeparator(), SplitRule::Runner);
        // Fields 1 to kMaxParamFields-1 agree across the three rules. The 20th field and the
        // empty-text Count are checked separately below.
        for (int i = 1; i < kMaxParamFields; ++i) {
            EXPECT_EQ(editor[i], one[i]);
            EXPECT_EQ(runner[i], one[i]);
        }
        EXPECT_EQ(runner.Count, one.Count);
    }
    // The 20th field is where the editor and the default rule part: the editor leaves it empty,
    // and the default keeps 'g'.
    EXPECT_EQ(TForm1::GetParam(nineteen + "g")[20], "");
    EXPECT_EQ(SplitFields(nineteen + "g", u';')[20], "g");
    EXPECT_EQ(TForm1::GetParam("").Count, 1);
    // The runner alone counts an empty text as holding one field.
    EXPECT_EQ(SplitFields(u"", u';', SplitRule::Runner).Count, 2);
}

// Each rule splits at the separator given, the editor's where it looks at the text's end too.
TEST(SplitFields, EveryRuleSplitsAtTheSeparatorGiven) {
    const QString twenty = QString("f;").repeated(20);
    const struct {
        QString text;
        SplitRule rule;
        int count;
        QString second, twentieth;
    } cases[] = {
        {"", SplitRule::Found, 1, "", ""},          {"", SplitRule::Runner, 2, "", ""},
        {"", SplitRule::Editor, 1, "", ""},         {"a;b;", SplitRule::Editor, 3, "b", ""},
        {twenty, SplitRule::Found, 21, "f", "f"},   {twenty, SplitRule::Editor, 20, "f", ""},
        {twenty + "g", SplitRule::Runner, 22, "f", "f"}, {twenty + "g", SplitRule::Editor, 21, "f", ""},
    };
    // Every case runs once with ';' and once with '#', its text rewritten to use that separator.
    for (const QChar separator : {QChar(u';'), QChar(u'#')}) {
        for (const auto& c : cases) {
            const QString text = QString(c.text).replace(u';', separator);
            SCOPED_TRACE(text.toStdString());
            const TParamFields f = SplitFields(text, separator, c.rule);
            EXPECT_EQ(f.Count, c.count);
            EXPECT_EQ(f[2], c.second);
            EXPECT_EQ(f[20], c.twentieth);
        }
    }
    // Under the editor rule ';' is ordinary text when '#' is the separator.
    EXPECT_EQ(SplitFields(u"a;b#c#", u'#', SplitRule::Editor)[1], "a;b");
}

TEST(ParamPlaces, ReadTheirPartOfTheText) {
    const QString text = "a;b;c;d;";
    const TParamFields f = SplitFields(text, u';');
    // ParamRest(n) is the text after the first n fields. ParamMiddle(1) gives the fields between
    // the first and the last, joined by their separators. ParamLast is the last field without its
    // separator. A place past the fields, or a default ParamPlace, reads empty.
    const std::pair<ParamPlace, QString> cases[] = {
        {ParamField(2), "b"}, {ParamField(21), ""},  {ParamRest(1), "b;c;d;"}, {ParamRest(5), ""},
        {ParamWhole, text},   {ParamMiddle(1), "b;c"}, {ParamLast, "d"},        {ParamPlace{}, ""},
    };
    for (const auto& [place, value] : cases) EXPECT_EQ(ValueAt(text, f, place, u';'), value) << int(place.kind);
}

TEST(TextToBool, OnlyExactTrue) {
    // Only the exact text 'True' reads as true; other case, digits, the empty text and a leading
    // space all give false.
    for (const char* t : {"False", "true", "TRUE", "1", "", " True"}) EXPECT_FALSE(TForm1::TextToBool(t)) << t;
    EXPECT_TRUE(TForm1::TextToBool("True"));
    EXPECT_EQ(TForm1::BoolToText(true), "True");
    EXPECT_EQ(TForm1::BoolToText(false), "False");
}

TEST(CommandIcons, FollowTheKeywordTable) {
    // Keywords map to icon indexes case-sensitively, so 'goto' has none. Unknown names and the
    // empty text give -1, and some keywords share an index (Lire and Ecrire both give 16).
    const std::vector<std::pair<QString, int>> cases = {
        {"Goto", 8},         {"Procedure", 28}, {"Type", 0},      {"Lire", 16},       {"Ecrire", 16},
        {"Calcul évolué", 26}, {"Outil Répertoire", 20}, {"Quitter", 14}, {"Inclusion", 29}, {"Message", 30},
        {"goto", -1},        {"MonPlugin", -1}, {"", -1},
    };
    for (const auto& [k, icon] : cases) EXPECT_EQ(TForm1::GetImageIndexOfText(k), icon) << k.toStdString();
}

}  // namespace
