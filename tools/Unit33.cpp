#include "tools/Unit33.h"

#include "core/Helpers.h"
#include "core/MacroDocument.h"
#include "core/Named.h"
#include "core/Params.h"
#include "core/Services.h"
#include "core/Waits.h"
#include "look/UBackGround.h"
#include "platform/RegularFile.h"
#include "tools/Export.h"
#include "ui/EditorHost.h"
#include "ui/FileDialog.h"
#include "ui/HelpContext.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMultiHash>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

constexpr int kIndentRole = Qt::UserRole;

// Rows whose texts are never file names to pack.
bool namesNoFile(const QString& keyword) { return keyword == u"Label" || keyword == u"Goto" || keyword == u"Type"; }

// A field whose file the row changes: the file of "Ecrire", a screen
// capture, the result of a file search, the target of a copy, a move or a
// rename, and the file a move, a rename or "Effacer" takes away. The
// exported program changes the file the macro changes.
bool changes(const QString& keyword, const TParamFields& fields, int field) {
    if (keyword == u"Ecrire") return field == 1;
    if (keyword == u"Outil Ecran") return field == 2;
    if (keyword != u"Outil Fichier") return false;
    const QString& action = fields[1];
    if (action == u"Copier") return field == 3;
    if (action == u"Déplacer" || action == u"Renommer") return field == 2 || field == 3;
    if (action == u"Effacer") return field == 2;
    return action == u"Rechercher" && field == 4;
}

// A program, as a ".exe" is: the exported program starts the one of the
// machine it runs on. A file with an execute bit, or an ELF binary.
bool isProgram(const QFileInfo& file) {
    if (file.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther)) return true;
    if (file.suffix() == u"exe") return true;
    QFile f(file.filePath());
    return platform::OpenRegularFile(f, QIODevice::ReadOnly) && f.read(4) == "\x7f" "ELF";
}

}  // namespace

QAction* ExportMenuItem() {
    TEditorHost* host = EditorHost();
    return host ? host->MacroMenuItem(u"Exporterversexecutable1"_s, u"Exporter vers exécutable"_s) : nullptr;
}

TForm33::TForm33(QWidget* parent) : TForm(33, u"Ajout de fichiers supplèmentaires"_s, parent) {
    Image1 = Named(new QLabel(this), u"Image1"_s);
    Image1->setFixedHeight(12);
    Image1->setScaledContents(true);
    ListView1 = Named(new QTreeWidget(this), u"ListView1"_s);
    ListView1->setHeaderLabels({u"Fichier"_s});
    ListView1->setRootIsDecorated(false);
    ListView1->header()->setStretchLastSection(true);
    Button1 = Named(new QPushButton(u"Tout séléctionner"_s, this), u"Button1"_s);
    Button2 = Named(new QPushButton(u"Ajouter"_s, this), u"Button2"_s);
    Button3 = Named(new QPushButton(u"Valider"_s, this), u"Button3"_s);
    Button4 = Named(new QPushButton(u"Annuler"_s, this), u"Button4"_s);
    OpenDialog1 = new TFileDialog(this, TFileDialog::Open, u"OpenDialog1"_s);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Image1, 0, 0, 1, 4);
    grid->addWidget(ListView1, 1, 0, 1, 4);
    grid->addWidget(Button1, 2, 0);
    grid->addWidget(Button2, 2, 1);
    grid->addWidget(Button3, 2, 2);
    grid->addWidget(Button4, 2, 3);
    grid->setRowStretch(1, 1);
    resize(480, 320);
    Image1->resize(width(), Image1->height());
    UBackGround::DrawBanner(Image1);
    connect(Button1, &QPushButton::clicked, this, &TForm33::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm33::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm33::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm33::Button4Click);
    SetHelpContext(this, 1171);
    InstallFormHelp(this);
}

void InstallExportMenu() {
    if (QAction* item = ExportMenuItem()) QObject::connect(item, &QAction::triggered, item, [] { Exporterversexecutable1Click(); });
}

void TForm33::AddExportFile(const QString& path, int indent, bool checked) {
    auto* item = new QTreeWidgetItem(ListView1, {path});
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    item->setData(0, kIndentRole, indent);
}

bool TForm33::CollectExportFiles(const QVector<MacroCommand>& rows) {
    ListView1->clear();
    // The values "Variable" rows give, by name: a row that changes a
    // variable's file changes each of them.
    QMultiHash<QString, QString> declared;
    for (const MacroCommand& row : rows)
        if (row.keyword == u"Variable") {
            const mdlfnct::VariableDeclaration d = mdlfnct::DeclarationOf(row.params, ParamSeparator());
            declared.insert(d.name, d.value);
        }
    // Each file once, in the order the rows name it; packed (checked) unless some row changes it.
    QStringList files;
    QSet<QString> changed;
    for (const MacroCommand& row : rows) {
        if (namesNoFile(row.keyword)) continue;
        const TParamFields fields = SplitFields(row.params, ParamSeparator(), SplitRule::Editor);
        for (int j = 1; j < fields.Count; ++j) {
            const QString& f = fields[j];
            if (changes(row.keyword, fields, j)) {
                changed << f;
                for (const QString& value : declared.values(f)) changed << value;
            }
            const QFileInfo info(f);
            if (f.isEmpty() || !info.isFile() || isProgram(info)) continue;
            if (!files.contains(f)) files << f;
        }
    }
    for (const QString& f : std::as_const(files)) AddExportFile(f, 0, !changed.contains(f));
    Services().ShowModal(*this);
    if (EndRequested()) Result = 3;  // the program is ending: nothing is exported
    return Result != 3;
}

bool TForm33::IsExportFileSelected(const QString& path, int indent) const {
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(i);
        if (item->text(0) == path && item->checkState(0) == Qt::Checked &&
            (indent < 0 || item->data(0, kIndentRole).toInt() == indent))
            return true;
    }
    return false;
}

void TForm33::Button1Click() {
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) ListView1->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void TForm33::Button2Click() {
    if (OpenDialog1->Execute() && !OpenDialog1->FileName.isEmpty()) AddExportFile(OpenDialog1->FileName, 1);
}

void TForm33::Button3Click() {
    Result = 2;
    close();
}

void TForm33::Button4Click() {
    Result = 3;
    close();
}

void TForm33::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) Button3Click();
    else if (event->key() == Qt::Key_Escape) Button4Click();
    else TForm::keyPressEvent(event);
}
