/*
 * Builds the execution report as a list of Line records, each a text with format-indexed parts or
 * a raw rich-text line, and feeds them into a QTextDocument in batches. addLine appends a line and
 * either refreshes at once or, during a run, starts a 100 ms single-shot timer whose timeout only
 * emits LinesWaiting; Refresh inserts the lines not yet shown. Start deletes the last run's
 * numbered files and resets the numbering. AddCommand rolls over to a new number once the text
 * passes kReportLimit characters. End writes the current numbered file and the base report. Lines
 * refer to formats by index into formats_, which Start alone empties.
 */
#include "core/RunReport.h"

#include "core/Rtf.h"
#include "core/RunState.h"
#include "core/Settings.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QTextCursor>
#include <QTime>

namespace {

// AddCommand checks the limit only before it adds, so a number's text can run past it by the lines
// added since the last check.
constexpr int kReportLimit = 80000;
constexpr int kRefreshMs = 100;

QTextCharFormat fontOf(const TMyFont& font) {
    QTextCharFormat f;
    f.setFont(MyFontToQFont(font));
    f.setForeground(ColorToQColor(MyFontColor(font)));
    return f;
}

// Grey, 8 points, in the parameter font's face, for the lines that name report files.
QTextCharFormat headerFormat(const TMyFont& paramFont) {
    QTextCharFormat f = fontOf(paramFont);
    f.setForeground(QColor(0x80, 0x80, 0x80));
    f.setFontPointSize(8);
    return f;
}

}  // namespace

TRunReport::TRunReport(const TSettings& settings, const TRunState& run, QObject* parent)
    : QObject(parent), settings_(settings), run_(run), numbers_{QStringLiteral("000001")} {
    document_.setUndoRedoEnabled(false);
    refreshTimer_.setSingleShot(true);
    refreshTimer_.setInterval(kRefreshMs);
    connect(&refreshTimer_, &QTimer::timeout, this, &TRunReport::LinesWaiting);
    // A run follows the fonts of a settings file loaded meanwhile (a sub-macro's);
    // the next run starts with those in force.
    connect(&settingsNotifier(), &TSettingsNotifier::loaded, this, [this] {
        // Only during a run; outside one, Start picks the fonts up.
        if (run_.MacroRunning) followFonts();
    });
    followFonts();
}

QTextDocument& TRunReport::Document() {
    // Pending lines are flushed first, so a reader always sees every line.
    Refresh();
    return document_;
}

QString TRunReport::fileLine(const QString& number) const {
    return QStringLiteral("Fichier ") + NumberedReportPath(settings_, number);
}

// A 2005-character text shows its first 2000 characters and then "… (5 caractères de plus)". A
// 2001-character text gets "(1 caractère de plus)".
QString TRunReport::Shown(const QString& text) {
    if (text.size() <= kShownLength) return text;
    const qsizetype rest = text.size() - kShownLength;
    return text.left(kShownLength) +
           QStringLiteral("… (%1 caractère%2 de plus)").arg(rest).arg(rest > 1 ? QStringLiteral("s") : QString());
}

// Equal formats share one index. Indices stay valid because formats_ only grows between runs.
int TRunReport::formatIndex(const QTextCharFormat& format) {
    qsizetype i = formats_.indexOf(format);
    if (i < 0) {
        formats_ << format;
        i = formats_.size() - 1;
    }
    return int(i);
}

void TRunReport::followFonts() {
    const TSettings& s = settings_;
    // With unchanged fonts the indices stay as they are. Changed fonts add new formats, while the
    // old ones remain for the lines that use them.
    if (!formats_.isEmpty() && fonts_[0] == s.FontCommande && fonts_[1] == s.FontParam && fonts_[2] == s.FontVariable)
        return;
    fonts_ = {s.FontCommande, s.FontParam, s.FontVariable};
    for (int i : {kCommand, kParams, kVariables}) fontFormats_[i] = formatIndex(fontOf(fonts_[i]));
    fontFormats_[kHeader] = formatIndex(headerFormat(s.FontParam));
}

// Bounded as every line is: a header naming a report path of any length too.
TRunReport::Line TRunReport::plainLine(const QString& text, const QTextCharFormat& format) {
    const QString shown = Shown(text);
    return {shown, {{shown.size(), formatIndex(format)}}, {}};
}

void TRunReport::addLine(Line line) {
    // A line break counts between lines but not before the first: lines "ab" and "cde" give 2 + 1
    // + 3 = 6.
    length_ += (lines_.isEmpty() ? 0 : 1) + line.text.size();
    lines_ << std::move(line);
    // An active timer is not restarted, so a run produces at most one LinesWaiting per interval
    // however many rows it adds.
    if (!run_.MacroRunning) Refresh();
    else if (!refreshTimer_.isActive()) refreshTimer_.start();
}

void TRunReport::Refresh() {
    refreshTimer_.stop();
    // Nothing new means no insertion and no LineAdded.
    if (shown_ == lines_.size()) return;
    insertLines(document_, shown_);
    shown_ = lines_.size();
    emit LineAdded();
}

// The lines from the first given are inserted as each row used to insert its
// own (the first into the empty first block), in one edit: a view lays them
// out once.
void TRunReport::insertLines(QTextDocument& document, qsizetype first) const {
    QTextCursor c(&document);
    c.movePosition(QTextCursor::End);
    c.beginEditBlock();
    for (qsizetype i = first; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (!line.rtf.isEmpty()) {
            // A rich line always opens a new block, even in an empty document.
            c.insertBlock();
            rtf::insert(c, line.rtf);
            continue;
        }
        // An empty document holds one character and one block. The first plain line goes into that
        // block, and each later line opens a block of its own.
        if (document.characterCount() > 1 || document.blockCount() > 1) c.insertBlock();
        qsizetype at = 0;
        // The parts cut the text in order; their lengths must add up to its size. A line with no
        // parts, such as the one after Goto, becomes an empty block.
        for (const auto& [length, format] : line.parts) {
            c.insertText(line.text.mid(at, length), formats_[format]);
            at += length;
        }
    }
    c.endEditBlock();
}

// formats_ is kept, because the lines of the next number still use its indices.
void TRunReport::clear() {
    lines_.clear();
    length_ = shown_ = 0;
    document_.clear();
}

// Written from the lines themselves, in a document no view lays out.
bool TRunReport::save(const QString& path, QString* error) {
    // A separate document leaves the shown one and its view untouched.
    QTextDocument lines;
    lines.setUndoRedoEnabled(false);
    insertLines(lines, 0);
    QString reason;
    // A link planted at a report's name is replaced, its target left as it is.
    if (platform::WriteFileAtomically(path, rtf::fromDocument(lines), &reason, platform::FileAccess::Kept,
                                      platform::Links::Replaced))
        return true;
    const QString text = QStringLiteral("Impossible d'écrire le rapport ") + path + QStringLiteral(" : ") + reason;
    // Only the first failure message is kept in *error; later ones do not replace it.
    if (error && error->isEmpty()) *error = text;
    return false;
}

void TRunReport::Start() {
    // Once on, Active stays on; the "Report" setting switches it on as well.
    Active = settings_.Report || Active;
    for (const QString& number : std::as_const(numbers_)) QFile::remove(NumberedReportPath(settings_, number));
    numbers_ = {QStringLiteral("000001")};
    current_ = 0;
    saveError_.clear();
    clear();
    // The lines are cleared before the formats they index. With formats_ empty, followFonts
    // rebuilds all four formats instead of returning early.
    formats_.clear();
    followFonts();
    if (Active) addLine(plainLine(fileLine(numbers_.first()), formats_[fontFormats_[kHeader]]));
    emit NumbersChanged();
}

// The numbered file of the current number is written too, so that the file
// the report's first line names always exists.
bool TRunReport::End(QString* error) {
    // With report writing off, nothing is written and the result is true.
    if (!settings_.Report) return finish(true);
    bool ok = save(NumberedReportPath(settings_, Current()), error);
    // With two or more numbers, the base file becomes a list of every numbered file. With a single
    // number, it holds the same text as "000001".
    if (numbers_.size() >= 2) {
        clear();
        const QTextCharFormat header = headerFormat(settings_.FontParam);
        addLine(plainLine(QStringLiteral("Retrouvez l'ensemble des fichiers rapports dans les fichiers suivants :"),
                          header));
        for (const QString& number : std::as_const(numbers_)) addLine(plainLine(NumberedReportPath(settings_, number), header));
    }
    // save is evaluated before && ok, so the base file is written even after the numbered one
    // failed.
    ok = save(ReportBasePath(settings_), error) && ok;
    // A file of the run written when the report rolled over, which failed then.
    if (!saveError_.isEmpty()) {
        if (error && error->isEmpty()) *error = saveError_;
        ok = false;
    }
    return finish(ok);
}

// The lines of the run wait for a view that shows them, or for Document().
bool TRunReport::finish(bool ok) {
    refreshTimer_.stop();
    // A view can then call Refresh, or the lines wait for Document().
    if (shown_ < lines_.size()) emit LinesWaiting();
    return ok;
}

void TRunReport::AddCommand(const QString& command, const QString& params, const QString& values) {
    // The old number's text is written only while report writing is on, and a failure lands in
    // saveError_ for End. The next number is the count of numbers plus one, padded to six digits,
    // so the second is "000002". Its text begins with the line naming its file.
    if (length_ > kReportLimit) {
        if (settings_.Report) save(NumberedReportPath(settings_, Current()), &saveError_);
        numbers_ << QString::number(numbers_.size() + 1).rightJustified(6, u'0');
        current_ = int(numbers_.size()) - 1;
        clear();
        addLine(plainLine(fileLine(Current()), formats_[fontFormats_[kHeader]]));
        emit NumbersChanged();
    }
    const QString shownParams = Shown(params);
    // Three parts: the command and a blank, the shown parameters and a blank, then the values.
    // "Pause" with "500;MilliSec;" and no values gives parts of 6, 14 and 0 characters.
    addLine({command + u' ' + shownParams + u' ' + values,
             {{command.size() + 1, fontFormats_[kCommand]},
              {shownParams.size() + 1, fontFormats_[kParams]},
              {values.size(), fontFormats_[kVariables]}},
             {}});
    if (command == QLatin1String("Goto")) addLine({});
}

void TRunReport::AddLine(const QString& text, const QColor& colour) {
    QTextCharFormat format;
    format.setForeground(colour);
    addLine(plainLine(text, format));
}

void TRunReport::AddRichLine(const QByteArray& rtfLine) {
    // Skipped unless the report is active or being written.
    if (!Active && !settings_.Report) return;
    QTextDocument text;
    QTextCursor c(&text);
    rtf::insert(c, rtfLine);
    // The text is the plain text the rich line shows, so length_ counts what appears on screen.
    addLine({text.toPlainText(), {}, rtfLine});
}

void TRunReport::Show(const QString& number) {
    // An unknown number leaves the current one as it is.
    const int i = int(numbers_.indexOf(number));
    if (i >= 0) current_ = i;
    // Flushing first sets shown_ to every line, so pending lines are not inserted later on top of
    // the file read below.
    Refresh();
    document_.clear();
    // The numbered file is tried first, then the base file; the first that can be read is shown.
    for (const QString& path : {NumberedReportPath(settings_, number), ReportBasePath(settings_)}) {
        if (const std::optional<QByteArray> rtf = platform::ReadRegularFile(path)) {
            QTextCursor c(&document_);
            rtf::insert(c, *rtf);
            return;
        }
    }
    // Shown when neither file can be read.
    document_.setPlainText(QStringLiteral("Report file is not found !"));
}
