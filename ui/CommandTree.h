#pragma once
// The command tree of the main window (TreeView1): every command and its
// variants, up to three levels, then the plug-in nodes. The tree holds each
// node's names at its absolute (pre-order) index: its built-in name, on which
// double-clicks dispatch, and the name shown in the current language.
#include <QString>
#include <QTreeWidget>
#include <QVector>

struct TDetailOrder {
    QString BaseName;     // the node's text when the names were filled
    QString DisplayName;  // its text in the current language
};

class TCommandTree : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;

    // One entry per node, both names its text.
    void FillNames();
    // Entry index and its node take that name; an index outside the names does nothing.
    void SetDisplayName(const QString& name, int index);
    // The names of every node, by absolute index.
    const QVector<TDetailOrder>& Names() const { return names_; }

private:
    QVector<TDetailOrder> names_;
};

// The built-in nodes, appended to tree in their order.
void BuildCommandTree(QTreeWidget* tree);
// The number of built-in nodes.
int BuiltInCommandNodes();
// The path of the selected node of control: its grandparent, parent and
// itself (those that exist) joined by " > ", with the built-in names or the
// shown ones (a tree other than the command tree has only its texts); empty
// when control is no tree or has no selected node.
QString GetTreeViewFullText(const QObject* control, bool baseNames);
