/*
 * Carries out the run context's waits and its cache of reference pictures. Wait and PauseMs sleep
 * in short slices between event pumps, so a Stop or Esc heard in a pump ends them once
 * State.MacroRunning turns false. KeepWaiting hands waits outside the event loop the same check as
 * a function. PauseDuration turns a Pause row's amount and unit into the milliseconds that Pause
 * gives to PauseMs.
 */
#include "engine/RunContext.h"

#include "core/CommandParams.h"
#include "core/Helpers.h"
#include "core/Waits.h"
#include "engine/EngineServices.h"
#include "engine/GestionCommande.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

const QImage* TImageCache::Find(const QString& fileName) const {
    // Add appends without looking for the name, so a name added twice is found at its first entry;
    // the search is linear and exact.
    for (const Entry& e : entries_)
        if (e.FileName == fileName) return &e.Picture;
    return nullptr;
}

const QImage& TImageCache::Add(const QString& fileName, const QImage& picture) {
    entries_.append({fileName, picture.convertToFormat(QImage::Format_RGB32)});
    return entries_.last().Picture;
}

void TRunContext::Wait(unsigned milliseconds) const {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < qint64(milliseconds)) {
        QCoreApplication::processEvents();
        // Leaves at once when the run stops or the program closes, skipping the last pump below;
        // each slice sleeps at most 10 ms.
        if (!State.MacroRunning || QCoreApplication::closingDown()) return;
        // The events may have used up the time left: never a negative sleep (a huge unsigned one).
        const qint64 left = qint64(milliseconds) - elapsed.elapsed();
        if (left > 0) QThread::msleep(ulong(std::min<qint64>(left, 10)));
    }
    QCoreApplication::processEvents();
}

std::function<bool()> TRunContext::KeepWaiting() const {
    // The run state is taken when the function is made: one made outside a run is not ended by
    // nothing running, while one made during a run answers false once that run ends.
    return [this, inRun = Running()] {
        QCoreApplication::processEvents();
        return !(inRun && !Running()) && !EndRequested();
    };
}

qint64 PauseDuration(const QString& amountText, const QString& unit) {
    if (unit.isEmpty()) {  // "hh:mm:ss"
        if (!mdlfnct::TimeValide(amountText)) return 0;
        // The text passed TimeValide, so fields sit at fixed places: "00:01:30" gives 0*3600 +
        // 1*60 + 30 = 90 seconds, 90000 ms.
        const qint64 seconds = qint64(mdlfnct::StrToIntOrZero(amountText.mid(0, 2))) * 3600 +
                               mdlfnct::StrToIntOrZero(amountText.mid(3, 2)) * 60 +
                               mdlfnct::StrToIntOrZero(amountText.mid(6, 2));
        return qMax<qint64>(0, seconds * 1000);
    }
    // A negative amount counts as 0; "2" with "Min" is 120000 ms, and an unknown unit gives 0.
    const qint64 amount = qMax(0, mdlfnct::StrToIntOrZero(amountText));
    if (unit == QLatin1String("Min")) return amount * 60000;
    if (unit == QLatin1String("Sec")) return amount * 1000;
    if (unit == QLatin1String("MilliSec")) return amount;
    return 0;
}

void TRunContext::Pause(const QString& params) {
    const ParamView p(Command::Pause, params, Separator());
    PauseMs(PauseDuration(p.text(1), p.text(2)));
}

void TRunContext::PauseMs(qint64 duration) {
    const bool countdown = duration >= 3000;
    const QString title = QCoreApplication::applicationName();
    QElapsedTimer elapsed;
    elapsed.start();
    qint64 shown = -1;
    for (qint64 done; (done = elapsed.elapsed()) < duration;) {
        // Never sleeps past the end: with 7 ms left it sleeps 7, not 20.
        QThread::msleep(ulong(qMin<qint64>(20, duration - done)));
        QCoreApplication::processEvents();
        if (!State.MacroRunning) break;
        // Whole seconds left, truncated; the name is rewritten only when that number changes, so
        // 5000 ms shows 00:00:04 after the first slice.
        const qint64 left = (duration - elapsed.elapsed()) / 1000;
        if (countdown && left != shown) {
            shown = left;
            QCoreApplication::setApplicationName(QStringLiteral("Pause %1:%2:%3 - ")
                                                 .arg(left / 3600, 2, 10, QChar(u'0'))
                                                 .arg(left / 60 % 60, 2, 10, QChar(u'0'))
                                                 .arg(left % 60, 2, 10, QChar(u'0')) +
                                             engineServices().MacroPath());
        }
    }
    // The program's name comes back even when a stop broke the wait.
    QCoreApplication::setApplicationName(title);
    QCoreApplication::processEvents();
}

QChar TRunContext::Separator() const { return SeparatorOf(Store); }

void TRunContext::GoOnAfter(int row) { (State.SubMacroList ? State.SubMacroRow : State.CurrentOrderIndex) = row; }
