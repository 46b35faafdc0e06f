#pragma once
// The "Type" dialog ("Frappe de texte").
#include "editors/CommandDialog.h"
#include "ui/Windows.h"

class QLabel;

class TForm2 : public TCommandDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    TComboBox* ComboBox1 = nullptr;  // the text to type; lists the variables

protected:
    void AfterCommit() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};

constexpr WindowRef<TForm2> Form2{2};
