// The options dialog's side of the settings store: each control is bound to
// its key, shows the store each time it is loaded, and "Valider" writes the
// controls back, saves and reloads.
#include "core/BuildInfo.h"
#include "core/CommandNames.h"
#include "core/Dialogs.h"
#include "core/FileSave.h"
#include "core/MacroDocument.h"
#include "core/MessageTexts.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "engine/Runner.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramMessages.h"
#include "tools/Unit19.h"
#include "ui/EditorHost.h"
#include "ui/HelpContext.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using platform::IniFile;

namespace {

// A date "dd/mm/yy"; two-digit years fall within fifty years of today.
QDate shortDate(const QString& text) {
    QDate d = QDate::fromString(text.trimmed(), kShortDateFormat);
    // A date read more than fifty years before the current year is moved a century on; for
    // example, a year read as 1924 becomes 2024.
    if (d.isValid() && d.year() < QDate::currentDate().year() - 50) d = d.addYears(100);
    return d;
}


// A macro that has not been saved has an empty path and so has no file of its own.
bool hasMacroFile() { return !EditedMacroPath().isEmpty(); }
}  // namespace

// Returns the item's stored data while the shown text is still that item's text, and the typed
// text otherwise. A translated caption therefore still gives its stored value, and an edited or
// unselected combo gives what it shows.
QString ComboValue(const QComboBox* combo) {
    const int i = combo->currentIndex();
    const QVariant value = combo->itemData(i);
    return i >= 0 && value.isValid() && combo->itemText(i) == combo->currentText() ? value.toString() : combo->currentText();
}

// A list that is not editable and has no item for the value keeps to its first.
void SelectComboValue(QComboBox* combo, const QString& value) {
    // Looks first by stored data, then by exact shown text.
    int i = combo->findData(value);
    if (i < 0) i = combo->findText(value, Qt::MatchExactly);
    // An editable combo shows an unknown value as typed text.
    if (i < 0 && combo->isEditable()) combo->setEditText(value);
    else combo->setCurrentIndex(qMax(0, i));
}

// Pairs the label's font with the colour that FontColor reports.
TMyFont FontToStrings(const QLabel* label) { return QFontToMyFont(label->font(), FontColor(label)); }

// Keeps the colour in two places: in the FontColor property, which FontColor reads back unchanged,
// and in the palette, which is what the label paints with.
void StringsToFont(const TMyFont& font, QLabel* label) {
    const TColor color = MyFontColor(font);
    label->setFont(MyFontToQFont(font, label->font()));
    label->setProperty("FontColor", color);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ColorToQColor(color));
    label->setPalette(p);
}

TColor FontColor(const QLabel* label) {
    const QVariant v = label->property("FontColor");
    // The property wins; without it, the colour is taken from the palette's text colour and
    // converted.
    return v.isValid() ? TColor(v.toInt()) : QColorToColor(label->palette().color(QPalette::WindowText));
}

// Builds the list of show/store pairs that ShowSettings and StoreSettings run in order. Each
// lambda captures the settings object by reference and its control and member pointer by copy.
void TForm19::bindControls() {
    TSettings& s = settings();
    auto bind = [this](std::function<void()> show, std::function<void()> store) {
        bindings_.append({std::move(show), std::move(store)});
    };
    // Each entry couples a checkbox with a pointer to a member of TSettings. The init-captures
    // (box = box) copy the structured bindings, which C++17 lambdas cannot capture directly.
    for (const auto& [box, field] : {std::pair{CheckBox1, &TSettings::GeneralActive}, {CheckBox2, &TSettings::TypeActive},
                                     {CheckBox12, &TSettings::VarHeader}, {CheckBox3, &TSettings::Grid},
                                     {CheckBox4, &TSettings::CheckBeforeRun}, {CheckBox10, &TSettings::CheckCommands},
                                     {CheckBox5, &TSettings::Report}, {CheckBox11, &TSettings::SkipAnchors},
                                     {CheckBox6, &TSettings::WaitSnd}, {CheckBox8, &TSettings::UpdateRun}})
        bind([&s, box = box, field = field] { box->setChecked(s.*field); }, [&s, box = box, field = field] { s.*field = box->isChecked(); });
    for (const auto& [edit, field] : {std::pair{TPGEdit, &TSettings::GeneralTime}, {TPFEdit, &TSettings::TypeTime},
                                      {Edit4, &TSettings::PauseMouse}, {Edit1, &TSettings::Separator},
                                      {Edit3, &TSettings::ReportFile}})
        bind([&s, edit = edit, field = field] { edit->setText(s.*field); }, [&s, edit = edit, field = field] { s.*field = edit->text(); });
    // Hotkeys are stored as PortableText strings such as "Ctrl+F9", a form that does not change
    // with the user's locale.
    for (const auto& [key, field] : {std::pair{HotKey1, &TSettings::PauseHotKey}, {HotKey2, &TSettings::StopHotKey}})
        bind([&s, key = key, field = field] { key->setKeySequence(QKeySequence::fromString(s.*field, QKeySequence::PortableText)); },
             [&s, key = key, field = field] { s.*field = key->keySequence().toString(QKeySequence::PortableText); });
    for (const auto& [label, field] : {std::pair{Label13, &TSettings::FontCommande}, {Label14, &TSettings::FontParam},
                                       {Label15, &TSettings::FontVariable}, {Label23, &TSettings::PrinterFont}})
        bind([&s, label = label, field = field] { StringsToFont(s.*field, label); },
             [&s, label = label, field = field] { s.*field = FontToStrings(label); });
    for (const auto& [combo, field] : {std::pair{ComboBox1, &TSettings::ResolutionFormat},
                                       {ComboBox2, &TSettings::UpdateFrequency}})
        bind([&s, combo = combo, field = field] { SelectComboValue(combo, s.*field); },
             [&s, combo = combo, field = field] { s.*field = ComboValue(combo); });
    // The controls that fit no table: mouse speed, the edition-mode radio pair, the Tools list,
    // the background, the resolution restore, the update date and the language.
    bind([this, &s] {
        TrackBar1->setValue(s.SpeedMouse);
        (s.EditionMode ? RadioButton1 : RadioButton2)->setChecked(true);
        ListBox1->clear();
        ListBox1->addItems(s.Tools);
        SelectComboValue(ComboBox5, s.Background);
        CheckBox7->setChecked(s.RestoreResolution);
        // Called so that CheckBox7 is enabled to match the resolution format just selected.
        ComboBox1Change();
        Label36->setText(s.UpdateDate);
        // A language that is not among the combo's items is added, so it can be shown as the
        // current one.
        if (ComboBox3->findText(s.Language) < 0) ComboBox3->addItem(s.Language);
        ComboBox3->setCurrentText(s.Language);
    }, [this, &s] {
        // The store side leaves out Language and UpdateDate; ComboBox3Change saves the language as
        // soon as it is picked.
        s.SpeedMouse = TrackBar1->value();
        s.EditionMode = RadioButton1->isChecked();
        s.Tools.clear();
        for (int i = 0; i < ListBox1->count(); ++i) s.Tools << ListBox1->item(i)->text();
        s.Background = ComboValue(ComboBox5);
        s.RestoreResolution = CheckBox7->isChecked();
    });
}

void TForm19::LoadOptions(const QString& configFile) { LoadSettings(configFile); }

// What the dialog shows of the store, and its own steps of a load.
void TForm19::ShowSettings() {
    Label22->setText(settings().FileName);
    // Launch triggers: only a macro with a file has some.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet7), hasMacroFile());
    // Background pictures: "Aucun", "Bézier aléatoire", then the ".bmp" files of the program folder.
    while (ComboBox5->count() > 2) ComboBox5->removeItem(2);  // "Aucun", "Bézier aléatoire" stay
    const QDir folder(platform::programFolder());
    for (const QFileInfo& f : folder.entryInfoList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (f.suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0) ComboBox5->addItem(f.fileName());
    // Runs after the background list has been rebuilt, so the stored background can be found among
    // its items.
    for (const Binding& b : std::as_const(bindings_)) b.show();
    // The language files give the text before the date (their load keeps it).
    const QVariant base = Label30->property("languageBase");
    Label30->setText((base.isValid() ? base.toString() : QStringLiteral("Version du logiciel actuelle :")) + u' ' +
                     ProgramBuildDate());
    // The launch triggers are reread from the file on each load, so triggers added and not yet
    // validated are dropped.
    ReadLaunchFile();
    ListLaunches();
    CheckBox9->setChecked(platform::SchedulerAutostartExists(platform::kLaunchProgram));
    // Refreshes the preview for the background just selected, even when the combo's text did not
    // change and emitted no signal.
    ComboBox5Change();
}

void TForm19::StoreSettings() {
    for (const Binding& b : std::as_const(bindings_)) b.store();
}

// The launch file is written first, while MacroLaunches still holds the edits. The controls are
// copied into the store before it is saved and reloaded, and the scheduler is told last, with the
// result of the write.
void TForm19::Button1Click() {
    const bool launchesWritten = WriteLaunchFile();
    StoreSettings();
    SaveSettings();
    LoadOptions(QString());
    NotifyScheduler(launchesWritten);
    close();
}

void TForm19::Button2Click() { close(); }

// The macro's own settings file starts with the command colours of the file in
// use; they are read before the new file is made, so that remaking an
// existing one keeps them.
void TForm19::Button6Click() {
    if (!hasMacroFile()) return;
    const QFileInfo macro(EditedMacroPath());
    // Same folder and base name as the macro: /home/m/demo.mcr gives /home/m/demo.ini.
    const QString target = macro.dir().filePath(macro.completeBaseName() + QStringLiteral(".ini"));
    QVector<std::pair<QString, int>> colours;
    {
        const IniFile source(ConfigFileName(EditedMacroPath()));
        for (const QString& name : CommandNames) {
            // Only colours other than clWhite, the default of the read, are carried over.
            const int colour = source.ReadInteger("ColorCommandes", name, clWhite);
            if (colour != clWhite) colours.append({name, colour});
        }
    }
    // A new file takes the name: a link there is replaced, never written through.
    if (!platform::WriteFileAtomically(target, QByteArray(), nullptr, platform::FileAccess::Kept,
                                       platform::Links::Replaced)) {
        MessageDlg(QStringLiteral("Impossible de créer le fichier de configuration."), MsgType::Information, mbOK);
        return;
    }
    {
        // The file was just created empty, so the copied colours are its only entries.
        IniFile ini(target);
        for (const auto& [name, colour] : colours) ini.WriteInteger("ColorCommandes", name, colour);
        SaveIniFile(ini);
    }
    // Ends like a validation: the options are written and the dialog closes.
    Button1Click();
}

void TForm19::NewItemClick(QAction* item) { ShellOpen(item->statusTip()); }

// Binding comes before the first ShowSettings, which shows only the bindings already in bindings_.
// The connection then runs ShowSettings again on each later load.
void TForm19::FormCreate() {
    bindControls();
    connect(&settingsNotifier(), &TSettingsNotifier::loaded, this, &TForm19::ShowSettings);
    ShowSettings();
}

// Does nothing unless UpdateRun is set. When a check is due, it clicks Button7 and then Button1,
// whose handler stores, saves and reloads the settings and closes the dialog.
void AutoUpdateCheck() {
    const TSettings& s = settings();
    if (!s.UpdateRun) return;
    // Due on every start for that wording. Otherwise the interval is 7 or 30 days, and any other
    // wording gives 0 days and is never due.
    bool due = s.UpdateFrequency == u"A chaque démarrage de l'éditeur";
    const int days = s.UpdateFrequency == u"Une fois par semaine" ? 7 : s.UpdateFrequency == u"Une fois par mois" ? 30 : 0;
    const QDate last = shortDate(s.UpdateDate);
    // A weekly check last run on day D becomes due once the current time passes midnight at the
    // start of D+7. An unreadable UpdateDate leaves a weekly or monthly check not due.
    if (days > 0 && last.isValid()) due = QDateTime(last.addDays(days), QTime(0, 0)) < QDateTime::currentDateTime();
    if (!due) return;
    Form19->Button7->click();
    Form19->Button1->click();
}

void TForm19::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    FormShow();
}

// Returns to the first tab, fills the statistics labels each time the dialog is shown, then
// reloads the store.
void TForm19::FormShow() {
    PageControl1->setCurrentIndex(0);
    SetHelpContext(this, 1174);
    const QString section = QStringLiteral("Form19");
    Label5->setText(FormatMessageText(MessageText(section, QStringLiteral("Lng_CommandCount")),
                                      {EditedMacro() ? EditedMacro()->count() : 0}));
    // An empty or malformed time counts as 00:00:00.
    auto time = [](const QString& text) {
        const QTime t = QTime::fromString(text, QStringLiteral("hh:mm:ss"));
        return t.isValid() ? t : QTime(0, 0);
    };
    const TRunState& run = EditorHost()->Runner().State();
    const QString start = run.RunStartTime.isEmpty() ? QStringLiteral("00:00:00") : run.RunStartTime;
    const QString end = run.RunEndTime.isEmpty() ? QStringLiteral("00:00:00") : run.RunEndTime;
    // Adding a day before the modulo covers a run over midnight: start 23:59:50 and end 00:00:10
    // give -86380 + 86400 = 20 seconds.
    const int seconds = (time(start).secsTo(time(end)) + 86400) % 86400;
    // With no commands executed, the per-command time is 0 rather than a division by zero.
    const double perCommand = run.ExecutedCount ? double(seconds) / run.ExecutedCount : 0.0;
    Label48->setText(FormatMessageText(MessageText(section, QStringLiteral("Lng_ExecutedCount")),
                                       {run.ExecutedCount, QString::asprintf("%3.6g", perCommand)}));
    Label37->setText(FormatMessageText(MessageText(section, QStringLiteral("Lng_LastExecution")),
                                       {start, end, QTime(0, 0).addSecs(seconds).toString(QStringLiteral("hh:mm:ss"))}));
    LoadOptions(QString());
}
