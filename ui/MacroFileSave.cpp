// Macro files: the writer and its menu entries, the password menu entry.
#include "core/Dialogs.h"
#include "core/FileSave.h"
#include "core/MacroDocument.h"
#include "core/Inclusions.h"
#include "core/MacroFile.h"
#include "core/MacroFileRecord.h"
#include "core/MessageTexts.h"
#include "core/ProcessPriority.h"
#include "core/RunControl.h"
#include "core/Services.h"
#include "ui/FileDialog.h"
#include "ui/MacroFileView.h"
#include "ui/Unit1.h"
#include "ui/Unit32.h"
#include "ui/WatchList.h"

#include <QApplication>
#include <QFileInfo>
#include <QRandomGenerator>

using namespace macrofile;

bool TForm1::SaveMacro(TListView* list) {
    if (!list) list = ListView1;
    if (SaveDialog1->FileName.isEmpty()) return Enregistersous1Click();
    // Expanded inclusions are written folded; outside a run the list folds back too.
    const bool expanded = list == ListView1 && !Macro->Includes.isEmpty();
    const bool idle = Services().Run().State().Idle();
    if (expanded && idle) UnloadInclusions();
    const QVector<MacroCommand> rows = expanded && !idle ? FoldedRows(*Macro) : list->items().rows();
    const QString fileName = SaveDialog1->FileName;
    const int count = int(rows.size());
    const int infoAt = count > 1 ? int(QRandomGenerator::global()->bounded(count - 1)) : 0;
    if (fileName.endsWith(QLatin1String(".mcr"))) AddRecents(fileName);
    const QFileInfo info(fileName);
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner)) {
        MessageDlg(QStringLiteral("Ce fichier est en lecture seule, veuillez enregister le fichier sous un autre nom, "
                                  "ou supprimer cette propriété."),
                   MsgType::Warning, mbOK);
        return false;
    }
    // Another program (another editor on the same macro) wrote the file since
    // it was read or saved here: its changes go only when the user says so.
    if (info.absoluteFilePath() == Macro->path() && Macro->fileChangedElsewhere() &&
        MessageDlg(FormatMessageText(MainWindowText(QStringLiteral("Lng_ChangedElsewhere")), {fileName}),
                   MsgType::Confirmation, mbYes | mbNo, QString(), mrNo) != mrYes)
        return false;

    // The password goes before a command row: an empty macro is written without
    // it, and then nothing else is encoded either, so that it reads back.
    const bool encode = !Macro->password().isEmpty() && count > 0;
    QByteArray out;
    out.reserve(qsizetype(count + 2) * TMacroFileRecord::kSize);
    for (int i = 0; i < count; ++i) {
        if (i == infoAt && encode) {
            out += TMacroFileRecord{QStringLiteral("Info"), Macro->password()}.toBytes(true);
            out += TMacroFileRecord{QStringLiteral("Infos"), BoolToText(Macro->protectSourceOnly())}.toBytes(true);
        }
        out += TMacroFileRecord{rows[i].keyword, rows[i].params}.toBytes(encode);
    }
    for (const QString& name : WatchedNames(*this))
        out += TMacroFileRecord{QStringLiteral("Évaluer"), name}.toBytes(encode);
    for (const TIgnoreMsg& m : std::as_const(Macro->IgnoredMessages))
        if (m.StillPresent) out += TMacroFileRecord{QStringLiteral("IgnoreMsg"), m.Origin + u'~' + m.Message}.toBytes(encode);
    if (ProcessPriority() != 3 &&
        MessageDlg(QStringLiteral("Votre macro n'est pas en priorité normal, voulez vous sauvegarder ce paramètre ?"),
                   MsgType::Confirmation, mbYes | mbNo) == mrYes)
        out += TMacroFileRecord{QStringLiteral("[Process Priority]"), QString::number(qMin(ProcessPriority(), 5))}.toBytes(encode);

    if (!SaveFile(fileName, out)) return false;  // the old file stays whole
    if (list == ListView1) {
        Macro->setPath(info.absoluteFilePath());
        Macro->setFileDigest(FileDigest(out));
        QApplication::setApplicationName(info.fileName());
        setWindowTitle(GetStateCaption());
        Macro->setModified(false);
    }
    return true;
}

bool TForm1::Enregistrer1Click() {
    const bool saved = SaveMacro(nullptr);
    refreshStatusBar(*this);
    return saved;
}

bool TForm1::Enregistersous1Click() {
    SaveDialog1->Filter = QStringLiteral("Macro|*.mcr|Tous|*.*");
    return SaveDialog1->Execute() && !SaveDialog1->FileName.isEmpty() && Enregistrer1Click();
}

void TForm1::Crypter1Click() {
    Form32->Mode = 0;
    Form32->show();
}
