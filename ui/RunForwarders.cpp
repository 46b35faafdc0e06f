// The main window's run methods: the caption, the position being run, the
// variables, and the rest forwarded to the engine's runner.
#include "core/RunControl.h"
#include "ui/MacroList.h"

#include "core/MessageTexts.h"
#include "core/RunState.h"
#include "core/Services.h"
#include "core/Variables.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QFileInfo>

// Any ExecState outside 0..5 counts as state 0. States 1 and 5 show RunIcon when it is set, and
// otherwise the icon the application had when this method first ran, which is kept in a static.
// For example, state 5 on the file "a.mcr" gives "a.mcr " followed by the text of "Lng_State5".
QString TForm1::GetStateCaption() {
    // The states as the language names them ("Form1", "Lng_State0" to "Lng_State5").
    static const QIcon normalIcon = QApplication::windowIcon();  // the icon of start-up
    const int execState = Services().Run().State().ExecState;
    const int state = execState >= 0 && execState <= 5 ? execState : 0;
    const bool running = state == 1 || state == 5;
    const QIcon& icon = running && !RunIcon.isNull() ? RunIcon : normalIcon;
    // The icon is set only when its cacheKey differs, so calling this on every state change does
    // not reset an unchanged icon.
    if (QApplication::windowIcon().cacheKey() != icon.cacheKey()) QApplication::setWindowIcon(icon);
    // A macro with no file yet is named by NewMacroCaption instead of a file name.
    return (Macro->hasFile() ? QFileInfo(Macro->path()).fileName() : NewMacroCaption()) + u' ' +
           MessageText(QStringLiteral("Form1"), QStringLiteral("Lng_State%1").arg(state));
}

// While a sub-macro runs, the position is its own document and SubMacroRow; otherwise it is the
// main Macro and CurrentOrderIndex.
void TForm1::GetExecPosition(TMacroDocument*& list, int& row) {
    const TRunState& s = Services().Run().State();
    list = s.SubMacroList ? s.SubMacroList : Macro;
    row = s.SubMacroList ? s.SubMacroRow : s.CurrentOrderIndex;
}

// The section is ignored: variables are looked up by name alone, with def as the fallback.
void TForm1::ReadVariable(const QString&, const QString& name, const QString& def, QString& value) {
    value = Services().Run().Vars().Read(name, def);
}

// The section name only sets the third argument of Write, which is true just for "INITVAR".
void TForm1::WriteVariable(const QString& section, const QString& name, const QString& value) {
    Services().Run().Vars().Write(name, value, section == u"INITVAR");
}

void TForm1::Execute(QObject*, bool resumeContext, int startIndex) { Services().Run().Execute(resumeContext, startIndex); }
void TForm1::Execute1Click() { Services().Run().Execute1Click(); }
void TForm1::Paspas1Click() { Services().Run().Paspas1Click(); }
void TForm1::Stop1Click() { Services().Run().Stop1Click(); }
void TForm1::Reprendrelexcution1Click() { Services().Run().Reprendrelexcution1Click(); }
void TForm1::SpeedButton29Click() { Services().Run().SpeedButton29Click(); }
void TForm1::FormKeyUp(int key) { Services().Run().FormKeyUp(key); }
void TForm1::WaitWithMessages(unsigned milliseconds) { Services().Run().WaitWithMessages(milliseconds); }
void TForm1::FnctPause(const QString& params) { Services().Run().FnctPause(params); }
// list must not be null here, since its document is taken without a check.
void TForm1::Execute_commande(TListView* list, int& index, QVector<bool>& activeOrder) {
    Services().Run().Execute_commande(&list->document(), index, activeOrder);
}
void TForm1::AddToRapport(const QString& command, const QString& params) {
    Services().Run().AddToRapport(command, params);
}
double TForm1::StrToNumber(const QString& text) { return Services().Run().StrToNumber(text); }
void TForm1::RaiseExecError(const QString& message, int code) { Services().Run().RaiseExecError(message, code); }
// A null list passes a null document on to the runner.
void TForm1::ExpandParamValues(TListView* list, int row, QVector<ParamValue>& pairs) {
    Services().Run().ExpandParamValues(list ? &list->document() : nullptr, row, pairs);
}
