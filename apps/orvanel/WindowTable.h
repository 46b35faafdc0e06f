#pragma once
// The window table: one line per window of the enumeration (ui/WindowId.h),
// saying how it is made, which header declares its class and what it is for.
// The commands whose dialog a window is are in the command table's form
// column (core/CommandNames.h); docs/architecture.md shows both together.
#include "ui/WindowId.h"

#include <span>

struct WindowLine {
    WindowId window;
    WindowMaker make;     // null for the main window, which CreateForms makes
    const char* header;   // where TForm<n> is declared
    const char* purpose;
};

// Every window, in the order of their numbers.
std::span<const WindowLine> WindowTable();
