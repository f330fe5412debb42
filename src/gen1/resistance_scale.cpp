#include "gen1/resistance_scale.h"

#include "core/shared_state.h"

namespace calvex {

namespace {

// Pt1000, resistance, Ni1000, D100, PtX and the types from 23 on reach the upper range; the
// transmitter record's variant also takes the Ni120 (22).
bool IsScaledType(int inpType, bool withNi120)
{
    if (inpType == 1 || inpType == 2)
        return true;
    if (inpType < 18 || inpType > 29)
        return false;
    return inpType != 22 || withNi120;
}

float Scale(double v, int inpType, int transType, bool withNi120)
{
    const double r = v / 1000.0;
    if (!IsScaledType(inpType, withNi120))
        return static_cast<float>(r);
    if (transType == 4 && r > 2000.0) {
        if (r > 6000.0 && r <= 8000.0)
            return static_cast<float>(v / 998.5);
        return static_cast<float>(r);
    }
    if (r > 1000.0)
        return static_cast<float>(v * (1.0 - (r - 1000.0) * static_cast<double>(5e-7f)) / 1000.0);
    return static_cast<float>(r);
}

} // namespace

float Scale_Resistance(double V) { return Scale(V, CurConf.InpType, CurConf.TransType, false); }

float Scale_ResistanceRead(double V) { return Scale(V, TransConf.InpType, TransConf.TransType, true); }

} // namespace calvex
