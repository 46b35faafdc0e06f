#pragma once
// What dialogs and tools ask of the editor, without reaching its window: the
// one way up from editors/ and tools/ to the main window.
#include <QString>
#include <QVector>

class QAbstractButton;
class QAbstractItemView;
class QAction;
class QByteArray;
class QColor;
class QLabel;
class QRect;
class QWidget;
class TCommandTree;
class TDescriptions;
class THotKeyManager;
class TMacroDocument;
class TRunner;
struct MacroCommand;

class TEditorHost {
public:
    virtual ~TEditorHost() = default;

    // Shared
    // The editor's window, to stand beside, to minimise while capturing.
    virtual QWidget* Window() const = 0;
    // The runner the program body gave the editor: its run context (the
    // desktop, the settings, the state, the variables), its system variables
    // and its plug-ins.
    virtual TRunner& Runner() const = 0;
    // The selected row of the edited macro (the lowest), -1 when none.
    virtual int CurrentRow() const = 0;
    // Only that row selected and in sight (clamped into the rows).
    virtual void SelectRow(int row) = 0;
    // Adds a row after the selected one (at the end when none is, or in the
    // "add at the end" mode), selects it and records its addition, unless a
    // row's modification is under way (RowEditing()).
    virtual void AddRow(const MacroCommand& row) = 0;

    // Dialogs
    // Puts a row at that index and records its addition.
    virtual void InsertRow(int index, const MacroCommand& row) = 0;
    // The rows (ascending) take those commands as one undo step: a row given a
    // command is rewritten in place, so that a row of an included macro stays
    // one; rows left over go, commands left over are inserted among them
    // (TForm1::ReplaceRows).
    virtual void ReplaceRows(const QList<int>& rows, const QVector<MacroCommand>& with) = 0;
    // Gives a row the parameters a plug-in made, recorded as the edit mode
    // says (RowEditing()).
    virtual void RewriteRow(int row, const QString& params) = 0;
    // The history rows recorded between are one undo step.
    virtual void BeginGroup() = 0;
    virtual void EndGroup() = 0;
    // The width of the rows' "Paramètres" column.
    virtual int ParamsColumnWidth() const = 0;
    // The rows and the history repaint once, when on again: many rows written at once.
    virtual void SetViewsUpdating(bool on) = 0;
    // Renaming the variable would change some row.
    virtual bool VariableInUse(const QString& oldName, const QString& newName) const = 0;
    // Rewrites every row that uses the variable, each with its history row.
    virtual void RenameVariable(const QString& oldName, const QString& newName) = 0;
    // Every declaration of the variable after the first goes.
    virtual void KeepFirstDeclaration(const QString& name) = 0;
    // The command rows of a macro file, read with that text in the status bar.
    virtual QVector<MacroCommand> ReadMacroFile(const QString& fileName, const QString& statusText) = 0;
    // A balloon by a dialog's field.
    virtual void ShowBalloon(QWidget* control, const QString& text, const QString& title) = 0;
    // The "Enregistrer une séquence" item follows whether events can be watched.
    virtual void EnableRecording(bool on) = 0;
    // The item of that object name in the "Outils" menu, made before "Mes Outils"
    // with that caption when missing.
    virtual QAction* ToolsMenuItem(const QString& name, const QString& caption) = 0;
    // A file chosen in the editor's "open" dialog; false when cancelled.
    virtual bool ChooseFile(QString& fileName) = 0;
    // The plug-ins' palette: the page of a category (made when missing), the
    // place of its n-th button, the page taken away once empty (never
    // "Standard" nor "Supplément").
    virtual QWidget* PalettePage(const QString& category) = 0;
    virtual QRect PaletteButtonShape(int place) const = 0;
    virtual void RemovePalettePage(const QString& category) = 0;
    // A plug-in's description in the description panel: the RTF when there is
    // one, else the text; the panel's tab comes to the front when not empty.
    virtual void ShowDescription(const QString& text, const QByteArray& rtf) = 0;
    // The command descriptions of the language in use, which the description
    // panel shows and edits.
    virtual TDescriptions& Descriptions() = 0;
    // The colour of the description title, the plug-ins' "GetFont".
    virtual QColor TextColour() const = 0;
    // The menu items "Insérer un commentaire" and "Spy", as if chosen.
    virtual void InsertComment() = 0;
    virtual void OpenSpy() = 0;
    // Run control, as the plug-ins ask it.
    virtual void Run() = 0;
    virtual void RunFrom(int row) = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void NewMacro() = 0;

    // Tools
    // The main window as language files name it: the window, whose menus,
    // tabs and buttons are found below it by their names, and the parts
    // whose names other windows use too.
    struct TNamedParts {
        QWidget* window = nullptr;
        QLabel* commandTreeTitle = nullptr;  // follows the Tools menu's "Détail des commandes"
        TCommandTree* commandTree = nullptr;  // the commands, under their display names
        QAbstractItemView* macroList = nullptr;  // its columns "Order" and "Parameter"
    };
    virtual TNamedParts NamedParts() = 0;
    // The palette's button of that command number, or null.
    virtual QAbstractButton* PaletteButton(int number) = 0;
    // Shows the macro's file and state again in the language in use: the
    // status bar and the caption.
    virtual void ShowLanguage() = 0;
    // The entry of the "Macro" menu of that name, added with that text the
    // first time; null while the menu is not made.
    virtual QAction* MacroMenuItem(const QString& name, const QString& text) = 0;
    // Writes rows to file as the macro is saved (password, watches, ignored
    // messages), the macro keeping its own file.
    virtual void SaveRowsAs(const QVector<MacroCommand>& rows, const QString& file) = 0;
};

// The editor, or null before it is made.
TEditorHost* EditorHost();

// The macro the editor holds; null before the editor is made.
TMacroDocument* EditedMacro();
// The program's hotkeys, those of the editor's runner; null before the editor is made.
THotKeyManager* EditorHotKeys();
// Its file; empty for a new macro or with no editor.
QString EditedMacroPath();
