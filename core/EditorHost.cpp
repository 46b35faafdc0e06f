/*
 * Implements TEditorHost over the global main window Form1, each override passing straight to
 * Form1's widgets, menus and saving. EditorHost hands out one function-local host, but only once
 * Form1 has been made, so callers get null before then. EditedMacro and EditedMacroPath make the
 * same check, so none of these three functions reaches Form1 before it exists.
 */
#include "core/EditorHost.h"

#include "core/FileDialog.h"
#include "core/MacroDocument.h"
#include "core/MacroList.h"
#include "core/MessageTexts.h"
#include "core/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The main window as dialogs and tools see it.
class MainWindowHost final : public TEditorHost {
public:
    // Shared

    // Dialogs

    // Tools
    TNamedParts NamedParts() override {
        // Fills the fields in declaration order: window, commandTreeTitle (Panel4), commandTree
        // (TreeView1), macroList (ListView1).
        return {Form1.made(), Form1->Panel4, Form1->TreeView1, Form1->ListView1};
    }
    QAbstractButton* PaletteButton(int number) override { return Form1->PaletteButton(number); }
    void ShowLanguage() override {
        Form1->UpdateStatusPanels();
        Form1->UpdateLinePanel();
        // Only a macro with no file has the application name reset to the new-macro caption in the
        // language in use; a macro with a file leaves it as it is.
        if (!Form1->Macro->hasFile()) QApplication::setApplicationName(NewMacroCaption());
        Form1->setWindowTitle(Form1->GetStateCaption());
    }
    QAction* MacroMenuItem(const QString& name, const QString& text) override {
        if (!Form1->MenuFichier) return nullptr;
        // An action already made under that object name is returned as it is, so repeated calls
        // add no duplicate and the text is used only the first time.
        if (auto* made = Form1->findChild<QAction*>(name)) return made;
        auto* item = new QAction(text, Form1);
        item->setObjectName(name);
        Form1->MenuFichier->addAction(item);
        return item;
    }
    void SaveRowsAs(const QList<MacroCommand>& rows, const QString& file) override {
        // The rows go into a separate list, so SaveMacro writes them and not the edited macro's
        // own rows.
        TListView copy;
        copy.append(rows);
        // SaveMacro writes to the save dialog's FileName, so the target file is swapped in and the
        // macro's own name put back afterwards, leaving the edited macro bound to its file.
        const QString macroFile = Form1->SaveDialog1->FileName;
        Form1->SaveDialog1->FileName = file;
        Form1->SaveMacro(&copy);
        Form1->SaveDialog1->FileName = macroFile;
    }
};

}  // namespace

TEditorHost* EditorHost() {
    // Constructed on the first call and kept for the program's life; before Form1 exists, callers
    // get null, not this object.
    static MainWindowHost host;
    return Form1.made() ? &host : nullptr;
}

TMacroDocument* EditedMacro() { return Form1.made() ? Form1->Macro : nullptr; }

QString EditedMacroPath() {
    const TMacroDocument* macro = EditedMacro();
    return macro ? macro->path() : QString();
}
