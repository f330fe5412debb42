// The progress window (StatusIndicator) as the second-generation transfers drive it, through the
// hooks of the whole-configuration read; a missing hook does nothing.
#pragma once

#include "core/lang_tables.h"
#include "link/config_read.h"
#include "platform/platform.h"

namespace calvex::tornui {

inline void Progress(float fraction)
{
    if (ConfReadHooks.Status.UpDateStatus)
        ConfReadHooks.Status.UpDateStatus(fraction);
}
inline void Head(const QString& text)
{
    if (ConfReadHooks.Status.SetHead)
        ConfReadHooks.Status.SetHead(text);
}
inline bool Loaded() { return ConfReadHooks.Status.Loaded && ConfReadHooks.Status.Loaded(); }
inline void Close()
{
    if (Loaded() && ConfReadHooks.Status.Unload)
        ConfReadHooks.Status.Unload();
}

} // namespace calvex::tornui
