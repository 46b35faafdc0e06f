// Check rules of the file commands: Lire, Ecrire, Outil Fichier, Outil Ecran,
// Inclusion and Execute.
#include "core/CheckRules.h"
#include "core/Helpers.h"
#include "core/Services.h"
#include "platform/RegularFile.h"

namespace Debug {

namespace {
const QString kNumerique = QStringLiteral("Numerique");
const QString kNoType = QStringLiteral("No_Type");

// The source file of "Outil Fichier" and the target of "Outil Ecran" (parameter 1).
void checkSourceFile(RowCheck& c, const QString& file) {
    // A plain name, not a declared variable, must be a valid file name, and a numeric variable
    // cannot name a file. Alpha variables pass unchecked.
    const QString kind = kindOf(file);
    if (kind == kNoType && !mdlfnct::IsValidFileName(file))
        c.error(QStringLiteral("Le paramètre 1 n'est pas un nom de fichier valide."));
    else if (kind == kNumerique)
        c.error(QStringLiteral("Le paramètre 1 ne peut pas être une variable numèrique."));
}
}  // namespace

bool CheckLire(const TMacroDocument* list, const QString& params, int row, int source, TCheckReport& report) {
    RowCheck c(list, params, row, source, report);
    // A wrong field count is already listed, and the fields cannot be read reliably, so the other
    // rules are skipped.
    if (!c.needDeclaredFields(Command::Lire)) return c.ok;
    const QString& file = c[1];
    const QString& var = c[2];
    const QString& position = c[3];
    // Only plain names are looked up on disk, and a missing one is only a warning.
    if (kindOf(file) == kNoType && !fileExists(file))
        c.warning(QStringLiteral("Le fichier ") + file + QStringLiteral(" appelé dans la commande lire n'existe pas."));
    // A writable system variable takes the line ("[CLIPBOARD]" even a whole clipboard file).
    const bool writableSysVar = Services().IsSysVar(var) && Services().SysVarWritable(var);
    // The target must be a declared variable unless it is a system variable the macro may write.
    if (kindOf(var) == kNoType && !writableSysVar)
        c.error(QStringLiteral("La variable ") + var + QStringLiteral(" appelée dans la commande lire n'existe pas."));
    // An integer position is fine and a numeric variable is accepted silently. An Alpha variable
    // only warns; anything else is an error.
    if (!isInt(position)) {
        const QString kind = kindOf(position);
        if (kind == QLatin1String("Alpha"))
            c.warning(QStringLiteral("Assurez-vous que la variable placée dans la position de lecture contient une "
                                     "valeur numerique."));
        else if (kind == kNoType)
            c.error(QStringLiteral("La position de lecture est invalide."));
    }
    c.notReadOnly(var);
    return c.ok;
}

bool CheckEcrire(const TMacroDocument* list, const QString& params, int row, int source, TCheckReport& report) {
    RowCheck c(list, params, row, source, report);
    if (!c.needDeclaredFields(Command::Ecrire)) return c.ok;
    // Ecrire has no field check of its own, and a doubtful file name only warns.
    if (!mdlfnct::IsValidFileName(c[1]))
        c.warning(QStringLiteral("Nom de fichier ") + c[1] + QStringLiteral(" est peut être incorrect dans la commande ecrire."));
    return c.ok;
}

bool CheckOutilFichier(const TMacroDocument* list, const QString& params, int row, int source, TCheckReport& report) {
    RowCheck c(list, params, row, source, report);
    // No field count is checked here, so missing fields read as empty.
    const QString& action = c[1];
    const QString& from = c[2];
    const QString& to = c[3];
    // Copy and move take a folder as target, rename a file name. So parameter 2 is tested with
    // IsValidPath or IsValidFileName.
    const bool copyOrMove = action == QLatin1String("Copier") || action == QStringLiteral("Déplacer");
    if (copyOrMove || action == QLatin1String("Renommer")) {
        checkSourceFile(c, from);
        const QString kind = kindOf(to);
        if (kind == kNoType && copyOrMove && !mdlfnct::IsValidPath(to))
            c.error(QStringLiteral("Le paramètre 2 n'est pas un répertoire valide."));
        else if (kind == kNoType && !copyOrMove && !mdlfnct::IsValidFileName(to))
            c.error(QStringLiteral("Le paramètre 2 n'est pas un nom de fichier valide."));
        else if (kind == kNumerique)
            c.error(QStringLiteral("Le paramètre 2 ne peut pas être une variable numèrique."));
    } else if (action == QLatin1String("Effacer")) {
        // Effacer checks the name like a source file, then warns when a plain name is missing on
        // disk.
        checkSourceFile(c, from);
        if (kindOf(from) == kNoType && !fileExists(from))
            c.warning(QStringLiteral("Le fichier que vous voulez effacer n'existe pas (A moins qu'il soit créé durant "
                                     "l'exécution de la macro)."));
    }
    return c.ok;
}

bool CheckOutilEcran(const TMacroDocument* list, const QString& params, int row, int source, TCheckReport& report) {
    RowCheck c(list, params, row, source, report);
    const QString& action = c[1];
    const QString& file = c[2];
    // Only the two "Copier vers" actions check the file name; other actions skip to the overwrite
    // test.
    const QString extension = action == QLatin1String("Copier vers bmp")   ? QStringLiteral(".bmp")
                              : action == QLatin1String("Copier vers jpg") ? QStringLiteral(".jpg")
                                                                           : QString();
    if (!extension.isEmpty()) {
        const QString kind = kindOf(file);
        const int dot = file.lastIndexOf(u'.');
        // The extension comparison is case-sensitive: "shot.png" or "shot.JPG" under "Copier vers
        // jpg" is an error. Names that are variables or invalid go to checkSourceFile instead.
        if (kind == kNoType && mdlfnct::IsValidFileName(file) && (dot < 0 || file.mid(dot) != extension))
            c.error(QStringLiteral("Le paramètre 1 n'est pas un fichier avec l'extension ") + extension +
                    QStringLiteral("."));
        else
            checkSourceFile(c, file);
    }
    // Whatever the action, the file field is resolved through GetVarValue, and an existing file
    // warns of overwriting.
    if (fileExists(mdlfnct::GetVarValue(file))) c.warning(QStringLiteral("Vous allez écraser un fichier existant."));
    return c.ok;
}

bool CheckInclusion(const TMacroDocument* list, const QString& params, int row, int source, TCheckReport& report) {
    RowCheck c(list, params, row, source, report);
    // The whole parameter text is the file name. A non-regular file gives only its own error, and
    // the missing-file error comes only after that test passes.
    if (const QString notRegular = platform::NotRegularFileError(params); !notRegular.isEmpty()) c.error(notRegular);
    else if (!fileExists(params))
        c.error(QStringLiteral("Fichier inclusion introuvable [") + params + QStringLiteral("]."));
    return c.ok;
}

bool CheckExecute(const TMacroDocument* list, const QString& params, int row, int source, TCheckReport& report) {
    RowCheck c(list, params, row, source, report);
    // Only a numeric variable is rejected; plain text and Alpha variables pass.
    if (kindOf(c[1]) == kNumerique)
        c.error(QStringLiteral("La variable ") + c[1] + QStringLiteral(" est numèrique."));
    return c.ok;
}

}  // namespace Debug
