/*
 * Picks from kModelCodeOfIndex the codes of one generation, keeping their order. Sim_Offers tests
 * membership in that same list. Sim_Served builds the transmitter and stacks that generation's
 * calibration handlers on top of it.
 */
#include "sim/sim_offer.h"

#include "core/shared_state.h"
#include "sim/sim_gen1.h"
#include "sim/sim_gen2.h"

#include <algorithm>

namespace calvex::test {

std::vector<int> Sim_OfferedModels(int gen)
{
    std::vector<int> out;
    for (const std::int16_t code : kModelCodeOfIndex)
        if (gen == 2 ? TransTypeCode::IsGen2(code) : TransTypeCode::IsGen1(code))
            out.push_back(code);
    return out;
}

bool Sim_Offers(int gen, int model)
{
    const std::vector<int> models = Sim_OfferedModels(gen);
    return std::find(models.begin(), models.end(), model) != models.end();
}

SimTransmitter Sim_Served(int gen, int model)
{
    SimTransmitter sim = gen == 2 ? SimTransmitter::Gen2(model) : SimTransmitter::Gen1(model);
    if (gen == 2) {
        Gen2_CalibrationMode(sim);
        // Wraps whatever 'C' handler is already set, so the terminal count is recomputed before
        // each C read.
        Gen2_BenchTerminal(sim, 25.0);
    } else
        Gen1_CalibrationMode(sim);
    return sim;
}

} // namespace calvex::test
