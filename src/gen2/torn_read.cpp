/*
 * Reads a second-generation transmitter's memory into ReadImage block by block with Read_BlockD,
 * then decodes it through the shared codec register ValLong. Calibration constants go into the
 * Cal* globals, the configuration mirror into TransConf and, for a custom linearisation, the data
 * pairs into TransConf as well. Each reader fetches all its blocks before it assigns anything, so
 * a failed block read returns with the earlier values still in place. Torn_ReadConfig frames its
 * reads with :G and :H and reports progress through the tornui wrappers.
 */
#include "gen2/torn_read.h"

#include "core/numeric.h"
#include "core/shared_state.h"
#include "gen2/image_map.h"
#include "gen2/torn_const.h"
#include "gen2/torn_progress.h"
#include "link/codecs.h"
#include "link/config_read.h"
#include "link/frames.h"
#include "link/memory_image.h"

#include <array>

namespace calvex {

namespace {

constexpr char kOpenConfig[] = ":G00000000000000!";
constexpr char kLeaveConfig[] = ":H00000000000000!";
constexpr std::size_t kExtracting = 148;   // LangText: "Extracting configuration"
constexpr std::size_t kReadingCustom = 149; // LangText: "Reading cutomized configuration"
constexpr std::size_t kReinit = 150;        // LangText: "Reinitializing transmitter"

// Decodes the signed 24-bit value at image index i. The result passes through the shared ValLong,
// so it must be taken before the next codec call.
std::int32_t LongAt(int i)
{
    Get_Long24Image(i);
    return ValLong;
}
// The unsigned 16-bit word at i, 0..65535, also returned through ValLong.
std::int32_t WordAt(int i)
{
    Get_Word16Image(i);
    return ValLong;
}

} // namespace

void Torn_ReadCalConst()
{
    // The layout is chosen from CurConf and TransVersion, so both must be current before the call.
    const bool older = CurConf.Connection == 4 || CurConf.InpType == 4 || TransVersion < 14;
    if (older) {
        if (!Read_BlockD(8, 40))
            return;
    } else if (!Read_BlockD(801, 20) || !Read_BlockD(841, 8)) {
        return;
    }
    // These blocks serve both layouts: the mV value at 34, the cold junction at 37, the
    // temperature float at 40, the DAC words at 43 and 45, the other mV values at 740..751 and the
    // zero-mV value at 844.
    if (!Read_BlockD(34, 16) || !Read_BlockD(740, 12) || !Read_BlockD(841, 8))
        return;
    for (int k = 0; k < 6; ++k) {
        const auto K = static_cast<std::size_t>(k);
        if (older) {
            // Six values three bytes apart: 16..33 in the older layout, 801..818 in the newer.
            CalResB[K] = LongAt(16 + 3 * k);
            CalZeroOhmDiv[K] = 0;
        } else {
            CalResB[K] = LongAt(801 + 3 * k);
            // Each channel gets the zero-ohm count halved k times: a count of 8000 gives 8000,
            // 4000, 2000, 1000, 500 and 250.
            CalZeroOhmDiv[K] = num::ToInt32(LongAt(841) / static_cast<double>(1 << k));
        }
    }
    CalZeroMv = LongAt(844);
    CalMv = {LongAt(740), LongAt(34), LongAt(743), LongAt(746), LongAt(749)};
    CalCjc = LongAt(37);
    CalTemp = static_cast<float>(Get_FloatImage(40));
    CalDac4 = WordAt(43);
    CalDac20 = WordAt(45);
}

bool Get_CustTableImage()
{
    if (!Read_BlockD(76, 4) || !Read_BlockD(80, 84) || !Read_BlockD(168, 84))
        return false;
    TransConfRecord& t = TransConf;
    // Byte 79 holds the index of the last pair, so n counts the pairs. The input words sit two
    // bytes apart from 80 and the engineering words from 168.
    const int n = ReadImageAt(79) + 1;
    const int y0 = WordAt(80);
    const int yN = WordAt(80 + 2 * (n - 1));
    const int x0 = WordAt(168);
    const int xN = WordAt(168 + 2 * (n - 1));
    // Equal end words would make the divisions below divide by zero, and an n above the array size
    // would index past CustX.
    if (n < 2 || n > static_cast<int>(t.CustX.size()) || y0 == yN || x0 == xN) {
        t.CustNoOfPairs = 0; // no table to interpolate in
        return false;
    }
    const float inSpan = t.InpMax - t.InpMin;
    const float engSpan = t.EngMax - t.EngMin;
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Each word is mapped linearly from its end words onto the range: with InpMin 0, InpMax
        // 100, y0 1000 and yN 5000, a word of 3000 gives 50.
        t.CustY[k] = t.InpMin + static_cast<float>(WordAt(80 + 2 * i) - y0) * inSpan / static_cast<float>(yN - y0);
        t.CustX[k] = t.EngMin + static_cast<float>(WordAt(168 + 2 * i) - x0) * engSpan / static_cast<float>(xN - x0);
    }
    t.CustNoOfPairs = static_cast<std::uint8_t>(n);
    return true;
}

bool Torn_ReadConfig()
{
    using namespace tornui;
    // With ShowProgress -1 the window is driven. Otherwise the reads run silently and the custom
    // table is not read.
    const bool shown = ShowProgress == -1;
    Send_FixedFrame(kOpenConfig);
    struct Block { int addr, len; float after; };
    // after is the fraction shown once a block is read. The block at 692 shows none, and its step
    // completes with the block at 776 at 1.0.
    static constexpr std::array<Block, 14> kBlocks = {{{288, 20, 0.077f}, {308, 24, 0.17f}, {336, 16, 0.23f},
        {512, 20, 0.31f}, {532, 20, 0.38f}, {552, 20, 0.46f}, {572, 20, 0.54f}, {592, 20, 0.62f},
        {612, 20, 0.69f}, {632, 20, 0.77f}, {652, 20, 0.85f}, {672, 20, 0.92f}, {692, 32, -1.0f},
        {776, 8, 1.0f}}};
    // An error left by an earlier step reads no block at all and ends on the failure path.
    bool failed = CommError != 0;
    for (std::size_t i = 0; i < kBlocks.size() && !failed; ++i) {
        const Block& b = kBlocks[i];
        // The last two blocks are one step, tested after both; a failure of the first of them
        // still counts.
        failed = !Read_BlockD(b.addr, b.len);
        if (b.after < 0.0f && failed) {
            // Its result is ignored; the failure of the block before it already decides the
            // outcome.
            Read_BlockD(kBlocks[i + 1].addr, kBlocks[i + 1].len);
            break;
        }
        if (!failed && shown && b.after >= 0.0f)
            Progress(b.after);
    }
    platform::DoEvents();
    if (failed) {
        // Nothing is decoded from a half-read mirror, and configuration mode stays as it is.
        if (shown)
            Close();
        CommError = -1;
        // True on a communication failure: the caller learns of it from CommError, not from the
        // return value.
        return true;
    }
    if (shown) {
        Head(LangText[kExtracting]);
        Progress(0);
        platform::DoEvents();
    }
    // A copy so that a failed table read can restore the configuration decoded before it.
    const TransConfRecord before = TransConf;
    Get_ConfigMirror();
    bool usable = true;
    // Without the window the table is not read, so the custom pairs stay as they were and usable
    // stays true.
    if ((TransConf.LinType == 3 || TransConf.LinType == 5) && shown) {
        Head(LangText[kReadingCustom]);
        Progress(0);
        usable = Get_CustTableImage();
        platform::DoEvents();
        if (CommError != 0) {
            TransConf = before; // the read is committed only whole
            Close();
            return true;
        }
    }
    if (shown) {
        Head(LangText[kReinit]);
        platform::DoEvents();
        Progress(0);
    }
    // Sent only after a clean read; the failure paths above return without it.
    Send_FixedFrame(kLeaveConfig);
    return usable;
}

} // namespace calvex
