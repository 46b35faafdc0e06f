// Run-time handler of "Question" and "Message".
#include "core/Dialogs.h"
#include "core/Variables.h"
#include "engine/EngineServices.h"
#include "engine/Handlers.h"
#include "engine/mdlfnct.h"
#include "platform/Platform.h"

#include <QCoreApplication>

// With no variable in field 3 only an information box is shown, and cancelled stays false.
// Otherwise the variable's current value is offered as the default answer. Only the variable
// "[PASSWORD]" asks with the last flag set.
CommandResult ExecQuestion(CommandCall& c, bool& cancelled) {
    const QString title = c.param.value(1);
    const QString message = c.param.value(2);
    const QString variable = c.param.text(3);
    const platform::HWND foreground = c.ctx.Desktop().GetForegroundWindow();
    const bool inRun = c.ctx.Running();
    cancelled = false;
    if (variable.isEmpty()) {
        RunMessageDlg(message, MsgType::Information, mbOK, title);
        return Done();
    }
    TRunState& state = c.ctx.State;
    const QString answer = c.ctx.Vars.Read(variable);
    EngineServices& window = engineServices();
    state.QuestionAnswered = false;
    window.AskQuestion(title, message, answer, variable == u"[PASSWORD]");
    while (!state.QuestionAnswered && !window.QuestionAnswered() && !QCoreApplication::closingDown()) c.ctx.Wait(300);
    // The answer is written even when the question was cancelled. Cancelled takes what
    // CloseQuestion returns.
    c.Write(variable, window.QuestionAnswer());
    cancelled = window.CloseQuestion();
    // A run stopped meanwhile (Stop, a signal) ends at once: nothing waits to
    // give the foreground back.
    const bool stopped = inRun && !c.ctx.Running();
    if (foreground && !stopped) mdlfnct::ForceForegroundWindow(c.ctx.Desktop(), foreground);
    return Done();
}
