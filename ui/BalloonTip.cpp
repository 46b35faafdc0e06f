/*
 * Draws a balloon tip: a rounded pale-yellow bubble with an information icon, a bold title and
 * wrapped text, and a triangular stem whose tip lands on a screen point. setContent sizes the
 * widget from the texts. showAt then places it below or above the point, keeps it inside the
 * screen horizontally and masks it to the outline, and paintEvent draws that same outline. showFor
 * adds a 100 ms timer that hides the balloon. TForm1::ShowBalloonTip keeps a single such widget
 * and reuses it.
 */
#include "ui/BalloonTip.h"

#include "ui/Unit1.h"

#include <QApplication>
#include <QPointer>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>
#include <QTimer>

namespace {
constexpr int kMargin = 10;
constexpr int kStemHeight = 12;
constexpr int kStemWidth = 14;
constexpr int kIcon = 16;
constexpr int kTextWidth = 300;
constexpr int kRadius = 8;

QFont titleFont(const QWidget& w) {
    QFont f = w.font();
    f.setBold(true);
    return f;
}

QRect textRect(const QWidget& w, const QString& text) {
    return w.fontMetrics().boundingRect(QRect(0, 0, kTextWidth, 10000), Qt::TextWordWrap, text);
}
}  // namespace

TBalloonTip::TBalloonTip() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("BalloonTip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void TBalloonTip::setContent(const QString& title, const QString& text) {
    title_ = title;
    text_ = text;
    // The title row holds the icon and a 6-pixel gap before the title. The body wraps at
    // kTextWidth, so a 120-pixel title (142 with the icon) next to a 300-pixel body gives a width
    // of 300 + 2*10 = 320.
    const int titleWidth = QFontMetrics(titleFont(*this)).horizontalAdvance(title) + kIcon + 6;
    const QRect body = textRect(*this, text);
    const int width = qMax(titleWidth, body.width()) + 2 * kMargin;
    const int height = kIcon + 6 + body.height() + 2 * kMargin + kStemHeight;
    // The width is never under 4*kStemWidth (56), which leaves outline() room to place the stem
    // between the rounded corners.
    setFixedSize(qMax(width, 4 * kStemWidth), height);
}

void TBalloonTip::showAt(const QPoint& stem) {
    stem_ = stem;
    const QScreen* screen = QGuiApplication::screenAt(stem);
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1 << 16, 1 << 16);
    // Below when the whole balloon fits above the screen's bottom edge; otherwise its bottom sits
    // on the stem point. With no screen at all, a 65536-pixel square is used as the area.
    below_ = stem.y() + height() <= area.bottom();
    QPoint pos(stem.x() - 2 * kStemWidth, below_ ? stem.y() : stem.y() - height());
    // The stem tip sits 2*kStemWidth (28) pixels right of the left edge. The clamp keeps the
    // balloon inside the area horizontally, and qMax keeps the upper bound valid when the balloon
    // is wider than the area; it is then placed at the left edge.
    pos.setX(qBound(area.left(), pos.x(), qMax(area.left(), area.right() - width())));
    move(pos);
    // The widget is clipped to the bubble and stem. outline() reads this->x(), so the mask must be
    // set after move().
    setMask(QRegion(outline().toFillPolygon().toPolygon()));
    show();
    raise();
}

QPainterPath TBalloonTip::outline() const {
    const QRectF body = below_ ? QRectF(0, kStemHeight, width() - 1, height() - kStemHeight - 1)
                               : QRectF(0, 0, width() - 1, height() - kStemHeight - 1);
    // The stem's left edge in widget coordinates, kept clear of the rounded corners: at least
    // kRadius+1 from the left, with 14 pixels left for the stem before the right corner. A stem
    // point 28 pixels right of the balloon's left edge gives x = 28.
    const qreal x = qBound<qreal>(kRadius + 1, stem_.x() - this->x(), width() - kRadius - kStemWidth - 1);
    QPainterPath path;
    path.addRoundedRect(body, kRadius, kRadius);
    QPainterPath stem;
    if (below_)
        stem.addPolygon(QPolygonF({QPointF(x, 0), QPointF(x, body.top() + 1), QPointF(x + kStemWidth, body.top() + 1)}));
    else
        stem.addPolygon(QPolygonF({QPointF(x, height() - 1), QPointF(x, body.bottom() - 1),
                                   QPointF(x + kStemWidth, body.bottom() - 1)}));
    return path.united(stem);
}

void TBalloonTip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x76, 0x76, 0x76), 1));
    p.setBrush(QColor(0xFF, 0xFF, 0xE1));
    p.drawPath(outline());
    // Content starts below the stem's band when the stem is on top.
    const int top = (below_ ? kStemHeight : 0) + kMargin;
    style()->standardIcon(QStyle::SP_MessageBoxInformation).paint(&p, QRect(kMargin, top, kIcon, kIcon));
    p.setPen(Qt::black);
    p.setFont(titleFont(*this));
    p.drawText(QRect(kMargin + kIcon + 6, top, width(), kIcon), Qt::AlignVCenter | Qt::AlignLeft, title_);
    p.setFont(font());
    p.drawText(QRect(kMargin, top + kIcon + 6, kTextWidth, height()), Qt::TextWordWrap, text_);
}

void TBalloonTip::mousePressEvent(QMouseEvent*) { hide(); }

QPoint BalloonStem(const QWidget& control, int side) {
    QPoint corner = control.geometry().topLeft();
    // Side 0 keeps the top-left corner; sides 1 and 3 move it right, sides 2 and 3 move it down.
    if (side == 1 || side == 3) corner.rx() += control.width();
    if (side == 2 || side == 3) corner.ry() += control.height();
    const QWidget* parent = control.parentWidget();
    // geometry() is in the parent's coordinates, so it is mapped to the screen through the parent;
    // a window's own geometry is already in screen coordinates.
    return parent && !control.isWindow() ? parent->mapToGlobal(corner) : corner;
}

void TBalloonTip::showFor(QWidget* owner, const QPoint& stem) {
    // A new call drops the previous watch, so only one timer ever hides this balloon.
    delete watch_;
    showAt(stem);
    watch_ = new QTimer(this);
    const QPointer<QWidget> watched = owner;
    const QPoint ownerPos = owner->pos();
    // Runs every 100 ms. The balloon stays while fewer than 20 ticks (about two seconds) have
    // passed, the owner still exists (QPointer turns null when it is destroyed), is visible and
    // has not moved, and the balloon is still shown. Any other case hides it and removes the
    // timer.
    connect(watch_, &QTimer::timeout, this, [this, watched, ownerPos, steps = 0]() mutable {
        if (++steps < 20 && watched && watched->isVisible() && watched->pos() == ownerPos && isVisible()) return;
        hide();
        // deleteLater, because this lambda is running inside the timer's own timeout signal.
        watch_->deleteLater();
        watch_ = nullptr;
    });
    watch_->start(100);
}

QWidget* TForm1::ShowBalloonTip(QWidget* control, int side, const QString& text, const QString& title) {
    // Created once with no parent and kept in BalloonTip; later calls replace its content and
    // restart its watch.
    if (!BalloonTip) BalloonTip = new TBalloonTip;
    BalloonTip->setContent(title, text);
    BalloonTip->showFor(control->window(), BalloonStem(*control, side));
    return BalloonTip;
}
