#include "gen2/torn_write.h"

#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "gen2/config_image.h"
#include "gen2/encoders.h"
#include "gen2/image_map.h"
#include "gen2/lin_table.h"
#include "gen2/torn_const.h"
#include "gen2/torn_progress.h"
#include "gen2/torn_read.h"
#include "gen2/torn_text.h"
#include "link/config_read.h"
#include "link/frames.h"
#include "link/identify.h"
#include "link/memory_image.h"
#include "link/sequence.h"
#include "link/transfer_state.h"
#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace calvex {

namespace {

using namespace tornui;

constexpr char kTornG[] = ":G00000000000000!";
constexpr char kTornI[] = ":I00000000000000!";
constexpr char kTornF[] = ":F00000000000000!";
constexpr std::size_t kPreparing = 151;    // LangText: "Preparing transmitter"
constexpr std::size_t kCalculating = 152;  // LangText: "Calculating configuration"
constexpr std::size_t kTransmitting = 153; // LangText: "Transmitting configuration"
constexpr std::size_t kTransText = 154;    // LangText: "Transmitting text"
constexpr std::size_t kWarningCable = 117; // LangCtrlText: "Warning, Do not remove cable. Data transmission"
constexpr std::size_t kSaveAgain = 78;     // LangErr: "Communication Error, Try to Save to transmitter once more"

// Decides both the progress total and whether the polynomial blocks 512..727 go out.
bool TableBlocksSent() { return CurConf.LinType == 3 || CurConf.LinType == 5; }

// Opening frames, firmware version and constants; true when all went through.
bool OpenAndReadConstants(CommSequence& seq)
{
    // Each later step runs only if nothing has failed so far. Note takes that step's result into
    // seq.
    seq.Send(kTornG);
    seq.Send(kTornI);
    if (!seq.Failed()) {
        Torn_ReadVersion();
        seq.Note();
    }
    if (!seq.Failed()) {
        Torn_ReadCalConst();
        seq.Note();
    }
    return !seq.Failed();
}

// A refused configuration: nothing is sent, the transmitter leaves configuration mode.
void EndRefused()
{
    Send_FixedFrame(kTornF);
    // WriteRefused lets the caller tell a refusal apart from a plain communication error, which
    // sets CommError alone.
    WriteRefused = -1;
    CommError = -1;
}

// One tested block: its bytes added to counter and, when shown, the progress updated (also after
// a failure); true when it went through.
bool SendCountedBlock(int addr, int len, int& counter, int total, bool shown)
{
    const bool ok = Write_BlockB(addr, len);
    // Counted before the result is known. With total 312, the first block of 20 bytes shows
    // 20/312, about 0.064.
    counter += len;
    if (shown)
        Progress(static_cast<float>(counter) / static_cast<float>(total));
    return ok;
}

// The configuration blocks 48..351 with a test after each; counter and progress per block.
bool SendTestedBlocks(int& counter, int total, bool shown)
{
    // 20 + 12 bytes, then 17 blocks of 16 from 80 to 336: 304 bytes covering 48..351.
    if (!SendCountedBlock(48, 20, counter, total, shown) || !SendCountedBlock(68, 12, counter, total, shown))
        return false;
    for (int addr = 80; addr <= 336; addr += 16)
        if (!SendCountedBlock(addr, 16, counter, total, shown))
            return false;
    return true;
}

// The short blocks of the mirror and display data, untested each; their failures are latched.
void SendShortBlocks(CommSequence& seq, bool controlBytes)
{
    for (const auto& [addr, len] : {std::pair{700, 28}, std::pair{752, 8}, std::pair{760, 12}, std::pair{776, 8}}) {
        // The return value is dropped; seq.Note keeps a failure for the caller to check later.
        Write_BlockB(addr, len);
        seq.Note();
    }
    if (controlBytes) {
        Write_BlockB(860, 8);
        seq.Note();
    }
}

// The polynomial part of the mirror, 512..703, tested per block; then 704..727 untested.
bool SendPolyBlocks(CommSequence& seq, int& counter, int total, bool shown)
{
    // Twelve blocks, 512 to 688.
    for (int addr = 512; addr <= 688; addr += 16)
        if (!SendCountedBlock(addr, 16, counter, total, shown))
            return false;
    Write_BlockB(704, 24);
    seq.Note();
    counter += 12; // the progress counter is nominal here
    if (shown)
        Progress(static_cast<float>(counter) / static_cast<float>(total));
    return true;
}

} // namespace

void Torn_WriteConfig()
{
    // Cleared so that a value left by an earlier write is not taken as this write's refusal.
    WriteRefused = 0;
    CalcErrorCode = 0;
    Head(LangText[kPreparing]);
    StatusIndicator_SetWarning(LangCtrlText[kWarningCable]);
    StatusIndicator_ShowWarning(true);
    platform::DoEvents();
    StatusIndicator_Show();
    Progress(0);
    platform::DoEvents();

    CommSequence seq;
    // A failure here ends the write before anything is computed, and the result is handed to
    // seq.Finish.
    if (!OpenAndReadConstants(seq)) {
        Close();
        seq.Finish();
        return;
    }
    Head(LangText[kCalculating]);
    Progress(0);
    // The callback relays the computation's progress fraction to the window.
    const bool computed = Calc_ConfigImage(true, [](float f) { Progress(f); });
    platform::DoEvents();
    // The refusal is checked before the coefficient result, so a refused configuration always ends
    // with :F and WriteRefused -1.
    if (CalcErrorCode != 0) {
        Close();
        EndRefused();
        return;
    }
    if (!computed) { // the coefficient read failed: stop before the first block
        Close();
        CommError = -1;
        return;
    }

    Head(LangText[kTransmitting]);
    Progress(0);
    platform::DoEvents();
    // 312 is the 304 bytes of the tested blocks plus the 8 that the short blocks count. A table
    // raises the total to 512.
    const int total = TableBlocksSent() ? 512 : 312;
    int counter = 0;
    if (!SendTestedBlocks(counter, total, true)) {
        Close();
        CommError = -1;
        return;
    }
    // Their failures are only latched. With a table they stop the write before the polynomial
    // blocks; without one the write carries on to :F, and the failure is reported after it.
    SendShortBlocks(seq, true);
    counter += 8;
    Progress(static_cast<float>(counter) / static_cast<float>(total));
    if (TableBlocksSent()) {
        if (seq.Failed() || !SendPolyBlocks(seq, counter, total, true)) {
            Close();
            CommError = -1;
            return;
        }
    }
    // The text is skipped when any untested block failed; a failure inside the text is noted like
    // a block.
    if (!seq.Failed()) {
        Head(LangText[kTransText]);
        Torn_WriteText();
        seq.Note();
    }
    platform::DoEvents();
    // Closes the window also after a clean text write, which leaves it open.
    Close();
    platform::DoEvents();
    seq.Send(kTornF);
    seq.Finish();
}

void Torn_WriteConfigCorr()
{
    WriteRefused = 0;
    CalcErrorCode = 0;
    CommSequence seq;
    if (!OpenAndReadConstants(seq)) {
        seq.Finish();
        return;
    }
    // Called without a progress callback.
    const bool computed = Calc_ConfigImage(false);
    platform::DoEvents();
    if (CalcErrorCode != 0) {
        EndRefused();
        return;
    }
    if (!computed) {
        CommError = -1;
        return;
    }
    int counter = 0;
    // The total only scales a progress bar that is not shown here.
    if (!SendTestedBlocks(counter, 312, false)) {
        CommError = -1;
        return;
    }
    // Without the control bytes 860..867, unlike the windowed write.
    SendShortBlocks(seq, false);
    // Without a table, a short-block failure is not checked here and goes on into :F and
    // seq.Finish.
    if (TableBlocksSent() && (seq.Failed() || !SendPolyBlocks(seq, counter, 512, false))) {
        CommError = -1;
        return;
    }
    seq.Send(kTornF);
    seq.Finish();
}

bool Set_CalDefaultConfig()
{
    TransConfRecord& c = CurConf;
    c.TransType = ConnectedTransType;
    c.InpType = 0;
    c.InpMin = 0;
    c.InpMax = 100;
    c.Connection = 4;
    c.CjcMode = 0;
    c.LinType = 0;
    c.OutType = 0;
    c.Filter = TaggedValue::integer(0);
    c.SensBreakOut = 22.8f;
    c.MinLimit = 3.8f;
    c.MaxLimit = 20.5f;
    c.LowIsoOut = 3.5f;
    c.DispMin = 0;
    c.DispMax = 100;
    Set_RangeSignals(c.InpMin, c.InpMax);
    // Bytes 0..255, the range the save's first sixteen blocks send, are cleared so that any byte
    // the steps below leave untouched goes out as 0.
    std::fill_n(WriteImage.begin(), 256, std::uint8_t{0});
    Put_CalConstImage();
    Set_ImageConnWord();
    // The coefficient result is kept and joined into the return value only after every step has
    // run, so the image is complete either way.
    const bool coefRead = Calc_CjcConst();
    Calc_ZeroSpan();
    Calc_OutStartDac();
    Calc_InputCfg68();
    Calc_InputCfg69();
    Calc_InputCfg70();
    Calc_FlagByte71();
    Calc_FlagByte72();
    Calc_LinTable();
    Calc_CjcTable();
    Calc_NamurDac();
    Calc_SensorErrDac();
    Calc_LowDac();
    Calc_FilterCode();
    Calc_DisplayData();
    Put_ConfigMirror();
    Set_ImageByte860();
    Set_ImageFilter();
    return coefRead && CalcErrorCode == 0;
}

void Torn_WriteCalibration(const std::function<void(const QString&)>& setTimeText)
{
    // A missing callback turns each panel update into nothing.
    auto panel = [&setTimeText](const QString& text) {
        if (setTimeText)
            setTimeText(text);
    };
    // Each pass starts from cleared flags and a new sequence, so a repeat resends everything from
    // :G.
    do {
        CalMsgAnswer = 0;
        CalcErrorCode = 0;
        WriteRefused = 0;
        CommSequence seq;
        seq.Send(kTornG);
        seq.Send(kTornI);
        if (!seq.Failed()) {
            const bool computed = Set_CalDefaultConfig();
            if (CalcErrorCode != 0) {
                // Repeating cannot help: no question, the save counts as given up.
                WriteRefused = -1;
                CalMsgAnswer = 2;
                CommError = 0;
                return;
            }
            // Marks the sequence failed, so a failed coefficient read leads to the retry question
            // instead of the blocks.
            if (!computed)
                seq.Fail();
        }
        if (!seq.Failed()) {
            panel(QStringLiteral("0"));
            // Untested: every block goes out even after a failure, and the question comes only at
            // the end.
            auto block = [&seq](int addr, int len) {
                Write_BlockB(addr, len);
                seq.Note();
            };
            for (int k = 0; k < 16; ++k) {
                block(16 * k, 16);
                // The panel shows the share of the 408 bytes sent so far. After the first block
                // that is 16 of 408, 3.9, shown as 4; after the sixteenth it is 256 bytes, 62.7,
                // shown as 63.
                panel(QStringLiteral("%1 ").arg(std::lround(1600.0 * (k + 1) / 408.0)));
            }
            static constexpr std::array<int, 4> kMirror = {288, 304, 320, 336};
            // The same percentage fixed in advance: 272, 288, 304 and 320 bytes give 66.7, 70.6,
            // 74.5 and 78.4.
            static constexpr std::array<const char*, 4> kMirrorText = {"67 ", "71 ", "75 ", "78 "};
            for (std::size_t k = 0; k < kMirror.size(); ++k) {
                block(kMirror[k], 16);
                panel(QString::fromLatin1(kMirrorText[k]));
            }
            block(700, 8);
            block(724, 4);
            // 332 bytes, 81.4 percent.
            panel(QStringLiteral("81 "));
            block(740, 12);
            block(760, 12);
            block(776, 8);
            // 364 bytes, 89.2 percent.
            panel(QStringLiteral("89 "));
            block(800, 20);
            block(840, 8);
            block(860, 8);
            // Written into the image before the last block goes out.
            Set_ImageDateStamp();
            block(900, 8);
            // 408 bytes in all, sent in 29 blocks.
            panel(QStringLiteral("100 "));
        }
        if (seq.Failed()) {
            // The answer is stored as returned. Only 1, OK, repeats the loop; any other answer
            // ends it.
            CalMsgAnswer = static_cast<std::int16_t>(
                platform::MsgBox(LangErr[kSaveAgain], platform::OkCancel | platform::Question));
        }
        // Cleared on every pass, so after the loop the outcome is read from CalMsgAnswer, not from
        // CommError.
        CommError = 0;
    } while (CalMsgAnswer == 1);
}

} // namespace calvex
