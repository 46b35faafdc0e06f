// Check rules of the mouse, keyboard and dialog commands: Move Mouse, Click,
// Type, Type Special, Question and Pause.
#include "core/CheckRules.h"
#include "core/Helpers.h"

namespace Debug {

// The Move Mouse rule has no test of its own: it is the generic check of the declared fields, run
// with this command's id and label.
bool CheckMoveMouse(const TMacroDocument* list, const QString& params, int row, int source, TCheckReport& report) {
    return CheckDeclaredFields(Command::MoveMouse, QStringLiteral("Déplacement souris"), list, params, row, source,
                               report);
}

bool CheckClick(const TMacroDocument* list, const QString& params, int row, int source, TCheckReport& report) {
    RowCheck c(list, params, row, source, report);
    const QString& action = c[1];
    // An empty action only warns and does not return; the loop below then matches no button, so
    // nothing is counted.
    if (action.isEmpty()) c.warning(QStringLiteral("Aucun paramètre n'est spécifié dans la commande Click."));
    for (const char* button : {"Left", "Middle", "Right"}) {
        const QString up = QLatin1String(button) + QStringLiteral(" Up");
        const QString down = QLatin1String(button) + QStringLiteral(" Down");
        // Only the button named by this row's action is counted. Its Up and Down Click rows are
        // counted over the whole list, so one unmatched press is reported on every row of that
        // button. For example, two "Left Down" rows and one "Left Up" row give downs 2 > ups 1,
        // and all three rows get the warning.
        if (action != up && action != down) continue;
        const int ups = mdlfnct::CountCommandsWithParam(QStringLiteral("Click"), up, *list, ParamSeparator());
        const int downs = mdlfnct::CountCommandsWithParam(QStringLiteral("Click"), down, *list, ParamSeparator());
        if (ups > downs)
            c.warning(QStringLiteral("Le nombre de relâchement du bouton ") + up +
                      QStringLiteral(" de la souris est supérieur à l'appui."));
        else if (downs > ups)
            c.warning(QStringLiteral("Le nombre d'appui du bouton ") + down +
                      QStringLiteral(" de la souris est supérieur au relâchement."));
    }
    return c.ok;
}

bool CheckType(const TMacroDocument* list, const QString& params, int row, int source, TCheckReport& report) {
    RowCheck c(list, params, row, source, report);
    // The test is on the whole parameter string, not on one field.
    if (params.isEmpty()) c.warning(QStringLiteral("Commande inutile puisque aucun paramètre"));
    return c.ok;
}

bool CheckTypeSpecial(const TMacroDocument* list, const QString& params, int row, int source, TCheckReport& report) {
    RowCheck c(list, params, row, source, report);
    c.validate(c.declared(Command::TypeSpecial, QStringLiteral("Type special")));
    // After the layout check, a fourth field is allowed only when it holds the "[KeyDown]" or
    // "[KeyUp]" marker; any other text there warns of the three-key limit.
    const QString& fourth = c[4];
    if (!fourth.isEmpty() && fourth != QLatin1String("[KeyDown]") && fourth != QLatin1String("[KeyUp]"))
        c.warning(QStringLiteral("Le nombre maximal est 3 touches simultanées."));
    return c.ok;
}

bool CheckQuestion(const TMacroDocument* list, const QString& params, int row, int source, TCheckReport& report) {
    RowCheck c(list, params, row, source, report);
    // When the declared fields are not there, the row stops here with whatever c.ok then holds.
    if (!c.needDeclaredFields(Command::Question)) return c.ok;
    if (c[1].isEmpty()) c.warning(QStringLiteral("Aucun titre n'est spécifié dans la fenêtre de la commande question."));
    if (c[2].isEmpty())
        c.warning(QStringLiteral("Aucun message n'est spécifié dans la fenêtre de la commande question."));
    const QString& var = c[3];
    // The variable is optional: only a named one of kind "No_Type" is an error, while notReadOnly
    // runs on it even when it is empty.
    if (!var.isEmpty() && kindOf(var) == QLatin1String("No_Type"))
        c.error(QStringLiteral("La variable ") + var + QStringLiteral(" appelée dans la commande question n'existe pas."));
    c.notReadOnly(var);
    return c.ok;
}

bool CheckPause(const TMacroDocument* list, const QString& params, int row, int source, TCheckReport& report) {
    RowCheck c(list, params, row, source, report);
    // A valid time ends the check. Otherwise an "Alpha" kind only warns, since its content is
    // known at run time alone, "No_Type" is an error, and any other kind passes without a message.
    if (mdlfnct::TimeValide(c[1])) return c.ok;
    const QString kind = kindOf(c[1]);
    if (kind == QLatin1String("Alpha"))
        c.warning(QStringLiteral("Assurez-vous que la variable placée dans le temps de pause contient une valeur "
                                 "00:00:00."));
    else if (kind == QLatin1String("No_Type"))
        c.error(QStringLiteral("Le temps de pause est invalide, (00:00:01) ou variable."));
    return c.ok;
}

}  // namespace Debug
