#pragma once
// The program body: makes the main window and registers the others, made on first use.

#include <optional>

class AppServices;
class TForm1;

// Registers how each window is made (the window table, WindowTable.h) and
// prepared (ui/Windows.h), makes the main window and its runner, hands the
// runner to the main window and to the services, loads the settings and
// runs the update check when it is due. Returns the main window.
TForm1* CreateForms(AppServices& services);
// Ends the main window's life (TForm1::FormDestroy), then deletes every
// window, the last made first.
void DestroyForms();
// After the windows exist: TForm1::InitForm1, then either the editor (no
// value: the message loop runs) or a macro run without the editor, or its
// export (the program's exit status). An end asked for before (a signal
// during the update check) ends it at once, with status 1.
std::optional<int> StartProgram(TForm1* main);
int RunProgram(int argc, char** argv);
