#pragma once
// What the program says of itself: its version (the project's version) and
// the date of this release.
#include <QString>

QString ProgramVersionText();
// The date of this release, "dd/mm/yy": what the About box and the options
// show, and what the update check takes news to be newer than.
QString ProgramBuildDate();
