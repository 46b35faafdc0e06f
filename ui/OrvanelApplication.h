#pragma once
// The program's application object: what escapes an event handler goes to
// the crash report (core/CrashReport.h).
#include <QApplication>

class OrvanelApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
