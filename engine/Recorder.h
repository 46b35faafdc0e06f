#pragma once
// The sequence recorder's logic: the desktop's events turned into macro rows
// appended to a macro file ("temp.sqc"), the optimiser of a recorded list,
// its preparation for the open macro, and the event procedures of a run.
#include "core/MacroDocument.h"
#include "platform/Platform.h"

#include <QFile>
#include <QSet>

#include <functional>

struct TRunContext;

namespace recorder {

// Whole seconds a pause between two events is recorded as: the milliseconds
// div 1000, plus one when the rest exceeds 600 ms; 0 (nothing recorded)
// under one second.
int PauseSeconds(qint64 ms);
// "hh:mm:ss" of a number of seconds; and back, -1 when the text is no such time.
QString TimeText(int seconds);
int TimeSeconds(const QString& text);

// Merges what a recording splits: a press and its release into a click, two
// pauses into one, points into the path before them, wheel notches, a key
// down and up into one key, Shift around a character, the space bar and the
// keypad digits into typed text, named in the layout of that desktop. Walks
// from the last row back to the second.
void Optimise(platform::Platform& desk, QVector<MacroCommand>& rows);
// The rows as they go into a macro: each pause lengthened by extraSeconds
// (shortened when negative, dropped below one second); with destinationOnly
// each run of mouse paths becomes one "Move Mouse" to its last point.
void AdjustForCopy(QVector<MacroCommand>& rows, int extraSeconds, bool destinationOnly);

// Writes one macro row per event of the desktop into a macro file.
class TSequenceRecorder {
public:
    TSequenceRecorder();
    // Starts writing fileName with the events of that desktop: a new file, or
    // after its rows when append. With trackWindows the foreground window's
    // places and states are recorded too. False, with the reason in *error,
    // when it cannot be written. The name is the program's own: a new file
    // takes the place of a link or of another name's file there, and rows are
    // added only to a file of that one name.
    bool Open(platform::Platform& desk, const QString& fileName, bool append, bool trackWindows, QString* error);
    // Writes the pending mouse path and closes the file. Answers why a row
    // did not reach the file (a full disk), empty when every one did.
    QString Close();
    bool IsOpen() const { return file_.isOpen(); }
    void OnEvent(const platform::DesktopEvent& e);

    // Milliseconds of a steady clock; tests give their own.
    std::function<qint64()> Clock;
    // Told the text to show when a window was tracked.
    std::function<void(const QString&)> OnTrackedWindow;

private:
    void write(const QString& keyword, const QString& params);
    void writePause();
    void flushPath();
    void checkForeground();
    void onMouse(const platform::DesktopEvent& e);
    void onKey(const platform::DesktopEvent& e);

    platform::Platform* desk_ = nullptr;  // the desktop of the recording, since Open
    QFile file_;
    QString writeError_;  // the first write that failed, since Open
    bool trackWindows_ = false;
    qint64 lastEventAt_ = 0;
    platform::POINT last_{-1, -1};   // the cursor where the rows written leave it
    QVector<platform::POINT> path_;  // the mouse path not yet written
    QSet<int> typedKeys_;            // keys down that were recorded as typed text
    platform::HWND lastTracked_ = 0;
};

// Where the events of a run context's desktop go: to the event procedures of
// its run while "[EVENT.ACTIVATE]" is "1", else to the recording under way.
// The runner owns the one of the program (TRunner::Events).
class TEventWatch {
public:
    explicit TEventWatch(TRunContext& run) : run_(run) {}
    // The desktop's events reach no watch that is gone.
    ~TEventWatch();
    TEventWatch(const TEventWatch&) = delete;
    TEventWatch& operator=(const TEventWatch&) = delete;
    TSequenceRecorder* Recording = nullptr;  // the recorder window's
    bool Procedures = false;                 // "[EVENT.ACTIVATE]" is "1"
    // Watches the desktop's events exactly while the procedures or an open
    // recording want them; false when the desktop refused.
    bool Update();
    // "[EVENT.ACTIVATE]": "1" runs the event procedures from then on; a
    // desktop that refuses is said.
    void SwitchProcedures(bool on);

private:
    // A button pressed or released, or a key released, sets "[EVENT.BUTTON]"
    // or "[EVENT.KEY]" and runs the macro's procedure "[EVENT.MOUSEDOWN]",
    // "[EVENT.MOUSEUP]" or "[EVENT.KEYPRESS]".
    void onEventForProcedures(const platform::DesktopEvent& e);
    // Runs the rows of the main list's procedure of that name, when it exists
    // and a macro is running.
    void runProcedure(const QString& name);

    TRunContext& run_;
};

}  // namespace recorder
