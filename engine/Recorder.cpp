/*
 * Turns desktop events into macro rows, tidies those rows afterwards, and runs a macro's event
 * procedures. TSequenceRecorder gets each mouse and key event through OnEvent and writes rows
 * straight to its open file. It holds mouse moves as a path until another event or a pause writes
 * them, and it can record each new foreground window of another program. Optimise folds
 * neighbouring rows from the end, and AdjustForCopy shifts pauses and reduces paths to their
 * destination. TEventWatch installs one desktop watcher that feeds either the event procedures or
 * the recording, with procedures first.
 */
#include "engine/Recorder.h"

#include "core/CommandNames.h"
#include "core/Dialogs.h"
#include "core/Helpers.h"
#include "core/MacroFileRecord.h"
#include "core/RunControl.h"
#include "core/RunState.h"
#include "core/Variables.h"
#include "engine/ObjectSearch.h"
#include "engine/RunContext.h"
#include "engine/mdlfnct.h"
#include "platform/AtomicFile.h"
#include "platform/VirtualKeys.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <unistd.h>

using namespace platform;

namespace recorder {

namespace {

// Each value is followed by the separator, so params always end with one: fields({"a","b"}) gives
// a, separator, b, separator.
QString fields(std::initializer_list<QString> values) {
    QString s;
    for (const QString& v : values) s += v + ParamSeparator();
    return s;
}

// The first value of params is at index 1, as isKeyAction's comparison of f[1] and f[2] with the
// whole params shows.
QString field(const MacroCommand& row, int n) {
    return SplitFields(row.params, ParamSeparator(), SplitRule::Runner)[n];
}

bool isRow(const MacroCommand& row, QLatin1StringView keyword) { return row.keyword == keyword; }

// "Type Special" key;"[KeyDown]"; (or "[KeyUp]"), by the key's name.
bool isKeyAction(const MacroCommand& row, const QString& action, QString* key = nullptr) {
    if (row.keyword != u"Type Special") return false;
    const TParamFields f = SplitFields(row.params, ParamSeparator(), SplitRule::Runner);
    // Only a row of exactly the key's name and the action matches; a row with more or fewer fields
    // fails the params comparison.
    if (f[2] != action || row.params != fields({f[1], f[2]})) return false;
    if (key) *key = f[1];
    return true;
}

// The keys the optimiser reads by their names in the layout of a desktop.
struct NamedKeys {
    // The names come from the desktop's key layout, so Shift (under either of its two names), the
    // space bar and the keypad digits are recognised as they were recorded.
    explicit NamedKeys(Platform& desk)
        : shift(mdlfnct::KeyNameOfVk(desk, VK_SHIFT)),
          lastShift(mdlfnct::LastKeyNameOfVk(desk, VK_SHIFT)),
          space(mdlfnct::KeyNameOfVk(desk, VK_SPACE)) {
        for (int d = 0; d <= 9; ++d) digits[d] = mdlfnct::KeyNameOfVk(desk, VK_NUMPAD0 + d);
    }
    bool isShift(const QString& name) const { return !name.isEmpty() && (name == shift || name == lastShift); }
    // The typed text a "Type Special" row of one key stands for: the space bar, a keypad digit.
    QString typedTextOf(const MacroCommand& row) const {
        if (row.keyword != u"Type Special") return QString();
        // Only a row of the key's name alone, as a repeat or a merged press leaves it, stands for
        // typed text.
        if (row.params == space + ParamSeparator()) return QStringLiteral(" ");
        for (int d = 0; d <= 9; ++d)
            if (row.params == digits[d] + ParamSeparator()) return QString::number(d);
        return QString();
    }

    QString shift, lastShift, space;
    QString digits[10];
};

// One step of the optimiser on rows[i] and the rows before it; false when no rule applies.
bool mergeAt(QVector<MacroCommand>& rows, int i, const NamedKeys& keys) {
    // Rules are tried in order and only the first that applies runs; each removes or rewrites rows
    // so that Optimise can look again at the row left at i or i - 1.
    MacroCommand& cur = rows[i];
    MacroCommand& prev = rows[i - 1];
    static const QString kButtons[] = {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Middle")};
    // A Down then an Up of the same button becomes one click row, e.g. Left Down followed by Left
    // Up gives Left click.
    if (isRow(cur, QLatin1StringView("Click")) && isRow(prev, QLatin1StringView("Click")))
        for (const QString& b : kButtons)
            if (field(cur, 1) == b + QLatin1String(" Up") && field(prev, 1) == b + QLatin1String(" Down")) {
                cur.params = fields({b + QLatin1String(" click")});
                rows.remove(i - 1);
                return true;
            }
    if (isRow(cur, QLatin1StringView("Pause")) && isRow(prev, QLatin1StringView("Pause"))) {
        // Two pauses add up: 00:00:02 and 00:00:03 give 00:00:05; a pause that TimeSeconds cannot
        // read stops this merge.
        const int a = TimeSeconds(field(prev, 1)), b = TimeSeconds(field(cur, 1));
        if (a >= 0 && b >= 0) {
            cur.params = fields({TimeText(a + b)});
            rows.remove(i - 1);
            return true;
        }
    }
    // A zero pause before any row is dropped, whatever that row is.
    if (isRow(prev, QLatin1StringView("Pause")) && field(prev, 1) == u"00:00:00") {
        rows.remove(i - 1);
        return true;
    }
    // A move joins the path before it while the path's params stay under 240 characters; past that
    // the move stays a row of its own.
    if (isRow(cur, QLatin1StringView("Move Mouse")) && isRow(prev, QLatin1StringView("Parcours souris")) &&
        prev.params.size() < 240) {
        prev.params += fields({field(cur, 1), field(cur, 2)});
        rows.remove(i);
        return true;
    }
    if (isRow(cur, QLatin1StringView("Click")) && isRow(prev, QLatin1StringView("Click"))) {
        const QString wheel = field(cur, 1);
        // Notches in the same wheel direction add up: two rows of 1 give one row of 2.
        if ((wheel == u"Whell Up" || wheel == u"Whell Down") && field(prev, 1) == wheel) {
            cur.params = fields({wheel, QString::number(mdlfnct::StrToIntOrZero(field(prev, 2)) +
                                                        mdlfnct::StrToIntOrZero(field(cur, 2)))});
            rows.remove(i - 1);
            return true;
        }
    }
    QString down, up;
    // A press and release of the same key becomes one row of the key's name alone, which
    // typedTextOf may then turn into typed text.
    if (isKeyAction(prev, QStringLiteral("[KeyDown]"), &down) && isKeyAction(cur, QStringLiteral("[KeyUp]"), &up) &&
        down == up) {
        cur.params = fields({up});
        rows.remove(i - 1);
        return true;
    }
    // Shift around one typed character: the character was recorded as typed
    // (with Shift), so it stays as it is.
    if (i >= 2 && isKeyAction(rows[i - 2], QStringLiteral("[KeyDown]"), &down) && keys.isShift(down) &&
        isRow(prev, QLatin1StringView("Type")) && prev.params.size() == 1 &&
        isKeyAction(cur, QStringLiteral("[KeyUp]"), &up) && up == down) {
        rows.remove(i);
        rows.remove(i - 2);
        return true;
    }
    // Rewrites the row in place without removing any, so Optimise moves on to the row before it.
    if (const QString text = keys.typedTextOf(cur); !text.isEmpty()) {
        cur = {QStringLiteral("Type"), text, CommandIcon(int(Command::Type))};
        return true;
    }
    return false;
}

}  // namespace

// Rounds up only past 600 ms: 1600 ms gives 1 and 1700 ms gives 2, while anything under a second
// gives 0. The cap of 99:59:59 keeps TimeText's hours to two digits.
int PauseSeconds(qint64 ms) {
    if (ms < 1000) return 0;
    return int(qMin<qint64>(ms / 1000 + (ms % 1000 > 600 ? 1 : 0), 99 * 3600 + 59 * 60 + 59));
}

// Hours, minutes and seconds, each padded to two digits: 3725 gives 01:02:05.
QString TimeText(int seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QChar(u'0'))
        .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
        .arg(seconds % 60, 2, 10, QChar(u'0'));
}

// Reads positions 0, 3 and 6 of hh:mm:ss once TimeValide accepts the text; otherwise -1, which
// callers take as leaving the row alone.
int TimeSeconds(const QString& text) {
    if (!mdlfnct::TimeValide(text)) return -1;
    return mdlfnct::StrToIntOrZero(text.mid(0, 2)) * 3600 + mdlfnct::StrToIntOrZero(text.mid(3, 2)) * 60 +
           mdlfnct::StrToIntOrZero(text.mid(6, 2));
}

void Optimise(Platform& desk, QVector<MacroCommand>& rows) {
    const NamedKeys keys(desk);
    // Walks from the end. After a merge, i is clamped to the new size and then decremented, so the
    // merged row is compared again with the row now before it: three pauses fold into one.
    for (int i = int(rows.size()) - 1; i >= 1; --i) {
        mergeAt(rows, i, keys);
        i = qMin(i, int(rows.size()));  // a merge took rows at or before i
    }
}

// i advances only when the row at i stays; after a removal, i stays on the row that moved into its
// place.
void AdjustForCopy(QVector<MacroCommand>& rows, int extraSeconds, bool destinationOnly) {
    for (int i = 0; i < rows.size();) {
        MacroCommand& row = rows[i];
        if (extraSeconds != 0 && isRow(row, QLatin1StringView("Pause"))) {
            const int seconds = TimeSeconds(field(row, 1));
            // A pause that would fall under one second is removed: 00:00:02 with extraSeconds -2
            // gives 0, so the row goes; unreadable pauses are kept unchanged.
            if (seconds >= 0 && seconds + extraSeconds < 1) {
                rows.remove(i);
                continue;
            }
            if (seconds >= 0) row.params = fields({TimeText(seconds + extraSeconds)});
        } else if (destinationOnly && isRow(row, QLatin1StringView("Parcours souris"))) {
            // Of consecutive path rows only the last is kept, and it becomes a single indirect
            // move to its final point, the last x and y pair of its params.
            if (i + 1 < rows.size() && isRow(rows[i + 1], QLatin1StringView("Parcours souris"))) {
                rows.remove(i);
                continue;
            }
            const QStringList points = row.params.split(ParamSeparator(), Qt::SkipEmptyParts);
            if (points.size() >= 2)
                row = {QStringLiteral("Move Mouse"),
                       fields({points[points.size() - 2], points.last(), QStringLiteral("Indirect")}),
                       CommandIcon(int(Command::MoveMouse))};
        }
        ++i;
    }
}

// ---- Recording -------------------------------------------------------------

namespace {
// Points per path row written by flushPath.
constexpr int kPathPointsPerRow = 30;

// A window counts as ours when the process id reported for it is this program's; a null window
// never does.
bool isOwnWindow(Platform& desk, HWND w) {
    return w && desk.GetWindowThreadProcessId(w) == QCoreApplication::applicationPid();
}

// Extended keys get bit 0x100, so a key and an extended key with the same scan code stay apart in
// typedKeys_.
int keyId(const DesktopEvent& e) { return e.scanCode | (e.extended ? 0x100 : 0); }

QString buttonAction(const DesktopEvent& e) {
    // Indexed by the event's button; index 0 is the empty name.
    const char* names[] = {"", "Left", "Right", "Middle"};
    return QLatin1String(names[e.button]) + QLatin1String(e.kind == DesktopEvent::ButtonDown ? " Down" : " Up");
}
}  // namespace

TSequenceRecorder::TSequenceRecorder() {
    // By default one steady timer serves every recorder, started on its first call; Clock can be
    // replaced to supply other times.
    Clock = [] {
        static QElapsedTimer clock;
        if (!clock.isValid()) clock.start();
        return clock.elapsed();
    };
}

bool TSequenceRecorder::Open(Platform& desk, const QString& fileName, bool append, bool trackWindows, QString* error) {
    // Closes any file still open, so its pending path is written first.
    Close();
    desk_ = &desk;
    const int fd = platform::OpenOwnFile(fileName, append ? platform::OpenAs::Appended : platform::OpenAs::Anew, error);
    if (fd < 0) return false;
    // When QFile does not take the descriptor, it is closed here.
    if (!file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (error) *error = file_.errorString();
        ::close(fd);
        return false;
    }
    writeError_.clear();
    trackWindows_ = trackWindows;
    // The first pause is measured from opening, and the first foreground window of another program
    // is recorded again.
    lastEventAt_ = Clock();
    lastTracked_ = 0;
    typedKeys_.clear();
    // Window tracking declares the foreground-window variable as a number at the head of the file.
    if (trackWindows_) write(QStringLiteral("Variable"), fields({QStringLiteral("[HANDLE.FOREGROUNDWINDOW]"),
                                                                QStringLiteral("0"), QStringLiteral("Numerique")}));
    return true;
}

QString TSequenceRecorder::Close() {
    // Returns the first write error, else the closing error, else an empty string; with no file
    // open it does nothing.
    if (!file_.isOpen()) return QString();
    flushPath();
    file_.close();
    if (writeError_.isEmpty() && file_.error() != QFileDevice::NoError) writeError_ = file_.errorString();
    return writeError_;
}

void TSequenceRecorder::write(const QString& keyword, const QString& params) {
    if (!file_.isOpen()) return;
    const QByteArray row = TMacroFileRecord{keyword, params}.toBytes();
    // Each row is flushed at once, and only the first failure is kept, so Close reports where
    // writing first went wrong.
    if ((file_.write(row) != row.size() || !file_.flush()) && writeError_.isEmpty()) writeError_ = file_.errorString();
}

void TSequenceRecorder::writePause() {
    const qint64 now = Clock();
    // lastEventAt_ moves on even when no pause is written, so gaps under a second are dropped
    // rather than added to the next one.
    const int seconds = PauseSeconds(now - lastEventAt_);
    lastEventAt_ = now;
    if (seconds == 0) return;
    flushPath();  // the pause comes after the moves that led to it
    write(QStringLiteral("Pause"), fields({TimeText(seconds)}));
}

// The path's first point is left out; the cursor is then where the last
// point written leaves it (a path of one point writes nothing and moves it
// nowhere).
void TSequenceRecorder::flushPath() {
    // Thirty points per row: a path of 62 points writes points 1 to 30, then 31 to 60, then 61.
    for (qsizetype from = 1; from < path_.size(); from += kPathPointsPerRow) {
        QString params;
        for (qsizetype i = from; i < qMin(path_.size(), from + kPathPointsPerRow); ++i)
            params += fields({QString::number(path_[i].x), QString::number(path_[i].y)});
        write(QStringLiteral("Parcours souris"), params);
        last_ = path_.last();
    }
    path_.clear();
}

void TSequenceRecorder::OnEvent(const DesktopEvent& e) {
    if (!file_.isOpen()) return;
    if (e.kind == DesktopEvent::KeyDown || e.kind == DesktopEvent::KeyUp) return onKey(e);
    onMouse(e);
}

void TSequenceRecorder::onMouse(const DesktopEvent& e) {
    writePause();
    checkForeground();
    if (isOwnWindow(*desk_, desk_->WindowFromPoint(e.pos))) return;  // the recorder's own buttons
    if (e.kind == DesktopEvent::MouseMove) {
        // A move to where the cursor already is, at the path's end or at the last point written,
        // adds nothing.
        if (e.pos == (path_.isEmpty() ? last_ : path_.last())) return;
        path_ << e.pos;
        return;
    }
    // Any other event writes the held path first, so rows keep the order of the events.
    flushPath();
    if (e.kind == DesktopEvent::Wheel) {
        // One row per notch; Optimise adds up neighbouring ones.
        write(QStringLiteral("Click"), fields({e.wheel >= 0 ? QStringLiteral("Whell Up") : QStringLiteral("Whell Down"),
                                               QStringLiteral("1")}));
        return;
    }
    // The click's position is written as a move only when the cursor is not already there.
    if (!(e.pos == last_))
        write(QStringLiteral("Move Mouse"),
              fields({QString::number(e.pos.x), QString::number(e.pos.y), QStringLiteral("Indirect")}));
    last_ = e.pos;
    if (e.button == DesktopEvent::NoButton) return;
    // The foreground is checked before and after the click, which may bring another window to the
    // front.
    checkForeground();
    write(QStringLiteral("Click"), fields({buttonAction(e)}));
    checkForeground();
}

void TSequenceRecorder::onKey(const DesktopEvent& e) {
    writePause();
    flushPath();
    const int id = keyId(e);
    const QString name = desk_->GetKeyNameText(e.scanCode, e.extended);
    if (e.kind == DesktopEvent::KeyUp) {
        // The release of a key that typed text is dropped, because the Type row already stands for
        // the whole press.
        if (typedKeys_.remove(id)) return;
        if (!name.isEmpty()) write(QStringLiteral("Type Special"), fields({name, QStringLiteral("[KeyUp]")}));
        return;
    }
    // A key giving one character, or one surrogate pair, is written as typed text.
    if (e.text.size() == 1 || (e.text.size() == 2 && e.text[0].isHighSurrogate())) {
        typedKeys_.insert(id);
        write(QStringLiteral("Type"), e.text);
    } else if (!name.isEmpty()) {
        // A held key's repeats are written as single presses without [KeyDown]; keys with no name
        // are not recorded.
        write(QStringLiteral("Type Special"), e.repeat ? fields({name}) : fields({name, QStringLiteral("[KeyDown]")}));
    }
}

// A window of another program came to the front: where it stands and how.
void TSequenceRecorder::checkForeground() {
    // lastTracked_ is set before the show state is checked, so a window skipped below is not
    // looked at again while it stays in front.
    if (!trackWindows_) return;
    Platform& desk = *desk_;
    const HWND w = desk.GetForegroundWindow();
    if (!w || w == lastTracked_ || !desk.IsWindow(w) || isOwnWindow(desk, w)) return;
    lastTracked_ = w;
    QRect r;
    desk.GetWindowRect(w, r);
    const QString handle = QString::number(w);
    const QString pause = fields({QStringLiteral("00:00:01")});
    const bool fillsScreen = r.x() + r.width() == desk.GetSystemMetrics(SM_CXSCREEN) &&
                             r.y() + r.height() == desk.GetSystemMetrics(SM_CYSCREEN);
    switch (desk.GetWindowShowCmd(w)) {
    case SW_SHOWNORMAL: {
        if (r.isNull() || r == QRect()) return;
        QVector<HWND> chain;
        // The rows name the window's parent, then that parent's parent and so on outward, then the
        // window itself, each found by parent, program, class and text.
        for (HWND p = desk.GetParent(w); p; p = desk.GetParent(p)) chain << p;
        chain << w;
        for (HWND o : std::as_const(chain)) {
            TCmObjet object;
            object.Handle = qint64(o);
            object.ParentHandle = qint64(desk.GetParent(o));
            object.Application = mdlfnct::GetWindowExeName(desk, o);
            object.ClassName = desk.GetClassName(o);
            object.Text = desk.GetWindowText(o);
            object.SetCriteriaFlags(kUseParent | kUseApplication | kUseClass | kUseText);
            write(QStringLiteral("Objet"), ObjectParams(object));
        }
        // Then its position and size, followed by a one-second pause.
        write(QStringLiteral("Manipulation"),
              fields({handle, QStringLiteral("Déplacer"), QString::number(r.x()), QString::number(r.y())}));
        write(QStringLiteral("Manipulation"),
              fields({handle, QStringLiteral("Taille"), QString::number(r.width()), QString::number(r.height())}));
        write(QStringLiteral("Pause"), pause);
        if (OnTrackedWindow)
            OnTrackedWindow(QStringLiteral("Resize \"%1 - %2\"").arg(desk.GetClassName(w), desk.GetWindowText(w)));
        return;
    }
    case SW_SHOWMINIMIZED:
    case SW_SHOWMAXIMIZED:
        // Minimised or maximised windows are recorded only when their rectangle ends at the
        // screen's right and bottom edges.
        if (!fillsScreen) return;
        write(QStringLiteral("Manipulation"),
              fields({handle, desk.IsIconic(w) ? QStringLiteral("Réduire") : QStringLiteral("Agrandir")}));
        write(QStringLiteral("Pause"), pause);
        return;
    default: return;
    }
}

// ---- Event procedures ------------------------------------------------------

TEventWatch::~TEventWatch() { run_.Desktop().WatchDesktopEvents(nullptr); }

bool TEventWatch::Update() {
    Platform& desk = run_.Desktop();
    // With neither procedures nor an open recording, the watch is removed, which counts as
    // success.
    if (!Procedures && !(Recording && Recording->IsOpen())) {
        desk.WatchDesktopEvents(nullptr);
        return true;
    }
    return desk.WatchDesktopEvents([this](const DesktopEvent& e) {
        // While procedures are on they take every event, and the recording gets none.
        if (Procedures) return onEventForProcedures(e);
        if (Recording && Recording->IsOpen()) Recording->OnEvent(e);
    });
}

void TEventWatch::SwitchProcedures(bool on) {
    if (on == Procedures) return;
    Procedures = on;
    // Procedures stays as set even when the watch cannot be installed; both warnings are shown
    // together.
    if (!Update()) {
        MessageDlg(QStringLiteral("Capture des événements souris impossible."), MsgType::Warning, mbOK);
        MessageDlg(QStringLiteral("Capture des événements clavier impossible."), MsgType::Warning, mbOK);
    }
}

void TEventWatch::onEventForProcedures(const DesktopEvent& e) {
    TVariables& vars = run_.Vars;
    switch (e.kind) {
    case DesktopEvent::ButtonDown:
    case DesktopEvent::ButtonUp: {
        const char* names[] = {"", "Left", "Right", "Middle"};
        if (e.button == DesktopEvent::NoButton) return;
        vars.Write(QStringLiteral("[EVENT.BUTTON]"), QLatin1StringView(names[e.button]));
        runProcedure(e.kind == DesktopEvent::ButtonDown ? QStringLiteral("[EVENT.MOUSEDOWN]")
                                                        : QStringLiteral("[EVENT.MOUSEUP]"));
        return;
    }
    case DesktopEvent::KeyUp: {
        Platform& desk = run_.Desktop();
        const QString name = desk.GetKeyNameText(e.scanCode, e.extended);
        // The key's name is written in lower case, or in upper case while Caps Lock is toggled.
        vars.Write(QStringLiteral("[EVENT.KEY]"), desk.IsKeyToggled(VK_CAPITAL) ? name.toUpper() : name.toLower());
        runProcedure(QStringLiteral("[EVENT.KEYPRESS]"));
        return;
    }
    // Other events, key presses and moves among them, run no procedure.
    default: return;
    }
}

void TEventWatch::runProcedure(const QString& name) {
    // Runs only during a run; the variable named holds the procedure's name.
    if (!run_.Running()) return;
    TMacroDocument& list = run_.Main;
    const int start = list.ProcedureRow(run_.Vars.ValueOf(name));
    const int end = list.EndOfProcedure(start);
    if (start < 0 || end < 0) return;
    TActiveOrder active(list.count(), true);
    // Runs the rows strictly between the procedure's first and last rows in turn. The loop has no
    // step of its own, so row moves only through Execute_commande, and the loop ends early when
    // the run stops.
    for (int row = start + 1; row < end && run_.Running();) run_.Control.Execute_commande(&list, row, active);
}

}  // namespace recorder
