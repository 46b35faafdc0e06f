/*
 * Shows an on-screen keyboard where one to three keys and an action are chosen for a "Type
 * Special" row. TKeyButton paints one key with its caption shrunk to fit, and TLockShape shows a
 * lock state. TForm4 builds one button per KeyPlaces() entry, names them from the active keyboard
 * layout, and keeps the chosen keys' names in SelectedKeys, in step with SelectedKeyCount, through
 * select_touche. BuildParams writes the slot names and then the action marker, and LoadFields
 * reads them back. While open, the form listens to the editor's hotkey manager for lock changes,
 * registers Caps Lock globally, and undoes both in FormClose. A child chooser lists the installed
 * layouts by language and sub-language and renames the keys from the chosen one.
 */
#include "editors/Unit4.h"

#include "core/KeyBoard.h"
#include "core/Params.h"
#include "look/XPMenu.h"
#include "platform/Platform.h"
#include "platform/VirtualKeys.h"
#include "ui/StartupWindow.h"
#include "ui/EditorHost.h"

#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// TForm4::SpeedButton finds keys by this object name; the tag is kept as a dynamic property that
// Tag() reads back.
TKeyButton::TKeyButton(int number, int tag, QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("SpeedButton%1").arg(number));
    setProperty("Tag", tag);
    // "?" stays until UpdateKeyBoard names the key; AfterShow tests for it.
    setText(QStringLiteral("?"));
    setAutoRaise(false);
}

namespace {
// The keypad's keys whose names carry the keypad's mark, by tag.
bool markedKeypadKey(int tag) { return tag == 55 || (tag >= 71 && tag <= 83) || tag == 128 || tag == 153; }

// The room of a caption inside its key.
QRect captionRoom(const QWidget& key) { return key.rect().adjusted(1, 1, -1, -1); }
// Used both to measure the caption and to draw it, so a size found to fit is drawn exactly as
// measured.
constexpr int kCaptionFlags = Qt::AlignCenter | Qt::TextWordWrap;
}  // namespace

QString TKeyButton::Caption() const {
    const QString name = text();
    // Keys outside the keypad show their name unchanged.
    if (!markedKeypadKey(Tag())) return name;
    const qsizetype bracket = name.lastIndexOf(u" ("_s);
    // bracket must be above 0, so a name beginning with " (" is not cut down to nothing.
    const QString cap = bracket > 0 && name.endsWith(u')') ? name.left(bracket)
                        : name.startsWith(u"Num "_s)        ? name.mid(4)
                                                            : name;
    // If cutting leaves only spaces, the whole name is shown instead: "Num " gives "Num ".
    return cap.trimmed().isEmpty() ? name : cap.trimmed();
}

QFont TKeyButton::CaptionFont() const {
    const QRect room = captionRoom(*this);
    QFont f = font();
    // Steps down one pixel at a time from the font's current size until the wrapped caption fits;
    // if none fits, the last size tried, 2, is kept. For a caption that overflows at 12 px but
    // fits at 11 px, the key uses 11 px.
    for (int size = QFontInfo(f).pixelSize(); size > 1; --size) {
        f.setPixelSize(size);
        // boundingRect with the room as layout rectangle and word wrap gives the wrapped text's
        // extent; containing it means no line spills over the key.
        if (room.contains(QFontMetrics(f).boundingRect(room, kCaptionFlags, Caption()))) break;
    }
    return f;
}

QRect TKeyButton::CaptionBounds() const {
    return QFontMetrics(CaptionFont()).boundingRect(captionRoom(*this), kCaptionFlags, Caption());
}

void TKeyButton::DrawCaption(QPainter& p, QPoint shift) const {
    p.setFont(CaptionFont());
    p.drawText(captionRoom(*this).translated(shift), kCaptionFlags, Caption());
}

void TKeyButton::SetSelected(bool on) {
    selected_ = on;
    update();
}

void TKeyButton::paintEvent(QPaintEvent*) {
    // Once the dialog is made and the key has an XP styler, the dialog paints the whole key;
    // otherwise the native tool-button frame is drawn, then the caption.
    if (Form4.made() && TXPMenu::StylerOf(this)) return Form4->PaintSpeedButton(this, underMouse(), isDown(), false);
    QStylePainter p(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The text is cleared so the style does not draw the raw name; DrawCaption draws the
    // shortened, wrapped caption instead.
    option.text.clear();
    p.drawComplexControl(QStyle::CC_ToolButton, option);
    if (selected_) p.setPen(Qt::red);
    DrawCaption(p);
}

TLockShape::TLockShape(const QString& name, QWidget* parent) : QWidget(parent) { setObjectName(name); }

void TLockShape::SetOn(bool on) {
    brush_ = on ? QColor(Qt::green) : QColor(Qt::white);  // Qt's green is lime: 0x00ff00
    update();
}

void TLockShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(brush_);
    // The rectangle is shrunk by one pixel so its outline stays inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

namespace {

// The order is relied on: index 1 writes kKeyDown and index 2 kKeyUp in BuildParams, and
// LoadFields sets those indexes back.
const QStringList kActions = {u"Appuyer & relâcher"_s, u"Appuyer"_s, u"Relâcher"_s};
const QString kKeyDown = u"[KeyDown]"_s;
const QString kKeyUp = u"[KeyUp]"_s;

QLabel* label(QWidget* parent, const QString& name, const QString& text, QRect place) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(place);
    return l;
}

// A name's language and the rest of it, split at its last "(".
std::pair<QString, QString> splitName(const QString& name) {
    // Cut at the last "(", so "Français (Canada)" gives "Français" and "(Canada)"; the second part
    // keeps its bracket, and a name without "(" has an empty second part.
    const qsizetype bracket = name.lastIndexOf(u'(');
    if (bracket < 0) return {name.trimmed(), QString()};
    return {name.left(bracket).trimmed(), name.mid(bracket)};
}

QString joinName(const QString& language, const QString& sub) {
    // Rebuilds a name from splitName's two parts: "Français" and "(Canada)" give "Français
    // (Canada)".
    return sub.isEmpty() ? language : language + u' ' + sub;
}

}  // namespace

TForm4::TForm4(QWidget* parent) : TCommandDialog(4, u"Saisie de touche"_s, u"Type Special"_s, parent) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    QFont small = font();
    small.setPointSize(7);
    // One button per key place, placed by absolute geometry; numbers without a place get no
    // button, which is why SpeedButton can return null.
    for (const KeyPlace& k : KeyPlaces()) {
        auto* key = new TKeyButton(k.number, k.tag, this);
        key->setFont(small);
        key->setGeometry(k.left, k.top, k.width, k.height);
        // Every key click goes through select_touche for that key.
        connect(key, &QToolButton::clicked, this, [this, key] { select_touche(key); });
    }
    label(this, u"Label3"_s, u"Action"_s, {8, 170, 120, 16});
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->addItems(kActions);
    ComboBox1->setGeometry(8, 188, 160, 24);
    Shape1 = new TLockShape(u"Shape1"_s, this);
    Shape1->setGeometry(190, 178, 14, 10);
    label(this, u"Label2"_s, u"Num lock"_s, {210, 175, 70, 16});
    Shape2 = new TLockShape(u"Shape2"_s, this);
    Shape2->setGeometry(190, 198, 14, 10);
    label(this, u"Label1"_s, u"Caps lock"_s, {210, 195, 70, 16});
    Button3 = new QPushButton(u"Liste des langues"_s, this);
    Button3->setObjectName(u"Button3"_s);
    Button3->setGeometry(290, 188, 120, 26);
    connect(Button3, &QPushButton::clicked, this, &TForm4::LangDialogShow);
    // The base dialog's two buttons are moved onto the bottom row with the chooser button.
    Button1->setGeometry(420, 188, 72, 26);
    Button2->setGeometry(498, 188, 72, 26);
    setFixedSize(580, 226);

    // The platform returns the active layout's id; it is replaced by the matching installed
    // layout's name, and stays the id in the title when none matches.
    KeyboardLanguage = platform::desktop().KeyboardLayout();
    for (const platform::KeyboardLayoutInfo& layout : platform::desktop().KeyboardLayouts())
        if (layout.id == KeyboardLanguage) KeyboardLanguage = layout.name;
    setWindowTitle(u"Saisie de touche - "_s + KeyboardLanguage);
    UpdateKeyBoard();
}

TForm4::~TForm4() {
    // Removes the listener in case the dialog is destroyed without FormClose having run.
    if (THotKeyManager* hotKeys = EditorHotKeys()) hotKeys->RemoveListener(this);
}

namespace {

// The key pictures of the folder "ressources", by button number.
constexpr std::pair<int, const char*> kKeyPictures[] = {
    {1, "KEY"},          {70, "KEY22PAR38"},  {31, "KEY22PAR38"}, {110, "KEY22PAR38"}, {8, "KEY22PAR38"},
    {2, "KEY22PAR38"},   {71, "KEY22PAR198"}, {30, "KEY22PAR49"}, {92, "KEY22PAR49"},  {72, "KEY46PAR33"},
    {9, "KEY22PAR57"},   {91, "KEY46PAR23"},  {87, "KEY46PAR23"},
};

}  // namespace

// Pictures are set only in the XP look, and a file that fails to load is skipped.
void TForm4::LoadPictures(const QDir& folder) {
    if (ActiveXPMenu()) {
        for (const auto& [n, name] : kKeyPictures)
            if (TKeyButton* b = SpeedButton(n))
                if (const QPixmap picture = ResourcePicture(folder, QLatin1String(name)); !picture.isNull())
                    b->setIcon(picture);
    }
    // Then, whichever look is active, if key 1 has an icon, every key from 2 to 110 still without
    // one takes it.
    if (TKeyButton* first = SpeedButton(1); first && !first->icon().isNull())
        for (int n = 2; n <= 110; ++n)
            if (TKeyButton* b = SpeedButton(n); b && b->icon().isNull()) b->setIcon(first->icon());
}

TKeyButton* TForm4::SpeedButton(int n) const {
    // Only direct children are searched, with the same name pattern as the TKeyButton constructor.
    return findChild<TKeyButton*>(QStringLiteral("SpeedButton%1").arg(n), Qt::FindDirectChildrenOnly);
}

void TForm4::PaintSpeedButton(TKeyButton* key, bool hot, bool, bool) {
    QPainter p(key);
    // The face starts black, so a key without a picture shows black.
    p.fillRect(key->rect(), Qt::black);
    const QIcon glyph = key->icon();
    // While hot, picture and caption are both drawn 2 pixels up and to the left.
    const int shift = hot ? -2 : 0;
    if (!glyph.isNull()) {
        const QList<QSize> sizes = glyph.availableSizes();
        // The icon is drawn at its first available size, or at the key's size when it reports
        // none.
        p.drawPixmap(shift, shift, glyph.pixmap(sizes.isEmpty() ? key->size() : sizes.first()));
    }
    // Without a picture the face stays black: the name is written in white.
    p.setPen(glyph.isNull() ? QColor(Qt::white) : key->palette().color(QPalette::ButtonText));
    // A selected key's caption is red, whatever pen was chosen above.
    if (key->Selected()) p.setPen(Qt::red);
    key->DrawCaption(p, QPoint(shift, shift));
}

void TForm4::UpdateKeyBoard() {
    // UpdateKeyNames refreshes the key table first; every name below is read from it.
    UpdateKeyNames();
    for (const KeyPlace& k : KeyPlaces()) {
        TKeyButton* key = SpeedButton(k.number);
        // The tool tip is Hint(), the full name stored in slots and rows, while the face may show
        // a shortened Caption. Every place has a button, so the lookup does not return null here.
        key->setText(KeyName(k.number));
        key->setToolTip(KeyName(k.number));
        key->update();
    }
}

// ---- Selection ----

void TForm4::select_touche(TKeyButton* key) {
    // Deselecting clears the key's slot and leaves a gap there: with A, B and C selected, freeing
    // B gives A, empty, C, and selecting D then gives A, D, C, which is the order BuildParams
    // writes.
    if (key->Selected()) {
        key->SetSelected(false);
        // Slots hold names, so the first slot with this key's name is the one cleared.
        for (QString& slot : SelectedKeys)
            if (slot == key->Hint()) {
                slot.clear();
                break;
            }
        --SelectedKeyCount;
        return;
    }
    // Three is the number of slots, so a fourth selection would have no slot to fill.
    if (SelectedKeyCount >= 3) {
        Refuse(u"Le nombre de touche appuyé simultanément ne peut excéder 3."_s);
        return;
    }
    key->SetSelected(true);
    for (QString& slot : SelectedKeys)
        if (slot.isEmpty()) {
            slot = key->Hint();
            break;
        }
    ++SelectedKeyCount;
}

// ---- Opening ----

void TForm4::opening() {
    // The listener is added on each opening, and capsLockKey_ keeps Caps Lock registered only
    // once, until FormClose, recording whether registration succeeded (non-zero).
    if (THotKeyManager* hotKeys = EditorHotKeys()) {
        hotKeys->AddListener(this);
        if (!capsLockKey_) capsLockKey_ = hotKeys->AddGlobalHotKey(platform::VK_CAPITAL) != 0;
    }
    // Selections, slots and count are reset together, as select_touche needs them to agree.
    for (const KeyPlace& k : KeyPlaces()) SpeedButton(k.number)->SetSelected(false);
    SelectedKeys = {};
    SelectedKeyCount = 0;
    // The action defaults to press and release.
    ComboBox1->setCurrentIndex(0);
    // Lock states are read once here; later changes arrive through LockStateChanged.
    showLocks();
}

void TForm4::LoadDefaults() { opening(); }

// Each field selects one key of that name not selected yet (the last one of
// the keyboard first), so a row never reopens with a key twice or a warning.
void TForm4::LoadFields(const QString& params) {
    opening();
    // The loops below read fields 1 through Count - 1.
    TParamFields fields = SplitFields(params, ParamSeparator(), SplitRule::Editor);
    const int n = fields.Count - 1;
    // A key named like the separator leaves an empty field between two separators.
    for (int i = 1; i <= n; ++i)
        if (fields[i].isEmpty()) {
            fields[i] = ParamSeparator();
            break;
        }
    // An action marker is only recognized as the last field.
    if (n >= 1 && fields[n] == kKeyDown) ComboBox1->setCurrentIndex(1);
    if (n >= 1 && fields[n] == kKeyUp) ComboBox1->setCurrentIndex(2);
    const auto places = KeyPlaces();
    // Reading stops once three keys are selected, matching the refusal in select_touche.
    for (int i = 1; i <= n && SelectedKeyCount < 3; ++i) {
        if (fields[i].isEmpty()) continue;
        // Searching from the last place and skipping selected keys means two equal names select
        // two different keys.
        for (auto k = places.rbegin(); k != places.rend(); ++k) {
            TKeyButton* key = SpeedButton(k->number);
            if (!key->Selected() && key->Hint() == fields[i]) {
                select_touche(key);
                break;
            }
        }
    }
}

// If the four keys tested still show "?", the layout chooser is opened, as if "Liste des langues"
// were clicked.
void TForm4::AfterShow() {
    // No layout could name the keys: the user picks one.
    if (SpeedButton(1)->text() == u"?" && SpeedButton(2)->text() == u"?" && SpeedButton(3)->text() == u"?" &&
        SpeedButton(5)->text() == u"?")
        Button3->click();
}

void TForm4::showLocks() {
    platform::Platform& desk = platform::desktop();
    Shape1->SetOn(desk.IsKeyToggled(platform::VK_NUMLOCK));
    Shape2->SetOn(desk.IsKeyToggled(platform::VK_CAPITAL));
}

// Called by the hotkey manager for lock changes; other virtual keys are ignored.
void TForm4::LockStateChanged(uint8_t vk, bool on) {
    if (vk == platform::VK_NUMLOCK) Shape1->SetOn(on);
    if (vk == platform::VK_CAPITAL) Shape2->SetOn(on);
}

// ---- Valider ----

bool TForm4::Validate() {
    // The refusal's result is returned; at least one key must be chosen.
    if (SelectedKeyCount == 0) return Refuse(u"Vous devez sélectionner au moins 1 touche clavier."_s);
    return true;
}

// Every non-empty slot is written followed by the separator, then the action marker for "Appuyer"
// or "Relâcher"; "Appuyer & relâcher" adds nothing.
QString TForm4::BuildParams() const {
    QString s;
    for (const QString& slot : SelectedKeys)
        if (!slot.isEmpty()) s += slot + ParamSeparator();
    if (ComboBox1->currentText() == kActions[1]) s += kKeyDown + ParamSeparator();
    if (ComboBox1->currentText() == kActions[2]) s += kKeyUp + ParamSeparator();
    return s;
}

void TForm4::FormClose() {
    if (THotKeyManager* hotKeys = EditorHotKeys()) {
        // Caps Lock is unregistered only if this dialog registered it.
        if (capsLockKey_) hotKeys->RemoveGlobalHotKey(platform::VK_CAPITAL);
        hotKeys->RemoveListener(this);
    }
    // Slots and count are not reset here; opening does that next time.
    for (const KeyPlace& k : KeyPlaces()) SpeedButton(k.number)->SetSelected(false);
    capsLockKey_ = false;
    // LangDialog becomes null once the chooser is deleted, so it is only closed while it still
    // exists.
    if (LangDialog) LangDialog->close();
}

// ---- The layout chooser ----

void TForm4::LoadLangToTString() {
    // Two parallel lists: the same index is the same layout, which OnClickOkButton relies on to
    // turn a name into an id.
    LayoutIds.clear();
    LayoutNames.clear();
    for (const platform::KeyboardLayoutInfo& layout : platform::desktop().KeyboardLayouts()) {
        LayoutIds << layout.id;
        LayoutNames << layout.name;
    }
}

QStringList TForm4::ExtractLang(const QStringList& names) {
    QStringList out;
    for (const QString& name : names)
        if (const QString language = splitName(name).first; !out.contains(language)) out << language;
    return out;
}

QStringList TForm4::ExtractSubLang(const QStringList& names, const QString& language) {
    QStringList out;
    for (const QString& name : names)
        if (const auto [lang, sub] = splitName(name); lang == language && !out.contains(sub)) out << sub;
    return out;
}

void TForm4::LangDialogShow() {
    // Only one chooser exists at a time; an open one is brought forward.
    if (LangDialog && LangDialog->isVisible()) return LangDialog->raise();
    delete LangDialog;  // closed, not deleted yet
    auto* dialog = new QWidget(this, Qt::Dialog);
    LangDialog = dialog;
    dialog->setObjectName(u"LangDialog"_s);
    // Closing deletes the chooser, which nulls the LangDialog pointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Window-modal: the key dialog is blocked while the chooser is open.
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(u"Liste des Langues disponibles"_s);
    dialog->resize(400, 300);
    auto* top = new QWidget(dialog);
    top->setFixedHeight(22);
    new QLabel(u"Langue"_s, top);
    label(top, u"Label2"_s, u"Sous-Langue"_s, {125, 0, 200, 20});
    Lg = new QListWidget(dialog);
    Lg->setObjectName(u"Lg"_s);
    SubLg = new QListWidget(dialog);
    SubLg->setObjectName(u"SubLg"_s);
    auto* lists = new QHBoxLayout;
    lists->addWidget(Lg, 1);
    lists->addWidget(SubLg, 2);
    auto* bottom = new QWidget(dialog);
    bottom->setFixedHeight(42);
    auto* ok = new QPushButton(u"Valider"_s, bottom);
    ok->setObjectName(u"OkButton"_s);
    ok->move(210, 10);
    auto* cancel = new QPushButton(u"Annuler"_s, bottom);
    cancel->setObjectName(u"CancelButton"_s);
    cancel->move(300, 10);
    auto* column = new QVBoxLayout(dialog);
    column->addWidget(top);
    column->addLayout(lists, 1);
    column->addWidget(bottom);
    // Connected before filling, so selecting the current language below also fills SubLg before it
    // is searched for the current sub-language.
    connect(Lg, &QListWidget::currentRowChanged, this, &TForm4::OnClickLg);
    connect(ok, &QPushButton::clicked, this, &TForm4::OnClickOkButton);
    connect(cancel, &QPushButton::clicked, this, &TForm4::OnClickCancelButton);

    LoadLangToTString();
    Lg->addItems(ExtractLang(LayoutNames));
    const auto [language, sub] = splitName(KeyboardLanguage);
    const QList<QListWidgetItem*> current = Lg->findItems(language, Qt::MatchExactly);
    // Falls back to the first language when the current one is not listed.
    Lg->setCurrentRow(current.isEmpty() ? 0 : Lg->row(current.first()));
    if (const QList<QListWidgetItem*> s = SubLg->findItems(sub, Qt::MatchExactly); !s.isEmpty())
        SubLg->setCurrentItem(s.first());
    dialog->show();
}

void TForm4::OnClickLg() {
    // With no current language there is nothing to list.
    if (!Lg->currentItem()) return;
    SubLg->clear();
    SubLg->addItems(ExtractSubLang(LayoutNames, Lg->currentItem()->text()));
    SubLg->setCurrentRow(0);
}

// Only the names change: the session's keyboard stays as it is.
void TForm4::OnClickOkButton() {
    // Both lists' current texts are joined back into a full layout name; a missing item gives
    // empty text.
    const QString name = joinName(Lg->currentItem() ? Lg->currentItem()->text() : QString(),
                                  SubLg->currentItem() ? SubLg->currentItem()->text() : QString());
    // Only an installed layout's exact name is accepted; anything else is refused.
    const qsizetype i = LayoutNames.indexOf(name);
    if (i < 0) {
        Refuse(u"Erreur de sélection."_s);
    } else {
        // The layout is loaded before UpdateKeyBoard, which reads the key names from the active
        // layout.
        platform::desktop().LoadKeyboardLayout(LayoutIds[i]);
        UpdateKeyBoard();
        KeyboardLanguage = LayoutNames[i];
        setWindowTitle(u"Saisie de touche - "_s + KeyboardLanguage);
    }
    // The chooser closes whether or not a layout was accepted.
    LangDialog->close();
}

void TForm4::OnClickCancelButton() { LangDialog->close(); }
