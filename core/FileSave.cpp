/*
 * Wraps the platform's atomic file write and the settings-file update so that a failure shows an
 * error box and answers false. Success answers true with no message. Both functions lean on the
 * same reporting helper, which is reached only through a short-circuit "or".
 */
#include "core/FileSave.h"

#include "core/Dialogs.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"

#include <QFileInfo>

namespace {
// Always answers false, so a caller can return "write() || said(...)" directly; the note about the
// untouched file is added only when a file of that name exists.
bool said(const QString& fileName, const QString& reason) {
    QString text = QStringLiteral("Impossible d'enregistrer le fichier %1 (%2).").arg(fileName, reason);
    if (QFileInfo::exists(fileName)) text += QStringLiteral(" Le fichier existant n'a pas été modifié.");
    MessageDlg(text, MsgType::Error, mbOK);
    return false;
}
}  // namespace

bool SaveFile(const QString& fileName, const QByteArray& bytes, platform::FileAccess access, platform::Links links) {
    QString reason;
    // The error box is shown only when the write fails, because "||" skips said on success.
    return platform::WriteFileAtomically(fileName, bytes, &reason, access, links) || said(fileName, reason);
}

bool SaveIniFile(platform::IniFile& ini) { return ini.UpdateFile() || said(ini.FileName(), ini.ErrorString()); }
