/*
 * A message recorder that owns the message hook, file helpers and the main-window fixtures. SetUp
 * builds a fresh window over a private home folder and the fake desktop, in the order start-up
 * uses. TearDown destroys the forms and puts back the services, message texts, settings, process
 * priority and row-editing state, so each test starts alike.
 */
#include "tests/support/TestSupport.h"

#include "tests/support/TestServices.h"

#include "apps/orvanel/Program.h"
#include "core/KeyBoard.h"
#include "core/MessageTexts.h"
#include "core/ProcessPriority.h"
#include "core/RunControl.h"
#include "core/RunReport.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Variables.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "tools/ModuleSup.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

MessageRecorder::MessageRecorder() {
    // The hook captures this, so it must not outlive the recorder; the destructor clears it.
    testServices().onMessage = [this](const MessageRequest& r) {
        shown << r;
        // mrNone means the test chose no answer, so the box's own default answer is returned.
        return answer != mrNone ? answer : DefaultAnswer(r);
    };
}

MessageRecorder::~MessageRecorder() { testServices().onMessage = nullptr; }

QStringList MessageRecorder::texts() const {
    QStringList out;
    for (const MessageRequest& m : shown) out << m.text;
    return out;
}

TRunState& RunState() { return Services().Run().State(); }

TVariables& Variables() { return Services().Run().Vars(); }

void WhenInputBoxShows(const std::function<void(QWidget&)>& act) {
    // A zero-delay timer defers the search until the event loop turns, so the code that opens the
    // input box must be started right after this call.
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"Saisie" && w->isVisible()) return act(*w);
        // If no visible "Saisie" window exists when the timer fires, the test fails instead of
        // waiting.
        ADD_FAILURE() << "no input box";
    });
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    // Making the parent folder first lets a path into folders that do not exist yet be written.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // ASSERT_TRUE in a void helper returns only from the helper; the test goes on, marked failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

void WriteSparseFile(const QString& path, qint64 size) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // resize grows the empty file to the size without writing any data; both steps must succeed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(size)) << path.toStdString();
}

QByteArray ReadBytes(const QString& path, const QByteArray& absent) {
    QFile f(path);
    // A file that cannot be opened, whether missing or unreadable, gives `absent`.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : absent;
}

void MainWindowTest::SetUp() {
    ASSERT_TRUE(home.isValid());
    // The private home is set before the desktop and the forms are made.
    qputenv("ORVANEL_HOME", home.path().toLocal8Bit());
    platform::setDesktop(std::make_unique<platform::FakePlatform>());
    UpdateKeyNames();  // the keys named from this desktop's layout: a test that chose another leaves the next in French
    form = CreateForms(testServices());
    UseQtTranslation(QStringLiteral("Français"));  // as start-up does: a test that chose another leaves the next in French
    form->ArrangeMainMenu();  // as start-up does, once the menu items of the dialogs are in
    Services().BuildSystemVariables();  // as start-up does
    form->Nouveau1Click();
}

void MainWindowTest::TearDown() {
    DestroyForms();
    testServices().reset();
    ResetMessageTexts();  // a test that chose another language leaves the next in French
    settings() = defaultSettings();
    // Resets the process priority a test may have changed.
    SetProcessPriority(3);
    form = nullptr;
    // Clears the row-editing state a dialog opened for modifying may leave behind.
    RowEditing().modifying = false;
    RowEditing().previousParams.clear();
    qunsetenv("ORVANEL_HOME");
}

TRunner& MainWindowTest::runner() const { return *form->Runner(); }

void MainWindowTest::setRows(const QVector<QPair<QString, QString>>& rows) {
    // Cleared first, so the list holds exactly the given rows, each added through Add_commande.
    form->ListView1->clear();
    for (const auto& [k, p] : rows) form->Add_commande(form->ListView1, {k, p});
}

QStringList MainWindowTest::rowTexts() const {
    QStringList out;
    for (const MacroCommand& c : form->ListView1->items().rows()) out << c.keyword + u'|' + c.params;
    return out;
}

void DialogsTest::SetUp() {
    MainWindowTest::SetUp();
    form->show();
}

void DialogsTest::edit(int row) {
    // Only that row is selected before the double-click handler runs, so the dialog opens for it
    // alone.
    TForm1::Select_unique(form->ListView1, row);
    form->ListView1DblClick();
}

QTextDocument& MainWindowTest::reportDocument() { return Services().Run().Report().Document(); }
