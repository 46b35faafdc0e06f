#include "core/UndoRebase.h"

#include <algorithm>

// A step's lines are those of the rows before it (a deletion, a move) or after
// it (an addition, a modification); walking the history, the row or the place
// followed is known in both.

namespace {
bool linesAfterIt(const UndoStep& s) {
    return s.type == UndoStep::Add || s.type == UndoStep::Modify || s.type == UndoStep::Initial;
}

// The step's lines from `from` on (from `fromBefore` in the rows before it,
// `fromAfter` in those after it) move by delta; false when none does.
bool shift(UndoStep& s, int fromBefore, int fromAfter, int delta) {
    if (s.line == 0 || s.line < (linesAfterIt(s) ? fromAfter : fromBefore)) return false;
    s.line += delta;
    if (s.type == UndoStep::Up) s.params = QString::number(s.line - 1);
    if (s.type == UndoStep::Down) s.params = QString::number(s.line + 1);
    return true;
}

// The step adds, deletes, changes or moves the row at `before` before it, `after` after it.
bool touches(const UndoStep& s, int before, int after) {
    switch (s.type) {
    case UndoStep::Add: return before == 0;
    case UndoStep::Delete: return after == 0;
    case UndoStep::Modify:
    case UndoStep::Initial: return s.line == after;
    case UndoStep::Up:
    case UndoStep::Down: return before != after;
    default: return false;
    }
}

// The step moves one of the two rows on either side of the place before line `place`
// to the other side.
bool splits(const UndoStep& s, int place) {
    return (s.type == UndoStep::Up && place == s.line) || (s.type == UndoStep::Down && place == s.line + 1);
}

// The place before line `place` after the step, before it: it follows the row
// after it, which a move does not take across (see splits); a row added there
// came after it.
int placeBefore(const UndoStep& s, int place) {
    if (s.type == UndoStep::Up || s.type == UndoStep::Down) return place;
    const int row = s.lineBefore(place);
    return row == 0 ? place : row;
}

// The same place before the step, after it; the row after it deleted, the next one follows.
int placeAfter(const UndoStep& s, int place) {
    if (s.type == UndoStep::Up || s.type == UndoStep::Down) return place;
    const int row = s.lineAfter(place);
    return row == 0 ? place : row;
}
}  // namespace

UndoRebase::UndoRebase(TMacroDocument& doc)
    : doc_(doc), steps_(doc.undoSteps()), gone_(steps_.size(), false), position_(doc.undoPosition()) {}

// Groups left empty go too.
UndoRebase::~UndoRebase() {
    for (qsizetype k = 1; dropped_ > 0 && k + 1 < steps_.size();) {
        if (steps_[k].type == UndoStep::GroupBegin && steps_[k + 1].type == UndoStep::GroupEnd) {
            drop(int(k));
            drop(int(k) + 1);
            compact();
            k = qMax<qsizetype>(1, k - 1);
        } else {
            ++k;
        }
    }
    if (changed_) doc_.rewriteUndo(steps_, position_, dropped_);
}

// Followed back, a row turns into a place at the step that added it; followed
// forward, at the step that deletes it. Beyond a step no rewriting keeps true,
// the history goes.
void UndoRebase::follow(int state, int line, bool isRow, int count) {
    for (const bool back : {true, false}) {
        bool row = isRow;
        for (int k = back ? state : state + 1, at = line; k >= 1 && k < steps_.size() && (row || count > 0);
             k += back ? -1 : 1) {
            UndoStep& s = steps_[k];
            const int next = row ? (back ? s.lineBefore(at) : s.lineAfter(at))
                                 : (back ? placeBefore(s, at) : placeAfter(s, at));
            const int before = back ? next : at, after = back ? at : next;
            const bool move = s.type == UndoStep::Up || s.type == UndoStep::Down;
            const bool touched = row && touches(s, before, after);
            if (touched ? move && count > 1 : !row && splits(s, at)) {
                for (int j = back ? 1 : k; j <= (back ? k : int(steps_.size()) - 1); ++j) drop(j);
                break;
            }
            if (touched) {
                if (!move || count == 0) drop(k);
                row = next > 0;
                at = row ? next : at;
                continue;
            }
            changed_ |= row ? shift(s, before + 1, after + 1, count - 1) : shift(s, before, after, count);
            at = next;
        }
    }
    compact();
}

void UndoRebase::inclusionGone(int entry) {
    for (;;) {
        const auto it =
            std::find_if(steps_.cbegin(), steps_.cend(), [entry](const UndoStep& s) { return s.inclusion == entry; });
        if (it == steps_.cend()) return;
        const int k = int(it - steps_.cbegin());
        // The step is about that row: it goes.
        follow(it->type == UndoStep::Add ? k : k - 1, it->line, true, 0);
    }
}

void UndoRebase::compact() {
    for (qsizetype k = steps_.size() - 1; k >= 1; --k) {
        if (!gone_[k]) continue;
        if (!steps_[k].isGroupMarker()) ++dropped_;
        steps_.removeAt(k);
        gone_.removeAt(k);
        if (k <= position_) --position_;
        changed_ = true;
    }
}
