/*
 * Checks the number formatting and parsing helpers against worked values: rounding to a fixed
 * count of decimals with its tie rule, display rounding by magnitude, locale-dependent text and
 * parsing, and the names shown for sensor, output and model codes. Each numeric test first
 * installs a default locale through LocaleGuard, because the helpers follow QLocale's default, so
 * every expected text holds only under that locale. The code-name test fills the default texts and
 * edition tables before any lookup, and it writes into the shared LangCtrlText table.
 */
#include "core/display_format.h"

#include "core/default_texts.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace calvex;

namespace {

// Sets a default locale for one test and puts the previous one back.
class LocaleGuard {
public:
    // saved_ is initialised from the current default before the body calls setDefault, so the
    // destructor restores the earlier locale even when an expectation fails part way through.
    explicit LocaleGuard(const QLocale& l) : saved_(QLocale()) { QLocale::setDefault(l); }
    ~LocaleGuard() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

} // namespace

// Every tie value in the table (2.5, 0.25, 0.125) is exact in binary, so these rows check the
// helper's own tie rule and not a representation error.
TEST(FormatDecimals, WorkedValuesAndTheHalfRule)
{
    // Under the C locale the decimal point is '.', so the expected strings can be compared
    // literally.
    const LocaleGuard c(QLocale::c());
    struct Case { double v; int d; const char* text; };
    const Case cases[] = {
        {12.3456, 2, "12.35"}, {-12.3456, 2, "-12.35"}, {-20, 1, "-20.0"}, {-50, 0, "-50"},
        {7, 3, "7.000"},       {0.125, 2, "0.13"},
        // A half goes toward zero at 0 and 1 decimals, away from zero from 2 on.
        {2.5, 0, "2"},         {-2.5, 0, "-2"},     {0.25, 1, "0.2"},    {-0.25, 1, "-0.2"},
        {0.125, 2, "0.13"},    {-0.125, 2, "-0.13"}, {2.6, 0, "3"},
        // No minus sign on a result of zero.
        {-0.0004, 3, "0.000"}, {0, 0, "0"},
        // Not a number.
        {std::nan(""), 2, "0"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Format_Decimals(k.v, k.d), QString::fromLatin1(k.text)) << k.v << " d=" << k.d;
    // The text overload formats empty text as 0 and accepts surrounding spaces; 1.005 at one
    // decimal gives 1.0 because the hundredths digit 0 decides.
    EXPECT_EQ(Format_Decimals(QString(), 2), QStringLiteral("0"));
    EXPECT_EQ(Format_Decimals(QStringLiteral(" 1.005 "), 1), QStringLiteral("1.0"));
}

// The rows show that Round_Display keeps three decimals below 100 and two from 100 on, while
// Round_DisplayCoarse keeps three below 10, two below 100 and one above: 123.456 gives 123.46 and
// 123.5. 99.9996 at three decimals is already 100.000, so a value that reaches 100 only through
// rounding gets no extra digit.
TEST(RoundDisplay, DecimalsByMagnitude)
{
    const LocaleGuard c(QLocale::c());
    struct Case { double v; double display; double coarse; };
    const Case cases[] = {
        {99.9996, 100, 100},      {123.456, 123.46, 123.5}, {0.0004, 0, 0},
        {5.4321, 5.432, 5.432},   {54.321, 54.321, 54.32},  {543.21, 543.21, 543.2},
        {-543.21, -543.21, -543.2}, {100, 100, 100},        {-99.99951, -100, -100},
        {12.3f, 12.3, 12.3}, // a single widened to double still rounds to its decimal value
    };
    for (const Case& k : cases) {
        EXPECT_DOUBLE_EQ(Round_Display(k.v), k.display) << k.v;
        EXPECT_DOUBLE_EQ(Round_DisplayCoarse(k.v), k.coarse) << k.v;
    }
}

// The overloads that take a variable write "0" back into text that is not a number and return 0,
// but they leave numeric text as typed. A temporary shows that exponent notation is read.
TEST(RoundDisplay, TextThatIsNotANumberBecomesZero)
{
    const LocaleGuard c(QLocale::c());
    QString text = QStringLiteral("abc");
    EXPECT_EQ(Round_Display(text), 0.0);
    EXPECT_EQ(text, QStringLiteral("0"));
    QString coarse = QString();
    EXPECT_EQ(Round_DisplayCoarse(coarse), 0.0);
    EXPECT_EQ(coarse, QStringLiteral("0"));
    QString number = QStringLiteral(" 12.34567 ");
    EXPECT_DOUBLE_EQ(Round_Display(number), 12.346);
    EXPECT_EQ(number, QStringLiteral(" 12.34567 ")); // a number is left as typed
    EXPECT_DOUBLE_EQ(Round_Display(QStringLiteral("1e3")), 1000.0);
}

// With German formatting the comma is the decimal point both ways, and NumText adds no grouping,
// so 1234.5 gives "1234,5" and not "1.234,5".
TEST(NumberText, FollowsTheUserLocale)
{
    const LocaleGuard de(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Format_Decimals(1.5, 2), QStringLiteral("1,50"));
    EXPECT_EQ(NumText(1234.5), QStringLiteral("1234,5")); // no group separator
    EXPECT_EQ(SingleText(21.6f), QStringLiteral("21,6"));
    EXPECT_EQ(Parse_Number(QStringLiteral(" 3,5 ")), 3.5);
    // A point is a group separator here; it is refused rather than read as 35.
    EXPECT_FALSE(Parse_Number(QStringLiteral("3.5")));
    EXPECT_DOUBLE_EQ(Round_Display(QStringLiteral("3,14159")), 3.142);
}

// NumText prints up to fifteen significant digits, as 20.1000003814697 shows, and turns -0.0 into
// 0. Is_Numeric accepts a sign, an exponent and a leading point, but it refuses blanks, a comma
// under the C locale, trailing letters, inner spaces and the inf and nan words.
TEST(NumberText, PlainNumbersAndRefusals)
{
    const LocaleGuard c(QLocale::c());
    EXPECT_EQ(NumText(12.3), QStringLiteral("12.3"));
    EXPECT_EQ(NumText(-0.0), QStringLiteral("0"));
    EXPECT_EQ(NumText(1112), QStringLiteral("1112"));
    EXPECT_EQ(SingleText(20.1f), QStringLiteral("20.1")); // seven digits, not the double's tail
    EXPECT_EQ(NumText(static_cast<double>(20.1f)), QStringLiteral("20.1000003814697"));
    for (const char* bad : {"", "  ", "abc", "1,5", "12a", "inf", "nan", "1 2"})
        EXPECT_FALSE(Is_Numeric(QString::fromLatin1(bad))) << bad;
    for (const char* good : {"0", " -4.5 ", "+3", "1e2", ".5"})
        EXPECT_TRUE(Is_Numeric(QString::fromLatin1(good))) << good;
}

TEST(CodeNames, SensorsOutputsAndModels)
{
    // The name lookups read the text and edition tables, so both must be filled before the first
    // call.
    Set_DefaultTexts();
    Init_Edition();
    EXPECT_EQ(Get_SensorName(9), QStringLiteral("T/C K"));
    EXPECT_EQ(Get_SensorName(17), QStringLiteral("T/C AE"));
    EXPECT_EQ(Get_SensorName(16), QStringLiteral("T/C X"));
    EXPECT_EQ(Get_SensorName(19), QStringLiteral("D100"));
    EXPECT_EQ(Get_SensorName(21), QStringLiteral("Undefined"));
    EXPECT_EQ(Get_SensorName(-1), QStringLiteral("Undefined"));
    // Code 6 is built from this table entry plus a suffix, so changing the entry to "TE" turns the
    // name into "TE B".
    LangCtrlText[13] = QStringLiteral("TE");
    EXPECT_EQ(Get_SensorName(6), QStringLiteral("TE B"));

    EXPECT_EQ(Get_OutTypeUnit(0), QStringLiteral("mA"));
    EXPECT_EQ(Get_OutTypeUnit(4), QStringLiteral("mA"));
    EXPECT_EQ(Get_OutTypeUnit(7), QStringLiteral("V"));
    EXPECT_EQ(Get_OutTypeUnit(10), QStringLiteral("undefined"));
    EXPECT_EQ(Get_OutTypeUnit(-1), QStringLiteral("undefined"));

    EXPECT_EQ(Get_ModelName(5), QStringLiteral("mA"));
    EXPECT_EQ(Get_ModelName(999), QStringLiteral("Undefined"));
    // Model codes map to ModelList rows by their own rule and not by equal index: 11 reads row 9,
    // 4 row 8, and 101 row 14.
    EXPECT_EQ(Get_ModelName(1), EditionStrings.ModelList[1].Name);
    EXPECT_EQ(Get_ModelName(11), EditionStrings.ModelList[9].Name);
    EXPECT_EQ(Get_ModelName(4), EditionStrings.ModelList[8].Name);   // not enabled, named all the same
    EXPECT_EQ(Get_ModelName(101), EditionStrings.ModelList[14].Name);
}
