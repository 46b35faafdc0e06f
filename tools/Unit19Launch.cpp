// The options dialog's "Lancements" tab: the launch triggers of the open
// macro, kept in memory until "Valider" writes "Launch.dat" and tells the
// scheduler, and the scheduler's start with the session.
#include "core/Dialogs.h"
#include "engine/HotKeyManager.h"
#include "platform/Platform.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramMessages.h"
#include "platform/RegularFile.h"
#include "tools/Unit19.h"
#include "ui/EditorHost.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace platform;

namespace {
// Each trigger records the path of its macro, and this path decides which records belong to
// MacroLaunches and which to OtherLaunches.
QString macroPath() { return EditedMacroPath(); }

// Empty when the helper program is not found; both callers check for that before using it.
QString schedulerProgram() { return helperProgram(kLaunchProgram); }

// Checks only the shape: two digits, a colon, two digits. "99:99" passes here, so callers check
// the ranges of the hours and minutes themselves.
bool isTimeHHMM(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^\\d\\d:\\d\\d$"));
    return pattern.match(text).hasMatch();
}

// Builds the French line shown in ListBox5 for one trigger. A shortcut trigger names its key
// combination; any other gives its frequency wording, start date and time of day.
QString describe(const TLaunchRecord& r) {
    if (r.kind() == LaunchOnShortcut)
        return QStringLiteral("Le raccourci clavier  %1 est associé a cette macro.")
            .arg(HotKeyToText(platform::desktop(), r.shortcut(), true));
    static const char* const kFrequencies[] = {"le ", "tout les jours a partir du ", "toutes les semaines a partir du ",
                                               "tout les mois a partir du "};
    // A frequency above LaunchMonthly falls back to index 0, the one-time wording "le ", so an
    // out-of-range value still gives a line and stays inside the four-entry table.
    const char* frequency = kFrequencies[r.frequency() <= LaunchMonthly ? r.frequency() : 0];
    return QStringLiteral("Tâche planifée prévu %1%2 à %3.")
        .arg(QString::fromUtf8(frequency), fromLaunchTime(r.startDate()).date().toString(kShortDateFormat),
             fromLaunchTime(r.timeOfDay()).time().toString(QStringLiteral("hh:mm:ss")));
}
}  // namespace

void TForm19::ReadLaunchFile() {
    TLaunchList all;
    // Both lists are cleared first, so a failed read leaves them empty rather than holding the
    // triggers of an earlier load.
    MacroLaunches.clear();
    OtherLaunches.clear();
    QString error;
    qint64 leftOver = 0;
    int damaged = 0;
    const bool existed = QFileInfo::exists(launchFilePath());
    // A file that does not exist counts as read, so the first trigger can create it. Only an
    // existing file that fails to read leaves launchesRead_ false, and WriteLaunchFile then
    // refuses to write.
    launchesRead_ = ReadLaunchRecords(launchFilePath(), all, &error, &leftOver, &damaged) || !existed;
    if (!launchesRead_) {  // a file that cannot be read is never replaced; a folder we may not write is said at "Valider"
        MessageDlg(QStringLiteral("« %1 » ne peut pas être lu : %2").arg(launchFilePath(), error), MsgType::Warning, mbOK);
        return;
    }
    // What was left out is not written back; said to whoever has the options open
    // (a load at start-up, or for a run, has nobody to tell, and the scheduler says it).
    if (const QString leftOut = LaunchRecordsLeftOut(launchFilePath(), leftOver, damaged); !leftOut.isEmpty() && isVisible())
        MessageDlg(leftOut, MsgType::Warning, mbOK);
    const QString path = macroPath();
    // Records are split by exact path comparison. The other macros' triggers are kept so that
    // WriteLaunchFile can put them back untouched.
    for (const TLaunchRecord& r : std::as_const(all)) (r.path() == path ? MacroLaunches : OtherLaunches).append(r);
}

// Returns true only when the file was actually rewritten; Button1Click passes this to
// NotifyScheduler, which starts a scheduler only after a write.
bool TForm19::WriteLaunchFile() {
    if (!launchesRead_) return false;  // never replace a file that could not be read
    // Other macros' triggers come first and this macro's follow, so an unchanged file whose
    // records were already in this order compares equal below.
    const TLaunchList records = OtherLaunches + MacroLaunches;
    QByteArray bytes;
    for (const TLaunchRecord& r : records) bytes += r.bytes();
    // Identical bytes mean nothing changed: the file is not touched and false is returned.
    if (ReadRegularFile(launchFilePath()) == bytes) return false;
    QString error;
    if (WriteLaunchRecords(launchFilePath(), records, &error)) return true;
    MessageDlg(QStringLiteral("« %1 » n'a pas pu être enregistré : %2").arg(launchFilePath(), error), MsgType::Error, mbOK);
    return false;
}

// Resets the date and time fields to now and refills ListBox5 in MacroLaunches order.
// Button14Click and ListBox5Click take a row number as an index into MacroLaunches.
void TForm19::ListLaunches() {
    DT1->setDate(QDate::currentDate());
    DT2->setText(QTime::currentTime().toString(QStringLiteral("hh:mm")));
    // Blocked so that clear() and addItem do not run ListBox5Click partway through the refill.
    const QSignalBlocker block(ListBox5);
    ListBox5->clear();
    ListBox5->setToolTip(QString());
    const QString path = macroPath();
    for (const TLaunchRecord& r : std::as_const(MacroLaunches))
        if (r.path() == path) ListBox5->addItem(describe(r));
}

// A running scheduler reads the file again; with triggers just written and
// none running, one is started, which reads it first thing.
void TForm19::NotifyScheduler(bool launchesWritten) {
    Platform& desk = desktop();
    // A scheduler that is already running gets the message whether or not anything was written,
    // and this method returns without starting another.
    if (const HWND window = desk.FindProgramWindow(kLaunchClass)) {
        desk.PostClientMessage(window, WM_LAUNCHCHANGED, 0, 0);
        return;
    }
    // No scheduler is started when nothing was written, or when no macro has any trigger left for
    // it to run.
    if (!launchesWritten || (MacroLaunches.isEmpty() && OtherLaunches.isEmpty())) return;
    const QString program = schedulerProgram();
    QString why;
    if (program.isEmpty()) why = helperProgramMissing(kLaunchProgram);
    else if (const int result = desk.StartProgram(program, {}); result != LAUNCH_OK)
        why = QStringLiteral("Le planificateur de tâches « %1 » n'a pas pu être lancé : %2").arg(program, LaunchErrorText(result));
    // Both failures end in the same warning: no helper program found, or a start that returned
    // something other than LAUNCH_OK. The warning adds that saved triggers wait for the scheduler.
    if (!why.isEmpty())
        MessageDlg(why + QStringLiteral("\nLes lancements enregistrés n'auront lieu qu'une fois le planificateur lancé."),
                   MsgType::Warning, mbOK);
}

// Adds one trigger for the open macro from the dialog fields, in memory only; WriteLaunchFile
// writes it when the options are validated.
void TForm19::Button12Click() {
    const QString time = DT2->text();
    // Parsed before the shape check, but used only once that check has passed; "07:45" gives hours
    // 7 and minutes 45.
    const int hours = time.left(2).toInt(), minutes = time.mid(3, 2).toInt();
    if (!isTimeHHMM(time) || hours > 23 || minutes > 59) {
        MessageDlg(QStringLiteral("L'heure « %1 » n'est pas valide : elle s'écrit hh:mm, de 00:00 à 23:59.").arg(time),
                   MsgType::Warning, mbOK);
        return;
    }
    TLaunchRecord r;
    // setPath fails for a path longer than TLaunchRecord::MaxPathBytes bytes, and no trigger is
    // added then.
    if (!r.setPath(macroPath())) {
        MessageDlg(QStringLiteral("Le chemin de la macro est trop long pour un lancement (%1 octets au plus) : « %2 ».")
                       .arg(TLaunchRecord::MaxPathBytes)
                       .arg(macroPath()),
                   MsgType::Warning, mbOK);
        return;
    }
    // Every field is filled whatever the kind; describe() reads only the shortcut for a shortcut
    // trigger.
    r.setKind(RadioButton3->isChecked() ? LaunchOnShortcut : LaunchAtTime);
    // currentIndex is -1 when nothing is selected; qMax turns that into 0, the first frequency.
    r.setFrequency(uint8_t(qMax(0, ComboBox6->currentIndex())));
    r.setStartDate(toLaunchTime(DT1->date()));
    // The time of day is kept as a fraction of a day: 07:45 gives (7*60+45)/1440 = 465/1440, about
    // 0.3229.
    r.setTimeOfDay((hours * 60 + minutes) / 1440.0);
    r.setShortcut(TextToHotKey(HotKey3->keySequence().toString(QKeySequence::PortableText)));
    MacroLaunches.append(r);
    ListLaunches();
    ListBox5->setCurrentRow(ListBox5->count() - 1);
}

// The selected row is taken as the index in MacroLaunches. Nothing is removed unless a row is
// current and selected, and the list is redrawn either way.
void TForm19::Button14Click() {
    const int row = ListBox5->currentRow();
    if (row >= 0 && ListBox5->currentItem()->isSelected() && row < MacroLaunches.size()) MacroLaunches.removeAt(row);
    ListLaunches();
}

// Puts in the tooltip when the selected trigger next runs, computed afresh from the current time.
// Without a valid selected row, the tooltip is cleared.
void TForm19::ListBox5Click() {
    const int row = ListBox5->currentRow();
    if (row < 0 || row >= MacroLaunches.size() || !ListBox5->currentItem()->isSelected()) {
        ListBox5->setToolTip(QString());
        return;
    }
    TLaunchRecord& r = MacroLaunches[row];
    const QDateTime now = QDateTime::currentDateTime();
    // The computed time is stored in the record held in MacroLaunches, not only shown.
    r.setNextRun(ComputeNextRun(r, now));
    const QDateTime next = fromLaunchTime(r.nextRun());
    // A next run of 0 marks a trigger that waits for an event other than a time. A next run
    // earlier than now means the trigger will not fire again.
    ListBox5->setToolTip(r.nextRun() == 0 ? QStringLiteral("En attente d'événement non relatif au temps.")
                         : now <= next    ? QStringLiteral("Prochaine exécution le ") +
                                             next.toString(QStringLiteral("dd/MM/yy hh:mm:ss"))
                                          : QStringLiteral("Cette tâche ne sera plus jamais exécutée, il est conseillé de "
                                                           "la supprimer."));
}

// Applied as soon as the box is clicked, not when the options are validated.
void TForm19::CheckBox9Click() {
    const QString program = schedulerProgram();
    // With no helper program, the error text is filled in here and SetSchedulerAutostart is not
    // called.
    QString error = program.isEmpty() ? helperProgramMissing(kLaunchProgram) : QString();
    if (program.isEmpty() || !SetSchedulerAutostart(program, CheckBox9->isChecked(), &error))
        MessageDlg(QStringLiteral("Ecriture dans la base de registre impossible.") + u'\n' + error, MsgType::Error, mbOK);
}

// The up-down arrows beside the time: the hours before the caret's third
// place, the minutes after, each going round.
void TForm19::UpDown3Click(bool up) {
    // An empty field starts at 00:00 with the caret at 5, which puts the step on the minutes.
    if (DT2->text().isEmpty()) {
        DT2->setText(QStringLiteral("00:00"));
        DT2->setCursorPosition(5);
    }
    const QString text = DT2->text();
    // Text that is not in hh:mm shape is left untouched.
    if (!isTimeHHMM(text)) return;
    const int caret = DT2->cursorPosition();
    // Caret 0, 1 or 2 (before, inside or just after the hours) steps the hours; caret 3 to 5 steps
    // the minutes.
    const bool hours = caret < 3;
    const int limit = hours ? 23 : 59;
    int value = (hours ? text.left(2) : text.mid(3, 2)).toInt() + (up ? 1 : -1);
    // Wraps round in both directions: 23:59 with the caret at 5 and "up" gives 23:00, and 00:10
    // with the caret at 0 and "down" gives 23:10.
    if (value < 0) value = limit;
    if (value > limit) value = 0;
    const QString part = QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    DT2->setText(hours ? part + text.mid(2) : text.left(3) + part);
    // setText moves the caret to the end, so it is put back; repeated clicks then keep stepping
    // the same part.
    DT2->setCursorPosition(caret);
}
