/*
 * Shared checks in mdlfnct: searching a TMacroDocument's rows for a parameter, integer, float,
 * date, time, file-name and path checks on text, telling procedure rows apart, and reading
 * "Variable" rows. Variable kinds and values come from the run's variable store reached through
 * Services(). ProcedureExists combines the two sides, looking up a procedure by a variable's
 * value, and it answers differently while a run is going.
 */
#include "core/Helpers.h"

#include "core/MacroDocument.h"
#include "core/RunControl.h"
#include "core/RunState.h"
#include "core/Services.h"
#include "core/Variables.h"

#include <QRegularExpression>

namespace mdlfnct {

bool LineHasParam(int row, const QString& text, const TMacroDocument& list, QChar separator) {
    // A row the list lacks never matches.
    if (!list.hasRow(row)) return false;
    const TParamFields f = SplitFields(list.params(row), separator, SplitRule::Runner);
    // Field 0 is never compared, and only fields 1 to 20 are searched even when the row has more.
    for (int i = 1; i < f.Count && i <= 20; ++i)
        if (f[i] == text) return true;
    return false;
}

int CountCommandsWithParam(const QString& keyword, const QString& text, const TMacroDocument& list, QChar separator) {
    int count = 0;
    // Counts each row whose keyword matches exactly and whose fields contain text.
    for (int r = 0; r < list.count(); ++r)
        if (list.keyword(r) == keyword && LineHasParam(r, text, list, separator)) ++count;
    return count;
}

TStrArray SplitString(const QString& text, const QString& delimiter) {
    // Starts with one empty piece and each delimiter character opens a new one, so "a,,b" with ","
    // gives "a", "" and "b", and "," alone gives two empty pieces. A delimiter that is not exactly
    // one character never splits.
    TStrArray out{QString()};
    for (const QChar c : text) {
        if (delimiter.size() == 1 && c == delimiter[0])
            out << QString();
        else
            out.last() += c;
    }
    // Empty text gives an empty list, not a list holding one empty string.
    if (out.size() == 1 && out[0].isEmpty()) out.clear();
    return out;
}

namespace {
// The standard integer conversion: leading blanks, an optional sign, then
// decimal digits or hexadecimal digits after "$" or "0x"; nothing after.
// Hexadecimal values up to $FFFFFFFF wrap to 32 bits like the classic
// conversion; decimal ones must fit.
bool convertInteger(const QString& text, qint32* value) {
    // A leading "x" is refused before blanks are skipped, so "x1" and "X" fail at once.
    if (text.isEmpty() || text[0] == u'x' || text[0] == u'X') return false;
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int base = 10;
    // "$" or "0x" after the sign switches to hexadecimal, so "-$10" gives -16.
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Nothing left after the sign or prefix fails: "-", "$" and "0x" are not integers.
    if (i >= text.size()) return false;
    quint64 v = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Any non-digit character, trailing blanks included, maps to 99 and so fails against
        // either base.
        const int d = c >= u'0' && c <= u'9'   ? c - u'0'
                      : c >= u'a' && c <= u'f' ? c - u'a' + 10
                      : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                               : 99;
        if (d >= base) return false;
        v = v * base + d;
        // Anything past 32 bits fails in either base, which also keeps v from overflowing.
        if (v > 0xFFFFFFFFull) return false;
    }
    // Decimal must fit a signed 32-bit value: "-2147483648" passes, "2147483648" fails.
    // Hexadecimal skips this check.
    if (base == 10 && v > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return false;
    const qint32 magnitude = qint32(quint32(v));
    // Negation goes through unsigned arithmetic, so "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1.
    if (value) *value = negative ? qint32(0u - quint32(magnitude)) : magnitude;
    return true;
}
}  // namespace

bool IsInteger(const QString& text) { return convertInteger(text, nullptr); }

bool IsFloat(const QString& text) {
    if (text.isEmpty() || text[0] == u'x' || text[0] == u'X') return false;
    // Leading spaces, an optional sign, digits with an optional point, or a point followed by
    // digits, then an optional exponent: "1." and ".5" pass, "." and hexadecimal fail.
    static const QRegularExpression number(QStringLiteral("^ *[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

int StrToIntOrZero(const QString& text) {
    qint32 v = 0;
    // Text that is not an integer gives 0, the same as "0".
    return convertInteger(text, &v) ? v : 0;
}

bool IsValidDate(const QString& text) {
    if (text.size() != 8) return false;
    // The characters at positions 2 and 5 are not checked, so any separator is accepted. The year
    // only has to be an integer pair.
    const QString day = text.mid(0, 2), month = text.mid(3, 2), year = text.mid(6, 2);
    if (!IsInteger(day) || !IsInteger(month) || !IsInteger(year)) return false;
    const int d = StrToIntOrZero(day), m = StrToIntOrZero(month);
    // Day 0 and month 0 pass, so "00/00/00" is valid, while a day of " -1" fails the range check.
    return d >= 0 && d <= 31 && m >= 0 && m <= 12;
}

// File names and folders follow the Linux rules of the classic checks:
// "/" separates folders, and the absolute root "/" stands where a drive
// letter ("C:") or a network prefix ("\\server\share") stood, so a name or
// a folder must be absolute. The backslash takes the place of the forbidden
// forward slash.
bool IsValidFileName(const QString& name) {
    // The backslash and the other forbidden characters anywhere in the name fail it.
    for (const QChar c : name)
        if (QStringView(u"\\*?\"<>|").contains(c)) return false;
    if (!name.startsWith(u'/')) return false;  // no "drive" part
    const qsizetype slash = name.lastIndexOf(u'/');
    // Because the name starts with "/", the last slash is found at index 0 or later, so folder
    // holds at least "/".
    const QString folder = name.left(slash + 1);  // "/" at least
    const QString file = name.mid(slash + 1);
    const qsizetype dot = file.lastIndexOf(u'.');
    // The extension runs from the last dot and includes it, so "/a." passes while "/a" and "/dir/"
    // fail.
    const QString extension = dot < 0 ? QString() : file.mid(dot);
    return !folder.isEmpty() && !file.isEmpty() && !extension.isEmpty();
}

bool TimeValide(const QString& text) {
    // Only the form is checked, not the ranges: "99:99:99" passes.
    return text.size() == 8 && text[2] == u':' && text[5] == u':' && IsInteger(text.mid(0, 2)) &&
           IsInteger(text.mid(3, 2)) && IsInteger(text.mid(6, 2));
}

bool IsValidPath(const QString& path) {
    if (!path.startsWith(u'/')) return false;  // the root stands for the drive
    for (qsizetype i = 1; i < path.size(); ++i)
        if (QStringView(u"\"*.\\:<?|").contains(path[i])) return false;
    return true;
}

ProcedureRole ProcedureRowRole(const QString& params) {
    // "END" is tested before "CALL ", and both tests are case-sensitive.
    if (params.startsWith(u"END")) return ProcedureRole::End;
    if (params.startsWith(u"CALL ")) return ProcedureRole::Call;
    return ProcedureRole::Declaration;
}

int ProcedureExists(const TMacroDocument& list, const QString& name) {
    // The procedure is looked up by the name's value, so a CALL through a declared variable finds
    // the procedure the variable holds.
    const int row = list.ProcedureRow(GetVarValue(name));
    // Only while the run state is idle does a declared variable with no matching procedure answer
    // 0 instead of -1.
    if (row < 0 && GetVarType(name) != u"No_Type" && Services().Run().State().Idle()) return 0;
    return row;
}

VariableDeclaration DeclarationOf(const QString& params, QChar separator) {
    const TParamFields f = SplitFields(params, separator, SplitRule::Runner);
    // The kind is the last field, with its index clamped to 1..20, so a row with only a name takes
    // the name as its kind.
    const QString& kind = f[qBound(1, f.Count - 1, 20)];
    const qsizetype length = params.size() - f[1].size() - kind.size() - 3;
    // The value starts one character past the name; its length is floored at 0, so a short row
    // yields an empty value rather than a negative length.
    return {f[1], params.mid(f[1].size() + 1, qMax<qsizetype>(0, length)), kind};
}

QString GetVarType(const QString& name) { return Services().Run().Vars().KindOf(name); }

QString GetVarValue(const QString& name) { return Services().Run().Vars().ValueOf(name); }

}  // namespace mdlfnct
