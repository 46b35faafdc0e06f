/*
 * Holds the program's message texts keyed by section and key, starting from a built-in French
 * table, and fills their printf-like placeholders. texts() builds one process-wide hash from
 * kBuiltIn on first use. MessageText reads that hash, and SetMessageText replaces an entry only
 * when the new text keeps the same sequence of placeholder kinds. ResetMessageTexts rebuilds the
 * hash from the table. PlaceholderKinds and FormatMessageText share one regular expression, so
 * what the check counts as a placeholder is exactly what the formatter fills.
 */
#include "core/MessageTexts.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

namespace {

// UTF-16 literals keep the accented texts independent of the source file's narrow encoding.
// QString::fromUtf16 reads each one up to its terminating zero.
struct BuiltIn {
    const char16_t* section;
    const char16_t* key;
    const char16_t* text;
};

// The order of this table is the order MessageTextKeys returns. In the hash each section/key pair
// holds one entry, and a repeated pair would keep the later text.
constexpr BuiltIn kBuiltIn[] = {
    {u"Menu1", u"Exec5", u"Point d'arrêt"},
    {u"Menu1", u"Exec7", u"Supprimer point d'arrêt"},
    {u"Menu1", u"Exec8", u"Contexte d'exécution (Sauvegarde)"},
    {u"Menu1", u"Exec9", u"Contexte d'exécution (Chargement)"},
    {u"Form1", u"Error_with_edit",
     u"Cette macro comportent des erreurs, veuillez consulter le contrôle des commandes."},
    {u"Form1", u"Error_without_edit",
     u"Cette macro comportent des erreurs, prennez contact avec le concepteur de la macro."},
    {u"Form1", u"Lng_NewMacro", u"Nouvelle macro"},
    {u"Form1", u"Lng_SaveBeforeQuit", u"Voulez-vous sauvegarder avant de quitter?"},
    {u"Form1", u"Lng_ChangedElsewhere",
     u"Le fichier « %s » a été modifié par un autre programme depuis son ouverture ou son dernier enregistrement. "
     u"Voulez-vous l'écraser ?"},
    {u"Form1", u"Lng_State0", u"- Orvanel"},
    {u"Form1", u"Lng_State1", u"- Orvanel [En exécution]"},
    {u"Form1", u"Lng_State2", u"- Orvanel [Pas à pas]"},
    {u"Form1", u"Lng_State3", u"- Orvanel [Mise en pause]"},
    {u"Form1", u"Lng_State4", u"- Orvanel [Stoppé par Point d'arrêt]"},
    {u"Form1", u"Lng_State5", u"- Orvanel [Pas à pas, Commande en exécution]"},
    {u"Form1", u"Lng_Line", u"Ligne %d/%d"},
    {u"Form1", u"Lng_Protected", u"Macro protégée par mot de passe."},
    {u"Form1", u"Lng_NotProtected", u"Macro non protégée."},
    {u"Form1", u"Lng_ResumeQuestion", u"Voulez-vous reprendre l'exécution?"},
    {u"Form1", u"Lng_StopQuestion", u"Souhaitez-vous réellement stopper l'exécution?"},
    {u"Form1", u"Lng_GoToLine", u"Aller à la ligne"},
    {u"Form1", u"Lng_LineNumber", u"Numéro de ligne"},
    {u"Form1", u"Lng_LineInvalid", u"Numéro de ligne invalide."},
    {u"Form1", u"Lng_LineOutOfRange", u"Numéro de ligne hors limite."},
    {u"Form1", u"Lng_ChooseLanguage", u"Sélectionnez un autre langage."},
    {u"Form1", u"Lng_DescriptionOf", u"Description de :"},
    {u"Form1", u"Lng_InputOk", u"Valider"},
    {u"Form1", u"Lng_ClipboardNoAnswer",
     u"Le presse-papiers n'a pas répondu : le programme qui le détient ne l'a pas donné en %d secondes."},
    {u"Form1", u"Lng_ClipboardCut", u"Le presse-papiers contient plus de %d Mo : seuls les %d premiers Mo sont lus."},
    {u"Form1", u"Lng_ClipboardTooBig",
     u"Le presse-papiers contient plus de %d Mo : il n'est pas enregistré dans le fichier %s."},
    {u"Form18", u"lng_Restaurer", u"Restaurer"},
    {u"Form18", u"lng_Deplacer", u"Déplacer"},
    {u"Form18", u"lng_Taille", u"Taille"},
    {u"Form18", u"lng_Reduire", u"Réduire"},
    {u"Form18", u"lng_Agrandir", u"Agrandir"},
    {u"Form18", u"lng_Fermer", u"Fermer"},
    {u"Form18", u"lng_msgInit",
     u"Sélectionnez le n° du Handle puis une action dans la rubrique manipulation. Si l'action a besoin un ou des "
     u"paramètres, un message vous le dira."},
    {u"Form18", u"lng_msgNotParam", u"Cette action demande aucun paramètre."},
    {u"Form18", u"lng_msgDeplace",
     u"Sélectionnez dans Paramètre 1 l'abscisse, puis dans Paramètre 2 l'ordonnée, la mesure est en pixel."},
    {u"Form18", u"lng_msgTaille",
     u"Sélectionnez dans Paramètre 1 la Longueur, puis dans Paramètre 2 la largueur, la mesure est en pixel."},
    {u"Form18", u"lng_msgChgText", u"Sélectionnez dans Paramètre 1 le Texte de remplacement."},
    {u"Form18", u"lng_msgChoose", u"Sélectionnez une action dans la rubrique Manipulation."},
    {u"Form19", u"Lng_LastExecution", u"Dernière exécution : Départ : %s Fin : %s Temps Total : %s"},
    {u"Form19", u"Lgn_No_Change", u"Pas de changement"},
    {u"Form19", u"Lng_CommandCount", u"Nombre de commande : %d"},
    {u"Form19", u"Lng_ExecutedCount", u"Nombre de commande exécuté : %d (soit %s Sec(s)/commande)"},
    {u"Form19", u"Lng_RowText", u"Texte"},
    {u"Form19", u"Lng_RowBackground", u"Fond"},
    {u"Form19", u"Lng_RowGradientStart", u"Dégradé début"},
    {u"Form19", u"Lng_RowGradientEnd", u"Dégradé fin"},
    {u"Form19", u"Lng_RowStroke", u"Tracé"},
    {u"Form19", u"Lng_RowPrinting", u"Impression"},
    {u"Form19", u"Lng_RowCommand", u"Commande"},
    {u"Form19", u"Lng_RowParameter", u"Paramètre"},
    {u"Form19", u"Lng_RowVariable", u"Variable"},
    {u"Form19", u"Lng_MouseTest",
     u"Vous êtes en train de tester la vitesse de la souris. Pour arrêter ce test appuiez sur Entrée, pour diminuer "
     u"ou augmenter la vitesse de la souris utilisez les touche + ou - du pavé numérique."},
    {u"Form23", u"Lng_LastUpdate", u"Dernière mise à jour : "},
    {u"Form23", u"Lng_Version", u"Version %s"},
    {u"Form23", u"Lng_Memory", u"Mémoire physique %d"},
    {u"Form23", u"Lng_TotalMemory", u"Total %.0n Ko"},
    {u"Form23", u"Lng_UsedMemory", u"Disponible %.0n Ko"},
    {u"Form23", u"Lng_UsedCpu", u"Utilisation CPU %5.2f%%"},
    {u"Form35", u"Lng_Hide", u"Cacher"},
    {u"Debug", u"Dbg_NoError", u"Aucune erreur, ni suggestion n'a été detectée"},
    {u"Debug", u"Dbg_Error", u"Erreur"},
    {u"Debug", u"Dbg_Warning", u"Avertissement"},
    {u"Debug", u"Dbg_Valid", u"Valide"},
};

// Section "Form1" with key "Lng_Line" becomes "Form1/Lng_Line".
QString id(const QString& section, const QString& key) { return section + u'/' + key; }

QHash<QString, QString> builtInTexts() {
    QHash<QString, QString> t;
    for (const BuiltIn& b : kBuiltIn)
        t.insert(id(QString::fromUtf16(b.section), QString::fromUtf16(b.key)), QString::fromUtf16(b.text));
    return t;
}

// A function-local static, built on the first call from any of the functions below and kept for
// the life of the process.
QHash<QString, QString>& texts() {
    static QHash<QString, QString> current = builtInTexts();
    return current;
}

// A placeholder: "%", flags, width, precision, kind letter; or "%%".
const QRegularExpression& placeholder() {
    // Capture 1 is everything after the '%', capture 2 the width, capture 3 the precision and
    // capture 4 the kind letter. "%5.2f" gives "5", "2" and "f". "%.0n" gives "", "0" and "n".
    // "%%" fills only capture 1, with "%". Flags are matched but not used.
    static const QRegularExpression re(QStringLiteral("%(%|[-+ 0#]*(\\d*)(?:\\.(\\d+))?([a-zA-Z]))"));
    return re;
}

}  // namespace

// An unknown pair yields an empty string.
QString MessageText(const QString& section, const QString& key) { return texts().value(id(section, key)); }

QString NewMacroCaption() { return MessageText(QStringLiteral("Form1"), QStringLiteral("Lng_NewMacro")); }

// Only existing pairs can be changed, and only to a text with the same kinds in the same order.
// "Ligne %d/%d" may become "Line %d of %d" but not "Line %s". The comparison is case-sensitive, so
// "%D" does not match "%d", although the formatter treats them alike.
bool SetMessageText(const QString& section, const QString& key, const QString& value) {
    auto it = texts().find(id(section, key));
    if (it == texts().end() || PlaceholderKinds(value) != PlaceholderKinds(*it)) return false;
    *it = value;
    return true;
}

void ResetMessageTexts() { texts() = builtInTexts(); }

// Read from the table, not the hash, so the list keeps the table's order whatever texts have been
// set.
QVector<QPair<QString, QString>> MessageTextKeys() {
    QVector<QPair<QString, QString>> keys;
    for (const BuiltIn& b : kBuiltIn) keys.append({QString::fromUtf16(b.section), QString::fromUtf16(b.key)});
    return keys;
}

// The kind letters are concatenated and "%%" is skipped. "Utilisation CPU %5.2f%%" gives "f", and
// "Ligne %d/%d" gives "dd".
QString PlaceholderKinds(const QString& format) {
    QString kinds;
    for (auto it = placeholder().globalMatch(format); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1) != u"%") kinds += m.captured(4);
    }
    return kinds;
}

// The literal text between matches is copied as it stands, and values are consumed in order, one
// per placeholder. A missing value reads as an invalid QVariant: 0 for d, 0.000000 for f, empty
// for the other letters. Values beyond the placeholders are ignored.
QString FormatMessageText(const QString& format, const QVariantList& values) {
    QString out;
    qsizetype from = 0, next = 0;
    for (auto it = placeholder().globalMatch(format); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += format.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        if (m.captured(1) == u"%") {
            out += u'%';
            continue;
        }
        const QVariant v = values.value(next++);
        const int width = m.captured(2).toInt();
        // -1 means no precision was written. Kind f then uses 6 digits and kind n uses 2.
        const int precision = m.captured(3).isEmpty() ? -1 : m.captured(3).toInt();
        QString piece;
        // The kind is lowercased, so "%D" formats like "%d". Every letter other than d, f and n
        // falls to QVariant::toString.
        switch (m.captured(4).at(0).toLower().unicode()) {
        case 'd': piece = QString::number(v.toLongLong()); break;
        case 'f': piece = QString::number(v.toDouble(), 'f', precision < 0 ? 6 : precision); break;
        case 'n': {
            // The French locale groups thousands. Its group separators, the narrow no-break space
            // or the no-break space, are both turned into plain blanks. With "%.0n", 1234567
            // becomes "1 234 567", and 1234.5 with "%n" becomes "1 234,50".
            QLocale blanks(QLocale::French);
            blanks.setNumberOptions(QLocale::DefaultNumberOptions);
            piece = blanks.toString(v.toDouble(), 'f', precision < 0 ? 2 : precision).replace(QChar(0x202F), u' ');
            piece.replace(QChar(0xA0), u' ');
            break;
        }
        default: piece = v.toString();
        }
        // The width pads on the left and never truncates: "%5.2f" with 3.14159 gives " 3.14", and
        // a longer piece is kept whole.
        out += piece.rightJustified(width, u' ');
    }
    // The text after the last placeholder, or the whole format when it has none.
    return out + format.mid(from);
}
