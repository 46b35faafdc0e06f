// The command list's painting, indentation and hints.
#include "ui/ListViews.h"

#include "core/Helpers.h"
#include "core/MacroFileRecord.h"
#include "core/RunControl.h"
#include "core/RunState.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "ui/HelpContext.h"
#include "ui/Unit1.h"

#include <QFileInfo>
#include <QHelpEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// Column 0 is shifted by (indent + 1) steps, so an indent of -1 (Label, Goto) draws at the left
// edge and an indent of 0 one step in.
constexpr int kIndentStep = 16;  // one icon width
constexpr int kHintRows = 31;

// Returns false for a row outside the list, so callers may look at row - 1 or row - 2 from the
// first rows.
bool is(const TListView& list, int row, QLatin1StringView keyword) {
    return list.hasRow(row) && list.keyword(row) == keyword;
}

// The first setting whose Name equals keyword gives the colour; an invalid QColor means none is
// set.
QColor commandColour(const QString& keyword) {
    for (const TOrderColor& c : settings().CommandColors)
        if (c.Name == keyword) return ColorToQColor(c.Color);
    return {};
}

// Paints the rows; the indentations are worked out again after each change of the rows.
class ListPainter : public QStyledItemDelegate {
public:
    explicit ListPainter(TListView& list) : QStyledItemDelegate(&list), list_(list) {
        const TMacroDocument* model = &list.items();
        auto changed = [this] { indents_.clear(); };
        connect(model, &TMacroDocument::rowsInserted, this, changed);
        connect(model, &TMacroDocument::rowsRemoved, this, changed);
        connect(model, &TMacroDocument::rowsMoved, this, changed);
        connect(model, &TMacroDocument::dataChanged, this, changed);
        connect(model, &TMacroDocument::modelReset, this, changed);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int row = index.row();
        const bool selected = option.state & QStyle::State_Selected;
        const bool comment = list_.keyword(row) == u"Commentaire";
        const QColor colour = RowColour(list_, row);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (comment && !selected) {  // only the comment, bold, in the parameters column
            // An unselected comment fills every cell with its colour, or the base colour, so its
            // columns read as one band. Only column 1 gets text: the parameters in bold, with a
            // 3-pixel left margin.
            p->fillRect(option.rect, colour.isValid() ? colour : option.palette.base().color());
            if (index.column() != 1) return;
            QFont bold = opt.font;
            bold.setBold(true);
            p->setFont(bold);
            p->setPen(option.palette.text().color());
            p->drawText(option.rect.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, list_.params(row));
            return;
        }
        if (comment) opt.font.setBold(index.column() == 1);
        if (colour.isValid() && !selected) p->fillRect(option.rect, colour);
        if (index.column() == 0) {
            // A row two below an Examine at indent 0 has indent 2, so it is shifted (2 + 1) * 16 =
            // 48 pixels. The highlight fills the whole cell first, so the gap is highlighted too.
            const int shift = (indent(row) + 1) * kIndentStep;
            if (selected) p->fillRect(option.rect, option.palette.highlight());
            opt.rect.adjust(shift, 0, 0, 0);
        }
        opt.backgroundBrush = Qt::NoBrush;
        QStyledItemDelegate::paint(p, opt, index);
    }

    int indent(int row) const {
        // Any change to the document empties the cache. An empty cache differs in size from any
        // non-empty list, so it is rebuilt once; value() gives 0 for a row beyond it.
        if (indents_.size() != list_.count()) indents_ = ListIndents(list_);
        return indents_.value(row);
    }

private:
    TListView& list_;
    mutable QVector<int> indents_;
};

// The list's hints come from the row under the mouse.
class ListHints : public QObject {
public:
    explicit ListHints(TListView& list) : QObject(&list), list_(list) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // Returning true for tooltip events keeps the view's own tooltip from showing. A point
        // outside any row gives row -1 and so hides the hint.
        if (e->type() != QEvent::ToolTip) return false;
        const auto* help = static_cast<QHelpEvent*>(e);
        const QString hint = ListHint(list_, list_.indexAt(help->pos()).row());
        if (hint.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), hint, list_.viewport());
        return true;
    }

private:
    TListView& list_;
};

// The rows of the macro file an "Execute" row names, when it is an open macro file.
QString macroFileHint(const QString& params) {
    // The second field is the path. Only a .mcr file that exists, loads and has no password gives
    // a hint.
    const QString path = SplitFields(params, ParamSeparator())[1];
    if (!path.endsWith(QLatin1String(".mcr")) || !QFileInfo(path).isFile()) return {};
    TMacroFileData data;
    if (!data.load(path, nullptr) || !data.password().isEmpty()) return {};
    QStringList lines;
    for (int i = 0; i < data.count(); ++i) {
        const TMacroFileRecord r = data.record(i, false);
        if (r.keyword == u"Évaluer" || r.keyword == u"Info") continue;
        // Évaluer and Info rows are skipped. With 40 rows to show, the hint holds kHintRows (31)
        // of them and "..."; with exactly 31 there is no "...".
        if (lines.size() == kHintRows) {
            lines << QStringLiteral("...");
            break;
        }
        lines << r.keyword + u' ' + r.params;
    }
    return lines.join(u'\n');
}

}  // namespace

// A row right after an Examine, or two rows after it, takes that Examine's indent plus 2; this
// test comes before the Label and Goto test. All other rows are 0. Example: Examine, A, B, C give
// A 2, B 2, C 0.
QVector<int> ListIndents(const TListView& list) {
    QVector<int> indents(list.count(), 0);
    for (int r = 0; r < list.count(); ++r) {
        if (is(list, r - 1, QLatin1String("Examine"))) indents[r] = indents[r - 1] + 2;
        else if (is(list, r - 2, QLatin1String("Examine"))) indents[r] = indents[r - 2] + 2;
        else if (is(list, r, QLatin1String("Label")) || is(list, r, QLatin1String("Goto"))) indents[r] = -1;
    }
    return indents;
}

QColor RowColour(const TListView& list, int row) {
    // The two rows after an Examine take the Examine colour, white when none is set; other rows
    // take their own keyword's colour.
    if (is(list, row - 1, QLatin1String("Examine")) || is(list, row - 2, QLatin1String("Examine"))) {
        const QColor examine = commandColour(QStringLiteral("Examine"));
        return examine.isValid() ? examine : QColor(Qt::white);
    }
    return list.hasRow(row) ? commandColour(list.keyword(row)) : QColor();
}

QString ListHint(const TListView& list, int row) {
    if (!list.hasRow(row)) return {};
    const QString keyword = list.keyword(row);
    const int execState = Services().Run().State().ExecState;
    // Only when ExecState is 2 or 4 do Variable rows show their name and value, hidden for
    // [PASSWORD], and Examine rows show Vrai or Faux. With ExecState 0, an Execute row lists the
    // file it names.
    if (execState == 2 || execState == 4) {
        if (keyword == u"Variable") {
            const QString name = SplitFields(list.params(row), ParamSeparator())[1];
            if (name == u"[PASSWORD]") return QStringLiteral("Valeur inaccessible");
            return name + QStringLiteral(" = ") + mdlfnct::GetVarValue(name);
        }
        if (keyword == u"Examine")
            return Services().ExamineHolds(list.params(row)) ? QStringLiteral("Vrai") : QStringLiteral("Faux");
    }
    if (execState == 0 && keyword == u"Execute") return macroFileHint(list.params(row));
    return {};
}

void TForm1::buildListViews() {
    ListView1->setItemDelegate(new ListPainter(*ListView1));
    ListView1->viewport()->installEventFilter(new ListHints(*ListView1));
    const TMacroDocument* model = &ListView1->items();
    // The line panel follows rows that are added, removed or reset; moves and edits do not call
    // it.
    connect(model, &TMacroDocument::rowsInserted, this, &TForm1::UpdateLinePanel);
    connect(model, &TMacroDocument::rowsRemoved, this, &TForm1::UpdateLinePanel);
    connect(model, &TMacroDocument::modelReset, this, &TForm1::UpdateLinePanel);
    connect(ListView1, &QAbstractItemView::clicked, this, &TForm1::ListView1Click);
}

void TForm1::ListView1Click() {
    SetHelpContext(this, 1);
    UpdateListButtons();
}
