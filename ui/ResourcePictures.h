#pragma once
// Pictures of the windows taken from the folder "ressources" of the program
// folder, one file a picture named after it ("HORLOGE.png", "KEY22PAR38.bmp"...);
// without the folder, or without a picture, the windows keep their own.
#include <QDir>
#include <QPixmap>

class QLabel;

// A window some of whose pictures that folder may replace.
class TResourcePictures {
public:
    virtual ~TResourcePictures() = default;
    virtual void LoadPictures(const QDir& folder) = 0;
};

// The picture of that name in folder (".png", else ".bmp"); null when neither is there.
QPixmap ResourcePicture(const QDir& folder, const QString& name);
// label shows picture, unless that is null.
void ShowResourcePicture(QLabel* label, const QPixmap& picture);
