// The settings store: the loader that fills it from the settings file, and
// the writer of the keys "Valider" saves.
#include "core/Settings.h"

#include "core/FileSave.h"
#include "core/Helpers.h"
#include "core/RunControl.h"
#include "core/RunState.h"
#include "core/Services.h"
#include "core/Startup.h"
#include "platform/FileTrust.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "platform/ProgramFolder.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QSet>
#include <climits>

using platform::IniFile;

namespace {
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

// Only the exact text "True" reads as true; "true", "1" or any other text reads as false.
QString boolText(bool on) { return on ? kTrue : kFalse; }
bool readBool(const IniFile& ini, const char* section, const char* key, bool def) {
    return ini.ReadString(section, key, boolText(def)) == kTrue;
}

// A number kept as text: the stored text when it is an integer within the range, else the default.
QString numberText(const IniFile& ini, const char* section, const char* key, const QString& def, int low, int high) {
    const QString text = ini.ReadString(section, key, def);
    int value = 0;
    // The stored text is returned unchanged when it parses as an integer within range, so "40000"
    // for a key bounded to -32768..32767 gives the default, as does "abc".
    return platform::parseIniInteger(text, &value) && value >= low && value <= high ? text : def;
}

// One of the texts a list offers; any other gives the default.
QString oneOf(const IniFile& ini, const char* section, const char* key, const QString& def,
              const QStringList& allowed) {
    const QString text = ini.ReadString(section, key, def);
    // The match is exact and case-sensitive.
    return allowed.contains(text) ? text : def;
}

QString programFolderPath(const QString& name) { return QDir(platform::programFolder()).filePath(name); }

// The text form of a shortcut; an unreadable one gives the default, an empty one stays empty.
QString hotKey(const IniFile& ini, const char* key, const QString& def, const char* section = "Control") {
    const QString text = ini.ReadString(section, key, def);
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    // An empty or blank stored value turns the hotkey off, while text that does not parse gives
    // the default. A parsed sequence is returned in its normalised PortableText form.
    if (sequence.isEmpty()) return text.trimmed().isEmpty() ? QString() : def;
    return sequence.toString(QKeySequence::PortableText);
}

// Fonts: the defaults of "FontParam"; the others differ by one key.
TMyFont baseFont() {
    return {QStringLiteral("-2147483640"), QStringLiteral("-11"), QStringLiteral("MS Sans Serif"), QStringLiteral("8"),
            QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
}

// Takes the record by value, so the caller's copy is unchanged, and sets one field through the
// pointer to member.
TMyFont withField(TMyFont f, QString TMyFont::*field, const QString& value) {
    f.*field = value;
    return f;
}

// The four font sections in the writer's order.
const std::pair<const char*, TMyFont TSettings::*> kFonts[] = {
    {"FontCommande", &TSettings::FontCommande},
    {"FontParam", &TSettings::FontParam},
    {"FontVariable", &TSettings::FontVariable},
    {"PrinterFont", &TSettings::PrinterFont},
};

// The keys of a font section, in the order the writer stores them.
const std::pair<const char*, QString TMyFont::*> kFontKeys[] = {
    {"Color", &TMyFont::Color},   {"Height", &TMyFont::Height},           {"Name", &TMyFont::Name},
    {"Size", &TMyFont::Size},     {"fsBold", &TMyFont::fsBold},           {"fsItalic", &TMyFont::fsItalic},
    {"fsUnderLine", &TMyFont::fsUnderLine}, {"fsStrikeOut", &TMyFont::fsStrikeOut},
};

TMyFont readFont(const IniFile& ini, const QString& section, const TMyFont& def) {
    TMyFont f;
    // Each key falls back to its own field of the default record, so a section missing only some
    // keys keeps the defaults for those.
    for (const auto& [key, field] : kFontKeys) f.*field = ini.ReadString(section, QLatin1String(key), def.*field);
    return f;
}

// What a record reads back as once it went through a font: what the writer stores.
TMyFont normalised(const TMyFont& f) { return QFontToMyFont(MyFontToQFont(f), MyFontColor(f)); }

void writeFont(IniFile& ini, const QString& section, const TMyFont& f) {
    const TMyFont n = normalised(f);
    for (const auto& [key, field] : kFontKeys) ini.WriteString(section, QLatin1String(key), n.*field);
}

const QStringList kResolutionFormats = {
    QStringLiteral("800 * 600 8 bits"),   QStringLiteral("800 * 600 16 bits"),  QStringLiteral("800 * 600 32 bits"),
    QStringLiteral("1024 * 768 8 bits"),  QStringLiteral("1024 * 768 16 bits"), QStringLiteral("1024 * 768 32 bits"),
    QStringLiteral("1152 * 864 8 bits"),  QStringLiteral("1152 * 864 16 bits"), QStringLiteral("1152 * 864 32 bits"),
    QStringLiteral("1280 * 768 8 bits"),  QStringLiteral("1280 * 768 16 bits"), QStringLiteral("1280 * 768 32 bits"),
    kNoResolutionChange,
};
const QStringList kUpdateFrequencies = {QStringLiteral("A chaque démarrage de l'éditeur"),
                                  QStringLiteral("Une fois par semaine"), QStringLiteral("Une fois par mois")};

// Hotkeys: the old ones are released before the new ones are taken.
void replaceHotKeys(TSettings& s, const QString& pause, const QString& stop) {
    Services().RemoveGlobalHotKey(s.PauseHotKey);
    Services().RemoveGlobalHotKey(s.StopHotKey);
    s.PauseHotKey = pause;
    s.StopHotKey = stop;
    Services().AddGlobalHotKey(s.PauseHotKey);
    Services().AddGlobalHotKey(s.StopHotKey);
}

}  // namespace

QFont MyFontToQFont(const TMyFont& font, const QFont& base) {
    int size = 0;
    // A Size that does not parse, or is 0 or less, gives 8 points. Height and Color are not used,
    // and a flag counts only when it is exactly "1".
    if (!platform::parseIniInteger(font.Size, &size) || size <= 0) size = 8;
    QFont f = base;
    f.setFamily(font.Name);
    f.setPointSize(size);
    f.setBold(font.fsBold == u"1");
    f.setItalic(font.fsItalic == u"1");
    f.setUnderline(font.fsUnderLine == u"1");
    f.setStrikeOut(font.fsStrikeOut == u"1");
    return f;
}

TColor MyFontColor(const TMyFont& font) {
    int color = 0;
    // A Color that does not parse gives clWindowText.
    return platform::parseIniInteger(font.Color, &color) ? color : clWindowText;
}

TMyFont QFontToMyFont(const QFont& f, TColor color) {
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // A font without a point size, where pointSize() is -1, is stored as 8 points.
    const int size = f.pointSize() > 0 ? f.pointSize() : 8;
    // Height is minus the size at 96 dots per inch over 72: size 8 gives -round(10.67) = -11, and
    // size 12 gives -16.
    return {QString::number(color), QString::number(-qRound(size * 96.0 / 72.0)), f.family(), QString::number(size),
            flag(f.bold()), flag(f.italic()), flag(f.underline()), flag(f.strikeOut())};
}

const QStringList& ResolutionFormats() { return kResolutionFormats; }
const QStringList& UpdateFrequencies() { return kUpdateFrequencies; }

QString BackgroundPicturePath(const QString& background) {
    // A bare file name is taken from the program folder: "fond.bmp" becomes the program folder's
    // fond.bmp. Any text with a folder part is kept as it is.
    return QFileInfo(background).fileName() == background ? programFolderPath(background) : background;
}

TSettings& settings() {
    // Built from defaultSettings on the first call; LoadSettings then fills it in place.
    static TSettings store = defaultSettings();
    return store;
}

TSettings defaultSettings() {
    TSettings s;
    // Both report fields start as "rapport.doc" of the program folder.
    s.ReportFile = s.ReportFileName = programFolderPath(QStringLiteral("rapport.doc"));
    s.FontCommande = withField(baseFont(), &TMyFont::fsBold, QStringLiteral("1"));
    s.FontParam = s.PrinterFont = baseFont();
    s.FontVariable = withField(baseFont(), &TMyFont::Color, QStringLiteral("128"));
    return s;
}

TSettingsNotifier& settingsNotifier() {
    static TSettingsNotifier notifier;
    return notifier;
}

QString OwnSettingsFile(const QString& macroPath) {
    // No macro path means no file of its own.
    if (macroPath.isEmpty()) return QString();
    const QFileInfo info(macroPath);
    // completeBaseName drops only the last suffix, so "/m/a.b.mac" gives "/m/a.b.ini".
    const QString own = info.dir().filePath(info.completeBaseName() + QStringLiteral(".ini"));
    QString why;
    switch (platform::TrustOf(own)) {
    case platform::FileTrust::Own: return own;
    // A missing file falls back silently; every other trust case is reported below before falling
    // back.
    case platform::FileTrust::Missing: return QString();
    case platform::FileTrust::Link: why = QStringLiteral("est un lien"); break;
    case platform::FileTrust::OtherOwner: why = QStringLiteral("appartient à un autre utilisateur"); break;
    case platform::FileTrust::WritableByGroup:
        why = QStringLiteral("peut être modifié par d'autres utilisateurs de son groupe");
        break;
    case platform::FileTrust::WritableByOthers: why = QStringLiteral("peut être modifié par tous les utilisateurs"); break;
    }
    // The set lives for the whole program and is keyed on the full line, so the same file is
    // reported again only for a different reason.
    static QSet<QString> said;  // once a file and a reason
    const QString line = QStringLiteral("le fichier de paramètres « %1 » %2 : il n'est pas lu, les paramètres du "
                                        "programme sont utilisés.")
                             .arg(own, why);
    if (!said.contains(line)) ReportUnattended(line);
    said.insert(line);
    return QString();
}

QString ConfigFileName(const QString& macroPath) {
    const QString own = OwnSettingsFile(macroPath);
    // Without a usable file of the macro's own, the program folder's "config.ini" is used.
    return !own.isEmpty() ? own : platform::programFile(QStringLiteral("config.ini"));
}

void LoadSettings(const QString& configFile) { LoadSettings(settings(), platform::desktop(), configFile); }

void LoadSettings(TSettings& s, platform::Platform& screen, const QString& configFile) {
    const TSettings def = defaultSettings();
    // An empty configFile reads the edited macro's settings file.
    s.FileName = !configFile.isEmpty() ? configFile : Services().EditedConfigFile();
    IniFile ini(s.FileName);

    s.GeneralTime = numberText(ini, "Delais", "General_time", def.GeneralTime, -32768, 32767);
    s.TypeTime = numberText(ini, "Delais", "Type_time", def.TypeTime, -32768, 32767);
    // Unlike the time keys, which fall back to the default when out of range, SpeedMouse is
    // clamped into 0..30.
    s.SpeedMouse = qBound(0, ini.ReadInteger("Delais", "SpeedMouse", def.SpeedMouse), 30);
    s.PauseMouse = numberText(ini, "Delais", "PauseMouse", def.PauseMouse, INT_MIN, INT_MAX);
    s.GeneralActive = readBool(ini, "Delais", "General_Actif", def.GeneralActive);
    s.TypeActive = readBool(ini, "Delais", "Type_Actif", def.TypeActive);

    s.VarHeader = readBool(ini, "General", "VarHeader", def.VarHeader);
    // Only the exact text "Edition" selects edition mode; anything else, including a missing key,
    // gives insertion.
    s.EditionMode = ini.ReadString("General", "Mode", QStringLiteral("Insertion")) == u"Edition";
    // Any text but "False" turns the grid on, so "false" or "0" also count as on; a missing key
    // reads as "False".
    s.Grid = ini.ReadString("General", "Grille", kFalse) != kFalse;

    // Tools: programs that still exist, numbered by their line.
    s.Tools.clear();
    s.ToolNumbers.clear();
    const QStringList lines = ini.ReadSectionValues("Outils");
    for (int i = 0; i < lines.size(); ++i) {
        // The path is the text after the first '='; a line without '=' is taken whole, since
        // indexOf gives -1.
        const QString path = lines[i].mid(lines[i].indexOf(u'=') + 1);
        if (path.isEmpty() || !QFileInfo::exists(path)) continue;
        s.Tools << path;
        // Numbers are 1-based line positions, so when the second line's program is gone the
        // numbers run 1, 3, and so on.
        s.ToolNumbers << i + 1;
    }

    // A running macro keeps its report switch.
    s.CheckBeforeRun = readBool(ini, "Control", "Erreur Execution", def.CheckBeforeRun);
    s.CheckCommands = readBool(ini, "Control", "Control Execution", def.CheckCommands);
    // While a run is going on, Report keeps its current value.
    if (Services().Run().State().ExecState == 0) s.Report = readBool(ini, "Control", "Rapport", def.Report);
    const QString separator = ini.ReadString("Control", "CarSepParam", def.Separator);
    // Only the first character is kept, and an empty value gives the default separator.
    s.Separator = separator.isEmpty() ? def.Separator : separator.left(1);

    // The report file: into the program folder when its folder is missing.
    s.ReportFile = ini.ReadString("Control", "RapportFile", def.ReportFile);
    const QFileInfo report(s.ReportFile);
    // When the report's folder does not exist, the same file name is used in the program folder; a
    // name that is still not valid gives the default.
    s.ReportFileName = report.dir().exists() ? s.ReportFile : programFolderPath(report.fileName());
    if (!mdlfnct::IsValidFileName(s.ReportFileName)) s.ReportFileName = def.ReportFileName;

    // Anchors are skipped when the key is missing or "False"; SaveSettings stores the inverse.
    s.SkipAnchors = ini.ReadString("Control", "Anchor Activate", kFalse) == kFalse;

    // The default position is the screen size less an offset from the right and bottom edges.
    s.ObjectPosX = ini.ReadInteger("VisualEffect", "ObjectPosX", screen.GetSystemMetrics(platform::SM_CXSCREEN) - 80);
    s.ObjectPosY = ini.ReadInteger("VisualEffect", "ObjectPosY", screen.GetSystemMetrics(platform::SM_CYSCREEN) - 100);

    s.SpyReduceForm = readBool(ini, "Spy", "ReduceForm", def.SpyReduceForm);
    s.SpyReduceApp = readBool(ini, "Spy", "ReduceApp", def.SpyReduceApp);
    s.SpyShowObjet = readBool(ini, "Spy", "ShowObjet", def.SpyShowObjet);

    for (const auto& [section, font] : kFonts) s.*font = readFont(ini, QLatin1String(section), def.*font);

    // replaceHotKeys releases the hotkeys loaded before and then takes the new ones, so a reload
    // leaves no stale key registered.
    replaceHotKeys(s, hotKey(ini, "PauseExecute", def.PauseHotKey), hotKey(ini, "StopExecute", def.StopHotKey));

    // This hotkey is read from the "HotKey" section and is not registered as a global one.
    s.CaptureMouseHotKey = hotKey(ini, "Capture mouse", def.CaptureMouseHotKey, "HotKey");
    for (int i = 0; i < 4; ++i) {
        const QString section = QStringLiteral("Dark%1").arg(i + 1);
        // A Left or Top that is missing or not an integer gives no value, rather than a default.
        auto number = [&](const char* key) -> std::optional<int> {
            bool ok = false;
            const int n = ini.ReadString(section, QLatin1String(key), QString()).trimmed().toInt(&ok);
            return ok ? std::optional<int>(n) : std::nullopt;
        };
        s.DarkMarkers[size_t(i)] = {number("Left"), number("Top")};
    }

    s.WaitSnd = readBool(ini, "Divers", "WaitSnd", def.WaitSnd);
    s.ResolutionFormat = oneOf(ini, "Resolution", "Format", def.ResolutionFormat, kResolutionFormats);
    s.RestoreResolution = readBool(ini, "Resolution", "ResFin", def.RestoreResolution);
    s.UpdateRun = readBool(ini, "MAJ", "Run", def.UpdateRun);
    s.UpdateFrequency = oneOf(ini, "MAJ", "Frequence", def.UpdateFrequency, kUpdateFrequencies);
    s.UpdateDate = ini.ReadString("MAJ", "DateVerif", def.UpdateDate);
    s.ShowDetail = readBool(ini, "Detail", "afficher", def.ShowDetail);

    // Background: a picture of the program folder, or a path of its own.
    s.Background = ini.ReadString("General", "Background", def.Background);
    const QString picture = BackgroundPicturePath(s.Background);
    s.BackgroundBitmap = QImage();
    // When the picture file exists but does not load, the bitmap stays empty.
    if (QFileInfo(picture).isFile() && !s.BackgroundBitmap.load(picture))
        ini.WriteString("General", "Background", QStringLiteral("Aucun"));  // the store keeps its text

    const QStringList keys = ini.ReadSection("ColorCommandes");
    s.CommandColors.resize(keys.size());
    // Each key of the section, in the order the section lists them, gets its integer colour, and
    // clWhite when it has none.
    for (int i = 0; i < keys.size(); ++i) s.CommandColors[i] = {keys[i], ini.ReadInteger("ColorCommandes", keys[i], clWhite)};
    SaveIniFile(ini);

    // Emitted only after every field has been filled, so listeners see the whole new set.
    emit settingsNotifier().loaded();
}

// Changes the hotkey in memory and its registration only; nothing is written to the file.
void SetLiveHotKey(QString TSettings::*which, const QString& shortcut) {
    TSettings& s = settings();
    Services().RemoveGlobalHotKey(s.*which);
    s.*which = shortcut;
    Services().AddGlobalHotKey(shortcut);
}

void RestoreStoredHotKeys() {
    TSettings& s = settings();
    const IniFile ini(s.FileName);
    const TSettings def = defaultSettings();
    const QString pause = hotKey(ini, "PauseExecute", def.PauseHotKey), stop = hotKey(ini, "StopExecute", def.StopHotKey);
    // Registrations are redone only when a stored key differs from the live one.
    if (pause != s.PauseHotKey || stop != s.StopHotKey) replaceHotKeys(s, pause, stop);
}

void SaveSettings() {
    const TSettings& s = settings();
    // Writes to the edited macro's settings file, which is not necessarily s.FileName, the file
    // last loaded.
    IniFile ini(Services().EditedConfigFile());
    ini.WriteString("Delais", "General_time", s.GeneralTime);
    ini.WriteString("Delais", "Type_time", s.TypeTime);
    ini.WriteString("Delais", "SpeedMouse", QString::number(s.SpeedMouse));
    ini.WriteString("Delais", "PauseMouse", s.PauseMouse);
    ini.WriteString("Delais", "General_Actif", boolText(s.GeneralActive));
    ini.WriteString("Delais", "Type_Actif", boolText(s.TypeActive));
    ini.WriteString("General", "Mode", s.EditionMode ? QStringLiteral("Edition") : QStringLiteral("Insertion"));
    ini.WriteString("General", "Grille", boolText(s.Grid));
    ini.WriteString("General", "VarHeader", boolText(s.VarHeader));
    // The section is erased first so removed tools leave no keys behind, and the survivors are
    // renumbered from exe0.
    ini.EraseSection("Outils");
    for (int i = 0; i < s.Tools.size(); ++i) ini.WriteString("Outils", QStringLiteral("exe%1").arg(i), s.Tools[i]);
    ini.WriteString("Control", "Erreur Execution", boolText(s.CheckBeforeRun));
    ini.WriteString("Control", "Control Execution", boolText(s.CheckCommands));
    // The file keeps whether anchors are active, the inverse of SkipAnchors.
    ini.WriteString("Control", "Anchor Activate", boolText(!s.SkipAnchors));
    ini.WriteString("Control", "Rapport", boolText(s.Report));
    ini.WriteString("Control", "RapportFile", s.ReportFile);
    ini.WriteString("Control", "CarSepParam", s.Separator);
    for (const auto& [section, font] : kFonts) writeFont(ini, QLatin1String(section), s.*font);
    ini.WriteString("MAJ", "Run", boolText(s.UpdateRun));
    ini.WriteString("MAJ", "Frequence", s.UpdateFrequency);
    // The check date is written only after an update check, and the flag is cleared through
    // settings() because s is a const reference.
    if (s.UpdateCheckDone) {
        ini.WriteString("MAJ", "DateVerif", QDate::currentDate().toString(kShortDateFormat));
        settings().UpdateCheckDone = false;
    }
    ini.WriteString("Divers", "WaitSnd", boolText(s.WaitSnd));
    ini.WriteString("Resolution", "Format", s.ResolutionFormat);
    ini.WriteString("Resolution", "ResFin", boolText(s.RestoreResolution));
    // These keys go into "Control", the section hotKey reads by default.
    ini.WriteString("Control", "PauseExecute", s.PauseHotKey);
    ini.WriteString("Control", "StopExecute", s.StopHotKey);
    ini.WriteString("General", "Background", s.Background);
    SaveIniFile(ini);
}
