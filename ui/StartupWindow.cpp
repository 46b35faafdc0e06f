// The main window's life: a new macro, showing, resizing, dropped files,
// help, the tray icon of a run without the editor, and closing.
#include "ui/StartupWindow.h"

#include "core/RunControl.h"
#include "core/Startup.h"

#include "core/Dialogs.h"
#include "core/FileSave.h"
#include "core/MacroDocument.h"
#include "core/MacroFile.h"
#include "core/MessageTexts.h"
#include "core/RunState.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "look/XPMenu.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "ui/Description.h"
#include "ui/FileDialog.h"
#include "ui/Form.h"
#include "ui/History.h"
#include "ui/Unit1.h"
#include "ui/WatchList.h"
#include "ui/WindowId.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeData>
#include <QProcess>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTextEdit>
#include <QUrl>

namespace {

// Windows whose position is kept and which take the XP look: every window,
// the internal-error window and the recorder (at the bottom right of the
// screen, in the base look) excepted.
bool positioned(int n) {
    return IsWindowNumber(n) && n != int(WindowId::InternalError) && n != int(WindowId::Recorder);
}

QList<QPair<int, QWidget*>> positionedWindows() {
    QList<QPair<int, QWidget*>> out;
    for (WindowId window : kWindowIds)
        if (QWidget* w = MadeWindow(window); w && positioned(int(window))) out.append({int(window), w});
    return out;
}

void readPosition(const platform::IniFile& ini, int n, QWidget& w) {
    const QString section = QStringLiteral("Form%1").arg(n);
    const QRect at = w.geometry();
    auto read = [&](const QString& key, int present) { return ini.ReadInteger(section, key, present); };
    const QString left = QStringLiteral("Left"), top = QStringLiteral("Top");
    std::optional<QPoint> place;  // none kept: the window has no place yet
    if (ini.ValueExists(section, left) || ini.ValueExists(section, top))
        place = QPoint(read(left, at.x()), read(top, at.y()));
    PlaceAt(w, QSize(read(QStringLiteral("Width"), at.width()), read(QStringLiteral("Height"), at.height())), place);
    if (TXPMenu* look = ActiveXPMenu()) look->StyleComponent(&w);
}

// A text cut to its first and last characters around "...".
QString shortened(const QString& text, int max, int head, int tail) {
    return text.size() <= max ? text : text.left(head) + QStringLiteral("...") + text.right(tail);
}
}  // namespace

// A new, empty macro.
void TForm1::Nouveau1Click() {
    if (Services().Run().State().ExecState != 0) Stop1Click();
    if (!SaveBeforeExit()) return;
    RowEditing().historyEnabled = false;
    Macro->Includes.clear();  // the rows it followed are gone
    ListView1->clear();
    if (ListView3) ListView3->clear();
    ResetHistory(UndoStep::NewMacro);
    RowEditing().historyEnabled = true;

    if (RichEdit1) RichEdit1->clear();
    Macro->setPath({});
    QApplication::setApplicationName(NewMacroCaption());
    setWindowTitle(GetStateCaption());
    if (SaveDialog1) SaveDialog1->FileName.clear();
    Macro->setPassword({});

    ControlAll(ListView1);
    UpdateLinePanel();
    statusBar()->repaint();

    LoadSettings();
    Macro->IgnoredMessages.clear();
    Services().ClearImageRefs();
}

void TForm1::Quitter1Click() { close(); }

void TForm1::FormShow() { PageControl1->setCurrentWidget(TabSheet1); }

void TForm1::FormActivate() { statusBar()->repaint(); }

void TForm1::FormDeactivate() {}

void TForm1::FormResize() {
    int others = 0;
    for (int i = 1; i < 4; ++i) others += StatusPanel[i]->width();
    StatusPanel[0]->setFixedWidth(qMax(10, width() - others - 40));
    if (!ListView3) return;
    const int valueWidth = ListView3->viewport()->width() - ListView3->columnWidth(0) - 4;
    if (ListView3->columnCount() > 1) ListView3->setColumnWidth(1, qMax(10, valueWidth));
}

bool TForm1::FormCloseQuery() { return SaveBeforeExit(); }

void TForm1::FormClose() {
    RowEditing().historyEnabled = false;
    if (WasShown) WriteWindowPositions();  // a run without the editor leaves them alone
    if (auto* detail = findChild<QAction*>(QStringLiteral("Dtailcommandes1"))) {
        platform::IniFile ini(GetConfigFileName());
        ini.WriteString(QStringLiteral("Detail"), QStringLiteral("afficher"), BoolToText(detail->isChecked()));
        SaveIniFile(ini);
    }
    setAcceptDrops(false);
}

void TForm1::FormDestroy() {
    QFile::remove(platform::programFile(QStringLiteral("temp.sqc")));
    RemoveTrayIcon();
    Services().Run().State().MacroRunning = false;
    Descriptions.Lines.clear();
    Services().UnloadPlugins();
}

// Positions are those of each window's inside, in the settings file in use.
void TForm1::ReadWindowPositions() {
    const platform::IniFile ini(GetConfigFileName());
    for (const auto& [n, w] : positionedWindows()) readPosition(ini, n, *w);
}

void TForm1::ReadWindowPosition(QWidget& window) {
    const auto* form = qobject_cast<const TForm*>(&window);
    if (form && positioned(form->number())) readPosition(platform::IniFile(GetConfigFileName()), form->number(), window);
}

void TForm1::WriteWindowPositions() {
    platform::IniFile ini(GetConfigFileName());
    for (const auto& [n, w] : positionedWindows()) {
        if (w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) continue;
        const QString section = QStringLiteral("Form%1").arg(n);
        const QRect at = w->geometry();
        if (HasPlace(*w)) {  // one without has only its size
            ini.WriteInteger(section, QStringLiteral("Top"), at.y());
            ini.WriteInteger(section, QStringLiteral("Left"), at.x());
        }
        ini.WriteInteger(section, QStringLiteral("Width"), at.width());
        ini.WriteInteger(section, QStringLiteral("Height"), at.height());
    }
    SaveIniFile(ini);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    WasShown = true;
    FormShow();
}

// The save question comes first, a run going on held under it; cancelled,
// the run goes on. Otherwise the run stops as Stop does (its loop, on the
// way out, writes the report) and the window closes as it does when idle.
void TForm1::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    if (!Services().Run().State().Idle()) Stop1Click();
    FormClose();
    event->accept();
    Closed = true;
    emit MainWindowClosed();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    if (isActiveWindow()) FormActivate();
    else FormDeactivate();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().first().isLocalFile()) event->acceptProposedAction();
}

// Only the first dropped file is opened.
void TForm1::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    OpenFileMacro(urls.first().toLocalFile(), ListView1,
                  QStringLiteral("Chargement des commandes en cours, veuillez patienter SVP."), -1);
}

// The help context of the focused control, or of the nearest parent that has one.
void TForm1::HelpRequested() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        const int context = w->property("HelpContext").toInt();
        if (context > 0) {
            OpenHelp(context);
            return;
        }
    }
}

void TForm1::AddTrayIcon() {
    if (TrayIcon || !QSystemTrayIcon::isSystemTrayAvailable()) return;
    const QString name = Macro->alias().isEmpty() ? GetLongFileName(CommandLineFile) : Macro->alias();
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_MediaPlay);
    TrayIcon = new QSystemTrayIcon(icon, this);
    TrayIcon->setToolTip(TrayTooltip(name));
    TrayIcon->setContextMenu(PopupMenu3);
    connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Context) activateWindow();
    });
    TrayIcon->show();
    TrayIcon->showMessage(QStringLiteral("Orvanel"), TrayBalloonText(name), QSystemTrayIcon::Information, 5000);
}

void TForm1::RemoveTrayIcon() {
    delete TrayIcon;
    TrayIcon = nullptr;
}

QString TrayTooltip(const QString& macroName) {
    return shortened(QStringLiteral("Exécution de ") + macroName, 127, 16, 107);
}

QString TrayBalloonText(const QString& macroName) {
    return shortened(QStringLiteral("Exécution de :\n") + WrapText(macroName, 38), 255, 16, 207);
}

QString WrapText(const QString& line, int maxCol) {
    QString out;
    QString current;
    int lastBreak = -1;
    for (const QChar c : line) {
        current += c;
        if (c == u' ' || c == u'-' || c == u'\t') lastBreak = int(current.size()) - 1;
        if (current.size() > maxCol && lastBreak >= 0) {
            out += current.left(lastBreak + 1) + u'\n';
            current = current.mid(lastBreak + 1);
            lastBreak = -1;
        }
    }
    return out + current;
}
