#pragma once
// Shared fixtures of the tests.
#include "core/Dialogs.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// A sanitizer checks the heap itself, and holds freed memory for a while:
// the C library's heap checks and the memory a process holds are its own then.
#if defined(__SANITIZE_ADDRESS__)
#define HEAP_CHECKED_BY_SANITIZER 1
#elif defined(__has_feature)
#define HEAP_CHECKED_BY_SANITIZER (__has_feature(address_sanitizer) || __has_feature(memory_sanitizer))
#else
#define HEAP_CHECKED_BY_SANITIZER 0
#endif

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Records every message box; answers with `answer` (or the first button offered).
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    QVector<MessageRequest> shown;
    int answer = mrNone;
    QStringList texts() const;  // of the boxes shown, in order
};

// A file's whole content written (its folder made first; a failure fails the test),
// and read back (absent: what a missing file gives).
void WriteBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path, const QByteArray& absent = {});
// A file of that size that holds only zeros, written as none: it takes no
// room on the disk (sparse).
void WriteSparseFile(const QString& path, qint64 size);

class QWidget;
// Acts on the input box ("Saisie") once it shows.
void WhenInputBoxShows(const std::function<void(QWidget&)>& act);

class QTextDocument;
class TForm1;
class TRunState;
class TRunner;
class TVariables;

// The run state and the variables of the run the installed services answer
// for: the fixture's runner once its main window is made.
TRunState& RunState();
TVariables& Variables();

// A fresh main window with the dialogs, a private program folder and the
// fake desktop; message boxes are recorded.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The runner the program body made for the window.
    TRunner& runner() const;
    // Replaces the macro with rows given as {keyword, params}.
    void setRows(const QVector<QPair<QString, QString>>& rows);
    QStringList rowTexts() const;  // "keyword|params" per row
    // The run's report with every line in it, whether its view shows or not.
    static QTextDocument& reportDocument();

    QTemporaryDir home;
    MessageRecorder messages;
    TForm1* form = nullptr;
};

// The main window shown, for the command dialogs.
class DialogsTest : public MainWindowTest {
protected:
    void SetUp() override;
    // Opens the dialog of that row for modifying it, as a double-click does.
    void edit(int row);
};
