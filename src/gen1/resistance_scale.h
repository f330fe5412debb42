// The first-generation resistance measurement deviates from the ideal above 1000 ohm, and
// model 4 measures up to 8000 ohm with a range of its own above 2000 ohm. These give the signal
// such a transmitter sees for a characteristic value.
#pragma once

namespace calvex {

// V: the characteristic value in milli-units (not changed). Returns the signal in ohm (or in
// the unit of the input), scaled for the input type and model of CurConf.
float Scale_Resistance(double V);

// The same for the input type and model of TransConf.
float Scale_ResistanceRead(double V);

} // namespace calvex
