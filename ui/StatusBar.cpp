// The status bar of the main window: the macro file, its protection, the
// language and the line position; a double-click on the last two acts.
#include "core/Dialogs.h"
#include "core/MacroFile.h"
#include "core/MessageTexts.h"
#include "core/RunControl.h"
#include "core/RunState.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "ui/OptionsWindow.h"
#include "ui/Unit1.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QCoreApplication>
#include <QStatusBar>

namespace {

const QString kLinePanelHint = QStringLiteral("Double-cliquez ici pour changer la commande sélectionnée.");

// "Ligne 3/12": the selected row counted from 1 (0 without one), and the rows.
QString linePanelText(int row, int rows) {
    return FormatMessageText(MainWindowText(QStringLiteral("Lng_Line")), {row < 0 ? 0 : row + 1, rows});
}

// A small padlock, drawn for the protection panel.
QPixmap padlock() {
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.6));
    p.drawArc(QRectF(3.5, 1, 7, 8), 0, 180 * 16);
    p.drawLine(QPointF(3.5, 5), QPointF(3.5, 7));
    p.drawLine(QPointF(10.5, 5), QPointF(10.5, 7));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0x9B, 0x2C));
    p.drawRoundedRect(QRectF(2, 6.5, 10, 7), 1.5, 1.5);
    return pm;
}

// Double-clicks anywhere on the status bar, its panels included.
class StatusBarClicks : public QObject {
public:
    explicit StatusBarClicks(TForm1& form) : QObject(&form), form_(form) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonDblClick) return false;
        const auto* w = qobject_cast<QWidget*>(o);
        const QPoint at = w->mapTo(form_.statusBar(), static_cast<QMouseEvent*>(e)->position().toPoint());
        form_.StatusBar1DblClick(at.x());
        return true;
    }

private:
    TForm1& form_;
};

}  // namespace

void TForm1::buildStatusBar() {
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    auto* clicks = new StatusBarClicks(*this);
    statusBar()->installEventFilter(clicks);
    for (int i = 0; i < 4; ++i) {
        StatusPanel[i] = new QLabel(this);
        StatusPanel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanel[i]->installEventFilter(clicks);
        statusBar()->addWidget(StatusPanel[i], i == 0 ? 1 : 0);
    }
    // The first two panels follow the document's file and its protection.
    connect(Macro, &TMacroDocument::pathChanged, this, &TForm1::UpdateStatusPanels);
    connect(Macro, &TMacroDocument::passwordChanged, this, &TForm1::UpdateStatusPanels);
    StatusPanel[3]->setText(linePanelText(-1, 0));
    StatusPanel[3]->setToolTip(kLinePanelHint);
    // The language badge: 22 x 14, navy, its white text from (2, 1) in the
    // system's small type (its colours are no text colour of the settings).
    QLabel* badge = StatusPanel[2];
    badge->setStyleSheet(QStringLiteral("QLabel { background: #000080; color: white; }"));
    badge->setFixedSize(22, 14);
    badge->setContentsMargins(2, 1, 0, 0);
    badge->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = badge->font();
    small.setPixelSize(11);
    badge->setFont(small);
    connect(&settingsNotifier(), &TSettingsNotifier::loaded, this, &TForm1::UpdateStatusPanels);
    UpdateStatusPanels();
}

void TForm1::UpdateLinePanel() {
    if (StartMode().commandLineRun) return;
    const int row = ListView1->selectedIndex();
    StatusPanel[3]->setText(linePanelText(row, ListView1->count()));
}

void TForm1::UpdateStatusPanels() {
    StatusPanel[0]->setText(ShownMacroPath(*Macro));
    const bool locked = !Macro->password().isEmpty();
    StatusPanel[1]->setPixmap(locked ? padlock() : QPixmap());
    StatusPanel[1]->setToolTip(MainWindowText(locked ? QStringLiteral("Lng_Protected") : QStringLiteral("Lng_NotProtected")));
    const QString& language = settings().Language;
    StatusPanel[2]->setText(language == u"Français" ? QStringLiteral("FR") : language == u"English" ? QStringLiteral("EN")
                                                                                                    : QStringLiteral("??"));
    StatusPanel[2]->setToolTip(QStringLiteral("Language ") + language);
}

// Walked from the right: a panel squeezed by a long file name lies under the next one.
int TForm1::StatusPanelAt(int x) const {
    if (x > StatusPanel[3]->geometry().right()) return -1;
    for (int i = 3; i > 0; --i)
        if (x >= StatusPanel[i]->geometry().left()) return i;
    return 0;
}

void TForm1::StatusBar1DblClick(int x) {
    if (Services().Run().State().ExecState != 0) return;
    const int panel = StatusPanelAt(x);
    if (panel == 3) return GoToLine();
    if (panel != 2) return;
    TOptionsWindow* options = ShowOptionsPage(OptionsPage::Miscellaneous);
    QWidget* languages = options ? options->ShowLanguageList() : nullptr;
    if (!languages) return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);  // laid out where it shows
    ShowBalloonTip(languages, 2, MainWindowText(QStringLiteral("Lng_ChooseLanguage")), QStringLiteral("Information"));
}

void TForm1::GoToLine() {
    QString entry;
    if (!Saisie(MainWindowText(QStringLiteral("Lng_GoToLine")), MainWindowText(QStringLiteral("Lng_LineNumber")), entry,
                false, QString()))
        return;
    entry = entry.trimmed();
    if (entry.isEmpty()) return;
    bool number = false;
    const int n = entry.toInt(&number);
    if (!number) return ShowMessage(MainWindowText(QStringLiteral("Lng_LineInvalid")));
    if (n < 1 || n > ListView1->count()) return ShowMessage(MainWindowText(QStringLiteral("Lng_LineOutOfRange")));
    Select_unique(ListView1, n - 1);
    ListView1->setFocus();
}
