/*
 * Supplies the fallback answers of the core services. Services() returns the installed object when
 * InstallServices gave one, else a static CoreServices whose dialogs all decline and whose Run()
 * is an idle control that runs nothing but can still stop and wait. Opening files and addresses
 * goes through the desktop opener, which is started as a child process. A failure of that process
 * is reported only when it exits.
 */
#include "core/Services.h"

#include "core/RunControl.h"
#include "core/RunReport.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "core/Variables.h"
#include "core/Waits.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

namespace {

// Without an engine nothing runs: the controls only keep the state idle.
class IdleRun : public TRunControl {
public:
    TRunState& State() override { return state_; }
    TVariables& Vars() override { return variables_; }
    TRunReport& Report() override { return report_; }
    void Execute(bool, int) override {}
    void Execute1Click() override {}
    void Paspas1Click() override {}
    // MacroRunning is cleared before the state goes to 0, so waits watching it end, and followers
    // of ExecStateChanged see a run that is already over.
    void Stop1Click() override {
        state_.MacroRunning = false;
        state_.SetExecState(0);
    }
    void Reprendrelexcution1Click() override {}
    void SpeedButton29Click() override {}
    void FormKeyUp(int) override {}
    // Pumps events every 5 ms until the time has passed, so the interface stays responsive; 0
    // returns at once.
    void WaitWithMessages(unsigned milliseconds) override {
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < qint64(milliseconds)) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    }
    void FnctPause(const QString&) override {}
    // Moving the index on by one lets a caller's loop over the rows still reach its end.
    void Execute_commande(TMacroDocument*, int& index, TActiveOrder&) override { ++index; }
    void RaiseExecError(const QString&, int) override {}
    void ExpandParamValues(const TMacroDocument*, int, QVector<ParamValue>& pairs) override { pairs.clear(); }
    void AddToRapport(const QString&, const QString&) override {}
    double StrToNumber(const QString& text) override { return text.toDouble(); }
    QStringList SavedContexts() override { return {}; }
    QString ProposedContextName() override { return {}; }
    void SaveContext(const QString&) override {}
    void ResumeContext(const QString&) override {}

private:
    TRunState state_;
    TVariables variables_;
    // The report is built from state_, which is declared before it and so is constructed first.
    TRunReport report_{settings(), state_};
};

// A function-local static pointer, null until InstallServices sets it, so it is ready before any
// caller uses it.
CoreServices*& installed() {
    static CoreServices* services = nullptr;
    return services;
}

}  // namespace

CoreServices& Services() {
    static CoreServices defaults;
    // An installed object wins; the defaults are built on first use and stay for the program's
    // life.
    return installed() ? *installed() : defaults;
}

void InstallServices(CoreServices* services) { installed() = services; }

// Nobody is at the screen: every question takes its default answer, every
// choice is cancelled, nothing is shown.
int CoreServices::AskMessage(const MessageRequest& request) { return DefaultAnswer(request); }
bool CoreServices::ChooseFile(TFileDialog&) { return false; }
bool CoreServices::ChooseColor(QColor&) { return false; }
bool CoreServices::ChooseFont(QFont&) { return false; }
bool CoreServices::AskText(const QString&, const QString&, QString&, bool) { return false; }
void CoreServices::ShowModal(QWidget&) {}
bool CoreServices::ChoosePrinter(QPrinter&) { return false; }
void CoreServices::PreviewPrint(QPrinter&, const QString&, const std::function<void(QPrinter&)>&) {}

bool CoreServices::OpenDocument(const QString& path, const QString& fragment) {
    const QFileInfo info(path);
    if (!info.exists()) return false;
    // An executable file with no fragment is started as a program, with its own folder as working
    // directory. If that start fails, control falls through to opening the file's URL.
    if (fragment.isEmpty() && info.isFile() && info.isExecutable() &&
        QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath()))
        return true;
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    if (!fragment.isEmpty()) url.setFragment(fragment);
    return OpenUrl(url);
}

bool OpenWithDesktop(const QUrl& url) {
    // xdg-open is looked up on the PATH; without it QDesktopServices opens the address, and no
    // error message is shown later.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return QDesktopServices::openUrl(url);
    auto* process = new QProcess(qApp);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    // The handler deletes the process later. It stays silent on exit status 0 or while the
    // application is closing down; any other ending shows the "no program" error.
    QObject::connect(process, &QProcess::finished, process, [process, url](int status, QProcess::ExitStatus how) {
        process->deleteLater();
        if ((how == QProcess::NormalExit && status == 0) || QCoreApplication::closingDown()) return;
        MessageDlg(QStringLiteral("Aucun programme installé ne sait ouvrir « %1 ». Pour l'aide et les pages web, "
                                  "installez un navigateur web.")
                       .arg(url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toDisplayString()),
                   MsgType::Error, mbOK);
    });
    // toEncoded gives a percent-encoded address, so reading it as Latin-1 loses nothing.
    process->start(opener, {QString::fromLatin1(url.toEncoded())});
    // waitForStarted blocks until the start succeeds or fails. A process that never started emits
    // no finished, so it is deleted here instead.
    if (process->waitForStarted()) return true;
    delete process;
    return false;
}

bool CoreServices::OpenUrl(const QUrl& url) { return OpenWithDesktop(url); }

void CoreServices::Terminate(int status) { QCoreApplication::exit(status); }

QString CoreServices::EditedConfigFile() { return ConfigFileName(QString()); }

void CoreServices::ShowInternalError(const QString& message) {
    ReportUnattended(message);
    // RunEndedInError is set only while a macro runs, so an error while idle does not change the
    // exit status of a later run.
    if (Run().State().MacroRunning) Run().State().RunEndedInError = true;
    Run().Stop1Click();
}

// The default control is a static IdleRun; services that override Run() supply the engine.
TRunControl& CoreServices::Run() {
    static IdleRun idle;
    return idle;
}
