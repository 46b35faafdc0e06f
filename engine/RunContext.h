#pragma once
// What a run works with, handed to every handler with its row: the macro
// being run, the run state, the variables, the report, the check report, the
// runner's controls, the plug-ins, the reference pictures of "Trouve image",
// the desktop and the settings. The runner owns it; nothing here reaches a
// window.
#include "core/MacroDocument.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "engine/ListFile.h"
#include "platform/Platform.h"

#include <QImage>
#include <QVector>

#include <functional>

class TCheckReport;
class TPlugins;
class TRunControl;
class TRunReport;
class TVariables;

// The reference pictures read by "Trouve image" during one run, by the file
// name as the row gives it: a file changed on disk meanwhile is not read again.
class TImageCache {
public:
    struct Entry {
        QString FileName;
        QImage Picture;  // 32 bits per pixel
    };
    const QImage* Find(const QString& fileName) const;
    const QImage& Add(const QString& fileName, const QImage& picture);
    void Clear() { entries_.clear(); }
    int Count() const { return int(entries_.size()); }

private:
    QVector<Entry> entries_;
};

// How a row went: done, or a run-time error with its text and its code (0:
// the reaction "[ERROR.ADAPTATOR]" gives; 1: the run stops whatever it says;
// 2 and 3: retry or go on, asked). What follows an error is the runner's
// choice, made in one place.
struct CommandResult {
    QString error;
    int code = 0;
    bool failed() const { return !error.isEmpty(); }
};
inline CommandResult Done() { return {}; }
inline CommandResult RunError(const QString& message, int code = 0) { return {message, code}; }

struct TRunContext {
    TMacroDocument& Main;   // the macro of the main window, run row by row
    TRunState& State;
    TVariables& Vars;
    TRunReport& Report;
    TCheckReport& Checks;   // where the checks of the run go
    // The runner: Stop, the dispatcher of the rows a handler runs itself (a
    // sub-macro's, an event procedure's) and the run-time errors.
    TRunControl& Control;
    TPlugins& Plugins;  // the command plug-ins, whose rows the run runs
    TImageCache Images;
    // An error raised for the row being run from outside its handler (a
    // plug-in's message): the handler answers it when it returns.
    CommandResult PendingError;
    // The text files "Lire" keeps open between its rows; closed at the run's end.
    TListFiles OpenFiles;
    // The desktop the run works on and the settings it follows, given by the
    // runner's owner: the one store, not a copy, so a change made during the
    // run (a sub-macro's own settings, "[DELAY]") holds for the rows after.
    platform::Platform* DesktopInUse;
    TSettings& Store;

    platform::Platform& Desktop() const { return *DesktopInUse; }
    TSettings& Settings() const { return Store; }
    // The separator of the parameter strings the run reads and builds.
    QChar Separator() const;
    bool Running() const { return State.MacroRunning; }
    // The list being run (a sub-macro's while one runs) and its row.
    TMacroDocument& ListBeingRun() const { return State.SubMacroList ? *State.SubMacroList : Main; }
    int RowBeingRun() const { return State.SubMacroList ? State.SubMacroRow : State.CurrentOrderIndex; }
    // The run goes on after that row (from 0) of the list being run, a
    // sub-macro's while one runs: it becomes the row being run, from which
    // the step after the row running now (a plug-in's) starts.
    void GoOnAfter(int row);
    // Waits, pumping events, until the time is up or the run stops.
    void Wait(unsigned milliseconds) const;
    // What a wait outside the event loop asks between its slices: it pumps the
    // events (the stop key, Esc and the termination signals are heard there)
    // and answers whether to go on: no once the run going on when it was made
    // has stopped, or the program is asked to end.
    std::function<bool()> KeepWaiting() const;
    // The wait of a "Pause" row's parameters ("500;MilliSec;", "00:01:30;").
    void Pause(const QString& params);
    // A pause of that many milliseconds; three seconds and more count down in
    // the program's name.
    void PauseMs(qint64 milliseconds);
};

// How long a pause lasts, in milliseconds: an amount in "Min", "Sec" or
// "MilliSec", or with no unit a time "hh:mm:ss"; 0 for what is none of these.
qint64 PauseDuration(const QString& amount, const QString& unit);
