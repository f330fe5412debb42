#include "link/identify.h"

#include "link/codecs.h"
#include "link/exchange_guard.h"
#include "link/frames.h"
#include "link/memory_image.h"
#include "platform/cp1252.h"
#include "core/shared_state.h"

#include <array>

namespace calvex {

std::int16_t ConnectedTransType = 0;
std::int16_t TypeMatch = 0;
std::int16_t CalModeActive = 0;

namespace {

constexpr std::int16_t kNone = TransTypeCode::None;

// The ModelList entries that identification consults, in the order it consults them; the first
// enabled entry with the answer letter wins. A connected model accepts a configuration for its
// own code and, for some models, for one other code (never the other way round).
constexpr int kNoOther = 0x10000; // outside every 16-bit model code
struct LookupEntry {
    int index;
    std::int16_t model;
    int alsoAccepts;
};
constexpr std::array<LookupEntry, 10> kLookup = {{
    {0, 0, 10},
    {2, 2, kNoOther},
    {1, 1, kNoOther},
    {3, 3, kNoOther},
    {8, 4, kNoOther},
    {10, 10, kNoOther},
    {9, 11, 1},
    {14, 101, kNoOther},
    {15, 102, kNoOther},
    {11, 12, 2},
}};

// The memory letters: where the four bytes holding the model code (the second of them) lie.
int memoryLetterAddress(char letter)
{
    switch (letter) {
    case 'l': return 1508;
    case 'm': return 244;
    case 'n': return 772;
    default: return -1;
    }
}

bool acceptedForMemoryLetter(char letter, int model, int configured)
{
    switch (letter) {
    case 'm':
        if (EditionStrings.MemoryLetterMTakesModel1Or11)
            return configured == 1 || configured == 11; // this edition's "m" transmitters take either
        // The plain and "X" variants of the first generation accept each other's configuration.
        return configured == model || (configured == 1 && model == 11) || (configured == 2 && model == 12) ||
               (configured == 11 && model == 1) || (configured == 12 && model == 2);
    case 'n':
        return configured == model || (configured == 101 && model == 103) || (configured == 102 && model == 104);
    default: return configured == model;
    }
}

} // namespace

void Identify_Transmitter()
{
    const ExchangeGuard guard;
    if (!guard.Granted())
        return;
    CommError = -1;
    TypeMatch = 0;
    ConnectedTransType = kNone;
    YieldToEvents(); // handlers running now see no transmitter

    CommError = 0;
    Send_FixedFrame(kIdentifyRequest);
    if (CommError == -1) {
        CommError = 0;
        Send_FixedFrame(kIdentifyFallback);
        if (CommError == -1) {
            CalModeActive = 0;
            return;
        }
    }

    // The answer letter: the second character of the reply (from its ":"), the last one of a
    // shorter reply.
    const char letter = Parse_Reply(ReplyBuf).letter;
    if (letter == 'y') {
        CalModeActive = -1;
        return;
    }
    CalModeActive = 0;

    const QString letterText(cp1252::DecodeChar(static_cast<unsigned char>(letter)));
    const int configured = CurConf.TransType;
    for (const LookupEntry& e : kLookup) {
        const ModelEntry& m = EditionStrings.ModelList[static_cast<std::size_t>(e.index)];
        if (m.Enabled == 0 || m.Letter != letterText)
            continue;
        CommError = 0;
        ConnectedTransType = e.model;
        TypeMatch = (configured == e.model || configured == e.alsoAccepts) ? -1 : 0;
        return;
    }

    const int addr = memoryLetterAddress(letter);
    if (addr >= 0) {
        Send_FixedFrame(kFrameI);
        const bool read = Read_BlockD(addr, 4);
        const std::int16_t model = ReadImage[static_cast<std::size_t>(addr + 1)];
        Send_FixedFrame(kFrameJ);
        if (!read) {
            // Without the memory the model is unknown: whatever the image held before is no answer.
            CommError = -1;
            TypeMatch = 0;
            ConnectedTransType = kNone;
            return;
        }
        CommError = 0;
        ConnectedTransType = model;
        TypeMatch = acceptedForMemoryLetter(letter, model, configured) ? -1 : 0;
        return;
    }

    CommError = 0;
    TypeMatch = 0;
    ConnectedTransType = kNone;
}

void Read_RotarySwitch()
{
    const ExchangeGuard guard;
    if (!guard.Granted())
        return;
    Send_FixedFrame(kRotarySwitchRequest);
    Get_ReplyBytes();
    TransConf.RotarySwitch = RxByte1;
}

void Read_Gen1FormatCode()
{
    const ExchangeGuard guard;
    if (!guard.Granted())
        return;
    constexpr int kFormatAddr = 176;
    Send_FixedFrame(kFrameI);
    const bool read = Read_BlockD(kFormatAddr, 4);
    const std::int16_t f = ReadImage[kFormatAddr];
    TransConf.FormatCode = f;
    if (f == 255 && TransConf.TransType == 0)
        TransConf.FormatCode = 20; // an erased memory of a model 0 holds the oldest layout
    Send_FixedFrame(kFrameJ);
    if (!read)
        CommError = -1; // the closing frame must not hide the failed read
}

bool Test_NonTempInput() { return InpTypeCode::IsElectrical(CurConf.InpType); }

bool Test_SignalInput()
{
    const int t = CurConf.InpType;
    return t == InpTypeCode::MilliVolt || t == InpTypeCode::MilliAmp || t == InpTypeCode::Volt;
}

void Reset_IdentifyState()
{
    ConnectedTransType = 0;
    TypeMatch = 0;
    CalModeActive = 0;
}

} // namespace calvex
