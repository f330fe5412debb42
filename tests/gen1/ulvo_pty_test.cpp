// A first-generation write and read back through the real serial port on a pseudo-terminal.
#include "core/default_texts.h"
#include "gen1/ulvo_read.h"
#include "gen1/ulvo_write.h"
#include "gen1_fixture.h"
#include "link/config_read.h"
#include "link/frames.h"
#include "sim/pty_sim.h"

#include <gtest/gtest.h>

using namespace calvex;

// Writes a model-1 Pt100 configuration with Ulvo_WriteConfig over the session's port, reads it
// back with Ulvo_ReadConfig and compares the fields.
TEST(Gen1Pty, WriteThenReadRoundTrip)
{
    test::PtyPortSession session{test::SimTransmitter::Gen1(1)};
    QString error;
    ASSERT_TRUE(session.Start(&error)) << error.toStdString();
    Set_DefaultTexts();
    Init_SensorLimits();

    test::SetFixedCalConst();
    test::SetPt100Config(1);
    CurConf.InpMin = -20;
    CurConf.InpMax = 50;
    CurConf.EngUnit = 2;
    CurConf.OutMin = 4;
    CurConf.OutMax = 20;
    CurConf.TagNo = QStringLiteral("ROUND-TRIP");
    ShowProgress = 0;
    Ulvo_WriteConfig();
    // On failure, session.Received() prints what the transmitter got.
    ASSERT_EQ(CommError, 0) << session.Received();

    // TransConf is cleared, so every compared value has to come from the read. Only the model is
    // set beforehand.
    TransConf = TransConfRecord{};
    TransConf.TransType = 1;
    ASSERT_TRUE(Ulvo_ReadConfig());
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(TransConf.FormatCode, 31);
    EXPECT_EQ(TransConf.InpType, 0);
    EXPECT_EQ(TransConf.InpMin, -20.0f);
    EXPECT_EQ(TransConf.InpMax, 50.0f);
    EXPECT_EQ(TransConf.Connection, 3);
    EXPECT_EQ(TransConf.LinType, 0);
    EXPECT_EQ(TransConf.EngUnit, 2);
    EXPECT_EQ(TransConf.TagNo.trimmed(), QStringLiteral("ROUND-TRIP"));
    // The break and low-isolation outputs are not set in this test.
    EXPECT_EQ(TransConf.SensBreakOut, 21.6f);
    EXPECT_EQ(TransConf.LowIsoOut, -1.0f);
}
