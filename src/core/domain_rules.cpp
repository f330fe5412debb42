/*
 * Applies the temperature-unit setting: any unit other than 1 means degF, and the input tests
 * combine this with the InpTypeCode rules.
 */
#include "core/domain_rules.h"

#include "core/shared_state.h"

namespace calvex {

bool IsDegF() { return AppSettings.TemperatureUnit != 1; }

QString DegreeText() { return IsDegF() ? QStringLiteral("°F") : QStringLiteral("°C"); }

bool IsInputInDegF(int inpType) { return IsDegF() && InpTypeCode::IsTemperatureInput(inpType); }

bool IsCustomTcInDegF(int inpType) { return IsDegF() && inpType == InpTypeCode::TcCustom; }

} // namespace calvex
