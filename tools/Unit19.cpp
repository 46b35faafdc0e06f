/*
 * Builds every control of the options dialog in its constructor and lays them out on nine tabs,
 * with the "Valider" and "Annuler" row beneath. Each tab is a QFormLayout made by one local
 * lambda, which also stores the page in its TabSheet member. The helpers in the anonymous
 * namespace create each widget, give it an object name equal to its member name and return the
 * same pointer, so creating, naming and assigning a control is one expression. Widgets are created
 * without a parent and get one when their layout is installed on a page. Only the bottom buttons
 * and "Enregistrer" are connected here; FormCreate runs last, after every member exists.
 */
#include "tools/Unit19.h"

#include "look/UpDown.h"
#include "ui/HelpContext.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Works for any QObject subclass and keeps the exact pointer type, so the result can be assigned
// straight to a typed member.
template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Neither helper sets a parent: the widget is owned once a layout placing it is installed on a
// widget.
QCheckBox* check(const char* name, const QString& text) { return named(new QCheckBox(text), name); }
QLabel* caption(const char* name, const QString& text) { return named(new QLabel(text), name); }

// A list whose items stand for the values the settings hold: the language
// files may show them in other words (ComboValue gives the value back).
QComboBox* values(QComboBox* combo, const QStringList& items) {
    // Each item's data is a copy of its own text, so ComboValue can still return the value after a
    // language file changes what the item shows.
    for (const QString& item : items) combo->addItem(item, item);
    return combo;
}

// An up-down beside a field.
QWidget* arrows(const char* name, const std::function<void(bool up)>& click) {
    // The up-down is the connection's context object, so the callback is dropped when the up-down
    // is destroyed, even though the lambda captures the form.
    auto* upDown = named(new TUpDown, name);
    QObject::connect(upDown, &TUpDown::Click, upDown, click);
    return upDown;
}

// The row has no parent; the form layout that receives it through addRow takes ownership.
QLayout* beside(QWidget* field, QWidget* arrows) {
    auto* row = new QHBoxLayout;
    row->addWidget(field);
    row->addWidget(arrows);
    return row;
}
}  // namespace

// Tabs are added in call order, so their indexes run Générale 0, Délais 1, Outils 2, Contrôle 3,
// Divers 4, Mise à jour 5, Couleurs 6, Plug-ins 7, Lancements 8, whatever the TabSheet numbers
// say.
TForm19::TForm19(QWidget* parent) : TForm(19, QStringLiteral("Options de Orvanel"), parent) {
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    PageControl1->setUsesScrollButtons(false);  // the dialog is as wide as its tabs
    // The sheet is a reference to the member pointer, so each TabSheet member is set before its
    // controls are added. The returned QFormLayout is installed on the sheet, so widgets added to
    // it become the sheet's children.
    auto page = [this](QWidget*& sheet, const char* name, const QString& caption) {
        sheet = named(new QWidget, name);
        PageControl1->addTab(sheet, caption);
        return new QFormLayout(sheet);
    };

    auto* gl = page(TabSheet1, "TabSheet1", QStringLiteral("Générale"));
    RadioButton1 = named(new QRadioButton(QStringLiteral("Edition")), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("Insertion")), "RadioButton2");
    // Both radio buttons end up children of TabSheet1, so they exclude each other; Insertion is
    // the one checked until settings are shown.
    RadioButton2->setChecked(true);
    CheckBox3 = check("CheckBox3", QStringLiteral("Grille"));
    CheckBox12 = check("CheckBox12", QStringLiteral("Placer les variables en tête de macro"));
    // These four labels start empty: Label22 names the settings file in use, the others show
    // statistics.
    Label22 = named(new QLabel, "Label22");
    Label5 = named(new QLabel, "Label5");
    Label48 = named(new QLabel, "Label48");
    Label37 = named(new QLabel, "Label37");
    // The list's type is spelled out because a braced list of different pointer types cannot be
    // deduced; the loop at the next group of labels needs no such help, since all are QLabel*.
    for (QWidget* w : std::initializer_list<QWidget*>{RadioButton1, RadioButton2, CheckBox3, CheckBox12})
        gl->addRow(w);
    gl->addRow(caption("Label6", QStringLiteral("Fichier de configuration")), Label22);
    for (QLabel* l : {Label5, Label48, Label37}) gl->addRow(l);
    // A settings file of the open macro's own.
    Button6 = named(new QPushButton(QStringLiteral("Enregistrer")), "Button6");
    gl->addRow(caption("Label27", QStringLiteral("Tous les paramètres réservés uniquement à cette macro.")));
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(Button6);
    saveRow->addStretch(1);
    gl->addRow(saveRow);

    auto* dl = page(TabSheet2, "TabSheet2", QStringLiteral("Délais"));
    CheckBox1 = check("CheckBox1", QStringLiteral("Activer"));
    TPGEdit = named(new QLineEdit(QStringLiteral("10")), "TPGEdit");
    // Each arrow click adds or removes one, bounded by 0 and the given top: 2000 for the delay
    // between commands, 1000 below for the typing delay.
    UpDown1 = arrows("UpDown1", [this](bool up) { StepDelay(TPGEdit, up ? 1 : -1, 2000); });
    CheckBox2 = check("CheckBox2", QStringLiteral("Activer"));
    TPFEdit = named(new QLineEdit(QStringLiteral("30")), "TPFEdit");
    UpDown2 = arrows("UpDown2", [this](bool up) { StepDelay(TPFEdit, up ? 1 : -1, 1000); });
    TrackBar1 = named(new QSlider(Qt::Horizontal), "TrackBar1");
    // The mouse speed slider covers 0 to 30 and starts at 10.
    TrackBar1->setRange(0, 30);
    TrackBar1->setValue(10);
    Edit4 = named(new QLineEdit(QStringLiteral("3000")), "Edit4");
    Button8 = named(new QPushButton(QStringLiteral("Tester la souris")), "Button8");
    Button9 = named(new QPushButton(QStringLiteral("Tester le clavier")), "Button9");
    Label7 = named(new QLabel(QStringLiteral("Il est parfois nécessaire de mettre un temps de pause afin que les "
                                             "commandes de frappe de caractère se déroulent correctements.")),
                   "Label7");
    Label7->setWordWrap(true);
    Edit2 = named(new QLineEdit, "Edit2");
    // Edit2 is hidden; it only receives the keys sent by the typing test.
    Edit2->hide();
    dl->addRow(CheckBox1);
    dl->addRow(caption("Label1", QStringLiteral("Délai entre commandes (ms)")), beside(TPGEdit, UpDown1));
    dl->addRow(CheckBox2);
    dl->addRow(caption("Label2", QStringLiteral("Délai de frappe (ms)")), beside(TPFEdit, UpDown2));
    dl->addRow(caption("Label3", QStringLiteral("Vitesse de la souris")), TrackBar1);
    dl->addRow(caption("Label4", QStringLiteral("Pause souris (ms)")), Edit4);
    dl->addRow(Button8, Button9);
    dl->addRow(Label7);
    dl->addRow(Edit2);

    auto* tl = page(TabSheet3, "TabSheet3", QStringLiteral("Outils"));
    ListBox1 = named(new QListWidget, "ListBox1");
    // Extended selection lets Button4 remove several tools at once.
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Button3 = named(new QPushButton(QStringLiteral("Ajouter")), "Button3");
    Button4 = named(new QPushButton(QStringLiteral("Supprimer")), "Button4");
    SpeedButton1 = named(new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("Monter")),
                         "SpeedButton1");
    SpeedButton2 = named(new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("Descendre")),
                         "SpeedButton2");
    auto* toolButtons = new QVBoxLayout;
    for (QPushButton* b : {Button3, Button4, SpeedButton1, SpeedButton2}) toolButtons->addWidget(b);
    toolButtons->addStretch(1);
    auto* toolsRow = new QHBoxLayout;
    // The stretch factor gives the list all the width the button column does not take.
    toolsRow->addWidget(ListBox1, 1);
    toolsRow->addLayout(toolButtons);
    tl->addRow(toolsRow);

    auto* cl = page(TabSheet4, "TabSheet4", QStringLiteral("Contrôle"));
    CheckBox4 = check("CheckBox4", QStringLiteral("Ne pas executer si erreur avant exécution"));
    CheckBox10 = check("CheckBox10", QStringLiteral("Contrôle des commandes avant chaque exécution"));
    CheckBox5 = check("CheckBox5", QStringLiteral("Créer un rapport"));
    Edit1 = named(new QLineEdit(QStringLiteral(";")), "Edit1");
    // The parameter separator is one character, ";" until the settings say otherwise.
    Edit1->setMaxLength(1);
    Edit3 = named(new QLineEdit, "Edit3");
    HotKey1 = named(new QKeySequenceEdit(QKeySequence(QStringLiteral("Alt+F1"))), "HotKey1");
    HotKey2 = named(new QKeySequenceEdit(QKeySequence(QStringLiteral("Alt+F2"))), "HotKey2");
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox4, CheckBox10, CheckBox5}) cl->addRow(w);
    cl->addRow(caption("Label8", QStringLiteral("Séparateur de paramètres")), Edit1);
    SpeedButton3 = named(new QPushButton(QStringLiteral("Parcourir ...")), "SpeedButton3");
    auto* reportRow = new QHBoxLayout;
    reportRow->addWidget(Edit3, 1);
    reportRow->addWidget(SpeedButton3);
    cl->addRow(caption("Label9", QStringLiteral("Fichier rapport")), reportRow);
    cl->addRow(caption("Label10", QStringLiteral("Pause")), HotKey1);
    cl->addRow(caption("Label11", QStringLiteral("Stop")), HotKey2);

    auto* ml = page(TabSheet5, "TabSheet5", QStringLiteral("Divers"));
    CheckBox6 = check("CheckBox6", QStringLiteral("Attendre la fin du son ( Commande Execute *.wav )"));
    ComboBox1 = values(named(new QComboBox, "ComboBox1"), ResolutionFormats());
    ComboBox1->setCurrentIndex(ComboBox1->count() - 1);  // "Pas de changement"
    CheckBox7 = check("CheckBox7", QStringLiteral("Restaurer à la fin de l'exécution"));
    ComboBox3 = named(new QComboBox, "ComboBox3");
    ComboBox3->addItems({QStringLiteral("Français"), QStringLiteral("English")});
    ComboBox5 = named(new QComboBox, "ComboBox5");
    ComboBox5->setEditable(true);  // a picture may be named by its full path
    // Items are added after the list is made editable; a typed path that matches no item is still
    // read back by ComboValue as the text typed.
    values(ComboBox5, {QStringLiteral("Aucun"), QStringLiteral("Bézier aléatoire")});
    Button11 = named(new QPushButton(QStringLiteral("Parcourir ...")), "Button11");
    Image1 = named(new QLabel, "Image1");
    // The background preview keeps a fixed 160 by 90 size whatever picture it shows.
    Image1->setFixedSize(160, 90);
    Image1->setFrameShape(QFrame::Box);
    CheckBox11 = check("CheckBox11", QStringLiteral("Shuntage des redimensionnements des composants"));
    ml->addRow(CheckBox6);
    ml->addRow(caption("Label12", QStringLiteral("Résolution")), ComboBox1);
    ml->addRow(CheckBox7);
    ml->addRow(caption("Label16", QStringLiteral("Langue")), ComboBox3);
    ml->addRow(caption("Label17", QStringLiteral("Fond")), ComboBox5);
    ml->addRow(Button11, Image1);
    ml->addRow(CheckBox11);

    auto* ul = page(TabSheet6, "TabSheet6", QStringLiteral("Mise à jour"));
    CheckBox8 = check("CheckBox8", QStringLiteral("Autoriser la recherche de mise à jour"));
    ComboBox2 = values(named(new QComboBox, "ComboBox2"), UpdateFrequencies());
    Label36 = named(new QLabel(QStringLiteral("26/06/08")), "Label36");
    Label30 = named(new QLabel, "Label30");
    Button7 = named(new QPushButton(QStringLiteral("Rechercher maintenant")), "Button7");
    Label33 = named(new QLabel, "Label33");
    Memo1 = named(new QPlainTextEdit, "Memo1");
    // The news of the update check is shown only, never edited.
    Memo1->setReadOnly(true);
    ul->addRow(CheckBox8);
    ul->addRow(caption("Label18", QStringLiteral("Fréquence")), ComboBox2);
    ul->addRow(caption("Label19", QStringLiteral("Dernière vérification")), Label36);
    ul->addRow(Label30);
    ul->addRow(Button7, Label33);
    ul->addRow(Memo1);

    auto* kl = page(TabSheet8, "TabSheet8", QStringLiteral("Couleurs"));
    ComboBox4 = values(named(new QComboBox, "ComboBox4"), {QStringLiteral("Affichage"), QStringLiteral("Bézier aléatoire"),
                                                           QStringLiteral("Commandes"), QStringLiteral("Police de caractère")});
    ListBox2 = named(new QListWidget, "ListBox2");
    // Sorting keeps the colour rows alphabetical whatever order they are inserted in.
    ListBox2->setSortingEnabled(true);
    Label13 = named(new QLabel(QStringLiteral("Police Commandes")), "Label13");
    Label14 = named(new QLabel(QStringLiteral("Police Parametres")), "Label14");
    Label15 = named(new QLabel(QStringLiteral("Police Variables")), "Label15");
    Label23 = named(new QLabel(QStringLiteral("Police d'impression")), "Label23");
    kl->addRow(caption("Label20", QStringLiteral("Rubrique")), ComboBox4);
    kl->addRow(ListBox2);
    for (QLabel* l : {Label13, Label14, Label15, Label23}) kl->addRow(l);

    auto* pl = page(TabSheet9, "TabSheet9", QStringLiteral("Plug-ins"));
    ListBox3 = named(new QListWidget, "ListBox3");
    ListBox4 = named(new QListWidget, "ListBox4");
    Memo3 = named(new QPlainTextEdit, "Memo3");
    Memo3->setReadOnly(true);
    Image3 = named(new QLabel, "Image3");
    // The plug-in icon label is held at 32 by 32.
    Image3->setFixedSize(32, 32);
    Button5 = named(new QPushButton(QStringLiteral("Ajouter ...")), "Button5");
    Button10 = named(new QPushButton(QStringLiteral("Supprimer")), "Button10");
    pl->addRow(ListBox3, ListBox4);
    pl->addRow(Image3, Memo3);
    pl->addRow(Button5, Button10);
    Label50 = named(new QLabel(QStringLiteral("<a href=\"#\">Rechercher des plug-ins sur internet</a>")), "Label50");
    pl->addRow(Label50);

    auto* ll = page(TabSheet7, "TabSheet7", QStringLiteral("Lancements"));
    ListBox5 = named(new QListWidget, "ListBox5");
    RadioButton4 = named(new QRadioButton(QStringLiteral("Tâche planifiée")), "RadioButton4");
    // "Tâche planifiée" is checked first; RadioButton3 shares TabSheet7 as parent, so checking it
    // unchecks this one.
    RadioButton4->setChecked(true);
    RadioButton3 = named(new QRadioButton(QStringLiteral("Raccourci clavier")), "RadioButton3");
    // Date and time default to the moment the dialog is built; the time is kept as "hh:mm" text,
    // the form UpDown3Click steps.
    DT1 = named(new QDateEdit(QDate::currentDate()), "DT1");
    DT1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DT2 = named(new QLineEdit(QTime::currentTime().toString(QStringLiteral("hh:mm"))), "DT2");
    UpDown3 = arrows("UpDown3", [this](bool up) { UpDown3Click(up); });
    ComboBox6 = named(new QComboBox, "ComboBox6");
    ComboBox6->addItems({QStringLiteral("Une seule fois"), QStringLiteral("Tous les jours"),
                         QStringLiteral("Toutes les semaines"), QStringLiteral("Tous les mois")});
    HotKey3 = named(new QKeySequenceEdit(QKeySequence(QStringLiteral("Alt+A"))), "HotKey3");
    Button12 = named(new QPushButton(QStringLiteral("Ajouter")), "Button12");
    Button14 = named(new QPushButton(QStringLiteral("Supprimer")), "Button14");
    CheckBox9 = check("CheckBox9", QStringLiteral("Lancer le planifieur de tâche au démarrage de Windows."));
    ll->addRow(ListBox5);
    ll->addRow(RadioButton4, RadioButton3);
    ll->addRow(caption("Label21", QStringLiteral("Date")), DT1);
    ll->addRow(caption("Label24", QStringLiteral("Heure")), beside(DT2, UpDown3));
    ll->addRow(caption("Label25", QStringLiteral("Fréquence")), ComboBox6);
    ll->addRow(caption("Label26", QStringLiteral("Raccourci")), HotKey3);
    ll->addRow(Button12, Button14);
    ll->addRow(CheckBox9);

    Button1 = named(new QPushButton(QStringLiteral("Valider")), "Button1");
    Button2 = named(new QPushButton(QStringLiteral("Annuler")), "Button2");
    // The stretch before the two buttons pushes them to the right edge.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    // Installing this layout on the form parents the button row's widgets to it; PageControl1
    // already has the form as parent.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TForm19::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm19::Button2Click);
    connect(Button6, &QPushButton::clicked, this, &TForm19::Button6Click);
    connectTabs();
    InstallFormHelp(this);  // at the context of the tab shown
    // FormCreate is called only once every member widget exists and has its object name.
    FormCreate();
}
