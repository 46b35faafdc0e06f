#pragma once
// The undo history kept true when rows come and go without it (included
// macros expanded or folded back).
#include "core/MacroDocument.h"

// Rewrites a document's steps, for the scope, as if the rows changed behind
// them had always had their new shape: a row that became others was them in
// every state it was in, a row gone never was, rows come always were. The
// steps about the row that became others go (and a move of it, when it became
// more than one row, with the steps beyond); so does a move across the place
// where rows came, with the steps beyond. On leaving the scope the document
// gets the steps back, and says how many went (TMacroDocument::undoDropped).
class UndoRebase {
public:
    explicit UndoRebase(TMacroDocument& doc);
    ~UndoRebase();
    UndoRebase(const UndoRebase&) = delete;
    UndoRebase& operator=(const UndoRebase&) = delete;

    // The row at `row` (from 0, in the rows as they stand) becomes `count` rows.
    void rowReplaced(int row, int count) { follow(position_, row + 1, true, count); }
    void rowGone(int row) { rowReplaced(row, 0); }
    // `count` rows come before the row at `row`.
    void rowsCame(int row, int count) { follow(position_, row + 1, false, count); }
    // The rows of that inclusion the steps add or delete go, with every step about them.
    void inclusionGone(int entry);

private:
    // From the state after step `state`, back to the first step and forward
    // to the last, follows the row at `line` (isRow) or the place before it,
    // which stands for `count` rows.
    void follow(int state, int line, bool isRow, int count);
    void drop(int step) { gone_[step] = true; }
    // The steps marked go.
    void compact();

    TMacroDocument& doc_;
    QVector<UndoStep> steps_;
    QVector<bool> gone_;
    int position_;
    int dropped_ = 0;
    bool changed_ = false;
};
