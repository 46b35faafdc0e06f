#pragma once
// What the main window's start-up gives other topics: its XP look, and the
// texts of the tray icon of a run without the editor.
#include <QString>

class TXPMenu;

// The main window's XP look while it is in force; null otherwise.
TXPMenu* ActiveXPMenu();

// Texts of the tray icon shown while a macro runs without the editor.
QString TrayTooltip(const QString& macroName);
QString TrayBalloonText(const QString& macroName);
// Breaks a line after a blank, "-" or tab so that no line passes maxCol when it can be helped.
QString WrapText(const QString& line, int maxCol);
