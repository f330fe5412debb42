// The serial line to the transmitter: one port object for the whole program, opened at
// 2400 baud, 8 data bits, no parity, 2 stop bits, DTR off and RTS on. Port numbers 1..15 map to
// device paths: the device a settings entry names for the number, else the machine's serial
// devices in the fixed order /dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*. A typed path (a
// pseudo-terminal, for example) can be opened directly with Open().
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace calvex::platform {

enum class SerialError {
    None,
    NoPort,    // port number 0 or outside 1..15, or no device for the number
    NotFound,  // the device does not exist
    NoAccess,  // the user lacks read/write permission on the device node
    InUse,     // another program holds the device (or its lock)
    Failed,    // any other failure
};

struct SerialOpenResult {
    SerialError error = SerialError::None;
    QString device;
    QString message; // readable text for the user; empty on success
    bool ok() const { return error == SerialError::None; }
};

enum class WaitResult {
    Ready,   // received bytes are waiting
    Timeout, // nothing arrived in time
    Gone,    // the device went away (unplugged) or the port is not open
};

class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Opens the device with the fixed line settings; an open port is closed first.
    [[nodiscard]] virtual SerialOpenResult Open(const QString& device) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The device path last opened (or tried).
    virtual QString Device() const = 0;
    // Throws away everything received and not yet read.
    virtual void DiscardInput() = 0;
    // Sends all bytes; false when the line refused them.
    [[nodiscard]] virtual bool Write(const QByteArray& bytes) = 0;
    // At most maxBytes of what has been received, without waiting.
    virtual QByteArray Read(int maxBytes) = 0;
    // Blocks (without spinning) until a received byte is waiting or ms milliseconds have passed
    // on the platform clock.
    virtual WaitResult WaitForInput(int ms) = 0;
};

// A new port object over QSerialPort (the adapter uses one of its own).
std::unique_ptr<SerialPort> NewQtSerialPort();

// The port in force: the Qt implementation unless a test or tool installed another one.
SerialPort& serialPort();
// Installs a port (nullptr: the Qt implementation again). The caller keeps ownership.
void SetSerialPort(SerialPort* port);

// Where the device of a port number is configured: returns the path a settings entry gives the
// number, or "" when none does. Filled in at start-up by the link; without it only the default
// order counts.
using SerialDeviceLookup = QString (*)(int number);
void SetSerialDeviceLookup(SerialDeviceLookup lookup);

// Orders device paths the fixed way: /dev/ttyS*, then /dev/ttyUSB*, then /dev/ttyACM*, each
// group by its number; other paths are left out.
QStringList OrderSerialDevices(const QStringList& paths);
// The machine's serial devices in that order.
QStringList DefaultSerialDevices();
// The device path of a port number 1..15, or "" when there is none.
QString SerialDeviceOfPort(int number);
// Opens the port in force on the device of a port number.
[[nodiscard]] SerialOpenResult OpenComPort(int number);

// The text for a device that was refused: whether the user lacks permission (the node's group
// named, typically "dialout") or another program holds it. Pure, for tests.
QString SerialRefusalMessage(const QString& device, bool userHasAccess, const QString& nodeGroup);

// How the device text of an open line is found: the link asks the transmitter on it (the
// identification request and its reply belong to the link). Filled in at start-up; without it
// the device text is "NONE".
using LineProbe = QString (*)(SerialPort& line);
void SetLineProbe(LineProbe probe);
// The device text of an open line through the probe above.
QString ProbeLine(SerialPort& line);

} // namespace calvex::platform
