#include "test_history_fixture.h"

#include "core/Inclusions.h"
#include "core/MacroFile.h"
#include "core/MacroFileRecord.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "editors/Unit14.h"
#include "editors/Unit15.h"
#include "editors/Unit16.h"
#include "ui/BalloonTip.h"
#include "ui/FileDialog.h"
#include "tests/unit/HandlerSwap.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <random>

namespace {

using Rows = QVector<QPair<QString, QString>>;

class InclusionsTest : public EditingTest {
protected:
    QString macro(const QString& name, const Rows& rows) {
        const QString path = QDir(home.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const auto& [k, p] : rows) f.write(TMacroFileRecord{k, p}.toBytes());
        return path;
    }
    static Rows numbered(const QString& prefix, int n) {
        Rows rows;
        for (int i = 1; i <= n; ++i) rows.append({"Type", prefix + QString::number(i) + ";"});
        return rows;
    }
    QStringList tableTexts() const {
        QStringList out;
        for (const auto& e : form->Macro->Includes)
            out << QDir(home.path()).relativeFilePath(e.fileName) + QStringLiteral(" %1 %2").arg(e.row).arg(e.count);
        return out;
    }
    // Expands, checks, folds: the list comes back row for row, icons included, without history.
    void expandAndFold(const QStringList& expanded, const QStringList& table) {
        const QVector<MacroCommand> before = form->ListView1->items().rows();
        const int historyRows = form->ListView4->count();
        form->Charger1Click();
        EXPECT_EQ(rowTexts(), expanded);
        EXPECT_EQ(tableTexts(), table);
        form->Dcharger1Click();
        EXPECT_EQ(form->ListView1->items().rows(), before);
        EXPECT_TRUE(form->Macro->Includes.isEmpty());
        EXPECT_EQ(form->ListView4->count(), historyRows);
    }
    void addRows(const Rows& rows) {
        for (const auto& [k, p] : rows) form->ListView1->add({k, p, TForm1::GetImageIndexOfText(k)});
    }
    // Opens the macro file as the menu does: its rows, a history starting at "Ouvrir".
    void open(const QString& file) {
        form->OpenFileMacro(file, form->ListView1, QString(), -1);
        form->SaveDialog1->FileName = file;
        form->ResetHistory(UndoStep::Open, file);
    }
    // Ctrl+S, then the file's rows as "keyword|params".
    QStringList saved() {
        form->Enregistrer1Click();
        TMacroFileData data;
        EXPECT_TRUE(data.load(form->SaveDialog1->FileName, nullptr));
        QStringList out;
        for (int i = 0; i < data.count(); ++i) {
            const TMacroFileRecord record = data.record(i, false);
            out << record.keyword + u'|' + record.params;
        }
        return out;
    }
    QStringList folded() const {
        QStringList out;
        for (const MacroCommand& c : FoldedRows(*form->Macro)) out << c.keyword + u'|' + c.params;
        return out;
    }
    // Opens the row's dialog as a double-click does.
    void edit(int row) {
        TForm1::Select_unique(form->ListView1, row);
        form->ListView1DblClick();
    }
    // The macro the random edits start from: an inclusion nested in another.
    void startRandomEdits() {
        if (!form->Macro->Includes.isEmpty()) form->Dcharger1Click();
        a_ = macro("a.mcr", numbered("a", 3));
        const QString b = macro("b.mcr", {{"Type", "b1;"}, {"Inclusion", a_}});
        setRows({{"Type", "m1;"}, {"Inclusion", a_}, {"Type", "m2;"}, {"Inclusion", b}, {"Type", "m3;"}});
        form->ResetHistory(UndoStep::NewMacro);
    }
    // One edit of a row the random engine picks, or expanding or folding;
    // anyRow: included and "Inclusion" rows too, else the macro's own other
    // rows only. False when nothing was recorded.
    bool randomEdit(std::mt19937& random, bool anyRow) {
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        auto editable = [&](int r) {
            return form->ListView1->hasRow(r) &&
                   (anyRow || (form->Macro->inclusionOf(r) < 0 && form->ListView1->keyword(r) != kInclusionKeyword));
        };
        QList<int> rows;
        for (int r = 0; r < form->ListView1->count(); ++r)
            if (editable(r)) rows << r;
        const int r = rows.isEmpty() ? -1 : rows[pick(int(rows.size()))];
        const int choice = pick(7);
        if (choice == 0) {
            const bool inclusion = anyRow && pick(4) == 0;
            addAt(pick(form->ListView1->count() + 1), inclusion ? kInclusionKeyword : "Type",
                  inclusion ? a_ : QString("n%1;").arg(++names_));
            return true;
        }
        if (choice >= 5) {
            form->Macro->Includes.isEmpty() ? form->Charger1Click() : form->Dcharger1Click();
            return false;
        }
        const int other = choice == 3 ? r - 1 : r + 1;
        if (r < 0 || (choice >= 3 && !editable(other))) return false;
        select({r});
        if (choice == 1) form->Supprimer1Click();
        if (choice == 2) modify(r, QString("v%1;").arg(++names_));
        if (choice == 3) form->Monterdunniveau1Click();
        if (choice == 4) form->Descendredunniveau1Click();
        return true;
    }
    // A run of the whole macro, as the run button starts it.
    void run() {
        settings().CheckBeforeRun = false;
        form->Execute(form, false, 0);
        EXPECT_EQ(RunState().ExecState, 0);
    }
    void undo() { form->SpeedButton25Click(); }
    void redo() { form->SpeedButton23Click(); }

    QString a_;
    int names_ = 0;
};

TEST_F(InclusionsTest, FilesOfThreeAndFiveRowsGrowTheListAndFoldBack) {
    const QString a = macro("a.mcr", numbered("a", 3));
    const QString b = macro("b.mcr", numbered("b", 5));
    addRows({{"Type", "x;"}, {"Inclusion", a}, {"Pause", "1;"}, {"Inclusion", b}, {"Label", "L;"}});
    EXPECT_EQ(form->ListView1->icon(1), kInclusionIcon);
    expandAndFold({"Type|x;", "Type|a1;", "Type|a2;", "Type|a3;", "Pause|1;", "Type|b1;", "Type|b2;", "Type|b3;",
                   "Type|b4;", "Type|b5;", "Label|L;"},
                  {"a.mcr 1 3", "b.mcr 5 5"});
}

TEST_F(InclusionsTest, NestedInclusionsExpandTwoDeepFirstRowsIncluded) {
    const QString c = macro("c.mcr", numbered("c", 2));
    const QString b = macro("b.mcr", {{"Inclusion", c}, {"Type", "b2;"}, {"Inclusion", c}});
    const QString a = macro("a.mcr", {{"Type", "a1;"}, {"Inclusion", b}});
    addRows({{"Inclusion", a}, {"Label", "L;"}});
    expandAndFold({"Type|a1;", "Type|c1;", "Type|c2;", "Type|b2;", "Type|c1;", "Type|c2;", "Label|L;"},
                  {"a.mcr 0 2", "b.mcr 1 3", "c.mcr 1 2", "c.mcr 4 2"});
}

TEST_F(InclusionsTest, LoopsEndWithAMessage) {
    const QString self = QDir(home.path()).filePath("self.mcr");
    macro("self.mcr", {{"Type", "s;"}, {"Inclusion", self}});
    const QString p = QDir(home.path()).filePath("p.mcr");
    const QString q = macro("q.mcr", {{"Type", "q;"}, {"Inclusion", p}});
    macro("p.mcr", {{"Inclusion", q}});
    addRows({{"Inclusion", self}, {"Inclusion", p}});
    const QStringList before = rowTexts();
    EXPECT_FALSE(form->LoadInclusions());
    EXPECT_EQ(rowTexts(), QStringList({"Type|s;", "Inclusion|" + self, "Type|q;", "Inclusion|" + p}));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains("s'inclut lui-même"));
    form->UnloadInclusions();
    EXPECT_EQ(rowTexts(), before);
}

TEST_F(InclusionsTest, MissingAndEmptyFiles) {
    const QString empty = macro("vide.mcr", {});
    const QString missing = QDir(home.path()).filePath("absent.mcr");
    addRows({{"Inclusion", missing}, {"Inclusion", empty}, {"Type", "t;"}});
    expandAndFold({"Inclusion|" + missing, "Type|t;"}, {"vide.mcr 1 0"});
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(InclusionsTest, ExpandingAgainFoldsFirst) {
    const QString a = macro("a.mcr", numbered("a", 3));
    addRows({{"Inclusion", a}});
    form->Charger1Click();
    form->Charger1Click();
    EXPECT_EQ(form->ListView1->count(), 3);
    EXPECT_EQ(tableTexts(), QStringList({"a.mcr 0 3"}));
    form->Dcharger1Click();
    EXPECT_EQ(rowTexts(), QStringList({"Inclusion|" + a}));
}

// Folding back takes exactly the rows the expansion inserted, wherever the
// user's edits moved them: a row of the user's own is never deleted.
TEST_F(InclusionsTest, EditsBetweenExpandingAndFoldingKeepTheUsersRows) {
    const QString a = macro("a.mcr", numbered("a", 3));
    addRows({{"Type", "x;"}, {"Inclusion", a}, {"Pause", "1;"}});
    form->Charger1Click();
    EXPECT_EQ(form->StatusPanel[3]->text(), "Ligne 0/5");
    select({0});
    form->Supprimer1Click();  // the user's first row
    addAt(2, "Type", "u;");    // a row of the user's own among the included ones
    select({3});
    form->Supprimer1Click();  // an included row: simply not there to fold any more
    select({0});
    form->Descendredunniveau1Click();  // an included row moved below the user's
    EXPECT_EQ(rowTexts(), QStringList({"Type|a2;", "Type|a1;", "Type|u;", "Pause|1;"}));
    form->Dcharger1Click();
    EXPECT_EQ(rowTexts(), QStringList({"Inclusion|" + a, "Type|u;", "Pause|1;"}));
    EXPECT_EQ(form->StatusPanel[3]->text().section('/', 1), "3");
    EXPECT_TRUE(form->Macro->Includes.isEmpty());
}

TEST_F(InclusionsTest, AFoldedNestedInclusionFoldsWithItsParent) {
    const QString c = macro("c.mcr", numbered("c", 2));
    const QString b = macro("b.mcr", {{"Type", "b1;"}, {"Inclusion", c}});
    addRows({{"Inclusion", b}, {"Label", "L;"}});
    form->Charger1Click();
    EXPECT_EQ(rowTexts(), QStringList({"Type|b1;", "Type|c1;", "Type|c2;", "Label|L;"}));
    select({3});
    form->Supprimer1Click();
    form->Dcharger1Click();
    EXPECT_EQ(rowTexts(), QStringList({"Inclusion|" + b}));
}

// A macro that includes itself is found before anything is inserted.
TEST_F(InclusionsTest, AMacroIncludingItselfIsNotExpandedAtAll) {
    const QString self = QDir(home.path()).filePath("moi.mcr");
    macro("moi.mcr", {{"Type", "s;"}, {"Inclusion", self}});
    form->OpenFileMacro(self, form->ListView1, QString(), -1);
    messages.shown.clear();
    EXPECT_FALSE(form->LoadInclusions());
    EXPECT_EQ(rowTexts(), QStringList({"Type|s;", "Inclusion|" + self}));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains("s'inclut lui-même"));
}

// Ctrl+S always saves: the file gets the folded rows; outside a run the list
// folds back, during one it stays as the run needs it.
TEST_F(InclusionsTest, SavingWhileExpandedWritesTheFoldedMacro) {
    const QString a = macro("a.mcr", numbered("a", 2));
    const QString file = QDir(home.path()).filePath("m.mcr");
    addRows({{"Type", "x;"}, {"Inclusion", a}});
    form->SaveDialog1->FileName = file;
    const QStringList folded = rowTexts();
    for (int state : {1, 0}) {
        QFile::remove(file);
        form->Charger1Click();
        RunState().ExecState = state;
        const QStringList written = saved();
        RunState().ExecState = 0;
        EXPECT_EQ(written, folded) << state;
        EXPECT_EQ(form->Macro->Includes.isEmpty(), state == 0) << state;
        EXPECT_FALSE(form->MacroChange()) << state;
        form->Dcharger1Click();
    }
    EXPECT_EQ(rowTexts(), folded);
}

// A row of an included macro that a dialog changes, whatever it writes, stays a
// row of that macro: saving folds it away with the others, undone or not, and
// the macro's own rows are written as they were.
TEST_F(InclusionsTest, RowsChangedByADialogStayIncluded) {
    const QString lib = macro("lib.mcr", {{"Commentaire", "inc1"},
                                          {"Commentaire", "inc2"},
                                          {"Lire", "in.txt;<A>;1;"},
                                          {"Objet", "30;0;;A;;10;10;1;1;;;254;"},
                                          {"Objet", "31;30;;A2;;10;10;1;1;;;254;"}});
    const QString m = macro("m.mcr", {{"Variable", "<A>;;Alpha;"}, {"Inclusion", lib}, {"Click", "1;"}});
    struct Case {
        const char* name;
        int row;  // in the expanded list
        std::function<void()> change;
    };
    const QVector<Case> cases = {
        {"commentaire validé tel quel", 1, [] { Form14->Button1Click(); }},
        {"commentaire d'une ligne de plus", 2, [] {
             Form14->Memo1->setPlainText("inc1\nentre\ninc2\nfin");
             Form14->Button1Click();
         }},
        {"commentaire d'une ligne de moins", 2, [] {
             Form14->Memo1->setPlainText("autre");
             Form14->Button1Click();
         }},
        {"Lire devenu Ecrire", 3, [] {
             Form15->RadioButton2->click();
             Form15->Button1Click();
         }},
        {"objets réécrits", 4, [] {
             for (int i = 0; i < 4 && Form16->Button5->text() != "Terminer"; ++i) Form16->Button5->click();
             Form16->Button5->click();
         }},
    };
    const QStringList own = {"Variable|<A>;;Alpha;", "Inclusion|" + lib, "Click|1;"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(m);
        form->Charger1Click();
        const QStringList expanded = rowTexts();
        edit(c.row);
        c.change();
        ASSERT_FALSE(RowEditing().modifying);
        EXPECT_EQ(folded(), own);
        undo();
        EXPECT_EQ(rowTexts(), expanded);
        redo();
        EXPECT_EQ(saved(), own);
        EXPECT_EQ(rowTexts(), own);
    }
}

// An included row deleted, then given back by undo, is again one of its macro's rows.
TEST_F(InclusionsTest, AnIncludedRowGivenBackByUndoFoldsAway) {
    const QString a = macro("a.mcr", numbered("a", 3));
    addRows({{"Type", "x;"}, {"Inclusion", a}});
    form->Charger1Click();
    select({2});
    form->Supprimer1Click();
    undo();
    EXPECT_EQ(rowTexts(), QStringList({"Type|x;", "Type|a1;", "Type|a2;", "Type|a3;"}));
    form->Dcharger1Click();
    EXPECT_EQ(rowTexts(), QStringList({"Type|x;", "Inclusion|" + a}));
}

// Expanding and folding move rows behind the history: undo and redo still
// replay each step on the row it recorded.
TEST_F(InclusionsTest, UndoAfterExpandingOrFoldingReplaysOnTheRowsRecorded) {
    const QString inc = macro("inc1.mcr", numbered("i", 3));
    const QString m = macro("m.mcr", {{"Type", "main1;"}, {"Inclusion", inc}, {"Type", "main2;"}, {"Type", "main3;"}});
    open(m);
    addAt(4, "Type", "added;");
    form->Charger1Click();
    undo();
    const QStringList expanded = {"Type|main1;", "Type|i1;", "Type|i2;", "Type|i3;", "Type|main2;", "Type|main3;"};
    EXPECT_EQ(rowTexts(), expanded);
    redo();
    EXPECT_EQ(rowTexts().last(), "Type|added;");
    undo();
    form->Dcharger1Click();
    EXPECT_EQ(rowTexts(), QStringList({"Type|main1;", "Inclusion|" + inc, "Type|main2;", "Type|main3;"}));
    redo();
    EXPECT_EQ(saved(), QStringList({"Type|main1;", "Inclusion|" + inc, "Type|main2;", "Type|main3;", "Type|added;"}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Whatever the order of edits of the macro's own rows, of expanding and of
// folding, every point of the history gives back the macro's own rows it had there.
TEST_F(InclusionsTest, EveryPointOfTheHistoryKeepsTheMacrosOwnRows) {
    struct Point {
        int step;
        QStringList rows;
    };
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        startRandomEdits();
        QVector<Point> points{{current(), folded()}};
        for (int op = 0; op < 40; ++op) {
            if (random() % 6 == 0) {
                const int back = int(random() % unsigned(points.size()));
                jumpTo(points[back].step);
                EXPECT_EQ(folded(), points[back].rows) << "op " << op;
                points.resize(back + 1);
            } else if (randomEdit(random, false)) {
                points.append({current(), folded()});
            }
        }
        for (int i = int(points.size()) - 1; i >= 0; --i) {
            jumpTo(points[i].step);
            EXPECT_EQ(folded(), points[i].rows) << "back to " << i;
        }
        form->Macro->Includes.isEmpty() ? form->Charger1Click() : form->Dcharger1Click();
        for (int i = 0; i < points.size(); ++i) {
            jumpTo(points[i].step);
            EXPECT_EQ(folded(), points[i].rows) << "forward to " << i;
        }
        if (HasFailure()) return;
    }
}

// With included and "Inclusion" rows edited too, what the history keeps
// replays whole: undoing everything and redoing it gives back the rows, and
// the macro's own rows, as they were.
TEST_F(InclusionsTest, WhatTheHistoryKeepsReplaysWhole) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        startRandomEdits();
        for (int op = 0; op < 40; ++op) {
            randomEdit(random, true);
            const int now = current();
            const QStringList rows = rowTexts(), own = folded();
            jumpTo(int(random() % unsigned(form->Macro->undoCount())));
            jumpTo(now);
            ASSERT_EQ(rowTexts(), rows) << "op " << op;
            ASSERT_EQ(folded(), own) << "op " << op;
        }
    }
}

// What can no longer be replayed leaves the history, and the user is told:
// the steps about an "Inclusion" row once expanded, about included rows once
// folded, and all before a move of an "Inclusion" row that became several.
TEST_F(InclusionsTest, StepsThatCanNoLongerBeReplayedGoAndTheUserIsTold) {
    const QString a = macro("a.mcr", numbered("a", 3));
    addRows({{"Type", "x;"}});
    addAt(1, "Inclusion", a);
    addAt(2, "Type", "y;");
    form->Charger1Click();
    EXPECT_EQ(actions(), QStringList({"0 Nouvelle macro", "5 Ajout"}));
    ASSERT_TRUE(form->BalloonTip);
    EXPECT_EQ(form->BalloonTip->text(), UndoDroppedText(1));
    modify(2, "autre;");
    select({3});
    form->Supprimer1Click();
    modify(0, "x2;");
    form->Dcharger1Click();
    EXPECT_EQ(actions(), QStringList({"0 Nouvelle macro", "3 Ajout", "1 Valeur Initiale", "1 Modification"}));
    EXPECT_EQ(form->BalloonTip->text(), UndoDroppedText(3));
    undo();
    EXPECT_EQ(rowTexts(), QStringList({"Type|x;", "Inclusion|" + a, "Type|y;"}));
    undo();
    undo();
    undo();
    EXPECT_EQ(rowTexts(), QStringList({"Type|x;", "Inclusion|" + a}));

    setRows({{"Type", "x;"}, {"Inclusion", a}, {"Type", "y;"}});
    form->ResetHistory(UndoStep::NewMacro);
    select({2});
    form->Monterdunniveau1Click();
    addAt(3, "Type", "z;");
    form->Charger1Click();
    EXPECT_EQ(actions(), QStringList({"0 Nouvelle macro", "6 Ajout"}));
    EXPECT_EQ(form->BalloonTip->text(), UndoDroppedText(1));
    undo();
    undo();
    EXPECT_EQ(rowTexts(), QStringList({"Type|x;", "Type|y;", "Type|a1;", "Type|a2;", "Type|a3;"}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A run expands the inclusions and folds them back on its own: the list and
// its history come back as they were, undo then undoes the last edit, whatever
// it was, and the user is told of nothing.
TEST_F(InclusionsTest, RunningLeavesTheHistoryAsItWas) {
    const QString a = macro("a.mcr", {{"Commentaire", "a1"}, {"Commentaire", "a2"}});
    const QString b = macro("b.mcr", {{"Label", "b1"}});
    const QString m = macro("m.mcr", {{"Label", "L1"}, {"Inclusion", a}, {"Label", "L2"}});
    const QVector<QPair<const char*, std::function<void()>>> changes = {
        {"ligne Inclusion ajoutée", [&] { addAt(1, "Inclusion", b); }},
        {"ligne Inclusion modifiée", [&] { modify(1, b); }},
    };
    messages.answer = mrNo;  // opening the next case keeps the file as it is
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        open(m);
        const QStringList before = rowTexts();
        change();
        const QStringList changed = rowTexts(), history = actions();
        const int step = current();
        run();
        EXPECT_EQ(rowTexts(), changed);
        EXPECT_EQ(actions(), history);
        EXPECT_EQ(current(), step);
        undo();
        EXPECT_EQ(rowTexts(), before);
        EXPECT_LT(current(), step);
    }
    EXPECT_FALSE(form->BalloonTip);
}

// Rows a run changes while it has the inclusions expanded: an edit of the
// user's keeps the history as expanding and folding rewrote it, and the user
// is told of the steps that went; an object's new handle written into the rows
// behind the history leaves it as it was.
TEST_F(InclusionsTest, WhatARunChangesDecidesWhetherTheHistoryComesBack) {
    const QString a = macro("a.mcr", {{"Commentaire", "a1"}, {"Commentaire", "a2"}});
    static bool userEdits;
    const HandlerSwap pause(runner(), int(Command::Pause), [](CommandCall& c) {
        if (!userEdits) {
            c.list->ReplaceHandle(7, 8);
            return Done();
        }
        RowEditing().previousParams = Form1->ListView1->params(0);
        RowEditing().modifying = true;
        Form1->ListView1->setParams(0, "autre;");
        Form1->SaveBeforeChange(0);
        RowEditing().modifying = false;
        return Done();
    });
    for (bool edits : {false, true}) {
        SCOPED_TRACE(edits);
        userEdits = edits;
        setRows({{"Commentaire", "7;"}, {"Pause", "1;"}});
        form->ResetHistory(UndoStep::NewMacro);
        addAt(2, "Inclusion", a);
        const QStringList history = actions();
        run();
        const QString first = edits ? "Commentaire|autre;" : "Commentaire|8;";
        EXPECT_EQ(rowTexts(), QStringList({first, "Pause|1;", "Inclusion|" + a}));
        if (edits) {
            EXPECT_EQ(actions(), QStringList({"0 Nouvelle macro", "1 Valeur Initiale", "1 Modification"}));
            ASSERT_TRUE(form->BalloonTip);
            EXPECT_EQ(form->BalloonTip->text(), UndoDroppedText(1));
            undo();
            EXPECT_EQ(rowTexts(), QStringList({"Commentaire|7;", "Pause|1;", "Inclusion|" + a}));
        } else {
            EXPECT_EQ(actions(), history);
            EXPECT_FALSE(form->BalloonTip);
            undo();
            EXPECT_EQ(rowTexts(), QStringList({first, "Pause|1;"}));
        }
    }
}

}  // namespace
