/*
 * Wires the transmitter link into the platform layer and resets it. The device lookups read the
 * "Ports" settings through the platform's settings store. The two probes give the platform a
 * device text by sending the identification request through the frame layer. The hooks take effect
 * only once Install_LinkHooks has run.
 */
#include "link/link_setup.h"

#include "link/codecs.h"
#include "link/exchange_guard.h"
#include "link/frames.h"
#include "link/identify.h"
#include "link/memory_image.h"
#include "platform/platform.h"
#include "platform/serial_port.h"
#include "platform/usb_adapter.h"
#include "core/shared_state.h"

namespace calvex {
namespace {

// A probe makes one attempt of one second, not the two 4 s attempts of SendFrame.
constexpr int kProbeTimeoutMs = 1000;

QString portsSection() { return QStringLiteral("Ports"); }
QString comKey(int n) { return QStringLiteral("COM%1").arg(n); }

platform::SettingsStore* store() { return platform::services().settings; }

} // namespace

void Reset_LinkState()
{
    // The link's guard, frame, codec and image state are reset first; the platform devices are
    // reset last.
    Reset_ExchangeGuardState();
    Reset_FrameState();
    Reset_CodecState();
    Reset_ImageState();
    platform::ResetLinkDevices();
}

void Install_LinkHooks()
{
    platform::SetSerialDeviceLookup(&ComPortDevice);
    platform::SetUsbDeviceLookup(&UsbAdapterSetting);
    platform::SetSerialDeviceProbe(&Probe_SerialDevice);
    platform::SetLineProbe(&Probe_FamilyDevice);
}

QString ComPortDevice(int n)
{
    // Port numbers outside 1..15, or no settings store, give "" without reading any key.
    if (n < 1 || n > 15 || !store())
        return {};
    const QString app = EditionStrings.RegAppName;
    const QString user = store()->Get(app, portsSection(), comKey(n), QString()).trimmed();
    // A non-empty user entry wins. An entry of only spaces counts as none because of the trim.
    if (!user.isEmpty())
        return user;
    return store()->GetSystem(app, portsSection(), comKey(n)).trimmed();
}

bool Save_ComPortDevice(int n, const QString& device)
{
    if (n < 1 || n > 15 || !store())
        return false;
    return store()->Save(EditionStrings.RegAppName, portsSection(), comKey(n), device.trimmed());
}

QString UsbAdapterSetting()
{
    if (!store())
        return {};
    const QString app = EditionStrings.RegAppName;
    const QString key = QStringLiteral("UsbAdapter");
    // For the adapter the installation-wide entry wins over the user's, the reverse of
    // ComPortDevice.
    const QString system = store()->GetSystem(app, portsSection(), key).trimmed();
    if (!system.isEmpty())
        return system;
    return store()->Get(app, portsSection(), key, QString()).trimmed();
}

QString Probe_SerialDevice()
{
    const ExchangeGuard guard;
    if (!guard.Granted())
        return QStringLiteral("NONE");
    platform::SerialPort& port = platform::serialPort();
    // ComPort 0 means no port chosen and gives "NONE" without opening anything; a port already
    // open is used as it stands.
    if (AppSettings.ComPort == 0)
        return QStringLiteral("NONE");
    if (!port.IsOpen() && !platform::OpenComPort(AppSettings.ComPort).ok())
        return QStringLiteral("NONE");
    return Probe_FamilyDevice(port);
}

QString Probe_FamilyDevice(platform::SerialPort& line)
{
    const QString none = QStringLiteral("NONE");
    const ExchangeGuard guard;
    if (!guard.Granted())
        return none;
    // Exchange_OnLine leaves SendBuf, ReplyBuf and CommError alone, so a probe does not disturb
    // the result of the last exchange.
    const FrameReply reply = Parse_Reply(Exchange_OnLine(line, QByteArray(kIdentifyRequest), kProbeTimeoutMs));
    const char letter = reply.letter;
    // Only an ASCII letter counts as an answer. For example, a reply ":n..." gives the prefix plus
    // "n", while no reply (letter 0) or a digit gives "NONE".
    if (reply.text.isEmpty() || !((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')))
        return none;
    return QStringLiteral("Ulvo-") + QLatin1Char(letter);
}

} // namespace calvex
