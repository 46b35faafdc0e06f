// Exported programs for real: "orvanel m.mcr /fromExport" with its wizard
// answered by keys, then the result run from another folder, its plug-in
// in the plug-ins' host program and the macro it includes packed with it;
// crafted results refused by the stub.
#include "platform/ProgramMessages.h"
#include "tests/desktop/UnattendedRun.h"
#include "tests/support/ContainerTool.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStandardPaths>

namespace {

using desktoptest::Unattended;

class ExportDesktop : public Unattended {
protected:
    void SetUp() override {
        Unattended::SetUp();
        if (IsSkipped()) return;
        newHome();
        ASSERT_TRUE(QFile::copy(DIVOV_STUB, home->filePath("DivOV.exe")));
        ASSERT_TRUE(tmp.isValid() && elsewhere.isValid());
    }
    static void write(const QString& file, const QByteArray& bytes) { WriteBytes(file, bytes); }
    static QByteArray bytesOf(const QString& file) { return ReadBytes(file); }
    // Runs a program from the other folder with a private temporary folder.
    desktoptest::Outcome start(const QString& program, const QStringList& args = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", tmp.path());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("ORVANEL_HOME");
        env.remove("ORVANEL_PLUGIN_HOST");  // the packed one runs the plug-ins
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(elsewhere.path());
        p.start(program, args);
        desktoptest::Outcome out;
        out.ended = p.waitForStarted(10000) && p.waitForFinished(90000);
        if (!out.ended) p.kill(), p.waitForFinished(5000);
        out.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        out.errors = QString::fromLocal8Bit(p.readAllStandardError());
        return out;
    }
    // The window's frame, its title bar with it, lies within the screen.
    void expectWholeOnScreen(platform::HWND w) {
        QRect frame;
        ASSERT_TRUE(desk().GetWindowRect(w, frame));
        EXPECT_TRUE(QRect(0, 0, desk().GetSystemMetrics(platform::SM_CXSCREEN), desk().GetSystemMetrics(platform::SM_CYSCREEN))
                        .contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    }
    QStringList leftInTmp() const { return QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
    // "orvanel macro /fromExport" on the test's program folder; its wizard once shown, else 0.
    platform::HWND startExport(QProcess& exporter, const QString& macro) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORVANEL_HOME", home->path());
        env.insert("QT_QPA_PLATFORM", "xcb");
        exporter.setProcessEnvironment(env);
        exporter.start(ORVANEL_PROGRAM, {macro, "/fromExport"});
        return shown("Ajout de fichiers supplèmentaires");
    }
    // The program's window of that title once shown, else 0.
    platform::HWND shown(const QString& title) {
        platform::HWND w = 0;
        desktoptest::waitFor([&] {
            w = desk().FindWindow(platform::kOrvanelClass, title);
            return w && desk().IsWindowVisible(w);
        }, 30000);
        return w;
    }

    QTemporaryDir tmp, elsewhere;
};

TEST_F(ExportDesktop, TheExportedProgramRunsItsMacroFromAnywhere) {
    const QString input = home->filePath("donnees/a.txt"), output = elsewhere.filePath("sortie.txt");
    const QString twin = home->filePath("donnees/A.TXT");  // another file, but for the case of its name
    const QString declared = home->filePath("donnees/declare.txt");  // named by a declaration's value
    write(input, "contenu emporté\r\n");
    write(twin, "son jumeau\r\n");
    write(declared, "par la variable\r\n");
    write(output, "journal\r\n");  // a log the macro only writes: it stays where it is
    // An included macro, deep in folders, that reads a file beside it.
    QString deep = home->filePath("donnees");
    for (int i = 1; i <= 14; ++i) deep += QString("/d-%1").arg(i);
    const QString beside = deep + "/profond.txt";
    write(beside, "lu par l'inclus\r\n");
    const QString included = writeMacro({"Lire\t" + beside + ";T;1;", "Ecrire\t" + output + ";T;;"},
                                        QDir(home->path()).relativeFilePath(deep + "/inclus.mcr"));
    QFile config(home->filePath("config.ini"));
    ASSERT_TRUE(config.open(QIODevice::Append));
    config.write(QStringLiteral("[DynOrder]\n1=%1\n").arg(EXEMPLE_PLUGIN).toUtf8());
    config.close();
    const QString macro = writeMacro({"Variable\tT;;Alpha;", "Lire\t" + input + ";T;1;", "Ecrire\t" + output + ";T;;",
                                      "Lire\t" + twin + ";T;1;", "Ecrire\t" + output + ";T;;", "Variable\tU;;Alpha;",
                                      "Exemple\tU;par le plug-in;", "Ecrire\t" + output + ";U;;",
                                      "Variable\tF;" + declared + ";Alpha;", "Lire\tF;T;1;",
                                      "Ecrire\t" + output + ";T;;", "Variable\tX;1;Numerique;", "Examine\tX;=;1;",
                                      "Lire\t" + twin + ";T;1;", "Lire\t" + input + ";T;1;",
                                      "Ecrire\t" + output + ";T;;", "Inclusion\t" + included});
    // The export with its wizard, validated by the Return key.
    QProcess exporter;
    const platform::HWND wizard = startExport(exporter, macro);
    ASSERT_NE(wizard, 0u) << "no wizard";
    desktoptest::keyInto(desk(), wizard, "Return");
    ASSERT_TRUE(exporter.waitForFinished(60000)) << "the export did not end";
    EXPECT_EQ(exporter.exitCode(), 0);
    const QString result = home->filePath("essai.exe");
    EXPECT_TRUE(QString::fromLocal8Bit(exporter.readAllStandardError())
                    .contains("La macro a été exportée dans le programme " + result + "."));
    ASSERT_TRUE(QFileInfo(result).isExecutable());
    EXPECT_FALSE(QFile::exists(home->filePath("essai.~exe")));

    // The packed copies are the ones read: an original changes, others are gone.
    write(input, "original changé\r\n");
    ASSERT_TRUE(QFile::remove(declared));
    ASSERT_TRUE(QDir(home->filePath("donnees/d-1")).removeRecursively());
    const desktoptest::Outcome out = start(result);
    ASSERT_TRUE(out.ended);
    EXPECT_EQ(out.status, 0) << out.errors.toStdString();
    // Last, the file that the condition chose, then the one the included macro read.
    EXPECT_EQ(bytesOf(output), "journal\r\ncontenu emporté\r\nson jumeau\r\npar le plug-in\r\npar la variable\r\n"
                                "son jumeau\r\nlu par l'inclus\r\n");
    EXPECT_EQ(leftInTmp(), QStringList());
}

// Exported with the wizard's defaults: the program the macro starts is the
// machine's own, not packed; the file the macro writes, named by a variable,
// is written where the macro writes it.
TEST_F(ExportDesktop, AProgramTheMacroStartsRunsAndItsResultIsWhereItWasWritten) {
    const QString python = QStandardPaths::findExecutable("python3");
    ASSERT_FALSE(python.isEmpty());
    const QString result = home->filePath("resultat.txt"), started = elsewhere.filePath("python.txt");
    write(result, "avant\r\n");
    const QString macro = writeMacro({"Variable\tRes;" + result + ";Alpha;",
                                      "Execute\t" + python + ";-c \"open('" + started + "', 'w').write('lance')\";",
                                      "Ecrire\tRes;fait;;"});
    QProcess exporter;
    const platform::HWND wizard = startExport(exporter, macro);
    ASSERT_NE(wizard, 0u) << "no wizard";
    desktoptest::keyInto(desk(), wizard, "Return");
    ASSERT_TRUE(exporter.waitForFinished(60000)) << "the export did not end";
    ASSERT_EQ(exporter.exitCode(), 0) << exporter.readAllStandardError().toStdString();
    const desktoptest::Outcome out = start(home->filePath("essai.exe"));
    ASSERT_TRUE(out.ended);
    EXPECT_EQ(out.status, 0) << out.errors.toStdString();
    EXPECT_EQ(bytesOf(result), "avant\r\nfait\r\n");
    EXPECT_TRUE(desktoptest::waitFor([&] { return bytesOf(started) == "lance"; })) << "python3 did not run";
    EXPECT_EQ(leftInTmp(), QStringList());
}

// The export from the command line runs no macro: Esc closes the wizard's
// file dialog alone, as in the editor, and then cancels the wizard.
TEST_F(ExportDesktop, EscapeInTheWizardCancelsItsDialogOnly) {
    const QString data = home->filePath("a.txt");
    write(data, "x");
    QProcess exporter;
    const platform::HWND wizard = startExport(exporter, writeMacro({"Variable\tT;;Alpha;", "Lire\t" + data + ";T;1;"}));
    ASSERT_NE(wizard, 0u) << "no wizard";
    desktoptest::keyInto(desk(), wizard, "Tab");  // from the list to "Tout séléctionner"
    desktoptest::run("xdotool", {"key", "Tab", "space"});  // "Ajouter"
    const platform::HWND files = shown("Ouvrir");
    ASSERT_NE(files, 0u) << "no file dialog";
    desktoptest::keyInto(desk(), files, "Escape");
    EXPECT_TRUE(desktoptest::waitFor([&] { return !desk().IsWindowVisible(files); })) << "the file dialog closes";
    ASSERT_FALSE(exporter.waitForFinished(1000)) << exporter.readAllStandardError().toStdString();
    EXPECT_TRUE(desk().IsWindowVisible(wizard));
    desktoptest::keyInto(desk(), wizard, "Escape");
    ASSERT_TRUE(exporter.waitForFinished(10000)) << "Esc in the wizard cancels it";
    EXPECT_EQ(exporter.exitCode(), 0) << exporter.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(home->filePath("essai.exe")));
}

// The wizard shows whole on the screen, though the main window stays hidden;
// an export that fails (the language file it packs is missing) says why
// and ends with status 1.
TEST_F(ExportDesktop, AFailedExportEndsInErrorAfterAWizardShownWhole) {
    const QString data = home->filePath("a.txt");
    write(data, "x");
    QFile config(home->filePath("config.ini"));
    ASSERT_TRUE(config.open(QIODevice::Append));
    config.write("[Langage]\nLng=Deutsch\n");
    config.close();
    QProcess exporter;
    const platform::HWND wizard = startExport(exporter, writeMacro({"Variable\tT;;Alpha;", "Lire\t" + data + ";T;1;"}));
    ASSERT_NE(wizard, 0u) << "no wizard";
    expectWholeOnScreen(wizard);
    desktoptest::keyInto(desk(), wizard, "Return");
    ASSERT_TRUE(exporter.waitForFinished(60000)) << "the export did not end";
    EXPECT_EQ(exporter.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(exporter.readAllStandardError())
                    .contains("Fichier " + home->filePath("Deutsch.lng") + " introuvable."));
    EXPECT_FALSE(QFile::exists(home->filePath("essai.exe")));
}

// The progress window of the export, the main window hidden: whole on the
// screen, its title bar too, and drawn while the files are packed (this
// program, the largest, takes seconds).
TEST_F(ExportDesktop, TheProgressShowsWholeAndDrawnWhileTheFilesArePacked) {
    QProcess exporter;
    const platform::HWND wizard = startExport(exporter, writeMacro({"Commentaire\tbonjour"}));
    ASSERT_NE(wizard, 0u) << "no wizard";
    desktoptest::keyInto(desk(), wizard, "Return");
    const platform::HWND progress = shown("Chargement");
    ASSERT_NE(progress, 0u) << "no progress window";
    expectWholeOnScreen(progress);
    // The share of its pixels that are black, once it is drawn or gone.
    double black = 1;
    desktoptest::waitFor([&] {
        QRect frame;
        if (!desk().IsWindowVisible(progress) || !desk().GetWindowRect(progress, frame)) return true;
        const QImage seen = QGuiApplication::primaryScreen()
                                ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        qint64 blackPixels = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x) blackPixels += (seen.pixel(x, y) & 0xffffff) == 0;
        black = double(blackPixels) / double(qMax(1LL, qint64(seen.width()) * seen.height()));
        return black < 0.25;
    }, 60000);
    EXPECT_LT(black, 0.25) << "the progress window is black";
    ASSERT_TRUE(exporter.waitForFinished(60000)) << "the export did not end";
    EXPECT_EQ(exporter.exitCode(), 0) << exporter.readAllStandardError().toStdString();
}

// A program folder moved by ORVANEL_HOME without the stub: the stub beside
// the program serves, and the editor's menu item exports.
TEST_F(ExportDesktop, TheStubBesideTheProgramServesAProgramFolderMovedElsewhere) {
    ASSERT_TRUE(QFile::remove(home->filePath("DivOV.exe")));
    ASSERT_TRUE(QFile::exists(QFileInfo(ORVANEL_PROGRAM).dir().filePath("DivOV.exe")));
    const QString macro = writeMacro({"Commentaire\tbonjour"});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVANEL_HOME", home->path());
    env.insert("ORVANEL_EXPORTED_PROGRAM", DIVOV_STUB);  // small to pack
    env.insert("QT_QPA_PLATFORM", "xcb");
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(ORVANEL_PROGRAM, {macro, "/edt"});
    const platform::HWND main = shown("essai.mcr - Orvanel");
    ASSERT_NE(main, 0u) << "no editor";
    // "Exporter vers exécutable", the last item but one of the menu "Macro"; a
    // greyed item is passed over.
    desktoptest::keyInto(desk(), main, "alt+m");
    desktoptest::run("xdotool", {"key", "Up", "Up", "Return"});
    const platform::HWND wizard = shown("Ajout de fichiers supplèmentaires");
    ASSERT_NE(wizard, 0u) << "the menu item is greyed";
    desktoptest::keyInto(desk(), wizard, "Return");
    EXPECT_TRUE(desktoptest::waitFor([&] { return QFileInfo(home->filePath("essai.exe")).isExecutable(); }, 60000));
    editor.kill();
    editor.waitForFinished();
}

TEST_F(ExportDesktop, CraftedResultsAreRefusedAndWriteNothing) {
    write(home->filePath("m.mcr"), "");
    write(home->filePath("x"), "hors du dossier");
    const QJsonObject program{{"name", "\\orvanel.exe"}, {"source", QString(DIVOV_STUB)}};
    const QJsonObject macro{{"name", "\\m.mcr"}, {"source", home->filePath("m.mcr")}};
    auto entry = [&](const QString& name) { return QJsonObject{{"name", name}, {"source", home->filePath("x")}}; };
    // Where "\..\..\" leads from the stub's folder in tmp: tmp's parent.
    const QString escape = "evasion-" + QFileInfo(tmp.path()).fileName();
    const QJsonObject cases[] = {
        {{"entries", QJsonArray{program, macro, entry("\\..\\..\\" + escape)}}},
        {{"entries", QJsonArray{program, macro, entry("/tmp/" + escape)}}},
        {{"entries", QJsonArray{program, macro, entry("\\a\\\\x")}}},
        {{"entries", QJsonArray{program, macro, QJsonObject{{"name", "\\y"}, {"source", home->filePath("x")}, {"csize", 1 << 30}}}}},
        {{"entries", QJsonArray{macro}}},
    };
    const QString crafted = elsewhere.filePath("piege.exe");
    for (const QJsonObject& layout : cases) {
        QJsonObject withStub = layout;
        withStub["prefix"] = QString(DIVOV_STUB);
        withStub["offset"] = int(QFileInfo(DIVOV_STUB).size());
        ASSERT_TRUE(containertool::write(crafted, withStub));
        QFile::setPermissions(crafted, QFile::permissions(crafted) | QFileDevice::ExeOwner);
        const desktoptest::Outcome out = start(crafted);
        ASSERT_TRUE(out.ended);
        EXPECT_EQ(out.status, 2) << QJsonDocument(layout).toJson().toStdString();
        EXPECT_TRUE(out.errors.startsWith("DivOV : ")) << out.errors.toStdString();
        EXPECT_EQ(leftInTmp(), QStringList());
        EXPECT_FALSE(QFile::exists(QFileInfo(tmp.path()).path() + "/" + escape));
    }
}

}  // namespace
