// The settings changes that the menu commands, the settings dialog and start-up share: each is
// done in one place, so the menu marks, the setting, the serial port and the settings store
// always agree.
#pragma once

#include <QString>

namespace calvex {

// Writes the settings; when the store refuses, tells the user that the changes hold only until
// the program ends. Returns what Save_Settings returned.
bool Save_SettingsOrTell();
// Tells the user of a refused settings write (saved false) once, until a write succeeds again;
// returns saved.
bool Tell_IfSettingsNotSaved(bool saved);

// Ticks the temperature-unit menu item of the unit and sets AppSettings.TemperatureUnit
// (1 degC, 0 degF); with save, writes the settings (telling the user of a refusal).
void Apply_TemperatureUnit(bool celsius, bool save);
// Ticks the mains-frequency menu item and sets AppSettings.FiftyHz (1 for 50 Hz, 0 for 60 Hz);
// with save, writes the settings (telling the user of a refusal).
void Apply_MainsFrequency(bool fifty, bool save);

// Choosing the serial port the program talks on.
struct PortChoice {
    int port = 0;           // 1..15; 0 = no serial port
    QString refusalText;    // the message of a port that does not open; the reason follows it
    bool markMenu = true;   // tick the port's item in the Options menu ("none" after a refusal)
    bool save = true;       // write the settings after either outcome
};
// Closes the serial port and opens the chosen one. A port that opens (or no port) becomes
// AppSettings.ComPort; one that does not shows the refusal with its reason, stays closed and
// leaves AppSettings.ComPort 0. True when the chosen port is open (or none was chosen).
bool Select_SerialPort(const PortChoice& choice);

// Start-of-run state of this module.
void Reset_SettingsActions();

} // namespace calvex
