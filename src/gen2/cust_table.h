// Second-generation custom linearisation (the data-pair table of a record) and the
// input-loading correction of the second-generation input stage.
#pragma once

#include "curves/curve_state.h" // CustLinDefined, LinInMin, LinInMax, LinEngMin, LinEngMax

namespace calvex {

// Signal at the end of the range of the configuration last written (without loading
// correction); 0 until the first write. Selects the loading correction for both records.
extern float SignalAtMaxRaw;

// Publishes the end points of the custom table of CurConf for a second-generation model with
// LinType 3 or 5 (CustLinDefined -1); otherwise CustLinDefined 0 and the values stay.
void Get_CustLinEnds();

// 1000 x the signal interpolated at T in the custom table of CurConf (linear between pairs,
// the first and last segments continued beyond the ends), computed in single precision.
double Interp_CustTable(float T);
// The same on the table of TransConf.
double Interp_CustTableRead(float T);

// The signal V corrected for the loading of the input stage when ApplyLoadCorr is true and the
// input type of CurConf is a resistance input; otherwise V.
double Calc_InputLoadCorr(float V, bool ApplyLoadCorr);
// The same on the input type of TransConf (which includes the Ni120).
double Calc_InputLoadCorrRead(float V, bool ApplyLoadCorr);

// Empties the custom linearisation of CurConf for a new input type: the counts set to the
// editors' maxima (40 pairs, 8 polynomial and 4 cold-junction sections), pairs 0..40, CJC values
// 0..7, polynomial sections 0..8 and cold-junction sections 0..3 set to 0 (pair 41, CJC value 8,
// section 9 and cold-junction sections 4 and 5 stay).
void Clear_CustTables();

// Puts SignalAtMaxRaw back to its start-of-run value.
void Reset_CustTableState();

} // namespace calvex
