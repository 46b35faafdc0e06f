#pragma once
// The clipboard as a run reads it, and clipboard files (".clp"): the whole
// clipboard, every format, saved and restored. A file is a run of records,
// all integers little-endian: the format's name length in UTF-16 code units
// (32 bits), the name (UTF-16LE, no terminator; a MIME type), the data size
// in bytes (32 bits), the data. A 0 length ends the file.
#include "platform/Platform.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

struct TRunContext;

namespace CplBrd {

// The clipboard's text for the row being run, its wait ended by the run's
// stop. A clipboard that did not answer is the row's error (nothing then),
// and so is a text cut at the bound (its beginning then).
std::optional<QString> RunClipboardText(const TRunContext& ctx);

QByteArray EncodeClipboardFile(const QVector<platform::ClipboardFormat>& formats);
// False when the bytes are not a whole clipboard file (sizes that run past
// its end, a name longer than 400 code units, anything after the end mark).
bool DecodeClipboardFile(const QByteArray& bytes, QVector<platform::ClipboardFormat>& formats);

// Each answers "" when done, else the row's error. A failed restore leaves
// the clipboard as it was; a save writes nothing of a clipboard that did not
// answer, was cut or whose read keepWaiting stopped (no error then).
QString SaveClipboardToFile(platform::Platform& desk, const QString& fileName,
                            const std::function<bool()>& keepWaiting = {});
QString LoadClipboardFromFile(platform::Platform& desk, const QString& fileName);

// The name ends exactly in ".clp" (case counts).
bool IsClpFile(const QString& fileName);
// The failures of a save and of a restore: file, then reason.
inline const QString kSaveFailure = QStringLiteral("Impossible d'enregistrer le presse-papiers dans le fichier %1 (%2).");
inline const QString kLoadFailure = QStringLiteral("Impossible de restaurer le presse-papiers depuis le fichier %1 (%2).");

}  // namespace CplBrd
