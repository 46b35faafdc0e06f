/*
 * Paints the XP look of standard controls. Each function gets a Context bundling the painter,
 * style option, widget, style and the menu styler's colours, and draws with the xppaint rectangle,
 * fill and line helpers. Colours follow state (hot, focused, pressed, on, enabled) and are mostly
 * derived from the parent's colour through Shade and Lighten, so a control matches the page it
 * stands on. SpinBox paints its field with Edit and its arrows with the same half painter as
 * UpDownHalf.
 */
#include "look/XPControls.h"

#include "look/XPColors.h"
#include "look/XPMenu.h"
#include "look/XPPaint.h"

#include <QAbstractSpinBox>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

using namespace xppaint;

namespace xpcontrols {

namespace {
TColor colorOf(const QColor& c) { return QColorToColor(c); }

// Channel-wise average with integer division: (10,20,31) and (20,30,40) give (15,25,35).
TColor mean(TColor a, TColor b) {
    const QColor x = ColorToQColor(a), y = ColorToQColor(b);
    return colorOf(QColor((x.red() + y.red()) / 2, (x.green() + y.green()) / 2, (x.blue() + y.blue()) / 2));
}

// The square of t pixels a check box or radio button draws its box in. Around
// the box the square keeps the colour the control shows, its parent's: a
// box on a light tab page stands on that page's colour.
Box indicatorSquare(const Context& c) {
    const Box r = Box::of(c.option.rect);
    // The side is the scroll bar extent, cut to fit the rect, and the square is centred vertically
    // at the left edge: a 13-pixel square in a 13 x 21 rect starts 4 pixels down.
    const int t = std::min({c.t(), r.width(), r.height()});
    const int top = r.t + (r.height() - t) / 2;
    return {r.l, top, r.l + t, top + t};
}

// A small arrow of three rows 5, 3 and 1 pixels wide, its widest row at y.
void arrow(QPainter& p, int centreX, int y, bool up, TColor color) {
    // Row 0 spans centreX - 2 to centreX + 2, row 1 one pixel less on each side, row 2 a single
    // pixel; rows step upward for an up arrow and downward otherwise.
    for (int row = 0; row < 3; ++row) {
        const int yy = up ? y - row : y + row;
        line(p, centreX - 2 + row, yy, centreX + 2 - row, yy, color);
    }
}

// Inner lines of a raised (or, pressed, lowered) face.
void bevelLines(QPainter& p, const Box& b, bool pressed, TColor color) {
    // Pressed draws the lines along the top and left inside the edge, raised along the bottom and
    // right, stopping short of the corners.
    if (pressed) {
        line(p, b.l + 2, b.t + 1, b.r - 3, b.t + 1, color);
        line(p, b.l + 1, b.t + 2, b.l + 1, b.b - 3, color);
    } else {
        line(p, b.l + 2, b.b - 2, b.r - 3, b.b - 2, color);
        line(p, b.r - 2, b.t + 2, b.r - 2, b.b - 3, color);
    }
}

// A box whose Tag is 1000 takes base from its parent's colour.
TColor faceOr(const Context& c, TColor normal, int level) {
    // level lightens the parent colour; a box without Tag 1000, or without a widget, uses normal.
    return c.tag1000() ? Lighten(c.parent(), level) : normal;
}
}  // namespace

// Tag is a dynamic property; a missing one converts to 0.
bool Context::tag1000() const { return widget && widget->property("Tag").toInt() == 1000; }

TColor Context::own() const {
    return colorOf(option.palette.color(widget ? widget->backgroundRole() : QPalette::Window));
}

TColor Context::parent() const {
    const QWidget* up = widget ? widget->parentWidget() : nullptr;
    return colorOf(up ? up->palette().color(up->backgroundRole()) : option.palette.color(QPalette::Window));
}

// Focus and hover frames are the selection frame lightened 60 percent; idle frames are the parent
// colour darkened by 60.
TColor Context::active() const { return Lighten(styler.SelectFrameColor, 60); }
TColor Context::idle() const { return Shade(parent(), 60); }
int Context::t() const { return style.pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget); }

void Edit(const Context& c, bool bordered) {
    const Box b = Box::of(c.option.rect);
    const TColor base = colorOf(c.option.palette.color(QPalette::Base));
    // A bordered field uses the active frame when hot or focused and the idle one otherwise. An
    // unbordered one gets a frame in the base colour, except when hot without focus, when it gets
    // a light mix of base and parent.
    TColor frame = c.hot() || c.focused() ? c.active() : c.idle();
    if (!bordered) frame = c.hot() && !c.focused() ? Lighten(mean(base, c.parent()), 40) : base;
    rectangle(c.p, b, frame, base);
}

void HotKey(const Context& c) {
    const QWidget* field = c.widget ? c.widget->parentWidget() : nullptr;
    // The key field is this widget's parent; it lights when this widget has focus or the mouse is
    // over the parent.
    const bool lit = c.focused() || (field && field->underMouse());
    const Box b = Box::of(c.option.rect);
    rectangle(c.p, b, lit ? c.active() : Shade(colorOf(field ? field->palette().color(QPalette::Window)
                                                              : c.option.palette.color(QPalette::Window)), 60),
              colorOf(c.option.palette.color(QPalette::Base)));
    rectangle(c.p, b.shrunk(1, 1), clWindow);
}

void Combo(const Context& c) {
    const auto* o = qstyleoption_cast<const QStyleOptionComboBox*>(&c.option);
    const TXPMenu& s = c.styler;
    const TColor own = colorOf(c.option.palette.color(QPalette::Base));
    const bool hot = c.hot(), focused = c.focused(), dropped = c.option.state & QStyle::State_On;
    // Colours resolve in order: rest, then hot, then focused but not hot, then dropped down, which
    // overrides all and gives a white arrow.
    TColor arrowColor = c.enabled() ? 0 : 0xFFFFFF;
    TColor f = hot ? s.SelectFrameColor : own;
    TColor b = hot ? s.SelectFillColor : faceOr(c, clBtnFace, s.FocusLightLevel);
    if (focused && !hot) f = Lighten(s.SelectFrameColor, 60), b = s.CheckAreaColor;
    if (dropped) f = s.SelectFrameColor, b = s.CheckAreaSelectedColor, arrowColor = 0xFFFFFF;

    const Box r = Box::of(c.option.rect);
    rectangle(c.p, r, c.parent(), own);
    // At rest the frame is drawn one pixel in, so hot or focused moves it out to the full rect.
    const Box inner = hot || focused ? r : r.shrunk(1, 1);
    rectangle(c.p, inner, f);
    if (o && !o->subControls.testFlag(QStyle::SC_ComboBoxArrow)) return;
    const Box area = inner.shrunk(1, 1);
    // The button is one pixel wider than the scroll bar extent, two when hot or focused. In
    // right-to-left layouts it sits on the left.
    const int width = c.t() + 1 + (hot || focused ? 1 : 0);
    const bool rtl = c.option.direction == Qt::RightToLeft;
    const Box button = rtl ? Box{area.l, area.t, area.l + width, area.b} : Box{area.r - width, area.t, area.r, area.b};
    fill(c.p, button, b);
    // A 5-pixel strip of the base colour on the field side of the button, with a frame line on its
    // inner edge, separates button from field.
    const Box gap = rtl ? Box{button.r - 5, button.t, button.r, button.b} : Box{button.l, button.t, button.l + 5, button.b};
    fill(c.p, gap, own);
    const int edge = rtl ? gap.l - 1 : gap.r;
    line(c.p, edge, button.t, edge, button.b - 1, f);
    // The arrow is centred in the part of the button beyond the strip, one pixel above the middle.
    const int centre = rtl ? (button.l + gap.l) / 2 : (gap.r + button.r) / 2;
    arrow(c.p, centre, (button.t + button.b) / 2 - 1, false, arrowColor);
}

void CheckBox(const Context& c) {
    const TXPMenu& s = c.styler;
    const Box box = indicatorSquare(c).shrunk(2, 2);
    const bool lit = c.hot() || c.focused();
    const bool grayed = c.option.state & QStyle::State_NoChange;
    // The fill follows this precedence: the third (grayed) state over pressed over hot or focused.
    TColor area = lit ? s.SelectFillColor : clWindow;
    if (c.pressed()) area = s.CheckAreaSelectedColor;
    if (grayed) area = 0xC0C0C0;
    rectangle(c.p, box, lit ? s.SelectFrameColor : clBtnShadow, area);
    if (!(c.option.state & QStyle::State_On) && !grayed) return;
    const TColor tick = !c.enabled() ? s.DisabledTextColor : c.pressed() ? clWindow : grayed ? 0x808080 : clHighlight;
    const int x = box.l, y = box.b;
    // Three copies of a two-segment mark, each one pixel higher, make a 3-pixel-thick tick from
    // (x+2, y-5) down to (x+4, y-3) and up to (x+9, y-8).
    for (int k = 0; k < 3; ++k) {
        line(c.p, x + 2, y - 5 - k, x + 4, y - 3 - k, tick);
        line(c.p, x + 4, y - 3 - k, x + 9, y - 8 - k, tick);
    }
}

void Radio(const Context& c) {
    const TXPMenu& s = c.styler;
    const Box box = indicatorSquare(c).shrunk(2, 2);
    TColor area = c.hot() || c.focused() ? s.SelectFillColor : clWindow;
    if (c.pressed()) area = s.CheckAreaSelectedColor;
    c.p.save();
    // Antialiasing with a half-pixel offset keeps the circle inside the box; save and restore keep
    // the pen, brush and hint off later painting.
    c.p.setRenderHint(QPainter::Antialiasing, true);
    c.p.setPen(ColorToQColor(c.hot() ? s.SelectFrameColor : clBtnShadow));
    c.p.setBrush(ColorToQColor(area));
    c.p.drawEllipse(QRectF(box.l + 0.5, box.t + 0.5, box.width() - 1, box.height() - 1));
    if (c.option.state & QStyle::State_On) {
        // The dot is the box shrunk 2 more pixels per side.
        const Box dot = box.shrunk(2, 2);
        const QColor colour = ColorToQColor(c.enabled() ? clHighlight : s.DisabledTextColor);
        c.p.setPen(colour);
        c.p.setBrush(colour);
        c.p.drawEllipse(QRectF(dot.l + 0.5, dot.t + 0.5, dot.width() - 1, dot.height() - 1));
    }
    c.p.restore();
}

void PushButton(const Context& c) {
    const TXPMenu& s = c.styler;
    const bool hot = c.hot();
    // A hot button's face is the button face lightened by PressLightLevel, a resting one's the
    // icon column colour; for Tag 1000 boxes each becomes the lightened parent colour.
    const TColor face = hot ? faceOr(c, Lighten(clBtnFace, s.PressLightLevel), s.PressLightLevel)
                            : faceOr(c, s.IconColumnColor, s.FocusLightLevel);
    const TColor frame = hot || c.focused() ? Lighten(s.SelectFrameColor, 60) : clBtnShadow;
    const Box b = Box::of(c.option.rect);
    // The corners outside the rounded rectangle keep the parent's colour.
    fill(c.p, b, c.parent());
    c.p.setPen(ColorToQColor(Lighten(frame, 30)));
    c.p.setBrush(ColorToQColor(face));
    c.p.drawRoundedRect(QRect(b.l, b.t, b.width() - 1, b.height() - 1), 2, 2);
    if (c.enabled()) bevelLines(c.p, b, c.pressed(), Shade(face, 50));
}

void ToolButton(const Context& c) {
    const auto* o = qstyleoption_cast<const QStyleOptionToolButton*>(&c.option);
    if (!o) return;
    const TXPMenu& s = c.styler;
    // Flat buttons show the parent colour at rest and the selection fill when hot. Checked buttons
    // take the check area colours and the selection frame.
    const bool flat = o->state & QStyle::State_AutoRaise;
    const bool hot = c.hot(), down = o->state & QStyle::State_On, pressed = c.pressed();
    TColor f = hot ? (flat ? s.SelectFillColor : faceOr(c, Lighten(clBtnFace, s.PressLightLevel), s.PressLightLevel))
                   : (flat ? c.parent() : faceOr(c, s.IconColumnColor, s.FocusLightLevel));
    TColor e = hot ? Lighten(s.SelectFrameColor, 60) : clBtnShadow;
    if (down) f = hot ? s.CheckAreaSelectedColor : s.CheckAreaColor, e = s.SelectFrameColor;
    if (!c.enabled()) e = clBtnShadow;
    const Box b = Box::of(o->rect);
    fill(c.p, b, f);
    // Only a raised, checked or hot button gets the outline, so a flat button at rest has none.
    if (!flat || down || hot) rectangle(c.p, b, Lighten(e, 30));
    if (c.enabled() && flat) {
        // Flat and pressed or checked: a full frame plus dark top and left lines for a sunken
        // look.
        if (pressed || down) {
            rectangle(c.p, b, e);
            line(c.p, b.l + 1, b.t + 1, b.r - 2, b.t + 1, Shade(e, 50));
            line(c.p, b.l + 1, b.t + 1, b.l + 1, b.b - 2, Shade(e, 50));
        } else if (hot) {
            rectangle(c.p, b, s.SelectFrameColor);
        }
    } else if (c.enabled()) {
        bevelLines(c.p, b, pressed || down, Shade(e, 50));
    }
    if (!o->icon.isNull() && o->toolButtonStyle == Qt::ToolButtonIconOnly &&
        !(o->features & QStyleOptionToolButton::Arrow)) {
        // The picture alone, with the styler's glyph drawing: dimmed at rest,
        // lifted with its shadow under the mouse, grayed when disabled.
        const QImage glyph = o->icon.pixmap(o->iconSize).toImage();
        const bool lifted = hot && !pressed && c.enabled();
        // A lifted glyph moves one pixel up and left from its centred place.
        const int shift = lifted ? 1 : 0;
        c.styler.DrawGlyph(c.p, glyph, b.l + (b.width() - glyph.width()) / 2 - shift,
                           b.t + (b.height() - glyph.height()) / 2 - shift, lifted, c.enabled(), down);
    } else {
        QStyleOptionToolButton label = *o;
        // Text and arrow buttons go through the style's own label drawing, inset 2 pixels from the
        // frame.
        label.rect = b.shrunk(2, 2).rect();
        c.style.drawControl(QStyle::CE_ToolButtonLabel, &label, &c.p, c.widget);
    }
    if (o->features & QStyleOptionToolButton::HasMenu) {
        QStyleOption indicator = *o;
        // A 7 x 7 down arrow ending 2 pixels in from the bottom-right corner marks a menu.
        indicator.rect = QRect(b.r - 9, b.b - 9, 7, 7);
        c.style.drawPrimitive(QStyle::PE_IndicatorArrowDown, &indicator, &c.p, c.widget);
    }
}

namespace {
// One arrow half of an up-down: lit under the mouse, darker while pressed there.
void upDownHalf(const Context& c, const Box& r, bool up, bool hot, bool down) {
    const TXPMenu& s = c.styler;
    TColor arrowColor = c.enabled() ? 0 : 0xFFFFFF;
    // At rest the frame is the parent lightened 80 percent. Under the mouse the frame turns to the
    // selection frame, and pressing there adds the check colour with a white arrow.
    TColor frame = Lighten(c.parent(), 80), face = faceOr(c, Lighten(s.SelectFillColor, s.FocusLightLevel), s.FocusLightLevel);
    if (hot) frame = s.SelectFrameColor, face = Lighten(s.SelectFillColor, 60);
    if (hot && down) face = s.CheckAreaSelectedColor, arrowColor = 0xFFFFFF;
    rectangle(c.p, r, frame, face);
    // The up arrow's widest row sits at the middle and the down arrow's 2 pixels above it, since
    // its rows grow downward.
    arrow(c.p, (r.l + r.r) / 2, (r.t + r.b) / 2 + (up ? 0 : -2), up, arrowColor);
}
}  // namespace

void SpinBox(const Context& c) {
    const auto* o = qstyleoption_cast<const QStyleOptionSpinBox*>(&c.option);
    if (!o) return;
    // The field is painted first, bordered as the option's frame says, and the halves then paint
    // over it.
    Edit(c, o->frame);
    if (o->buttonSymbols == QAbstractSpinBox::NoButtons) return;
    for (const QStyle::SubControl half : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
        // A half lights only while the mouse is over that sub-control; pressed is the whole
        // control's state, and only a lit half shows it.
        const bool hot = c.hot() && (o->activeSubControls & half);
        upDownHalf(c, Box::of(c.style.subControlRect(QStyle::CC_SpinBox, o, half, c.widget)),
                   half == QStyle::SC_SpinBoxUp, hot, c.pressed());
    }
}

void UpDownHalf(const Context& c) {
    const auto* o = qstyleoption_cast<const QStyleOptionToolButton*>(&c.option);
    // A tool button with an up or down arrow is painted as one half, its arrow type choosing the
    // direction.
    if (o) upDownHalf(c, Box::of(o->rect), o->arrowType == Qt::UpArrow, c.hot(), c.pressed());
}

void Panel(const Context& c) {
    const auto* o = qstyleoption_cast<const QStyleOptionFrame*>(&c.option);
    const TColor own = colorOf(c.option.palette.color(QPalette::Window));
    const TColor dark = Shade(own, 60), light = Lighten(own, 60);
    const bool lowered = c.option.state & QStyle::State_Sunken;
    const int width = std::max(1, o ? o->lineWidth : 1);
    Box b = Box::of(c.option.rect);
    // Each of the lineWidth rings (at least 1) is drawn one pixel further in: light top-left and
    // dark bottom-right when raised, swapped when sunken.
    for (int i = 0; i < width; ++i, b = b.shrunk(1, 1)) {
        const TColor topLeft = lowered ? dark : light, bottomRight = lowered ? light : dark;
        line(c.p, b.l, b.t, b.r - 1, b.t, topLeft);
        line(c.p, b.l, b.t, b.l, b.b - 1, topLeft);
        line(c.p, b.l, b.b - 1, b.r - 1, b.b - 1, bottomRight);
        line(c.p, b.r - 1, b.t, b.r - 1, b.b - 1, bottomRight);
    }
}

void GroupBox(const Context& c) {
    const auto* o = qstyleoption_cast<const QStyleOptionGroupBox*>(&c.option);
    if (!o) return;
    const TColor own = c.own();
    const TColor dark = Shade(own, 60), light = Lighten(own, 60);
    const bool ctl3d = !(o->features & QStyleOptionFrame::Flat);
    const QFontMetrics fm = c.widget ? c.widget->fontMetrics() : c.option.fontMetrics;
    // An empty title is measured as one space, and '&' markers are left out of the measurement so
    // the gap fits the drawn text.
    const QString text = o->text.isEmpty() ? QStringLiteral(" ") : QString(o->text).remove(u'&');
    const int h = fm.height(), w = fm.horizontalAdvance(text);
    const Box r = Box::of(o->rect);
    // The top line runs through the middle of the text height; the caption starts 9 pixels in from
    // the leading edge, mirrored for right-to-left.
    const int y = r.t + h / 2;
    const bool rtl = o->direction == Qt::RightToLeft;
    const Box caption = rtl ? Box{r.r - 9 - w, r.t, r.r - 9, r.t + h} : Box{r.l + 9, r.t, r.l + 9 + w, r.t + h};
    // Flat group boxes draw the top and left lines dark instead of light.
    const TColor topLeft = ctl3d ? light : dark;
    line(c.p, r.l, y, r.l, r.b - 1, topLeft);
    line(c.p, r.l, r.b - 1, r.r - 1, r.b - 1, dark);
    line(c.p, r.r - 1, y, r.r - 1, r.b - 1, dark);
    if (!o->text.isEmpty()) {
        // The top line stops 2 pixels before the caption and resumes 1 pixel after it.
        line(c.p, r.l, y, caption.l - 2, y, topLeft);
        line(c.p, caption.r + 1, y, r.r - 1, y, topLeft);
        c.p.setPen(o->palette.color(c.enabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        c.p.drawText(caption.rect(), Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, o->text);
    } else {
        line(c.p, r.l, y, r.r - 1, y, topLeft);
    }
}

void ListBorder(const Context& c) {
    const Box b = Box::of(c.option.rect);
    rectangle(c.p, b, c.hot() || c.focused() ? c.active() : c.idle());
    const auto* o = qstyleoption_cast<const QStyleOptionFrame*>(&c.option);
    // A frame wider than one pixel gets a second, base-coloured ring inside.
    if (o && o->lineWidth > 1) rectangle(c.p, b.shrunk(1, 1), colorOf(c.option.palette.color(QPalette::Base)));
}

void ProgressBar(const Context& c) {
    // Only the outline is painted: the selection frame when hot, the idle frame otherwise.
    rectangle(c.p, Box::of(c.option.rect), c.hot() ? c.styler.SelectFrameColor : c.idle());
}

}  // namespace xpcontrols
