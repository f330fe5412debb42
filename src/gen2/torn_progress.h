// The progress window (StatusIndicator) as the second-generation transfers drive it.
#pragma once

#include "core/lang_tables.h"
#include "dialogs/status_indicator.h"
#include "link/config_read.h"
#include "platform/platform.h"

namespace calvex::tornui {

inline void Progress(float fraction) { StatusIndicator_Update(fraction); }
inline void Head(const QString& text) { StatusIndicator_SetHead(text); }
inline bool Loaded() { return StatusIndicator_Loaded(); }
inline void Close() { StatusIndicator_Close(); }

} // namespace calvex::tornui
