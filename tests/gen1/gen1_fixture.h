// Shared set-up of the first-generation tests: one fixed set of calibration constants and the
// configurations built on it.
#pragma once

#include "core/shared_state.h"
#include "gen1/ulvo_params.h"
#include "link/memory_image.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace calvex::test {

// The calibration constants every golden image and most tests use.
inline void SetFixedCalConst()
{
    CalConst = CalConstRec{};
    CalConst.Cnt5000R = 6100000;
    CalConst.Dac2V = 6400;
    CalConst.Dac10V = 32000;
    CalConst.Cnt100R = CalConst.Cnt4mA = 123456;
    CalConst.Cnt200R = CalConst.Cnt8mA = 246000;
    CalConst.Cnt1000R = CalConst.Cnt40mA = 1228000;
    CalConst.Cnt50mV = 611000;
    CalConst.Cnt20mA = 245000;
    CalConst.CntCjc = 41000;
    CalConst.CalTermTemp = 23.5f;
    CalConst.Dac4mA = 8000;
    CalConst.Dac20mA = 40000;
    CalConst.CntA5 = 30000;
    CalConst.Cnt5V = 612000;
}

// A Pt100 0..100 degC three-wire, 4-20 mA configuration on the given model, degC, ITS-90.
inline void SetPt100Config(std::int16_t model = 1)
{
    AppSettings.TemperatureUnit = 1;
    AppSettings.TemperatureStandard = 1;
    AppSettings.FiftyHz = 1;
    TransConfRecord& c = CurConf;
    c = TransConfRecord{};
    c.TransType = model;
    c.InpType = 0;
    c.InpMin = 0;
    c.InpMax = 100;
    c.Connection = 3;
    c.CjcMode = 0;
    c.LinType = 0;
    c.OutType = 0;
    c.OutMin = 4;
    c.OutMax = 20;
    c.Filter = TaggedValue::flag(false);
    c.SensBreakOut = 21.6f;
    c.SensBreakOutMa = 21.6f;
    c.SensBreakOutV = -1;
    c.LowIsoOut = -1;
    c.EngMin = 0;
    c.EngMax = 100;
    c.EngUnit = 1;
    c.MinLimit = 3.8f;
    c.MaxLimit = 20.5f;
    c.PtXR0 = 100;
    c.IsoResLimit = 100;
    c.TagNo = QStringLiteral("TT-101");
}

// WriteImage bytes first..last.
inline std::vector<int> WrittenBytes(int first, int last)
{
    std::vector<int> out;
    for (int i = first; i <= last; ++i)
        out.push_back(WriteImage[static_cast<std::size_t>(i)]);
    return out;
}

} // namespace calvex::test
