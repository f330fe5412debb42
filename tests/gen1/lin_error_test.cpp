/*
 * Tests the linearisation-error check for thermocouple ranges. Format_LinErrorText builds the
 * warning from an error E (% of span) and a temperature TE, and the unit flag picks the scale.
 * Find_LinError computes E and TE for CurConf. Check_LinError shows that text once through the
 * fake message sink when the range is curved enough. For a checked range it also leaves
 * SignalAtMin and SignalAtMax set. Each case builds CurConf from the shared Pt100 configuration
 * and then turns it into a thermocouple.
 */
#include "core/default_texts.h"
#include "curves/curve_state.h"
#include "curves/sensor_signal.h"
#include "gen1/lin_error.h"
#include "gen1_fixture.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

using namespace calvex;

TEST(LinErrorText, DigitsAreCutNotRounded)
{
    Set_DefaultTexts();
    struct Case {
        float E, TE;
        int unit;
        const char* temperature;
        const char* error;
    };
    // The error is cut after one decimal, not rounded. 1.3f is stored just below 1.3, so it prints
    // 1.2, and 12.96 prints 12.9. In °C the temperature is also cut downwards: 250.9 gives 250 and
    // -50.5 gives -51.
    for (const Case& c : {Case{1.27f, 250.9f, 1, "250", "1.2"}, Case{1.3f, 250.9f, 1, "250", "1.2"},
                          Case{0.3f, -50.5f, 1, "-51", "0.3"}, Case{1.27f, 250.9f, 0, "482", "1.2"},
                          Case{2.0f, 101.0f, 0, "213.8", "2.0"}, Case{12.96f, 0.4f, 1, "0", "12.9"}}) {
        const QString text = Format_LinErrorText(c.E, c.TE, c.unit);
        EXPECT_TRUE(text.contains(QStringLiteral("> %1 ").arg(QLatin1String(c.temperature)))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral(" be %1 % of span.").arg(QLatin1String(c.error)))) << text.toStdString();
    }
    // Unit 1 gives °C and unit 0 gives °F, as the two full strings show. Only the temperature and
    // its unit sign differ between them.
    EXPECT_EQ(Format_LinErrorText(1.27f, 250.9f, 1),
              QStringLiteral("Linearization error is 0.2 % of span for temperatures > 250 °C. Under this temperature "
                             "the maximum linearization error will be 1.2 % of span."));
    EXPECT_EQ(Format_LinErrorText(1.27f, 250.9f, 0),
              QStringLiteral("Linearization error is 0.2 % of span for temperatures > 482 °F. Under this temperature "
                             "the maximum linearization error will be 1.2 % of span."));
}

namespace {

// Resets the texts and the whole of CurConf through the Pt100 fixture before each case, so no
// field is left over from an earlier case. Only the input type, range, linearisation and
// cold-junction mode 1 are then changed.
void SetThermocouple(std::int16_t type, float lo, float hi, std::int16_t lin = 0)
{
    Set_DefaultTexts();
    test::SetPt100Config(1);
    CurConf.InpType = type;
    CurConf.CjcMode = 1;
    CurConf.LinType = lin;
    CurConf.InpMin = lo;
    CurConf.InpMax = hi;
}

} // namespace

TEST(CheckLinError, QuietForANearlyStraightRange)
{
    // Type 9 over 0..1200 gives no message.
    SetThermocouple(9, 0, 1200);
    Check_LinError();
    EXPECT_TRUE(test::fakes().messages.shown.empty());
    // The range's signals are left for the inversions that follow.
    EXPECT_EQ(SignalAtMin, Calc_SensorSignal(0.0f));
    EXPECT_EQ(SignalAtMax, Calc_SensorSignal(1200.0f));
}

TEST(CheckLinError, WarnsOnceForACurvedRange)
{
    // Type B is nearly flat at the bottom of its range.
    SetThermocouple(6, 0, 1800);
    // The numbers are taken first, so the shown text can be compared with one formatted from the
    // same E and TE.
    const LinErrorResult r = Find_LinError();
    EXPECT_GE(r.E, 0.3f);
    EXPECT_GT(r.TE, 0.0f);
    Check_LinError();
    // Exactly one message, so Check_LinError warns once per call and not once per checked point.
    ASSERT_EQ(test::fakes().messages.shown.size(), 1u);
    const test::ShownMessage& m = test::fakes().messages.shown[0];
    EXPECT_EQ(m.style, platform::OkOnly);
    EXPECT_EQ(m.text, Format_LinErrorText(r.E, r.TE, 1));
}

TEST(CheckLinError, OnlyStandardThermocouplesAreChecked)
{
    struct Case {
        std::int16_t type, lin;
    };
    // Each case either has linearisation 1 or an input type other than the standard thermocouples.
    // Type 6 with linearisation 0 warns in the test above, but here it has linearisation 1 and
    // gives no message.
    for (const Case& c : {Case{6, 1}, Case{16, 0}, Case{0, 0}, Case{4, 1}}) {
        SetThermocouple(c.type, 0, 1800, c.lin);
        // A sentinel: if the check had worked out the range's signals, SignalAtMin would no longer
        // be -7.
        SignalAtMin = -7.0f;
        Check_LinError();
        EXPECT_EQ(Find_LinError().E, 0.0f) << c.type;
        EXPECT_EQ(SignalAtMin, -7.0f) << c.type;
    }
    EXPECT_TRUE(test::fakes().messages.shown.empty());
}
