/*
 * Drives the separate visual-effect program by window messages. Each call finds the program's
 * window by its class and sends it one message per step; showing sends the picture, then the
 * position, then the start. Showing and setting text start the program when its window is missing,
 * but closing never does, so closing then does nothing. Any failure to find or start the window
 * ends the call silently.
 */
#include "engine/VisualEffect.h"

#include "platform/Platform.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

using namespace platform;

namespace {

// How long a program just started has to show its window.
constexpr int kStartMs = 2000;

HWND effectWindow(Platform& d, bool start) {
    HWND w = d.FindProgramWindow(kVisualEffectClass);
    if (w || !start) return w;
    const QString program = helperProgram(kVisualEffectProgram);
    if (program.isEmpty() || d.StartProgram(program, {}) != LAUNCH_OK) return 0;
    QElapsedTimer waited;
    waited.start();
    // Polls every 20 ms until the window appears or kStartMs passes, pumping events between tries
    // so this thread's interface stays live; a timeout returns 0.
    while (!(w = d.FindProgramWindow(kVisualEffectClass)) && waited.elapsed() < kStartMs) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return w;
}

void send(Platform& d, HWND w, uint32_t message, qint64 wParam = 0, qint64 lParam = 0,
          const QString& text = QString()) {
    d.SendProgramMessage(w, {message, wParam, lParam, text});
}

}  // namespace

namespace VisualEffect {

void ShowVisualEffect(Platform& desk, const QString& picture, int x, int y) {
    const HWND w = effectWindow(desk, true);
    if (!w) return;
    send(desk, w, VE_PICTURE, 0, 0, picture);
    send(desk, w, VE_POSITION, x, y);
    send(desk, w, VE_START);
}

void SetVisualEffectText(Platform& desk, const QString& text) {
    if (const HWND w = effectWindow(desk, true)) send(desk, w, VE_TEXT, 0, 0, text);
}

void CloseVisualEffect(Platform& desk) {
    if (const HWND w = effectWindow(desk, false)) send(desk, w, VE_STOP);
}

}  // namespace VisualEffect
