/*
 * Connects the core's service calls to the runner and to the application's windows. Runner-based
 * calls go through the pointer stored by UseRunner. Until it is set, they do nothing or return
 * false, -1, an empty value, or the base class's result. Window-based calls mostly check made()
 * before touching a window, and fall back to an empty or base value otherwise. A set of shortcuts
 * that could not be registered is shared by AddGlobalHotKey and ShowTakenHotKeys, which marks them
 * in the options window.
 */
#include "apps/orvanel/AppServices.h"

#include "core/MacroDocument.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "editors/Palette.h"
#include "editors/PluginPalette.h"
#include "editors/Unit10.h"
#include "editors/Unit17.h"
#include "editors/Unit28.h"
#include "editors/Unit5.h"
#include "engine/Handlers.h"
#include "engine/Runner.h"
#include "engine/ScriptControl.h"
#include "tools/ModuleSup.h"
#include "tools/OtherLang.h"
#include "tools/Unit19.h"
#include "ui/CommandTree.h"
#include "ui/Erreurcompil.h"
#include "ui/FileDialog.h"
#include "ui/Unit1.h"
#include "ui/Unit29.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSet>
#include <QTreeWidget>

// When attended, the window dialog is used as is. When a run waits on the box, it is reported and
// still shown. Otherwise the default answer is reported and returned without showing anything.
int AppServices::AskMessage(const MessageRequest& request) {
    if (!Unattended()) return TWindowServices::AskMessage(request);
    if (request.runWait) {  // the macro's own box, or the pause key's: someone is there
        ReportUnattended(request.text);
        return TWindowServices::AskMessage(request);
    }
    const int answer = DefaultAnswer(request);
    // Any button besides OK makes it a question, so the report names the answer chosen. An OK-only
    // box reports just its text.
    const bool question = request.buttons & ~mbOK;
    ReportUnattended(question ? request.text + QStringLiteral(" [réponse : %1]").arg(AnswerName(answer)) : request.text);
    return answer;
}

// Only a pointer is stored, so the runner must outlive every later call that uses it.
void AppServices::UseRunner(TRunner& runner) { runner_ = &runner; }

// Without a runner, run control comes from the core's own implementation.
TRunControl& AppServices::Run() { return runner_ ? static_cast<TRunControl&>(*runner_) : CoreServices::Run(); }

bool AppServices::ExamineHolds(const QString& params) { return runner_ && ::ExamineHolds(runner_->Context(), params); }

void AppServices::ShowRecorder() { ShowRecorderWindow(); }

bool AppServices::TestScriptExpression(const TMacroDocument* list, int row) { return ::TestScriptExpression(list, row); }

void AppServices::BuildSystemVariables() {
    if (runner_) runner_->SystemVariables().Build();
}

bool AppServices::IsSysVar(const QString& name) { return runner_ && runner_->SystemVariables().Index(name) >= 0; }

bool AppServices::SysVarWritable(const QString& name) {
    // The index is -1 with no runner or an unknown name. Because of that, the next line
    // dereferences runner_ only when it exists.
    const int i = runner_ ? runner_->SystemVariables().Index(name) : -1;
    return i >= 0 && runner_->SystemVariables().Table()[i].Writable;
}

QString AppServices::ReadSysVar(const QString& name) {
    return runner_ ? runner_->SystemVariables().Read(name) : QString();
}

void AppServices::WriteSysVar(const QString& name, const QString& value) {
    if (runner_) runner_->SystemVariables().Write(name, value);
}

// Always reports success, whatever the editor did.
bool AppServices::EditRow(const QString& keyword) {
    EditSelectedRow(keyword);
    return true;
}

void AppServices::OpenAddDialog(const QString& keyword) { OpenDialogForAdding(keyword); }

void AppServices::ClearImageRefs() {
    if (TForm5* dialog = Form5.made()) ::ClearImageRefs(dialog->Snapshots);
}

void AppServices::LoadPlugin(const QString& path) {
    if (runner_) runner_->Plugins().Load(path);
}

// The command tree adds the nodes itself once built; when it exists already, here.
void AppServices::AddPluginNodes() {
    // Does nothing if the main window has not been made or no runner is set.
    if (TForm1* main = Form1.made(); main && runner_) ::AddPluginNodes(runner_->Plugins(), main->TreeView1);
}

void AppServices::UnloadPlugins() {
    if (runner_) runner_->Plugins().Free();
}

bool AppServices::PluginKnown(const QString& keyword) { return runner_ && runner_->Plugins().IndexOf(keyword) >= 0; }

PluginCheck AppServices::CheckPluginRow(const QString& keyword, const QString& params) {
    return runner_ ? runner_->Plugins().CheckRow(keyword, params) : PluginCheck{};
}

int AppServices::PluginIcon(const QString& keyword) {
    const int index = runner_ ? runner_->Plugins().IndexOf(keyword) : -1;
    // An unknown keyword, or no runner, gives -1. Otherwise the result is the image index of the
    // plug-in's order.
    return index < 0 ? -1 : runner_->Plugins().Orders[index].ImageIndex;
}

QString AppServices::PluginLibrary(const QString& keyword) {
    return runner_ ? runner_->Plugins().LibraryOf(keyword) : QString();
}

bool AppServices::EditPluginRow(int row) { return runner_ && ::EditPluginRow(runner_->Plugins(), row); }

void AppServices::RegisterStartupHotKeys() {
    if (runner_) runner_->HotKeys().RegisterStartupHotKeys();
}

namespace {
// The shortcuts of the settings that another program held when last added.
QSet<QString>& takenShortcuts() {
    // A function-local static, so the set lives for the whole process and is shared by the hot-key
    // functions below.
    static QSet<QString> taken;
    return taken;
}
}  // namespace

void AppServices::AddGlobalHotKey(const QString& shortcut) {
    // With no runner, the shortcut counts as free. It is marked taken only when the runner fails
    // to register it. The options window, if made, is then refreshed.
    if (!runner_ || runner_->HotKeys().AddSettingsHotKey(shortcut)) takenShortcuts().remove(shortcut);
    else takenShortcuts().insert(shortcut);
    if (TForm19* options = Form19.made()) ShowTakenHotKeys(*options);
}

void ShowTakenHotKeys(QWidget& window) {
    // Acts only on the options window that currently exists; any other widget is ignored.
    if (&window != Form19.made()) return;
    // Pairs the two shortcut fields with the pause and stop shortcuts from the settings.
    for (const auto& [field, shortcut] : {std::pair{Form19->HotKey1, settings().PauseHotKey}, {Form19->HotKey2, settings().StopHotKey}}) {
        const bool taken = takenShortcuts().contains(shortcut);
        const QString warning = QStringLiteral("Le raccourci %1 est déjà pris par un autre programme : il reste sans effet.")
                                    .arg(shortcut);
        // A shortcut that is no longer taken has its earlier tooltip and red text cleared.
        field->setToolTip(taken ? warning : QString());
        field->setStyleSheet(taken ? QStringLiteral("QLineEdit { color: red; }") : QString());
    }
}

void AppServices::RemoveGlobalHotKey(const QString& shortcut) {
    if (runner_) runner_->HotKeys().RemoveSettingsHotKey(shortcut);
}

void AppServices::LoadLanguageFile(const QString& name) { ::LoadLanguageFile(name); }

void AppServices::ImportOtherLangText(const QString& fileName, TListView* list) { ::ImportOtherLangText(fileName, list); }

int AppServices::SendMail(const QStringList& lines) { return SendMailMapi(lines); }

quint64 AppEngineServices::ActiveWindow() {
    QWidget* active = QApplication::activeWindow();
    // Returns 0 when no window of the application is active.
    return active ? active->winId() : 0;
}

void AppEngineServices::ShowCheckErrors() { Form35->ShowModal(); }

void AppEngineServices::ShowProgress(bool shown, const QString& status, const QString& hint, int percent) {
    TForm29* window = Form29;
    if (!window) return;
    // Hiding closes the window only if it is visible. The labels and bar are updated on both
    // paths.
    if (!shown) {
        if (window->isVisible()) window->close();
    } else {
        window->ShowProgress(false);
    }
    window->Label1->setText(status);
    window->Label2->setText(hint);
    // The range is reset on every call, so percent is always read out of 100.
    window->ProgressBar1->setRange(0, 100);
    window->ProgressBar1->setValue(percent);
}

void AppEngineServices::AskQuestion(const QString& title, const QString& message, const QString& answer, bool masked) {
    Form10->Ask(title, message, answer, masked);
}

// A question window that was never made counts as answered.
bool AppEngineServices::QuestionAnswered() { return !Form10.made() || Form10->Answered; }

QString AppEngineServices::QuestionAnswer() { return Form10.made() ? Form10->Edit1->text() : QString(); }

// Returns whether the answer was cancelled, and false when no question window exists.
bool AppEngineServices::CloseQuestion() {
    TForm10* question = Form10.made();
    if (!question) return false;
    question->hide();
    return question->Cancelled;
}

void AppEngineServices::ShowObjectChoice(const QVector<quint64>& windows) { Form17->ShowChoice(windows); }

// As with the question, a list never made counts as done.
bool AppEngineServices::ObjectChoiceDone() { return !Form17.made() || Form17->ChoiceDone; }

quint64 AppEngineServices::ChosenObject() { return Form17.made() ? Form17->Chosen : 0; }

void AppEngineServices::CloseObjectChoice() {
    TForm17* list = Form17.made();
    if (!list) return;
    // ChoiceDone is set before closing, so ObjectChoiceDone reports true from then on.
    list->ChoiceDone = true;
    list->close();
}

QString AppEngineServices::MacroPath() {
    // Uses the editor macro's path only when it has a file. Otherwise the base class decides.
    return Form1.made() && Form1->Macro->hasFile() ? Form1->Macro->path() : EngineServices::MacroPath();
}

QString AppEngineServices::MacroAlias() { return Form1.made() ? Form1->Macro->alias() : QString(); }

bool AppEngineServices::EditorShown() { return Form1.made() && Form1->isVisible(); }

quint64 AppEngineServices::MainWindow() { return Form1.made() ? Form1->winId() : 0; }

void AppEngineServices::OpenMacro(const QString& path) {
    if (TForm1* main = Form1.made())
        main->OpenFileMacro(path, main->ListView1, QStringLiteral("Chargement des commandes en cours, veuillez patient SVP."), -1);
}

void AppEngineServices::SaveMacro() {
    TForm1* main = Form1.made();
    // Saves unless the run state is AutoRun and no file name has been chosen in the save dialog.
    if (main && (!main->Runner()->State().AutoRun || !main->SaveDialog1->FileName.isEmpty())) main->Enregistrer1Click();
}

// The integer is read as a set of Qt::WindowState flags.
void AppEngineServices::RestoreMainWindow(int windowState) {
    if (TForm1* main = Form1.made()) main->setWindowState(Qt::WindowStates(windowState));
}

// n is one-based: 1 triggers the first tool action. Zero, a value past the end, or a missing menu
// gives false.
bool AppEngineServices::TriggerTool(int n) {
    TForm1* main = Form1.made();
    const QList<QAction*> items = main && main->mesoutils1 ? main->mesoutils1->actions() : QList<QAction*>();
    if (n < 1 || n > items.size()) return false;
    items[n - 1]->trigger();
    return true;
}
