// Export of a macro to a stand-alone program, offscreen: the wizard answered
// through the dialog seam, the result read back by the independent script.
#include "core/MacroFileRecord.h"
#include "core/Settings.h"
#include "core/Variables.h"
#include "engine/Runner.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "tests/support/ContainerTool.h"
#include "tests/support/TestServices.h"
#include "tests/support/TestSupport.h"
#include "tools/Export.h"
#include "tools/Unit33.h"
#include "ui/FileDialog.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QToolButton>
#include <QTreeWidget>

namespace {

class ExportTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        qputenv("ORVANEL_EXPORTED_PROGRAM", STAND_IN);
        ASSERT_TRUE(QFile::copy(DIVOV_STUB, home.filePath("DivOV.exe")));
        write(home.filePath("config.ini"), "[Recents]\r\n1=/x.mcr\r\n[Outils]\r\n1=/bin/true\r\n[DynOrder]\r\n"
                                           "1=Ancien.so\r\n[MAJ]\r\nRun=True\r\n[Control]\r\nRapport=True\r\n");
        QDir(home.path()).mkpath("Export");
        write(home.filePath("Export/garde.txt"), "à moi");
        QDir(work.path()).mkpath("x");
        write(work.filePath("x/a.bmp"), "image");
        write(work.filePath("t.txt"), "texte");
        testServices().onModal = [](QWidget& w) {
            if (&w == Form33) Form33->Button3Click();
        };
    }
    void TearDown() override {
        qunsetenv("ORVANEL_EXPORTED_PROGRAM");
        MainWindowTest::TearDown();
    }
    static void write(const QString& file, const QByteArray& bytes) { WriteBytes(file, bytes); }
    static QByteArray bytesOf(const QString& file) { return ReadBytes(file); }
    // The rows saved as the open macro m.mcr.
    void saveMacro(const QVector<QPair<QString, QString>>& rows) {
        setRows(rows);
        form->SaveDialog1->FileName = macro();
        form->SaveMacro(nullptr);
        ASSERT_TRUE(QFile::exists(macro()));
    }
    QString macro() const { return work.filePath("m.mcr"); }
    QString result() const { return work.filePath("m.exe"); }
    static QStringList rowsOf(const QByteArray& file) {
        QStringList rows;
        for (qsizetype at = 0; at + TMacroFileRecord::kSize <= file.size(); at += TMacroFileRecord::kSize) {
            const TMacroFileRecord r = TMacroFileRecord::fromBytes(file.constData() + at);
            rows << r.keyword + u'|' + r.params;
        }
        return rows;
    }
    // The result's entries by name, inflated into out/.
    QJsonObject unpack() {
        QDir(out.path()).removeRecursively();
        QDir().mkpath(out.path());
        return containertool::read(result(), out.path());
    }
    QStringList names(const QJsonObject& read) const {
        QStringList n;
        for (const QJsonValue& e : read["entries"].toArray()) n << e.toObject()["name"].toString();
        return n;
    }
    QByteArray entry(const QJsonObject& read, const QString& name) const {
        return bytesOf(out.filePath(QString::number(names(read).indexOf(name))));
    }
    // Exports the open macro, removes the files it packs, lays the entries
    // out as the stub does and runs the packed macro there. A run that never
    // ends is stopped, and fails the test.
    void runPacked(const QStringList& packedFiles) {
        Exporterversexecutable1Click();
        ASSERT_TRUE(QFileInfo(result()).isExecutable()) << messages.texts().join('\n').toStdString();
        for (const QString& file : packedFiles) ASSERT_TRUE(QFile::remove(file)) << file.toStdString();
        const QJsonObject read = unpack();
        QDir(laid.path()).removeRecursively();
        const QStringList entries = names(read);
        for (int i = 0; i < entries.size(); ++i) {
            const QString path = laid.path() + QString(entries[i]).replace('\\', '/');
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()) && QFile::copy(out.filePath(QString::number(i)), path));
        }
        form->OpenFileMacro(laid.filePath("m.mcr"), form->ListView1, QString(), -1);
        settings().GeneralActive = false;  // no delay between rows
        messages.shown.clear();
        constexpr int kRunaway = 5000;  // reads and writes of variables
        int seen = 0;
        const QMetaObject::Connection watchdog = QObject::connect(&Variables(), &TVariables::ValueSeen, [&] {
            if (++seen == kRunaway) form->Stop1Click();
        });
        form->Execute(form, false, 0);
        QObject::disconnect(watchdog);
        EXPECT_LT(seen, kRunaway) << "the packed macro ran on and on";
    }
    QString valueOf(const QString& name) {
        QString value;
        form->ReadVariable("VAR", name, "?", value);
        return value;
    }
    QStringList leftInWork() const {
        return QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QStringList leftInTmp() const {
        return QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    // The exported program run as a user runs it, with a temporary folder of its own.
    struct Ran {
        int status = -1;
        QString errors;
    };
    Ran runResult() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", tmp.path());
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(result());
        Ran ran;
        if (!p.waitForFinished(60000)) p.kill(), p.waitForFinished();
        else if (p.exitStatus() == QProcess::NormalExit) ran.status = p.exitCode();
        ran.errors = QString::fromUtf8(p.readAllStandardError());
        return ran;
    }

    QTemporaryDir work, out, laid, programs, tmp;
};

// One export: files bound, two of them named alike but for case, a Type
// row left alone, the settings trimmed, two
// commands of one plug-in packed once.
TEST_F(ExportTest, TheResultHoldsTheProgramTheBoundMacroAndTrimmedSettings) {
    QVector<TDynamiqueOrder>& plugins = runner().Plugins().Orders;
    const int i = runner().Plugins().Load(SONDE_PLUGIN);
    ASSERT_GT(i, 0);
    TDynamiqueOrder second = plugins[i];
    second.Name = "SondeBis";
    second.Button = nullptr;
    second.Module = plugins[i].Module + 1000;  // a command of its own
    plugins.append(second);
    const QString image = work.filePath("x/a.bmp"), upper = work.filePath("x/A.TXT"), lower = work.filePath("x/a.txt");
    write(upper, "grand");
    write(lower, "petit");
    saveMacro({{"Variable", "V;;Alpha;"}, {"Click", "G;" + image + ";1;"}, {"Lire", upper + ";V;1;"},
               {"Lire", lower + ";V;1;"}, {"Type", work.filePath("t.txt")},
               {plugins[i].Name, "a;"}, {"SondeBis", "b;"}});
    const QByteArray settingsBefore = bytesOf(home.filePath("config.ini"));
    form->findChild<QAction*>("Exporterversexecutable1")->trigger();
    EXPECT_EQ(messages.texts(), QStringList({"La macro a été exportée dans le programme " + result() + "."}));
    ASSERT_TRUE(QFileInfo(result()).isExecutable());
    EXPECT_EQ(leftInWork(), QStringList({"m.exe", "m.mcr", "t.txt", "x"}));
    EXPECT_EQ(Form33->ListView1->topLevelItemCount(), 3);  // the Type row's file is not listed

    const QJsonObject read = unpack();
    const QString folder = QFileInfo(image).canonicalPath().mid(1);
    const QString folderEntry = "\\" + QString(folder).replace('/', '\\');
    const QString imageEntry = folderEntry + "\\a.bmp";
    const QString library = "\\" + QFileInfo(SONDE_PLUGIN).fileName();
    EXPECT_EQ(names(read), QStringList({imageEntry, folderEntry + "\\A.TXT", folderEntry + "\\a.txt", "\\orvanel.exe",
                                        "\\m.mcr", "\\config.ini", library, "\\PluginHost"}));
    EXPECT_EQ(entry(read, "\\PluginHost"), bytesOf(PluginHostProgram()));
    EXPECT_EQ(read["offset"].toInt(), QFileInfo(DIVOV_STUB).size());
    EXPECT_EQ(entry(read, imageEntry), "image");
    EXPECT_EQ(entry(read, folderEntry + "\\A.TXT"), "grand");
    EXPECT_EQ(entry(read, folderEntry + "\\a.txt"), "petit");
    EXPECT_EQ(entry(read, "\\orvanel.exe"), bytesOf(STAND_IN));

    QStringList expected = {"Variable|[SYSDIR.CURRENTMACRO];;Alpha;"};
    for (int n = 1; n <= 20; ++n) expected << QString("Variable|[VIRTUALFILEDIR%1];;Alpha;").arg(n);
    expected << "Variable|[PACKEDFILE1];/" + folder + "/a.bmp;Alpha;"
             << "Variable|[PACKEDFILE2];/" + folder + "/A.TXT;Alpha;"
             << "Variable|[PACKEDFILE3];/" + folder + "/a.txt;Alpha;" << "Variable|V;;Alpha;"
             << "Calcul évolué|[VIRTUALFILEDIR2]=[SYSDIR.CURRENTMACRO]+[PACKEDFILE1]"
             << "Click|G;[VIRTUALFILEDIR2];1;"
             << "Calcul évolué|[VIRTUALFILEDIR1]=[SYSDIR.CURRENTMACRO]+[PACKEDFILE2]"
             << "Lire|[VIRTUALFILEDIR1];V;1;"
             << "Calcul évolué|[VIRTUALFILEDIR1]=[SYSDIR.CURRENTMACRO]+[PACKEDFILE3]"
             << "Lire|[VIRTUALFILEDIR1];V;1;"
             << "Type|" + work.filePath("t.txt") << plugins[i].Name + "|a;" << "SondeBis|b;";
    EXPECT_EQ(rowsOf(entry(read, "\\m.mcr")), expected);

    const QString config = out.filePath("packed.ini");
    write(config, entry(read, "\\config.ini"));
    platform::IniFile ini(config);
    EXPECT_FALSE(ini.SectionExists("Recents"));
    EXPECT_FALSE(ini.SectionExists("Outils"));
    EXPECT_EQ(ini.ReadSectionValues("DynOrder"), QStringList({"0=" + library.mid(1)}));
    EXPECT_EQ(ini.ReadString("MAJ", "Run", ""), "False");
    EXPECT_EQ(ini.ReadString("Control", "Rapport", ""), "False");
    EXPECT_EQ(bytesOf(home.filePath("config.ini")), settingsBefore);
    EXPECT_EQ(QDir(home.filePath("Export")).entryList(QDir::Files), QStringList({"garde.txt"}));
    EXPECT_EQ(bytesOf(home.filePath("Export/garde.txt")), "à moi");
}

// Files a row changes are listed unchecked, whether the row names them or a
// variable whose value they are, and whatever else reads them: the exported
// program changes them where the macro does.
TEST_F(ExportTest, FilesTheMacroChangesStayWhereItChangesThem) {
    const QStringList names = {"resultat.txt", "donnees.txt", "journal.txt", "les-deux.txt", "trouves.txt",
                               "ecran.bmp", "copie.txt", "deplace.txt", "renomme.txt", "efface.txt"};
    QStringList f;
    for (const QString& name : names) {
        f << work.filePath(name);
        write(f.last(), "x");
    }
    const QString &result = f[0], &data = f[1], &log = f[2], &both = f[3], &found = f[4], &capture = f[5],
                  &copy = f[6], &moved = f[7], &renamed = f[8], &erased = f[9];
    saveMacro({{"Variable", "T;;Alpha;"},
               {"Variable", "Res;" + result + ";Alpha;"},
               {"Lire", data + ";T;1;"},
               {"Ecrire", log + ";T;;"},
               {"Ecrire", both + ";T;;"},
               {"Lire", both + ";T;1;"},
               {"Ecrire", "Res;T;;"},
               {"Outil Fichier", "Rechercher;" + work.path() + ";*.txt;" + found + ";"},
               {"Outil Ecran", "Copier vers bmp;" + capture + ";"},
               {"Outil Fichier", "Copier;" + data + ";" + copy + ";"},
               {"Outil Fichier", "Déplacer;" + moved + ";" + work.filePath("archive") + ";"},
               {"Outil Fichier", "Renommer;" + renamed + ";nouveau.txt;"},
               {"Outil Fichier", "Effacer;" + erased + ";Non;"}});
    const QVector<MacroCommand> macroRows = form->Macro->rows();
    ASSERT_TRUE(Form33->CollectExportFiles(macroRows));
    QStringList listed;
    for (int i = 0; i < Form33->ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = Form33->ListView1->topLevelItem(i);
        listed << item->text(0) + (item->checkState(0) == Qt::Checked ? " [x]" : " [ ]");
    }
    QStringList expected;
    for (const QString& file : f) expected << file + (file == data ? " [x]" : " [ ]");
    EXPECT_EQ(listed, expected);
    // The prepared macro binds what is packed and leaves the changed files where they are.
    const QString prepared = work.filePath("m.prepared");
    ASSERT_TRUE(RewriteExportPaths(macroRows, prepared));
    const QStringList rows = rowsOf(bytesOf(prepared));
    EXPECT_TRUE(rows.contains("Lire|[VIRTUALFILEDIR1];T;1;"));
    EXPECT_TRUE(rows.contains("Outil Fichier|Copier;[VIRTUALFILEDIR2];" + copy + ";"));
    EXPECT_TRUE(rows.contains("Variable|Res;" + result + ";Alpha;"));
    EXPECT_TRUE(rows.contains("Ecrire|" + both + ";T;;"));
    EXPECT_TRUE(rows.contains("Lire|" + both + ";T;1;"));
    EXPECT_TRUE(rows.contains("Outil Fichier|Effacer;" + erased + ";Non;"));
}

// A program the macro starts is not listed, as a ".exe" is not: the exported
// program starts the machine's own. One added by hand is packed with its mode,
// the row that starts it bound to where it is packed, and runs there.
TEST_F(ExportTest, ProgramsAreNotListedAndOneAddedByHandStaysAProgram) {
    const QString tool = work.filePath("outil.sh"), elf = work.filePath("binaire"), windows = work.filePath("prog.exe"),
                  data = work.filePath("donnees.txt");
    write(tool, "#!/bin/sh\nexit 7\n");
    const auto runnable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                          QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(tool, runnable));
    ASSERT_TRUE(QFile::copy(STAND_IN, elf));
    ASSERT_TRUE(QFile::setPermissions(elf, QFileDevice::ReadOwner | QFileDevice::WriteOwner));  // no execute bit
    write(windows, "MZ");
    write(data, "x");
    saveMacro({{"Variable", "T;;Alpha;"}, {"Execute", tool}, {"Execute", elf + ";-a;"}, {"Execute", windows},
               {"Lire", data + ";T;1;"}});
    // The packed program starts the tool packed beside it and passes on its status.
    const QString program = programs.filePath("programme.sh");
    write(program, "#!/bin/sh\nexec \"$(dirname \"$0\")/outil.sh\"\n");
    ASSERT_TRUE(QFile::setPermissions(program, runnable));
    qputenv("ORVANEL_EXPORTED_PROGRAM", program.toLocal8Bit());
    QStringList listed;
    testServices().onChooseFile = [&](TFileDialog& d) {
        d.FileName = tool;
        return true;
    };
    testServices().onModal = [&](QWidget& w) {
        if (&w != Form33) return;
        for (int i = 0; i < Form33->ListView1->topLevelItemCount(); ++i)
            listed << Form33->ListView1->topLevelItem(i)->text(0);
        Form33->Button2Click();  // "Ajouter"
        Form33->Button3Click();
    };
    Exporterversexecutable1Click();
    EXPECT_EQ(listed, QStringList({data}));
    const QJsonObject read = unpack();
    const int at = int(names(read).indexOf("\\outil.sh"));
    ASSERT_GE(at, 0) << names(read).join(' ').toStdString();
    const int attributes = read["entries"].toArray()[at].toObject()["attr"].toInt();
    EXPECT_EQ(attributes & 0x8000, 0x8000);
    EXPECT_EQ((attributes >> 16) & 0777, 0755);
    EXPECT_TRUE(rowsOf(entry(read, "\\m.mcr")).contains("Variable|[PACKEDFILE1];/outil.sh;Alpha;"));
    EXPECT_TRUE(rowsOf(entry(read, "\\m.mcr")).contains("Execute|[VIRTUALFILEDIR1]"));
    const Ran ran = runResult();
    EXPECT_EQ(ran.status, 7) << ran.errors.toStdString();
    EXPECT_EQ(leftInTmp(), QStringList());
}

// A packed file that the exported program changed is kept beside it, under a
// name no file has, and said; when it cannot be kept there it stays where the
// program changed it, said too, and the stub fails.
TEST_F(ExportTest, APackedFileTheProgramChangedIsKept) {
    const QString data = work.filePath("t.txt"), other = work.filePath("x/a.bmp");
    saveMacro({{"Variable", "T;;Alpha;"}, {"Lire", data + ";T;1;"}, {"Click", "G;" + other + ";1;"}});
    const QString inside = "\"$(dirname \"$0\")/" + QFileInfo(data).canonicalFilePath().mid(1) + "\"";
    struct Case {
        const char* what;
        QString change;  // shell commands on the packed copy
        int status;
        QString said;
    };
    const std::vector<Case> cases = {
        {"changed", "printf 'changé' > " + inside, 0,
         "DivOV : « " + QFileInfo(data).canonicalFilePath().mid(1) + " », modifié par la macro, est gardé sous " +
             QFileInfo(work.path()).canonicalFilePath() + "/t (2).txt\n"},
        {"no longer a file", "rm " + inside + " && mkdir " + inside, 2,
         "DivOV : « " + QFileInfo(data).canonicalFilePath().mid(1) +
             " », modifié par la macro, n'a pas pu être gardé près du programme (ce n'est plus un fichier "
             "ordinaire) : il reste sous " +
             tmp.path() + "/orvanel-export-"},
    };
    const QString program = programs.filePath("programme.sh");
    qputenv("ORVANEL_EXPORTED_PROGRAM", program.toLocal8Bit());
    for (const Case& c : cases) {
        write(program, ("#!/bin/sh\n" + c.change + "\n").toUtf8());
        ASSERT_TRUE(
            QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        Exporterversexecutable1Click();
        const Ran ran = runResult();
        EXPECT_EQ(ran.status, c.status) << c.what;
        EXPECT_TRUE(ran.errors.startsWith(c.said)) << c.what << ": " << ran.errors.toStdString();
        EXPECT_EQ(bytesOf(data), "texte") << c.what;
        if (c.status == 0) {
            EXPECT_EQ(bytesOf(work.filePath("t (2).txt")), "changé") << c.what;
            EXPECT_EQ(leftInTmp(), QStringList()) << c.what;
        } else {
            EXPECT_EQ(leftInTmp().size(), 1) << c.what;  // the private folder, with what the program changed
            QDir(tmp.path()).removeRecursively();
            QDir().mkpath(tmp.path());
        }
    }
    EXPECT_EQ(leftInWork(), QStringList({"m.exe", "m.mcr", "t (2).txt", "t.txt", "x"}));
}

// The packed macro run where its entries are laid out, as the stub lays them
// out, the originals gone: each file it reads is found there, whether a row
// names it or a "Variable" row's value does.
TEST_F(ExportTest, ThePackedMacroFindsItsFilesWhereItIsLaidOut) {
    const QString named = work.filePath("x/lu.txt"), declared = work.filePath("x/declare.txt");
    write(named, "lu par la ligne\r\n");
    write(declared, "lu par la variable\r\n");
    saveMacro({{"Variable", "F;" + declared + ";Alpha;"}, {"Variable", "A;;Alpha;"}, {"Variable", "B;;Alpha;"},
               {"Lire", named + ";A;1;"}, {"Lire", "F;B;1;"}});
    runPacked({named, declared});
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(valueOf("A"), "lu par la ligne");
    EXPECT_EQ(valueOf("B"), "lu par la variable");
}

// The packed macro takes the paths the rows take: jumps to a row number land
// on the row they named (its bindings first), and a condition still chooses
// between its two rows, whichever file each of them reads. Each case reads
// files holding "un", "deux" or "trois" into A and adds A to T.
TEST_F(ExportTest, ThePackedMacroRunsTheRowsTheMacroRuns) {
    const QString un = work.filePath("x/un.txt"), deux = work.filePath("x/deux.txt"),
                  trois = work.filePath("x/trois.txt");
    using Rows = QVector<QPair<QString, QString>>;
    auto read = [](const QString& file) { return QPair<QString, QString>("Lire", file + ";A;1;"); };
    const QPair<QString, QString> trace{"Calcul évolué", "T=T+A"}, stray{"Calcul évolué", "T=T+saute"};
    const Rows declarations = {{"Variable", "A;;Alpha;"}, {"Variable", "T;;Alpha;"}, {"Variable", "X;1;Numerique;"}};
    struct Case {
        const char* what;
        Rows rows;  // after the declarations, from row 4
        QString trace;
    };
    const std::vector<Case> cases = {
        {"jumps forward, back onto a condition and to the end",
         {{"Goto", "8"}, stray, {"Goto", "16"}, stray,                               // rows 4 to 7
          {"Examine", "X;=;1;"}, read(un), read(deux), trace, {"Calcul", "X;+;1;"},  // rows 8 to 12
          {"Examine", "X;<;3;"}, {"Goto", "8"}, {"Goto", "6"}},                      // rows 13 to 15
         "undeux"},
        {"a condition true, then false",
         {{"Examine", "X;=;1;"}, read(un), read(deux), trace, {"Examine", "X;=;2;"}, read(un), read(deux), trace},
         "undeux"},
        {"a chain of conditions",
         {{"Examine", "X;=;2;"}, read(un), {"Examine", "X;=;1;"}, read(deux), read(trois), trace,
          {"Examine", "X;=;1;"}, read(un), {"Examine", "X;=;1;"}, read(deux), read(trois), trace},
         "deuxun"},
        {"a script's condition", {{"ScriptEval", "JScript;R;1 > 2"}, read(un), read(deux), trace}, "deux"},
        {"declarations chosen by a condition",
         {{"Examine", "X;=;1;"}, {"Variable", "F;" + un + ";Alpha;"}, {"Variable", "F;" + deux + ";Alpha;"},
          {"Lire", "F;A;1;"}, trace, {"Examine", "X;=;2;"}, {"Variable", "F;" + un + ";Alpha;"},
          {"Variable", "F;" + deux + ";Alpha;"}, {"Lire", "F;A;1;"}, trace},
         "undeux"},
    };
    for (const Case& c : cases) {
        write(un, "un\r\n");
        write(deux, "deux\r\n");
        write(trois, "trois\r\n");
        saveMacro(declarations + c.rows);
        messages.shown.clear();
        runPacked({un, deux, trois});
        EXPECT_EQ(messages.texts(), QStringList()) << c.what;
        EXPECT_EQ(valueOf("T"), c.trace) << c.what;
    }
}

// Each packed file is found wherever it lies below the macro's folder: however
// deep, in a folder named like a variable, or with "+" in its name.
TEST_F(ExportTest, ThePackedMacroFindsAFileWhateverItsPlace) {
    QString deep = "x";
    for (int i = 1; i <= 15; ++i) deep += QString("/d-%1").arg(i);
    for (const QString& place : {deep + "/f.txt", QString("x/A/f.txt"), QString("x/c++/f.txt")}) {
        const QString file = work.filePath(place);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        write(file, "trouve\r\n");
        saveMacro({{"Variable", "A;;Alpha;"}, {"Lire", file + ";A;1;"}});
        messages.shown.clear();
        runPacked({file});
        EXPECT_EQ(messages.texts(), QStringList()) << place.toStdString();
        EXPECT_EQ(valueOf("A"), "trouve") << place.toStdString();
    }
}

// The macros the macro includes run in the packed macro, the originals gone:
// the files they read are packed, a macro they include runs too, and a jump
// counts the rows as a run does, the included ones in place.
TEST_F(ExportTest, ThePackedMacroRunsTheMacrosItIncludes) {
    const QString outer = work.filePath("x/inclus.mcr"), inner = work.filePath("x/interne.mcr"),
                  a = work.filePath("x/a.txt"), b = work.filePath("x/b.txt");
    write(a, "lu par l'inclus\r\n");
    write(b, "lu par l'interne\r\n");
    auto macroFile = [](const QString& file, const QVector<QPair<QString, QString>>& rows) {
        QByteArray bytes;
        for (const auto& [keyword, params] : rows) bytes += TMacroFileRecord{keyword, params}.toBytes();
        write(file, bytes);
    };
    macroFile(inner, {{"Lire", b + ";B;1;"}});
    macroFile(outer, {{"Lire", a + ";A;1;"}, {"Inclusion", inner}});
    // Expanded, rows 3 and 4 are the included ones: "Goto 7" passes over row 6 only.
    saveMacro({{"Variable", "A;;Alpha;"}, {"Variable", "B;;Alpha;"}, {"Inclusion", outer}, {"Goto", "7"},
               {"Calcul évolué", "A=saute"}, {"Calcul évolué", "B=B+."}});
    runPacked({outer, inner, a, b});
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(valueOf("A"), "lu par l'inclus");
    EXPECT_EQ(valueOf("B"), "lu par l'interne.");
    // With no file to pack, the included rows are packed all the same.
    macroFile(outer, {{"Calcul évolué", "A=seul"}});
    saveMacro({{"Variable", "A;;Alpha;"}, {"Inclusion", outer}});
    messages.shown.clear();
    runPacked({outer});
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(valueOf("A"), "seul");
}

// Each failure is a message naming its file; nothing is left behind.
TEST_F(ExportTest, AFailureIsSaidAndLeavesNothing) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString message;
    };
    QDir(work.path()).mkpath("tres-long");
    QString deep = work.filePath("tres-long");
    while (deep.size() < 230) deep += "/dossier-de-plus";
    QDir().mkpath(deep);
    write(deep + "/f.txt", "f");
    const std::vector<Case> cases = {
        {"missing language file", [] { settings().Language = "Deutsch"; },
         "Fichier " + home.filePath("Deutsch.lng") + " introuvable."},
        {"binding row past 255 characters", [&] { saveMacro({{"Lire", deep + "/f.txt;V;1;"}}); },
         "Export impossible : la commande \"Variable\" dépasserait 255 caractères"},
        {"more files than virtual names in the rows of a condition",
         [&] {
             QStringList files[3];
             for (int i = 0; i < 21; ++i) {
                 const QString file = work.filePath(QString("x/%1.txt").arg(i));
                 write(file, "f");
                 files[i % 3] << file;
             }
             saveMacro({{"Variable", "X;1;Numerique;"}, {"Examine", "X;=;1;"},
                        {"Commentaire", files[0].join(';') + ';'}, {"Examine", "X;=;2;"},
                        {"Commentaire", files[1].join(';') + ';'}, {"Commentaire", files[2].join(';') + ';'}});
         },
         "Export impossible : les lignes 2 à 6, liées par des conditions, nomment plus de 20 fichiers."},
    };
    for (const Case& c : cases) {
        saveMacro({{"Click", "G;" + work.filePath("x/a.bmp") + ";1;"}});
        c.arrange();
        messages.shown.clear();
        Exporterversexecutable1Click();
        ASSERT_EQ(messages.texts().size(), 1) << c.what;
        EXPECT_TRUE(messages.texts().first().startsWith(c.message)) << messages.texts().first().toStdString();
        EXPECT_EQ(leftInWork(), QStringList({"m.mcr", "t.txt", "tres-long", "x"})) << c.what;
        settings().Language = "Français";
    }
    EXPECT_TRUE(form->isEnabled());
}

// Our helper programs are found in the program folder, else beside the
// program; the stub found nowhere stops the export before its wizard, and
// the message says where it was looked for. The menu item follows it.
TEST_F(ExportTest, WithoutTheStubTheExportSaysWhereItLookedBeforeTheWizard) {
    saveMacro({{"Click", "G;" + work.filePath("x/a.bmp") + ";1;"}});
    QAction* item = form->findChild<QAction*>("Exporterversexecutable1");
    auto itemEnabled = [&] {
        emit form->MenuFichier->aboutToShow();
        const bool enabled = item->isEnabled();
        emit form->MenuFichier->aboutToHide();
        return enabled;
    };
    EXPECT_EQ(platform::helperProgram("DivOV.exe"), home.filePath("DivOV.exe"));
    EXPECT_TRUE(itemEnabled());

    ASSERT_TRUE(QFile::remove(home.filePath("DivOV.exe")));
    write(home.filePath("DivOV.exe"), "not a program");  // not executable
    const QString beside = QCoreApplication::applicationDirPath();
    ASSERT_FALSE(QFile::exists(beside + "/DivOV.exe"));
    EXPECT_EQ(platform::helperProgram("DivOV.exe"), QString());
    EXPECT_EQ(platform::helperProgramPlaces("DivOV.exe"), QStringList({home.filePath("DivOV.exe"), beside + "/DivOV.exe"}));
    EXPECT_FALSE(itemEnabled());
    bool wizard = false;
    testServices().onModal = [&wizard](QWidget& w) { wizard = wizard || &w == Form33; };
    messages.shown.clear();
    EXPECT_FALSE(Exporterversexecutable1Click());
    EXPECT_FALSE(wizard);
    EXPECT_EQ(messages.texts(), QStringList("Le programme « DivOV.exe » est introuvable (cherché dans « " + home.path() +
                                            " » puis dans « " + beside + " »)."));
    EXPECT_EQ(leftInWork(), QStringList({"m.mcr", "t.txt", "x"}));
}

TEST_F(ExportTest, CancellingTheWizardWritesNothing) {
    saveMacro({{"Click", "G;" + work.filePath("x/a.bmp") + ";1;"}, {"Execute", "/bin/true.exe"}});
    testServices().onModal = [](QWidget& w) {
        if (&w == Form33) Form33->Button4Click();
    };
    Exporterversexecutable1Click();
    EXPECT_EQ(Form33->Result, 3);
    EXPECT_EQ(leftInWork(), QStringList({"m.mcr", "t.txt", "x"}));
}

TEST_F(ExportTest, ExportPathHelperIsTheCanonicalFolder) {
    EXPECT_EQ(ExportPathHelper(work.filePath("x/../x/a.bmp")), QFileInfo(work.filePath("x")).canonicalFilePath().mid(1));
    EXPECT_EQ(ExportPathHelper("/a.bmp"), "");
}

}  // namespace
