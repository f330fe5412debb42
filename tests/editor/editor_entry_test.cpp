/*
 * Checks how the configuration editor turns list choices and typed entries into the shared record
 * CurConf, what it shows back in its boxes and which messages it raises. Each test enables the
 * models it needs, fills CurConf and opens the editor through the EntryTest fixture. It then
 * drives controls with choose, leave or the form's own handlers, and reads back CurConf, the form
 * f and the fake message box. Messages are collected by the fakes and cleared between steps, so
 * each expectation sees only its own step's messages. The last test drives the real window with
 * key clicks instead of handler calls.
 */
#include "editor_test_support.h"

#include "core/settings.h"
#include "core/lang_tables.h"
#include "curves/curve_state.h"
#include "editor/form_editconf.h"
#include "support/fakes.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using namespace calvex;
using calvex::test::EditorTest;
using calvex::test::fakes;

namespace {

// Adds to EditorTest a way to open the editor on a fresh record of one model, and a way to enter
// text the way a user leaving a box would.
class EntryTest : public EditorTest {
protected:
    // Replaces CurConf by a default record with the given model, input and linearisation codes,
    // plus input maximum 100, connection code 3 and sensor-break output 21.6, then opens the
    // editor.
    void openModel(int model, int inp = 0, int lin = 0)
    {
        CurConf = TransConfRecord{};
        CurConf.TransType = static_cast<std::int16_t>(model);
        CurConf.InpType = static_cast<std::int16_t>(inp);
        CurConf.LinType = static_cast<std::int16_t>(lin);
        CurConf.InpMax = 100;
        CurConf.Connection = 3;
        CurConf.SensBreakOut = 21.6f;
        open();
        // Messages raised by the opening itself are dropped here, so a test only sees those of its
        // own steps; the linearisation test relies on this.
        fakes().messages.shown.clear();
    }
    // Types a text into a box and leaves it.
    void leave(Ctl box, const QString& text)
    {
        f.SetText(box, text);
        // The lost-focus handler is what checks the box and writes it to CurConf, as leaving the
        // box in the window would.
        Run_LostFocus(f, box);
    }
    // Texts of all messages shown since the last clear, in the order they were shown.
    QStringList messages() const { return fakes().messages.texts(); }
};

} // namespace

// ---- choices ------------------------------------------------------------------------------------
TEST_F(EntryTest, ConnectionCodesByEntry)
{
    enableModels({2});
    openModel(2, 19);
    // For model 2 with input 19, the third connection entry is labelled Differential and stores
    // code 6.
    choose(Ctl::Cmb_Con, 2);
    EXPECT_EQ(f.ListItem(Ctl::Cmb_Con, 2), QStringLiteral("Differential"));
    EXPECT_EQ(CurConf.Connection, 6);
    openModel(1);
    // On model 1 the four connection entries map to codes 3..6 and the cold-junction mode follows
    // the index, e.g. index 2 gives Connection 5 and CjcMode 2.
    for (int i = 0; i < 4; ++i) {
        choose(Ctl::Cmb_Con, i);
        EXPECT_EQ(CurConf.Connection, 3 + i);
        EXPECT_EQ(CurConf.CjcMode, i);
    }
    // The low-isolation panel shows for the third entry (code 5) and hides again for the first.
    choose(Ctl::Cmb_Con, 2);
    EXPECT_TRUE(f.Visible(Ctl::Pnl_Low));
    choose(Ctl::Cmb_Con, 0);
    EXPECT_FALSE(f.Visible(Ctl::Pnl_Low));
}

TEST_F(EntryTest, InputChangesResetTheDependentCodes)
{
    openModel(1, 9, 1); // thermocouple K, mV linear
    CurConf.CjcMode = 2;
    const int mv = 8; // "Voltage (Custom)" in the list of model 1
    // The assert guards that this list position carries input code 4 before the choice relies on
    // it.
    ASSERT_EQ(f.ItemData(Ctl::Cmb_Inp, mv - 1), 4);
    // Switching to the custom voltage input keeps LinType 1 and the sensor-break output, empties
    // the minimum box, shows engineering maximum 100 and hides the connection panel.
    choose(Ctl::Cmb_Inp, mv - 1);
    EXPECT_EQ(CurConf.InpType, 4);
    EXPECT_EQ(CurConf.LinType, 1);
    EXPECT_EQ(CurConf.SensBreakOut, 21.6f);
    EXPECT_EQ(f.Text(Ctl::Txt_Min), QString());
    EXPECT_EQ(f.Text(Ctl::Txt_EngMax), QStringLiteral("100"));
    EXPECT_FALSE(f.Visible(Ctl::Pnl_Con));

    // Cu10 keeps the codes of the thermocouple before it.
    openModel(1, 9, 1);
    CurConf.Connection = 4;
    // Cu10 is the last entry of model 1's input list.
    const int cu10 = f.ListCount(Ctl::Cmb_Inp) - 1;
    choose(Ctl::Cmb_Inp, cu10);
    EXPECT_EQ(CurConf.InpType, 24);
    EXPECT_EQ(CurConf.Connection, 4);
    EXPECT_EQ(CurConf.LinType, 2); // the refilled list's "Resistance" from the kept code 1

    // The stored type chosen again changes nothing.
    openModel(1, 0);
    f.SetText(Ctl::Txt_Max, QStringLiteral("150"));
    choose(Ctl::Cmb_Inp, 0);
    EXPECT_EQ(f.Text(Ctl::Txt_Max), QStringLiteral("150"));
}

TEST_F(EntryTest, ThermocoupleBLocksTheReferenceBox)
{
    openModel(101, 6);
    EXPECT_TRUE(f.Locked(Ctl::Txt_ExtRef)); // also when the stored type is opened
    // The locked box reverts to 0 on leaving and raises no message; choosing the last input
    // unlocks it again.
    leave(Ctl::Txt_ExtRef, QStringLiteral("25"));
    EXPECT_EQ(f.Text(Ctl::Txt_ExtRef), QStringLiteral("0"));
    EXPECT_TRUE(messages().isEmpty());
    choose(Ctl::Cmb_Inp, f.ListCount(Ctl::Cmb_Inp) - 1);
    EXPECT_FALSE(f.Locked(Ctl::Txt_ExtRef));
}

TEST_F(EntryTest, Model4KeepsAStoredType30)
{
    enableModels({4});
    CurConf = TransConfRecord{};
    CurConf.TransType = 4;
    CurConf.InpType = 30;
    CurConf.LinType = 3;
    CurConf.InpMin = 1;
    CurConf.InpMax = 9;
    CurConf.SensBreakOut = 5;
    CurConf.CjcMode = 1;
    // Opening with stored input type 30 on model 4 keeps the codes, sensor break 5 and CjcMode 1
    // and fills the input maximum box from InpMax.
    open();
    EXPECT_EQ(CurConf.InpType, 30);
    EXPECT_EQ(CurConf.LinType, 3);
    EXPECT_EQ(CurConf.SensBreakOut, 5.0f);
    EXPECT_EQ(CurConf.CjcMode, 1);
    EXPECT_EQ(f.Text(Ctl::Txt_Max), QStringLiteral("9"));
}

TEST_F(EntryTest, OutputTableOfModel4)
{
    enableModels({4});
    openModel(4);
    f.SetCaption(Ctl::Pnl_Floor, QStringLiteral(" Low limit (mA):")); // as the window's opening sets it
    // Each row: the output code stored for the list index, the expected OutMin and OutMax, and the
    // texts of the lower and upper limit boxes.
    struct Row { int code; float min, max; const char* low; const char* high; };
    const Row rows[10] = {{3, 0, 20, "0", "20.5"},   {0, 4, 20, "3.8", "20.5"}, {4, 20, 0, "0", "20.5"},
                          {1, 20, 4, "3.8", "20.5"}, {2, 20, 4, "0", "20.5"},   {5, 0, 10, "0", "10.5"},
                          {6, 2, 10, "1.8", "10.5"}, {7, 10, 0, "0", "10.5"},   {8, 10, 2, "1.8", "10.5"},
                          {9, 10, 2, "0", "10.5"}};
    // Choices are made in list order, so a row can depend on the range left by the choice before
    // it.
    for (int i = 0; i < 10; ++i) {
        choose(Ctl::Cmb_Out, i);
        SCOPED_TRACE(i);
        EXPECT_EQ(CurConf.OutType, rows[i].code);
        EXPECT_EQ(CurConf.OutMin, rows[i].min); // 2 and 9 keep the range before them
        EXPECT_EQ(CurConf.OutMax, rows[i].max);
        EXPECT_EQ(f.Text(Ctl::Txt_MinLimit), QString::fromLatin1(rows[i].low));
        EXPECT_EQ(f.Text(Ctl::Txt_MaxLimit), QString::fromLatin1(rows[i].high));
        // Codes above 4 are voltage outputs, so the floor panel's caption ends in (V): instead of
        // (mA):.
        EXPECT_TRUE(f.Caption(Ctl::Pnl_Floor).endsWith(rows[i].code > 4 ? QStringLiteral("(V):") : QStringLiteral("(mA):")));
    }
    // With a voltage output chosen last, the sensor-break list shows its voltage label.
    EXPECT_EQ(f.ListItem(Ctl::Cmb_Sen, 1), QStringLiteral("Max (>11 V)"));
    // While reading from the transmitter only codes and ranges change.
    EditReadActive = 1;
    // With EditReadActive set, index 1 still stores code 0, but the typed limit 7 stays and the
    // caption keeps (V): from the previous choice, so labels and limit boxes are not refreshed.
    f.SetText(Ctl::Txt_MinLimit, QStringLiteral("7"));
    choose(Ctl::Cmb_Out, 1);
    EXPECT_EQ(CurConf.OutType, 0);
    EXPECT_EQ(f.Text(Ctl::Txt_MinLimit), QStringLiteral("7"));
    EXPECT_TRUE(f.Caption(Ctl::Pnl_Floor).endsWith(QStringLiteral("(V):")));
}

TEST_F(EntryTest, SensorBreakAndLowIsolationChoices)
{
    openModel(1);
    // Index 0 stores the fixed output 3.55; index 2 shows the custom entry box, prefilled with
    // 21.6, and its panel.
    choose(Ctl::Cmb_Sen, 0);
    EXPECT_EQ(CurConf.SensBreakOut, 3.55f);
    choose(Ctl::Cmb_Sen, 2);
    EXPECT_EQ(f.Text(Ctl::Txt_Sen), QStringLiteral("21.6"));
    EXPECT_TRUE(f.Visible(Ctl::Pnl_Sen2));
    openModel(101);
    // On model 101 the second sensor-break entry stores 22.8.
    choose(Ctl::Cmb_Sen, 1);
    EXPECT_EQ(CurConf.SensBreakOut, 22.8f);
    // Connection 5 is the code that shows the low-isolation panel, so reopening with it makes
    // Cmb_Low usable.
    CurConf.Connection = 5;
    open();
    choose(Ctl::Cmb_Low, 0);
    EXPECT_EQ(CurConf.LowIsoOut, 3.5f);
}

TEST_F(EntryTest, TransmitterLinearisationShowsTheNotImplementedBox)
{
    openModel(1, 2, 5);
    EXPECT_EQ(messages().size(), 0); // cleared after the open; the open itself showed it
    // Choosing the transmitter entry shows one not-implemented box, whose text ends in the support
    // address, and LinType stays 5.
    choose(Ctl::CmbSensOrTrans, 1);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0], QStringLiteral("Not yet implemented. For questions, please contact ")
                                 + EditionStrings.SupportAddress);
    EXPECT_FALSE(EditionStrings.SupportAddress.isEmpty());
    EXPECT_EQ(CurConf.LinType, 5);

    // The setting names another address: the installation's, and the user's before it.
    test::FakeSettings& s = test::fakes().settings;
    // Key built the way the fake settings store paths, under the edition's registry name.
    const QString key = test::FakeSettings::Path(EditionStrings.RegAppName, QStringLiteral("Settings"),
                                                 QStringLiteral("SupportAddress"));
    // Only the installation-wide value is set; blanks around it are trimmed.
    s.systemValues[key] = QStringLiteral(" plant-it@site.example ");
    EXPECT_EQ(Support_Address(), QStringLiteral("plant-it@site.example"));
    // A user value takes precedence over the installation's.
    s.values[key] = QStringLiteral("help@desk.example");
    EXPECT_EQ(Support_Address(), QStringLiteral("help@desk.example"));
    // A blank user value counts as unset, so the installation's value applies again.
    s.values[key] = QStringLiteral("  ");
    EXPECT_EQ(Support_Address(), QStringLiteral("plant-it@site.example"));
}

// ---- entry fields -------------------------------------------------------------------------------
TEST_F(EntryTest, SelectNextWalksTheTabOrder)
{
    openModel(101);
    f.SetCurrentTab(1);
    // Tab 1 must be current for these boxes to take the focus.
    ASSERT_TRUE(f.SetFocus(Ctl::Txt_Min));
    SelectNext(f);
    // From the input minimum box the next control is the sensor-error minimum box.
    EXPECT_EQ(f.ActiveControl(), Ctl::Txt_AdjMin);
    f.SetFocus(Ctl::Txt_AdjMax);
    SelectNext(f); // Cmb_Fil is hidden on the second generation
    EXPECT_EQ(f.ActiveControl(), Ctl::Txt_Fil);
    f.SetFocus(Ctl::Cmb_Con);
    SelectNext(f); // the reference panel is hidden: on to the engineering list, hidden too, ...
    EXPECT_EQ(f.ActiveControl(), Ctl::Cmb_Sen);
    f.SetFocus(Ctl::Cmb_Sen);
    // With the custom sensor-break panel hidden, nothing visible follows the list.
    f.SetVisible(Ctl::Pnl_Sen2, false);
    SelectNext(f); // nothing on this tab follows within 50 positions
    EXPECT_EQ(f.ActiveControl(), Ctl::Cmb_Sen);
}

TEST_F(EntryTest, TagAndUserUnit)
{
    openModel(101);
    // The tag is stored trimmed and padded with spaces to 15 characters (4 + 11), while the box
    // keeps the typed text.
    leave(Ctl::Txt_Tag, QStringLiteral("  T-12  "));
    EXPECT_EQ(CurConf.TagNo.str(), QStringLiteral("T-12") + QString(11, QLatin1Char(' ')));
    EXPECT_EQ(f.Text(Ctl::Txt_Tag), QStringLiteral("  T-12  "));
    // The custom unit is trimmed to 8 characters, which fit; it is stored and shown trimmed.
    leave(Ctl::Txt_CustEngUnit, QStringLiteral("  ABCDEFGH"));
    EXPECT_EQ(CurConf.CustEngUnit.str(), QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(f.Text(Ctl::Txt_CustEngUnit), QStringLiteral("ABCDEFGH"));
    // Nine characters give message 183 and the record keeps the previous unit.
    leave(Ctl::Txt_CustEngUnit, QStringLiteral("ABCDEFGHI"));
    EXPECT_EQ(messages(), QStringList{LangText[183]});
    EXPECT_EQ(CurConf.CustEngUnit.str(), QStringLiteral("ABCDEFGH"));
}

TEST_F(EntryTest, TransmitterTextCountsLineBreaksTwice)
{
    // The 128 free characters count each character of the text, so "ab\r\nc" with its 5 characters
    // leaves 123.
    EXPECT_EQ(TransText_Left(QString()), 128);
    EXPECT_EQ(TransText_Left(QStringLiteral("ab\r\nc")), 123);
    // Only line breaks between text count: three inner breaks give 3, and a lone break gives 0.
    EXPECT_EQ(GetNoOfCRLF(QStringLiteral("a\r\nb\r\nc\r\nd")), 3);
    EXPECT_EQ(GetNoOfCRLF(QStringLiteral("\r\n")), 0);
    EXPECT_EQ(GetNoOfCRLF(QString()), 0);
    openModel(101);
    f.SetText(Ctl::Txt_TransmitterText, QStringLiteral("a\r\nb\r\nc\r\nd"));
    // With the text already holding three line breaks, the key handler rejects Enter (13) but lets
    // 'x' through.
    EXPECT_FALSE(Run_KeyPress(f, Ctl::Txt_TransmitterText, 13));
    EXPECT_TRUE(Run_KeyPress(f, Ctl::Txt_TransmitterText, 'x'));
    Txt_TransmitterText_Change(f);
    // The length box shows 128 minus the text's 10 characters (4 letters and 3 two-character
    // breaks).
    EXPECT_EQ(f.Text(Ctl::Txt_Length), QStringLiteral("118"));
}

// ---- leave checks -------------------------------------------------------------------------------
TEST_F(EntryTest, EngineeringRangeUnderACustomLinearisation)
{
    for (int unit : {1, 0}) {
        // TemperatureUnit 1 is Celsius and 0 is Fahrenheit, as the 752 expected below shows.
        AppSettings.TemperatureUnit = static_cast<std::int16_t>(unit);
        openModel(101, 16, 3);
        // A custom linearisation is marked defined, with input 0..20 mapped to engineering 0..400.
        CustLinDefined = -1;
        LinInMin = 0;
        LinInMax = 20;
        LinEngMin = 0;
        LinEngMax = 400;
        // Entries above the linearisation's maximum, 400 °C or 752 °F, raise message 168 and are
        // replaced by the bound in the user's unit, while EngMax is stored in Celsius.
        leave(Ctl::Txt_EngMax, unit == 1 ? QStringLiteral("450") : QStringLiteral("800"));
        SCOPED_TRACE(unit);
        EXPECT_EQ(messages(), QStringList{LangText[168]});
        EXPECT_EQ(f.Text(Ctl::Txt_EngMax), unit == 1 ? QStringLiteral("400") : QStringLiteral("752"));
        EXPECT_EQ(CurConf.EngMax, 400.0f);
        // The input maximum box is refilled from the caption of the input-signal maximum label.
        EXPECT_EQ(f.Text(Ctl::Txt_Max), f.Caption(Ctl::Lbl_InsignalMax));
        fakes().messages.shown.clear();
        // A number below the start in the maximum box is replaced by the upper bound.
        leave(Ctl::Txt_EngMax, QStringLiteral("-100"));
        EXPECT_EQ(CurConf.EngMax, 400.0f);
    }
    // Without a custom linearisation, degF entries of type 16 are converted; the input range is left.
    AppSettings.TemperatureUnit = 0;
    openModel(1, 16, 3);
    CustLinDefined = 0;
    // 212 °F and 32 °F are stored as 100 °C and 0 °C.
    leave(Ctl::Txt_EngMax, QStringLiteral("212"));
    leave(Ctl::Txt_EngMin, QStringLiteral("32"));
    EXPECT_EQ(CurConf.EngMax, 100.0f);
    EXPECT_EQ(CurConf.EngMin, 0.0f);
    // The input minimum box keeps an unparsable entry as typed, while the engineering minimum box
    // raises message 22.
    leave(Ctl::Txt_Min, QStringLiteral("abc"));
    EXPECT_EQ(f.Text(Ctl::Txt_Min), QStringLiteral("abc"));
    leave(Ctl::Txt_EngMin, QStringLiteral("x"));
    EXPECT_EQ(messages(), QStringList{LangText[22]});
}

TEST_F(EntryTest, ReferenceTemperatureBounds)
{
    openModel(101, 9); // thermocouple K: -200..1350
    // A reference below -50 °C gives the composed message and resets the box to 0; above 100 °C
    // names the upper bound.
    leave(Ctl::Txt_ExtRef, QStringLiteral("-60"));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0], LangText[171] + LangText[172] + QStringLiteral("-50 °C") + LangText[174]);
    EXPECT_EQ(f.Text(Ctl::Txt_ExtRef), QStringLiteral("0"));
    leave(Ctl::Txt_ExtRef, QStringLiteral("150"));
    EXPECT_TRUE(messages()[1].contains(LangText[173] + QStringLiteral("100 °C")));
    // In Fahrenheit, 0 is within bounds without a message and is stored as about -17.78 °C.
    AppSettings.TemperatureUnit = 0;
    leave(Ctl::Txt_ExtRef, QStringLiteral("0"));
    EXPECT_EQ(messages().size(), 2);
    EXPECT_NEAR(CurConf.ExtRefTemp, -17.78f, 0.01f);
}

TEST_F(EntryTest, OutputRangeAndLimits)
{
    enableModels({4});
    openModel(1);
    choose(Ctl::Cmb_Out, 2);
    // 4 and 20 pass silently, while 3.9999 and 20.0001 give the low and high messages and the
    // record keeps 4 and 20.
    leave(Ctl::Txt_OutMin, QStringLiteral("4"));
    leave(Ctl::Txt_OutMax, QStringLiteral("20"));
    EXPECT_TRUE(messages().isEmpty());
    leave(Ctl::Txt_OutMin, QStringLiteral("3.9999"));
    leave(Ctl::Txt_OutMax, QStringLiteral("20.0001"));
    EXPECT_EQ(messages(), (QStringList{LangMsg[13], LangMsg[15]}));
    EXPECT_EQ(CurConf.OutMin, 4.0f);
    EXPECT_EQ(CurConf.OutMax, 20.0f);
    fakes().messages.shown.clear();
    struct Case { Ctl box; const char* typed; const char* shown; const char* message; };
    f.SetText(Ctl::Txt_MinLimit, QStringLiteral("3.8"));
    f.SetText(Ctl::Txt_MaxLimit, QStringLiteral("20.5"));
    // Refused entries show 22.8 in the upper limit box or 3.5 in the lower, with message 161 or
    // 162, and 'x' gives message 22; each message index is converted from text below.
    const Case others[] = {
        {Ctl::Txt_MaxLimit, "22.9", "22.8", "161"}, {Ctl::Txt_MaxLimit, "3", "22.8", "161"},
        {Ctl::Txt_MaxLimit, "22.8", "22.8", nullptr}, {Ctl::Txt_MinLimit, "3.4", "3.5", "162"},
        {Ctl::Txt_MinLimit, "23", "3.5", "162"}, {Ctl::Txt_MinLimit, "3.5", "3.5", nullptr},
        {Ctl::Txt_MinLimit, "x", "3.5", "22"},
    };
    for (const Case& c : others) {
        fakes().messages.shown.clear();
        leave(c.box, QString::fromLatin1(c.typed));
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(f.Text(c.box), QString::fromLatin1(c.shown));
        EXPECT_EQ(messages(), c.message ? QStringList{LangText[QString::fromLatin1(c.message).toUInt()]} : QStringList{});
    }

    openModel(4);
    // On model 4 the Other (mA) output accepts 0 as minimum.
    choose(Ctl::Cmb_Out, 4); // Other (mA)
    leave(Ctl::Txt_OutMin, QStringLiteral("0"));
    EXPECT_EQ(CurConf.OutMin, 0.0f);
    // For Other (V), 10 is accepted, while 10.5 and -1 raise messages 200 and 199 and OutMax stays
    // 10.
    choose(Ctl::Cmb_Out, 9); // Other (V)
    leave(Ctl::Txt_OutMax, QStringLiteral("10"));
    leave(Ctl::Txt_OutMax, QStringLiteral("10.5"));
    leave(Ctl::Txt_OutMin, QStringLiteral("-1"));
    EXPECT_EQ(messages(), (QStringList{LangText[200], LangText[199]}));
    EXPECT_EQ(CurConf.OutMax, 10.0f);
    // Model 4 clamps its limits silently; the lower limit's box is clamped, not the upper one's.
    fakes().messages.shown.clear();
    struct Clamp { int out; Ctl box; const char* typed; const char* shown; };
    // Values outside 0..24 for the mA output and -1..11.5 for the V output are clamped to the
    // nearer bound.
    const Clamp clamps[] = {
        {1, Ctl::Txt_MaxLimit, "-5", "0"},  {1, Ctl::Txt_MaxLimit, "30", "24"}, {5, Ctl::Txt_MaxLimit, "-5", "-1"},
        {5, Ctl::Txt_MaxLimit, "12", "11.5"}, {1, Ctl::Txt_MinLimit, "30", "24"},
    };
    for (const Clamp& c : clamps) {
        choose(Ctl::Cmb_Out, c.out);
        // The upper limit is reset before each case, so the lower-limit case can show it is left
        // untouched.
        f.SetText(Ctl::Txt_MaxLimit, QStringLiteral("20.5"));
        leave(c.box, QString::fromLatin1(c.typed));
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(f.Text(c.box), QString::fromLatin1(c.shown));
        if (c.box == Ctl::Txt_MinLimit) {
            EXPECT_EQ(f.Text(Ctl::Txt_MaxLimit), QStringLiteral("20.5"));
        }
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(EntryTest, SensorErrorAndSensorBreakBoxesRefuseWhatIsNoNumber)
{
    struct Case {
        Ctl box;
        const char* typed;
        bool degF;
        QString message; // none when empty
        const char* textAfter;
        bool focusBack;
        float stored; // the box's record field after leaving (0.25 / 21.6 before)
    };
    const Case cases[] = {
        // A sensor error is taken as entered, in degF too (the full check converts it).
        {Ctl::Txt_AdjMin, "1.5", false, {}, "1.5", false, 1.5f},
        {Ctl::Txt_AdjMax, "-1.8", true, {}, "-1.8", false, -1.8f},
        // No number, or one beyond a single: the box's own message, the entry kept, the focus
        // back, the record unchanged.
        {Ctl::Txt_AdjMin, "abc", false, LangMsg[6], "abc", true, 0.25f},
        {Ctl::Txt_AdjMax, "", true, LangMsg[7], "", true, 0.25f},
        {Ctl::Txt_AdjMin, "1E39", false, LangMsg[6], "1E39", true, 0.25f},
        {Ctl::Txt_AdjMax, "-1E39", false, LangMsg[7], "-1E39", true, 0.25f},
        // The typed sensor-break value of model 1: no number gives its message and the box 0; a
        // value outside 3.6..21.6 the model's message with the entry kept.
        {Ctl::Txt_Sen, "abc", false, LangErr[18], "0", true, 21.6f},
        {Ctl::Txt_Sen, "22", false, LangMsg[50], "22", true, 21.6f},
        {Ctl::Txt_Sen, "3.6", false, {}, "3.6", false, 3.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CtlName(c.box).toStdString() << " '" << c.typed << "'");
        // Fahrenheit is TemperatureUnit 0, as in the other tests.
        AppSettings.TemperatureUnit = c.degF ? 0 : 1;
        openModel(1);
        // Seeded so a refused entry can be told from a stored one.
        CurConf.SensorErrorMin = CurConf.SensorErrorMax = 0.25f;
        // The sensor-break box is only in use after the custom sensor-break choice.
        if (c.box == Ctl::Txt_Sen)
            choose(Ctl::Cmb_Sen, 2);
        fakes().messages.shown.clear();
        f.SetCurrentTab(1);
        // Focus goes to the box and then to Txt_Min before the handler runs, so the active control
        // tells whether the handler pulled the focus back.
        f.SetText(c.box, QString::fromLatin1(c.typed));
        ASSERT_TRUE(f.SetFocus(c.box));
        ASSERT_TRUE(f.SetFocus(Ctl::Txt_Min)); // the user moves on
        Run_LostFocus(f, c.box);
        EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(f.Text(c.box), QString::fromLatin1(c.textAfter));
        EXPECT_EQ(f.ActiveControl(), c.focusBack ? c.box : Ctl::Txt_Min);
        // Reads the record field that belongs to the box under test.
        const float stored = c.box == Ctl::Txt_AdjMin   ? CurConf.SensorErrorMin
                             : c.box == Ctl::Txt_AdjMax ? CurConf.SensorErrorMax
                                                        : CurConf.SensBreakOut;
        EXPECT_EQ(stored, c.stored);
    }
}

TEST_F(EntryTest, SensorBreakLowIsolationAndFilterBoxes)
{
    openModel(1);
    choose(Ctl::Cmb_Sen, 2);
    // 22 is outside the accepted range and raises the model's message; 12 is then stored.
    leave(Ctl::Txt_Sen, QStringLiteral("22"));
    EXPECT_EQ(messages(), QStringList{LangMsg[50]});
    EXPECT_EQ(CurConf.SensBreakOut, 21.6f); // the refused value is not stored
    leave(Ctl::Txt_Sen, QStringLiteral("12"));
    EXPECT_EQ(CurConf.SensBreakOut, 12.0f);
    // An unparsable low-isolation entry resets the box to 0.
    leave(Ctl::Txt_Low, QStringLiteral("abc"));
    EXPECT_EQ(f.Text(Ctl::Txt_Low), QStringLiteral("0"));
    // Seeded so it shows that 3.5 leaves the record at 7 while 3.6 is stored.
    CurConf.LowIsoOut = 7;
    leave(Ctl::Txt_Low, QStringLiteral("3.5"));
    EXPECT_EQ(CurConf.LowIsoOut, 7.0f);
    leave(Ctl::Txt_Low, QStringLiteral("3.6"));
    EXPECT_EQ(CurConf.LowIsoOut, 3.6f);

    fakes().messages.shown.clear();
    struct Case { int model; const char* typed; bool ok; };
    enableModels({103});
    // Model 101 takes 60 but not 60.5, and model 103 takes 10 but not 11; accepted values are
    // stored as a single tagged value.
    for (const Case& c : {Case{101, "60", true}, Case{101, "60.5", false}, Case{103, "10", true}, Case{103, "11", false}}) {
        openModel(c.model);
        leave(Ctl::Txt_Fil, QString::fromLatin1(c.typed));
        SCOPED_TRACE(c.typed);
        // openModel clears the messages each round, so each round sees only its own message.
        EXPECT_EQ(messages().size(), c.ok ? 0 : 1);
        if (c.ok) {
            EXPECT_EQ(CurConf.Filter, TaggedValue::single(QString::fromLatin1(c.typed).toFloat()));
        }
    }
    // Only the last round's refusal remains, as openModel cleared the earlier one.
    EXPECT_EQ(messages(), QStringList{LangErrCorr[15]});
}

// ---- the window ---------------------------------------------------------------------------------
TEST_F(EntryTest, AWrongEntryLeftByTabGivesOneMessageAndTheFocusBack)
{
    CurConf = TransConfRecord{};
    CurConf.TransType = 101;
    CurConf.InpMax = 100;
    // Shows the real form and makes it active, so focus and key events reach its widgets.
    Show_EditConf();
    FormEditConf& w = *EditConf_Window();
    QApplication::setActiveWindow(&w);
    w.Tabs()->setCurrentIndex(1);
    fakes().messages.shown.clear();
    auto* fil = static_cast<QLineEdit*>(w.Widget(Ctl::Txt_Fil));
    fil->setFocus();
    // Lets the focus change settle before the active control is checked.
    QApplication::processEvents();
    ASSERT_EQ(w.ActiveControl(), Ctl::Txt_Fil);
    fil->setText(QStringLiteral("99"));
    // Tab leaves the box with 99, a refused filter value; several event passes let the focus-out
    // check and its message run before the focus is checked.
    QTest::keyClick(fil, Qt::Key_Tab);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(messages(), QStringList{LangText[146]});
    EXPECT_EQ(w.ActiveControl(), Ctl::Txt_Fil);
    // Enter moves on once the entry is right.
    fil->setText(QStringLiteral("5"));
    // Return with the valid 5 stores it and moves to the linearisation list.
    QTest::keyClick(fil, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(w.ActiveControl(), Ctl::Cmb_Lin);
    EXPECT_EQ(CurConf.Filter, TaggedValue::single(5));
    // Closes the window so later tests start without it.
    Unload_EditConf();
}
