/*
 * Moves the configuration and calibration constants between the program's records and the
 * second-generation memory image. Put_CalConstImage and Put_ConfigMirror fill WriteImage from the
 * calibration constants and CurConf. Get_ConfigMirror reads the same offsets back into TransConf
 * through ReadImageAt and Get_FloatImage. The Set_Image functions store the filter code, the
 * connection word, byte 860 and the local date and time. Floats take three bytes, so neighbouring
 * floats sit three apart, and each polynomial section takes fifteen.
 */
#include "gen2/image_map.h"

#include "core/display_format.h"
#include "core/shared_state.h"
#include "gen2/encoders.h"
#include "gen2/image_codec.h"
#include "gen2/torn_const.h"
#include "link/codecs.h"
#include "link/memory_image.h"
#include "platform/platform.h"

#include <array>
#include <cmath>

namespace calvex {

using namespace gen2img;

namespace {

// Writes five floats, P0..P3 and LowLimit. A section's HighLimit is not written here because the
// image takes it from the next section's LowLimit, and the last section's HighLimit has its own
// float.
void PutPoly(int at, const CustPolyRec& p)
{
    PutFloat(at, static_cast<float>(p.P0));
    PutFloat(at + 3, static_cast<float>(p.P1));
    PutFloat(at + 6, static_cast<float>(p.P2));
    PutFloat(at + 9, static_cast<float>(p.P3));
    PutFloat(at + 12, static_cast<float>(p.LowLimit));
}

// Sections 0..count-1 from at, 15 bytes apart, each HighLimit the next LowLimit and the last
// HighLimit from lastHigh.
template <std::size_t N>
void GetPolys(std::array<CustPolyRec, N>& polys, int at, int count, int lastHigh)
{
    // Section i starts at at + 15 i, so custom section 1 sits at 530. count must be at least 1 for
    // the last HighLimit, and all count sections are read whatever the stored section count says.
    for (int i = 0; i < count; ++i) {
        CustPolyRec& p = polys[static_cast<std::size_t>(i)];
        const int b = at + 15 * i;
        p.P0 = Get_FloatImage(b);
        p.P1 = Get_FloatImage(b + 3);
        p.P2 = Get_FloatImage(b + 6);
        p.P3 = Get_FloatImage(b + 9);
        p.LowLimit = Get_FloatImage(b + 12);
        if (i > 0)
            polys[static_cast<std::size_t>(i - 1)].HighLimit = p.LowLimit;
    }
    polys[static_cast<std::size_t>(count - 1)].HighLimit = Get_FloatImage(lastHigh);
}

} // namespace

float FilterSeconds(const TaggedValue& filter)
{
    // Numeric values pass straight through. Text is parsed as a number, and unparsable text or any
    // other kind gives 0.
    if (filter.isNumeric())
        return filter.asSingle();
    if (filter.kind() != TaggedValue::Kind::Text)
        return 0.0f;
    return static_cast<float>(Parse_Number(filter.asText()).value_or(0.0));
}

void Put_CalConstImage()
{
    WriteImage[0] = 22;
    for (int k = 0; k < 6; ++k)
        PutLong(16 + 3 * k, CalResB[static_cast<std::size_t>(k)]);
    // The CalResA constants and the zero constants at 841 and 844 are stored only when
    // TransVersion is above 13.
    if (TransVersion > 13) {
        for (int k = 0; k < 6; ++k)
            PutLong(801 + 3 * k, CalResA[static_cast<std::size_t>(k)]);
        PutLong(844, CalZeroMv);
        PutLong(841, CalZeroOhm);
    }
    PutLong(34, CalMv[1]);
    PutLong(740, CalMv[0]);
    PutLong(743, CalMv[2]);
    PutLong(746, CalMv[3]);
    PutLong(749, CalMv[4]);
    PutLong(37, CalCjc);
    PutFloat(40, CalTemp);
    PutLong(43, CalDac4);
    PutLong(45, CalDac20); // replaces byte 45, the top byte of the 4 mA count
}

void Put_ConfigMirror()
{
    const TransConfRecord& c = CurConf;
    WriteImage[2] = 10;
    PutByte(288, c.InpType);
    PutFloat(289, c.InpMin);
    PutFloat(292, c.InpMax);
    PutByte(295, c.Connection);
    PutByte(296, c.CjcMode);
    PutByte(297, c.LinType);
    PutByte(298, c.OutType);
    PutFloat(299, FilterSeconds(c.Filter));
    PutFloat(302, c.SensBreakOut);
    PutFloat(305, c.LowIsoOut);
    PutByte(715, c.EngUnit);
    PutFloat(308, c.EngMin);
    PutFloat(311, c.EngMax);
    PutFloat(314, c.PtXR0);
    PutFloat(317, c.IsoResLimit);
    PutFloat(320, c.OutMin);
    PutFloat(323, c.OutMax);
    PutFloat(326, c.SensorErrorMin);
    PutFloat(329, c.SensorErrorMax);
    Put_TextImage(336);
    PutByte(512, c.CustNoOfPoly);
    PutByte(513, c.CustNoOfCJCPoly);
    // Byte 514 stores 1 for a polynomial linearisation (CustLinIsPoly -1) and 0 otherwise;
    // Get_ConfigMirror maps any nonzero value back to -1.
    WriteImage[514] = c.CustLinIsPoly == -1 ? 1 : 0;
    // All eight custom sections are written whatever CustNoOfPoly says, with their last HighLimit
    // at 635.
    for (int i = 0; i < 8; ++i)
        PutPoly(515 + 15 * i, c.CustPoly[static_cast<std::size_t>(i)]);
    PutFloat(635, static_cast<float>(c.CustPoly[7].HighLimit));
    const bool polys = c.CustLinIsPoly == -1;
    // Cold-junction sections carry data only for a polynomial linearisation; otherwise all four of
    // them and the float at 698 are zeros.
    for (int i = 0; i < 4; ++i)
        PutPoly(638 + 15 * i, polys ? c.CustCJCPoly[static_cast<std::size_t>(i)] : CustPolyRec{});
    PutFloat(698, polys ? static_cast<float>(c.CustCJCPoly[3].HighLimit) : 0.0f);
    PutFloat(701, c.MinLimit);
    PutFloat(704, c.MaxLimit);
    const auto& unit = c.CustEngUnit.bytes();
    for (std::size_t k = 0; k < unit.size(); ++k)
        WriteImage[707 + k] = static_cast<std::uint8_t>(unit[k]);
    PutFloat(716, c.ExtRefTemp);
}

bool Get_ConfigMirror()
{
    TransConfRecord& t = TransConf;
    // Only models 101..104 use this layout; others return false and leave TransConf as it was.
    if (t.TransType < 101 || t.TransType > 104)
        return false;
    t.InpType = static_cast<std::int16_t>(ReadImageAt(288));
    t.InpMin = static_cast<float>(Get_FloatImage(289));
    t.InpMax = static_cast<float>(Get_FloatImage(292));
    t.Connection = static_cast<std::int16_t>(ReadImageAt(295));
    t.CjcMode = static_cast<std::int16_t>(ReadImageAt(296));
    t.LinType = static_cast<std::int16_t>(ReadImageAt(297));
    t.OutType = static_cast<std::int16_t>(ReadImageAt(298));
    // The filter comes back as a plain number, so a text value written earlier returns as its
    // parsed seconds.
    t.Filter = TaggedValue::single(static_cast<float>(Get_FloatImage(299)));
    t.SensBreakOut = static_cast<float>(Get_FloatImage(302));
    t.LowIsoOut = static_cast<float>(Get_FloatImage(305));
    t.EngUnit = static_cast<std::int16_t>(ReadImageAt(715));
    t.EngMin = static_cast<float>(Get_FloatImage(308));
    t.EngMax = static_cast<float>(Get_FloatImage(311));
    t.OutMin = static_cast<float>(Get_FloatImage(320));
    t.OutMax = static_cast<float>(Get_FloatImage(323));
    t.SensorErrorMin = static_cast<float>(Get_FloatImage(326));
    t.SensorErrorMax = static_cast<float>(Get_FloatImage(329));
    t.PtXR0 = static_cast<float>(Get_FloatImage(314));
    t.IsoResLimit = static_cast<float>(Get_FloatImage(317));
    Get_TextImage(336);
    t.CustNoOfPoly = static_cast<std::uint8_t>(ReadImageAt(512));
    t.CustNoOfCJCPoly = static_cast<std::uint8_t>(ReadImageAt(513));
    t.CustLinIsPoly = ReadImageAt(514) != 0 ? -1 : 0;
    // Eight custom and four cold-junction sections, each chain closed by the float that follows
    // it.
    GetPolys(t.CustPoly, 515, 8, 635);
    GetPolys(t.CustCJCPoly, 638, 4, 698);
    // The output limits are rounded through Round_Display as they are read.
    t.MinLimit = static_cast<float>(Round_Display(Get_FloatImage(701)));
    t.MaxLimit = static_cast<float>(Round_Display(Get_FloatImage(704)));
    std::array<char, 8> unit{};
    for (std::size_t k = 0; k < unit.size(); ++k)
        unit[k] = static_cast<char>(ReadImageAt(static_cast<int>(707 + k)));
    t.CustEngUnit.setRaw(unit.data());
    t.ExtRefTemp = static_cast<float>(Get_FloatImage(716));
    t.DispMin = static_cast<float>(Get_FloatImage(776));
    t.DispMax = static_cast<float>(Get_FloatImage(779));
    return true;
}

void Set_ImageFilter()
{
    struct Row { float below; int code; };
    static constexpr std::array<Row, 11> kRows = {{{0.5f, 9}, {1, 10}, {2, 11}, {3, 12}, {4, 14}, {5, 16},
                                                  {6, 20}, {7, 25}, {8, 33}, {9, 48}, {10, 67}}};
    const float f = FilterSeconds(CurConf.Filter);
    // The first row whose bound exceeds the filter time gives the code, and 10 s or more gives
    // 100: 2.5 s stops at the bound 3 and stores 12. This table differs from the one for byte 67.
    int code = 100;
    for (const Row& r : kRows) {
        if (f < r.below) {
            code = r.code;
            break;
        }
    }
    WriteImage[864] = static_cast<std::uint8_t>(code);
}

void Set_ImageConnWord()
{
    // Resistance inputs on connections 3 and 5 store 524288 and on connection 4 store zero; every
    // non-resistance input also stores zero.
    std::int32_t word = 0;
    if (InpTypeCode::IsResistance(CurConf.InpType)) {
        switch (CurConf.Connection) {
        case 3: case 5: word = 524288; break;
        case 4: word = 0; break;
        default: return; // differential: the bytes stay as the image holds them
        }
    }
    PutLong(861, word);
}

void Set_ImageByte860() { WriteImage[860] = 255; }

void Set_ImageDateStamp()
{
    const QDateTime now = platform::LocalNow();
    const QDate d = now.date();
    const QTime t = now.time();
    const int y = d.year() - 2000;
    // The month count outgrows its byte from April 2021 on; it is kept modulo 256 so that the
    // month still follows from it together with the year byte.
    const int months = 12 * y + d.month();
    // Adding 256 before the second modulo keeps a negative value, from a year before 2000, within
    // 0..255. The month count is twelve per year since 2000 plus the month.
    WriteImage[900] = static_cast<std::uint8_t>(((y % 256) + 256) % 256);
    WriteImage[901] = static_cast<std::uint8_t>(((months % 256) + 256) % 256);
    WriteImage[902] = static_cast<std::uint8_t>(d.day());
    WriteImage[903] = static_cast<std::uint8_t>(t.hour());
    WriteImage[904] = static_cast<std::uint8_t>(t.minute());
    WriteImage[905] = static_cast<std::uint8_t>(t.second());
}

} // namespace calvex
