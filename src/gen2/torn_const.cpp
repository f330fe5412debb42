#include "gen2/torn_const.h"

#include "gen2/torn_progress.h"
#include "link/codecs.h"
#include "link/frames.h"
#include "platform/platform.h"

namespace calvex {

std::array<std::int32_t, 6> CalResB{};
std::array<std::int32_t, 6> CalZeroOhmDiv{};
std::array<std::int32_t, 6> CalResA{};
std::int32_t CalZeroOhm = 0;
std::int32_t CalZeroMv = 0;
std::array<std::int32_t, 5> CalMv{};
std::int32_t CalCjc = 0;
float CalTemp = 0;
std::int32_t CalDac4 = 0;
std::int32_t CalDac20 = 0;
std::int16_t TransVersion = 0;
std::int16_t CalcErrorCode = 0;

void Torn_ReadVersion()
{
    Send_FixedFrame(":P00000000000000!");
    if (CommError != 0)
        return; // the previous version stays; the caller sees CommError
    Get_ReplyBytes();
    TransVersion = RxByte1;
}

void Refuse_Calculation(int code)
{
    if (CalcErrorCode != 0)
        return;
    CalcErrorCode = static_cast<std::int16_t>(code);
    // The program keeps running: the write that asked for the computation stops before it sends.
    platform::MsgBox(QStringLiteral("Calculation error. Errorcode %1.").arg(code), platform::Exclamation);
}

void Reset_TornConstState()
{
    CalResB = {};
    CalZeroOhmDiv = {};
    CalResA = {};
    CalZeroOhm = 0;
    CalZeroMv = 0;
    CalMv = {};
    CalCjc = 0;
    CalTemp = 0;
    CalDac4 = 0;
    CalDac20 = 0;
    TransVersion = 0;
    CalcErrorCode = 0;
}

} // namespace calvex
