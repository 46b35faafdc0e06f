/*
 * Implements the fake desktop over plain fields. Actions append one line to calls (hotkey calls go
 * to hotKeyCalls) and then change the state they touch, while queries read that state back
 * unrecorded. Windows sit in one vector searched by handle through find, and their parent links
 * form the tree that enumeration, visibility, process lookup and hit testing walk upward or
 * downward. Every cursor move goes through moveTo, mouse buttons and keys share the keysDown set,
 * and clipboard reads obey clipboardRead through answers.
 */
#include "platform/fake/FakePlatform.h"

#include "platform/VirtualKeys.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {
// Lowercase hex with a 0x prefix, so 42 is recorded as "0x2a" and 0x10 as "0x10".
QString hex(quint64 v) { return QStringLiteral("0x") + QString::number(v, 16); }

// The generic modifier codes stand for the left key, as the real keyboard does.
uint8_t sided(uint8_t vk) {
    // Side-specific codes and all other keys pass through unchanged, so a right Shift stays
    // VK_RSHIFT and IsKeyDown can still tell the sides apart.
    switch (vk) {
    case VK_SHIFT: return VK_LSHIFT;
    case VK_CONTROL: return VK_LCONTROL;
    case VK_MENU: return VK_LMENU;
    default: return vk;
    }
}
}  // namespace

void FakePlatform::moveTo(int x, int y) {
    // Clamped to the last pixel: on a 1024x768 screen a move to (2000, -5) lands at (1023, 0).
    // This needs a screen at least one pixel wide and high, since clamp needs its low bound at or
    // below its high one.
    cursor.x = std::clamp(x, 0, screenSize.width() - 1);
    cursor.y = std::clamp(y, 0, screenSize.height() - 1);
}

bool FakePlatform::SetCursorPos(int x, int y) {
    // The numbers asked for are recorded, not the clamped position the cursor ends at.
    calls << QStringLiteral("SetCursorPos %1 %2").arg(x).arg(y);
    moveTo(x, y);
    return true;
}

void FakePlatform::mouse_event(uint32_t flags, int dx, int dy, int data) {
    calls << QStringLiteral("mouse_event %1 %2 %3 %4").arg(hex(flags)).arg(dx).arg(dy).arg(data);
    // As a worked case of absolute moves, dx 32768 on a 1024-wide screen gives lround(32768 * 1023
    // / 65535) = lround(511.51) = 512. Without the absolute flag, dx and dy are offsets from the
    // current cursor, clamped the same way.
    if (flags & MOUSEEVENTF_MOVE) {
        if (flags & MOUSEEVENTF_ABSOLUTE)  // 0..65535 spans the first..last pixel
            moveTo(int(std::lround(dx * (screenSize.width() - 1) / 65535.0)),
                   int(std::lround(dy * (screenSize.height() - 1) / 65535.0)));
        else
            moveTo(cursor.x + dx, cursor.y + dy);
    }
    // Each button's down and up flags are paired with the virtual key it holds in keysDown, so
    // IsKeyDown(VK_LBUTTON) reflects the mouse too.
    const struct { uint32_t down, up; uint8_t vk; } buttons[] = {
        {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, VK_LBUTTON},
        {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, VK_RBUTTON},
        {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, VK_MBUTTON},
    };
    // Down is applied before up, so a call that carries both flags for one button leaves it up.
    for (const auto& b : buttons) {
        if (flags & b.down) keysDown.insert(b.vk);
        if (flags & b.up) keysDown.remove(b.vk);
    }
}

void FakePlatform::keybd_event(uint8_t vk, uint8_t scan, uint32_t flags) {
    // Recorded before the check below, so an ignored key still appears in calls.
    calls << QStringLiteral("keybd_event %1 %2 %3").arg(hex(vk)).arg(scan).arg(hex(flags));
    if (keysymForVirtualKey(vk) == 0) return;  // nothing to press, as on the real keyboard
    // Caps Lock flips only on a press while it is not already held, so auto-repeat presses do
    // nothing. remove returning true means it was on and is now off; otherwise it is inserted. A
    // release never toggles it.
    if (vk == VK_CAPITAL && !(flags & KEYEVENTF_KEYUP) && !keysDown.contains(vk) && !keysToggled.remove(vk))
        keysToggled.insert(vk);
    // Generic modifiers are stored as their left key, so a press of VK_SHIFT is undone by a
    // release of either VK_SHIFT or VK_LSHIFT.
    if (flags & KEYEVENTF_KEYUP)
        keysDown.remove(sided(vk));
    else
        keysDown.insert(sided(vk));
}

bool FakePlatform::IsKeyDown(uint8_t vk) {
    // A generic modifier asks about either side; a sided code asks about that side only.
    switch (vk) {
    case VK_SHIFT: return keysDown.contains(VK_LSHIFT) || keysDown.contains(VK_RSHIFT);
    case VK_CONTROL: return keysDown.contains(VK_LCONTROL) || keysDown.contains(VK_RCONTROL);
    case VK_MENU: return keysDown.contains(VK_LMENU) || keysDown.contains(VK_RMENU);
    default: return keysDown.contains(vk);
    }
}

const FakeWindow* FakePlatform::find(HWND w) const {
    // Handle 0 never matches, even for a window left with the default handle of 0; with duplicate
    // handles the first in the vector wins.
    if (w == 0) return nullptr;
    for (const FakeWindow& f : windows)
        if (f.handle == w) return &f;
    return nullptr;
}

// The non-const overload reuses the const search and casts the result back, since the window lives
// in this object's own vector.
FakeWindow* FakePlatform::find(HWND w) { return const_cast<FakeWindow*>(std::as_const(*this).find(w)); }

QVector<HWND> FakePlatform::EnumWindows() {
    QVector<HWND> out;
    for (const FakeWindow& f : windows)
        if (f.parent == 0) out << f.handle;
    return out;
}

QVector<HWND> FakePlatform::EnumChildWindows(HWND parent) {
    // Parent 0 gives only the top-level windows, not the whole tree.
    if (parent == 0) return EnumWindows();
    QVector<HWND> out;  // all descendants, depth first
    // Each child is followed at once by its own descendants, in vector order; the recursion
    // expects parent links without cycles.
    for (const FakeWindow& f : windows)
        if (f.parent == parent) out << f.handle << EnumChildWindows(f.handle);
    return out;
}

QString FakePlatform::GetClassName(HWND w) {
    const FakeWindow* f = find(w);
    // An unknown handle gives an empty string, the same as a window with no class or title.
    return f ? f->className : QString();
}

QString FakePlatform::GetWindowText(HWND w) {
    const FakeWindow* f = find(w);
    return f ? f->text : QString();
}

bool FakePlatform::GetWindowRect(HWND w, QRect& rect) {
    const FakeWindow* f = find(w);
    // On failure rect is left untouched.
    if (f) rect = f->rect;
    return f != nullptr;
}

HWND FakePlatform::GetParent(HWND w) {
    const FakeWindow* f = find(w);
    // Answers 0 both for a top-level window and for an unknown handle.
    return f ? f->parent : 0;
}

qint64 FakePlatform::GetWindowThreadProcessId(HWND w) {
    // Walks up the parents to the first nonzero pid, so a child without its own pid reports its
    // ancestor's. The answer is 0 when none has one or the handle is unknown.
    for (const FakeWindow* f = find(w); f; f = find(f->parent))
        if (f->pid) return f->pid;
    return 0;
}

bool FakePlatform::SetForegroundWindow(HWND w) {
    calls << QStringLiteral("SetForegroundWindow %1").arg(hex(w));
    const FakeWindow* f = find(w);
    while (f && f->parent) f = find(f->parent);  // the foreground is a top-level window
    // Asking with a child makes its top-level ancestor the foreground; an unknown handle fails and
    // leaves foreground as it was.
    if (!f) return false;
    foreground = f->handle;
    return true;
}

bool FakePlatform::IsWindowVisible(HWND w) {
    // Hidden if the window or any ancestor is hidden.
    for (const FakeWindow* f = find(w); f; f = find(f->parent))
        if (!f->visible) return false;
    // The second find keeps an unknown handle from counting as visible, since the loop never runs
    // for it.
    return find(w) != nullptr;
}

HWND FakePlatform::WindowFromPoint(POINT p) {
    const QPoint at(p.x, p.y);
    // The first match in vector order wins, which for top-level windows is the topmost. Child
    // rects are compared in the same screen coordinates.
    auto holding = [&](HWND parent) -> HWND {
        for (const FakeWindow& f : windows)
            if (f.parent == parent && f.visible && f.rect.contains(at)) return f.handle;
        return 0;
    };
    HWND found = holding(0);
    // Descends one level per pass, stopping at the first level with no visible child holding the
    // point. A hidden child's own children are never searched, and the answer is 0 when no
    // top-level window holds the point.
    for (HWND child = found; child; child = holding(found)) found = child;
    return found;
}

QVector<HWND> FakePlatform::FindProgramWindows(const QString& className) {
    QVector<HWND> found;
    for (const FakeWindow& f : windows)
        if (f.parent == 0 && f.className == className) found << f.handle;
    return found;
}

bool FakePlatform::SendProgramMessage(HWND w, const ProgramMessage& m, int) {
    calls << QStringLiteral("SendProgramMessage %1 %2 %3 %4 %5")
                 .arg(hex(w)).arg(m.message).arg(m.wParam).arg(m.lParam).arg(m.text);
    // The timeout is ignored, and the message reaches nothing: programMessageHandler is not
    // called.
    return find(w) != nullptr;
}

bool FakePlatform::IsIconic(HWND w) {
    const FakeWindow* f = find(w);
    // Only a stored show of exactly SW_SHOWMINIMIZED counts.
    return f && f->show == SW_SHOWMINIMIZED;
}

bool FakePlatform::IsZoomed(HWND w) {
    const FakeWindow* f = find(w);
    return f && f->show == SW_SHOWMAXIMIZED;
}

bool FakePlatform::ShowWindow(HWND w, int command) {
    calls << QStringLiteral("ShowWindow %1 %2").arg(hex(w)).arg(command);
    FakeWindow* f = find(w);
    if (!f) return false;
    // Maximised, a window covers the screen; shown normal again, it goes back where it was.
    if (command == SW_SHOWMAXIMIZED) {
        // normalRect is saved only on the first maximise, so maximising twice still restores the
        // rect from before the first.
        if (!f->normalRect.isValid()) f->normalRect = f->rect;
        f->rect = QRect(QPoint(0, 0), screenSize);
    } else if (command == SW_SHOWNORMAL && f->normalRect.isValid()) {
        // exchange hands back the saved rect and clears normalRect, so a later maximise saves
        // afresh. SW_SHOWNORMAL with nothing saved leaves the rect alone.
        f->rect = std::exchange(f->normalRect, QRect());
    }
    f->show = command;
    // Every command, even a minimise, is stored and leaves the window visible.
    f->visible = true;
    return true;
}

bool FakePlatform::SetWindowPos(HWND w, int x, int y, int cx, int cy, uint32_t flags) {
    calls << QStringLiteral("SetWindowPos %1 %2 %3 %4 %5 %6").arg(hex(w)).arg(x).arg(y).arg(cx).arg(cy).arg(hex(flags));
    FakeWindow* f = find(w);
    if (!f) return false;
    // With SWP_NOSIZE, a call with 10 20 300 200 moves the corner to (10, 20) and keeps the size.
    // With both flags set only the recording happens, and the call still succeeds.
    if (!(flags & SWP_NOMOVE)) f->rect.moveTo(x, y);
    if (!(flags & SWP_NOSIZE)) f->rect.setSize(QSize(cx, cy));
    return true;
}

bool FakePlatform::SetWindowText(HWND w, const QString& text) {
    calls << QStringLiteral("SetWindowText %1 %2").arg(hex(w), text);
    FakeWindow* f = find(w);
    if (f) f->text = text;
    return f != nullptr;
}

bool FakePlatform::PostMessage(HWND w, unsigned message) {
    calls << QStringLiteral("PostMessage %1 %2").arg(hex(w), hex(message));
    if (!find(w)) return false;
    if (message == WM_CLOSE || message == WM_QUIT)
        windows.removeIf([w](const FakeWindow& f) { return f.handle == w; });
    return true;
}

int FakePlatform::StartProgram(const QString& program, const QStringList& arguments) {
    calls << QStringLiteral("StartProgram ") + (QStringList{program} + arguments).join(u'|');
    // onStartProgram runs only for a successful launch; launchResult is returned either way.
    if (onStartProgram && launchResult == LAUNCH_OK) onStartProgram(program);
    return launchResult;
}

int FakePlatform::OpenWithDesktop(const QString& target) {
    calls << QStringLiteral("OpenWithDesktop ") + target;
    return launchResult;
}

int FakePlatform::PlaySound(const QString& file, const std::function<bool()>& whilePlaying) {
    calls << QStringLiteral("PlaySound ") + file + (whilePlaying ? QStringLiteral(" wait") : QString());
    // whilePlaying is called exactly once, and its answer is ignored.
    if (whilePlaying) whilePlaying();
    return launchResult;
}

int FakePlatform::GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return screenSize.width();
    case SM_CYSCREEN: return screenSize.height();
    default: return 0;
    }
}

// An empty monitors list falls back to the base class's answer.
QVector<QRect> FakePlatform::GetMonitors() { return monitors.isEmpty() ? Platform::GetMonitors() : monitors; }

QImage FakePlatform::CaptureScreen(const QRect& rect) {
    // An empty rect gives a null image.
    if (rect.isEmpty()) return QImage();
    QImage image(rect.size(), QImage::Format_RGB32);
    if (screenPicture.isNull()) {
        image.fill(screenColour);
        return image;
    }
    image.fill(Qt::black);
    // The picture's part under rect is drawn at the image's corner over black. The QPainter is a
    // temporary, so painting ends at this statement, before the image is returned.
    QPainter(&image).drawImage(QPoint(0, 0), screenPicture, rect);
    return image;
}

int FakePlatform::ChangeDisplaySettings(const DisplayMode& mode, bool test) {
    calls << QStringLiteral("ChangeDisplaySettings %1x%2x%3%4")
                 .arg(mode.width).arg(mode.height).arg(mode.bitsPerPixel)
                 .arg(test ? QStringLiteral(" test") : QString());
    // The mode must equal one entry of displayModes. A passing test changes nothing.
    if (!displayModes.contains(mode)) return DISP_CHANGE_BADMODE;
    if (!test) {
        displayMode = mode;
        // Later cursor moves and maximised windows use the new size, but the cursor already placed
        // is not re-clamped.
        screenSize = QSize(mode.width, mode.height);
    }
    return DISP_CHANGE_SUCCESSFUL;
}

bool FakePlatform::SetSystemPowerState(bool suspend, bool force) {
    calls << QStringLiteral("SetSystemPowerState %1 %2").arg(int(suspend)).arg(int(force));
    return true;
}

bool FakePlatform::ExitWindowsEx(unsigned flags) {
    calls << QStringLiteral("ExitWindowsEx %1").arg(flags);
    return exitResult;
}

bool FakePlatform::SetClipboardText(const QString& text) {
    calls << QStringLiteral("SetClipboardText ") + text;
    clipboard = text;
    // Other formats are dropped, so GetClipboardData then offers only this text. clipboardImage is
    // kept.
    clipboardFormats.clear();
    return true;
}

namespace {
const QString kTextFormat = QStringLiteral("text/plain;charset=utf-8");

// False when the read brings nothing, *how saying why.
bool answers(ClipboardRead read, const std::function<bool()>& keepWaiting, ClipboardRead* how) {
    // keepWaiting is asked only for NoAnswer. A Stopped set in clipboardRead passes through as it
    // is.
    if (read == ClipboardRead::NoAnswer && keepWaiting && !keepWaiting()) read = ClipboardRead::Stopped;
    if (how) *how = read;
    return read == ClipboardRead::Whole || read == ClipboardRead::Cut;
}
}  // namespace

QString FakePlatform::GetClipboardText(const std::function<bool()>& keepWaiting, ClipboardRead* how) {
    // A Cut read still returns the whole string; nothing is shortened.
    return answers(clipboardRead, keepWaiting, how) ? clipboard : QString();
}

QVector<ClipboardFormat> FakePlatform::GetClipboardData(const std::function<bool()>& keepWaiting, ClipboardRead* how) {
    QVector<ClipboardFormat> out;
    if (!answers(clipboardRead, keepWaiting, how)) return out;
    // Empty text is not offered, and text, when present, always comes first.
    if (!clipboard.isEmpty()) out << ClipboardFormat{kTextFormat, clipboard.toUtf8()};
    return out + clipboardFormats;
}

bool FakePlatform::SetClipboardData(const QVector<ClipboardFormat>& formats) {
    QStringList types;
    // Cleared first, so data without a text format leaves no text. When text appears twice, the
    // last one wins.
    clipboard.clear();
    clipboardFormats.clear();
    for (const ClipboardFormat& f : formats) {
        types << f.mimeType;
        if (f.mimeType == kTextFormat) clipboard = QString::fromUtf8(f.data);
        else clipboardFormats << f;
    }
    // The types are recorded in the order given, text among them.
    calls << (QStringList{QStringLiteral("SetClipboardData")} + types).join(u' ');
    return true;
}

bool FakePlatform::SetClipboardImage(const QImage& image) {
    calls << QStringLiteral("SetClipboardImage %1x%2").arg(image.width()).arg(image.height());
    clipboardImage = image;
    QBuffer png;  // offered as a real clipboard offers a picture
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    clipboard.clear();
    // Text and earlier formats give way to the single PNG.
    clipboardFormats = {{QStringLiteral("image/png"), png.data()}};
    return true;
}

bool FakePlatform::RegisterHotKey(int id, unsigned modifiers, uint8_t vk) {
    hotKeyCalls << QStringLiteral("RegisterHotKey %1 %2").arg(hex(modifiers), hex(vk));
    const HotKey key{modifiers, vk};
    // Fails when another program holds the combination, the id is taken, or the combination is
    // kept under any id. It is recorded in hotKeyCalls even when it fails.
    if (heldElsewhere.contains(key) || hotKeys.contains(id) || hotKeys.key(key, -1) >= 0) return false;
    hotKeys.insert(id, key);
    return true;
}

bool FakePlatform::WatchHotKey(int id, unsigned modifiers, uint8_t vk) {
    hotKeyCalls << QStringLiteral("WatchHotKey %1 %2").arg(hex(modifiers), hex(vk));
    const HotKey key{modifiers, vk};
    // The same checks as RegisterHotKey, except that heldElsewhere is not consulted.
    if (hotKeys.contains(id) || hotKeys.key(key, -1) >= 0) return false;
    hotKeys.insert(id, key);
    return true;
}

bool FakePlatform::UnregisterHotKey(int id) {
    const auto it = hotKeys.constFind(id);
    // An unknown id fails without being recorded.
    if (it == hotKeys.cend()) return false;
    hotKeyCalls << QStringLiteral("UnregisterHotKey %1 %2").arg(hex(it->modifiers), hex(it->vk));
    hotKeys.erase(it);
    return true;
}

bool FakePlatform::PressHotKey(unsigned modifiers, uint8_t vk) {
    // Registration keeps at most one id per combination, so this finds that id or -1. The press
    // itself is not recorded.
    const int id = hotKeys.key({modifiers, vk}, -1);
    if (id < 0) return false;
    HotKeyPressed(id);
    return true;
}

bool FakePlatform::PostClientMessage(HWND window, unsigned message, WPARAM wParam, LPARAM lParam) {
    calls << QStringLiteral("PostClientMessage %1 %2 %3 %4").arg(hex(window)).arg(message).arg(wParam).arg(lParam);
    // Recorded only; it succeeds whether or not the window exists.
    return true;
}

}  // namespace platform
