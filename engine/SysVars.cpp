// The system-variable table and the live values behind it.
#include "engine/SysVars.h"

#include "core/CplBrd.h"
#include "core/Debug.h"
#include "core/Settings.h"
#include "core/Variables.h"
#include "engine/ClipboardFile.h"
#include "engine/EngineServices.h"
#include "engine/Recorder.h"
#include "engine/RunContext.h"
#include "engine/mdlfnct.h"
#include "platform/Platform.h"
#include "platform/SystemStatus.h"
#include "platform/VirtualKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>

#include <iterator>

namespace {

// Each description belongs to the row of the same index in Build's table, so the two arrays must
// keep one order; the static_assert in Build makes a row added to one array without the other fail
// to compile.
const char* const kDescriptions[] = {
    "Valeur possible: Windows NT 3.51, Windows 95 SP 1, Windows 95 SP 2, Windows NT 4.0, Windows 98 SP 1, "
    "Windows 98 SP 2, Windows ME, Windows 2000, Windows XP, Inconnue",
    "Valeur en pourcentage de la progression de l'exécution de la macro. Vous devez incrémenter la valeur "
    "vous-même.",
    "Valeur du presse-papier.",
    "Permet de savoir si la touche de verrouillage du pavé numerique est activée. Valeur retournée 0 ou 1 si "
    "elle est activée.",
    "Permet de savoir si la touche de verrouillage des majuscules est activée. Valeur retournée 0 ou 1 si elle "
    "est activée.",
    "Position courante de la souris abscisse (mesure en pixel).",
    "Position courante de la souris ordonnée (mesure en pixel).",
    "Longueur de la resolution de l'écran (mesure en pixel).",
    "Largeur de la resolution de l'écran (mesure en pixel).",
    "Répertoire personnel.",
    "Répertoire Program Files.",
    "Répertoire temporaire.",
    "Répertoire windows.",
    "Répertoire de la macro courante.",
    "Répertoire de la macro convertie en exécutable.",
    "Répertoire courant.",
    "Permet de changer le temps de pause entre chaque commande en milli-seconde.",
    "Puisque la touche Entrée n'est pas un caractère imprimable, cette variable posséde le code ASCII 13.",
    "Permet d'obtenir le handle de la fenêtre en avant plan placée sur le bureau.",
    "Permet d'obtenir le handle de la fenêtre active.",
    "Permet d'obtenir le handle de la fenêtre d'édition de Orvanel.",
    "Email de l'auteur de la macro.",
    "Choisir EXEC ou EDIT.",
    "Variable permettant de cacher sa valeur.",
    "Source d'alimentation de votre PC. Valeurs possibles:Batterie,Secteur,Unknow.",
    "Pourcentage de charge restant de votre batterie, si votre PC ne posséde pas de batterie la valeur retournée "
    "est -1.",
    "Taux d'occupation du processeur.",
    "Récupère le dernier message d'erreur.(Si pas d'erreur cette valeur est vide)",
    "Comportement à adopter lors d'une erreur. Valeurs possibles:  1 (Arrêt de la macro), 2 (Reprise de la macro "
    "avec tentative de réexécution de la commande incriminée), 3 (Reprise de la macro en ignorant la commande "
    "incriminée)4 (Reprise de la macro sans confirmation)",
    "Temps d'attente de recherche d'un objet, pour une recherche infinie placez 0 dans la valeur "
    "d'initialisation.",
    "Status de l'activation de la surveillance d'événement.",
    "Bouton de la souris concerné par l'événement.",
    "Touche du clavier concernée par l'événement.",
};

// The folders backed by environment variables, with the Linux default of each.
struct EnvFolder {
    // The system-variable name, brackets included, as envFolder compares it.
    const char* name;
    // The environment variable that envFolderValue reads and Write sets with qputenv.
    const char* variable;
    // Called only when the environment variable is unset or empty.
    QString (*fallback)();
};
// Writing one of these four names changes the process environment, so the next Read of that name
// gives the written text.
const EnvFolder kEnvFolders[] = {
    {"[SYSDIR.HOME]", "HOME", [] { return QDir::homePath(); }},
    {"[SYSDIR.PROGRAMFILES]", "ProgramFiles", [] { return QStringLiteral("/usr/bin"); }},
    {"[SYSDIR.TEMP]", "TMPDIR", [] { return QStringLiteral("/tmp"); }},
    {"[SYSDIR.WINDOWS]", "WINDIR", [] { return QStringLiteral("/usr"); }},
};

// A linear, case-sensitive search; null for any name outside the four folders. liveValue and Write
// test it before their other cases.
const EnvFolder* envFolder(const QString& name) {
    for (const EnvFolder& f : kEnvFolders)
        if (name == QLatin1String(f.name)) return &f;
    return nullptr;
}

// Keep the last value written; the store holds it.
bool isStored(const QString& name) {
    // For these names Read replaces the table's value with the run's store entry of the same name;
    // the loop does not stop at a match, so the last such entry wins.
    static const QStringList stored = {"[ERROR.ADAPTATOR]", "[OBJECT.TIMEOUT]", "[ERROR]",       "[PASSWORD]",
                                       "[EVENT.ACTIVATE]",  "[EVENT.KEY]",      "[EVENT.BUTTON]", "[MACRO.MAIL]",
                                       "[MACRO.OPENMODE]"};
    return stored.contains(name);
}

// A path without any '/' gives an empty folder; "/home/u/a.mcr" gives "/home/u".
QString folderOf(const QString& path) {
    if (!path.contains(u'/')) return QString();
    return QFileInfo(path).path();
}

// Empty when the macro path has no '/'.
QString currentMacroFolder() { return folderOf(engineServices().MacroPath()); }

// A non-empty alias gives its own folder; an empty alias falls back to the current macro's folder.
QString exeMacroFolder() {
    const QString alias = engineServices().MacroAlias();
    return alias.isEmpty() ? currentMacroFolder() : folderOf(alias);
}

// An unset or empty variable gives the fallback: with TMPDIR unset, "[SYSDIR.TEMP]" reads "/tmp".
QString envFolderValue(const EnvFolder& f) {
    const QString v = GetEnvVarValue(QLatin1String(f.variable));
    return v.isEmpty() ? f.fallback() : v;
}

// Window handles are shown as decimal text.
QString handleText(quint64 handle) { return QString::number(handle); }

QString powerPercent() { return QString::number(platform::BatteryPercent()); }

// Power codes 0, 1 and 255 give their words; any other code gives an empty string.
QString powerSource() {
    switch (platform::PowerLineStatus()) {
    case 0: return QStringLiteral("Batterie");
    case 1: return QStringLiteral("Secteur");
    case 255: return QStringLiteral("Unknow");
    default: return QString();
    }
}

// Two decimals in a field of at least five characters: a load of 7.5 gives " 7.50%".
QString processorPercent() { return QString::asprintf("%5.2f%%", platform::ProcessorLoad()); }

// These names are computed afresh by liveValue on every Read. "[POWER.SOURCE]" is not among them,
// so it keeps the value Build set.
bool isLive(const QString& name) {
    static const QStringList live = {
        "[CLIPBOARD]",      "[NUMLOCK]",           "[CAPITAL]",        "[MOUSE.X]",
        "[MOUSE.Y]",        "[SCREEN.X]",          "[SCREEN.Y]",       "[SYSDIR.HOME]",
        "[SYSDIR.PROGRAMFILES]", "[SYSDIR.TEMP]",  "[SYSDIR.WINDOWS]", "[SYSDIR.CURRENTMACRO]",
        "[SYSDIR.EXEMACRO]", "[SYSDIR.CURRENT]",   "[DELAY]",          "[HANDLE.FOREGROUNDWINDOW]",
        "[HANDLE.ACTIVEWINDOW]", "[HANDLE.ORVANELWINDOW]", "[POWER.PERCENT]", "[PROCESSOR.PERCENT]"};
    return live.contains(name);
}

}  // namespace

// The value of a variable computed afresh on each read; null for the others.
QString TSystemVariables::liveValue(const QString& name) {
    // Tests the name case by case and returns at the first match; each of the twenty names in
    // isLive has its own case, and any other name gives a null string.
    platform::Platform& desk = run_.Desktop();
    if (const EnvFolder* f = envFolder(name)) return envFolderValue(*f);
    if (name == u"[POWER.PERCENT]") return powerPercent();
    if (name == u"[PROCESSOR.PERCENT]") return processorPercent();
    // A clipboard read that yields no text gives an empty string.
    if (name == u"[CLIPBOARD]") return CplBrd::RunClipboardText(run_).value_or(QString());
    if (name == u"[NUMLOCK]") return desk.IsKeyToggled(platform::VK_NUMLOCK) ? "1" : "0";
    if (name == u"[CAPITAL]") return desk.IsKeyToggled(platform::VK_CAPITAL) ? "1" : "0";
    if (name == u"[MOUSE.X]") return QString::number(desk.GetCursorPos().x);
    if (name == u"[MOUSE.Y]") return QString::number(desk.GetCursorPos().y);
    if (name == u"[SCREEN.X]") return QString::number(desk.GetSystemMetrics(platform::SM_CXSCREEN));
    if (name == u"[SCREEN.Y]") return QString::number(desk.GetSystemMetrics(platform::SM_CYSCREEN));
    if (name == u"[HANDLE.FOREGROUNDWINDOW]") return handleText(desk.GetForegroundWindow());
    if (name == u"[HANDLE.ACTIVEWINDOW]") return handleText(engineServices().ActiveWindow());
    if (name == u"[HANDLE.ORVANELWINDOW]") return handleText(engineServices().MainWindow());
    if (name == u"[SYSDIR.CURRENTMACRO]") return currentMacroFolder();
    if (name == u"[SYSDIR.EXEMACRO]") return exeMacroFolder();
    if (name == u"[SYSDIR.CURRENT]") return QDir::currentPath();
    // The delay setting's text as it stands now, the text that Write stores.
    if (name == u"[DELAY]") return run_.Settings().GeneralTime;
    return QString();
}

// The progress window follows "[PROGRESS]"; a value out of 0..100 is 0.
void TSystemVariables::showProgress(TSysVar& row, int n) {
    // Out-of-range values are stored as 0: 150 gives "0" and -5 gives "0". The window call still
    // gets n >= 0, so 150 passes true with 0 percent while -5 passes false.
    row.Value = QString::number(n < 0 || n > 100 ? 0 : n);
    // Turns the stored pause hotkey from portable text into the display text shown in the message.
    const QString key = QKeySequence::fromString(run_.Settings().PauseHotKey, QKeySequence::PortableText).toString();
    engineServices().ShowProgress(n >= 0, QStringLiteral("Progression à ") + row.Value + u'%',
                                  QStringLiteral("Appuiez sur la touche ") + key + QStringLiteral(" pour interrompre la progression."),
                                  row.Value.toInt());
    // Lets queued events be handled before Write returns.
    QCoreApplication::processEvents();
}

// Exact, case-sensitive linear search; -1 when the name is absent. Build's set indexes with the
// result directly, so every name it passes must appear in its rows.
int TSystemVariables::Index(const QString& name) const {
    for (int i = 0; i < table_.size(); ++i)
        if (table_[i].Name == name) return i;
    return -1;
}

// The name is converted to the local 8-bit encoding; an unset variable gives an empty string.
QString GetEnvVarValue(const QString& name) { return qEnvironmentVariable(name.toLocal8Bit().constData()); }

// Clears and rebuilds the whole table. The name, the alpha flag and the writable flag come from
// rows and the description from kDescriptions. Live values are computed once here, the clipboard
// excepted, and then the fixed starting values are written over them.
void TSystemVariables::Build() {
    struct Row {
        const char* name;
        bool alpha, writable;
    };
    static const Row rows[] = {
        {"[WINVER]", true, false},           {"[PROGRESS]", false, true},
        {"[CLIPBOARD]", true, true},         {"[NUMLOCK]", false, false},
        {"[CAPITAL]", false, false},         {"[MOUSE.X]", false, false},
        {"[MOUSE.Y]", false, false},         {"[SCREEN.X]", false, false},
        {"[SCREEN.Y]", false, false},        {"[SYSDIR.HOME]", true, true},
        {"[SYSDIR.PROGRAMFILES]", true, true}, {"[SYSDIR.TEMP]", true, true},
        {"[SYSDIR.WINDOWS]", true, true},    {"[SYSDIR.CURRENTMACRO]", true, false},
        {"[SYSDIR.EXEMACRO]", true, false},  {"[SYSDIR.CURRENT]", true, true},
        {"[DELAY]", false, true},            {"[VK_ENTER]", true, false},
        {"[HANDLE.FOREGROUNDWINDOW]", false, false}, {"[HANDLE.ACTIVEWINDOW]", false, false},
        {"[HANDLE.ORVANELWINDOW]", false, false}, {"[MACRO.MAIL]", true, true},
        {"[MACRO.OPENMODE]", true, true},    {"[PASSWORD]", true, true},
        {"[POWER.SOURCE]", true, false},     {"[POWER.PERCENT]", false, false},
        {"[PROCESSOR.PERCENT]", false, false}, {"[ERROR]", true, true},
        {"[ERROR.ADAPTATOR]", false, true},  {"[OBJECT.TIMEOUT]", false, true},
        {"[EVENT.ACTIVATE]", false, true},   {"[EVENT.BUTTON]", true, true},
        {"[EVENT.KEY]", true, true},
    };
    static_assert(std::size(rows) == std::size(kDescriptions));
    table_.clear();
    for (size_t i = 0; i < std::size(rows); ++i) {
        const QString name = QLatin1String(rows[i].name);
        // Fields in order: name, alpha, writable, an empty value and the description.
        TSysVar v{name, rows[i].alpha, rows[i].writable, QString(), QString::fromUtf8(kDescriptions[i])};
        // The clipboard belongs to another program, which may take seconds to
        // answer (or none while it waits itself): it is read when asked for.
        if (isLive(name) && name != u"[CLIPBOARD]") v.Value = liveValue(name);
        table_.append(v);
    }
    // Writes into the row found by name. Every name given here is listed in rows, so Index never
    // gives -1.
    auto set = [this](const char* name, const QString& value) { table_[Index(name)].Value = value; };
    set("[WINVER]", platform::WindowsVersionName());
    set("[PROGRESS]", QStringLiteral("0"));
    // A macro path with no folder leaves "/" as the table's value for this name.
    if (currentMacroFolder().isEmpty()) set("[SYSDIR.CURRENTMACRO]", QStringLiteral("/"));
    const TSettings& settings = run_.Settings();
    set("[DELAY]", settings.GeneralActive ? settings.GeneralTime : QStringLiteral("0"));
    set("[VK_ENTER]", QStringLiteral("\r"));
    set("[MACRO.MAIL]", QStringLiteral("Inconnu"));
    set("[MACRO.OPENMODE]", QStringLiteral("EXEC"));
    set("[POWER.SOURCE]", powerSource());
    set("[ERROR.ADAPTATOR]", QStringLiteral("1"));
    set("[OBJECT.TIMEOUT]", QStringLiteral("0"));
    set("[EVENT.ACTIVATE]", QStringLiteral("0"));
}

// Unknown names give an empty string. Live names are computed afresh and never read from the
// table. Every other name gives the table's value, which the store overrides for the names
// isStored lists.
QString TSystemVariables::Read(const QString& name) {
    const int i = Index(name);
    if (i < 0) return QString();
    if (isLive(name)) return liveValue(name);
    QString value = table_[i].Value;
    if (isStored(name))  // the last value written lives in the store
        for (const TVar& v : run_.Vars.Entries())
            if (v.Name == name) value = v.Value;
    return value;
}

// False only for an unknown or read-only name. Any writable name gives true even when nothing
// changes. Writable names without a branch here, such as "[PASSWORD]", change nothing in this
// method; Read takes their value from run_.Vars.
bool TSystemVariables::Write(const QString& name, const QString& value) {
    const int i = Index(name);
    if (i < 0 || !table_[i].Writable) return false;
    TSysVar& row = table_[i];
    if (name == u"[PROGRESS]") {
        // Text that is not an integer leaves the progress untouched but still reports success.
        if (!mdlfnct::IsInteger(value)) return true;
        showProgress(row, mdlfnct::StrToIntOrZero(value));
    } else if (name == u"[CLIPBOARD]") {
        CplBrd::SetClipboardText(run_.Desktop(), value);
        // Lets queued events be handled after the clipboard is set.
        QCoreApplication::processEvents();
    } else if (const EnvFolder* f = envFolder(name)) {
        // Writing an empty value makes envFolderValue fall back again: writing "" to
        // "[SYSDIR.TEMP]" with no other TMPDIR makes it read "/tmp".
        qputenv(f->variable, value.toLocal8Bit());
    } else if (name == u"[SYSDIR.CURRENT]") {
        // Read asks QDir::currentPath afresh, so the next read shows whatever folder is current
        // after this call.
        QDir::setCurrent(value);
    } else if (name == u"[DELAY]") {
        // The text is stored as given, without any check that it is a number.
        run_.Settings().GeneralTime = value;
    } else if (name == u"[EVENT.ACTIVATE]") {
        // Only the exact text "1" switches the procedures on; "0", "yes" or any other text
        // switches them off.
        events_.SwitchProcedures(value == u"1");
    }
    return true;
}
