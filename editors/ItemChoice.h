#pragma once
// A list or a tree whose chosen item drives the rest of its dialog (a
// category refills its functions, a tool sets its parameters up, a node fills
// the page shown) or is described beside it (a system variable, a command):
// the choice acts the same made with the mouse or the keys.
#include <functional>

class QAbstractItemView;

// Runs `chosen` each time the user chooses an item of `view` (a QListWidget
// or a QTreeWidget): when the selection moves (a click, the arrow keys, a
// drag), and on a click of the item already chosen, as a click does; once
// per click. A selection the program makes under a QSignalBlocker on the
// view runs nothing: the program runs the handler itself where it must.
void OnItemChosen(QAbstractItemView* view, std::function<void()> chosen);
