// The calibration save window and the two first-generation save sequences against the simulated
// transmitter: the mains-frequency scaling, the passes with their retry, the read-back check and
// Cancel.
#include "calib_test_support.h"
#include "calibration/calib_tables.h"
#include "gen2/torn_const.h"
#include "gen2/torn_write.h"
#include "link/identify.h"

#include <QPushButton>

using namespace calvex;
using test::fakes;

namespace {

class CalibSave : public test::CalibFixture {
protected:
    // The "B" frames received from index from on, and the progress shown.
    QStringList Writes(qsizetype from = 0) const
    {
        QStringList out;
        for (const QString& f : Received(from))
            if (f.startsWith(QLatin1String(":B")))
                out << f;
        return out;
    }
    // The window loaded as the step driver shows it, then saved.
    void LoadAndSave()
    {
        CalMsgAnswer = 6;
        FormViewCalibTime w;
        w.Command3D1_Click();
        EXPECT_FALSE(w.Command3D1->isVisibleTo(&w));
        EXPECT_TRUE(w.Pnl_Time->isVisibleTo(&w));
        EXPECT_EQ(w.Pnl_Rubrik->text(), " " + LangCtrlText[112]);
        lastProgress = w.Pnl_Time->text();
    }
    QString lastProgress;
};

} // namespace

// Model 10 at 60 Hz: the block carries the readings scaled to 60 Hz, the tables are computed from
// them scaled back; a table write that fails asks again, and the new pass writes the same block.
TEST_F(CalibSave, RotaryModelAt60HzRetriesTheWholePass)
{
    Use(10);
    AppSettings.FiftyHz = 0;
    CalConst.Cnt100R = 30000;
    const CalConstRec measured = CalConst;
    int dropped = 0;
    script->dropWrite = [&](const test::SimFrame& f) { return f.addr == 452 && dropped++ < 2; };
    fakes().messages.Queue(platform::AnsOk);
    LoadAndSave();

    EXPECT_EQ(CalMsgAnswer, 0);
    EXPECT_EQ(Shown(), (QStringList{LangErr[78], LangErr[79]}));
    EXPECT_EQ(sim.memD[10] | sim.memD[11] << 8 | sim.memD[12] << 16, 36055);
    // Both passes opened alike and wrote the same constant block.
    const QStringList f = Received();
    const qsizetype second = f.lastIndexOf(QStringLiteral(":I00000000000000!"));
    ASSERT_GT(second, 0);
    EXPECT_EQ(f.mid(0, 4), (QStringList{":A00700800000088!", ":G00000000000000!", ":A003000008080D0!",
                                        ":I00000000000000!"}));
    EXPECT_EQ(f.mid(second - 3, 4), f.mid(0, 4));
    EXPECT_EQ(Writes(0).mid(0, 9), Writes(second).mid(0, 9));
    EXPECT_EQ(Writes(second).size(), 9 + (1424 - 284 + 32) / 4 + (92 + 32) / 4);
    EXPECT_EQ(lastProgress, " 92");
    // The slots hold what the readings as measured give.
    const TransConfRecord working = CurConf;
    CalConst = measured;
    test::SetPt100Config(1);
    WriteImage.fill(0);
    ASSERT_TRUE(Fill_CalibGroup(0));
    ASSERT_TRUE(Fill_CalibGroup(1));
    for (int a = 452; a < 620; ++a)
        ASSERT_EQ(sim.memD[static_cast<std::size_t>(a)], WriteImage[static_cast<std::size_t>(a)]) << a;
    // The transmitter and the program are left on the standard working configuration.
    EXPECT_EQ(sim.memD[176], 31);
    EXPECT_EQ(working.InpMax, 600.0f);
    EXPECT_EQ(working.RotarySwitch, 0);
}

TEST_F(CalibSave, MainsScalingOnlyForRotaryModelsAt60Hz)
{
    struct Case {
        int model;
        int fiftyHz;
        int a0;
    };
    for (const Case c : {Case{10, 0, 36055}, Case{0, 0, 36055}, Case{10, 1, 30000}, Case{2, 0, 30000}}) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.fiftyHz);
        TransConf.TransType = static_cast<std::int16_t>(c.model);
        AppSettings.FiftyHz = static_cast<std::int16_t>(c.fiftyHz);
        CalConst.Cnt100R = CalConst.CntCjc = 30000;
        CalConst.CntA5 = 30000;
        FormViewCalibTime w;
        EXPECT_EQ(CalConst.Cnt100R, c.a0);
        EXPECT_EQ(CalConst.CntCjc, c.a0);
        EXPECT_EQ(CalConst.CntA5, 30000);
        EXPECT_EQ(w.Command3D1->text(), LangCtrlText[114]);
        EXPECT_FALSE(w.Pnl_Time->isVisibleTo(&w));
    }
}

TEST_F(CalibSave, RotaryProgressAndFraming)
{
    Use(0);
    AppSettings.FiftyHz = 1;
    QStringList progress;
    Save_BasicCalib_Gen1A([&](const QString& p) { progress << p; });
    EXPECT_EQ(CalMsgAnswer, 0);
    EXPECT_EQ(progress, (QStringList{" 0", " 3", " 13", " 25", " 36", " 47", " 69", " 90", " 92"}));
    QStringList framing;
    for (const QString& f : Received())
        if (!f.startsWith(QLatin1String(":B")))
            framing << f.left(3);
    const QStringList opening{":A0", ":G0", ":A0", ":I0"};
    const QStringList full{":H0", ":A0", ":G0", ":A0"};
    const QStringList brief{":H0", ":A0"};
    EXPECT_EQ(framing, opening + full + full + full + brief + brief + brief);
    EXPECT_FALSE(Received().join(QString()).contains(QLatin1String(":D")));
}

TEST_F(CalibSave, OtherModelsVerifyWhatTheyWrite)
{
    Use(2);
    sim.memD[39] = 0x5A;
    QStringList progress;
    Save_BasicCalib_Gen1B([&](const QString& p) { progress << p; });
    EXPECT_EQ(CalMsgAnswer, 0);
    EXPECT_EQ(progress, (QStringList{" 25", " 75"}));
    EXPECT_EQ(sim.memD[39], 0x5A);
    EXPECT_EQ(Writes().size(), 10 + 108 / 4 + 32 / 4);

    // A read-back that differs stops the pass; Cancel in the question gives up.
    test::InstallFreshFakes();
    sim.received.clear();
    script->readBackXor[60] = 0x01;
    fakes().messages.Queue(platform::AnsCancel);
    Save_BasicCalib_Gen1B([&](const QString&) {});
    EXPECT_EQ(Shown(), QStringList{LangErr[78]});
    EXPECT_EQ(CalMsgAnswer, 2);
    EXPECT_EQ(CommError, 0);
    EXPECT_FALSE(Received().join(QString()).contains(QLatin1String(":B00B0"))); // D 176 was not written
}

TEST_F(CalibSave, WindowReportsTheGivenUpSave)
{
    Use(2);
    script->readBackXor[0] = 0x01;
    fakes().messages.Queue(platform::AnsCancel);
    LoadAndSave();
    EXPECT_EQ(Shown(), (QStringList{LangErr[78], LangErr[66]}));
}

TEST_F(CalibSave, CancelWritesNothing)
{
    Use(0);
    CalMsgAnswer = 6;
    FormViewCalibTime w;
    w.Command3D3_Click();
    EXPECT_EQ(Shown(), QStringList{LangErr[66]});
    EXPECT_TRUE(sim.received.empty());
    EXPECT_FALSE(fakes().cursor.busy);
}

TEST_F(CalibSave, SecondGenerationSavesThroughItsDriver)
{
    sim = test::SimTransmitter::Gen2(101);
    line = std::make_unique<test::ScopedSimSerial>(sim);
    TransConf.TransType = ConnectedTransType = 101; // as the command's identification left them
    // Readings as the second-generation calibration steps leave them.
    CalDac4 = 8192;
    CalDac20 = 40960;
    CalResB = {1040000, 1041000, 1042000, 1043000, 1044000, 1045000};
    CalMv = {1030000, 1031000, 1032000, 1033000, 1034000};
    CalCjc = 300000;
    LoadAndSave();
    EXPECT_EQ(Shown(), QStringList{LangErr[79]});
    EXPECT_EQ(lastProgress, "100 ");
    EXPECT_EQ(CurConf.TransType, 101);
}

// The cable out for a whole pass of the second-generation save, back in before the user asks to
// try once more: the next pass saves at once, frame by frame at the first attempt.
TEST_F(CalibSave, ARetryAfterAPassWithTheCableOutSaves)
{
    sim = test::SimTransmitter::Gen2(101);
    line = std::make_unique<test::ScopedSimSerial>(sim);
    TransConf.TransType = ConnectedTransType = 101;
    CalDac4 = 8192;
    CalDac20 = 40960;
    CalResB = {1040000, 1041000, 1042000, 1043000, 1044000, 1045000};
    CalMv = {1030000, 1031000, 1032000, 1033000, 1034000};
    CalCjc = 300001;
    sim.SetFault(test::SimFault::Silence, 2); // the pass's first frame goes unheard, both times
    fakes().messages.Queue(platform::AnsOk);
    LoadAndSave();
    EXPECT_EQ(Shown(), (QStringList{LangErr[78], LangErr[79]}));
    EXPECT_EQ(sim.memD[37] | sim.memD[38] << 8 | sim.memD[39] << 16, 300001);
    // Every frame of the second pass went out once.
    const QStringList frames = Received();
    EXPECT_EQ(frames.at(0), frames.at(1));
    for (qsizetype k = 3; k < frames.size(); ++k)
        EXPECT_NE(frames.at(k), frames.at(k - 1)) << k;
}
