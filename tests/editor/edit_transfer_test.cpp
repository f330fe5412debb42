// Read from and transfer to the transmitter against simulated transmitters of both generations,
// with a scripted USB interface for the device text; and the editor's file, export, database and
// linearisation buttons.
#include "editor_test_support.h"

#include "core/lang_tables.h"
#include "core/settings.h"
#include "curves/curve_state.h"
#include "editor/edit_buttons.h"
#include "editor/edit_transfer.h"
#include "link/frames.h"
#include "link/identify.h"
#include "sim/sim_gen1.h"
#include "sim/sim_line.h"
#include "support/fake_usb_adapter.h"
#include "support/fakes.h"
#include "support/hook_guard.h"
#include "support/waits.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace calvex;
using calvex::test::EditorTest;
using calvex::test::fakes;

namespace {

class TransferTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        Set_DesignTexts(f);
        usb.connected = false; // the frames go over the simulated serial line
        usb.connectOnRestart = false;
        usb.deviceTexts = {QStringLiteral("Ulvo transmitter")};
        platform::SetUsbAdapter(&usb);
    }
    void TearDown() override
    {
        line.reset();
        platform::SetUsbAdapter(nullptr);
    }
    // A transmitter of the model on the line.
    void connect(int model)
    {
        line.reset();
        sim = TransTypeCode::IsGen2(model) ? test::SimTransmitter::Gen2(model) : test::SimTransmitter::Gen1(model);
        line = std::make_unique<test::ScopedSimSerial>(sim);
    }
    // The editor opened on a Pt100 configuration of the model that counts as saved.
    void edit(int model)
    {
        if (model != 1 && model != 101)
            enableModels({model});
        CurConf = TransConfRecord{};
        CurConf.TransType = static_cast<std::int16_t>(model);
        CurConf.InpMax = 150;
        CurConf.EngMax = 100;
        CurConf.Connection = 3;
        CurConf.SensBreakOut = 21.6f;
        CurConf.MinLimit = 3.8f;
        CurConf.MaxLimit = 20.5f;
        CurConf.TagNo = QStringLiteral("PC-TAG");
        CurConf.FileName = QStringLiteral("boiler.kyb");
        CurConf.FileDate = TaggedValue::text(QStringLiteral("2026-01-02"));
        if (TransTypeCode::IsGen2(model))
            CurConf.Filter = TaggedValue::single(1);
        open();
        ASSERT_TRUE(Get_EditConf(f, false));
        DefConf = CurConf;
        fakes().messages.shown.clear();
        sim.received.clear();
    }
    QStringList messages() const { return fakes().messages.texts(); }
    // The flags every way out of both handlers leaves.
    void expectReleased() const
    {
        EXPECT_EQ(ViewsFrozen, -1);
        EXPECT_EQ(ViewsReread, -1);
        EXPECT_EQ(CommError, 0);
        EXPECT_EQ(EditReadActive, 0);
        EXPECT_TRUE(f.Enabled(Ctl::Cmd_ReadTrans));
        EXPECT_TRUE(f.Enabled(Ctl::Cmd_Trans));
        EXPECT_FALSE(fakes().cursor.busy);
    }

public:
    test::FakeUsbAdapter usb;
    test::SimTransmitter sim;
    std::unique_ptr<test::ScopedSimSerial> line;
};

} // namespace

// ---- read -----------------------------------------------------------------------------------------
TEST_F(TransferTest, ReadReplacesTheEditedConfigurationKeepingItsFile)
{
    connect(1);
    edit(1);
    Cmd_ReadTrans_Click(f);
    EXPECT_EQ(messages(), (QStringList{LangMsg[20], LangCaption[11]}));
    EXPECT_EQ(CurConf.TagNo.trimmed(), QStringLiteral("SIM-TT"));
    EXPECT_EQ(CurConf.InpMax, 100.0f);
    EXPECT_EQ(CurConf.FileName.trimmed(), QStringLiteral("boiler.kyb"));
    EXPECT_EQ(CurConf.FileDate, TaggedValue::text(QStringLiteral("2026-01-02")));
    EXPECT_EQ(f.Text(Ctl::Txt_Max), QStringLiteral("100")); // filled again
    EXPECT_EQ(f.ActiveControl(), Ctl::Text1);
    expectReleased();
}

TEST_F(TransferTest, ReadRefusalsLeaveTheEditedConfiguration)
{
    struct Case {
        const char* what;
        std::function<void(TransferTest&)> arrange;
        QStringList messages;
    };
    const Case cases[] = {
        {"answered No", [](TransferTest& t) { fakes().messages.Queue(platform::AnsNo); Q_UNUSED(t); }, {LangMsg[20]}},
        {"calibration mode", [](TransferTest& t) { t.sim.calibrationMode = true; }, {LangErr[93]}},
        {"another device text", [](TransferTest& t) { t.usb.deviceTexts = {QStringLiteral("Scanner")}; }, {LangErr[80]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connect(1);
        edit(1);
        c.arrange(*this);
        const TransConfRecord before = CurConf;
        Cmd_ReadTrans_Click(f);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(CurConf.TagNo, before.TagNo);
        EXPECT_EQ(CurConf.InpMax, before.InpMax);
        expectReleased();
    }
}

TEST_F(TransferTest, AReadFailingMidwayLeavesTheEditedConfiguration)
{
    connect(1);
    edit(1);
    Cmd_ReadTrans_Click(f);
    const std::size_t frames = sim.received.size();
    edit(1);
    sim.SetFault(test::SimFault::Silence, -1, static_cast<int>(frames) - 10);
    Cmd_ReadTrans_Click(f);
    EXPECT_EQ(messages(), (QStringList{LangMsg[20], LangErr[80]}));
    EXPECT_EQ(CurConf.TagNo.trimmed(), QStringLiteral("PC-TAG"));
    EXPECT_EQ(CurConf.InpMax, 150.0f);
    expectReleased();
}

TEST_F(TransferTest, ReadOfAPresetRangeShowsTheSwitch)
{
    connect(10);
    test::Gen1_SetRotarySwitch(sim, 26);
    edit(1);
    Cmd_ReadTrans_Click(f);
    EXPECT_EQ(messages(), QStringList{LangMsg[27] + QStringLiteral("1A")});
    EXPECT_EQ(CurConf.TransType, 1);
    EXPECT_EQ(CurConf.TagNo.trimmed(), QStringLiteral("PC-TAG"));
    expectReleased();
}

TEST_F(TransferTest, ReadOfAModelTheListLacksKeepsTheEditor)
{
    // Models 0, 3 and 4 answer, but the edition's list has no place for them: filling the editor
    // would show model 101 in their place.
    for (int model : {0, 3, 4}) {
        SCOPED_TRACE(model);
        connect(model);
        edit(1);
        Cmd_ReadTrans_Click(f);
        EXPECT_EQ(messages(), QStringList{LangText[220] + QStringLiteral("\nTransmitter Type: ") + Get_ModelName(model)});
        EXPECT_EQ(CurConf.TransType, 1);
        EXPECT_EQ(CurConf.InpType, 0);
        EXPECT_EQ(CurConf.InpMax, 150.0f);
        EXPECT_EQ(CurConf.TagNo.trimmed(), QStringLiteral("PC-TAG"));
        EXPECT_EQ(f.ListIndex(Ctl::Cmb_Tra), 0);
        EXPECT_EQ(f.Text(Ctl::Txt_Max), QStringLiteral("150"));
        expectReleased();
    }
    // Offered by the edition, the same model reads as itself.
    enableModels({3});
    connect(3);
    edit(1);
    Cmd_ReadTrans_Click(f);
    EXPECT_EQ(messages(), (QStringList{LangMsg[20], LangCaption[11]}));
    EXPECT_EQ(CurConf.TransType, 3);
    EXPECT_EQ(CurConf.TagNo.trimmed(), QStringLiteral("SIM-TT"));
}

TEST(ModelList, KeptByListFollowsTheEditionsPositions)
{
    Init_Edition();
    struct Case { int code; bool kept; };
    // The edition offers models 1 (with its variant 11) and 101; 102..104 fall past the end of
    // the list and keep their model.
    const Case cases[] = {{1, true},   {11, true},  {101, true},  {102, true}, {104, true}, {0, false},
                          {2, false},  {3, false},  {4, false},   {10, false}, {12, false}, {21, false},
                          {26, false}, {27, false}, {200, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Model_KeptByList(c.code), c.kept) << c.code;
    EditionStrings.ModelList[static_cast<std::size_t>(ModelIndexOfCode(10))].Enabled = -1;
    EXPECT_TRUE(Model_KeptByList(0));  // edited as model 10
    EXPECT_TRUE(Model_KeptByList(10));
    Init_Edition();
}

TEST_F(TransferTest, DeviceCheckRestartsAnInterfaceWithoutATransmitter)
{
    connect(1);
    edit(1);
    usb.deviceTexts = {QStringLiteral("NONE")};
    const std::int64_t start = fakes().clock.now;
    Cmd_ReadTrans_Click(f);
    EXPECT_EQ(usb.restarts, 1);
    EXPECT_GE(fakes().clock.now - start, 2000);
    EXPECT_EQ(messages(), QStringList{LangErr[80]});
    EXPECT_TRUE(sim.received.empty());

    // Another text: no restart, no wait, and the earlier identification is not used.
    usb.deviceTexts = {QStringLiteral("Scanner")};
    usb.restarts = 0;
    fakes().messages.shown.clear();
    ConnectedTransType = 1, TypeMatch = -1, CalModeActive = 0;
    const std::int64_t again = fakes().clock.now;
    Cmd_Trans_Click(f);
    EXPECT_EQ(usb.restarts, 0);
    EXPECT_LT(fakes().clock.now - again, 2000);
    EXPECT_EQ(messages(), QStringList{LangErr[80]});
    EXPECT_TRUE(sim.received.empty());

    // A text that names the family after the restart identifies.
    usb.deviceTexts = {QString(), QStringLiteral("Ulvo transmitter")};
    Check_Device();
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(ConnectedTransType, 1);
}

TEST_F(TransferTest, ChartRecorderOpenRefusesBoth)
{
    connect(1);
    edit(1);
    ChartActive = -1;
    Cmd_ReadTrans_Click(f);
    Cmd_Trans_Click(f);
    EXPECT_EQ(messages(), (QStringList{LangText[169], LangText[169]}));
    EXPECT_EQ(ViewsFrozen, 0);
    EXPECT_EQ(ViewsReread, 0);
    EXPECT_TRUE(sim.received.empty());
    EXPECT_TRUE(f.Enabled(Ctl::Cmd_ReadTrans));
    EXPECT_TRUE(f.Enabled(Ctl::Cmd_Trans));
}

// ---- transfer ---------------------------------------------------------------------------------------
TEST_F(TransferTest, FirstGenerationTransferRetriesOnce)
{
    connect(1);
    edit(1);
    Cmd_Trans_Click(f);
    const std::size_t frames = sim.received.size();
    ASSERT_GT(frames, 20u);
    EXPECT_EQ(messages().last(), LangMsg[35]);
    expectReleased();

    // The first write fails in its middle, the second goes through: no communication message.
    TransConf = TransConfRecord{};
    fakes().messages.shown.clear();
    sim.received.clear();
    sim.SetFault(test::SimFault::Silence, 2, static_cast<int>(frames / 2)); // both attempts of one frame
    Cmd_Trans_Click(f);
    EXPECT_FALSE(messages().contains(LangErr[80]));
    EXPECT_EQ(messages().last(), LangMsg[35]);
    EXPECT_GT(sim.received.size(), frames);
    EXPECT_EQ(TransConf.TagNo, CurConf.TagNo);
    expectReleased();

    // Failing twice: one message, no third write, TransConf as it was.
    TransConf = TransConfRecord{};
    fakes().messages.shown.clear();
    sim.SetFault(test::SimFault::Silence, -1, static_cast<int>(frames / 2));
    Cmd_Trans_Click(f);
    EXPECT_EQ(messages().filter(LangErr[80]).size(), 1);
    EXPECT_EQ(TransConf.TagNo, TransConfRecord{}.TagNo);
    expectReleased();
}

TEST_F(TransferTest, SecondGenerationReadAndTransfer)
{
    connect(101);
    edit(101);
    Cmd_ReadTrans_Click(f);
    EXPECT_EQ(messages(), (QStringList{LangMsg[20], LangCaption[11]}));
    EXPECT_EQ(CurConf.TransType, 101);
    EXPECT_EQ(CurConf.FileName.trimmed(), QStringLiteral("boiler.kyb"));
    EXPECT_EQ(CurConf.FileDate, TaggedValue::text(QStringLiteral("2026-01-02")));
    expectReleased();

    edit(101);
    Cmd_Trans_Click(f);
    EXPECT_EQ(messages(), (QStringList{LangMsg[38], LangMsg[35]}));
    EXPECT_EQ(TransConf.TagNo, CurConf.TagNo);
    const std::size_t frames = sim.received.size();
    expectReleased();

    // Failing twice: one message, TransConf keeps what it held.
    TransConf = TransConfRecord{};
    edit(101);
    sim.SetFault(test::SimFault::Silence, -1, static_cast<int>(frames / 2));
    Cmd_Trans_Click(f);
    EXPECT_EQ(messages(), (QStringList{LangMsg[38], LangErr[80]}));
    EXPECT_EQ(TransConf.TagNo, TransConfRecord{}.TagNo);
    expectReleased();
}

TEST_F(TransferTest, TransferRefusals)
{
    // Another model on the line.
    connect(1);
    edit(101);
    Cmd_Trans_Click(f);
    EXPECT_EQ(messages(), QStringList{LangMsg[21]});
    expectReleased();

    // An invalid field: its message, nothing said to the transmitter.
    connect(1);
    edit(1);
    f.SetText(Ctl::Txt_Max, QString());
    Cmd_Trans_Click(f);
    EXPECT_EQ(messages(), QStringList{LangErr[4]});
    EXPECT_TRUE(sim.received.empty());
    expectReleased();

    // A second-generation custom linearisation without its table: refused before anything else.
    edit(101);
    CurConf.LinType = 5;
    CustLinDefined = 0;
    ChartActive = -1;
    ViewsFrozen = 0;
    Cmd_Trans_Click(f);
    EXPECT_EQ(messages(), QStringList{LangText[192]});
    EXPECT_EQ(ViewsFrozen, 0);
}

TEST_F(TransferTest, TransferOffersToSaveAChangedConfiguration)
{
    connect(1);
    edit(1);
    f.SetText(Ctl::Txt_Tag, QStringLiteral("CHANGED"));
    fakes().messages.Queue(platform::AnsNo);  // save? no
    fakes().messages.Queue(platform::AnsNo);  // write? no
    Cmd_Trans_Click(f);
    EXPECT_EQ(messages(), (QStringList{LangErr[69], LangMsg[38]}));
    expectReleased();
}

// ---- file, export, database and linearisation buttons ---------------------------------------------
TEST_F(TransferTest, SaveAndExportGuardTheSecondGenerationTable)
{
    int exports = 0;
    const test::HookGuard exportHook(EditConfButtons().Export_ToDatabase, [&exports] { ++exports; });
    edit(101);
    CustLinDefined = 0;
    CurConf.LinType = 3;
    Cmd_Save_Click(f);
    Cmd_Export_Click(f);
    EXPECT_EQ(messages(), (QStringList{LangText[192], LangText[192]}));
    EXPECT_EQ(exports, 0);
    // Linearisation 5 passes the guard; Export validates first.
    fakes().messages.shown.clear();
    CurConf.LinType = 5;
    f.SetText(Ctl::Txt_Min, QStringLiteral("x"));
    Cmd_Export_Click(f);
    EXPECT_EQ(messages(), QStringList{LangErr[3]});
    EXPECT_EQ(exports, 0);
    EXPECT_TRUE(f.Enabled(Ctl::Cmd_Export));
}

TEST_F(TransferTest, ViewDatabaseStartsTheViewerWithThePathAsOneArgument)
{
    // The database the export writes: in the user's data folder, whatever the data folder.
    qputenv("XDG_DATA_HOME", "/home/my data/share");
    AppSettings.ApplicationPath = QStringLiteral("/opt/my data/  ");
    Cmd_ViewDatabase_Click();
    ASSERT_EQ(fakes().launcher.started.size(), 1u);
    EXPECT_EQ(fakes().launcher.started[0].program, QStringLiteral("xdg-open"));
    EXPECT_EQ(fakes().launcher.started[0].args,
              QStringList{QStringLiteral("/home/my data/share/") + QCoreApplication::applicationName() + QLatin1Char('/')
                          + EditionStrings.DbFileName});
    qunsetenv("XDG_DATA_HOME");
    Cmd_ViewDatabase_Click();
    fakes().launcher.End(false);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(LangText[246]));
}

// The viewer is not waited for; when it ends with an error (the desktop's opener finding no
// application for the file ends with 4), or could not start, the user is told as for a viewer
// that is missing.
TEST_F(TransferTest, ViewDatabaseTellsAViewerThatEndsWithAnError)
{
    Cmd_ViewDatabase_Click();
    EXPECT_TRUE(messages().isEmpty()) << "nothing is known before the viewer ends";
    fakes().launcher.End(true);
    EXPECT_TRUE(messages().isEmpty());

    // The program's own launcher, with viewers that end as the desktop's opener may.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto script = [&dir](const char* name, const QByteArray& body) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body + "\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    };
    // Told when the real launcher has reported the end.
    class EndSpy final : public platform::ProgramLauncher {
    public:
        explicit EndSpy(platform::ProgramLauncher* real) : real_(real) {}
        void Start(const QString& program, const QStringList& args, std::function<void(bool)> whenEnded) override
        {
            real_->Start(program, args, [this, whenEnded](bool ok) {
                if (whenEnded)
                    whenEnded(ok);
                ++ended;
            });
        }
        int ended = 0;

    private:
        platform::ProgramLauncher* real_;
    };
    const platform::Services faked = platform::services();
    platform::InstallQtServices();
    EndSpy spy(platform::services().launcher);
    platform::services() = faked;
    platform::services().launcher = &spy;
    struct Case {
        const char* name;
        QString viewer;
        bool told;
    };
    const Case cases[] = {
        {"no application for the file", script("opener", "exit 4"), true},
        {"false", QStringLiteral("false"), true},
        {"crashed", script("crashing", "kill -9 $$"), true},
        {"cannot start", dir.filePath(QStringLiteral("missing")), true},
        {"shown", script("viewer", "exit 0"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes().messages.shown.clear();
        spy.ended = 0;
        fakes().settings.values.insert(
            test::FakeSettings::Path(EditionStrings.RegAppName, QStringLiteral("Settings"), QLatin1String(kDatabaseViewerKey)),
            c.viewer);
        Cmd_ViewDatabase_Click();
        EXPECT_TRUE(messages().isEmpty()) << "the click does not wait for the viewer";
        EXPECT_TRUE(QTest::qWaitFor([&spy] { return spy.ended > 0; }, test::kComesByItselfMs));
        EXPECT_EQ(spy.ended, 1);
        if (c.told) {
            ASSERT_EQ(messages().size(), 1);
            EXPECT_EQ(messages()[0], LangText[246] + QLatin1Char('\n') + c.viewer + QLatin1Char(' ') + Database_FilePath());
        } else {
            EXPECT_TRUE(messages().isEmpty());
        }
    }
    platform::services().launcher = faked.launcher;
}

TEST_F(TransferTest, DatapairsOpenForATableWhoseInputSpanIsTooSmall)
{
    // A custom table whose input range, 0..1 mV, is below the 2 mV minimum span, as a file or a
    // transmitter may hold it: its window opens so that the table can be corrected.
    edit(101);
    CurConf.InpType = InpTypeCode::MilliVolt;
    CurConf.LinType = 3;
    CurConf.InpMin = 0;
    CurConf.InpMax = 1;
    CurConf.EngMin = 0;
    CurConf.EngMax = 100;
    CurConf.CustNoOfPairs = 3;
    CurConf.CustX[0] = 0, CurConf.CustX[1] = 50, CurConf.CustX[2] = 100;
    CurConf.CustY[0] = 0, CurConf.CustY[1] = 0.5f, CurConf.CustY[2] = 1;
    open();
    CustLinDefined = -1;
    int pairs = 0;
    const test::HookGuard datapairs(EditConfButtons().Show_EnterDatapairs, [&pairs] { ++pairs; });
    Cmd_EnterDatapairs_Click(f);
    EXPECT_EQ(pairs, 1);
    EXPECT_TRUE(messages().isEmpty());
    // Everywhere else the span rule holds.
    EXPECT_FALSE(Get_EditConf(f, true));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Input Span is too small, 2 mV is minimum allowed Input Span")});

    // Any other refusal still keeps the window shut.
    fakes().messages.shown.clear();
    f.SetText(Ctl::Txt_Min, QStringLiteral("-11"));
    Cmd_EnterDatapairs_Click(f);
    EXPECT_EQ(pairs, 1);
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(TransferTest, PolynomialWindowFallsBackToTheSensorRange)
{
    AppSettings.TemperatureUnit = 0;
    edit(101);
    int shown = 0;
    // The window leaves a range the validation refuses.
    const test::HookGuard polynomials(EditConfButtons().Show_EnterPolynomials, [this, &shown] {
        ++shown;
        f.SetText(Ctl::Txt_Max, QStringLiteral("5000"));
    });
    Cmd_EnterPolynomial_Click(f);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(f.Text(Ctl::Txt_Min), QStringLiteral("-328")); // the Pt100's range on the degF scale
    EXPECT_EQ(f.Text(Ctl::Txt_Max), QStringLiteral("1832"));
    EXPECT_TRUE(f.Enabled(Ctl::Cmd_EnterPolynomial));

    // Data pairs: the window of the generation, after the validation.
    int tables = 0, pairs = 0;
    const test::HookGuard table(EditConfButtons().Show_CustLinear, [&tables] { ++tables; });
    const test::HookGuard datapairs(EditConfButtons().Show_EnterDatapairs, [&pairs] { ++pairs; });
    edit(101);
    Cmd_EnterDatapairs_Click(f);
    edit(1);
    Cmd_EnterDatapairs_Click(f); // linearisation 0: nothing opens
    CurConf.LinType = 3;
    Cmd_EnterDatapairs_Click(f);
    EXPECT_EQ(pairs, 1);
    EXPECT_EQ(tables, 1);
}
