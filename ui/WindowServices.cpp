/*
 * Implements the window side of the program's services with Qt dialogs: messages, colour, font,
 * file, text and printer choices, print preview, modal shows and Form29's load progress. Most
 * choosers return "nothing chosen" without showing anything on the offscreen platform or once the
 * program's end is requested. Message boxes and modal shows also end when their run wait ends,
 * through WaitEnd. Error reports, the edited config file and the end of an unattended run go to
 * Form1 when it has been made, else to the core services. AdvanceLoadProgress and EndLoadProgress
 * use Form29 unchecked, so they follow a ShowLoadProgress that returned true.
 */
#include "ui/WindowServices.h"

#include "core/RunControl.h"
#include "core/RunState.h"
#include "core/Services.h"
#include "core/Waits.h"
#include "ui/FileDialog.h"
#include "ui/Form.h"
#include "ui/InputBox.h"
#include "ui/Unit1.h"
#include "ui/Unit29.h"
#include "ui/Unit32.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>

#include <functional>

namespace {

// Nobody could ever answer a window on the offscreen platform, nor once the
// program is ending.
bool offscreen() { return QGuiApplication::platformName() == QLatin1String("offscreen") || EndRequested(); }

// Links each of our button flags to the Qt button shown for it and the result returned when that
// button is pressed.
struct ButtonMap {
    int ours;
    QMessageBox::StandardButton qt;
    int result;
};
constexpr ButtonMap kButtons[] = {
    {mbOK, QMessageBox::Ok, mrOk},          {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbYes, QMessageBox::Yes, mrYes},       {mbNo, QMessageBox::No, mrNo},
    {mbAbort, QMessageBox::Abort, mrAbort}, {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
};

}  // namespace

int TWindowServices::AskMessage(const MessageRequest& request) {
    // Once the end is requested, no box is shown and DefaultAnswer decides. Unlike the choosers,
    // the offscreen platform alone does not skip the box.
    if (EndRequested()) return DefaultAnswer(request);
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (request.type) {
        case MsgType::Warning: icon = QMessageBox::Warning; break;
        case MsgType::Error: icon = QMessageBox::Critical; break;
        case MsgType::Confirmation: icon = QMessageBox::Question; break;
        case MsgType::Information: break;
    }
    // Above the window it answers, and above every window of ours that stays on top.
    QMessageBox box(icon, request.caption, request.text, QMessageBox::NoButton, QApplication::activeWindow());
    // If any visible top-level window stays on top, the box does too, so it cannot end up behind
    // it.
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            box.setWindowFlag(Qt::WindowStaysOnTopHint);
    for (const ButtonMap& b : kButtons)
        if (request.buttons & b.ours) box.addButton(b.qt);
    // When the run's wait ends, the box closes with NoButton, which matches no entry below.
    const WaitEnd end(request.runWait, [&box] { box.done(QMessageBox::NoButton); });
    const auto pressed = QMessageBox::StandardButton(box.exec());
    for (const ButtonMap& b : kButtons)
        if (b.qt == pressed) return b.result;
    // Closed without a mapped button: mrCancel when Cancel was offered, else mrNone. With
    // mbYes|mbNo, closing the box gives mrNone.
    return request.buttons & mbCancel ? mrCancel : mrNone;
}

bool TWindowServices::ChooseColor(QColor& color) {
    if (offscreen()) return false;
    const QColor chosen = QColorDialog::getColor(color, QApplication::activeWindow());
    if (!chosen.isValid()) return false;
    color = chosen;
    return true;
}

bool TWindowServices::ChooseFont(QFont& font) {
    if (offscreen()) return false;
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, QApplication::activeWindow());
    if (ok) font = chosen;
    return ok;
}

bool TWindowServices::ChooseFile(TFileDialog& dialog) {
    if (offscreen()) return false;
    auto* owner = qobject_cast<QWidget*>(dialog.parent());
    if (dialog.kind() == TFileDialog::Folder) {
        const QString folder = QFileDialog::getExistingDirectory(owner, dialog.Title, dialog.FileName);
        if (folder.isEmpty()) return false;
        dialog.FileName = folder;
        return true;
    }
    // "Name|*.a|Other|*.b" becomes "Name (*.a);;Other (*.b)".
    const QStringList parts = dialog.Filter.split(u'|');
    QStringList filters, patterns;
    // Parts are taken in pairs, and an odd trailing part is dropped: "A|*.a|B" gives only "A
    // (*.a)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        patterns << parts[i + 1];
        // Only the shown pattern has kRunnableFiles replaced by "*"; patterns keeps the original
        // for ListFiles.
        const QString shown = QString(parts[i + 1]).replace(kRunnableFiles, QStringLiteral("*"));
        filters << parts[i] + QStringLiteral(" (") + shown + u')';
    }
    QFileDialog d(owner, dialog.Title, dialog.FileName, filters.join(QStringLiteral(";;")));
    const bool open = dialog.kind() == TFileDialog::Open;
    d.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    d.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!open) d.setDefaultSuffix(dialog.DefaultExt);  // the overwrite question asks about the full name
    // FilterIndex is 1-based; a value out of range leaves the dialog's own first filter.
    if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size())
        d.selectNameFilter(filters[dialog.FilterIndex - 1]);
    // A filter holding kRunnableFiles makes the dialog use Qt's own widgets instead of the
    // platform's.
    if (dialog.Filter.contains(kRunnableFiles)) d.setOption(QFileDialog::DontUseNativeDialog);
    ListFiles(d, filters, patterns);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
    dialog.FileName = d.selectedFiles().first();
    // Gives back the chosen filter's 1-based position, or 0 when indexOf finds none and returns
    // -1.
    dialog.FilterIndex = int(filters.indexOf(d.selectedNameFilter())) + 1;
    return true;
}

bool TWindowServices::AskText(const QString& caption, const QString& prompt, QString& text, bool password) {
    return !offscreen() && RunInputBox(caption, prompt, text, password);
}

// A window shown during a run closes when the run stops. It shows over the
// main window, or amid the screen when that is hidden (a run or an export
// from the command line), never partly off the screen.
void TWindowServices::ShowModal(QWidget& window) {
    if (EndRequested()) return;
    window.setWindowModality(Qt::ApplicationModal);
    // Only a hidden window is placed, so one already shown keeps its place.
    if (!window.isVisible()) PlaceNear(window, Form1.made() ? static_cast<const QWidget*>(Form1) : nullptr);
    window.show();
    if (!offscreen()) {
        const WaitEnd end(true, [] {});
        while (window.isVisible() && !end.reached()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        window.hide();
    }
    window.setWindowModality(Qt::NonModal);
}

bool TWindowServices::ChoosePrinter(QPrinter& printer) {
    if (offscreen()) return false;
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

void TWindowServices::PreviewPrint(QPrinter& printer, const QString& title,
                                   const std::function<void(QPrinter&)>& paint) {
    if (offscreen()) return;
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter* p) { paint(*p); });
    dialog.exec();
}

void TWindowServices::ShowInternalError(const QString& message) {
    if (Form1.made()) Form1->ShowInternalError(message);
    else CoreServices::ShowInternalError(message);
}

void TWindowServices::EndUnattendedRun() {
    if (Form1.made()) Form1->close();
}

QString TWindowServices::EditedConfigFile() {
    return Form1.made() ? Form1->GetConfigFileName() : CoreServices::EditedConfigFile();
}

int TWindowServices::AskPassword(const QString& password) { return Form32->AskPassword(password); }

bool TWindowServices::ShowLoadProgress(const QString& text) {
    TForm29* progress = Form29;  // null where no window is made (no editor)
    if (!progress) return false;
    progress->Label1->setText(text);
    progress->ProgressBar1->setRange(0, 100);
    progress->ProgressBar1->setValue(0);
    progress->ShowProgress(true);  // Esc in it stops the load
    QApplication::processEvents();
    return true;
}

bool TWindowServices::AdvanceLoadProgress(int percent) {
    Form29->ProgressBar1->setValue(percent);
    QApplication::processEvents();
    // True once the user has cancelled the load in Form29.
    return Form29->Cancelled;
}

void TWindowServices::EndLoadProgress() { Form29->close(); }
