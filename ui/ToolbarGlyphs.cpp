// The windows' pictures from the folder "ressources" of the program folder
// (ui/ResourcePictures.h).
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"
#include "ui/ResourcePictures.h"
#include "ui/Unit1.h"

#include <QLabel>

QPixmap ResourcePicture(const QDir& folder, const QString& name) {
    // ".png" is tried before ".bmp", and the first readable file decides: if its data does not
    // decode, the result is a null picture.
    for (const char* ext : {".png", ".bmp"})
        if (const auto bytes = platform::ReadRegularFile(folder.filePath(name + QLatin1String(ext)))) {
            QPixmap picture;
            picture.loadFromData(*bytes);
            return picture;
        }
    return {};
}

void ShowResourcePicture(QLabel* label, const QPixmap& picture) {
    // A null picture leaves the label's current pixmap in place.
    if (label && !picture.isNull()) label->setPixmap(picture);
}

void TForm1::LoadToolbarGlyphs() {
    for (QWidget* window : MadeWindows()) LoadGlyphs(*window);
}

void LoadGlyphs(QWidget& window) {
    const QDir folder(platform::programFile(QStringLiteral("ressources")));
    // Without the folder every window keeps its built-in pictures; only windows that are
    // TResourcePictures load anything.
    if (!folder.exists()) return;
    if (auto* pictures = dynamic_cast<TResourcePictures*>(&window)) pictures->LoadPictures(folder);
}
