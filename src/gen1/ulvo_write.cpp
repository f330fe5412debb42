/*
 * Writes CurConf into a first-generation transmitter and forces its output for downstream
 * calibration. Ulvo_WriteConfig identifies the device. WriteBlocks then reads the calibration
 * constants, computes and packs the parameters, and writes each block with its read-back, stopping
 * at the first failure. The caller always closes with ":J" ":F". Ulvo_ForceOutput gets three
 * output counts from ForcedCounts, sends them, and then sends the duration.
 */
#include "gen1/ulvo_write.h"

#include "core/lang_tables.h"
#include "core/numeric.h"
#include "core/shared_state.h"
#include "gen1/ulvo_frames.h"
#include "gen1/ulvo_image.h"
#include "gen1/ulvo_params.h"
#include "link/codecs.h"
#include "link/config_read.h"
#include "link/frames.h"
#include "link/identify.h"
#include "link/live_values.h"
#include "link/memory_image.h"
#include "link/sequence.h"
#include "link/transfer_state.h"
#include "platform/platform.h"

namespace calvex {

std::int16_t UlvoWriteRefused = 0;
float ForceMinutesValue = 0;

namespace {

void ShowInfo(bool visible)
{
    // The caption is set only when the panel is shown; both hooks are optional.
    if (visible && ConfReadHooks.SetEditInfo)
        ConfReadHooks.SetEditInfo(LangCtrlText[117]);
    if (ConfReadHooks.ShowEditInfo)
        ConfReadHooks.ShowEditInfo(visible);
}

// The blocks of a write from the first ":G" ":I" on; returns at the first failure.
void WriteBlocks(CommSequence& seq)
{
    const int model = CurConf.TransType;
    const bool rotary = Ulvo_IsRotaryModel(model);
    if (!seq.Send(kFrameG) || !seq.Send(kFrameI))
        return;
    if (ShowProgress != 0)
        ShowInfo(true);
    platform::DoEvents();
    CurConf.FormatCode = UlvoMap::kFormatCode;
    // The calibration area read depends on the model: D 8..35 on rotary models, D 0..47 on model
    // 4, and D 8..47 otherwise.
    const bool read = rotary ? Read_BlockD(8, 28) : (model == 4 ? Read_BlockD(0, 48) : Read_BlockD(8, 40));
    platform::DoEvents();
    if (!seq.Note() || !read)
        return;
    Get_ImageCalibData();
    if (rotary && AppSettings.FiftyHz != 1)
        Scale_MainsReadings(545.0 / 655.0); // the counts of a 60 Hz parameter block
    // A refusal sets both flags and fails the sequence before any block has been written.
    if (!Calc_UlvoParams()) {
        UlvoWriteRefused = -1;
        WriteRefused = -1;
        seq.Fail();
        return;
    }
    Put_ConfigImage();
    platform::DoEvents();
    // A fresh ":G" ":I" opens access again before the writes.
    if (!seq.Send(kFrameG) || !seq.Send(kFrameI))
        return;
    platform::DoEvents();
    // The length counts both ends, first through last.
    const int paramLength = (rotary ? UlvoMap::kParamEndRotary : UlvoMap::kParamEnd) - UlvoMap::kParamFirst + 1;
    if (!Write_BlockB(UlvoMap::kParamFirst, paramLength) || !Read_BlockD(UlvoMap::kParamFirst, paramLength))
        return seq.Fail();
    // Only rotary models compare the parameter block byte by byte after reading it back.
    if (rotary && !Verify_Image(UlvoMap::kParamFirst, paramLength))
        return seq.Fail();
    platform::DoEvents();
    if (!Write_BlockB(UlvoMap::kCopyFirst, UlvoMap::kCopyLength)
        || !Read_BlockD(UlvoMap::kCopyFirst, UlvoMap::kCopyLength))
        return seq.Fail();
    // Model 4's limits are written without a read-back.
    if (model == 4 && !Write_BlockB(UlvoMap::kLimitsFirst, 4))
        return seq.Fail();
    const int lin = CurConf.LinType;
    if (lin == 3 || lin == 4 || lin == 5) {
        Put_ImageLinPoints();
        if (!Write_BlockB(UlvoMap::kPointsFirst, UlvoMap::kPointsLength)
            || !Read_BlockD(UlvoMap::kPointsFirst, UlvoMap::kPointsLength)
            || !Verify_Image(UlvoMap::kPointsFirst, UlvoMap::kPointsLength))
            return seq.Fail();
    }
}

// A frame with a computed value: letter + address + the long24 of the rounded value.
bool SendValue(CommSequence& seq, char letter, int addr, double value)
{
    // Each step uses the global the previous step filled, so the order cannot change: value, hex
    // field, address, data field, frame.
    ValLong = num::ToInt32(value);
    Put_Long24Hex();
    Put_AddrHex(addr);
    DataField = HexField;
    Assemble_Frame(letter);
    SendFrame();
    return seq.Note();
}

// The two calibration counts of a fixed read frame (bytes 1-2 and 3-4).
bool ReadPoints(CommSequence& seq, const char* frame, double& low, double& high)
{
    if (!seq.Send(frame))
        return false;
    Get_ReplyBytes();
    low = RxByte1 + 256.0 * RxByte2;
    high = RxByte3 + 256.0 * RxByte4;
    return true;
}

// L, M, H of the forced output; false when a read failed.
bool ForcedCounts(CommSequence& seq, double& L, double& M, double& H)
{
    if (TransConf.TransType != 4) {
        // Models other than 4 always have a current output, whose counts are centred between L and
        // H.
        LiveValues.LiveOutIsCurrent = -1;
        if (!ReadPoints(seq, kReadCurrentPoints, L, H))
            return false;
        M = (L + H) / 2;
        return true;
    }
    if (!seq.Send(kReadOutputKind))
        return false;
    Get_ReplyBytes();
    // Bit 4 of the fourth reply byte selects current (1) or voltage (0).
    const bool current = ((RxByte4 >> 4) & 1) != 0;
    if (!ReadPoints(seq, current ? kReadCurrentPoints : kReadVoltagePoints, L, H))
        return false;
    M = (L + H) / 2;
    if (!seq.Send(kReadOutputType))
        return false;
    Get_ReplyBytes();
    const int type = RxByte1;
    const double unit = current ? 16 : 8;
    const double base = current ? 4 : 2;
    if ((current && type == 2) || (!current && type == 9)) {
        if (!Read_BlockD(188, 8) || !seq.Note())
            return false;
        TransConf.OutMin = static_cast<float>(Get_FloatImage(190));
        TransConf.OutMax = static_cast<float>(Get_FloatImage(193));
        // The new H is computed before L changes because both use the old L. Example for current
        // with L 1000, H 9000, OutMin 12 and OutMax 20: L becomes 5000 and H stays 9000.
        const float high = static_cast<float>(L + (H - L) * (TransConf.OutMax - base) / unit);
        L = L + (H - L) * (TransConf.OutMin - base) / unit;
        H = high;
    } else if ((current && (type == 3 || type == 4)) || (!current && (type == 5 || type == 7))) {
        // L drops by a quarter of the span: L 2000 and H 6000 give L 1000.
        L = L - (H - L) / 4;
    } else {
        // Other types keep the counts as read, with M already at their midpoint.
        return true;
    }
    M = (L + H) / 2;
    return true;
}

} // namespace

QString Ulvo_RefusedText()
{
    return QStringLiteral(
        "Calculation error: the transmitter's calibration does not allow this configuration. Nothing was written.");
}

void Ulvo_WriteConfig()
{
    // Both flags are cleared first, so a refusal left from an earlier write is not reported again.
    UlvoWriteRefused = 0;
    WriteRefused = 0;
    Identify_Transmitter();
    TransConf.TransType = CurConf.TransType;
    // The write goes ahead only without a communication error, outside calibration mode, and when
    // the connected model matches the edited one.
    if (!(CommError == 0 && CalModeActive == 0 && TypeMatch != 0))
        return;
    CommSequence seq;
    WriteBlocks(seq);
    if (UlvoWriteRefused != 0)
        platform::MsgBox(Ulvo_RefusedText(), platform::Exclamation);
    platform::DoEvents();
    // Sent even after a failure; a failed sequence skips the success message.
    seq.Send(kFrameJ);
    seq.Send(kFrameF);
    const bool clean = seq.Finish();
    if (ShowProgress != 0) {
        ShowInfo(false);
        if (clean)
            platform::MsgBox(LangMsg[35], platform::Exclamation);
    }
}

std::int32_t Ulvo_ForceQuarterMinutes() { return num::ToInt32(static_cast<double>(ForceMinutesValue) * 4); }

void Ulvo_ForceOutput()
{
    CommSequence seq;
    if (!seq.Send(kFrameI)) {
        seq.Finish();
        return;
    }
    double L = 0, M = 0, H = 0;
    bool closed = false;
    // L, M and H go to addresses 0x43, 0x46 and 0x49 in that order. Only after ":J" does the 'L'
    // frame start the timed force.
    if (ForcedCounts(seq, L, M, H) && seq.Send(kFrameG) && SendValue(seq, 'A', 0x43, L)
        && SendValue(seq, 'A', 0x46, M) && SendValue(seq, 'A', 0x49, H)) {
        closed = true;
        if (seq.Send(kFrameJ))
            SendValue(seq, 'L', 0x00, Ulvo_ForceQuarterMinutes());
    }
    if (!closed)
        seq.Send(kFrameJ); // nothing forced: the access opened above is closed again
    seq.Finish();
}

void Quit_InstrumentCal() { Send_FixedFrame(kFrameY); }

void Reset_UlvoWriteState()
{
    UlvoWriteRefused = 0;
    ForceMinutesValue = 0;
}

} // namespace calvex
