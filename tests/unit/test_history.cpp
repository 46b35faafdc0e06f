/*
 * Tests the undo history of the macro editor. Each edit made through the fixture's helpers, or
 * through the delete and move menu clicks, appends rows to the history list ListView4. The undo,
 * redo, jump and group-step controls then replay the row list ListView1 to the state stored for a
 * history row. The position is read from Macro->undoPosition(), and actions are compared by their
 * French labels. The last test drives the document's step store with no window and checks that a
 * THistoryList built on it later shows its steps.
 */
#include "test_history_fixture.h"

#include <QTabWidget>
#include <QToolButton>
#include <map>

namespace {

using namespace HistoryAction;

// Starts every test from five "Type" rows, r1; to r5;, on top of the fixture's fresh "Nouvelle
// macro" history.
class HistoryTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        setRows({{"Type", "r1;"}, {"Type", "r2;"}, {"Type", "r3;"}, {"Type", "r4;"}, {"Type", "r5;"}});
        // Taken after setRows, so it is the list that history row 0 gives back.
        original = rowTexts();
    }
    QStringList original;
};

TEST_F(HistoryTest, FirstModificationOfALineRecordsItsInitialValueOnce) {
    modify(2, "a;");
    modify(2, "b;");
    EXPECT_EQ(actions(), QStringList({"0 Nouvelle macro", "3 Valeur Initiale", "3 Modification", "3 Modification"}));
    // History row 1 keeps the value from before the first change, "r3;". The second change adds no
    // second Initial row.
    EXPECT_EQ(form->ListView4->params(1), "r3;");
    // Each undo steps back one history row: first to the first Modification ("a;"), then to the
    // Initial row, which holds the original list.
    form->SpeedButton25Click();
    EXPECT_EQ(form->ListView1->params(2), "a;");
    form->SpeedButton25Click();
    EXPECT_EQ(rowTexts(), original);
    EXPECT_EQ(currentAction(), Initial);
}

// addAt(0) pushes the row changed at index 2 down to index 3. The history must follow that row, so
// the later change at index 3 is not a first change.
TEST_F(HistoryTest, UndoFollowsARowMovedByAnAdditionAbove) {
    modify(2, "r3a;");
    const QStringList afterFirst = rowTexts();
    addAt(0, "Pause", "1;");
    modify(3, "r3b;");  // the same row, now line 4: not its first change
    // mid(3) skips "Nouvelle macro", the Initial row and the first Modification.
    EXPECT_EQ(actions().mid(3), QStringList({"1 Ajout", "4 Modification"}));
    form->SpeedButton25Click();
    // The two undos take back the second modification and then the addition, leaving the first
    // modification in place.
    form->SpeedButton25Click();
    EXPECT_EQ(rowTexts(), afterFirst);
    // Redo gives back both.
    form->SpeedButton23Click();
    form->SpeedButton23Click();
    EXPECT_EQ(form->ListView1->params(3), "r3b;");
    EXPECT_EQ(form->ListView1->keyword(0), "Pause");
}

TEST_F(HistoryTest, AnotherRowNowAtTheSameLineIsItsOwnFirstChange) {
    modify(2, "r3a;");
    addAt(0, "Pause", "1;");
    modify(2, "r2a;");  // line 3 now holds the old second row
    // History so far: 0 NewMacro, 1 Initial, 2 Modification, 3 Ajout, 4 this Initial, 5
    // Modification.
    EXPECT_EQ(form->ListView4->action(4), Initial);
    EXPECT_EQ(form->ListView4->params(4), "r2;");
    form->SpeedButton25Click();
    // One undo restores r2; at index 2, while the earlier change to the row below (r3a;) stays.
    EXPECT_EQ(form->ListView1->params(2), "r2;");
    EXPECT_EQ(form->ListView1->params(3), "r3a;");
}

// Every history row, reached by steps or by a click, gives back the list as it
// stood at that row, whatever was added, deleted or moved above the changed rows.
TEST_F(HistoryTest, EveryRowReplaysToItsState) {
    // Maps each history row index to the list expected there; row 0 is the untouched list.
    std::map<int, QStringList> state{{0, original}};
    // Records the expected state for every history row a change appends. Initial and GroupBegin
    // rows stand for the moment before the change, so they get the list from before it; all others
    // get the list after.
    auto act = [&](const std::function<void()>& change) {
        const int first = form->ListView4->count();
        const QStringList before = rowTexts();
        change();
        for (int r = first; r < form->ListView4->count(); ++r) {
            const QString a = form->ListView4->action(r);
            state[r] = a == Initial || a == GroupBegin ? before : rowTexts();
        }
    };
    act([&] { modify(2, "r3a;"); });
    act([&] { addAt(0, "Pause", "1;"); });
    act([&] { modify(3, "r3b;"); });
    act([&] { modify(2, "r2a;"); });
    // Deletes the row at index 1 through the menu, with only that row selected.
    act([&] { select({1}); form->Supprimer1Click(); });
    act([&] { modify(2, "r3c;"); });
    act([&] { select({2}); form->Monterdunniveau1Click(); });
    act([&] { modify(1, "r3d;"); });
    act([&] { select({0}); form->Descendredunniveau1Click(); });
    act([&] { modify(1, "p;"); });
    act([&] { modify(0, "r2b;"); });
    const int last = form->ListView4->count() - 1;
    // Every history row got an entry, so the map size equals the row count.
    ASSERT_EQ(int(state.size()), last + 1);
    EXPECT_EQ(current(), last);

    // Undo one history row at a time from the end down to row 0, checking the position and the
    // list at each stop.
    for (int r = last - 1; r >= 0; --r) {
        form->SpeedButton25Click();
        ASSERT_EQ(current(), r);
        EXPECT_EQ(rowTexts(), state[r]) << "undo to history row " << r;
    }
    // Redo back up row by row. Each row must replay to the same state it had on the way down.
    for (int r = 1; r <= last; ++r) {
        form->SpeedButton23Click();
        ASSERT_EQ(current(), r);
        EXPECT_EQ(rowTexts(), state[r]) << "redo to history row " << r;
    }
    // Jumps by click in mixed order, forward and backward, including the first and the last row.
    for (int r : {3, 12, 0, 7, last, 5, 1, 9}) {
        jumpTo(r);
        EXPECT_EQ(rowTexts(), state[r]) << "jump to history row " << r;
    }
    EXPECT_EQ(form->ListView4->count(), last + 1);  // replays record nothing
}

TEST_F(HistoryTest, ANewEditAfterUndoCutsTheRedoTail) {
    modify(0, "a;");
    modify(1, "b;");
    modify(2, "c;");
    form->SpeedButton25Click();
    form->SpeedButton25Click();
    EXPECT_TRUE(form->SpeedButton23->isEnabled());
    modify(4, "e;");
    EXPECT_EQ(actions(), QStringList({"0 Nouvelle macro", "1 Valeur Initiale", "1 Modification", "2 Valeur Initiale",
                                      "2 Modification", "5 Valeur Initiale", "5 Modification"}));
    EXPECT_FALSE(form->SpeedButton23->isEnabled());
    EXPECT_FALSE(form->Refaire1->isEnabled());
    form->SpeedButton23Click();
    // With no tail left, redo does nothing and the position stays on the new last row.
    EXPECT_EQ(current(), 6);
}

// On a fresh history only row 0 exists, so undo (25), group back (26), redo (23) and group forward
// (27) all start disabled.
TEST_F(HistoryTest, ButtonsFollowThePosition) {
    EXPECT_FALSE(form->SpeedButton25->isEnabled());
    EXPECT_FALSE(form->SpeedButton26->isEnabled());
    EXPECT_FALSE(form->SpeedButton23->isEnabled());
    EXPECT_FALSE(form->SpeedButton27->isEnabled());
    EXPECT_EQ(form->SpeedButton26->toolTip(), "Action groupée");
    modify(0, "a;");
    EXPECT_TRUE(form->SpeedButton25->isEnabled());
    EXPECT_TRUE(form->Dfaire1->isEnabled());
    EXPECT_FALSE(form->SpeedButton27->isEnabled());
    // At row 0 nothing lies above, so undo is disabled, and redo and group forward are enabled.
    jumpTo(0);  // the first row undoes everything
    EXPECT_EQ(rowTexts(), original);
    EXPECT_FALSE(form->SpeedButton25->isEnabled());
    EXPECT_TRUE(form->SpeedButton23->isEnabled());
    EXPECT_TRUE(form->SpeedButton27->isEnabled());
    form->SpeedButton25Click();  // nothing above the first row
    EXPECT_EQ(current(), 0);
}

// Rows: 0 NewMacro, 1-6 the first group (GroupBegin, two Initial/Modification pairs, GroupEnd),
// 7-12 the second group. The lambda writes the markers with AddHistory around the changes.
TEST_F(HistoryTest, GroupStepsStopAtTheMarkers) {
    auto group = [&](std::initializer_list<int> rows) {
        form->AddHistory(0, UndoStep::GroupBegin, {}, {});
        for (int r : rows) modify(r, "g;");
        form->AddHistory(0, UndoStep::GroupEnd, {}, {});
    };
    group({0, 1});
    const QStringList afterFirst = rowTexts();
    group({2, 3});
    // last is 12.
    const int last = form->ListView4->count() - 1;
    form->SpeedButton26Click();  // back over the second group: lands on its "Début" marker...
    EXPECT_EQ(rowTexts(), afterFirst);
    EXPECT_EQ(currentAction(), GroupEnd);  // ...or on the "Fin" right before it
    // From row 6, the next step back jumps over the whole first group to its GroupBegin at row 1,
    // whose state is the original list.
    form->SpeedButton26Click();
    EXPECT_EQ(currentAction(), GroupBegin);
    EXPECT_EQ(rowTexts(), original);
    form->SpeedButton26Click();
    EXPECT_EQ(current(), 0);
    // Stepping forward lands first on a GroupBegin (row 1), then on row 7: past the first group's
    // end to the next GroupBegin.
    form->SpeedButton27Click();
    EXPECT_EQ(current(), 1);  // the first "Début"
    form->SpeedButton27Click();
    EXPECT_EQ(rowTexts(), afterFirst);
    EXPECT_EQ(form->ListView4->action(current() - 1), GroupEnd);
    EXPECT_EQ(currentAction(), GroupBegin);
    // The last step goes past the second group to its final row.
    form->SpeedButton27Click();
    EXPECT_EQ(current(), last);
}

// "Défaire" and "Refaire" take a group of actions as one step, nested groups included.
TEST_F(HistoryTest, UndoAndRedoTakeAGroupAsOneStep) {
    addAt(5, "Pause", "1;");
    const QStringList beforeGroup = rowTexts();
    form->AddHistory(0, UndoStep::GroupBegin, {}, {});
    modify(0, "g;");
    form->AddHistory(0, UndoStep::GroupBegin, {}, {});
    modify(1, "g;");
    form->AddHistory(0, UndoStep::GroupEnd, {}, {});
    modify(2, "g;");
    form->AddHistory(0, UndoStep::GroupEnd, {}, {});
    const QStringList afterGroup = rowTexts();
    addAt(0, "Pause", "2;");
    const QStringList last = rowTexts();

    // The first undo takes back only the last addition. The next takes back the outer group with
    // the inner one inside it as a single step.
    form->Dfaire1Click();
    EXPECT_EQ(rowTexts(), afterGroup);
    form->Dfaire1Click();
    EXPECT_EQ(rowTexts(), beforeGroup);
    form->Dfaire1Click();
    EXPECT_EQ(rowTexts(), original);
    form->Refaire1Click();
    EXPECT_EQ(rowTexts(), beforeGroup);
    form->Refaire1Click();
    EXPECT_EQ(rowTexts(), afterGroup);
    // Redoing the group stops on its closing GroupEnd marker rather than inside the group.
    EXPECT_EQ(currentAction(), GroupEnd);
    form->Refaire1Click();
    EXPECT_EQ(rowTexts(), last);
}

TEST_F(HistoryTest, NothingIsRecordedWhileDisabled) {
    // While recording is off, neither a modify nor a direct AddHistory call appends a row.
    RowEditing().historyEnabled = false;
    modify(0, "x;");
    form->AddHistory(1, UndoStep::Delete, "Type", "x;");
    RowEditing().historyEnabled = true;
    // Only the fixture's "Nouvelle macro" row remains.
    EXPECT_EQ(form->ListView4->count(), 1);
}

TEST_F(HistoryTest, ResetStartsWithOneCurrentRow) {
    modify(0, "x;");
    // A reset drops all earlier rows. The single new row carries the given path as its parameters,
    // and the position is on it.
    form->ResetHistory(UndoStep::Open, "/tmp/a.mcr");
    EXPECT_EQ(actions(), QStringList({"0 Ouvrir"}));
    EXPECT_EQ(form->ListView4->params(0), "/tmp/a.mcr");
    EXPECT_EQ(current(), 0);
    EXPECT_FALSE(form->ListView4->topLevelItem(0)->icon(0).isNull());
}

TEST_F(HistoryTest, TheTabCanBeClosedAndShownAgain) {
    const int tab = form->PageControl1->indexOf(form->TabSheet5);
    EXPECT_EQ(form->PageControl1->tabText(tab), "Modifications");
    // SpeedButton24 hides the "Modifications" tab; Modificattion1Click shows it again and makes it
    // the current tab.
    form->SpeedButton24Click();
    EXPECT_FALSE(form->PageControl1->isTabVisible(tab));
    form->Modificattion1Click();
    EXPECT_TRUE(form->PageControl1->isTabVisible(tab));
    EXPECT_EQ(form->PageControl1->currentIndex(), tab);
}

// The steps are the document's, no window needed: a new step drops those
// after the position, and a view made later shows them all.
TEST(UndoSteps, ANewStepDropsTheStepsAfterThePosition) {
    // Trace: reset gives step 0, and the two adds give steps 1 and 2 with position 2. Moving the
    // position back to 1 and recording a Delete drops step 2, leaving 3 steps with the Delete at
    // index 2.
    TMacroDocument doc;
    doc.resetUndo({UndoStep::NewMacro});
    doc.recordUndo({UndoStep::Add, 1, "Type", "a;"});
    doc.recordUndo({UndoStep::Add, 2, "Type", "b;"});
    doc.setUndoPosition(1);
    doc.recordUndo({UndoStep::Delete, 1, "Type", "a;"});
    ASSERT_EQ(doc.undoCount(), 3);
    EXPECT_EQ(doc.undoStep(2).type, UndoStep::Delete);
    EXPECT_EQ(doc.undoPosition(), 2);
    // The view is built after those steps, yet it must show the reset and record made later: 2
    // rows, with the Open path as row 0's parameters.
    THistoryList view(doc);
    doc.resetUndo({UndoStep::Open, 0, {}, "/m/a.mcr"});
    doc.recordUndo({UndoStep::GroupBegin});
    ASSERT_EQ(view.count(), 2);
    EXPECT_EQ(view.action(1), GroupBegin);
    EXPECT_EQ(view.params(0), "/m/a.mcr");
}

}  // namespace
