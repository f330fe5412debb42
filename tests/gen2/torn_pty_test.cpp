// A second-generation write and read back through the real serial port on a pseudo-terminal.
#include "core/default_texts.h"
#include "core/shared_state.h"
#include "gen2/torn_text.h"
#include "gen2/torn_write.h"
#include "gen2/torn_read.h"
#include "link/config_read.h"
#include "link/frames.h"
#include "link/identify.h"
#include "link/transfer_state.h"
#include "sim/pty_sim.h"

#include <gtest/gtest.h>

using namespace calvex;

TEST(Gen2Pty, WriteThenReadRoundTrip)
{
    test::PtyPortSession session{test::SimTransmitter::Gen2(101)};
    QString error;
    ASSERT_TRUE(session.Start(&error)) << error.toStdString();
    AppSettings.TemperatureStandard = 1;
    Set_DefaultTexts();
    ConnectedTransType = 101;

    TransConfRecord& c = CurConf;
    c.TransType = 101;
    c.InpType = 0;
    c.InpMin = -20;
    c.InpMax = 150;
    c.Connection = 3;
    c.LinType = 0;
    c.OutType = 0;
    c.OutMin = 4;
    c.OutMax = 20;
    c.SensBreakOut = 3.6f;
    c.LowIsoOut = 22.8f;
    c.MinLimit = 3.8f;
    c.MaxLimit = 20.5f;
    c.EngMin = 0;
    c.EngMax = 150;
    c.IsoResLimit = 100;
    c.Filter = TaggedValue::integer(2);
    c.TagNo = QStringLiteral("ROUND-TRIP");
    c.TransText = QStringLiteral("Boiler 3, return line");
    Torn_WriteConfig();
    ASSERT_EQ(CommError, 0) << session.Received();
    EXPECT_EQ(WriteRefused, 0);

    TransConf = TransConfRecord{};
    TransConf.TransType = 101;
    ShowProgress = 0;
    EXPECT_TRUE(Torn_ReadConfig());
    ASSERT_EQ(CommError, 0);
    EXPECT_EQ(TransConf.InpType, 0);
    EXPECT_EQ(TransConf.InpMin, -20.0f);
    EXPECT_EQ(TransConf.InpMax, 150.0f);
    EXPECT_EQ(TransConf.Connection, 3);
    EXPECT_EQ(TransConf.LinType, 0);
    EXPECT_EQ(TransConf.OutMin, 4.0f);
    EXPECT_EQ(TransConf.OutMax, 20.0f);
    EXPECT_NEAR(TransConf.SensBreakOut, 3.6f, 1e-4);
    EXPECT_NEAR(TransConf.MinLimit, 3.8f, 1e-4);
    EXPECT_NEAR(TransConf.MaxLimit, 20.5f, 1e-4);
    EXPECT_EQ(TransConf.TagNo.trimmed(), QStringLiteral("ROUND-TRIP"));
    CurConf.TransText = QString();
    Torn_ReadText();
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(CurConf.TransText.trimmed(), QStringLiteral("Boiler 3, return line"));
}
