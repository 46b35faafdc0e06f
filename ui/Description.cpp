// The description tab of the main window: the command path above the
// description as links, and the description list the tab edits.
#include "ui/Description.h"

#include "core/Dialogs.h"
#include "core/MessageTexts.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"
#include "ui/CommandTree.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The end of the block whose header is at `header`: the next header or
// section line, or the end; a block never holds a section.
qsizetype blockEnd(const QStringList& lines, qsizetype header) {
    // Example: for the lines [header a, x, y, header b] and header 0, the end is 3, so the block
    // holds x and y.
    qsizetype end = header + 1;
    while (end < lines.size() && !IsDescriptionHeader(lines[end]) && !IsSectionLine(lines[end])) ++end;
    return end;
}

// A part of the path above the description: a link to its node of the command tree.
class PathLink : public QLabel {
public:
    // The link is underlined and blue. Its tag keeps the node's index for DescURLStyleOnclick.
    PathLink(const QString& text, int tag, QWidget* parent) : QLabel(text, parent) {
        setObjectName(QStringLiteral("DescURLStyle"));
        setProperty("tag", tag);  // the absolute index of its node
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
        setPalette(p);
        setCursor(Qt::PointingHandCursor);  // DescURLStyleOnMouseMove
    }

protected:
    // A click counts only for a left-button release still inside the label, and only once the main
    // window exists.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && Form1.made())
            Form1->DescURLStyleOnclick(this);
    }
};

// Counts the item together with all its descendants; a leaf counts 1.
int countBelow(const QTreeWidgetItem* item) {
    int n = 1;
    for (int i = 0; i < item->childCount(); ++i) n += countBelow(item->child(i));
    return n;
}
}  // namespace

// Only the first block with that header is read; a missing header gives an empty list.
QStringList DescriptionBlock(const QStringList& lines, const QString& key) {
    const qsizetype header = lines.indexOf(DescriptionHeader(key));
    return header < 0 ? QStringList() : lines.mid(header + 1, blockEnd(lines, header) - header - 1);
}

// Every block with that header is removed, duplicates included. After each removal the search
// starts again at the same place, since the lines after it have moved up. Non-empty text is then
// appended as a single block at the end, so empty text just deletes.
void ReplaceDescriptionBlock(QStringList& lines, const QString& key, const QStringList& text) {
    const QString header = DescriptionHeader(key);
    for (qsizetype i = lines.indexOf(header); i >= 0; i = lines.indexOf(header, i))
        lines.remove(i, blockEnd(lines, i) - i);
    if (!text.isEmpty()) lines << header << text;
}

// Pre-order index: at each level, the sizes of the earlier siblings' subtrees are added, plus one
// for each ancestor. With top items A (children A1, A2) and B: A2 is 1 + 1 = 2, and B is
// countBelow(A) = 3. A null item or one outside any tree gives -1.
int AbsoluteIndex(const QTreeWidgetItem* item) {
    if (!item || !item->treeWidget()) return -1;
    int index = 0;
    for (auto* node = const_cast<QTreeWidgetItem*>(item); node;) {
        QTreeWidgetItem* parent = node->parent();
        const QTreeWidget* tree = node->treeWidget();
        const int row = parent ? parent->indexOfChild(node) : tree->indexOfTopLevelItem(node);
        for (int i = 0; i < row; ++i) index += countBelow(parent ? parent->child(i) : tree->topLevelItem(i));
        if (parent) ++index;  // the parent itself comes before its children
        node = parent;
    }
    return index;
}

// Walks the tree in pre-order, so it inverts AbsoluteIndex. An index past the last node, or a
// negative one, gives null.
QTreeWidgetItem* ItemAtAbsoluteIndex(const QTreeWidget* tree, int index) {
    if (index < 0) return nullptr;
    int seen = 0;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        if (seen++ == index) return *it;
    return nullptr;
}

QString LanguageFilePath() { return platform::programFile(settings().Language + QStringLiteral(".lng")); }

void TDescriptions::Load() {
    const std::optional<QByteArray> lng = platform::ReadRegularFile(LanguageFilePath());
    // An unreadable language file leaves the descriptions empty.
    Lines = lng ? platform::cp1252Lines(*lng) : QStringList();
}

bool TDescriptions::Save() const {
    const QString path = LanguageFilePath();
    QFile old(path);
    if (!platform::OpenRegularFile(old, QIODevice::ReadOnly)) {
        MessageDlg(QStringLiteral("Le fichier de langue « %1 » est introuvable : les descriptions ne sont pas "
                                  "enregistrées.")
                       .arg(path),
                   MsgType::Warning, mbOK);
        return false;
    }
    // The file's line ending is kept: if any CRLF appears in its first 64 KiB, CRLF is used for
    // every line, otherwise LF.
    const bool unixLines = !old.read(64 * 1024).contains("\r\n");
    old.close();
    const QString eol = unixLines ? QStringLiteral("\n") : QStringLiteral("\r\n");
    // The language file's name is the program's: a link there is replaced, never written through.
    QString reason;
    // The lines are written in CP1252, with a line ending after the last one.
    if (platform::WriteFileAtomically(path, platform::toCp1252(Lines.join(eol) + eol), &reason,
                                      platform::FileAccess::Kept, platform::Links::Replaced))
        return true;
    MessageDlg(QStringLiteral("Impossible d'écrire le fichier de langue « %1 » : %2").arg(path, reason), MsgType::Error,
               mbOK);
    return false;
}

void TForm1::buildDescriptionUi() {
    TabSheet3 = new QWidget(PageControl1);
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    auto* layout = new QVBoxLayout(TabSheet3);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel9 = new QWidget(TabSheet3);
    Panel9->setObjectName(QStringLiteral("Panel9"));
    // Panel9 has no layout; GetDescURLStyle places the path's labels on it by coordinates.
    Panel9->setFixedHeight(22);
    layout->addWidget(Panel9);
    RichEdit2 = new QTextEdit(TabSheet3);
    RichEdit2->setObjectName(QStringLiteral("RichEdit2"));
    RichEdit2->setAcceptRichText(false);
    layout->addWidget(RichEdit2, 1);
    PageControl1->addTab(TabSheet3, QStringLiteral("Description"));
}

void TForm1::buildDetailPanel() {
    Panel3 = new QWidget(Splitter2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* layout = new QVBoxLayout(Panel3);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto* head = new QHBoxLayout;
    Panel4 = new QLabel(QStringLiteral("Détail Commandes, appuiez sur F1 pour une aide contextuelle."), Panel3);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setWordWrap(true);
    head->addWidget(Panel4, 1);
    SpeedButton20 = new QToolButton(Panel3);
    SpeedButton20->setObjectName(QStringLiteral("SpeedButton20"));
    SpeedButton20->setText(QStringLiteral("×"));
    SpeedButton20->setToolTip(QStringLiteral("Fermer"));
    SpeedButton20->setAutoRaise(true);
    head->addWidget(SpeedButton20, 0, Qt::AlignTop);
    layout->addLayout(head);
    TreeView1 = new TCommandTree(Panel3);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    layout->addWidget(TreeView1, 1);

    Dtailcommandes1 = new QAction(QStringLiteral("Détail commandes"), this);
    Dtailcommandes1->setObjectName(QStringLiteral("Dtailcommandes1"));
    Dtailcommandes1->setCheckable(true);
    Dtailcommandes1->setChecked(true);
    connect(Dtailcommandes1, &QAction::triggered, this, &TForm1::Dtailcommandes1Click);
    // Triggering a checkable action flips its check first, so the close button unchecks it and
    // Dtailcommandes1Click then hides the panel.
    connect(SpeedButton20, &QToolButton::clicked, Dtailcommandes1, &QAction::trigger);
}

// The item is checkable: a click has already turned its check to the state to show.
void TForm1::Dtailcommandes1Click() {
    const bool show = Dtailcommandes1->isChecked();
    Panel3->setVisible(show);
    // The command tree's panel and the description tab are shown or hidden together.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet3), show);
}

void TForm1::ChangeDescription(const QString& name) {
    if (name.isEmpty()) return;
    const QString text = RichEdit2->toPlainText();
    // An empty name does nothing. An empty editor removes that description's block; otherwise its
    // text is stored one line per entry.
    ReplaceDescriptionBlock(Descriptions.Lines, name, text.isEmpty() ? QStringList() : text.split(u'\n'));
}

void TForm1::GetDescURLStyle(const QString& path) {
    // Only the previous path's labels, the direct children of Panel9, are deleted.
    qDeleteAll(Panel9->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    const TParamFields parts = GetParam(path);
    // Parts 1 to Count − 1 are shown; part 0 is not.
    const int count = parts.Count - 1;
    int x = 6;
    // Labels run left to right at y 4 in 8-point type, each starting where the previous one ended.
    auto place = [&](QLabel* label) {
        QFont f = label->font();
        f.setPointSize(8);
        label->setFont(f);
        label->adjustSize();
        label->move(x, 4);
        label->show();
        x += label->width();
    };
    place(new QLabel(MainWindowText(QStringLiteral("Lng_DescriptionOf")) + u' ', Panel9));
    const QTreeWidgetItem* node = TreeView1 ? TreeView1->currentItem() : nullptr;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) place(new QLabel(QStringLiteral(" > "), Panel9));
        // Part i names the ancestor (count - i) levels above the selected node.
        const QTreeWidgetItem* ancestor = node;
        // Example: with count 3, part 1 goes up 2 levels to the grandparent, part 2 to the parent,
        // and part 3 is the node itself.
        for (int up = count - i; ancestor && up > 0; --up) ancestor = ancestor->parent();
        // Without a selected node, or with an ancestor outside a tree, the tag falls back to 0.
        place(new PathLink(parts[i], node ? qMax(0, AbsoluteIndex(ancestor)) : 0, Panel9));
    }
}

void TForm1::DescURLStyleOnclick(QLabel* link) {
    const QString caption = link->text();
    if (QTreeWidgetItem* item = TreeView1 ? ItemAtAbsoluteIndex(TreeView1, link->property("tag").toInt()) : nullptr) {
        // Blocking signals keeps the description shown from being replaced by the newly selected
        // node's.
        const QSignalBlocker quiet(TreeView1);  // the node is selected; the description shown stays
        TreeView1->setCurrentItem(item);
        // A plug-in command: its palette page is named after its category, the node's parent.
        QTreeWidgetItem* top = item;
        while (top->parent()) top = top->parent();
        // A plug-in node is known by its top-level ancestor's text. When the link names the node
        // itself, its parent's palette page is shown.
        if (top->text(0) == u"Plugin" && item->text(0) == caption && item->parent())
            ShowPalettePage(item->parent()->text(0));
    }
    // The page named by the caption is asked for as well; when both exist, this one is shown last.
    ShowPalettePage(caption);
}

void TForm1::ShowPalettePage(const QString& caption) {
    // Each tab with that text is selected in turn, so the last match stays current. With no match
    // the page does not change.
    for (int i = 0; i < PageControl2->count(); ++i)
        if (PageControl2->tabText(i) == caption) PageControl2->setCurrentIndex(i);
}
