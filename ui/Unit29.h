#pragma once
// The progress window "Chargement": shown and filled through the system
// variable "[PROGRESS]" and by long loads; Esc cancels the progress.
#include "ui/Form.h"
#include "ui/Windows.h"

#include <QElapsedTimer>

class QLabel;
class QProgressBar;

class TForm29 : public TForm {
    Q_OBJECT
public:
    explicit TForm29(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;  // what is in progress
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label2 = nullptr;  // "Appuiez sur la touche Echap pour interrompre la progression."
    // Set by Esc, cleared when the window is shown.
    bool Cancelled = false;
    // Shows the window over the main window, or amid the screen when that is
    // hidden; a run's progress never takes the keyboard focus, so that the
    // keys a macro types go on reaching the window that had it.
    void ShowProgress(bool takeFocus);
    // For work that keeps the event loop waiting: draws what the X server
    // asks to be drawn, the person's input left for later. Just shown, the
    // window is waited for until the server shows it, a second at most.
    void PaintNow();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QElapsedTimer shown_;
};

constexpr WindowRef<TForm29> Form29{29};
