// The window registry: start-up makes the main window only, every other
// window is made on first use, once, and prepared as start-up prepares
// windows; the end deletes them the last made first.
#include "apps/orvanel/Program.h"
#include "apps/orvanel/WindowTable.h"
#include "core/CommandNames.h"
#include "editors/Unit5.h"
#include "editors/Unit7.h"
#include "platform/IniFile.h"
#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/TestServices.h"
#include "tests/support/TestSupport.h"
#include "tools/Unit23.h"
#include "ui/Unit1.h"

#include <QFile>
#include <QRegularExpression>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using WindowsTest = MainWindowTest;

TEST_F(WindowsTest, StartUpMakesTheMainWindowOnly) {
    EXPECT_EQ(MadeWindows(), QList<QWidget*>({form}));
    EXPECT_EQ(Form5.made(), nullptr);
    EXPECT_EQ(MadeWindow(5), nullptr);
    EXPECT_TRUE(RegisteredWindows().contains(5));
    EXPECT_FALSE(RegisteredWindows().contains(31));  // no such window
    EXPECT_EQ(Window(31), nullptr);
}

TEST_F(WindowsTest, AWindowIsMadeOnceOnFirstUse) {
    TForm5* first = Form5;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), "Form5");
    EXPECT_EQ(Form5.made(), first);
    EXPECT_EQ(Window(5), first);
    EXPECT_EQ(&*Form5, first);
    EXPECT_EQ(MadeWindows(), QList<QWidget*>({form, first}));
}

// The editor opens a command's dialog by the dialog number of the command table.
TEST_F(WindowsTest, TheEditorMakesTheDialogOfACommand) {
    ASSERT_EQ(Form7.made(), nullptr);
    form->PaletteButton(8)->click();  // "Pause"
    ASSERT_NE(Form7.made(), nullptr);
    EXPECT_TRUE(Form7->isVisible());
}

// Every window of the table is made by the program body, of the class and
// with the name its number gives, declared in the header the table names.
TEST_F(WindowsTest, EveryWindowOfTheTableIsRegisteredAsItsClass) {
    QList<int> others;
    for (const WindowLine& w : WindowTable()) {
        const QString name = WindowName(w.window), className = u"T"_s + name;
        if (w.window != WindowId::Main) others << int(w.window);
        QWidget* window = Window(w.window);
        ASSERT_NE(window, nullptr) << name.toStdString() << ": no maker in the window table";
        EXPECT_EQ(window->objectName(), name);
        EXPECT_EQ(QString::fromLatin1(window->metaObject()->className()), className);
        QFile header(QStringLiteral(SOURCE_DIR "/") + QLatin1String(w.header));
        ASSERT_TRUE(header.open(QIODevice::ReadOnly)) << w.header;
        EXPECT_TRUE(QString::fromUtf8(header.readAll()).contains(u"class "_s + className + u" : "_s))
            << w.header << " declares no " << className.toStdString();
    }
    EXPECT_EQ(RegisteredWindows(), others);
}

// The architecture notes show the window table as the code has it: number,
// class, header, purpose, and the commands whose dialog it is.
TEST_F(WindowsTest, TheArchitectureNotesShowTheWindowTable) {
    QFile notes(QStringLiteral(SOURCE_DIR "/docs/architecture.md"));
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    QStringList shown;  // a row's cells, trimmed
    static const QRegularExpression row(u"^\\| *\\d+ *\\|"_s);
    for (const QString& line : QString::fromUtf8(notes.readAll()).split(u'\n')) {
        if (!row.match(line).hasMatch()) continue;
        QStringList cells = line.split(u'|');
        for (QString& cell : cells) cell = cell.trimmed();
        shown << cells.mid(1, cells.size() - 2).join(u" | "_s);
    }
    QStringList expected;
    for (const WindowLine& w : WindowTable()) {
        QStringList commands;
        for (const CommandInfo& c : kCommands)
            if (c.form == int(w.window)) commands << u"\""_s + QString::fromUtf16(c.keyword) + u'"';
        expected << u"%1 | `T%2` | `%3` | %4 | %5"_s.arg(int(w.window))
                        .arg(WindowName(w.window), QLatin1String(w.header), QString::fromUtf8(w.purpose),
                             commands.join(u", "_s));
    }
    for (const QString& line : std::as_const(expected))
        EXPECT_TRUE(shown.contains(line)) << "the notes lack the row " << line.toStdString();
    for (const QString& line : std::as_const(shown))
        EXPECT_TRUE(expected.contains(line)) << "the code has no window " << line.toStdString();
    EXPECT_EQ(shown, expected);  // in the order of the numbers
}

// A window made after start-up takes the place the settings file kept for it.
TEST_F(WindowsTest, AWindowMadeLaterTakesItsSavedPlace) {
    platform::IniFile ini(form->GetConfigFileName());
    for (const auto& [key, value] : {std::pair{"Left", 120}, {"Top", 90}, {"Width", 333}, {"Height", 222}})
        ini.WriteInteger("Form23", key, value);
    ini.UpdateFile();
    EXPECT_EQ(Form23->geometry(), QRect(120, 90, 333, 222));
}

TEST_F(WindowsTest, TheEndDeletesTheLastMadeFirst) {
    QStringList deleted;
    for (QWidget* w : {static_cast<QWidget*>(form), static_cast<QWidget*>(Form7), static_cast<QWidget*>(Form5)})
        QObject::connect(w, &QObject::destroyed, [&deleted, name = w->objectName()] { deleted << name; });
    DestroyForms();
    EXPECT_EQ(deleted, QStringList({"Form5", "Form7", "Form1"}));
    EXPECT_TRUE(MadeWindows().isEmpty());
    platform::setDesktop(std::make_unique<platform::FakePlatform>());
    form = CreateForms(testServices());  // for the fixture's end
}

}  // namespace
