/*
 * Builds the ":N" force frame to address 0045 from ValWord, clamped to 0..65535 and split into low
 * and high bytes, and sends the fixed release frame.
 */
#include "gen2/torn_force.h"

#include "gen2/torn_progress.h"
#include "link/codecs.h"
#include "link/frames.h"

#include <algorithm>

namespace calvex {

void Torn_ForceOutput()
{
    const int count = std::clamp<std::int32_t>(ValWord, 0, 65535);
    const int low = count & 255;
    Put_AddrHex(0x45);
    DataField = QString::fromLatin1(QByteArray("01") + Byte2HexText(low) + Byte2HexText((count - low) / 256) + "00");
    Assemble_Frame('N');
    SendFrame();
}

void Torn_ReleaseOutput() { Send_FixedFrame(":N004500000000BB!"); }

} // namespace calvex
