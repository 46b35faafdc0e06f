#include "apps/orvanel/Program.h"

#include "apps/orvanel/AppServices.h"
#include "apps/orvanel/PluginMenu.h"
#include "apps/orvanel/ProgramIcon.h"
#include "apps/orvanel/WindowTable.h"
#include "core/CrashReport.h"
#include "core/Debug.h"
#include "core/FatalSignal.h"
#include "core/MacroFile.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/Waits.h"
#include "editors/CommandTree.h"
#include "editors/Palette.h"
#include "editors/PluginPalette.h"
#include "editors/Unit16.h"
#include "engine/Runner.h"
#include "platform/DisplayLost.h"
#include "platform/Platform.h"
#include "platform/ProgramMessages.h"
#include "platform/Signals.h"
#include "tools/ModuleSup.h"
#include "tools/OtherLang.h"
#include "tools/Unit19.h"
#include "tools/Export.h"
#include "tools/Unit33.h"
#include "ui/CrashViewer.h"
#include "ui/DialogBackground.h"
#include "ui/OrvanelApplication.h"
#include "ui/Recovery.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <cstdio>

namespace {

// What start-up does to every window, done to each one made later, in the
// order start-up does it: the settings' loading, then the main window's
// initialisation (InitForm1).
void placeWindow(QWidget& window) {
    if (TForm1* main = Form1.made()) main->ReadWindowPosition(window);
}

constexpr WindowPreparer kPreparers[] = {ApplyTextColors, ShowTakenHotKeys, LoadGlyphs, ApplyLanguageToWindow,
                                         placeWindow};

}  // namespace

TForm1* CreateForms(AppServices& services) {
    for (const WindowLine& w : WindowTable())
        if (w.make) RegisterWindow(w.window, w.make);
    for (WindowPreparer prepare : kPreparers) OnWindowMade(prepare);
    // Every window, the tray and the About box show the program's icon.
    QApplication::setWindowIcon(ProgramIcon());
    auto* main = new TForm1;
    auto* runner = new TRunner(*main->Macro, Debug::ProgramCheckReport(), platform::desktop(), settings(), main);
    main->FollowRun(*runner);
    services.UseRunner(*runner);
    InstallPluginPalette(*main, runner->Plugins());
    InstallPluginMessages(*main, *runner);
    AddPluginMenu(*main);
    BuildPalette(*main);
    new TDialogBackground(main);  // every numbered window but a few paints it
    BuildCommandTreeView(*main);
    BuildOtherLangMenus(*main);
    InstallSpyMenus();
    InstallExportMenu();
    QObject::connect(&settingsNotifier(), &TSettingsNotifier::loaded, main, ApplyGeneralColors);
    main->FormCreate();
    LoadSettings();  // from the settings file the main window names: "config.ini", no macro is open yet
    // Before the command line's macro is read: so also before a run without the
    // editor, where the check's question takes its default answer.
    main->ReadStartMode();
    AutoUpdateCheck();
    return main;
}

void DestroyForms() {
    if (TForm1* main = Form1.made()) main->FormDestroy();
    DestroyWindows();
    QList<QPointer<QWidget>> windows;  // what no window owned
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget()) windows << w;
    for (const QPointer<QWidget>& w : windows) delete w.data();
}

namespace {

// In a run from the command line, Esc in any of its windows (a "Message",
// a question, the pick list, a password) ends the run and the program. An
// export from the command line runs no macro: its wizard and the wizard's
// file dialog take Esc as they do in the editor.
class EndOnEscape : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            Unattended() && !StartMode().exportOnOpen) {
            RequestEnd(QStringLiteral("arrêt demandé par la touche Échap."));
            return true;
        }
        return false;
    }
};

// The X server is gone: a run going on stops as Stop does, its report
// written, and the program ends with status 1 without a word to the server.
void endOnDisplayLost() {
    ReportUnattended(QStringLiteral("le serveur X a disparu : arrêt du programme."));
    WriteRecoveryCopy(true);
    TRunner* runner = Form1.made() ? Form1->Runner() : nullptr;
    if (!runner || (runner->State().ExecState == 0 && !runner->State().MacroRunning)) return;
    runner->State().RunEndedInError = true;
    runner->EndReport();
    runner->Stop1Click();
}

}  // namespace

std::optional<int> StartProgram(TForm1* main) {
    qApp->installEventFilter(new EndOnEscape(main));
    if (EndRequested()) return 1;  // during the update check: nothing is opened or run
    if (!main->InitForm1()) return EndRequested() ? 1 : 2;
    if (main->CommandLineFile.isEmpty() || StartMode().editOnOpen) {
        main->show();
        main->Runner()->HotKeys().TellRefusedHotKeys();
        StartRecoveryCopies(*main);
        OfferRecoveryCopies();
        return std::nullopt;
    }
    // A macro without the editor: the window stays hidden, the list too (no history).
    main->ListView1->hide();
    TRunState& run = main->Runner()->State();
    run.AutoRun = true;
    if (StartMode().exportOnOpen) {
        if (!ExportMenuItem()) {
            std::fputs("Orvanel : l'export vers un exécutable n'est pas disponible.\n", stderr);
            return 1;
        }
        return Exporterversexecutable1Click() && !EndRequested() ? 0 : 1;
    }
    // The run closes the main window when it ends; without a run engine the program ends here.
    if (main->Execute1) main->Execute1->trigger();
    else main->close();
    if (main->Closed || EndRequested()) return run.RunEndedInError || EndRequested() ? 1 : 0;
    return std::nullopt;
}

int RunProgram(int argc, char** argv) {
    // A reader of the standard error that ended costs the lines written there, nothing more.
    platform::SurviveBrokenPipes();
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("Orvanel : aucun affichage X11 (la variable DISPLAY n'est pas définie). "
                   "Lancez le programme dans une session graphique.\n",
                   stderr);
        return 1;
    }
    OrvanelApplication app(argc, argv);  // shows what escapes an event handler in the crash report
    if (argc == 3 && qstrcmp(argv[1], "/crash") == 0) return ShowCrashReport(QString::fromLocal8Bit(argv[2]));
    InstallFatalSignalHandler(QCoreApplication::applicationFilePath());
    static AppServices services;
    InstallServices(&services);
    static AppEngineServices engineAnswers;
    InstallEngineServices(&engineAnswers);
    platform::OnTerminationSignal([] { RequestEnd(QStringLiteral("arrêt demandé par un signal.")); });
    QApplication::setApplicationName(platform::kOrvanelClass);  // the class of its windows
    UseQtTranslation(QStringLiteral("Français"));  // the interface's own, until the settings name another
    // The program ends when the main window closes, whatever other window is open.
    app.setQuitOnLastWindowClosed(false);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto x11 = platform::openX11Platform();
        if (!x11) {
            std::fputs("Orvanel : impossible d'ouvrir l'affichage X11.\n", stderr);
            return 1;
        }
        platform::setDesktop(std::move(x11));
        platform::OnDisplayLost(endOnDisplayLost);
    }
    TForm1* main = CreateForms(services);
    QObject::connect(main, &TForm1::MainWindowClosed, &app, [] { QCoreApplication::exit(0); });
    std::optional<int> status = StartProgram(main);
    // An end asked for before the event loop starts is not forgotten by it.
    if (!status && !EndRequested()) status = app.exec();
    // An end nobody chose keeps the changed macro's copy for the next start.
    if (EndRequested()) WriteRecoveryCopy(true);
    else RemoveRecoveryCopy();
    DestroyForms();
    return EndRequested() ? 1 : status.value_or(1);
}
