/*
 * Builds and sends the first-generation basic-calibration data: the constant block from CalConst,
 * the 35 preset slots in seven groups, and the standard working configuration. Each group puts
 * CurConf into one slot's settings, computes the parameters with Calc_UlvoParams and packs them
 * into WriteImage, then writes the group's one or two blocks. Every failure is passed on through
 * CommError or a false return. The save sequences call these in a fixed order: constant block,
 * groups 0..6, then the working configuration.
 */
#include "calibration/calib_tables.h"

#include "core/shared_state.h"
#include "gen1/ulvo_frames.h"
#include "gen1/ulvo_image.h"
#include "gen1/ulvo_params.h"
#include "link/codecs.h"
#include "link/config_read.h"
#include "link/frames.h"
#include "link/memory_image.h"

#include <QString>
#include <array>

namespace calvex {

namespace {

// The value goes through the global ValLong, which Put_Long24Image packs at image index i.
void PutLong(int i, std::int32_t v)
{
    ValLong = v;
    Put_Long24Image(i);
}

// Slot numbers equal index plus one, so CalibSlot(n) reads index n - 1; fields follow
// CalibSlotDef.
constexpr std::array<CalibSlotDef, 35> kSlots{{
    {1, 0, -50, 0, 3, 0},    {2, 0, -50, 50, 3, 0},   {3, 0, -30, 0, 3, 0},    {4, 0, -30, 30, 3, 0},
    {5, 0, 0, 50, 3, 0},     {6, 0, 0, 100, 3, 0},    {7, 0, 0, 150, 3, 0},    {8, 0, 0, 200, 3, 0},
    {9, 0, 0, 250, 3, 0},    {10, 0, 0, 300, 3, 0},   {11, 0, 0, 400, 3, 0},   {12, 0, 0, 500, 3, 0},
    {13, 0, 0, 600, 3, 0},   {14, 0, 0, 800, 3, 0},   {15, 0, 0, 1000, 3, 0},  {16, 0, 0, 25, 6, 0},
    {17, 0, 0, 50, 6, 0},    {18, 0, 0, 100, 6, 0},   {19, 0, 0, 150, 6, 0},   {20, 1, -30, 30, 3, 0},
    {21, 1, 0, 30, 3, 0},    {22, 1, 0, 50, 3, 0},    {23, 1, 0, 100, 3, 0},   {24, 1, 0, 150, 3, 0},
    {25, 6, 0, 1800, 3, 0},  {26, 8, 0, 400, 3, 1},   {27, 8, 0, 600, 3, 1},   {28, 9, 0, 600, 3, 1},
    {29, 9, 0, 1000, 3, 1},  {30, 9, 0, 1200, 3, 1},  {31, 11, 0, 1200, 3, 1}, {32, 13, 0, 1400, 3, 1},
    {33, 13, 0, 1600, 3, 1}, {34, 2, 0, 100, 3, 0},   {35, 2, 0, 1000, 3, 0},
}};

// The groups cover slots 1..35 in order. Second blocks directly follow their first, for example
// group 4 writes D 956..1075, then D 1076..1215.
constexpr std::array<CalibSlotGroup, 7> kGroups{{
    {1, 6, 0, {284, 0}, {168, 0}},
    {7, 12, 0, {452, 0}, {168, 0}},
    {13, 18, 0, {620, 0}, {168, 0}},
    {19, 24, 0, {788, 0}, {168, 0}},
    {25, 29, 0, {956, 1076}, {120, 140}},
    {30, 33, 0, {1216, 1316}, {100, 108}},
    {34, 35, 2, {1476, 0}, {32, 0}},
}};

// The fields every slot group and the working configuration share.
void SetCommonFields(TransConfRecord& c)
{
    c.OutType = 0;
    c.Filter = TaggedValue::integer(0);
    c.SensBreakOut = 21.6f;
    c.LowIsoOut = -1.0f;
    c.TagNo = QString(15, QLatin1Char(' '));
    c.CjcMode = 0;
}

} // namespace

int CalibConstBlockLength(int model)
{
    // For example, model 4 sends D 0..43 and model 3 sends D 0..39.
    if (Ulvo_IsRotaryModel(model))
        return 36;
    return model == 4 ? 44 : 40;
}

void Fill_CalibConstImage(int model)
{
    const CalConstRec& k = CalConst;
    SetWriteImage(0, 22);
    SetWriteImage(1, 1);
    SetWriteImage(2, 1);
    for (int i = 3; i <= 9; ++i)
        SetWriteImage(i, 0);
    // Model 4 alone puts counts into bytes 3..9, which every model first zeroes.
    if (model == 4) {
        PutLong(3, k.Cnt5000R);
        PutLong(6, k.Dac2V);
        PutLong(8, k.Dac10V);
    }
    // Model 3 sends milliamp counts at 10..18 and zeroes 19..24; the other models send resistance,
    // millivolt and 20 mA counts there.
    if (model == 3) {
        PutLong(10, k.Cnt4mA);
        PutLong(13, k.Cnt8mA);
        PutLong(16, k.Cnt40mA);
        for (int i = 19; i <= 24; ++i)
            SetWriteImage(i, 0);
    } else {
        PutLong(10, k.Cnt100R);
        PutLong(13, k.Cnt200R);
        PutLong(16, k.Cnt1000R);
        PutLong(19, k.Cnt50mV);
        PutLong(22, k.Cnt20mA);
    }
    PutLong(25, k.CntCjc);
    // The terminal temperature goes in as a float at 28 after Float2Bytes converts it.
    Float2Bytes(k.CalTermTemp);
    Put_FloatImage(28);
    SetWriteImage(31, 0);
    PutLong(32, k.Dac4mA);
    PutLong(34, k.Dac20mA);
    if (Ulvo_IsRotaryModel(model))
        return;
    // Taken before the write at 36, which reaches byte 39, so the value Build_CalibConstBlock
    // copied from the transmitter can be put back.
    const int byte39 = WriteImage[39];
    PutLong(36, k.CntA5);
    if (model == 4) {
        PutLong(39, k.Cnt5V);
        SetWriteImage(42, 0);
        SetWriteImage(43, 0);
    } else {
        SetWriteImage(39, byte39); // A5's top byte never reaches the transmitter's own byte 39
    }
}

void Build_CalibConstBlock()
{
    const int model = TransConf.TransType;
    const int len = CalibConstBlockLength(model);
    if (!Ulvo_IsRotaryModel(model) && model != 4) {
        // A failed read returns before anything is sent, leaving CommError as the read left it.
        if (!Read_BlockD(36, 4))
            return;
        SetWriteImage(39, ReadImage[39]);
    }
    Fill_CalibConstImage(model);
    if (!Write_BlockB(0, len))
        return;
    if (Ulvo_IsRotaryModel(model))
        return;
    if (!Read_BlockD(0, len))
        return;
    if (!Verify_Image(0, len))
        CommError = -1;
}

// at() throws for n outside 1..35 or g outside 0..6.
const CalibSlotDef& CalibSlot(int n) { return kSlots.at(static_cast<std::size_t>(n - 1)); }
const CalibSlotGroup& CalibGroup(int g) { return kGroups.at(static_cast<std::size_t>(g)); }

bool Fill_CalibGroup(int g)
{
    const CalibSlotGroup& grp = CalibGroup(g);
    TransConfRecord& c = CurConf;
    c.TransType = TransConf.TransType;
    SetCommonFields(c);
    c.LinType = grp.linType;
    if (g == 0)
        c.RotarySwitch = 1; // stays set through the later groups until the working configuration
    for (int n = grp.firstSlot; n <= grp.lastSlot; ++n) {
        const CalibSlotDef& s = CalibSlot(n);
        // Each slot overwrites the same CurConf fields, so only the last slot's settings remain in
        // CurConf after the loop.
        c.InpType = s.inpType;
        c.InpMin = s.inpMin;
        c.InpMax = s.inpMax;
        c.Connection = s.connection;
        c.CjcMode = s.cjcMode;
        if (!Calc_UlvoParams())
            return false;
        Put_CalibSlotImage(n);
    }
    return true;
}

bool Send_CalibGroup(int g)
{
    if (!Fill_CalibGroup(g)) {
        CommError = -1;
        return false;
    }
    const CalibSlotGroup& grp = CalibGroup(g);
    // A zero second length stops after one block; for example, group 0 writes only D 284..451.
    for (int b = 0; b < 2 && grp.blockLen[b] > 0; ++b)
        if (!Write_BlockB(grp.blockAddr[b], grp.blockLen[b]))
            return false;
    return true;
}

void Calc_CalibSet_Pt100Low() { Send_CalibGroup(0); }
void Calc_CalibSet_Pt100High() { Send_CalibGroup(1); }
void Calc_CalibSet_Pt100Wide() { Send_CalibGroup(2); }
void Calc_CalibSet_Pt100Mid() { Send_CalibGroup(3); }
void Calc_CalibSet_TcA() { Send_CalibGroup(4); }
void Calc_CalibSet_TcB() { Send_CalibGroup(5); }
void Calc_CalibSet_Resistance() { Send_CalibGroup(6); }

bool Set_CalibBaseConfig()
{
    TransConfRecord& c = CurConf;
    // Model 3 gets a 4..20 mA input with linearisation 1, and every other model gets input type 0
    // over 0..600.
    const bool current = TransConf.TransType == 3;
    c.TransType = TransConf.TransType;
    c.FormatCode = 31;
    c.InpType = current ? 5 : 0;
    c.InpMin = current ? 4 : 0;
    c.InpMax = current ? 20 : 600;
    c.LinType = current ? 1 : 0;
    c.Connection = 3;
    // Called after Connection but before the sensor-break fields, so it resets CjcMode to 0 and
    // leaves the fields set below as they are.
    SetCommonFields(c);
    c.SensBreakOutMa = 23.1f;
    c.SensBreakOutV = 11.1f;
    c.RotarySwitch = 0;
    c.EngMin = 0;
    c.EngMax = 100;
    c.EngUnit = 0;
    c.SensorErrorMin = 0;
    c.SensorErrorMax = 0;
    c.OutMin = 4;
    c.OutMax = 20;
    c.PtXR0 = 100;
    c.IsoResLimit = 100;
    if (!Calc_UlvoParams())
        return false;
    Put_ConfigImage();
    return true;
}

} // namespace calvex
