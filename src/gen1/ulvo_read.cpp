/*
 * Reads a first-generation transmitter's configuration into TransConf. Ulvo_ReadConfig saves a
 * copy of TransConf, then ReadImages reads the working copy (C memory) and the configuration copy
 * (D memory) into the read image through one CommSequence. Get_ImageInputConfig, Get_ImageConfig,
 * Get_ImageLimits and the linearisation-point decoders turn those bytes into TransConf, and each
 * must run after the block read that fills its addresses. After the closing ":J", a clean read
 * also asks for the rotary-switch position and may apply a preset. Any failure or refusal puts the
 * saved copy back.
 */
#include "gen1/ulvo_read.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "gen1/ulvo_frames.h"
#include "gen1/ulvo_image.h"
#include "gen1/ulvo_params.h"
#include "link/codecs.h"
#include "link/frames.h"
#include "link/identify.h"
#include "link/memory_image.h"
#include "link/sequence.h"
#include "platform/platform.h"

#include <cmath>

namespace calvex {

// Filled by the editor; Get_ImageLimits calls SetLimitUnit only when it holds a function.
UlvoEditorHooks UlvoEditHooks;

namespace {

// Bit n counts from the least significant bit and comes back as 0 or 1: Bit(0x14, 2) is 1 and
// Bit(0x14, 3) is 0.
int Bit(int byte, int n) { return (byte >> n) & 1; }
// Little-endian 16-bit word: image bytes 0x34 at i and 0x12 at i+1 give 0x1234.
int ImageWord(int i) { return ReadImageAt(i) + 256 * ReadImageAt(i + 1); }

// |x| below 0.001 (as a single) reads as 0.
float NearZeroAsZero(double x)
{
    // The bound is the single 0.001 widened to double, so values right at that bound compare
    // against the same number the single would.
    return std::fabs(x) < static_cast<double>(0.001f) ? 0.0f : static_cast<float>(x);
}

// The output current of a DAC count, cut to 0.1 mA after adding 0.01 mA.
float CurrentOfDac(double dac, double low, double high)
{
    // Example with low 1000, high 9000 and dac 5000: 16*4000/8000 = 8, plus 4.01 gives 12.01,
    // floor(120.1)/10 gives 12.0 mA. The added 0.01 keeps 11.9999 at 12.0 instead of 11.9.
    return static_cast<float>(std::floor(10 * (16 * (dac - low) / (high - low) + 4.01)) / 10);
}

// One preset of a rotary-switch model.
struct Preset {
    // code is compared with TransConf.RotarySwitch, and the remaining fields replace InpType,
    // InpMin/InpMax and Connection. Every code in the table is distinct, so the first match is the
    // only one.
    int code;
    std::int16_t inpType;
    float lo, hi;
    std::int16_t connection;
};

// The static is built by the lambda on the first call only and shared by every later call.
const std::vector<Preset>& Presets()
{
    static const std::vector<Preset> table = [] {
        std::vector<Preset> t;
        static constexpr float kPt100[15][2] = {{-50, 0},  {-50, 50}, {-30, 0},  {-30, 30}, {0, 50},
                                                {0, 100},  {0, 150},  {0, 200},  {0, 250},  {0, 300},
                                                {0, 400},  {0, 500},  {0, 600},  {0, 800},  {0, 1000}};
        // Each range gives two presets, 0x01+i with connection 3 and 0x11+i with connection 4. For
        // example, index 5 (0..100) gives codes 0x06 and 0x16.
        for (int i = 0; i < 15; ++i) {
            t.push_back({0x01 + i, 0, kPt100[i][0], kPt100[i][1], 3});
            t.push_back({0x11 + i, 0, kPt100[i][0], kPt100[i][1], 4});
        }
        static constexpr float kDiff[4] = {25, 50, 100, 150};
        // Connection 6 is the value Decode_WorkingByte gives when neither wiring bit is set.
        for (int i = 0; i < 4; ++i)
            t.push_back({0x22 + i, 0, 0, kDiff[i], 6});
        static constexpr float kPt1000[5][2] = {{-30, 30}, {0, 30}, {0, 50}, {0, 100}, {0, 150}};
        // Pairs 0x33+i and 0x39+i leave code 0x38 without a preset.
        for (int i = 0; i < 5; ++i) {
            t.push_back({0x33 + i, 1, kPt1000[i][0], kPt1000[i][1], 3});
            t.push_back({0x39 + i, 1, kPt1000[i][0], kPt1000[i][1], 4});
        }
        t.push_back({0x44, 6, 0, 1800, 3});
        t.push_back({0x47, 8, 0, 400, 3});
        t.push_back({0x48, 8, 0, 600, 3});
        t.push_back({0x4B, 9, 0, 600, 3});
        t.push_back({0x4C, 9, 0, 1000, 3});
        t.push_back({0x4D, 9, 0, 1200, 3});
        t.push_back({0x55, 11, 0, 1200, 3});
        t.push_back({0x58, 13, 0, 1400, 3});
        t.push_back({0x59, 13, 0, 1600, 3});
        t.push_back({0x66, 2, 0, 100, 3});
        t.push_back({0x67, 2, 0, 1000, 3});
        return t;
    }();
    return table;
}

} // namespace

// Reads t.InpType, so InpType must already hold the new type; Get_ImageInputConfig sets it first.
// An input type outside every group below keeps its previous LinType.
void Decode_WorkingByte(int b194)
{
    TransConfRecord& t = TransConf;
    t.CjcMode = static_cast<std::int16_t>(Bit(b194, 1));
    // Bit 2 wins over bit 3: a byte of 0x0C gives connection 3, 0x08 gives 4, and 0x00 gives 6.
    t.Connection = Bit(b194, 2) ? 3 : (Bit(b194, 3) ? 4 : 6);
    const bool bit4 = Bit(b194, 4) != 0;
    const int i = t.InpType;
    if (i <= 1 || i == 3 || i == 18 || i == 19 || i == 20)
        t.LinType = bit4 ? 0 : 2;
    else if (i == 2)
        t.LinType = bit4 ? 3 : 2;
    else if (i == 4 || i == 5 || i == 16 || i == 30)
        t.LinType = bit4 ? 3 : 1;
    else if (InpTypeCode::IsStandardThermocouple(i))
        t.LinType = bit4 ? 0 : 1;
}

// Example: 12.3456 becomes 12345.6 + 0.5, floors to 12346, and reads back as 12.346.
float Round_ReadBack(double x)
{
    if (std::fabs(x) < static_cast<double>(0.001f))
        return 0.0f;
    return static_cast<float>(std::floor(x * 1000 + 0.5) / 1000);
}

bool Get_ImageInputConfig()
{
    TransConfRecord& t = TransConf;
    // InpType is set before the working byte is decoded because Decode_WorkingByte picks LinType
    // from it.
    t.InpType = static_cast<std::int16_t>(ReadImageAt(179));
    t.InpMin = NearZeroAsZero(Get_FloatImage(180));
    t.InpMax = NearZeroAsZero(Get_FloatImage(183));
    const int b194 = ReadImageAt(194);
    Decode_WorkingByte(b194);
    t.OutType = static_cast<std::int16_t>(Bit(b194, 5));
    t.Filter = TaggedValue::integer(static_cast<std::int16_t>(Bit(b194, 6)));
    const int b195 = ReadImageAt(195);
    // Bit 0 of C 195 overrides the connection and CJC mode just decoded from C 194.
    if (Bit(b195, 0)) {
        t.Connection = 5;
        t.CjcMode = t.InpType == 6 ? 3 : 2;
    }
    // On every model except 4, bit 3 makes the output type 2, replacing bit 5 of C 194.
    if (t.TransType != 4 && Bit(b195, 3))
        t.OutType = 2;

    // TransConf has already changed by here; on failure the caller restores its saved copy.
    if (!Send_FixedFrame(kReadCurrentPoints))
        return false;
    Get_ReplyBytes();
    const double low = RxByte1 + 256.0 * RxByte2;
    const double high = RxByte3 + 256.0 * RxByte4;
    // Equal counts would make CurrentOfDac divide by zero.
    if (low == high)
        return false; // no scale: the outputs keep what they held
    // The image byte is the high byte of a DAC count, hence the factor 256.
    t.SensBreakOut = CurrentOfDac(256.0 * ReadImageAt(186), low, high);
    // A zero byte stores -1 instead of a current.
    t.LowIsoOut = ReadImageAt(187) != 0 ? CurrentOfDac(256.0 * ReadImageAt(187), low, high) : -1.0f;
    return true;
}

bool Get_ImageConfig()
{
    TransConfRecord& t = TransConf;
    // Byte 176 names the format of the copy. The floats that follow sit three addresses apart.
    const int code = ReadImageAt(176);
    const bool rotary = Ulvo_IsRotaryModel(t.TransType);
    // A blank copy on a rotary model is accepted and filled with fixed defaults; no more of the
    // image is read.
    if (code == 255 && rotary) {
        t.FormatCode = 20;
        t.EngMin = 0;
        t.EngMax = 100;
        t.EngUnit = 0;
        t.SensorErrorMin = 0;
        t.SensorErrorMax = 0;
        t.OutMin = 4;
        t.OutMax = 20;
        t.PtXR0 = 100;
        t.IsoResLimit = 100;
        return true;
    }
    // Other codes are refused before TransConf changes.
    if (code != 30 && code != 31)
        return false;
    t.FormatCode = static_cast<std::int16_t>(code);
    t.SensorErrorMin = Round_ReadBack(Get_FloatImage(177));
    t.SensorErrorMax = Round_ReadBack(Get_FloatImage(180));
    t.EngUnit = static_cast<std::int16_t>(ReadImageAt(183));
    t.EngMin = Round_ReadBack(Get_FloatImage(184));
    t.EngMax = Round_ReadBack(Get_FloatImage(187));
    t.OutMin = Round_ReadBack(Get_FloatImage(190));
    t.OutMax = Round_ReadBack(Get_FloatImage(193));
    // These defaults stand unless the reads below replace them: model 4 replaces the mA or V
    // value, and other models replace SensBreakOut.
    t.SensBreakOut = 21.6f;
    t.SensBreakOutMa = 23.1f;
    t.SensBreakOutV = 11.1f;
    if (t.TransType == 4) {
        if (!Read_BlockD(UlvoMap::kOutType, 4))
            return true; // the caller stops on CommError
        // Output types above 4 are voltage outputs, so the value at 196 goes to the volt field.
        t.OutType = static_cast<std::int16_t>(ReadImageAt(UlvoMap::kOutType));
        (t.OutType > 4 ? t.SensBreakOutV : t.SensBreakOutMa) = Round_ReadBack(Get_FloatImage(196));
    } else {
        t.SensBreakOut = Round_ReadBack(Get_FloatImage(196));
    }
    t.LowIsoOut = Round_ReadBack(Get_FloatImage(199));
    (t.InpType == 20 ? t.PtXR0 : t.IsoResLimit) = Round_ReadBack(Get_FloatImage(202));
    return true;
}

bool Get_ImageLimits()
{
    TransConfRecord& t = TransConf;
    // Output types 5..9 are voltage outputs and 0..4 are current outputs; any other type has no
    // limits.
    const bool voltage = t.OutType >= 5 && t.OutType <= 9;
    if (!voltage && (t.OutType < 0 || t.OutType > 4))
        return true; // no limits for this output type
    if (!Read_BlockD(voltage ? 6 : 32, 4))
        return true;
    // The counts come from D 6/8 for voltage and D 32/34 for current. CalConst receives them even
    // when a later step returns.
    const std::int32_t low = ImageWord(voltage ? 6 : 32);
    const std::int32_t high = ImageWord(voltage ? 8 : 34);
    if (voltage) {
        CalConst.Dac2V = low;
        CalConst.Dac10V = high;
    } else {
        CalConst.Dac4mA = low;
        CalConst.Dac20mA = high;
    }
    if (!Read_BlockD(UlvoMap::kLimitsFirst, 4))
        return true;
    // With equal counts the limits stay unchanged and the caller treats the result as refused.
    if (low == high)
        return false;
    const double span = voltage ? 8 : 16;
    const double base = voltage ? 2 : 4;
    auto limit = [&](int addr) {
        // Example for current: low 1000, high 9000 and word 5000 give 4000/8000*16 + 4 = 12 mA.
        return static_cast<float>((ImageWord(addr) - static_cast<double>(low)) / (high - static_cast<double>(low)) * span + base);
    };
    float minLimit = limit(248);
    float maxLimit = limit(250);
    // Voltage limits are held to -1..11.5. For current, a minimum below -1 becomes 0 and a maximum
    // above 24.1 becomes 24.
    if (voltage) {
        if (minLimit < -1)
            minLimit = -1;
        if (maxLimit > 11.5f)
            maxLimit = 11.5f;
    } else {
        if (minLimit < -1)
            minLimit = 0;
        if (maxLimit > 24.1f)
            maxLimit = 24;
    }
    t.MinLimit = minLimit;
    t.MaxLimit = maxLimit;
    if (UlvoEditHooks.SetLimitUnit)
        UlvoEditHooks.SetLimitUnit(voltage);
    return true;
}

void Decode_RotarySwitch()
{
    TransConfRecord& t = TransConf;
    // These defaults remain when no preset matches, and then input type and range are left as they
    // were.
    t.SensBreakOut = 22;
    t.LinType = 0;
    t.CjcMode = 1;
    t.Connection = 3;
    for (const Preset& p : Presets()) {
        if (p.code != t.RotarySwitch)
            continue;
        t.InpType = p.inpType;
        t.InpMin = p.lo;
        t.InpMax = p.hi;
        t.Connection = p.connection;
        if (p.inpType == 2)
            t.LinType = 2;
        return;
    }
}

namespace {

// Refused means a decoder rejected the data; only this outcome makes Ulvo_ReadConfig return false.
enum class ReadEnd { Done, CommFailed, Refused };

// The read up to the closing ":J"; returns at its first failure. opened tells whether ":I" went
// out; noEmf whether the custom thermocouple's voltages could not be read.
ReadEnd ReadImages(CommSequence& seq, bool& opened, bool& noEmf)
{
    TransConfRecord& t = TransConf;
    const bool rotary = Ulvo_IsRotaryModel(t.TransType);
    // Notes the outcome of the last exchange; true while nothing has failed.
    auto went = [&seq](bool ok) { return seq.Note() && ok; };

    // Read_BlockC's result is not used; went(true) relies on the sequence note alone. opened turns
    // true before ":I" goes out, so even a failed ":I" is followed by ":J".
    Read_BlockC(176, 20);
    if (!went(true))
        return ReadEnd::CommFailed;
    opened = true;
    if (!seq.Send(kFrameI))
        return ReadEnd::CommFailed;
    // The decoders exchange frames themselves, so the sequence is noted after each one before its
    // own result is checked.
    const bool scaled = Get_ImageInputConfig();
    if (!went(true))
        return ReadEnd::CommFailed;
    if (!scaled)
        return ReadEnd::Refused;
    const int tagBase = rotary ? UlvoMap::kTagRotary : UlvoMap::kTag;
    if (!went(Read_BlockD(tagBase, 16)))
        return ReadEnd::CommFailed;
    Get_TextImage(tagBase);
    platform::DoEvents();
    if (!went(Read_BlockD(UlvoMap::kCopyFirst, UlvoMap::kCopyLength)))
        return ReadEnd::CommFailed;
    platform::DoEvents();
    const bool readable = Get_ImageConfig();
    if (!went(true))
        return ReadEnd::CommFailed;
    if (!readable)
        return ReadEnd::Refused;
    // Format 31 on non-rotary models replaces InpMax with the display-rounded value read from D
    // 136..139.
    if (!rotary && t.FormatCode == 31) {
        if (!went(Read_BlockD(136, 4)))
            return ReadEnd::CommFailed;
        t.InpMax = static_cast<float>(Round_Display(Get_FloatImage(UlvoMap::kRangeMaxRead)));
    }
    if (t.TransType == 4) {
        const bool limits = Get_ImageLimits();
        if (!went(true))
            return ReadEnd::CommFailed;
        if (!limits)
            return ReadEnd::Refused;
    }
    platform::DoEvents();
    // Custom linearisation types 3 and 5 read their points from D for formats 30 and 31, and
    // otherwise from C 202..217.
    if (t.LinType == 3 || t.LinType == 5) {
        if (t.FormatCode == 30 || t.FormatCode == 31) {
            if (!went(Read_BlockD(UlvoMap::kPointsFirst, UlvoMap::kPointsLength)))
                return ReadEnd::CommFailed;
            Get_ImageLinPoints();
        } else {
            Read_BlockC(202, 16);
            if (!went(true))
                return ReadEnd::CommFailed;
            Get_ImageLinPoints16();
            noEmf = t.InpType == 16;
        }
    }
    platform::DoEvents();
    return ReadEnd::Done;
}

} // namespace

bool Ulvo_ReadConfig()
{
    // Restored whenever the read does not end in Done with a clean sequence.
    const TransConfRecord before = TransConf;
    CommSequence seq;
    bool opened = false;
    bool noEmf = false;
    const ReadEnd end = ReadImages(seq, opened, noEmf);
    // ":J" follows any read that got as far as opening access, whatever the outcome.
    if (opened)
        seq.Send(kFrameJ);
    if (end == ReadEnd::Done && !seq.Failed()) {
        if (seq.Send(kRotarySwitchRequest)) {
            Get_ReplyBytes();
            TransConf.RotarySwitch = RxByte1;
            // RotarySwitch is stored for every model, but a preset applies only on rotary models
            // with a nonzero position.
            if (Ulvo_IsRotaryModel(TransConf.TransType) && TransConf.RotarySwitch != 0)
                Decode_RotarySwitch();
        }
    }
    // What was decoded counts only when the whole read went through.
    if (!seq.Finish() || end != ReadEnd::Done) {
        TransConf = before;
        // A communication failure returns true and shows only in CommError; a refusal returns
        // false.
        return end != ReadEnd::Refused;
    }
    if (noEmf)
        platform::MsgBox(LangMsg[28], platform::Exclamation);
    return true;
}

} // namespace calvex
