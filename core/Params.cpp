/*
 * Splits separator-terminated parameter strings into numbered fields and picks a value out of them
 * at a ParamPlace. SplitFields fills the fields, and its rule adjusts the count. ValueAt then
 * returns one split field, or a raw slice of the original text through FieldsAfter or middleText,
 * or the last field.
 */
#include "core/Params.h"

#include "core/Settings.h"

// Only the first character of the setting counts; an empty setting gives ';'.
QChar SeparatorOf(const TSettings& settings) {
    const QString& s = settings.Separator;
    return s.isEmpty() ? u';' : s.front();
}

QChar ParamSeparator() { return SeparatorOf(settings()); }

// "500;MilliSec;" fills field 1 with "500" and field 2 with "MilliSec", and stops at the final
// ';', so n is 2 and Count is 3. "500;MilliSec" gives the same result. "a;;b" leaves field 2 empty
// and field 3 holding "b". Characters past 255 in a field are dropped.
TParamFields SplitFields(QStringView text, QChar separator, SplitRule rule) {
    TParamFields f;
    int n = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != separator) {
            if (f[n].size() < kMaxFieldLength) f[n] += text[i];
        } else if (i == text.size() - 1 || ++n > kMaxParamFields) {
            break;
        }
    }
    f.Count = text.isEmpty() ? 1 : n + 1;
    if (rule == SplitRule::Runner) f.Count = qMax(f.Count, 2);
    if (rule == SplitRule::Editor) {
        f[kMaxParamFields].clear();
        if (f.Count > kMaxParamFields) f.Count = text.endsWith(separator) ? kMaxParamFields : kMaxParamFields + 1;
    }
    return f;
}

// "500;MilliSec;" with 1 gives "MilliSec;", with 0 the whole text, and with 2 or more an empty
// string.
QString FieldsAfter(QStringView text, int fieldsBefore, QChar separator) {
    qsizetype from = 0;
    for (int i = 0; i < fieldsBefore; ++i) {
        const qsizetype at = text.indexOf(separator, from);
        if (at < 0) return QString();
        from = at + 1;
    }
    return text.mid(from).toString();
}

namespace {
// What stands after that many fields, up to the separator before the last field.
QString middleText(QStringView text, int fieldsBefore, QChar separator) {
    // "a;b c;d;last;" after 1 field gives the tail "b c;d;last;". After the final ';' is chopped,
    // the text up to the last ';' is "b c;d". A tail without a separator gives an empty string.
    QString tail = FieldsAfter(text, fieldsBefore, separator);
    if (tail.endsWith(separator)) tail.chop(1);
    const qsizetype cut = tail.lastIndexOf(separator);
    return cut < 0 ? QString() : tail.left(cut);
}
}  // namespace

QString ValueAt(const QString& text, const TParamFields& fields, ParamPlace place, QChar separator) {
    switch (place.kind) {
        case ParamPlace::Field: return place.n >= 1 && place.n <= kMaxParamFields ? fields[place.n] : QString();
        case ParamPlace::Rest: return FieldsAfter(text, place.n, separator);
        case ParamPlace::Whole: return text;
        case ParamPlace::Middle: return middleText(text, place.n, separator);
        case ParamPlace::Last:
            // "x;y;" has Count 3 and so gives field 2, "y". A Count of 22 is capped to field 20.
            return fields.Count > 1 ? fields[qMin(fields.Count - 1, kMaxParamFields)] : QString();
        case ParamPlace::None: break;
    }
    return QString();
}
