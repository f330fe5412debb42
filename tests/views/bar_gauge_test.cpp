/*
 * Tests the pure bar-graph and gauge calculations and one drawn bar widget: the percent text
 * against the clamped fill, the scale label decimals, needle positions, the fault rules read from
 * LiveValues, the layout widths, and the colours a painted bar leaves in its pixels. The fixture
 * gives every test the C locale, the default texts, temperature unit 1 and zeroed live values, so
 * decimals print with a dot whatever the machine's locale.
 */
#include "core/command_state.h"
#include "core/default_texts.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "link/live_values.h"
#include "views/bar_gauge_logic.h"
#include "views/bar_gauge_windows.h"

#include <QImage>
#include <QLocale>
#include <gtest/gtest.h>

using namespace calvex;

namespace {

class BarGauge : public testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        Init_Edition();
        Set_DefaultTexts();
        AppSettings.TemperatureUnit = 1;
        LiveValues = LiveValuesRec{};
    }
    // QLocale::setDefault is process-wide, so the system locale is put back for the tests that
    // follow.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

} // namespace

// The text follows the fraction without limit (-0.2 gives "-20%", 1.5 gives "150%"), while the
// fill is held to 0..1; 0.125 shows as "13%" with a fill of exactly 0.125.
TEST_F(BarGauge, PercentTextIsNotClampedTheBarIs)
{
    struct Case {
        float f;
        const char* text;
        double fill;
    } cases[] = {{0, "0%", 0},        {1, "100%", 1},      {0.125f, "13%", 0.125},
                 {0.5f, "50%", 0.5},  {-0.2f, "-20%", 0},  {1.5f, "150%", 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Bar_PercentText(c.f), c.text) << c.f;
        EXPECT_DOUBLE_EQ(Bar_FillFraction(c.f), c.fill) << c.f;
    }
    // A scale without span: an empty bar showing 0 %.
    EXPECT_EQ(Bar_Fraction(5, 3, 3), 0.0f);
    // (12 - 4) / (20 - 4) = 0.5.
    EXPECT_EQ(Bar_Fraction(12, 4, 20), 0.5f);
}

// The bar graph's input decimals shrink as the span grows (1050 → 0, 100 → 1, 5 → 2, 0.5 → 3). The
// gauge uses its own rule: 0..100 gives five quarter labels with no decimals, 0..50 ends on "50.0"
// and 0..0.5 on "0.500". The 4..20 output labels carry one decimal.
TEST_F(BarGauge, ScaleDecimalsDifferBetweenBarGraphAndGauge)
{
    EXPECT_EQ(Bargraph_InputDecimals(1050), 0);
    EXPECT_EQ(Bargraph_InputDecimals(100), 1);
    EXPECT_EQ(Bargraph_InputDecimals(5), 2);
    EXPECT_EQ(Bargraph_InputDecimals(0.5), 3);
    EXPECT_EQ(Gauge_InputLabels(0, 100), (QStringList{"0", "25", "50", "75", "100"}));
    EXPECT_EQ(Gauge_InputLabels(-0.5, 0.5).first(), "-0.50");
    EXPECT_EQ(Gauge_InputLabels(0, 0.5).last(), "0.500");
    EXPECT_EQ(Gauge_InputLabels(0, 50).last(), "50.0");
    EXPECT_EQ(Gauge_OutputLabels(4, 20), (QStringList{"4.0", "8.0", "12.0", "16.0", "20.0"}));
}

TEST_F(BarGauge, NeedlePositionsAndZeroSpan)
{
    // Readings off the scale stop at 10 and 90 (-20 and 130 on 0..100), the midpoint of 4..20
    // gives 50, and a zero span (3..3) puts the needle at 10.
    EXPECT_FLOAT_EQ(Gauge_Needle(50, 0, 100), 50);
    EXPECT_FLOAT_EQ(Gauge_Needle(-20, 0, 100), 10);
    EXPECT_FLOAT_EQ(Gauge_Needle(130, 0, 100), 90);
    EXPECT_FLOAT_EQ(Gauge_Needle(12, 4, 20), 50);
    EXPECT_FLOAT_EQ(Gauge_Needle(7, 3, 3), 10);
    // The colour is stored as BGR: in 0x00FF8010 the low byte 0x10 is red, 0x80 green and 0xFF
    // blue.
    const QColor grey = Color_FromBgr(kFaultColour);
    EXPECT_EQ(grey, QColor(128, 128, 128));
    EXPECT_EQ(Color_FromBgr(0x00FF8010), QColor(0x10, 0x80, 0xFF));
}

// An invalid input of 150 on 0..100 fills the bar and ends the panel with LangText[119]. With a
// sensor break and a monitored low-isolation alarm both set, only the break's text
// LangCtrlText[69] shows and the bar empties. Clearing the break leaves the isolation text
// LangCtrlText[78]. The gauge fault clears only once the monitor flag and the invalid flag are
// both off, although LowIsoAlarm is still -1.
TEST_F(BarGauge, InputFaultRules)
{
    LiveValues.LiveInputMin = 0;
    LiveValues.LiveInputMax = 100;
    LiveValues.LiveInputValue = 150;
    LiveValues.InputInvalid = -1;
    BargraphInput in = Bargraph_Input("°C");
    EXPECT_EQ(in.fraction, 1.0f); // above the scale: full, no alarm text
    EXPECT_TRUE(in.panel.endsWith(LangText[119]));
    LiveValues.LiveInputValue = -5;
    EXPECT_EQ(Bargraph_Input("°C").fraction, 0.0f);
    LiveValues.LiveInputValue = 150;
    LiveValues.SensorBroken = 1;
    LiveValues.LowIsoMonitor = LiveValues.LowIsoAlarm = -1;
    in = Bargraph_Input("°C");
    EXPECT_EQ(in.panel, " " + LangCtrlText[69]);
    EXPECT_EQ(in.fraction, 0.0f);
    EXPECT_TRUE(Gauge_Fault());
    EXPECT_EQ(Gauge_FaultText(), " " + LangCtrlText[69]);
    LiveValues.SensorBroken = 0;
    EXPECT_EQ(Gauge_FaultText(), " " + LangCtrlText[78]);
    LiveValues.LowIsoMonitor = 0;
    LiveValues.InputInvalid = 0;
    EXPECT_FALSE(Gauge_Fault());

    LiveValues.LiveInputValue = 42.678;
    in = Bargraph_Input("°C");
    // A valid reading of 42.678 shows as 42.68, below the LangCtrlText[84] label and after a CRLF.
    EXPECT_EQ(in.panel, " " + LangCtrlText[84] + ":   \r\n    42.68 °C");
}

TEST_F(BarGauge, BargraphLayoutFollowsTheWidth)
{
    // From a width of 12000 the bar is 9490 wide and the panel starts at 10290; endX is 2310 past
    // the bar's width. A width of 3000 comes back as 4000.
    BargraphLayout l = Bargraph_Layout(12000);
    EXPECT_EQ(l.barWidth, 9490);
    EXPECT_EQ(l.panelLeft, 10290);
    EXPECT_EQ(l.endX, 2310 + 9490);
    EXPECT_EQ(Bargraph_Layout(3000).width, 4000);
}

// At a fraction of 0.5 the 400-pixel bar is filled up to x = 200. The scan looks left of 200 for
// white text drawn over the fill and right of 201 for bluish text over the white, so columns 200
// and 201, on the fill's edge, are not judged.
TEST_F(BarGauge, BarShowsBlueTextOutsideAndWhiteInsideTheFill)
{
    BarWidget bar(nullptr);
    bar.resize(400, 30);
    bar.UpDateBar(0.5f);
    EXPECT_EQ(bar.Text(), "50%");
    const QImage img = bar.grab().toImage();
    // Left half filled with the pen colour, right half white.
    EXPECT_EQ(QColor(img.pixel(20, 15)), BarWidget::PenColour());
    EXPECT_EQ(QColor(img.pixel(380, 15)), QColor(Qt::white));
    // The text straddles the middle: white pixels inside the fill, blue ones outside.
    bool whiteInside = false, blueOutside = false;
    for (int x = 170; x < 230; ++x) {
        for (int y = 5; y < 25; ++y) {
            const QColor c(img.pixel(x, y));
            if (x < 200 && c == QColor(Qt::white))
                whiteInside = true;
            if (x > 201 && c.blue() > 100 && c.red() < 60)
                blueOutside = true;
        }
    }
    EXPECT_TRUE(whiteInside);
    EXPECT_TRUE(blueOutside);
}
