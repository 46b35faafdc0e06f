/*
 * Reads a crash log made of "Name : value" lines and turns it into the text of the internal-error
 * window. Code addresses are named through the map file. CrashReportLines does the parsing and
 * ordering. ShowCrashReport loads the map, fills and shows TForm34, and runs the event loop as the
 * whole program, then frees the map.
 */
#include "ui/CrashViewer.h"

#include "core/CrashReport.h"
#include "core/MapFile.h"
#include "platform/RegularFile.h"
#include "ui/Unit34.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>

#include <csignal>

namespace {

// Common fatal signals are named; any other signal is shown by its number.
QString signalName(int signal) {
    switch (signal) {
    case SIGSEGV: return QStringLiteral("SIGSEGV");
    case SIGBUS: return QStringLiteral("SIGBUS");
    case SIGILL: return QStringLiteral("SIGILL");
    case SIGFPE: return QStringLiteral("SIGFPE");
    case SIGABRT: return QStringLiteral("SIGABRT");
    default: return QStringLiteral("Signal %1").arg(signal);
    }
}

// Text that is not hexadecimal, or is missing, gives 0.
quintptr hexValue(const QString& text) { return quintptr(text.toULongLong(nullptr, 16)); }

}  // namespace

QStringList CrashReportLines(const QByteArray& log) {
    QHash<QString, QString> field;  // "Signal : 11" and the like, one a line
    QStringList used;               // but "VarUse : A:'5'[Numerique]", one a variable
    for (const QString& line : QString::fromUtf8(log).split(u'\n')) {
        // The key is the text before the first " : ". Lines without it, or starting with it, are
        // skipped. A repeated key keeps its last value.
        const qsizetype colon = line.indexOf(QStringLiteral(" : "));
        if (colon <= 0) continue;
        if (line.left(colon) == u"VarUse") used << line.mid(colon + 3);
        else field.insert(line.left(colon), line.mid(colon + 3));
    }
    const int signal = field.value(QStringLiteral("Signal")).toInt();
    const QString name = signalName(signal);
    const quintptr base = hexValue(field.value(QStringLiteral("Base")));
    const quintptr end = hexValue(field.value(QStringLiteral("Fin")));
    // Offsets in the map count from the crashed program's code base; an
    // address past its code (a library's) is named by nothing.
    auto offsetOf = [base, end](quintptr address) {
        // Example: with base 0x400000 and end 0x500000, address 0x401234 gives offset 0x234. If
        // Base and Fin are missing, both are 0 and every address gives -1, so no frame is named.
        return address < base + 0x1000 || address >= end ? -1 : qint64(address - base - 0x1000);
    };
    const quintptr at = hexValue(field.value(QStringLiteral("Instruction")));
    // A missing Code reads as 0, so the report then says the signal was sent rather than naming an
    // address.
    const bool sent = field.value(QStringLiteral("Code")).toInt() <= 0;  // by kill() or raise()
    // The program said why it ended (an exception nobody caught, a fatal Qt message).
    const QString reason = field.value(QStringLiteral("Raison"));
    const QString message =
        !reason.isEmpty() ? reason
        : sent            ? QStringLiteral("%1 (%2) envoyé au programme.").arg(name).arg(signal)
                          : QStringLiteral("%1 (%2) à l'adresse 0x%3.")
                     .arg(name)
                     .arg(signal)
                     .arg(ReportAddress(hexValue(field.value(QStringLiteral("Adresse")))));
    // The class line comes first; ShowCrashReport takes it off for the window's panel.
    QStringList lines{QStringLiteral("Class :") + name};
    lines << ReportHeadLines(QDateTime::fromSecsSinceEpoch(field.value(QStringLiteral("Heure")).toLongLong()), message,
                             at, offsetOf(at), name, field.value(QStringLiteral("Module")));
    // "Run : True 5 0 1": the flag, the row, the sub-macro level and its row.
    const QStringList run = field.value(QStringLiteral("Run")).split(u' ');
    const bool running = run.value(0) == u"True";
    // A sub-macro level above 0 shows "row.subrow": "True 5 2 3" gives "5.3", while "True 5 0 1"
    // gives "5".
    const QString position = run.value(2).toInt() > 0 ? QStringLiteral("%1.%2").arg(run.value(1), run.value(3)) : run.value(1);
    // "Edited : True 2": the flag and the selected row, 0 for none.
    const QStringList edited = field.value(QStringLiteral("Edited")).split(u' ');
    lines << QStringLiteral("Run :") + run.value(0) + (running ? QStringLiteral(" (") + position + u')' : QString())
          << ReportEditedLine(edited.value(0) == u"True", edited.value(1).toInt() - 1)
          << QStringLiteral("Commande:") + field.value(QStringLiteral("Commande"))
          << QStringLiteral("Params:") + field.value(QStringLiteral("Params")) << QString()
          << QStringLiteral("***** VarUse *****") << used
          << QStringLiteral("Macro :") + field.value(QStringLiteral("Macro")) << QString()
          << QStringLiteral("***** Pile d'appels *****");
    // Each frame is one hex address. Unit, procedure and line come from the map by its offset. The
    // parts the map does not give are dropped, so an unnamed frame shows only its address.
    for (const QString& frame : field.value(QStringLiteral("Pile")).split(u' ', Qt::SkipEmptyParts)) {
        const quintptr address = hexValue(frame);
        QString unit, procedure;
        uDebugEx::AddressToUnit(offsetOf(address), unit);
        uDebugEx::AddressToProcedure(offsetOf(address), procedure);
        QStringList named{QStringLiteral("0x") + ReportAddress(address), unit, procedure,
                          uDebugEx::AddressToUnitLine(offsetOf(address))};
        named.removeAll(QString());
        lines << named.join(u' ');
    }
    return lines;
}

int ShowCrashReport(const QString& logFile) {
    const std::optional<QByteArray> log = platform::ReadRegularFile(logFile);
    // Status 2 when the log cannot be read, and no window is shown.
    if (!log) return 2;
    // The map must be loaded before the lines are built, since the frames are named from it. It is
    // freed only after the event loop ends.
    uDebugEx::LoadMapFile();
    QStringList lines = CrashReportLines(*log);
    TForm34 window;
    window.Panel1->setText(lines.takeFirst());
    window.Memo1->setPlainText(lines.join(u'\n'));
    window.show();
    window.raise();
    window.activateWindow();
    const int status = QApplication::exec();
    uDebugEx::FreeMapFile();
    return status;
}
