#pragma once
// The program's windows by name. A window's number is its enumerator's value:
// the window is named "Form<n>", its class is TForm<n>, and its texts and its
// saved place are in the sections "Form<n>" of the language and settings
// files. The commands a dialog edits are in the command table's form column
// (core/CommandNames.h); the program body registers how each window is made
// (kWindows, apps/orvanel/Program.cpp, one line per window of this table).
#include "ui/Windows.h"

#include <cstddef>
#include <iterator>

enum class WindowId : int {
    Main = 1,
    Type = 2,
    LabelGoto = 3,
    TypeSpecial = 4,
    MoveMouse = 5,
    Click = 6,
    Pause = 7,
    Variable = 8,
    QuestionMessage = 9,
    RunQuestion = 10,
    Examine = 11,
    Calcul = 12,
    Fonction = 13,
    Commentaire = 14,
    LireEcrire = 15,
    Spy = 16,
    WindowList = 17,
    Manipulation = 18,
    Options = 19,
    SystemVariables = 20,
    Information = 21,
    TrouveImage = 22,
    About = 23,
    CalculEvolue = 24,
    ScriptEval = 25,
    Execute = 26,
    ToolBox = 27,
    Recorder = 28,
    Progress = 29,
    Champs = 30,
    Password = 32,
    ExportFiles = 33,
    InternalError = 34,
    CheckErrors = 35,
    Procedure = 36,
    OtherLanguage = 37,
};

struct WindowInfo {
    WindowId id;
    const char* header;   // where TForm<n> is declared
    const char* purpose;
};

// Every window, in the order of their numbers.
inline constexpr WindowInfo kWindowTable[] = {
    {WindowId::Main, "ui/Unit1.h", "the main window: the macro, the palette, the run"},
    {WindowId::Type, "editors/Unit2.h", "the \"Type\" dialog"},
    {WindowId::LabelGoto, "editors/Unit3.h", "the \"Label\" and \"Goto\" dialog"},
    {WindowId::TypeSpecial, "editors/Unit4.h", "the key capture of \"Type Special\""},
    {WindowId::MoveMouse, "editors/Unit5.h", "the \"Move Mouse\" dialog"},
    {WindowId::Click, "editors/Unit6.h", "the \"Click\" dialog"},
    {WindowId::Pause, "editors/Unit7.h", "the \"Pause\" dialog"},
    {WindowId::Variable, "editors/Unit8.h", "the \"Variable\" dialog"},
    {WindowId::QuestionMessage, "editors/Unit9.h", "the \"Question\" and \"Message\" dialog"},
    {WindowId::RunQuestion, "editors/Unit10.h", "the question a run asks"},
    {WindowId::Examine, "editors/Unit11.h", "the \"Examine\" dialog"},
    {WindowId::Calcul, "editors/Unit12.h", "the \"Calcul\" dialog"},
    {WindowId::Fonction, "editors/Unit13.h", "the \"Fonction\" dialog"},
    {WindowId::Commentaire, "editors/Unit14.h", "the \"Commentaire\" dialog"},
    {WindowId::LireEcrire, "editors/Unit15.h", "the \"Lire\" and \"Ecrire\" dialog"},
    {WindowId::Spy, "editors/Unit16.h", "the window spy wizard of \"Objet\""},
    {WindowId::WindowList, "editors/Unit17.h", "the window list: browsing, and the choice of a run"},
    {WindowId::Manipulation, "editors/Unit18.h", "the \"Manipulation\" dialog"},
    {WindowId::Options, "tools/Unit19.h", "the options"},
    {WindowId::SystemVariables, "editors/Unit20.h", "the list of system variables"},
    {WindowId::Information, "editors/Unit21.h", "the information beside a dialog"},
    {WindowId::TrouveImage, "editors/Unit22.h", "the \"Trouve image\" dialog"},
    {WindowId::About, "tools/Unit23.h", "the About box"},
    {WindowId::CalculEvolue, "editors/Unit24.h", "the \"Calcul évolué\" dialog"},
    {WindowId::ScriptEval, "editors/Unit25.h", "the \"ScriptEval\" dialog"},
    {WindowId::Execute, "editors/Unit26.h", "the \"Execute\" dialog"},
    {WindowId::ToolBox, "editors/Unit27.h", "the tool box of the \"Outil\" commands"},
    {WindowId::Recorder, "editors/Unit28.h", "the recorder"},
    {WindowId::Progress, "ui/Unit29.h", "the progress of long loads and of \"[PROGRESS]\""},
    {WindowId::Champs, "editors/Unit30.h", "the \"Champs\" dialog"},
    {WindowId::Password, "ui/Unit32.h", "the macro's password"},
    {WindowId::ExportFiles, "tools/Unit33.h", "the files an export packs"},
    {WindowId::InternalError, "ui/Unit34.h", "the internal error"},
    {WindowId::CheckErrors, "ui/Erreurcompil.h", "the errors of a check that refused a run"},
    {WindowId::Procedure, "editors/Unit36.h", "the \"Procedure\" dialog"},
    {WindowId::OtherLanguage, "tools/Unit37.h", "the picker of another language's linkage file"},
};

// The number of windows, and the size of a table with one line per window.
inline constexpr int kWindowCount = int(std::size(kWindowTable));

// True when a table has exactly one entry per window, in the table's order
// (entries have a member `window`).
template <class Entry, std::size_t N>
constexpr bool CoversEveryWindow(const Entry (&table)[N]) {
    if (N != std::size_t(kWindowCount)) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (table[i].window != kWindowTable[i].id) return false;
    return true;
}

constexpr bool WindowTableInOrder() {
    for (int i = 1; i < kWindowCount; ++i)
        if (int(kWindowTable[i - 1].id) >= int(kWindowTable[i].id)) return false;
    return int(kWindowTable[0].id) > 0;
}
static_assert(WindowTableInOrder(), "kWindowTable: one line per window, in the order of their numbers");
static_assert(int(kWindowTable[kWindowCount - 1].id) == kLastWindow, "kLastWindow: the last window of the table");

// The registry's calls by name.
inline void RegisterWindow(WindowId id, WindowMaker make) { RegisterWindow(int(id), make); }
inline QWidget* Window(WindowId id) { return Window(int(id)); }
inline QWidget* MadeWindow(WindowId id) { return MadeWindow(int(id)); }
// "Form<n>": the window's name, the section of its texts and of its place.
inline QString WindowName(WindowId id) { return QStringLiteral("Form%1").arg(int(id)); }
