/*
 * Gives the program one USB interface adapter: usbAdapter() returns an adapter installed with
 * SetUsbAdapter, or else a single lazily created Qt adapter. The Qt adapter drives a serial port
 * opened on the device path that the lookup installed by SetUsbDeviceLookup returns. It reads that
 * path once, on its first call, and opens it; every later query works on that port.
 * ResetLinkDevices clears the installed overrides, closes both ports and makes the adapter read
 * its path again.
 */
#include "platform/usb_adapter.h"

#include "platform/platform.h"

namespace calvex::platform {
namespace {

// Both hooks stay null until start-up installs them; while null the adapter has no device and the
// serial device text is "NONE".
UsbDeviceLookup g_usbLookup = nullptr;
SerialDeviceProbe g_serialProbe = nullptr;

// The adapter as a serial device named in the settings. Its configuration is read on first use
// (after start-up has filled in the lookup) and again after a reset.
class QtUsbAdapter final : public UsbAdapter {
public:
    bool Connected() override
    {
        load();
        return line_ && line_->IsOpen();
    }
    QString OpenError() override
    {
        load();
        // Goes through Connected, so a refusal kept from an earlier open is hidden once the port
        // is open.
        return Connected() ? QString() : openError_;
    }
    QString InterfaceText() override
    {
        load();
        return device_.isEmpty() ? QString() : QStringLiteral("USB interface adapter");
    }
    QString PortName() override
    {
        load();
        return device_;
    }
    QString Restart() override
    {
        load();
        if (device_.isEmpty())
            return QStringLiteral("No USB interface adapter is configured.");
        return open();
    }
    QString ShutDown() override { return Close(); }
    QString Close() override
    {
        load();
        // The port object and device path are kept, so a later Restart reopens the same device.
        if (line_)
            line_->Close();
        return {};
    }
    QString IdentificationText() override { return QStringLiteral("Transmitter USB interface"); }
    QString DeviceText() override
    {
        if (Connected())
            return ProbeLine(*line_);
        return SerialLineDeviceText();
    }
    bool ByteWaiting() override { return Connected() && line_->WaitForInput(0) == WaitResult::Ready; }
    int ReadByte() override
    {
        if (!Connected())
            return 0;
        const QByteArray b = line_->Read(1);
        return b.isEmpty() ? 0 : static_cast<unsigned char>(b.at(0));
    }
    bool SendFrame(QByteArray& frame) override { return Connected() && line_->Write(frame); }
    WaitResult WaitForByte(int ms) override
    {
        if (!Connected())
            return WaitResult::Gone;
        return line_->WaitForInput(ms);
    }

    void Forget()
    {
        if (line_)
            line_->Close();
        line_.reset();
        device_.clear();
        openError_.clear();
        loaded_ = false;
    }

private:
    void load()
    {
        if (loaded_)
            return;
        // Set before the lookup, so an empty path is not looked up again until Forget clears the
        // flag.
        loaded_ = true;
        device_ = UsbAdapterDevice();
        if (!device_.isEmpty())
            open(); // a refusal is kept for OpenError; the adapter then counts as not connected
    }

    // Opens the adapter's device; the refusal text, "" on success.
    QString open()
    {
        if (!line_)
            line_ = NewQtSerialPort();
        openError_ = line_->Open(device_).message;
        return openError_;
    }

    bool loaded_ = false;
    QString device_;
    QString openError_;
    std::unique_ptr<SerialPort> line_;
};

QtUsbAdapter& qtAdapter()
{
    static QtUsbAdapter adapter;
    return adapter;
}

UsbAdapter* g_adapter = nullptr;

} // namespace

UsbAdapter& usbAdapter() { return g_adapter ? *g_adapter : qtAdapter(); }
void SetUsbAdapter(UsbAdapter* adapter) { g_adapter = adapter; }

void SetUsbDeviceLookup(UsbDeviceLookup lookup) { g_usbLookup = lookup; }
QString UsbAdapterDevice() { return g_usbLookup ? g_usbLookup().trimmed() : QString(); }

void SetSerialDeviceProbe(SerialDeviceProbe probe) { g_serialProbe = probe; }
QString SerialLineDeviceText() { return g_serialProbe ? g_serialProbe() : QStringLiteral("NONE"); }

void ResetLinkDevices()
{
    SetSerialPort(nullptr);
    SetUsbAdapter(nullptr);
    serialPort().Close();
    // Runs after the overrides are removed, so Close and Forget reach the Qt implementations.
    qtAdapter().Forget();
}

} // namespace calvex::platform
