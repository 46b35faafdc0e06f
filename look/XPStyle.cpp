/*
 * Wraps the application's base style in a proxy that paints marked menus and controls in their
 * styler's XP look and passes everything else unchanged to QProxyStyle. Each entry point first
 * asks TXPMenu which styler, if any, owns the widget or menu item, and falls through to the base
 * when there is none. A menu item is found among its menu's actions by rectangle when painting and
 * by caption when measuring. It is then turned into a TMenuItemInfo for the styler's DrawMenuItem
 * or MeasureMenuItem. Controls get a Context, built after the styler's colours are recomputed for
 * the painter's device, and the xpcontrols painters draw them.
 */
#include "look/XPStyle.h"

#include "look/UpDown.h"
#include "look/XPColors.h"
#include "look/XPControls.h"
#include "look/XPMenu.h"
#include "look/XPPaint.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>
#include <functional>

using namespace xppaint;

namespace {
// Room added to each measured item, as the system adds a check-mark width
// to the items it lets a program draw: the caption and the sub-menu arrow
// stay inside the item.
constexpr int kCheckMarkRoom = 12;

// The action a menu or menu bar paints in rectangle r, or measures with text.
QAction* itemAt(const QWidget* widget, const QStyleOptionMenuItem& option, bool byRect) {
    QList<QAction*> actions;
    std::function<QRect(QAction*)> geometry;
    if (auto* menu = qobject_cast<const QMenu*>(widget)) {
        actions = menu->actions();
        geometry = [menu](QAction* a) { return menu->actionGeometry(a); };
    } else if (auto* bar = qobject_cast<const QMenuBar*>(widget)) {
        actions = bar->actions();
        geometry = [bar](QAction* a) { return bar->actionGeometry(a); };
    }
    // Painting matches the rectangle the menu gives the action. Measuring has no such rectangle,
    // so it matches the caption before any tab, and the first action with that caption wins. A
    // widget that is neither a menu nor a bar has no actions, so the result is null.
    for (QAction* a : actions) {
        if (byRect ? geometry(a) == option.rect : option.text.section(u'\t', 0, 0) == a->text().section(u'\t', 0, 0))
            return a;
    }
    return nullptr;
}

TMenuItemInfo menuItemInfo(const QStyleOptionMenuItem& option, bool topLevel) {
    TMenuItemInfo item;
    item.topLevel = topLevel;
    // Text before a tab is the caption and text after it the shortcut, so "Open\tCtrl+O" gives
    // caption "Open" and shortcut "Ctrl+O". A separator gets the "-" caption that TMenuItemInfo
    // reads as one.
    item.caption = option.menuItemType == QStyleOptionMenuItem::Separator ? QStringLiteral("-")
                                                                         : option.text.section(u'\t', 0, 0);
    item.shortcut = option.text.contains(u'\t') ? option.text.section(u'\t', 1) : QString();
    // Glyphs are always taken at 16×16, whatever the icon's own sizes.
    if (!option.icon.isNull()) item.glyph = option.icon.pixmap(16, 16).toImage();
    item.hasSubItems = option.menuItemType == QStyleOptionMenuItem::SubMenu;
    // The checked flag counts only on a checkable item.
    item.checked = option.checkType != QStyleOptionMenuItem::NotCheckable && option.checked;
    item.radio = option.checkType == QStyleOptionMenuItem::Exclusive;
    item.enabled = option.state & QStyle::State_Enabled;
    item.isDefault = option.menuItemType == QStyleOptionMenuItem::DefaultItem;
    item.rightToLeft = option.direction == Qt::RightToLeft;
    return item;
}

// The styler of the item painted or measured, or null.
TXPMenu* itemStyler(const QStyleOption* option, const QWidget* widget, bool byRect) {
    auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item) return nullptr;
    QAction* action = itemAt(widget, *item, byRect);
    // Separators are made with their menu: they take its look.
    if (action && action->isSeparator() && !action->property("XPStyled").isValid() &&
        action->property("Tag").toInt() != 999)
        return TXPMenu::StylerOfMenu(qobject_cast<const QMenu*>(widget));
    return TXPMenu::StylerOf(action);
}

// A small arrow pointing to a sub-menu, at the right of its item.
void drawSubMenuArrow(QPainter& p, const QRect& r, bool rightToLeft, TColor color) {
    const int cy = r.center().y();
    // Four vertical strokes of 1, 3, 5 and 7 pixels form a triangle. Its tip sits 4 pixels in from
    // the right edge (the left edge for right-to-left) and points outward.
    for (int i = 0; i < 4; ++i) {
        const int x = rightToLeft ? r.left() + 4 + i : r.right() - 4 - i;
        line(p, x, cy - i, x, cy + i, color);
    }
}

xpcontrols::Context context(TXPMenu& styler, const QStyle& style, const QStyleOption* option, QPainter* p,
                            const QWidget* widget) {
    // Colours are recomputed for every painted element, so they follow the device depth and any
    // property changed since the last paint.
    styler.ComputeColors(p->device());
    return {styler, style, *option, *p, widget};
}
}  // namespace

TXPStyle::TXPStyle(QStyle* base) : QProxyStyle(base) {}

void TXPStyle::Install() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Only a widget application gets the style, and a style already of this kind is not wrapped a
    // second time.
    if (!app || qobject_cast<TXPStyle*>(QApplication::style())) return;
    // The base is a new instance of the current style, created by name, or Fusion when that name
    // yields none.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    if (!base) base = QStyleFactory::create(QStringLiteral("Fusion"));
    QApplication::setStyle(new TXPStyle(base));
}

bool TXPStyle::drawMenu(ControlElement element, const QStyleOption* option, QPainter* p, const QWidget* widget) const {
    const bool top = element == CE_MenuBarItem;
    TXPMenu* styler = itemStyler(option, widget, true);
    // With no styler the result is false, so drawControl paints the item with the base style.
    if (!styler) return false;
    const auto& o = *qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const TMenuItemInfo item = menuItemInfo(o, top);
    // In the bar, an open item is sunken and counts as selected. An item only under the mouse is
    // selected but not sunken, and is drawn hot instead. In a popup, State_Selected alone selects.
    const bool selected = top ? bool(o.state & State_Sunken) : bool(o.state & State_Selected);
    const bool hot = top && (o.state & State_Selected) && !(o.state & State_Sunken);
    styler->DrawMenuItem(*p, o.rect, item, selected, hot);
    // The sub-menu arrow is drawn over the finished item, in the disabled, then selected, then
    // normal text colour, in that order of precedence.
    if (item.hasSubItems && !top)
        drawSubMenuArrow(*p, o.rect, item.rightToLeft,
                         !item.enabled ? styler->DisabledTextColor : selected ? styler->SelectTextColor : styler->FontColor);
    return true;
}

void TXPStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const {
    // Menu items go first, and an unstyled one falls through to the base when drawMenu declines.
    if ((element == CE_MenuItem || element == CE_MenuBarItem) && drawMenu(element, option, painter, widget)) return;
    TXPMenu* styler = TXPMenu::StylerOf(widget);
    if (styler) {
        const auto c = context(*styler, *this, option, painter, widget);
        switch (element) {
            case CE_PushButtonBevel: return xpcontrols::PushButton(c);
            case CE_ShapedFrame: {
                const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
                // Frameless frames and line separators keep the base drawing.
                if (!frame || frame->frameShape == QFrame::NoFrame || frame->frameShape == QFrame::HLine ||
                    frame->frameShape == QFrame::VLine)
                    break;
                if (XPControlKind(widget) == xcPanel) {
                    // A plain QFrame panel is drawn only when sunken or raised, and a flat one
                    // goes to the base.
                    if (!(option->state & (State_Sunken | State_Raised))) break;
                    return xpcontrols::Panel(c);
                }
                // Other scroll areas, such as lists and text edits, get the list border.
                if (qobject_cast<const QAbstractScrollArea*>(widget)) return xpcontrols::ListBorder(c);
                break;
            }
            case CE_ProgressBar:
                // The base draws the bar first, and the XP painter then draws over it.
                QProxyStyle::drawControl(element, option, painter, widget);
                return xpcontrols::ProgressBar(c);
            default: break;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void TXPStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    if (element == PE_PanelMenu || element == PE_FrameMenu) {
        if (TXPMenu* styler = TXPMenu::StylerOfMenu(qobject_cast<const QMenu*>(widget))) {
            styler->ComputeColors(painter->device());
            const Box b = Box::of(option->rect);
            if (element == PE_PanelMenu) {
                fill(*painter, b, styler->ItemColor);
                // The icon column spans the panel frame width plus IconWidth, on the right in a
                // right-to-left menu. Example: a frame of 1 and an IconWidth of 24 give a 25-pixel
                // column.
                const int column = pixelMetric(PM_MenuPanelWidth, option, widget) + styler->IconWidth;
                fill(*painter, option->direction == Qt::RightToLeft ? Box{b.r - column, b.t, b.r, b.b} : Box{b.l, b.t, b.l + column, b.b},
                     styler->IconColumnColor);
            }
            // Both the panel and the frame element get the border in MenuBorderColor.
            rectangle(*painter, b, styler->MenuBorderColor);
            return;
        }
    }
    if (TXPMenu* styler = TXPMenu::StylerOf(widget)) {
        const auto c = context(*styler, *this, option, painter, widget);
        switch (element) {
            case PE_PanelLineEdit:
                if (qobject_cast<const QLineEdit*>(widget)) {
                    auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
                    // The frame option's line width decides whether the edit is drawn with a
                    // border.
                    return xpcontrols::Edit(c, frame && frame->lineWidth > 0);
                }
                break;
            case PE_IndicatorCheckBox:
                if (qobject_cast<const QCheckBox*>(widget)) return xpcontrols::CheckBox(c);
                break;
            case PE_IndicatorRadioButton:
                if (qobject_cast<const QRadioButton*>(widget)) return xpcontrols::Radio(c);
                break;
            case PE_FrameFocusRect: return;  // focus shows in the frame colour
            default: break;
        }
    }
    // The field of a styled key-sequence control is its inner edit.
    if (element == PE_PanelLineEdit && widget && qobject_cast<const QKeySequenceEdit*>(widget->parentWidget()))
        if (TXPMenu* styler = TXPMenu::StylerOf(widget->parentWidget()))
            return xpcontrols::HotKey(context(*styler, *this, option, painter, widget));
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TXPStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                  const QWidget* widget) const {
    if (TXPMenu* styler = TXPMenu::StylerOf(widget)) {
        const auto c = context(*styler, *this, option, painter, widget);
        switch (control) {
            case CC_ComboBox: return xpcontrols::Combo(c);
            case CC_SpinBox: return xpcontrols::SpinBox(c);
            case CC_ToolButton:
                // The keys of the on-screen keyboard paint themselves.
                if (widget->parentWidget() && widget->parentWidget()->objectName() == QLatin1String("Form4")) break;
                return xpcontrols::ToolButton(c);
            case CC_GroupBox:
                // A group box with a title check box is left to the base style.
                if (!(qstyleoption_cast<const QStyleOptionGroupBox*>(option)->subControls & SC_GroupBoxCheckBox))
                    return xpcontrols::GroupBox(c);
                break;
            default: break;
        }
    }
    // The arrow buttons of a styled up-down are its two halves.
    if (control == CC_ToolButton && widget)
        if (const auto* upDown = qobject_cast<const TUpDown*>(widget->parentWidget()))
            if (TXPMenu* styler = TXPMenu::StylerOf(upDown))
                return xpcontrols::UpDownHalf(context(*styler, *this, option, painter, upDown));
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QSize TXPStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                 const QWidget* widget) const {
    // The base size is computed first and returned in every case that is not styled.
    const QSize base = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type != CT_MenuItem && type != CT_MenuBarItem) return base;
    // Measuring finds the action by caption, because the option's rectangle is not yet the item's.
    TXPMenu* styler = itemStyler(option, widget, false);
    if (!styler) return base;
    const auto& o = *qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // Starting from zero makes the result the item's own size, not one grown from the base size.
    int width = 0, height = 0;
    const TMenuItemInfo item = menuItemInfo(o, type == CT_MenuBarItem);
    styler->MeasureMenuItem(item, width, height);
    // The menu adds the widest shortcut to its items itself: an item measured
    // with its own gives that room back.
    if (!item.shortcut.isEmpty()) width = std::max(width - o.reservedShortcutWidth, 1);
    // Example: 150 measured with a shortcut and a reserved width of 60 gives 90, and the
    // check-mark room makes it 102.
    if (type == CT_MenuItem) return {width + kCheckMarkRoom, height};
    return {width, base.height()};  // the bar keeps its own height
}

int TXPStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            // Styled check boxes and radio buttons get indicators as wide and as tall as a scroll
            // bar.
            if ((qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget)) &&
                TXPMenu::StylerOf(widget))
                return pixelMetric(PM_ScrollBarExtent, option, widget);
            break;
        case PM_MenuPanelWidth:
            // A styled pop-up keeps a window frame, drawn in the menu border colour.
            if (TXPMenu::StylerOfMenu(qobject_cast<const QMenu*>(widget)))
                return std::max(1, QProxyStyle::pixelMetric(metric, option, widget));
            break;
        default: break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}
