/*
 * Connects a SimTransmitter to the program's serial-port and USB-adapter interfaces inside the
 * same process. SimLine hands each write to the transmitter at once and queues the reply bytes,
 * each stamped with its arrival time on the platform clock. Ready, Take, Discard and Wait only see
 * bytes whose time has come. SimSerialPort wraps one SimLine and counts as closed as soon as the
 * transmitter is marked unplugged. SimUsbAdapter wraps a SimSerialPort behind a connected flag
 * that Restart sets and ShutDown and Close clear. The Scoped classes install a port or adapter on
 * construction and remove it on destruction.
 */
#include "sim/sim_line.h"

#include "link/link_setup.h"
#include "platform/platform.h"
#include "core/shared_state.h"

#include <algorithm>
#include <cmath>

namespace calvex::test {

namespace {
double now() { return static_cast<double>(platform::NowMs()); }
} // namespace

void SimLine::Send(const QByteArray& bytes)
{
    const double t0 = now();
    // All replies to these bytes are timed from the same send moment t0; the lambda is how the
    // queue adds a millisecond offset to a time point.
    for (const SimReply& r : sim_->Feed(bytes))
        queue_.Put(r, t0, [](double t, double ms) { return t + ms; });
}

bool SimLine::Ready() const { return !queue_.bytes.empty() && queue_.bytes.front().at <= now(); }

QByteArray SimLine::Take(int maxBytes)
{
    QByteArray out;
    const double t = now();
    auto& q = queue_.bytes;
    // Stops at the first byte that has not arrived yet, so later bytes stay queued even when fewer
    // than maxBytes were taken.
    while (!q.empty() && out.size() < maxBytes && q.front().at <= t) {
        out += q.front().c;
        q.erase(q.begin());
    }
    return out;
}

void SimLine::Discard()
{
    const double t = now();
    auto& q = queue_.bytes;
    // Only arrived bytes are dropped: the rest of a reply still under way survives the discard and
    // can arrive as a partial reply.
    q.erase(std::remove_if(q.begin(), q.end(), [t](const auto& b) { return b.at <= t; }), q.end());
}

platform::WaitResult SimLine::Wait(int ms)
{
    if (Ready())
        return platform::WaitResult::Ready;
    const double t = now();
    const auto& q = queue_.bytes;
    // If the next byte lands within the wait, sleeps only up to its arrival, rounded up, and the
    // full ms are not spent. For example, with a byte due at t+3.2 and ms of 50, the sleep is 4
    // ms.
    if (!q.empty() && q.front().at <= t + ms) {
        platform::SleepMs(static_cast<int>(std::ceil(q.front().at - t)));
        return platform::WaitResult::Ready;
    }
    platform::SleepMs(ms);
    return Ready() ? platform::WaitResult::Ready : platform::WaitResult::Timeout;
}

// ---- serial port -------------------------------------------------------------------------------

platform::SerialOpenResult SimSerialPort::Open(const QString& device)
{
    device_ = device;
    ++opens;
    // An unplugged transmitter makes every open fail with NotFound and leaves the port closed;
    // opens still counts the attempt.
    if (line_.sim().unplugged) {
        open_ = false;
        return {platform::SerialError::NotFound, device, QStringLiteral("The serial device %1 does not exist.").arg(device)};
    }
    open_ = true;
    return {platform::SerialError::None, device, QString()};
}

bool SimSerialPort::gone()
{
    // Checked on every call, so unplugging mid-session closes the port, and it stays closed until
    // Open succeeds again.
    if (line_.sim().unplugged)
        open_ = false;
    return !open_;
}

bool SimSerialPort::Write(const QByteArray& bytes)
{
    if (gone())
        return false;
    written.push_back(bytes);
    line_.Send(bytes);
    return true;
}

QByteArray SimSerialPort::Read(int maxBytes)
{
    if (gone())
        return {};
    return line_.Take(maxBytes);
}

platform::WaitResult SimSerialPort::WaitForInput(int ms)
{
    if (gone())
        return platform::WaitResult::Gone;
    return line_.Wait(ms);
}

// ---- USB adapter -------------------------------------------------------------------------------

SimUsbAdapter::SimUsbAdapter(SimTransmitter& sim) : port_(sim) { (void)port_.Open(portName); } // Connected() tries again

bool SimUsbAdapter::Connected()
{
    if (port_.line().sim().unplugged)
        return false;
    // While the adapter counts as connected, a port closed by an unplug is reopened here once the
    // transmitter is plugged back in.
    if (connected && !port_.IsOpen() && !port_.Open(portName).ok())
        return false;
    return connected;
}

QString SimUsbAdapter::Restart()
{
    ++restarts;
    connected = true;
    return {};
}

QString SimUsbAdapter::ShutDown()
{
    ++shutdowns;
    connected = false;
    return {};
}

QString SimUsbAdapter::Close()
{
    ++closes;
    connected = false;
    return {};
}

QString SimUsbAdapter::DeviceText()
{
    if (Connected())
        return Probe_FamilyDevice(port_);
    return platform::SerialLineDeviceText();
}

bool SimUsbAdapter::ByteWaiting() { return Connected() && port_.Ready(); }

int SimUsbAdapter::ReadByte()
{
    if (!Connected())
        return 0;
    const QByteArray b = port_.Read(1);
    return b.isEmpty() ? 0 : static_cast<unsigned char>(b.at(0));
}

bool SimUsbAdapter::SendFrame(QByteArray& frame)
{
    // Recorded before the connection check, so sent also lists frames that could not go out.
    sent.push_back(frame);
    return Connected() && port_.Write(frame);
}

platform::WaitResult SimUsbAdapter::WaitForByte(int ms)
{
    if (!Connected())
        return platform::WaitResult::Gone;
    return port_.WaitForInput(ms);
}

// ---- installation ------------------------------------------------------------------------------

ScopedSimSerial::ScopedSimSerial(SimTransmitter& sim) : port(sim)
{
    Save_ComPortDevice(1, QStringLiteral("sim"));
    AppSettings.ComPort = 1;
    (void)port.Open(QStringLiteral("sim")); // a simulated line that is unplugged stays closed
    // Resetting the counter after this setup open leaves opens counting only the opens the program
    // itself makes.
    port.opens = 0;
    platform::SetSerialPort(&port);
}

ScopedSimSerial::~ScopedSimSerial() { platform::SetSerialPort(nullptr); }

ScopedSimUsb::ScopedSimUsb(SimTransmitter& sim) : adapter(sim) { platform::SetUsbAdapter(&adapter); }

ScopedSimUsb::~ScopedSimUsb() { platform::SetUsbAdapter(nullptr); }

} // namespace calvex::test
