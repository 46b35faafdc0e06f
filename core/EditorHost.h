#pragma once
// What dialogs and tools ask of the editor, without reaching its window.
#include <QString>

class TMacroDocument;

// The macro the editor holds; null before the editor is made.
TMacroDocument* EditedMacro();
// Its file; empty for a new macro or with no editor.
QString EditedMacroPath();
