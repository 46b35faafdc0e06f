/*
 * Tests the macro password window TForm32 and the process priority combo box of Form23. The byte
 * cipher is checked against a fixed table and by a round trip over all 256 byte values taken as
 * Windows-1252 text. The PasswordTest fixture drives the two steps of setting a password, entry
 * then confirmation. It checks that a mismatch, a cancel or a title-bar close leaves the macro's
 * password and source-only flag as they were. Validation is expected to give 1 for an open file or
 * the right password, 0 for a wrong one and 2 when nothing is typed; the typed text comes through
 * typedPassword.
 */
#include "platform/Cp1252.h"
#include "tests/support/TestServices.h"
#include "tests/unit/test_macrofile_support.h"

#include <QCheckBox>
#include <QLabel>
#include <cerrno>
#include <cstring>

namespace {

using golden::record;

TEST(Crypte, FollowsTheShiftTableAndWraps) {
    // Positions 1..10 shift by 29 22 14 22 19 14 29 22 14 19.
    const QByteArray plain("\x00\x01\xF0\xFF\xED\xF2\x10\x20\x30\xFF", 10);
    const QByteArray expected("\x1D\x17\xFE\x15\x00\x00\x2D\x36\x3E\x12", 10);
    // Decrypting the expected bytes must give back the plain bytes, so the one table checks both
    // directions.
    EXPECT_EQ(CrypteBytes(plain), expected);
    EXPECT_EQ(DecrypteBytes(expected), plain);
    // The empty text encrypts to the empty text.
    EXPECT_EQ(TForm32::Crypte(QString()), QString());
    // Every byte value survives a round trip through the texts of the program.
    QByteArray all;
    // Each of the 256 byte values once, converted from Windows-1252 so that every byte becomes a
    // character of program text.
    for (int b = 0; b < 256; ++b) all += char(b);
    const QString text = platform::fromCp1252(all);
    EXPECT_EQ(TForm32::Decrypte(TForm32::Crypte(text)), text);
    // Encryption keeps the length: one character out for each character in.
    EXPECT_EQ(TForm32::Crypte(text).size(), text.size());
}

class PasswordTest : public FilesTest {
protected:
    // Crypter1Click opens the dialog. The first Button1Click moves it to the confirmation step,
    // which the label shows, and the second submits. An ASSERT in this void helper returns only
    // from the helper, so the calling test goes on.
    void setPassword(const QString& first, const QString& second) {
        form->Crypter1Click();
        Form32->Edit1->setText(first);
        Form32->Button1Click();
        ASSERT_EQ(Form32->Label1->text(), "Confirmation du mot de passe");
        Form32->Edit1->setText(second);
        Form32->Button1Click();
    }
};

TEST_F(PasswordTest, SettingAPasswordNeedsItsConfirmation) {
    // A password already in place shows that a failed confirmation leaves it unchanged.
    form->Macro->setPassword("old");
    setPassword("abc", "abd");
    EXPECT_EQ(messageTexts(), QStringList({"La confirmation du mot de passe n'est pas correcte, veuillez  renouveller "
                                           "l'opération."}));
    EXPECT_EQ(form->Macro->password(), "old");
    EXPECT_FALSE(Form32->isVisible());
    // After a mismatch the window is hidden and back at its first step.
    EXPECT_EQ(Form32->Label1->text(), "Mot de passe");

    messages.shown.clear();
    setPassword("abc", "abc");
    EXPECT_EQ(messageTexts(),
              QStringList({"Le cryptage de votre macro prendra effet lors de votre prochain enregistrement."}));
    EXPECT_EQ(form->Macro->password(), "abc");
    EXPECT_EQ(Form32->windowTitle(), "Cryptage d'une macro");
    // Once the password is confirmed, the entry field is emptied for the next use.
    EXPECT_TRUE(Form32->Edit1->text().isEmpty());

    // Twice empty: no protection from the next save on.
    setPassword("", "");
    EXPECT_EQ(form->Macro->password(), "");
}

TEST_F(PasswordTest, CancellingKeepsThePasswordInForce) {
    form->Macro->setPassword("old");
    form->Macro->setProtectSourceOnly(false);
    // The same steps run twice, once cancelled with Button2 and once closed by the title bar. Both
    // must restore the old password and the flag that Label2 toggled.
    for (bool byTitleBar : {false, true}) {
        form->Crypter1Click();
        Form32->Label2Click();  // toggles the box
        // The toggle reaches the macro at once, so cancelling has to set it back.
        EXPECT_TRUE(form->Macro->protectSourceOnly());
        Form32->Edit1->setText("new");
        Form32->Button1Click();
        if (byTitleBar) Form32->close();
        else Form32->Button2Click();
        EXPECT_EQ(form->Macro->password(), "old");
        EXPECT_FALSE(form->Macro->protectSourceOnly());
        EXPECT_EQ(Form32->Label1->text(), "Mot de passe");  // reopens at the first step
    }
}

TEST_F(PasswordTest, ValidationAnswersOneZeroOrTwo) {
    // p.mcr holds the password 'abc' in its Info record and 'False' in Infos, which reads as not
    // source-only. open.mcr holds only a row.
    writeFile(path("p.mcr"), record("Info", "abc", true) + record("Infos", "False", true) +
                                 record("Type", "a;", true));
    writeFile(path("open.mcr"), record("Type", "a;", false));
    form->Macro->setPassword("mine");
    EXPECT_EQ(TForm32::GetPass(path("p.mcr")), "abc");
    EXPECT_TRUE(TForm32::IsCrypted(path("p.mcr")));
    EXPECT_FALSE(TForm32::IsCrypted(path("open.mcr")));
    // A missing file reads as not protected.
    EXPECT_FALSE(TForm32::IsCrypted(path("none.mcr")));
    EXPECT_FALSE(TForm32::IsCryptedSourceOnly(path("p.mcr")));
    // Reading a file's password leaves the current macro's own password alone.
    EXPECT_EQ(form->Macro->password(), "mine");

    // An unprotected file validates as 1 without asking for a password.
    EXPECT_EQ(Form32->Validation(path("open.mcr")), 1);
    EXPECT_EQ(passwordQuestions, 0);
    // The right password gives 1, a wrong one gives 0, and nothing typed gives 2.
    const std::vector<std::pair<QString, int>> cases = {{"abc", 1}, {"ab", 0}, {QString(), 2}};
    for (const auto& [typed, result] : cases) {
        typedPassword = typed;
        EXPECT_EQ(Form32->Validation(path("p.mcr")), result) << typed.toStdString();
        EXPECT_EQ(Form32->windowTitle(), "Decryptage d'une macro");
        // Every time, the window opens for decryption with the source-only box hidden, and it
        // leaves the field empty and the window closed.
        EXPECT_FALSE(Form32->CheckBox1->isVisibleTo(Form32));
        EXPECT_TRUE(Form32->Edit1->text().isEmpty());
        EXPECT_FALSE(Form32->isVisible());
    }
    // Closing by the title bar counts as "Valider".
    testServices().onModal = [](QWidget& w) {
        // onModal receives the dialog being shown, which here is Form32.
        auto& f = static_cast<TForm32&>(w);
        f.Edit1->setText("abc");
        f.close();
    };
    EXPECT_EQ(Form32->Validation(path("p.mcr")), 1);
    // Validation does not change the macro's own password.
    EXPECT_EQ(form->Macro->password(), "mine");
}

TEST_F(PasswordTest, TheBoxShowsTheFilesSourceOnlyFlag) {
    // 'True' in Infos marks the file as source-only.
    writeFile(path("s.mcr"), record("Info", "abc", true) + record("Infos", "True", true) + record("Type", "a;", true));
    form->Macro->setPath(path("s.mcr"));
    form->Crypter1Click();
    // Opening the window for a source-only file checks the box and sets the macro's flag.
    EXPECT_TRUE(Form32->CheckBox1->isChecked());
    EXPECT_TRUE(form->Macro->protectSourceOnly());
    // The entry takes at most 12 characters and masks them.
    EXPECT_EQ(Form32->Edit1->maxLength(), 12);
    EXPECT_EQ(Form32->Edit1->echoMode(), QLineEdit::Password);
    Form32->Button2Click();
}

TEST_F(PasswordTest, APriorityThatCannotBeSetIsReported) {
    // niceError makes the next priority change fail with EPERM, and nices records each value asked
    // for.
    desk().niceError = EPERM;
    Form23->ComboBox1->setCurrentIndex(1);
    Form23->ComboBox1Change(form);
    EXPECT_EQ(desk().nices.last(), -10);
    // The failure is shown as the system's text for the error, followed by the combo index that
    // was chosen.
    EXPECT_EQ(messageTexts(), QStringList({QString::fromLocal8Bit(std::strerror(EPERM)) + " (Priority [1])"}));
    // Combo index to nice value: 1 and 2 ask for -10, 3 for 0, and 4 and 5 for 19.
    const std::vector<std::pair<int, int>> table = {{1, -10}, {2, -10}, {3, 0}, {4, 19}, {5, 19}};
    desk().niceError = 0;
    for (auto [index, nice] : table) {
        Form23->ComboBox1->setCurrentIndex(index);
        Form23->ComboBox1Change(form);
        EXPECT_EQ(desk().nices.last(), nice) << index;
    }
    EXPECT_EQ(desk().realTimeRequests, 0);  // "Haute" is never the real-time class
    // Index 0 is the only one of these that makes a real-time request.
    Form23->ComboBox1->setCurrentIndex(0);
    Form23->ComboBox1Change(form);
    EXPECT_EQ(desk().realTimeRequests, 1);
}

}  // namespace
