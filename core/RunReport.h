#pragma once
// The execution report: the lines of the run, numbered into report files
// of about 80,000 characters each ("000001", "000002"...), in the fonts and
// files of the settings it is given. The runner owns the one the program
// uses; the main window shows its document in the report tab and follows its
// numbers.
//
// A line is kept as its text and the formats of its parts; the report files
// are written from them. The document takes the lines at once outside a run;
// during a run, and after it, only when a view that shows it asks (at most
// every tenth of a second) or when it is read: a row costs the report no
// layout.
#include "core/Settings.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTimer>
#include <QVarLengthArray>
#include <array>
#include <utility>

class QTextCursor;
class TRunState;

class TRunReport : public QObject {
    Q_OBJECT
public:
    // The report of the run in that state, with those settings.
    TRunReport(const TSettings& settings, const TRunState& run, QObject* parent = nullptr);

    // The document of the lines, every line in it.
    QTextDocument& Document();
    // "Activer le rapport": the rows run are written into the report.
    bool Active = false;
    // The report numbers of this run, and the one being written or shown.
    const QStringList& Numbers() const { return numbers_; }
    QString Current() const { return numbers_.value(current_); }

    // The start of a run: numbered files of the last run deleted, numbering back to "000001".
    void Start();
    // The end of a run: the report files written when "Créer un rapport" is on.
    // False when one could not be written (the reason in *error).
    bool End(QString* error = nullptr);
    // One row run: its command, its parameters and the values of the
    // variables they name, in the fonts of the options.
    void AddCommand(const QString& command, const QString& params, const QString& values);
    // A line of one colour at the end of the report.
    void AddLine(const QString& text, const QColor& colour);
    // A line of rich text after an empty one, when the report is on (a
    // sub-macro's entry and exit).
    void AddRichLine(const QByteArray& rtfLine);
    // Shows the report of that number, read back from its file.
    void Show(const QString& number);
    // The lines not yet in the document go into it.
    void Refresh();

    // How a report line shows a text: whole up to kShownLength characters,
    // else its start and the count of the rest.
    static constexpr qsizetype kShownLength = 2000;
    static QString Shown(const QString& text);

signals:
    // The numbers or the current one changed.
    void NumbersChanged();
    // Lines reached the document (the view scrolls to them).
    void LineAdded();
    // Lines wait for Refresh(): during a run, and at its end.
    void LinesWaiting();

private:
    // A line: its text in parts of one format each, or a line of rich text
    // (then the text is what it shows).
    struct Line {
        QString text;
        QVarLengthArray<std::pair<qsizetype, int>, 3> parts;  // length, index into formats_
        QByteArray rtf;
    };
    void addLine(Line line);
    void insertLines(QTextDocument& document, qsizetype first) const;
    bool finish(bool ok);
    Line plainLine(const QString& text, const QTextCharFormat& format);
    int formatIndex(const QTextCharFormat& format);
    // The formats of the options' fonts, made again when they changed; the
    // formats of earlier lines stay, until the next run.
    void followFonts();
    // Starts the text of a new number.
    void clear();
    // Writes the report as rich text; false with the reason when it cannot.
    bool save(const QString& path, QString* error);
    // The first line of a number's text: the file it goes to.
    QString fileLine(const QString& number) const;

    const TSettings& settings_;
    const TRunState& run_;
    QVector<Line> lines_;  // the text of the current number
    qsizetype length_ = 0;  // its characters, line breaks included
    qsizetype shown_ = 0;   // how many of them the document holds
    QVector<QTextCharFormat> formats_;
    std::array<TMyFont, 3> fonts_;  // command, parameters, variables
    enum { kCommand, kParams, kVariables, kHeader };
    std::array<int, 4> fontFormats_{};
    QTimer refreshTimer_;
    QTextDocument document_;
    QStringList numbers_;
    int current_ = 0;
    QString saveError_;  // the first failed write of the run
};
