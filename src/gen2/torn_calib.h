// The steps of a second-generation instrument calibration. The operator applies reference
// signals and measures the output; for each of the 22 steps the transmitter measures the applied
// signal 25 times with the step's configuration word (":a" frames), the average is scaled by the
// operator's reference value and checked against the step's window, and the result goes into a
// calibration constant (gen2/torn_const.h). Steps 20 and 21 trim the output DAC at 4 and 20 mA
// (":g" frames) from the meter values the operator types.
//
// Step routines follow one contract with the step loop (Torn_Calibrate): CalStep + 1 when the
// result is accepted, CalStep unchanged to repeat the step, CalAbort -1 to abort, and the answer
// of the step's instruction box in CalMsgAnswer (steps without a box leave it as it was; the
// cold-junction step always ends with 1). A step whose exchange failed ends at once with CalAbort
// -1 and CommError -1, having stored nothing from it; the step loop then ends the run with the
// communication error. The flow state is in link/transfer_state.h.
//
// Step order: 0 cold junction; 1 zero ohm; 2..13 the resistance pairs 100, 200, 400, 800, 1600
// and 3200 ohm, first into set B (even step), then with the same resistor into set A (odd step);
// 14 zero mV; 15..19 35, 70, 140, 280 and 500 mV; 20 output at 4 mA; 21 output at 20 mA.
// Below firmware version 14 the set-A and zero steps 1, 3, 5 .. 13 and 14 only advance.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace calvex {

// The reference values R100, R200, R400, R800, R1600, R3200 (ohm) and V35, V70, V140, V280,
// V500 (mV), from the reference file at every calibration start.
extern std::array<float, 11> CalRef;
// The step to run next, 0..21; 22 when every step is done.
extern std::uint8_t CalStep;
constexpr int kTornCalSteps = 22;

// The nominal values, used when the reference file does not exist.
inline constexpr std::array<float, 11> kCalRefNominal{100, 200, 400, 800, 1600, 3200, 35, 70, 140, 280, 500};

// The reference file read into values: the nominal values when the file does not exist, else
// its first eleven lines (lines 1..3 as singles, lines 4..11 as whole numbers rounded half to
// even), each of which must be a number above 0. On a refusal, line is the first line that is
// missing or not valid (0 when the file could not be read at all).
struct CalRefFileResult {
    bool ok = true;
    std::array<float, 11> values = kCalRefNominal;
    int line = 0;
};
CalRefFileResult Read_CalRefFile(const QString& path);
// The refusal message: LangText[233], the path and LangText[234] with the line number.
QString CalRef_ErrorText(const QString& path, int line);

// The two confirmations, then ":I" and ":D". CalProceed -1 when both were answered Yes and
// ":D" went through; a failed ":I" or ":D" sets CalAbort -1.
void Torn_ConfirmCalibration();
// CalRef from the reference file (core/settings.h CalRef_FilePath) or the nominal values; a
// file that cannot be used is named in a message and the calibration aborts (CalAbort -1).
void Torn_LoadCalRefs();
// Filter code 9 (the shortest filter time) into byte 864: ":I", ":B" 0360, ":J", ":F". Nothing
// is tested; a failed ":F" leaves CommError set for the entry into calibration mode.
void Torn_SetCalFilter();
// ":G", then ":K" (long exchanges); a failure, or one left from the filter preparation,
// aborts.
void Torn_EnterCalMode();

// Step 0: the terminal temperature typed (strictly inside 15..35 degC) and the cold-junction
// count (at least 220000).
void Torn_CalCjc();
// Steps 1..19.
void Torn_CalZeroOhm();
void Torn_CalResB100();
void Torn_CalResA100();
void Torn_CalResB200();
void Torn_CalResA200();
void Torn_CalResB400();
void Torn_CalResA400();
void Torn_CalResB800();
void Torn_CalResA800();
void Torn_CalResB1600();
void Torn_CalResA1600();
void Torn_CalResB3200();
void Torn_CalResA3200();
void Torn_CalZeroMv();
void Torn_CalMv35();
void Torn_CalMv70();
void Torn_CalMv140();
void Torn_CalMv280();
void Torn_CalMv560();
// Steps 20 and 21: the output DAC at 4 mA and 20 mA, corrected by 2048 counts per mA of the
// typed error until the typed current lies strictly within 0.0005 mA of the target; a failed
// ":g" exchange ends the step.
void Torn_CalDac4();
void Torn_CalDac20();

// The routine of step 0..21 (nullptr for any other number).
using TornCalStepFn = void (*)();
TornCalStepFn Torn_CalStepRoutine(int step);

// The arithmetic of the measuring steps 1..19, for the current CalRef: the average of 25
// readings (the sum always divided by 25, halves to even), the value stored from an average
// (64-bit products, halves to even; outside 32 bits the value does not fit), and the window.
std::int32_t Torn_CalAverage(std::int64_t sum);
struct TornCalValue {
    std::int32_t stored = 0; // the value kept in the result constant (saturated to 32 bits)
    bool fits = true;        // false: the exact value lies outside 32 bits
};
TornCalValue Torn_CalScaled(int step, std::int32_t average);
bool Torn_CalAccepted(int step, const TornCalValue& value);

// Start-of-run values of CalRef and CalStep.
void Reset_TornCalibState();

} // namespace calvex
