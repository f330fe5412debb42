// What the editor's fillers, handlers and checks share about units and input types: the blank
// before a caption, the degF setting, which inputs are signals, thermocouples or temperatures,
// and on which scale the range and engineering boxes show their numbers.
#pragma once

#include "core/shared_state.h"

#include <QString>

namespace calvex::edit_units {

// A panel caption: its text after one blank.
inline QString blank(const QString& text) { return QLatin1Char(' ') + text; }

inline bool degF() { return AppSettings.TemperatureUnit == 0; }
// The freezing point as the temperature boxes show it.
inline QString zeroDegrees() { return degF() ? QStringLiteral("32") : QStringLiteral("0"); }

// The mV, mA and V inputs.
inline bool isSignalInput(int t)
{
    return t == InpTypeCode::MilliVolt || t == InpTypeCode::MilliAmp || t == InpTypeCode::Volt;
}
// The thermocouples, the custom one included.
inline bool isThermocouple(int t) { return t >= InpTypeCode::TcB && t <= InpTypeCode::TcAE; }
// Entered in degrees (not ohm, mV, mA or V; the custom thermocouple is entered in mV).
inline bool tempInput(int t) { return !InpTypeCode::IsElectrical(t) && t != InpTypeCode::TcCustom; }

// The input range boxes show degF: the degF setting, a temperature input, and not the
// differential connection.
inline bool rangeInF(const TransConfRecord& c) { return degF() && tempInput(c.InpType) && c.Connection != 6; }
// The engineering boxes show degF only for the custom thermocouple under the degF setting.
inline bool engInF() { return degF() && CurConf.InpType == InpTypeCode::TcCustom; }

} // namespace calvex::edit_units
