// Thermoelectric EMF of the thermocouple types with a built-in characteristic, in microvolts
// (Single), reference junction at 0 degC. AppSettings.TemperatureStandard is read at every
// call: non-zero ITS-90, 0 IPTS-68. No range checks: outside a published range the nearest
// range's polynomial continues.
#pragma once

namespace calvex {

float Calc_EmfB(float& t);
float Calc_EmfE(float& t);
float Calc_EmfJ(float& t);
float Calc_EmfK(float& t);
// L and U have one fit each; in IPTS-68 mode t is first converted to IPTS-68 and the converted
// value stays in t.
float Calc_EmfL(float& t);
float Calc_EmfN(float& t);
float Calc_EmfR(float& t);
float Calc_EmfS(float& t);
float Calc_EmfT(float& t);
float Calc_EmfU(float& t);
// AE: one characteristic in the variable x = 1.8 t, the same in both modes.
float Calc_EmfAE(float& t);

} // namespace calvex
