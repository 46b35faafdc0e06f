// Run-time handler of "Fonction": the category table, and the functions
// computed from the parameters alone (text, date, time, random, numbers).
#include "engine/Fonction.h"
#include "core/Variables.h"
#include "engine/Handlers.h"
#include "core/RunControl.h"
#include "engine/mdlfnct.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <cmath>

using namespace mdlfnct;

namespace {

// A category's name paired with the function that answers for it; compute gives no value when the
// function is unknown or after an error it has raised, and then nothing is written.
struct Category {
    const char16_t* name;
    FonctionResult (*compute)(const FonctionCall&);
};
// In the order the categories are tried.
constexpr Category kCategories[] = {
    {u"Texte", TextFunction},
    {u"Clipboard", ClipboardFunction},
    {u"Date", DateFunction},
    {u"Heure", TimeFunction},
    {u"Curseur", CursorFunction},
    {u"Handle", HandleFunction},
    {u"Hasard", RandomFunction},
    {u"Disque", DiskFunction},
    {u"Fichier", FileFunction},
    {u"Répertoire système", FolderFunction},
    {u"Ecran", ScreenFunction},
    {u"Nombre", NumberFunction},
    {u"Paramètre d'exécution", RunParameterFunction},
};

// Copy of n characters from position p (1-based); a start below 1 counts from 1.
QString copy(const QString& text, qint64 p, qint64 n) {
    // A start past the end, or a count of zero or less, gives "". The count is capped at the
    // text's size before mid, which stops at the end anyway: "abcdef" from 2 for 3 gives "bcd",
    // and from 0 for 3 gives "abc".
    if (n <= 0 || p > text.size()) return QString();
    return text.mid(qsizetype(qMax<qint64>(p, 1) - 1), qsizetype(qMin<qint64>(n, text.size())));
}

// Only the letters a to z (A to Z) change case.
QString asciiCase(QString text, bool upper) {
    for (QChar& ch : text) {
        const char16_t c = ch.unicode();
        // Upper and lower ASCII letters are 32 apart, so 'q' (113) becomes 'Q' (81); letters such
        // as 'é' are left as they are.
        if (upper && c >= u'a' && c <= u'z') ch = QChar(c - 32);
        if (!upper && c >= u'A' && c <= u'Z') ch = QChar(c + 32);
    }
    return text;
}

// Positions of "Caractère(s)/...": F5 and F6 resolved, integers.
bool positions(const FonctionCall& c, qint64& first, qint64& second) {
    // Each field is resolved through ValueOf. The first one that is not an integer raises the
    // error and stops, so `first` may already be set when field 6 fails.
    for (int field : {5, 6}) {
        const QString value = c.ctx.Vars.ValueOf(c.p.text(field));
        if (!IsInteger(value)) {
            c.Error(QStringLiteral("Le paramètre %1 de la commande %2 est invalide [%3].")
                              .arg(field)
                              .arg(c.function(), c.p.text(field)));
            return false;
        }
        (field == 5 ? first : second) = StrToIntOrZero(value);
    }
    return true;
}

// Fifteen significant digits in the shortest form: 3.0 gives "3", 0.25 gives "0.25".
QString number(double x) { return QString::number(x, 'g', 15); }

// The picture "0.00..." with that many decimals (a field holds at most
// 255), rounded; a value rounded to zero has no sign.
QString fixed(double x, int decimals) {
    // The decimals are clamped to 0..kMaxFieldLength. For -0.001 with 2 decimals, "-0.00" reads
    // back as 0 and becomes "0.00".
    QString text = QString::number(x, 'f', qBound(0, decimals, kMaxFieldLength));
    if (text.startsWith(u'-') && text.toDouble() == 0) text.remove(0, 1);
    return text;
}

}  // namespace

FonctionResult FonctionCall::Error(const QString& message) const {
    // Error code 0. Returning nullopt lets a category write `return c.Error(...)`, and
    // ExecFonction then leaves the target variable untouched.
    ctx.Control.RaiseExecError(message, 0);
    return std::nullopt;
}

// A category's error is the row's (the runner holds it until the row ends).
CommandResult ExecFonction(CommandCall& c) {
    // Field 4's value becomes `v`, the input that most functions work on.
    const FonctionCall call{c.ctx, c.param, c.param.value(4)};
    const QString category = c.param.text(2);
    // Only the first matching name is tried. An unknown category writes nothing and still ends the
    // row with Done.
    for (const Category& known : kCategories) {
        if (category != QStringView(known.name)) continue;
        if (const FonctionResult result = known.compute(call)) c.Write(c.param.text(1), *result);
        break;
    }
    return Done();
}

FonctionResult TextFunction(const FonctionCall& c) {
    const QString fn = c.function();
    // Counts UTF-16 code units of the value.
    if (fn == u"Longueur") return QString::number(c.v.size());
    const bool toEnd = fn == QStringLiteral("Caractère(s)/Position(s)");
    if (toEnd || fn == QStringLiteral("Caractère(s)/Longueur")) {
        qint64 p = 0, q = 0;
        if (!positions(c, p, q)) return std::nullopt;
        // "Positions" takes q as an inclusive end position, so 2 to 4 copies 3 characters.
        // "Longueur" takes q as the count itself.
        return copy(c.v, p, toEnd ? q - p + 1 : q);
    }
    // The value is passed once more through ValueOf before the case, replace and find functions
    // use it.
    const QString again = c.ctx.Vars.ValueOf(c.v);
    if (fn == u"Majuscule") return asciiCase(again, true);
    if (fn == u"Minuscule") return asciiCase(again, false);
    if (fn == u"Remplace") {
        QString text = c.ctx.Vars.ValueOf(c.p.text(1));
        // An empty text to find returns the source unchanged. Otherwise every occurrence is
        // replaced, ignoring case.
        return again.isEmpty() ? text : text.replace(again, c.ctx.Vars.ValueOf(c.p.text(5)), Qt::CaseInsensitive);
    }
    if (fn == u"Trouver") {
        const QString sought = c.ctx.Vars.ValueOf(c.p.text(5));
        // indexOf is case-sensitive. Its -1 for "not found" becomes 0, and a hit at index 0
        // becomes position 1.
        return QString::number(sought.isEmpty() ? 0 : again.indexOf(sought) + 1);
    }
    return std::nullopt;
}

FonctionResult DateFunction(const FonctionCall& c) {
    // An empty offset passes this check and goes straight to StrToIntOrZero.
    if (!c.v.isEmpty() && !IsInteger(c.v))
        return c.Error(QStringLiteral("Le paramètre de décalage de jour n'est pas une valeur numérique. [") + c.v +
                       u']');
    // The offset counts whole days from now, so -1 gives yesterday's date.
    const QDateTime when = QDateTime::currentDateTime().addDays(StrToIntOrZero(c.v));
    const QString fn = c.function();
    if (fn == u"JJ/MM/AAAA") return when.toString(QStringLiteral("dd/MM/yyyy"));
    if (fn == u"JJMMAAAA") return when.toString(QStringLiteral("ddMMyyyy"));
    if (fn == u"AAAAMMJJ") return when.toString(QStringLiteral("yyyyMMdd"));
    if (fn == u"Jour" || fn == u"Mois" || fn == QStringLiteral("Année")) return DateTimePart(fn, when);
    return std::nullopt;
}

FonctionResult TimeFunction(const FonctionCall& c) {
    const QDateTime now = QDateTime::currentDateTime();
    const QString fn = c.function();
    if (fn == u"Heure" || fn == u"Minute" || fn == u"Seconde") return DateTimePart(fn, now);
    if (fn == u"HH:MM:SS") return now.toString(QStringLiteral("hh:mm:ss"));
    if (fn == u"HHMMSS") return now.toString(QStringLiteral("hhmmss"));
    return std::nullopt;
}

// "Lettre" draws among the 26 letters, Z included.
FonctionResult RandomFunction(const FonctionCall& c) {
    QRandomGenerator& random = *QRandomGenerator::global();
    if (c.function() == u"Nombre") {
        const int n = IsInteger(c.v) ? StrToIntOrZero(c.v) : 0;
        // bounded(n) draws from 0 to n-1: 6 gives 0..5. A non-integer value or n ≤ 0 gives 0.
        return QString::number(n > 0 ? random.bounded(n) : 0);
    }
    // bounded(26) gives 0..25, so 'A' + 25 is 'Z'.
    if (c.function() == u"Lettre") return QString(QChar(u'A' + random.bounded(26)));
    return std::nullopt;
}

FonctionResult NumberFunction(const FonctionCall& c) {
    const QString input = c.ctx.Vars.ValueOf(c.p.text(1));
    if (!IsInteger(input) && !IsFloat(input))
        return c.Error(QStringLiteral("[Ligne :%1]- Fonction Nombre impossible à exécuter,car la valeur n'est "
                                      "pas numérique.")
                           .arg(c.ctx.State.CurrentOrderIndex + 1));
    const double x = IsInteger(input) ? StrToIntOrZero(input) : input.trimmed().toDouble();
    const QString fn = c.function();
    if (fn == u"Abs") return number(std::fabs(x));
    if (fn == u"Cos") return number(std::cos(x));
    if (fn == u"Sin") return number(std::sin(x));
    if (fn == u"Tang") return number(std::tan(x));
    if (fn == u"Cotang") return number(1.0 / std::tan(x));
    if (fn == u"Tronc") return number(std::trunc(x));
    // The decimals come from `v` when it is an integer, with a negative count taken as 0. Any
    // other value gives 2 decimals.
    if (fn == QStringLiteral("Décimales")) return fixed(x, IsInteger(c.v) ? qMax(0, StrToIntOrZero(c.v)) : 2);
    if (fn == QStringLiteral("Monétaire")) return fixed(x, 2);
    return std::nullopt;
}
