// The input dialog's result rules, the progress bar, the about box texts and the settings
// dialog's port list, OK sequence and failure path.
#include "shell/about_box.h"
#include "shell/commands.h"
#include "core/default_texts.h"
#include "core/file_commands.h"
#include "dialogs/input_dialog.h"
#include "editor/editor_fields.h"
#include "editor/form_editconf.h"
#include "core/lang_tables.h"
#include "core/language.h"
#include "core/settings.h"
#include "shell/settings_dialog.h"
#include "dialogs/status_indicator.h"
#include "shell_test_support.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace calvex;
using namespace calvex::test;

namespace {

// ---- input dialog -----------------------------------------------------------------------------

enum class Close { Ok, Enter, Cancel, Esc };

// Types text into a fresh dialog and closes it the given way.
void RunInput(const QString& typed, Close how)
{
    // Each call makes its own script, so the single step below must be used by the dialog that
    // Show_Input opens.
    ModalScript script;
    script.Then([&](QWidget* w) {
        auto* f = qobject_cast<FormInput*>(w);
        ASSERT_NE(f, nullptr);
        // Focus goes to the text box first, so that Return and Escape are sent to it as a user
        // would press them.
        f->TxtInput->setFocus();
        f->TxtInput->setText(typed);
        switch (how) {
        case Close::Ok: f->cmdOK->click(); break;
        case Close::Enter: QTest::keyClick(f->TxtInput, Qt::Key_Return); break;
        case Close::Cancel: f->cmdcancel->click(); break;
        case Close::Esc: QTest::keyClick(f->TxtInput, Qt::Key_Escape); break;
        }
    });
    // Shows the dialog modally; script.done of 1 proves that the step ran and closed it.
    Show_Input(InputRequest{QStringLiteral("Value"), QStringLiteral(" Value:"), QString(), QString(), 0, 0});
    EXPECT_EQ(script.done, 1);
}

// Each case checks InputText, which has the blanks trimmed, InputValue and InputRawText, which is
// exactly what was typed; the dialog must also be unloaded afterwards.
TEST(InputDialog, ResultRules)
{
    struct Case {
        const char* typed;
        Close how;
        int cancelled;
        const char* text;
        const char* value;
    };
    // "  12.5 " gives "12.5" for both text and value; eleven digits keep their text but give -9991
    // as the value, while ten digits, closed with Return, pass through.
    const Case cases[] = {
        {"  12.5 ", Close::Ok, 0, "12.5", "12.5"},
        {"12345678901", Close::Ok, 0, "12345678901", "-9991"},
        {" 1234567890 ", Close::Enter, 0, "1234567890", "1234567890"},
        {"", Close::Ok, 0, "", ""},
        {"   ", Close::Enter, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        RunInput(QString::fromUtf8(c.typed), c.how);
        EXPECT_EQ(InputCancelled, c.cancelled);
        EXPECT_EQ(InputText, QString::fromUtf8(c.text));
        EXPECT_EQ(InputValue, QString::fromUtf8(c.value));
        EXPECT_EQ(InputRawText, QString::fromUtf8(c.typed));
        EXPECT_FALSE(form_Input_Loaded());
    }
}

// After a good entry of " 7 ", both Esc and Cancel set InputCancelled to -1 and keep "7" as text
// and value, but the raw text still takes what was typed last.
TEST(InputDialog, CancelAndEscKeepTheEarlierResultButNotTheRawText)
{
    RunInput(QStringLiteral(" 7 "), Close::Ok);
    for (Close how : {Close::Esc, Close::Cancel}) {
        RunInput(QStringLiteral(" typed "), how);
        EXPECT_EQ(InputCancelled, -1);
        EXPECT_EQ(InputText, QStringLiteral("7"));
        EXPECT_EQ(InputValue, QStringLiteral("7"));
        EXPECT_EQ(InputRawText, QStringLiteral(" typed "));
    }
}

// Settings made on one dialog do not reach the next: the first masks its input and cuts it to five
// characters, and after unloading the second has normal echo and a very large length limit.
TEST(InputDialog, EveryUseStartsFresh)
{
    Set_DefaultTexts();
    FormInput& first = form_Input();
    EXPECT_EQ(InputCancelled, -1);
    EXPECT_EQ(first.cmdcancel->toolTip(), QStringLiteral("Cancel and close window"));
    first.SetPasswordChar(QStringLiteral("*"));
    first.SetMaxLength(5);
    EXPECT_EQ(first.TxtInput->echoMode(), QLineEdit::Password);
    first.TxtInput->setText(QStringLiteral("abcdefgh"));
    // Eight characters set through setText are cut to five by the maximum length.
    EXPECT_EQ(first.TxtInput->text(), QStringLiteral("abcde"));
    Unload_FormInput();
    // The raw text is taken from the box when the dialog unloads, so it holds the cut value.
    EXPECT_EQ(InputRawText, QStringLiteral("abcde"));
    FormInput& second = form_Input();
    EXPECT_EQ(second.TxtInput->echoMode(), QLineEdit::Normal);
    EXPECT_GT(second.TxtInput->maxLength(), 10000);
    Unload_FormInput();
}

TEST(InputDialog, PromptShowsPlainTextAndWindowSitsAboveTheCentre)
{
    // A language file's tool tip that looks like markup is shown as written.
    LangText[15] = QStringLiteral("<b>Abbrechen</b>");
    FormInput& f = form_Input();
    EXPECT_TRUE(f.cmdcancel->toolTip().contains(QStringLiteral("&lt;b&gt;Abbrechen&lt;/b&gt;")));
    f.SetPrompt(QStringLiteral(" <b>Value</b>:"));
    // The prompt label uses plain text, so markup in a prompt is shown as typed.
    EXPECT_EQ(f.PnlInput->textFormat(), Qt::PlainText);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred horizontally with integer division, and raised above the vertical centre by
    // Twips(1000).
    EXPECT_EQ(f.x(), (screen.width() - f.width()) / 2);
    EXPECT_EQ(f.y(), (screen.height() - f.height()) / 2 - Twips(1000));
    Unload_FormInput();
}

// ---- progress window --------------------------------------------------------------------------

TEST(StatusIndicatorTest, PercentRounding)
{
    struct Case {
        float fraction;
        int percent;
    };
    const Case cases[] = {{0.0f, 0},   {1.0f, 100},  {0.25f, 25},  {0.257f, 26},  {0.077f, 8},
                          {0.005f, 1}, {0.0049f, 0}, {0.29f, 29},  {0.999f, 100}, {-0.1f, -10}};
    for (const Case& c : cases)
        EXPECT_EQ(Status_Percent(c.fraction), c.percent) << c.fraction;
    // NaN maps to 0, not to an undefined integer conversion.
    EXPECT_EQ(Status_Percent(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(StatusIndicatorTest, BarAndTextColours)
{
    Set_DefaultTexts();
    // The indicator's titles come from the default texts, and the warning panel starts hidden.
    FormStatusIndicator& s = StatusIndicator();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Status indicator"));
    EXPECT_EQ(s.Lbl_Head->text(), QStringLiteral("Transmitting configuration"));
    EXPECT_FALSE(s.Pnl_Warning->isVisible());
    const QColor blue(0, 0, 128);
    const QColor white(255, 255, 255);
    // Counts the pixels of exactly colour c in r, including both edges.
    auto countColour = [](const QImage& img, const QRect& r, const QColor& c) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += img.pixelColor(x, y) == c ? 1 : 0;
        return n;
    };
    s.UpDateStatus(s.picStatus, 0.0f);
    // Held by reference, so the later checks read the image as each UpDateStatus repaints it.
    const QImage& img = s.picStatus->Image();
    // A width over 400 keeps the probes at the edges and three pixels either side of a quarter
    // well apart.
    ASSERT_GT(img.width(), 400);
    const int w = img.width();
    const int h = img.height();
    // 0: white box, dark blue text in the middle, no bar.
    EXPECT_EQ(img.pixelColor(2, h / 2), white);
    EXPECT_EQ(img.pixelColor(w - 3, h / 2), white);
    EXPECT_GT(countColour(img, QRect(w / 2 - 20, 0, 40, h), blue), 0);
    // 1: the whole box dark blue, the text white.
    s.UpDateStatus(s.picStatus, 1.0f);
    EXPECT_EQ(img.pixelColor(2, h / 2), blue);
    EXPECT_EQ(img.pixelColor(w - 3, h / 2), blue);
    EXPECT_GT(countColour(img, QRect(w / 2 - 20, 0, 40, h), white), 0);
    // 0.25: a quarter of the width.
    s.UpDateStatus(s.picStatus, 0.25f);
    // At 0.25 the bar ends at a quarter of the width: three pixels before that point are blue, and
    // three pixels after it are white.
    EXPECT_EQ(img.pixelColor(w / 4 - 3, h / 2), blue);
    EXPECT_EQ(img.pixelColor(w / 4 + 3, h / 2), white);
    Unload_StatusIndicator();
    EXPECT_FALSE(StatusIndicator_Loaded());
}

// ---- about box --------------------------------------------------------------------------------

TEST(AboutBox, InterfaceStateTexts)
{
    const QString port = QStringLiteral("/dev/ttyUSB0");
    const QString icon = QStringLiteral("Interface 2.1 ready");
    struct Case {
        bool connected;
        const char* device;
        const char* line1;
        const char* line2;
    };
    // NONE texts are shown as given; one recognised text is shown under another name; other texts,
    // including a lower-case "ulvo", give the wrong-type line with an empty second line; with no
    // connection, the device text is ignored.
    const Case cases[] = {
        {true, "NONE", "/dev/ttyUSB0  Device = NONE", "Interface 2.1 ready"},
        {true, "NONE found", "/dev/ttyUSB0  Device = NONE found", "Interface 2.1 ready"},
        {true, "Ulvo-k", "/dev/ttyUSB0  Device = Dravel", "Interface 2.1 ready"},
        {true, "ulvo", "Wrong device type ulvo", ""},
        {true, "Meter 3", "Wrong device type Meter 3", ""},
        {false, "Ulvo-k", "USB interface is not connected.", "Please connect USB interface and restart program"},
    };
    for (const Case& c : cases) {
        const AboutTexts t = Make_AboutTexts(c.connected, QString::fromUtf8(c.device), port, icon);
        EXPECT_EQ(t.LabelIconStatus, QString::fromUtf8(c.line1)) << c.device;
        EXPECT_EQ(t.LabelIconStatus_2, QString::fromUtf8(c.line2)) << c.device;
    }
}

class AboutBoxWindow : public ShellFixture {};

TEST_F(AboutBoxWindow, LoadsTextsAndClosesOnAClick)
{
    Set_DefaultTexts();
    usb.connected = true;
    usb.deviceTexts = {QStringLiteral("Ulvo-k")};
    // The icon caption becomes the box's second status line unchanged.
    form_Icon::Caption = QStringLiteral("Fake transmitter interface Fake USB interface");
    // Language 2 selects the texts the version and date labels are checked against.
    AppSettings.Language = 2;
    bool closed = false;
    ModalScript script;
    script.Then([&](QWidget* w) {
        auto* box = qobject_cast<FormAboutBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("About Calvex"));
        EXPECT_EQ(box->Lbl_Version->text(), QStringLiteral("Calvex 4.32.01"));
        EXPECT_EQ(box->Lbl_Datum->text(), QStringLiteral("Februar 2014"));
        EXPECT_EQ(box->LabelIconStatus->text(), QStringLiteral("/dev/fake-usb  Device = Dravel"));
        EXPECT_EQ(box->LabelIconStatus_2->text(), form_Icon::Caption);
        EXPECT_EQ(box->LabelIconStatus->textFormat(), Qt::PlainText);
        // A click on the date label must close the box before the script step returns.
        QTest::mouseClick(box->Lbl_Datum, Qt::LeftButton);
        closed = !box->isVisible();
    });
    form_main::mnuHelAbo_Click();
    EXPECT_EQ(script.done, 1);
    EXPECT_TRUE(closed);
    // A language file's longer text is cut after five characters.
    LangCtrlText[71] = QStringLiteral("Om programmet");
    EXPECT_EQ(About_Caption(), QStringLiteral("Om pr Calvex"));
}

// ---- settings dialog --------------------------------------------------------------------------

class SettingsDialogTest : public AppFolderFixture {
protected:
    // Lists the combo entries as "text=data", so each case can compare the shown names and their
    // port numbers at once.
    static QStringList entries(const FormMisc& d)
    {
        QStringList out;
        for (int i = 0; i < d.ComboComPort->count(); ++i)
            out << d.ComboComPort->itemText(i) + QLatin1Char('=') + d.ComboComPort->itemData(i).toString();
        return out;
    }
    // The devices the settings name for the port numbers.
    static QMap<QString, QString> StoredPorts()
    {
        QMap<QString, QString> ports;
        const QString prefix = FakeSettings::Path(EditionStrings.RegAppName, QStringLiteral("Ports"), QString());
        for (auto it = fakes().settings.values.cbegin(); it != fakes().settings.values.cend(); ++it) {
            if (it.key().startsWith(prefix))
                ports.insert(it.key(), it.value());
        }
        return ports;
    }
    // The port number whose stored device is `device`; 0 when none.
    static int StoredPortOf(const QString& device)
    {
        for (int n = 1; n <= 15; ++n) {
            if (fakes().settings.values.value(FakeSettings::Path(EditionStrings.RegAppName, QStringLiteral("Ports"),
                                                                 QStringLiteral("COM%1").arg(n))) == device)
                return n;
        }
        return 0;
    }
};

TEST_F(SettingsDialogTest, PortListOffersThePortsThatOpen)
{
    struct Case {
        int setting;
        QSet<QString> free;
        QStringList list;
        int selected;
    };
    // Only ports that open are listed, after None with data 0. A setting of 3 selects COM3 at
    // index 2. A setting whose port is not listed (4, 0 or -1) selects None.
    const Case cases[] = {
        {3, {FakeComDevice(1), FakeComDevice(3)}, {"None=0", "COM1=1", "COM3=3"}, 2},
        {4, {FakeComDevice(1), FakeComDevice(3)}, {"None=0", "COM1=1", "COM3=3"}, 0},
        {0, {FakeComDevice(15)}, {"None=0", "COM15=15"}, 0},
        {-1, {FakeComDevice(2)}, {"None=0", "COM2=2"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        port.available = c.free;
        AppSettings.ComPort = static_cast<std::int16_t>(c.setting);
        FormMisc d;
        EXPECT_EQ(entries(d), c.list);
        EXPECT_EQ(d.ComboComPort->currentIndex(), c.selected);
        // Loading the dialog leaves the serial port closed.
        EXPECT_FALSE(port.IsOpen());
    }
}

TEST_F(SettingsDialogTest, NoPortEntryTakesTheMenuCaption)
{
    // A leading ampersand is dropped from the None caption, while one inside the text is kept as
    // it is.
    Set_MenuCaption(Mnu::mnuOptSerNon, QStringLiteral("&Ingen"));
    EXPECT_EQ(FormMisc().ComboComPort->itemText(0), QStringLiteral("Ingen"));
    Set_MenuCaption(Mnu::mnuOptSerNon, QStringLiteral("Keine &Schnittstelle"));
    EXPECT_EQ(FormMisc().ComboComPort->itemText(0), QStringLiteral("Keine &Schnittstelle"));
}

TEST_F(SettingsDialogTest, OkStoresTheChosenPortAndOpensIt)
{
    port.available = {FakeComDevice(1), FakeComDevice(3)};
    AppSettings.ComPort = 0;
    FormMisc d;
    // Index 2 is COM3, after None and COM1.
    d.ComboComPort->setCurrentIndex(2);
    d.Opt_F->setChecked(true);
    d.Opt_60->setChecked(true);
    d.Opt_ITPS68->setChecked(true);
    d.Opt_Inch->setChecked(true);
    // Each option chosen above is stored as 0, FirstTime becomes False, and the menu checks follow
    // the new units.
    d.Cmd_OK_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(AppSettings.ComPort, 3);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.Device(), FakeComDevice(3));
    EXPECT_EQ(Stored("ComPort"), QStringLiteral("3"));
    EXPECT_EQ(Stored("TemperatureUnit"), QStringLiteral("0"));
    EXPECT_EQ(Stored("FiftyHz"), QStringLiteral("0"));
    EXPECT_EQ(Stored("TemperatureStandard"), QStringLiteral("0"));
    EXPECT_EQ(Stored("Metric"), QStringLiteral("0"));
    EXPECT_EQ(Stored("FirstTime"), QStringLiteral("False"));
    EXPECT_TRUE(Menu_Checked(Mnu::mnuMisTemF));
    EXPECT_TRUE(Menu_Checked(Mnu::mnuOptMai60h));
    EXPECT_EQ(form_main::Caption(), QStringLiteral("Calvex"));
    EXPECT_TRUE(fakes().messages.shown.empty());
}

TEST_F(SettingsDialogTest, PortChoicesThatStoreNoPort)
{
    struct Case {
        const char* name;
        int setting;
        std::function<void(FormMisc&)> choose;
    };
    const Case cases[] = {
        {"setting of a port that did not open", 4, [](FormMisc&) {}},
        {"no-port entry", 0, [](FormMisc&) {}},
        {"text typed", 1, [](FormMisc& d) { d.ComboComPort->setEditText(QStringLiteral("COM9 please")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.available = {FakeComDevice(1)};
        port.opened.clear();
        AppSettings.ComPort = static_cast<std::int16_t>(c.setting);
        FormMisc d;
        c.choose(d);
        // Cleared after the dialog is built, so the check counts only opens attempted by OK, not
        // by the port probe during loading.
        port.opened.clear();
        d.Cmd_OK_Click();
        EXPECT_EQ(AppSettings.ComPort, 0);
        EXPECT_EQ(Stored("ComPort"), QStringLiteral("0"));
        EXPECT_FALSE(port.IsOpen());
        EXPECT_TRUE(port.opened.isEmpty());
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
}

TEST_F(SettingsDialogTest, TypedDevicePathIsAccepted)
{
    // A path that is the device of a configured number takes that number.
    port.available = {FakeComDevice(7)};
    AppSettings.ComPort = 0;
    {
        const QMap<QString, QString> portsBefore = StoredPorts();
        FormMisc d;
        d.ComboComPort->setEditText(FakeComDevice(7));
        d.Cmd_OK_Click();
        EXPECT_EQ(AppSettings.ComPort, 7);
        EXPECT_TRUE(port.IsOpen());
        EXPECT_EQ(StoredPorts(), portsBefore) << "no device named for a number";
    }
    // Any other device path (a pseudo-terminal) is named for a number and opened.
    fakes().settings.values.remove(
        FakeSettings::Path(EditionStrings.RegAppName, QStringLiteral("Ports"), QStringLiteral("COM4")));
    port.available = {QStringLiteral("/dev/pts/9")};
    FormMisc d;
    // The blanks around the typed path are trimmed before it is stored and opened.
    d.ComboComPort->setEditText(QStringLiteral(" /dev/pts/9 "));
    d.Cmd_OK_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const int savedNumber = StoredPortOf(QStringLiteral("/dev/pts/9"));
    EXPECT_NE(savedNumber, 0) << "the device is named for a number";
    EXPECT_EQ(AppSettings.ComPort, savedNumber);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.Device(), QStringLiteral("/dev/pts/9"));
}

// Even with every number assigned, the typed path must not take over COM1 or COM15, whose devices
// open; it is given number 2, the first number after COM1.
TEST_F(SettingsDialogTest, TypedDevicePathNeverTakesTheDeviceOfAWorkingPort)
{
    // Every number has a device; COM1 and COM15 open, the others do not.
    port.available = {FakeComDevice(1), FakeComDevice(15), QStringLiteral("/dev/pts/4")};
    AppSettings.ComPort = 0;
    FormMisc d;
    d.ComboComPort->setEditText(QStringLiteral("/dev/pts/4"));
    d.Cmd_OK_Click();
    EXPECT_EQ(StoredPortOf(QStringLiteral("/dev/pts/4")), 2);
    EXPECT_EQ(AppSettings.ComPort, 2);
    EXPECT_EQ(port.Device(), QStringLiteral("/dev/pts/4"));
    EXPECT_EQ(platform::SerialDeviceOfPort(1), FakeComDevice(1));
    EXPECT_EQ(platform::SerialDeviceOfPort(15), FakeComDevice(15));
}

TEST_F(SettingsDialogTest, CancelToolTipIsPlainText)
{
    LangText[15] = QStringLiteral("<i>Cancel</i>");
    FormMisc d;
    EXPECT_TRUE(d.Cmd_Cancel->toolTip().contains(QStringLiteral("&lt;i&gt;Cancel&lt;/i&gt;")));
}

// With a USB interface connected, the list holds only its device, with data 0; nothing is probed,
// and OK keeps ComPort at 2 without opening the serial port.
TEST_F(SettingsDialogTest, UsbInterfaceIsTheOnlyChoiceAndLeavesThePortAlone)
{
    usb.connected = true;
    port.available = {FakeComDevice(2)};
    AppSettings.ComPort = 2;
    FormMisc d;
    EXPECT_EQ(entries(d), QStringList{QStringLiteral("/dev/fake-usb=0")});
    EXPECT_TRUE(port.opened.isEmpty());
    d.Cmd_OK_Click();
    EXPECT_EQ(AppSettings.ComPort, 2);
    EXPECT_TRUE(port.opened.isEmpty());
}

TEST_F(SettingsDialogTest, PortThatFailsOnOkIsReportedAndTheDialogStaysOpen)
{
    port.available = {FakeComDevice(2)};
    AppSettings.ComPort = 2;
    AppSettings.Metric = -1;
    FormMisc d;
    d.Opt_Inch->setChecked(true);
    d.Opt_60->setChecked(true);
    // The port opened when the dialog loaded but is gone by OK: ComPort falls back to 0, None is
    // checked, the warning is shown and the dialog stays open.
    port.available.clear(); // gone between the probe and OK
    d.Cmd_OK_Click();
    ASSERT_EQ(fakes().messages.shown.size(), 1u);
    EXPECT_TRUE(fakes().messages.shown[0].text.startsWith(
        QStringLiteral("Communication Port is not available, No serial port is opened")));
    EXPECT_EQ(fakes().messages.shown[0].style, platform::Exclamation);
    EXPECT_EQ(d.result(), 0); // still open
    EXPECT_EQ(AppSettings.ComPort, 0);
    EXPECT_EQ(Stored("ComPort"), QStringLiteral("0"));
    EXPECT_TRUE(Menu_Checked(Mnu::mnuOptSerNon));
    // What came before the port is stored; the length unit after it is not applied.
    EXPECT_EQ(Stored("FiftyHz"), QStringLiteral("0"));
    EXPECT_EQ(AppSettings.Metric, -1);
    EXPECT_EQ(Stored("Metric"), QStringLiteral("-1"));
}

TEST_F(SettingsDialogTest, OkReloadsTheDefaultConfigurationAfterOfferingToSaveEdits)
{
    // OK reloads the default configuration over CurConf; when CurConf matches DefConf there are no
    // edits to ask about.
    FormMisc d;
    // Unchanged: reloaded without a question.
    CurConf.TagNo = QStringLiteral("EDITED");
    DefConf.TagNo = QStringLiteral("EDITED");
    d.Cmd_OK_Click();
    EXPECT_TRUE(fakes().messages.shown.empty());
    EXPECT_EQ(CurConf.TagNo.trimmed(), QStringLiteral("DEFAULT"));

    // Changed: the save question comes first; No drops the edits.
    FormMisc again;
    CurConf.TagNo = QStringLiteral("EDITED");
    // No to the yes/no save question drops the edits; the default then replaces both CurConf and
    // DefConf.
    fakes().messages.Queue(platform::AnsNo);
    again.Cmd_OK_Click();
    ASSERT_EQ(fakes().messages.shown.size(), 1u);
    EXPECT_EQ(fakes().messages.shown[0].text, QStringLiteral("Save Configuration to File"));
    EXPECT_EQ(fakes().messages.shown[0].style, platform::YesNo | platform::Question);
    EXPECT_EQ(CurConf.TagNo.trimmed(), QStringLiteral("DEFAULT"));
    EXPECT_EQ(DefConf.TagNo.trimmed(), QStringLiteral("DEFAULT"));
}

// The first start opens the settings over the editor: a unit chosen there shows in the editor's
// boxes at once, so closing the editor reads its range back unchanged.
TEST_F(SettingsDialogTest, AUnitChosenWithTheEditorOpenShowsInItsBoxes)
{
    Show_EditConf();
    EditorFields* fields = EditConf_Fields();
    ASSERT_NE(fields, nullptr);
    const float min = CurConf.InpMin;
    const float max = CurConf.InpMax;
    for (const bool celsius : {false, true}) {
        SCOPED_TRACE(celsius);
        FormMisc d;
        (celsius ? d.Opt_C : d.Opt_F)->setChecked(true);
        d.Cmd_OK_Click();
        const auto shown = [celsius](float v) { return celsius ? v : v * 1.8f + 32.0f; };
        EXPECT_FLOAT_EQ(fields->Text(Ctl::Txt_Min).toFloat(), shown(min));
        EXPECT_FLOAT_EQ(fields->Text(Ctl::Txt_Max).toFloat(), shown(max));
    }
    Unload_EditConf();
}

// Cancel stores nothing: the save count is unchanged, and the fixture's unit 1 and FirstTime stay
// as they were.
TEST_F(SettingsDialogTest, CancelStoresNothing)
{
    const int saves = fakes().settings.saves;
    FormMisc d;
    d.Opt_F->setChecked(true);
    d.Cmd_Cancel_Click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(fakes().settings.saves, saves);
    EXPECT_EQ(AppSettings.TemperatureUnit, 1);
    EXPECT_TRUE(AppSettings.FirstTime);
}

TEST_F(SettingsDialogTest, SavingFolderChooser)
{
    // The saving folder no longer exists, so the chooser must start from the default saving
    // folder.
    AppSettings.SaveDir = folder.path() + QStringLiteral("/gone/");
    fakes().files.results.push_back(QStringLiteral("/home/tech/configs"));
    FormMisc d;
    d.Cmd_ChangeDir_Click();
    ASSERT_EQ(fakes().files.requests.size(), 1u);
    // A folder that no longer exists: the chooser opens on the user's documents (never the
    // program's folder).
    EXPECT_EQ(QDir(fakes().files.requests[0].initialDir).absolutePath(), QDir(Default_SaveFolder()).absolutePath());
    EXPECT_EQ(fakes().files.requests[0].title, QStringLiteral("Default Saving Directory"));
    EXPECT_EQ(d.txt_DefaultSaveDir->text(), QStringLiteral("/home/tech/configs"));
    // Cancelled: unchanged.
    d.Cmd_ChangeDir_Click();
    EXPECT_EQ(d.txt_DefaultSaveDir->text(), QStringLiteral("/home/tech/configs"));
    d.Cmd_OK_Click();
    EXPECT_EQ(AppSettings.SaveDir, QStringLiteral("/home/tech/configs"));
}

TEST_F(SettingsDialogTest, LanguageListAndSelection)
{
    QFile idx(QDir(folder.path()).filePath(QStringLiteral("LAN_IDX.TXT")));
    ASSERT_TRUE(idx.open(QIODevice::WriteOnly));
    // The index holds three names followed by an "end" line, and the combo lists exactly three
    // entries.
    idx.write("English\r\nSvenska\r\nDeutsch\r\nend\r\n");
    idx.close();
    AppSettings.ApplicationPath = Pad_ApplicationPath(QDir(folder.path()).absolutePath() + QLatin1Char('/'));
    Load_Language(0);
    AppSettings.Language = 2;
    FormMisc d;
    ASSERT_EQ(d.Cmb_Lang->count(), 3);
    EXPECT_EQ(d.Cmb_Lang->currentIndex(), 2);
    // A language number beyond the list leaves nothing selected (index -1).
    AppSettings.Language = 7;
    FormMisc none;
    EXPECT_EQ(none.Cmb_Lang->currentIndex(), -1);
}

} // namespace
