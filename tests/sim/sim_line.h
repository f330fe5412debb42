// In-process transports for a simulated transmitter: a serial port and a USB adapter that hand
// frames to a SimTransmitter and deliver its replies on the platform clock. With the fake clock
// of the tests, waiting advances virtual time, so time-outs and late replies cost no real time.
//
//   test::SimTransmitter sim = test::SimTransmitter::Gen2(101);
//   test::ScopedSimSerial line(sim);  // installed as the program's serial port, ComPort 1
//   Read_BlockD(288, 20);
#pragma once

#include "platform/serial_port.h"
#include "platform/usb_adapter.h"
#include "sim/sim_transmitter.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace calvex::test {

// The bytes on their way from the transmitter, each with the time it has arrived.
class SimLine {
public:
    explicit SimLine(SimTransmitter& sim) : sim_(&sim) {}
    SimTransmitter& sim() { return *sim_; }
    // Hands bytes to the transmitter now.
    void Send(const QByteArray& bytes);
    // True when a byte has arrived.
    bool Ready() const;
    QByteArray Take(int maxBytes);
    // Drops what has arrived; what is still on its way comes later.
    void Discard();
    // Waits on the platform clock until a byte has arrived or ms have passed.
    platform::WaitResult Wait(int ms);

private:
    SimTransmitter* sim_;
    SimReplyQueue<double> queue_; // in order of arrival
};

class SimSerialPort final : public platform::SerialPort {
public:
    explicit SimSerialPort(SimTransmitter& sim) : line_(sim) {}
    platform::SerialOpenResult Open(const QString& device) override;
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    QString Device() const override { return device_; }
    void DiscardInput() override { line_.Discard(); }
    bool Write(const QByteArray& bytes) override;
    QByteArray Read(int maxBytes) override;
    platform::WaitResult WaitForInput(int ms) override;

    bool Ready() const { return open_ && line_.Ready(); }
    SimLine& line() { return line_; }
    int opens = 0;
    std::vector<QByteArray> written;

private:
    bool gone();
    SimLine line_;
    bool open_ = false;
    QString device_;
};

class SimUsbAdapter final : public platform::UsbAdapter {
public:
    explicit SimUsbAdapter(SimTransmitter& sim);
    bool Connected() override;
    QString OpenError() override { return {}; }
    QString InterfaceText() override { return interfaceText; }
    QString PortName() override { return portName; }
    QString Restart() override;
    QString ShutDown() override;
    QString Close() override;
    QString IdentificationText() override { return QStringLiteral("Simulated transmitter interface"); }
    QString DeviceText() override;
    bool ByteWaiting() override;
    int ReadByte() override;
    bool SendFrame(QByteArray& frame) override;
    platform::WaitResult WaitForByte(int ms) override;

    QString interfaceText = QStringLiteral("Simulated USB interface");
    QString portName = QStringLiteral("/dev/sim-usb");
    bool connected = true;
    int restarts = 0, closes = 0, shutdowns = 0;
    std::vector<QByteArray> sent;

private:
    SimSerialPort port_;
};

// Installs a simulated serial port as the program's port for the life of the object: the port
// is open, AppSettings.ComPort is 1 and the settings name the device "sim" for port 1 (so the
// port can be opened again by number).
class ScopedSimSerial {
public:
    explicit ScopedSimSerial(SimTransmitter& sim);
    ~ScopedSimSerial();
    ScopedSimSerial(const ScopedSimSerial&) = delete;
    ScopedSimSerial& operator=(const ScopedSimSerial&) = delete;
    SimSerialPort port;
};

// Installs a simulated USB adapter (connected) as the program's adapter for the life of the object.
class ScopedSimUsb {
public:
    explicit ScopedSimUsb(SimTransmitter& sim);
    ~ScopedSimUsb();
    ScopedSimUsb(const ScopedSimUsb&) = delete;
    ScopedSimUsb& operator=(const ScopedSimUsb&) = delete;
    SimUsbAdapter adapter;
};

} // namespace calvex::test
