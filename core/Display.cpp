/*
 * Changes the screen's resolution and refresh rate through the platform, and restores the mode
 * remembered at start. Each change is tested first and applied only when the test passes. A failed
 * test or a failed change is explained in a message box. RememberStartupDisplayMode must run
 * before a restore.
 */
#include "core/Display.h"

#include "core/Dialogs.h"
#include "core/Settings.h"
#include "platform/Platform.h"

#include <QSize>

namespace {
platform::DisplayMode startupMode;

// Tests a change and, when apply is true, makes it or says why not (also
// when the change itself fails after a passed test).
template <class Change>
int testThenApply(bool apply, Change change) {
    // With apply false, only the test runs, and its code is returned without any message.
    int result = change(true);
    if (!apply) return result;
    // A failed test is never applied; its code picks the message below.
    if (result == platform::DISP_CHANGE_SUCCESSFUL) result = change(false);
    switch (result) {
    case platform::DISP_CHANGE_SUCCESSFUL: break;
    case platform::DISP_CHANGE_RESTART:
        MessageDlg(QStringLiteral("Ne peut modifier la résolution car nécessiterait un redémarrage de Windows"),
                   MsgType::Information, mbOK);
        break;
    case platform::DISP_CHANGE_BADMODE:
        MessageDlg(QStringLiteral("Mode Graphique non supporté"), MsgType::Information, mbOK);
        break;
    default:
        MessageDlg(QStringLiteral("Erreur lors du changement de la résolution de l'ecran"), MsgType::Information, mbOK);
        break;
    }
    return result;
}
}  // namespace

void RememberStartupDisplayMode(platform::Platform& desk) { startupMode = desk.GetDisplayMode(); }

int ChangeResolEcran(platform::Platform& desk, int width, int height, bool apply, int bitsPerPixel) {
    const platform::DisplayMode mode{width, height, bitsPerPixel};
    return testThenApply(apply, [&](bool test) { return desk.ChangeDisplaySettings(mode, test); });
}

int ChangeFreqEcran(platform::Platform& desk, int hertz, bool apply) {
    return testThenApply(apply, [&](bool test) { return desk.ChangeDisplayFrequency(hertz, test); });
}

void ChangeScreenResolution(platform::Platform& desk, const TSettings& settings, bool restore) {
    const QString chosen = settings.ResolutionFormat;
    // Leaves the screen as it is, both when changing and when restoring.
    if (chosen == kNoResolutionChange) return;
    if (restore) {
        if (settings.RestoreResolution)
            ChangeResolEcran(desk, startupMode.width, startupMode.height, true, startupMode.bitsPerPixel);
        return;
    }
    // The modes the options offer, as written there.
    for (const QSize size : {QSize(800, 600), QSize(1024, 768), QSize(1152, 864), QSize(1280, 768)})
        for (int bits : {8, 16, 32})
            if (chosen == QStringLiteral("%1 * %2 %3 bits").arg(size.width()).arg(size.height()).arg(bits))
                ChangeResolEcran(desk, size.width(), size.height(), true, bits);
}
