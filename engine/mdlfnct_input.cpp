// Keyboard and mouse injection through the desktop platform. Every key the
// engine presses it also releases.
#include "engine/mdlfnct.h"
#include "platform/Platform.h"
#include "platform/VirtualKeys.h"

using namespace platform;

namespace mdlfnct {

namespace {
constexpr uint8_t kScanPlaceholder = 69;  // what the classic calls pass as scan code

// A plain down then up of the virtual key with the fixed scan value and no extended flag, unlike
// KeyEvent.
void tap(Platform& desk, uint8_t vk) {
    desk.keybd_event(vk, kScanPlaceholder, 0);
    desk.keybd_event(vk, kScanPlaceholder, KEYEVENTF_KEYUP);
}

// Presses `modifier` around tap(vk).
void tapWith(Platform& desk, uint8_t modifier, uint8_t vk) {
    KeyEvent(desk, modifier, true);
    tap(desk, vk);
    KeyEvent(desk, modifier, false);
}

// Left Shift around the key when Caps Lock does not already give the capital.
void tapShifted(Platform& desk, uint8_t vk, bool capsLock, bool viaKeyEvent) {
    if (!capsLock) KeyEvent(desk, VK_LSHIFT, true);
    if (viaKeyEvent) {
        KeyEvent(desk, vk, true);
        KeyEvent(desk, vk, false);
    } else {
        tap(desk, vk);
    }
    if (!capsLock) KeyEvent(desk, VK_LSHIFT, false);
}
}  // namespace

void KeyEvent(Platform& desk, uint8_t vk, bool down) {
    // The generic Shift, Ctrl and Alt keys go out with scan code 0 and no extended flag. Every
    // other key takes its scan code from the layout and is always flagged extended.
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) {
        desk.keybd_event(vk, 0, down ? 0 : KEYEVENTF_KEYUP);
        return;
    }
    const auto scan = uint8_t(MapVirtualKeyA(desk, vk, 0));
    desk.keybd_event(vk, scan, KEYEVENTF_EXTENDEDKEY | (down ? 0 : KEYEVENTF_KEYUP));
}

void PressNamedKey(Platform& desk, const KeyNameEntry& key, bool down) {
    // A non-extended character key is sent by scan code alone, so the active layout picks the
    // character. A key with neither a character scan code nor a code (0) sends nothing.
    if (!key.extended && Platform::IsCharacterKey(key.scan))
        desk.keybd_event(0, uint8_t(key.scan), KEYEVENTF_SCANCODE | (down ? 0 : KEYEVENTF_KEYUP));
    else if (key.code)
        KeyEvent(desk, uint8_t(key.code), down);
}

void PressWithShift(Platform& desk, uint8_t vk) { tapShifted(desk, vk, desk.IsKeyToggled(VK_CAPITAL), true); }
void PressWithCtrl(Platform& desk, uint8_t vk) { tapWith(desk, VK_CONTROL, vk); }
void PressWithAlt(Platform& desk, uint8_t vk) { tapWith(desk, VK_MENU, vk); }

// The order is Ctrl down, Alt down, the key tap, Alt up, then Ctrl up.
void PressWithCtrlAlt(Platform& desk, uint8_t vk) {
    KeyEvent(desk, VK_CONTROL, true);
    PressWithAlt(desk, vk);
    KeyEvent(desk, VK_CONTROL, false);
}

void TypeVkScan(Platform& desk, int16_t code) {
    const bool capsLock = desk.IsKeyToggled(VK_CAPITAL);
    const auto vk = uint8_t(code & 0xFF);
    // The shift state is the high byte: 0x0141 gives state 1 and key 0x41, typed with Shift unless
    // Caps Lock is on.
    switch ((code >> 8) & 0xFF) {
    case 0:  // Caps Lock on: Shift brings the small letter back
        if (capsLock) tapShifted(desk, vk, false, false);
        else tap(desk, vk);
        break;
    case 1: tapShifted(desk, vk, capsLock, true); break;
    case 2: PressWithCtrl(desk, vk); break;
    case 4: PressWithAlt(desk, vk); break;
    case 6: PressWithCtrlAlt(desk, vk); break;
    default: break;
    }
}

bool MouseMoveAbsolute(Platform& d, int x, int y) {
    const int w = d.GetSystemMetrics(SM_CXSCREEN), h = d.GetSystemMetrics(SM_CYSCREEN);
    if (w <= 0 || h <= 0) return false;
    // Absolute moves are scaled to 0..65535 across the screen, with the product in 64 bits so it
    // cannot overflow: x = 960 on a 1920-wide screen gives 32767.
    d.mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, int(qint64(x) * 65535 / w), int(qint64(y) * 65535 / h), 0);
    return true;
}

}  // namespace mdlfnct
