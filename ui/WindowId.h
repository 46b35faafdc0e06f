#pragma once
// The program's windows by name. A window's number is its enumerator's value:
// the window is named "Form<n>", its class is TForm<n>, and its texts and its
// saved place are in the sections "Form<n>" of the language and settings
// files. The numbers follow each other but for those of kNoWindow. The
// program body's window table (apps/orvanel/WindowTable.cpp) says how each one
// is made, where its class is declared and what it is for; the commands a
// dialog edits are in the command table's form column (core/CommandNames.h).
#include "ui/Windows.h"

#include <algorithm>
#include <array>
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
    End  // not a window: one past the last number
};

// The numbers below the last window that name no window.
inline constexpr int kNoWindow[] = {31};
// The highest window number.
inline constexpr int kLastWindow = int(WindowId::End) - 1;
inline constexpr int kWindowCount = kLastWindow - int(std::size(kNoWindow));

constexpr bool IsWindowNumber(int n) {
    return n >= 1 && n <= kLastWindow && std::ranges::find(kNoWindow, n) == std::end(kNoWindow);
}

// Every window, in the order of their numbers.
inline constexpr std::array<WindowId, kWindowCount> kWindowIds = [] {
    std::array<WindowId, kWindowCount> ids{};
    std::size_t i = 0;
    for (int n = 1; n <= kLastWindow; ++n)
        if (IsWindowNumber(n)) ids[i++] = WindowId(n);
    return ids;
}();

// True when a table has exactly one entry per window, in the order of their
// numbers (entries have a member `window`).
template <class Entry, std::size_t N>
constexpr bool CoversEveryWindow(const Entry (&table)[N]) {
    if (N != kWindowIds.size()) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (table[i].window != kWindowIds[i]) return false;
    return true;
}

// The registry's calls by name.
inline void RegisterWindow(WindowId id, WindowMaker make) { RegisterWindow(int(id), make); }
inline QWidget* Window(WindowId id) { return Window(int(id)); }
inline QWidget* MadeWindow(WindowId id) { return MadeWindow(int(id)); }
// "Form<n>": the window's name, the section of its texts and of its place.
inline QString WindowName(WindowId id) { return QStringLiteral("Form%1").arg(int(id)); }
