#include "core/EditorHost.h"

#include "core/MacroDocument.h"
#include "core/Unit1.h"

TMacroDocument* EditedMacro() { return Form1.made() ? Form1->Macro : nullptr; }

QString EditedMacroPath() {
    const TMacroDocument* macro = EditedMacro();
    return macro ? macro->path() : QString();
}
