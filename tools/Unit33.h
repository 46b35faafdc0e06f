#pragma once
// The export wizard page "Ajout de fichiers supplèmentaires": the files a
// macro names, checked to be packed, and files added by hand.
#include "core/MacroDocument.h"
#include "ui/Form.h"
#include "ui/Windows.h"

class QAction;
class QLabel;
class QPushButton;
class QTreeWidget;
class TFileDialog;

class TForm33 : public TForm {
    Q_OBJECT
public:
    explicit TForm33(QWidget* parent = nullptr);

    // Fills the list from the rows the export packs, shows the wizard and
    // returns false when it ended with "Annuler". Programs are not listed;
    // files a row writes, creates, moves or deletes, named there or as the
    // value of the variable named there, are listed unchecked: left where
    // they are.
    bool CollectExportFiles(const QVector<MacroCommand>& rows);
    // An item has exactly path as caption and is checked; one of that
    // indent unless indent is -1.
    bool IsExportFileSelected(const QString& path, int indent = -1) const;
    // Indent 0: found in the macro; 1: added by hand.
    void AddExportFile(const QString& path, int indent, bool checked = true);

    void Button1Click();  // "Tout séléctionner"
    void Button2Click();  // "Ajouter"
    void Button3Click();  // "Valider"
    void Button4Click();  // "Annuler"

    // The wizard's outcome: 2 after "Valider", 3 after "Annuler"; kept otherwise.
    unsigned char Result = 0;

    QLabel* Image1 = nullptr;
    QTreeWidget* ListView1 = nullptr;  // column "Fichier", check boxes; indent in Qt::UserRole
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;
    TFileDialog* OpenDialog1 = nullptr;

protected:
    // Return validates, Esc cancels.
    void keyPressEvent(QKeyEvent* event) override;
};

constexpr WindowRef<TForm33> Form33{33};

// The main window's item "Exporter vers exécutable", which starts the export (at start-up).
void InstallExportMenu();
// That item of the "Macro" menu, made once; null without the editor.
QAction* ExportMenuItem();
