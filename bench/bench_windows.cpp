// Making the windows: the main window alone, as start-up makes it, beside
// every other window made on first use.
// Target: the main window under 0.1 s (the program shows it within 0.2 s of its start).
#include "BenchMain.h"
#include "ui/Windows.h"

namespace {

AppServices services;  // given the runner of each main window made

void BM_MakeTheMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        DestroyForms();
        CreateForms(services);
    }
}

void BM_MakeEveryOtherWindow(benchmark::State& state) {
    for (auto _ : state) {
        for (int n : RegisteredWindows()) benchmark::DoNotOptimize(Window(n));
        state.PauseTiming();
        DestroyForms();
        CreateForms(services);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_MakeTheMainWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeEveryOtherWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, &services); }
