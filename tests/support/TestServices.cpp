/*
 * Each question meant for the person at the screen goes to the hook a test has set, and without a
 * hook it gets an answer that never waits: the default button, false for cancelled, or a plain
 * show. System-variable and plug-in queries go to the test's table or hooks when they are set, and
 * otherwise fall back to the inherited AppServices behaviour. URLs, print previews and termination
 * statuses are only recorded, for the tests to inspect.
 */
#include "tests/support/TestServices.h"

#include <QCoreApplication>
#include <QShowEvent>
#include <QWidget>

// Assigning a default-constructed object clears every hook, sets sysVars to null and empties
// openedUrls, previews, previewTitle and terminations in one step.
void TestServices::reset() { *this = TestServices(); }

int TestServices::AskMessage(const MessageRequest& r) { return onMessage ? onMessage(r) : DefaultAnswer(r); }

bool TestServices::ChooseFile(TFileDialog& dialog) { return onChooseFile && onChooseFile(dialog); }

bool TestServices::ChooseColor(QColor& color) { return onChooseColor && onChooseColor(color); }

bool TestServices::ChooseFont(QFont& font) { return onChooseFont && onChooseFont(font); }

bool TestServices::AskText(const QString& caption, const QString& prompt, QString& text, bool password) {
    return onAskText && onAskText(caption, prompt, text, password);
}

// With an answer, the window's show handler runs and the answer acts on it,
// the window staying as the answer leaves it; without one it is only shown.
void TestServices::ShowModal(QWidget& window) {
    // Without a hook the window is shown without blocking and the call returns at once, so no test
    // ever waits on it.
    if (!onModal) return window.show();
    QShowEvent opened;
    // The show event is sent by hand, so the window's show handler has run before the hook acts on
    // it.
    QCoreApplication::sendEvent(&window, &opened);
    onModal(window);
}

bool TestServices::OpenDocument(const QString& path, const QString& fragment) {
    return onOpenDocument && onOpenDocument(path, fragment);
}

bool TestServices::OpenUrl(const QUrl& url) {
    // The URL is only recorded and reported as opened.
    openedUrls << url;
    return true;
}

bool TestServices::ChoosePrinter(QPrinter& printer) { return onChoosePrinter && onChoosePrinter(printer); }

void TestServices::PreviewPrint(QPrinter& printer, const QString& title,
                                const std::function<void(QPrinter&)>& paint) {
    ++previews;
    previewTitle = title;
    // The preview is counted and its title kept even when the print dialog is cancelled; paint
    // runs only when the onChoosePrinter hook accepts.
    if (ChoosePrinter(printer)) paint(printer);
}

// The status is recorded instead of ending the process, so a test can check it.
void TestServices::Terminate(int status) { terminations << status; }

TestServices& testServices() {
    // Function-local static: one instance for the whole test program, built on the first call.
    static TestServices services;
    return services;
}

bool TestServices::IsSysVar(const QString& name) {
    return sysVars ? sysVars->IsSysVar(name) : AppServices::IsSysVar(name);
}

bool TestServices::SysVarWritable(const QString& name) {
    return sysVars ? sysVars->IsWritable(name) : AppServices::SysVarWritable(name);
}

QString TestServices::ReadSysVar(const QString& name) {
    return sysVars ? sysVars->Read(name) : AppServices::ReadSysVar(name);
}

void TestServices::WriteSysVar(const QString& name, const QString& value) {
    if (sysVars) sysVars->Write(name, value);
    else AppServices::WriteSysVar(name, value);
}

bool TestServices::PluginKnown(const QString& keyword) {
    return onPluginKnown ? onPluginKnown(keyword) : AppServices::PluginKnown(keyword);
}

int TestServices::PluginIcon(const QString& keyword) {
    return onPluginIcon ? onPluginIcon(keyword) : AppServices::PluginIcon(keyword);
}

PluginCheck TestServices::CheckPluginRow(const QString& keyword, const QString& params) {
    return onCheckPluginRow ? onCheckPluginRow(keyword, params) : AppServices::CheckPluginRow(keyword, params);
}

void TestServices::ImportOtherLangText(const QString& fileName, TListView* list) {
    if (onImportOtherLangText) onImportOtherLangText(fileName, list);
}
