// The macro checker's driver: a pass over every row of a macro.
#include "core/Debug.h"

#include "core/MacroFile.h"
#include "core/MacroFileLoad.h"
#include "core/MessageTexts.h"
#include "core/RunState.h"
#include "core/Settings.h"

#include <QCoreApplication>
#include <QHash>
#include <QScopedValueRollback>

namespace {

const QString kCheckDisabled = QStringLiteral(
    "Le contrôle des commandes est désactivé, pour le réactiver rendez vous dans les options, onglet contrôle, puis "
    "coché la case \"Contrôle des commandes avant chaque exécution\".");

// Checks the rows of list in order until the pass must stop; false when a row
// failed or the pass stopped early.
bool checkRows(const TMacroDocument& list, TCheckReport& report) {
    using namespace Debug;
    macrofile::LoadProgress progress(list.count(), 300,
                                     QStringLiteral("Vérification des commandes en cours. Veuillez patienter SVP."));
    bool result = true;
    for (int i = 0; i < list.count(); ++i) {
        if (progress.shown() && i % progress.step() == 0 && (progress.reach(i) || i >= list.count())) return false;
        if (!CheckCommand(list, list.keyword(i), list.params(i), 0, i, report)) result = false;
        const char* stop = report.StructureBroken ? "Commande destructurée.(Arrêt du contrôle des commandes)"
                           : report.ErrorCount > 8 ? "Nombre d'erreur trop important.(Arrêt du contrôle des commandes)"
                                                   : nullptr;
        if (stop) {
            AddCheckError(report, 0, kErreur, QString::fromUtf8(stop), 0);
            return false;
        }
    }
    return result;
}

}  // namespace

bool Debug::CheckMacro(const TMacroDocument& list, TCheckReport& report) {
    // A pass pumps events while its progress shows: a pass asked for meanwhile is refused.
    static bool checking = false;
    if (checking) return false;
    const QScopedValueRollback<bool> busy(checking, true);
    report.Clear();
    if (StartMode().commandLineRun && !settings().CheckBeforeRun) return true;
    if (!settings().CheckCommands) {
        AddCheckError(report, 0, kAvertissement, kCheckDisabled, 0);
        return true;
    }
    // Only a pass over the macro that ignores them tells which ignored warnings are still met.
    if (QVector<TIgnoreMsg>* ignoredMessages = report.IgnoredMessages(); ignoredMessages == &list.IgnoredMessages)
        for (TIgnoreMsg& ignored : *ignoredMessages) ignored.StillPresent = false;
    const bool result = checkRows(list, report);
    if (list.count() > 300) QCoreApplication::processEvents();  // the progress window is gone
    if (report.Findings().isEmpty())
        report.Add({QStringLiteral("0"), kValide, MessageText(QStringLiteral("Debug"), QStringLiteral("Dbg_NoError")), 2});
    return result;
}

QString Debug::KindText(const QString& kind) {
    static const QHash<QString, QString> keys = {{kErreur, QStringLiteral("Dbg_Error")},
                                                 {kAvertissement, QStringLiteral("Dbg_Warning")},
                                                 {kValide, QStringLiteral("Dbg_Valid")}};
    const QString key = keys.value(kind);
    return key.isEmpty() ? kind : MessageText(QStringLiteral("Debug"), key);
}
