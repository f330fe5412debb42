// What the editor's fillers, handlers and checks share about units and input types: the blank
// before a caption and the freezing point as the boxes show it.
#pragma once

#include "core/shared_state.h"

#include <QString>

namespace calvex::edit_units {

// A panel caption: its text after one blank.
inline QString blank(const QString& text) { return QLatin1Char(' ') + text; }

// The freezing point as the temperature boxes show it.
inline QString zeroDegrees() { return IsDegF() ? QStringLiteral("32") : QStringLiteral("0"); }

} // namespace calvex::edit_units
