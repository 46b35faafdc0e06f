/*
 * Keeps a check pass's findings in order and emits a signal for each change. Clear empties the
 * list and resets the pass counters, Add appends, and RemoveValidRow drops a leading "Valide" row.
 * ErrorLines formats only the "Erreur" rows. IgnoredMessages reaches the ignoring macro through a
 * QPointer, so it yields null once that macro is deleted.
 */
#include "core/CheckReport.h"

#include "core/MacroDocument.h"

QString TCheckReport::ErrorLines() const {
    QString lines;
    for (const TCheckFinding& f : findings_)
        if (f.kind == QLatin1String("Erreur")) lines += QStringLiteral("\n  ligne %1 : %2").arg(f.caption, f.message);
    return lines;
}

void TCheckReport::Clear() {
    findings_.clear();
    ErrorCount = 0;
    StructureBroken = false;
    emit Cleared();
}

void TCheckReport::Add(const TCheckFinding& finding) {
    findings_.append(finding);
    emit Added(finding);
}

void TCheckReport::RemoveValidRow() {
    if (findings_.isEmpty() || findings_.first().kind != QLatin1String("Valide")) return;
    findings_.removeFirst();
    emit FirstRemoved();
}

void TCheckReport::SetIgnoring(TMacroDocument* macro) { ignoring_ = macro; }

QVector<TIgnoreMsg>* TCheckReport::IgnoredMessages() const {
    return ignoring_ ? &ignoring_->IgnoredMessages : nullptr;
}
