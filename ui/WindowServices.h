#pragma once
// The answers of the person at the screen, in windows: message boxes, file,
// colour, font and print dialogs, input boxes, modal windows, the password
// window, the progress of long loads, the internal error window, and the
// main window closed at the end of an unattended run.
// The program body's services derive from it.
#include "core/Services.h"

class TWindowServices : public CoreServices {
public:
    int AskMessage(const MessageRequest& request) override;
    bool ChooseFile(TFileDialog& dialog) override;
    bool ChooseColor(QColor& color) override;
    bool ChooseFont(QFont& font) override;
    bool AskText(const QString& caption, const QString& prompt, QString& text, bool password) override;
    void ShowModal(QWidget& window) override;
    bool ChoosePrinter(QPrinter& printer) override;
    void PreviewPrint(QPrinter& printer, const QString& title, const std::function<void(QPrinter&)>& paint) override;
    void ShowInternalError(const QString& message) override;
    void EndUnattendedRun() override;
    QString EditedConfigFile() override;
    int AskPassword(const QString& password) override;
    bool ShowLoadProgress(const QString& text) override;
    bool AdvanceLoadProgress(int percent) override;
    void EndLoadProgress() override;
};
