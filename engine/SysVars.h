#pragma once
// The system variables: 33 bracketed names ("[MOUSE.X]", "[CLIPBOARD]",
// "[PROGRESS]"...) a macro reads and writes like its own variables. The
// variable store (core/Variables.h) asks the runner's table for their values
// and hands it their writes.
#include <QString>
#include <QVector>

struct TRunContext;
namespace recorder {
class TEventWatch;
}

struct TSysVar {
    QString Name;      // upper case, brackets included; compared exactly
    bool IsAlpha = false;
    bool Writable = false;
    QString Value;     // set when the table is built; later only "[PROGRESS]" changes it
    QString Description;
};

// The table of one run context, in its fixed order: the live values are read
// on its desktop and from its settings, and a write's side effect acts on
// them ("[EVENT.ACTIVATE]" on the run's event watch). The runner owns the one
// of the program.
class TSystemVariables {
public:
    TSystemVariables(TRunContext& run, recorder::TEventWatch& events) : run_(run), events_(events) {}

    // Empties the table and adds the 33 rows with their values at build.
    void Build();
    const QVector<TSysVar>& Table() const { return table_; }
    // Index of the row of that name, -1 when none.
    int Index(const QString& name) const;
    // The current value of a system variable (empty for an unknown name).
    QString Read(const QString& name);
    // Carries out a write and its side effect; false for a read-only or unknown name.
    bool Write(const QString& name, const QString& value);

private:
    QString liveValue(const QString& name);
    void showProgress(TSysVar& row, int n);

    TRunContext& run_;
    recorder::TEventWatch& events_;
    QVector<TSysVar> table_;
};

// An environment variable's value; empty when it does not exist.
QString GetEnvVarValue(const QString& name);
