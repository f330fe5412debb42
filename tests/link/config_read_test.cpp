// The whole-configuration reads: dispatch by model code, the transmitter text, the progress
// display, the copy into the current record, and the image verification. The drivers' readers
// are stand-ins here that keep the readers' contract: they read from the simulated transmitter,
// drive the progress window while ShowProgress is -1 and close it on a communication error.
#include "link/codecs.h"
#include "link/config_read.h"
#include "link/frames.h"
#include "link/memory_image.h"
#include "core/default_texts.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "dialogs/status_indicator.h"
#include "sim/sim_line.h"
#include "support/fakes.h"
#include "support/hook_guard.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace calvex;

namespace {

// Pads or cuts s to exactly n characters, matching the fixed-width text fields of the records.
QString padded(const QString& s, int n) { return s.leftJustified(n, QLatin1Char(' '), true); }

// What a reader saw when it was called.
struct Seen {
    // 99 is neither 0 nor -1, so a snapshot that was never taken can be told apart.
    int showProgress = 99;
    bool windowLoaded = false;
    bool windowVisible = false;
    QString head;
    bool warningVisible = false;
    QString warning;
    bool editInfoVisible = false;
    QString editInfo;
};

class ConfigRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        Init_Edition();
        Set_DefaultTexts();
        ConfReadHooks.Ulvo_ReadConfig = [this] { return ulvoReadConfig(); };
        ConfReadHooks.Torn_ReadConfig = [this] { return tornReadConfig(); };
        ConfReadHooks.Torn_ReadText = [this] { tornReadText(); };
        // The editor-panel hooks log every call in order into panel, so a test can check the exact
        // sequence of captions and visibility changes.
        ConfReadHooks.SetEditInfo = [this](const QString& caption) {
            panel.push_back(QStringLiteral("caption:") + caption);
            editInfo = caption;
        };
        ConfReadHooks.ShowEditInfo = [this](bool visible) {
            panel.push_back(visible ? QStringLiteral("shown") : QStringLiteral("hidden"));
            editInfoVisible = visible;
        };
        pokeText(288, "TT-4711        ");
        sim.memD[308] = 9;         // the input type
        sim.memD[176] = 30;        // a first-generation layout the stand-in can interpret
        pokeText(384, padded(QStringLiteral("Boiler 3, outlet, installed 2019"), 128).toLatin1());
        // Answers each D read with the four memory bytes from the frame's address. Addresses in
        // [silentFrom, silentTo) get no answer, which the link sees as a failed exchange.
        sim.SetHandler('D', [this](test::SimTransmitter& t, const test::SimFrame& f) -> std::optional<QByteArray> {
            if (f.addr >= silentFrom && f.addr < silentTo)
                return std::nullopt;
            std::array<std::uint8_t, 4> b{};
            for (int k = 0; k < 4; ++k)
                b[static_cast<std::size_t>(k)] = t.memD[static_cast<std::size_t>(f.addr + k)];
            return test::SimTransmitter::MakeFrame('D', f.addr, b);
        });
    }
    void TearDown() override
    {
        // Unloads the window so that a window left over from one test cannot affect the next
        // test's StatusIndicator_Loaded checks.
        Unload_StatusIndicator();
    }

    void pokeText(int addr, const QByteArray& text)
    {
        for (int k = 0; k < text.size(); ++k)
            sim.memD[static_cast<std::size_t>(addr + k)] = static_cast<std::uint8_t>(text.at(k));
    }

    Seen see() const
    {
        Seen s;
        s.showProgress = ShowProgress;
        s.windowLoaded = StatusIndicator_Loaded();
        // The window's fields are read only while it is loaded; otherwise they keep their
        // defaults.
        if (s.windowLoaded) {
            FormStatusIndicator& w = StatusIndicator();
            s.windowVisible = w.isVisible();
            s.head = w.Lbl_Head->text();
            // isVisibleTo judges the warning panel relative to the window, so it can hold even
            // while the window itself is hidden.
            s.warningVisible = w.Pnl_Warning->isVisibleTo(&w);
            s.warning = w.Pnl_Warning->text();
        }
        s.editInfoVisible = editInfoVisible;
        s.editInfo = editInfo;
        return s;
    }

    static void sendLiteral(const char* frame)
    {
        SendBuf = QString::fromLatin1(frame);
        SendFrame();
    }

    // Drives the window only while ShowProgress is -1, as the readers' contract requires. With 0
    // the read makes no progress display.
    static void progress(float fraction)
    {
        if (ShowProgress == -1)
            StatusIndicator().UpDateStatus(fraction);
    }

    // First generation: the layout code decides whether the memory can be interpreted; a
    // communication failure still gives true.
    bool ulvoReadConfig()
    {
        calls.push_back("Ulvo");
        seenUlvo = see();
        // When the first block fails, the reader returns true and leaves CommError set. Callers
        // detect the failure from CommError, not from the result.
        if (!Read_BlockD(176, 20))
            return true;
        const int layout = ReadImage[176];
        if (layout != 30 && layout != 31)
            return false;
        sendLiteral(":I00000000000000!");
        Read_BlockD(128, 16);
        // The reader writes straight into TransConf. The read functions must undo this when the
        // exchange fails, as AFailedReadLeavesTheTransmitterRecordAsItWas expects.
        TransConf.TagNo = QStringLiteral("GEN1-TAG");
        TransConf.InpType = 1;
        sendLiteral(":J00000000000000!");
        return true;
    }

    // Second generation: the configuration blocks; always true.
    bool tornReadConfig()
    {
        calls.push_back("Torn");
        seenTorn = see();
        sendLiteral(":G00000000000000!");
        // Reads two blocks: 20 bytes at 288 holding the tag and 24 at 308 starting with the input
        // type. Progress reaches 0.5, then 1.0.
        for (auto [addr, len] : {std::pair{288, 20}, std::pair{308, 24}}) {
            if (!Read_BlockD(addr, len)) {
                // leaveWindowOnFailure models a reader that skips closing the window, to show that
                // the callers close it themselves.
                if (!leaveWindowOnFailure)
                    Unload_StatusIndicator();
                return true;
            }
            progress(addr == 288 ? 0.5f : 1.0f);
        }
        // Decodes the tag from the read image into TransConf.TagNo. CurConf.TagNo changes only
        // through the copy that Read_ConfigToCurrent makes.
        Get_TextImage(288);
        TransConf.InpType = ReadImage[308];
        sendLiteral(":H00000000000000!");
        return true;
    }

    // Second generation: the 128 characters of the transmitter text, into CurConf.TransText.
    void tornReadText()
    {
        calls.push_back("Text");
        seenText = see();
        Wait_ms(100);
        sendLiteral(":G00000000000000!");
        sendLiteral(":I00000000000000!");
        progress(0);
        // Eight blocks of 16 bytes cover addresses 384 to 511. The first failure closes the window
        // and stops the loop.
        for (int k = 0; k < 8; ++k) {
            if (!Read_BlockD(384 + 16 * k, 16)) {
                Unload_StatusIndicator();
                break;
            }
            progress(static_cast<float>(k + 1) / 8);
        }
        // The text is built from the whole read-image range even after a failure. A partly read
        // text therefore reaches CurConf.TransText, and the callers must not keep it.
        QByteArray text;
        for (int i = 384; i < 512; ++i)
            text += static_cast<char>(ReadImage[static_cast<std::size_t>(i)]);
        CurConf.TransText.assignBytes(text);
        // The closing H frame is a new exchange that can reset CommError. Saving the value first
        // keeps a failure in the blocks visible to the caller.
        const std::int16_t failed = CommError;
        sendLiteral(":H00000000000000!");
        if (failed)
            CommError = failed;
    }

    // A text frame is a 17-character D frame whose four hex address digits after the letter lie in
    // 384 to 511.
    bool textFramesSent() const
    {
        for (const QByteArray& f : sim.received) {
            const int addr = f.mid(2, 4).toInt(nullptr, 16);
            if (f.size() == 17 && f.at(1) == 'D' && addr >= 384 && addr < 512)
                return true;
        }
        return false;
    }

    // Simulated second-generation transmitter with model code 101. line routes the serial port to
    // it for the fixture's lifetime.
    test::SimTransmitter sim = test::SimTransmitter::Gen2(101);
    test::ScopedSimSerial line{sim};
    // With both set to -1, every address is answered.
    int silentFrom = -1, silentTo = -1; // "D" reads in [silentFrom, silentTo) get no answer
    bool leaveWindowOnFailure = false;
    std::vector<std::string> calls;
    QStringList panel;
    bool editInfoVisible = false;
    QString editInfo;
    Seen seenUlvo, seenTorn, seenText;

private:
    // Restores ConfReadHooks when the fixture is destroyed, so the lambdas that capture this
    // cannot outlive the fixture.
    test::HookGuard<ConfigReadHooks> saved_{ConfReadHooks};
};

const QString kTransmitterText = padded(QStringLiteral("Boiler 3, outlet, installed 2019"), 128);
const QString kWarning = QStringLiteral("Warning, Do not remove cable. Data transmission");

} // namespace

TEST_F(ConfigRead, DispatchByModelCode)
{
    // The three read functions that each case runs.
    enum Op { WithStatus, Plain, ToCurrent };
    using Calls = std::vector<std::string>;
    struct Case {
        int model;
        Calls full;    // Read_ConfigWithStatus and Read_Config
        Calls current; // Read_ConfigToCurrent
    };
    // Codes below 100 go to the first-generation reader and 100 to 199 to the second-generation
    // reader; from 200 on, nothing runs. Only the full reads follow up with the text read.
    const Case cases[] = {
        {0, {"Ulvo"}, {"Ulvo"}},          {4, {"Ulvo"}, {"Ulvo"}},
        {99, {"Ulvo"}, {"Ulvo"}},         {100, {"Torn", "Text"}, {"Torn"}},
        {101, {"Torn", "Text"}, {"Torn"}}, {199, {"Torn", "Text"}, {"Torn"}},
        {200, {}, {}},                    {999, {}, {}},
    };
    for (const Case& c : cases) {
        for (Op op : {WithStatus, Plain, ToCurrent}) {
            calls.clear();
            sim.received.clear();
            const bool result = op == WithStatus ? Read_ConfigWithStatus(c.model)
                                : op == Plain    ? Read_Config(c.model)
                                                 : Read_ConfigToCurrent(c.model);
            EXPECT_EQ(calls, op == ToCurrent ? c.current : c.full) << c.model << " op " << op;
            // Every code with a reader gives true, since the seeded memory reads and is
            // interpreted. From 200 on, the result is false.
            EXPECT_EQ(result, c.model < 200) << c.model << " op " << op;
            EXPECT_EQ(CommError, 0);
            EXPECT_FALSE(StatusIndicator_Loaded());
            if (c.model >= 200) {
                // Without a reader, not even an opening frame goes out.
                EXPECT_TRUE(sim.received.empty()) << c.model;
            }
        }
    }

    // A first-generation memory that cannot be interpreted gives false through every read.
    sim.memD[176] = 77;
    EXPECT_FALSE(Read_ConfigWithStatus(1));
    EXPECT_FALSE(Read_Config(1));
    EXPECT_FALSE(Read_ConfigToCurrent(1));
    EXPECT_EQ(CommError, 0);
}

TEST_F(ConfigRead, WithStatusShowsTheProgressWindowForTheSecondGeneration)
{
    CurConf.TransText = QStringLiteral("Edited, not yet written");
    EXPECT_TRUE(Read_ConfigWithStatus(101));
    EXPECT_EQ(CommError, 0);

    // Shown, headed and warned before the first frame; the heading changes for the text.
    EXPECT_EQ(seenTorn.showProgress, -1);
    EXPECT_TRUE(seenTorn.windowVisible);
    EXPECT_EQ(seenTorn.head, QStringLiteral("Receiving configuration"));
    EXPECT_TRUE(seenTorn.warningVisible);
    EXPECT_EQ(seenTorn.warning, kWarning);
    EXPECT_EQ(seenText.head, QStringLiteral("Receiving transmitter text"));
    EXPECT_TRUE(seenText.windowVisible);

    // The transmitter's text goes to TransConf; the record being edited keeps its own.
    EXPECT_EQ(TransConf.TransText.str(), kTransmitterText);
    EXPECT_EQ(CurConf.TransText.str(), padded(QStringLiteral("Edited, not yet written"), 128));
    EXPECT_EQ(TransConf.TagNo.trimmed(), QStringLiteral("TT-4711"));
    EXPECT_FALSE(StatusIndicator_Loaded());
    // ShowProgress stays at -1 after the read.
    EXPECT_EQ(ShowProgress, -1);
    EXPECT_TRUE(panel.isEmpty()); // the editor's panel belongs to the first generation
}

TEST_F(ConfigRead, WithStatusUsesTheEditorPanelForTheFirstGeneration)
{
    // Layout 77 shows that the panel is shown and hidden in the same way when the memory cannot be
    // interpreted.
    for (int layout : {30, 77}) {
        sim.memD[176] = static_cast<std::uint8_t>(layout);
        panel.clear();
        EXPECT_EQ(Read_ConfigWithStatus(1), layout == 30);
        // A blank caption, shown, then the warning caption, all before the reader runs (it sees
        // the warning), and hidden after it.
        EXPECT_EQ(panel, (QStringList{QStringLiteral("caption: "), QStringLiteral("shown"),
                                      QStringLiteral("caption:") + kWarning, QStringLiteral("hidden")}));
        EXPECT_TRUE(seenUlvo.editInfoVisible);
        EXPECT_EQ(seenUlvo.editInfo, kWarning);
        EXPECT_FALSE(seenUlvo.windowLoaded);
        EXPECT_EQ(seenUlvo.showProgress, 0); // not touched
    }
    EXPECT_FALSE(StatusIndicator_Loaded());
}

TEST_F(ConfigRead, PlainReadIsSilentAndLeavesShowProgressOn)
{
    CurConf.TransText = QStringLiteral("Edited");
    EXPECT_TRUE(Read_Config(102));
    EXPECT_EQ(seenTorn.showProgress, 0);
    EXPECT_EQ(seenText.showProgress, 0);
    EXPECT_FALSE(seenTorn.windowLoaded);
    EXPECT_FALSE(seenText.windowLoaded);
    EXPECT_EQ(TransConf.TransText.str(), kTransmitterText);
    EXPECT_EQ(CurConf.TransText.str(), padded(QStringLiteral("Edited"), 128));
    EXPECT_EQ(ShowProgress, -1);

    // Reset to 0 to check that Read_Config sets ShowProgress to -1 on its way out, whatever the
    // read finds.
    ShowProgress = 0;
    sim.memD[176] = 77;
    EXPECT_FALSE(Read_Config(1));
    EXPECT_EQ(seenUlvo.showProgress, 0);
    EXPECT_EQ(ShowProgress, -1); // also after a read that could not be interpreted
    EXPECT_TRUE(panel.isEmpty());
    EXPECT_FALSE(StatusIndicator_Loaded());
}

TEST_F(ConfigRead, FailureInTheConfigurationReadSkipsTheText)
{
    // The second configuration block fails after the first has succeeded.
    silentFrom = 308;
    silentTo = 312;
    struct Case {
        bool withStatus;
        bool readerLeavesWindow; // a reader that forgets to close the window on a failure
    };
    // The cases are: with the window and a well-behaved reader, with the window and a reader that
    // leaves it open, and the silent read.
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}}) {
        leaveWindowOnFailure = c.readerLeavesWindow;
        calls.clear();
        TransConf.TransText = QStringLiteral("Last read");
        CurConf.TransText = QStringLiteral("Edited");
        // The result stays true. Only CommError reports the failure, and the text reader is never
        // called.
        EXPECT_TRUE(c.withStatus ? Read_ConfigWithStatus(101) : Read_Config(101));
        EXPECT_EQ(CommError, -1);
        EXPECT_EQ(calls, (std::vector<std::string>{"Torn"}));
        EXPECT_EQ(TransConf.TransText.trimmed(), QStringLiteral("Last read"));
        EXPECT_EQ(CurConf.TransText.trimmed(), QStringLiteral("Edited"));
        EXPECT_FALSE(StatusIndicator_Loaded()) << c.withStatus << c.readerLeavesWindow;
        EXPECT_EQ(ShowProgress, -1);
    }
}

TEST_F(ConfigRead, FailureInTheTextReadDoesNotBringTheWindowBack)
{
    silentFrom = 416; // the third of the eight text blocks
    silentTo = 432;
    CurConf.TransText = QStringLiteral("Edited");
    // The text reader closes the window at the failed block, and nothing after the failure may
    // load it again.
    EXPECT_TRUE(Read_ConfigWithStatus(101));
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(calls, (std::vector<std::string>{"Torn", "Text"}));
    EXPECT_FALSE(StatusIndicator_Loaded());
    // What the text reader delivered before the failure is no text of the transmitter's.
    EXPECT_NE(TransConf.TransText.str().left(32), kTransmitterText.left(32));
    EXPECT_EQ(CurConf.TransText.trimmed(), QStringLiteral("Edited"));
}

// A read that reports failure changes nothing: the transmitter record keeps what it held, its
// text included, and the record being edited keeps its own text; wherever the line fails, through
// every read.
TEST_F(ConfigRead, AFailedReadLeavesTheTransmitterRecordAsItWas)
{
    enum Op { WithStatus, Plain, Quiet };
    // Counts the closing frames of each letter and is cleared before each run.
    std::map<char, int> framesOf;
    char silentLetter = 0;
    int silentNth = -1; // closing frames of this letter from this number (from 1) on get no answer
    for (const char letter : {'H', 'J'}) {
        // Wraps the default answers for H and J, so the nth closing frame of one letter can go
        // unanswered while the D reads still succeed.
        sim.SetHandler(letter, [&](test::SimTransmitter& t, const test::SimFrame& f) -> std::optional<QByteArray> {
            // The counter only advances for the silenced letter because of the short-circuit. With
            // silentNth 2 for H, the first H (end of the configuration read) is answered and the
            // second (end of the text read) is not.
            if (f.letter == silentLetter && ++framesOf[f.letter] >= silentNth)
                return std::nullopt;
            return t.DefaultAnswer(f);
        });
    }
    struct Case {
        const char* what;
        int model;
        int silentFrom, silentTo;
        char silentLetter;
        int silentNth;
        std::vector<Op> ops;
    };
    // Each case makes a different stage fail: a configuration block, a text block, the closing H
    // of the text read, or the J that closes a first-generation read.
    const std::vector<Case> cases = {
        {"configuration blocks", 101, 308, 312, 0, -1, {WithStatus, Plain, Quiet}},
        {"text blocks", 101, 416, 432, 0, -1, {WithStatus, Plain}},
        {"closing frame of the text read", 101, -1, -1, 'H', 2, {WithStatus, Plain}},
        {"closing frame of a first-generation read", 1, -1, -1, 'J', 1, {WithStatus, Plain, Quiet}},
    };
    for (const Case& c : cases) {
        for (const Op op : c.ops) {
            SCOPED_TRACE(std::string(c.what) + " op " + std::to_string(op));
            silentFrom = c.silentFrom;
            silentTo = c.silentTo;
            framesOf.clear();
            silentLetter = c.silentLetter;
            silentNth = c.silentNth;
            // TransConf is reset and filled with recognisable values, so any change made by a
            // failed read shows in the checks below.
            TransConf = TransConfRecord{};
            TransConf.TransType = static_cast<std::int16_t>(c.model);
            TransConf.TagNo = QStringLiteral("LAST READ");
            TransConf.InpType = 3;
            TransConf.TransText = QStringLiteral("Text of the last read");
            CurConf.TransText = QStringLiteral("Edited");
            const bool result = op == WithStatus ? Read_ConfigWithStatus(c.model)
                                : op == Plain    ? Read_Config(c.model)
                                                 : Read_ConfigQuiet(c.model);
            EXPECT_TRUE(result); // a communication failure is told by CommError
            EXPECT_EQ(CommError, -1);
            EXPECT_EQ(TransConf.TagNo.trimmed(), QStringLiteral("LAST READ"));
            EXPECT_EQ(TransConf.InpType, 3);
            EXPECT_EQ(TransConf.TransText.trimmed(), QStringLiteral("Text of the last read"));
            EXPECT_EQ(TransConf.TransType, c.model);
            EXPECT_EQ(CurConf.TransText.trimmed(), QStringLiteral("Edited"));
            EXPECT_FALSE(StatusIndicator_Loaded());
        }
    }

    // A first-generation memory that cannot be interpreted: false, and nothing changes either.
    silentFrom = silentTo = -1;
    silentLetter = 0;
    sim.memD[176] = 77;
    TransConf.TagNo = QStringLiteral("LAST READ");
    // After a good exchange, a layout the reader rejects gives false with CommError 0 and leaves
    // TransConf as it was.
    EXPECT_FALSE(Read_Config(1));
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(TransConf.TagNo.trimmed(), QStringLiteral("LAST READ"));
}

TEST_F(ConfigRead, ToCurrentCopiesOnlyASuccessfulRead)
{
    // Sets CurConf to an edited record and TransConf to the state after an earlier full read.
    // Their file names differ, so a copy shows.
    auto prepare = [] {
        CurConf = TransConfRecord{};
        CurConf.TagNo = QStringLiteral("EDITED");
        CurConf.FileName = QStringLiteral("plant.kyb");
        CurConf.TransText = QStringLiteral("Edited");
        CurConf.TransType = 101;
        TransConf = TransConfRecord{};
        TransConf.TransText = QStringLiteral("Text of the last full read");
        TransConf.FileName = QStringLiteral("untitled.kyb");
    };
    auto unchanged = [] {
        return CurConf.TagNo.trimmed() == QStringLiteral("EDITED") &&
               CurConf.FileName.trimmed() == QStringLiteral("plant.kyb") &&
               CurConf.TransText.trimmed() == QStringLiteral("Edited") && CurConf.TransType == 101;
    };

    // Second generation: no text read; the text of the last full read comes along.
    prepare();
    // Read_ConfigToCurrent must close a window left open, even though this read never shows one.
    StatusIndicator().show(); // left open by an earlier operation
    EXPECT_TRUE(Read_ConfigToCurrent(101));
    // The reader runs silently, yet ShowProgress ends at -1, as after Read_Config.
    EXPECT_EQ(seenTorn.showProgress, 0);
    EXPECT_EQ(ShowProgress, -1);
    EXPECT_FALSE(textFramesSent());
    EXPECT_EQ(CurConf.TagNo.trimmed(), QStringLiteral("TT-4711"));
    EXPECT_EQ(CurConf.InpType, 9);
    // TransText and FileName come from TransConf, so the whole record is copied, not only the
    // fields just read.
    EXPECT_EQ(CurConf.TransText.trimmed(), QStringLiteral("Text of the last full read"));
    EXPECT_EQ(CurConf.FileName.trimmed(), QStringLiteral("untitled.kyb"));
    EXPECT_FALSE(StatusIndicator_Loaded());

    // First generation, read and interpreted: copied; ShowProgress not touched.
    prepare();
    // For the first generation, ShowProgress keeps the value it had.
    ShowProgress = 0;
    EXPECT_TRUE(Read_ConfigToCurrent(1));
    EXPECT_EQ(CurConf.TagNo.trimmed(), QStringLiteral("GEN1-TAG"));
    EXPECT_EQ(ShowProgress, 0);

    // Failures of every kind leave the record being edited alone.
    struct Case {
        const char* what;
        int model;
        int layout;
        int silentFrom, silentTo;
        bool result;
        int commError;
    };
    const Case cases[] = {
        {"second generation, line fails", 101, 30, 288, 292, true, -1},
        {"first generation, line fails", 1, 30, 176, 180, true, -1},
        {"first generation, layout unknown", 1, 77, -1, -1, false, 0},
        {"no reader for the model", 999, 30, -1, -1, false, 0},
    };
    for (const Case& c : cases) {
        // Back to back: the frames left unanswered by the case before cost the next case nothing.
        prepare();
        // The layout, silent range and open window are set for each case, since the case before
        // may have changed each of them.
        sim.memD[176] = static_cast<std::uint8_t>(c.layout);
        silentFrom = c.silentFrom;
        silentTo = c.silentTo;
        StatusIndicator().show();
        EXPECT_EQ(Read_ConfigToCurrent(c.model), c.result) << c.what;
        EXPECT_EQ(CommError, c.commError) << c.what;
        // Every failure, whether shown by CommError or by a false result, leaves CurConf as
        // prepare set it.
        EXPECT_TRUE(unchanged()) << c.what;
        EXPECT_FALSE(StatusIndicator_Loaded()) << c.what;
    }
}

TEST_F(ConfigRead, MissingReadersReadNothing)
{
    // Null hooks mean no reader is available. Each read then returns false without using the line
    // or the window.
    ConfReadHooks.Ulvo_ReadConfig = nullptr;
    ConfReadHooks.Torn_ReadConfig = nullptr;
    ConfReadHooks.Torn_ReadText = nullptr;
    CurConf.TagNo = QStringLiteral("EDITED");
    for (int model : {1, 101}) {
        EXPECT_FALSE(Read_ConfigWithStatus(model));
        EXPECT_FALSE(Read_Config(model));
        EXPECT_FALSE(Read_ConfigToCurrent(model));
    }
    EXPECT_TRUE(sim.received.empty());
    EXPECT_FALSE(StatusIndicator_Loaded());
    EXPECT_EQ(CurConf.TagNo.trimmed(), QStringLiteral("EDITED"));
}

TEST(VerifyImage, ComparesEveryByteOfTheBlock)
{
    struct Case {
        int start, length;
        int differsAt; // -1: none
        bool ok;
    };
    // The blocks are [208,244) and [52,144). A difference just outside a block (207 or 244, or 43
    // for [0,40)) still passes, and so does a zero-length block. A block past the last entry
    // (2096+8) or with a negative start fails.
    const Case cases[] = {
        {208, 36, -1, true},  {208, 36, 208, false}, {208, 36, 243, false}, {208, 36, 244, true},
        {208, 36, 207, true}, {52, 92, 143, false},  {52, 92, 144, true},   {52, 92, 100, false},
        {0, 44, 43, false},   {0, 40, 43, true},     {52, 0, 52, true},     {2096, 8, -1, false},
        {-4, 8, -1, false},
    };
    for (const Case& c : cases) {
        // Both images get the same pattern, i*13 cut to a byte, so only the flipped entry differs.
        for (int i = 0; i < kImageSize; ++i) {
            WriteImage[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 13);
            ReadImage[static_cast<std::size_t>(i)] = static_cast<std::int16_t>((i * 13) & 0xFF);
        }
        if (c.differsAt >= 0)
            ReadImage[static_cast<std::size_t>(c.differsAt)] ^= 1;
        // CommError is preset to the opposite of the outcome, showing that Verify_Image sets it to
        // 0 on a match and -1 otherwise.
        CommError = c.ok ? -1 : 0; // the result overrides what the last exchange left
        EXPECT_EQ(Verify_Image(c.start, c.length), c.ok) << c.start << "+" << c.length << " @" << c.differsAt;
        EXPECT_EQ(CommError, c.ok ? 0 : -1);
    }

    // The 16-bit read entries are compared as they stand.
    WriteImage[60] = 5;
    // 261 in the read entry against 5 in the write entry fails, because the read entry is not cut
    // to a byte before the comparison.
    ReadImage[60] = 256 + 5;
    EXPECT_FALSE(Verify_Image(60, 4));
}
