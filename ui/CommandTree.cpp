/*
 * Builds the command tree from a table of lines, one node per line, with two leading spaces for
 * each level of depth. It also keeps each node's base and display names at the node's pre-order
 * index. FillNames must run after the tree is built, because SetDisplayName and
 * GetTreeViewFullText look names up by the AbsoluteIndex and ItemAtAbsoluteIndex of
 * ui/Description.cpp, which count nodes in the same pre-order.
 */
#include "ui/CommandTree.h"

#include "core/CommandTreeNodes.h"
#include "ui/Description.h"

namespace {

// The table is read as UTF-16 text and split on '\n', one line per node.
QStringList nodeLines() { return QString::fromUtf16(kCommandTreeNodes).split(u'\n'); }

}  // namespace

void BuildCommandTree(QTreeWidget* tree) {
    QVector<QTreeWidgetItem*> parents;
    for (const QString& line : nodeLines()) {
        // The level is the whitespace trimmed off, halved. For example, "    Pause" has 4 spaces,
        // giving level 2.
        const qsizetype level = (line.size() - QStringView(line).trimmed().size()) / 2;
        // Cutting parents to the level leaves as its last entry the latest node one level up,
        // which becomes the new node's parent.
        parents.resize(level);
        auto* node = level == 0 ? new QTreeWidgetItem(tree, {line.trimmed()})
                                : new QTreeWidgetItem(parents.last(), {line.trimmed()});
        parents << node;
    }
}

int BuiltInCommandNodes() { return int(nodeLines().size()); }

void TCommandTree::FillNames() {
    names_.clear();
    // The pre-order iterator makes entry i belong to the node whose AbsoluteIndex is i. Both names
    // start as the node's current text.
    for (QTreeWidgetItemIterator it(this); *it; ++it) names_.append({(*it)->text(0), (*it)->text(0)});
}

void TCommandTree::SetDisplayName(const QString& name, int index) {
    if (index < 0 || index >= names_.size()) return;
    names_[index].DisplayName = name;
    if (QTreeWidgetItem* node = ItemAtAbsoluteIndex(this, index)) node->setText(0, name);
}

QString GetTreeViewFullText(const QObject* control, bool baseNames) {
    const auto* tree = qobject_cast<const QTreeWidget*>(control);
    const auto* commands = qobject_cast<const TCommandTree*>(control);
    const QVector<TDetailOrder> none;
    const QVector<TDetailOrder>& names = commands ? commands->Names() : none;
    const QTreeWidgetItem* node = tree ? tree->currentItem() : nullptr;
    QStringList parts;
    // Walking up from the current node, at most three levels are taken, and each is prepended so
    // the path reads from the top down. A node whose index has no entry in names shows its own
    // text.
    for (int level = 0; node && level < 3; ++level, node = node->parent()) {
        const int index = AbsoluteIndex(node);
        const bool known = index >= 0 && index < names.size();
        parts.prepend(!known ? node->text(0) : baseNames ? names[index].BaseName : names[index].DisplayName);
    }
    return parts.join(QStringLiteral(" > "));
}
