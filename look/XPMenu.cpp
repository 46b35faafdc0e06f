/*
 * Keeps a registry of live stylers and the property marks that tie widgets and menu items to one
 * of them, and answers which styler, if any, paints a given widget or action. A styler joins the
 * registry when constructed and leaves when destroyed. StyleComponent, StyleFormComponents and
 * StyleOneComponent walk a window's descendants, menu bars and popup menus, and set or clear marks
 * by control kind and parent kind. At paint time, StylerOf reads the marks back, falls back to the
 * window's mark for unmarked controls, and returns a styler only while it is active.
 * MeasureMenuItem and ComputeColors give the item sizes and effective colours the painters use.
 */
#include "look/XPMenu.h"

#include "look/UpDown.h"
#include "look/XPColors.h"
#include "look/XPMenuManager.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPaintDevice>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <cmath>

namespace {
// Every styler alive; a mark names its styler, which may be gone.
QList<TXPMenu*>& stylers() {
    // Membership here is what tells a live styler from a pointer left in a property by a styler
    // already destroyed.
    static QList<TXPMenu*> alive;
    return alive;
}

bool leftOut(const QObject* o) { return o && o->property("Tag").toInt() == 999; }

void mark(QObject* o, TXPMenu* styler) {
    o->setProperty("XPStyled", true);
    // The styler is stored as a plain QObject pointer and stays in the property after the styler
    // dies, so markedBy checks it against the registry before using it.
    o->setProperty("XPMenu", QVariant::fromValue(static_cast<QObject*>(styler)));
}

void unmark(QObject* o) {
    // An invalid QVariant removes the dynamic property, so markedBy then sees the object as
    // unmarked.
    o->setProperty("XPStyled", QVariant());
    o->setProperty("XPMenu", QVariant());
}

TXPMenu* markedBy(const QObject* o) {
    if (!o || !o->property("XPStyled").toBool()) return nullptr;
    auto* styler = static_cast<TXPMenu*>(o->property("XPMenu").value<QObject*>());
    // The stored pointer is only compared with the registry entries and never followed, so a
    // destroyed styler yields null.
    return stylers().contains(styler) ? styler : nullptr;
}

// Tests one bit of a switch set, and a negative kind (the -1 for none) is never in it. With the
// default XPControls of 0x7FFFFF, bits 0 to 22 are set, one for each TXPControl from xcMainMenu to
// xcHotKey.
bool has(quint32 set, int bit) { return bit >= 0 && (set >> bit) & 1U; }

// The kind of parent a control sits on, or -1 when it holds no styled control
// (the inside of another control: a combo's edit, a tab bar's arrows).
int containerKind(const QWidget* parent) {
    if (!parent) return -1;
    if (parent->isWindow()) return xccForm;
    const int kind = XPControlKind(parent);
    if (kind == xcPanel) return xccPanel;
    if (kind == xcGroupBox) return xccGroupBox;
    // Any other known control kind, or a tab bar, is the inside of a control, so its children get
    // no styling.
    if (kind >= 0 || qobject_cast<const QTabBar*>(parent)) return -1;
    // A page of a QStackedWidget counts as a tab sheet. A widget whose grandparent is a
    // QScrollArea (the content under its viewport) counts as a scroll box.
    if (parent->parentWidget() && parent->parentWidget()->inherits("QStackedWidget")) return xccTabSheet;
    if (parent->parentWidget() && parent->parentWidget()->parentWidget() &&
        parent->parentWidget()->parentWidget()->inherits("QScrollArea"))
        return xccScrollBox;
    return xccForm;  // the client area of a form
}

// A control styler would style under its switches, ignoring the Tag.
bool styleable(const TXPMenu& styler, const QWidget* w) {
    // The control's kind and its parent's kind must both have their bits set, and -1 from either
    // one fails inside has.
    return has(styler.XPControls, XPControlKind(w)) && has(styler.XPContainers, containerKind(w->parentWidget()));
}
}  // namespace

// The tests run in order and the first match wins: QTreeView and QListView come before the generic
// QAbstractItemView. Only an exact QFrame counts as a panel, not a subclass such as QLabel. A push
// button with an icon counts as xcBitBtn.
int XPControlKind(const QWidget* w) {
    if (!w || w->isWindow()) return -1;
    if (qobject_cast<const QComboBox*>(w)) return xcCombo;
    if (qobject_cast<const QLineEdit*>(w)) return xcEdit;
    if (qobject_cast<const QPlainTextEdit*>(w)) return xcMemo;
    if (qobject_cast<const QTextEdit*>(w)) return xcRichEdit;
    if (qobject_cast<const QCheckBox*>(w)) return xcCheckBox;
    if (qobject_cast<const QRadioButton*>(w)) return xcRadioButton;
    if (auto* b = qobject_cast<const QPushButton*>(w)) return b->icon().isNull() ? xcButton : xcBitBtn;
    if (qobject_cast<const QToolButton*>(w)) return xcSpeedButton;
    if (qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const TUpDown*>(w)) return xcUpDown;
    if (qobject_cast<const QGroupBox*>(w)) return xcGroupBox;
    if (qobject_cast<const QTreeView*>(w)) return xcTreeView;
    if (qobject_cast<const QListView*>(w)) return xcListBox;
    if (qobject_cast<const QAbstractItemView*>(w)) return xcListView;
    if (qobject_cast<const QProgressBar*>(w)) return xcProgressBar;
    if (qobject_cast<const QKeySequenceEdit*>(w)) return xcHotKey;
    if (w->metaObject() == &QFrame::staticMetaObject) return xcPanel;
    return -1;
}

// form_ stays null when the owner is not a widget, and then no colours are computed here.
TXPMenu::TXPMenu(QObject* owner) : QObject(owner), form_(qobject_cast<QWidget*>(owner)) {
    setObjectName(QStringLiteral("XPMenu1"));
    Font = QApplication::font("QMenu");
    stylers().append(this);
    if (form_) ComputeColors();
    TXPMenuManager::Attach(this);
}

TXPMenu::~TXPMenu() {
    // Leaving the registry first makes every mark still naming this styler resolve to null from
    // now on.
    stylers().removeAll(this);
    TXPMenuManager::Detach(this);
}

void TXPMenu::SetActive(bool on) {
    // Turning off clears no marks: StylerOf just returns null for an inactive styler, so the marks
    // work again once it is switched back on.
    if (on == active_) return;
    active_ = on;
    if (on && form_) StyleComponent(form_);
    TXPMenuManager::RepaintAll();
}

TXPMenu* TXPMenu::StylerOf(const QWidget* w) {
    // A control is left out by its own Tag 999 or by its parent's.
    if (!w || leftOut(w) || leftOut(w->parentWidget())) return nullptr;
    TXPMenu* styler = markedBy(w);
    // A control added to a styled form after it was styled takes its look too.
    if (!styler && !w->isWindow())
        if (TXPMenu* form = markedBy(w->window()); form && styleable(*form, w)) styler = form;
    // A mark by an inactive styler gives null, so the base style paints the widget.
    return styler && styler->Active() ? styler : nullptr;
}

TXPMenu* TXPMenu::StylerOf(const QAction* item) {
    if (!item || leftOut(item)) return nullptr;
    TXPMenu* styler = markedBy(item);
    return styler && styler->Active() ? styler : nullptr;
}

TXPMenu* TXPMenu::StylerOfMenu(const QMenu* menu) { return menu ? StylerOf(menu->menuAction()) : nullptr; }

void TXPMenu::StyleComponent(QWidget* component) {
    // The component itself is marked, so a window styled here becomes the fallback styler for
    // controls added to it later.
    if (!active_ || !component || leftOut(component)) return;
    mark(component, this);
    StyleOneComponent(component, true, true);
}

void TXPMenu::StyleMenuItemTree(QAction* item, bool subItems) {
    // A left-out item returns before it is marked, so its whole subtree is skipped.
    if (!item || leftOut(item)) return;
    mark(item, this);
    if (!subItems || !item->menu()) return;
    for (QAction* sub : item->menu()->actions()) StyleMenuItemTree(sub, true);
}

// Enabling marks the item unless its Tag is 999, and disabling unmarks it whatever its Tag. The
// walk goes into the sub-menu either way, so items under a left-out item are still judged one by
// one.
void TXPMenu::switchItem(QAction* item, bool enable) {
    if (enable && !leftOut(item)) mark(item, this);
    else if (!enable) unmark(item);
    if (item->menu())
        for (QAction* sub : item->menu()->actions()) switchItem(sub, enable);
}

void TXPMenu::StyleFormComponents(QWidget* form, bool enable, bool update) {
    if (!form) return;
    // findChildren walks every descendant, not only direct children. Nested windows are skipped
    // except QMenu, because a popup menu is a window of its own.
    for (QWidget* w : form->findChildren<QWidget*>())
        if (!w->isWindow() || qobject_cast<QMenu*>(w)) StyleOneComponent(w, enable, update);
}

void TXPMenu::StyleOneComponent(QObject* component, bool enable, bool update) {
    // A menu bar is styled through its actions rather than by a mark of its own, and the bar's Tag
    // 999 excludes all of its items.
    if (auto* bar = qobject_cast<QMenuBar*>(component)) {
        if (!has(XPControls, xcMainMenu) || leftOut(bar)) return;
        for (QAction* item : bar->actions()) switchItem(item, enable);
        return;
    }
    if (auto* menu = qobject_cast<QMenu*>(component)) {
        // The menu action carries the mark that StylerOfMenu reads for the panel, and switchItem
        // also reaches every item below it.
        if (has(XPControls, xcPopupMenu)) switchItem(menu->menuAction(), enable);
        return;
    }
    auto* w = qobject_cast<QWidget*>(component);
    if (!w) return;
    if (w->isWindow()) {
        StyleFormComponents(w, enable, update);
        return;
    }
    // A parentless control, or one whose kind or parent kind is switched off, is left untouched,
    // marks included.
    if (!w->parentWidget() || !styleable(*this, w)) return;
    if (enable && !leftOut(w) && !leftOut(w->parentWidget())) {
        mark(w, this);
        // Hover must be on for State_MouseOver to reach the painters, which use it for a hot
        // control.
        w->setAttribute(Qt::WA_Hover, true);
    } else if (!enable) {
        unmark(w);
    }
    if (update) w->update();
}

void TXPMenu::MeasureMenuItem(const TMenuItemInfo& item, int& width, int& height) const {
    // An inactive styler leaves width and height as they came in.
    if (!active_) return;
    QString text = item.separator() ? QString() : item.caption;
    // The shortcut, plus three wide letters of padding, is measured together with the caption as
    // one string.
    if (!item.shortcut.trimmed().isEmpty()) text += item.shortcut + QStringLiteral("WWW");
    const QFontMetrics fm(Font);
    int w = fm.horizontalAdvance(text) + 5;
    // The '&' before a mnemonic is not drawn, so one '&' width is taken back, and only one however
    // many the text holds. Example: "&Open" in a popup with no shortcut and no glyph measures
    // advance("&Open") + 5 − advance('&') + IconWidth 24.
    if (text.contains(u'&')) w -= fm.horizontalAdvance(u'&');
    if (!item.topLevel && item.hasSubItems) w += 6;
    // A bar item adds the caption inset 3, a blank and the frame inset 8.
    if (item.topLevel) w += kCaptionInset + fm.horizontalAdvance(u' ') + kBarFrameInset;
    int glyphWidth = item.glyph.isNull() ? 0 : item.glyph.width();
    const int glyphHeight = item.glyph.isNull() ? 0 : item.glyph.height();
    // Popup items reserve at least the icon column, so captions line up with or without a glyph.
    if (!item.topLevel) glyphWidth = std::max(glyphWidth, IconWidth);
    width = std::max(width, w + glyphWidth);
    if (item.separator()) {
        // A separator's height is set to 4 outright rather than grown, while its width still
        // counts.
        height = 4;
        return;
    }
    const int textHeight = fm.height();
    // Example: a text height of 16 gives 16 + 12 = 28, and a 16-pixel glyph gives 22, so the
    // height is 28.
    const int h = std::max(textHeight + int(std::nearbyint(0.75 * textHeight)), glyphHeight + 6);
    height = std::max(height, h);
}

void TXPMenu::ComputeColors(const QPaintDevice* device) {
    // Below 16 bits per pixel the device counts as low colour. With no device and no screen, 24
    // bits is assumed.
    HighColor = (device ? device->depth() : QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->depth()
                                                                             : 24) >= 16;
    FocusLightLevel = 16;
    PressLightLevel = 40;
    // Effective colours come first from the published properties. With UseSystemColors, most are
    // then replaced by shades of system colours.
    ItemColor = Color;
    IconColumnColor = IconBackColor;
    if (HighColor) {
        SelectFillColor = UseDimColor ? Lighten(SelectColor, 68) : SelectColor;
        CheckAreaColor = UseDimColor ? Lighten(SelectColor, 80) : SelectColor;
        CheckAreaSelectedColor = UseDimColor ? Lighten(SelectColor, 50) : SelectColor;
        MenuBorderColor = Shade(clBtnFace, 90);
        MenuShadowColor = Shade(clBtnFace, 76);
    } else {
        SelectFillColor = SelectColor;
        CheckAreaColor = 0xFFFFFF;
        CheckAreaSelectedColor = 0xC0C0C0;
        MenuBorderColor = MenuShadowColor = clBtnShadow;
    }
    SelectFrameColor = SelectBorderColor;
    SelectTextColor = SelectFontColor;
    BarColor = MenuBarColor;
    DisabledTextColor = DisabledColor;
    CheckFrameColor = CheckedColor;
    SeparatorLineColor = SeparatorColor;
    if (!UseSystemColors) return;
    SelectTextColor = FontColor;
    SelectFrameColor = CheckFrameColor = clHighlight;
    BarColor = clBtnFace;
    if (HighColor) {
        ItemColor = Lighten(clBtnFace, 86);
        IconColumnColor = Lighten(clBtnFace, 16);
        SelectFillColor = Lighten(clHighlight, 68);
        DisabledTextColor = Lighten(clBtnShadow, 10);
        SeparatorLineColor = Lighten(clBtnShadow, 25);
        CheckAreaColor = Lighten(clHighlight, 80);
        CheckAreaSelectedColor = Lighten(clHighlight, 50);
    } else {
        ItemColor = SelectFillColor = CheckAreaColor = CheckAreaSelectedColor = 0xFFFFFF;
        IconColumnColor = clBtnFace;
        DisabledTextColor = SeparatorLineColor = clBtnShadow;
    }
}

TColor TXPMenu::ReadableColor(TColor c) const {
    const QColor q = ColorToQColor(c);
    // A red–blue average under 151 with green under 201 counts as dark and gets a lightened c, and
    // anything else gets FontColor. Example: (0, 0, 128) averages 64 with green 0, so it is
    // lightened, while white averages 255 and gets FontColor.
    if ((q.red() + q.blue()) / 2 < 151 && q.green() < 201) return Lighten(c, 90);
    return FontColor;
}
