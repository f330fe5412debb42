// Start-up wiring and reset of the transmitter link, and where its devices are configured.
//
// Settings (section "Ports" of the program's settings, user store first, then the
// installation-wide store for the serial ports; the other way round for the adapter):
//   COM1 .. COM15  the device path of a serial port number (a pseudo-terminal, for example);
//                  a number without an entry is the machine's n-th serial device
//   UsbAdapter     the device path of the USB interface adapter; none = no adapter
#pragma once

#include <QString>

namespace calvex::platform {
class SerialPort;
}

namespace calvex {

// Puts every buffer, register and image of the link back to its start-of-run value, puts the
// program's own serial port and adapter back in force and closes them.
void Reset_LinkState();
// Connects the platform's serial port and adapter to the settings above and lets the adapter's
// device text ask the transmitter on the serial port when no adapter is connected.
void Install_LinkHooks();

// The device that the settings name for serial port number n ("" = none).
QString ComPortDevice(int n);
// Names the device of serial port number n in the user's settings ("" removes the naming).
bool Save_ComPortDevice(int n, const QString& device);
// The adapter's device from the settings ("" = no adapter).
QString UsbAdapterSetting();
// The device text on the serial port: the family's "Ulvo-" + answer letter when a transmitter
// answers the identification request there, "NONE" otherwise. Leaves the frame buffers alone.
QString Probe_SerialDevice();
// The same on an open line (the adapter's own): sends the identification request and waits up
// to 1 s for its reply, through the frame layer. Holds the link; refused while an exchange runs
// ("NONE").
QString Probe_FamilyDevice(platform::SerialPort& line);

} // namespace calvex
