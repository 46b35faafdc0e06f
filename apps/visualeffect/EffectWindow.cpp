/*
 * Shows a frameless, always-on-top panel that takes no mouse input or focus and holds a picture
 * beside wrapped text. The program drives it through messages to handle(). Text and position
 * messages call fit(), which resizes the panel and keeps it on screen. VE_START starts either the
 * loaded QMovie or a 60 ms tick that turns a drawn magnifying glass, then shows the panel and
 * re-raises it every 500 ms. paintEvent draws from movie_ when there is one, else from step_, and
 * VE_STOP ends the application.
 */
#include "EffectWindow.h"

#include "platform/ProgramMessages.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimerEvent>
#include <QtMath>

using namespace platform;

namespace {
constexpr int kPicture = 64;  // the picture's square, in pixels
// The gap around the picture and the text: the width counts three of them (left, between, right),
// the height two.
constexpr int kMargin = 8;
}  // namespace

EffectWindow::EffectWindow()
    // Past the window manager: no frame of its own would catch the mouse.
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus) {
    // Showing the panel does not take focus from the window the user is in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Orvanel"));
    // With no text yet, the panel is at least 88 by 80 pixels: 64 + 3 * 8 wide, 64 + 2 * 8 high.
    fit();
}

void EffectWindow::handle(const ProgramMessage& m) {
    switch (m.message) {
    case VE_PICTURE: {
        // The old picture goes first, so a file that fails to load leaves movie_ null and the
        // panel draws the magnifying glass.
        delete movie_;
        movie_ = nullptr;
        // Read whole first: a FIFO or a device at its name would hold the window.
        const std::optional<QByteArray> bytes = platform::ReadRegularFile(m.text);
        if (!bytes) break;
        auto* picture = new QBuffer;
        picture->setData(*bytes);
        // An empty format lets QMovie tell the format from the bytes.
        movie_ = new QMovie(picture, QByteArray(), this);
        // The buffer becomes a child of the movie, so deleting movie_ here or on the next picture
        // frees the buffer too.
        picture->setParent(movie_);
        if (!movie_->isValid()) {
            delete movie_;
            movie_ = nullptr;
            break;
        }
        movie_->setScaledSize(QSize(kPicture, kPicture));
        // Each new frame of the animation repaints the panel.
        connect(movie_, &QMovie::frameChanged, this, qOverload<>(&QWidget::update));
        break;
    }
    case VE_TEXT:
        // "\r\n" is replaced before the lone '\r'. The other order would turn each "\r\n" into two
        // line breaks.
        text_ = QString(m.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').trimmed();
        fit();
        break;
    case VE_POSITION:
        position_ = QPoint(int(m.wParam), int(m.lParam));
        fit();
        break;
    case VE_START:
        if (movie_) movie_->start();
        else tick_.start(60, this);
        fit();
        show();
        raise();
        // This timer only re-raises the panel (see timerEvent).
        above_.start(500, this);
        break;
    case VE_STOP:
        hide();
        QCoreApplication::quit();
        break;
    default: break;
    }
}

// Its size follows the text; its top-left corner stands at the position,
// moved in when the panel would leave the screen.
void EffectWindow::fit() {
    // Text wraps at 480 pixels, so the panel is never wider than 64 + 24 + 480.
    const QRect textRect = fontMetrics().boundingRect(QRect(0, 0, 480, 2000), Qt::TextWordWrap, text_);
    // For example, text 200 wide and 100 high gives 288 by 116; a single short line gives a height
    // of 80.
    const QSize size(kPicture + 3 * kMargin + (text_.isEmpty() ? 0 : textRect.width()),
                     qMax(kPicture, textRect.height()) + 2 * kMargin);
    QRect frame(position_, size);
    // The screen under the position, or the primary screen when the position is on none.
    if (const QScreen* screen = QGuiApplication::screenAt(position_) ? QGuiApplication::screenAt(position_)
                                                                      : QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Example: screen 0..1919 wide, panel 288 wide, left at 1800 gives min(1800, 1632) = 1632.
        // qMax comes last, so a panel wider than the screen sticks to its left edge.
        frame.moveLeft(qMax(area.left(), qMin(frame.left(), area.right() - frame.width() + 1)));
        frame.moveTop(qMax(area.top(), qMin(frame.top(), area.bottom() - frame.height() + 1)));
    }
    setGeometry(frame);
    update();
}

// Steps the drawn animation; windows raised since come back under it.
void EffectWindow::timerEvent(QTimerEvent* e) {
    if (e->timerId() == above_.timerId()) return raise();
    // step_ runs 0..35, ten degrees a step.
    step_ = (step_ + 1) % 36;
    update();
}

void EffectWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(QColor(0x33, 0x66, 0xCC), 2));
    p.drawRect(rect().adjusted(1, 1, -1, -1));
    const QRect picture(kMargin, (height() - kPicture) / 2, kPicture, kPicture);
    if (movie_) {
        p.drawPixmap(picture, movie_->currentPixmap());
    } else {  // a magnifying glass going round
        const double a = step_ * 10 * M_PI / 180;
        // The glass centre circles the picture's centre at a radius of 10 pixels.
        const QPointF centre = QPointF(picture.center()) + QPointF(std::cos(a), std::sin(a)) * 10;
        p.setPen(QPen(QColor(0x33, 0x66, 0xCC), 4));
        p.drawEllipse(centre, 14, 14);
        p.setPen(QPen(QColor(0x66, 0x44, 0x22), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre + QPointF(10, 10), centre + QPointF(22, 22));
    }
    p.setPen(Qt::black);
    // The text box starts after the picture and two margins, keeps a right margin, and is centred
    // vertically like the picture.
    p.drawText(QRect(kPicture + 2 * kMargin, kMargin, width() - kPicture - 3 * kMargin, height() - 2 * kMargin),
               Qt::AlignVCenter | Qt::TextWordWrap, text_);
}
