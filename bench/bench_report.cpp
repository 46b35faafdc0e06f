// The report line of a row whose variable holds a long value, beside one
// whose value is short: the line is added and reaches the report's document.
#include "BenchMain.h"
#include "core/Settings.h"

namespace {

void BM_ReportLine(benchmark::State& state) {
    TForm1* form = Form1;
    form->ListView1->clear();
    form->Add_commande(form->ListView1, {QStringLiteral("Variable"), QStringLiteral("A;;Alpha;")});
    form->Add_commande(form->ListView1, {QStringLiteral("Examine"), QStringLiteral("A;=;A;")});
    settings().Report = false;  // no report files
    form->WriteVariable(QStringLiteral("VAR"), QStringLiteral("A"), QString(state.range(0), u'v'));
    for (auto _ : state) form->AddToRapport(QStringLiteral("Examine"), QStringLiteral("A;=;A;"));
}
BENCHMARK(BM_ReportLine)->ArgName("value")->Arg(10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv); }
