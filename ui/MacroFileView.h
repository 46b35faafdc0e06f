#pragma once
// What the editor's macro-file readers and writer share.
#include <QByteArray>
#include <QString>

class TForm1;

namespace macrofile {
// The protection panel and the line panel.
void refreshStatusBar(TForm1& form);
// The macro now is fileName, read with that FileDigest: status bar, titles
// and the save dialog.
void nameMacro(TForm1& form, const QString& fileName, const QByteArray& digest);
}  // namespace macrofile
