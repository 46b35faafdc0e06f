// Check rules of the flow and calculation commands: Goto, Label, Procedure,
// Examine, Calcul, Calcul évolué and Variable.
#include "core/CheckRules.h"
#include "core/CommandParams.h"
#include "core/MacroDocument.h"
#include "core/Helpers.h"

namespace Debug {

namespace {
const QString kNumerique = QStringLiteral("Numerique");
const QString kAlpha = QStringLiteral("Alpha");
const QString kNoType = QStringLiteral("No_Type");

// Rules shared by "Examine" and "Calcul" (examine: the "Examine" texts).
void checkOperation(RowCheck& c, bool examine) {
    const QString& var = c[1];
    const QString& op = c[2];
    const QString& operand = c[3];
    // A leading separator means the first field is empty.
    if (c.params.startsWith(ParamSeparator())) c.error(QStringLiteral("Vous devez spécifez tous les paramètres."));
    const QString kind = kindOf(var);
    const QString operandKind = kindOf(operand);
    if (kind == kNoType)
        c.error(examine ? QStringLiteral("Le premier paramètre d'examine doit être une variable.")
                        : QStringLiteral("Le premier paramètre de calcul doit être une variable."));
    // Only the warning's wording depends on the command here.
    if (kind == kNumerique && operandKind == kAlpha)
        c.warning(QStringLiteral("Assurez vous que la variable du deuxième paramètre de la commande %1 contient une "
                                 "valeur numerique.")
                      .arg(examine ? QStringLiteral("d'examine") : QStringLiteral("calcul")));
    // An Alpha variable takes only "+" in Calcul; Examine compares, so any operator passes.
    if (!examine && kind == kAlpha && op != QLatin1String("+"))
        c.error(QStringLiteral("Operation impossible sur une variable de type alphanumérique."));
    // A literal operand of a numeric variable must be an integer: "1.5" is an error, and so is an
    // undeclared name.
    if (kind == kNumerique && operandKind == kNoType && !isInt(operand))
        c.error(QStringLiteral("Le deuxième operande doit être un nombre entier."));
    // The test matches the exact text "0".
    if (!examine && op == QLatin1String("/") && operand == QLatin1String("0"))
        c.error(QStringLiteral("Division par 0 impossible."));
    // Only Calcul writes its variable, so only Calcul is barred from read-only ones.
    if (!examine) c.notReadOnly(var);
}
}  // namespace

bool CheckGoto(const TMacroDocument* list, const QString& params, int row, int source, TCheckReport& report) {
    RowCheck c(list, params, row, source, report);
    const QString& target = c[1];
    // A non-integer target is a label name and must match a Label row.
    if (!isInt(target)) {
        if (list->FindRow(QStringLiteral("Label"), target) < 0)
            c.error(QStringLiteral("Le Label nommé ") + target + QStringLiteral(" n'existe pas."));
        return c.ok;
    }
    const qint64 n = mdlfnct::StrToIntOrZero(target);
    // Line numbers are 1-based: with 10 rows, targets 1..11 pass (11 is past the last row) and 0
    // or 12 is an error.
    if (n < 1 || n > list->count() + 1)
        c.error(QStringLiteral("La commande n° ") + target + QStringLiteral(" n'existe pas."));
    // row is 0-based, so "Goto 5" on row 4 jumps to itself. That target is in range, so only this
    // error shows.
    if (n == row + 1) c.error(QStringLiteral("La commande Goto ne peut pas Boucler sur soi-même."));
    return c.ok;
}

bool CheckLabel(const TMacroDocument* list, const QString& params, int row, int source, TCheckReport& report) {
    RowCheck c(list, params, row, source, report);
    const QString& name = c[1];
    if (list->FindRow(QStringLiteral("Goto"), name) < 0)
        c.warning(QStringLiteral("Aucun Goto ") + name + QStringLiteral(" n'a été appelé."));
    // Each Label of that name counts, so a name defined twice is an error on each of its rows.
    const int count = mdlfnct::CountCommandsWithParam(QStringLiteral("Label"), name, *list, ParamSeparator());
    if (count > 1)
        c.error(QStringLiteral("Le label nommé %1 est défini %2 fois.").arg(name).arg(count));
    // A Label without any Goto has no loop at all, even on the first row.
    const int gotoRow = list->FindRow(QStringLiteral("Goto"), name);
    // Only the first Goto found is tested. It makes an empty loop when it sits right above or
    // below the label, e.g. label on row 6, Goto on row 5 or 7.
    if (gotoRow >= 0 && (gotoRow == row - 1 || gotoRow == row + 1))
        c.error(QStringLiteral("La boucle Label-Goto ne peut pas être vide."));
    return c.ok;
}

bool CheckProcedure(const TMacroDocument* list, const QString& params, int row, int source, TCheckReport& report) {
    RowCheck c(list, params, row, source, report);
    const mdlfnct::ProcedureRole role = mdlfnct::ProcedureRowRole(params);
    if (role == mdlfnct::ProcedureRole::End) {
        // An end with no procedure left open to close.
        if (!list->ProceduresBalanced(row, false)) c.error(QStringLiteral("Aucune procédure à fermer."));
    } else if (role == mdlfnct::ProcedureRole::Call) {
        // The first five characters of the parameters are dropped before the name is looked up.
        if (mdlfnct::ProcedureExists(*list, params.mid(5)) < 0)
            c.error(QStringLiteral("Définition de procédure introuvable."));
    } else if (list->EndOfProcedure(row) < 0) {
        c.error(QStringLiteral("Fin de procédure introuvable."));
    }
    return c.ok;
}

bool CheckExamine(const TMacroDocument* list, const QString& params, int row, int source, TCheckReport& report) {
    RowCheck c(list, params, row, source, report);
    if (!c.needDeclaredFields(Command::Examine)) return c.ok;
    checkOperation(c, true);
    // The two rows below belong to the Examine: one runs when it holds, the other when not.
    if (row + 2 >= list->count()) {
        c.error(QStringLiteral("La commande examine a besoin de deux commandes placées en dessous d'elle pour agir "
                               "correctement."));
        return c.ok;
    }
    // The first bad row below stops the check, and its error is placed on that row's line.
    for (int lower = row + 1; lower <= row + 2; ++lower) {
        const QString keyword = list->keyword(lower);
        if (keyword == QLatin1String("Label")) {
            c.errorAt(lower + 1, QStringLiteral("Un label ne peut pas être défini à cette endroit, car la position de "
                                                "cette commande appartient à la commande Examine ci-dessus."));
            return c.ok;
        }
        // A procedure call may run under Examine; a definition or an end may not.
        if (keyword == QLatin1String("Procedure") &&
            mdlfnct::ProcedureRowRole(list->params(lower)) != mdlfnct::ProcedureRole::Call) {
            c.errorAt(lower + 1, QStringLiteral("Une procédure ne peut pas être définie à cette endroit, car la "
                                                "position de cette commande appartient à la commande Examine "
                                                "ci-dessus."));
            return c.ok;
        }
    }
    return c.ok;
}

bool CheckCalcul(const TMacroDocument* list, const QString& params, int row, int source, TCheckReport& report) {
    RowCheck c(list, params, row, source, report);
    if (c.needDeclaredFields(Command::Calcul)) checkOperation(c, false);
    return c.ok;
}

bool CheckCalculEvolue(const TMacroDocument* list, const QString& params, int row, int source, TCheckReport& report) {
    RowCheck c(list, params, row, source, report);
    // The target is the text before the first '=', trimmed: "[X] = 1+2" checks "[X]".
    c.notReadOnly(params.section(u'=', 0, 0).trimmed());
    return c.ok;
}

bool CheckVariable(const TMacroDocument* list, const QString& params, int row, int source, TCheckReport& report) {
    RowCheck c(list, params, row, source, report);
    const QString& name = c[1];
    // Each forbidden character gives its own error, so "a-b*c" gives two.
    for (const char* bad : {"+", "-", "/", "*", "="})
        if (name.contains(QLatin1String(bad)))
            c.error(QStringLiteral("Le nom de la variable ne peut posséder le caractère \"%1\".").arg(QLatin1String(bad)));
    if (name == QLatin1String("[MACRO.MAIL]") && !c[2].contains(u'@')) c.warning(QStringLiteral("Adresse mail invalide."));
    // Name, initial value (which may hold the separator) and kind.
    if (!CountsOf(LayoutOf(Command::Variable)).fits(c.fieldCount())) {
        c.error(QStringLiteral("Nombre de paramètre invalide."));
        report.StructureBroken = true;
        return c.ok;
    }
    // A declared variable that no row uses only warns.
    if (!list->VarUse(name))
        c.warning(QStringLiteral("La variable nommée ") + name + QStringLiteral(" n'est pas utilisée."));
    return c.ok;
}

}  // namespace Debug
