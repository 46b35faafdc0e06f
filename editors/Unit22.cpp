/*
 * The "Trouve image" dialog. A capture pasted from the clipboard is shown on the left with four
 * corner markers, which are dragged, nudged with the arrow pad or restored from settings. The
 * orange pair cuts the searched graphic out of the capture, which is shown on the right, and the
 * blue pair marks the zone. MoveMarker keeps the four in order and refreshes the Position lines,
 * and DrawImg6 then CenterImg6 redo the graphic. While open, the dialog listens for Print Screen
 * and hides itself around the screen copy. Valider writes the graphic as a 32-bit BMP, then the
 * row.
 */
#include "editors/Unit22.h"

#include "core/CplBrd.h"
#include "core/Dialogs.h"
#include "core/FileSave.h"
#include "core/Helpers.h"
#include "core/Params.h"
#include "core/Settings.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "platform/ProgramFolder.h"
#include "platform/VirtualKeys.h"
#include "ui/EditorHost.h"
#include "ui/FileDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtEndian>

using namespace Qt::StringLiterals;

// ---- Markers ----

TCornerMarker::TCornerMarker(const QString& name, bool bottomRight, QColor colour, QWidget* capture)
    : QLabel(capture), bottomRight_(bottomRight) {
    setObjectName(name);
    setFixedSize(16, 16);
    // Draws a 16x16 L in the marker's colour with a 3-pixel pen, bent at the corner the marker
    // stands for. For a top-left marker e is 1 and d is 12, so the arms run from (1,1) to (13,1)
    // and to (1,13). A bottom-right marker bends at (14,14), with its arms running back to 2.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(QPen(colour, 3));
    const int e = bottomRight ? 14 : 1;  // the corner the marker points at
    const int d = bottomRight ? -12 : 12;
    p.drawLine(e, e, e + d, e);
    p.drawLine(e, e, e, e + d);
    p.end();
    setPixmap(picture);
    setCursor(Qt::SizeAllCursor);
}

// Only a left press starts a drag. Picked is sent after the label has handled the press, and only
// for that button.
void TCornerMarker::mousePressEvent(QMouseEvent* e) {
    dragging_ = e->button() == Qt::LeftButton;
    QLabel::mousePressEvent(e);
    if (dragging_) emit Picked();
}

// Positions are sent in the parent's coordinates, that is the capture label the marker sits on, so
// the dialog can compare them with the other markers.
void TCornerMarker::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_) emit Dragged(mapToParent(e->position().toPoint()));
}

// Dropped is sent once per drag; a release that did not follow a left press sends nothing.
void TCornerMarker::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (!dragging_) return;
    dragging_ = false;
    emit Dropped();
}

// Writes a BMP file in memory: a 14-byte file header and a 40-byte info header (54 bytes), then 4
// bytes per pixel in blue, green, red, alpha order. At 4 bytes a pixel, rows need no padding, and
// because the height is positive they are stored from the bottom row up. Example: a 3x2 image
// gives rowBytes 12, pixelBytes 24 and a file size field of 78. Fields not written, such as
// compression at offset 30, keep the zero of the initial buffer.
QByteArray Bitmap32(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const quint32 rowBytes = quint32(image.width()) * 4;
    const quint32 pixelBytes = rowBytes * quint32(image.height());
    QByteArray out(54, '\0');
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, out.data() + at); };
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, out.data() + at); };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, 54 + pixelBytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(image.width()));
    put32(22, quint32(image.height()));
    put16(26, 1);
    put16(28, 32);
    put32(34, pixelBytes);
    put32(38, 2835);  // 72 dots per inch
    put32(42, 2835);
    out.reserve(54 + qsizetype(pixelBytes));
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const char bgra[4] = {char(qBlue(c)), char(qGreen(c)), char(qRed(c)), char(qAlpha(c))};
            out.append(bgra, 4);
        }
    }
    return out;
}

// ---- The dialog ----

namespace {

const QString kPosition = u"Position : "_s;

QString positionText(QPoint p) { return kPosition + QString::number(p.x()) + u',' + QString::number(p.y()); }

// Unreadable text gives 0 rather than an error: " 12 " gives 12, while "abc" or an empty field
// gives 0.
int numberOr0(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

QLabel* newLabel(QWidget* parent, const QString& name, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Auto-repeat makes a held arrow keep nudging the chosen marker, one pixel per repeat.
QToolButton* arrow(QWidget* parent, const QString& name, Qt::ArrowType type) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(type);
    b->setAutoRepeat(true);
    return b;
}

}  // namespace

// The checks run in order, and the first that fails refuses Valider. A graphic must have been cut,
// then the X and the Y result must each name an existing variable that is not Alpha. ComboBox3 has
// no check here, because BuildParams replaces an unusable occurrence with 1.
TForm22::TForm22(QWidget* parent) : TCommandDialog(22, u"Trouve image"_s, u"Trouve image"_s, parent) {
    Declare({.size = {760, 560},
             .controls = {{.name = u"ComboBox4"_s, .place = PlaceOf(Command::TrouveImage, 1), .label = u"Label5"_s,
                           .caption = u"Nom de l'image"_s, .list = ListSource::AlphaVariables},
                          {.name = u"ComboBox1"_s, .place = PlaceOf(Command::TrouveImage, 10), .label = u"Label6"_s,
                           .caption = u"Résultat position X"_s, .list = ListSource::NumericVariables,
                           .dropDown = AllVariables},
                          {.name = u"ComboBox2"_s, .place = PlaceOf(Command::TrouveImage, 11), .label = u"Label7"_s,
                           .caption = u"Résultat position Y"_s, .list = ListSource::NumericVariables,
                           .dropDown = AllVariables},
                          {.name = u"ComboBox3"_s, .place = PlaceOf(Command::TrouveImage, 12), .label = u"Label8"_s,
                           .caption = u"Trouver la énième image"_s, .list = ListSource::NumericVariables}},
             .checks = {{[this] { return !Graphic.isNull(); }, u"Le graphique rechercher n'est pas valide."_s},
                        {[this] { return mdlfnct::GetVarType(ComboBox1->currentText()) != u"No_Type"; },
                         u"Saisissez une variable où la position de X doit être stockée."_s},
                        {[this] { return mdlfnct::GetVarType(ComboBox1->currentText()) != u"Alpha"; },
                         u"Saisissez une variable de type numèrique pour la position de X."_s},
                        {[this] { return mdlfnct::GetVarType(ComboBox2->currentText()) != u"No_Type"; },
                         u"Saisissez la variable où la position de Y doit être stockée."_s},
                        {[this] { return mdlfnct::GetVarType(ComboBox2->currentText()) != u"Alpha"; },
                         u"Saisissez une variable de type numèrique pour la position de Y."_s}}});
    ComboBox1 = findChild<TComboBox*>(u"ComboBox1"_s);
    ComboBox2 = findChild<TComboBox*>(u"ComboBox2"_s);
    ComboBox3 = findChild<TComboBox*>(u"ComboBox3"_s);
    ComboBox4 = findChild<TComboBox*>(u"ComboBox4"_s);
    // Here "Coller" is Button1, "Valider" Button2 and "Annuler" Button3.
    Button1->setObjectName(u"Button2"_s);
    Button2->setObjectName(u"Button3"_s);

    // The capture, its markers and their menus.
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(u"ScrollBox1"_s);
    // Mouse tracking lets the event filter report the pointer's position in Edit2 without a button
    // held; the scroll area reparents the label when it takes it.
    Image1 = newLabel(nullptr, u"Image1"_s);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setMouseTracking(true);
    Image1->installEventFilter(this);
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    ScrollBox1->setWidget(Image1);
    // The blue markers (Image2, Image3) are the zone's corners and the orange ones (Image4,
    // Image5) the graphic's. All four are children of the capture label, so they scroll with it.
    Image2 = new TCornerMarker(u"Image2"_s, false, QColor(0, 0, 255), Image1);
    Image3 = new TCornerMarker(u"Image3"_s, true, QColor(0, 0, 255), Image1);
    Image4 = new TCornerMarker(u"Image4"_s, false, QColor(255, 128, 0), Image1);
    Image5 = new TCornerMarker(u"Image5"_s, true, QColor(255, 128, 0), Image1);
    Label10 = newLabel(ScrollBox1->viewport(), u"Label10"_s,
                       u"Pour capturer une zone de recherche utilisez la touche [Impr Syst] de votre clavier, puis "
                       u"cliquez sur le bouton Coller."_s);
    Label10->setWordWrap(true);
    Label10->setGeometry(10, 10, 380, 60);
    // Every 40 ms while a drag stays near an edge of the visible capture, scrollStep scrolls the
    // view and moves the marker along.
    scrollTimer_ = new QTimer(this);
    scrollTimer_->setInterval(40);
    connect(scrollTimer_, &QTimer::timeout, this, &TForm22::scrollStep);
    for (int m = Zone1; m <= Zone2; ++m) {
        TCornerMarker* k = marker(m);
        // A press makes the marker the one the arrow pad refines and shows its picture in the pad.
        // It also remembers where the marker started, so a refused drop can put it back.
        connect(k, &TCornerMarker::Picked, this, [this, m, k] {
            refined_ = k;
            Image7->setPixmap(k->pixmap());
            dragged_ = m;
            dragStart_ = Corner(m);
            dropRefused_ = false;
        });
        connect(k, &TCornerMarker::Dragged, this, [this, m](QPoint mouse) { dragTo(m, mouse); });
        // On release the edge scrolling stops and dragged_ goes back to -1, which also stops
        // scrollStep. If the last move was refused, the marker returns to its start. Only the
        // orange markers cut a new graphic, since the blue ones do not change it.
        connect(k, &TCornerMarker::Dropped, this, [this, m, k] {
            scrollTimer_->stop();
            dragged_ = -1;
            k->setCursor(Qt::SizeAllCursor);
            if (dropRefused_) {
                k->PlaceAt(dragStart_);
                showCorners();
            }
            if (k == Image4 || k == Image5) {
                DrawImg6();
                CenterImg6();
            }
        });
    }
    // Until a capture is pasted, the label is 640x480, with the blue markers at its edges and the
    // orange ones inside.
    Image1->resize(640, 480);
    Image2->PlaceAt({0, 0});
    Image3->PlaceAt({640, 480});
    Image4->PlaceAt({180, 150});
    Image5->PlaceAt({360, 300});

    // The capture's own menu saves or restores the four marker positions.
    auto* cursorsMenu = new QMenu(this);
    QMenu* positions = cursorsMenu->addMenu(u"Position des curseurs"_s);
    positions->setObjectName(u"Positiondescurseurs1"_s);
    positions->addAction(u"Restaurer"_s, this, &TForm22::Restaurer1Click)->setObjectName(u"Restaurer1"_s);
    positions->addAction(u"Sauvegarder"_s, this, &TForm22::Sauvegarder1Click)->setObjectName(u"Sauvegarder1"_s);
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this, cursorsMenu](QPoint at) { cursorsMenu->popup(Image1->mapToGlobal(at)); });
    // The bottom-right target is the capture's size, so with no capture it is (0,0). Each move
    // goes through MoveMarker, which may refuse it if it would break the markers' order.
    auto toOrigin = [this] { MoveMarker(Zone1, {0, 0}); };
    auto toEnd = [this] { MoveMarker(Zone2, {Capture.width(), Capture.height()}); };
    auto bothEnds = [toOrigin, toEnd] {
        toOrigin();
        toEnd();
    };
    for (TCornerMarker* k : {Image2, Image3}) {
        auto* menu = new QMenu(this);
        const bool origin = k == Image2;
        if (origin)
            menu->addAction(u"Placer le cureur en haut à gauche de l'image."_s, this, toOrigin)
                ->setObjectName(u"Placerlecureurenhaut1"_s);
        else
            menu->addAction(u"Placer le cureur en bas à droite de l'image."_s, this, toEnd)
                ->setObjectName(u"Placerlecureurenbas1"_s);
        menu->addAction(u"Placer les cureurs aux extremités de l'image."_s, this, bothEnds)
            ->setObjectName(origin ? u"Placerlescureurs1"_s : u"Placerlescureurs2"_s);
        k->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(k, &QWidget::customContextMenuRequested, this, [k, menu](QPoint at) { menu->popup(k->mapToGlobal(at)); });
    }

    // Coller is enabled only while the clipboard holds an image; updatePaste keeps that state.
    Button1Coller = new QPushButton(u"Coller"_s, this);
    Button1Coller->setObjectName(u"Button1"_s);
    connect(Button1Coller, &QPushButton::clicked, this, &TForm22::Button1Click);

    // The graphic.
    ScrollBox2 = new QScrollArea(this);
    ScrollBox2->setObjectName(u"ScrollBox2"_s);
    Image6 = newLabel(nullptr, u"Image6"_s);
    Image6->setAlignment(Qt::AlignCenter);
    ScrollBox2->setWidget(Image6);
    ScrollBox2->viewport()->installEventFilter(this);  // the graphic stays centred when the box is resized
    Label11 = newLabel(ScrollBox2->viewport(), u"Label11"_s,
                       u"Utiliser les flèches orange pour sélectionner le graphique recherché."_s);
    Label11->setWordWrap(true);
    Label11->setGeometry(5, 5, 200, 60);

    Label3 = newLabel(this, u"Label3"_s);
    Label4 = newLabel(this, u"Label4"_s);
    Label1 = newLabel(this, u"Label1"_s);
    Label2 = newLabel(this, u"Label2"_s);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(u"Edit2"_s);
    Edit2->setReadOnly(true);

    // The arrow pad moves the marker picked last by one pixel per click, and Image7 shows which
    // marker that is.
    auto* refine = new QGroupBox(u"Affiner les curseurs"_s, this);
    refine->setObjectName(u"GroupBox1"_s);
    Image7 = newLabel(refine, u"Image7"_s);
    Image7->setFixedSize(16, 16);
    QToolButton* left = arrow(refine, u"UpDown1Left"_s, Qt::LeftArrow);
    QToolButton* right = arrow(refine, u"UpDown1Right"_s, Qt::RightArrow);
    QToolButton* up = arrow(refine, u"UpDown2Up"_s, Qt::UpArrow);
    QToolButton* down = arrow(refine, u"UpDown2Down"_s, Qt::DownArrow);
    connect(left, &QToolButton::clicked, this, [this] { Refine(-1, 0); });
    connect(right, &QToolButton::clicked, this, [this] { Refine(1, 0); });
    connect(up, &QToolButton::clicked, this, [this] { Refine(0, -1); });
    connect(down, &QToolButton::clicked, this, [this] { Refine(0, 1); });
    auto* pad = new QGridLayout(refine);
    pad->addWidget(up, 0, 1);
    pad->addWidget(left, 1, 0);
    pad->addWidget(Image7, 1, 1, Qt::AlignCenter);
    pad->addWidget(right, 1, 2);
    pad->addWidget(down, 2, 1);

    // Typing a file name loads that file as the graphic as soon as it names an existing, readable
    // picture; other text leaves the graphic as it was.
    connect(ComboBox4, &QComboBox::editTextChanged, this, [this](const QString& text) { loadGraphicFile(text); });

    // Layout: the capture on the left; the graphic, the corners and the fields on the right.
    auto* right_ = new QVBoxLayout;
    right_->addWidget(ScrollBox2, 1);
    // Each "Position :" line says its corner, in the colour of its marker.
    auto* corners = new QGridLayout;
    // Each row pairs a position label with a caption named Label12 to Label15.
    const std::tuple<QLabel*, const char*, QString, QColor> lines[] = {
        {Label3, "Label12", u"Zone, en haut à gauche"_s, QColor(0, 0, 255)},
        {Label4, "Label13", u"Zone, en bas à droite"_s, QColor(0, 0, 255)},
        {Label1, "Label14", u"Image, en haut à gauche"_s, QColor(255, 128, 0)},
        {Label2, "Label15", u"Image, en bas à droite"_s, QColor(255, 128, 0)}};
    for (int row = 0; row < 4; ++row) {
        const auto& [position, name, text, colour] = lines[row];
        QLabel* caption = newLabel(this, QLatin1String(name), text);
        caption->setStyleSheet(u"color: %1;"_s.arg(colour.name()));
        corners->addWidget(caption, row, 0);
        corners->addWidget(position, row, 1);
    }
    right_->addLayout(corners);
    right_->addWidget(Edit2);
    right_->addWidget(refine);
    right_->addWidget(findChild<QLabel*>(u"Label5"_s));
    right_->addWidget(ComboBox4);
    for (const char* name : {"Label6", "ComboBox1", "Label7", "ComboBox2", "Label8", "ComboBox3"})
        right_->addWidget(findChild<QWidget*>(QLatin1String(name)));
    auto* leftColumn = new QVBoxLayout;
    leftColumn->addWidget(ScrollBox1, 1);
    auto* pasteRow = new QHBoxLayout;
    pasteRow->addWidget(Button1Coller);
    pasteRow->addStretch(1);
    leftColumn->addLayout(pasteRow);
    auto* top = new QHBoxLayout;
    top->addLayout(leftColumn, 3);
    top->addLayout(right_, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top, 1);
    column->addLayout(ButtonRow());
    // Tab goes from the image's name to its "..." button.
    connect(AddButtonBeside(ComboBox4, u"SpeedButton1"_s), &QToolButton::clicked, this, [this] {
        // The name is chosen with a save dialog, because Valider writes the graphic to that file.
        TFileDialog dialog(this, TFileDialog::Save, u"SavePictureDialog1"_s);
        dialog.Filter = u"Bitmaps (*.bmp)|*.bmp|Tous|*.*"_s;
        dialog.FileName = ComboBox4->currentText();
        if (dialog.Execute()) ComboBox4->setEditText(dialog.FileName);
    });
    showCorners();
}

// The listener added when the dialog was shown is removed so it does not outlive the dialog.
TForm22::~TForm22() {
    if (THotKeyManager* hotKeys = EditorHotKeys()) hotKeys->RemoveListener(this);
}

// Any number other than Zone1, Image1Corner and Image2Corner gives the zone's bottom-right marker,
// so Zone2 and out-of-range numbers both map to Image3.
TCornerMarker* TForm22::marker(int m) const {
    switch (m) {
    case Zone1: return Image2;
    case Image1Corner: return Image4;
    case Image2Corner: return Image5;
    default: return Image3;
    }
}

QPoint TForm22::Corner(int m) const { return marker(m)->Corner(); }

// Each marker stays at or below and right of those before it in the order,
// at or above and left of those after it.
bool TForm22::MoveMarker(int m, QPoint corner) {
    // Example: with the zone's bottom-right at (640,480), moving the graphic's bottom-right to
    // (700,300) is refused because 700 lies right of 640. The marker stays, nothing is redrawn and
    // false is returned. Equal coordinates are allowed, so two markers may share a corner.
    for (int other = Zone1; other <= Zone2; ++other) {
        if (other == m) continue;
        const QPoint o = Corner(other);
        const bool before = other < m;
        if (before ? (corner.x() < o.x() || corner.y() < o.y()) : (corner.x() > o.x() || corner.y() > o.y()))
            return false;
    }
    marker(m)->PlaceAt(corner);
    showCorners();
    return true;
}

// Label3 and Label4 show the blue pair, Label1 and Label2 the orange pair.
void TForm22::showCorners() {
    Label3->setText(positionText(Corner(Zone1)));
    Label4->setText(positionText(Corner(Zone2)));
    Label1->setText(positionText(Corner(Image1Corner)));
    Label2->setText(positionText(Corner(Image2Corner)));
}

// Slot m of the array is marker m. Unlike MoveMarker, this checks no order, so the positions are
// taken as given.
void TForm22::placeMarkers(const std::array<QPoint, 4>& corners) {
    for (int m = Zone1; m <= Zone2; ++m) marker(m)->PlaceAt(corners[size_t(m)]);
    showCorners();
}

// Only the marker picked last moves. A step that MoveMarker refuses is dropped, and the graphic is
// recut either way.
void TForm22::Refine(int dx, int dy) {
    if (!refined_) return;
    for (int m = Zone1; m <= Zone2; ++m)
        if (marker(m) == refined_) MoveMarker(m, Corner(m) + QPoint(dx, dy));
    DrawImg6();
    CenterImg6();
}

// A bottom-right marker's corner lies at its far edge, so the marker's size is added to the mouse
// position. A refused move leaves the marker where it was and shows the forbidden cursor until a
// later move is accepted.
void TForm22::dragTo(int m, QPoint mouse) {
    dragMouse_ = mouse;
    TCornerMarker* k = marker(m);
    dropRefused_ = !MoveMarker(m, k->BottomRight() ? mouse + QPoint(k->width(), k->height()) : mouse);
    k->setCursor(dropRefused_ ? Qt::ForbiddenCursor : Qt::SizeAllCursor);
    // Within 20 pixels of an edge of the visible part, the capture scrolls that way.
    constexpr int kEdge = 20;
    const QWidget* view = ScrollBox1->viewport();
    const QPoint seen = Image1->mapTo(view, mouse);
    // Example: in a viewport 400 pixels wide, a mouse at x 385 is within 20 of the right edge (385
    // >= 380), so the x direction is 1; at x 10 it is -1.
    scrollDirection_ = {seen.x() < kEdge ? -1 : seen.x() >= view->width() - kEdge ? 1 : 0,
                        seen.y() < kEdge ? -1 : seen.y() >= view->height() - kEdge ? 1 : 0};
    if (scrollDirection_.isNull())
        scrollTimer_->stop();
    else if (!scrollTimer_->isActive())
        scrollTimer_->start();
}

// The capture moves under the mouse held near an edge: the marker follows it.
void TForm22::scrollStep() {
    // The drag may have ended between two ticks.
    if (dragged_ < 0) return scrollTimer_->stop();
    constexpr int kStep = 10;
    QScrollBar* bars[] = {ScrollBox1->horizontalScrollBar(), ScrollBox1->verticalScrollBar()};
    const int directions[] = {scrollDirection_.x(), scrollDirection_.y()};
    QPoint moved;
    for (int i = 0; i < 2; ++i) {
        const int before = bars[i]->value();
        bars[i]->setValue(before + directions[i] * kStep);
        (i == 0 ? moved.rx() : moved.ry()) = bars[i]->value() - before;
    }
    // Nothing could scroll, so the timer stops until a later drag move near an edge starts it
    // again.
    if (moved.isNull()) return scrollTimer_->stop();
    // The content has slid under a still mouse, so the mouse now points that much further into the
    // capture, and the marker is moved there.
    dragTo(dragged_, dragMouse_ + moved);
}

void TForm22::DrawImg6() {
    // A QRect built from two points includes both, so one pixel comes off the bottom-right. Orange
    // corners at (180,150) and (360,300) cut a 180x150 graphic covering (180,150) to (359,299).
    // Corners that coincide or cross give no graphic, and the message shows instead.
    const QRect frame(Corner(Image1Corner), Corner(Image2Corner) - QPoint(1, 1));
    if (frame.width() >= 1 && frame.height() >= 1 && !Capture.isNull()) {
        Graphic = Capture.copy(frame).convertToFormat(QImage::Format_RGB32);
        Image6->setPixmap(QPixmap::fromImage(Graphic));
        Label11->hide();
    } else {
        Graphic = QImage();
        Image6->setPixmap(QPixmap());
        Label11->setText(u"Le cadre de l'image est hors zone."_s);
        Label11->show();
    }
}

// In each direction a graphic smaller than the box stands in its middle; a
// larger one has a margin of 20 pixels around it.
void TForm22::CenterImg6() {
    // Example: box 300x200, graphic 400x150. The width does not fit, so the horizontal bar's
    // height comes off the box's height. Image6 becomes 440 wide and as tall as the box, and its
    // alignment centres the graphic vertically. Scrolling then returns to the top-left.
    QSize box = ScrollBox2->maximumViewportSize();
    const QSize g = Graphic.isNull() ? QSize(0, 0) : Graphic.size();
    // A scroll bar that shows takes its room from the other direction.
    if (g.width() >= box.width()) box.rheight() -= ScrollBox2->horizontalScrollBar()->sizeHint().height();
    if (g.height() >= box.height()) box.rwidth() -= ScrollBox2->verticalScrollBar()->sizeHint().width();
    Image6->resize(g.width() >= box.width() ? g.width() + 40 : box.width(),
                   g.height() >= box.height() ? g.height() + 40 : box.height());
    ScrollBox2->horizontalScrollBar()->setValue(0);
    ScrollBox2->verticalScrollBar()->setValue(0);
}

// Missing files, paths that are not files and unreadable pictures all leave the current graphic in
// place.
void TForm22::loadGraphicFile(const QString& file) {
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    const QImage picture(file);
    if (picture.isNull()) return;
    Graphic = picture.convertToFormat(QImage::Format_RGB32);
    Image6->setPixmap(QPixmap::fromImage(Graphic));
    Label11->hide();
    CenterImg6();
}

// The file goes next to the edited macro, or in the program folder when no macro path is known.
// The first of image1.bmp, image2.bmp and so on that does not exist is returned, and
// image99999.bmp when all are taken.
QString TForm22::New_Image_Name() {
    const QString macro = EditedMacroPath();
    const QString folder = macro.isEmpty() ? platform::programFolder() : QFileInfo(macro).absolutePath();
    for (int n = 1; n <= 99999; ++n) {
        const QString name = QDir(folder).filePath(u"image%1.bmp"_s.arg(n));
        if (!QFileInfo::exists(name)) return name;
    }
    return QDir(folder).filePath(u"image99999.bmp"_s);
}

// ---- The clipboard ----

namespace {

// The first clipboard format with an image MIME type that decodes gives the picture; when none
// does, the result is a null image.
QImage clipboardPicture() {
    for (const platform::ClipboardFormat& f : CplBrd::GetClipboardData())
        if (f.mimeType.startsWith(u"image/"))
            if (QImage picture = QImage::fromData(f.data); !picture.isNull()) return picture;
    return QImage();
}

}  // namespace

void TForm22::updatePaste() { Button1Coller->setEnabled(!clipboardPicture().isNull()); }

// Coming back to the dialog re-reads the clipboard, since an image may have been copied in the
// meantime.
void TForm22::changeEvent(QEvent* e) {
    TCommandDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isVisible()) updatePaste();
}

// ---- Print Screen ----

// Print Screen is the program's while the dialog is open, unless it is already;
// held by another program (the desktop's screenshot tool), it is heard all the same.
void TForm22::holdPrintScreen(bool hold) {
    // Without a hot key manager nothing is held. The key is registered only when nobody has
    // registered it yet, and printHeld_ records that, so closing removes only a registration made
    // here.
    THotKeyManager* hotKeys = EditorHotKeys();
    if (!hotKeys) return;
    const quint32 print = platform::VK_SNAPSHOT;
    if (hold) {
        hotKeys->AddListener(this);
        if (!hotKeys->Registered(print)) printHeld_ = hotKeys->AddOrWatchGlobalHotKey(print) != 0;
        return;
    }
    hotKeys->RemoveListener(this);
    if (printHeld_) hotKeys->RemoveGlobalHotKey(print);
    printHeld_ = false;
}

// Print Screen is listened for only after the base class has shown the dialog; FormClose undoes
// this.
void TForm22::AfterShow() {
    TCommandDialog::AfterShow();
    holdPrintScreen(true);
}

void TForm22::FormClose() { holdPrintScreen(false); }

// The key reaches the dialog itself when no grab holds it.
void TForm22::keyPressEvent(QKeyEvent* e) {
    // Auto-repeats of a held key are ignored, so one press copies the screen once.
    if (e->key() == Qt::Key_Print && !e->isAutoRepeat()) {
        if (THotKeyManager* hotKeys = EditorHotKeys()) hotKeys->CopyScreen();
        return;
    }
    TCommandDialog::keyPressEvent(e);
}

// Hidden until the window system has taken it off the screen.
void TForm22::BeforeScreenCopy() {
    // Waits about 300 ms, letting events run in slices of up to 20 ms with 10 ms pauses, so the
    // window is really gone before the copy. hiddenForCopy_ tells AfterScreenCopy to show it
    // again. A dialog that is already hidden is left alone.
    if (!isVisible()) return;
    hiddenForCopy_ = true;
    hide();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// Shows, raises and activates the dialog only if BeforeScreenCopy hid it. It then enables Coller
// if the copy put an image in the clipboard.
void TForm22::AfterScreenCopy() {
    if (!hiddenForCopy_) return;
    hiddenForCopy_ = false;
    show();
    raise();
    activateWindow();
    updatePaste();
}

// A pasted capture replaces the old one and the label takes its size, so marker coordinates are
// pixels of the capture. The orange markers keep their positions, and the graphic is recut from
// the new capture.
void TForm22::Button1Click() {
    const QImage picture = clipboardPicture();
    if (picture.isNull()) return;
    Capture = picture.convertToFormat(QImage::Format_RGB32);
    Image1->setPixmap(QPixmap::fromImage(Capture));
    Image1->resize(Capture.size());
    Label10->hide();
    DrawImg6();
    CenterImg6();
}

bool TForm22::eventFilter(QObject* watched, QEvent* e) {
    if (ScrollBox2 && watched == ScrollBox2->viewport() && e->type() == QEvent::Resize) CenterImg6();
    // The pointer's position over the capture shows in Edit2, and the event still goes on to the
    // base filter.
    if (watched == Image1 && e->type() == QEvent::MouseMove) {
        const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        Edit2->setText(u"Position souris :"_s + QString::number(p.x()) + u',' + QString::number(p.y()));
    }
    return TCommandDialog::eventFilter(watched, e);
}

// ---- The saved markers ----

void TForm22::Sauvegarder1Click() {
    // Sections Dark1 to Dark4 hold, in turn, the zone's top-left, the zone's bottom-right, the
    // graphic's top-left and the graphic's bottom-right, each as Top (y) and Left (x). The same
    // values go into the settings' DarkMarkers, which Restaurer reads.
    platform::IniFile ini(ConfigFileName(EditedMacroPath()));
    for (int i = 0; i < 4; ++i) {
        const int m = std::array{Zone1, Zone2, Image1Corner, Image2Corner}[size_t(i)];
        const QPoint c = Corner(m);
        const QString section = u"Dark%1"_s.arg(i + 1);
        ini.WriteString(section, u"Top"_s, QString::number(c.y()));
        ini.WriteString(section, u"Left"_s, QString::number(c.x()));
        settings().DarkMarkers[size_t(i)] = {c.x(), c.y()};
    }
    SaveIniFile(ini);
}

// A saved coordinate that is absent keeps the marker's current one. The markers are placed without
// MoveMarker's order check, and the graphic is recut only when there is a capture.
void TForm22::Restaurer1Click() {
    std::array<QPoint, 4> corners;
    for (int i = 0; i < 4; ++i) {
        const int m = std::array{Zone1, Zone2, Image1Corner, Image2Corner}[size_t(i)];
        const TSettings::TMarker& saved = settings().DarkMarkers[size_t(i)];
        const QPoint now = Corner(m);
        // i follows the saved order while the slot is the marker's number m, so each saved pair is
        // mapped through m.
        corners[size_t(m)] = {saved.Left.value_or(now.x()), saved.Top.value_or(now.y())};
    }
    placeMarkers(corners);
    if (!Capture.isNull()) {
        DrawImg6();
        CenterImg6();
    }
}

// ---- Opening and Valider ----

void TForm22::LoadDefaults() {
    // A new command gets a fresh file name, empty result variables and occurrence 1. With an image
    // in the clipboard, the orange markers return to their starting spots and the image is pasted;
    // otherwise the capture and graphic are cleared and the hint shows.
    Label11->show();
    ComboBox4->setEditText(New_Image_Name());
    ComboBox1->setEditText(QString());
    ComboBox2->setEditText(QString());
    ComboBox3->setEditText(u"1"_s);
    updatePaste();
    if (Button1Coller->isEnabled()) {
        Image4->PlaceAt({180, 150});
        Image5->PlaceAt({360, 300});
        Image3->move(520, 410);
        showCorners();
        Button1Coller->click();
    } else {
        Capture = QImage();
        Graphic = QImage();
        Image1->setPixmap(QPixmap());
        Image6->setPixmap(QPixmap());
        Label10->show();
    }
}

// Fields 2 to 9 that are not whole numbers count as 0.
void TForm22::LoadFields(const QString& params) {
    // The graphic is cleared first, so a name that no longer loads leaves none.
    Label11->show();
    Graphic = QImage();
    Image6->setPixmap(QPixmap());
    TCommandDialog::LoadFields(params);
    loadGraphicFile(ComboBox4->currentText());  // also when the name stands there already
    const TParamFields f = SplitFields(params, ParamSeparator());
    // The array is in marker order, so fields 2 and 3 become the zone's top-left, 4 and 5 its
    // bottom-right, and 6 to 9 the graphic's top-left and bottom-right, the order in which
    // BuildParams writes them.
    placeMarkers({QPoint(numberOr0(f[2]), numberOr0(f[3])), QPoint(numberOr0(f[6]), numberOr0(f[7])),
                  QPoint(numberOr0(f[8]), numberOr0(f[9])), QPoint(numberOr0(f[4]), numberOr0(f[5]))});
    updatePaste();
}

// The declared checks come first; the file name is checked last, and only for being blank.
bool TForm22::Validate() {
    if (!TCommandDialog::Validate()) return false;
    if (ComboBox4->currentText().trimmed().isEmpty()) return Refuse(u"Saisissez le nom du fichier de l'image."_s);
    return true;
}

// Example: "3" stays 3 and a numeric variable's name stays as typed, while anything else, such as
// an empty field or an Alpha variable, becomes 1. The name comes first, then x and y of the zone's
// top-left, zone's bottom-right, graphic's top-left and graphic's bottom-right, then the X and Y
// variables.
QString TForm22::BuildParams() const {
    QString occurrence = ComboBox3->currentText();
    bool whole = false;
    occurrence.toInt(&whole);
    if (!whole && mdlfnct::GetVarType(occurrence) != u"Numerique") occurrence = u"1"_s;
    QStringList fields{ComboBox4->currentText()};
    for (int m : {Zone1, Zone2, Image1Corner, Image2Corner})
        fields << QString::number(Corner(m).x()) << QString::number(Corner(m).y());
    fields << ComboBox1->currentText() << ComboBox2->currentText();
    return JoinFields(fields) + occurrence;
}

// The file first: only OK replaces an existing file, and the row is written
// either way; a failed write leaves the row unwritten and the dialog open.
bool TForm22::saveGraphic() {
    const QString file = ComboBox4->currentText();
    if (QFileInfo::exists(file) &&
        MessageDlg(file + u" existe déja voulez vous le remplacer?"_s, MsgType::Warning, mbOK | mbCancel) != mrOk)
        return true;
    return SaveFile(file, Bitmap32(Graphic));
}

bool TForm22::Commit() {
    // The row's length is checked before any file is written. The base commit runs only once the
    // graphic is saved or the overwrite has been declined.
    if (!FitsInRow(BuildParams()) || !saveGraphic()) return false;
    return TCommandDialog::Commit();
}
