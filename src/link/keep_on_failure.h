// Values that an exchange with the transmitter refreshes, kept for the length of that exchange:
// when it ends with CommError set, each gets back what it held at the start, so nobody sees or
// builds on half a read.
//
//   const KeepOnCommFailure keep(LiveValues, TransConf);
#pragma once

#include "link/frames.h"

#include <tuple>

namespace calvex {

template <typename... Ts>
class KeepOnCommFailure {
public:
    explicit KeepOnCommFailure(Ts&... values) : values_(values...), kept_(values...) {}
    KeepOnCommFailure(const KeepOnCommFailure&) = delete;
    KeepOnCommFailure& operator=(const KeepOnCommFailure&) = delete;
    ~KeepOnCommFailure()
    {
        if (CommError != 0)
            values_ = kept_;
    }

private:
    std::tuple<Ts&...> values_;
    std::tuple<Ts...> kept_;
};

} // namespace calvex
