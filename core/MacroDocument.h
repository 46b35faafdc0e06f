#pragma once
// The macro document: its rows as a Qt model, and the names they declare
// (variables and their kinds, labels, procedures). The main window shows one
// in ListView1; the runner, the checker and the sub-macros work on documents
// of their own, no widget needed.
#include "core/IgnoreMsg.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QVector>
#include <optional>

// One row of a macro.
struct MacroCommand {
    QString keyword;  // column "Commande"
    QString params;   // column "Paramètres"
    int icon = -1;    // index into the command icons; 19 marks a breakpoint
    bool operator==(const MacroCommand&) const = default;
};

constexpr int kBreakpointIcon = 19;

// An "Inclusion" row expanded into the rows of its file, folded back after
// the run (core/Inclusions.cpp).
struct TInclude {
    QString fileName;  // the "Inclusion" row's parameter string
    int row = 0;       // where the row stood and the inserted rows began
    int count = 0;     // rows inserted
    // The rows inserted, wherever edits move them, and the row that followed them.
    QVector<QPersistentModelIndex> rows;
    QPersistentModelIndex next;
    int parent = -1;  // the entry whose rows held this "Inclusion" row
};
using TTabOfInclude = QVector<TInclude>;

// One step of the undo history: what was done at which line, and the row it saved.
struct UndoStep {
    enum Type { Open, NewMacro, Add, Modify, Initial, Delete, Up, Down, GroupBegin, GroupEnd };
    Type type = Add;
    int line = 0;     // the row it concerns, counted from 1; 0 for the others
    QString command;  // that row's command
    QString params;   // its parameters; for a move the other line, for "Open" the file
    int inclusion = -1;  // for an addition or a deletion, the included macro (Includes) the row belongs to
    bool isGroupMarker() const { return type == GroupBegin || type == GroupEnd; }
    bool operator==(const UndoStep&) const = default;
    // Where the row at `row` (a line) after this step stood before it; 0 when the step added it.
    int lineBefore(int row) const;
    // Where the row at `row` before this step stands after it; 0 when the step deleted it.
    int lineAfter(int row) const;
};

class TMacroDocument : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // ---- The model ----
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    // The column captions change with the language.
    bool setHeaderData(int section, Qt::Orientation o, const QVariant& value, int role = Qt::EditRole) override;

    // ---- The rows ----
    const QVector<MacroCommand>& rows() const { return rows_; }
    const MacroCommand& at(int row) const { return rows_[row]; }
    int count() const { return int(rows_.size()); }
    const MacroCommand& item(int row) const { return rows_[row]; }
    bool hasRow(int row) const { return row >= 0 && row < count(); }
    QString keyword(int row) const { return rows_[row].keyword; }
    QString params(int row) const { return rows_[row].params; }
    int icon(int row) const { return rows_[row].icon; }

    void setRow(int row, const MacroCommand& c);
    void setKeyword(int row, const QString& k);
    void setParams(int row, const QString& p);
    void setIcon(int row, int icon);
    int add(const MacroCommand& c);               // appended; its index
    void insert(int row, const MacroCommand& c);  // before row (append when row == count)
    void append(const QVector<MacroCommand>& rows);
    void insertRows(int row, const QVector<MacroCommand>& rows);
    // Deletes the row; deletion() is emitted first, with the row still in place.
    void remove(int row);
    void removeRowAt(int row);  // no deletion signal
    // Moves one row to the place of another; the row keeps its identity.
    void moveRowTo(int from, int to);
    void clear();  // no deletion signals
    void clearRows() { clear(); }
    // Field fieldNo (1..20) of a row becomes value, the other fields kept;
    // false when that changed nothing.
    bool ChangeField(int row, int fieldNo, const QString& value);
    // The rows that named window handle oldHandle (an object's field 1, its
    // parent in field 2, a "Fonction" in field 4) name newHandle.
    void ReplaceHandle(qint64 oldHandle, qint64 newHandle);

    // ---- What the rows declare ----
    // The kind the first "Variable" row declaring name gives it: "Numerique",
    // "Alpha", "Objet", or "No_Type" when no row declares it.
    QString KindOf(const QString& name) const;
    // The names the "Variable" rows declare, once each, of the kinds asked.
    QStringList Variables(bool alpha, bool numerique) const;
    // Field 1 of the rows of those keywords, once each, in row order (the
    // labels of "Label" rows, the objects of "Objet" rows).
    QStringList FirstFields(const QStringList& keywords) const;
    // The procedures the "Procedure" rows declare, once each.
    QStringList Procedures() const;
    // "<stem><n>", n one past the run of "<stem>1", "<stem>2"... that rows of
    // that keyword declare in row order: "<Var3>".
    QString FreshName(const QString& keyword, const QString& stem) const;
    // The value field of the first declaration of name, between quotes for an
    // "Alpha" one when quote is not null; empty when not declared.
    QString InitialValue(const QString& name, QChar quote) const;
    // A field of a row other than its declaration names it (anywhere in a
    // "Calcul évolué" expression).
    bool VarUse(const QString& name) const;
    // The declaration row of the procedure of that parameter string; -1 when none.
    int ProcedureRow(const QString& name) const;
    // The "END" that closes the procedure declared at start (nesting counted); -1 when none.
    int EndOfProcedure(int start) const;
    // Up to index, as many ends as declarations (one declaration more with oneOpen).
    bool ProceduresBalanced(int index, bool oneOpen) const;
    // The last row of that keyword and parameter string; -1 when none.
    int FindRow(const QString& keyword, const QString& params) const;
    // A row of that keyword whose field fieldNo (1..20) is text.
    bool HasRowWithField(const QString& keyword, int fieldNo, const QString& text) const;

    // The inclusions expanded in this document; not empty exactly while expanded.
    TTabOfInclude Includes;
    // The entry of Includes whose rows hold that row; -1 for a row of the macro's own.
    int inclusionOf(int row) const;
    // That row becomes one of the rows of that entry (-1: of none).
    void include(int row, int entry);

    // The check warnings the user chose to ignore in this macro, saved with it.
    QVector<TIgnoreMsg> IgnoredMessages;

    // ---- Its file ----
    // The file the rows were read from or last saved to, absolute; empty for a new macro.
    const QString& path() const { return path_; }
    bool hasFile() const { return !path_.isEmpty(); }
    // Another file forgets what the last one held.
    void setPath(const QString& path);
    // What its file held when read or saved here (its FileDigest), so that a
    // save tells when another program wrote it since.
    void setFileDigest(const QByteArray& digest) { fileDigest_ = digest; }
    // Its file holds other bytes than those read or saved here. A file gone
    // or unreadable, or never read nor saved here, is no such change.
    bool fileChangedElsewhere() const;

    // The password its file is saved with; empty when the macro is not protected.
    const QString& password() const { return password_; }
    void setPassword(const QString& password);
    // The macro runs without its password, only its source is protected.
    bool protectSourceOnly() const { return protectSourceOnly_; }
    void setProtectSourceOnly(bool sourceOnly) { protectSourceOnly_ = sourceOnly; }
    // The result of the last change test; cleared by a save.
    bool modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }
    // The executable alias its file names ("[ALIAS_EXE]"); empty when none.
    const QString& alias() const { return alias_; }
    void setAlias(const QString& alias) { alias_ = alias; }

    // ---- Its undo history ----
    const QVector<UndoStep>& undoSteps() const { return undo_; }
    const UndoStep& undoStep(int step) const { return undo_[step]; }
    int undoCount() const { return int(undo_.size()); }
    // The step the rows stand at; -1 before anything was recorded.
    int undoPosition() const { return undoAt_; }
    // The history starts again from that one step.
    void resetUndo(const UndoStep& first);
    // The steps after the position go; step follows it and becomes the position.
    // An addition or a deletion notes the inclusion its row belongs to.
    void recordUndo(UndoStep step);
    // The rows were replayed to that step.
    void setUndoPosition(int step);
    // The steps rewritten for rows that came or went without them (UndoRebase),
    // `dropped` of them gone.
    void rewriteUndo(const QVector<UndoStep>& steps, int position, int dropped);
    // Rows changed for a while behind the user (the inclusions a run expands):
    // holding notes the history and the rows' commands, and the steps rewriting
    // drops meanwhile are counted, not told. Let go with no step recorded or
    // replayed meanwhile and the same commands in the same order, the history
    // is back as it was; else the steps dropped are told. Starting the history
    // again lets go of it.
    void holdUndo();
    void releaseUndo();

signals:
    void deletion(int row, const MacroCommand& c);
    void pathChanged(const QString& path);
    void passwordChanged(const QString& password);
    void undoReset();
    // The steps from step on were dropped, then step recorded.
    void undoRecorded(int step);
    void undoPositionChanged(int step);
    // Steps that could no longer be replayed were taken out of the history.
    void undoDropped(int count);

private:
    void touched();
    QStringList keywords() const;

    struct HeldUndo {
        QStringList keywords;
        QVector<UndoStep> steps;
        int position;
        int dropped = 0;
        bool moved = false;  // a step recorded or replayed since
    };

    QVector<MacroCommand> rows_;
    QString path_;
    QByteArray fileDigest_;
    QString password_;
    bool protectSourceOnly_ = false;
    bool modified_ = false;
    QString alias_;
    QVector<UndoStep> undo_;
    int undoAt_ = -1;
    std::optional<HeldUndo> held_;
    QStringList headers_ = {QStringLiteral("Commande"), QStringLiteral("Paramètres")};
    mutable QHash<QString, QString> kinds_;
    mutable QChar kindsSeparator_;
    mutable bool kindsValid_ = false;
};
