/*
 * A four-page wizard (Capture, Edition, Sélection, Comportements) turns a desktop window into
 * "Objet" rows. Dragging the target records the window under the cursor and its chain of parents,
 * root first, as TCmObjet records in CapturedObjects. CapturedObjects is the one list the tree,
 * every page and Commit read, and it is redrawn with RebuildTree after each change. Button5 is
 * both "Suivant >>" and "Terminer": Validate advances pages until the last one and only then lets
 * the rows be written. When modifying, the run of "Objet" rows is loaded and remembered by
 * persistent index and text, so Commit can refuse if those rows changed meanwhile.
 */
#include "editors/Unit16.h"

#include "core/Dialogs.h"
#include "core/Params.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "editors/ItemChoice.h"
#include "editors/Unit17.h"
#include "engine/mdlfnct.h"
#include "look/UBackGround.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "platform/VirtualKeys.h"
#include "ui/EditorHost.h"
#include "ui/History.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The pictures of the tree's nodes.
enum NodeImage { kHandleNode = 0, kClassNode = 1, kTextNode = 2, kWidthNode = 3, kHeightNode = 4, kModuleNode = 5 };

// Validate compares Button5's caption with kFinish, so these captions carry the wizard's state and
// must stay in step with setCaptions.
const QString kNext = u"Suivant >>"_s;
const QString kFinish = u"Terminer"_s;

// The criteria as the criteria page names them.
struct CriterionWord {
    const char16_t* word;
    // The same member pointer identifies the value in criterionValue and is the flag that
    // CheckListBox1Change toggles.
    bool TCmObjet::*use;
};
// This order is the order of each object's rows on the criteria page.
constexpr CriterionWord kWords[] = {{u"Module", &TCmObjet::UseApplication}, {u"Parent", &TCmObjet::UseParent},
                                    {u"Classe", &TCmObjet::UseClass},       {u"Texte", &TCmObjet::UseText},
                                    {u"Longueur", &TCmObjet::UseWidth},     {u"Largeur", &TCmObjet::UseHeight}};

// Any member pointer not matched above, UseHeight included, yields the height.
QString criterionValue(const TCmObjet& o, bool TCmObjet::*use) {
    if (use == &TCmObjet::UseApplication) return o.Application;
    if (use == &TCmObjet::UseParent) return QString::number(o.ParentHandle);
    if (use == &TCmObjet::UseClass) return o.ClassName;
    if (use == &TCmObjet::UseText) return o.Text;
    if (use == &TCmObjet::UseWidth) return QString::number(o.Width);
    return QString::number(o.Height);
}

// The target dragged onto a window: a ring and a cross.
QPixmap targetPicture() {
    // The cross meets at (16, 16), the hot spot PrcRun gives the override cursor made from this
    // picture.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x33, 0x66, 0xCC), 2));
    p.drawEllipse(QPointF(16, 16), 11, 11);
    p.drawEllipse(QPointF(16, 16), 4, 4);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(16, 1, 16, 31);
    p.drawLine(1, 16, 31, 16);
    return pixmap;
}

// A fixed 12-pixel strip. It is given a 400-pixel width before DrawBanner paints it, and scaled
// contents lets the picture stretch to the width the layout later assigns.
QLabel* banner(const QString& name, QWidget* parent) {
    auto* image = new QLabel(parent);
    image->setObjectName(name);
    image->setFixedHeight(12);
    image->setScaledContents(true);
    image->resize(400, image->height());
    UBackGround::DrawBanner(image);
    return image;
}

QLabel* stepLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

// A group of radio buttons, one of which is on: its index is the button's id.
QButtonGroup* radioGroup(QGroupBox* box, const QStringList& items, QVBoxLayout* layout) {
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], box);
        // A box named "RadioGroup1" yields buttons "RadioGroup1Ch1", "RadioGroup1Ch2", and so on,
        // while their ids start at 0.
        radio->setObjectName(u"%1Ch%2"_s.arg(box->objectName()).arg(i + 1));
        group->addButton(radio, i);
        // With no layout, the caller places the buttons itself, as is done for the "several"
        // group.
        if (layout) layout->addWidget(radio);
    }
    return group;
}

void checkIndex(QButtonGroup* group, int index) {
    // An index with no button, such as -1 from a stored action of 0, leaves every button off. An
    // exclusive group cannot uncheck its checked button, so exclusivity is lifted for the loop.
    if (QAbstractButton* b = group->button(index)) return b->setChecked(true);
    group->setExclusive(false);  // no item: none is on
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
}

// The picture index is kept in column 0's UserRole. findNode and TreeView1Click use it to tell
// handle nodes from detail and module nodes.
int image(const QTreeWidgetItem* node) { return node->data(0, Qt::UserRole).toInt(); }

QIcon imageIcon(int index) {
    static const QStyle::StandardPixmap pictures[] = {QStyle::SP_TitleBarNormalButton, QStyle::SP_FileDialogInfoView,
                                                      QStyle::SP_FileIcon,             QStyle::SP_ArrowRight,
                                                      QStyle::SP_ArrowDown,            QStyle::SP_ComputerIcon};
    // The index must be one of the six NodeImage values; the array order follows that enum.
    return QApplication::style()->standardIcon(pictures[index]);
}

// The first node, in tree order, with that text and picture.
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& text, int picture) {
    // Pre-order traversal, so a parent is met before its children.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == text && image(*it) == picture) return *it;
    return nullptr;
}

QTreeWidgetItem* addNode(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text, int picture) {
    // A null parent makes a top-level node.
    auto* node = parent ? new QTreeWidgetItem(parent, {text}) : new QTreeWidgetItem(tree, {text});
    node->setData(0, Qt::UserRole, picture);
    node->setIcon(0, imageIcon(picture));
    return node;
}

// A row keeps room for handles of ten digits, which a run may write into it.
bool fitsWithAnyHandles(const TCmObjet& o) {
    const QString params = ObjectParams(o);
    const qsizetype handles = QString::number(o.Handle).size() + QString::number(o.ParentHandle).size();
    // The current handle digits are swapped for 20 characters of room. For example, handles 1234
    // and 56 (6 digits) with 100-character params give 100 − 6 + 20 = 114, which must not exceed
    // kMaxFieldLength.
    return params.size() - handles + 20 <= kMaxFieldLength;
}

}  // namespace

TForm16::TForm16(QWidget* parent) : TCommandDialog(16, u"Spy"_s, u"Objet"_s, parent) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Declare({.size = {640, 430},
             .controls = {{.kind = ControlKind::Check, .name = u"CheckBox1"_s,
                           .caption = u"Réduire la fenêtre lors de la capture"_s},
                          {.kind = ControlKind::Check, .name = u"CheckBox2"_s,
                           .caption = u"Réduire l'application lors de la capture"_s},
                          {.kind = ControlKind::Check, .name = u"CheckBox3"_s,
                           .caption = u"Mettre en avant plan l'objet capturé"_s},
                          {.kind = ControlKind::Line, .name = u"Edit1"_s, .label = u"Label5"_s, .caption = u"Handle"_s},
                          {.kind = ControlKind::Line, .name = u"Edit2"_s, .label = u"Label8"_s,
                           .caption = u"Handle Parent"_s},
                          {.kind = ControlKind::Line, .name = u"Edit3"_s, .label = u"Label6"_s, .caption = u"Classe"_s},
                          {.kind = ControlKind::Line, .name = u"Edit4"_s, .label = u"Label7"_s, .caption = u"Texte"_s},
                          {.kind = ControlKind::Line, .name = u"Edit5"_s, .label = u"Label9"_s, .caption = u"Longueur"_s},
                          {.kind = ControlKind::Line, .name = u"Edit6"_s, .label = u"Label10"_s, .caption = u"Largeur"_s},
                          {.name = u"ComboBox1"_s, .label = u"Label3"_s, .caption = u"Objet"_s},
                          {.name = u"ComboBox3"_s, .list = AllVariables},
                          {.name = u"ComboBox2"_s, .label = u"Label4"_s,
                           .caption = u"Variable recevant le nombre d'objet (Optionnel)"_s, .list = AllVariables}}});
    // The generic lambda asks findChild for each member's own widget class, deduced from the
    // member's pointer type.
    auto child = [this]<class W>(W*& member, const QString& name) { member = findChild<W*>(name); };
    child(CheckBox1, u"CheckBox1"_s);
    child(CheckBox2, u"CheckBox2"_s);
    child(CheckBox3, u"CheckBox3"_s);
    child(Edit1, u"Edit1"_s);
    child(Edit2, u"Edit2"_s);
    child(Edit3, u"Edit3"_s);
    child(Edit4, u"Edit4"_s);
    child(Edit5, u"Edit5"_s);
    child(Edit6, u"Edit6"_s);
    child(ComboBox1, u"ComboBox1"_s);
    child(ComboBox2, u"ComboBox2"_s);
    child(ComboBox3, u"ComboBox3"_s);
    auto label = [this](const QString& name) { return findChild<QLabel*>(name); };
    Edit1->setReadOnly(true);
    Edit2->setReadOnly(true);
    Edit4->setMaxLength(254);

    // The base's "Valider" and "Annuler" are the wizard's Button5 and Button3.
    Button5 = TCommandDialog::Button1;
    Button5->setObjectName(u"Button5"_s);
    Button5->setText(kNext);
    Button3 = TCommandDialog::Button2;
    Button3->setObjectName(u"Button3"_s);
    auto button = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        return b;
    };
    Button1 = button(u"Button1"_s, u"Modifier"_s);
    Button2 = button(u"Button2"_s, u"Defaut"_s);
    Button4 = button(u"Button4"_s, u"<< Precedent"_s);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setText(u"msdn"_s);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    // With the tabs disabled, pages change only through NextPage and Button4Click.
    PageControl1->tabBar()->setEnabled(false);  // the buttons move between the pages
    auto page = [this](const QString& name, const QString& caption) {
        auto* sheet = new QWidget(PageControl1);
        sheet->setObjectName(name);
        PageControl1->addTab(sheet, caption);
        return sheet;
    };
    TabSheet1 = page(u"TabSheet1"_s, u"Capture"_s);
    TabSheet4 = page(u"TabSheet4"_s, u"Edition"_s);
    TabSheet2 = page(u"TabSheet2"_s, u"Sélection"_s);
    TabSheet3 = page(u"TabSheet3"_s, u"Comportements"_s);

    // Capture.
    Image1 = new QLabel(TabSheet1);
    Image1->setObjectName(u"Image1"_s);
    Image1->setPixmap(targetPicture());
    Image1->setFixedSize(40, 40);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::Panel);
    Image1->setCursor(Qt::CrossCursor);
    // Presses and releases on the target reach eventFilter, which starts and stops the capture.
    Image1->installEventFilter(this);
    auto* capture = new QVBoxLayout(TabSheet1);
    capture->addWidget(banner(u"Image3"_s, TabSheet1));
    capture->addWidget(stepLabel(u"Label11"_s,
                                 u"Étape 1. Placer le curseur de la souris sur la cible ci-dessous, maintenez le bouton "
                                 "gauche enfoncé et déplacez la cible sur l'objet à capturer, puis relâchez le bouton."_s,
                                 TabSheet1));
    capture->addWidget(Image1, 0, Qt::AlignHCenter);
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3}) capture->addWidget(box);
    capture->addStretch(1);

    // Edition.
    auto* edition = new QVBoxLayout(TabSheet4);
    edition->addWidget(banner(u"Image4"_s, TabSheet4));
    edition->addWidget(stepLabel(
        u"Label1"_s, u"Étape 2. Edition des valeurs. Vous pouvez éditer les valeurs de chaque objets."_s, TabSheet4));
    auto* fields = new QGridLayout;
    int at = 0;
    // Each label declared for an edit is set beside it. The class row also gets the documentation
    // button in a third column.
    for (auto [name, edit] : {std::pair{u"Label5"_s, Edit1}, {u"Label8"_s, Edit2}, {u"Label6"_s, Edit3},
                              {u"Label7"_s, Edit4}, {u"Label9"_s, Edit5}, {u"Label10"_s, Edit6}}) {
        fields->addWidget(label(name), at, 0);
        fields->addWidget(edit, at, 1);
        if (edit == Edit3) fields->addWidget(SpeedButton1, at, 2);
        ++at;
    }
    edition->addLayout(fields);
    edition->addWidget(Button1, 0, Qt::AlignRight);
    edition->addStretch(1);

    // Criteria.
    CheckListBox1 = new QListWidget(TabSheet2);
    CheckListBox1->setObjectName(u"CheckListBox1"_s);
    auto* criteria = new QVBoxLayout(TabSheet2);
    criteria->addWidget(banner(u"Image5"_s, TabSheet2));
    criteria->addWidget(stepLabel(
        u"Label2"_s, u"Étape 3. Sélectionner les critères qui permettront de retrouver l'objet."_s, TabSheet2));
    criteria->addWidget(CheckListBox1);

    // Behaviours.
    RadioGroup1 = new QGroupBox(u"Si l'objet n'a pas été trouvé"_s, TabSheet3);
    RadioGroup1->setObjectName(u"RadioGroup1"_s);
    auto* notFound = new QVBoxLayout(RadioGroup1);
    // Ids 0 and 1; the object stores the checked id plus one as NotFoundAction.
    notFound_ = radioGroup(RadioGroup1, {u"Attendre"_s, u"Ne rien faire"_s}, notFound);
    RadioGroup2 = new QGroupBox(u"Si plusieurs objets ont été trouvés"_s, TabSheet3);
    RadioGroup2->setObjectName(u"RadioGroup2"_s);
    auto* several = new QVBoxLayout(RadioGroup2);
    // Built without a layout so that the third choice can share a row with ComboBox3 and the "ème"
    // label.
    several_ = radioGroup(RadioGroup2, {u"Permettre a l'utilisateur de choisir"_s, u"Ne rien faire"_s,
                                        u"Sélectionner le"_s},
                          nullptr);
    several->addWidget(several_->button(0));
    several->addWidget(several_->button(1));
    auto* nth = new QHBoxLayout;
    nth->addWidget(several_->button(2));
    nth->addWidget(ComboBox3);
    auto* nthTail = new QLabel(u"ème"_s, RadioGroup2);
    nthTail->setObjectName(u"Label14"_s);
    nth->addWidget(nthTail);
    nth->addStretch(1);
    several->addLayout(nth);
    auto* behaviours = new QVBoxLayout(TabSheet3);
    behaviours->addWidget(banner(u"Image6"_s, TabSheet3));
    behaviours->addWidget(stepLabel(
        u"Label12"_s, u"Étape 4. Remplissez les comportements à adopter pour chaque objet."_s, TabSheet3));
    behaviours->addWidget(label(u"Label3"_s));
    behaviours->addWidget(ComboBox1);
    behaviours->addWidget(RadioGroup1);
    behaviours->addWidget(RadioGroup2);
    behaviours->addWidget(label(u"Label4"_s));
    behaviours->addWidget(ComboBox2);
    behaviours->addStretch(1);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setHeaderHidden(true);

    auto* left = new QVBoxLayout;
    left->addWidget(stepLabel(u"Label13"_s, u"Objet capturé et ses parents"_s, this));
    left->addWidget(TreeView1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 2);
    middle->addWidget(PageControl1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addStretch(1);
    for (QPushButton* b : {Button3, Button4, Button5}) buttons->addWidget(b);
    auto* column = new QVBoxLayout(this);
    column->addWidget(banner(u"Image2"_s, this));
    column->addLayout(middle, 1);
    column->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TForm16::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm16::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &TForm16::Button4Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm16::SpeedButton1Click);
    OnItemChosen(TreeView1, [this] { TreeView1Click(); });
    connect(CheckListBox1, &QListWidget::itemChanged, this, &TForm16::CheckListBox1Change);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm16::pageShown);
    // Choosing a handle loads that object's behaviour into the page. Clicks and edits store it
    // back. loading_ keeps storeBehaviour from writing while loadBehaviour is still filling the
    // fields.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, &TForm16::loadBehaviour);
    connect(notFound_, &QButtonGroup::idClicked, this, &TForm16::storeBehaviour);
    connect(several_, &QButtonGroup::idClicked, this, [this](int index) {
        // Id 2 is "Sélectionner le … ème". Only it uses ComboBox3, and an empty rank starts at
        // "1".
        ComboBox3->setEnabled(index == 2);
        if (index == 2 && ComboBox3->currentText().isEmpty()) ComboBox3->setEditText(u"1"_s);
        storeBehaviour();
    });
    for (QComboBox* box : {ComboBox2, ComboBox3}) connect(box, &QComboBox::editTextChanged, this, &TForm16::storeBehaviour);
}

// Null when there is no editor host, and InstallSpyMenus then connects nothing.
QAction* SpyMenuItem(const QString& name, const QString& caption) {
    TEditorHost* host = EditorHost();
    return host ? host->ToolsMenuItem(name, caption) : nullptr;
}

void InstallSpyMenus() {
    if (QAction* item = SpyMenuItem(u"Spy1"_s, u"Spy (capture d'objet)"_s))
        QObject::connect(item, &QAction::triggered, item, [] { Form16->Spy1Click(); });
    if (QAction* item = SpyMenuItem(u"RechercherObjet1"_s, u"Rechercher Objets"_s))
        QObject::connect(item, &QAction::triggered, item, [] { Form17->RechercherObjet1Click(); });
}

void TForm16::Spy1Click() {
    ShowForAdd();
    PageControl1->setCurrentWidget(TabSheet1);
}

// ---- Opening and closing ----

void TForm16::startOn(QWidget* page) {
    // The three options are reloaded from the settings at each opening, so ticks not saved with
    // Button2 are lost.
    const TSettings& s = settings();
    CheckBox1->setChecked(s.SpyReduceForm);
    CheckBox2->setChecked(s.SpyReduceApp);
    CheckBox3->setChecked(s.SpyShowObjet);
    Image1->show();
    setCaptions();
    Button4->setText(u"<< Precedent"_s);
    RebuildTree();
    // setCurrentWidget emits currentChanged only when the page actually changes, so pageShown is
    // called explicitly to fill a page that was already current.
    PageControl1->setCurrentWidget(page);
    pageShown();
}

void TForm16::LoadDefaults() {
    ClearCaptured();
    CheckListBox1->clear();
    loadedRows_.clear();
    loadedParams_.clear();
    startOn(TabSheet1);
}

// The run of "Objet" rows around the row (one capture), at most 48 rows from its first.
void TForm16::LoadFields(const QString&) {
    // LoadDefaults empties the captured list and the remembered rows first, and a row below 0
    // leaves the dialog in that state on the Capture page.
    LoadDefaults();
    const int row = TargetRow();
    const TMacroDocument* list = EditedMacro();
    if (row < 0) return;
    int first = row, last = row;
    while (first > 0 && list->keyword(first - 1) == u"Objet"_s) --first;
    while (last + 1 < list->count() && list->keyword(last + 1) == u"Objet"_s) ++last;
    // The run is cut so that at most kMaxObjects rows, counted from its first, are loaded.
    last = qMin(last, first + kMaxObjects - 1);
    for (int r = first; r <= last; ++r) {
        CapturedObjects << ObjectFromParams(list->params(r), ParamSeparator());
        // The persistent index follows the row if the model moves it and becomes invalid if the
        // row goes. loadedParams_ keeps the text so that a changed row is noticed too.
        loadedRows_ << QPersistentModelIndex(list->index(r, 0));
        loadedParams_ << list->params(r);
    }
    startOn(TabSheet4);
}

void TForm16::AfterShow() {}

void TForm16::setCaptions() {
    Button4->setText(u"<< Précedent"_s);
    // Only the last page, Comportements, offers "Terminer".
    Button5->setText(PageControl1->currentWidget() == TabSheet3 ? kFinish : kNext);
}

void TForm16::FormClose() {
    // Clearing capturing_ ends a capture loop that is still polling.
    capturing_ = false;
    ClearCaptured();
    CheckListBox1->clear();
    loadedRows_.clear();
    loadedParams_.clear();
    PageControl1->setCurrentWidget(TabSheet1);
    Button4->setText(u"<< Precedent"_s);
    Button5->setText(kNext);
}

// ---- The capture ----

bool TForm16::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Image1 && e->type() == QEvent::MouseButtonPress) {
        const auto* m = static_cast<QMouseEvent*>(e);
        // Only a plain left press, with no other button or modifier held, starts the capture.
        // Returning true keeps the label from handling it.
        if (m->button() == Qt::LeftButton && m->buttons() == Qt::LeftButton && m->modifiers() == Qt::NoModifier) {
            PrcRun();
            return true;
        }
    }
    if (watched == Image1 && e->type() == QEvent::MouseButtonRelease) {
        // A release on the target ends PrcRun's loop on its next pass.
        PrcStop();
        return true;
    }
    return TCommandDialog::eventFilter(watched, e);
}

// Follows the cursor until the button is released (the release may reach
// another window: the button's state tells it too).
void TForm16::PrcRun() {
    platform::Platform& d = platform::desktop();
    QApplication::setOverrideCursor(QCursor(Image1->pixmap(), 16, 16));
    Image1->hide();
    QWidget* main = EditorHost()->Window();
    const Qt::WindowStates mainState = main->windowState();
    if (CheckBox1->isChecked()) showMinimized();
    if (CheckBox2->isChecked()) main->showMinimized();
    // The loop polls every 10 ms. processEvents lets the release reach eventFilter, and the
    // button-state test ends the loop when the release goes to another window.
    capturing_ = true;
    quint64 last = 0;
    while (capturing_) {
        const platform::POINT at = d.GetCursorPos();
        setWindowTitle(u"Spy - X : %1 Y : %2"_s.arg(at.x).arg(at.y));
        // The chain is re-read only when the cursor enters a different window, not at each pass
        // over the same one.
        if (const quint64 w = d.WindowFromPoint(at); w && w != last) {
            CaptureWindow(w);
            last = w;
        }
        QCoreApplication::processEvents();
        if (!d.IsKeyDown(platform::VK_LBUTTON)) break;
        QThread::msleep(10);
    }
    capturing_ = false;
    Image1->show();
    QApplication::restoreOverrideCursor();
    showNormal();
    raise();
    activateWindow();
    // The main window's own state, saved before minimising, is put back.
    main->setWindowState(mainState);
    setWindowTitle(u"Spy"_s);
}

void TForm16::PrcStop() { capturing_ = false; }

void TForm16::CaptureWindow(quint64 w) {
    if (!w) return;
    if (CheckBox3->isChecked()) {
        // The captured window's top-level parent is brought forward only if it is visible.
        const quint64 top = mdlfnct::GetTopParentWindow(platform::desktop(), w);
        if (platform::desktop().IsWindowVisible(top)) mdlfnct::ForceForegroundWindow(platform::desktop(), top);
    }
    LoadWindowChain(w);
}

void TForm16::LoadWindowChain(quint64 w) {
    platform::Platform& d = platform::desktop();
    ClearCaptured();
    QVector<quint64> chain{w};
    // Parents are prepended, so the chain runs from the top ancestor down to w. For example, a
    // button in a dialog gives [dialog, button], and the captured window is always last.
    for (quint64 p = d.GetParent(w); p && chain.size() <= kMaxObjects; p = d.GetParent(p)) chain.prepend(p);
    for (quint64 window : chain)
        if (!AddCapturedObject(window)) break;
    RebuildTree();
}

bool TForm16::AddCapturedObject(quint64 w) {
    // The refusal's result is returned, and LoadWindowChain stops adding at the first false.
    if (CapturedObjects.size() >= kMaxObjects)
        return Refuse(u"Le nombre limite d'objet listé est de %1."_s.arg(kMaxObjects));
    CapturedObjects << DescribeWindow(platform::desktop(), w);
    return true;
}

void TForm16::ClearCaptured() {
    CapturedObjects.clear();
    RebuildTree();
}

// ---- The tree and the pages ----

void TForm16::RebuildTree() {
    const QSignalBlocker quiet(TreeView1);  // the nodes go: no choice is made
    TreeView1->clear();
    // Objects come root first, so a parent's handle node exists before its children look it up. An
    // object goes under its parent's handle node, else under its module node when the module
    // criterion is on, else at the top.
    for (const TCmObjet& o : std::as_const(CapturedObjects)) {
        QTreeWidgetItem* parent = nullptr;
        if (o.UseApplication && !o.Application.isEmpty()) {  // an unknown program has no node
            parent = findNode(TreeView1, o.Application, kModuleNode);
            if (!parent) parent = addNode(TreeView1, nullptr, o.Application, kModuleNode);
        }
        if (QTreeWidgetItem* p = findNode(TreeView1, QString::number(o.ParentHandle), kHandleNode)) parent = p;
        QTreeWidgetItem* node = addNode(TreeView1, parent, QString::number(o.Handle), kHandleNode);
        const std::tuple<bool, QString, int> details[] = {{o.UseClass, o.ClassName, kClassNode},
                                                          {o.UseText, o.Text, kTextNode},
                                                          {o.UseWidth, QString::number(o.Width), kWidthNode},
                                                          {o.UseHeight, QString::number(o.Height), kHeightNode}};
        // Detail nodes appear only for criteria that are on, so the tree shows what the rows will
        // match on.
        for (const auto& [on, text, picture] : details)
            if (on) addNode(TreeView1, node, text, picture);
    }
    TreeView1->expandAll();
    // An empty tree disables "Suivant >>" and Enter.
    Button5->setEnabled(TreeView1->topLevelItemCount() > 0);
}

// Matches the decimal text of the handle and returns the first hit, or null. The pointer is valid
// only until CapturedObjects is next changed.
TCmObjet* TForm16::objectOf(const QString& handle) {
    for (TCmObjet& o : CapturedObjects)
        if (QString::number(o.Handle) == handle) return &o;
    return nullptr;
}

void TForm16::pageShown() {
    QWidget* page = PageControl1->currentWidget();
    Button4->setEnabled(page != TabSheet1);
    // The criteria list is rebuilt from the objects' current flags each time the page is shown.
    if (page == TabSheet2) FillCriteriaList();
    if (page == TabSheet3) {
        FillLists();
        // Signals are blocked while the handles are refilled, and loadBehaviour then runs once for
        // the first object.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->clear();
        for (const TCmObjet& o : std::as_const(CapturedObjects)) ComboBox1->addItem(QString::number(o.Handle));
        ComboBox1->setCurrentIndex(0);
        loadBehaviour();
    }
}

void TForm16::NextPage() {
    const int at = PageControl1->currentIndex();
    if (at < PageControl1->count() - 1) PageControl1->setCurrentIndex(at + 1);
    setCaptions();
    // With nothing selected, the captured window, which is the last object, becomes current, so
    // the Edition page shows it.
    if (!TreeView1->currentItem() && !CapturedObjects.isEmpty()) {
        const QSignalBlocker quiet(TreeView1);  // the page is filled below, once
        TreeView1->setCurrentItem(findNode(TreeView1, QString::number(CapturedObjects.last().Handle), kHandleNode));
    }
    TreeView1Click();
}

// Stepping back also refills the page through currentChanged and pageShown.
void TForm16::Button4Click() {
    const int at = PageControl1->currentIndex();
    if (at > 0) PageControl1->setCurrentIndex(at - 1);
    setCaptions();
}

void TForm16::TreeView1Click() {
    QTreeWidgetItem* node = TreeView1->currentItem();
    while (node && image(node) != kHandleNode) node = TreeView1->itemAbove(node);
    if (!node) return;
    QWidget* page = PageControl1->currentWidget();
    if (page == TabSheet3) {
        ComboBox1->setCurrentText(node->text(0));
        loadBehaviour();
    }
    const TCmObjet* o = objectOf(node->text(0));
    if (page != TabSheet4 || !o) return;
    Edit1->setText(QString::number(o->Handle));
    Edit2->setText(QString::number(o->ParentHandle));
    Edit3->setText(o->ClassName);
    Edit4->setText(o->Text);
    Edit5->setText(QString::number(o->Width));
    Edit6->setText(QString::number(o->Height));
}

// Every number is read before anything is stored: a field that holds no
// whole number is named and nothing changes.
void TForm16::Button1Click() {
    if (CapturedObjects.isEmpty()) return;
    // The object is found by the handle shown in Edit1. If that matches nothing, the first object
    // is the one edited.
    TCmObjet* o = objectOf(Edit1->text());
    if (!o) o = &CapturedObjects.first();
    qint64 numbers[4];
    const std::pair<QLineEdit*, QString> fields[] = {
        {Edit1, u"Handle"_s}, {Edit2, u"Handle Parent"_s}, {Edit5, u"Longueur"_s}, {Edit6, u"Largeur"_s}};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // Handles are read as 64-bit numbers and sizes as int. For example, "12a" in Longueur is
        // named in the message and no field changes.
        numbers[i] = i < 2 ? fields[i].first->text().toLongLong(&ok) : fields[i].first->text().toInt(&ok);
        if (!ok) {
            Refuse(u"Le champ « %1 » doit contenir un nombre entier : « %2 » n'en est pas un."_s.arg(
                fields[i].second, fields[i].first->text()));
            return;
        }
    }
    o->Handle = numbers[0];
    o->ParentHandle = numbers[1];
    o->ClassName = Edit3->text();
    o->Text = Edit4->text();
    o->Width = int(numbers[2]);
    o->Height = int(numbers[3]);
    RebuildTree();
}

void TForm16::Button2Click() {
    TSettings& s = settings();
    s.SpyReduceForm = CheckBox1->isChecked();
    s.SpyReduceApp = CheckBox2->isChecked();
    s.SpyShowObjet = CheckBox3->isChecked();
    // The options go both to the settings in use and to the "Spy" section of the macro's
    // configuration file.
    platform::IniFile ini(ConfigFileName(EditedMacroPath()));
    ini.WriteString(u"Spy"_s, u"ReduceForm"_s, TForm1::BoolToText(s.SpyReduceForm));
    ini.WriteString(u"Spy"_s, u"ReduceApp"_s, TForm1::BoolToText(s.SpyReduceApp));
    ini.WriteString(u"Spy"_s, u"ShowObjet"_s, TForm1::BoolToText(s.SpyShowObjet));
    ini.UpdateFile();
}

// The developer documentation's search for the class (a class named "T..."
// is looked for without its "T" too).
void TForm16::SpeedButton1Click() {
    const QString name = Edit3->text();
    if (name.isEmpty()) return;
    QString query = name;
    // "TButton" is searched as "TButton+Button".
    if (name.startsWith(u't', Qt::CaseInsensitive)) query += u'+' + name.mid(1);
    Services().OpenUrl(QUrl(u"https://social.msdn.microsoft.com/search/results.aspx?na=81&st=a&View=msdn&qu=&qp=&qa="_s +
                            query + u"&qn=&c=4&s=2"_s));
}

void TForm16::FillCriteriaList() {
    const QSignalBlocker quiet(CheckListBox1);
    CheckListBox1->clear();
    for (const TCmObjet& o : std::as_const(CapturedObjects)) {
        // Each object gets a header row that is not checkable, then one checkable row per
        // criterion: handle, word and value joined by the parameter separator. CheckListBox1Change
        // splits rows back on that separator.
        new QListWidgetItem(u"+ Propriétés"_s, CheckListBox1);
        for (const CriterionWord& c : kWords) {
            auto* item = new QListWidgetItem(QString::number(o.Handle) + ParamSeparator() + QString::fromUtf16(c.word) +
                                                 ParamSeparator() + criterionValue(o, c.use),
                                             CheckListBox1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(o.*c.use ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void TForm16::CheckListBox1Change(QListWidgetItem* item) {
    // Header rows have no check box and are ignored.
    if (!(item->flags() & Qt::ItemIsUserCheckable)) return;
    const TParamFields f = SplitFields(item->text(), ParamSeparator());
    TCmObjet* o = objectOf(f[1]);
    if (!o) return;
    for (const CriterionWord& c : kWords)
        if (f[2] == QString::fromUtf16(c.word)) o->*c.use = item->checkState() == Qt::Checked;
    RebuildTree();
}

void TForm16::loadBehaviour() {
    const TCmObjet* o = objectOf(ComboBox1->currentText());
    if (!o || loading_) return;
    loading_ = true;
    // Stored actions count from 1. A 0 or an unknown value leaves the group with none checked.
    checkIndex(notFound_, o->NotFoundAction - 1);
    checkIndex(several_, o->SeveralAction - 1);
    ComboBox2->setEditText(o->CountVariable);
    ComboBox3->setEditText(o->Choice);
    ComboBox3->setEnabled(several_->checkedId() == 2);
    loading_ = false;
}

void TForm16::storeBehaviour() {
    TCmObjet* o = objectOf(ComboBox1->currentText());
    if (!o || loading_) return;
    // With nothing checked, checkedId is -1, so 0 is stored.
    o->NotFoundAction = notFound_->checkedId() + 1;
    o->SeveralAction = several_->checkedId() + 1;
    o->CountVariable = ComboBox2->currentText();
    o->Choice = ComboBox3->currentText();
}

// ---- Finishing ----

// "Suivant >>" moves on; "Terminer" writes once every row fits.
bool TForm16::Validate() {
    // Before the last page, "Valider" only advances, and returning false means nothing is written.
    if (Button5->text() != kFinish) {
        NextPage();
        return false;
    }
    // Only the objects Commit will write are checked.
    for (int i = firstWritten(); i < CapturedObjects.size(); ++i)
        if (!fitsWithAnyHandles(CapturedObjects[i]))
            return Refuse(u"L'objet %1 ne tient pas dans les %2 caractères d'une ligne : raccourcissez son texte "
                          "ou sa classe (page Edition)."_s.arg(CapturedObjects[i].Handle).arg(kMaxFieldLength));
    return true;
}

// From the last object whose parent is no criterion: its ancestors only led to it.
int TForm16::firstWritten() const {
    // Objects before the last one without the parent criterion are not written. For example, with
    // [A, B, C], where C uses its parent and B does not, the rows start at B. If every object uses
    // its parent, all are written.
    for (qsizetype i = CapturedObjects.size(); i-- > 0;)
        if (!CapturedObjects[i].UseParent) return int(i);
    return 0;
}

bool TForm16::loadedRowsIntact() const {
    const TMacroDocument* list = EditedMacro();
    for (qsizetype i = 0; i < loadedRows_.size(); ++i) {
        const QPersistentModelIndex& row = loadedRows_[i];
        if (!row.isValid() || list->keyword(row.row()) != u"Objet"_s || list->params(row.row()) != loadedParams_[i])
            return false;
    }
    // An empty remembered list counts as not intact, so a modification with nothing loaded is
    // refused.
    return !loadedRows_.isEmpty();
}

bool TForm16::Commit() {
    TEditorHost* host = EditorHost();
    if (Modifying() && !loadedRowsIntact())
        return Refuse(u"Les lignes en cours de modification ont été supprimées ou changées depuis l'ouverture de "
                      "cette fenêtre : la modification n'est pas enregistrée."_s);
    QVector<MacroCommand> objects;
    for (int i = firstWritten(); i < CapturedObjects.size(); ++i)
        objects.append({u"Objet"_s, ObjectParams(CapturedObjects[i]), 17});
    if (Modifying()) {
        QList<int> rows;
        for (const QPersistentModelIndex& row : std::as_const(loadedRows_)) rows << row.row();
        // After sorting, rows.first() is the top of the replaced block, which is then selected.
        std::sort(rows.begin(), rows.end());
        host->ReplaceRows(rows, objects);
        host->SelectRow(rows.first());
        return true;
    }
    const THistoryGroup group;
    // Both guards last until return, around every AddRow call.
    const EditModeAs add(false);
    for (const MacroCommand& object : std::as_const(objects)) host->AddRow(object);
    return true;
}

void TForm16::keyPressEvent(QKeyEvent* e) {
    // Enter clicks "Suivant >>" or "Terminer" while it is enabled, so it walks the pages. Other
    // keys get the base handling.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && Button5->isEnabled()) return Button5->click();
    TCommandDialog::keyPressEvent(e);
}
