// What calvex_sim offers: the model codes it serves per generation (those of the program's model
// list) and the transmitter it serves for one of them, whose basic or instrument calibration runs
// through on the nominal entries.
#pragma once

#include "sim/sim_transmitter.h"

#include <vector>

namespace calvex::test {

// The model codes of the generation (1 or 2) in the order of the program's model list.
std::vector<int> Sim_OfferedModels(int gen);
// Whether calvex_sim serves the model code for the generation.
bool Sim_Offers(int gen, int model);
// The simulated transmitter of the model with its calibration replies installed; a second-
// generation one reads 25 degC at its terminals, as the first generation's memory does.
SimTransmitter Sim_Served(int gen, int model);

} // namespace calvex::test
