/*
 * Describes every window in one constant table: how it is made, which header declares its class,
 * and what it is for. The compiler checks the table against the WindowId enumeration and the
 * command table's dialog numbers, so a missing, misordered or unknown window stops the build
 * instead of failing at run time. CreateForms walks WindowTable() and registers each line that has
 * a maker, so each window is made only on its first use.
 */
#include "apps/orvanel/WindowTable.h"

#include "core/CommandNames.h"
#include "editors/Unit10.h"
#include "editors/Unit11.h"
#include "editors/Unit12.h"
#include "editors/Unit13.h"
#include "editors/Unit14.h"
#include "editors/Unit15.h"
#include "editors/Unit16.h"
#include "editors/Unit17.h"
#include "editors/Unit18.h"
#include "editors/Unit2.h"
#include "editors/Unit20.h"
#include "editors/Unit21.h"
#include "editors/Unit22.h"
#include "editors/Unit24.h"
#include "editors/Unit25.h"
#include "editors/Unit26.h"
#include "editors/Unit27.h"
#include "editors/Unit28.h"
#include "editors/Unit3.h"
#include "editors/Unit30.h"
#include "editors/Unit36.h"
#include "editors/Unit4.h"
#include "editors/Unit5.h"
#include "editors/Unit6.h"
#include "editors/Unit7.h"
#include "editors/Unit8.h"
#include "editors/Unit9.h"
#include "tools/Unit19.h"
#include "tools/Unit23.h"
#include "tools/Unit33.h"
#include "tools/Unit37.h"
#include "ui/Erreurcompil.h"
#include "ui/Unit29.h"
#include "ui/Unit32.h"
#include "ui/Unit34.h"

namespace {

// Gives every line a maker with the same signature, so the table can hold plain function pointers
// and stay constexpr. Each call makes a new window with no parent. DestroyForms later deletes
// windows that have no parent.
template <class T>
QWidget* make() {
    return new T;
}

// The lines must follow the WindowId numbers one by one, with no gaps and no repeats. The Main
// line's maker is null because CreateForms makes the main window itself and registers nothing for
// it. To add a window, give it an enumerator and put its line in the same position here.
constexpr WindowLine kWindowTable[] = {
    {WindowId::Main, nullptr, "ui/Unit1.h", "the main window: the macro, the palette, the run"},
    {WindowId::Type, make<TForm2>, "editors/Unit2.h", "the \"Type\" dialog"},
    {WindowId::LabelGoto, make<TForm3>, "editors/Unit3.h", "the \"Label\" and \"Goto\" dialog"},
    {WindowId::TypeSpecial, make<TForm4>, "editors/Unit4.h", "the key capture of \"Type Special\""},
    {WindowId::MoveMouse, make<TForm5>, "editors/Unit5.h", "the \"Move Mouse\" dialog"},
    {WindowId::Click, make<TForm6>, "editors/Unit6.h", "the \"Click\" dialog"},
    {WindowId::Pause, make<TForm7>, "editors/Unit7.h", "the \"Pause\" dialog"},
    {WindowId::Variable, make<TForm8>, "editors/Unit8.h", "the \"Variable\" dialog"},
    {WindowId::QuestionMessage, make<TForm9>, "editors/Unit9.h", "the \"Question\" and \"Message\" dialog"},
    {WindowId::RunQuestion, make<TForm10>, "editors/Unit10.h", "the question a run asks"},
    {WindowId::Examine, make<TForm11>, "editors/Unit11.h", "the \"Examine\" dialog"},
    {WindowId::Calcul, make<TForm12>, "editors/Unit12.h", "the \"Calcul\" dialog"},
    {WindowId::Fonction, make<TForm13>, "editors/Unit13.h", "the \"Fonction\" dialog"},
    {WindowId::Commentaire, make<TForm14>, "editors/Unit14.h", "the \"Commentaire\" dialog"},
    {WindowId::LireEcrire, make<TForm15>, "editors/Unit15.h", "the \"Lire\" and \"Ecrire\" dialog"},
    {WindowId::Spy, make<TForm16>, "editors/Unit16.h", "the window spy wizard of \"Objet\""},
    {WindowId::WindowList, make<TForm17>, "editors/Unit17.h", "the window list: browsing, and the choice of a run"},
    {WindowId::Manipulation, make<TForm18>, "editors/Unit18.h", "the \"Manipulation\" dialog"},
    {WindowId::Options, make<TForm19>, "tools/Unit19.h", "the options"},
    {WindowId::SystemVariables, make<TForm20>, "editors/Unit20.h", "the list of system variables"},
    {WindowId::Information, make<TForm21>, "editors/Unit21.h", "the information beside a dialog"},
    {WindowId::TrouveImage, make<TForm22>, "editors/Unit22.h", "the \"Trouve image\" dialog"},
    {WindowId::About, make<TForm23>, "tools/Unit23.h", "the About box"},
    {WindowId::CalculEvolue, make<TForm24>, "editors/Unit24.h", "the \"Calcul évolué\" dialog"},
    {WindowId::ScriptEval, make<TForm25>, "editors/Unit25.h", "the \"ScriptEval\" dialog"},
    {WindowId::Execute, make<TForm26>, "editors/Unit26.h", "the \"Execute\" dialog"},
    {WindowId::ToolBox, make<TForm27>, "editors/Unit27.h", "the tool box of the \"Outil\" commands"},
    {WindowId::Recorder, make<TForm28>, "editors/Unit28.h", "the recorder"},
    {WindowId::Progress, make<TForm29>, "ui/Unit29.h", "the progress of long loads and of \"[PROGRESS]\""},
    {WindowId::Champs, make<TForm30>, "editors/Unit30.h", "the \"Champs\" dialog"},
    {WindowId::Password, make<TForm32>, "ui/Unit32.h", "the macro's password"},
    {WindowId::ExportFiles, make<TForm33>, "tools/Unit33.h", "the files an export packs"},
    {WindowId::InternalError, make<TForm34>, "ui/Unit34.h", "the internal error"},
    {WindowId::CheckErrors, make<TForm35>, "ui/Erreurcompil.h", "the errors of a check that refused a run"},
    {WindowId::Procedure, make<TForm36>, "editors/Unit36.h", "the \"Procedure\" dialog"},
    {WindowId::OtherLanguage, make<TForm37>, "tools/Unit37.h", "the picker of another language's linkage file"},
};
// Fails the build when a window of the enumeration has no line or a line is out of place.
static_assert(CoversEveryWindow(kWindowTable), "kWindowTable: one line per window of WindowId, in their order");

// A command whose form column is 0 has no dialog and is skipped. Any other value must be a window
// number, and it must not be the main window, since only the lines with a maker can be made on
// demand. For example, a command whose form is Main's number makes this return false and stops the
// build.
constexpr bool EveryCommandDialogIsAWindow() {
    for (const CommandInfo& c : kCommands)
        if (c.form != 0 && (!IsWindowNumber(c.form) || c.form == int(WindowId::Main))) return false;
    return true;
}
static_assert(EveryCommandDialogIsAWindow(), "kCommands: a dialog number that names no window of WindowId");

}  // namespace

// A view of the static array, valid for the whole run of the program; callers must not keep
// pointers into any other copy.
std::span<const WindowLine> WindowTable() { return kWindowTable; }
