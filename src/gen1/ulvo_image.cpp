/*
 * Packs the configuration and computed parameters into WriteImage at fixed D addresses, and
 * unpacks calibration counts and custom points from ReadImage. Every put or get goes through the
 * codecs' shared buffers, ValLong or the float bytes, so a value is staged there and then copied.
 * The slot helpers reuse the parameter-block packers at other bases, which keeps the preset slots
 * byte-for-byte like the block from D 76 on.
 */
#include "gen1/ulvo_image.h"

#include "core/shared_state.h"
#include "gen1/ulvo_frames.h"
#include "gen1/ulvo_params.h"
#include "link/codecs.h"
#include "link/memory_image.h"

namespace calvex {

namespace {


// Leaves v in the shared ValLong, so a caller that needs ValLong afterwards sees this value.
void PutLong(int i, std::int32_t v)
{
    ValLong = v;
    Put_Long24Image(i);
}
// Float2Bytes fills the codec buffer that Put_FloatImage copies to i..i+2, so the two calls must
// stay together and in this order.
void PutFloat(int i, float v)
{
    Float2Bytes(v);
    Put_FloatImage(i);
}
// Both ends are included; nothing is written when first > last.
void PutZeros(int first, int last)
{
    for (int i = first; i <= last; ++i)
        SetWriteImage(i, 0);
}
std::int32_t GetLong(int i)
{
    Get_Long24Image(i);
    return ValLong;
}
// Both getters return through ValLong and overwrite whatever it held.
std::int32_t GetWord(int i)
{
    Get_Word16Image(i);
    return ValLong;
}

// AdCode1 .. Flags2, Gain and ZeroOffset from base on: the common head of the parameter block
// (D 76) and of every preset slot.
void PutCodesGainZero(int base)
{
    const UlvoParamsRec& p = UlvoParams;
    // The AdCodes lie one byte apart, so each overwrites the upper two bytes of the one before and
    // only the low byte of AdCode1..5 survives. The head fills base..base+13, 14 bytes.
    for (int n = 1; n <= 6; ++n)
        PutLong(base + n - 1, p.AdCode(n));
    PutLong(base + 6, p.Flags1);
    PutLong(base + 7, p.Flags2);
    PutFloat(base + 8, p.Gain);
    PutLong(base + 11, p.ZeroOffset);
}
// Breakpoint1 .. 7 from base on (D 90); the last spills two bytes past its word.
void PutBreakpoints(int base)
{
    // Two bytes apart: each breakpoint but the last keeps only its low 16 bits.
    for (int n = 1; n <= 7; ++n)
        PutLong(base + 2 * (n - 1), UlvoParams.Breakpoint(n));
}
// The cold-junction constants from base on (D 104).
void PutCjc(int base)
{
    const UlvoParamsRec& p = UlvoParams;
    // Three floats, then five 24-bit values, ending at base+23 (D 127 for base 104).
    PutFloat(base, p.CjcSlope1);
    PutFloat(base + 3, p.CjcSlope2);
    PutFloat(base + 6, p.CjcSlope3);
    PutLong(base + 9, p.CjcIntercept1);
    PutLong(base + 12, p.CjcIntercept2);
    PutLong(base + 15, p.CjcIntercept3);
    PutLong(base + 18, p.CjcCount25);
    PutLong(base + 21, p.CjcCount50);
}

} // namespace

int Ulvo_SlotBase(int n)
{
    // Example: slot 1 gives 284, slot 24 gives 928 (its 28 bytes end at 955, just below slot 25 at
    // 956), slot 34 gives 1476 and slot 35 gives 1492.
    if (n >= 1 && n <= 24)
        return UlvoMap::kSlotFirstShort + 28 * (n - 1);
    if (n >= 25 && n <= 33)
        return UlvoMap::kSlotFirstLong + 52 * (n - 25);
    if (n >= 34 && n <= 35)
        return UlvoMap::kSlotFirstBrief + 16 * (n - 34);
    return 0;
}

int Ulvo_SlotLength(int n)
{
    // Matches Put_CalibSlotImage: a 14-byte head plus 14 breakpoint bytes makes 28, plus 24 CJC
    // bytes makes 52, and a head plus two zero bytes makes 16.
    if (n >= 1 && n <= 24)
        return 28;
    if (n >= 25 && n <= 33)
        return 52;
    if (n >= 34 && n <= 35)
        return 16;
    return 0;
}

void Put_ConfigImage()
{
    const UlvoParamsRec& p = UlvoParams;
    const TransConfRecord& c = CurConf;
    const bool rotary = Ulvo_IsRotaryModel(c.TransType);
    // Parameter block.
    SetWriteImage(52, AppSettings.FiftyHz == 1 ? 1 : 0);
    PutZeros(53, 54);
    // RangeConst1..3 lie two bytes apart, so the next write cuts each to its low 16 bits.
    // SavedInpType at 67 keeps only its low byte once SavedInpMin lands at 68.
    PutLong(55, p.RangeConst1);
    PutLong(57, p.RangeConst2);
    PutLong(59, p.RangeConst3);
    PutFloat(61, p.OutScale);
    PutLong(64, p.ZeroDac);
    PutLong(67, p.SavedInpType);
    PutFloat(68, p.SavedInpMin);
    if (rotary)
        PutFloat(71, p.SavedInpMax);
    else
        PutLong(71, p.AdCode6); // with the two zero bytes above it
    // BreakDac keeps its low byte at 74 and LowIsoDac its low byte at 75, because the writes at 75
    // and 76 overwrite the rest.
    PutLong(74, p.BreakDac);
    PutLong(75, p.LowIsoDac);
    PutCodesGainZero(76);
    PutBreakpoints(90);
    PutCjc(104);
    // Rotary models end the block at D 143 with the tag text. The others carry four more floats at
    // 128..139, then the output type or zeros, then the tag at 144.
    if (rotary) {
        Put_TextImage(UlvoMap::kTagRotary); // D 143 and D 144 become 0
    } else {
        PutFloat(128, p.CurrentTerm1);
        PutFloat(131, p.CurrentTerm2);
        PutFloat(134, p.InvCntA5);
        PutFloat(137, p.SavedInpMax);
        if (c.TransType == 4) {
            // OutType occupies 140..142, so only 143 is left to zero.
            PutLong(UlvoMap::kOutType, c.OutType);
            PutZeros(143, 143);
        } else {
            PutZeros(140, 143);
        }
        Put_TextImage(UlvoMap::kTag); // D 159 and D 160 become 0
    }
    // Configuration copy.
    SetWriteImage(176, UlvoMap::kFormatCode);
    PutFloat(177, c.SensorErrorMin);
    PutFloat(180, c.SensorErrorMax);
    // EngUnit keeps one byte, because EngMin at 184 overwrites its upper two.
    PutLong(183, c.EngUnit);
    PutFloat(184, c.EngMin);
    PutFloat(187, c.EngMax);
    PutFloat(190, c.OutMin);
    PutFloat(193, c.OutMax);
    float breakOut = c.SensBreakOut;
    // Model 4 picks the sensor-break output by output type: types above 4 take the volt value, the
    // rest the mA value.
    if (c.TransType == 4)
        breakOut = c.OutType > 4 ? c.SensBreakOutV : c.SensBreakOutMa;
    PutFloat(196, breakOut);
    PutFloat(199, c.LowIsoOut);
    // Input type 20 stores PtXR0 at D 202; every other type stores the isolation-resistance limit.
    PutFloat(202, c.InpType == 20 ? c.PtXR0 : c.IsoResLimit);
    PutZeros(205, 207);
}

void Put_ImageLinPoints()
{
    // Seven points at 3-byte steps (208..228), then four EMF values (229..240), then zeros to fill
    // the 36-byte area.
    for (int k = 0; k < 7; ++k)
        PutFloat(208 + 3 * k, CurConf.LinPoints[static_cast<std::size_t>(k)]);
    for (int k = 0; k < 4; ++k)
        PutFloat(229 + 3 * k, CurConf.CjcEmf[static_cast<std::size_t>(k)]);
    PutZeros(241, 243);
}

void Pack_LimitDacs(std::int32_t minDac, std::int32_t maxDac)
{
    // maxDac at 250 overwrites the top byte of minDac, leaving minDac its low 16 bits.
    PutLong(248, minDac);
    PutLong(250, maxDac);
}

void Put_SensBreakImage()
{
    std::int32_t minDac = 0, maxDac = 0;
    // When Calc_LimitDacs fails, the bytes from 248 on in WriteImage stay as they were.
    if (Calc_LimitDacs(minDac, maxDac))
        Pack_LimitDacs(minDac, maxDac);
}

void Put_CalibSlotImage(int n)
{
    const int b = Ulvo_SlotBase(n);
    // A slot number outside 1..35 writes nothing.
    if (b == 0)
        return;
    PutCodesGainZero(b);
    // Slots 1..33 carry breakpoints at b+14, while slots 34 and 35 carry only two zero bytes.
    // Slots 25..33 also carry the CJC constants at b+28.
    if (n <= 33)
        PutBreakpoints(b + 14);
    else
        PutZeros(b + 14, b + 15);
    if (n >= 25 && n <= 33)
        PutCjc(b + 28);
}

void Get_ImageCalibData()
{
    CalConstRec& k = CalConst;
    const int model = CurConf.TransType;
    // Only model 4 reads Cnt5000R; the other models leave it unchanged.
    if (model == 4)
        k.Cnt5000R = GetLong(3);
    // One count serves both the resistance name and the current name, so both fields receive each
    // value.
    k.Cnt100R = k.Cnt4mA = GetLong(10);
    k.Cnt200R = k.Cnt8mA = GetLong(13);
    k.Cnt1000R = k.Cnt40mA = GetLong(16);
    k.Cnt50mV = GetLong(19);
    k.Cnt20mA = GetLong(22);
    k.CntCjc = GetLong(25);
    k.CalTermTemp = static_cast<float>(Get_FloatImage(28));
    // DAC counts are 16-bit words, two bytes apart.
    k.Dac4mA = GetWord(32);
    k.Dac20mA = GetWord(34);
    // Rotary models leave CntA5 and the volt fields at their earlier values.
    if (Ulvo_IsRotaryModel(model))
        return;
    k.CntA5 = GetLong(36);
    if (model == 4) {
        k.Dac2V = GetWord(6);
        k.Dac10V = GetWord(8);
        k.Cnt5V = GetLong(39);
    }
}

void Get_ImageLinPoints()
{
    for (int k = 0; k < 7; ++k)
        TransConf.LinPoints[static_cast<std::size_t>(k)] = static_cast<float>(Get_FloatImage(208 + 3 * k));
    for (int k = 0; k < 4; ++k)
        TransConf.CjcEmf[static_cast<std::size_t>(k)] = static_cast<float>(Get_FloatImage(229 + 3 * k));
}

void Get_ImageLinPoints16()
{
    // Scales a 0..60000 word to percent: 30000 gives 50.0, and 60000 gives 100.0.
    for (int k = 0; k < 7; ++k)
        TransConf.LinPoints[static_cast<std::size_t>(k)] =
            static_cast<float>(GetWord(202 + 2 * k) / 60000.0 * 100.0);
}

void Keep_Low16()
{
    // Example: 70000 gives q = 1 and a result of 4464; -70000 gives q = -1 and -4464. The sign is
    // kept, and the result lies in -65535..65535.
    const std::int32_t q = ValLong / 65536; // C++ division cuts toward zero
    ValLong = ValLong - 65536 * q;
}

} // namespace calvex
