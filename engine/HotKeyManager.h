#pragma once
// Global hotkeys: combinations that reach the program whatever window has
// the focus. A hotkey value is a virtual-key code (low byte) + 0x2000 for
// Shift + 0x4000 for Ctrl + 0x8000 for Alt + 0x10000 for Win; the first four
// parts are a shortcut's own encoding.
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class QTimer;
struct TRunContext;
namespace platform {
class Platform;
}

// Shift, Ctrl, Alt, Win as parts of a hotkey value.
enum HotKeyPart : quint32 { scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scWin = 0x10000 };

// What a window does with the hotkeys; the windows that care register with
// the manager (the Move Mouse dialog its capture key, the on-screen keyboard
// its lock indicators, the image-search dialog its markers).
class THotKeyListener {
public:
    virtual ~THotKeyListener() = default;
    // Any registered hotkey was pressed (the Move Mouse dialog's capture key
    // among them); true when this window has used it.
    virtual bool HotKeyPressed(quint32 /*hotKey*/) { return false; }
    // Num Lock or Caps Lock changed: the key's virtual-key code and its new state.
    virtual void LockStateChanged(uint8_t /*vk*/, bool /*on*/) {}
    // Print Screen is about to copy the screen: hide what must not be on it.
    virtual void BeforeScreenCopy() {}
    // The screen is on the clipboard.
    virtual void AfterScreenCopy() {}
};

// The program's hotkeys, registered on the desktop of a run context: the
// pause and stop keys of its settings hold and stop its run. The runner owns
// the one of the program (TRunner::HotKeys); the dialogs that listen reach
// it through the runner the editor gives them.
class THotKeyManager : public QObject {
    Q_OBJECT
public:
    explicit THotKeyManager(TRunContext& run);
    ~THotKeyManager() override;

    // Registers a hotkey: its index (never 0), or 0 when another program
    // holds the combination or it is registered already.
    quint16 AddGlobalHotKey(quint32 hotKey);
    // The same, and when another program holds the combination its presses
    // are heard all the same, that program still getting them.
    quint16 AddOrWatchGlobalHotKey(quint32 hotKey);
    // Registers a hotkey another program holds as soon as that program lets
    // it go: tried again every half second until then.
    void AddGlobalHotKeyWhenFree(quint32 hotKey);
    // Unregisters the first registration of that value (Win included), or
    // stops waiting for it; false when there is none or the desktop refused.
    bool RemoveGlobalHotKey(quint32 hotKey);
    // Unregisters all, the last first, and waits for none.
    void ClearGlobalHotKeys();
    bool Registered(quint32 hotKey) const;
    // True the first time a registration of that hotkey is refused: the
    // refusal is told once.
    bool FirstRefusal(quint32 hotKey) {
        if (refused_.contains(hotKey)) return false;
        refused_ << hotKey;
        return true;
    }

    void AddListener(THotKeyListener* listener);
    void RemoveListener(THotKeyListener* listener);
    const QVector<THotKeyListener*>& Listeners() const { return listeners_; }

    // A press the desktop brings, by the index of its registration.
    void Press(int index);

    // ---- What the program does with them (engine/HotKeys.cpp) ----
    // A press of that hotkey: pause and stop the run, the lock keys, the
    // listeners' keys, Print Screen.
    void Answer(quint32 hotKey);
    // A hotkey of the options ([Control] PauseExecute, StopExecute), by its
    // shortcut text. False when it could not be registered: a program not ours
    // holds it (said once, on the standard error and in a box once the editor
    // shows). Another program of ours that holds it passes its presses on: true
    // then, and this one takes the key when that one lets it go.
    bool AddSettingsHotKey(const QString& shortcut);
    // The boxes of the refusals not yet shown, once the main window shows.
    void TellRefusedHotKeys();
    void RemoveSettingsHotKey(const QString& shortcut);
    // Num Lock and Print Screen, without modifiers.
    void RegisterStartupHotKeys();
    // What Print Screen does: the whole screen onto the clipboard, without what
    // the listeners hide meanwhile.
    void CopyScreen();

signals:
    // A registered hotkey was pressed; index is the one AddGlobalHotKey gave.
    void OnHotKeyPressed(quint32 hotKey, quint16 index);

private:
    platform::Platform& desk() const;
    // Our other programs pass on the pause and stop keys they hold.
    void listenToOurPrograms();
    quint16 add(quint32 hotKey, bool orWatch);
    void retryWaiting();
    void lockChanged(uint8_t vk);

    TRunContext& run_;
    QStringList refusedUntold_;  // said on the standard error at once, on the screen once the editor shows
    struct Registration {
        quint32 hotKey;
        quint16 index;
    };
    QVector<Registration> list_;
    QVector<THotKeyListener*> listeners_;
    QSet<quint32> refused_;
    QVector<quint32> waiting_;  // for AddGlobalHotKeyWhenFree
    QTimer* retry_;
    quint16 lastIndex_ = 0;
};

// The platform's modifiers (MOD_ALT...) and the key of a hotkey value.
void HotKeyToModifiers(quint32 hotKey, unsigned& modifiers, uint8_t& key);
// "Ctrl+Shift+Alt+Win+" as they apply, then the key's name in the keyboard
// layout of that desktop (localized) or in English.
QString HotKeyToText(platform::Platform& desk, quint32 hotKey, bool localized);
// The hotkey value of a shortcut's text ("Alt+F2"); 0 when it names none.
quint32 TextToHotKey(const QString& shortcut);

