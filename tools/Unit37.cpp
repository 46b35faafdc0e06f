/*
 * Lets the user pick one of the program folder's ".OtherLangEditor" files and hands back its full
 * path through the file-scope chosenPath. ListOtherLangEditors fills ListBox1 with those paths,
 * clears chosenPath and shows Form37 modally. While the picker is open, Button1Click (also reached
 * by a double-click) stores the current item's text and closes, and Button2Click clears the path
 * and closes. chosenPath is read only after ShowModal returns, so clearing it before the picker is
 * shown is what makes a close by the title bar answer empty.
 */
#include "tools/Unit37.h"

#include "core/Dialogs.h"
#include "core/Services.h"
#include "platform/ProgramFolder.h"
#include "ui/HelpContext.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString chosenPath;  // what the picker answers
}

TForm37::TForm37(QWidget* parent) : TForm(37, QStringLiteral("OtherLanguageEditor"), parent) {
    SetHelpContext(this, 1172);
    InstallFormHelp(this);
    Label1 = new QLabel(QStringLiteral("Sélectionnez le langage souhaité parmis la liste ci-dessous."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Button1 = new QPushButton(QStringLiteral("Valider"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ListBox1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TForm37::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm37::Button2Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TForm37::Button1Click);
}

void TForm37::Button1Click() {
    QListWidgetItem* item = ListBox1->currentItem();
    // The current item may be unselected, so both are checked. On failure the picker stays open
    // and chosenPath keeps the value it had.
    if (!item || !item->isSelected()) {
        MessageDlg(QStringLiteral("Veuillez sélectionner un langage."), MsgType::Warning, mbOK);
        return;
    }
    chosenPath = item->text();
    close();
}

void TForm37::Button2Click() {
    chosenPath.clear();
    close();
}

QString ListOtherLangEditors() {
    Form37->ListBox1->clear();
    const QDir folder(platform::programFolder());
    // QDir::Hidden lists hidden files too. filePath turns each name into a full path, which is the
    // text Button1Click hands back.
    for (const QString& name : folder.entryList({QStringLiteral("*.OtherLangEditor")}, QDir::Files | QDir::Hidden))
        Form37->ListBox1->addItem(folder.filePath(name));
    chosenPath.clear();  // closed by its title bar, the picker chose nothing
    Services().ShowModal(*Form37);
    return chosenPath;
}
