#pragma once
// The editing of the macro's rows: whether a dialog modifies a row or adds
// one, and whether history rows are recorded.
#include <QString>

struct TRowEditing {
    bool modifying = false;      // a dialog modifies the selected row; false while it adds one
    QString previousParams;      // the parameter string a row had when its modification began
    bool historyEnabled = true;  // history rows are recorded only while this is true
};
TRowEditing& RowEditing();

// Switches history recording off for a scope and gives it back its former value.
class HistoryPause {
public:
    HistoryPause();
    ~HistoryPause();
    HistoryPause(const HistoryPause&) = delete;
    HistoryPause& operator=(const HistoryPause&) = delete;

private:
    bool saved_;
};

// Gives RowEditing().modifying a value for a scope, then its former one.
class EditModeAs {
public:
    explicit EditModeAs(bool on);
    ~EditModeAs();
    EditModeAs(const EditModeAs&) = delete;
    EditModeAs& operator=(const EditModeAs&) = delete;

private:
    bool saved_;
};
