#pragma once
// Swaps one handler of a runner's table for a test's lifetime.
#include "engine/Runner.h"

#include <QPointer>

class HandlerSwap {
public:
    HandlerSwap(TRunner& runner, int caseNumber, CommandHandler h)
        : runner_(&runner), case_(caseNumber), old_(runner.handlers[caseNumber]) {
        runner.handlers[caseNumber] = h;
    }
    ~HandlerSwap() {
        if (runner_) runner_->handlers[case_] = old_;
    }
    HandlerSwap(const HandlerSwap&) = delete;
    HandlerSwap& operator=(const HandlerSwap&) = delete;

private:
    QPointer<TRunner> runner_;
    int case_;
    CommandHandler old_;
};

// Runs one command through the runner's dispatcher, alone in a document of
// its own, outside the run loop: a failure is answered as in a run.
inline void RunRow(TRunner& runner, const QString& keyword, const QString& params) {
    TMacroDocument alone;
    alone.add({keyword, params});
    int index = 0;
    TActiveOrder active(1, true);
    runner.Execute_commande(&alone, index, active);
}
