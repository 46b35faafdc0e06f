#pragma once
// Export of the open macro to a stand-alone program: the stub "DivOV.exe"
// followed by a container that holds this program, the macro with the paths
// of its files bound below the folder it runs from, those files, the
// language file, a trimmed "config.ini" and the plug-ins the macro uses.
#include "core/MacroDocument.h"

#include <QString>

// The canonical folder of a file without its leading "/" ("" for "/"): where
// the export packs it, below the folder the exported macro runs from.
QString ExportPathHelper(const QString& path);
// Writes the rows with the 21 declarations and the rows that bind each
// confirmed file (replaced by its virtual name) before the row that names it,
// or before the condition that chooses that row; a "Variable" row whose value
// is such a file is followed by the binding of the variable it declares
// instead. Each file's place is declared once as the value of a variable of
// its own, which its bindings join to the macro's folder. Jumps to a row
// number are renumbered to land where that row (its bindings first) now
// stands. False, after a message, when a row would pass 255 characters, the
// rows of a condition name more than 20 files, or the file cannot be written.
bool RewriteExportPaths(const QVector<MacroCommand>& rows, const QString& preparedMacro);
// The whole export, from the wizard to "<macro>.exe" beside the macro: the
// rows of the macros it includes are packed in place of their "Inclusion"
// rows, as a run expands them. Any failure is a message naming its file;
// what the export wrote is removed, and the answer is false (true: exported,
// or cancelled in the wizard).
bool Exporterversexecutable1Click();
