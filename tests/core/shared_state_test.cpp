/*
 * These tests cover the shared-state types and helpers: FixedText fields of fixed width,
 * TaggedValue comparison and integer conversion, the edition's model list lookups, copies between
 * the TransConf, CurConf and PrintConf records, linearisation percentages, unit texts, sensor
 * limit tables and the clearing of polynomial texts. Most helpers read and write global records,
 * so each test sets the fields it depends on before calling them. Results land in globals such as
 * InpUnitStr, EngUnitStr and CurConf.LinPoints, where the tests read them.
 */
#include "core/shared_state.h"

#include <gtest/gtest.h>

#include <set>

using namespace calvex;

TEST(FixedText, PadsCutsAndStartsAsZeros)
{
    FixedText<12> name;
    // A field never assigned holds NUL characters, not blanks.
    EXPECT_EQ(name.str(), QString(12, QChar(0)));
    name = QStringLiteral("abcde");
    // Short text is padded with blanks to the full width; longer text is cut at 12.
    EXPECT_EQ(name.str(), QStringLiteral("abcde       "));
    name = QStringLiteral("abcdefghijklmnopqr");
    EXPECT_EQ(name.str(), QStringLiteral("abcdefghijkl"));
    FixedText<8> unit(QStringLiteral("°C"));
    // The bytes are 8-bit: the degree sign is the single byte 0xB0, as in Latin-1, and trimmed()
    // turns it back into text.
    EXPECT_EQ(unit.bytes()[0], '\xB0');
    EXPECT_EQ(unit.trimmed(), QStringLiteral("°C"));
}

// NUL characters, of a field never assigned or read from an old file or a transmitter, show as nothing.
TEST(FixedText, NulCharactersShowAsNothing)
{
    FixedText<12> name;
    EXPECT_EQ(name.shown(), QString());
    EXPECT_EQ(name.trimmed(), QString());
    // The raw bytes keep their embedded NULs. shown() drops them, while str() still has all 12
    // characters.
    name.setRaw("TT\0\0-1\0\0\0\0\0\0");
    EXPECT_EQ(name.shown(), QStringLiteral("TT-1"));
    EXPECT_EQ(name.str().size(), 12); // stored as it came
    name = QStringLiteral("ab");
    // shown() removes only NULs; the blank padding of an assignment stays.
    EXPECT_EQ(name.shown(), QStringLiteral("ab          "));
}

TEST(TaggedValue, ComparesByKindAndValue)
{
    // The kind counts: integer zero differs from an empty value, and integer 1 differs from single
    // 1.0.
    EXPECT_NE(TaggedValue::integer(0), TaggedValue());
    EXPECT_NE(TaggedValue::integer(1), TaggedValue::single(1.0f));
    // A true flag reads as the integer -1.
    EXPECT_EQ(TaggedValue::flag(true).asInteger(), -1);
    EXPECT_EQ(TaggedValue::text(QStringLiteral("2")), TaggedValue::text(QStringLiteral("2")));
    // A number of another kind read as an Integer: rounded, halves to even, held within 16 bits.
    EXPECT_EQ(TaggedValue::dbl(2.5).asInteger(), 2);
    EXPECT_EQ(TaggedValue::single(-3.7f).asInteger(), -4);
    // Values past 16 bits are clamped to 32767 and -32768.
    EXPECT_EQ(TaggedValue::dbl(1e10).asInteger(), 32767);
    EXPECT_EQ(TaggedValue::dbl(-1e10).asInteger(), -32768);
}

TEST(Edition, ModelListSlotsAndLookups)
{
    Init_Edition();
    const EditionStringsRec first = EditionStrings;
    // A second call gives the same strings, so calling Init_Edition again is harmless.
    Init_Edition();
    EXPECT_EQ(EditionStrings.ModelList[1].Name, EditionStrings.FamilyName);
    EXPECT_EQ(EditionStrings.ProductName, first.ProductName);
    struct Case { int index; int code; const char* name; bool enabled; const char* letter; };
    // Each case is checked both ways, index to code and code back to index. Slots with empty names
    // are neither enabled nor lettered, and Enabled is stored as -1 or 0.
    const Case cases[] = {{0, 0, "Ulvo-2", false, "k"},  {1, 1, "Dravel / DL-X", true, "k"}, {4, 26, "", false, ""},
                          {8, 4, "Ulvo-4L", false, "k"}, {9, 11, "Dravel-X", true, "k"},     {14, 101, "Dravel+", true, "k"},
                          {17, 104, "", false, ""}};
    for (const Case& c : cases) {
        const ModelEntry& m = EditionStrings.ModelList[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(ModelCodeOfIndex(c.index), c.code);
        EXPECT_EQ(ModelIndexOfCode(c.code), c.index);
        EXPECT_EQ(m.Name, QString::fromUtf8(c.name));
        EXPECT_EQ(m.Enabled, c.enabled ? -1 : 0);
        EXPECT_EQ(m.Letter, QString::fromUtf8(c.letter));
    }
    // An unknown code and an index past the last slot (17) both give -1.
    EXPECT_EQ(ModelIndexOfCode(5), -1);
    EXPECT_EQ(ModelCodeOfIndex(18), -1);
}

TEST(RecordCopies, LeaveOutFormatCodeModel4OutputsAndUnusedElements)
{
    TransConf.FormatCode = 30;
    TransConf.SensBreakOutMa = 21.5f;
    TransConf.SensBreakOutV = 10.5f;
    TransConf.FileName = QStringLiteral("trans.kyb");
    TransConf.FileDate = TaggedValue::date(45000.5);
    TransConf.Filter = TaggedValue::dbl(2.5);
    for (std::size_t i = 0; i < 42; ++i)
        TransConf.CustY[i] = static_cast<float>(i + 1);
    TransConf.CustCJC.fill(3.0f);
    TransConf.CustPoly.fill(CustPolyRec{1, 2, 3, 4, 5, 6});
    TransConf.CustCJCPoly.fill(CustPolyRec{7, 8, 9, 10, 11, 12});
    CurConf.FormatCode = 31;

    Copy_TransToCur();
    // The destination's FormatCode is kept; it is not copied.
    EXPECT_EQ(CurConf.FormatCode, 31);
    EXPECT_EQ(CurConf.SensBreakOutMa, 21.5f);
    EXPECT_EQ(CurConf.FileName, TransConf.FileName);
    EXPECT_EQ(CurConf.FileDate, TransConf.FileDate);
    EXPECT_EQ(CurConf.Filter, TransConf.Filter);
    EXPECT_EQ(CurConf.CustY[39], 40.0f);
    // Only 40 of the 42 CustY elements come across; the last two come out zero.
    EXPECT_EQ(CurConf.CustY[40], 0.0f);
    EXPECT_EQ(CurConf.CustY[41], 0.0f);
    EXPECT_EQ(CurConf.CustCJC[7], 3.0f);
    // Likewise only 8 CustCJC, 8 CustPoly and 4 CustCJCPoly entries are carried over.
    EXPECT_EQ(CurConf.CustCJC[8], 0.0f);
    EXPECT_EQ(CurConf.CustPoly[7].P0, 1.0);
    EXPECT_EQ(CurConf.CustPoly[8].P0, 0.0);
    EXPECT_EQ(CurConf.CustCJCPoly[3].P3, 10.0);
    EXPECT_EQ(CurConf.CustCJCPoly[4].P3, 0.0);

    CurConf.SensBreakOutMa = 3.5f;
    CurConf.SensBreakOutV = 0.5f;
    CurConf.InpMax = 150;
    Copy_CurToTrans();
    // The break-out outputs go from Trans to Cur but not back, so TransConf keeps 21.5 and 10.5
    // while InpMax is copied.
    EXPECT_EQ(TransConf.SensBreakOutMa, 21.5f);
    EXPECT_EQ(TransConf.SensBreakOutV, 10.5f);
    EXPECT_EQ(TransConf.FormatCode, 30);
    EXPECT_EQ(TransConf.InpMax, 150.0f);

    PrintConf.SensBreakOutMa = 7;
    Copy_PrintToTrans();
    // Copy_PrintToTrans leaves the break-out value alone too, while Copy_CurToPrint carries it.
    EXPECT_EQ(TransConf.SensBreakOutMa, 21.5f);
    Copy_CurToPrint();
    EXPECT_EQ(PrintConf.SensBreakOutMa, 3.5f);
}

TEST(RecordCopies, LinearisationPercentages)
{
    struct Case { float min, max, work, pct; };
    // Percent of the input span. For example, (25−0)/200×100 = 12.5 and (0−(−50))/200×100 = 25.
    for (const Case c : {Case{0, 200, 25, 12.5f}, Case{-50, 150, 0, 25.0f}}) {
        CurConf.InpMin = c.min;
        CurConf.InpMax = c.max;
        CustLinWork.fill(c.work);
        CustLinWork[9] = 1.25f;
        Calc_LinPctFromEdit(3);
        EXPECT_EQ(CurConf.LinPoints[0], c.pct);
        EXPECT_EQ(CurConf.LinPoints[6], c.pct);
        // Element 9 of the work array is not a point; it goes to CjcEmf[2].
        EXPECT_EQ(CurConf.CjcEmf[2], 1.25f);
    }
    // A transmitter linearisation: percent of the output span 4..20.
    CurConf.OutMin = 4;
    CurConf.OutMax = 20;
    CustLinWork.fill(6);
    CustLinWork[9] = 1.25f;
    // With type 5 the span is the output: (6−4)/(20−4)×100 = 12.5.
    Calc_LinPctFromEdit(5);
    EXPECT_EQ(CurConf.LinPoints[0], 12.5f);
    CustLinWork.fill(0);
    Copy_LinPointsToEdit();
    // Copying back gives the percentages, not the entered values, and returns CjcEmf[2] to element
    // 9.
    EXPECT_EQ(CustLinWork[3], 12.5f);
    EXPECT_EQ(CustLinWork[9], 1.25f);
}

TEST(RecordCopies, PrintNonTempInput)
{
    // Resistance, low-level voltage, current, custom thermocouple (entered in mV), high-level voltage.
    const std::set<int> electrical = {2, 4, 5, 16, 30};
    // Of the types 0 to 30, only the five listed count as non-temperature inputs.
    for (int t = 0; t <= 30; ++t) {
        PrintConf.InpType = static_cast<std::int16_t>(t);
        EXPECT_EQ(Test_PrintNonTempInput(), electrical.count(t) == 1) << t;
    }
}

TEST(UnitTexts, InputOutputAndEngineeringUnits)
{
    // TemperatureUnit 0 shows °F; later, 1 shows °C.
    AppSettings.TemperatureUnit = 0;
    CurConf.InpType = 0;
    Get_InpUnit();
    EXPECT_EQ(InpUnitStr, QStringLiteral("°F"));
    CurConf.InpType = 16;
    Get_InpUnit();
    EXPECT_EQ(InpUnitStr, QStringLiteral("mV"));
    CurConf.OutType = 4;
    Get_OutUnit();
    EXPECT_EQ(OutUnitStr, QStringLiteral("mA"));
    TransConf.OutType = 5;
    // The transmitter variant writes the same OutUnitStr global.
    Get_TransOutUnit();
    EXPECT_EQ(OutUnitStr, QStringLiteral("V"));

    // A custom thermocouple always shows its engineering range as a temperature.
    Get_EngUnit(3);
    EXPECT_EQ(EngUnitStr, QStringLiteral("°F"));
    CurConf.InpType = 0;
    Get_EngUnit(6);
    EXPECT_EQ(EngUnitStr, QStringLiteral("kPa"));
    // Engineering units 6 and 25 give the same text.
    Get_EngUnit(25);
    EXPECT_EQ(EngUnitStr, QStringLiteral("kPa"));

    CurConf.CustEngUnit = QStringLiteral("kg");
    TransConf.CustEngUnit = QStringLiteral("kg");
    UnitModel = 101;
    Get_EngUnit(18);
    // Model 101 gets the custom unit as the full fixed-width text, while the transmitter variant
    // trims it. Models 10 and 200 get "-".
    EXPECT_EQ(EngUnitStr, QStringLiteral("kg      "));
    Get_TransEngUnit(18);
    EXPECT_EQ(EngUnitStr, QStringLiteral("kg"));
    UnitModel = 10;
    Get_EngUnit(18);
    EXPECT_EQ(EngUnitStr, QStringLiteral("-"));
    UnitModel = 200;
    Get_EngUnit(18);
    EXPECT_EQ(EngUnitStr, QStringLiteral("-"));

    // Each of the pair looks at the input type of its own record.
    AppSettings.TemperatureUnit = 1;
    CurConf.InpType = 0;
    TransConf.InpType = 16;
    Get_TransEngUnit(3);
    EXPECT_EQ(EngUnitStr, QStringLiteral("°C"));
    Get_EngUnit(3);
    // With a non-custom input type, unit 3 is "bar"; the same unit showed °F while CurConf held
    // type 16.
    EXPECT_EQ(EngUnitStr, QStringLiteral("bar"));
    Get_TransInpUnit();
    EXPECT_EQ(InpUnitStr, QStringLiteral("mV"));
    Get_InpUnit();
    EXPECT_EQ(InpUnitStr, QStringLiteral("°C"));
}

TEST(SensorLimits, TableValuesAndUnsetTypes)
{
    // Fills SensMin, SensMax and SensMinSpan, indexed by input type.
    Init_SensorLimits();
    EXPECT_EQ(SensMax[1], 200.0f);
    EXPECT_EQ(SensMinSpan[24], 83.0f);
    EXPECT_EQ(SensMinSpan[5], 0.4f);
    EXPECT_EQ(SensMinSpan[30], 0.25f);
    EXPECT_EQ(SensMin[11], -270.0f);
    // These types have no limits and read as zero in all three tables.
    for (int t : {21, 25, 26, 27, 28, 29}) {
        EXPECT_EQ(SensMin[static_cast<std::size_t>(t)], 0.0f);
        EXPECT_EQ(SensMax[static_cast<std::size_t>(t)], 0.0f);
        EXPECT_EQ(SensMinSpan[static_cast<std::size_t>(t)], 0.0f);
    }
}

TEST(PolyTexts, ClearEmptiesEveryKeptTextIncludingCjcCoefficients)
{
    PolyText.NoOfPolynomials = QStringLiteral("3");
    PolyText.P2[9] = QStringLiteral("1e-3");
    PolyText.CJCP0[5] = QStringLiteral("0.5");
    PolyText.CJCHighLimit[0] = QStringLiteral("100");
    // Set to a nonzero value so that its reset to 0 is observable.
    PolyFileLoading = -1;
    Clear_PolyTexts();
    EXPECT_TRUE(PolyText.NoOfPolynomials.isEmpty());
    EXPECT_TRUE(PolyText.P2[9].isEmpty());
    EXPECT_TRUE(PolyText.CJCP0[5].isEmpty());
    EXPECT_TRUE(PolyText.CJCHighLimit[0].isEmpty());
    EXPECT_EQ(PolyFileLoading, 0);
}
