// What plug-ins ask of the main window while they run or edit (messages 2258
// to 2265, plugins/OrvanelPlugin.h, which the layers cannot include).
#include "editors/PluginPalette.h"

#include "core/Helpers.h"
#include "core/MacroDocument.h"
#include "core/Params.h"
#include "core/Settings.h"
#include "engine/Runner.h"
#include "platform/WindowMessages.h"
#include "ui/EditorHost.h"
#include "ui/History.h"

#include <QPalette>

namespace {

enum PluginMessage : unsigned {
    WMPluginQuery = 2258,
    WMPluginStop = 2259,
    WMPluginSubMacro = 2260,
    WMPluginPosOrder = 2261,
    WMPluginGetVar = 2262,
    WMPluginSetVar = 2263,
    WMPluginError = 2264,
    WMPluginAddCommand = 2265,
};

// A text a plug-in passes as a message parameter.
QString text(quintptr pointer) { return QString::fromUtf8(reinterpret_cast<const char*>(pointer)); }

platform::HWND mainWindow() { return platform::HWND(EditorHost()->Window()->winId()); }

// Answers through the plug-in's GetInfoFromOrvanel; nothing to a plug-in no one knows.
void answer(const TDynamiqueOrder* p, const QString& key, const QString& text, int value, bool valid = true) {
    if (p) p->F.GetInfoFromOrvanel(key, text, value, valid);
}

// The rows of a keyword in a list, in order.
QVector<int> rowsOf(const TMacroDocument* list, const QString& keyword) {
    QVector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->keyword(i) == keyword) rows << i;
    return rows;
}

// The fields of a row as the editor splits them.
TParamFields fieldsOf(const QString& params) { return SplitFields(params, ParamSeparator(), SplitRule::Editor); }

// A colour as the classic desktop writes it: 0x00BBGGRR.
int colourValue(const QColor& c) { return c.red() | c.green() << 8 | c.blue() << 16; }

// The answers to the messages, about the run of that runner.
class TPluginMessages {
public:
    explicit TPluginMessages(TRunner& runner) : runner_(runner), ctx_(runner.Context()) {}

    platform::LRESULT onMessage(const platform::WindowMessage& m) {
        // Texts come as pointers into this program: another program's message cannot carry them.
        const bool local = !m.remote;
        switch (m.message) {
        case WMPluginQuery: query(m); break;
        case WMPluginStop: EditorHost()->Stop(); break;
        case WMPluginSubMacro:
            if (local) subMacroRow(sender(m.wParam), m.lParam);
            break;
        case WMPluginPosOrder: position(m); break;
        case WMPluginGetVar:
            if (local && m.lParam)
                answer(sender(m.wParam), QStringLiteral("GET_VAR_VALUE"), ctx_.Vars.ValueOf(text(m.lParam)), 0);
            break;
        case WMPluginSetVar:
            if (local && m.wParam) ctx_.Vars.Write(text(m.wParam), m.lParam ? text(m.lParam) : QString());
            break;
        case WMPluginError:
            if (local && m.lParam) error(int(qintptr(m.wParam)), text(m.lParam));
            break;
        case WMPluginAddCommand:
            if (local && m.lParam) addCommand(sender(m.wParam), text(m.lParam));
            break;
        default: break;
        }
        return 0;
    }

private:
    TMacroDocument* listBeingRun() const { return &ctx_.ListBeingRun(); }

    // The plug-in a message comes from (its module handle); null when no loaded plug-in has it.
    const TDynamiqueOrder* sender(platform::WPARAM module) const {
        const int i = ctx_.Plugins.IndexOfModule(module);
        return i > 0 ? &ctx_.Plugins.Orders[i] : nullptr;
    }

    // The row a plug-in's "Array param" queries read: the one being run, else
    // the selected one while a dialog edits it; false when there is none.
    bool currentRow(const TMacroDocument*& list, int& row) const {
        if (ctx_.State.ExecState != 0) {
            list = listBeingRun();
            row = ctx_.RowBeingRun();
        } else {
            list = EditedMacro();
            row = RowEditing().modifying ? EditorHost()->CurrentRow() : -1;
        }
        return list && list->hasRow(row);
    }

    // Query 35: the run goes on at the first "Label" row whose parameter string is
    // the atom's name, or starts there when no macro runs.
    void runFromLabel(platform::WPARAM atom) {
        const QString label = ctx_.Desktop().GlobalGetAtomName(quint32(atom)).left(255);
        const TMacroDocument* list = listBeingRun();
        for (int r = 0; r < list->count(); ++r) {
            if (list->keyword(r) != QLatin1String("Label") || list->params(r) != label) continue;
            if (ctx_.Running())  // the run goes on after the label's row, counted from 1 in the message
                platform::PostMessage(mainWindow(), WMPluginPosOrder, atom, r + 1);
            else
                EditorHost()->RunFrom(r);
            return;
        }
        runner_.RaiseExecError(QStringLiteral("Label ") + label + QStringLiteral(" introuvable"), 0);
    }

    void query(const platform::WindowMessage& m) {
        const int code = int(m.lParam);
        const TDynamiqueOrder* p = m.remote ? nullptr : sender(m.wParam);  // another program gets no answer
        const TMacroDocument* list = listBeingRun();
        const QStringList variables = list->Variables(true, true);
        switch (code) {
        case 0: ctx_.Plugins.CancelNewOrder(); return;
        case 1: {
            const QString alias = EditedMacro() ? EditedMacro()->alias() : QString();
            return answer(p, QStringLiteral("Macro filename"), !alias.isEmpty() ? alias : EditedMacroPath(), 0);
        }
        case 2: return answer(p, QStringLiteral("Filename plugin"), p ? p->Name : QString(), 0);
        case 3: return answer(p, QStringLiteral("Filename config"), ConfigFileName(EditedMacroPath()), 0);
        case 4: return answer(p, QStringLiteral("Char of separation"), QString(ParamSeparator()), 0);
        case 5: return answer(p, QStringLiteral("Count Order"), QString(), list->count());
        // No bitmap or font handles on this desktop.
        case 6: return answer(p, QStringLiteral("Handle BackGround"), QString(), 0, false);
        case 7: return answer(p, QStringLiteral("GetFont"), QString(), 0, false);
        case 8: return answer(p, QStringLiteral("GetFont"), QString(), colourValue(EditorHost()->TextColour()));
        case 9: return answer(p, QStringLiteral("OrvanelHandle"), QString(), int(mainWindow()));
        case 10: return answer(p, QStringLiteral("LibraryHandle"), QString(), p ? int(p->Module) : 0);
        case 31: return answer(p, QStringLiteral("ContextOfExecute"), QString(), ctx_.State.ExecState);
        case 32: return EditorHost()->Run();
        case 33:  // the Pause button is live only during a run
            if (ctx_.Running()) EditorHost()->Pause();
            return;
        case 34: return EditorHost()->Stop();
        case 35: return runFromLabel(m.wParam);
        case 36: return EditorHost()->NewMacro();
        case 1000:
        case 2000: return answer(p, QStringLiteral("Variable count"), QString(), int(rowsOf(list, QStringLiteral("Variable")).size()));
        case 3000: return answer(p, QStringLiteral("Objet count"), QString(), int(rowsOf(list, QStringLiteral("Objet")).size()));
        default: break;
        }
        if (code >= 11 && code <= 30) {
            const TMacroDocument* rows = nullptr;
            int row = -1;
            const bool exists = currentRow(rows, row);
            return answer(p, QStringLiteral("Array param"), exists ? fieldsOf(rows->params(row))[code - 10] : QString(), 0,
                          exists);
        }
        if (code > 1000 && code < 2000) {
            const qsizetype n = code - 1000;
            return answer(p, QStringLiteral("Variable name"), variables.value(n - 1), 0, n <= variables.size());
        }
        if (code > 2000 && code < 3000) {
            const qsizetype n = code - 2000;
            const bool known = n <= variables.size();
            return answer(p, QStringLiteral("Variable type"),
                          known ? ctx_.Vars.KindOf(variables[n - 1]) : QStringLiteral("Unknow"), 0, known);
        }
        if (code > 3000 && code < 4000) {
            const QVector<int> objects = rowsOf(list, QStringLiteral("Objet"));
            const qsizetype n = code - 3000;
            const bool known = n <= objects.size();
            return answer(p, QStringLiteral("Objet name"), known ? fieldsOf(list->params(objects[n - 1]))[1] : QString(),
                          0, known);
        }
        answer(p, QString(), QString(), 0, false);
    }

    // 0 asks for the row being run, counted from 1; n (from 1) makes the run
    // go on after row n of the list being run, a sub-macro's while one runs.
    // So the answer to 0 sent back goes on with the next row.
    void position(const platform::WindowMessage& m) {
        if (m.lParam == 0) {
            const TDynamiqueOrder* p = m.remote ? nullptr : sender(m.wParam);
            return answer(p, QStringLiteral("Pos Order"), QString(), ctx_.RowBeingRun() + 1);
        }
        if (m.lParam >= 1 && m.lParam <= listBeingRun()->count()) ctx_.GoOnAfter(int(m.lParam) - 1);
    }

    void subMacroRow(const TDynamiqueOrder* p, platform::LPARAM n) const {
        if (!p) return;
        const TMacroDocument* list = listBeingRun();
        if (n >= 1 && n <= list->count())
            p->F.GetListOrder(list->keyword(int(n - 1)), list->params(int(n - 1)), true);
        else
            p->F.GetListOrder(QString(), QString(), false);
    }

    // Codes 0 to 4 are run-time errors; from 5 on, a note in the report and "[ERROR]".
    void error(int code, const QString& message) {
        if (code < 5) return runner_.RaiseExecError(message, code);
        ctx_.Report.AddLine(message, QColor(0, 0x80, 0));
        ctx_.Vars.Write(QStringLiteral("[ERROR]"), message);
    }

    void addCommand(const TDynamiqueOrder* p, const QString& params) {
        if (!p) return;
        if (params.size() > kMaxFieldLength) return;
        const EditModeAs add(false);
        EditorHost()->AddRow({p->Name, params, p->ImageIndex});
    }

    TRunner& runner_;
    TRunContext& ctx_;
};

}  // namespace

void InstallPluginMessages(QWidget& main, TRunner& runner) {
    const platform::HWND window = platform::HWND(main.winId());
    platform::SetMessageHandler(window, [messages = std::make_shared<TPluginMessages>(runner)](
                                            const platform::WindowMessage& m) { return messages->onMessage(m); });
    QObject::connect(&main, &QObject::destroyed, [window] { platform::SetMessageHandler(window, {}); });
}
