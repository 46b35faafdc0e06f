/*
 * Builds the internal-error report while the program runs. InstallCrashHandler loads the map file
 * and keeps the open macro's path and the selected row current for the fatal-signal handler.
 * Exceptions escaping event delivery reach OrvanelApplication::notify, which passes them to
 * BuildErrorReport to fill TForm34 with the head lines and the run lines. ShowInternalError fills
 * the same window for an error the program reports itself, stops the run and shows the window
 * modally unless the run is automatic.
 */
#include "ui/CrashWindow.h"

#include "core/CrashReport.h"
#include "core/FatalSignal.h"
#include "core/MacroDocument.h"
#include "core/MacroFile.h"
#include "core/MapFile.h"
#include "core/RunControl.h"
#include "core/RunState.h"
#include "core/Services.h"
#include "ui/OrvanelApplication.h"
#include "ui/Unit1.h"
#include "ui/Unit34.h"

#include <QDateTime>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

// Frees the map data with the main window.
class MapHolder : public QObject {
public:
    using QObject::QObject;
    // As a child of the main window, the holder is destroyed with it, and the map is freed then.
    ~MapHolder() override { uDebugEx::FreeMapFile(); }
};

// The library of the plug-in whose row the report names; empty for a
// built-in command's.
QString rowLibrary(TForm1* form) {
    TMacroDocument* list = nullptr;
    int row = 0;
    form->GetExecPosition(list, row);
    // The library is looked up only when the executing list has that row.
    return list && list->hasRow(row) ? Services().PluginLibrary(list->keyword(row)) : QString();
}

// The run line, the edit line, the current command and the variables it uses.
QStringList runLines(TForm1* form) {
    TMacroDocument* list = nullptr;
    int row = 0;
    form->GetExecPosition(list, row);
    const TRunState& state = Services().Run().State();
    // Outside the main macro, the position is "order.row", both 1-based. For example,
    // CurrentOrderIndex 1 and row 4 give "2.5". In the main macro it is the row alone.
    const QString position = list != form->Macro ? QStringLiteral("%1.%2").arg(state.CurrentOrderIndex + 1).arg(row + 1)
                                                 : QString::number(row + 1);
    QStringList lines;
    lines << QStringLiteral("Run :") + TForm1::BoolToText(state.MacroRunning) +
                 (state.MacroRunning ? QStringLiteral(" (") + position + u')' : QString());
    // The selected index is 0-based, with -1 for none, as ReportEditedLine takes it.
    lines << ReportEditedLine(RowEditing().modifying, form->ListView1->selectedIndex());
    const bool exists = list && list->hasRow(row);
    lines << QStringLiteral("Commande:") + (exists ? list->keyword(row) : QString());
    lines << QStringLiteral("Params:") + (exists ? list->params(row) : QString());
    QVector<ParamValue> used;
    Services().Run().ExpandParamValues(list, row, used);
    lines << QString() << QStringLiteral("***** VarUse *****");
    // Each variable is written as "name:'value'[kind]".
    for (const ParamValue& v : used) lines << v.name + QStringLiteral(":'") + v.value + QStringLiteral("'[") + v.kind + u']';
    return lines;
}

}  // namespace

void InstallCrashHandler(TForm1* form) {
    // The map stays loaded for the main window's lifetime, so reports made later can name
    // addresses without reading it again.
    uDebugEx::LoadMapFile();
    new MapHolder(form);
    InstallTerminateHandler();
    // The open macro and the row a dialog may modify, as a fatal signal's report names them.
    SetCrashMacroPath(ShownMacroPath(*form->Macro));
    // The path is set now, and again each time the document's path changes.
    QObject::connect(form->Macro, &TMacroDocument::pathChanged, form, [form] { SetCrashMacroPath(ShownMacroPath(*form->Macro)); });
    // The selected row moves with the selection, and with rows added, deleted or moved before it.
    const auto keepSelected = [form] { SetCrashSelectedRow(form->ListView1->selectedIndex()); };
    QObject::connect(form->ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, form, keepSelected);
    QObject::connect(form->Macro, &QAbstractItemModel::rowsInserted, form, keepSelected);
    QObject::connect(form->Macro, &QAbstractItemModel::rowsRemoved, form, keepSelected);
    QObject::connect(form->Macro, &QAbstractItemModel::rowsMoved, form, keepSelected);
    QObject::connect(form->Macro, &QAbstractItemModel::modelReset, form, keepSelected);
}

// An exception escaping the handling of any event is reported here instead of ending the program.
// The event then counts as not handled.
bool OrvanelApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        BuildErrorReport(CurrentExceptionClass(), QString::fromLocal8Bit(e.what()), LastThrowAddress());
    } catch (...) {
        BuildErrorReport(CurrentExceptionClass(), QString(), LastThrowAddress());
    }
    return false;
}

void BuildErrorReport(const QString& className, const QString& message, quintptr address) {
    // No report is made before the main window exists or while the application is closing down.
    if (!Form1.made() || QCoreApplication::closingDown()) return;
    // Made on first use; null when what failed was its own making.
    TForm34* report = Form34;
    if (!report) return;
    report->Memo1->clear();
    report->Panel1->setText(QStringLiteral("Class :") + className);
    QStringList lines = ReportHeadLines(QDateTime::currentDateTime(), message, address,
                                        uDebugEx::AddressToMapOffset(address), className, rowLibrary(Form1));
    lines << runLines(Form1);
    report->Memo1->setPlainText(lines.join(u'\n'));
    // In an automatic run the report is also written as an error line.
    if (Services().Run().State().AutoRun) WriteErrorLine(lines.join(u'\n'));
    report->show();
}

void TForm1::ShowInternalError(const QString& message) {
    TForm34* box = Form34;
    if (!box) return;
    box->Memo1->clear();
    box->Panel1->setText(QStringLiteral("Internal error [code 2]."));
    // An error the program reports itself has no throw address, so the address line is fixed at
    // zero.
    QStringList lines = {ReportDateLine(QDateTime::currentDateTime()), QStringLiteral("Message :") + message,
                         QStringLiteral("Addr exception : 0x00000000")};
    lines << runLines(this);
    box->Memo1->setPlainText(lines.join(u'\n'));
    TRunState& state = Services().Run().State();
    // A running macro is marked as ended in error before Stop1Click stops it.
    if (state.MacroRunning) state.RunEndedInError = true;
    Stop1Click();
    if (state.AutoRun) {  // nobody is there to close the box
        WriteErrorLine(lines.join(u'\n'));
        return;
    }
    Services().ShowModal(*box);
}
