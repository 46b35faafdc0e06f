// What the global hotkeys do: pause and stop the run whatever window has the
// focus, follow the lock keys, hand the listeners their keys, copy the screen.
#include "core/Dialogs.h"
#include "core/MessageTexts.h"
#include "core/RunControl.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "core/Waits.h"
#include "engine/EngineServices.h"
#include "engine/HotKeyManager.h"
#include "engine/RunContext.h"
#include "platform/Platform.h"
#include "platform/ProgramMessages.h"
#include "platform/VirtualKeys.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <QThread>

#include <utility>

namespace {

// A run of this program is going on; a run from the command line is one
// from the program's start to its end.
bool ownRun(const TRunContext& run) { return !run.State.Idle() || run.Running() || Unattended(); }

// The question is the pause: the run waits below it. The state it had comes
// back after, unless the run ended meanwhile.
void pauseQuestion(TRunContext& run) {
    TRunState& state = run.State;
    const int before = state.ExecState;
    state.SetExecState(3);
    const int answer = RunMessageDlg(MainWindowText(QStringLiteral("Lng_ResumeQuestion")), MsgType::Confirmation,
                                     mbYes | mbAbort);
    state.SetExecState(state.MacroRunning ? before : 0);
    if (answer == mrAbort) StopRunAtRequest(QStringLiteral("exécution abandonnée à la question de pause."));
}

// In the editor the stop asks first; a run from the command line stops at once.
void stopRun(TRunContext& run) {
    if (Unattended()) {
        StopRunAtRequest(QStringLiteral("arrêt demandé par le raccourci %1.").arg(run.Settings().StopHotKey));
        return;
    }
    if (MessageDlg(MainWindowText(QStringLiteral("Lng_StopQuestion")), MsgType::Confirmation,
                   mbYes | mbNo) == mrYes)
        run.Control.Stop1Click();
}

// One window of each other program of ours on the desktop.
QVector<platform::HWND> otherProgramsOfOurs(platform::Platform& desk) {
    QSet<qint64> seen{QCoreApplication::applicationPid()};
    QVector<platform::HWND> found;
    for (const platform::HWND w : desk.FindProgramWindows(platform::kOrvanelClass)) {
        const qint64 pid = desk.GetWindowThreadProcessId(w);
        if (pid == 0 || seen.contains(pid)) continue;
        seen << pid;
        found << w;
    }
    return found;
}

// The program that holds the key passes it to our other programs, one
// message to each, before it acts itself: each acts on its own run.
void passOn(platform::Platform& desk, platform::OrvanelMessage message) {
    for (const platform::HWND w : otherProgramsOfOurs(desk)) desk.PostClientMessage(w, message, 0, 0);
}

// A key passed by another program of ours is not passed on again.
void pauseKey(TRunContext& run, bool passed) {
    if (!passed) passOn(run.Desktop(), platform::WM_PAUSEKEY);
    if (ownRun(run)) pauseQuestion(run);
}

void stopKey(TRunContext& run, bool passed) {
    if (!passed) passOn(run.Desktop(), platform::WM_STOPKEY);
    if (ownRun(run)) stopRun(run);
}

QString takenText(const QString& shortcut) {
    return QStringLiteral("Le raccourci global %1 est déjà pris par un autre programme : il reste sans effet.").arg(shortcut);
}

}  // namespace

// The X server has toggled the lock already (a grab takes no key action
// away): its state is read once the key is up, and shown by the listeners.
void THotKeyManager::lockChanged(uint8_t vk) {
    platform::Platform& on = desk();
    QElapsedTimer waited;
    waited.start();
    while (on.IsKeyDown(vk) && waited.elapsed() < 500) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    const bool toggled = on.IsKeyToggled(vk);
    for (THotKeyListener* l : Listeners()) l->LockStateChanged(vk, toggled);
}

void THotKeyManager::CopyScreen() {
    const QVector<THotKeyListener*> listeners = Listeners();
    for (THotKeyListener* l : listeners) l->BeforeScreenCopy();
    QCoreApplication::processEvents();
    platform::Platform& on = desk();
    const QRect screen(0, 0, on.GetSystemMetrics(platform::SM_CXSCREEN), on.GetSystemMetrics(platform::SM_CYSCREEN));
    on.SetClipboardImage(on.CaptureScreen(screen));
    for (THotKeyListener* l : listeners) l->AfterScreenCopy();
}

void THotKeyManager::listenToOurPrograms() {
    desk().ReceiveProgramMessages([this](const platform::ProgramMessage& m) {
        if (m.message == platform::WM_PAUSEKEY) pauseKey(run_, true);
        if (m.message == platform::WM_STOPKEY) stopKey(run_, true);
    });
}

// Each test on its own, in this order: one key may be several of them.
void THotKeyManager::Answer(quint32 hotKey) {
    const TSettings& settings = run_.Settings();
    if (hotKey == TextToHotKey(settings.PauseHotKey)) pauseKey(run_, false);
    if (hotKey == TextToHotKey(settings.StopHotKey)) stopKey(run_, false);
    if (hotKey == platform::VK_NUMLOCK || hotKey == platform::VK_CAPITAL) lockChanged(uint8_t(hotKey));
    for (THotKeyListener* l : Listeners()) l->HotKeyPressed(hotKey);
    if (hotKey == platform::VK_SNAPSHOT) CopyScreen();
}

bool THotKeyManager::AddSettingsHotKey(const QString& shortcut) {
    const quint32 hotKey = TextToHotKey(shortcut);
    // Pause and stop may share a combination: both questions then come.
    if (!hotKey || Registered(hotKey) || AddGlobalHotKey(hotKey)) return true;
    if (!otherProgramsOfOurs(desk()).isEmpty()) {  // one of them holds the key and passes it on while it lives
        AddGlobalHotKeyWhenFree(hotKey);
        return true;
    }
    if (FirstRefusal(hotKey)) {
        const QString text = takenText(shortcut);
        ReportUnattended(text);
        refusedUntold_ << text;
        TellRefusedHotKeys();
    }
    return false;
}

void THotKeyManager::TellRefusedHotKeys() {
    if (!engineServices().EditorShown()) return;
    for (const QString& text : std::exchange(refusedUntold_, {})) MessageDlg(text, MsgType::Warning, mbOK);
}

void THotKeyManager::RemoveSettingsHotKey(const QString& shortcut) {
    if (const quint32 hotKey = TextToHotKey(shortcut)) RemoveGlobalHotKey(hotKey);
}

// A desktop commonly keeps Print Screen for its own screenshot tool: then it
// keeps it, without a word at each start.
void THotKeyManager::RegisterStartupHotKeys() {
    for (quint32 key : {quint32(platform::VK_NUMLOCK), quint32(platform::VK_SNAPSHOT)})
        if (!Registered(key)) AddGlobalHotKey(key);
}
