#pragma once
// The options dialog as the main window asks it; the dialog itself
// (tools/Unit19.h) is made above the main window's layer.
#include "ui/WindowId.h"

// The pages the main window opens the dialog on.
enum class OptionsPage { Miscellaneous, Launches };

class TOptionsWindow {
public:
    virtual ~TOptionsWindow() = default;
    // That page comes to the front; its handler runs even when it already was.
    virtual void ShowPage(OptionsPage page) = 0;
    // "Enregistrer" (a settings file of the macro's own) is offered only to a macro with a file.
    virtual void OfferMacroSettings(bool offered) = 0;
    // The language list, its page brought to the front.
    virtual QWidget* ShowLanguageList() = 0;
};

// The options dialog, made when it was not; null when nothing makes it.
inline TOptionsWindow* OptionsWindow() { return dynamic_cast<TOptionsWindow*>(Window(WindowId::Options)); }
