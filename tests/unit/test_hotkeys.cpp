// Global hotkeys on the fake desktop: what the manager registers, what the
// settings register, and what each press does.
#include "core/MessageTexts.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "core/Variables.h"
#include "engine/Runner.h"
#include "platform/ProgramMessages.h"
#include "platform/VirtualKeys.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/TestServices.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/RunFixture.h"
#include "tools/Unit19.h"
#include "ui/Unit1.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace {

using platform::FakePlatform;
using namespace platform;

// The tests run on the fake desktop, so desktop() is downcast to reach its registered keys, its
// recorded calls and its simulated presses.
FakePlatform& fake() { return static_cast<FakePlatform&>(desktop()); }
// Stop key used together with Alt; defined as the key after VK_F1.
constexpr uint8_t VK_F2 = VK_F1 + 1;

// Records each callback as a line of text in `heard`, in the order they arrive, so a test can
// compare the whole sequence at once.
struct Listener : THotKeyListener {
    QStringList heard;
    bool HotKeyPressed(quint32 hotKey) override {
        // The key value is written in hexadecimal without padding, so a Print Screen press is
        // heard as "pressed 2c".
        heard << QStringLiteral("pressed %1").arg(hotKey, 0, 16);
        return true;
    }
    void LockStateChanged(uint8_t vk, bool on) override { heard << QStringLiteral("lock %1 %2").arg(vk).arg(on); }
    // Stores how many platform calls had been made when the copy was announced. After a clear,
    // "copy 0" shows it came before the clipboard call.
    void BeforeScreenCopy() override { heard << QStringLiteral("copy %1").arg(fake().calls.size()); }
};

class HotKeyTest : public RunFixture {
protected:
    // Turns GeneralActive off, registers the listener with the runner's hot key manager and
    // replaces the message box hook.
    void SetUp() override {
        RunFixture::SetUp();
        settings().GeneralActive = false;
        runner().HotKeys().AddListener(&listener);
        // The questions show the caption they are asked under.
        testServices().onMessage = [this](const MessageRequest& r) {
            messages.shown << r;
            captions << form->windowTitle();
            return answer;
        };
    }
    // Runs rows; `press` comes once the run is under way.
    void runWith(const QVector<QPair<QString, QString>>& rows, unsigned modifiers, uint8_t vk) {
        setRows(rows);
        // The timer fires about 100 ms later, while run() is processing events during the macro,
        // and checks that the simulated press was accepted.
        QTimer::singleShot(100, [=] { EXPECT_TRUE(fake().PressHotKey(modifiers, vk)); });
        run();
    }
    Listener listener;
    QStringList captions;
    // Given to every question; tests change it per case.
    int answer = mrYes;
};

TEST_F(HotKeyTest, ShortcutTextsAndHotKeyValues) {
    // Each case gives a shortcut text, its packed hot key value and the modifiers the platform
    // gets. An empty text and a "Ctrl+" with no key both give 0.
    const struct {
        const char* text;
        quint32 value;
        unsigned modifiers;
    } cases[] = {
        {"Alt+F1", scAlt | VK_F1, MOD_ALT},
        {"Alt+F2", scAlt | VK_F2, MOD_ALT},
        {"Ctrl+Shift+A", scCtrl | scShift | 'A', MOD_CONTROL | MOD_SHIFT},
        {"Meta+Alt+F5", scWin | scAlt | (VK_F1 + 4u), MOD_WIN | MOD_ALT},
        {"Print", VK_SNAPSHOT, 0},
        {"Num+5", VK_NUMPAD0 + 5, 0},
        {"", 0, 0},
        {"Ctrl+", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextToHotKey(c.text), c.value) << c.text;
        // Starts with a value no case expects, so the check proves HotKeyToModifiers writes the
        // modifiers even when the value is 0.
        unsigned modifiers = 99;
        uint8_t key = 0;
        HotKeyToModifiers(c.value, modifiers, key);
        EXPECT_EQ(modifiers, c.modifiers) << c.text;
        // The key handed to the platform is the low byte of the packed value.
        EXPECT_EQ(key, c.value & 0xFF);
    }
    // With the last argument true, Shift and Print Screen come out in the interface's wording
    // ("Maj", "Impr. écran"); with false, Shift stays "Shift".
    EXPECT_EQ(HotKeyToText(desktop(), scAlt | VK_F2, true), "Alt+F2");
    EXPECT_EQ(HotKeyToText(desktop(), scCtrl | scShift | VK_F1, false), "Ctrl+Shift+F1");
    EXPECT_EQ(HotKeyToText(desktop(), scShift | VK_F1, true), "Maj+F1");
    EXPECT_EQ(HotKeyToText(desktop(), VK_SNAPSHOT, true), "Impr. écran");
}

TEST_F(HotKeyTest, SettingsAndStartUpRegisterTheirKeys) {
    // Loading the settings registered two keys, Alt+F1 and Alt+F2. RegisterStartupHotKeys adds
    // NumLock and Print Screen, making 4.
    EXPECT_EQ(fake().hotKeys.values(), (QList<FakePlatform::HotKey>{{MOD_ALT, VK_F1}, {MOD_ALT, VK_F2}}));
    Services().RegisterStartupHotKeys();
    EXPECT_EQ(fake().hotKeys.size(), 4);
    EXPECT_TRUE(runner().HotKeys().Registered(VK_NUMLOCK));
    EXPECT_TRUE(runner().HotKeys().Registered(VK_SNAPSHOT));
    // Settings read again: the old keys are released before the new ones are taken.
    QFile config(home.filePath("config.ini"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // The new settings move the stop key to Ctrl+F12.
    config.write("[Control]\r\nStopExecute=Ctrl+F12\r\n");
    config.close();
    fake().hotKeyCalls.clear();
    // Reloading releases both old keys before any registration. The pause key comes back
    // unchanged, and the stop key is registered with the new combination.
    form->Nouveau1Click();
    EXPECT_EQ(fake().hotKeyCalls,
              QStringList({"UnregisterHotKey 0x1 0x70", "UnregisterHotKey 0x1 0x71", "RegisterHotKey 0x1 0x70",
                           "RegisterHotKey 0x2 0x7b"}));
    // Clears every registered key, including the startup ones.
    runner().HotKeys().ClearGlobalHotKeys();
    EXPECT_TRUE(fake().hotKeys.isEmpty());
}

// A program not ours holding the key is told once, however often the
// settings are loaded; another program of ours holding it is not: it passes
// the presses on.
TEST_F(HotKeyTest, AKeyAnotherProgramHoldsIsSaidOnce) {
    // The fake refuses Alt+F2, as if another program held it. Three remove/add cycles stand for
    // three loads of the settings.
    fake().heldElsewhere << FakePlatform::HotKey{MOD_ALT, VK_F2};
    const QString told = "Le raccourci global Alt+F2 est déjà pris par un autre programme : il reste sans effet.";
    testing::internal::CaptureStderr();
    for (int load = 0; load < 3; ++load) {
        Services().RemoveGlobalHotKey(settings().StopHotKey);
        Services().AddGlobalHotKey(settings().StopHotKey);
    }
    const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
    // Only one line reaches stderr, prefixed with the program name, whatever the number of loads.
    EXPECT_EQ(said, "Orvanel : " + told + "\n");
    EXPECT_TRUE(messages.shown.isEmpty()) << "the box waits for the editor to show";
    form->show();
    // The box waits until the editor is shown. Asking twice still gives one box, so each refusal
    // is told once.
    runner().HotKeys().TellRefusedHotKeys();
    runner().HotKeys().TellRefusedHotKeys();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, told);
    EXPECT_EQ(messages.shown[0].type, MsgType::Warning);
    EXPECT_FALSE(runner().HotKeys().Registered(scAlt | VK_F2));
    // A refused key is not registered, and adding it again returns index 0.
    EXPECT_EQ(runner().HotKeys().AddGlobalHotKey(scAlt | VK_F2), 0);
    // The settings field for the refused stop key (HotKey2) carries the notice in its tooltip; the
    // pause key field stays plain.
    EXPECT_TRUE(Form19->HotKey2->toolTip().contains("déjà pris par un autre programme"));
    EXPECT_TRUE(Form19->HotKey1->toolTip().isEmpty());

    // Another program of ours is there: nothing is told, nothing is marked.
    fake().windows << FakeWindow{0x501, kOrvanelClass, "Nouvelle macro - Orvanel", {}, 0, 4242};
    Services().RemoveGlobalHotKey(settings().PauseHotKey);
    fake().heldElsewhere << FakePlatform::HotKey{MOD_ALT, VK_F1};
    Services().AddGlobalHotKey(settings().PauseHotKey);
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(Form19->HotKey1->toolTip().isEmpty());

    // Free again: registered, and the field says nothing more. The pause key
    // the program of ours held is taken as soon as that program lets it go.
    fake().heldElsewhere.clear();
    // With the key free, adding it again registers it and clears the field's notice.
    Services().AddGlobalHotKey(settings().StopHotKey);
    EXPECT_TRUE(runner().HotKeys().Registered(scAlt | VK_F2));
    EXPECT_TRUE(Form19->HotKey2->toolTip().isEmpty());
    // The pause key refused in favour of our other program is retried on its own. qWaitFor polls
    // until it is registered or its timeout ends.
    EXPECT_TRUE(QTest::qWaitFor([this] { return runner().HotKeys().Registered(scAlt | quint32(VK_F1)); }));
    EXPECT_TRUE(fake().PressHotKey(MOD_ALT, VK_F1));

    // Released while it waits for it (its field edited): not taken.
    Services().RemoveGlobalHotKey(settings().PauseHotKey);
    // Refused again, then removed before the retry: after 1.2 s of waiting it is still not
    // registered, and no new box appears.
    fake().heldElsewhere << FakePlatform::HotKey{MOD_ALT, VK_F1};
    Services().AddGlobalHotKey(settings().PauseHotKey);
    Services().RemoveGlobalHotKey(settings().PauseHotKey);
    fake().heldElsewhere.clear();
    QTest::qWait(1200);
    EXPECT_FALSE(runner().HotKeys().Registered(scAlt | quint32(VK_F1)));
    EXPECT_EQ(messages.shown.size(), 1);
}

// Registers Win+Ctrl+W. The returned index is how the fake stores it, with the platform modifiers
// MOD_WIN | MOD_CONTROL.
TEST_F(HotKeyTest, WinHotKeysComeBackWithTheirValueAndAreRemovedWhole) {
    const quint32 value = scWin | scCtrl | 'W';
    const quint16 index = runner().HotKeys().AddGlobalHotKey(value);
    ASSERT_NE(index, 0);
    EXPECT_EQ(fake().hotKeys.value(index), (FakePlatform::HotKey{MOD_WIN | MOD_CONTROL, 'W'}));
    QVector<QPair<quint32, quint16>> pressed;
    QObject::connect(&runner().HotKeys(), &THotKeyManager::OnHotKeyPressed,
                     [&](quint32 hotKey, quint16 i) { pressed << qMakePair(hotKey, i); });
    EXPECT_TRUE(fake().PressHotKey(MOD_WIN | MOD_CONTROL, 'W'));
    // The manager's signal reports the full packed value, with the Win flag, and the index it was
    // registered under.
    EXPECT_EQ(pressed, (QVector<QPair<quint32, quint16>>{{value, index}}));
    EXPECT_EQ(listener.heard, QStringList{"pressed 14057"});  // the listeners hear every key
    // The value cut to its low 16 bits is not found; only the full value removes the key and frees
    // its index.
    EXPECT_FALSE(runner().HotKeys().RemoveGlobalHotKey(value & 0xFFFF));
    EXPECT_TRUE(runner().HotKeys().RemoveGlobalHotKey(value));
    EXPECT_FALSE(fake().hotKeys.contains(index));
}

// One press during a run: `vk` is pressed with Alt, `answer` replies to the question, and
// `runGoesOn` says whether the Variable row after the pause still runs.
struct PressCase {
    const char* name;
    uint8_t vk;  // with Alt
    int answer;
    bool runGoesOn;
    QString question;
};

TEST_F(HotKeyTest, PauseAndStopDuringARun) {
    const PressCase cases[] = {
        {"pause, resumed", VK_F1, mrYes, true, "Voulez-vous reprendre l'exécution?"},
        {"pause, abandoned", VK_F1, mrAbort, false, "Voulez-vous reprendre l'exécution?"},
        {"stop", VK_F2, mrYes, false, "Souhaitez-vous réellement stopper l'exécution?"},
        {"stop refused", VK_F2, mrNo, true, "Souhaitez-vous réellement stopper l'exécution?"},
    };
    // Each case clears the variables, messages and captions, so it only sees its own run.
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        Variables().Clear();
        messages.shown.clear();
        captions.clear();
        answer = c.answer;
        // The press lands about 100 ms into the one-second pause. The Variable row then sets A
        // only if the run was not abandoned or stopped.
        runWith({{"Pause", "00:00:01"}, {"Variable", "A;1;Numerique;"}}, MOD_ALT, c.vk);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, c.question);
        // "?" is what var() returns when A was never set, so the run ended at the pause.
        EXPECT_EQ(var("A"), c.runGoesOn ? "1" : "?");
        EXPECT_EQ(RunState().ExecState, 0);
        // After each run the state is back to 0, and the title again matches the state caption.
        EXPECT_EQ(form->windowTitle(), form->GetStateCaption());
    }
}

// The questions are those of the language of the interface.
TEST_F(HotKeyTest, TheQuestionsSpeakTheLanguage) {
    // Replaces the two question texts with English ones; ResetMessageTexts puts the defaults back
    // for the other tests.
    SetMessageText("Form1", "Lng_ResumeQuestion", "Do you want to resume the run?");
    SetMessageText("Form1", "Lng_StopQuestion", "Do you really want to stop the run?");
    const PressCase cases[] = {
        {"pause", VK_F1, mrYes, true, "Do you want to resume the run?"},
        {"stop", VK_F2, mrYes, false, "Do you really want to stop the run?"},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        answer = c.answer;
        runWith({{"Pause", "00:00:01"}}, MOD_ALT, c.vk);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, c.question);
    }
    ResetMessageTexts();
}

// The question is asked with the run in a state of its own (3 is read inside it). After a yes, the
// state read right after the press is 1 again.
TEST_F(HotKeyTest, PauseQuestionHoldsTheRunThenGivesItsStateBack) {
    setRows({{"Pause", "00:00:01"}});
    int during = -1, after = -1;
    testServices().onMessage = [&](const MessageRequest&) {
        during = RunState().ExecState;
        return int(mrYes);
    };
    QTimer::singleShot(100, [&] {
        fake().PressHotKey(MOD_ALT, VK_F1);
        after = RunState().ExecState;
    });
    run();
    EXPECT_EQ(during, 3);
    EXPECT_EQ(after, 1);
}

// The program that holds the keys passes them to our other programs, one
// message to each; without a run of its own it asks nothing. A program acts
// on the keys passed to it only while it runs a macro.
TEST_F(HotKeyTest, KeysGoToTheOtherProgramsOfOurs) {
    // Windows: 0x501 and 0x502 share process 4242, 0x503 is process 4343, 0x504 is this process,
    // and 0x505 has another class.
    const QString idle = form->windowTitle();
    fake().windows << FakeWindow{0x501, kOrvanelClass, "essai.mcr", {}, 0, 4242}
                   << FakeWindow{0x502, kOrvanelClass, "Titre", {}, 0, 4242}
                   << FakeWindow{0x503, kOrvanelClass, "autre.mcr", {}, 0, 4343}
                   << FakeWindow{0x504, kOrvanelClass, "moi", {}, 0, QCoreApplication::applicationPid()}
                   << FakeWindow{0x505, "Autre", "pas à nous", {}, 0, 4444};
    fake().calls.clear();
    EXPECT_TRUE(fake().PressHotKey(MOD_ALT, VK_F1));
    EXPECT_TRUE(fake().PressHotKey(MOD_ALT, VK_F2));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(form->windowTitle(), idle);
    // One message per other process of ours, to its first window, and none to this process or to
    // the foreign class. All programs get the pause key's message before the stop key's.
    EXPECT_EQ(fake().calls.filter("PostClientMessage"),
              QStringList({"PostClientMessage 0x501 3031 0 0", "PostClientMessage 0x503 3031 0 0",
                           "PostClientMessage 0x501 3032 0 0", "PostClientMessage 0x503 3032 0 0"}));

    // Passed to this one while idle: nothing; during a run: the question.
    fake().calls.clear();
    // A key message received while idle asks nothing and is not forwarded again.
    fake().programMessageHandler({WM_STOPKEY, 0, 0, {}});
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(fake().calls.filter("PostClientMessage").isEmpty()) << "never passed on again";
    answer = mrYes;
    setRows({{"Pause", "00:00:01"}, {"Variable", "A;1;Numerique;"}});
    // The same message received during the run asks the stop question; answered yes, the run ends
    // before A is set.
    QTimer::singleShot(100, [] { fake().programMessageHandler({WM_STOPKEY, 0, 0, {}}); });
    run();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Souhaitez-vous réellement stopper l'exécution?");
    EXPECT_EQ(var("A"), "?");
    EXPECT_TRUE(fake().calls.filter("PostClientMessage").isEmpty());

    // With a run of its own it asks, the others having their message already.
    for (const auto& [vk, message] : {std::pair<uint8_t, unsigned>{VK_F1, WM_PAUSEKEY}, {VK_F2, WM_STOPKEY}}) {
        messages.shown.clear();
        QStringList passedBeforeTheQuestion;
        testServices().onMessage = [&](const MessageRequest& r) {
            messages.shown << r;
            passedBeforeTheQuestion = fake().calls.filter("PostClientMessage");
            return int(mrYes);
        };
        fake().calls.clear();
        runWith({{"Pause", "00:00:01"}}, MOD_ALT, vk);
        EXPECT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(passedBeforeTheQuestion, QStringList({QStringLiteral("PostClientMessage 0x501 %1 0 0").arg(message),
                                                        QStringLiteral("PostClientMessage 0x503 %1 0 0").arg(message)}));
    }
}

TEST_F(HotKeyTest, LockKeysAndPrintScreenGoToTheListeners) {
    Services().RegisterStartupHotKeys();
    // NumLock is marked as on in the fake, so the listener is told the lock is now on.
    fake().keysToggled.insert(VK_NUMLOCK);
    fake().calls.clear();
    EXPECT_TRUE(fake().PressHotKey(0, VK_NUMLOCK));
    // No keybd_event is sent, so the program does not toggle the lock itself.
    EXPECT_TRUE(fake().calls.filter("keybd_event").isEmpty());  // the server toggled the lock itself
    EXPECT_TRUE(fake().PressHotKey(0, VK_SNAPSHOT));
    // The same NumLock key appears as 144 in the lock record (decimal) and as 90 in the press
    // record (hex). For Print Screen, "copy 0" comes after its press and before any platform call.
    EXPECT_EQ(listener.heard, QStringList({"lock 144 1", "pressed 90", "pressed 2c", "copy 0"}));
    // The only platform call is the screen image, at the fake screen's size, put on the clipboard;
    // no question is shown.
    EXPECT_EQ(fake().calls, QStringList{"SetClipboardImage 1024x768"});
    EXPECT_EQ(fake().clipboardImage.size(), QSize(1024, 768));
    EXPECT_TRUE(messages.shown.isEmpty());
}

}  // namespace
