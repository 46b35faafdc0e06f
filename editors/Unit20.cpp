/*
 * Lists the system variables of the editor's runner with name, type, read/write flag and value.
 * ShowList stores a callback, rebuilds the table through refill and shows the window. A click puts
 * the variable's description in the memo, a double click hands its name to the callback and closes
 * the window, F5 refills and Escape closes. Clicking a header sorts the rows by that column,
 * alternating between ascending and descending.
 */
#include "editors/Unit20.h"

#include "editors/ItemChoice.h"
#include "engine/Runner.h"
#include "ui/EditorHost.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The system variables of the editor's runner.
TSystemVariables& systemVariables() { return EditorHost()->Runner().SystemVariables(); }
}  // namespace

// A single click drives the description and a double click chooses and closes. Build runs here and
// again in each refill, so every showing lists values read at that moment.
TForm20::TForm20(QWidget* parent) : TForm(20, QStringLiteral("Liste système"), parent) {
    auto* layout = new QVBoxLayout(this);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* top = new QVBoxLayout(Panel1);
    Label1 = new QLabel(QStringLiteral("Variables système"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    top->addWidget(Label1);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({QStringLiteral("Nom"), QStringLiteral("Type"), QStringLiteral("R/W"),
                                QStringLiteral("Valeur")});
    ListView1->setColumnWidth(0, 110);
    ListView1->setColumnWidth(1, 60);
    ListView1->setColumnWidth(2, 40);
    ListView1->header()->setSectionsClickable(true);
    ListView1->installEventFilter(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(80);
    layout->addWidget(Panel1);
    layout->addWidget(ListView1, 1);
    layout->addWidget(Memo1);
    resize(460, 420);
    OnItemChosen(ListView1, [this] { ListView1Click(); });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ListView1DblClick(); });
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &TForm20::ListView1ColumnClick);
    systemVariables().Build();
}

// Clears the list, then refills it from a freshly built table. Memo1 shows three lines of usage
// hints until a row is clicked. R/W shows 1 for writable and 0 for read-only, and Type shows Alpha
// or Num.
void TForm20::refill() {
    ListView1->clear();
    Memo1->clear();
    Memo1->appendPlainText(QStringLiteral("Faites un simple clic pour avoir une description de la variable séléctionnée."));
    Memo1->appendPlainText(QStringLiteral("Faites un double clic pour placer la variable système dans la nouvelle variable."));
    Memo1->appendPlainText(QStringLiteral("Appuyez sur F5 pour actualiser les valeurs."));
    TSystemVariables& variables = systemVariables();
    variables.Build();
    for (const TSysVar& v : variables.Table()) {
        // The clipboard is read now, see the table's build.
        const QString value = v.Name == u"[CLIPBOARD]" ? variables.Read(v.Name) : v.Value;
        new QTreeWidgetItem(ListView1, {v.Name, v.IsAlpha ? QStringLiteral("Alpha") : QStringLiteral("Num"),
                                        v.Writable ? QStringLiteral("1") : QStringLiteral("0"), value});
    }
}

// The new callback replaces any earlier one; with an empty one, a double click only closes the
// window.
void TForm20::ShowList(std::function<void(const QString&)> chosen) {
    chosen_ = std::move(chosen);
    refill();
    show();
    raise();
}

// The row's Nom column is looked up by name in the table; a name that Index does not find (a
// negative result) leaves the memo as it is.
void TForm20::ListView1Click() {
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item) return;
    const TSystemVariables& variables = systemVariables();
    const int i = variables.Index(item->text(0));
    if (i < 0) return;
    Memo1->clear();
    Memo1->appendPlainText(variables.Table()[i].Description);
}

// The window closes only when the row's name is found in the table; with no current row or an
// unknown name nothing happens, and with no callback the list just closes.
void TForm20::ListView1DblClick() {
    QTreeWidgetItem* item = ListView1->currentItem();
    const TSystemVariables& variables = systemVariables();
    const int i = item ? variables.Index(item->text(0)) : -1;
    if (i < 0) return;
    if (chosen_) chosen_(variables.Table()[i].Name);
    close();
}

void TForm20::ListView1KeyDown(int key) {
    if (key == Qt::Key_F5) refill();
    else if (key == Qt::Key_Escape) close();
}

// Rows are taken out, sorted stably by locale-aware comparison of that column's text, and put
// back. The direction flips after every click whatever the column: the first click sorts
// ascending, the next one (on this or another column) descending, and so on. Stability keeps rows
// with equal text, such as all the Num types, in their previous relative order.
void TForm20::ListView1ColumnClick(int column) {
    const QSignalBlocker quiet(ListView1);  // the rows move; the variable chosen stays chosen
    QTreeWidgetItem* chosen = ListView1->currentItem();
    QList<QTreeWidgetItem*> items;
    while (ListView1->topLevelItemCount() > 0) items << ListView1->takeTopLevelItem(0);
    const bool descending = sortDescending_;
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const int c = QString::localeAwareCompare(a->text(column), b->text(column));
        return descending ? c > 0 : c < 0;
    });
    ListView1->addTopLevelItems(items);
    if (chosen) ListView1->setCurrentItem(chosen);
    sortDescending_ = !sortDescending_;
}

// Keys are only watched here: the event still goes on to the list, so arrows and other keys behave
// as usual.
bool TForm20::eventFilter(QObject* o, QEvent* e) {
    if (o == ListView1 && e->type() == QEvent::KeyPress) ListView1KeyDown(static_cast<QKeyEvent*>(e)->key());
    return TForm::eventFilter(o, e);
}
