/*
 * Keeps the chosen priority index in a file-local variable and turns each index into a scheduling
 * request, a real-time flag and a nice value, sent through the platform layer. SetProcessPriority
 * records the index before the request, so ProcessPriority reports it even when the system
 * refuses. ProcessPriorityInUse reads the real scheduling back instead.
 */
#include "core/ProcessPriority.h"

#include "core/Dialogs.h"
#include "platform/Platform.h"

#include <cstring>

const QStringList& ProcessPriorityNames() {
    static const QStringList names = {QStringLiteral("Temps réel"), QStringLiteral("Haute"),
                                      QStringLiteral("Supérieure à la normale"), QStringLiteral("Normale"),
                                      QStringLiteral("Inférieure à la normale"), QStringLiteral("Basse")};
    return names;
}

namespace {
int inUse = 3;

platform::ProcessScheduling schedulingOf(int index) {
    // Items 1 and 2 share -10, and items 4 and 5 share 19, so reading back can tell only items 1,
    // 3 and 5 apart.
    static constexpr int kNice[] = {0, -10, -10, 0, 19, 19};
    return {index == 0, kNice[index]};
}
}  // namespace

int ProcessPriority() { return inUse; }

void SetProcessPriority(int index) {
    if (index < 0 || index > 5) return;
    inUse = index;
    const int error = platform::desktop().SetProcessScheduling(schedulingOf(index));
    if (error != 0)
        ShowMessage(QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(" (Priority [") +
                    QString::number(index) + QStringLiteral("])"));
}

void StartWithNormalPriority() {
    inUse = 3;
    const platform::ProcessScheduling now = platform::desktop().GetProcessScheduling();
    if (!now.realTime && now.nice >= 0) return;
    platform::desktop().SetProcessScheduling(schedulingOf(3));
}

int ProcessPriorityInUse() {
    const platform::ProcessScheduling now = platform::desktop().GetProcessScheduling();
    if (now.realTime) return 0;
    for (int index : {1, 3, 5})
        if (schedulingOf(index) == now) return index;
    return -1;
}
