// Undo history of TForm1: the steps its document holds, the list that shows
// them, replay. Recording is switched off while loads and replays work.
#include "ui/History.h"

#include "core/CommandIcons.h"
#include "core/CplBrd.h"
#include "core/Inclusions.h"
#include "ui/FieldClipboard.h"
#include "ui/Find.h"
#include "ui/TreeRows.h"
#include "ui/Unit1.h"

#include <QAction>
#include <iterator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kCurrentRowImage = 14;
const QString kNoChange = QStringLiteral("¶");
}  // namespace

// --- The history list ---

namespace {
const QString* const kStepTexts[] = {&HistoryAction::Open,       &HistoryAction::NewMacro, &HistoryAction::Add,
                                     &HistoryAction::Modify,     &HistoryAction::Initial,  &HistoryAction::Delete,
                                     &HistoryAction::Up,         &HistoryAction::Down,     &HistoryAction::GroupBegin,
                                     &HistoryAction::GroupEnd};
}  // namespace

QString UndoStepText(UndoStep::Type type) { return *kStepTexts[type]; }

QString UndoDroppedText(int count) {
    if (count == 1)
        return QStringLiteral("Une action de l'historique ne pouvait plus être défaite ni refaite depuis le "
                              "chargement ou le déchargement des inclusions : elle en a été retirée.");
    return QStringLiteral("%1 actions de l'historique ne pouvaient plus être défaites ni refaites depuis le "
                          "chargement ou le déchargement des inclusions : elles en ont été retirées.")
        .arg(count);
}

THistoryList::THistoryList(const TMacroDocument& doc, QWidget* parent) : QTreeWidget(parent), doc_(doc) {
    setColumnCount(4);
    setHeaderLabels({QStringLiteral("N°"), QStringLiteral("Action"), QStringLiteral("Commande"),
                     QStringLiteral("Paramètres")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->resizeSection(0, 60);
    header()->resizeSection(1, 150);
    header()->resizeSection(2, 120);
    connect(&doc, &TMacroDocument::undoReset, this, &THistoryList::showAll);
    connect(&doc, &TMacroDocument::undoRecorded, this, [this](int step) {
        while (count() > step) delete takeTopLevelItem(count() - 1);
        showStep(step);
    });
    connect(&doc, &TMacroDocument::undoPositionChanged, this, &THistoryList::setCurrent);
    showAll();
    if (doc.undoPosition() >= 0) setCurrent(doc.undoPosition());
}

void THistoryList::showAll() {
    clear();
    current_ = -1;
    for (int r = 0; r < doc_.undoCount(); ++r) showStep(r);
}

void THistoryList::showStep(int row) {
    const UndoStep& s = doc_.undoStep(row);
    insertTopLevelItem(row, new QTreeWidgetItem({QString::number(s.line), UndoStepText(s.type), s.command, s.params}));
}

int THistoryList::selectedRow() const { return SelectedTopLevelRow(this); }

void THistoryList::selectOnly(int row) { SelectOnlyTopLevelRow(this, row); }

void THistoryList::setCurrent(int row) {
    if (QTreeWidgetItem* old = topLevelItem(current_)) old->setIcon(0, QIcon());
    current_ = row;
    if (QTreeWidgetItem* item = topLevelItem(row)) item->setIcon(0, CommandIcons::icon(kCurrentRowImage));
    selectOnly(row);
}

UndoGroup::UndoGroup(TForm1& form, bool active) : form_(form), active_(active) {
    if (active_) form_.AddHistory(0, UndoStep::GroupBegin, QString(), QString());
}

UndoGroup::~UndoGroup() {
    if (active_) form_.AddHistory(0, UndoStep::GroupEnd, QString(), QString());
}



// --- The editing tabs, menus and buttons ---

void TForm1::buildEditingUi() {
    TabSheet5 = new QWidget(PageControl1);
    TabSheet5->setObjectName(QStringLiteral("TabSheet5"));
    auto* layout = new QVBoxLayout(TabSheet5);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    auto button = [&](QToolButton*& b, const QString& name, const QString& text, const QString& hint) {
        b = new QToolButton(TabSheet5);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        bar->addWidget(b);
    };
    button(SpeedButton26, QStringLiteral("SpeedButton26"), QStringLiteral("<<"), QStringLiteral("Action groupée"));
    button(SpeedButton27, QStringLiteral("SpeedButton27"), QStringLiteral(">>"), QStringLiteral("Action groupée"));
    bar->addStretch(1);
    button(SpeedButton24, QStringLiteral("SpeedButton24"), QStringLiteral("Fermer"), QStringLiteral("Fermer"));
    layout->addLayout(bar);
    ListView4 = new THistoryList(*Macro, TabSheet5);
    ListView4->setObjectName(QStringLiteral("ListView4"));
    layout->addWidget(ListView4, 1);
    PageControl1->addTab(TabSheet5, QStringLiteral("Modifications"));

    connect(SpeedButton26, &QToolButton::clicked, this, &TForm1::SpeedButton26Click);
    connect(SpeedButton27, &QToolButton::clicked, this, &TForm1::SpeedButton27Click);
    connect(SpeedButton24, &QToolButton::clicked, this, &TForm1::SpeedButton24Click);
    // A click jumps to its step; walking the list with the keys undoes nothing.
    connect(ListView4, &QTreeWidget::itemClicked, this, [this] { ListView4Click(); });
    // The history rewritten when inclusions expand or fold: the buttons follow,
    // and the user learns of the steps that went.
    connect(Macro, &TMacroDocument::undoPositionChanged, this, &TForm1::ListView4Changing);
    connect(Macro, &TMacroDocument::undoDropped, this, [this](int count) {
        ShowBalloonTip(ListView1, 0, UndoDroppedText(count), QStringLiteral("Historique"));
    });

    auto action = [this](const QString& name, const QString& text, const QKeySequence& key = {}) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        return a;
    };
    Dfaire1 = action(QStringLiteral("Dfaire1"), QStringLiteral("Défaire"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    Refaire1 = action(QStringLiteral("Refaire1"), QStringLiteral("Refaire"),
                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    Modificattion1 = action(QStringLiteral("Modificattion1"), QStringLiteral("Modification"));
    QAction* first = MenuEdition->actions().value(0);
    MenuEdition->insertActions(first, {Dfaire1, Refaire1, Modificattion1});
    MenuEdition->insertSeparator(first);
    connect(Dfaire1, &QAction::triggered, this, &TForm1::Dfaire1Click);
    connect(Refaire1, &QAction::triggered, this, &TForm1::Refaire1Click);
    connect(Modificattion1, &QAction::triggered, this, &TForm1::Modificattion1Click);

    editing::buildClipboardUi(*this);
    editing::buildFindUi(*this);
    editing::buildInclusionsUi(*this);
    ListView4Changing();
}

// --- Recording ---

void TForm1::ResetHistory(UndoStep::Type type, const QString& params) {
    HistoryPause pause;
    Macro->resetUndo({type, 0, QString(), params});
    ListView4Changing();
}

void TForm1::AddHistory(int line, UndoStep::Type type, const QString& command, const QString& params) {
    if (!RowEditing().historyEnabled) return;
    HistoryPause pause;
    Macro->recordUndo({type, line, command, params});
    ListView4Changing();
}

void TForm1::SaveBeforeChange(int row) {
    if (!ListView1->hasRow(row)) return;
    if (RowEditing().modifying) return SaveRowChange(row, {ListView1->keyword(row), RowEditing().previousParams});
    const MacroCommand& c = ListView1->item(row);
    AddHistory(row + 1, UndoStep::Add, c.keyword, c.params);
}

void TForm1::SaveRowChange(int row, const MacroCommand& before) {
    if (!RowEditing().historyEnabled || !ListView1->hasRow(row)) return;
    HistoryPause pause;
    const int line = row + 1;
    const MacroCommand& c = ListView1->item(row);
    if (FindModif(line, Macro->undoPosition(), kNoChange) == kNoChange)
        Macro->recordUndo({UndoStep::Initial, line, before.keyword, before.params});
    Macro->recordUndo({UndoStep::Modify, line, c.keyword, c.params});
    ListView4Changing();
}

// Walking back, the sought line is carried over every step that moved it: before
// an addition above it, it was one line higher; before a deletion at or above
// it, one line lower; a move gives it the other line of the swap.
QString TForm1::FindModif(int line, int from, const QString& def) const {
    const int r = FindModifRow(line, from);
    return r < 0 ? def : Macro->undoStep(r).params;
}

int TForm1::FindModifRow(int line, int from) const {
    if (line < 0 || from < 1 || from >= Macro->undoCount()) return -1;
    for (int r = from; r >= 1 && line > 0; --r) {
        const UndoStep& s = Macro->undoStep(r);
        const bool writes = s.type == UndoStep::Modify || s.type == UndoStep::Initial || s.type == UndoStep::Add;
        if (writes && s.line == line) return r;  // an addition: the row as it was added
        line = s.lineBefore(line);
    }
    return -1;
}

// --- Replay ---

void TForm1::ListView4Click() {
    const int s = ListView4->selectedRow();
    if (s < 0) return;
    HistoryPause pause;
    ListView4->setUpdatesEnabled(false);
    const int from = Macro->undoPosition() < 0 ? Macro->undoCount() - 1 : Macro->undoPosition();
    TListView* list = ListView1;
    // A row of an included macro comes back as one of its rows.
    auto insertAt = [&](int l, int r) {
        const UndoStep& step = Macro->undoStep(r);
        const TMacroFileRecord c{step.command, step.params};
        list->insert(l, {c.keyword, c.params, GetImageIndex(c)});
        Macro->include(l, step.inclusion);
    };
    // Line l takes the command and parameters history step r holds (none: unchanged);
    // a new command brings its icon.
    auto restore = [&](int l, int r) {
        if (r < 0 || !list->hasRow(l)) return;
        const TMacroFileRecord c{Macro->undoStep(r).command, Macro->undoStep(r).params};
        if (c.keyword != list->keyword(l)) {
            list->setKeyword(l, c.keyword);
            list->setIcon(l, GetImageIndex(c));
        }
        list->setParams(l, c.params);
    };
    // Undo: each step is undone against the list as it stood right after it,
    // so the parameters to give back are those of the steps before it.
    for (int r = from; r > s; --r) {
        const UndoStep::Type a = Macro->undoStep(r).type;
        const int l = Macro->undoStep(r).line - 1;
        if (a == UndoStep::Delete) insertAt(l, r);
        else if (a == UndoStep::Add) list->remove(l);
        else if (a == UndoStep::Modify) restore(l, FindModifRow(l + 1, r - 1));
        else if (a == UndoStep::Up) MoveCommande(list, l - 1, l);
        else if (a == UndoStep::Down) MoveCommande(list, l + 1, l);
        else if (a == UndoStep::Initial) restore(l, r);
    }
    for (int r = from + 1; r <= s; ++r) {
        const UndoStep::Type a = Macro->undoStep(r).type;
        const int l = Macro->undoStep(r).line - 1;
        if (a == UndoStep::Add) insertAt(l, r);
        else if (a == UndoStep::Delete) list->remove(l);
        else if (a == UndoStep::Modify) restore(l, r);
        else if (a == UndoStep::Up) MoveCommande(list, l, l - 1);
        else if (a == UndoStep::Down) MoveCommande(list, l, l + 1);
    }
    Macro->setUndoPosition(s);
    ListView4Changing();
    ListView4->setUpdatesEnabled(true);
}

void TForm1::ListView4Changing() {
    const int pos = Macro->undoPosition();
    const int n = Macro->undoCount();
    const bool back = pos > 0 && n > 1;
    const bool forward = pos >= 0 && pos < n - 1;
    SpeedButton25->setEnabled(back);
    SpeedButton26->setEnabled(back);
    SpeedButton23->setEnabled(forward);
    SpeedButton27->setEnabled(forward);
    Dfaire1->setEnabled(back);
    Refaire1->setEnabled(forward);
}

namespace {
// The step the step buttons start from: the selected one, else the current position.
int stepOrigin(THistoryList* h, const TMacroDocument& doc) {
    if (doc.undoPosition() >= 0 && h->selectedRow() < 0) h->selectOnly(doc.undoPosition());
    return h->selectedRow();
}

bool isGroupMarker(const TMacroDocument& doc, int step) { return doc.undoStep(step).isGroupMarker(); }

// The other marker of the group whose marker stands at step `from` (step -1
// from a "Fin", +1 from a "Début"); -1 when the group is not closed.
int otherMarker(const TMacroDocument& doc, int from, int step) {
    const UndoStep::Type opening = step < 0 ? UndoStep::GroupEnd : UndoStep::GroupBegin;
    int depth = 0;
    for (int r = from; r >= 0 && r < doc.undoCount(); r += step) {
        if (!isGroupMarker(doc, r)) continue;
        depth += doc.undoStep(r).type == opening ? 1 : -1;
        if (depth == 0) return r;
    }
    return -1;
}
}  // namespace

// One step back; a group of actions is one step: from its "Fin" to the step before its "Début".
void TForm1::SpeedButton25Click() {
    const int s = stepOrigin(ListView4, *Macro);
    if (s < 0) return;
    const int begin = Macro->undoStep(s).type == UndoStep::GroupEnd ? otherMarker(*Macro, s, -1) : -1;
    ListView4->selectOnly(qMax((begin >= 0 ? begin : s) - 1, 0));
    ListView4Click();
}

// One step forward; a group of actions is one step: from the step before its "Début" to its "Fin".
void TForm1::SpeedButton23Click() {
    const int s = stepOrigin(ListView4, *Macro);
    if (s < 0 || s + 1 >= Macro->undoCount()) return;
    const int end = Macro->undoStep(s + 1).type == UndoStep::GroupBegin ? otherMarker(*Macro, s + 1, 1) : -1;
    ListView4->selectOnly(end >= 0 ? end : s + 1);
    ListView4Click();
}

void TForm1::SpeedButton26Click() {
    const int s = stepOrigin(ListView4, *Macro);
    if (s < 0) return;
    int target = 0;
    for (int k = s - 1; k >= 0; --k) {
        if (!isGroupMarker(*Macro, k)) continue;
        target = k >= 1 && isGroupMarker(*Macro, k - 1) ? k - 1 : k;
        break;
    }
    ListView4->selectOnly(target);
    ListView4Click();
}

void TForm1::SpeedButton27Click() {
    const int s = stepOrigin(ListView4, *Macro);
    if (s < 0) return;
    const int n = Macro->undoCount();
    int target = n - 1;
    for (int k = s + 1; k < n; ++k) {
        if (!isGroupMarker(*Macro, k)) continue;
        target = k + 1 < n && isGroupMarker(*Macro, k + 1) ? k + 1 : k;
        break;
    }
    ListView4->selectOnly(target);
    ListView4Click();
}

void TForm1::Dfaire1Click() { SpeedButton25Click(); }

void TForm1::Refaire1Click() { SpeedButton23Click(); }

void TForm1::Modificattion1Click() {
    const int i = PageControl1->indexOf(TabSheet5);
    PageControl1->setTabVisible(i, true);
    PageControl1->setCurrentIndex(i);
}

void TForm1::SpeedButton24Click() { PageControl1->setTabVisible(PageControl1->indexOf(TabSheet5), false); }
