/*
 * One process-wide TRowEditing. Each guard saves a flag in its constructor and restores it in its
 * destructor, so nested guards unwind in order.
 */
#include "core/RowEditing.h"

TRowEditing& RowEditing() {
    static TRowEditing editing;
    return editing;
}

HistoryPause::HistoryPause() : saved_(RowEditing().historyEnabled) { RowEditing().historyEnabled = false; }
HistoryPause::~HistoryPause() { RowEditing().historyEnabled = saved_; }
EditModeAs::EditModeAs(bool on) : saved_(RowEditing().modifying) { RowEditing().modifying = on; }
EditModeAs::~EditModeAs() { RowEditing().modifying = saved_; }
