// The capture dialogs on the fake desktop: the on-screen keyboard of "Type
// Special" with its layout chooser, "Move Mouse" with its snapshots, and
// "Trouve image" with its markers and bitmap file.
#include "core/KeyBoard.h"
#include "core/Settings.h"
#include "editors/Unit22.h"
#include "editors/Unit4.h"
#include "editors/Unit5.h"
#include "engine/Runner.h"
#include "platform/VirtualKeys.h"
#include "platform/XkbRegistry.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/TestServices.h"
#include "tests/support/TestSupport.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <functional>

namespace {

using namespace Qt::StringLiterals;

// Valid only while platform::desktop() is a FakePlatform, whose cursor, screen colour, clipboard,
// toggled keys and hot keys these tests set and inspect.
platform::FakePlatform& fake() { return static_cast<platform::FakePlatform&>(platform::desktop()); }

// Pumps events until the condition holds (false after five seconds).
bool waitUntil(const std::function<bool()>& condition) {
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// SetUp shows the main window before each test; key() and selectedNames() walk KeyPlaces() to
// reach Form4's buttons by hint, and modify() loads one row, selects it and double-clicks it so
// its dialog opens in modify mode.
class CaptureDialogsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        form->show();
    }
    // The key button of that name.
    static TKeyButton* key(const QString& name) {
        // Returns the first button in KeyPlaces() order whose hint matches; when none does, the
        // test is marked failed and null comes back.
        for (const KeyPlace& k : KeyPlaces())
            if (Form4->SpeedButton(k.number)->Hint() == name) return Form4->SpeedButton(k.number);
        ADD_FAILURE() << "no key named " << name.toStdString();
        return nullptr;
    }
    static QStringList selectedNames() {
        QStringList out;
        for (const KeyPlace& k : KeyPlaces())
            if (Form4->SpeedButton(k.number)->Selected()) out << Form4->SpeedButton(k.number)->Hint();
        // Sorted so comparisons ignore which slot holds a key; duplicate names stay, which matters
        // once two buttons share a name.
        out.sort();
        return out;
    }
    void modify(const QString& keyword, const QString& params) {
        setRows({{keyword, params}});
        TForm1::Select_unique(form->ListView1, 0);
        form->ListView1DblClick();
    }
};

// ---- Type Special ----

TEST_F(CaptureDialogsTest, KeysAreJoinedInSlotOrderWithTheAction) {
    // Keys clicked in order fill slots 1 to 3 and are joined by ";" before the action: index 1
    // writes [KeyDown], index 2 [KeyUp].
    Form4->ShowForAdd();
    for (const char* name : {"Ctrl", "Alt", "Suppr"}) key(QString::fromUtf8(name))->click();
    Form4->ComboBox1->setCurrentIndex(1);  // "Appuyer"
    Form4->Button1->click();
    EXPECT_EQ(rowTexts(), QStringList({u"Type Special|Ctrl;Alt;Suppr;[KeyDown];"_s}));
    EXPECT_EQ(form->ListView1->icon(0), 4);
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_TRUE(selectedNames().isEmpty()) << "closing frees the keys";

    // A fourth key is refused; three stay selected.
    Form4->ShowForAdd();
    for (const char* name : {"A", "Z", "E"}) key(QString::fromUtf8(name))->click();
    key(u"R"_s)->click();
    EXPECT_EQ(messages.texts().last(), u"Le nombre de touche appuyé simultanément ne peut excéder 3."_s);
    EXPECT_EQ(selectedNames(), QStringList({u"A"_s, u"E"_s, u"Z"_s}));
    EXPECT_EQ(Form4->SelectedKeyCount, 3);

    // Freeing slot 1 and choosing another key puts that key first.
    key(u"A"_s)->click();
    key(u"Maj"_s)->click();
    Form4->ComboBox1->setCurrentIndex(2);  // "Relâcher"
    Form4->Button1->click();
    EXPECT_EQ(rowTexts().last(), u"Type Special|Maj;Z;E;[KeyUp];"_s);

    // No key: a warning, and the dialog stays open.
    Form4->ShowForAdd();
    Form4->Button1->click();
    EXPECT_EQ(messages.texts().last(), u"Vous devez sélectionner au moins 1 touche clavier."_s);
    EXPECT_TRUE(Form4->isVisible());
}

TEST_F(CaptureDialogsTest, ModifyModeSelectsOneKeyPerField) {
    // The separator key and another: the empty field stands for the separator.
    modify(u"Type Special"_s, u";;Ctrl;"_s);
    ASSERT_TRUE(Form4->isVisible());
    EXPECT_EQ(selectedNames(), QStringList({u";"_s, u"Ctrl"_s}));
    // Without an action field the combo stays on index 0.
    EXPECT_EQ(Form4->ComboBox1->currentIndex(), 0);
    Form4->Button1->click();
    EXPECT_EQ(rowTexts(), QStringList({u"Type Special|;;Ctrl;"_s}));

    // Two keys share a name: each field selects one of them, never a key twice, never a warning.
    Form4->SpeedButton(32)->setToolTip(u"Ctrl"_s);  // "A" renamed, as a language file could
    const int before = int(messages.shown.size());
    // In the last case four fields name Ctrl three times and Alt: the two Ctrl buttons take the
    // first two, the third Ctrl finds no free button, and Alt makes three selected keys with no
    // warning about the limit.
    for (const auto& [params, names] :
         std::vector<std::pair<QString, QStringList>>{{u"Ctrl;[KeyDown];"_s, {u"Ctrl"_s}},
                                                      {u"Ctrl;Ctrl;[KeyUp];"_s, {u"Ctrl"_s, u"Ctrl"_s}},
                                                      {u"Ctrl;Ctrl;Ctrl;Alt;"_s, {u"Alt"_s, u"Ctrl"_s, u"Ctrl"_s}}}) {
        modify(u"Type Special"_s, params);
        EXPECT_EQ(selectedNames(), names) << params.toStdString();
        EXPECT_LE(Form4->SelectedKeyCount, 3);
        Form4->Button2->click();
    }
    EXPECT_EQ(int(messages.shown.size()), before);
    modify(u"Type Special"_s, u"Ctrl;Alt;[KeyUp];"_s);
    EXPECT_EQ(Form4->ComboBox1->currentIndex(), 2);
}

TEST_F(CaptureDialogsTest, CapsLockIsHeldOnlyWhileTheKeyboardIsOpen) {
    // Caps Lock is registered as a hot key without modifiers while the keyboard is open, and
    // Shape2 shows green while it is toggled on.
    auto capsHeld = [] {
        for (const auto& h : fake().hotKeys)
            if (h.vk == platform::VK_CAPITAL && h.modifiers == 0) return true;
        return false;
    };
    fake().keysToggled = {platform::VK_CAPITAL};
    Form4->ShowForAdd();
    EXPECT_TRUE(capsHeld());
    EXPECT_EQ(Form4->Shape2->Brush(), QColor(0, 255, 0));
    EXPECT_EQ(Form4->Shape1->Brush(), QColor(Qt::white));
    fake().keysToggled.clear();
    // The toggle state is read again on each press: with the toggled list emptied, the press turns
    // Shape2 white.
    fake().PressHotKey(0, platform::VK_CAPITAL);
    EXPECT_EQ(Form4->Shape2->Brush(), QColor(Qt::white));
    Form4->Button2->click();
    EXPECT_FALSE(capsHeld());
}

TEST_F(CaptureDialogsTest, TheLayoutChooserRenamesOnlyOnValider) {
    Form4->ShowForAdd();
    const QStringList french = KeyNames();
    // Button3 opens the chooser: Lg lists one entry per language from the layout names, SubLg the
    // variants of the one selected, here "(US)" for English.
    Form4->Button3->click();
    ASSERT_TRUE(Form4->LangDialog);
    EXPECT_EQ(Form4->LangDialog->windowTitle(), u"Liste des Langues disponibles"_s);
    EXPECT_EQ(Form4->LayoutNames, QStringList({u"French"_s, u"English (US)"_s}));
    ASSERT_EQ(Form4->Lg->count(), 2);
    EXPECT_EQ(Form4->Lg->currentItem()->text(), u"French"_s);
    Form4->Lg->setCurrentRow(1);
    EXPECT_EQ(Form4->SubLg->currentItem()->text(), u"(US)"_s);

    // "Annuler": nothing changes, the layout in use neither.
    Form4->LangDialog->findChild<QPushButton*>(u"CancelButton"_s)->click();
    // The check accepts the chooser either gone or only hidden after cancelling.
    EXPECT_FALSE(Form4->LangDialog && Form4->LangDialog->isVisible());
    EXPECT_EQ(KeyNames(), french);
    EXPECT_EQ(fake().KeyboardLayout(), u"fr"_s);

    // "Valider": the names come from the layout chosen.
    Form4->Button3->click();
    Form4->Lg->setCurrentRow(1);
    // Valider switches the desktop to the "us" layout and renames the keys from it: the button
    // that showed A now types Q, button 44 shows A and button 31 Tab.
    Form4->LangDialog->findChild<QPushButton*>(u"OkButton"_s)->click();
    EXPECT_EQ(fake().KeyboardLayout(), u"us"_s);
    EXPECT_EQ(Form4->windowTitle(), u"Saisie de touche - English (US)"_s);
    EXPECT_EQ(Form4->SpeedButton(32)->Hint(), u"Q"_s) << "the French A key types q in English";
    EXPECT_EQ(Form4->SpeedButton(44)->Hint(), u"A"_s);
    EXPECT_EQ(Form4->SpeedButton(31)->Hint(), u"Tab"_s);
    // Keys are then found by their English names, Delete rather than Suppr.
    EXPECT_EQ(key(u"Delete"_s)->Tag(), 183);
}

TEST(KeyboardLayouts, TheRegistryGivesLayoutsThenTheirVariants) {
    // Models are skipped; each layout gives its name and description, followed by each of its
    // variants named layout(variant).
    QByteArray xml = R"(<?xml version="1.0"?>
<xkbConfigRegistry><modelList><model><configItem><name>pc105</name><description>Generic</description></configItem></model></modelList>
<layoutList>
 <layout><configItem><name>fr</name><shortDescription>fr</shortDescription><description>French</description></configItem>
  <variantList><variant><configItem><name>oss</name><description>French (alt.)</description></configItem></variant></variantList></layout>
 <layout><configItem><name>us</name><description>English (US)</description></configItem></layout>
</layoutList></xkbConfigRegistry>)";
    QBuffer buffer(&xml);
    buffer.open(QIODevice::ReadOnly);
    const QVector<platform::KeyboardLayoutInfo> expected{
        {u"fr"_s, u"French"_s}, {u"fr(oss)"_s, u"French (alt.)"_s}, {u"us"_s, u"English (US)"_s}};
    EXPECT_EQ(platform::ReadXkbLayouts(buffer), expected);
    // ExtractLang keeps the first word of each description once, in order, so both English layouts
    // give one entry.
    EXPECT_EQ(TForm4::ExtractLang({u"French"_s, u"French (alt.)"_s, u"English (US)"_s, u"English (UK)"_s}),
              QStringList({u"French"_s, u"English"_s}));
    // ExtractSubLang gives, for one language, the rest of each of its descriptions: a null string
    // for the base layout and "(alt.)" for the variant; English entries are left out.
    EXPECT_EQ(TForm4::ExtractSubLang({u"French"_s, u"French (alt.)"_s, u"English (US)"_s}, u"French"_s),
              QStringList({QString(), u"(alt.)"_s}));
}

// ---- Move Mouse ----

TEST_F(CaptureDialogsTest, SnapshotsAreNamedFromTheStoreAndNeverLikeARow) {
    // New names skip those in use: with ImgRef1 held by the loaded row, the first snapshot is
    // ImgRef0 and the second, ImgRef0 being taken, ImgRef2.
    fake().screenColour = Qt::white;
    fake().cursor = {300, 200};
    setRows({{u"Move Mouse"_s, u"1;2;Direct;ImgRef1;"_s}});  // a row of a macro opened earlier
    for (const QString& expected : {u"ImgRef0"_s, u"ImgRef2"_s}) {
        Form5->ShowForAdd();
        EXPECT_EQ(Form5->SnapshotName, expected);
        Form5->TakeSnapshot();
        // A 105-pixel square centred on the cursor puts its hot spot at 105 / 2 = 52 on each axis;
        // two pixels off, the screen's white shows.
        EXPECT_EQ(Form5->Preview.size(), QSize(105, 105));
        EXPECT_EQ(Form5->Preview.pixelColor(52, 52), QColor(Qt::black)) << "the cursor's hot spot at the centre";
        EXPECT_EQ(Form5->Preview.pixelColor(50, 50), QColor(Qt::white));
        // Taking a snapshot does not fill X and Y from the cursor, so both rows are written with
        // 0;0.
        EXPECT_EQ(Form5->ComboBox1->currentText(), u"0"_s);
        Form5->Button1->click();
    }
    // mid(1) skips the row loaded before the loop.
    EXPECT_EQ(rowTexts().mid(1), QStringList({u"Move Mouse|0;0;Direct;ImgRef0;"_s, u"Move Mouse|0;0;Direct;ImgRef2;"_s}));
    ASSERT_EQ(Form5->Snapshots.size(), 2);
    EXPECT_TRUE(FindImageRef(Form5->Snapshots, u"ImgRef2"_s));

    // Modify mode shows the stored snapshot; a new macro empties the store.
    TForm1::Select_unique(form->ListView1, 1);
    form->ListView1DblClick();
    EXPECT_EQ(Form5->Preview, *FindImageRef(Form5->Snapshots, u"ImgRef0"_s));
    Form5->Button2->click();
    // mrNo answers the question about saving the macro, so Nouveau1Click discards it and the
    // snapshot store is emptied.
    messages.answer = mrNo;  // not saved
    form->Nouveau1Click();
    messages.answer = mrNone;
    EXPECT_TRUE(Form5->Snapshots.isEmpty());
    Form5->ShowForAdd();
    // With the store empty, numbering starts again at ImgRef0; no snapshot taken means no name
    // field in the row.
    EXPECT_EQ(Form5->SnapshotName, u"ImgRef0"_s);
    Form5->Button1->click();
    EXPECT_EQ(rowTexts().last(), u"Move Mouse|0;0;Direct;"_s) << "without a preview, three fields";
}

TEST_F(CaptureDialogsTest, TheCaptureKeyFollowsTheMouseAndIsHeldOnlyWhileOpen) {
    // True when a hot key with exactly these modifiers and this key is registered on the desktop.
    auto held = [](unsigned modifiers, uint8_t vk) {
        for (const auto& h : fake().hotKeys)
            if (h.vk == vk && h.modifiers == modifiers) return true;
        return false;
    };
    Form5->ShowForAdd();
    // The capture key, Alt+C, is registered as soon as the dialog opens.
    EXPECT_TRUE(held(platform::MOD_ALT, 'C'));
    fake().cursor = {300, 200};
    // The first press starts the following; the second, a moment later, stops it and takes the snapshot.
    QTimer::singleShot(50, [] {
        EXPECT_FALSE(Form5->Capture);
        EXPECT_EQ(Form5->ComboBox1->currentText(), u"300"_s);
        fake().PressHotKey(platform::MOD_ALT, 'C');
    });
    ASSERT_TRUE(fake().PressHotKey(platform::MOD_ALT, 'C'));
    // Waits until the second press has produced a preview; Y then holds the cursor's 200.
    ASSERT_TRUE(waitUntil([] { return !Form5->Preview.isNull(); }));
    EXPECT_TRUE(Form5->Capture);
    EXPECT_EQ(Form5->ComboBox2->currentText(), u"200"_s);

    // Another capture key: only that one is held; closing writes it and holds none.
    Form5->HotKey1->setKeySequence(QKeySequence(u"Ctrl+K"_s));
    // editingFinished is what makes the dialog switch keys: Alt+C is released and Ctrl+K
    // registered.
    emit Form5->HotKey1->editingFinished();
    EXPECT_FALSE(held(platform::MOD_ALT, 'C'));
    EXPECT_TRUE(held(platform::MOD_CONTROL, 'K'));
    Form5->Button2->click();
    EXPECT_FALSE(held(platform::MOD_CONTROL, 'K'));
    // Closing stores the chosen key in the settings and unregisters it.
    EXPECT_EQ(settings().CaptureMouseHotKey, u"Ctrl+K"_s);
}

// "c" starts and stops the following wherever the focus is: right after the
// dialog opens it is in X, which keeps everything else typed.
TEST_F(CaptureDialogsTest, CFollowsTheMouseWhereverTheFocusIs) {
    // Declares <Compte> so it appears in Y's list of variables.
    setRows({{u"Variable"_s, u"<Compte>;5;Numerique;"_s}});
    // Sends only text with an unknown key code, so the dialog must react to the typed character
    // itself.
    auto type = [](QWidget* w, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(w, &release);
    };
    fake().cursor = {321, 123};
    Form5->ShowForAdd();
    QApplication::setActiveWindow(Form5);
    ASSERT_EQ(QApplication::focusWidget(), Form5->ComboBox1);
    for (QWidget* focus : {static_cast<QWidget*>(Form5->ComboBox1), static_cast<QWidget*>(Form5->Button3)}) {
        bool following = false;  // seen while the dialog follows, from inside its loop
        // Runs while the dialog follows the mouse, X disabled and Capture false, then stops it
        // with an upper-case C sent to the dialog itself.
        QTimer::singleShot(50, [&] {
            following = !Form5->Capture && !Form5->ComboBox1->isEnabled();
            type(Form5, u"C"_s);
        });
        // A lower-case c starts the following from X, then from Button3; both times the cursor's
        // 321,123 lands in X and Y.
        type(focus, u"c"_s);
        EXPECT_TRUE(waitUntil([&] { return following && Form5->Capture && Form5->ComboBox1->isEnabled(); }))
            << focus->objectName().toStdString();
        EXPECT_EQ(Form5->ComboBox1->currentText(), u"321"_s);
        EXPECT_EQ(Form5->ComboBox2->currentText(), u"123"_s);
    }

    // X and Y keep a number or a variable name typed; a name holding "c" comes from the list.
    Form5->ComboBox1->lineEdit()->clear();
    // Out of following, typed text holding no c goes into the fields as it is, "<Xé>" and "-42",
    // and Capture staying true shows nothing started.
    for (const char* typed : {"<", "X", "é", ">"}) type(Form5->ComboBox1, QString::fromUtf8(typed));
    Form5->ComboBox2->lineEdit()->clear();
    for (const char* typed : {"-", "4", "2"}) type(Form5->ComboBox2, QString::fromUtf8(typed));
    EXPECT_EQ(Form5->ComboBox1->currentText(), u"<Xé>"_s);
    EXPECT_EQ(Form5->ComboBox2->currentText(), u"-42"_s);
    EXPECT_TRUE(Form5->Capture);
    Form5->ComboBox2->showPopup();
    Form5->ComboBox2->hidePopup();
    // Choosing <Compte> from the list, though it holds a c, does not start following either.
    Form5->ComboBox2->setCurrentIndex(Form5->ComboBox2->findText(u"<Compte>"_s));
    EXPECT_TRUE(Form5->Capture);
    Form5->Button1->click();
    // No snapshot was taken, so the row has three fields.
    EXPECT_EQ(rowTexts().last(), u"Move Mouse|<Xé>;<Compte>;Direct;"_s);
}

// A row modified keeps its snapshot name though the picture is not in memory
// (the macro was reopened); without a name and with a new preview the field is empty.
TEST_F(CaptureDialogsTest, AModifiedRowKeepsItsSnapshotName) {
    // Row 0 names ImgRef5 with no picture in memory; row 1 names none.
    setRows({{u"Move Mouse"_s, u"1;2;Direct;ImgRef5;"_s}, {u"Move Mouse"_s, u"3;4;Indirect;"_s}});
    TForm1::Select_unique(form->ListView1, 0);
    form->ListView1DblClick();
    ASSERT_TRUE(Form5->Modifying());
    EXPECT_TRUE(Form5->Preview.isNull());
    Form5->ComboBox1->setEditText(u"10"_s);
    Form5->Button1->click();
    // Only X changes; ImgRef5 is written back although the store holds no picture under that name.
    EXPECT_EQ(rowTexts().first(), u"Move Mouse|10;2;Direct;ImgRef5;"_s);
    EXPECT_TRUE(Form5->Snapshots.isEmpty());

    TForm1::Select_unique(form->ListView1, 1);
    form->ListView1DblClick();
    Form5->TakeSnapshot();
    Form5->Button1->click();
    // A snapshot taken for a row without a name gives an empty fourth field, and the store stays
    // empty.
    EXPECT_EQ(rowTexts().last(), u"Move Mouse|3;4;Indirect;;"_s);
    EXPECT_TRUE(Form5->Snapshots.isEmpty());
}

// ---- Trouve image ----

class TrouveImageTest : public CaptureDialogsTest {
protected:
    void SetUp() override {
        CaptureDialogsTest::SetUp();
        // The colour of each pixel is computed from x and y alone, so any region can be compared
        // exactly with capture.copy().
        capture = QImage(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) capture.setPixel(x, y, qRgb(x % 256, y, (x * y) % 256));
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        capture.save(&png, "PNG");
        // Put on the clipboard as PNG, from which ShowForAdd takes the capture the dialog shows.
        fake().clipboardFormats = {{u"image/png"_s, png.data()}};
        // PosX is Numerique, PosY Objet and Texte Alpha, to see which kinds of variable X and Y
        // accept.
        setRows({{u"Variable"_s, u"PosX;0;Numerique;"_s}, {u"Variable"_s, u"PosY;;Objet;"_s},
                 {u"Variable"_s, u"Texte;;Alpha;"_s}});
    }
    QImage capture;
};

TEST_F(TrouveImageTest, ThePastedGraphicIsSavedAs32BitsAndTheRowEndsWithTheOccurrence) {
    Form22->ShowForAdd();
    // A new row proposes image1.bmp in the test's home directory.
    EXPECT_EQ(Form22->ComboBox4->currentText(), QDir(home.path()).filePath(u"image1.bmp"_s));
    EXPECT_FALSE(Form22->Capture.isNull());
    ASSERT_TRUE(Form22->MoveMarker(TForm22::Image1Corner, {10, 20}));
    ASSERT_TRUE(Form22->MoveMarker(TForm22::Image2Corner, {60, 50}));
    // Image2's corner at x 5 would lie left of Image1's at x 10, so the move is refused and the
    // corner stays at 60,50.
    EXPECT_FALSE(Form22->MoveMarker(TForm22::Image2Corner, {5, 50})) << "left of the graphic's top-left corner";
    Form22->DrawImg6();
    EXPECT_EQ(Form22->Label1->text(), u"Position : 10,20"_s);

    Form22->ComboBox1->setEditText(u"Texte"_s);
    Form22->ComboBox2->setEditText(u"PosY"_s);
    Form22->Button1->click();
    // Texte is Alpha, so X is refused; PosY, an Objet variable, is accepted for Y on the next
    // click.
    EXPECT_EQ(messages.texts().last(), u"Saisissez une variable de type numèrique pour la position de X."_s);
    Form22->ComboBox1->setEditText(u"PosX"_s);
    // An occurrence that is not a number, "deux", is written as 1.
    Form22->ComboBox3->setEditText(u"deux"_s);
    Form22->Button1->click();
    const QString file = Form22->ComboBox4->currentText();
    // The zone's corners are read back from the dialog, so the expected row holds whatever zone it
    // set.
    const QString zone = QStringLiteral("%1;%2;%3;%4;").arg(Form22->Corner(TForm22::Zone1).x())
                             .arg(Form22->Corner(TForm22::Zone1).y()).arg(Form22->Corner(TForm22::Zone2).x())
                             .arg(Form22->Corner(TForm22::Zone2).y());
    EXPECT_EQ(rowTexts().last(), u"Trouve image|"_s + file + u';' + zone + u"10;20;60;50;PosX;PosY;1"_s);
    QFile bmp(file);
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    const QByteArray bytes = bmp.readAll();
    EXPECT_EQ(bytes.left(2), "BM");
    // Byte 28 of a BMP file is the header's bits-per-pixel field.
    EXPECT_EQ(quint8(bytes[28]), 32) << "bits per pixel";
    // The graphic runs from 10,20 up to but not including 60,50: 50 by 30 pixels.
    EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_RGB32), capture.copy(10, 20, 50, 30));
}

// Only OK replaces an existing bitmap; the row is written either way. A file
// that cannot be written keeps the dialog open and writes nothing.
TEST_F(TrouveImageTest, TheOverwriteQuestionDecidesTheFileNotTheRow) {
    Form22->ShowForAdd();
    Form22->ComboBox1->setEditText(u"PosX"_s);
    Form22->ComboBox2->setEditText(u"PosX"_s);
    QFile existing(Form22->ComboBox4->currentText());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    // mrCancel answers the question about replacing the file.
    messages.answer = mrCancel;
    Form22->Button1->click();
    EXPECT_TRUE(messages.texts().last().endsWith(u" existe déja voulez vous le remplacer?"_s));
    // Three Variable rows from SetUp plus the new one: the row is written though the file is kept,
    // still the 3 bytes of "old".
    EXPECT_EQ(rowTexts().size(), 4);
    EXPECT_TRUE(rowTexts().last().startsWith(u"Trouve image|"_s + existing.fileName() + u';'));
    EXPECT_EQ(existing.size(), 3);
    EXPECT_FALSE(Form22->isVisible());
    messages.answer = mrNone;

    Form22->ShowForAdd();
    Form22->ComboBox1->setEditText(u"PosX"_s);
    Form22->ComboBox2->setEditText(u"PosX"_s);
    // An empty name and one in a missing directory each show a message, add no row and keep the
    // dialog open.
    for (const QString& name : {QString(), home.filePath(u"absent/image.bmp"_s)}) {
        Form22->ComboBox4->setEditText(name);
        const qsizetype shown = messages.shown.size();
        Form22->Button1->click();
        EXPECT_GT(messages.shown.size(), shown) << name.toStdString();
        EXPECT_EQ(rowTexts().size(), 4);
        EXPECT_TRUE(Form22->isVisible());
    }
}

// The picture a row names loads whenever the dialog shows the row: F2,
// "Annuler", F2 again and "Valider" give the row back unchanged, and so does
// a second row naming the same bitmap.
TEST_F(TrouveImageTest, AReopenedRowValidatesUnchanged) {
    const QString file = home.filePath(u"cible.bmp"_s);
    // The bitmap holds the capture's region from 10,20 to 60,50, the row's image corners.
    ASSERT_TRUE(capture.copy(10, 20, 50, 30).save(file, "BMP"));
    const QString params = file + u";0;0;300;200;10;20;60;50;PosX;PosY;1"_s;
    setRows({{u"Variable"_s, u"PosX;0;Numerique;"_s}, {u"Variable"_s, u"PosY;;Objet;"_s},
             {u"Trouve image"_s, params}, {u"Trouve image"_s, params}});
    const QStringList before = rowTexts();
    // An ASSERT inside the lambda only returns from the lambda, so the test goes on after a
    // failure there.
    auto edit = [this](int row) {
        TForm1::Select_unique(form->ListView1, row);
        form->ListView1DblClick();
        ASSERT_TRUE(Form22->isVisible() && Form22->Modifying());
    };
    edit(2);
    // After this cancel, row 2 is opened again in the loop and must load its picture anew.
    Form22->Button2->click();  // "Annuler"
    // mrOk answers the replace question, so each Valider rewrites cible.bmp, with the same pixels.
    messages.answer = mrOk;
    for (int row : {2, 3}) {
        edit(row);
        // Each visit, the second row's too, loads the 50×30 graphic from the file.
        EXPECT_EQ(Form22->Graphic.size(), QSize(50, 30)) << row;
        Form22->Button1->click();  // "Valider"
        EXPECT_FALSE(Form22->isVisible()) << row;
    }
    messages.answer = mrNone;
    EXPECT_FALSE(messages.texts().contains(u"Le graphique rechercher n'est pas valide."_s));
    EXPECT_EQ(rowTexts(), before);
    EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_RGB32), capture.copy(10, 20, 50, 30));
}

// A drag the order of the corners refuses shows it and refuses the drop: the
// marker goes back where it was. Near an edge of the visible part, a large
// capture scrolls.
TEST_F(TrouveImageTest, ARefusedDropLeavesTheMarkerWhereItWas) {
    Form22->ShowForAdd();
    ASSERT_TRUE(Form22->MoveMarker(TForm22::Image1Corner, {40, 40}));
    ASSERT_TRUE(Form22->MoveMarker(TForm22::Image2Corner, {100, 80}));
    // Image5 is the marker of the image's bottom-right corner, the one Image2Corner reports.
    TCornerMarker* k = Form22->Image5;
    auto mouse = [&k](QEvent::Type type, QPoint onCapture) {
        // Points are given in the marker's parent coordinates and made local by subtracting the
        // marker's position.
        const QPointF local = onCapture - k->pos();
        QMouseEvent e(type, local, k->mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(k, &e);
    };
    mouse(QEvent::MouseButtonPress, k->pos() + QPoint(2, 2));
    mouse(QEvent::MouseMove, {120, 90});  // allowed: the marker follows
    // The corner lands 16 pixels right of and below the point given: 120,90 gives 136,106.
    EXPECT_EQ(Form22->Corner(TForm22::Image2Corner), QPoint(136, 106));
    EXPECT_EQ(Form22->Label2->text(), u"Position : 136,106"_s);
    mouse(QEvent::MouseMove, {10, 90});  // left of the graphic's top-left corner
    // x 10 lies left of the image's top-left corner at x 40, so the marker shows a forbidden
    // cursor while dragged there.
    EXPECT_EQ(k->cursor().shape(), Qt::ForbiddenCursor);
    mouse(QEvent::MouseButtonRelease, {10, 90});
    // Released there, the corner goes back to 100,80, and the graphic stays 100 − 40 by 80 − 40,
    // 60×40.
    EXPECT_EQ(Form22->Corner(TForm22::Image2Corner), QPoint(100, 80));
    EXPECT_EQ(Form22->Label2->text(), u"Position : 100,80"_s);
    EXPECT_EQ(Form22->Graphic.size(), QSize(60, 40));

    // A large capture scrolls while the zone's corner is held near the right edge.
    QImage large(3000, 2000, QImage::Format_RGB32);
    large.fill(Qt::gray);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    large.save(&png, "PNG");
    fake().clipboardFormats = {{u"image/png"_s, png.data()}};
    // Coller pastes the 3000×2000 image, wide enough to give ScrollBox1 a horizontal scroll bar.
    Form22->Button1Coller->click();
    QScrollBar* across = Form22->ScrollBox1->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0);
    // Image3 is the marker of the zone's bottom-right corner, the one Zone2 reports.
    k = Form22->Image3;
    const int nearEdge = Form22->ScrollBox1->viewport()->width() - 10;
    mouse(QEvent::MouseButtonPress, k->pos() + QPoint(2, 2));
    mouse(QEvent::MouseMove, {nearEdge, 300});
    // Held 10 pixels inside the right edge, the box scrolls by itself; the wait ends once it has
    // gone at least 100 pixels.
    EXPECT_TRUE(waitUntil([&] { return across->value() >= 100; }));
    // The release point adds the amount scrolled, so it lies where the marker was held within the
    // capture.
    mouse(QEvent::MouseButtonRelease, {nearEdge + across->value(), 300});
    // With the 16-pixel offset and at least 100 pixels scrolled, the corner ends at nearEdge + 116
    // or further right.
    EXPECT_GE(Form22->Corner(TForm22::Zone2).x(), nearEdge + 16 + 100);
}

// The graphic stands in the middle of its box, or 20 pixels from its edges
// when larger; each "Position :" line says its corner.
TEST_F(TrouveImageTest, TheGraphicIsCentredAndTheCornersNamed) {
    Form22->ShowForAdd();
    // Where the graphic's top-left pixel shows in its box.
    auto shownAt = [this] {
        Form22->DrawImg6();
        Form22->CenterImg6();
        QApplication::processEvents();
        const QImage shown = Form22->ScrollBox2->viewport()->grab().toImage();
        const QRgb first = capture.pixel(Form22->Corner(TForm22::Image1Corner));
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) == first) return QPoint(x, y);
        return QPoint(-1, -1);
    };
    Form22->MoveMarker(TForm22::Image1Corner, {10, 20});
    Form22->MoveMarker(TForm22::Image2Corner, {30, 30});
    const QSize box = Form22->ScrollBox2->viewport()->size();
    // Corners 10,20 and 30,30 give a 20×10 graphic, expected in the middle of the box to within
    // one pixel on each axis.
    const QPoint small = shownAt();
    EXPECT_LE(std::abs(small.x() - (box.width() - 20) / 2), 1) << small.x() << " of " << box.width();
    EXPECT_LE(std::abs(small.y() - (box.height() - 10) / 2), 1) << small.y() << " of " << box.height();
    Form22->MoveMarker(TForm22::Image1Corner, {0, 0});
    Form22->MoveMarker(TForm22::Image2Corner, {299, 199});
    ASSERT_GT(299, box.width());
    // From 0,0 to 299,199 the graphic is wider than the box, so it starts 20 pixels from the left
    // edge.
    EXPECT_EQ(shownAt().x(), 20);

    // Each Position label paired with the caption that names its corner.
    const std::pair<QLabel*, QString> lines[] = {{Form22->Label3, u"Zone, en haut à gauche"_s},
                                                 {Form22->Label4, u"Zone, en bas à droite"_s},
                                                 {Form22->Label1, u"Image, en haut à gauche"_s},
                                                 {Form22->Label2, u"Image, en bas à droite"_s}};
    for (const auto& line : lines) {
        QLabel* position = line.first;
        const QString& corner = line.second;
        EXPECT_TRUE(position->text().startsWith(u"Position : "_s));
        const QList<QLabel*> labels = Form22->findChildren<QLabel*>();
        // A caption matches when its text names the corner, its vertical centre equals the
        // Position label's and it stands to the left of it.
        EXPECT_TRUE(std::any_of(labels.cbegin(), labels.cend(), [&](const QLabel* l) {
            return l->text() == corner && l->geometry().center().y() == position->geometry().center().y() &&
                   l->x() < position->x();
        })) << corner.toStdString();
    }
}

// While the dialog is open Print Screen takes the screen, the dialog hidden
// meanwhile, onto the clipboard: "Coller" pastes it.
TEST_F(TrouveImageTest, PrintScreenGivesACaptureToPaste) {
    fake().clipboardFormats.clear();
    fake().screenColour = QColor(10, 200, 30);
    Form22->ShowForAdd();
    // The clipboard was emptied, so Coller starts disabled.
    EXPECT_FALSE(Form22->Button1Coller->isEnabled());
    ASSERT_TRUE(runner().HotKeys().Registered(platform::VK_SNAPSHOT));
    // Added after the dialog, the listener is called after it and records whether the dialog was
    // still visible just before the screen was copied.
    struct Witness : THotKeyListener {
        bool dialogShown = true;
        void BeforeScreenCopy() override { dialogShown = Form22->isVisible(); }
    } witness;  // heard after the dialog
    runner().HotKeys().AddListener(&witness);
    EXPECT_TRUE(fake().PressHotKey(0, platform::VK_SNAPSHOT));
    runner().HotKeys().RemoveListener(&witness);
    // The dialog was hidden for the copy and shown again afterwards.
    EXPECT_FALSE(witness.dialogShown);
    EXPECT_TRUE(Form22->isVisible());
    ASSERT_TRUE(Form22->Button1Coller->isEnabled());
    Form22->Button1Coller->click();
    // The desktop's screen is 1024×768 of the colour set above.
    EXPECT_EQ(Form22->Capture.size(), QSize(1024, 768));
    EXPECT_EQ(Form22->Capture.pixelColor(500, 400), QColor(10, 200, 30));
    Form22->Button2->click();
    EXPECT_FALSE(runner().HotKeys().Registered(platform::VK_SNAPSHOT)) << "held only while the dialog is open";
}



TEST_F(TrouveImageTest, ARowWithWordsForNumbersOpensWithZeros) {
    // Words where numbers belong become 0: "a;2" gives Zone1 at 0,2, "b;4" Zone2 at 0,4 and "5;c"
    // the image's corner at 5,0; the occurrence 3 and the file name are kept.
    modify(u"Trouve image"_s, u"x.bmp;a;2;b;4;5;c;7;8;PosX;PosY;3"_s);
    ASSERT_TRUE(Form22->isVisible());
    EXPECT_EQ(Form22->Corner(TForm22::Zone1), QPoint(0, 2));
    EXPECT_EQ(Form22->Corner(TForm22::Zone2), QPoint(0, 4));
    EXPECT_EQ(Form22->Corner(TForm22::Image1Corner), QPoint(5, 0));
    EXPECT_EQ(Form22->ComboBox3->currentText(), u"3"_s);
    EXPECT_EQ(Form22->ComboBox4->currentText(), u"x.bmp"_s);
}

TEST_F(TrouveImageTest, TheMarkersAreSavedAndRestored) {
    Form22->ShowForAdd();
    Form22->MoveMarker(TForm22::Image1Corner, {30, 40});
    // Sauvegarder stores the markers and Restaurer puts them back, undoing the move to 31,41.
    Form22->Sauvegarder1Click();
    Form22->MoveMarker(TForm22::Image1Corner, {31, 41});
    Form22->Restaurer1Click();
    EXPECT_EQ(Form22->Corner(TForm22::Image1Corner), QPoint(30, 40));
    // Reloading the settings shows the saved corner kept as DarkMarkers[2], at 30 and 40.
    LoadSettings();
    EXPECT_EQ(settings().DarkMarkers[2].Left, 30);
    EXPECT_EQ(settings().DarkMarkers[2].Top, 40);
}

}  // namespace
