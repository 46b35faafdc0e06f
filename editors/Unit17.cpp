/*
 * Lists desktop windows as rows of handle, class and text, in one of two modes told apart by
 * whether Button1 is enabled. In browse mode "Actualiser" walks each top-level window and its
 * descendants, keeps those whose class begins with the filter, then drops those an "Objet" row of
 * the edited macro already names; "Ajouter" passes the selected window to the spy wizard. In
 * choice mode ShowChoice fills the rows from the run's list and resets ChoiceDone and Chosen.
 * "Sélectionner" sets both; "Annuler", Esc or the close box set ChoiceDone with Chosen left at 0
 * and stop the run. Each row keeps its handle in its user data, and the details pane reads the
 * selected window live.
 */
#include "editors/Unit17.h"

#include "core/MacroDocument.h"
#include "core/RunControl.h"
#include "core/Services.h"
#include "editors/Unit16.h"
#include "engine/mdlfnct.h"
#include "look/UBackGround.h"
#include "platform/Platform.h"
#include "ui/EditorHost.h"
#include "ui/HelpContext.h"
#include "ui/History.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Names the widget and hands back the same pointer, so each member is created and named in one
// expression.
template <class W>
W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// Handles are shown and compared as decimal text; Button3Click matches this text against the
// fields of "Objet" rows, so both sides must use the same form.
QString handleText(quint64 w) { return QString::number(w); }

// The run may ask for a window with no editor made: the list then stands alone.
const QWidget* mainWindow() { return EditorHost() ? EditorHost()->Window() : nullptr; }

}  // namespace

// Starts in browse mode: Button1 begins disabled, which is what choosing() reads, and "Supp" is
// hidden but still runs on every refresh.
TForm17::TForm17(QWidget* parent) : TForm(17, u"Liste Objet"_s, parent) {
    Image1 = named(new QLabel(this), u"Image1"_s);
    Image1->setFixedHeight(12);
    Image1->setScaledContents(true);
    Label1 = named(new QLabel(u"Classe recherchée"_s, this), u"Label1"_s);
    Label1->setWordWrap(true);
    Edit1 = named(new QLineEdit(this), u"Edit1"_s);
    SpeedButton1 = named(new QToolButton(this), u"SpeedButton1"_s);
    SpeedButton1->setText(u"Actualiser"_s);
    SpeedButton1->setToolTip(u"Rechercher "_s);
    ListView1 = named(new QTreeWidget(this), u"ListView1"_s);
    ListView1->setHeaderLabels({u"Handle"_s, u"Classe"_s, u"Texte"_s});
    ListView1->setColumnWidth(1, 120);
    ListView1->header()->setStretchLastSection(true);
    ListView1->header()->setSectionsClickable(true);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Label2 = named(new QLabel(u"Informations détaillées"_s, this), u"Label2"_s);
    Memo1 = named(new QPlainTextEdit(this), u"Memo1"_s);
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(130);
    Button1 = named(new QPushButton(u"Sélectionner"_s, this), u"Button1"_s);
    Button1->setEnabled(false);
    Button2 = named(new QPushButton(u"Annuler"_s, this), u"Button2"_s);
    Button3 = named(new QPushButton(u"Supp"_s, this), u"Button3"_s);
    Button3->hide();
    Button4 = named(new QPushButton(u"Ajouter"_s, this), u"Button4"_s);
    StatusBar1 = named(new QStatusBar(this), u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Image1, 0, 0, 1, 3);
    grid->addWidget(Label1, 1, 0, 1, 3);
    grid->addWidget(Edit1, 2, 0, 1, 2);
    grid->addWidget(SpeedButton1, 2, 2);
    grid->addWidget(ListView1, 3, 0, 1, 3);
    grid->addWidget(Label2, 4, 0, 1, 3);
    grid->addWidget(Memo1, 5, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button4);
    buttons->addStretch(1);
    buttons->addWidget(Button3);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 6, 0, 1, 3);
    grid->addWidget(StatusBar1, 7, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(3, 1);
    resize(460, 440);
    Image1->resize(width(), Image1->height());
    UBackGround::DrawBanner(Image1);

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm17::SpeedButton1Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm17::SpeedButton1Click);
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &TForm17::ListView1Click);
    connect(ListView1, &QTreeWidget::itemActivated, this, &TForm17::ListView1Click);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &TForm17::ListView1ColumnClick);
    connect(Button1, &QPushButton::clicked, this, &TForm17::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm17::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm17::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm17::Button4Click);
    InstallFormHelp(this);
}

// The mode lives in Button1's state: ShowChoice enables it and closeEvent disables it, so no
// separate flag has to be kept in step.
bool TForm17::choosing() const { return Button1->isEnabled(); }

// The edit mode is saved only when the list opens, not when it is reopened while visible, so
// closeEvent gives back the value from before the first opening.
void TForm17::RechercherObjet1Click() {
    if (!isVisible()) editModeFound_ = RowEditing().modifying;
    StatusBar1->clearMessage();
    ClassFilter.clear();
    Edit1->show();
    SpeedButton1->show();
    Label1->setText(u"Classe recherchée"_s);
    Memo1->clear();
    if (!isVisible()) PlaceNear(*this, mainWindow());
    show();
    raise();
    activateWindow();
}

void TForm17::ShowChoice(const QVector<quint64>& windows) {
    if (!isVisible()) editModeFound_ = RowEditing().modifying;
    ListView1->clear();
    Memo1->clear();
    for (quint64 w : windows) addRow(w);
    // The run waits on ChoiceDone; clearing it and Chosen here keeps an earlier choice from being
    // read as this one.
    ChoiceDone = false;
    Chosen = 0;
    if (!isVisible()) PlaceNear(*this, mainWindow());
    show();
    Button1->setEnabled(true);
    Edit1->hide();
    SpeedButton1->hide();
    Label1->setText(u"Sélectionnez un Objet parmis la liste ci-dessous, puis cliquez sur le bouton sélectionner."_s);
    StatusBar1->clearMessage();
    raise();
    activateWindow();
    ListView1->setFocus();
}

void TForm17::addRow(quint64 w) {
    platform::Platform& d = platform::desktop();
    auto* row = new QTreeWidgetItem(ListView1, {handleText(w), mdlfnct::GetWindowClass(d, w), mdlfnct::GetWindowCaption(d, w)});
    // The handle is also kept as a number in the row's user data, so selectedWindow reads it
    // directly instead of parsing column 0.
    row->setData(0, Qt::UserRole, w);
}

// With several rows selected only the first selected item counts; no selection gives 0, which each
// caller takes as nothing to do.
quint64 TForm17::selectedWindow() const {
    const QList<QTreeWidgetItem*> rows = ListView1->selectedItems();
    return rows.isEmpty() ? 0 : rows.first()->data(0, Qt::UserRole).toULongLong();
}

// Every window, then each of its descendants, whose class begins with the
// filter (any letter case; an empty filter lets every one pass, also those
// without a class), the program's own windows left out.
void TForm17::SpeedButton1Click() {
    // Events are processed after the wait cursor is set so it shows before the walk over every
    // window blocks the event loop.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    platform::Platform& d = platform::desktop();
    const qint64 ownProcess = QCoreApplication::applicationPid();
    ClassFilter = Edit1->text();
    // Repainting is off during the fill and the removal so the list is drawn once, at the end.
    ListView1->setUpdatesEnabled(false);
    ListView1->clear();
    Memo1->clear();
    for (quint64 top : d.EnumWindows()) {
        for (quint64 w : QVector<quint64>{top} + d.EnumChildWindows(top)) {
            // Windows whose thread belongs to this process are left out, so the program's own
            // dialogs do not appear.
            if (d.GetWindowThreadProcessId(w) == ownProcess) continue;
            if (ClassFilter.isEmpty() || mdlfnct::GetWindowClass(d, w).startsWith(ClassFilter, Qt::CaseInsensitive))
                addRow(w);
        }
    }
    // Rows already named by an "Objet" row are removed before counting, so the status count covers
    // only the rows left.
    Button3Click();
    ListView1->setUpdatesEnabled(true);
    if (!choosing()) StatusBar1->showMessage(u"Nombre d'objet listé : %1"_s.arg(ListView1->topLevelItemCount()));
    QApplication::restoreOverrideCursor();
    QCoreApplication::processEvents();
}

// A handle in any field counts: a window the spy left out of its rows (the
// ancestors of an object whose "Parent" is unticked) still stands in field 2.
void TForm17::Button3Click() {
    // Every non-empty field of every "Objet" row is collected. Example: when a row's fields
    // include the text 1234, the list row whose handle reads 1234 is removed.
    QStringList named;
    const TMacroDocument* list = EditedMacro();
    for (int r = 0; r < list->count(); ++r)
        if (list->keyword(r) == u"Objet"_s) named << list->params(r).split(ParamSeparator(), Qt::SkipEmptyParts);
    // Walks from the last row down so taking a row out does not shift the indices still to visit;
    // the taken item is deleted because the tree no longer owns it.
    for (int i = ListView1->topLevelItemCount(); i-- > 0;)
        if (named.contains(ListView1->topLevelItem(i)->text(0))) delete ListView1->takeTopLevelItem(i);
}

// Read live from the window: one that has gone shows empty texts and a zero size.
void TForm17::ListView1Click() {
    const quint64 w = selectedWindow();
    if (!w) return;
    platform::Platform& d = platform::desktop();
    QRect rect;
    // A failed GetWindowRect leaves an empty rectangle, so both sizes show 0.
    if (!d.GetWindowRect(w, rect)) rect = QRect();
    // A window with no parent shows an empty parent class.
    const quint64 parent = d.GetParent(w);
    // "Longueur" carries the width and "Largeur" the height.
    Memo1->setPlainText(QStringList{u"Module : "_s + mdlfnct::GetWindowExeName(d, w),
                                    u"Handle : "_s + handleText(w),
                                    u"Classe : "_s + mdlfnct::GetWindowClass(d, w),
                                    u"Classe parent : "_s + (parent ? mdlfnct::GetWindowClass(d, parent) : QString()),
                                    u"Longueur : "_s + QString::number(rect.width()),
                                    u"Largeur : "_s + QString::number(rect.height()),
                                    u"Texte : "_s + mdlfnct::GetWindowCaption(d, w)}
                            .join(u'\n'));
}

// The first click on a column sorts it ascending, the next one descending...
void TForm17::ListView1ColumnClick(int column) {
    SortColumn = column;
    // The items are taken out, sorted and put back; the stable sort keeps their current order
    // among equal texts.
    QList<QTreeWidgetItem*> rows;
    while (ListView1->topLevelItemCount()) rows << ListView1->takeTopLevelItem(0);
    std::stable_sort(rows.begin(), rows.end(), [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        const int order = QString::localeAwareCompare(a->text(SortColumn), b->text(SortColumn));
        return SortDescending ? order > 0 : order < 0;
    });
    ListView1->addTopLevelItems(rows);
    // The direction flag is shared by all columns and flips on every click: after column 1 is
    // sorted ascending, a click on column 2 sorts it descending.
    SortDescending = !SortDescending;
}

// The run's "Objet" command writes the window chosen into its row.
void TForm17::Button1Click() {
    // With nothing selected, "Sélectionner" takes the first row.
    if (ListView1->selectedItems().isEmpty() && ListView1->topLevelItemCount() > 0)
        ListView1->topLevelItem(0)->setSelected(true);
    const quint64 w = selectedWindow();
    if (!w) return;  // an empty list: the run keeps waiting
    // Chosen and ChoiceDone are both set before close(), so closeEvent sees the choice made and
    // does not stop the run.
    Chosen = w;
    ChoiceDone = true;
    close();
}

void TForm17::Button2Click() {
    // A cancel in choice mode ends the wait with Chosen still 0 and stops the run; ChoiceDone is
    // set first so closeEvent does not stop it a second time.
    if (choosing() && !ChoiceDone) {
        ChoiceDone = true;
        stopRun();
    }
    ClassFilter.clear();
    ListView1->clear();
    Memo1->clear();
    close();
}

void TForm17::Button4Click() {
    const quint64 w = selectedWindow();
    if (!w) return;
    // The wizard is opened for adding before the chain is loaded, so the selected window and its
    // ancestors fill the wizard just shown.
    Form16->ShowForAdd();
    Form16->LoadWindowChain(w);
}

void TForm17::stopRun() {
    ClassFilter.clear();
    Services().Run().Stop1Click();
}

// Choice mode closed without a choice (close box, Esc) stops the run.
void TForm17::closeEvent(QCloseEvent* e) {
    // The same rule as "Annuler": a pending choice is ended and the run stopped.
    if (choosing() && !ChoiceDone) {
        ChoiceDone = true;
        stopRun();
    }
    // Gives back the edit mode saved at opening; disabling Button1 returns the list to browse mode
    // for its next opening.
    RowEditing().modifying = editModeFound_;
    ListView1->setToolTip(QString());
    Edit1->clear();
    ListView1->clear();
    Button1->setEnabled(false);
    e->accept();
}

void TForm17::keyPressEvent(QKeyEvent* e) {
    // Esc goes through close() so closeEvent's handling of a pending choice runs as well.
    if (e->key() == Qt::Key_Escape) return void(close());
    TForm::keyPressEvent(e);
}
