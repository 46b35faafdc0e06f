#pragma once
// A check warning the user chose to ignore for a macro. The macro document
// holds its list; the checker reads and marks them; the macro file keeps the
// ones still met ("IgnoreMsg").
#include <QString>

struct TIgnoreMsg {
    QString Origin;             // caption of the check row when it was ignored
    QString Message;            // the ignored message text
    bool StillPresent = false;  // set again whenever a check meets the message
};
