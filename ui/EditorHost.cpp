/*
 * Implements TEditorHost over the main window Form1, so dialogs and tools can reach it. A private
 * class forwards each request to Form1's list, history, menus, palette, description panel and run
 * commands. Row edits go through Form1's own methods (add_insert, ReplaceRows, SaveBeforeChange),
 * so each change gets its history row. The free functions at the end return the single static
 * host, the macro, the hotkeys and the path. Each returns null or empty until Form1 is made.
 */
#include "ui/EditorHost.h"

#include "core/MacroDocument.h"
#include "core/MessageTexts.h"
#include "core/Rtf.h"
#include "ui/CommandTree.h"
#include "engine/Runner.h"
#include "ui/FileDialog.h"
#include "ui/History.h"
#include "ui/MacroList.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace {

// The main window as dialogs and tools see it.
class MainWindowHost final : public TEditorHost {
public:
    // Shared
    QWidget* Window() const override { return Form1; }
    TRunner& Runner() const override { return *Form1->Runner(); }
    int CurrentRow() const override { return Form1->ListView1->selectedIndex(); }
    void SelectRow(int row) override { TForm1::Select_unique(Form1->ListView1, row); }
    void AddRow(const MacroCommand& row) override { Form1->add_insert(row.keyword, row.params, row.icon); }

    // Dialogs
    void InsertRow(int index, const MacroCommand& row) override {
        Form1->ListView1->insert(index, row);
        // The addition is recorded under EditModeAs(false) for the length of this call, as
        // ReplaceRows does for its inserted rows.
        const EditModeAs add(false);
        Form1->SaveBeforeChange(index);
    }
    void ReplaceRows(const QList<int>& rows, const QVector<MacroCommand>& with) override {
        Form1->ReplaceRows(rows, with);
    }
    void RewriteRow(int row, const QString& params) override {
        Form1->ListView1->setParams(row, params);
        Form1->SaveBeforeChange(row);
    }
    // Begin and end markers are history rows with row 0 and empty texts.
    void BeginGroup() override { Form1->AddHistory(0, UndoStep::GroupBegin, QString(), QString()); }
    void EndGroup() override { Form1->AddHistory(0, UndoStep::GroupEnd, QString(), QString()); }
    int ParamsColumnWidth() const override { return Form1->ListView1->columnWidth(1); }
    void SetViewsUpdating(bool on) override {
        if (on) {
            Form1->ListView4->setUpdatesEnabled(true);
            Form1->ListView1->setUpdatesEnabled(true);
        } else {
            Form1->ListView1->setUpdatesEnabled(false);
            Form1->ListView4->setUpdatesEnabled(false);
        }
    }
    // ChangeVarName with false only tests whether some row would change; with true it rewrites the
    // rows.
    bool VariableInUse(const QString& oldName, const QString& newName) const override {
        return Form1->ChangeVarName(oldName, newName, false);
    }
    void RenameVariable(const QString& oldName, const QString& newName) override {
        Form1->ChangeVarName(oldName, newName, true);
    }
    void KeepFirstDeclaration(const QString& name) override { Form1->OneVarOnly(name); }
    QVector<MacroCommand> ReadMacroFile(const QString& fileName, const QString& statusText) override {
        // The file is read into a throwaway list, so the edited macro and its rows stay untouched.
        TListView scratch;
        Form1->OpenFileMacro(fileName, &scratch, statusText, -1);
        return scratch.items().rows();
    }
    void ShowBalloon(QWidget* control, const QString& text, const QString& title) override {
        Form1->ShowBalloonTip(control, 0, text, title);
    }
    void EnableRecording(bool on) override {
        if (Form1->Enregistrerunesequence1) Form1->Enregistrerunesequence1->setEnabled(on);
    }
    QAction* ToolsMenuItem(const QString& name, const QString& caption) override {
        if (!Form1->MenuOutils) return nullptr;
        // An action of that object name anywhere under Form1 is reused, so repeated calls make no
        // duplicates. A new one goes before the "Mes Outils" submenu, or at the end when that
        // submenu is absent.
        if (auto* made = Form1->findChild<QAction*>(name)) return made;
        auto* item = new QAction(caption, Form1);
        item->setObjectName(name);
        Form1->MenuOutils->insertAction(Form1->mesoutils1 ? Form1->mesoutils1->menuAction() : nullptr, item);
        return item;
    }
    bool ChooseFile(QString& fileName) override {
        TFileDialog* d = Form1->OpenDialog2;
        // On cancel, fileName is left as it was.
        if (!d->Execute()) return false;
        fileName = d->FileName;
        return true;
    }
    QWidget* PalettePage(const QString& category) override {
        QTabWidget* tabs = Form1->PageControl2;
        // The first tab whose caption equals the category is used; otherwise a new page is added
        // at the end.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == category) return tabs->widget(i);
        auto* page = new QWidget(tabs);
        tabs->addTab(page, category);
        return page;
    }
    // After the built-in buttons' first, with their size and step.
    QRect PaletteButtonShape(int place) const override {
        const QToolButton* first = Form1->PaletteButton(1);
        const QToolButton* second = Form1->PaletteButton(2);
        const QRect shape = first ? first->geometry() : QRect(4, 4, 30, 30);
        // Example: the first button at x=4 and the second at x=36 give a step of 32, so place 3
        // lands at x=100. Without those buttons, a 30×30 shape at (4,4) with a step of 32 is used.
        const int step = first && second ? second->x() - first->x() : 32;
        return {shape.x() + place * step, shape.y(), shape.width(), shape.height()};
    }
    void RemovePalettePage(const QString& category) override {
        QTabWidget* tabs = Form1->PageControl2;
        // Tabs are walked from the last one, so deleting a page does not shift the tabs still to
        // visit. Only a page with no child widgets is deleted, and its tab goes with it.
        for (int i = tabs ? tabs->count() - 1 : -1; i >= 0; --i) {
            const QString caption = tabs->tabText(i);
            if (caption != category || caption == u"Standard" || caption == u"Supplément") continue;
            if (tabs->widget(i)->findChildren<QWidget*>().isEmpty()) delete tabs->widget(i);
        }
    }
    void ShowDescription(const QString& text, const QByteArray& rtf) override {
        QTextEdit* panel = Form1->RichEdit2;
        if (!rtf.isEmpty()) {
            panel->clear();
            QTextCursor cursor(panel->document());
            rtf::insert(cursor, rtf);
        } else {
            panel->setPlainText(text);
        }
        // The tab switch depends on what the panel holds afterwards, so an RTF that yields no text
        // leaves the current tab in front.
        if (!panel->toPlainText().isEmpty()) Form1->PageControl1->setCurrentWidget(Form1->TabSheet3);
    }
    TDescriptions& Descriptions() override { return Form1->Descriptions; }
    QColor TextColour() const override {
        return Form1->Panel4->palette().color(QPalette::WindowText);
    }
    void InsertComment() override { Form1->Insereruncommentaire1->trigger(); }
    void OpenSpy() override { Form1->Spy1->trigger(); }
    void Run() override { Form1->Execute1Click(); }
    void RunFrom(int row) override { Form1->Execute(Form1, false, row); }
    void Pause() override { Form1->SpeedButton29Click(); }
    void Stop() override { Form1->Stop1Click(); }
    void NewMacro() override { Form1->Nouveau1Click(); }

    // Tools
    TNamedParts NamedParts() override {
        return {Form1.made(), Form1->Panel4, Form1->TreeView1, Form1->ListView1};
    }
    QAbstractButton* PaletteButton(int number) override { return Form1->PaletteButton(number); }
    void ShowLanguage() override {
        Form1->UpdateStatusPanels();
        Form1->UpdateLinePanel();
        Form1->UpdateCheckList();
        // A macro without a file shows the new-macro caption through the application name, which
        // is set before the title is rebuilt.
        if (!Form1->Macro->hasFile()) QApplication::setApplicationName(NewMacroCaption());
        Form1->setWindowTitle(Form1->GetStateCaption());
    }
    QAction* MacroMenuItem(const QString& name, const QString& text) override {
        if (!Form1->MenuFichier) return nullptr;
        if (auto* made = Form1->findChild<QAction*>(name)) return made;
        auto* item = new QAction(text, Form1);
        item->setObjectName(name);
        Form1->MenuFichier->addAction(item);
        return item;
    }
    void SaveRowsAs(const QVector<MacroCommand>& rows, const QString& file) override {
        TListView copy;
        copy.append(rows);
        // SaveMacro writes to SaveDialog1's file name, so it is swapped for file during the save
        // and put back afterwards, and the macro keeps its own file.
        const QString macroFile = Form1->SaveDialog1->FileName;
        Form1->SaveDialog1->FileName = file;
        Form1->SaveMacro(&copy);
        Form1->SaveDialog1->FileName = macroFile;
    }
};

}  // namespace

TEditorHost* EditorHost() {
    // The host is made once, on the first call, but is handed out only while Form1 exists.
    static MainWindowHost host;
    return Form1.made() ? &host : nullptr;
}

TMacroDocument* EditedMacro() { return Form1.made() ? Form1->Macro : nullptr; }

THotKeyManager* EditorHotKeys() {
    // Null when Form1 is not made or has no runner.
    TRunner* runner = Form1.made() ? Form1->Runner() : nullptr;
    return runner ? &runner->HotKeys() : nullptr;
}

QString EditedMacroPath() {
    const TMacroDocument* macro = EditedMacro();
    return macro ? macro->path() : QString();
}
