// The sensor signal of the configured input at a temperature (or at the input or engineering
// value for electrical inputs and custom linearisations), for the edited configuration and for
// the configuration read from the transmitter.
#pragma once

namespace calvex {

// Signal for CurConf in the unit of its input type (ohm, mV, mA or V). CurveResult receives the
// characteristic's value in milli-units. ApplyLoadCorr only reaches the second-generation
// input-loading correction, which applies only when it is true.
float Calc_SensorSignal(float T, bool ApplyLoadCorr = false);

// The same for TransConf, through the read-configuration routines of the drivers.
float Calc_SensorSignalRead(float T, bool ApplyLoadCorr = false);

} // namespace calvex
