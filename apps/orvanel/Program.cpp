#include "apps/orvanel/Program.h"

#include "apps/orvanel/AppServices.h"
#include "apps/orvanel/PluginMenu.h"
#include "apps/orvanel/ProgramIcon.h"
#include "core/CrashReport.h"
#include "core/Debug.h"
#include "core/FatalSignal.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/Waits.h"
#include "editors/CommandTree.h"
#include "editors/Palette.h"
#include "editors/PluginPalette.h"
#include "editors/Unit10.h"
#include "editors/Unit11.h"
#include "editors/Unit12.h"
#include "editors/Unit13.h"
#include "editors/Unit14.h"
#include "editors/Unit15.h"
#include "editors/Unit16.h"
#include "editors/Unit17.h"
#include "editors/Unit18.h"
#include "editors/Unit2.h"
#include "editors/Unit20.h"
#include "editors/Unit21.h"
#include "editors/Unit22.h"
#include "editors/Unit24.h"
#include "editors/Unit25.h"
#include "editors/Unit26.h"
#include "editors/Unit27.h"
#include "editors/Unit28.h"
#include "editors/Unit3.h"
#include "editors/Unit30.h"
#include "editors/Unit36.h"
#include "editors/Unit4.h"
#include "editors/Unit5.h"
#include "editors/Unit6.h"
#include "editors/Unit7.h"
#include "editors/Unit8.h"
#include "editors/Unit9.h"
#include "engine/Runner.h"
#include "platform/DisplayLost.h"
#include "platform/Platform.h"
#include "platform/ProgramMessages.h"
#include "platform/Signals.h"
#include "tools/ModuleSup.h"
#include "tools/OtherLang.h"
#include "tools/Unit19.h"
#include "tools/Unit23.h"
#include "tools/Unit33.h"
#include "tools/Unit37.h"
#include "ui/CrashViewer.h"
#include "ui/Erreurcompil.h"
#include "ui/OrvanelApplication.h"
#include "ui/Recovery.h"
#include "ui/Unit1.h"
#include "ui/Unit29.h"
#include "ui/Unit32.h"
#include "ui/Unit34.h"
#include "ui/WindowTable.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <cstdio>

namespace {

template <class T>
QWidget* make() {
    return new T;
}

// How every window is made on first use, one line per window of the window
// table (ui/WindowTable.h); the main window is made by CreateForms.
struct WindowMakerEntry {
    WindowId window;
    WindowMaker make;
};
constexpr WindowMakerEntry kWindows[] = {
    {WindowId::Main, nullptr},
    {WindowId::Type, make<TForm2>},
    {WindowId::LabelGoto, make<TForm3>},
    {WindowId::TypeSpecial, make<TForm4>},
    {WindowId::MoveMouse, make<TForm5>},
    {WindowId::Click, make<TForm6>},
    {WindowId::Pause, make<TForm7>},
    {WindowId::Variable, make<TForm8>},
    {WindowId::QuestionMessage, make<TForm9>},
    {WindowId::RunQuestion, make<TForm10>},
    {WindowId::Examine, make<TForm11>},
    {WindowId::Calcul, make<TForm12>},
    {WindowId::Fonction, make<TForm13>},
    {WindowId::Commentaire, make<TForm14>},
    {WindowId::LireEcrire, make<TForm15>},
    {WindowId::Spy, make<TForm16>},
    {WindowId::WindowList, make<TForm17>},
    {WindowId::Manipulation, make<TForm18>},
    {WindowId::Options, make<TForm19>},
    {WindowId::SystemVariables, make<TForm20>},
    {WindowId::Information, make<TForm21>},
    {WindowId::TrouveImage, make<TForm22>},
    {WindowId::About, make<TForm23>},
    {WindowId::CalculEvolue, make<TForm24>},
    {WindowId::ScriptEval, make<TForm25>},
    {WindowId::Execute, make<TForm26>},
    {WindowId::ToolBox, make<TForm27>},
    {WindowId::Recorder, make<TForm28>},
    {WindowId::Progress, make<TForm29>},
    {WindowId::Champs, make<TForm30>},
    {WindowId::Password, make<TForm32>},
    {WindowId::ExportFiles, make<TForm33>},
    {WindowId::InternalError, make<TForm34>},
    {WindowId::CheckErrors, make<TForm35>},
    {WindowId::Procedure, make<TForm36>},
    {WindowId::OtherLanguage, make<TForm37>},
};
static_assert(CoversEveryWindow(kWindows), "kWindows: one maker per window, in the order of the window table");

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
    for (const auto& [window, make] : kWindows)
        if (make) RegisterWindow(window, make);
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
    BuildCommandTreeView(*main);
    BuildOtherLangMenus(*main);
    InstallSpyMenus();
    InstallExportMenu();
    QObject::connect(&settingsNotifier(), &TSettingsNotifier::loaded, main, ApplyGeneralColors);
    main->FormCreate();
    LoadSettings();  // from the settings file the main window names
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
// a question, the pick list, a password) ends the run and the program.
class EndOnEscape : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            Unattended()) {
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
    WriteRecoveryCopy();
    TRunner* runner = Form1.made() ? Form1->Runner() : nullptr;
    if (!runner || (runner->State().ExecState == 0 && !runner->State().MacroRunning)) return;
    runner->State().RunEndedInError = true;
    runner->EndReport();
    runner->Stop1Click();
}

}  // namespace

std::optional<int> StartProgram(TForm1* main) {
    qApp->installEventFilter(new EndOnEscape(main));
    if (!main->InitForm1()) return EndRequested() ? 1 : 2;
    if (main->CommandLineFile.isEmpty() || StartMode().editOnOpen) {
        main->show();
        main->Runner()->HotKeys().TellRefusedHotKeys();
        StartRecoveryCopies(*main);
        OfferRecoveryCopies();
        AutoUpdateCheck();
        return std::nullopt;
    }
    // A macro without the editor: the window stays hidden, the list too (no history).
    main->ListView1->hide();
    TRunState& run = main->Runner()->State();
    run.AutoRun = true;
    if (StartMode().exportOnOpen) {
        QAction* exporter = main->findChild<QAction*>(QStringLiteral("Exporterversexecutable1"));
        if (!exporter) {
            std::fputs("Orvanel : l'export vers un exécutable n'est pas disponible.\n", stderr);
            return 1;
        }
        exporter->trigger();
        return EndRequested() ? 1 : 0;
    }
    // The run closes the main window when it ends; without a run engine the program ends here.
    if (main->Execute1) main->Execute1->trigger();
    else main->close();
    if (main->Closed || EndRequested()) return run.RunEndedInError || EndRequested() ? 1 : 0;
    return std::nullopt;
}

int RunProgram(int argc, char** argv) {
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
    if (EndRequested()) WriteRecoveryCopy();
    else RemoveRecoveryCopy();
    DestroyForms();
    return EndRequested() ? 1 : status.value_or(1);
}
