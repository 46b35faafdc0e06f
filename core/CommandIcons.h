#pragma once
// The command icons (ImageList1 of the main window), by index.
#include <QIcon>

class CommandIcons {
public:
    static QIcon icon(int index);
    static void setIcon(int index, const QIcon& icon);
    // The index of the icon a row of that keyword shows: its command's, else
    // its plug-in's; -1 for neither.
    static int of(const QString& keyword);
};
