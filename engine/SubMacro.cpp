// Sub-macros: a macro file run by an "Execute" row inside the current run,
// in a hidden command list of its own, nested up to 14 levels.
#include "core/CheckReport.h"
#include "core/Debug.h"
#include "core/Display.h"
#include "core/Inclusions.h"
#include "core/MacroFile.h"
#include "core/RunReport.h"
#include "core/Settings.h"
#include "core/Variables.h"
#include "engine/Handlers.h"
#include "core/RunControl.h"
#include "engine/mdlfnct.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <memory>
#include <optional>

namespace {

// Checks every row with the caller's row as the source; a row that fails
// stops the run and shows the check list. An unattended run says why on
// the standard error.
bool checkRows(TRunContext& ctx, const TMacroDocument& list) {
    if (!ctx.Settings().CheckCommands) return true;  // the checker is switched off
    bool ok = true;
    for (int row = 0; row < list.count(); ++row)
        if (!Debug::CheckCommand(list, list.keyword(row), list.params(row), ctx.State.CurrentOrderIndex + 1, row,
                                 ctx.Checks))
            ok = false;
    if (ok) return true;
    if (Unattended()) ReportUnattended(QStringLiteral("Cette sous-macro comporte des erreurs.") + ctx.Checks.ErrorLines());
    ctx.State.RunEndedInError = true;
    ctx.Control.Stop1Click();
    emit ctx.State.CheckFailed();
    return false;
}

// One running level, from its entry to its clean-up on every way out: its
// list, its inclusions, its report lines and its own settings file, read as
// it starts and again as it ends: those settings, separator included, stay
// in force for the caller's rows after it.
class SubMacroLevelScope {
public:
    SubMacroLevelScope(TRunContext& ctx, const QString& path)
        : ctx_(ctx),
          path_(path),
          name_(QFileInfo(path).fileName()),
          ownIni_(OwnSettingsFile(path)),
          callerList_(ctx.State.SubMacroList),
          callerRow_(ctx.State.SubMacroRow) {
        list_->setObjectName(QStringLiteral("SubMacroList%1").arg(ctx.State.SubMacroLevel + 1));
        ctx.State.SubMacroList = list_.get();
        ++ctx.State.SubMacroLevel;
    }
    ~SubMacroLevelScope() {
        TRunState& state = ctx_.State;
        inclusions_.reset();
        --state.SubMacroLevel;
        state.SubMacroList = callerList_;
        state.SubMacroRow = callerRow_;
        reportLevel(QStringLiteral("Quitte la sous-macro (%1)[%2/%3].")
                        .arg(name_)
                        .arg(state.SubMacroLevel)
                        .arg(kMaxSubMacroLevel));
        loadOwnSettings(true);
    }
    SubMacroLevelScope(const SubMacroLevelScope&) = delete;
    SubMacroLevelScope& operator=(const SubMacroLevelScope&) = delete;

    // Rows, inclusions and settings; false when the rows fail the check.
    bool load() {
        ReadMacroRows(path_, *list_, QStringLiteral("Chargement de ") + path_ + QStringLiteral(", veuillez patient SVP."),
                      0);
        inclusions_.emplace(*list_, QString());
        loadOwnSettings(false);
        if (!checkRows(ctx_, *list_)) return false;
        reportLevel(QStringLiteral("Entre dans une sous-macro (%1)[%2/%3].")
                        .arg(name_)
                        .arg(ctx_.State.SubMacroLevel)
                        .arg(kMaxSubMacroLevel));
        return true;
    }

    // The rows through the dispatcher until the end, a "Quitter" row or the
    // end of the run. The row is the run state's, which a plug-in may place
    // (TRunContext::GoOnAfter); a nested level gives it back as it ends.
    void run() {
        TMacroDocument* list = list_.get();
        TRunState& state = ctx_.State;
        TActiveOrder activeOrder(list->count(), true);
        QElapsedTimer sincePump;  // rows without any wait still let events in
        sincePump.start();
        int& row = state.SubMacroRow;
        for (row = 0; row < list->count() && state.MacroRunning;) {
            ctx_.Control.Execute_commande(list, row, activeOrder);
            if (list->hasRow(row) && list->keyword(row) == QLatin1String("Quitter")) break;
            if (sincePump.elapsed() >= 20) {
                QCoreApplication::processEvents();
                sincePump.restart();
            }
        }
    }

private:
    // The sub-macro's settings file, when it has one, into the run's store,
    // and the screen mode it names: set as it starts, undone as it ends.
    void loadOwnSettings(bool ending) {
        if (ownIni_.isEmpty()) return;
        LoadSettings(ctx_.Settings(), ctx_.Desktop(), ownIni_);
        ChangeScreenResolution(ctx_.Desktop(), ctx_.Settings(), ending);
    }

    // A white on black line of the report, after an empty line.
    void reportLevel(const QString& text) { ctx_.Report.AddRichLine(mdlfnct::MakeRtfLine(text).toLatin1()); }

    TRunContext& ctx_;
    QString path_, name_, ownIni_;
    TMacroDocument* callerList_;
    int callerRow_;
    std::unique_ptr<TMacroDocument> list_ = std::make_unique<TMacroDocument>();
    std::optional<RunInclusions> inclusions_;
};

}  // namespace

CommandResult RunSubMacro(CommandCall& c, const QString& target) {
    if (c.ctx.State.SubMacroLevel >= kMaxSubMacroLevel)
        return RunError(QStringLiteral("Niveau d'indentation de sous macro trop grand (Max %1).").arg(kMaxSubMacroLevel),
                        1);
    if (const QString notRegular = platform::NotRegularFileError(target); !notRegular.isEmpty())
        return RunError(notRegular);
    if (!QFileInfo(target).isFile()) return RunError(QStringLiteral("Fichier introuvable (") + target + QStringLiteral(")."));
    SubMacroLevelScope level(c.ctx, target.trimmed());
    if (level.load()) level.run();
    return Done();
}
