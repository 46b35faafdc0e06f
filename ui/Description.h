#pragma once
// Command descriptions: blocks of the description list (TDescriptions::Lines),
// laid out as core/DescriptionFormat.h says.
#include "core/DescriptionFormat.h"

#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

// The text lines of the block of key, empty when there is none.
QStringList DescriptionBlock(const QStringList& lines, const QString& key);
// Removes every block of key, then appends key's block with text (none when
// text is empty).
void ReplaceDescriptionBlock(QStringList& lines, const QString& key, const QStringList& text);

// The place of a node in a tree walked in pre-order (the tree's absolute
// index), and back; -1 and null when there is none.
int AbsoluteIndex(const QTreeWidgetItem* item);
QTreeWidgetItem* ItemAtAbsoluteIndex(const QTreeWidget* tree, int index);

// The language file the options name: "<language>.lng" of the program folder.
QString LanguageFilePath();
// The command descriptions of the language in use, which the description
// panel shows and edits; the main window holds them.
class TDescriptions {
public:
    // Every line of the language's ".lng" file.
    QStringList Lines;
    // The key of the description the panel shows (RichEdit2): set by whoever
    // fills the panel, saved under by TForm1::ChangeDescription.
    QString ShownKey;

    // Reads the lines from the language file (none without one).
    void Load();
    // Writes the lines over the language file; false (said in a message box)
    // when the file is missing or cannot be written.
    bool Save() const;
};
