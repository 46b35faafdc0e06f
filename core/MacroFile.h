#pragma once
// Macro files: how the program was started, reading a macro's rows.
#include <QString>

// How the program was started, from its command line (TForm1::InitForm1).
struct TStartMode {
    bool editOnOpen = false;      // "/edt", or the macro asks to open in the editor
    bool exportOnOpen = false;    // "/fromExport"
    bool commandLineRun = false;  // a macro given on the command line runs without the editor
};
TStartMode& StartMode();

class TMacroDocument;
// The document's file as the editor names it: "Nouvelle macro" (in the
// language in use) for a new one.
QString ShownMacroPath(const TMacroDocument& doc);

// Reads the command rows of a macro file into doc: position < 0 replaces
// its rows, else inserts there. A protected file asks for its password (not
// for a run when only its source is protected). Answers the rows read; a
// missing or damaged file, or a refused password, is said and reads none.
int ReadMacroRows(const QString& fileName, TMacroDocument& doc, const QString& statusText, int position);
