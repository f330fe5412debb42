/*
 * Tests how the editor fills its window from the shared current configuration. Each test builds
 * CurConf, mostly through pt100, then calls open(), which clears the lists and fills the in-memory
 * fields f. It then checks list contents, selections, visibility, captions and what the fill wrote
 * back into CurConf. Some tests then pick an item with choose, as a user would, to follow a change
 * of model or input. The fixture resets texts, the edition's models, sensor limits and degC before
 * each test, but CurConf is not reset, so each case must rebuild it.
 */
#include "editor_test_support.h"

#include "editor/model_rules.h"
#include "curves/curve_state.h"
#include "core/conf_file.h"
#include "core/lang_tables.h"

#include <QFile>

using namespace calvex;
using calvex::test::EditorTest;

namespace {

// Builds a Pt100 configuration of the given model with range min..max, 3 wires, output type 0, a
// sensor break of 21.6 and tag "T-12". Fields set after the call override these; anything set
// before it is lost.
void pt100(int model, float min = 0, float max = 100)
{
    // Starting from a fresh record drops every field an earlier case set, so values such as
    // LinType or OutType cannot leak from one loop pass into the next.
    CurConf = TransConfRecord{};
    CurConf.TransType = static_cast<std::int16_t>(model);
    CurConf.InpType = 0;
    CurConf.InpMin = min;
    CurConf.InpMax = max;
    CurConf.Connection = 3;
    CurConf.OutType = 0;
    CurConf.SensBreakOut = 21.6f;
    CurConf.TagNo = QStringLiteral("T-12");
}

} // namespace

// ---- model list -------------------------------------------------------------------------------
TEST_F(EditorTest, ThisEditionListsTwoModels)
{
    pt100(1);
    open();
    EXPECT_EQ(f.ListCount(Ctl::Cmb_Tra), 2);
    EXPECT_EQ(Get_TransType(0), 1);
    EXPECT_EQ(Get_TransType(1), 101);
    EXPECT_EQ(Get_TransType(2), 0);
    // Model 11 shares position 0 with model 1, which the next test relies on when it opens a
    // variant.
    EXPECT_EQ(Get_TransListIndex(11), 0);
    EXPECT_EQ(Get_TransListIndex(101), 1);
    EXPECT_EQ(Get_TransListIndex(0), 1);   // position of model 10, not listed: the next one
    EXPECT_EQ(Get_TransListIndex(102), 2); // one past the end
    // Codes that are neither listed nor placed between listed ones give no position at all.
    EXPECT_FALSE(Get_TransListIndex(21));
    EXPECT_FALSE(Get_TransListIndex(999));
}

TEST_F(EditorTest, VariantsOpenAsTheModelOfTheirPosition)
{
    pt100(11);
    open();
    // The variant is rewritten to the listed model of its position, and tab 4 stays disabled as
    // for model 1.
    EXPECT_EQ(CurConf.TransType, 1);
    EXPECT_EQ(f.ListIndex(Ctl::Cmb_Tra), 0);
    EXPECT_TRUE(f.Visible(Ctl::UlvoH));
    EXPECT_FALSE(f.TabEnabled(4));

    // Model 0 lands on the position after its own: model 101; its current input is replaced.
    CurConf.TransType = 0;
    // A non-default input is set so that the reset caused by the change of model can be seen: it
    // comes back as input 0 with InpMax 600, the defaults of model 101.
    CurConf.InpType = 5;
    open();
    EXPECT_EQ(CurConf.TransType, 101);
    EXPECT_EQ(CurConf.InpType, 0);
    EXPECT_EQ(CurConf.InpMax, 600.0f);
    EXPECT_EQ(f.ListCount(Ctl::Cmb_Tra), 2); // the outer fill stopped: no item twice
    EXPECT_EQ(f.ListCount(Ctl::Cmb_Inp), 23);
    EXPECT_TRUE(f.TabEnabled(4));
}

TEST_F(EditorTest, AModelPastTheEndOfTheListStaysLoaded)
{
    // Range 10..90, input 5 and LinType 1 differ from every default, so any reset on opening would
    // show; an unlisted model selects nothing (-1) but keeps its record.
    pt100(102, 10, 90);
    CurConf.InpType = 5; // would be reset by a change of model
    CurConf.LinType = 1;
    open();
    EXPECT_EQ(CurConf.TransType, 102);
    EXPECT_EQ(f.ListIndex(Ctl::Cmb_Tra), -1);
    EXPECT_EQ(CurConf.InpType, 5);
    EXPECT_EQ(CurConf.InpMin, 10.0f);
    EXPECT_TRUE(f.Visible(Ctl::UlvoLTorn));
    EXPECT_TRUE(f.TabEnabled(4));
    EXPECT_TRUE(f.Visible(Ctl::Txt_Fil));
    // Choosing a listed model afterwards works as usual.
    choose(Ctl::Cmb_Tra, 0);
    EXPECT_EQ(CurConf.TransType, 1);
    EXPECT_EQ(CurConf.InpType, 0);
}

TEST_F(EditorTest, FeaturesFollowTheGeneration)
{
    pt100(101);
    // The external reference temperature and a filter time in seconds are second-generation
    // features; they survive opening as model 101 and are cleared or swapped when model 1 is
    // chosen.
    CurConf.ExtRefTemp = 25;
    CurConf.Filter = TaggedValue::single(5);
    open();
    EXPECT_EQ(CurConf.ExtRefTemp, 25.0f);
    EXPECT_EQ(f.Caption(Ctl::Pnl_Fil), QStringLiteral(" Filter (s):"));
    EXPECT_EQ(f.Text(Ctl::Txt_Fil), QStringLiteral("5"));
    EXPECT_TRUE(f.Visible(Ctl::Pnl_Figure));
    // With tab 4 current, changing to a model that disables it moves the current tab back to 0.
    f.SetCurrentTab(4);
    choose(Ctl::Cmb_Tra, 0); // first generation while tab 4 is current
    EXPECT_EQ(f.CurrentTab(), 0);
    EXPECT_FALSE(f.TabEnabled(4));
    EXPECT_EQ(CurConf.ExtRefTemp, 0.0f);
    EXPECT_FALSE(f.Visible(Ctl::Pnl_ExtRef));
    EXPECT_TRUE(f.Visible(Ctl::Cmb_Fil));
    EXPECT_FALSE(f.Visible(Ctl::Txt_Fil));
    EXPECT_EQ(f.ListCount(Ctl::Cmb_Fil), 2);
    EXPECT_FALSE(f.Visible(Ctl::Pnl_Floor));
    EXPECT_FALSE(f.Visible(Ctl::Pnl_Figure));
}

// ---- filling ------------------------------------------------------------------------------------
TEST_F(EditorTest, FahrenheitShowsTemperatureRangesConverted)
{
    // TemperatureUnit 0 selects degF (the fixture sets 1). Worked: 0 degC shows as 0*1.8+32 = 32,
    // 600 degC as 1112, and a sensor error of 1 is a difference, so it shows as 1.8 without the 32
    // offset.
    AppSettings.TemperatureUnit = 0;
    pt100(1, 0, 600);
    CurConf.SensorErrorMax = 1;
    open();
    EXPECT_EQ(f.Text(Ctl::Txt_Min), QStringLiteral("32"));
    EXPECT_EQ(f.Text(Ctl::Txt_Max), QStringLiteral("1112"));
    EXPECT_EQ(f.Text(Ctl::Txt_AdjMax), QStringLiteral("1.8"));
    EXPECT_EQ(f.Caption(Ctl::Pnl_MinMin), QStringLiteral(" Input Min (°F):"));

    // Connection 6 sits at position 3 of the connection list.
    CurConf.Connection = 6; // differential: converted the same way, and the connection kept
    open();
    EXPECT_EQ(f.Text(Ctl::Txt_Min), QStringLiteral("32"));
    EXPECT_EQ(f.Text(Ctl::Txt_Max), QStringLiteral("1112"));
    // The sensor error is a difference of temperature: shown in degF as the check reads it back,
    // so that every save keeps it.
    EXPECT_EQ(f.Text(Ctl::Txt_AdjMax), QStringLiteral("1.8"));
    EXPECT_EQ(CurConf.Connection, 6);
    EXPECT_EQ(f.ListIndex(Ctl::Cmb_Con), 3);
}

TEST_F(EditorTest, EngineeringRangeIsConvertedOnlyForTheCustomThermocouple)
{
    AppSettings.TemperatureUnit = 0;
    pt100(1);
    // For a mV input the engineering range 0..100 is shown as stored, even in degF.
    CurConf.InpType = 4; // mV input
    CurConf.LinType = 1;
    CurConf.EngMin = 0;
    CurConf.EngMax = 100;
    open();
    EXPECT_EQ(f.Text(Ctl::Txt_EngMax), QStringLiteral("100"));
    EXPECT_EQ(f.Text(Ctl::Txt_Max), QStringLiteral("100")); // an electrical range, never converted
    // Input 16 with LinType 3 has an engineering range in temperature, so 100 degC shows as 212
    // and the unit list begins with °F.
    CurConf.InpType = 16;
    CurConf.LinType = 3;
    open();
    EXPECT_EQ(f.Text(Ctl::Txt_EngMax), QStringLiteral("212"));
    EXPECT_EQ(f.Caption(Ctl::Lbl_EngMax), QStringLiteral("212"));
    EXPECT_EQ(f.ListItem(Ctl::Cmb_Eng, 0), QStringLiteral("°F"));
}

TEST_F(EditorTest, TagTextAndFilter)
{
    pt100(101);
    CurConf.TransText = QStringLiteral("Line 1\r\nLine 2");
    open();
    // The tag is shown padded to 15 characters: "T-12" is 4, plus 11 spaces.
    EXPECT_EQ(f.Text(Ctl::Txt_Tag), QStringLiteral("T-12") + QString(11, QLatin1Char(' ')));
    EXPECT_EQ(f.Text(Ctl::Txt_TransmitterText), QStringLiteral("Line 1\r\nLine 2"));
    pt100(1);
    CurConf.Filter = TaggedValue::integer(1); // as a first-generation read stores it
    open();
    // An integer filter value of 1 selects item 1 of the two-item filter list.
    EXPECT_EQ(f.ListIndex(Ctl::Cmb_Fil), 1);
}

TEST_F(EditorTest, InputListsByModel)
{
    // Marks the entries of models 10, 4 and 3 as enabled so they open as themselves rather than
    // being moved to a listed model.
    enableModels({10, 4, 3});
    struct Case { int model; int count; };
    for (const Case& c : {Case{10, 24}, Case{1, 23}, Case{4, 25}, Case{3, 1}}) {
        pt100(c.model);
        // Model 3 has a single input, current, so its case uses input 5 with LinType 1; the check
        // after the loop reads its only item.
        if (c.model == 3) {
            CurConf.InpType = 5;
            CurConf.LinType = 1;
        }
        open();
        SCOPED_TRACE(c.model);
        EXPECT_EQ(CurConf.TransType, c.model);
        EXPECT_EQ(f.ListCount(Ctl::Cmb_Inp), c.count);
        EXPECT_EQ(f.ListIndex(Ctl::Cmb_Inp), 0);
    }
    EXPECT_EQ(f.ListItem(Ctl::Cmb_Inp, 0), QStringLiteral("Current (Custom)"));
}

TEST_F(EditorTest, OutputListOfModel4)
{
    enableModels({4});
    pt100(4);
    // On model 4, output type 3 lands on item 0, and the output range is set to 0..20 whatever it
    // held. The floor panel shows the 20.5 limit.
    CurConf.OutType = 3;
    CurConf.MinLimit = 0;
    CurConf.MaxLimit = 20.5f;
    open();
    EXPECT_EQ(f.ListCount(Ctl::Cmb_Out), 10);
    EXPECT_EQ(f.ListIndex(Ctl::Cmb_Out), 0);
    EXPECT_EQ(CurConf.OutMin, 0.0f);
    EXPECT_EQ(CurConf.OutMax, 20.0f);
    EXPECT_TRUE(f.Visible(Ctl::Pnl_Floor));
    EXPECT_EQ(f.Text(Ctl::Txt_MaxLimit), QStringLiteral("20.5"));

    // Output type 9 selects item 9, shows the output range boxes and labels them in volts.
    CurConf.OutType = 9;
    CurConf.OutMin = 1;
    CurConf.OutMax = 9;
    open();
    EXPECT_EQ(f.ListIndex(Ctl::Cmb_Out), 9);
    EXPECT_TRUE(f.Visible(Ctl::Pnl_OutMin));
    EXPECT_EQ(f.Text(Ctl::Txt_OutMax), QStringLiteral("9"));
    EXPECT_EQ(f.Caption(Ctl::Pnl_OutMax), QStringLiteral(" Output Max (V):"));

    // A voltage code on another model becomes 4 - 20 mA.
    pt100(1);
    CurConf.OutType = 5;
    open();
    EXPECT_EQ(CurConf.OutType, 0);
    EXPECT_EQ(f.ListIndex(Ctl::Cmb_Out), 0);
}

TEST_F(EditorTest, DefaultConfigOfTheModels)
{
    // Set_DefaultConfig is called on whatever CurConf holds. Model 3 gets current input 4..20 with
    // LinType 1, while OutMin 5 stays.
    CurConf.TransType = 3;
    CurConf.OutMin = 5;
    Set_DefaultConfig();
    EXPECT_EQ(CurConf.InpType, 5);
    EXPECT_EQ(CurConf.InpMin, 4.0f);
    EXPECT_EQ(CurConf.InpMax, 20.0f);
    EXPECT_EQ(CurConf.LinType, 1);
    EXPECT_EQ(CurConf.OutMin, 5.0f); // the output range is kept
    CurConf.TransType = 101;
    Set_DefaultConfig();
    EXPECT_EQ(CurConf.InpType, 0);
    EXPECT_EQ(CurConf.InpMax, 600.0f);
    EXPECT_EQ(CurConf.SensBreakOut, 21.6f);
    EXPECT_EQ(CurConf.Connection, 3);
}

// The default configuration file the build places beside the program is the editor's own default.
TEST_F(EditorTest, ShippedDefaultConfigurationIsTheEditorsOwn)
{
    // A marked tag shows that Make_DefaultConf builds its record without touching CurConf.
    CurConf.TagNo = QStringLiteral("EDITED");
    const std::optional<TransConfRecord> made = Make_DefaultConf();
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(CurConf.TagNo.trimmed(), QStringLiteral("EDITED")); // left as it was
    const TransConfRecord& c = *made;
    EXPECT_EQ(c.TransType, Get_TransType(0));
    EXPECT_EQ(c.InpType, InpTypeCode::Pt100);
    EXPECT_EQ(c.InpMax, 600.0f);
    EXPECT_EQ(c.OutMin, 4.0f);
    EXPECT_EQ(c.OutMax, 20.0f);
    EXPECT_EQ(c.MinLimit, 3.5f);
    EXPECT_EQ(c.MaxLimit, 22.8f);
    // The fields a Pt100 leaves unset hold what older files and a blank transmitter give them.
    EXPECT_EQ(c.EngMin, 0.0f);
    EXPECT_EQ(c.EngMax, 100.0f);
    EXPECT_EQ(c.EngUnit, 0);
    EXPECT_EQ(c.PtXR0, 100.0f);
    EXPECT_EQ(c.IsoResLimit, 100.0f);
    // Text fields are padded with spaces to fixed widths: 15 for the tag, 128 for the transmitter
    // text and 8 for the custom unit.
    EXPECT_EQ(c.FileName.str(), QStringLiteral("untitled.kyb"));
    EXPECT_EQ(c.TagNo.str(), QString(15, QLatin1Char(' ')));
    EXPECT_EQ(c.TransText.str(), QString(128, QLatin1Char(' ')));
    EXPECT_EQ(c.CustEngUnit.str(), QString(8, QLatin1Char(' ')));

    // CALVEX_PROGRAM_DIR comes from the build. The file must match the encoded default record byte
    // for byte.
    QFile shipped(QStringLiteral(CALVEX_PROGRAM_DIR "/untitled.kyb"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(shipped.readAll(), Encode_ConfRecord(c).value());
}

// ---- lists of the input side --------------------------------------------------------------------
TEST_F(EditorTest, ConnectionAndLinearisationLists)
{
    enableModels({2, 102});
    // Each case gives model, input, connection, CJC mode and LinType, then the expected item
    // count, selection and first item text.
    struct Case { int model, inp, conn, cjc, lin; int count, sel; const char* first; };
    // For example, model 1 with a Pt100 on connection 5 gives four items with item 2 selected. The
    // mV case at the end gives an empty list and no selection.
    const Case cases[] = {
        {1, 0, 5, 0, 0, 4, 2, "3 wires"},    {1, 1, 5, 0, 0, 2, 0, "3 wires"},
        {2, 0, 6, 0, 0, 3, 2, "3 wires"},    {2, 9, 3, 2, 0, 2, 1, "None"},
        {101, 6, 3, 3, 0, 2, 1, "None / External"}, {2, 6, 3, 3, 0, 1, 0, "None"},
        {102, 6, 3, 3, 0, 2, 1, "None / External"}, {1, 4, 3, 0, 1, 0, -1, ""},
    };
    for (const Case& c : cases) {
        pt100(c.model);
        CurConf.InpType = static_cast<std::int16_t>(c.inp);
        CurConf.Connection = static_cast<std::int16_t>(c.conn);
        CurConf.CjcMode = static_cast<std::int16_t>(c.cjc);
        CurConf.LinType = static_cast<std::int16_t>(c.lin);
        open();
        SCOPED_TRACE(testing::Message() << c.model << "/" << c.inp);
        EXPECT_EQ(f.ListCount(Ctl::Cmb_Con), c.count);
        EXPECT_EQ(f.ListIndex(Ctl::Cmb_Con), c.sel);
        EXPECT_EQ(f.ListItem(Ctl::Cmb_Con, 0), QString::fromUtf8(c.first));
        // The connection panel is shown only when its list has items.
        EXPECT_EQ(f.Visible(Ctl::Pnl_Con), c.count > 0);
    }
    // The voltage input shows the engineering panels with 19 units, the last one "-" here.
    EXPECT_TRUE(f.Visible(Ctl::Pnl_Eng));
    EXPECT_EQ(f.ListCount(Ctl::Cmb_Eng), 19);
    EXPECT_EQ(f.ListItem(Ctl::Cmb_Eng, 18), QStringLiteral("-"));

    // Resistance with linearisation 0: nothing selected, and the direct call stores 4.
    pt100(1);
    CurConf.InpType = 2;
    CurConf.LinType = 0;
    open();
    // Resistance input with LinType 0 offers two linearisations and selects none, yet CurConf ends
    // with LinType 4.
    EXPECT_EQ(f.ListCount(Ctl::Cmb_Lin), 2);
    EXPECT_EQ(f.ListIndex(Ctl::Cmb_Lin), -1);
    EXPECT_EQ(CurConf.LinType, 4);
    // A Pt100 with linearisation 0 keeps it although the fill passes through 3.
    pt100(1);
    open();
    EXPECT_EQ(CurConf.LinType, 0);
}

TEST_F(EditorTest, OhmLimitAndPtXCaption)
{
    enableModels({4, 2});
    pt100(4);
    open();
    // SensMax[2] is the ohm limit the fill sets: 8000 for model 4 and 2000 after changing to model
    // 2.
    EXPECT_EQ(SensMax[2], 8000.0f);
    choose(Ctl::Cmb_Tra, f.ListCount(Ctl::Cmb_Tra) - 1 - 2); // model 2 stands before 4 and 101
    EXPECT_EQ(CurConf.TransType, 2);
    EXPECT_EQ(SensMax[2], 2000.0f);

    AppSettings.TemperatureUnit = 0;
    pt100(1);
    // Input 20 with R0 500 shows R0 in the widened EngMin box, hides EngMax and names 32°F in the
    // caption.
    CurConf.InpType = 20;
    CurConf.PtXR0 = 500;
    open();
    EXPECT_TRUE(f.Caption(Ctl::Pnl_EngMin).endsWith(QStringLiteral("32°F:")));
    EXPECT_EQ(f.Text(Ctl::Txt_EngMin), QStringLiteral("500"));
    EXPECT_EQ(f.Width(Ctl::Txt_EngMin), 1700);
    EXPECT_FALSE(f.Visible(Ctl::Pnl_EngMax));
}

TEST_F(EditorTest, PtXCaptionNamesTheFreezingPointOnce)
{
    // LangCaption[9] replaces the English text. The fill keeps one freezing point in the current
    // unit, swaps 0°C for 32°F, and adds the temperature and colon when they are missing.
    struct Case { int unit; const char* langText; const char* caption; };
    const Case cases[] = {
        {1, nullptr, " Pt-Resistance at 0°C:"},
        {0, nullptr, " Pt-Resistance at 32°F:"},
        {0, "R0 bei 0°C", " R0 bei 32°F:"},     // a translation without the colon
        {1, "Pt-Widerstand R0:", " Pt-Widerstand R0 0°C:"}, // nor the temperature
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.caption);
        // Restoring the default texts each pass keeps one case's translation from reaching the
        // next.
        Set_DefaultTexts();
        if (k.langText)
            LangCaption[9] = QString::fromUtf8(k.langText);
        AppSettings.TemperatureUnit = static_cast<std::int16_t>(k.unit);
        pt100(1);
        CurConf.InpType = 20;
        open();
        EXPECT_EQ(f.Caption(Ctl::Pnl_EngMin), QString::fromUtf8(k.caption));
    }
}

TEST_F(EditorTest, CustomThermocoupleShowsTheEngineeringUnitCaption)
{
    // Opened straight from a stored configuration, and chosen after an input without the panel.
    pt100(1);
    CurConf.InpType = 16;
    CurConf.LinType = 3;
    open();
    EXPECT_TRUE(f.Visible(Ctl::Pnl_Eng));
    EXPECT_EQ(f.Caption(Ctl::Pnl_Eng), QStringLiteral(" Engineering Unit:"));

    // Emptying the caption proves that choosing the input sets it itself, rather than keeping it
    // from the earlier fill.
    f.SetCaption(Ctl::Pnl_Eng, QString()); // as a fresh window has it
    pt100(1);
    open();
    int tcCustom = -1;
    // The position is found from the item data, the input code each item carries, not from a fixed
    // index.
    for (int i = 0; i < f.ListCount(Ctl::Cmb_Inp); ++i) {
        if (f.ItemData(Ctl::Cmb_Inp, i) == 16)
            tcCustom = i;
    }
    ASSERT_GE(tcCustom, 0);
    choose(Ctl::Cmb_Inp, tcCustom);
    EXPECT_EQ(CurConf.InpType, 16);
    EXPECT_EQ(f.Caption(Ctl::Pnl_Eng), QStringLiteral(" Engineering Unit:"));
}

// ---- sensor break, low isolation and display ---------------------------------------------------
TEST_F(EditorTest, SensorBreakValueWindows)
{
    enableModels({4});
    // Each case gives model, output type, break value, expected selection, and the text box
    // content, or null when that box is hidden.
    struct Case { int model, out; float value; int sel; const char* box; };
    // Preset values select items 0, 1 or 3. Other values select item 2 and show the box; 2.0 is
    // outside the allowed window and shows 21.6 instead. Model 4 has its own presets, and its
    // output type 5 has others.
    const Case cases[] = {
        {1, 0, 3.55f, 0, nullptr}, {1, 0, 21.6f, 1, nullptr}, {1, 0, 12.3f, 2, "12.3"},
        {1, 0, -1, 3, nullptr},    {1, 0, 2.0f, 2, "21.6"},    {4, 0, -0.1f, 0, nullptr},
        {4, 0, -0.3f, 2, "23"},    {4, 5, 11, 1, nullptr},     {4, 5, 5, 2, "5"},
        {101, 0, 22.8f, 1, nullptr},
    };
    for (const Case& c : cases) {
        pt100(c.model);
        CurConf.OutType = static_cast<std::int16_t>(c.out);
        // All three break fields get the value, so whichever one the fill reads for the output
        // type holds it.
        CurConf.SensBreakOut = CurConf.SensBreakOutMa = CurConf.SensBreakOutV = c.value;
        open();
        SCOPED_TRACE(testing::Message() << c.model << " " << c.value);
        EXPECT_EQ(f.ListIndex(Ctl::Cmb_Sen), c.sel);
        EXPECT_EQ(f.Visible(Ctl::Pnl_Sen2), c.box != nullptr);
        if (c.box) {
            EXPECT_EQ(f.Text(Ctl::Txt_Sen), QString::fromLatin1(c.box));
        }
    }
    pt100(1);
    // A mV input hides the sensor break panel and leaves its list empty.
    CurConf.InpType = 4;
    CurConf.LinType = 1;
    open();
    EXPECT_FALSE(f.Visible(Ctl::Pnl_Sen));
    EXPECT_EQ(f.ListCount(Ctl::Cmb_Sen), 0);
}

TEST_F(EditorTest, LowIsolationValueWindows)
{
    enableModels({10});
    // Each case gives model, input, connection, CJC mode and isolation value, then the item count,
    // selection and whether the resistance panel shows.
    struct Case { int model, inp, conn, cjc; float value; int count, sel; bool res; };
    // Connection 4 gives no list; model 10 adds a fourth item, which -1 selects; input 9 on model
    // 101 hides the resistance panel.
    const Case cases[] = {
        {1, 0, 4, 0, 3.6f, 0, -1, false},  {1, 0, 5, 2, 3.6f, 3, 0, true},
        {1, 0, 5, 2, -1, 3, 1, true},      {10, 0, 5, 2, -1, 4, 3, true},
        {101, 9, 3, 2, 21.5f, 3, 1, false}, {1, 9, 3, 2, 12, 3, 2, true},
    };
    for (const Case& c : cases) {
        pt100(c.model);
        CurConf.InpType = static_cast<std::int16_t>(c.inp);
        CurConf.Connection = static_cast<std::int16_t>(c.conn);
        CurConf.CjcMode = static_cast<std::int16_t>(c.cjc);
        CurConf.LowIsoOut = c.value;
        open();
        SCOPED_TRACE(testing::Message() << c.model << " " << c.inp << " " << c.value);
        EXPECT_EQ(f.ListCount(Ctl::Cmb_Low), c.count);
        EXPECT_EQ(f.ListIndex(Ctl::Cmb_Low), c.sel);
        EXPECT_EQ(f.Visible(Ctl::Pnl_Low), c.count > 0);
        EXPECT_EQ(f.Visible(Ctl::Pnl_Res), c.res);
    }
}

TEST_F(EditorTest, DisplayOptionOfTheStoredRange)
{
    enableModels({103});
    // Model 103 keeps display options. With the display range as pt100 leaves it, option 4 is
    // selected and 100 is shown.
    pt100(103, 0, 100);
    open();
    EXPECT_TRUE(f.Value(Ctl::DisplayOption4));
    EXPECT_EQ(f.Text(Ctl::TxtDispMax), QStringLiteral("100"));
    // A display range of 4..20 equals the output range set beside it and selects option 2; 0..100
    // equals the input range and selects option 1.
    CurConf.DispMin = 4;
    CurConf.DispMax = 20;
    CurConf.OutMin = 4;
    CurConf.OutMax = 20;
    open();
    EXPECT_TRUE(f.Value(Ctl::DisplayOption2));
    CurConf.DispMin = 0;
    CurConf.DispMax = 100;
    open();
    EXPECT_TRUE(f.Value(Ctl::DisplayOption1));
    // A display range that matches neither selects option 3 and keeps DispMax as stored.
    CurConf.DispMax = 50;
    open();
    EXPECT_TRUE(f.Value(Ctl::DisplayOption3));
    EXPECT_EQ(f.Text(Ctl::TxtDispMax), QStringLiteral("50"));
    EXPECT_EQ(CurConf.DispMax, 50.0f);
    // Other models: no option selected, the values untouched.
    pt100(101);
    CurConf.DispMax = 7;
    open();
    for (Ctl o : {Ctl::DisplayOption1, Ctl::DisplayOption2, Ctl::DisplayOption3, Ctl::DisplayOption4}) {
        EXPECT_FALSE(f.Value(o));
        EXPECT_FALSE(f.Enabled(o));
    }
    EXPECT_EQ(CurConf.DispMax, 7.0f);
}

TEST_F(EditorTest, TabChangesStoreTheResistanceAndRefuseTab4BelowModel100)
{
    pt100(1);
    // Connection 5 shows the resistance box, which a tab change reads.
    CurConf.Connection = 5;
    open();
    ASSERT_TRUE(f.Visible(Ctl::Pnl_Res));
    f.SetText(Ctl::Txt_Res, QStringLiteral("250"));
    f.SetCurrentTab(2);
    // Leaving tab 1 stores the resistance box into IsoResLimit and sets the EngMin label to N/A.
    Tab_EdiConf_Click(f, 1);
    EXPECT_EQ(CurConf.IsoResLimit, 250.0f);
    EXPECT_EQ(f.Caption(Ctl::Lbl_EngMin), QStringLiteral("N/A"));
    f.SetText(Ctl::Txt_Res, QStringLiteral("x"));
    f.SetCurrentTab(4);
    // Tab 4 is refused below model 100, so the current tab goes back to the one passed, 2. The
    // invalid "x" is not stored, and IsoResLimit keeps 250.
    Tab_EdiConf_Click(f, 2);
    EXPECT_EQ(f.CurrentTab(), 2);
    EXPECT_EQ(CurConf.IsoResLimit, 250.0f);
}
