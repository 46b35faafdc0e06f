// The descriptor of expected parameters and the row under check.
#include "core/CheckRules.h"
#include "core/MacroDocument.h"
#include "core/CommandParams.h"
#include "core/Helpers.h"
#include "core/KeyBoard.h"

#include <QFileInfo>

#include <algorithm>

// Leaves the kinds untouched; only integer values are tested against the range, which is inclusive
// at both ends.
TstructParam& TstructParam::SetRange(qint64 min, qint64 max) {
    HasRange = true;
    RangeMin = min;
    RangeMax = max;
    return *this;
}

TstructParam& TstructParam::SetAllowedValues(const QStringList& words) {
    AllowedValues = words;
    // An empty list leaves HasAllowedValues false, so it never makes a parameter checked on its
    // own.
    HasAllowedValues = !words.isEmpty();
    return *this;
}

TstructParam& TstructParam::SetKinds(unsigned kinds) {
    // Overwrites all six kind flags, so a second call clears the kinds the first one set; the
    // range and allowed values stay.
    AlphaValue = kinds & kAlphaValue;
    NumericValue = kinds & kNumericValue;
    AlphaVariable = kinds & kAlphaVariable;
    NumericVariable = kinds & kNumericVariable;
    IsObject = kinds & kObject;
    EmptyAllowed = kinds & kEmptyAllowed;
    return *this;
}

TstructParam& TstructOrdre::AddParam(const QString& value, unsigned kinds) {
    // The reference points into Params and may be invalidated by the next AddParam, so finish
    // setting it up first.
    TstructParam& p = Params.emplace_back();
    p.Value = value;
    return p.SetKinds(kinds);
}

void TstructOrdre::SetAllowedValues(const QStringList& words, int index) {
    // An index outside Params is ignored silently.
    if (index >= 0 && index < Params.size()) Params[index].SetAllowedValues(words);
}

namespace {

// A value passes as soon as any accepted kind matches, tested in this order. With NumericValue and
// AlphaVariable, "12" passes as an integer literal. With only a range of 1..10, "5" passes while
// "15" and "abc" fail.
bool accepts(const TstructParam& p, const TMacroDocument* list) {
    if (p.EmptyAllowed && p.Value.isEmpty()) return true;
    const bool integer = Debug::isInt(p.Value);
    if (p.AlphaValue && !integer) return true;
    if (p.NumericValue && integer) return true;
    if (p.NumericVariable || p.AlphaVariable) {
        const QString kind = Debug::kindOf(p.Value);
        if (p.NumericVariable && kind == QLatin1String("Numerique")) return true;
        if (p.AlphaVariable && kind == QLatin1String("Alpha")) return true;
    }
    if (p.HasAllowedValues && p.AllowedValues.contains(p.Value)) return true;
    // list is dereferenced only here, so it may be null only for parameters without IsObject.
    if (p.IsObject && list->HasRowWithField(QStringLiteral("Objet"), 1, p.Value)) return true;
    if (p.HasRange && integer) {
        const qint64 v = mdlfnct::StrToIntOrZero(p.Value);
        if (p.RangeMin <= v && v <= p.RangeMax) return true;
    }
    return false;
}

// The kinds named in the error text: AlphaVariable with a range of 0..255 gives "variable
// alphanumérique, valeur comprise entre 0 et 255".
QString acceptedKinds(const TstructParam& p) {
    QStringList kinds;
    if (p.AlphaValue) kinds << QStringLiteral("valeur alphanumérique");
    if (p.NumericValue) kinds << QStringLiteral("valeur numérique");
    if (p.AlphaVariable) kinds << QStringLiteral("variable alphanumérique");
    if (p.NumericVariable) kinds << QStringLiteral("variable numérique");
    if (p.IsObject) kinds << QStringLiteral("object");
    if (p.HasAllowedValues) kinds << p.AllowedValues;
    if (p.HasRange)
        kinds << QStringLiteral("valeur comprise entre %1 et %2").arg(p.RangeMin).arg(p.RangeMax);
    return kinds.join(QStringLiteral(", "));
}

}  // namespace

bool TstructOrdre::Validate(const TMacroDocument* list, int sourceNumber, TCheckReport& report) const {
    bool ok = true;
    for (int i = 0; i < Params.size(); ++i) {
        const TstructParam& p = Params[i];
        // EmptyAllowed alone does not count, so such a parameter, like one with no kind, is never
        // checked.
        const bool checked = p.AlphaValue || p.NumericValue || p.AlphaVariable || p.NumericVariable || p.IsObject ||
                             p.HasAllowedValues || p.HasRange;
        if (!checked || accepts(p, list)) continue;
        const QString message = QStringLiteral("Le paramètre %1 de la commande \"%2\" doit être de type suivant [%3].")
                                    .arg(i + 1)
                                    .arg(Name, acceptedKinds(p));
        // An ignored message is not listed and so does not fail the row; the parameter number and
        // Row + 1 are both 1-based.
        if (Debug::AddCheckError(report, Row + 1, Debug::kErreur, message, sourceNumber)) ok = false;
    }
    return ok;
}

namespace Debug {

RowCheck::RowCheck(const TMacroDocument* l, const QString& p, int r, int s, TCheckReport& into)
    : list(l), params(p), row(r), source(s), report(into), f(SplitFields(p, ParamSeparator(), SplitRule::Runner)) {}

void RowCheck::errorAt(int line, const QString& message) {
    // ok falls only when the error was actually listed; warnings never change it.
    if (AddCheckError(report, line, kErreur, message, source)) ok = false;
}

void RowCheck::warningAt(int line, const QString& message) {
    AddCheckError(report, line, kAvertissement, message, source);
}

void RowCheck::validate(const TstructOrdre& d) {
    if (!d.Validate(list, source, report)) ok = false;
}

bool RowCheck::needDeclaredFields(Command command) {
    // Fails the row with one error when the field count does not fit the command's layout.
    if (CountsOf(LayoutOf(command)).fits(fieldCount())) return true;
    error(QStringLiteral("Nombre de paramètre invalide."));
    return false;
}

void RowCheck::notReadOnly(const QString& name) {
    if (IsReadOnlySysVar(name)) error(QStringLiteral("La variable ") + name + QStringLiteral(" est en lecture seule."));
}

namespace {
// What a declared field accepts, in the descriptor's kinds. A text, a file,
// a folder or a time is any text here (the rules test them by hand).
void declare(TstructParam& p, const FieldDecl& f) {
    // Only Name, Number and Variable fields may take variables; other kinds get at most
    // kEmptyAllowed, which leaves them unchecked.
    const bool named = f.kind == FieldKind::Name || f.kind == FieldKind::Number || f.kind == FieldKind::Variable;
    unsigned kinds = f.presence != Presence::Required ? unsigned(kEmptyAllowed) : 0u;
    if (f.kind == FieldKind::Name) kinds |= kAlphaValue;
    // A ranged Number gets no plain numeric kind, so an integer outside the range fails instead of
    // passing as a literal.
    if (f.kind == FieldKind::Number && !f.hasRange()) kinds |= kNumericValue;
    if (named && Allows(f.vars, Vars::Alpha)) kinds |= kAlphaVariable;
    if (named && Allows(f.vars, Vars::Numeric)) kinds |= kNumericVariable;
    p.SetKinds(kinds);
    if (f.kind == FieldKind::Number && f.hasRange()) p.SetRange(f.min, RangeTop(f));
    if (f.kind == FieldKind::Word) p.SetAllowedValues(WordsOf(f));
    // A Key field accepts the key names as well as its own words.
    if (f.kind == FieldKind::Key) p.SetAllowedValues(KeyNames() + WordsOf(f));
}
}  // namespace

TstructOrdre RowCheck::declared(Command command, const QString& name, const QList<int>& checked) const {
    const ParamView view(command, params, ParamSeparator());
    const auto decls = LayoutOf(command).fields;
    // With a repeating field, there is one parameter per field actually written (at most
    // kMaxParamFields), read from the split fields. Otherwise there is one per declared field,
    // read through the view.
    const bool repeats = std::ranges::any_of(decls, &FieldDecl::repeats);
    const int count = repeats ? qMin(fieldCount(), kMaxParamFields) : int(decls.size());
    TstructOrdre d(name, row);
    for (int i = 1; i <= count; ++i) {
        TstructParam& p = d.AddParam(repeats ? f[i] : view.text(i));
        // checked lists the 1-based field numbers to declare. The others are still added, with no
        // kind, so the numbering stays aligned. An empty list declares them all.
        if (checked.isEmpty() || checked.contains(i))
            declare(p, repeats ? view.fieldAt(i) : view.field(i));
    }
    return d;
}

bool CheckDeclaredFields(Command command, const QString& name, const TMacroDocument* list, const QString& params,
                         int row, int source, TCheckReport& report) {
    RowCheck c(list, params, row, source, report);
    // The descriptor is built only when the field count fits, so a bad count yields one error
    // rather than one per parameter.
    if (c.needDeclaredFields(command)) c.validate(c.declared(command, name));
    return c.ok;
}

QString kindOf(const QString& name) { return mdlfnct::GetVarType(name); }

bool isInt(const QString& text) { return mdlfnct::IsInteger(text); }

// False for an empty name and for a folder, since only regular files pass.
bool fileExists(const QString& name) { return !name.isEmpty() && QFileInfo(name).isFile(); }

}  // namespace Debug
