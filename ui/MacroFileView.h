#pragma once
// What the editor's macro-file readers and writer share.
#include <QString>

class TForm1;

namespace macrofile {
// The protection panel and the line panel.
void refreshStatusBar(TForm1& form);
// The macro now is fileName: status bar, titles and the save dialog.
void nameMacro(TForm1& form, const QString& fileName);
}  // namespace macrofile
