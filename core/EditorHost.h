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
    // The main window as language files name it: the window, whose menus,
    // tabs and buttons are found below it by their names, and the parts
    // whose names other windows use too.
    struct TNamedParts {
        class QWidget* window = nullptr;
        class QLabel* commandTreeTitle = nullptr;  // follows the Tools menu's "Détail des commandes"
        class QTreeWidget* commandTree = nullptr;   // the commands, under their display names
        class QAbstractItemView* macroList = nullptr;  // its columns "Order" and "Parameter"
    };
    virtual TNamedParts NamedParts() = 0;
    // The palette's button of that command number, or null.
    virtual class QAbstractButton* PaletteButton(int number) = 0;
    // Shows the macro's file and state again in the language in use: the
    // status bar and the caption.
    virtual void ShowLanguage() = 0;
    // The entry of the "Macro" menu of that name, added with that text the
    // first time; null while the menu is not made.
    virtual class QAction* MacroMenuItem(const QString& name, const QString& text) = 0;
    // Writes rows to file as the macro is saved (password, watches, ignored
    // messages), the macro keeping its own file.
    virtual void SaveRowsAs(const QList<struct MacroCommand>& rows, const QString& file) = 0;
};

// The editor, or null before it is made.
TEditorHost* EditorHost();

// The macro the editor holds; null before the editor is made.
TMacroDocument* EditedMacro();
// Its file; empty for a new macro or with no editor.
QString EditedMacroPath();
