#pragma once
// The command clipboard: rows travel through "clipboard.tmp" (277-byte
// records, never encoded) and as "keyword<TAB>parameters" lines of text
// through the system clipboard.
#include "core/MacroFileRecord.h"
#include "platform/Platform.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class TMacroDocument;
namespace CplBrd {

// "clipboard.tmp" in the program folder.
QString ClipboardFileName();

// The system clipboard's text as the editor reads it, after pumping the
// events once and a 10 ms rest: its wait pumps the events and ends when the
// program is asked to end. *how tells how the read went.
QString GetClipboardText(platform::ClipboardRead* how = nullptr);
// Every format of the clipboard, read the same way.
QVector<platform::ClipboardFormat> GetClipboardData(platform::ClipboardRead* how = nullptr);
// The text a paste inserts: when the clipboard did not answer, or was cut,
// a box says so.
QString PastedText();
// The error of a read that did not answer or was cut; empty otherwise.
QString ClipboardReadError(platform::ClipboardRead how);

// Puts the text on the clipboard of that desktop, or of the program's.
bool SetClipboardText(platform::Platform& desk, const QString& text);
bool SetClipboardText(const QString& text);

// Puts rows of doc on the system clipboard as text and writes them to
// "clipboard.tmp"; false (after a message) when the file could not be written.
bool CopyRows(const TMacroDocument& doc, const QList<int>& rows);

// The whole records of a file of 277-byte records; a shorter tail is ignored.
// False when the file cannot be read.
bool ReadRecords(const QString& fileName, QVector<TMacroFileRecord>& records);

// The lines of a pasted text that are not blank (any line break counts).
QStringList PastedLines(const QString& text);

// Splits a pasted text line into a known command keyword (built-in or
// plug-in) and its parameters; the longest known prefix wins, so
// "Calcul évolué" beats "Calcul". False when the line starts with no keyword.
bool SplitCommandLine(const QString& line, QString& keyword, QString& params);

}  // namespace CplBrd
