#include "tools/Export.h"

#include "core/Dialogs.h"
#include "core/Helpers.h"
#include "core/Inclusions.h"
#include "core/MacroDocument.h"
#include "core/MacroFile.h"
#include "core/Params.h"
#include "core/Settings.h"
#include "core/Waits.h"
#include "engine/Runner.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "tools/ResourcesMaker.h"
#include "tools/Unit33.h"
#include "ui/EditorHost.h"
#include "ui/FileDialog.h"
#include "ui/Unit1.h"
#include "ui/Unit29.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

constexpr int kVirtualFiles = 20;
constexpr int kMaxParams = 255;

QString virtualName(int n) { return u"[VIRTUALFILEDIR"_s + QString::number(n) + u']'; }
QString placeName(int n) { return u"[PACKEDFILE"_s + QString::number(n) + u']'; }

// The file's place below the exported macro's folder, parts joined by "/".
QString relativePlace(const QString& path) {
    const QFileInfo file(QFileInfo(path).canonicalFilePath());
    const QString folder = ExportPathHelper(path);
    return folder.isEmpty() ? file.fileName() : folder + u'/' + file.fileName();
}

// Where a checked file is packed below the exported macro's folder: a file
// the macro names at its folder's place, one added by hand at the top. The
// bindings of the paths that name it find it there.
QString packedPlace(const QString& path, bool addedByHand) {
    return addedByHand ? QFileInfo(path).fileName() : relativePlace(path);
}

// "\"-separated, as the container names entries.
QString entryName(const QString& relative) { return u'\\' + QString(relative).replace(u'/', u'\\'); }

QString withExtension(const QString& path, const QString& extension) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QString stem = info.suffix().isEmpty() ? name : name.left(name.size() - info.suffix().size() - 1);
    return info.path() + u'/' + stem + extension;
}

bool refuseLongRow(const QString& keyword, const QString& params) {
    if (params.size() <= kMaxParams) return false;
    ShowMessage(u"Export impossible : la commande \""_s + keyword + u"\" dépasserait 255 caractères ("_s + params +
                u")."_s);
    return true;
}

// What stops an export, said; false.
bool failed(const QString& why) {
    ShowMessage(why);
    return false;
}
bool notFound(const QString& path) { return failed(u"Fichier "_s + path + u" introuvable."_s); }

// A row after which the next two are the rows it chooses between.
bool isCondition(const MacroCommand& row) { return row.keyword == u"Examine" || row.keyword == u"ScriptEval"; }

// The first row of the block that holds a row together with the conditions
// that choose it, walking back over conditions that are themselves chosen
// (chained ones); the row itself when no condition chooses it.
int blockStart(const QVector<MacroCommand>& rows, int row) {
    for (;;) {
        if (row >= 1 && isCondition(rows[row - 1])) row -= 1;
        else if (row >= 2 && isCondition(rows[row - 2])) row -= 2;
        else return row;
    }
}

MacroCommand declaration(const QString& name, const QString& kind, const QString& value = QString()) {
    const QString sep(ParamSeparator());
    return {u"Variable"_s, name + sep + value + sep + kind + sep, TForm1::GetImageIndexOfText(u"Variable"_s)};
}

// The place of each packed file below the exported macro's folder is the
// value of a variable of its own, declared once; a binding joins the folder
// the macro runs from with that variable. Written in the "Calcul évolué"
// expression itself, a path would be cut at each "/", "-" and "+", a part
// naming a variable would stand for its value, and past 30 parts nothing
// would be evaluated at all.
struct PackedPlaces {
    QStringList places;  // [PACKEDFILEn] holds places[n - 1]
    QVector<MacroCommand> declarations;

    // Adds the row that sets the variable to the file's place; false, after a
    // message, when a row would be too long.
    bool bind(QVector<MacroCommand>& to, const QString& variable, const QString& path) {
        const QString place = u'/' + packedPlace(path, !Form33->IsExportFileSelected(path, 0));
        int n = int(places.indexOf(place)) + 1;
        if (n == 0) {
            n = int(places.size()) + 1;
            const MacroCommand declared = declaration(placeName(n), u"Alpha"_s, place);
            if (refuseLongRow(declared.keyword, declared.params)) return false;
            places << place;
            declarations << declared;
        }
        const QString expression = variable + u"=[SYSDIR.CURRENTMACRO]+"_s + placeName(n);
        if (refuseLongRow(u"Calcul évolué"_s, expression)) return false;
        to.append({u"Calcul évolué"_s, expression, TForm1::GetImageIndexOfText(u"Calcul évolué"_s)});
        return true;
    }
};

// The macro being rewritten: the declarations it gains, its rows with their
// bindings, and where a jump to each former row lands among them.
struct Rewritten {
    PackedPlaces places;
    QVector<MacroCommand> declarations, body;
    QVector<int> landing;
};

int firstDeclaration(const QVector<MacroCommand>& rows, const QString& name) {
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].keyword == u"Variable" && mdlfnct::DeclarationOf(rows[r].params, ParamSeparator()).name == name)
            return r;
    return -1;
}

// One block of the rewritten macro, rows first to end - 1: a row alone, or a
// condition with the rows it chooses between. The files its rows name are
// bound before it, so that nothing comes between a condition and its rows;
// each virtual name holds one file in the block, the one of its field's
// position unless another file of the block has it.
struct Block {
    int first, end;
    QMap<int, QString> files;  // by virtual number
    QVector<MacroCommand> bindings, rows;

    // The virtual number of the file of a field, bound; 0 after a message.
    int bound(int field, const QString& file, PackedPlaces& places) {
        auto fits = [&](int n) { return !files.contains(n) || files[n] == file; };
        int n = fits(field) ? field : files.key(file, 0);
        for (int k = 1; n == 0 && k <= kVirtualFiles; ++k)
            if (fits(k)) n = k;
        if (n == 0) {
            ShowMessage(u"Export impossible : les lignes %1 à %2, liées par des conditions, nomment plus de 20 "
                        u"fichiers."_s.arg(first + 1).arg(end));
            return 0;
        }
        if (files.contains(n)) return n;
        files[n] = file;
        return places.bind(bindings, virtualName(n), file) ? n : 0;
    }
};

// Rewrites one block onto the body, noting where each of its rows is reached
// by a jump. The file that is the whole value of a "Variable" row is bound to
// the variable it declares, once declared.
bool rewriteBlock(const QVector<MacroCommand>& rows, Block block, Rewritten& out) {
    for (int r = block.first; r < block.end; ++r) {
        const MacroCommand& row = rows[r];
        out.landing[r] = int(block.rows.size());
        if (row.keyword == u"Label" || row.keyword == u"Goto" || row.keyword == u"Type") {
            block.rows.append(row);
            continue;
        }
        // Only whole fields are replaced: a path inside another text stays as it is.
        const TParamFields fields = TForm1::GetParam(row.params);
        QStringList parts = row.params.split(ParamSeparator());
        // A declaration's value is taken as written, never read as a variable.
        const bool isDeclaration = row.keyword == u"Variable";
        const mdlfnct::VariableDeclaration declared =
            isDeclaration ? mdlfnct::DeclarationOf(row.params, ParamSeparator()) : mdlfnct::VariableDeclaration{};
        const bool declaresFile = isDeclaration && fields.Count > 2 && declared.value == fields[2] &&
                                  Form33->IsExportFileSelected(fields[2]);
        if (declaresFile && r > block.first) {
            // Chosen by a condition, it can have no row after it: the binding
            // takes its place, and the variable is declared at the top when
            // this row declared it first (the first declaration gives its kind).
            if (!out.places.bind(block.rows, declared.name, fields[2])) return false;
            if (firstDeclaration(rows, declared.name) == r)
                out.declarations.append(declaration(declared.name, declared.kind));
            continue;
        }
        QVector<MacroCommand> after;
        for (int j = 1; j < fields.Count && j <= parts.size(); ++j) {
            if (!Form33->IsExportFileSelected(fields[j])) continue;
            if (declaresFile && j == 2) {
                parts[j - 1] = virtualName(j);
                if (!out.places.bind(after, declared.name, fields[j])) return false;
                continue;
            }
            const int n = block.bound(j, fields[j], out.places);
            if (n == 0) return false;
            parts[j - 1] = virtualName(n);
        }
        MacroCommand rewritten = row;
        rewritten.params = parts.join(ParamSeparator());
        if (refuseLongRow(row.keyword, rewritten.params)) return false;
        block.rows.append(rewritten);
        block.rows += after;
    }
    // A jump to the block's first row runs its bindings first; one to a row a
    // condition chooses lands on that row, its files bound before the condition.
    for (int r = block.first; r < block.end; ++r)
        out.landing[r] += int(out.body.size() + (r == block.first ? 0 : block.bindings.size()));
    out.body += block.bindings;
    out.body += block.rows;
    return true;
}

// The program packed to run the macro: this one, unless ORVANEL_EXPORTED_PROGRAM
// names another (the tests pack a small stand-in).
QString exportedProgram() {
    const QString named = qEnvironmentVariable("ORVANEL_EXPORTED_PROGRAM");
    return named.isEmpty() ? QCoreApplication::applicationFilePath() : named;
}

// One file packed under its entry name.
struct Packed {
    QString source;
    QString entry;
};

// The copy of the settings in use, trimmed for the exported program, with
// the plug-ins the rows use; they join the packed files.
bool prepareSettings(const QString& scratch, const QVector<MacroCommand>& rows, QVector<Packed>& packed) {
    const QString config = scratch + u"/config.ini"_s;
    const QString active = ConfigFileName(EditedMacroPath());
    if (QFileInfo::exists(active) && !QFile::copy(active, config)) return notFound(active);
    QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    platform::IniFile ini(config);
    for (const char* section : {"DynOrder", "Recents", "Outils"}) ini.EraseSection(QLatin1String(section));
    ini.WriteString(u"MAJ"_s, u"Run"_s, u"False"_s);
    ini.WriteString(u"Control"_s, u"Rapport"_s, u"False"_s);
    // Each library once, however many of the macro's commands it serves.
    QVector<Packed> plugins;
    QSet<QString> libraries;
    for (const TDynamiqueOrder& order : EditorHost()->Runner().Plugins().Orders) {
        if (!order.Module || order.LibraryPath.isEmpty()) continue;
        bool used = false;
        for (int i = 0; i < rows.size() && !used; ++i) used = rows[i].keyword == order.Name;
        const QString library = QFileInfo(order.LibraryPath).canonicalFilePath();
        if (!used || library.isEmpty() || libraries.contains(library)) continue;
        libraries << library;
        const QString name = QFileInfo(library).fileName();
        ini.WriteString(u"DynOrder"_s, QString::number(plugins.size()), name);
        plugins.append({library, u'\\' + name});
    }
    // They run in their host program, packed beside the program.
    if (!plugins.isEmpty()) {
        const QString host = PluginHostProgram();
        if (host.isEmpty()) return failed(platform::helperProgramMissing(QLatin1String(kPluginHostName)));
        plugins.append({host, u'\\' + QLatin1String(kPluginHostName)});
    }
    if (!ini.UpdateFile()) return failed(u"Fichier "_s + config + u" : "_s + ini.ErrorString());
    packed.append({config, u"\\config.ini"_s});
    packed += plugins;
    return true;
}

// Removes the working files however the export ends.
struct WorkingFiles {
    QString prepared, container;
    ~WorkingFiles() {
        if (TForm29* progress = Form29.made()) progress->hide();
        QFile::remove(prepared);
        QFile::remove(container);
    }
};

}  // namespace

QString ExportPathHelper(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    const QString folder = canonical.isEmpty() ? QDir::cleanPath(info.absolutePath()) : QFileInfo(canonical).path();
    return folder.mid(1);
}

bool RewriteExportPaths(const QVector<MacroCommand>& rows, const QString& preparedMacro) {
    Rewritten out;
    // Where a jump to each row lands in the body, and to the end.
    out.landing.resize(rows.size() + 1);
    for (int first = 0; first < rows.size();) {
        int end = first + 1;
        while (end < rows.size() && blockStart(rows, end) == first) ++end;
        if (!rewriteBlock(rows, {first, end}, out)) return false;
        first = end;
    }
    out.landing[rows.size()] = int(out.body.size());
    QVector<MacroCommand> declarations = {declaration(u"[SYSDIR.CURRENTMACRO]"_s, u"Alpha"_s)};
    for (int n = 1; n <= kVirtualFiles; ++n) declarations.append(declaration(virtualName(n), u"Alpha"_s));
    declarations += out.places.declarations;
    declarations += out.declarations;
    // A "Goto" to a row number goes where that row now stands; one past the
    // last row is the end, and a number outside the macro stays outside it.
    const int added = int(declarations.size() + out.body.size() - rows.size());
    for (MacroCommand& row : out.body) {
        if (row.keyword != u"Goto" || !mdlfnct::IsInteger(row.params)) continue;
        const int n = mdlfnct::StrToIntOrZero(row.params);
        if (n > rows.size() + 1) row.params = QString::number(n + added);
        else if (n >= 1) row.params = QString::number(declarations.size() + out.landing[n - 1] + 1);
    }
    EditorHost()->SaveRowsAs(declarations + out.body, preparedMacro);
    return QFileInfo::exists(preparedMacro);
}

bool Exporterversexecutable1Click() {
    if (!EditedMacro()) return false;
    const QString macro = ShownMacroPath(*EditedMacro());
    if (!QFileInfo(macro).isFile()) return notFound(macro);
    const QString stub = platform::helperProgram(platform::kExportStub);
    if (stub.isEmpty()) return failed(platform::helperProgramMissing(platform::kExportStub));
    // The macros it includes are part of it, as a run expands them: the
    // loader of the exported program could not find them by their names.
    const QVector<MacroCommand> folded = FoldedRows(*EditedMacro());
    const QVector<MacroCommand> rows = ExpandedRows(folded, macro);
    if (!Form33->CollectExportFiles(rows)) return true;  // cancelled
    WorkingFiles work{withExtension(macro, u".AssignFileDirToVar"_s), withExtension(macro, u".~exe"_s)};
    QFile::remove(work.prepared);
    QFile::remove(work.container);
    QVector<Packed> packed;
    bool anyChecked = false;
    for (int i = 0; i < Form33->ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = Form33->ListView1->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked) continue;
        anyChecked = true;
        const QString path = item->text(0);
        const QString source = QFileInfo(path).canonicalFilePath();
        if (source.isEmpty()) return notFound(path);
        const bool fromMacro = item->data(0, Qt::UserRole).toInt() == 0;
        packed.append({source, entryName(packedPlace(path, !fromMacro))});
    }
    // Without a file to bind nor a macro included, the macro goes as its file holds it.
    const bool rewrite = anyChecked || rows != folded;
    if (rewrite ? !RewriteExportPaths(rows, work.prepared) : !QFile::copy(macro, work.prepared))
        return rewrite ? false : notFound(macro);
    packed.append({exportedProgram(), u"\\orvanel.exe"_s});
    packed.append({work.prepared, u'\\' + QFileInfo(macro).fileName()});
    const QString language = settings().Language;
    if (language != u"Français") {
        const QString file = platform::programFile(language + u".lng"_s);
        if (!QFileInfo(file).isFile()) return notFound(file);
        packed.append({file, u'\\' + language + u".lng"_s});
    }
    QTemporaryDir scratch;
    if (!scratch.isValid()) return failed(u"Dossier temporaire impossible : "_s + scratch.errorString());
    if (!prepareSettings(scratch.path(), rows, packed)) return false;

    try {
        TResourcesMaker maker(work.container, QString());
        maker.CompressionLevel = 0;
        maker.ProgressBar = Form29->ProgressBar1;
        Form29->Label1->setText(u"Exportation de la macro vers exécutable, patientez SVP..."_s);
        Form29->ShowProgress(true);
        // The window stays drawn while the files are packed; an end asked for meanwhile stops it.
        for (const Packed& p : std::as_const(packed)) {
            Form29->PaintNow();
            if (EndRequested()) return false;
            if (!QFileInfo(p.source).isFile()) return notFound(p.source);
            maker.AddResource(p.source, p.entry, true);
        }
        if (!maker.MakeExe(stub))
            return failed(u"L'exécutable n'a pas pu être créé : "_s + maker.LastError());
        Form29->hide();
        MessageDlg(u"La macro a été exportée dans le programme "_s + withExtension(macro, u".exe"_s) + u'.',
                   MsgType::Information, mbOK);
        return true;
    } catch (const EResourcesMaker& e) {
        return failed(u"Export impossible : "_s + e.Message);
    }
}
