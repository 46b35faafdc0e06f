#include "core/FatalSignal.h"

#include "core/RowEditing.h"
#include "core/RunControl.h"
#include "core/RunState.h"
#include "core/Services.h"
#include "platform/ProgramFolder.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <link.h>
#include <span>
#include <execinfo.h>
#include <fcntl.h>
#include <ucontext.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kFrames = 64;
constexpr size_t kPath = 4096;
// The row kept for the handler: the texts themselves (shared, so that
// keeping them copies nothing), written as UTF-8 only into the report, each
// piece cut past kPieceText bytes.
constexpr int kUsedMost = 20;
constexpr ptrdiff_t kPieceText = 1024, kLineText = 4 * kPieceText;
struct KeptRow {
    QString keyword, params, library;
    ParamValue used[kUsedMost];
    int usedCount = 0;
};

// Everything the handler reads, ready before it runs.
void* frames[kFrames];
char logPath[kPath];
char programPath[kPath];
char macroPath[kPath];
char reason[kPath];
uintptr_t programBase = 0;
uintptr_t programEnd = 0;  // of its code: the addresses past it are the libraries'
// The row is kept in the slot the handler does not read, then shown.
KeptRow keptRows[2];
std::atomic<int> shownRow{0};
std::atomic<int> selectedRow{-1};

// Text as UTF-8 into [out, stop), control characters as blanks, cut where
// the room ends; the end of what was written.
char* putText(char* out, const char* stop, QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        else if (QChar::isSurrogate(c)) c = u'?';
        if (c < 0x20 || c == 0x7F) c = u' ';
        const int n = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (stop - out < n) break;
        if (n == 1) {
            *out++ = char(c);
            continue;
        }
        *out++ = char((0xF00 >> n) | (c >> (6 * (n - 1))));  // 110xxxxx, 1110xxxx, 11110xxx
        for (int k = n - 2; k >= 0; --k) *out++ = char(0x80 | ((c >> (6 * k)) & 0x3F));
    }
    return out;
}

void copyText(char (&to)[kPath], const QString& text) { *putText(to, to + kPath - 1, text) = '\0'; }

// Async-signal-safe writing: no allocation, no locale, no stdio.
class Out {
public:
    explicit Out(int fd) : fd_(fd) {}
    Out& operator<<(const char* text) {
        [[maybe_unused]] const ssize_t w = ::write(fd_, text, std::strlen(text));
        return *this;
    }
    Out& hex(uintptr_t value) {
        char digits[2 * sizeof value + 1];
        for (int i = int(2 * sizeof value) - 1; i >= 0; --i, value >>= 4) digits[i] = "0123456789ABCDEF"[value & 15];
        digits[2 * sizeof value] = '\0';
        return *this << digits;
    }
    Out& dec(long value) {
        char digits[24];
        int i = sizeof digits - 1;
        digits[i] = '\0';
        const bool negative = value < 0;
        unsigned long v = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
        do digits[--i] = char('0' + v % 10);
        while ((v /= 10) != 0);
        if (negative) digits[--i] = '-';
        return *this << digits + i;
    }

private:
    int fd_;
};

// One line of texts, as UTF-8, each cut where too long.
void writeLine(int fd, std::initializer_list<QStringView> pieces) {
    char line[kLineText];
    char* out = line;
    for (QStringView piece : pieces) out = putText(out, std::min(out + kPieceText, line + kLineText - 1), piece);
    *out++ = '\n';
    [[maybe_unused]] const ssize_t w = ::write(fd, line, size_t(out - line));
}

uintptr_t interruptedAt(void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return uintptr_t(uc->uc_mcontext.pc);
#else
    (void)uc;
    return 0;
#endif
}

void writeLog(int signal, const siginfo_t* info, void* context) {
    // A fresh file: a link planted at its name is replaced, never written through.
    ::unlink(logPath);
    const int fd = ::open(logPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    Out out(fd);
    out << "Signal : ";
    out.dec(signal) << "\nCode : ";
    out.dec(info->si_code) << "\nAdresse : ";
    out.hex(uintptr_t(info->si_addr)) << "\nInstruction : ";
    out.hex(interruptedAt(context)) << "\nBase : ";
    out.hex(programBase) << "\nFin : ";
    out.hex(programEnd) << "\nHeure : ";
    const TRunState& run = Services().Run().State();
    out.dec(long(::time(nullptr))) << "\nRun : " << (run.MacroRunning ? "True " : "False ");
    out.dec(run.CurrentOrderIndex + 1) << " ";
    out.dec(run.SubMacroLevel) << " ";
    out.dec(run.SubMacroRow + 1) << "\nEdited : " << (RowEditing().modifying ? "True " : "False ");
    out.dec(selectedRow.load() + 1) << "\nMacro : " << macroPath << "\n";
    if (*reason) out << "Raison : " << reason << "\n";
    if (run.MacroRunning) {
        const KeptRow& row = keptRows[shownRow.load()];
        writeLine(fd, {u"Commande : ", row.keyword});
        writeLine(fd, {u"Params : ", row.params});
        if (!row.library.isEmpty()) writeLine(fd, {u"Module : ", row.library});
        for (const ParamValue& v : std::span(row.used, row.usedCount))
            writeLine(fd, {u"VarUse : ", v.name, u":'", v.value, u"'[", v.kind, u"]"});
    }
    const int n = backtrace(frames, kFrames);
    out << "Pile : ";
    for (int i = 0; i < n; ++i) out.hex(uintptr_t(frames[i])) << (i + 1 < n ? " " : "\n");
    ::close(fd);
}

// The viewer is a process of its own, free of this one's descriptors. Its
// standard output and error may be pipes whose reader ends with this
// process: a write there fails instead of ending it.
void startViewer() {
    const pid_t child = ::_Fork();  // no fork handlers: safe in a signal handler
    if (child != 0) return;
    ::setsid();
    for (int fd = 3; fd < 1024; ++fd) ::close(fd);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, nullptr);
    char crash[] = "/crash";
    char* argv[] = {programPath, crash, logPath, nullptr};
    ::execve(programPath, argv, environ);
    ::_exit(127);
}

void onFatalSignal(int signal, siginfo_t* info, void* context) {
    static volatile sig_atomic_t inside = 0;
    if (!inside) {
        inside = 1;
        Out(STDERR_FILENO) << "Orvanel : erreur fatale (signal ";
        Out(STDERR_FILENO).dec(signal) << "), rapport dans " << logPath << "\n";
        writeLog(signal, info, context);
        startViewer();
    }
    // The handler was reset: the signal, raised again, ends the program as it would have.
    ::raise(signal);
}

// The end of the program's code: its last executable segment's.
int findProgramEnd(dl_phdr_info* info, size_t, void* self) {
    uintptr_t end = 0;
    bool mine = false;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
        const uintptr_t start = info->dlpi_addr + segment.p_vaddr, stop = start + segment.p_memsz;
        mine = mine || (start <= uintptr_t(self) && uintptr_t(self) < stop);
        end = std::max(end, stop);
    }
    if (mine) programEnd = end;
    return mine;
}

}  // namespace

QString CrashLogPath() { return platform::programFile(QStringLiteral("crash.log")); }

void InstallFatalSignalHandler(const QString& viewer) {
    copyText(logPath, CrashLogPath());
    copyText(programPath, viewer);
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&InstallFatalSignalHandler), &self)) programBase = uintptr_t(self.dli_fbase);
    dl_iterate_phdr(findProgramEnd, reinterpret_cast<void*>(&InstallFatalSignalHandler));
    backtrace(frames, 1);  // loads the unwinder now, not in the handler
    // A fatal Qt message names itself in the report (it then aborts).
    static QtMessageHandler next = nullptr;
    next = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtFatalMsg) SetCrashReason(text);
        next(type, context, text);
    });
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) sigaction(s, &action, nullptr);
}

void SetCrashMacroPath(const QString& path) { copyText(macroPath, path); }

void SetCrashReason(const QString& text) { copyText(reason, text); }

void KeepCrashRow(const QString& keyword, const QString& params, const QVector<ParamValue>& used,
                  const QString& library) {
    const int next = 1 - shownRow.load(std::memory_order_relaxed);
    KeptRow& row = keptRows[next];
    row.keyword = keyword;
    row.params = params;
    row.library = library;
    row.usedCount = int(std::min<qsizetype>(used.size(), kUsedMost));
    std::copy_n(used.cbegin(), row.usedCount, row.used);
    shownRow.store(next, std::memory_order_release);
}

void SetCrashSelectedRow(int row) { selectedRow.store(row); }
