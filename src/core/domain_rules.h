// The codes of input types and models, and the rules that speak of them, each in one place:
// which inputs are thermocouples, RTDs, resistances or electrical inputs, which model codes
// belong to which generation, whether temperatures show in degF, the degree text and the
// degC/degF conversions.
#pragma once

#include <QString>
#include <cstdint>

namespace calvex {

namespace InpTypeCode {
constexpr std::int16_t Pt100 = 0, Pt1000 = 1, Resistance = 2, Ni100 = 3, MilliVolt = 4, MilliAmp = 5, TcB = 6,
                       TcE = 7, TcJ = 8, TcK = 9, TcL = 10, TcN = 11, TcR = 12, TcS = 13, TcT = 14, TcU = 15,
                       TcCustom = 16, TcAE = 17, Ni1000 = 18, Pt100a3916 = 19, PtX = 20, Ni120 = 22,
                       Pt100a3902 = 23, Cu10 = 24, Volt = 30;
constexpr int Count = 31;

// The thermocouples B..AE, the custom one included.
constexpr bool IsThermocouple(int code) { return code >= TcB && code <= TcAE; }
// The thermocouples with a characteristic of their own: all but the custom one.
constexpr bool IsStandardThermocouple(int code) { return IsThermocouple(code) && code != TcCustom; }
// The RTDs with a built-in curve: Pt100, Pt1000, Ni100, Ni1000 and Pt100 (a=3916).
constexpr bool IsRtdCurve(int code)
{
    return code == Pt100 || code == Pt1000 || code == Ni100 || code == Ni1000 || code == Pt100a3916;
}
// The inputs measured as a resistance: the RTDs, PtX, Ni120, Cu10 and the plain resistance.
constexpr bool IsResistance(int code)
{
    return IsRtdCurve(code) || code == Resistance || code == PtX || code == Ni120 || code == Pt100a3902
           || code == Cu10;
}
// The signal inputs: mV, mA and V.
constexpr bool IsSignal(int code) { return code == MilliVolt || code == MilliAmp || code == Volt; }
// Inputs measured and entered in their electrical unit (ohm, mV, mA, V), not as a temperature.
constexpr bool IsElectrical(int code) { return code == Resistance || IsSignal(code); }
// The same for the print-outs, which also print the custom thermocouple's range as stored (in mV);
// the editor and identification treat that type on its own, so their test leaves it out.
constexpr bool IsPrintedElectrical(int code) { return IsElectrical(code) || code == TcCustom; }
// Entered and shown in degrees: neither an electrical input nor the custom thermocouple (in mV).
constexpr bool IsTemperatureInput(int code) { return !IsPrintedElectrical(code); }
// The transmitters' measuring circuit: everything but a signal or a thermocouple (codes without a
// name included) is measured as a resistance.
constexpr bool IsMeasuredAsResistance(int code)
{
    return !(code == MilliVolt || code == MilliAmp || IsThermocouple(code) || code == Volt);
}
// The Pt100 curves (a=3850, 3916, 3902): the resistance inputs whose isolation the transmitters
// can monitor.
constexpr bool IsPt100Curve(int code) { return code == Pt100 || code == Pt100a3916 || code == Pt100a3902; }
// The transmitter monitors the sensor isolation: a Pt100 curve on three wires with monitoring
// (connection 5), or a thermocouple with a monitoring cold-junction choice (2 compensation with
// monitoring, 3 no compensation with monitoring). Nothing else, whatever the other code holds:
// the connection list also puts its index into the cold-junction code of an RTD, so a
// differential Pt100 carries 2 or 3 there without being monitored. Both drivers set the
// monitoring flag by this rule; the editor offers, the view shows and the report prints the
// low-isolation output and the isolation-resistance limit exactly then.
constexpr bool IsIsolationMonitored(int code, int connection, int cjcMode)
{
    if (IsPt100Curve(code))
        return connection == 5;
    return IsThermocouple(code) && (cjcMode == 2 || cjcMode == 3);
}
} // namespace InpTypeCode

namespace TransTypeCode {
constexpr std::int16_t None = 999;
// The first generation: model codes 0..99.
constexpr bool IsGen1(int code) { return code >= 0 && code < 100; }
// The second generation: model codes 100..199.
constexpr bool IsGen2(int code) { return code >= 100 && code <= 199; }
// Below the second generation: the first, and the negative codes only a damaged file holds, which
// the windows and print-outs handle as the first generation.
constexpr bool IsBeforeGen2(int code) { return code < 100; }
} // namespace TransTypeCode

// ---- the temperature unit ---------------------------------------------------------------------
// Temperatures are shown and entered in degF: the setting's unit is anything but 1 (degC).
bool IsDegF();
// "°C" or "°F" by the setting.
QString DegreeText();
// The temperatures of an input (its range, sensor errors and reference) show in degF: the degF
// setting and a temperature input.
bool IsInputInDegF(int inpType);
// The engineering range, data pairs and polynomial limits of a custom thermocouple show in degF:
// the degF setting and the custom thermocouple.
bool IsCustomTcInDegF(int inpType);

// degC to degF and back in double precision (a single is widened exactly before the arithmetic).
constexpr double DegCToF(double c) { return c * 1.8 + 32.0; }
constexpr double DegFToC(double f) { return (f - 32.0) / 1.8; }
// The same for a temperature difference: the factor without the offset.
constexpr double DegCDiffToF(double d) { return d * 1.8; }
constexpr double DegFDiffToC(double d) { return d / 1.8; }
// degC to degF in single precision throughout, for the values worked out as singles; a double is
// refused rather than narrowed unseen.
constexpr float DegCToFSingle(float c) { return c * 1.8f + 32.0f; }
float DegCToFSingle(double) = delete;

// ---- the engineering range --------------------------------------------------------------------
// An engineering value on the scale it is shown and typed on (degF for a custom thermocouple in
// degF) lies between -100000 and 100000; a value up to one beyond passes.
constexpr float kEngValueBound = 100001.0f;
constexpr bool IsEngValueAllowed(float shown) { return shown >= -kEngValueBound && shown <= kEngValueBound; }

} // namespace calvex
