/*
 * Holds the program-wide live record; reset restores every default.
 */
#include "link/live_values.h"

namespace calvex {

LiveValuesRec LiveValues;

void Reset_LiveValuesState() { LiveValues = LiveValuesRec{}; }

} // namespace calvex
