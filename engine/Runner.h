#pragma once
// The runner: the run loop and the user's run controls (run, step, pause,
// breakpoints, Stop, Esc), the dispatcher, run-time errors and the execution
// report. It owns the run context (state, variables, report) and what works
// on it: the plug-ins, the system variables, the watch of the desktop's
// events and the program's hotkeys. The program body makes the one runner
// and hands it to those that work with it: the main window, which follows it
// through their signals (and gives it to the dialogs through its host,
// ui/EditorHost.h), and the services, whose Run() it answers.
#include "core/Inclusions.h"
#include "core/RunControl.h"
#include "core/RunReport.h"
#include "core/Variables.h"
#include "engine/GestionCommande.h"
#include "engine/Handlers.h"
#include "engine/HotKeyManager.h"
#include "engine/Recorder.h"
#include "engine/SysVars.h"

#include <QObject>
#include <optional>

class TCheckReport;

class TRunner : public QObject, public TRunControl {
    Q_OBJECT
public:
    // Runs main, checked into checks, on that desktop with those settings.
    TRunner(TMacroDocument& main, TCheckReport& checks, platform::Platform& desktop, TSettings& settings,
            QObject* parent = nullptr);

    TRunContext& Context() { return ctx_; }
    // A desktop installed in place of the first (tests that switch the keyboard layout).
    void UseDesktop(platform::Platform& desktop) { ctx_.DesktopInUse = &desktop; }
    TRunState& State() override { return state_; }
    TVariables& Vars() override { return vars_; }
    TRunReport& Report() override { return report_; }
    TPlugins& Plugins() { return plugins_; }
    TSystemVariables& SystemVariables() { return sysVars_; }
    // Where the desktop's events go: the run's event procedures or the recording.
    recorder::TEventWatch& Events() { return events_; }
    // The program's hotkeys, on the desktop of the run context: its pause and
    // stop keys hold and stop this runner's run.
    THotKeyManager& HotKeys() { return hotKeys_; }

    void Execute(bool resumeContext, int startIndex) override;
    void Execute1Click() override;
    void Paspas1Click() override;
    void Stop1Click() override;
    void Reprendrelexcution1Click() override;
    void SpeedButton29Click() override;
    void FormKeyUp(int key) override;
    void WaitWithMessages(unsigned milliseconds) override;
    void FnctPause(const QString& params) override;
    // engine/Dispatcher.cpp: the row's handler, its error handled here.
    void Execute_commande(TMacroDocument* list, int& index, TActiveOrder& activeOrder) override;
    // Run-time errors and the report (engine/RunReport.cpp). Inside a row's
    // handler the error is the row's, answered when the handler returns.
    void RaiseExecError(const QString& message, int code) override;
    void AddToRapport(const QString& command, const QString& params) override;
    double StrToNumber(const QString& text) override;
    void ExpandParamValues(const TMacroDocument* list, int row, QVector<ParamValue>& pairs) override;

    // Execution contexts (engine/ContextOfExecute.cpp).
    QStringList SavedContexts() override;
    QString ProposedContextName() override;
    void SaveContext(const QString& path) override;
    void ResumeContext(const QString& path) override;

    // The end of a run: the report files written when "Créer un rapport" is
    // on; one that cannot be written is said and fails the run.
    void EndReport();

    // The handler of each command; tests may swap one for their lifetime.
    CommandTable handlers = kCommandHandlers;

private:
    void setState(int state);
    // Reports a row's error and says what follows: true to run the row again.
    bool answerError(const CommandResult& error);
    void endRun();

    TRunState state_;
    TVariables vars_;
    TRunReport report_;
    TRunContext ctx_;
    TPlugins plugins_{ctx_};
    recorder::TEventWatch events_{ctx_};
    TSystemVariables sysVars_{ctx_, events_};
    THotKeyManager hotKeys_{ctx_};
    QString contextToResume_;  // the context a run started by ResumeContext takes up
    std::optional<RunInclusions> inclusions_;  // from the start of a run to its stop
    bool runLoopActive_ = false;
    int handlerDepth_ = 0;
};

// The error that ends a run left with no row to go on at.
inline const QString kDerailed = QStringLiteral("Processus d'exécution dérouté.");
