#include "look/UpDown.h"

#include <QToolButton>
#include <QVBoxLayout>

TUpDown::TUpDown(QWidget* parent) : QWidget(parent) {
    setFixedSize(17, 22);  // the halves touch, however tall the row
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (bool up : {true, false}) {
        auto* b = new QToolButton(this);
        b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(17, 11);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAttribute(Qt::WA_Hover);  // the half under the mouse is lit
        connect(b, &QToolButton::clicked, this, [this, up] { emit Click(up); });
        layout->addWidget(b);
        (up ? Up : Down) = b;
    }
}
