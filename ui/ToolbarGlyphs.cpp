// The windows' pictures from the folder "ressources" of the program folder
// (ui/ResourcePictures.h).
#include "platform/ProgramFolder.h"
#include "ui/ResourcePictures.h"
#include "ui/Unit1.h"

#include <QFileInfo>
#include <QLabel>

QPixmap ResourcePicture(const QDir& folder, const QString& name) {
    for (const char* ext : {".png", ".bmp"})
        if (const QString path = folder.filePath(name + QLatin1String(ext)); QFileInfo::exists(path)) return QPixmap(path);
    return {};
}

void ShowResourcePicture(QLabel* label, const QPixmap& picture) {
    if (label && !picture.isNull()) label->setPixmap(picture);
}

void TForm1::LoadToolbarGlyphs() {
    for (QWidget* window : MadeWindows()) LoadGlyphs(*window);
}

void LoadGlyphs(QWidget& window) {
    const QDir folder(platform::programFile(QStringLiteral("ressources")));
    if (!folder.exists()) return;
    if (auto* pictures = dynamic_cast<TResourcePictures*>(&window)) pictures->LoadPictures(folder);
}
