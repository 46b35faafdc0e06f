#pragma once
// Files named by a macro, a setting or the program folder are read and
// written only when they are regular files (a link is followed to what it
// names): a FIFO would hold the opening or the reading for good, a device
// such as /dev/zero would never end. Nothing here waits: what is no regular
// file is refused before it is opened, and once more once it is, opened
// without blocking (the name may have changed meanwhile); what is read whole
// is bounded.
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

class QFile;

namespace platform {

// The most bytes read of a file at once: a longer file is refused, never held.
inline constexpr qint64 kLargestFileRead = qint64(64) << 20;

// What is said of what stands at that name when it is no regular file:
// "n'est pas un fichier ordinaire mais un tube (FIFO)" (a device, a socket,
// a folder); empty for a regular file, and when nothing is there.
QString NotRegularFile(const QString& name);
// The same as a sentence that names it, for a command or a file refused: "Le
// fichier /tmp/f.txt n'est pas un fichier ordinaire mais un dossier."
QString NotRegularFileError(const QString& name);
// Why what stands at that name is refused, when it is neither a regular
// file nor a folder: "ce n'est pas un fichier ordinaire mais un tube (FIFO)"
// (a device, a socket); empty otherwise, and when nothing is there.
QString SpecialFileReason(const QString& name);

// Opens the regular file of that name as open(2) with those flags (O_RDONLY,
// O_WRONLY | O_APPEND | O_CREAT...) would, without blocking; -1 when it is no
// regular file or cannot be opened, *error then saying why.
int OpenRegularFile(const QString& name, int flags, QString* error = nullptr);
// The same for a QFile in that mode (ReadOnly; WriteOnly creates and
// truncates, unless with Append); the QFile closes it.
bool OpenRegularFile(QFile& file, QIODevice::OpenMode mode, QString* error = nullptr);

// The bytes of the regular file of that name when it holds at most `most`;
// nothing otherwise, *error then saying why ("il est trop grand (plus de 64
// Mio)").
std::optional<QByteArray> ReadRegularFile(const QString& name, QString* error = nullptr,
                                          qint64 most = kLargestFileRead);

}  // namespace platform
