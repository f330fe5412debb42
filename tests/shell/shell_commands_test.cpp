// The shell's own commands: mains frequency, temperature unit, serial port, change password,
// language, help and settings, with their password step.
#include "shell/commands.h"
#include "editor/edit_conf.h"
#include "editor/form_editconf.h"
#include "core/shared_state.h"
#include "core/default_texts.h"
#include "dialogs/input_dialog.h"
#include "core/lang_tables.h"
#include "core/language.h"
#include "core/password.h"
#include "core/settings.h"
#include "shell/settings_dialog.h"
#include "shell/startup.h"
#include "shell_test_support.h"
#include "support/invalid_entries.h"

#include <QLineEdit>
#include <QToolButton>

using namespace calvex;
using namespace calvex::test;

namespace {

// Each test starts from the fixture's application folder, with password prompts routed to
// FormInput so a ModalScript can answer them.
class CommandsTest : public AppFolderFixture {
protected:
    void SetUp() override
    {
        AppFolderFixture::SetUp();
        Install_PasswordPrompt();
    }
    // Stores only the digest of the password, as the settings do; the commands verify typed
    // entries against this digest.
    void SetPassword(const QString& pw) { AppSettings.Password = Make_PasswordDigest(pw, 1000); }

    // Answers the next password prompts with these entries (an empty optional cancels).
    void AnswerPrompts(std::initializer_list<std::optional<QString>> entries)
    {
        for (const std::optional<QString>& e : entries) {
            script.Then([e](QWidget* w) {
                auto* f = qobject_cast<FormInput*>(w);
                ASSERT_NE(f, nullptr) << w->objectName().toStdString();
                EXPECT_EQ(f->TxtInput->echoMode(), QLineEdit::Password);
                // An empty optional rejects the dialog, which the commands treat as a cancel
                // rather than as a wrong entry.
                if (!e) {
                    f->reject();
                    return;
                }
                f->TxtInput->setText(*e);
                f->cmdOK->click();
            });
        }
    }
    // Counts every shown message whose text is exactly "Bad Password", so one failed check can
    // show up as more than one.
    int badPasswords() const { return static_cast<int>(fakes().messages.texts().count(QStringLiteral("Bad Password"))); }

    // Steps queued here answer modal windows in order; done counts the steps used.
    ModalScript script;
};

// The 60 Hz item clears FiftyHz, but only after the password step; a wrong entry and a cancel must
// both leave memory and the stored setting at 1.
TEST_F(CommandsTest, MainsFrequencyAfterThePasswordStep)
{
    SetPassword(QStringLiteral("pw"));
    AppSettings.FiftyHz = 1;
    Store("FiftyHz", QStringLiteral("1"));

    // Wrong password: "Bad Password" from the check and once more from the command.
    AnswerPrompts({QStringLiteral("nope")});
    // Shown through the menu handler directly, so the password prompt is the only modal window the
    // script has to answer.
    form_main::mnuOptMai60h_Click();
    EXPECT_EQ(badPasswords(), 2);
    EXPECT_EQ(AppSettings.FiftyHz, 1);
    EXPECT_EQ(Stored("FiftyHz"), QStringLiteral("1"));

    // Cancelled: silent, nothing changes.
    fakes().messages.shown.clear();
    AnswerPrompts({std::nullopt});
    form_main::mnuOptMai60h_Click();
    EXPECT_TRUE(fakes().messages.shown.empty());
    EXPECT_EQ(AppSettings.FiftyHz, 1);

    AnswerPrompts({QStringLiteral("pw")});
    form_main::mnuOptMai60h_Click();
    // 60 Hz is stored as FiftyHz 0; the two menu items are checked as a pair, 60 on and 50 off.
    EXPECT_EQ(AppSettings.FiftyHz, 0);
    EXPECT_EQ(Stored("FiftyHz"), QStringLiteral("0"));
    EXPECT_TRUE(Menu_Checked(Mnu::mnuOptMai60h));
    EXPECT_FALSE(Menu_Checked(Mnu::mnuOptMai50h));
    // Three clicks, each answering one prompt: the wrong entry, the cancel and the right password.
    EXPECT_EQ(script.done, 3);
    // The typed entries do not linger.
    EXPECT_TRUE(InputText.isEmpty());
    EXPECT_TRUE(InputRawText.isEmpty());
}

// With settings writes failing, two commands in a row each try to store a value, yet the warning
// appears once; after one successful write, the next failure warns again, which takes the count to
// 2.
TEST_F(CommandsTest, RefusedSettingsWriteIsToldOnceUntilAWriteSucceeds)
{
    const QString told = QString::fromUtf8(deftext::kSettingsNotSaved);
    // No password is set here, so the commands run without a prompt and reach the settings write
    // straight away.
    fakes().settings.failSaves = true;
    form_main::mnuOptMai60h_Click();
    form_main::mnuMisTemF_Click();
    EXPECT_EQ(AppSettings.FiftyHz, 0); // the change holds for this run
    EXPECT_EQ(fakes().messages.texts().count(told), 1);
    // The first message shown is the not-saved warning, in the exclamation style.
    EXPECT_EQ(fakes().messages.shown[0].style, platform::Exclamation);

    fakes().settings.failSaves = false;
    // A write that succeeds in between lets the next failure be reported again.
    form_main::mnuOptMai50h_Click();
    EXPECT_EQ(Stored("FiftyHz"), QStringLiteral("1"));
    fakes().settings.failSaves = true;
    form_main::mnuOptMai60h_Click();
    EXPECT_EQ(fakes().messages.texts().count(told), 2);
}

// When a connected USB interface refuses to restart, the message is the fixed text, a blank line,
// then the reason the interface gave, shown as the only message.
TEST_F(CommandsTest, UsbInterfaceThatDoesNotRestartIsReported)
{
    usb.connected = true;
    usb.restartRefusal = QStringLiteral("The device /dev/fake-usb is held by another program.");
    Check_UsbInterface();
    EXPECT_EQ(fakes().messages.texts(),
              QStringList{QString::fromUtf8(deftext::kUsbRestartFailed) + QStringLiteral("\n\n") + usb.restartRefusal});
}

// The serial port menu opens the chosen port, stores its number and checks its item; FakeComDevice
// maps a number to a device the fake port can open.
TEST_F(CommandsTest, SerialPortMenu)
{
    port.available = {FakeComDevice(1), FakeComDevice(2)};
    // Port 1 from nothing.
    form_main::mnuOptSerCo_Click(1);
    EXPECT_EQ(AppSettings.ComPort, 1);
    EXPECT_EQ(Stored("ComPort"), QStringLiteral("1"));
    EXPECT_TRUE(Menu_Checked(Mnu::mnuOptSerCo1));
    EXPECT_TRUE(port.IsOpen());

    // The port already chosen: nothing changes and nothing is saved.
    const int saves = fakes().settings.saves;
    form_main::mnuOptSerCo_Click(1);
    EXPECT_EQ(fakes().settings.saves, saves);

    // Port 3 missing while port 1 was open: 1 closed, "None" marked, 0 saved, then the message.
    form_main::mnuOptSerCo_Click(3);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(AppSettings.ComPort, 0);
    EXPECT_EQ(Stored("ComPort"), QStringLiteral("0"));
    EXPECT_TRUE(Menu_Checked(Mnu::mnuOptSerNon));
    EXPECT_FALSE(Menu_Checked(Mnu::mnuOptSerCo1));
    // Exactly one message, so the closing and the fallback add no messages of their own.
    ASSERT_EQ(fakes().messages.shown.size(), 1u);
    EXPECT_TRUE(fakes().messages.shown[0].text.startsWith(QStringLiteral("Selected Communication Port is not available")));
    EXPECT_EQ(fakes().messages.shown[0].style, platform::Exclamation);

    // None with a port open closes it.
    form_main::mnuOptSerCo_Click(2);
    EXPECT_TRUE(port.IsOpen());
    form_main::Menu_Click(Mnu::mnuOptSerNon);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(Stored("ComPort"), QStringLiteral("0"));
    EXPECT_TRUE(Menu_Checked(Mnu::mnuOptSerNon));
    EXPECT_FALSE(Menu_Checked(Mnu::mnuOptSerCo2));
}

// The entry differs from the stored password only in case and still fails, so the check is
// case-sensitive; nothing opens and ComPort stays 0.
TEST_F(CommandsTest, SerialPortMenuRefusedPassword)
{
    SetPassword(QStringLiteral("pw"));
    port.available = {FakeComDevice(4)};
    AnswerPrompts({QStringLiteral("PW")});
    form_main::Menu_Click(Mnu::mnuOptSerCo4);
    EXPECT_EQ(badPasswords(), 2);
    EXPECT_EQ(AppSettings.ComPort, 0);
    // Empty opened list: the port was not even tried, not merely closed afterwards.
    EXPECT_TRUE(port.opened.isEmpty());
}

// Changing the password takes three prompts: the current password, the new one and the new one
// again. Each case says whether the digest changes and whether "Verifying Password failed" is
// shown.
TEST_F(CommandsTest, ChangePassword)
{
    struct Case {
        const char* name;
        std::optional<QString> first;
        std::optional<QString> second;
        bool changed;
        bool failedMessage;
    };
    const Case cases[] = {
        {"second prompt cancelled", QStringLiteral("new"), std::nullopt, false, false},
        {"entries differ", QStringLiteral("new1"), QStringLiteral("new2"), false, true},
        {"eleven characters", QStringLiteral("abcdefghijk"), QStringLiteral("abcdefghijk"), false, true},
        {"trailing blanks count as equal", QStringLiteral("new  "), QStringLiteral("new"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes().messages.shown.clear();
        const QString before = QStringLiteral("old");
        SetPassword(before);
        const QString stored = AppSettings.Password;
        // The current password is always answered correctly, so every case reaches the
        // new-password prompt.
        AnswerPrompts({before, c.first});
        // The repeat prompt is scripted only when the new-password prompt was answered, since a
        // cancel there ends the command.
        if (c.first)
            AnswerPrompts({c.second});
        form_main::Menu_Click(Mnu::mnuOptPas);
        EXPECT_EQ(fakes().messages.texts().contains(QStringLiteral("Verifying Password failed")), c.failedMessage);
        if (c.changed) {
            // The digest is checked by verifying it, not by comparing strings, since SetPassword
            // and the command make separate digests.
            EXPECT_TRUE(Verify_PasswordDigest(QStringLiteral("new"), AppSettings.Password));
            EXPECT_EQ(Stored("Password"), AppSettings.Password);
        } else {
            EXPECT_EQ(AppSettings.Password, stored);
        }
        // Neither entry lingers in the dialog's results.
        EXPECT_TRUE(InputText.isEmpty());
        EXPECT_TRUE(InputValue.isEmpty());
        EXPECT_TRUE(InputRawText.isEmpty());
    }
}

// With no password set up, two prompts are scripted, both answered "0"; the result is an empty
// password in memory and in the stored settings.
TEST_F(CommandsTest, ChangePasswordToNothing)
{
    AnswerPrompts({QStringLiteral("0"), QStringLiteral("0")});
    form_main::mnuOptPas_Click();
    EXPECT_EQ(AppSettings.Password, QString());
    EXPECT_EQ(Stored("Password"), QString());
}

// The default configuration is loaded into both CurConf and DefConf, so the editor opens with
// nothing changed and its boxes valid.
TEST_F(CommandsTest, TemperatureUnitClosesTheEditorAndReloadsTheDefault)
{
    // A configuration whose boxes validate, as the shipped default's do: boxes that do not
    // validate count as a change, which the close asks about.
    Init_SensorLimits();
    const std::optional<TransConfRecord> def = Make_DefaultConf();
    ASSERT_TRUE(def.has_value());
    CurConf = *def;
    DefConf = *def;
    Show_EditConf();
    ASSERT_TRUE(EditConf_Loaded());
    // The change is made to CurConf, not to the editor's boxes, so the editor's own close finds
    // nothing to ask about, and the command must not ask either.
    CurConf.TagNo = QStringLiteral("EDITED");
    form_main::mnuMisTemF_Click();
    EXPECT_FALSE(EditConf_Loaded());
    EXPECT_EQ(AppSettings.TemperatureUnit, 0);
    EXPECT_EQ(Stored("TemperatureUnit"), QStringLiteral("0"));
    EXPECT_TRUE(Menu_Checked(Mnu::mnuMisTemF));
    EXPECT_FALSE(Menu_Checked(Mnu::mnuMisTemC));
    // After the editor closes, the command reloads the default configuration over CurConf,
    // replacing the edit.
    EXPECT_EQ(CurConf.TagNo.trimmed(), QStringLiteral("DEFAULT"));
    // The editor's own close asks about its edits; no second question.
    EXPECT_TRUE(fakes().messages.shown.empty());
}

// With CurConf edited and no editor open, the unit command first asks whether to save; Yes leads
// to a file chooser, a save under the chosen name, then a reload of the default.
TEST_F(CommandsTest, TemperatureUnitOffersToSaveChangesFirst)
{
    CurConf.TagNo = QStringLiteral("EDITED");
    AppSettings.SaveDir = folder.path();
    // Reads the default file in the save folder, giving an empty array when it cannot be opened,
    // so the before-and-after comparison also holds when the file is absent both times.
    const auto contents = [this] {
        QFile f(folder.path() + QStringLiteral("/untitled.kyb"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray defaultFile = contents();
    // Yes: the configuration is saved, in a fresh session under the name the user gives; then
    // the default file, left as it was, replaces it.
    const QString chosen = folder.path() + QStringLiteral("/edited.kyb");
    // One Yes for the save question and one path for the file chooser; the chooser must be asked
    // exactly once.
    fakes().messages.Queue(platform::AnsYes);
    fakes().files.results.push_back(chosen);
    form_main::mnuMisTemC_Click();
    const QStringList texts = fakes().messages.texts();
    ASSERT_GE(texts.size(), 1);
    EXPECT_EQ(texts[0], QStringLiteral("Save Configuration to File"));
    EXPECT_EQ(fakes().files.requests.size(), 1u);
    QFile saved(chosen);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("EDITED"));
    // The edits go only to the chosen file; the default file the reload reads stays byte for byte
    // as it was.
    EXPECT_EQ(contents(), defaultFile); // the default file is not written over
    EXPECT_EQ(CurConf.TagNo.trimmed(), QStringLiteral("DEFAULT"));
    EXPECT_EQ(AppSettings.TemperatureUnit, 1);
}

// Yes, then the name dialog cancelled: nothing is saved, so the edits stay rather than the
// default replacing them; the unit changes all the same.
TEST_F(CommandsTest, TemperatureUnitKeepsEditsWhoseSaveWasCancelled)
{
    CurConf.TagNo = QStringLiteral("EDITED");
    AppSettings.SaveDir = folder.path();
    // No chooser result is queued, so the name dialog comes back cancelled after the Yes.
    fakes().messages.Queue(platform::AnsYes);
    form_main::mnuMisTemF_Click();
    EXPECT_EQ(fakes().files.requests.size(), 1u);
    EXPECT_EQ(CurConf.TagNo.trimmed(), QStringLiteral("EDITED"));
    EXPECT_EQ(AppSettings.TemperatureUnit, 0);
}

// The unit change closes the editor on the program's behalf: an editor the user keeps open (an
// entry that does not validate, Yes or Cancel) keeps the unit and its edits; edits whose save was
// wanted but did not happen are not replaced by the default.
TEST_F(CommandsTest, TemperatureUnitGoesOnOnlyOnceTheEditorClosed)
{
    Set_DefaultTexts();
    Init_SensorLimits();
    const std::optional<TransConfRecord> def = Make_DefaultConf();
    ASSERT_TRUE(def.has_value());
    AppSettings.SaveDir = folder.path();
    // The invalid flag empties the input minimum box; answer is the reply queued for the editor's
    // close question; closes says whether the editor ends up unloaded; defaultReloaded says
    // whether the default replaced the edits.
    struct Case {
        const char* name;
        bool invalid;         // the input minimum emptied
        int answer;
        bool closes;
        bool defaultReloaded; // else the edits stay in CurConf
    };
    // Cases: with an invalid box, Yes and Cancel keep the editor open, while No closes it and
    // reloads the default. With valid boxes, a Yes whose name dialog is cancelled closes it but
    // keeps the edits, and No reloads the default.
    const Case cases[] = {
        {"invalid, Yes", true, platform::AnsYes, false, false},
        {"invalid, Cancel", true, platform::AnsCancel, false, false},
        {"invalid, No", true, platform::AnsNo, true, true},
        {"valid, Yes, name dialog cancelled", false, platform::AnsYes, true, false},
        {"valid, No", false, platform::AnsNo, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the editor before each case, so that an editor left open by one case does not
        // carry into the next Show_EditConf.
        Reset_EditorState();
        // Starts each case at unit 1, so a change to 0 shows that the command went ahead.
        AppSettings.TemperatureUnit = 1;
        fakes().messages.shown.clear();
        CurConf = *def;
        DefConf = *def;
        Show_EditConf();
        FormEditConf& w = *EditConf_Window();
        // Typing a tag into the box makes the editor see a change, so its close asks the question
        // the queued answer replies to.
        w.SetText(Ctl::Txt_Tag, TypedTag());
        if (c.invalid)
            w.SetText(Ctl::Txt_Min, QString());
        fakes().messages.Queue(c.answer);
        form_main::mnuMisTemF_Click();
        // In every case the first message is the editor's close question.
        EXPECT_EQ(fakes().messages.texts().value(0), LangErr[69]);
        EXPECT_EQ(EditConf_Loaded(), !c.closes);
        EXPECT_EQ(AppSettings.TemperatureUnit, c.closes ? 0 : 1);
        if (c.defaultReloaded) {
            EXPECT_EQ(CurConf.TagNo.trimmed(), QStringLiteral("DEFAULT"));
        } else if (c.closes) {
            // The editor closed without saving and no default was loaded, so CurConf holds what
            // was typed into its boxes.
            EXPECT_EQ(CurConf.TagNo.trimmed(), TypedTag());
        } else {
            EXPECT_NE(CurConf.TagNo.trimmed(), QStringLiteral("DEFAULT"));
            EXPECT_EQ(w.Text(Ctl::Txt_Tag).trimmed(), TypedTag());
            EXPECT_EQ(w.Text(Ctl::Txt_Min), QString());
        }
    }
    // Leaves no editor open for the tests that follow.
    Reset_EditorState();
}

TEST_F(CommandsTest, LanguageMenuLoadsTheLanguageAndSetsCaptions)
{
    // Cleared first, so the check shows the caption was set by the language load.
    form_main::SetCaption(QString());
    form_main::mnuOptLangLang_Click(0);
    EXPECT_EQ(form_main::Caption(), QStringLiteral("Calvex"));
    EXPECT_EQ(form_Start::Text1(), QStringLiteral("September 2004"));
    EXPECT_TRUE(Menu_Checked(Mnu::mnuOptLangLang0));
    EXPECT_EQ(AppSettings.Language, 0);
}

TEST_F(CommandsTest, HelpOpensTheChosenFileOrSaysItIsMissing)
{
    // The fake help records each file it opens; while it reports the help as available, no message
    // appears.
    AppHelpFile = QStringLiteral("/srv/calvex/LAN40_00.HTM");
    form_main::mnuHelCon_Click();
    EXPECT_EQ(fakes().help.shown, QStringList{AppHelpFile});
    EXPECT_TRUE(fakes().messages.shown.empty());
    // With help unavailable, the toolbar's Help button runs the same command, and the message
    // names the missing file.
    fakes().help.available = false;
    ToolBar::Click(Tb::Cmd_Help);
    ASSERT_EQ(fakes().messages.shown.size(), 1u);
    EXPECT_TRUE(fakes().messages.shown[0].text.contains(AppHelpFile));
}

// A wrong entry here gives one "Bad Password" message, not two as with the mains command, and no
// settings dialog appears, since only one script step is used.
TEST_F(CommandsTest, SettingsNeedThePassword)
{
    SetPassword(QStringLiteral("pw"));
    AnswerPrompts({QStringLiteral("wrong")});
    form_main::mnuMisSet_Click();
    // Only the check's own message; no dialog.
    EXPECT_EQ(badPasswords(), 1);
    EXPECT_EQ(script.done, 1);

    AnswerPrompts({QStringLiteral("pw")});
    bool shown = false;
    // The step after the right password catches the settings dialog, records its type and rejects
    // it.
    script.Then([&](QWidget* w) {
        shown = qobject_cast<FormMisc*>(w) != nullptr;
        static_cast<QDialog*>(w)->reject();
    });
    ToolBar::Click(Tb::Cmd_Misc);
    EXPECT_TRUE(shown);
    // No modal window appeared that the script did not expect.
    EXPECT_TRUE(script.unexpected.isEmpty());
}

TEST_F(CommandsTest, EditorCommandsAskThePasswordFirst)
{
    SetPassword(QStringLiteral("pw"));
    // The first prompt is cancelled and the second answered correctly; they go to the toolbar
    // button and to the menu item in that order.
    AnswerPrompts({std::nullopt, QStringLiteral("pw")});
    ToolBar::Click(Tb::Cmd_EdiConf);
    EXPECT_FALSE(EditConf_Loaded());
    // A cancelled prompt leaves InputCancelled at -1 and the editor unloaded.
    EXPECT_EQ(InputCancelled, -1);
    form_main::Menu_Click(Mnu::mnuConEdi);
    EXPECT_TRUE(EditConf_Loaded());
    // Once the editor is open, EditConfOpen is -1 and its menu item is disabled, so it cannot be
    // opened twice.
    EXPECT_EQ(EditConfOpen, -1);
    EXPECT_FALSE(Menu_Enabled(Mnu::mnuConEdi));
    EXPECT_TRUE(fakes().messages.shown.empty());
}

} // namespace
