// Macro files in the editor: File > Open, opening a file into a list, the
// change test and the question before leaving a macro. The writer is in
// MacroFileSave.cpp.
#include "core/Dialogs.h"
#include "core/MacroDocument.h"
#include "core/Inclusions.h"
#include "core/MacroFile.h"
#include "core/MacroFileLoad.h"
#include "core/MessageTexts.h"
#include "core/ProcessPriority.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"
#include "ui/FileDialog.h"
#include "ui/History.h"
#include "ui/MacroFileView.h"
#include "ui/Unit1.h"
#include "ui/Unit32.h"
#include "ui/WatchList.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QTextEdit>

namespace {
// The status text that Ouvrir1Click hands to readRecords while the main list loads.
const QString kLoadingText = QStringLiteral("Chargement des commandes en cours. Veuillez patienter SVP.");

// The list's rows are not repainted while a load works.
struct ListUpdate {
    TListView* list;
    // Made on the stack, so repainting comes back on through the destructor on every return from
    // OpenFileMacro, and after the password check in Ouvrir1Click.
    explicit ListUpdate(TListView* l) : list(l) { list->setUpdatesEnabled(false); }
    ~ListUpdate() { list->setUpdatesEnabled(true); }
};

}  // namespace

// Creates the open and save dialogs and puts the four file items into MenuFichier ahead of its
// second action; ArrangeMainMenu later moves every planned item to its place anyway.
void TForm1::buildFilesUi() {
    OpenDialog1 = new TFileDialog(this, TFileDialog::Open, QStringLiteral("OpenDialog1"));
    SaveDialog1 = new TFileDialog(this, TFileDialog::Save, QStringLiteral("SaveDialog1"));
    SaveDialog1->DefaultExt = QStringLiteral("mcr");
    // value() yields null when the menu has fewer than two actions, and insertAction with a null
    // before appends, so the items reach the menu either way.
    QAction* before = MenuFichier->actions().value(1);  // after "Nouveau"
    auto item = [&](const char* name, const QString& text, const QKeySequence& key) {
        auto* a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        MenuFichier->insertAction(before, a);
        return a;
    };
    Ouvrir1 = item("Ouvrir1", QStringLiteral("Ouvrir"), QKeySequence(Qt::CTRL | Qt::Key_O));
    Enregistrer1 = item("Enregistrer1", QStringLiteral("Enregistrer"), QKeySequence(Qt::CTRL | Qt::Key_S));
    Enregistersous1 = item("Enregistersous1", QStringLiteral("Enregistrer sous..."), QKeySequence());
    Crypter1 = item("Crypter1", QStringLiteral("Protéger par un mot de passe"), QKeySequence());
    connect(Ouvrir1, &QAction::triggered, this, &TForm1::Ouvrir1Click);
    connect(Enregistrer1, &QAction::triggered, this, &TForm1::Enregistrer1Click);
    connect(Enregistersous1, &QAction::triggered, this, &TForm1::Enregistersous1Click);
    connect(Crypter1, &QAction::triggered, this, &TForm1::Crypter1Click);
    // The watch list's part of the interface is built last, after the file items exist.
    buildWatchListUi(*this);
}

namespace macrofile {

void refreshStatusBar(TForm1& form) {
    form.UpdateStatusPanels();
    form.UpdateLinePanel();
}

// The macro now comes from fileName: status bar, titles and the save dialog.
// Saves of it that a kill cut short left their temporary files beside it.
void nameMacro(TForm1& form, const QString& fileName, const QByteArray& digest) {
    const QFileInfo info(fileName);
    platform::RemoveStrayTemporaryFiles(info.absolutePath());
    form.Macro->setPath(info.absoluteFilePath());
    form.Macro->setFileDigest(digest);
    // Only the file name goes to the application name, so the file macros/test.mcr gives test.mcr.
    QApplication::setApplicationName(info.fileName());
    form.setWindowTitle(form.GetStateCaption());
    // SaveMacro writes to this FileName and only asks for a name when it is empty, so the next
    // Save goes back to this file.
    form.SaveDialog1->FileName = info.absoluteFilePath();
}

}  // namespace macrofile

using namespace macrofile;

// Returns the number of rows read, and 0 on every early exit. A null list means the main list. A
// negative position replaces the list's rows; otherwise the rows stay and position goes to
// readRecords.
int TForm1::OpenFileMacro(const QString& fileName, TListView* list, const QString& statusText, int position) {
    if (!list) list = ListView1;
    // Replacing the main list opens another macro; anything else only reads rows.
    const bool openMacro = position < 0 && list == ListView1;
    const ListUpdate update(list);
    const HistoryPause history;  // off while the load works
    // The two file errors and the end of a load go through here: status bar, settings reloaded,
    // image references cleared, and the row count passed back.
    auto finish = [&](int rows) {
        refreshStatusBar(*this);
        LoadSettings();
        Services().ClearImageRefs();
        return rows;
    };
    // Never opened: a FIFO would hold the reading for good.
    if (const QString notRegular = platform::NotRegularFileError(fileName); !notRegular.isEmpty()) {
        MessageDlg(notRegular, MsgType::Error, mbOK);
        return finish(0);
    }
    // Also false for a directory, which gets the same message.
    if (!QFileInfo(fileName).isFile()) {
        MessageDlg(QStringLiteral("File not found (") + fileName + u')', MsgType::Error, mbOK);
        return finish(0);
    }
    // Other files go to the import of other-language text, with Nouveau run first on the main
    // list; this path returns 0 without reloading settings.
    if (!IsMacroFileName(fileName, true)) {
        if (list == ListView1) Nouveau1->trigger();
        Services().ImportOtherLangText(fileName, list);
        refreshStatusBar(*this);
        return 0;
    }
    TMacroFileData data;
    // readGranted runs first, so a file it turns down never leads to the save question. The
    // question is asked only when opening another macro, and Cancel leaves the current one as it
    // was.
    if (!readGranted(fileName, openMacro, data) || (openMacro && !SaveBeforeExit())) {
        refreshStatusBar(*this);
        return 0;
    }
    const QString password = data.password();
    if (position < 0) SetProcessPriority(3);  // after the save question: the old macro keeps its own
    OpenDialog1->FileName = fileName;
    // Lets pending events run before the read starts.
    QApplication::processEvents();

    // These steps run only when the macro itself changes: recents, ListView3, ignored messages and
    // the undo history start over for the new file.
    if (openMacro) {
        AddRecents(fileName);
        ListView3->clear();
        Macro->IgnoredMessages.clear();
        ResetHistory(UndoStep::Open, fileName);
    }
    if (position < 0) {
        if (list == ListView1) Macro->Includes.clear();  // the rows it followed are gone
        list->clear();
    }
    ReadOptions opt;
    opt.list = &list->document();
    opt.position = position;
    opt.mainList = list == ListView1;
    // A command-line run gets a threshold of 1000 instead of 300.
    opt.threshold = StartMode().commandLineRun ? 1000 : 300;
    opt.statusText = statusText;
    QStringList watched;
    // Names to watch are collected only for the main list and become watch rows, each with an
    // empty value, once readRecords returns.
    opt.watched = opt.mainList ? &watched : nullptr;
    const int rows = readRecords(data, password, opt);
    for (const QString& name : watched) AddWatchRow(*this, name, QString());

    // The password, the source-only flag and the name are taken only after the rows are in.
    if (openMacro) {
        Macro->setPassword(password);
        Macro->setProtectSourceOnly(data.sourceOnly());
        nameMacro(*this, fileName, data.digest());
    }
    // Runs after any replacing load except the main list in a command-line run; the test goes by
    // object name.
    if (position < 0 && !(list->objectName() == u"ListView1" && StartMode().commandLineRun)) ControlAll(list);
    return finish(rows);
}

// Asks to save before showing the dialog. A file that is not recognised as a macro is imported as
// other-language text. A macro file must load, may show a warning, and must pass the password
// question. Only after that is the current macro replaced.
void TForm1::Ouvrir1Click() {
    if (!SaveBeforeExit()) return;
    // Every return below shows the list again; only a cancelled dialog and the full load also
    // reload settings through finish.
    ListView1->hide();
    auto finish = [&] {
        refreshStatusBar(*this);
        ListView1->show();
        LoadSettings();
        Services().ClearImageRefs();
    };
    OpenDialog1->Filter = QStringLiteral("Macro|*.mcr|Texte|*.txt|Tous|*.*");
    OpenDialog1->FilterIndex = 1;
    if (!OpenDialog1->Execute()) return finish();
    const QString fileName = OpenDialog1->FileName;
    if (!IsMacroFileName(fileName, false)) {
        Nouveau1->trigger();
        Services().ImportOtherLangText(fileName, nullptr);
        ListView1->show();
        return;
    }
    TMacroFileData data;
    QString error;
    if (!data.load(fileName, &error)) {
        MessageDlg(error, MsgType::Error, mbOK);
        ListView1->show();
        return;
    }
    const QString warning = data.warning(fileName, true);
    if (!warning.isEmpty()) MessageDlg(warning, MsgType::Warning, mbOK);
    const QString password = data.password();
    // 0 is a wrong password and gets a message. Any value other than 1 returns quietly.
    const int granted = Form32->AskPassword(password);
    if (granted == 0) MessageDlg(QStringLiteral("Mot de passe incorect."), MsgType::Warning, mbOK);
    if (granted != 1) {  // the open macro stays as it was, its password too
        ListView1->show();
        return;
    }

    SetProcessPriority(3);
    const ListUpdate update(ListView1);
    Macro->IgnoredMessages.clear();
    AddRecents(fileName);
    Macro->Includes.clear();  // the rows it followed are gone
    ListView1->clear();
    ListView3->clear();
    ResetHistory(UndoStep::Open, fileName);
    if (RichEdit1) RichEdit1->clear();
    // Here the macro is named before its rows are read; OpenFileMacro names it after.
    nameMacro(*this, fileName, data.digest());
    {
        // The block ends the pause before the password, the selection and the modified flag are
        // set.
        const HistoryPause history;  // off while the load works
        ReadOptions opt;
        // Reads straight into the main document rather than through a list's document().
        opt.list = Macro;
        opt.position = -1;
        opt.mainList = true;
        opt.decodeAlias = true;
        opt.escAborts = false;
        opt.countEveryRecord = true;
        opt.threshold = 300;
        opt.statusText = kLoadingText;
        QStringList watched;
        opt.watched = &watched;
        readRecords(data, password, opt);
        for (const QString& name : watched) AddWatchRow(*this, name, QString());
    }
    Macro->setPassword(password);
    Macro->setProtectSourceOnly(data.sourceOnly());
    Select_unique(ListView1, -1);
    // The rows just read count as unchanged.
    Macro->setModified(false);
    ControlAll(ListView1);
    finish();
}

// Reads the file again and compares its records with the folded rows. Returns false for a macro
// without a path, and true on the first mismatch or when the file is missing, unreadable, shorter,
// or ends with other records.
bool TForm1::MacroChange() {
    const QString& fileName = Macro->path();
    if (fileName.isEmpty()) return false;
    // A file deleted meanwhile differs from the list; asking never writes it.
    if (!QFileInfo::exists(fileName)) return true;
    TMacroFileData data;
    if (!data.load(fileName, nullptr)) return true;
    // Records are decoded only when the macro has a password.
    const bool decode = !Macro->password().isEmpty();
    // The parameters compared: "Objet" leaves out its first two fields, "Manipulation" its first.
    auto compared = [](const QString& keyword, const QString& params) {
        // Trace: with skip 2 and f.Count 6, fields 3, 4 and 5 are joined, each followed by
        // ParamSeparator(). Fields past 20 are never compared.
        const int skip = keyword == u"Objet" ? 2 : keyword == u"Manipulation" ? 1 : 0;
        if (skip == 0) return params;
        const TParamFields f = GetParam(params);
        QString s;
        for (int i = skip + 1; i < f.Count && i <= 20; ++i) s += f[i] + ParamSeparator();
        return s;
    };
    // Folded, like the rows SaveMacro writes, so expanded inclusions do not count as changes.
    const QVector<MacroCommand> rows = FoldedRows(*Macro);
    int next = 0;
    for (const MacroCommand& row : rows) {
        // SaveMacro puts Info and Infos before a random row, so these records are passed over
        // before every comparison, wherever they sit.
        for (const char* skipped : {"Info", "Infos", "InfosExit"})
            while (next < data.count() && TMacroFileRecord::decodesTo(data.at(next), QLatin1StringView(skipped))) ++next;
        if (next >= data.count()) return true;
        const TMacroFileRecord r = data.record(next++, decode);
        // Cut to the record field sizes, so a longer row is compared only by the part a record
        // holds.
        const QString keyword = row.keyword.left(TMacroFileRecord::kKeywordSize);
        const QString params = row.params.left(TMacroFileRecord::kParamsSize);
        if (keyword != r.keyword) return true;
        if (compared(keyword, params) != compared(r.keyword, r.params)) return true;
    }
    // After the rows, only the watch, IgnoreMsg and priority records that SaveMacro appends may
    // follow.
    for (; next < data.count(); ++next) {
        const QString keyword = data.record(next, decode).keyword;
        if (keyword != u"Évaluer" && keyword != u"IgnoreMsg" && keyword != u"[Process Priority]") return true;
    }
    return false;
}

// Returns false when the user cancels or a chosen save fails, and the caller must then stop. A
// command-line run never asks.
bool TForm1::SaveBeforeExit() {
    if (StartMode().commandLineRun) return true;
    bool result = true;
    auto ask = [&] {
        const int answer = MessageDlg(MessageText(QStringLiteral("Form1"), QStringLiteral("Lng_SaveBeforeQuit")),
                                      MsgType::Confirmation, mbYes | mbNo | mbCancel);
        // No keeps result true and saves nothing.
        if (answer == mrCancel || (answer == mrYes && !Enregistrer1Click())) result = false;
    };
    // MacroChange gives false for a macro without a path, so such a macro is caught only by the
    // second test, which looks at hasFile.
    Macro->setModified(MacroChange());
    if (Macro->modified() && ListView1->count() > 0) ask();
    if (result && ListView1->count() > 0 && !Macro->hasFile()) ask();
    return result;
}
