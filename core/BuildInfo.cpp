/*
 * Returns the program's version text and a fixed build-date string.
 */
#include "core/BuildInfo.h"

QString ProgramVersionText() { return QStringLiteral(ORVANEL_VERSION); }

QString ProgramBuildDate() { return QStringLiteral("26/06/08"); }
