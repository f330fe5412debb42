// The last live measurement of the connected transmitter: written only by the drivers' live
// reads (and LiveOutIsCurrent also by the first-generation forced output), read by the live
// views. Every field keeps its last value until a read overwrites it; a read that reports
// failure leaves the whole record as it found it.
#pragma once

#include <cstdint>

namespace calvex {

struct LiveValuesRec {
    std::int16_t LiveOutIsCurrent = 0; // -1 current output (4..20 mA scale), 0 voltage (2..10 V)
    double LiveInputValue = 0;         // in the unit of the scale the read chose
    double LiveOutputValue = 0;        // mA or V
    double LiveRawCount = 0;           // raw input count (after the custom breakpoints); 60000 = 100 %
    double LiveCjcAt25 = 0;            // CJC count difference standing for 25 degC
    double LiveCjcAt50 = 0;            // CJC count difference standing for 50 degC
    double LiveCjcOffset = 0;          // second CJC count
    double LiveCjcSignal = 0;          // first CJC count
    double LiveInputMin = 0;           // bottom of the scale of LiveInputValue
    double LiveInputMax = 0;           // top of that scale
    double LiveDacLow = 0;             // DAC count of 4 mA (voltage output: 2 V)
    double LiveDacHigh = 0;            // DAC count of 20 mA (voltage output: 10 V)
    double LiveDacNow = 0;             // present output DAC count
    std::int16_t SensorBroken = 0;     // non-zero: sensor break reported
    std::int16_t LowIsoAlarm = 0;      // non-zero: too low sensor isolation reported
    std::int16_t InputInvalid = 0;     // -1 when the input lies outside its scale beyond the band
    std::int16_t LowIsoMonitor = 0;    // non-zero: the transmitter monitors the isolation
    std::int16_t CustLinActive = 0;    // 1 when the working configuration's linearisation bit is set
    float TerminalTemp = 0;            // terminal (cold-junction) temperature, degC
    bool operator==(const LiveValuesRec&) const = default;
};
extern LiveValuesRec LiveValues;

// Every field := 0.
void Reset_LiveValuesState();

} // namespace calvex
