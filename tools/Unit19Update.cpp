// The update check of the "Mise à jour" tab: one GET of "update.ini" from the
// update server into memory, the news of the releases after this one, and
// the offer to open the installer's address. Nothing is installed here.
#include "core/BuildInfo.h"
#include "core/Dialogs.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "core/Waits.h"
#include "platform/Cp1252.h"
#include "tools/Unit19.h"
#include "tools/UpdateCheck.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace {
// A line "dd/mm/yy" that names a real day (two-digit years within fifty years of today).
QDate releaseDate(const QString& line) {
    // Only exactly two digits on each side of the slashes match, so "1/02/24" or a line with
    // trailing text gives an invalid QDate, which UpdateNews treats as an ordinary news line.
    static const QRegularExpression pattern(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d$"));
    if (!pattern.match(line).hasMatch()) return {};
    QDate day = QDate::fromString(line, QStringLiteral("dd/MM/yy"));
    // A two-digit year that parses to more than fifty years before the current year is moved a
    // century forward; a year parsed eighty years back becomes twenty years ahead.
    if (day.isValid() && day.year() < QDate::currentDate().year() - 50) day = day.addYears(100);
    return day;
}
}  // namespace

QString UpdateServer() {
    // An unset or empty variable falls back to the built-in server, so the check always has an
    // address to ask.
    const QString custom = qEnvironmentVariable("ORVANEL_UPDATE_URL");
    return custom.isEmpty() ? QStringLiteral("https://www.orvanel.org") : custom;
}

// Blocks in a nested event loop until the reply finishes or is dropped. On success the whole body
// goes into `into` and `error` is cleared; on failure `into` is left as it was and `error` holds
// the reason.
bool HttpGetToStream(const QUrl& url, QByteArray& into, QString& error, const HttpLimits& limits) {
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(limits.deadlineMs);
    QNetworkReply* reply = manager.get(request);
    QByteArray body;
    QString refused;  // why the answer was dropped
    auto drop = [&](const QString& why) {
        // The first reason wins: abort() can raise further signals, and a later drop must not
        // replace the cause already recorded.
        if (!refused.isEmpty()) return;
        refused = why;
        reply->abort();
    };
    const QString tooLong = QStringLiteral("réponse trop longue (plus de %1 Ko)").arg(limits.maxBytes / 1024);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        // A declared length above the limit is refused before any of the body is read.
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > limits.maxBytes) drop(tooLong);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        // Reads at most one byte past the limit, so going over is detected without buffering more;
        // with maxBytes 1024 and 1000 bytes held, at most 25 are read.
        body += reply->read(limits.maxBytes + 1 - body.size());
        if (body.size() > limits.maxBytes) drop(tooLong);
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        drop(QStringLiteral("pas de réponse complète en %1 s").arg(limits.deadlineMs / 1000.0));
    });
    // Waits as every wait does: the end of the program ends it at once.
    const WaitEnd end(false, [&] { drop(QStringLiteral("recherche interrompue, le programme s'arrête")); });
    // The transfer timeout only covers stalls; this single-shot timer bounds the whole answer,
    // however slowly it keeps arriving.
    deadline.start(limits.deadlineMs);
    while (refused.isEmpty() && !reply->isFinished()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Picks up bytes still unread after the last readyRead; the limit check below is repeated
    // because this read can cross it.
    if (refused.isEmpty() && reply->error() == QNetworkReply::NoError) body += reply->read(limits.maxBytes + 1 - body.size());
    if (refused.isEmpty() && body.size() > limits.maxBytes) refused = tooLong;
    error.clear();
    if (!refused.isEmpty()) error = QStringLiteral("Erreur : %1").arg(refused);
    else if (reply->error() != QNetworkReply::NoError) error = QStringLiteral("Erreur : %1").arg(reply->errorString());
    else into = body;
    // Deleted while the manager is still alive; the lambdas connected with reply as context go
    // with it.
    delete reply;
    return error.isEmpty();
}

// Collects lines from the top until the first date line not newer than this build. It returns
// whether any collected line is non-empty, and always puts a blank line first, preceded by the
// no-update message when nothing was found.
bool UpdateNews(const QStringList& lines, QStringList& news) {
    news.clear();
    const QDate thisRelease = releaseDate(ProgramBuildDate());
    for (const QString& line : lines) {
        const QDate day = releaseDate(line);
        if (day.isValid() && day <= thisRelease) break;
        news << line;
    }
    const bool any = std::any_of(news.cbegin(), news.cend(), [](const QString& l) { return !l.isEmpty(); });
    news.prepend(QString());
    if (!any) news.prepend(QStringLiteral("Aucune mise à jour n'a été trouvée sur le serveur."));
    return any;
}

void TForm19::Button7Click() {
    // Set before the request, so a failed check also counts as done.
    settings().UpdateCheckDone = true;  // failed or not, the check is done for its period
    Memo1->clear();
    Button7->setEnabled(false);
    Label33->setText(QStringLiteral("Status : Attendez SVP"));
    QByteArray text;
    QString error;
    const bool fetched = HttpGetToStream(QUrl(UpdateServer() + QStringLiteral("/Download/update.ini")), text, error);
    Label33->setText(fetched ? QStringLiteral("Status : Recherche terminée avec succès.") : error);
    Button7->setEnabled(true);
    QStringList news;  // none when nothing came
    // On failure `text` stays empty, so UpdateNews finds no news and the memo shows its no-update
    // message.
    const bool newer = UpdateNews(platform::cp1252Lines(text), news);
    Memo1->setPlainText(news.join(u'\n'));
    if (isVisible() && PageControl1->currentWidget() == TabSheet6) Memo1->setFocus();
    // The offer defaults to No.
    if (newer && MessageDlg(QStringLiteral("Une version plus recente de Orvanel existe. Voulez vous la télécharger ?"),
                            MsgType::Confirmation, mbYes | mbNo, QString(), mrNo) == mrYes)
        Services().OpenUrl(QUrl(UpdateServer() + QStringLiteral("/Download/Orvanel_install.exe")));
    // Records the day of this check, whatever its outcome.
    Label36->setText(QDate::currentDate().toString(kShortDateFormat));
}
