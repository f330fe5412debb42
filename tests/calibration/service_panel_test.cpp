// The about box's service controls on a simulated first-generation transmitter: the display
// block, the constant boxes read and written back, the loggers and their stop, the Pt100/T table,
// and a service file that cannot be written.
#include "calibration/service_actions.h"
#include "calibration/service_panel.h"
#include "core/default_texts.h"
#include "core/lang_tables.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "dialogs/window_holder.h"
#include "gen2/encoders.h"
#include "gen2/torn_const.h"
#include "link/frames.h"
#include "link/memory_image.h"
#include "sim/sim_line.h"
#include "sim/sim_transmitter.h"
#include "support/fakes.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace calvex;

namespace {

// Fixture for the service panel tests. The service folder setting points at a temporary folder,
// and a simulated first-generation transmitter sits on a scoped serial line. The panel is added to
// a bare dialog and looked up again through that dialog.
class ServicePanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        Init_Edition();
        Set_DefaultTexts();
        // The folder must exist before its path goes into the settings, or every file the panel
        // writes would fail.
        ASSERT_TRUE(dir.isValid());
        // The ServiceDir setting is stored under the edition's registry name, so the panel writes
        // its logs, tables and dumps into the temporary folder. The last-but-two test overrides
        // this value with a folder that does not exist.
        test::fakes().settings.values.insert(
            test::FakeSettings::Path(EditionStrings.RegAppName, QStringLiteral("Settings"), QStringLiteral("ServiceDir")),
            dir.path());
        sim = test::SimTransmitter::Gen1(1);
        // The line takes the simulator. The member `line` is declared after `sim`, so C++ destroys
        // the line before the transmitter it talks to.
        line = std::make_unique<test::ScopedSimSerial>(sim);
        Add_ServicePanel(box);
        // The panel is found through the dialog it was added to. The assertion stops every test
        // before it can dereference a null panel.
        panel = ServicePanelOf(&box);
        ASSERT_NE(panel, nullptr);
    }
    // Gives each frame the simulator received as the letter plus the four characters after the
    // leading one. For example, ":I00000000000000!" becomes "I0000".
    QStringList Letters() const
    {
        QStringList out;
        for (const QByteArray& f : sim.received)
            out << QString::fromLatin1(f.mid(1, 5));
        return out;
    }
    // A file that cannot be opened gives an empty list. Otherwise every LF must follow a CR. The
    // final CR LF is chopped so that splitting does not leave an empty last entry: "a\r\nb\r\n"
    // gives ["a", "b"].
    QStringList FileLines(const char* name) const
    {
        QFile f(dir.filePath(QLatin1String(name)));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString all = QString::fromLatin1(f.readAll());
        EXPECT_FALSE(all.contains(QRegularExpression(QStringLiteral("[^\\r]\\n")))) << "lines end in CR LF";
        all.chop(2);
        return all.split(QStringLiteral("\r\n"));
    }
    QTemporaryDir dir;
    test::SimTransmitter sim;
    std::unique_ptr<test::ScopedSimSerial> line;
    QDialog box;
    ServicePanel* panel = nullptr;
};

} // namespace

TEST(ServiceDisplayBlock, BuiltInRangeGivesTheKnownBytes)
{
    const std::array<std::uint8_t, 10> expected{249, 13, 66, 0, 0, 0, 23, 32, 0, 77};
    EXPECT_EQ(Calc_DisplayBlock(0, 100), expected);
}

TEST(ServiceDisplayBlock, IsTheConfigurationWritesEncoding)
{
    // The configuration write on the service block's nominal output counts.
    CalDac4 = 8215;
    // The 4 mA and 20 mA counts lie 32860 apart. That span is the divisor in the worked fractions
    // below.
    CalDac20 = 8215 + 32860;
    using Block = std::array<std::uint8_t, 10>;
    struct Case {
        float lo, hi;
        std::optional<Block> block;
    };
    const Case cases[] = {
        {0, 100, Block{249, 13, 66, 0, 0, 0, 23, 32, 0, 77}},
        {-50, 50, Block{249, 13, 70, 244, 1, 0, 69, 96, 0, 77}},
        // 806.25 / 32860 x 2^13 = 200.998: the fraction rounds to 256 and carries, 201 and 0.
        {0, 80.625f, Block{201, 13, 66, 0, 0, 0, 23, 32, 0, 0}},
        // 513.4375 / 32860 = 2^-6 doubles to 256 itself; 255.9987 carries into 256: neither fits
        // its byte.
        {0, 51.34375f, std::nullopt},
        {0, 102.687f, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hi);
        EXPECT_EQ(Calc_DisplayBlock(c.lo, c.hi), c.block);
        // The error code is cleared before each call. The check after Calc_DisplayData then sees
        // only this case's 103, never one left from an earlier case.
        CalcErrorCode = 0;
        CurConf.DispMin = c.lo;
        CurConf.DispMax = c.hi;
        Calc_DisplayData();
        if (!c.block) {
            EXPECT_EQ(CalcErrorCode, 103);
            continue;
        }
        ASSERT_EQ(CalcErrorCode, 0);
        // The slope and the flags are the write's; the write's ends are offset by one count.
        for (const int k : {0, 1, 2, 9})
            EXPECT_EQ(WriteImage[static_cast<std::size_t>(760 + k)], (*c.block)[static_cast<std::size_t>(k)]) << 760 + k;
    }
}

// Bytes 760 to 771 go out as three four-byte frames at 0x2F8, 0x2FC and 0x300 (760, 764 and 768).
// The ":I" and ":J" frames come before and after them.
TEST_F(ServicePanelTest, DisplayBlockIsWrittenAsThreeFramesAtD760)
{
    // These two bytes lie past the ten-byte block. They travel in the third frame unchanged and
    // end up at 770 and 771 in the transmitter.
    WriteImage[770] = 5;
    WriteImage[771] = 6;
    panel->Button(QStringLiteral("Command17"))->click();
    EXPECT_EQ(Letters(), (QStringList{"I0000", "B02F8", "B02FC", "B0300", "J0000"}));
    const int expected[] = {249, 13, 66, 0, 0, 0, 23, 32, 0, 77, 5, 6};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(sim.memD[static_cast<std::size_t>(760 + k)], expected[k]) << 760 + k;
}

TEST_F(ServicePanelTest, ConstantBoxesReadAndWrittenBackGiveTheSameBytes)
{
    // Each address gets a different byte, kept to eight bits by the cast. A byte that lands in the
    // wrong field then shows up in the comparison.
    for (int a = 8; a < 48; ++a)
        sim.memD[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(a * 37 + 11);
    for (int a = 740; a < 752; ++a)
        sim.memD[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(a * 53 + 3);
    sim.memD[42] = 0x41; // a plain exponent for the float at 40
    panel->Button(QStringLiteral("Command2"))->click();
    // Text13 shows the little-endian word at addresses 43 and 44.
    EXPECT_EQ(panel->Box(QStringLiteral("Text13"))->text(), QString::number(sim.memD[43] + 256 * sim.memD[44]));
    WriteImage.fill(0);
    sim.received.clear();
    // The write image is zeroed first, so every byte compared below was stored by this write-back.
    // Float24 fields are left out of the comparison, and the other fields are checked over two or
    // three bytes.
    panel->Button(QStringLiteral("Command9"))->click();
    for (const ServiceField& f : ServiceConstFields()) {
        if (f.codec == ServiceCodec::Float24)
            continue;
        const int len = f.codec == ServiceCodec::Word16 ? 2 : 3;
        for (int k = 0; k < len; ++k)
            EXPECT_EQ(WriteImage[static_cast<std::size_t>(f.addr + k)], ReadImage[static_cast<std::size_t>(f.addr + k)])
                << f.box << " byte " << k;
    }
    // Only the access frames: the pokes stay in the image.
    EXPECT_EQ(Letters(), (QStringList{"I0000", "J0000"}));
}

TEST_F(ServicePanelTest, ABoxThatIsNoNumberIsReportedAndNothingIsStored)
{
    struct Row {
        const char* button;
        const char* box;
        const char* text;
    };
    // Each row pairs a button with a box holding text that is not an acceptable number. For
    // example, "70000" is above 65535, the largest value the two bytes behind Text13 can hold.
    const Row rows[] = {{"Command9", "Text7", "abc"}, {"Command9", "Text13", "70000"}, {"Command5", "Text2", "1e"},
                        {"Command28", "Text24", "x"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        // Every constant box is set to "1" first, so the only bad entry is the row's own box.
        for (const ServiceField& f : ServiceConstFields())
            panel->Box(QLatin1String(f.box))->setText(QStringLiteral("1"));
        panel->Box(QLatin1String(r.box))->setText(QLatin1String(r.text));
        // The 0xAA fill shows any byte the refused write might have stored.
        WriteImage.fill(0xAA);
        sim.received.clear();
        test::fakes().messages.shown.clear();
        panel->Button(QLatin1String(r.button))->click();
        ASSERT_EQ(test::fakes().messages.shown.size(), 1u);
        EXPECT_TRUE(test::fakes().messages.shown[0].text.startsWith(LangText[22]));
        EXPECT_TRUE(test::fakes().messages.shown[0].text.contains(QLatin1String(r.box)));
        EXPECT_TRUE(sim.received.empty());
        EXPECT_TRUE(std::all_of(WriteImage.begin(), WriteImage.end(), [](std::uint8_t b) { return b == 0xAA; }));
    }
}

TEST_F(ServicePanelTest, OutputLoggerAppendsOneLinePerReadingAndCountsInItsCaption)
{
    // The simulator's value is 16. Positive readings are written with a leading space, as in " 16
    // ", while Service_LogNumber(-5) gives "-5 " with the sign in that place.
    sim.PokeC(44, {0x10, 0x00, 0x00, 0});
    // The line "kept" is written before the run. Finding it as the first line proves the logger
    // appends to the file instead of replacing it.
    ASSERT_TRUE(Write_ServiceLines(dir.filePath(QLatin1String(kServiceLog)), {QStringLiteral("kept")}));
    // Pressed again while it runs, it does not start a second time.
    QObject::connect(panel, &ServicePanel::logLineWritten, [this](int count) {
        if (count == 1)
            panel->Button(QStringLiteral("Command10"))->click();
    });
    panel->Button(QStringLiteral("Command10"))->click();
    const QStringList lines = FileLines(kServiceLog);
    // The file holds the kept line plus 1001 readings, and the button's caption shows the same
    // count.
    ASSERT_EQ(lines.size(), 1002);
    EXPECT_EQ(lines.first(), QStringLiteral("kept"));
    EXPECT_EQ(lines[1], QStringLiteral(" 16 "));
    EXPECT_EQ(panel->Button(QStringLiteral("Command10"))->text(), QStringLiteral("Loggar: 1001"));
    EXPECT_EQ(Letters().first(), QStringLiteral("I0000"));
    EXPECT_EQ(Letters().last(), QStringLiteral("J0000"));
    EXPECT_EQ(Service_LogNumber(-5), QStringLiteral("-5 "));
}

TEST_F(ServicePanelTest, MaintenanceLoggerStopsByItsButtonOrWhenTheBoxCloses)
{
    sim.PokeC(44, {1, 0, 0, 0});
    sim.PokeC(48, {2, 0, 0, 0});
    sim.PokeC(51, {3, 0, 0, 0});
    sim.PokeC(54, {4, 0, 0, 0});
    // The three 0xFF bytes read as the 24-bit value -1. That is the first column of the line and
    // the content of Text30.
    sim.PokeC(61, {0xFF, 0xFF, 0xFF, 0});
    QPushButton* button = panel->Button(QStringLiteral("Command23"));
    QObject::connect(panel, &ServicePanel::logLineWritten, [&](int count) {
        if (count == 3)
            button->click();
    });
    button->click();
    EXPECT_FALSE(panel->MaintenanceLogRunning());
    QStringList lines = FileLines(kServiceLog);
    // The first run is stopped from the third line callback, so the file holds the header and
    // three readings.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("InternCjc\tInternNoll\tInMinus\tInTorn\tUt\t")));
    EXPECT_EQ(lines[1], QStringLiteral("-1\t4\t3\t2\t1"));
    EXPECT_EQ(panel->Box(QStringLiteral("Text30"))->text(), QStringLiteral("-1"));
    EXPECT_EQ(panel->Box(QStringLiteral("Text28"))->text(), QStringLiteral("2"));

    // Closing the about box ends the next run as well.
    QObject::disconnect(panel, &ServicePanel::logLineWritten, nullptr, nullptr);
    QObject::connect(panel, &ServicePanel::logLineWritten, [&](int count) {
        if (count == 2)
            box.reject();
    });
    button->click();
    EXPECT_FALSE(panel->MaintenanceLogRunning());
    // The second run, ended by rejecting the dialog, adds three lines to the four already there.
    EXPECT_EQ(FileLines(kServiceLog).size(), 4 + 3);
}

TEST_F(ServicePanelTest, Pt100TableHoldsTheSignalsAtATenthOfTheCount)
{
    // These settings are given fixed values. The checks at the end prove the table run leaves them
    // as it found them.
    AppSettings.TemperatureStandard = 0;
    CurConf.InpType = 9;
    panel->Button(QStringLiteral("Command11"))->click();
    const QStringList lines = FileLines(kServiceTable);
    // The table has a header and 501 rows, one for each whole degree from 0 to 500.
    ASSERT_EQ(lines.size(), 502);
    EXPECT_EQ(lines[0], QStringLiteral("DegC\tPt100"));
    EXPECT_EQ(lines[1], QStringLiteral("0.00\t100.00\t0.00"));
    EXPECT_EQ(lines[501], QStringLiteral("500.00\t119.40\t2.04"));
    EXPECT_EQ(AppSettings.TemperatureStandard, 0);
    EXPECT_EQ(CurConf.InpType, 9);
}

TEST_F(ServicePanelTest, AFileThatCannotBeWrittenIsReportedAndNothingIsSent)
{
    test::fakes().settings.values.insert(
        test::FakeSettings::Path(EditionStrings.RegAppName, QStringLiteral("Settings"), QStringLiteral("ServiceDir")),
        dir.filePath(QStringLiteral("missing/folder")));
    panel->Button(QStringLiteral("Command3"))->click();
    ASSERT_EQ(test::fakes().messages.shown.size(), 1u);
    EXPECT_TRUE(test::fakes().messages.shown[0].text.startsWith(LangText[231]));
    EXPECT_TRUE(test::fakes().messages.shown[0].text.contains(QStringLiteral("eeprom.log")));
    EXPECT_TRUE(sim.received.empty());
}

TEST_F(ServicePanelTest, DumpOfTheConstantAreaShowsWhatTheImageHolds)
{
    // The dump covers addresses 8 to 47, one line each, 40 in all. Its values come from the read
    // image, as these first and last entries show.
    ReadImage[8] = 200;
    ReadImage[47] = 7;
    panel->Button(QStringLiteral("Command3"))->click();
    const QStringList lines = FileLines(kServiceDumpConst);
    ASSERT_EQ(lines.size(), 40);
    EXPECT_EQ(lines.first(), QStringLiteral("   8   200"));
    EXPECT_EQ(lines.last(), QStringLiteral("   47   7"));
    EXPECT_EQ(Letters(), (QStringList{"I0000", "J0000"}));
}

TEST_F(ServicePanelTest, ControlsTakeNoFocusAndLieOutsideTheBox)
{
    // The dialog is fixed at its twips size. No child widget may overlap that rectangle or take
    // focus.
    box.setFixedSize(Twips(7335), Twips(4935));
    for (QWidget* w : box.findChildren<QWidget*>()) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
        EXPECT_FALSE(QRect(QPoint(0, 0), box.size()).intersects(w->geometry()));
    }
}
