#pragma once
// The background every numbered window but "Form1", "Form34" and "Form36"
// paints: the background picture (a new random-Bézier pattern each time
// another window paints) at the top-left of a screen-sized area; radio
// buttons placed on the window take the colour behind them.
#include <QObject>
#include <QString>

class QWidget;

class TDialogBackground : public QObject {
    Q_OBJECT
public:
    // Paints the windows of the program from now on, until destroyed with owner.
    explicit TDialogBackground(QObject* owner);

    void Paint(QWidget* window);
    // The name of the window that last painted a random-Bézier pattern.
    const QString& LastPainter() const { return lastPainter_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString lastPainter_;
};
