// The "Fonction" command, category by category, on the fake desktop and the
// real file system.
#include "core/MacroFile.h"
#include "core/Startup.h"
#include "engine/mdlfnct.h"
#include "platform/SystemStatus.h"
#include "tests/unit/RunTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextEdit>

namespace {

// Fixture for the "Fonction" tests: each helper builds and runs a small macro, then reads its
// variables back, so every call starts from the rows it passes.
class Fonction : public RunTest {
protected:
    // Runs the declarations and one "Fonction" row writing into R (declared
    // by `result`); errors only report. R's value, "?" when nothing was written.
    QString fonction(const QString& params, const QString& result = "R;?;Alpha;",
                     const QVector<QPair<QString, QString>>& more = {}) {
        // The `more` rows go between R's declaration and the Fonction row, so any variable they
        // declare exists when the row resolves its parameters. With no `more`, the Fonction row is
        // the third row, which is the line number error messages quote.
        QVector<QPair<QString, QString>> rows = {{"Variable", "[ERROR.ADAPTATOR];4;Numerique;"}, {"Variable", result}};
        rows += more;
        rows.append({"Fonction", params});
        run(rows);
        return var("R");
    }
    // The value of [ERROR] after the last run, which the tests compare with the message a failing
    // row gives.
    QString error() { return var("[ERROR]"); }
    // A failed open is only an expectation failure, so the path is returned even then and the case
    // using it fails on its own.
    QString file(const QString& name, const QByteArray& contents) {
        QFile f(home.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
        return f.fileName();
    }
};

// One row of a table-driven test; `expected` is R's value after the run.
struct Case {
    QString params;
    QString expected;
    QString result = "R;?;Alpha;";  // the declaration of R
};

// The row's parameters go with each failure, so a failing entry of a table names itself.
void expectAll(const std::vector<Case>& cases, const std::function<QString(const Case&)>& run) {
    for (const Case& c : cases) EXPECT_EQ(run(c), c.expected) << c.params.toStdString();
}

// Positions and lengths count from 1: Position(s) 2;4 takes characters 2 to 4 of abcdef ("bcd"),
// Longueur 2;4 takes four from the second ("bcde"). An end before the start gives the empty text.
// Remplace works on R's own value and matches regardless of case, so "chat" and "CHAT" both become
// "chien", while Trouver does count case.
TEST_F(Fonction, Text) {
    const std::vector<Case> cases = {
        {"R;Texte;Longueur;abcdef;", "6"},
        {"R;Texte;Caractère(s)/Position(s);abcdef;2;4;", "bcd"},
        {"R;Texte;Caractère(s)/Longueur;abcdef;2;4;", "bcde"},
        {"R;Texte;Caractère(s)/Longueur;abcdef;0;3;", "abc"},  // a start below 1 counts from 1
        {"R;Texte;Caractère(s)/Longueur;abcdef;5;9;", "ef"},   // stops at the end
        {"R;Texte;Caractère(s)/Position(s);abcdef;4;2;", ""},
        {"R;Texte;Majuscule;éabcZ;", "éABCZ"},  // only a to z change
        {"R;Texte;Minuscule;ÉABCz;", "Éabcz"},
        {"R;Texte;Trouver;abcdef;cd;", "3"},
        {"R;Texte;Trouver;abcdef;CD;", "0"},  // case counts
        {"R;Texte;Trouver;abcdef;xy;", "0"},
        {"R;Texte;Remplace;chat;chien;", "Le chien et le chien", "R;Le chat et le CHAT;Alpha;"},
        {"R;Texte;Inconnue;abc;", "?"},  // an unknown function writes nothing
        {"R;Inconnue;Longueur;abc;", "?"},
    };
    // c.result is passed so that Remplace finds its text in R's declared value.
    expectAll(cases, [this](const Case& c) { return fonction(c.params, c.result); });
}

// Variables resolve in chains: T holds the name U, and U holds "bonjour".
TEST_F(Fonction, TextResolvesItsParameters) {
    // V is resolved once for the positions, twice for the case changes.
    const QVector<QPair<QString, QString>> vars = {
        {"Variable", "T;U;Alpha;"}, {"Variable", "U;bonjour;Alpha;"}, {"Variable", "P;2;Numerique;"}};
    // T gives U and then "bonjour", which is upper-cased.
    EXPECT_EQ(fonction("R;Texte;Majuscule;T;", "R;?;Alpha;", vars), "BONJOUR");
    // Start 2 and length 2 in "bonjour" give "on".
    EXPECT_EQ(fonction("R;Texte;Caractère(s)/Longueur;U;P;P;", "R;?;Alpha;", vars), "on");
    // Trouver also reaches "bonjour" through T, and "jour" starts at its fourth character.
    EXPECT_EQ(fonction("R;Texte;Trouver;T;jour;", "R;?;Alpha;", vars), "4");
}

// Parameters are numbered from 1 with R first, so the two positions after the text are parameters
// 5 and 6. An empty value is invalid too. Each failing row leaves R at "?", puts the message in
// [ERROR] and writes it to the report.
TEST_F(Fonction, BadPositionsAreReportedAndWriteNothing) {
    for (const auto& [params, message] : std::vector<std::pair<QString, QString>>{
             {"R;Texte;Caractère(s)/Position(s);abc;x;2;",
              "Le paramètre 5 de la commande Caractère(s)/Position(s) est invalide [x]."},
             {"R;Texte;Caractère(s)/Position(s);abc;1;2.5;",
              "Le paramètre 6 de la commande Caractère(s)/Position(s) est invalide [2.5]."},
             {"R;Texte;Caractère(s)/Longueur;abc;;1;",
              "Le paramètre 5 de la commande Caractère(s)/Longueur est invalide []."},
             {"R;Date;JJ/MM/AAAA;hier;", "Le paramètre de décalage de jour n'est pas une valeur numérique. [hier]"},
             {"R;Handle;Texte;abc;", "Numéro de handle invalide."},
             {"R;Handle;Texte;-5;", "Numéro de handle invalide."},
             {"R;Paramètre d'exécution;Paramètre n°;un;", "Numéro du paramètre d'exécution invalide."},
             {"R;Disque;Taille Totale;c;", "Lettre de lecteur invalide."},
             {"R;Disque;Type de disque;;", "Lettre de lecteur invalide."},
         }) {
        EXPECT_EQ(fonction(params), "?") << params.toStdString();
        EXPECT_EQ(error(), message);
        EXPECT_TRUE(reportDocument().toPlainText().contains(message));
    }
}

// The day offset may be negative or empty, and empty means today; each expected value is built
// from the same clock a moment earlier.
TEST_F(Fonction, DatesAndTimes) {
    const QDate today = QDate::currentDate();
    const QDate yesterday = today.addDays(-1);
    const std::vector<Case> cases = {
        {"R;Date;JJ/MM/AAAA;-1;", yesterday.toString("dd/MM/yyyy")},
        {"R;Date;JJ/MM/AAAA;;", today.toString("dd/MM/yyyy")},
        {"R;Date;JJMMAAAA;1;", today.addDays(1).toString("ddMMyyyy")},
        {"R;Date;AAAAMMJJ;0;", today.toString("yyyyMMdd")},
        {"R;Date;Jour;-1;", yesterday.toString("dd")},
        {"R;Date;Mois;;", today.toString("MM")},
        {"R;Date;Année;;", today.toString("yyyy")},
    };
    expectAll(cases, [this](const Case& c) { return fonction(c.params); });
    // The time of day moves during the test, so only the shape of the answer is checked.
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(fonction("R;Heure;HH:MM:SS;")).hasMatch());
    EXPECT_TRUE(QRegularExpression("^\\d{6}$").match(fonction("R;Heure;HHMMSS;")).hasMatch());
    const int hour = fonction("R;Heure;Heure;").toInt();
    // The hour may have turned between the run and this check. (h + 23) % 24 is the hour before,
    // so 0 allows 23.
    EXPECT_TRUE(hour == QTime::currentTime().hour() || hour == (QTime::currentTime().hour() + 23) % 24);
    // The minute is always written with two digits, e.g. "07".
    EXPECT_EQ(fonction("R;Heure;Minute;").size(), 2);
}

// The handles are given in decimal: 0x500 is 1280, 0x600 is 1536, 0x700 is 1792 and 0x800 is 2048.
TEST_F(Fonction, DesktopClipboardCursorScreenAndWindows) {
    fake().clipboard = "presse-papiers";
    fake().cursor = {12, 34};
    fake().screenSize = {1280, 800};
    // The same w is copied each time, so each window keeps the previous changes. 0x800 is still
    // maximized but not visible, and it answers "Indéterminé": being hidden wins over the show
    // state.
    platform::FakeWindow w{0x500, "Classe", "Titre", QRect(10, 20, 300, 200), 0, 0};
    fake().windows << w;
    w.handle = 0x600, w.show = platform::SW_SHOWMINIMIZED;
    fake().windows << w;
    w.handle = 0x700, w.show = platform::SW_SHOWMAXIMIZED;
    fake().windows << w;
    w.handle = 0x800, w.visible = false;
    fake().windows << w;
    const std::vector<Case> cases = {
        {"R;Clipboard;Texte;", "presse-papiers"},
        {"R;Curseur;Position X;", "12"},
        {"R;Curseur;Position Y;", "34"},
        {"R;Ecran;Longueur;", "1280"},
        {"R;Ecran;Largeur;", "800"},
        {"R;Ecran;Inconnue;", ""},  // an unknown function writes the empty text
        {"R;Handle;Texte;1280;", "Titre"},
        {"R;Handle;Longueur;1280;", "300"},
        {"R;Handle;Largeur;1280;", "200"},
        {"R;Handle;Position X;1280;", "10"},
        {"R;Handle;Position Y;1280;", "20"},
        {"R;Handle;Etat;1280;", "Normal"},
        {"R;Handle;Etat;1536;", "Réduit"},
        {"R;Handle;Etat;1792;", "Agrandi"},
        {"R;Handle;Etat;2048;", "Indéterminé"},
        // A handle that names no window (often 0 just after a program starts) answers as a hidden one.
        {"R;Handle;Etat;0;", "Indéterminé"},
        {"R;Handle;Etat;4242;", "Indéterminé"},
        {"R;Handle;Texte;0;", ""},
        {"R;Handle;Longueur;4242;", "0"},
        {"R;Handle;Position X;4242;", "0"},
    };
    // Handles that name no window give empty text, 0 for sizes and positions, and "Indéterminé"
    // for the state.
    expectAll(cases, [this](const Case& c) { return fonction(c.params); });
}

// A clipboard that does not answer is the row's error and writes nothing;
// a text cut at the bound is written and the cut said; so is a read of
// "[CLIPBOARD]", which gives nothing then.
TEST_F(Fonction, AClipboardThatDoesNotAnswerOrIsCutIsTheRowsError) {
    using platform::ClipboardRead;
    // The message a clipboard that never answers gives. It becomes [ERROR] and is written to the
    // report.
    const QString noAnswer =
        "Le presse-papiers n'a pas répondu : le programme qui le détient ne l'a pas donné en 3 secondes.";
    const QString cut = "Le presse-papiers contient plus de 32 Mo : seuls les 32 premiers Mo sont lus.";
    fake().clipboard = "début";
    const struct {
        ClipboardRead read;
        QString value, copied, error;  // of R, of C, in the report
    } cases[] = {
        {ClipboardRead::Whole, "début", "début", ""},
        {ClipboardRead::Cut, "début", "début", cut},
        {ClipboardRead::NoAnswer, "?", "", noAnswer},
    };
    // Whole, Cut and NoAnswer each go through the "Fonction" row and then through a plain read of
    // [CLIPBOARD].
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        fake().clipboardRead = c.read;
        EXPECT_EQ(fonction("R;Clipboard;Texte;"), c.value);
        // A report holds exactly one of the two messages when the case has an error, and neither
        // of them when the read is whole.
        EXPECT_EQ(reportDocument().toPlainText().count(noAnswer) + reportDocument().toPlainText().count(cut),
                  c.error.isEmpty() ? 0 : 1);
        if (!c.error.isEmpty()) EXPECT_EQ(error(), c.error);
        // C starts empty and gets [CLIPBOARD] appended. When the clipboard does not answer, C
        // stays empty even though [CLIPBOARD] was declared as "début".
        run({{"Variable", "[ERROR.ADAPTATOR];4;Numerique;"}, {"Variable", "[CLIPBOARD];début;Alpha;"},
             {"Variable", "C;;Alpha;"}, {"Calcul", "C;+;[CLIPBOARD];"}});
        EXPECT_EQ(var("C"), c.copied);
        if (!c.error.isEmpty()) EXPECT_TRUE(reportDocument().toPlainText().contains(c.error));
    }
}

// Nombre;n draws from 0 to n-1, so 3 gives only 0, 1 or 2. A bound of 1, 0 or a non-number always
// gives 0.
TEST_F(Fonction, Random) {
    QSet<QString> letters, numbers;
    for (int i = 0; i < 600; ++i) {
        letters << fonction("R;Hasard;Lettre;");
        numbers << fonction("R;Hasard;Nombre;3;");
    }
    // With 600 draws, the chance that one of the 26 letters never comes is about 26 × (25/26)^600,
    // below one in a hundred million.
    EXPECT_EQ(letters.size(), 26) << "A to Z, Z included";
    for (const QString& l : letters) EXPECT_TRUE(l.size() == 1 && l[0] >= u'A' && l[0] <= u'Z') << l.toStdString();
    EXPECT_EQ(numbers, (QSet<QString>{"0", "1", "2"}));
    EXPECT_EQ(fonction("R;Hasard;Nombre;1;"), "0");
    EXPECT_EQ(fonction("R;Hasard;Nombre;x;"), "0");
    EXPECT_EQ(fonction("R;Hasard;Nombre;0;"), "0");
}

// The function works on R's own numeric value. A non-numeric count of decimals gives the same
// answer as 2. Monétaire keeps two decimals, and −0.001 rounds to "0.00" with no sign. Tronc goes
// toward zero (−2.7 gives −2). An unknown function leaves R as it was.
TEST_F(Fonction, Numbers) {
    const std::vector<Case> cases = {
        {"R;Nombre;Décimales;2;", "3.14", "R;3.14159265358979;Numerique;"},
        {"R;Nombre;Décimales;0;", "3", "R;3.14159265358979;Numerique;"},
        {"R;Nombre;Décimales;x;", "3.14", "R;3.14159265358979;Numerique;"},
        {"R;Nombre;Monétaire;", "2.50", "R;2.5;Numerique;"},
        {"R;Nombre;Monétaire;", "0.00", "R;-0.001;Numerique;"},
        {"R;Nombre;Abs;", "2.5", "R;-2.5;Numerique;"},
        {"R;Nombre;Tronc;", "-2", "R;-2.7;Numerique;"},
        {"R;Nombre;Cos;", "1", "R;0;Numerique;"},
        {"R;Nombre;Sin;", "0", "R;0;Numerique;"},
        {"R;Nombre;Tang;", "0", "R;0;Numerique;"},
        {"R;Nombre;Cotang;", QString::number(1.0 / std::tan(1.0), 'g', 15), "R;1;Numerique;"},
        {"R;Nombre;Abs;", "12", "R;-12;Numerique;"},
        {"R;Nombre;Inconnue;", "-12", "R;-12;Numerique;"},
    };
    expectAll(cases, [this](const Case& c) { return fonction(c.params, c.result); });

    EXPECT_EQ(fonction("R;Nombre;Abs;", "R;abc;Alpha;"), "abc");
    EXPECT_EQ(error(), "[Ligne :3]- Fonction Nombre impossible à exécuter,car la valeur n'est pas numérique.");
}

// Parameter 0 is the program's own path, not the "orvanel" given. Parameter 3 is past the end and
// gives the empty text. The count leaves out parameter 0. The arguments are cleared at the end so
// later tests see none.
TEST_F(Fonction, RunParameters) {
    SetProgramArguments({"orvanel", "/un/essai.mcr", "deux"});
    EXPECT_EQ(fonction("R;Paramètre d'exécution;Paramètre n°;0;"), QCoreApplication::applicationFilePath());
    EXPECT_EQ(fonction("R;Paramètre d'exécution;Paramètre n°;2;"), "deux");
    EXPECT_EQ(fonction("R;Paramètre d'exécution;Paramètre n°;3;"), "");
    EXPECT_EQ(fonction("R;Paramètre d'exécution;Nombre de paramètre;"), "2");
    SetProgramArguments({});
}

// TMPDIR is followed when set, and "/tmp" is used otherwise. The fixed folders answer "/usr" and
// "/usr/bin". Folders end in "/", and a macro's alias, when set, wins over its path.
TEST_F(Fonction, SystemFolders) {
    qputenv("TMPDIR", home.path().toLocal8Bit());
    EXPECT_EQ(fonction("R;Répertoire système;Rep Temporaire;"), home.path());
    qunsetenv("TMPDIR");
    EXPECT_EQ(fonction("R;Répertoire système;Rep Temporaire;"), "/tmp");
    EXPECT_EQ(fonction("R;Répertoire système;Rep Maison;"), QDir::homePath());
    EXPECT_EQ(fonction("R;Répertoire système;Rep Windows;"), "/usr");
    EXPECT_EQ(fonction("R;Répertoire système;Rep Fichier prog;"), "/usr/bin");
    EXPECT_EQ(fonction("R;Répertoire système;Rep Orvanel;"), QDir(home.path()).absolutePath() + "/");
    form->Macro->setPath("/un/dossier/macro.mcr");
    EXPECT_EQ(fonction("R;Répertoire système;Rep Fichier Macro;"), "/un/dossier/");
    form->Macro->setAlias("/ailleurs/alias");
    EXPECT_EQ(fonction("R;Répertoire système;Rep Fichier Macro;"), "/ailleurs/");
    form->Macro->setAlias({});
}

// Sizes are in millions of bytes with two decimals: 64 000 000 000 bytes gives "64000.00". A path
// that does not exist gives the type "Does not exist".
TEST_F(Fonction, Disks) {
    const platform::DiskStatus disk = platform::DiskOf(home.path());
    EXPECT_EQ(fonction("R;Disque;Taille Totale;" + home.path() + ";"), QString::number(disk.bytesTotal / 1e6, 'f', 2));
    EXPECT_EQ(fonction("R;Disque;Type de disque;/nulle/part/;"), "Does not exist");
    EXPECT_FALSE(fonction("R;Disque;Type de disque;/;").isEmpty());
    EXPECT_EQ(fonction("R;Disque;Inconnue;/;"), "");
    // Other programs write and delete meanwhile (a build, the other tests): the
    // free size lies between two readings, give or take what they moved, which
    // stays well below the few percent a wrong unit would make.
    const qint64 before = platform::DiskOf("/").bytesFree;
    // The answer is in millions of bytes and is turned back into bytes before comparing.
    const double free = fonction("R;Disque;Taille Disponible;/;").toDouble() * 1e6;
    const qint64 after = platform::DiskOf("/").bytesFree;
    // The tolerance is the smaller of 256 MB and 1% of the first reading, e.g. 100 MB for a disk
    // with 10 GB free.
    const double moved = qMin(256e6, 0.01 * double(before));
    EXPECT_GE(free + moved, double(qMin(before, after)));
    EXPECT_LE(free - moved, double(qMax(before, after)));
}

// Both "\r\n" and "\n" end a record, a last line without an end still counts, and a final newline
// adds no empty record. "un\r\ndeux\ntrois" is 2+2+4+1+5 = 14 bytes. "t*.txt" matches only
// trois.txt in home. The extension is the last suffix only, and a dot in a folder name does not
// count.
TEST_F(Fonction, Files) {
    const QString three = file("trois.txt", "un\r\ndeux\ntrois");
    const QString ended = file("fin.txt", "un\ndeux\n");
    file("vide.txt", "");
    const QString missing = home.filePath("absent.txt");
    const std::vector<Case> cases = {
        {"R;Fichier;Nombre d'enregistrement;" + three + ";", "3"},
        {"R;Fichier;Nombre d'enregistrement;" + ended + ";", "2"},
        {"R;Fichier;Nombre d'enregistrement;" + home.filePath("vide.txt") + ";", "0"},
        {"R;Fichier;Nombre d'enregistrement;" + missing + ";", "0"},
        {"R;Fichier;Existe;" + three + ";", "oui"},
        {"R;Fichier;Existe;" + missing + ";", "non"},
        {"R;Fichier;Existe;" + home.path() + ";", "non"},  // a folder is no file
        {"R;Fichier;Taille octets;" + three + ";", "14"},
        {"R;Fichier;Taille octets;" + home.filePath("t*.txt") + ";", "14"},
        {"R;Fichier;Taille octets;" + missing + ";", "0"},
        {"R;Fichier;Extrait nom de fichier;/a/b/c.tar.gz;", "c.tar.gz"},
        {"R;Fichier;Extrait répertoire;/a/b/c.txt;", "/a/b"},
        {"R;Fichier;Extrait répertoire;/c.txt;", "/"},
        {"R;Fichier;Extrait extension;/a/b.d/c.tar.gz;", ".gz"},
        {"R;Fichier;Extrait extension;/a/b.d/c;", ""},
        {"R;Fichier;Inconnue;/a;", ""},
    };
    expectAll(cases, [this](const Case& c) { return fonction(c.params); });

    // It exists but is no file to count the lines of.
    EXPECT_EQ(fonction("R;Fichier;Nombre d'enregistrement;" + home.path() + ";"), "?");
    EXPECT_EQ(error(), "Le fichier " + home.path() + " n'est pas un fichier ordinaire mais un dossier.");
}

// Read-only comes from the permissions, hidden from the leading dot. The test expects "oui" for
// the system question on /dev/null, "oui" for archive on a plain file and "non" on a folder.
TEST_F(Fonction, FileAttributes) {
    const QString plain = file("plain.txt", "x");
    const QString hidden = file(".cache", "x");
    const QString readOnly = file("lecture.txt", "x");
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup);
    const QString missing = home.filePath("absent");
    struct Attr {
        const char* question;
        QString path;
        const char* answer;
    };
    const std::vector<Attr> cases = {
        {"en lecture seule?", readOnly, "oui"},
        {"en lecture seule?", plain, "non"},
        {"caché?", hidden, "oui"},
        {"caché?", plain, "non"},
        {"système?", "/dev/null", "oui"},
        {"système?", plain, "non"},
        {"répertoire?", home.path(), "oui"},
        {"répertoire?", plain, "non"},
        {"archive?", plain, "oui"},
        {"archive?", home.path(), "non"},
        {"d'identification de volume?", plain, "non"},
    };
    for (const Attr& a : cases)
        EXPECT_EQ(fonction(QString("R;Fichier;%1;%2;").arg(a.question, a.path)), a.answer)
            << a.question << " " << a.path.toStdString();
    // A missing file answers no question with "oui".
    for (const char* q :
         {"en lecture seule?", "caché?", "système?", "d'identification de volume?", "répertoire?", "archive?"})
        EXPECT_EQ(fonction(QString("R;Fichier;%1;%2;").arg(q, missing)), "non") << q;
    // Write permission goes back to the owner of lecture.txt once the questions are asked.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner);
}

// The times are set on the file itself, so the answers must be the file's own times and not the
// time of the run. Where the file system gives no birth time, creation is expected to equal the
// last modification.
TEST_F(Fonction, FileDatesAreTheFilesOwn) {
    const QString path = file("date.txt", "x");
    const QDateTime written(QDate(2021, 3, 4), QTime(5, 6, 7));
    const QDateTime read(QDate(2022, 8, 9), QTime(10, 11, 12));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
    ASSERT_TRUE(f.setFileTime(read, QFileDevice::FileAccessTime));
    f.close();
    EXPECT_EQ(fonction("R;Fichier;Date Modification Fichier;" + path + ";"), "04/03/2021 05:06:07");
    EXPECT_EQ(fonction("R;Fichier;Date Accès Fichier;" + path + ";"), "09/08/2022 10:11:12");
    const QFileInfo info(path);
    const QDateTime born = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
    EXPECT_EQ(fonction("R;Fichier;Date Création Fichier;" + path + ";"), born.toString("dd/MM/yyyy hh:mm:ss"));
    // A numeric variable gets the day number, its fraction the time of day.
    EXPECT_EQ(fonction("R;Fichier;Date Modification Fichier;" + path + ";", "R;0;Numerique;"),
              QString::number(mdlfnct::DateTimeToNumber(written), 'g', 15));
    // No such file: the date 0.
    EXPECT_EQ(fonction("R;Fichier;Date Accès Fichier;/nulle/part;", "R;1;Numerique;"), "0");
    // The same day 0 as a date in an Alpha variable is 30/12/1899.
    EXPECT_EQ(fonction("R;Fichier;Date Accès Fichier;/nulle/part;"), "30/12/1899");
}

}  // namespace
