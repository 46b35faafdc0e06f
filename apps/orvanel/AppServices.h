#pragma once
// What the program body answers for the editor core: the run goes to the
// engine's runner, system variables to the engine's table, plug-ins and
// hotkeys to the engine, row edits to the command dialogs. Installed at
// start-up; tests derive their own from it.
#include "engine/EngineServices.h"
#include "ui/WindowServices.h"

#include <QPointer>

class QWidget;
class TRunner;

class AppServices : public TWindowServices {
public:
    // The runner the program body made: the run these services answer for
    // (none before: the core's idle run).
    void UseRunner(TRunner& runner);

    // A box of an unattended run goes to the standard error and takes its
    // default answer; the run's own boxes are shown as well.
    int AskMessage(const MessageRequest& request) override;
    TRunControl& Run() override;
    bool ExamineHolds(const QString& params) override;
    void ShowRecorder() override;
    bool TestScriptExpression(const TMacroDocument* list, int row) override;
    void BuildSystemVariables() override;
    bool IsSysVar(const QString& name) override;
    bool SysVarWritable(const QString& name) override;
    QString ReadSysVar(const QString& name) override;
    void WriteSysVar(const QString& name, const QString& value) override;
    bool EditRow(const QString& keyword) override;
    void OpenAddDialog(const QString& keyword) override;
    void ClearImageRefs() override;

    void LoadPlugin(const QString& path) override;
    void AddPluginNodes() override;
    void UnloadPlugins() override;
    bool PluginKnown(const QString& keyword) override;
    PluginCheck CheckPluginRow(const QString& keyword, const QString& params) override;
    int PluginIcon(const QString& keyword) override;
    QString PluginLibrary(const QString& keyword) override;
    bool EditPluginRow(int row) override;
    void RegisterStartupHotKeys() override;
    // A hotkey a program not ours holds is said once, and marked in the
    // options dialog.
    void AddGlobalHotKey(const QString& shortcut) override;
    void RemoveGlobalHotKey(const QString& shortcut) override;

    void LoadLanguageFile(const QString& name) override;
    void ImportOtherLangText(const QString& fileName, TListView* list) override;
    int SendMail(const QStringList& lines) override;

private:
    QPointer<TRunner> runner_;
};

// The options dialog marks the pause and stop shortcuts another program held
// when they were last added (done to the dialog once made).
void ShowTakenHotKeys(QWidget& window);

// What the program body answers for the engine: the main window, the
// check errors, progress and question windows and the window list of the dialogs.
class AppEngineServices : public EngineServices {
public:
    QString MacroPath() override;
    QString MacroAlias() override;
    bool EditorShown() override;
    quint64 MainWindow() override;
    void OpenMacro(const QString& path) override;
    void SaveMacro() override;
    void RestoreMainWindow(int windowState) override;
    bool TriggerTool(int n) override;
    quint64 ActiveWindow() override;
    void ShowCheckErrors() override;
    void ShowProgress(bool shown, const QString& status, const QString& hint, int percent) override;
    void AskQuestion(const QString& title, const QString& message, const QString& answer, bool masked) override;
    bool QuestionAnswered() override;
    QString QuestionAnswer() override;
    bool CloseQuestion() override;
    void ShowObjectChoice(const QVector<quint64>& windows) override;
    bool ObjectChoiceDone() override;
    quint64 ChosenObject() override;
    void CloseObjectChoice() override;
};
