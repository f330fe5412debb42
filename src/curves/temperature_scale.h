// Conversion of an ITS-90 temperature into the corresponding IPTS-68 temperature.
#pragma once

namespace calvex {

// t68 for t90 (degC). At or below -190 degC t is returned unchanged, above 3900 degC the
// result is 10000. Between, t plus the tabulated difference t68 - t90, linear between nodes.
// t itself is not changed (the reference mirrors the callers that store the result back).
float Conv_T90ToT68(const float& t);

} // namespace calvex
