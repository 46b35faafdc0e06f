// Execution contexts: files written byte by byte here, as another program
// would, resumed by a run; and the program's own files compared with them.
#include "core/Variables.h"
#include "engine/ContextOfExecute.h"
#include "engine/Handlers.h"
#include "engine/ListFile.h"
#include "engine/Runner.h"
#include "platform/Cp1252.h"
#include "tests/support/TestServices.h"
#include "tests/support/WatchedFifo.h"
#include "tests/unit/RunTest.h"
#include "ui/FileDialog.h"
#include "ui/Unit1.h"
#include "ui/Unit34.h"

#include <QDateTime>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtEndian>

#include <climits>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file's local modification time, packed as the context keeps it.
double packedAge(const QString& path) {
    const QDateTime t = QFileInfo(path).lastModified();
    return double(((t.date().year() - 1980) << 25) | (t.date().month() << 21) | (t.date().day() << 16) |
                  (t.time().hour() << 11) | (t.time().minute() << 5) | (t.time().second() / 2));
}

struct Context {
    QString macro;
    double age = 0;
    int row = 0, executed = 0;
    QString start = "10:11:12";
    QVector<QPair<QString, QString>> variables;
    struct File {
        QString path, age;
        int linesRead;
    };
    QVector<File> files;

    QByteArray bytes() const {
        QByteArray out(544, 0);
        auto shortString = [&](int at, const QString& s) {
            out[at] = char(s.size());
            out.replace(at + 1, int(s.size()), platform::toCp1252(s));
        };
        auto int32 = [&](int at, int32_t v) { qToLittleEndian(v, out.data() + at); };
        shortString(0, macro);
        qToLittleEndian(age, out.data() + 256);
        int32(264, row);
        int32(272, executed);
        shortString(276, start);
        int32(536, int32_t(variables.size()));
        int32(540, int32_t(files.size()));
        auto string = [&](const QString& s) {
            QByteArray n(4, 0);
            qToLittleEndian(int32_t(platform::toCp1252(s).size()), n.data());
            out += n + platform::toCp1252(s);
        };
        for (const auto& [name, value] : variables) {
            string(name);
            string(value);
        }
        for (const File& f : files) {
            string(f.path);
            string(f.age);
            string(QString::number(f.linesRead));
        }
        return out;
    }
};

class Contexts : public RunTest {
protected:
    // The rows, saved as a macro file so that the run knows its path.
    void openMacro(const QVector<QPair<QString, QString>>& rows) {
        setRows(rows);
        form->SaveDialog1->FileName = path("demo.mcr");
        form->SaveMacro(nullptr);
        ASSERT_EQ(form->StatusPanel[0]->text(), path("demo.mcr"));
    }
    void resume(const QByteArray& context) {
        write(path("demo.ctx"), context);
        messages.shown.clear();
        Variables().Clear();
        runner().ResumeContext(path("demo.ctx"));
    }
    // Declarations on rows 0 and 1 (never run when resuming at row 2), then the rows given.
    QVector<QPair<QString, QString>> macroRows(const QVector<QPair<QString, QString>>& rest) {
        return QVector<QPair<QString, QString>>{{"Variable", "A;avant;Alpha;"}, {"Variable", "L;;Alpha;"}} + rest;
    }
};

TEST_F(Contexts, AContextWrittenElsewhereResumesAtItsRowWithItsVariablesAndOpenFile) {
    write(path("lignes.txt"), "un\r\ndeux\r\ntrois\r\nquatre\r\n");
    openMacro(macroRows({{"Lire", path("lignes.txt") + ";L;0;"}}));
    Context c{path("demo.mcr"), packedAge(path("demo.mcr")), 2, 7};
    c.variables = {{"A", "reprise"}, {"L", ""}};
    c.files = {{path("lignes.txt"), "0", 2}};
    resume(c.bytes());
    EXPECT_TRUE(messages.shown.isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(var("L"), "trois");
    EXPECT_EQ(var("A"), "reprise");
    EXPECT_FALSE(RunState().RunEndedInError);
}

// A text file of the context that is gone, or shorter than the lines read,
// would be read again from its first line: the internal-error window names
// it and the run stops before its saved row. A file that is no regular file
// is never opened again (a FIFO would wait for a writer for good).
TEST_F(Contexts, AFileThatCannotBeTakenUpAgainStopsTheRunInTheInternalErrorWindow) {
    const QByteArray fifo = QFile::encodeName(path("tube"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // Both ends held here with a line in it: an opening or a read never waits.
    const int ends = ::open(fifo.constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(ends, 0);
    ASSERT_EQ(::write(ends, "un\r\n", 4), 4);
    const int watch = ::inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, fifo.constData(), IN_OPEN), 0);
    write(path("court.txt"), "un\r\ndeux\r\n");
    write(path("lignes.txt"), "un\r\ndeux\r\n");
    QStringList internalErrors;
    testServices().onModal = [&](QWidget& w) {
        if (auto* f = qobject_cast<TForm34*>(&w)) internalErrors << f->Memo1->toPlainText();
    };
    const struct {
        const char* name;
        Context::File file;
    } cases[] = {
        {"gone", {path("parti.txt"), "0", 1}},
        {"shorter than the lines read", {path("court.txt"), "0", 3}},
        {"no regular file", {path("tube"), "0", 1}},
    };
    openMacro(macroRows({{"Lire", path("lignes.txt") + ";L;0;"}, {"Variable", "B;fin;Alpha;"}}));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        internalErrors.clear();
        Context c{path("demo.mcr"), packedAge(path("demo.mcr")), 2};
        c.variables = {{"A", "reprise"}};
        c.files = {{path("lignes.txt"), "0", 1}, k.file};
        resume(c.bytes());
        EXPECT_TRUE(messages.shown.isEmpty()) << lastMessage().toStdString();
        ASSERT_EQ(internalErrors.size(), 1);
        EXPECT_TRUE(internalErrors[0].contains("Message :Fichier introuvable ou modifié après la sauvegarde du contexte. (" +
                                               k.file.path + ")"))
            << internalErrors[0].toStdString();
        EXPECT_EQ(var("A"), "reprise");
        EXPECT_EQ(var("L"), "?") << "no row ran";
        EXPECT_EQ(var("B"), "?");
        EXPECT_TRUE(RunState().RunEndedInError);
        EXPECT_EQ(RunState().ExecState, 0);
        EXPECT_TRUE(runner().Context().OpenFiles.empty());
    }
    char event[sizeof(inotify_event) + NAME_MAX + 1];
    EXPECT_LT(::read(watch, event, sizeof event), 0) << "the FIFO was opened";
    ::close(watch);
    ::close(ends);
}

// A context naming as its macro something that is no regular file (a FIFO
// would hold the opening for good): never opened, the message, nothing
// restored and nothing run.
TEST_F(Contexts, AMacroThatIsNoRegularFileIsNotOpened) {
    WatchedFifo fifo(path("tube.mcr"));
    ASSERT_TRUE(fifo.ready());
    openMacro(macroRows({{"Variable", "B;fin;Alpha;"}}));
    Context c{path("tube.mcr"), packedAge(path("tube.mcr")), 2};
    c.variables = {{"A", "reprise"}};
    resume(c.bytes());
    EXPECT_FALSE(fifo.opened());
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_TRUE(messages.shown[0].text.startsWith("Fichier introuvable ou modifié après la sauvegarde du contexte."))
        << messages.shown[0].text.toStdString();
    EXPECT_TRUE(messages.shown[0].text.contains(path("tube.mcr")));
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(form->StatusPanel[0]->text(), path("demo.mcr"));
    EXPECT_EQ(var("A"), "?");
    EXPECT_EQ(var("B"), "?");
}

// "Non" to a macro changed since the save restores nothing: the macro runs
// from its first row, its own declarations in force.
TEST_F(Contexts, DecliningAChangedMacroRunsItFromItsFirstRow) {
    openMacro(macroRows({{"Variable", "B;fin;Alpha;"}}));
    Context changed{path("demo.mcr"), packedAge(path("demo.mcr")) - 2, 2, 7};
    changed.variables = {{"A", "reprise"}, {"C", "sauvé"}};
    messages.answer = mrNo;
    resume(changed.bytes());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(lastMessage().startsWith("La macro a été enregistrée après la sauvegarde du contexte d'exécution"));
    EXPECT_EQ(var("A"), "avant");
    EXPECT_EQ(var("B"), "fin");
    EXPECT_EQ(var("C"), "?");
    EXPECT_EQ(RunState().ExecutedCount, 3);
    EXPECT_FALSE(RunState().RunEndedInError);
}

TEST_F(Contexts, AContextThatCannotBeTakenUpRunsNothing) {
    openMacro(macroRows({{"Variable", "B;fin;Alpha;"}}));
    Context truncated{path("demo.mcr"), packedAge(path("demo.mcr")), 2};
    truncated.variables = {{"A", "reprise"}};
    QByteArray cut = truncated.bytes();
    cut.chop(3);
    // Counts no file of this size can hold, read before anything is sized from them.
    auto counts = [&](int32_t variables, int32_t files) {
        QByteArray b = truncated.bytes();
        qToLittleEndian(variables, b.data() + 536);
        qToLittleEndian(files, b.data() + 540);
        return b;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        QString message;
    };
    for (const Case& k : {Case{"shorter than its counts", cut, "est illisible ou incomplet"},
                          Case{"no header", QByteArray(100, 0), "est illisible ou incomplet"},
                          Case{"impossible variable count", counts(0x7fffffff, 0), "est illisible ou incomplet"},
                          Case{"impossible file count", counts(1, 0x7fffffff), "est illisible ou incomplet"},
                          Case{"negative count", counts(-1, 0), "est illisible ou incomplet"}}) {
        SCOPED_TRACE(k.name);
        resume(k.bytes);
        EXPECT_EQ(var("B"), "?");
        EXPECT_EQ(var("A"), "?");
        ASSERT_FALSE(messages.shown.isEmpty());
        EXPECT_TRUE(messages.shown[0].text.contains(k.message)) << messages.shown[0].text.toStdString();
    }
}

TEST_F(Contexts, TheProgramWritesTheSameBytesAndListsOnlyTheOpenMacrosContexts) {
    write(path("lignes.txt"), "un\r\ndeux\r\n");
    openMacro(macroRows({}));
    Variables().SetEntries({{"A", "é;x", {}}, {"V", "", {}}});
    auto file = std::make_unique<QFile>(path("lignes.txt"));
    ASSERT_TRUE(file->open(QIODevice::ReadOnly));
    runner().Context().OpenFiles.push_back({path("lignes.txt"), std::move(file), 1});
    RunState().CurrentOrderIndex = 2;
    RunState().ExecutedCount = 9;
    RunState().RunStartTime = "10:11:12";
    RunState().SavedWindowState = 0;
    ASSERT_TRUE(QDir().mkpath(ContextFolder()));
    const QString saved = QDir(ContextFolder()).filePath("a & b.ctx");
    write(saved, "un ancien contexte lisible de tous");
    QFile::setPermissions(saved, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    ASSERT_TRUE(SaveExecutionContext(runner().Context(), saved));
    runner().Context().OpenFiles.clear();
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(saved).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // it holds every value, "[PASSWORD]" too
    Context c{path("demo.mcr"), packedAge(path("demo.mcr")), 2, 9};
    c.variables = {{"A", "é;x"}, {"V", ""}};
    c.files = {{path("lignes.txt"), QString::number(qint64(packedAge(path("lignes.txt")))), 1}};
    EXPECT_EQ(bytes(saved), c.bytes());

    Context other{path("autre.mcr")};
    write(QDir(ContextFolder()).filePath("autre.ctx"), other.bytes());
    EXPECT_EQ(SavedContextsOf(path("demo.mcr")), QStringList({"a & b.ctx"}));
    form->SpeedButton36->click();
    const QList<QAction*> items = form->PopupMenu7->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), "a && b.ctx");
    form->PopupMenu7->close();
}

}  // namespace
