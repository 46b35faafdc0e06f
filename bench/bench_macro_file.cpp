// Opening and saving a 100,000-row macro, with and without a password.
// Targets: each under 0.5 s and under 150 MB resident.
#include "BenchMain.h"
#include "core/Dialogs.h"
#include "core/MacroFile.h"
#include "platform/ProgramFolder.h"
#include "ui/FileDialog.h"
#include "ui/Unit32.h"

#include <QLineEdit>
#include <QPushButton>
#include <sys/resource.h>

namespace {
constexpr int kRows = 100000;

// Replaces the main list with 100,000 rows, the four commands taking turns, so each gets 25,000.
void fillRows() {
    QVector<MacroCommand> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        switch (i % 4) {
            // Coordinates wrap at 1280 and 1024: row 1284 gives "4;260;Direct;".
            case 0: rows.append({"Move Mouse", QStringLiteral("%1;%2;Direct;").arg(i % 1280).arg(i % 1024), 3}); break;
            case 1: rows.append({"Type", QStringLiteral("Ligne numéro %1 de la macro à taper;").arg(i), 0}); break;
            case 2: rows.append({"Calcul", QStringLiteral("[Compteur];+;1;[Compteur];"), 12}); break;
            default: rows.append({"Pause", QStringLiteral("500;MilliSec;"), 6}); break;
        }
    }
    // Clearing first keeps exactly kRows rows however often this runs.
    Form1->ListView1->clear();
    Form1->ListView1->append(rows);
}

// Plain and protected files are kept apart, so each argument opens the file it saved.
QString fileFor(bool password) { return platform::programFile(password ? "big-protected.mcr" : "big.mcr"); }

double residentMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // ru_maxrss is taken as kilobytes; it is the process's peak so far, not its current use.
    return u.ru_maxrss / 1024.0;  // peak, in MB
}

void saveFile(bool password) {
    // An empty password saves the macro unprotected.
    Form1->Macro->setPassword(password ? QStringLiteral("abc") : QString());
    Form1->SaveDialog1->FileName = fileFor(password);
    Form1->Enregistrer1Click();
}

void BM_SaveMacro(benchmark::State& state) {
    const bool password = state.range(0) != 0;
    fillRows();
    for (auto _ : state) saveFile(password);
    state.counters["rows"] = kRows;
    state.counters["peak_MB"] = residentMb();
}

void BM_OpenMacro(benchmark::State& state) {
    const bool password = state.range(0) != 0;
    fillRows();
    // The file is written once, outside the timed loop, so only opening is measured.
    saveFile(password);
    for (auto _ : state) {
        // Emptying the list and resetting the status panel are kept out of the timing.
        state.PauseTiming();
        Form1->ListView1->clear();
        Form1->StatusPanel[0]->setText(QStringLiteral("Nouvelle macro"));
        state.ResumeTiming();
        const int rows = Form1->OpenFileMacro(fileFor(password), Form1->ListView1,
                                             QStringLiteral("Chargement des commandes en cours, veuillez patienter SVP."), -1);
        // The open must bring back every saved row.
        if (rows != kRows) state.SkipWithError("rows lost");
    }
    state.counters["rows"] = kRows;
    state.counters["peak_MB"] = residentMb();
}

// Argument 0 runs without a password, 1 with one.
BENCHMARK(BM_SaveMacro)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMacro)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
class BenchServices : public AppServices {
public:
    int AskMessage(const MessageRequest&) override { return mrNo; }
    void ShowModal(QWidget& window) override {
        // Only the password dialog is filled in, with "abc", the password saveFile gives.
        if (auto* password = qobject_cast<TForm32*>(&window)) {
            password->Edit1->setText(QStringLiteral("abc"));
            password->Button1Click();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Every question is answered at once: "Non" to boxes, the password to the password dialog.
    static BenchServices services;
    return RunBenchmarks(argc, argv, &services);
}
