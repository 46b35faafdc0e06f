#include "core/EditorHost.h"

#include "core/MacroDocument.h"
#include "core/Unit1.h"

namespace {

// The main window as dialogs and tools see it.
class MainWindowHost final : public TEditorHost {
public:
    // Shared

    // Dialogs

    // Tools
};

}  // namespace

TEditorHost* EditorHost() {
    static MainWindowHost host;
    return Form1.made() ? &host : nullptr;
}

TMacroDocument* EditedMacro() { return Form1.made() ? Form1->Macro : nullptr; }

QString EditedMacroPath() {
    const TMacroDocument* macro = EditedMacro();
    return macro ? macro->path() : QString();
}
