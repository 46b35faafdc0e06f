/*
 * Keeps named, fixed-size screen snapshots for "Move Mouse" rows and the dialog that fills such a
 * row's X and Y by typing or by following the live cursor. Following is driven by the shared
 * Capture flag: PosCur loops until something sets Capture back to true, which the capture hotkey,
 * the "c" key, Validate and FormClose each do. The capture hotkey is registered with the editor's
 * hotkey manager while the dialog is open and is saved to settings and the macro's configuration
 * file on close. A row's field 4 names its snapshot, and AfterCommit adds or replaces that picture
 * in Snapshots once the row is committed.
 */
#include "editors/Unit5.h"

#include "core/MacroDocument.h"
#include "core/Params.h"
#include "core/Settings.h"
#include "engine/Handlers.h"
#include "engine/Runner.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "ui/EditorHost.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// ---- The snapshot store ----

namespace {

// The source is drawn at the top left of a white kSnapshotSize square, so a larger source is
// cropped and a smaller one padded with white.
QImage snapshotOf(const QImage& source) {
    QImage bitmap(kSnapshotSize, kSnapshotSize, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter(&bitmap).drawImage(0, 0, source);
    return bitmap;
}

}  // namespace

void ClearImageRefs(TTabImgMoveMouse& store) { store.clear(); }

// Always appends, even under an existing name; FindImageRef returns the first match.
void AddImageRef(TTabImgMoveMouse& store, const QString& name, const QImage& source) {
    store.push_back({name, snapshotOf(source)});
}

// Only the first entry of that name is replaced; an unknown name adds nothing.
void ReplaceImageRef(TTabImgMoveMouse& store, const QString& name, const QImage& source) {
    for (TImgMoveMouse& entry : store)
        if (entry.Name == name) return void(entry.Bitmap = snapshotOf(source));
}

QString NewImageRefName(const TTabImgMoveMouse& store, const QStringList& taken) {
    // Counting starts at the store's size and moves on past names already used in rows or in the
    // store: with 2 stored entries and a row using "ImgRef2", the result is "ImgRef3".
    for (qsizetype n = store.size();; ++n) {
        const QString name = u"ImgRef"_s + QString::number(n);
        if (!taken.contains(name) && !FindImageRef(store, name)) return name;
    }
}

// The pointer points into the store and is valid until the store changes.
const QImage* FindImageRef(const TTabImgMoveMouse& store, const QString& name) {
    for (const TImgMoveMouse& entry : store)
        if (entry.Name == name) return &entry.Bitmap;
    return nullptr;
}

void DrawCursorOnSnapshot(QImage& bitmap) {
    const platform::CursorImage cursor = platform::desktop().GetCursorImage();
    if (cursor.image.isNull()) return;
    // The snapshot is centred on the cursor position, so the cursor image is placed with its hot
    // spot at the centre.
    const QPoint centre(bitmap.width() / 2, bitmap.height() / 2);
    QPainter(&bitmap).drawImage(centre - cursor.hotSpot, cursor.image);
}

// ---- The dialog ----

TForm5::TForm5(QWidget* parent) : TCommandDialog(5, u"Déplacement Curseur"_s, u"Move Mouse"_s, parent) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    const TFrame position{u"GroupBox1"_s, u"Position du curseur"_s};
    // Declare builds X, Y and the direct or indirect choice; the only check refuses an empty X or
    // Y.
    Declare({.size = {330, 420},
             .controls = {{.name = u"ComboBox1"_s, .place = PlaceOf(Command::MoveMouse, 1), .label = u"Label4"_s, .caption = u"X"_s,
                           .list = AllVariables, .frame = position},
                          {.name = u"ComboBox2"_s, .place = PlaceOf(Command::MoveMouse, 2), .label = u"Label5"_s, .caption = u"Y"_s,
                           .list = AllVariables, .frame = position}},
             .choices = {{.place = PlaceOf(Command::MoveMouse, 3),
                          .choices = {{u"RadioButton1"_s, u"Label2"_s, u" Déplacement direct"_s, u"Direct"_s},
                                      {u"RadioButton2"_s, u"Label3"_s, u" Déplacement indirect"_s, u"Indirect"_s}}}},
             .checks = {{[this] { return !ComboBox1->currentText().isEmpty() && !ComboBox2->currentText().isEmpty(); },
                         u"Les paramètres X et Y ne peuvent pas être vides."_s}}});
    ArrangeInColumn();
    ComboBox1 = findChild<TComboBox*>(u"ComboBox1"_s);
    ComboBox2 = findChild<TComboBox*>(u"ComboBox2"_s);
    // The filter lets "c" typed in X or Y start or stop following instead of being typed.
    for (TComboBox* box : {ComboBox1, ComboBox2}) box->installEventFilter(this);  // keys reach the box first

    auto* keyBox = new QGroupBox(u"Combinaison de touche pour activer ou désactiver la capture"_s, this);
    keyBox->setObjectName(u"GroupBox2"_s);
    HotKey1 = new QKeySequenceEdit(keyBox);
    HotKey1->setObjectName(u"HotKey1"_s);
    (new QVBoxLayout(keyBox))->addWidget(HotKey1);
    connect(HotKey1, &QKeySequenceEdit::editingFinished, this, &TForm5::captureKeyChanged);

    auto* previewBox = new QGroupBox(u"Aperçu"_s, this);
    previewBox->setObjectName(u"GroupBox3"_s);
    Image1 = new QLabel(previewBox);
    Image1->setObjectName(u"Image1"_s);
    Image1->setFixedSize(106, 106);
    Image1->setFrameShape(QFrame::Box);
    Button3 = new QPushButton(u"Trouver la cible"_s, previewBox);
    Button3->setObjectName(u"Button3"_s);
    connect(Button3, &QPushButton::clicked, this, &TForm5::Button3Click);
    auto* previewRow = new QHBoxLayout(previewBox);
    previewRow->addWidget(Image1);
    previewRow->addWidget(Button3, 0, Qt::AlignBottom);

    auto* column = qobject_cast<QVBoxLayout*>(layout());
    // The preview and key boxes go above the stretch and buttons; inserting the key box second at
    // the same index puts it above the preview.
    const int beforeButtons = column->count() - 2;  // the stretch, then "Valider" and "Annuler"
    column->insertWidget(beforeButtons, previewBox);
    column->insertWidget(beforeButtons, keyBox);
}

TForm5::~TForm5() {
    // Removes the listener in case FormClose has not run.
    if (THotKeyManager* hotKeys = EditorHotKeys()) hotKeys->RemoveListener(this);
}

void TForm5::setPreview(const QImage& picture) {
    // Preview is what BuildParams and AfterCommit test; a null image clears the label.
    Preview = picture;
    Image1->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

QStringList TForm5::namesInRows() const {
    QStringList names;
    const TMacroDocument* list = EditedMacro();
    for (int r = 0; r < list->count(); ++r)
        if (list->keyword(r) == u"Move Mouse")
            if (const QString name = SplitFields(list->params(r), ParamSeparator())[4]; !name.isEmpty()) names << name;
    return names;
}

// ---- The capture key ----

void TForm5::registerCaptureKey(quint32 hotKey) {
    THotKeyManager* hotKeys = EditorHotKeys();
    if (!hotKeys) return;
    // The previous key is removed first; a zero key or a failed registration leaves captureKey_ at
    // 0, so HotKeyPressed ignores every key. registerCaptureKey(0) simply unregisters.
    if (captureKey_) hotKeys->RemoveGlobalHotKey(captureKey_);
    captureKey_ = hotKey && hotKeys->AddGlobalHotKey(hotKey) ? hotKey : 0;
}

void TForm5::captureKeyChanged() {
    const QKeySequence typed = HotKey1->keySequence();
    // Only the first combination is kept: "Ctrl+K, Ctrl+L" becomes "Ctrl+K".
    const QKeySequence first = typed.isEmpty() ? QKeySequence() : QKeySequence(typed[0]);
    if (first != typed) HotKey1->setKeySequence(first);
    registerCaptureKey(TextToHotKey(first.toString(QKeySequence::PortableText)));
}

bool TForm5::HotKeyPressed(quint32 hotKey) {
    // Returns false when the dialog is hidden, has no capture key, or the key is another one.
    if (!isVisible() || !captureKey_ || hotKey != captureKey_) return false;
    // While following (Capture false), setting Capture ends PosCur's loop. Otherwise following
    // starts, and the snapshot is taken when PosCur returns, at the cursor's final place.
    if (!Capture) {
        Capture = true;
        return true;
    }
    // Followed from the event loop, not inside the hotkey handler's own call.
    QTimer::singleShot(0, this, [this] {
        PosCur();
        if (isVisible()) TakeSnapshot();
    });
    return true;
}

// ---- Following the mouse ----

void TForm5::PosCur() {
    // Capture false marks following; the loop ends when Capture becomes true again or the dialog
    // is hidden. X and Y are disabled meanwhile so typing cannot fight the updates.
    if (!Capture) return;
    Capture = false;
    ComboBox1->setEnabled(false);
    ComboBox2->setEnabled(false);
    platform::Platform& desk = platform::desktop();
    while (!Capture && isVisible()) {
        const platform::POINT p = desk.GetCursorPos();
        ComboBox1->setEditText(QString::number(p.x));
        ComboBox2->setEditText(QString::number(p.y));
        setWindowTitle(u"X:%1-Y:%2"_s.arg(p.x).arg(p.y));
        // Delivering events here is the only way keys and hotkeys can set Capture and end the
        // loop; with the 10 ms sleep, the position is read about every 10 to 30 ms.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    // Capture is set back to true however the loop ended, including by hiding.
    Capture = true;
    ComboBox1->setEnabled(true);
    ComboBox2->setEnabled(true);
}

void TForm5::TakeSnapshot() {
    const platform::POINT p = platform::desktop().GetCursorPos();
    const int half = kSnapshotSize / 2;
    // A square of kSnapshotSize around the cursor: its top left is the cursor position minus half
    // the size on both axes.
    QImage shot = platform::desktop().CaptureScreen(QRect(p.x - half, p.y - half, kSnapshotSize, kSnapshotSize));
    // A failed capture leaves the previous preview.
    if (shot.isNull()) return;
    shot = shot.convertToFormat(QImage::Format_RGB32);
    DrawCursorOnSnapshot(shot);
    setPreview(shot);
}

// "c" starts and stops the following wherever the focus is, but for the
// capture key's own field, where keys are combinations to record.
namespace {
// A character typed without Ctrl, Alt or the logo key.
QChar typedCharacter(const QKeyEvent* e) {
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return command || e->text().isEmpty() ? QChar() : e->text().front();
}
}  // namespace

void TForm5::keyPressEvent(QKeyEvent* e) {
    if (!e->text().isEmpty()) lastTyped_ = e->text().front();
    TCommandDialog::keyPressEvent(e);
}

void TForm5::keyReleaseEvent(QKeyEvent* e) {
    TCommandDialog::keyReleaseEvent(e);
    // Acts on the last typed character, since a release's own text is not used; auto-repeat
    // releases are ignored, and clearing lastTyped_ makes one press toggle once.
    if (lastTyped_.toLower() != u'c' || e->isAutoRepeat()) return;
    lastTyped_ = QChar();
    // When not following, PosCur is started from the event loop because it loops by itself; while
    // following, setting Capture ends that loop.
    if (Capture)
        QTimer::singleShot(0, this, &TForm5::PosCur);
    else
        Capture = true;
}

// X and Y keep what is typed (a number or a variable name), but for "c",
// which is the follow key there too: a name holding it comes from the list.
bool TForm5::eventFilter(QObject* watched, QEvent* e) {
    const bool key = e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease;
    // Only key events on X and Y are examined; every other key, including Ctrl+C, reaches the box.
    if (key && (watched == ComboBox1 || watched == ComboBox2)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (typedCharacter(k).toLower() == u'c') {
            // The "c" event goes to the dialog's own handlers and is consumed.
            e->type() == QEvent::KeyPress ? keyPressEvent(k) : keyReleaseEvent(k);
            return true;
        }
    }
    return TCommandDialog::eventFilter(watched, e);
}

void TForm5::Button3Click() {
    const QChar separator = ParamSeparator();
    // Runs a direct "Move Mouse" now with the typed X and Y through the editor's runner, whatever
    // mode is chosen.
    RunCommand(EditorHost()->Runner().Context(), u"Move Mouse"_s,
               ComboBox1->currentText() + separator + ComboBox2->currentText() + separator + u"Direct"_s + separator);
}

// ---- Opening, Valider, closing ----

void TForm5::opening() {
    // The saved shortcut is both shown and registered; the title and preview are reset, and
    // Capture true means not following.
    const QString shortcut = settings().CaptureMouseHotKey;
    HotKey1->setKeySequence(QKeySequence::fromString(shortcut, QKeySequence::PortableText));
    if (THotKeyManager* hotKeys = EditorHotKeys()) hotKeys->AddListener(this);
    registerCaptureKey(TextToHotKey(shortcut));
    setPreview(QImage());
    setWindowTitle(u"Déplacement Curseur"_s);
    Capture = true;
}

void TForm5::LoadDefaults() {
    opening();
    for (TComboBox* box : {ComboBox1, ComboBox2}) {
        box->setEnabled(true);
        // A new row starts at 0, 0.
        box->setEditText(u"0"_s);
    }
    // The name is chosen now but only enters the store at AfterCommit, and only if a preview was
    // taken.
    SnapshotName = NewImageRefName(Snapshots, namesInRows());
}

void TForm5::LoadFields(const QString& params) {
    opening();
    // The base loads X, Y and the mode from the row.
    TCommandDialog::LoadFields(params);
    ComboBox1->setEnabled(true);
    ComboBox2->setEnabled(true);
    // Field 4 is the snapshot name, empty when the row has none.
    SnapshotName = SplitFields(params, ParamSeparator())[4];
    const QImage* stored = FindImageRef(Snapshots, SnapshotName);
    // The stored picture is shown if this program still holds it; otherwise the preview is empty.
    setPreview(stored ? *stored : QImage());
}

bool TForm5::Validate() {
    // Setting Capture stops a running follow loop before the row is built.
    Capture = true;
    return TCommandDialog::Validate();
}

// A row modified keeps its snapshot name, also when this program no longer
// holds the picture (a macro reopened).
QString TForm5::BuildParams() const {
    QString s = TCommandDialog::BuildParams();
    if (!Preview.isNull() || (Modifying() && !SnapshotName.isEmpty())) s += SnapshotName + ParamSeparator();
    return s;
}

void TForm5::AfterCommit() {
    // Nothing is stored without both a picture and a name.
    if (Preview.isNull() || SnapshotName.isEmpty()) return;
    if (Modifying())
        ReplaceImageRef(Snapshots, SnapshotName, Preview);
    else
        AddImageRef(Snapshots, SnapshotName, Preview);
}

void TForm5::FormClose() {
    // Stops following before the dialog goes.
    Capture = true;
    const QString shortcut = HotKey1->keySequence().toString(QKeySequence::PortableText);
    settings().CaptureMouseHotKey = shortcut;
    platform::IniFile ini(ConfigFileName(EditedMacroPath()));
    // The shortcut is also written under section "HotKey", key "Capture mouse", of the edited
    // macro's configuration file, and UpdateFile writes it out.
    ini.WriteString(u"HotKey"_s, u"Capture mouse"_s, shortcut);
    ini.UpdateFile();
    registerCaptureKey(0);
    if (THotKeyManager* hotKeys = EditorHotKeys()) hotKeys->RemoveListener(this);
    // The next opening starts with direct movement checked.
    if (QAbstractButton* direct = findChild<QAbstractButton*>(u"RadioButton1"_s)) direct->setChecked(true);
}
