#include "engine/ScriptControl.h"

#include "core/MacroDocument.h"
#include "core/VBScript.h"
#include "core/Variables.h"
#include "engine/Handlers.h"
#include "engine/mdlfnct.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QSemaphore>
#include <QThread>

#include <algorithm>
#include <future>
#include <optional>

// The JScript engine's own thread: a script that does not end holds it, not
// the interface's thread, which sees the stops and interrupts the script.
class JScriptThread : public QThread {
public:
    explicit JScriptThread(QObject* owner) : QThread(owner) {
        start();
        made_.acquire();
    }
    ~JScriptThread() override {
        quit();
        wait();
    }
    QJSEngine& engine() { return *engine_; }

private:
    void run() override {
        QJSEngine engine;
        engine_ = &engine;
        made_.release();
        exec();
    }
    QJSEngine* engine_ = nullptr;
    QSemaphore made_;
};

namespace {

// The numbers of the engine's error kinds.
int errorNumber(const QString& name) {
    if (name == u"SyntaxError") return 1002;
    if (name == u"ReferenceError") return 5009;
    if (name == u"TypeError") return 5002;
    if (name == u"RangeError") return 5029;
    return 0;
}

// A Boolean stays one; any other value is its text (an array has none).
QVariant evalVBScript(const QString& expression) {
    vbscript::Value v;
    std::optional<vbscript::Error> error = vbscript::Evaluate(expression, v);
    if (!error && v.type == vbscript::Value::Array) error = vbscript::Error{13, QStringLiteral("Type incompatible")};
    if (error) throw EScriptError{error->description, error->number};
    if (v.type == vbscript::Value::Boolean) return QVariant(v.number != 0);
    return QVariant(vbscript::ToText(v));
}

QString boundText(std::chrono::milliseconds bound) {
    return bound >= 1s ? QStringLiteral("%1 s").arg(bound.count() / 1000.0) : QStringLiteral("%1 ms").arg(bound.count());
}

// The variables of a list that the list being run declares, with their values.
void addVariables(TVariables& vars, const TMacroDocument& list, ScriptVariables& out) {
    for (ScriptVariable v : DeclaredScriptVariables(&list)) {
        const QString kind = vars.KindOf(v.name);
        if (kind != u"Alpha" && kind != u"Numerique") continue;
        v.value = vars.ValueOf(v.name);
        v.numeric = kind == u"Numerique";
        out << v;
    }
}

}  // namespace

TScriptControl::TScriptControl() : js_(new JScriptThread(QCoreApplication::instance())) {}

TScriptControl::~TScriptControl() { delete js_.data(); }

void TScriptControl::Reset(std::chrono::milliseconds bound) {
    if (ScriptLanguageOf(Language) == ScriptLanguage::JScript) Eval(QStringLiteral("result=\"\""), bound);
}

QVariant TScriptControl::Eval(const QString& expression, std::chrono::milliseconds bound,
                              const std::function<bool()>& stopped) {
    switch (ScriptLanguageOf(Language)) {
        case ScriptLanguage::JScript: return evalJScript(expression, bound, stopped);
        case ScriptLanguage::VBScript: return evalVBScript(expression);
        case ScriptLanguage::Unknown: break;
    }
    throw EScriptError{QStringLiteral("Aucun moteur de script pour le langage « %1 »").arg(Language), 0};
}

namespace {
// What an evaluation on the engine's thread hands back.
struct Evaluation {
    QVariant value;                      // a Boolean, else the text of the value
    std::optional<EScriptError> thrown;  // what the script threw
    bool errorValue = false;             // an error object: what an interrupted script gives
};
}  // namespace

QVariant TScriptControl::evalJScript(const QString& expression, std::chrono::milliseconds bound,
                                     const std::function<bool()>& stopped) {
    if (!js_) throw EScriptError{QStringLiteral("Le moteur JScript n'est plus disponible"), 0};
    QJSEngine& js = js_->engine();
    std::promise<Evaluation> promise;
    std::future<Evaluation> done = promise.get_future();
    QMetaObject::invokeMethod(&js, [&js, &promise, expression] {
        QStringList thrownFrom;  // filled when the evaluation threw
        const QJSValue value = js.evaluate(expression, QString(), 1, &thrownFrom);
        Evaluation e;
        if (!thrownFrom.isEmpty())
            e.thrown = EScriptError{value.toString(), errorNumber(value.property(QStringLiteral("name")).toString())};
        else if (value.isBool()) e.value = value.toBool();
        else e.value = value.isUndefined() || value.isNull() ? QString() : value.toString();
        e.errorValue = value.isError();
        promise.set_value(std::move(e));
    });
    // Past the bound or at the stop the engine is interrupted (from this
    // thread: QJSEngine allows it), then the evaluation ends at once.
    const auto start = std::chrono::steady_clock::now();
    bool outlived = false;
    bool interrupted = false;
    while (!interrupted) {
        const auto left = bound - (std::chrono::steady_clock::now() - start);
        if (done.wait_for(stopped ? std::min<std::chrono::nanoseconds>(left, 10ms) : left) == std::future_status::ready)
            break;
        if (stopped) QCoreApplication::processEvents();
        outlived = std::chrono::steady_clock::now() - start >= bound;
        interrupted = outlived || (stopped && stopped());
        if (interrupted) js.setInterrupted(true);
    }
    Evaluation e = done.get();
    js.setInterrupted(false);
    if (interrupted && e.errorValue && !e.thrown)
        throw EScriptError{outlived ? QStringLiteral("Le script ne s'est pas terminé en %1 : il a été interrompu")
                                          .arg(boundText(bound))
                                    : QStringLiteral("Le script a été interrompu par l'arrêt de la macro"),
                           0};
    if (e.thrown) throw *e.thrown;
    return e.value;
}

namespace {
// A control for the program's life, made once there is an application object to own its engine.
TScriptControl* madeOnce(std::unique_ptr<TScriptControl>& control) {
    if (!control && QCoreApplication::instance()) control = std::make_unique<TScriptControl>();
    return control.get();
}
}  // namespace

TScriptControl* ScriptControl() {
    static std::unique_ptr<TScriptControl> control;
    return madeOnce(control);
}

QVariant MSScriptEval(TRunContext& ctx, const QString& params, QString* error) {
    const QString languageName = ParamView(Command::ScriptEval, params, ctx.Separator()).text(1);
    const ScriptLanguage language = ScriptLanguageOf(languageName);
    TScriptControl* control = ScriptControl();
    try {
        if (!control) throw EScriptError{QStringLiteral("Le moteur de script n'est pas disponible"), 0};
        ScriptVariables variables;
        addVariables(ctx.Vars, ctx.Main, variables);
        if (&ctx.ListBeingRun() != &ctx.Main) addVariables(ctx.Vars, ctx.ListBeingRun(), variables);
        control->Language = languageName;
        control->Reset(kRunBound);
        // The run's stops reach a script that runs: it is interrupted at once.
        const bool running = ctx.Running();
        return control->Eval(SubstituteVariables(language, ScriptExpressionOf(params), variables), kRunBound,
                             [&ctx, running] { return running && !ctx.Running(); });
    } catch (const EScriptError& e) {
        if (error) *error = e.Description + QStringLiteral(". code [") + QString::number(e.Number) + u']';
    }
    return QVariant();
}

// A Boolean makes the row a condition, decided by the value already in hand
// (evaluating again would repeat what the expression does); any other value
// goes into the result variable.
CommandResult ExecScriptEval(CommandCall& c) {
    QString error;
    const bool running = c.ctx.Running();
    const QVariant value = MSScriptEval(c.ctx, c.params, &error);
    if (!value.isValid()) return running && !c.ctx.Running() ? Done() : RunError(error);  // a stop is no error
    if (value.typeId() == QMetaType::Bool)
        BranchOnCondition(c, value.toBool(), QStringLiteral("ScriptEval"));
    else
        c.Write(c.param.text(2), value.toString());
    return Done();
}

bool TestScriptExpression(const TMacroDocument* list, int row) {
    static std::unique_ptr<TScriptControl> control;
    TScriptControl* sandbox = madeOnce(control);
    if (!sandbox) return false;
    // The checker's sandbox tries the third field alone, where the run evaluates the rest of the string.
    const ParamView p(Command::ScriptEval, list->params(row), ParamSeparator());
    sandbox->Language = p.text(1);
    return sandbox->Eval(ScriptTestExpression(list, ScriptLanguageOf(p.text(1)), p.textAt(3)), kPreviewBound).typeId() ==
           QMetaType::Bool;
}
