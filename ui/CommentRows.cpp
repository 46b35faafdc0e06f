// Comment rows: formatting a comment with stars, turning commands into
// comments for a while and back.
#include "ui/CommentRows.h"

#include "core/Dialogs.h"
#include "core/MacroFileRecord.h"
#include "core/Params.h"
#include "ui/History.h"
#include "ui/Unit1.h"

#include <QHeaderView>

namespace {
// The keyword of every row Activer1Click comments out; Dsactiver1Click restores only rows with it.
const QString kComment = QStringLiteral("Commentaire");
constexpr int kCommentIcon = 15;

// Rows are 0-based but listed 1-based: {0, 4} gives "1, 5".
QString lineList(const QList<int>& rows) {
    QStringList numbers;
    for (int r : rows) numbers << QString::number(r + 1);
    return numbers.join(QStringLiteral(", "));
}
}  // namespace

QString CommentedOut(const MacroCommand& row) {
    return QStringLiteral("// ") + row.keyword + QStringLiteral(" {") + row.params + u'}';
}

// Reverses CommentedOut. For example, "// Pause {5}" gives s "Pause {5}" and brace 6, so the
// keyword is "Pause" and the parameters are "5". The first '{' ends the keyword, so the parameters
// may hold braces. A brace below 2 would leave an empty keyword, so it is rejected.
std::optional<MacroCommand> RestoredFromComment(const QString& params) {
    if (!params.startsWith(QLatin1String("//"))) return std::nullopt;
    const QString s = params.mid(3);
    const qsizetype brace = s.indexOf(u'{');
    if (brace < 2 || !s.endsWith(u'}')) return std::nullopt;
    MacroCommand row{s.left(brace - 1), s.mid(brace + 1, s.size() - brace - 2)};
    if (row.keyword.size() > TMacroFileRecord::kKeywordSize || row.params.size() > kMaxFieldLength)
        return std::nullopt;
    row.icon = TForm1::GetImageIndex({row.keyword, row.params});
    return row;
}

QString FramedWithStars(const QString& text, int columnWidth, const QFontMetrics& metrics) {
    // Stars on each side are: (free pixels ÷ star width − 4) ÷ 2. For example, a 300 px column,
    // 100 px of text and 10 px stars give (20 − 4) / 2 = 8 stars on each side.
    int n = ((columnWidth - metrics.horizontalAdvance(text)) / metrics.horizontalAdvance(u'*') - 4) / 2;
    // The cap keeps 2n + text + 2 spaces within kMaxFieldLength. A negative count yields no stars,
    // only the two spaces.
    n = qMin(n, int(kMaxFieldLength - text.size() - 2) / 2);  // the row keeps its whole text
    const QString stars(qMax(n, 0), u'*');
    return stars + u' ' + text + u' ' + stars;
}

void TForm1::MiseenForme1Click() {
    const QList<int> rows = ListView1->selectedRows();
    if (rows.isEmpty()) return;
    const EditModeAs modifying(true);
    const UndoGroup group(*this, rows.size() > 1);
    // Column 1 is the one whose width the stars fill.
    const int width = ListView1->header()->sectionSize(1);
    for (int r : rows) {
        RowEditing().previousParams = ListView1->params(r);
        const QString framed = FramedWithStars(RowEditing().previousParams, width, ListView1->fontMetrics());
        // A text already at or near the limit gets no stars, but its two added spaces can still
        // exceed kMaxFieldLength; such a row is left unchanged.
        if (framed.size() > kMaxFieldLength) continue;
        ListView1->setParams(r, framed);
        SaveBeforeChange(r);
    }
}

// Every selected row that fits becomes a Commentaire row holding the whole command. A row whose
// commented text would exceed kMaxFieldLength is left as it is and named in one message at the
// end.
void TForm1::Activer1Click() {
    const QList<int> rows = ListView1->selectedRows();
    QList<int> tooLong;
    const UndoGroup group(*this, rows.size() > 1);
    for (int r : rows) {
        const MacroCommand before = ListView1->item(r);
        const QString text = CommentedOut(before);
        if (text.size() > kMaxFieldLength) {
            tooLong << r;
            continue;
        }
        ListView1->items().setRow(r, {kComment, text, kCommentIcon});
        // SaveRowChange receives the row as it was, so the whole change of keyword, parameters and
        // icon is recorded.
        SaveRowChange(r, before);
    }
    if (!tooLong.isEmpty())
        ShowMessage(QStringLiteral("Ligne(s) %1 laissée(s) telle(s) quelle(s) : en commentaire, ses paramètres "
                                   "dépasseraient %2 caractères.")
                        .arg(lineList(tooLong))
                        .arg(kMaxFieldLength));
}

void TForm1::Dsactiver1Click() {
    const QList<int> rows = ListView1->selectedRows();
    const UndoGroup group(*this, rows.size() > 1);
    for (int r : rows) {
        // Rows that are not comments are skipped, as are comments not in CommentedOut's shape;
        // neither is reported.
        if (ListView1->keyword(r) != kComment) continue;
        const MacroCommand before = ListView1->item(r);
        if (const std::optional<MacroCommand> row = RestoredFromComment(before.params)) {
            ListView1->items().setRow(r, *row);
            SaveRowChange(r, before);
        }
    }
}
