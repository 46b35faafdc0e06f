// "Lire", "Ecrire", "Champs" and clipboard files, run on the fake desktop.
#include "engine/ClipboardFile.h"
#include "tests/unit/HandlerSwap.h"
#include "engine/Handlers.h"
#include "engine/ListFile.h"

#include "tests/unit/RunTest.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>

#include <fcntl.h>
#include <unistd.h>

namespace {

using platform::ClipboardFormat;

// Each test builds a macro as (command, parameters) rows and runs it with run(), then checks
// variables, files, open files and the messages shown; alpha() supplies the declarations the Lire
// rows read into.
class FileCommands : public RunTest {
protected:
    // The rows that declare these Alpha variables.
    static QVector<QPair<QString, QString>> alpha(const QStringList& names) {
        QVector<QPair<QString, QString>> rows;
        // The second field is left empty, so a variable a read never reaches reads back as "". For
        // example, alpha({"A","B"}) gives {"Variable","A;;Alpha;"} and {"Variable","B;;Alpha;"}.
        for (const QString& n : names) rows.append({"Variable", n + ";;Alpha;"});
        return rows;
    }
};

TEST_F(FileCommands, SequentialReadsWrapAroundAfterTheLastLine) {
    write(path("deux.txt"), "un\r\ndeux\r\n");
    // The parameters are file;variable;position. Position 0 reads the next line in turn, so on
    // this two-line file the third read wraps around to "un".
    const QString read = path("deux.txt") + ";%1;0;";
    run(alpha({"A", "B", "C"}) +
        QVector<QPair<QString, QString>>{{"Lire", read.arg("A")}, {"Lire", read.arg("B")}, {"Lire", read.arg("C")}});
    EXPECT_TRUE(messages.shown.isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(var("A"), "un");
    EXPECT_EQ(var("B"), "deux");
    EXPECT_EQ(var("C"), "un");
    // The end of the run empties the open-file list, the same list that holds the read position
    // between the three rows.
    EXPECT_TRUE(runner().Context().OpenFiles.empty()) << "the end of the run closes the files";
}

TEST_F(FileCommands, DirectReadsTakeTheLastLineReadAndNeedNoWriteAccess) {
    // Each of LF, CR and CR LF ends a line, so "a\nb\rc" has three lines.
    write(path("trois.txt"), "a\nb\rc");
    write(path("vide.txt"), "");
    // The file is made read-only for its owner.
    QFile::setPermissions(path("trois.txt"), QFileDevice::ReadOwner);
    run(alpha({"A", "B", "C"}) + QVector<QPair<QString, QString>>{{"Variable", "N;2;Numerique;"},
                                                                  {"Lire", path("trois.txt") + ";A;5;"},
                                                                  {"Lire", path("vide.txt") + ";B;1;"},
                                                                  {"Lire", path("trois.txt") + ";C;N;"}});
    EXPECT_TRUE(messages.shown.isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(var("A"), "c");
    EXPECT_EQ(var("B"), "");
    EXPECT_EQ(var("C"), "b");
}

TEST_F(FileCommands, ReadErrorsAreRunTimeErrors) {
    const QString kLineTooLong = " : une ligne y est trop grande (plus de 16 Mio).";
    // With the checker off, rows such as the non-numeric position "X" reach the run and fail
    // there.
    settings().CheckCommands = false;  // the checker would refuse some of these rows
    // The file starts with the UTF-8 byte order mark; a sequential read refuses it.
    write(path("bom.txt"), "\xEF\xBB\xBFun\r\n");
    write(path("ok.txt"), "un\r\n");
    // The first line is one byte longer than kLongestLine. The cases below show that a direct read
    // and a sequential read both fail on it.
    write(path("long.txt"), QByteArray(textfile::kLongestLine + 1, 'x') + "\r\nun\r\n");  // a line past the bound
    struct Case {
        QString params, message;
    } cases[] = {
        {path("absent.txt") + ";A;1;", "Nom de Fichier invalide (" + path("absent.txt") + ")."},
        {path("bom.txt") + ";A;0;", "Fichier ASCII non reconnu."},
        {path("ok.txt") + ";A;X;", "La variable X ne contient pas une valeur numérique entière(X)."},
        {path("long.txt") + ";A;1;", "Impossible d'accéder au fichier nommé " + path("long.txt") + kLineTooLong},
        {path("long.txt") + ";A;0;", "Impossible d'accéder au fichier nommé " + path("long.txt") + kLineTooLong},
    };
    for (const Case& c : cases) {
        run(alpha({"A"}) + QVector<QPair<QString, QString>>{{"Lire", c.params}});
        // Each message ends with the stop suffix. "[Position 2]" names the Lire row, which comes
        // after the single Variable row.
        EXPECT_EQ(lastMessage(), c.message + " Arrêt de la macro. [Position 2]") << c.params.toStdString();
    }
}

// A line is read whole up to the longest one taken, its break where it may
// fall in what is read ahead.
TEST_F(FileCommands, LinesAreReadWholeUpToTheLongest) {
    const QByteArray longest(textfile::kLongestLine, 'x');
    write(path("f.txt"), QByteArray(64 * 1024 - 1, 'y') + "\r\ndeux\r" + longest + "\nquatre");
    run(alpha({"A", "B", "C"}) + QVector<QPair<QString, QString>>{{"Lire", path("f.txt") + ";A;2;"},
                                                                  {"Lire", path("f.txt") + ";B;3;"},
                                                                  {"Lire", path("f.txt") + ";C;4;"}});
    EXPECT_TRUE(messages.shown.isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(var("A"), "deux");
    // The longest allowed line comes back whole, with no byte cut off.
    EXPECT_EQ(var("B").toLatin1(), longest);
    EXPECT_EQ(var("C"), "quatre");
}

// Outside a run, with errors that do not stop anything.
TEST_F(FileCommands, ARefusedFileIsNotKeptOpen) {
    // The rows are only set here. RunRow runs each Lire on its own, outside a run, so no run end
    // closes the files.
    setRows({{"Variable", "[ERROR.ADAPTATOR];0;Numerique;"}, {"Variable", "A;;Alpha;"}});
    form->WriteVariable("VAR", "[ERROR.ADAPTATOR]", "0");
    write(path("ok.txt"), "x\r\n");
    // The file starts with the UTF-16LE byte order mark, so the read refuses it, and no message is
    // shown.
    write(path("bom.txt"), QByteArray("\xFF\xFEu\0", 4));
    RunRow(runner(), "Lire", path("ok.txt") + ";A;0;");
    RunRow(runner(), "Lire", path("bom.txt") + ";A;0;");
    EXPECT_EQ(lastMessage(), "");
    // Only ok.txt stays in the list, with one line read. The refused file was never added.
    ASSERT_EQ(runner().Context().OpenFiles.size(), 1u);
    EXPECT_EQ(runner().Context().OpenFiles[0].name, path("ok.txt"));
    EXPECT_EQ(runner().Context().OpenFiles[0].linesRead, 1);
    // Clearing the list by hand leaves no file open after the test.
    runner().Context().OpenFiles.clear();
    EXPECT_TRUE(runner().Context().OpenFiles.empty());
}

TEST_F(FileCommands, WriteAppendsCrLfLinesAndCreatesTheFolder) {
    const QString file = path("neuf/sous/sortie.txt");
    // The empty position appends. "texte libre" names no variable, so it is written as it stands.
    // Both missing folders are created.
    run({{"Variable", "T;bonjour;Alpha;"}, {"Ecrire", file + ";T;;"}, {"Ecrire", file + ";texte libre;;"}});
    EXPECT_TRUE(messages.shown.isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(bytes(file), "bonjour\r\ntexte libre\r\n");
}

TEST_F(FileCommands, WriteReplacesOneLinePaddingWithEmptyLines) {
    write(path("deux.txt"), "un\r\ndeux");
    run({{"Ecrire", path("deux.txt") + ";quatre;4;"}, {"Ecrire", path("deux.txt") + ";UN;1;"}});
    EXPECT_TRUE(messages.shown.isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(bytes(path("deux.txt")), "UN\r\ndeux\r\n\r\nquatre\r\n");
}

// A mebibyte of a letter that ends with the bytes given.
QByteArray mebibyteOf(const char* letter, const QByteArray& end) {
    // The given bytes end the first mebibyte exactly. For example, a 2-byte end leaves 1048574
    // letters before it.
    return QByteArray((1 << 20) - end.size(), letter[0]) + end;
}

// The lines not asked for keep their bytes, line breaks included; the new line
// is written in the file's own encoding (Windows-1252 when it is not UTF-8).
TEST_F(FileCommands, WriteOnALineKeepsTheOtherLinesByteForByte) {
    // what names the case, before is the file (null for no file), line is the position written,
    // and after is the bytes expected.
    struct Case {
        const char* what;
        QByteArray before;
        const char* line;
        QByteArray after;
    } cases[] = {
        {"Windows-1252", "caf\xE9\r\nx\r\nd\xE9j\xE0\r\n", "2", "caf\xE9\r\n\xE9t\xE9 5\x80\r\nd\xE9j\xE0\r\n"},
        {"UTF-8", "caf\xC3\xA9\nx\nfin", "2", "caf\xC3\xA9\n\xC3\xA9t\xC3\xA9 5\xE2\x82\xAC\nfin"},
        {"ASCII, breaks of each kind", "a\rb\nc\r\n", "3", "a\rb\n\xC3\xA9t\xC3\xA9 5\xE2\x82\xAC\r\n"},
        {"Windows-1252, past the end", "caf\xE9\n", "3", "caf\xE9\n\n\xE9t\xE9 5\x80\n"},
        {"new file", QByteArray(), "1", "\xC3\xA9t\xC3\xA9 5\xE2\x82\xAC\r\n"},
        {"a last UTF-8 character cut short", "abc\n\xC3", "1", "\xE9t\xE9 5\x80\n\xC3"},
        // The file is read a mebibyte at a time: neither a character nor a CR LF is cut in two.
        {"UTF-8, a character across two pieces", mebibyteOf("a", "\n\xC3") + "\xA9\nfin", "3",
         mebibyteOf("a", "\n\xC3") + "\xA9\n\xC3\xA9t\xC3\xA9 5\xE2\x82\xAC\n"},
        {"a CR LF across two pieces", mebibyteOf("a", "\r") + "\nb\r\nc", "2",
         mebibyteOf("a", "\r") + "\n\xC3\xA9t\xC3\xA9 5\xE2\x82\xAC\r\nc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path("f.txt");
        QFile::remove(file);
        // Only a null before skips the file; an empty but non-null array would still create an
        // empty file.
        if (!c.before.isNull()) write(file, c.before);
        // As the cases show, the new line takes Windows-1252 when the file is not valid UTF-8, and
        // UTF-8 for ASCII files and new files. Padding lines and the new line take the break the
        // file already uses, and CR LF for a new file.
        run({{"Variable", "T;été 5€;Alpha;"}, {"Ecrire", file + ";T;" + c.line + ";"}});
        EXPECT_TRUE(messages.shown.isEmpty()) << lastMessage().toStdString();
        // Comparing hex with spaces shows the first differing byte in the failure output.
        EXPECT_EQ(bytes(file).toHex(' '), c.after.toHex(' '));
    }
}

// The process's resident memory ("VmRSS:") or its peak ("VmHWM:"), in KiB.
qint64 memoryKiB(const QByteArray& key) {
    QFile status("/proc/self/status");
    // -1 stands for a status that cannot be read or a key that is absent.
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The peak of the resident memory set back to what it is now.
bool resetMemoryPeak() {
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    // Writing "5" to clear_refs resets the peak resident size (VmHWM) to the current one. Failure
    // to open or write returns false, and the test then stops.
    const bool reset = fd >= 0 && ::write(fd, "5", 1) == 1;
    if (fd >= 0) ::close(fd);
    return reset;
}

// A line is replaced in a file larger than any file read whole (64 MiB): the
// file is streamed, so the memory held stays small, and the new line still
// takes the file's encoding from a byte that comes last.
TEST_F(FileCommands, WriteReplacesALineOfAFileLargerThanAnyReadWhole) {
    const QString file = path("grand.txt");
    // 16 bytes repeated 65536 times make exactly 1 MiB.
    const QByteArray block = QByteArray("0123456789abcde\n").repeated(1 << 16);  // a mebibyte
    constexpr int kBlocks = 70;
    // The tail ends with a byte that is not valid UTF-8, so the file counts as Windows-1252 even
    // though that byte comes last.
    const QByteArray head = "un\r\ndeux\r\n", tail = "fin caf\xE9";  // Windows-1252
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(head);
        for (int i = 0; i < kBlocks; ++i) ASSERT_EQ(out.write(block), block.size());
        out.write(tail);
    }
    const qint64 size = QFileInfo(file).size();
    // 10 + 70 MiB + 8 = 73400338 bytes, above the 64 MiB (67108864) bound.
    ASSERT_GT(size, qint64(64) << 20);

    ASSERT_TRUE(resetMemoryPeak());
    const qint64 before = memoryKiB("VmRSS:");
    run({{"Variable", "T;été;Alpha;"}, {"Ecrire", file + ";T;2;"}});
    // The peak grown above the resident size before the run bounds what the write held at any
    // time.
    const qint64 grown = memoryKiB("VmHWM:") - before;
    EXPECT_TRUE(messages.shown.isEmpty()) << lastMessage().toStdString();
    // The bound is 16 MiB. It is skipped under a sanitizer, whose own bookkeeping grows the
    // resident memory.
    if (!HEAP_CHECKED_BY_SANITIZER) EXPECT_LT(grown, 16 * 1024) << "KiB held at most while the file was written";

    QCryptographicHash expected(QCryptographicHash::Sha256), written(QCryptographicHash::Sha256);
    expected.addData(QByteArrayView("un\r\n\xE9t\xE9\r\n"));
    for (int i = 0; i < kBlocks; ++i) expected.addData(block);
    expected.addData(tail);
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The 4 bytes of "deux" became the 3 Windows-1252 bytes of "été", so the file is one byte
    // shorter.
    EXPECT_EQ(in.size(), size - 1);  // "deux" became "été"
    ASSERT_TRUE(written.addData(&in));
    EXPECT_EQ(written.result().toHex(), expected.result().toHex());
    // Hidden files are listed too, so a leftover temporary file of any name would fail the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"grand.txt"}))
        << "no temporary file left";
}

TEST_F(FileCommands, WriteRefusesAPositionBelowOneOrNotANumber) {
    write(path("f.txt"), "un\r\n");
    // Each refused position leaves the file untouched. "[Position 1]" is the single row.
    for (const char* position : {"0", "-3", "x"}) {
        run({{"Ecrire", path("f.txt") + ";deux;" + position + ";"}});
        EXPECT_EQ(lastMessage(), "Position d'écriture invalide. Arrêt de la macro. [Position 1]") << position;
        EXPECT_EQ(bytes(path("f.txt")), "un\r\n");
    }
    // A relative file name is refused before anything is written.
    run({{"Ecrire", "relatif.txt;deux;;"}});
    EXPECT_EQ(lastMessage(), "Nom de Fichier invalide (relatif.txt). Arrêt de la macro. [Position 1]");
}

QByteArray png() {
    // A 3×2 red image with one blue pixel gives non-text bytes whose round trip a text path would
    // not survive.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.setPixel(1, 1, qRgb(0, 0, 255));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

TEST_F(FileCommands, ClipboardFilesRestoreEveryFormat) {
    // One text format with non-ASCII letters and one binary format check that every format is
    // saved with its exact bytes.
    const QVector<ClipboardFormat> saved = {{"text/plain;charset=utf-8", "Grüße"}, {"image/png", png()}};
    fake().SetClipboardData(saved);
    const QString file = path("copie.clp");
    // The lowercase .clp extension makes the file hold the whole clipboard rather than a line of
    // text.
    run({{"Ecrire", file + ";[CLIPBOARD];;"}});
    EXPECT_TRUE(messages.shown.isEmpty()) << lastMessage().toStdString();
    // The clipboard is changed before reading, so the check below can only pass if the file
    // restored it.
    fake().SetClipboardText("autre chose");
    run({{"Lire", file + ";[CLIPBOARD];0;"}});
    EXPECT_TRUE(messages.shown.isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(fake().GetClipboardData(), saved);
    EXPECT_TRUE(runner().Context().OpenFiles.empty());
}

// Nothing is saved of a clipboard that did not answer or holds more than
// the bound; a read the run's stop ended saves nothing and says nothing.
TEST_F(FileCommands, AClipboardThatIsNotReadWholeIsNotSaved) {
    using platform::ClipboardRead;
    fake().SetClipboardText("texte");
    const QString file = path("copie.clp");
    const struct {
        ClipboardRead read;
        QString message;
    } cases[] = {
        {ClipboardRead::NoAnswer,
         "Le presse-papiers n'a pas répondu : le programme qui le détient ne l'a pas donné en 3 secondes. Arrêt de "
         "la macro. [Position 1]"},
        {ClipboardRead::Cut, "Le presse-papiers contient plus de 32 Mo : il n'est pas enregistré dans le fichier " +
                                 file + ". Arrêt de la macro. [Position 1]"},
        {ClipboardRead::Stopped, ""},
    };
    for (const auto& c : cases) {
        // The fake answers the clipboard read with each outcome in turn. No outcome leaves a file,
        // and a stopped read shows no message.
        fake().clipboardRead = c.read;
        run({{"Ecrire", file + ";[CLIPBOARD];;"}});
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_FALSE(QFile::exists(file));
    }
}

TEST_F(FileCommands, AnUpperCaseClpIsAPlainTextFile) {
    fake().SetClipboardText("presse-papiers");
    const QString file = path("copie.CLP");
    run({{"Ecrire", file + ";[CLIPBOARD];;"}});
    EXPECT_EQ(bytes(file), "[CLIPBOARD]\r\n");
    run({{"Lire", file + ";[CLIPBOARD];1;"}});
    EXPECT_EQ(fake().clipboard, "[CLIPBOARD]");
}

TEST_F(FileCommands, ACorruptClipboardFileLeavesTheClipboardAlone) {
    // The layout is shown by LayoutOfTheRecords below: a name length, the UTF-16LE name, a data
    // size, the data, and a zero length as the end mark.
    const QByteArray good = CplBrd::EncodeClipboardFile({{"text/plain", "abc"}});
    const QByteArray cases[] = {
        good.left(good.size() - 1),                                                    // no whole end mark
        good + "x",                                                                    // something after the end mark
        QByteArray("\x05\x00\x00\x00", 4),                                             // a name past the end
        QByteArray::fromHex("91010000") + QByteArray(802, 'a') + QByteArray(8, '\0'),  // a name of 401
        QByteArray::fromHex("0100000061000a000000") + "abc" + QByteArray(4, '\0'),     // data past the end
        QByteArray(),
    };
    for (const QByteArray& corrupt : cases) {
        write(path("bad.clp"), corrupt);
        fake().SetClipboardText("gardé");
        run({{"Lire", path("bad.clp") + ";[CLIPBOARD];0;"}});
        EXPECT_TRUE(lastMessage().startsWith("Impossible de restaurer le presse-papiers depuis le fichier "))
            << corrupt.toHex().toStdString();
        EXPECT_EQ(fake().clipboard, "gardé");
        // The clipboard is never set, not even partly, before the whole file is checked.
        EXPECT_EQ(fake().calls.filter("SetClipboardData"), QStringList());
    }
}

TEST(ClipboardFile, LayoutOfTheRecords) {
    // A format with an empty name is left out; a format with empty data is kept.
    const QByteArray file = CplBrd::EncodeClipboardFile({{"a/b", "xyz"}, {"", "skipped"}, {"c", ""}});
    // name length, "a/b" in UTF-16LE, data size, data; the same for "c"; the end mark
    EXPECT_EQ(file, QByteArray::fromHex("03000000 61002f006200 03000000 78797a 01000000 6300 00000000 00000000"));
    QVector<ClipboardFormat> back;
    ASSERT_TRUE(CplBrd::DecodeClipboardFile(file, back));
    EXPECT_EQ(back, (QVector<ClipboardFormat>{{"a/b", "xyz"}, {"c", ""}}));
    // Four zero bytes alone, just the end mark, decode to no format.
    ASSERT_TRUE(CplBrd::DecodeClipboardFile(QByteArray(4, '\0'), back));
    EXPECT_TRUE(back.isEmpty());
}

TEST_F(FileCommands, FieldsByDelimiterRunsAndFixedPositions) {
    // The names come as name;index pairs. Index 9 names a run the source does not have.
    const QString names = "F1;1;F2;2;F3;3;F4;9;;;;;";
    run({{"Variable", "S;a,,b;Alpha;"},
         {"Variable", "F1;;Alpha;"},
         {"Variable", "F2;;Alpha;"},
         {"Variable", "F3;;Alpha;"},
         {"Variable", "F4;x;Alpha;"},
         {"Variable", "P;;Alpha;"},
         {"Variable", "T;abcdef;Alpha;"},
         {"Champs", "S;D;;;;X;;" + names},
         {"Champs", "T;F;P;2;4;"}});
    EXPECT_TRUE(messages.shown.isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(var("F1"), "a");
    // The run of delimiters between "a" and "b" counts as a field of its own, so indexes 1, 2 and
    // 3 give "a", ",," and "b".
    EXPECT_EQ(var("F2"), ",,");
    EXPECT_EQ(var("F3"), "b");
    EXPECT_EQ(var("F4"), "") << "a run that does not exist";
    // Fixed positions 2 to 4 of "abcdef", counted from 1 and inclusive, give "bcd".
    EXPECT_EQ(var("P"), "bcd");
}

TEST_F(FileCommands, FieldsWithOtherDelimitersAndAnEmptySource) {
    // With the checker off, the row with an empty source reaches the run.
    settings().CheckCommands = false;
    run({{"Variable", "A;?;Alpha;"},
         {"Variable", "B;?;Alpha;"},
         {"Champs", "un, deux|trois;D;;x;;x;|;A;2;B;5;"},
         {"Champs", ";D;;x;;;;A;1;"}});
    EXPECT_EQ(var("B"), "trois");
    // A is checked only after the second row, which clears it; B keeps what the first row gave.
    EXPECT_EQ(var("A"), "") << "an empty source empties every named field";
}

}  // namespace
