#pragma once
// Inclusions: an "Inclusion" row names a macro file whose rows take its place
// while the macro runs.
#include "core/MacroDocument.h"

#include <QString>

inline const QString kInclusionKeyword = QStringLiteral("Inclusion");
constexpr int kInclusionIcon = 29;

// Expands the "Inclusion" rows of doc into the rows of their files, nested
// ones too, each noted in doc.Includes. A file that includes itself (ownFile,
// the document's own file, heads the nesting) is a loop: that row stays
// folded, the user is told, and the answer is false. The undo history follows
// (core/UndoRebase.h): the steps about an expanded "Inclusion" row go.
bool LoadInclusions(TMacroDocument& doc, const QString& ownFile);
// Folds back exactly the rows the expansion inserted, wherever edits moved
// them; rows the user added stay, included rows the user deleted are simply
// not there to remove. A row that joined an inclusion (TMacroDocument::include)
// folds with it. The steps about the rows folded go from the undo history.
void UnloadInclusions(TMacroDocument& doc);
// The rows the document's file holds: its inclusions folded, the document untouched.
QVector<MacroCommand> FoldedRows(const TMacroDocument& doc);
// The rows a run of these rows goes through: their inclusions expanded as
// LoadInclusions expands them, ownFile being the file that holds them.
QVector<MacroCommand> ExpandedRows(const QVector<MacroCommand>& rows, const QString& ownFile);

// The inclusions a run expands for its rows (the main macro's, a sub-macro's),
// folded back when the scope ends. The user did not ask for either: when the
// rows come back as they were, so does the undo history, and nothing is said
// of the steps expanding took out (TMacroDocument::holdUndo).
class RunInclusions {
public:
    RunInclusions(TMacroDocument& doc, const QString& ownFile) : doc_(doc) {
        doc.holdUndo();
        LoadInclusions(doc, ownFile);
    }
    ~RunInclusions() {
        UnloadInclusions(doc_);
        doc_.releaseUndo();
    }
    RunInclusions(const RunInclusions&) = delete;
    RunInclusions& operator=(const RunInclusions&) = delete;

private:
    TMacroDocument& doc_;
};
