/*
 * Builds the second-generation configuration image in WriteImage from CurConf. Calc_ConfigImage
 * widens the input range by the sensor-error corrections and sets the range signals. It then runs
 * the encoders in a fixed order, reporting progress after most steps, and restores the entered
 * range before writing the mirror.
 */
#include "gen2/config_image.h"

#include "core/shared_state.h"
#include "curves/curve_state.h"
#include "curves/sensor_signal.h"
#include "gen2/cust_table.h"
#include "gen2/encoders.h"
#include "gen2/image_map.h"
#include "gen2/lin_table.h"
#include "gen2/torn_const.h"
#include "link/memory_image.h"

#include <algorithm>

namespace calvex {

void Set_RangeSignals(float lo, float hi)
{
    // The corrected SignalAtMax computed last replaces this uncorrected one, which survives only
    // in SignalAtMaxRaw.
    SignalAtMax = Calc_SensorSignal(hi, false);
    SignalAtMaxRaw = SignalAtMax;
    SignalAtMin = Calc_SensorSignal(lo, true);
    SignalAtMax = Calc_SensorSignal(hi, true);
}

bool Calc_ConfigImage(bool controlBytes, const std::function<void(float)>& progress)
{
    auto step = [&progress](float fraction) {
        if (progress)
            progress(fraction);
    };
    TransConfRecord& c = CurConf;
    // Bytes 0..1024 are cleared so that bytes no encoder sets are zero.
    std::fill_n(WriteImage.begin(), 1025, std::uint8_t{0});
    const float userMin = c.InpMin;
    const float userMax = c.InpMax;
    c.InpMin += c.SensorErrorMin;
    c.InpMax += c.SensorErrorMax;
    // A custom thermocouple, or an electrical input with a custom table, takes its signals from
    // the engineering range.
    if (c.InpType == 16 || (c.LinType >= 3 && InpTypeCode::IsElectrical(c.InpType)))
        Set_RangeSignals(c.EngMin, c.EngMax);
    else
        Set_RangeSignals(c.InpMin, c.InpMax);

    Calc_ZeroSpan();
    step(0.03f);
    // The result is kept until the end, so the remaining encoders still run after a failed
    // coefficient read.
    const bool coefRead = Calc_CjcConst();
    step(0.07f);
    Calc_OutStartDac();
    step(0.14f);
    Calc_InputCfg68();
    step(0.21f);
    Calc_InputCfg69();
    step(0.29f);
    Calc_InputCfg70();
    step(0.36f);
    Calc_FlagByte71();
    step(0.43f);
    Calc_FlagByte72();
    step(0.5f);
    Calc_LinTable();
    step(0.57f);
    Calc_CjcTable();
    step(0.64f);
    Calc_NamurDac();
    step(0.71f);
    Calc_SensorErrDac();
    step(0.79f);
    Calc_LowDac();
    Calc_DiagParam();
    step(0.86f);
    Calc_FilterCode();
    step(0.93f);
    Calc_DisplayData();
    // The control bytes are set only when no encoder has refused the configuration.
    if (controlBytes && CalcErrorCode == 0) {
        Set_ImageByte860();
        Set_ImageConnWord();
        Set_ImageFilter();
    }
    c.InpMin = userMin; // exactly as entered, not min + error - error
    c.InpMax = userMax;
    Put_ConfigMirror();
    step(1.0f);
    return CalcErrorCode == 0 && coefRead;
}

} // namespace calvex
