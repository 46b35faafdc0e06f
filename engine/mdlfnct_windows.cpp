// Window queries and foreground handling.
#include "engine/mdlfnct.h"
#include "platform/Platform.h"

#include <QFile>
#include <QFileInfo>

using namespace platform;

namespace mdlfnct {

quint64 GetTopParentWindow(Platform& desk, quint64 window) {
    // Climbs GetParent until it returns 0; a null window gives 0 at once.
    for (HWND parent; window && (parent = desk.GetParent(window)) != 0;) window = parent;
    return window;
}

QString GetWindowClass(Platform& desk, quint64 window) { return desk.GetClassName(window).left(255); }

QString GetWindowCaption(Platform& desk, quint64 window) { return desk.GetWindowText(window).left(255); }

QString GetWindowExeName(Platform& desk, quint64 window) {
    const qint64 pid = desk.GetWindowThreadProcessId(window);
    if (pid <= 0) return QString();
    // The program is read from /proc: the exe link's target first, then the comm file when the
    // link gives nothing. Only the file name is kept, in lower case: "/usr/bin/Foo" gives "foo".
    const QString proc = QStringLiteral("/proc/%1/").arg(pid);
    QString exe = QFileInfo(proc + QStringLiteral("exe")).symLinkTarget();
    if (exe.isEmpty()) {  // another user's process: its name is still readable
        QFile comm(proc + QStringLiteral("comm"));
        if (comm.open(QIODevice::ReadOnly)) exe = QString::fromLocal8Bit(comm.readAll()).trimmed();
    }
    return QFileInfo(exe).fileName().toLower();
}

bool ForceForegroundWindow(Platform& desk, quint64 window) {
    // A null window is refused before the platform is asked.
    if (!window) return false;
    return desk.SetForegroundWindow(window);
}

}  // namespace mdlfnct
