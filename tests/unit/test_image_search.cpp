// "Trouve image": the search of a picture in a capture, and the command on the fake screen.
#include "core/RunState.h"
#include "core/Settings.h"
#include "core/Variables.h"
#include "engine/Handlers.h"
#include "engine/ImageSearch.h"
#include "engine/Runner.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "ui/Unit1.h"

#include "tests/support/TestSupport.h"
#include "tests/unit/HandlerSwap.h"

#include <QBuffer>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextEdit>
#include <QtEndian>

namespace {

using Outcome = TImageMatcher::Outcome;

// A seeded generator fills the picture, so a given seed gives the same pixels on every run; the
// alpha byte is forced to 255 so every pixel is opaque.
QImage noise(int w, int h, quint32 seed) {
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, 0xff000000u | (random.generate() & 0xffffffu));
    return image;
}

QImage plain(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The QPainter lives only for this statement, so the drawing is finished when paste returns.
void paste(QImage& onto, const QImage& picture, QPoint at) { QPainter(&onto).drawImage(at, picture); }

// Turns a result into the text the tests compare: "x,y" for a find, else "absent" or "stopped".
QString where(const TImageMatcher::Result& r) {
    switch (r.outcome) {
        case Outcome::Found: return QStringLiteral("%1,%2").arg(r.at.x()).arg(r.at.y());
        case Outcome::Absent: return QStringLiteral("absent");
        case Outcome::Stopped: return QStringLiteral("stopped");
    }
    return QString();
}

TEST(ImageMatcher, OccurrencesInReadingOrder) {
    const QImage reference = noise(12, 8, 1);
    QImage capture = noise(200, 100, 2);
    paste(capture, reference, {150, 10});
    paste(capture, reference, {5, 40});
    paste(capture, reference, {60, 40});
    const TImageMatcher matcher(reference);
    // Occurrences count in reading order, row by row and then left to right: 150,10 comes first
    // because its row is higher than 5,40 and 60,40, and there is no fourth.
    EXPECT_EQ(where(matcher.Find(capture, 1)), "150,10");
    EXPECT_EQ(where(matcher.Find(capture, 2)), "5,40");
    EXPECT_EQ(where(matcher.Find(capture, 3)), "60,40");
    EXPECT_EQ(where(matcher.Find(capture, 4)), "absent");
    EXPECT_EQ(where(matcher.Find(capture.copy(0, 0, 11, 100), 1)), "absent");  // narrower than the picture
    EXPECT_EQ(where(matcher.Find(capture.copy(0, 0, 200, 7), 1)), "absent");   // lower than the picture
}

// Every pixel counts, in full colour, the first row and column included.
TEST(ImageMatcher, EveryPixelInFullColour) {
    const QImage reference = noise(10, 10, 3);
    struct Case {
        const char* title;
        QPoint changed;
        QRgb colour;
    };
    const Case cases[] = {
        {"top-left pixel", {0, 0}, 0},
        {"first column", {0, 5}, 0},
        {"first row", {5, 0}, 0},
        {"bottom-right pixel", {9, 9}, 0},
        {"inside", {4, 6}, 0},
        {"same red, green 1 blue 0 against green 0 blue 100", {0, 0}, qRgb(7, 0, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QImage ref = reference;
        // Only the colour case changes the reference itself, to qRgb(7, 1, 0), so that the shown
        // qRgb(7, 0, 100) keeps its red but differs in green and blue.
        if (c.colour) ref.setPixel(c.changed, qRgb(7, 1, 0));
        QImage capture = noise(64, 48, 4);
        QImage shown = ref;
        // In the other cases the shown pixel is the reference one with every colour bit flipped
        // and alpha kept at 255, so it differs in each channel.
        shown.setPixel(c.changed, c.colour ? c.colour : ~ref.pixel(c.changed) | 0xff000000u);
        // The capture first holds the altered copy, which must not match; the true reference
        // pasted over the same spot must then be found at 20,15.
        paste(capture, shown, {20, 15});
        EXPECT_EQ(where(TImageMatcher(ref).Find(capture, 1)), "absent");
        paste(capture, ref, {20, 15});
        EXPECT_EQ(where(TImageMatcher(ref).Find(capture, 1)), "20,15");
    }
}

TEST(ImageMatcher, PlainScreens) {
    QImage dotted = plain(32, 32, Qt::white);
    dotted.setPixel(16, 16, qRgb(0, 0, 0));
    QImage screen = plain(400, 300, Qt::white);
    EXPECT_EQ(where(TImageMatcher(dotted).Find(screen, 1)), "absent");
    screen.setPixel(116, 216, qRgb(0, 0, 0));
    // The reference is white but for its black pixel at 16,16, so the screen's black pixel at
    // 116,216 gives a match at 116−16, 216−16 = 100,200.
    EXPECT_EQ(where(TImageMatcher(dotted).Find(screen, 1)), "100,200");
    // A plain picture on a plain screen: every position is an occurrence.
    const QImage white = plain(4, 4, Qt::white);
    const QImage small = plain(10, 10, Qt::white);
    // A 4×4 picture fits at 7 × 7 = 49 places in a 10×10 image: the 2nd occurrence is 1,0, the 8th
    // wraps to 0,1, and the 50th is absent.
    EXPECT_EQ(where(TImageMatcher(white).Find(small, 1)), "0,0");
    EXPECT_EQ(where(TImageMatcher(white).Find(small, 2)), "1,0");
    EXPECT_EQ(where(TImageMatcher(white).Find(small, 8)), "0,1");
    EXPECT_EQ(where(TImageMatcher(white).Find(small, 50)), "absent");
}

// A pattern that nearly matches everywhere: only its one odd pixel refuses the positions.
TEST(ImageMatcher, ACheckerboardWithOneOddPixel) {
    auto checkers = [](int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        return image;
    };
    QImage reference = checkers(16, 16);
    reference.setPixel(9, 7, qRgb(255, 0, 0));
    QImage screen = checkers(800, 600);
    // On the board every aligned spot matches all but the red pixel, so nothing is found; at
    // 500,400 the phase (500 + 400) % 2 = 0 is black like the reference's top-left, and the pasted
    // copy matches.
    EXPECT_EQ(where(TImageMatcher(reference).Find(screen, 1)), "absent");
    paste(screen, reference, {500, 400});
    EXPECT_EQ(where(TImageMatcher(reference).Find(screen, 1)), "500,400");
}

TEST(ImageMatcher, ALongSearchCanBeStopped) {
    QImage reference = plain(64, 64, Qt::white);
    reference.setPixel(63, 63, qRgb(0, 0, 0));
    // Only the reference's last pixel differs from the white screen, so every position matches all
    // pixels but that one, over nearly 4000 × 3000 places.
    const QImage screen = plain(4000, 3000, Qt::white);
    int asked = 0;
    // The callback counts its calls and returns false, which the matcher takes as a request to
    // stop.
    const auto r = TImageMatcher(reference).Find(screen, 1, [&] {
        ++asked;
        return false;
    });
    // Either it was quick enough never to ask, or it stopped when asked.
    EXPECT_EQ(where(r), asked ? "stopped" : "absent");
}

// ---- The command on the fake screen ----

platform::FakePlatform& fake() { return static_cast<platform::FakePlatform&>(platform::desktop()); }

// File-scope so that rewriteReference, which receives only the CommandCall, can reach the
// reference path and its replacement.
QString fileName;  // the reference file the rewriting row replaces
QImage replacement;
CommandResult rewriteReference(CommandCall&) {
    // Overwrites the reference file as BMP with replacement, then lets the run go on.
    replacement.save(fileName, "BMP");
    return Done();
}

class FindGraphic : public MainWindowTest {
protected:
    // Resets the variables, the run flags and two settings, writes a 24×16 noise picture as
    // bouton.bmp and shows it on a 1024×768 noise screen at 100,50 and 400,300.
    void SetUp() override {
        MainWindowTest::SetUp();
        Variables().Clear();
        RunState().MacroRunning = RunState().RunEndedInError = false;
        settings().GeneralActive = false;
        settings().CheckBeforeRun = false;
        picture = noise(24, 16, 5);
        fileName = home.filePath("bouton.bmp");
        ASSERT_TRUE(picture.save(fileName, "BMP"));
        QImage screen = noise(1024, 768, 6);
        paste(screen, picture, {100, 50});
        paste(screen, picture, {400, 300});
        fake().screenPicture = screen;
    }
    void TearDown() override {
        // The fake screen is emptied so that later tests do not find this picture.
        fake().screenPicture = QImage();
        MainWindowTest::TearDown();
    }
    void run(const QVector<QPair<QString, QString>>& rows) {
        // Every run first declares X as "x", Y as "y" and N as 2: found() reads "x,y" when the
        // search wrote nothing, and N lets a case give the occurrence as a variable, the second
        // one here.
        QVector<QPair<QString, QString>> all{{"Variable", "[ERROR.ADAPTATOR];4;Numerique;"},
                                             {"Variable", "X;x;Alpha;"},
                                             {"Variable", "Y;y;Alpha;"},
                                             {"Variable", "N;2;Numerique;"}};
        setRows(all + rows);
        form->Execute(form, false, 0);
    }
    QString found() {
        QString x, y;
        form->ReadVariable("VAR", "X", "?", x);
        form->ReadVariable("VAR", "Y", "?", y);
        return x + u',' + y;
    }
    // Builds the command's parameters: the file, the four zone numbers, four zeros, the names X
    // and Y that found() reads, then the occurrence n.
    static QString row(const QString& zone, const QString& n, const QString& file = fileName) {
        return file + u';' + zone + QStringLiteral(";0;0;0;0;X;Y;") + n;
    }
    QString report() const { return reportDocument().toPlainText(); }
    QImage picture;
};

TEST_F(FindGraphic, WritesThePlaceOfTheNthOccurrencePlusOne) {
    struct Case {
        QString zone;
        QString n;
        QString found;
    };
    // The picture spans 100..124 by 50..66, so zone 0;0;124;66 holds it and 0;0;124;65 cuts its
    // last row; 101;0;… starts past the first copy's left edge and finds the second, written as
    // 401,301.
    const Case cases[] = {
        {"0;0;1024;768", "1", "101,51"},  {"0;0;1024;768", "N", "401,301"},  {"0;0;1024;768", "3", "-1,-1"},
        {"50;20;1024;768", "1", "101,51"}, {"101;0;1024;768", "1", "401,301"}, {"0;0;124;66", "1", "101,51"},
        {"0;0;124;65", "1", "-1,-1"},     {"0;0;10;10", "1", "-1,-1"},        {"5;5;5;5", "1", "-1,-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.zone + " n=" + c.n).toStdString());
        Variables().Clear();
        run({{"Trouve image", row(c.zone, c.n)}});
        EXPECT_EQ(found(), c.found);
        // A found or absent picture is never a run-time error, so the report must not mention the
        // command.
        EXPECT_FALSE(report().contains("Trouve image :")) << report().toStdString();
    }
}

TEST_F(FindGraphic, BadParametersAreRunTimeErrors) {
    struct Case {
        QString params;
        QString message;
    };
    const Case cases[] = {
        {row("0;0;1024;768", "1", home.filePath("absent.bmp")),
         "Trouve image : le fichier image « " + home.filePath("absent.bmp") + " » est introuvable."},
        {row("0;0;1024;768", "1", home.path()),
         "Trouve image : le fichier image « " + home.path() + " » n'est pas un fichier ordinaire mais un dossier."},
        {row("0;0;1024;768", "1", home.filePath("grand.bmp")),
         "Trouve image : le fichier image « " + home.filePath("grand.bmp") +
             " » ne peut pas être lu : il est trop grand (plus de 64 Mio)."},
        {row("a;0;1024;768", "1"), "Trouve image : la coordonnée « a » de la zone de recherche n'est pas un nombre entier."},
        {row("0;0;1.5;768", "1"), "la coordonnée « 1.5 »"},
        {row("0;0;2000;768", "1"), "Trouve image : la zone (0, 0, 2000, 768) n'est pas une zone de l'écran (1024 x 768)."},
        {row("-1;0;10;10", "1"), "la zone (-1, 0, 10, 10)"},
        {row("20;0;10;10", "1"), "la zone (20, 0, 10, 10)"},
        {row("0;0;1024;768", "0"), "Trouve image : l'occurrence cherchée « 0 » n'est pas un nombre entier positif."},
        {row("0;0;1024;768", "deux"), "l'occurrence cherchée « deux »"},
    };
    QFile notPicture(home.filePath("texte.bmp"));
    ASSERT_TRUE(notPicture.open(QIODevice::WriteOnly));
    notPicture.write("pas une image");
    notPicture.close();
    // A sparse file one byte over 64 MiB reaches the "too big" message without writing that much
    // data.
    WriteSparseFile(home.filePath("grand.bmp"), (qint64(64) << 20) + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params.toStdString());
        Variables().Clear();
        reportDocument().clear();
        // The row after the failing search must still set Après to 1, so the run goes on past the
        // error.
        run({{"Trouve image", c.params}, {"Variable", "Après;1;Numerique;"}});
        EXPECT_TRUE(report().contains(c.message)) << report().toStdString();
        EXPECT_EQ(found(), "x,y");  // unchanged
        QString after;
        form->ReadVariable("VAR", "Après", "?", after);
        EXPECT_EQ(after, "1");
    }
    reportDocument().clear();
    // A text file named .bmp must fail as an unreadable picture, not as a missing one.
    run({{"Trouve image", row("0;0;1024;768", "1", notPicture.fileName())}});
    EXPECT_TRUE(report().contains("n'est pas une image lisible")) << report().toStdString();
}

// A damaged reference is the picture-loading error, never "absent" (-1).
TEST_F(FindGraphic, ADamagedReferenceIsAnError) {
    // The BMP written in SetUp is the base for the damaged copies; the PNG and JPEG bytes are made
    // in memory through QBuffer.
    const QByteArray bmp = ReadBytes(fileName);
    QByteArray png, jpg;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        picture.save(&b, "PNG");
    }
    {
        QBuffer b(&jpg);
        b.open(QIODevice::WriteOnly);
        noise(64, 64, 3).save(&b, "JPG");
    }
    QByteArray hugeRows = bmp;  // a height no file of this size can hold
    // Writes 0x7fffffff as a little-endian 32-bit value at byte 22, the BMP header's height field.
    qToLittleEndian<qint32>(0x7fffffff, hugeRows.data() + 22);
    const std::pair<const char*, QByteArray> cases[] = {
        {"bitmap cut in its pixels", bmp.left(bmp.size() - 100)},
        {"bitmap cut in its header", bmp.left(40)},
        {"bitmap with impossible rows", hugeRows},
        {"png cut", png.left(png.size() / 2)},
        {"jpeg cut", jpg.left(jpg.size() / 2)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // Each case gets its own file named after it, so no picture read earlier can answer for
        // it.
        const QString damaged = home.filePath(QString("abîmé-%1.img").arg(what));
        WriteBytes(damaged, bytes);
        Variables().Clear();
        reportDocument().clear();
        run({{"Trouve image", row("0;0;1024;768", "1", damaged)}});
        EXPECT_TRUE(report().contains("Trouve image : le fichier « " + damaged + " » n'est pas une image lisible"))
            << report().toStdString();
        EXPECT_EQ(found(), "x,y");  // unchanged
    }
}

// A picture is read once a run: replacing the file meanwhile changes nothing
// until the run ends.
TEST_F(FindGraphic, APictureIsReadOnceARun) {
    // Until the swap object goes, the handler at index 15 is rewriteReference, which rewrites
    // bouton.bmp with a picture that is nowhere on the screen.
    HandlerSwap rewrite(runner(), 15, rewriteReference);
    replacement = noise(24, 16, 7);  // nowhere on the screen
    run({{"Trouve image", row("0;0;1024;768", "1")}, {"Commentaire", "réécrit"}, {"Trouve image", row("0;0;1024;768", "2")}});
    // The second search still finds the second copy at 401,301, so it used the picture read by the
    // first search, not the rewritten file.
    EXPECT_EQ(found(), "401,301");
    EXPECT_EQ(runner().Context().Images.Count(), 0);  // the end of the run forgets them
    Variables().Clear();
    // A new run reads the file again, and as the replacement is nowhere on the screen the search
    // writes -1,-1.
    run({{"Trouve image", row("0;0;1024;768", "1")}});
    EXPECT_EQ(found(), "-1,-1");
}

}  // namespace
