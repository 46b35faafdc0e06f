#pragma once
// The command icons (ImageList1 of the main window), by index.
#include <QIcon>

class CommandIcons {
public:
    static QIcon icon(int index);
    static void setIcon(int index, const QIcon& icon);
};
