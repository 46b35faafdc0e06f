#pragma once
// The up-down control: two arrow buttons, one above the other, that step a
// value, repeating while held. They never take the focus, so the caret of
// the field beside them stays where it was. The XP look paints them as the
// two halves of an up-down.
#include <QWidget>

class QToolButton;

class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);
    QToolButton* Up = nullptr;
    QToolButton* Down = nullptr;
signals:
    void Click(bool up);
};
