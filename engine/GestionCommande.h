#pragma once
// Command plug-ins: shared libraries that each add one command
// (plugins/OrvanelPlugin.h). The loaded ones, their palette buttons and
// pictures, and what the editor, the checker and the runner ask of them.
// The runner owns the table (TRunner::Plugins); the editor reaches it
// through the runner it was given.
#include "core/Services.h"
#include "engine/PluginHost.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>

class QImage;
struct TRunContext;

// The exports of a plug-in library, called in its host program. A fault of
// the plug-in (a crash, no answer in time, an exception) is said in a message
// box, naming it, and the call gives "" or 0; ExecuteOrder gives its fault.
class TPluginFunctions {
public:
    std::shared_ptr<TPluginHost> Host;

    void ReceiveHandleApp(quint64 window) const;
    void ReceiveHandleLibrary(quint32 module) const;
    QString GetInfoName() const;
    QString GetInfoRubrique() const;
    QString GetInfoHint() const;
    QString GetInfoDescription() const;
    // The picture; a null image when there is none, `bad` when it was no picture.
    QImage GetInfoIcon(bool& bad) const;
    void GetInfoFromOrvanel(const QString& key, const QString& text, int value, bool valid) const;
    void GetListOrder(const QString& keyword, const QString& params, bool found) const;
    bool Debug(const QString& params) const;
    QString MsgDebug(const QString& params) const;
    QString NewOrdre() const;
    // The fault of the row, for the run-time error; "" when none.
    QString ExecuteOrder(const QString& params) const;
    void StopOrder() const;
    QString ChangeOrdre(const QString& params) const;

private:
    pluginwire::Message ask(const char* function, std::vector<std::string> texts = {},
                            std::vector<int64_t> numbers = {},
                            TPluginHost::Wait wait = TPluginHost::Wait::Answer) const;
    QString askText(const char* function, std::vector<std::string> texts = {},
                    TPluginHost::Wait wait = TPluginHost::Wait::Answer) const;
};

// One loaded plug-in command. An entry with an empty Name is no plug-in
// (the placeholder 0, a failed load).
struct TDynamiqueOrder {
    QString Name;         // the command keyword of its rows
    QString Rubrique;     // category: the caption of its palette tab
    QString Hint;         // its palette button's hint
    QString Description;  // a text, or the name of a file beside the library
    QString LibraryPath;  // as loaded
    int ImageIndex = -1;  // its picture among the command icons
    quint32 Module = 0;  // its identity in its messages: a number of ours, never 0
    QPointer<QObject> Button;  // its palette button, made by the palette
    TPluginFunctions F;
};

// The plug-ins loaded for one run context, whose run their rows belong to.
class TPlugins : public QObject {
    Q_OBJECT
public:
    explicit TPlugins(const TRunContext& run);

    // Entry 0 is a placeholder; each load appends one entry, failed ones
    // too, so indexes never move while the program runs.
    QVector<TDynamiqueOrder> Orders{1};

    // Loads one library in a host program of its own, found at the path, else
    // beside the program, else in the program's folder "Plugins" (a bare file
    // name never in the current folder), and tells Loaded. The new entry's
    // index; -1 when the library is missing, cannot be loaded, is built for
    // another version or lacks exports (each reason said in a message box).
    int Load(const QString& path);
    // The first plug-in whose Name is that keyword (exact); -1 when none.
    int IndexOf(const QString& keyword) const;
    // That plug-in's library; empty when none.
    QString LibraryOf(const QString& keyword) const;
    // The plug-in of a module handle; 0 when no loaded plug-in has it.
    int IndexOfModule(quint64 module) const;
    // The run-time handler of a plug-in keyword: its ExecuteOrder with the
    // row's parameters, its fault the row's error (nothing for a keyword no
    // plug-in has).
    void RunCommand(const QString& keyword, const QString& params);
    // StopOrder of every plug-in, at the end of a run.
    void StopCommands();
    // What the library's check functions say of a row.
    PluginCheck CheckRow(const QString& keyword, const QString& params) const;
    // The parameters of a new row from the plug-in's NewOrdre, or of a row it
    // edits from ChangeOrdre; none when the plug-in cancelled meanwhile
    // (CancelNewOrder).
    std::optional<QString> NewOrder(int index);
    std::optional<QString> ChangeOrder(int index, const QString& params);
    // A plug-in's query 0, during NewOrdre or ChangeOrdre: their result is dropped.
    void CancelNewOrder() { cancelled_ = true; }
    // Unloads one plug-in: its host ended, its name emptied (the entry stays,
    // indexes never move), its palette button gone; Removed is told.
    void Remove(int index);
    // Ends every host and empties the table (the main window's end).
    void Free();

signals:
    // The palette follows: a plug-in loaded (its index) or removed (its category).
    void Loaded(int index);
    void Removed(const QString& category);

private:
    const TRunContext& run_;
    quint32 lastModule_ = 0;  // module numbers are ours, never 0
    bool cancelled_ = false;  // by the plug-in, during its NewOrdre or ChangeOrdre
};
