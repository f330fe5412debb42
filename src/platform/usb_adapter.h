// The USB interface adapter. On this platform an adapter is a serial device named in the
// installation's settings; without one it reports that it is not connected, and the frame
// exchange uses the serial port.
#pragma once

#include "platform/serial_port.h"

#include <QByteArray>
#include <QString>

namespace calvex::platform {

class UsbAdapter {
public:
    virtual ~UsbAdapter() = default;
    // True while the adapter is connected (configured and its device open).
    virtual bool Connected() = 0;
    // Why a configured adapter is not connected: the refusal of its device's last open
    // (permission, lock, missing device); "" when it is connected or none is configured.
    virtual QString OpenError() = 0;
    // A short text about the interface; "" when there is no adapter.
    virtual QString InterfaceText() = 0;
    // The adapter's port name (its device path); "" when there is no adapter.
    virtual QString PortName() = 0;
    // Opens the interface again (after Close).
    virtual QString Restart() = 0;
    // Shuts the interface down for the end of the run.
    virtual QString ShutDown() = 0;
    // Closes the interface.
    virtual QString Close() = 0;
    // The identification text of the interface layer.
    virtual QString IdentificationText() = 0;
    // "Ulvo..." when a transmitter of the family answers the identification request on the
    // transport that carries the frames (the adapter, or the serial port when no adapter is
    // connected); "NONE" when none answers.
    virtual QString DeviceText() = 0;
    // True while a received byte is waiting.
    virtual bool ByteWaiting() = 0;
    // The next received byte 0..255 (0 when none is waiting).
    virtual int ReadByte() = 0;
    // Sends the frame; the frame is passed by reference and the caller takes back what it holds.
    // False when the adapter did not take the frame (not connected, the device refused it).
    [[nodiscard]] virtual bool SendFrame(QByteArray& frame) = 0;
    // Blocks (without spinning) until a byte is waiting or ms milliseconds have passed.
    virtual WaitResult WaitForByte(int ms) = 0;
};

// The adapter in force: the Qt implementation unless a test or tool installed another one.
UsbAdapter& usbAdapter();
// Installs an adapter (nullptr: the Qt implementation again). The caller keeps ownership.
void SetUsbAdapter(UsbAdapter* adapter);

// Where the adapter's device is configured ("" = no adapter). Filled in at start-up by the link.
using UsbDeviceLookup = QString (*)();
void SetUsbDeviceLookup(UsbDeviceLookup lookup);
QString UsbAdapterDevice();

// How the device text is found when no adapter is connected: the link asks the transmitter on
// the serial port. Without it the device text is "NONE".
using SerialDeviceProbe = QString (*)();
void SetSerialDeviceProbe(SerialDeviceProbe probe);
// The device text on the serial line (through the probe above), for adapters that are not connected.
QString SerialLineDeviceText();

// Puts the Qt serial port and adapter back in force, closes them and forgets the adapter's
// configuration (read again on next use). Part of the program-wide reset.
void ResetLinkDevices();

} // namespace calvex::platform
