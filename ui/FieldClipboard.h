#pragma once
// The edit entries of the main window on the field of a dialog: cut, copy,
// paste and clear through the system clipboard.
class QWidget;
class TForm1;

namespace editing {
void buildClipboardUi(TForm1& form);
}

namespace CplBrd {

// The focused single-line edit, combo box or memo of the active program
// window (one named "Form1" to "Form37"); null otherwise.
QWidget* GetActiveDialogEdit();

// What the edit entries do to such a field (through the system clipboard).
enum class FieldAction { Cut, Copy, Paste, Clear };
void EditField(QWidget* field, FieldAction action);

}  // namespace CplBrd
