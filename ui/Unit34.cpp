/*
 * Builds the internal-error window: an icon, a caption, the report's first line in Panel1 and the
 * whole report in Memo1. When shown, the window either titles itself as a plain internal error,
 * when Panel1 holds exactly kInternal, or starts a one-second timer. Each tick updates a countdown
 * title, flags a running macro as ended in error and stops the run. When the countdown reaches
 * countdownTotal, the tick ends the program with code 3. Closing resets the elapsed count and
 * stops the timer, so a later show counts from the full total again.
 */
#include "ui/Unit34.h"

#include "core/RunControl.h"
#include "core/RunState.h"
#include "core/Services.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>


namespace {
const QString kInternal = QStringLiteral("Internal error [code 2].");
}  // namespace

TForm34::TForm34(QWidget* parent) : TForm(34, QStringLiteral("Orvanel"), parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    Label1 = new QLabel(QStringLiteral("Le module a généré l'erreur suivante :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Button1 = new QPushButton(QStringLiteral("Fermer"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    auto* head = new QHBoxLayout;
    head->addWidget(Image1);
    auto* texts = new QVBoxLayout;
    texts->addWidget(Label1);
    texts->addWidget(Panel1);
    head->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(Memo1, 1);
    layout->addWidget(Button1, 0, Qt::AlignRight);
    resize(520, 380);

    connect(Timer1, &QTimer::timeout, this, &TForm34::Timer1Timer);
    connect(Button1, &QPushButton::clicked, this, &TForm34::Button1Click);
}

void TForm34::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    FormShow();
}

void TForm34::FormShow() {
    // Panel1's text also picks the mode: only the exact kInternal text skips the countdown and
    // never starts the timer.
    if (Panel1->text() == kInternal) {
        setWindowTitle(QStringLiteral("Erreur interne"));
        return;
    }
    // With the defaults this first title says 30 seconds; after one tick it says 29.
    setWindowTitle(QStringLiteral("Orvanel va se terminer dans %1 seconde(s).")
                       .arg(countdownTotal - countdownElapsed));
    Timer1->start();
}

void TForm34::Timer1Timer() {
    ++countdownElapsed;
    setWindowTitle(QStringLiteral("Orvanel va se terminer dans %1 seconde(s).")
                       .arg(countdownTotal - countdownElapsed));
    TRunControl& run = Services().Run();
    // Only a macro that was running is flagged as ended in error; the run is stopped on every
    // tick, running or not.
    if (run.State().MacroRunning) run.State().RunEndedInError = true;
    run.State().MacroRunning = false;
    run.Stop1Click();
    // countdownElapsed grows by one per tick from 0, so with the default total of 30 the program
    // ends on the 30th tick.
    if (countdownElapsed == countdownTotal) {
        Timer1->stop();
        Services().Terminate(3);
    }
}

void TForm34::Button1Click() { close(); }

void TForm34::closeEvent(QCloseEvent* event) {
    countdownElapsed = 0;
    Timer1->stop();
    TForm::closeEvent(event);
}
