#pragma once
// The view of a document's undo history (the main window's ListView4), its
// row texts, the scopes that pause or group the recording, and the state of
// the editing of a row that decides what is recorded.
#include "core/MacroDocument.h"
#include "core/RowEditing.h"

#include <QString>
#include <QTreeWidget>

class TForm1;

namespace editing {
// The menu "Edition > Inclusion" (ui/InclusionMenu.cpp).
void buildInclusionsUi(TForm1& form);
}  // namespace editing

// Texts of the history's "Action" column.
namespace HistoryAction {
inline const QString Open = QStringLiteral("Ouvrir");
inline const QString NewMacro = QStringLiteral("Nouvelle macro");
inline const QString Add = QStringLiteral("Ajout");
inline const QString Modify = QStringLiteral("Modification");
inline const QString Initial = QStringLiteral("Valeur Initiale");
inline const QString Delete = QStringLiteral("Suppression");
inline const QString Up = QStringLiteral("Monter d'un niveau");
inline const QString Down = QStringLiteral("Descendre d'un niveau");
inline const QString GroupBegin = QStringLiteral("Début d'actions groupées");
inline const QString GroupEnd = QStringLiteral("Fin d'actions groupées");
}  // namespace HistoryAction

// The text of a step type in the "Action" column.
QString UndoStepText(UndoStep::Type type);
// What the user is told when that many steps left the history (core/UndoRebase.h).
QString UndoDroppedText(int count);

// The undo history of a document on the tab "Modifications": columns "N°",
// "Action", "Commande", "Paramètres", one row per step, the current one marked.
class THistoryList : public QTreeWidget {
    Q_OBJECT
public:
    THistoryList(const TMacroDocument& doc, QWidget* parent = nullptr);

    // The rows as shown.
    int count() const { return topLevelItemCount(); }
    int line(int row) const { return topLevelItem(row)->text(0).toInt(); }
    QString action(int row) const { return topLevelItem(row)->text(1); }
    QString command(int row) const { return topLevelItem(row)->text(2); }
    QString params(int row) const { return topLevelItem(row)->text(3); }

    int selectedRow() const;  // -1 when none
    void selectOnly(int row);

private:
    void showAll();
    void showStep(int row);
    // Makes row the current position: the state image on it alone, selected.
    void setCurrent(int row);

    const TMacroDocument& doc_;
    int current_ = -1;  // the row that bears the state image
};

// Records the edits of a scope as one undo step, between the rows "Début" and
// "Fin d'actions groupées"; inactive, it records nothing of its own.
class UndoGroup {
public:
    explicit UndoGroup(TForm1& form, bool active = true);
    ~UndoGroup();
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    TForm1& form_;
    bool active_;
};

