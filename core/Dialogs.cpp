/*
 * Turns message-box calls into MessageRequest values that Services().AskMessage answers, with the
 * application name as the caption when none is given. DefaultAnswer picks the answer a box falls
 * back to, and AnswerName gives an answer's French button label.
 */
#include "core/Dialogs.h"

#include "core/Services.h"

#include <QCoreApplication>

int MessageDlg(const QString& text, MsgType type, int buttons, const QString& caption, int defaultAnswer) {
    return Services().AskMessage(
        {text, caption.isEmpty() ? QCoreApplication::applicationName() : caption, type, buttons, defaultAnswer});
}

int RunMessageDlg(const QString& text, MsgType type, int buttons, const QString& caption) {
    MessageRequest request{text, caption.isEmpty() ? QCoreApplication::applicationName() : caption, type, buttons};
    // runWait is the only difference from MessageDlg, which also lets the caller choose a default
    // answer.
    request.runWait = true;
    return Services().AskMessage(request);
}

int DefaultAnswer(const MessageRequest& r) {
    if (r.defaultAnswer != mrNone) return r.defaultAnswer;
    // With no explicit default, the first button present in the order OK, Yes, No, Cancel wins:
    // mbYes | mbNo gives mrYes, and none of the four gives mrNone.
    for (auto [button, result] : {std::pair{mbOK, mrOk}, {mbYes, mrYes}, {mbNo, mrNo}, {mbCancel, mrCancel}})
        if (r.buttons & button) return int(result);
    return int(mrNone);
}

QString AnswerName(int answer) {
    switch (answer) {
    case mrOk: return QStringLiteral("OK");
    case mrYes: return QStringLiteral("Oui");
    case mrNo: return QStringLiteral("Non");
    case mrCancel: return QStringLiteral("Annuler");
    case mrAbort: return QStringLiteral("Abandonner");
    case mrRetry: return QStringLiteral("Réessayer");
    case mrIgnore: return QStringLiteral("Ignorer");
    // Answers without a label give an empty string.
    default: return QString();
    }
}

void ShowMessage(const QString& text) { MessageDlg(text, MsgType::Information, mbOK); }
