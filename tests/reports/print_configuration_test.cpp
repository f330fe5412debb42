// The configuration report page and its calibration protocol, read back from the recorded
// operations; one page also as a PDF read with pdftotext.
#include "core/conf_file.h"
#include "core/display_format.h"
#include "core/file_commands.h"
#include "core/lang_tables.h"
#include "curves/sensor_signal.h"
#include "reports/print_configuration.h"
#include "reports/print_text.h"
#include "reports/report_test_support.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

using namespace calvex;
using platform::LineStyle;

namespace {

// The fixture adds nothing to ReportPage; the tests drive PrintConfiguration and the text helpers
// through the globals PrintConf, TransConf, CurConf, PrintFromTrans and AppSettings.
class Report : public test::ReportPage {};

// Builds the expected column texts from UTF-8 literals, in the order given.
QStringList numbers(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list)
        out << QString::fromUtf8(s);
    return out;
}

} // namespace

TEST_F(Report, Pt100PageFromTheTransmitter)
{
    // -1 selects a transmitter print, which shows 'Source: Transmitter' and never a file line.
    PrintFromTrans = -1;
    ASSERT_TRUE(PrintConfiguration());
    ASSERT_EQ(printer().printed().size(), 1u);
    const auto& doc = lastPage();
    EXPECT_EQ(doc.orientation, platform::kPortrait);

    // Head.
    ASSERT_NE(doc.textAt(4600, 0), nullptr);
    EXPECT_EQ(doc.textAt(4600, 0)->text, QStringLiteral("Protocol"));
    // The title at x 4600, y 0 is Arial 24 bold; the date line at y 500 is Arial 8 regular.
    EXPECT_EQ(doc.textAt(4600, 0)->font, (platform::PrintFont{QStringLiteral("Arial"), 24, true}));
    EXPECT_TRUE(at(doc, 800, 500).startsWith(QStringLiteral("Printed: ")));
    EXPECT_EQ(doc.textAt(800, 500)->font, (platform::PrintFont{QStringLiteral("Arial"), 8, false}));
    EXPECT_EQ(at(doc, 3000, 500), QStringLiteral("Source: Transmitter"));
    EXPECT_EQ(doc.textAt(5000, 500), nullptr); // never a file line for a transmitter print
    // Counts the two horizontal rules under the head: width 1, solid, at y 700 and 720, running
    // from x 500 to the page width.
    int rules = 0;
    for (const auto& l : doc.linesOf(1, LineStyle::Solid)) {
        if ((l.y == 700 || l.y == 720) && l.y2 == l.y && l.x == 500 && l.x2 == printer().pageWidth)
            ++rules;
    }
    EXPECT_EQ(rules, 2);

    // Diagram of a first-generation model: sensor and transmitter boxes, no limiter.
    EXPECT_EQ(at(doc, 1100, 1400), QStringLiteral("Process"));
    EXPECT_EQ(at(doc, 1100, 2000), QStringLiteral("0 - 600°C"));
    EXPECT_EQ(doc.textAt(1100, 2000)->font, (platform::PrintFont{QStringLiteral("Arial"), 10, false}));
    EXPECT_EQ(at(doc, 2600, 2500), QStringLiteral("Pt100"));
    // A temperature input prints no signal range next to the sensor box.
    EXPECT_EQ(at(doc, 3600, 2000), QString());
    EXPECT_EQ(at(doc, 5100, 2500), QStringLiteral("Ulvo-L"));
    EXPECT_EQ(doc.textAt(5100, 2710), nullptr); // model 2 has no rotary switch
    EXPECT_EQ(at(doc, 6100, 2000), QStringLiteral("4 - 20 mA"));
    // Width-5 solid lines draw the boxes, four sides each, so two boxes give 8 lines; a
    // first-generation model has no dotted lines and no limiter label.
    EXPECT_EQ(doc.linesOf(5, LineStyle::Solid).size(), 8u); // two boxes
    EXPECT_TRUE(doc.linesOf(1, LineStyle::Dot).empty());
    EXPECT_EQ(doc.textAt(7600, 1125), nullptr);

    // Sections.
    EXPECT_EQ(at(doc, 1000, 3000), QStringLiteral("Sensor"));
    EXPECT_EQ(doc.textAt(1000, 3000)->font, (platform::PrintFont{QStringLiteral("Arial"), 14, true}));
    EXPECT_EQ(at(doc, 4000, 3500), QStringLiteral("3 wires"));
    EXPECT_EQ(at(doc, 4000, 3750), QStringLiteral("Temperature"));
    EXPECT_EQ(at(doc, 4000, 4000), QStringLiteral("0 °C"));
    EXPECT_EQ(at(doc, 1500, 5500), QStringLiteral("Tag:"));
    EXPECT_EQ(at(doc, 4000, 5500), QStringLiteral("TT-101         "));
    EXPECT_EQ(at(doc, 4000, 5750), QStringLiteral("Low Pass"));
    EXPECT_EQ(at(doc, 4000, 6000), QStringLiteral("Max (>21 mA)"));
    EXPECT_EQ(doc.textAt(1500, 6250), nullptr);
    EXPECT_EQ(doc.textAt(1500, 6500), nullptr); // no transmitter text on the first generation
    EXPECT_EQ(at(doc, 1000, 8000), QStringLiteral("Calibration protocol"));

    // Protocol.
    EXPECT_EQ(at(doc, 1500, 8750), QStringLiteral("In (%)"));
    EXPECT_EQ(at(doc, 3500, 8750), QStringLiteral("In (°C)"));
    EXPECT_EQ(at(doc, 5500, 8500), QStringLiteral("Theoretical"));
    EXPECT_EQ(at(doc, 5500, 8750), QStringLiteral("Out (mA)"));
    EXPECT_EQ(at(doc, 7000, 8500), QStringLiteral("Measured"));
    EXPECT_EQ(at(doc, 7000, 8750), QStringLiteral("Out (mA)"));
    EXPECT_EQ(at(doc, 9000, 8750), QStringLiteral("Diff (%)"));
    // Nine rows in eighths of the range: 100 / 8 = 12.5 % per row, 600 / 8 = 75 °C per row, and 16
    // / 8 = 2 mA per row from 4 mA.
    EXPECT_EQ(column(doc, 1500), numbers({"0", "12.5", "25", "37.5", "50", "62.5", "75", "87.5", "100"}));
    EXPECT_EQ(column(doc, 3500), numbers({"0", "75", "150", "225", "300", "375", "450", "525", "600"}));
    EXPECT_EQ(column(doc, 5500), numbers({"4", "6", "8", "10", "12", "14", "16", "18", "20"}));
    // The Measured and Diff cells are ten underscores each on every row.
    EXPECT_EQ(column(doc, 7000), QStringList(9, QString(10, QLatin1Char('_'))));
    EXPECT_EQ(column(doc, 9000), QStringList(9, QString(10, QLatin1Char('_'))));
    EXPECT_EQ(at(doc, 1500, 12000), QStringLiteral("Signature:  _______________________"));
}

TEST_F(Report, PrintedOnTheClocksDay)
{
    // One second before midnight: the date printed is the fake clock's local day.
    test::fakes().clock.localNow = QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59));
    PrintFromTrans = -1;
    ASSERT_TRUE(PrintConfiguration());
    EXPECT_EQ(at(lastPage(), 800, 500), LangText[45] + QLatin1Char(' ') + DateText(QDate(2024, 3, 5)));
}

TEST_F(Report, DegreesFahrenheitConvertTheTemperaturesOnly)
{
    // TemperatureUnit 0 gives °F here; 1 gives °C further down.
    AppSettings.TemperatureUnit = 0;
    ASSERT_TRUE(PrintConfiguration());
    const auto& doc = lastPage();
    EXPECT_EQ(at(doc, 1100, 2000), QStringLiteral("32 - 1112°F"));
    EXPECT_EQ(at(doc, 3500, 8750), QStringLiteral("In (°F)"));
    EXPECT_EQ(column(doc, 1500), numbers({"0", "12.5", "25", "37.5", "50", "62.5", "75", "87.5", "100"}));
    // Temperatures convert as x × 1.8 + 32: 75 °C gives 167 °F and 600 °C gives 1112 °F, while the
    // percent and mA columns do not change.
    EXPECT_EQ(column(doc, 3500), numbers({"32", "167", "302", "437", "572", "707", "842", "977", "1112"}));
    EXPECT_EQ(column(doc, 5500), numbers({"4", "6", "8", "10", "12", "14", "16", "18", "20"}));
    EXPECT_EQ(at(doc, 4000, 4000), QStringLiteral("0 °F")); // a zero correction stays zero

    // Ni120 and Cu10 ranges are temperatures as well.
    PrintConf.InpType = InpTypeCode::Ni120;
    PrintConf.InpMax = 100;
    ASSERT_TRUE(PrintConfiguration());
    EXPECT_EQ(at(lastPage(), 1100, 2000), QStringLiteral("32 - 212°F"));
}

// Every temperature on the page under the degF setting, by input class: a temperature input
// converts its range (x * 1.8 + 32) and its sensor errors (differences, x * 1.8); the custom
// thermocouple's engineering range is a temperature too, while its signal range and errors are
// mV; the signal inputs print what was stored in the unit chosen for them.
TEST_F(Report, DegreesFahrenheitForEveryInputClass)
{
    // One entry per input class: the setup applied on top of a fresh Pt100 record, and the texts
    // expected for process range, signal range, both sensor errors, both column headings and rows
    // 0, 4 and 8 of the two input columns.
    struct Case {
        const char* name;
        std::function<void(TransConfRecord&)> setup;
        const char *process, *signal, *errMin, *errMax, *head1, *head2;
        std::array<const char*, 3> col1; // rows 0, 4, 8
        std::array<const char*, 3> col2; // nullptr: not checked here
    };
    const Case cases[] = {
        {"Pt100", [](TransConfRecord&) {}, "32 - 1112°F", "", "0.9 °F", "1.8 °F", "In (%)", "In (°F)",
         {"0", "50", "100"}, {"32", "572", "1112"}},
        {"T/C K, mV linear, second generation",
         [](TransConfRecord& r) {
             // Model 101 with a K thermocouple linear in mV: the first column is the temperature
             // and the second the signal, so only the converted temperatures are checked.
             r.TransType = 101;
             r.InpType = InpTypeCode::TcK;
             r.CjcMode = 1;
             r.LinType = 1;
         },
         "32 - 1112°F", "", "0.9 °F", "1.8 °F", "In (°F)", "In (mV)", {"32", "572", "1112"}, {nullptr, nullptr, nullptr}},
        {"custom thermocouple",
         [](TransConfRecord& r) {
             // Custom thermocouple: the engineering range 0..100 °C becomes 32 - 212 °F (50 °C
             // gives 122 °F in row 4), while the 0..4.096 mV signal and the 0.5 and 1 mV errors
             // keep their unit.
             r.TransType = 101;
             r.InpType = InpTypeCode::TcCustom;
             r.CjcMode = 1;
             r.LinType = 5;
             r.InpMin = 0;
             r.InpMax = 4.096f;
             r.EngMin = 0;
             r.EngMax = 100;
             r.EngUnit = 1;
         },
         "32 - 212 °F", "0 - 4.096 mV", "0.5 mV", "1 mV", "In (°F)", "In (mV)", {"32", "122", "212"},
         {"0", "2.048", "4.096"}},
        {"mV input scaled in degC",
         [](TransConfRecord& r) {
             // EngUnit 1 keeps this range in °C even under the °F setting, because a signal input
             // prints what was stored.
             r.InpType = InpTypeCode::MilliVolt;
             r.InpMin = 0;
             r.InpMax = 50;
             r.EngMin = 0;
             r.EngMax = 400;
             r.EngUnit = 1;
         },
         "0 - 400 °C", "0 - 50 mV", "0.5 mV", "1 mV", "In (°C)", "In (mV)", {"0", "200", "400"}, {"0", "25", "50"}},
        {"resistance input scaled in degF",
         [](TransConfRecord& r) {
             // EngUnit 2 stores the range in °F already, so 32 - 212 is printed as it stands.
             r.InpType = InpTypeCode::Resistance;
             r.LinType = 2;
             r.InpMin = 100;
             r.InpMax = 200;
             r.EngMin = 32;
             r.EngMax = 212;
             r.EngUnit = 2;
         },
         "32 - 212 °F", "100 - 200 Ohm", "0.5 Ohm", "1 Ohm", "In (°F)", "In (Ohm)", {"32", "122", "212"},
         {"100", "150", "200"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same base: the °F setting, a fresh Pt100 record and sensor
        // errors 0.5 and 1, then its own setup. The Pt100 errors are differences, so they print as
        // 0.9 and 1.8 °F (× 1.8 only).
        AppSettings.TemperatureUnit = 0;
        PrintConf = test::Pt100Conf();
        PrintConf.SensorErrorMin = 0.5f;
        PrintConf.SensorErrorMax = 1;
        c.setup(PrintConf);
        ASSERT_TRUE(PrintConfiguration());
        const auto& doc = lastPage();
        EXPECT_EQ(at(doc, 1100, 2000), QString::fromUtf8(c.process));
        EXPECT_EQ(at(doc, 3600, 2000), QString::fromUtf8(c.signal));
        EXPECT_EQ(at(doc, 4000, 4000), QString::fromUtf8(c.errMin));
        EXPECT_EQ(at(doc, 4000, 4250), QString::fromUtf8(c.errMax));
        EXPECT_EQ(at(doc, 1500, 8750), QString::fromUtf8(c.head1));
        EXPECT_EQ(at(doc, 3500, 8750), QString::fromUtf8(c.head2));
        for (std::size_t k = 0; k < 3; ++k) {
            // Rows lie 300 apart from y 9000, so rows 0, 4 and 8 are at 9000, 10200 and 11400.
            const double y = 9000 + 1200 * static_cast<double>(k);
            EXPECT_EQ(at(doc, 1500, y), QString::fromUtf8(c.col1[k])) << "row " << 4 * k;
            if (c.col2[k]) {
                EXPECT_EQ(at(doc, 3500, y), QString::fromUtf8(c.col2[k])) << "row " << 4 * k;
            }
        }
    }

    // Under the degC setting the custom thermocouple prints its range as stored.
    AppSettings.TemperatureUnit = 1;
    PrintConf = test::Pt100Conf();
    // cases[2] is the custom thermocouple; with its range of 0..100 °C the first column steps by
    // 12.5 °C.
    cases[2].setup(PrintConf);
    ASSERT_TRUE(PrintConfiguration());
    EXPECT_EQ(at(lastPage(), 1100, 2000), QStringLiteral("0 - 100 °C"));
    EXPECT_EQ(at(lastPage(), 1500, 8750), QStringLiteral("In (°C)"));
    EXPECT_EQ(column(lastPage(), 1500), numbers({"0", "12.5", "25", "37.5", "50", "62.5", "75", "87.5", "100"}));
}

// The case as it was found, read from the printed PDF: a custom thermocouple of 32 .. 212 degF and
// a Pt100 with sensor errors of 0.5 and 1 degC.
TEST_F(Report, PdfUnderDegreesFahrenheitNamesTheConvertedValues)
{
    // The test is skipped where pdftotext is missing; pdfText is given the print routine and
    // reports its success through ok.
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    AppSettings.TemperatureUnit = 0;
    PrintConf.TransType = 101;
    PrintConf.InpType = InpTypeCode::TcCustom;
    PrintConf.CjcMode = 1;
    PrintConf.LinType = 5;
    PrintConf.InpMin = 0;
    PrintConf.InpMax = 4.096f;
    PrintConf.EngMin = 0;
    PrintConf.EngMax = 100;
    bool ok = false;
    QString text = pdfText(PrintConfiguration, ok);
    ASSERT_TRUE(ok) << platform::Printer().ErrorText().toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("32 - 212 °F"))) << text.toStdString();
    // The unconverted range must not appear anywhere in the PDF text.
    EXPECT_FALSE(text.contains(QStringLiteral("0 - 100"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("In \\(°F\\)\\s+In \\(mV\\)")))) << text.toStdString();
    // Rows 0 and 8 must read in column order: temperature, then signal, then the measured blank.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\n\\s*32\\s+0\\s+__________"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\n\\s*212\\s+4.096\\s+__________"))))
        << text.toStdString();

    PrintConf = test::Pt100Conf();
    PrintConf.SensorErrorMin = 0.5f;
    PrintConf.SensorErrorMax = 1;
    text = pdfText(PrintConfiguration, ok);
    ASSERT_TRUE(ok) << platform::Printer().ErrorText().toStdString();
    // The Pt100's sensor errors of 0.5 and 1 °C must appear as 0.9 and 1.8 °F.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("InMin\\(±\\):\\s+0.9 °F")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("InMax\\(±\\):\\s+1.8 °F")))) << text.toStdString();
}

TEST_F(Report, LowLevelVoltageScaledInPercentWithAVoltageOutput)
{
    PrintConf.InpType = InpTypeCode::MilliVolt;
    PrintConf.InpMin = 0;
    PrintConf.InpMax = 50;
    PrintConf.EngMin = 0;
    PrintConf.EngMax = 100;
    PrintConf.EngUnit = 0;
    // OutType 5 gives a 0..10 V output: 10 / 8 = 1.25 V per row, and the input steps by 50 / 8 =
    // 6.25 mV.
    PrintConf.OutType = 5;
    PrintConf.OutMin = 0;
    PrintConf.OutMax = 10;
    ASSERT_TRUE(PrintConfiguration());
    const auto& doc = lastPage();
    EXPECT_EQ(at(doc, 1100, 2000), QStringLiteral("0 - 100 %"));
    EXPECT_EQ(at(doc, 2600, 2500), QStringLiteral("mV"));
    EXPECT_EQ(at(doc, 3600, 2000), QStringLiteral("0 - 50 mV"));
    EXPECT_EQ(at(doc, 6100, 2000), QStringLiteral("0 - 10 V"));
    EXPECT_EQ(at(doc, 4000, 3500), QStringLiteral("Volt (low level)"));
    EXPECT_EQ(at(doc, 4000, 4000), QStringLiteral("0 mV"));
    EXPECT_EQ(at(doc, 4000, 6000), QStringLiteral("None")); // no sensor break on a voltage input
    EXPECT_EQ(at(doc, 1500, 8750), QStringLiteral("In (%)"));
    EXPECT_EQ(at(doc, 3500, 8750), QStringLiteral("In (mV)"));
    EXPECT_EQ(at(doc, 5500, 8750), QStringLiteral("Out (V)"));
    EXPECT_EQ(at(doc, 7000, 8750), QStringLiteral("Out (V)"));
    EXPECT_EQ(column(doc, 1500), numbers({"0", "12.5", "25", "37.5", "50", "62.5", "75", "87.5", "100"}));
    EXPECT_EQ(column(doc, 3500), numbers({"0", "6.25", "12.5", "18.75", "25", "31.25", "37.5", "43.75", "50"}));
    EXPECT_EQ(column(doc, 5500), numbers({"0", "1.25", "2.5", "3.75", "5", "6.25", "7.5", "8.75", "10"}));
}

TEST_F(Report, TheoreticalOutputByOutputTypeAndLinearisation)
{
    // A custom current range.
    PrintConf.OutType = 2;
    PrintConf.OutMin = 4;
    PrintConf.OutMax = 12;
    ASSERT_TRUE(PrintConfiguration());
    EXPECT_EQ(column(lastPage(), 5500), numbers({"4", "5", "6", "7", "8", "9", "10", "11", "12"}));

    // Inverted and voltage ranges at the two ends and the middle.
    struct Case { std::int16_t outType; const char* first; const char* middle; const char* last; };
    // Rows 0, 4 and 8 for each type cover rising, falling and offset ranges; for example type 1
    // runs 20, 12, 4 and type 6 runs 2, 6, 10.
    for (const Case& c : {Case{1, "20", "12", "4"}, Case{3, "0", "10", "20"}, Case{4, "20", "10", "0"},
                          Case{6, "2", "6", "10"}, Case{7, "10", "5", "0"}, Case{8, "10", "6", "2"}}) {
        PrintConf.OutType = c.outType;
        EXPECT_EQ(Print_TheoreticalOutput(0), QString::fromUtf8(c.first)) << c.outType;
        EXPECT_EQ(Print_TheoreticalOutput(4), QString::fromUtf8(c.middle)) << c.outType;
        EXPECT_EQ(Print_TheoreticalOutput(8), QString::fromUtf8(c.last)) << c.outType;
    }
    // Output type 10 gives an empty cell.
    PrintConf.OutType = 10;
    EXPECT_EQ(Print_TheoreticalOutput(3), QString());

    // Linearisations 4 and 5 leave the column blank while the other cells are printed.
    PrintConf.OutType = 0;
    // LinType 4 and 5 blank the whole theoretical column, yet the other columns and the
    // 'Customized' linearisation text are still printed.
    for (std::int16_t lin : {4, 5}) {
        PrintConf.LinType = lin;
        ASSERT_TRUE(PrintConfiguration());
        EXPECT_EQ(column(lastPage(), 5500), QStringList(9, QString())) << lin;
        EXPECT_EQ(column(lastPage(), 1500).first(), QStringLiteral("0")) << lin;
        EXPECT_EQ(at(lastPage(), 4000, 3750), QStringLiteral("Customized")) << lin;
    }
}

TEST_F(Report, LinearInResistanceFollowsTheSensorSignal)
{
    PrintConf.LinType = 2;
    // The expected signals come from the same curve as the page's.
    TransConf = PrintConf;
    QStringList c2, c3;
    const double r0 = Calc_SensorSignalRead(0), r600 = Calc_SensorSignalRead(600);
    for (int i = 0; i <= 8; ++i) {
        const double r = Calc_SensorSignalRead(static_cast<float>(75.0 * i));
        c2 << NumText(Round_Display(r));
        // Expected output: 4 mA plus 16 × the signal's fraction of its span between 0 and 600 °C,
        // narrowed to float, then rounded for display.
        c3 << NumText(Round_Display(4 + 16 * static_cast<double>(static_cast<float>((r - r0) / (r600 - r0)))));
    }
    EXPECT_NE(c3[4], QStringLiteral("12")); // the output is linear in ohm, not in degrees

    // TransConf and the unit globals get other values, so the test can show that the page puts
    // back what it borrowed.
    TransConf = test::Pt100Conf();
    TransConf.InpType = InpTypeCode::TcK;
    InpUnitStr = QStringLiteral("before");
    EngUnitStr = QStringLiteral("before too");
    UnitModel = 55;
    ASSERT_TRUE(PrintConfiguration());
    const auto& doc = lastPage();
    EXPECT_EQ(at(doc, 4000, 3750), QStringLiteral("Resistance"));
    EXPECT_EQ(at(doc, 1500, 8750), QStringLiteral("In (°C)"));
    EXPECT_EQ(at(doc, 3500, 8750), QStringLiteral("In (Ohm)"));
    EXPECT_EQ(column(doc, 1500), numbers({"0", "75", "150", "225", "300", "375", "450", "525", "600"}));
    EXPECT_EQ(column(doc, 3500), c2);
    EXPECT_EQ(column(doc, 5500), c3);

    // The page borrowed the transmitter record and the unit texts and gave them back.
    EXPECT_EQ(TransConf.InpType, InpTypeCode::TcK);
    EXPECT_EQ(InpUnitStr, QStringLiteral("before"));
    EXPECT_EQ(EngUnitStr, QStringLiteral("before too"));
    EXPECT_EQ(UnitModel, 55);
}

TEST_F(Report, EqualSignalsAtTheRangeEndsLeaveTheOutputBlank)
{
    PrintConf.LinType = 1;
    PrintConf.EngMin = 100;
    PrintConf.EngMax = 100;
    ASSERT_TRUE(PrintConfiguration());
    // With EngMin equal to EngMax the signal span is zero, and every theoretical cell is left
    // empty.
    EXPECT_EQ(column(lastPage(), 5500), QStringList(9, QString()));
}

TEST_F(Report, FirstGenerationTableOfAnElectricalInput)
{
    PrintConf.InpType = InpTypeCode::MilliVolt;
    PrintConf.InpMin = 0;
    PrintConf.InpMax = 50;
    PrintConf.EngMin = 0;
    PrintConf.EngMax = 400;
    PrintConf.EngUnit = 1;
    PrintConf.LinType = 3;
    // Seven points, one per inner row, taken as percent of the 0..50 mV span: 10 gives 5, 45 gives
    // 22.5, 90 gives 45; rows 0 and 8 hold the ends 0 and 50.
    PrintConf.LinPoints = {10, 20, 30, 45, 60, 75, 90};
    ASSERT_TRUE(PrintConfiguration());
    const auto& doc = lastPage();
    EXPECT_EQ(at(doc, 1500, 8750), QStringLiteral("In (°C)"));
    EXPECT_EQ(column(doc, 1500), numbers({"0", "50", "100", "150", "200", "250", "300", "350", "400"}));
    EXPECT_EQ(column(doc, 3500), numbers({"0", "5", "10", "15", "22.5", "30", "37.5", "45", "50"}));
    EXPECT_EQ(column(doc, 5500), numbers({"4", "6", "8", "10", "12", "14", "16", "18", "20"}));

    // A model of neither generation has no table to show.
    PrintConf.TransType = 250;
    ASSERT_TRUE(PrintConfiguration());
    EXPECT_EQ(column(lastPage(), 3500), QStringList(9, QString()));
}

TEST_F(Report, RotarySwitchOnlyOnATransmitterPrintOfModelsZeroAndTen)
{
    PrintConf.TransType = 10;
    // 58 is 0x3A, and the switch prints in hex.
    PrintConf.RotarySwitch = 58;
    PrintFromTrans = -1;
    ASSERT_TRUE(PrintConfiguration());
    EXPECT_EQ(at(lastPage(), 5100, 2710), QStringLiteral("Rotary Switch:3A"));
    // The same record printed as the PC source drops the switch line.
    PrintFromTrans = 0;
    ASSERT_TRUE(PrintConfiguration());
    EXPECT_EQ(lastPage().textAt(5100, 2710), nullptr);
    EXPECT_EQ(at(lastPage(), 3000, 500), QStringLiteral("Source: PC"));
}

TEST_F(Report, SensorNamesAndConnectionTexts)
{
    PrintConf.InpType = InpTypeCode::PtX;
    // PtX takes its name from PtXR0, so 500 gives Pt500.
    PrintConf.PtXR0 = 500;
    ASSERT_TRUE(PrintConfiguration());
    EXPECT_EQ(at(lastPage(), 2600, 2500), QStringLiteral("Pt500"));

    PrintConf.InpType = InpTypeCode::TcK;
    PrintConf.CjcMode = 0;
    PrintConf.ExtRefTemp = 20;
    EXPECT_EQ(Print_ConnectionText(), QStringLiteral("T/C, Without cold junction comp."));
    // Model 101 adds the external reference temperature, converted by the unit setting: 20 °C
    // gives 20 × 1.8 + 32 = 68 °F.
    PrintConf.TransType = 101;
    EXPECT_EQ(Print_ConnectionText(), QStringLiteral("T/C, Without cold junction comp. External reference temp.: 20 °C"));
    AppSettings.TemperatureUnit = 0;
    EXPECT_EQ(Print_ConnectionText(), QStringLiteral("T/C, Without cold junction comp. External reference temp.: 68 °F"));
    // Model 200 gets no connection text at all.
    PrintConf.TransType = 200;
    EXPECT_EQ(Print_ConnectionText(), QString());
    PrintConf.CjcMode = 1;
    EXPECT_EQ(Print_ConnectionText(), QStringLiteral("T/C, With cold junction comp."));
    PrintConf.CjcMode = 2;
    // CjcMode 1 and 2 each select their own thermocouple text.
    EXPECT_EQ(Print_ConnectionText(), QStringLiteral("T/C, With cold junc.comp. Rideduvirur"));

    PrintConf.InpType = InpTypeCode::Pt100;
    struct Conn { std::int16_t connection; const char* text; };
    // Connection codes 3, 4, 5 and 2 each have their own Pt100 text.
    for (const Conn& c : {Conn{3, "3 wires"}, Conn{4, "4 wires"}, Conn{5, "3 w, Rideduvirur"}, Conn{2, "Diff"}}) {
        PrintConf.Connection = c.connection;
        EXPECT_EQ(Print_ConnectionText(), QString::fromUtf8(c.text));
    }

    // Linearisation 1 reads "mA Linear" for a current input, whatever the PC configuration holds.
    PrintConf.LinType = 1;
    PrintConf.InpType = InpTypeCode::MilliAmp;
    CurConf.InpType = InpTypeCode::Pt100;
    EXPECT_EQ(Print_LinearisationText(), QStringLiteral("mA Linear"));
    PrintConf.InpType = InpTypeCode::TcJ;
    EXPECT_EQ(Print_LinearisationText(), QStringLiteral("mV Linear"));
}

TEST_F(Report, SensorBreakAndLowIsolationTexts)
{
    struct Case { std::int16_t outType; float v; const char* text; };
    // Current output: 21.6 and above read Max, values below 4 (3.6, 3.49) read Min, -1 reads None,
    // and others show the value. Voltage output: -1 and 0.02 read Min (0 V), and 11.5 reads Max.
    for (const Case& c : {Case{0, 3.6f, "Min (<4 mA)"}, Case{0, 21.6f, "Max (>21 mA)"}, Case{0, 22.0f, "Max (>21 mA)"},
                          Case{0, 10.0f, "10 mA"}, Case{0, -1.0f, "None"}, Case{0, 3.49f, "Min (<4 mA)"},
                          Case{5, -1.0f, "Min (0 V)"}, Case{5, 11.5f, "Max (>11 V)"}, Case{5, 5.5f, "5.5 V"},
                          Case{5, 0.02f, "Min (0 V)"}}) {
        PrintConf.OutType = c.outType;
        EXPECT_EQ(Print_BreakOutText(c.v), QString::fromUtf8(c.text)) << c.outType << " " << c.v;
    }

    // Model 4 has its own values for each output kind.
    PrintConf.TransType = 4;
    PrintConf.OutType = 5;
    PrintConf.SensBreakOutV = 10.5f;
    ASSERT_TRUE(PrintConfiguration());
    EXPECT_EQ(at(lastPage(), 4000, 6000), QStringLiteral("10.5 V"));
    // Model 4 texts: a value below 0 reads Min (<0 …), -1 reads None, 11 V reads Max, and other
    // values print as they stand.
    PrintConf.SensBreakOutV = -0.1f;
    EXPECT_EQ(Print_Model4BreakText(), QStringLiteral("Min (<0 V)"));
    PrintConf.SensBreakOutV = -1;
    EXPECT_EQ(Print_Model4BreakText(), QStringLiteral("None"));
    PrintConf.SensBreakOutV = 11;
    EXPECT_EQ(Print_Model4BreakText(), QStringLiteral("Max (>11 V)"));
    PrintConf.OutType = 0;
    PrintConf.SensBreakOutMa = -0.2f;
    EXPECT_EQ(Print_Model4BreakText(), QStringLiteral("Min (<0 mA)"));
    PrintConf.SensBreakOutMa = 12;
    EXPECT_EQ(Print_Model4BreakText(), QStringLiteral("12 mA"));

    // Low isolation is printed for the diagnostic connection or cold junction.
    PrintConf.TransType = 2;
    PrintConf.Connection = 5;
    PrintConf.LowIsoOut = 3.6f;
    ASSERT_TRUE(PrintConfiguration());
    EXPECT_EQ(at(lastPage(), 1500, 6250), QStringLiteral("Low Isolation:"));
    EXPECT_EQ(at(lastPage(), 4000, 6250), QStringLiteral("Min (<4 mA)"));
}

// The low-isolation line is printed exactly where the transmitter monitors the isolation: a
// thermocouple without compensation but with monitoring gets it, a differential Pt100 (whose
// CjcMode holds the connection list's index) does not.
TEST_F(Report, LowIsolationLineFollowsTheMonitoring)
{
    // Each row gives model, input type code, connection, CjcMode, and whether the low-isolation
    // line is expected.
    struct Case { int model, inp, connection, cjc; bool printed; };
    const Case cases[] = {
        {2, 0, 5, 2, true},   {1, 19, 5, 2, true},  {1, 23, 5, 2, true},  {1, 9, 3, 2, true},
        {1, 9, 3, 3, true},   {1, 6, 3, 3, true},   {101, 9, 3, 3, true}, {1, 9, 3, 1, false},
        {2, 19, 6, 2, false}, {1, 23, 6, 3, false}, {1, 1, 5, 2, false},  {2, 0, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.inp << "/" << c.connection << "/" << c.cjc);
        PrintConf = test::Pt100Conf();
        PrintConf.TransType = static_cast<std::int16_t>(c.model);
        PrintConf.InpType = static_cast<std::int16_t>(c.inp);
        PrintConf.Connection = static_cast<std::int16_t>(c.connection);
        PrintConf.CjcMode = static_cast<std::int16_t>(c.cjc);
        PrintConf.InpMax = 500;
        PrintConf.LowIsoOut = 3.6f;
        ASSERT_TRUE(PrintConfiguration());
        EXPECT_EQ(at(lastPage(), 1500, 6250), c.printed ? QStringLiteral("Low Isolation:") : QStringLiteral("<none>"));
        EXPECT_EQ(at(lastPage(), 4000, 6250), c.printed ? QStringLiteral("Min (<4 mA)") : QStringLiteral("<none>"));
    }
}

TEST_F(Report, SecondGenerationDiagramFilterAndTransmitterText)
{
    PrintConf.TransType = 101;
    PrintConf.Filter = TaggedValue::single(2.5f);
    // Two leading spaces plus 100 digits: the printed lines are 44 digits and '-', the next 44 and
    // '-', then the last 12, and the fourth line stays empty.
    const QString hundred = QStringLiteral("0123456789").repeated(10);
    PrintConf.TransText = QStringLiteral("  ") + hundred;
    ASSERT_TRUE(PrintConfiguration());
    const auto& doc = lastPage();
    const auto dotted = doc.linesOf(1, LineStyle::Dot);
    // Four dotted lines, the first from x 4950 to 8550; with a third box the width-5 count goes
    // from 8 to 15, which is 3 × 4 sides plus three more for the limiter curve.
    ASSERT_EQ(dotted.size(), 4u);
    EXPECT_EQ(dotted[0].x, 4950);
    EXPECT_EQ(dotted[0].x2, 8550);
    EXPECT_EQ(doc.linesOf(5, LineStyle::Solid).size(), 15u); // three boxes and the limiter curve
    EXPECT_EQ(at(doc, 7600, 1125), QStringLiteral("Limiter"));
    EXPECT_EQ(at(doc, 8600, 2000), QStringLiteral("3.8 - 20.5 mA"));
    EXPECT_EQ(at(doc, 5100, 2500), QStringLiteral("Dravel+"));
    EXPECT_EQ(at(doc, 4000, 5750), QStringLiteral("2.5 s"));
    EXPECT_EQ(at(doc, 1500, 6500), QStringLiteral("Transmitter text:"));
    EXPECT_EQ(at(doc, 4000, 6500), hundred.left(44) + QLatin1Char('-'));
    EXPECT_EQ(at(doc, 4000, 6750), hundred.mid(44, 44) + QLatin1Char('-'));
    EXPECT_EQ(at(doc, 4000, 7000), hundred.mid(88));
    EXPECT_EQ(at(doc, 4000, 7250), QString());
    // The record's field ends up holding the 100 digits without the leading spaces, padded to 128
    // characters.
    EXPECT_EQ(PrintConf.TransText.str(), hundred.leftJustified(128, QLatin1Char(' ')));
    EXPECT_EQ(at(doc, 1000, 8000), QStringLiteral("Calibration protocol"));
}

TEST(TransText, CutAtLineBreaksOrAfterFortyFourOfFortyFive)
{
    using Lines = std::array<QString, 4>;
    const QString a45 = QString(45, QLatin1Char('a'));
    // 45 characters fit on one line and are not cut.
    EXPECT_EQ(Cut_TransText(a45), (Lines{a45, "", "", ""}));
    EXPECT_EQ(Cut_TransText(QStringLiteral("Line one\r\nLine two")), (Lines{"Line one", "Line two", "", ""}));
    // A first break after character 45: 44 characters, then the rest of that line.
    const QString fifty = QStringLiteral("abcdefghij").repeated(5);
    // Fifty characters before a break: line one takes 44 with no hyphen, line two the remaining 6,
    // and line three the text after the break.
    EXPECT_EQ(Cut_TransText(fifty + QStringLiteral("\r\ntail")), (Lines{fifty.left(44), fifty.mid(44), "tail", ""}));
    // A line ending at a break does not change how much the cut lines take.
    const QString long1 = QString(60, QLatin1Char('b')), long2 = QString(60, QLatin1Char('c'));
    // The 120 characters after 'head' give 44 and '-', the next 44 and '-', and the last 32 uncut
    // on line four.
    EXPECT_EQ(Cut_TransText(QStringLiteral("head\r\n") + long1 + long2),
              (Lines{"head", long1.left(44) + "-", (long1.mid(44) + long2).left(44) + "-", (long1 + long2).mid(88)}));
    // The fourth line is not cut.
    const QString many = QStringLiteral("1\r\n2\r\n3\r\n") + QString(70, QLatin1Char('x')) + QStringLiteral("\r\nlost");
    // Line four keeps all 70 x's, and the text after the third break is dropped.
    EXPECT_EQ(Cut_TransText(many), (Lines{"1", "2", "3", QString(70, QLatin1Char('x'))}));
    EXPECT_EQ(Cut_TransText(QString()), (Lines{"", "", "", ""}));
}

TEST_F(Report, FileLineOnlyForAnUnchangedPCConfiguration)
{
    PrintFromTrans = 0;
    CurConf = test::Pt100Conf();
    DefConf = CurConf;
    PrintConf.FileDate = TaggedValue::date(Days_FromDate(QDate(2024, 3, 5)));
    // CurConf equals DefConf, so the configuration counts as unchanged and the page prints a file
    // line at x 5000, y 500.
    ASSERT_TRUE(Test_ConfUnchanged());
    ASSERT_TRUE(PrintConfiguration());
    const QString line = at(lastPage(), 5000, 500);
    EXPECT_TRUE(line.startsWith(QStringLiteral("File:  BOILER.KYB           Date(of file):  "))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(DateText(QDate(2024, 3, 5))));
    EXPECT_EQ(lastPage().textAt(5000, 500)->font.size, 8);
    // The file name field is padded to 12 characters: BOILER.KYB is 10 plus two spaces.
    EXPECT_EQ(PrintConf.FileName.str(), QStringLiteral("BOILER.KYB  "));

    CurConf.InpMax = 500; // changed since it was loaded
    ASSERT_TRUE(PrintConfiguration());
    EXPECT_EQ(lastPage().textAt(5000, 500), nullptr);
}

TEST_F(Report, PdfOfThePt100PageReadsBack)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    PrintFromTrans = -1;
    bool ok = false;
    const QString text = pdfText(PrintConfiguration, ok);
    ASSERT_TRUE(ok) << platform::Printer().ErrorText().toStdString();
    // Fragments from the head, diagram, sections and table; 87.5 %, 525 °C and 18 mA are row 7 of
    // the table.
    for (const char* expected : {"Protocol", "Source: Transmitter", "0 - 600°C", "Pt100", "3 wires", "Low Pass",
                                 "Calibration protocol", "In (%)", "Out (mA)", "12.5", "525", "18", "__________",
                                 "Signature:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Columns stay in their order on a row.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("87.5\\s+525\\s+18\\s+__________"))))
        << text.toStdString();
}
