// Start-up in its order, the serial line set-up, the start dialog, the USB check, the first-run
// settings dialog and the ways the program ends.
#include "shell/commands.h"
#include "calibration/force_output.h"
#include "curves/curve_state.h"
#include "link/frames.h"
#include "link/memory_image.h"
#include "core/default_texts.h"
#include "dialogs/input_dialog.h"
#include "editor/edit_conf.h"
#include "editor/editor_fields.h"
#include "editor/form_editconf.h"
#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/language.h"
#include "core/password.h"
#include "core/settings.h"
#include "shell/settings_dialog.h"
#include "shell_test_support.h"
#include "support/invalid_entries.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace calvex;
using namespace calvex::test;

namespace {

class StartupTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        Set_ProgramFolder(folder.path());
        // What the start-up steps put back: left over as a previous use of them might.
        WriteImage[0] = 7;
        ReadImage[2099] = 9;
        ForceMinutes = 5;
        CommError = -1;
        CustLinDefined = -1;
    }
    // The start-up steps cleared the images, the forced-output minutes and the communication
    // error, and published the (absent) custom table's ends.
    void ExpectStartupStepsRan() const
    {
        EXPECT_EQ(WriteImage[0], 0);
        EXPECT_EQ(ReadImage[2099], 0);
        EXPECT_EQ(ForceMinutes, 0);
        EXPECT_EQ(CommError, 0);
        EXPECT_EQ(CustLinDefined, 0);
    }
    QString appFolder() const { return QDir(folder.path()).absolutePath() + QLatin1Char('/'); }

    // Settings as a previous run of this version left them.
    void StoreValid(int language = 0, int comPort = 0, const QString& fiftyHz = QStringLiteral("1"),
                    const QString& password = QString())
    {
        Store("TemperatureUnit", QStringLiteral("1"));
        Store("ComPort", QString::number(comPort));
        Store("Language", QString::number(language));
        Store("ApplicationPath", Pad_ApplicationPath(appFolder()));
        Store("Password", password);
        Store("FiftyHz", fiftyHz);
        Store("Metric", QStringLiteral("-1"));
        Store("TemperatureStandard", QStringLiteral("1"));
        Store("SaveDir", appFolder());
        Store("FirstTime", QStringLiteral("False"));
        Store("Version", QStringLiteral("4.32.01"));
    }

    static void ClickOk(QWidget* w)
    {
        auto* start = qobject_cast<FormStart*>(w);
        ASSERT_NE(start, nullptr) << w->objectName().toStdString();
        start->cmdOK->click();
    }

    // Starts with the user password "pw": OK on the start dialog, then answer on the password
    // prompt. Returns how many modal windows appeared.
    int StartWithPassword(FormMain& window, const std::function<void(FormInput&)>& answer)
    {
        StoreValid(0, 0, QStringLiteral("1"), Make_PasswordDigest(QStringLiteral("pw"), 1000));
        ModalScript script;
        script.Then(ClickOk).Then([answer](QWidget* w) {
            auto* input = qobject_cast<FormInput*>(w);
            ASSERT_NE(input, nullptr);
            EXPECT_EQ(input->windowTitle(), QStringLiteral("Password"));
            answer(*input);
        });
        form_main::MDIForm_Load(window);
        return script.done;
    }

    // The default configuration the editor makes, which its validation accepts.
    static std::optional<TransConfRecord> validDefault()
    {
        Set_DefaultTexts();
        Init_SensorLimits();
        return Make_DefaultConf();
    }

    QTemporaryDir folder;
    QStringList steps;
};

// The ways out that ask about unsaved changes.
struct ExitPath {
    const char* name;
    void (*end)(FormMain&);
};
const ExitPath kExitPaths[] = {
    {"File > Exit", [](FormMain&) { form_main::Menu_Click(Mnu::mnuFilExi); }},
    {"tool-bar Exit", [](FormMain&) { ToolBar::Click(Tb::Cmd_Exit); }},
    {"window closed", [](FormMain& w) { w.close(); }},
};

const QString kUsbMessage = QStringLiteral("USB interface is not connected. Please connect Interface and restart program");

TEST_F(StartupTest, FirstRunShowsStartDialogThenUsbMessageThenSettings)
{
    FormMain window;
    bool disabledDuringStart = false;
    int messagesBeforeSettings = -1;
    ModalScript script;
    script
        .Then([&](QWidget* w) {
            disabledDuringStart = !window.InputEnabled();
            steps << QStringLiteral("start dialog");
            EXPECT_FALSE(EditConf_Loaded());
            EXPECT_EQ(qobject_cast<FormStart*>(w)->LabelVer->text(), QStringLiteral("Calvex 4.32.01"));
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Calvex"));
            ClickOk(w);
        })
        .Then([&](QWidget* w) {
            EXPECT_EQ(w->objectName(), QStringLiteral("form_Misc"));
            steps << QStringLiteral("settings");
            EXPECT_TRUE(EditConf_Loaded());
            messagesBeforeSettings = static_cast<int>(fakes().messages.shown.size());
            static_cast<QDialog*>(w)->reject();
        });

    form_main::MDIForm_Load(window);

    EXPECT_EQ(script.done, 2);
    EXPECT_TRUE(script.unexpected.isEmpty());
    EXPECT_TRUE(disabledDuringStart);
    EXPECT_TRUE(window.InputEnabled());
    EXPECT_TRUE(window.ToolBarWindow()->isVisibleTo(&window));
    EXPECT_EQ(steps, (QStringList{QStringLiteral("start dialog"), QStringLiteral("settings")}));
    ExpectStartupStepsRan();
    // The language message of the missing language file comes during the load, the USB
    // message before the settings dialog.
    const QStringList texts = fakes().messages.texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[1], kUsbMessage);
    EXPECT_EQ(fakes().messages.shown[1].style, platform::OkOnly);
    EXPECT_EQ(messagesBeforeSettings, 2);
    // Cancelling the first-run settings keeps the first-run mark.
    EXPECT_TRUE(AppSettings.FirstTime);
    EXPECT_EQ(Stored("FirstTime"), QStringLiteral("True"));
    EXPECT_EQ(form_main::Caption(), QStringLiteral("Calvex"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Calvex"));
    EXPECT_EQ(CurConf.CustNoOfPairs, 40);
    EXPECT_FALSE(ProgramEnded);
}

TEST_F(StartupTest, LaterRunOpensTheStoredPortAndSkipsTheSettings)
{
    StoreValid(0, 2);
    port.available = {FakeComDevice(2)};
    FormMain window;
    ModalScript script;
    script.Then(ClickOk);
    form_main::MDIForm_Load(window);
    EXPECT_EQ(script.done, 1);
    EXPECT_TRUE(script.unexpected.isEmpty());
    EXPECT_EQ(port.opened, QStringList{FakeComDevice(2)});
    EXPECT_TRUE(port.IsOpen());
    ExpectStartupStepsRan();
    // The editor opened after the start dialog: Save, Save As, the PC print items and the
    // tool-bar Save are there while it is open, the calibration buttons are not.
    ASSERT_TRUE(EditConf_Loaded());
    for (Mnu m : {Mnu::mnuFilSav, Mnu::mnuFilSas, Mnu::mnuPriPC, Mnu::mnuPriLPC, Mnu::mnuFieldCal})
        EXPECT_TRUE(Menu_Enabled(m)) << MenuDef(m).name;
    EXPECT_TRUE(Tool_Enabled(Tb::Cmd_Save));
    EXPECT_FALSE(Tool_Enabled(Tb::Cmd_FieldCal2));
    // This folder has no default configuration file: the blank configuration does not validate,
    // so the close asks about it; No closes.
    fakes().messages.Queue(platform::AnsNo);
    Unload_EditConf();
    ASSERT_FALSE(EditConf_Loaded());
    for (Mnu m : {Mnu::mnuFilSav, Mnu::mnuFilSas, Mnu::mnuPriPC, Mnu::mnuPriLPC, Mnu::mnuFieldCal})
        EXPECT_FALSE(Menu_Enabled(m)) << MenuDef(m).name;
    EXPECT_FALSE(Tool_Enabled(Tb::Cmd_Save));
    EXPECT_TRUE(Tool_Enabled(Tb::Cmd_FieldCal2));
    EXPECT_EQ(Tool_ToolTip(Tb::Cmd_Open), QStringLiteral("Open"));
    EXPECT_EQ(window.ToolButton(Tb::Cmd_Exit)->toolTip(), QStringLiteral("Exit"));
}

TEST_F(StartupTest, SerialPortSetUpAtStart)
{
    Set_DefaultTexts();
    struct Case {
        int comPort;
        bool present;
        int openedCount;
        int messages;
        int comPortAfter;
    };
    const Case cases[] = {
        {0, false, 0, 0, 0},  // no serial port
        {16, false, 0, 0, 16}, // outside 1..15: left closed, no message
        {3, false, 1, 1, 0},  // missing port: message, 0 in memory only
        {5, true, 1, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comPort);
        fakes().messages.shown.clear();
        port.opened.clear();
        port.available.clear();
        if (c.present)
            port.available.insert(FakeComDevice(c.comPort));
        AppSettings.ComPort = static_cast<std::int16_t>(c.comPort);
        Store("ComPort", QString::number(c.comPort));
        form_main::Main_InitComm2400();
        EXPECT_EQ(port.opened.size(), c.openedCount);
        EXPECT_EQ(port.IsOpen(), c.present);
        ASSERT_EQ(static_cast<int>(fakes().messages.shown.size()), c.messages);
        if (c.messages) {
            EXPECT_TRUE(fakes().messages.shown[0].text.startsWith(LangErr[84]));
            EXPECT_EQ(fakes().messages.shown[0].style, platform::Exclamation);
        }
        EXPECT_EQ(AppSettings.ComPort, c.comPortAfter);
        // The store keeps the configured port: the next start tries it again.
        EXPECT_EQ(Stored("ComPort"), QString::number(c.comPort));
    }
}

TEST_F(StartupTest, OpenPortIsClosedBeforeTheSetUp)
{
    port.available = {FakeComDevice(1), FakeComDevice(2)};
    ASSERT_TRUE(port.Open(FakeComDevice(1)).ok());
    AppSettings.ComPort = 2;
    form_main::Main_InitComm2400();
    EXPECT_EQ(port.closes, 1);
    EXPECT_EQ(port.Device(), FakeComDevice(2));
}

TEST_F(StartupTest, MainsFrequencyOtherThanOneMeansSixtyInMemoryOnly)
{
    StoreValid(0, 0, QStringLiteral("2"));
    Main_Init();
    EXPECT_EQ(AppSettings.FiftyHz, 0);
    EXPECT_TRUE(Menu_Checked(Mnu::mnuOptMai60h));
    EXPECT_FALSE(Menu_Checked(Mnu::mnuOptMai50h));
    EXPECT_EQ(Stored("FiftyHz"), QStringLiteral("2"));

    StoreValid(0, 0, QStringLiteral("1"));
    Main_Init();
    EXPECT_EQ(AppSettings.FiftyHz, 1);
    EXPECT_TRUE(Menu_Checked(Mnu::mnuOptMai50h));
    EXPECT_FALSE(Menu_Checked(Mnu::mnuOptMai60h));
    EXPECT_TRUE(Menu_Checked(Mnu::mnuMisTemC));
    EXPECT_FALSE(Menu_Checked(Mnu::mnuMisTemF));
}

TEST_F(StartupTest, HelpFileFallsBackToLanguageZero)
{
    StoreValid(10);
    Main_Init();
    EXPECT_EQ(AppHelpFile, appFolder() + QStringLiteral("LAN40_00.HTM"));

    QFile help(appFolder() + QStringLiteral("LAN40_10.HTM"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    StoreValid(10);
    Main_Init();
    EXPECT_EQ(AppHelpFile, appFolder() + QStringLiteral("LAN40_10.HTM"));
}

TEST_F(StartupTest, CancellingTheStartPasswordLeavesTheWindowUsableWithoutEditor)
{
    FormMain window;
    const int dialogs = StartWithPassword(window, [](FormInput& input) {
        input.TxtInput->setText(QStringLiteral("pw"));
        input.reject(); // Esc
    });
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(window.InputEnabled());
    EXPECT_FALSE(EditConf_Loaded());
    EXPECT_FALSE(fakes().messages.texts().contains(QStringLiteral("Bad Password")));
    EXPECT_EQ(InputCancelled, -1);
    EXPECT_TRUE(InputRawText.isEmpty()); // the typed password is not kept
}

TEST_F(StartupTest, CorrectStartPasswordOpensTheEditor)
{
    FormMain window;
    const int dialogs = StartWithPassword(window, [](FormInput& input) {
        input.TxtInput->setText(QStringLiteral(" pw "));
        input.cmdOK->click();
    });
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(EditConf_Loaded());
    EXPECT_TRUE(InputText.isEmpty());
    EXPECT_TRUE(InputValue.isEmpty());
    EXPECT_TRUE(InputRawText.isEmpty());
}

TEST_F(StartupTest, ConnectedUsbInterfaceIsRestartedAndNamed)
{
    StoreValid();
    usb.connected = true;
    FormMain window;
    ModalScript script;
    script.Then(ClickOk);
    form_main::MDIForm_Load(window);
    EXPECT_EQ(usb.closes, 1);
    EXPECT_EQ(usb.restarts, 1);
    EXPECT_EQ(form_Icon::Caption, usb.identificationText + QLatin1Char(' ') + usb.interfaceText);
    EXPECT_FALSE(fakes().messages.texts().contains(kUsbMessage));
}

TEST_F(StartupTest, ClosingTheStartDialogEndsTheProgramAtOnce)
{
    StoreValid();
    usb.connected = true;
    FormMain window;
    ModalScript script;
    script.Then([](QWidget* w) { w->close(); });
    form_main::MDIForm_Load(window);
    EXPECT_TRUE(ProgramEnded);
    EXPECT_EQ(ExitCalls(), 1);
    // Nothing of the load ran after it: no USB check, no editor.
    EXPECT_EQ(usb.restarts, 0);
    EXPECT_EQ(usb.shutdowns, 0);
    EXPECT_FALSE(EditConf_Loaded());
    // Handlers no longer run.
    form_main::Menu_Click(Mnu::mnuHelCon);
    ToolBar::Click(Tb::Cmd_Help);
    EXPECT_TRUE(fakes().help.shown.isEmpty());
}

TEST_F(StartupTest, ShutdownPaths)
{
    struct Case {
        const char* name;
        std::function<void(FormMain&)> end;
        int usbShutdowns;
    };
    const Case cases[] = {
        {"File > Exit", [](FormMain&) { form_main::Menu_Click(Mnu::mnuFilExi); }, 1},
        {"tool-bar Exit", [](FormMain&) { ToolBar::Click(Tb::Cmd_Exit); }, 1},
        {"window closed", [](FormMain& w) { w.close(); }, 1},
        {"second File menu Exit", [](FormMain&) { form_main::mnuPolyFilExi_Click(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramEnded = false;
        ExitCalls() = 0;
        usb.connected = true;
        usb.shutdowns = 0;
        usb.closes = 0;
        port.available = {FakeComDevice(1)};
        ASSERT_TRUE(port.Open(FakeComDevice(1)).ok());
        FormMain window;
        window.show();
        c.end(window);
        EXPECT_TRUE(ProgramEnded);
        EXPECT_EQ(ExitCalls(), 1);
        EXPECT_EQ(usb.shutdowns, c.usbShutdowns);
        EXPECT_EQ(usb.closes, c.usbShutdowns);
        EXPECT_FALSE(port.IsOpen());
        EXPECT_FALSE(window.isVisible());
        // Nothing is asked at the end.
        EXPECT_TRUE(fakes().messages.shown.empty());
    }
}

// Every way out offers unsaved changes for saving: Cancel stays, No ends without saving, Yes
// saves first and ends only once the configuration was saved.
TEST_F(StartupTest, ExitWithUnsavedChangesAsksWhetherToSaveThem)
{
    const std::optional<TransConfRecord> def = validDefault();
    ASSERT_TRUE(def.has_value());
    const QString chosen = QDir(folder.path()).filePath(QStringLiteral("kept.kyb"));
    struct Answer {
        const char* name;
        int answer;
        std::optional<QString> fileChosen; // the name dialog of Yes; none: cancelled
        bool ends;
    };
    const Answer answers[] = {
        {"Cancel", platform::AnsCancel, std::nullopt, false},
        {"No", platform::AnsNo, std::nullopt, true},
        {"Yes, name dialog cancelled", platform::AnsYes, std::nullopt, false},
        {"Yes", platform::AnsYes, chosen, true},
    };
    for (const ExitPath& p : kExitPaths) {
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(p.name) + ", " + a.name);
            ProgramEnded = false;
            ExitCalls() = 0;
            ToolbarOff = 0; // the tool bar's hold-off after a name dialog is over, as for a user
            fakes().messages.shown.clear();
            fakes().files.requests.clear();
            QFile::remove(chosen);
            ConfFileLastPath.clear();
            CurConf = *def;
            DefConf = *def;
            CurConf.InpMax = def->InpMax + 50;
            FormMain window;
            window.show();
            fakes().messages.Queue(a.answer);
            if (a.answer == platform::AnsYes)
                fakes().files.results.push_back(a.fileChosen);
            p.end(window);
            ASSERT_EQ(fakes().messages.shown.size(), 1u);
            EXPECT_EQ(fakes().messages.shown[0].text, LangErr[69]);
            EXPECT_EQ(fakes().messages.shown[0].style, platform::YesNoCancel | platform::Question);
            EXPECT_EQ(ProgramEnded, a.ends);
            EXPECT_EQ(ExitCalls(), a.ends ? 1 : 0);
            EXPECT_EQ(window.isVisible(), !a.ends);
            EXPECT_EQ(QFile::exists(chosen), a.fileChosen.has_value());
            EXPECT_EQ(CurConf.InpMax, def->InpMax + 50);
            EXPECT_EQ(Test_ConfUnchanged(), a.fileChosen.has_value());
        }
    }
}

// With the editor open, what its boxes show is what counts.
TEST_F(StartupTest, ExitReadsTheOpenEditorBeforeItAsks)
{
    const std::optional<TransConfRecord> def = validDefault();
    ASSERT_TRUE(def.has_value());
    CurConf = *def;
    DefConf = *def;
    FormMain window;
    window.show();
    Show_EditConf();
    EditorFields* fields = EditConf_Fields();
    ASSERT_NE(fields, nullptr);
    // Unchanged boxes: nothing is asked.
    form_main::Menu_Click(Mnu::mnuFilExi);
    EXPECT_TRUE(ProgramEnded);
    EXPECT_TRUE(fakes().messages.shown.empty());

    ProgramEnded = false;
    const std::optional<float> shownMax = Parse_Single(fields->Text(Ctl::Txt_Max));
    ASSERT_TRUE(shownMax.has_value());
    fields->SetText(Ctl::Txt_Max, SingleText(*shownMax + 10));
    fakes().messages.Queue(platform::AnsCancel);
    form_main::Menu_Click(Mnu::mnuFilExi);
    EXPECT_FALSE(ProgramEnded);
    EXPECT_EQ(fakes().messages.texts(), QStringList{LangErr[69]});
    EXPECT_GT(CurConf.InpMax, def->InpMax);
}

// A box that does not validate counts as a change (the reading back stops there, so the boxes
// after it are never compared): every way out asks. Yes shows what is wrong, with the focus in
// its box, and the program stays with the edits; No ends; Cancel stays.
TEST_F(StartupTest, ExitWithAnEntryThatDoesNotValidateAsks)
{
    const std::optional<TransConfRecord> def = validDefault();
    ASSERT_TRUE(def.has_value());
    struct Answer {
        const char* name;
        int answer;
        bool ends;
    };
    const Answer answers[] = {{"Yes", platform::AnsYes, false}, {"No", platform::AnsNo, true}, {"Cancel", platform::AnsCancel, false}};
    for (const InvalidEntry& e : InvalidEntries()) {
        for (const ExitPath& p : kExitPaths) {
            for (const Answer& a : answers) {
                SCOPED_TRACE(std::string(e.name) + ", " + p.name + ", " + a.name);
                Reset_EditorState();
                ProgramEnded = false;
                ExitCalls() = 0;
                ToolbarOff = 0;
                fakes().messages.shown.clear();
                fakes().files.requests.clear();
                ConfFileLastPath.clear();
                LoadEntryBase(e, *def);
                FormMain window;
                window.show();
                Show_EditConf();
                FormEditConf& w = *EditConf_Window();
                MakeEntry(w, e);
                fakes().messages.Queue(a.answer);
                p.end(window);
                ExpectAskedAsChange(w, e, a.answer);
                EXPECT_EQ(ProgramEnded, a.ends);
                EXPECT_EQ(ExitCalls(), a.ends ? 1 : 0);
                EXPECT_EQ(window.isVisible(), !a.ends);
                if (!a.ends)
                    ExpectEditsKept(w, e);
                Reset_EditorState();
            }
        }
    }
}

TEST_F(StartupTest, ExitButtonIsHeldOffLikeTheOthers)
{
    FormMain window;
    ToolbarOff = -1;
    ToolBar::Click(Tb::Cmd_Exit);
    EXPECT_FALSE(ProgramEnded);
    ToolbarOff = 0;
    ToolBar::Click(Tb::Cmd_Exit);
    EXPECT_TRUE(ProgramEnded);
}

} // namespace

// A newcomer's first start with the data files the build placed beside the program and no
// settings yet: no complaint about the language file, English in the language list, the help
// document there, the saving folder the user's own, and Settings OK asks nothing.
TEST_F(StartupTest, FirstStartFromTheBuiltProgramFolderAsksNothing)
{
    Set_ProgramFolder(QStringLiteral(CALVEX_PROGRAM_DIR));
    FormMain window;
    QStringList languages;
    QString saveDir;
    ModalScript script;
    script.Then(ClickOk).Then([&](QWidget* w) {
        auto* misc = qobject_cast<FormMisc*>(w);
        ASSERT_NE(misc, nullptr);
        for (int i = 0; i < misc->Cmb_Lang->count(); ++i)
            languages << misc->Cmb_Lang->itemText(i);
        saveDir = misc->txt_DefaultSaveDir->text();
        misc->Cmd_OK->click();
    });
    form_main::MDIForm_Load(window);

    EXPECT_EQ(script.done, 2);
    EXPECT_EQ(fakes().messages.texts(), QStringList{kUsbMessage});
    EXPECT_EQ(languages, QStringList{QStringLiteral("English")});
    EXPECT_EQ(saveDir, Default_SaveFolder());
    EXPECT_FALSE(saveDir.startsWith(Program_Folder()));
    EXPECT_EQ(AppHelpFile, Program_Folder() + QStringLiteral("LAN40_00.HTM"));
    EXPECT_TRUE(QFile::exists(AppHelpFile));
    EXPECT_TRUE(Test_ConfUnchanged());
    EXPECT_FALSE(AppSettings.FirstTime);
}

// The build places the default configuration beside the program: a first start opens the editor
// on it, every box as the editor itself would fill it, and looking changes nothing.
TEST_F(StartupTest, FirstStartOpensTheEditorOnTheShippedDefaultConfiguration)
{
    Set_ProgramFolder(QStringLiteral(CALVEX_PROGRAM_DIR));
    FormMain window;
    QString caption;
    bool unchanged = false;
    ModalScript script;
    script.Then(ClickOk).Then([&](QWidget* w) {
        FormEditConf* editor = EditConf_Window();
        ASSERT_NE(editor, nullptr);
        caption = editor->windowTitle();
        unchanged = Get_EditConf(false) && Test_ConfUnchanged();
        EXPECT_EQ(CurConf.TransType, 1);
        EXPECT_EQ(CurConf.InpType, InpTypeCode::Pt100);
        // The second generation's limits and transmitter text, as a change of model shows them.
        editor->SetListIndex(Ctl::Cmb_Tra, 1);
        EXPECT_EQ(CurConf.TransType, 101);
        EXPECT_EQ(editor->Text(Ctl::Txt_MinLimit), QStringLiteral("3.5"));
        EXPECT_EQ(editor->Text(Ctl::Txt_MaxLimit), QStringLiteral("22.8"));
        EXPECT_EQ(editor->Text(Ctl::Txt_TransmitterText), QString());
        EXPECT_EQ(editor->Text(Ctl::Txt_Length), QStringLiteral("128"));
        EXPECT_TRUE(Get_EditConf(false));
        qobject_cast<FormMisc*>(w)->Cmd_Cancel->click();
    });
    form_main::MDIForm_Load(window);

    EXPECT_EQ(script.done, 2);
    EXPECT_EQ(ConfFilePath, Program_Folder() + QStringLiteral("untitled.kyb"));
    EXPECT_EQ(caption, QStringLiteral("Edit - [File: untitled.kyb , Date of file: ]"));
    EXPECT_TRUE(unchanged);
    EXPECT_EQ(fakes().messages.texts(), QStringList{kUsbMessage});
}
