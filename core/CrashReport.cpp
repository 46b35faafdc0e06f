/*
 * Names the code behind a crash. Each throw records its caller's address per thread. An exception
 * that escapes is written to standard error, stored as the crash reason and turned into an abort.
 * The same helpers build the first lines of a crash report, where an address becomes a map-file
 * offset and then a unit, procedure and line. Call InstallTerminateHandler early; the throw hook
 * needs no setup, since it takes the place of the runtime's __cxa_throw.
 */
#include "core/CrashReport.h"

#include "core/BuildInfo.h"
#include "core/FatalSignal.h"
#include "core/MapFile.h"
#include "core/RunState.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Startup.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <csignal>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <exception>
#include <typeinfo>
#include <unistd.h>

namespace {

// Kept per thread, so a throw on one thread never overwrites the address another thread's
// terminate handler reports; 0 until that thread throws.
thread_local quintptr lastThrow = 0;

QString demangle(const char* name) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, or null with a nonzero status when it fails; the
    // raw mangled name is used then, and free(nullptr) does nothing.
    char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString out = QString::fromLatin1(status == 0 && text ? text : name);
    std::free(text);
    return out;
}

QString hex8(quintptr value) { return ReportAddress(value); }

// An exception that escaped everything: said on the standard error and, as
// the message of the abort's report, in the internal-error window.
[[noreturn]] void onTerminate() {
    QString text = QStringLiteral("Orvanel : erreur fatale");
    if (std::exception_ptr e = std::current_exception()) {
        text += QStringLiteral(" (") + CurrentExceptionClass();
        // Rethrowing the current exception is the only way to reach what(); a type not derived
        // from std::exception adds only its class name.
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            text += QStringLiteral(" : ") + QString::fromLocal8Bit(ex.what());
        } catch (...) {
        }
        text += u')';
    }
    // lastThrow is this thread's last throw site, so the location names the throw, not the place
    // where terminate was reached.
    const qint64 offset = uDebugEx::AddressToMapOffset(lastThrow);
    QString unit, procedure;
    uDebugEx::AddressToUnit(offset, unit);
    uDebugEx::AddressToProcedure(offset, procedure);
    text += QStringLiteral(" à 0x") + hex8(lastThrow) + u' ' + unit + u' ' + procedure + u' ' +
            uDebugEx::AddressToUnitLine(offset);
    WriteErrorLine(text);
    // Stored before std::abort so that the report raised by the abort can carry this text.
    SetCrashReason(text.trimmed());
    std::abort();
}

}  // namespace

QString CurrentExceptionClass() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type ? demangle(type->name()) : QStringLiteral("Exception");
}

QString ReportDateLine(const QDateTime& when) {
    return u'[' + when.toString(kShortDateFormat) + QStringLiteral(" - ") + when.toString(kLongTimeFormat) + u']';
}

// Every throw passes here first, so that the report can name the code that threw.
namespace __cxxabiv1 {
extern "C" void __cxa_throw(void* object, std::type_info* type, void (_GLIBCXX_CDTOR_CALLABI* destroy)(void*)) {
    using Throw = void (*)(void*, std::type_info*, void (*)(void*));
    // Looked up once: RTLD_NEXT finds the runtime's own __cxa_throw, past this definition.
    static const auto next = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
    // Return address 0 is the code that executed the throw expression.
    lastThrow = reinterpret_cast<quintptr>(__builtin_return_address(0));
    if (next) next(object, type, destroy);
    std::abort();  // the real throw does not return
}
}  // namespace __cxxabiv1

quintptr LastThrowAddress() { return lastThrow; }

// Zero-padded to at least 8 digits: 0x4a2f gives "00004A2F", and a longer value keeps all its
// digits.
QString ReportAddress(quintptr value) { return QStringLiteral("%1").arg(value, 8, 16, QChar(u'0')).toUpper(); }

QStringList ReportHeadLines(const QDateTime& when, const QString& message, quintptr address, qint64 offset,
                            const QString& className, const QString& library) {
    QString unit, procedure;
    uDebugEx::AddressToUnit(offset, unit);
    uDebugEx::AddressToProcedure(offset, procedure);
    return {ReportDateLine(when),
            QStringLiteral("Version :") + ProgramVersionText(),
            QStringLiteral("Module :") + (library.isEmpty() ? QCoreApplication::applicationFilePath() : library),
            QStringLiteral("Message :") + message,
            QStringLiteral("Addr exception : 0x") + hex8(address),
            QStringLiteral("Class :") + className,
            QStringLiteral("File :") + unit,
            QStringLiteral("Procedure :") + procedure,
            QStringLiteral("Line Nr :") + uDebugEx::AddressToUnitLine(offset)};
}

QString ReportEditedLine(bool modifying, int selectedRow) {
    // The row is shown 1-based and only while modifying: (true, 1) gives "Edited :True (2)",
    // (true, -1) gives "Edited :True", (false, 1) gives "Edited :False".
    return QStringLiteral("Edited :") + (modifying ? QStringLiteral("True") : QStringLiteral("False")) +
           (modifying && selectedRow >= 0 ? QStringLiteral(" (%1)").arg(selectedRow + 1) : QString());
}

void ShowInternalError(const QString& message) { Services().ShowInternalError(message); }

void InstallTerminateHandler() { std::set_terminate(onTerminate); }
