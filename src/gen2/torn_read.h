// Reading a second-generation transmitter: the configuration (mirror, display range and, for a
// custom linearisation, the fitted table), the calibration constants and the table itself.
#pragma once

namespace calvex {

// ":G", the mirror blocks 288..351, 512..723 and 776..783, decoded into TransConf only when
// every block went through; for LinType 3 or 5 (with the progress window only) the table; ":H"
// after a clean read. While ShowProgress is -1 it drives the progress window the caller showed
// and closes it on a failure. A communication failure shows in CommError (-1) with TransConf
// unchanged; false when the transmitter holds a table this program cannot interpret.
bool Torn_ReadConfig();

// The calibration constants, in the layout the transmitter keeps: the older one (D 8..47) for a
// four-wire or millivolt configuration in CurConf or a firmware version below 14, else the newer
// one (set A from D 801..816 in place of set B, the zero-ohm count at 841 and its halvings).
// Stops at its first failed read (CommError -1) and then keeps the previous constants.
void Torn_ReadCalConst();

// The fitted table of the transmitter as data pairs of TransConf on its input and engineering
// ranges. False when a block failed (CommError -1; the table is left as it was) or when the
// table is not one this program writes (byte 79 outside 1..41, equal end words): CustNoOfPairs
// is then 0.
bool Get_CustTableImage();

} // namespace calvex
