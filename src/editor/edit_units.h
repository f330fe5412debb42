// What the editor's fillers, handlers and checks share about units and input types: the blank
// before a caption, the degF setting, and on which scale the range and engineering boxes show
// their numbers.
#pragma once

#include "core/shared_state.h"

#include <QString>

namespace calvex::edit_units {

// A panel caption: its text after one blank.
inline QString blank(const QString& text) { return QLatin1Char(' ') + text; }

inline bool degF() { return AppSettings.TemperatureUnit == 0; }
// The freezing point as the temperature boxes show it.
inline QString zeroDegrees() { return degF() ? QStringLiteral("32") : QStringLiteral("0"); }

// The input range boxes show degF: the degF setting, a temperature input, and not the
// differential connection.
inline bool rangeInF(const TransConfRecord& c)
{
    return degF() && InpTypeCode::IsTemperatureInput(c.InpType) && c.Connection != 6;
}
// The engineering boxes show degF only for the custom thermocouple under the degF setting.
inline bool engInF() { return degF() && CurConf.InpType == InpTypeCode::TcCustom; }

} // namespace calvex::edit_units
