// Find and replace in the command list of TForm1, the declaration search and the report search.
#include "ui/Find.h"

#include "core/Dialogs.h"
#include "core/Helpers.h"
#include "ui/HelpContext.h"
#include "ui/History.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTextEdit>

namespace {
// A row's parameter text cut at each ParamSeparator(); a text without one gives a single field,
// and an empty text gives one empty field, since empty parts are kept.
QStringList fields(const QString& text) { return text.split(ParamSeparator()); }

// A checkable entry of the search submenu; chooseScope later leaves exactly one of the three
// ticked.
QAction* scopeAction(TForm1& f, QMenu* menu, const QString& name, const QString& text) {
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    a->setCheckable(true);
    return a;
}

// Ticks one scope entry (with Ctrl+F), unticks the others, and opens the search.
void chooseScope(TForm1& f, QAction* chosen) {
    // Ctrl+F moves with the tick, so only one entry holds the shortcut at a time and it reopens
    // the search in the scope chosen last.
    for (QAction* a : {f.Danslescommandes1, f.Danslesparamtres1, f.Danslescommandesetparamtres1}) {
        a->setChecked(a == chosen);
        a->setShortcut(a == chosen ? QKeySequence(Qt::CTRL | Qt::Key_F) : QKeySequence());
    }
    f.FindDialog2->show();
    // The search restarts at the end it moves from: the first row going down, the last going up.
    // fromStart makes the first step test that row itself.
    TForm1::Select_unique(f.ListView1, f.FindDialog2->down() ? 0 : f.ListView1->count() - 1);
    f.FindDialog2->fromStart = true;
}
}  // namespace

// Were the separator ';', replacing "x" by "y" turns "aXb;xc" into "ayb;yc". Each field is changed
// alone, so the number of fields is kept as long as by holds no separator, which
// ReplaceDialog1Replace checks.
QString editing::ReplaceInFields(const QString& text, const QString& find, const QString& by) {
    QStringList parts = fields(text);
    for (QString& p : parts) p.replace(find, by, Qt::CaseInsensitive);
    return parts.join(ParamSeparator());
}

// True when any single field holds find, ignoring case. Were the separator ';', "a" is found in
// "ab;c" but "b;c" is not, since no one field holds it; empty fields never match, through
// StrExist.
bool editing::FieldsContain(const QString& text, const QString& find) {
    const QStringList parts = fields(text);
    return std::any_of(parts.begin(), parts.end(), [&](const QString& p) { return TForm1::StrExist(p, find); });
}

void editing::buildFindUi(TForm1& f) {
    f.MenuEdition->addSeparator();
    QMenu* search = f.MenuEdition->addMenu(QStringLiteral("Rechercher"));
    search->setObjectName(QStringLiteral("Rechercher2"));
    f.Danslescommandes1 = scopeAction(f, search, QStringLiteral("Danslescommandes1"), QStringLiteral("Dans les commandes"));
    f.Danslesparamtres1 = scopeAction(f, search, QStringLiteral("Danslesparamtres1"), QStringLiteral("Dans les paramètres"));
    f.Danslescommandesetparamtres1 = scopeAction(f, search, QStringLiteral("Danslescommandesetparamtres1"),
                                                 QStringLiteral("Dans les commandes et paramètres"));
    // The combined scope starts ticked with Ctrl+F, so a search looks in both commands and
    // parameters until another scope is chosen.
    f.Danslescommandesetparamtres1->setChecked(true);
    f.Danslescommandesetparamtres1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    f.Occurencesuivante1 = f.MenuEdition->addAction(QStringLiteral("Occurence suivante"));
    f.Occurencesuivante1->setObjectName(QStringLiteral("Occurencesuivante1"));
    // F3 repeats the last command-list search (see Occurencesuivante1Click).
    f.Occurencesuivante1->setShortcut(QKeySequence(Qt::Key_F3));
    f.Remplacer1 = f.MenuEdition->addAction(QStringLiteral("Remplacer"));
    f.Remplacer1->setObjectName(QStringLiteral("Remplacer1"));
    f.Rechercherladclaration1 = f.PopupMenu1->addAction(QStringLiteral("Rechercher la déclaration"));
    f.Rechercherladclaration1->setObjectName(QStringLiteral("Rechercherladclaration1"));

    f.Rechercher3 = f.MenuAide->addAction(QStringLiteral("Rechercher"));
    f.Rechercher3->setObjectName(QStringLiteral("Rechercher3"));

    // FindDialog2 serves the command list and FindDialog1 the report in RichEdit1; with the form
    // as parent, the three dialogs are deleted with it.
    f.FindDialog2 = new TFindDialog(&f);
    f.FindDialog2->setObjectName(QStringLiteral("FindDialog2"));
    f.FindDialog1 = new TFindDialog(&f);
    f.FindDialog1->setObjectName(QStringLiteral("FindDialog1"));
    f.ReplaceDialog1 = new TReplaceDialog(&f);
    f.ReplaceDialog1->setObjectName(QStringLiteral("ReplaceDialog1"));

    using F = TForm1;
    QObject::connect(f.Danslescommandes1, &QAction::triggered, &f, &F::Danslescommandes1Click);
    QObject::connect(f.Danslesparamtres1, &QAction::triggered, &f, &F::Danslesparamtres1Click);
    QObject::connect(f.Danslescommandesetparamtres1, &QAction::triggered, &f, &F::Danslescommandesetparamtres1Click);
    QObject::connect(f.Occurencesuivante1, &QAction::triggered, &f, &F::Occurencesuivante1Click);
    QObject::connect(f.Remplacer1, &QAction::triggered, &f, &F::Remplacer1Click);
    QObject::connect(f.Rechercherladclaration1, &QAction::triggered, &f, &F::Rechercherladclaration1Click);
    QObject::connect(f.Rechercher3, &QAction::triggered, &f, &F::Rechercher3Click);
    QObject::connect(f.FindDialog2, &TFindDialog::find, &f, &F::FindDialog2Find);
    QObject::connect(f.FindDialog1, &TFindDialog::find, &f, &F::FindDialog1Find);
    QObject::connect(f.ReplaceDialog1, &TReplaceDialog::replace, &f, &F::ReplaceDialog1Replace);
}

// Case is ignored, so "Pause" holds "US". An empty text never matches, even an empty sub, while
// any other text holds an empty sub.
bool TForm1::StrExist(const QString& text, const QString& sub) {
    return !text.isEmpty() && text.contains(sub, Qt::CaseInsensitive);
}

void TForm1::Danslescommandes1Click() { chooseScope(*this, Danslescommandes1); }
void TForm1::Danslesparamtres1Click() { chooseScope(*this, Danslesparamtres1); }
void TForm1::Danslescommandesetparamtres1Click() { chooseScope(*this, Danslescommandesetparamtres1); }

// A step starts after the selected row, or on it when the search starts over
// (just opened, nothing selected, or after "not found").
void TForm1::FindDialog2Find() {
    TListView* list = ListView1;
    const int n = list->count();
    if (n == 0) return;
    // The dialog is closed during the step so that the found row can take the focus; a failed
    // search shows it again.
    FindDialog2->close();
    const bool down = FindDialog2->down();
    const QString text = FindDialog2->findText();
    // The flag is read and cleared at once, so the next step moves past the selected row unless
    // the not-found path below sets it again.
    bool fromStart = FindDialog2->fromStart;
    FindDialog2->fromStart = false;
    int from = list->selectedIndex();
    // With nothing selected, the search starts at the end it moves from and tests that row too.
    if (from < 0) {
        from = down ? 0 : n - 1;
        Select_unique(list, from);
        fromStart = true;
    }
    // One of the three scope entries is ticked: "commands only" clears params, "parameters only"
    // clears commands, and the combined entry leaves both set.
    const bool commands = !Danslesparamtres1->isChecked();
    const bool params = !Danslescommandes1->isChecked();
    const int step = down ? 1 : -1;
    // With n = 5, row 2 selected and fromStart false, going down tests rows 3 and 4, and going up
    // tests rows 1 and 0; a step never wraps.
    for (int r = fromStart ? from : from + step; r >= 0 && r < n; r += step) {
        if ((commands && StrExist(list->keyword(r), text)) || (params && StrExist(list->params(r), text))) {
            Select_unique(list, r);
            list->setFocus();
            return;
        }
    }
    // Not found: the dialog reopens on the first or last row with fromStart set, so the next
    // Suivant wraps round and tests that row as well.
    MessageDlg(QStringLiteral("La chaine '") + text + QStringLiteral("' n'a pas été trouvée."), MsgType::Information,
               mbOK);
    FindDialog2->show();
    Select_unique(list, down ? 0 : n - 1);
    FindDialog2->fromStart = true;
}

void TForm1::Occurencesuivante1Click() {
    // F3 with no text yet opens the dialog; otherwise it takes the next step with the dialog's
    // last text, direction and scope.
    if (FindDialog2->findText().isEmpty()) FindDialog2->show();
    else FindDialog2Find();
}

void TForm1::Remplacer1Click() { ReplaceDialog1->show(); }

// Text is replaced inside each field only, so a row keeps its fields in place:
// neither text may hold the separator. Replace all starts from the first row.
void TForm1::ReplaceDialog1Replace(bool all) {
    TListView* list = ListView1;
    if (list->count() == 0) return;
    const QString text = ReplaceDialog1->findText();
    const QString by = ReplaceDialog1->replaceText();
    // An empty search text does nothing and leaves the dialog open.
    if (text.isEmpty()) return;
    if (text.contains(ParamSeparator()) || by.contains(ParamSeparator())) {
        MessageDlg(QStringLiteral("Le texte recherché et le texte de remplacement ne peuvent pas contenir le "
                                  "séparateur de paramètres \"%1\".")
                       .arg(ParamSeparator()),
                   MsgType::Warning, mbOK);
        return;
    }
    // A text that is a variable's name (its type is not "No_Type") is renamed through
    // ChangeVarName instead of going through the field loop. The inner braces end the UndoGroup
    // before the message is shown.
    if (mdlfnct::GetVarType(text) != QLatin1String("No_Type")) {
        {
            const UndoGroup group(*this);
            ChangeVarName(text, by, true);
        }
        MessageDlg(QStringLiteral("Remplacement terminé."), MsgType::Information, mbOK);
        ReplaceDialog1->close();
        return;
    }
    // "Replace all" starts at row 0. A single replace starts at the selected row, selecting row 0
    // first when no row is selected.
    int from = 0;
    if (!all) {
        if (list->selectedIndex() < 0) Select_unique(list, 0);
        from = list->selectedIndex();
    }
    int changed = 0;
    for (int r = from; r < list->count(); ++r) {
        const QString before = list->params(r);
        if (!editing::FieldsContain(before, text)) continue;
        // The parameters from before the change are stored before setParams overwrites them;
        // setParams and SaveBeforeChange both run while the EditModeAs object lives.
        RowEditing().previousParams = before;
        {
            EditModeAs modifying(true);
            list->setParams(r, editing::ReplaceInFields(before, text, by));
            SaveBeforeChange(r);
        }
        ++changed;
        // A single replace changes only the first matching row from its start row, selects that
        // row, and keeps the dialog open with no message; the next click starts again on that row.
        if (!all) {
            Select_unique(list, r);
            return;
        }
    }
    // Reached by "Replace all", or by a single replace that found no matching row from its start
    // onwards: only then is a result shown and the dialog closed.
    if (changed > 0)
        MessageDlg(QStringLiteral("Remplacement terminé."), MsgType::Information, mbOK);
    else
        MessageDlg(QStringLiteral("La chaine \"") + text + QStringLiteral("\" n'a pas été trouvée."),
                   MsgType::Information, mbOK);
    ReplaceDialog1->close();
}

void TForm1::Rechercherladclaration1Click() {
    const int row = ListView1->selectedIndex();
    if (row < 0) return;
    // The parameters after their first five characters are taken as the procedure name, so five
    // characters or fewer give an empty name. procedure_exists gives the defining row, or a
    // negative value when there is none.
    const QString name = ListView1->params(row).mid(5);
    const int found = procedure_exists(ListView1, name);
    if (found >= 0) Select_unique(ListView1, found);
    else MessageDlg(QStringLiteral("Définition de procédure introuvable. [") + name + u']', MsgType::Information, mbOK);
}

void TForm1::Rechercher1Click() {
    // move() sets the dialog's top-left corner, which lands on the window's centre in global
    // coordinates.
    FindDialog1->move(mapToGlobal(rect().center()));
    FindDialog1->show();
}

void TForm1::FindDialog1Find() {
    if (!RichEdit1) return;
    QTextCursor at = RichEdit1->textCursor();
    // The search begins after the selection, or at the top when there is none, wherever the cursor
    // is. A find selects its match, so the next search moves past it; when nothing is found,
    // nothing changes, with no message and no wrap.
    const int from = at.hasSelection() ? at.selectionEnd() : 0;
    QTextDocument::FindFlags flags;
    if (FindDialog1->matchCase()) flags |= QTextDocument::FindCaseSensitively;
    if (FindDialog1->wholeWord()) flags |= QTextDocument::FindWholeWords;
    const QTextCursor found = RichEdit1->document()->find(FindDialog1->findText(), from, flags);
    if (found.isNull()) return;
    RichEdit1->setFocus();
    RichEdit1->setTextCursor(found);
}

void TForm1::Rechercher3Click() {
    // Help goes to the window of the focused widget; with no focused widget, nothing happens.
    if (QWidget* focused = QApplication::focusWidget()) FormHelpRequest(focused->window());
}
