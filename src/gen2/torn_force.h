// Forcing the output of a second-generation transmitter to a DAC count (":N" to 0045).
#pragma once

namespace calvex {

// One force frame: mode 01, ValWord (held within 0..65535) low byte, high byte, 00.
// The outcome is in CommError; nothing is shown.
void Torn_ForceOutput();

// The release frame ":N004500000000BB!", sent when the force-output window closes.
void Torn_ReleaseOutput();

} // namespace calvex
