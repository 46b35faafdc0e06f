#pragma once
// Base of the program's windows. Each window is named "Form" + its number,
// which is how settings (positions) and language files find it; the window
// registry (ui/Windows.h) holds it from its construction on.
#include <QWidget>

#include <optional>

class TForm : public QWidget {
    Q_OBJECT
public:
    TForm(int number, const QString& caption, QWidget* parent = nullptr);
    int number() const { return number_; }

protected:
    bool event(QEvent* e) override;  // where a window was shown is its place

private:
    int number_;
};

// A window has a place of its own once it is shown, or was shown, placed near
// another or given a position a settings file kept (the origin is one like
// any other). Only a window with a place has a position to keep, beside its size.
bool HasPlace(const QWidget& window);
// Places a window about to be shown, at least as big as its contents need.
// One without a place yet is centred on anchor (on the screen when anchor is
// null or hidden). Whatever its place, it is kept inside the free area of
// the screen. Positions are those of the window's inside (its frame drawn
// around it), so that one read back is exactly the one written.
void PlaceNear(QWidget& window, const QWidget* anchor);
// Gives a window the inside size a settings file kept and, when it kept one,
// that position, moved where needed so that its title bar is on a screen.
void PlaceAt(QWidget& window, const QSize& size, std::optional<QPoint> topLeft);
