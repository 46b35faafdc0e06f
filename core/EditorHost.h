#pragma once
// What dialogs and tools ask of the editor, without reaching its window: the
// one way up from editors/ and tools/ to the main window.
#include <QString>

class TMacroDocument;

class TEditorHost {
public:
    virtual ~TEditorHost() = default;

    // Shared

    // Dialogs

    // Tools
};

// The editor, or null before it is made.
TEditorHost* EditorHost();

// The macro the editor holds; null before the editor is made.
TMacroDocument* EditedMacro();
// Its file; empty for a new macro or with no editor.
QString EditedMacroPath();
