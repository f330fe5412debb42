/*
 * Gives the program its serial line over QSerialPort. The default port is one function-local
 * QtSerialPort; SetSerialPort can install another. Every QtSerialPort object registers itself in
 * livePorts, so a Qt post routine can close any still open when the application object is
 * destroyed. A port number resolves to a device through the installed lookup first, then through
 * the machine's devices sorted by OrderSerialDevices. Open turns Qt's open errors into SerialError
 * values with a message built from the node's permissions and group. Write and WaitForInput block
 * without the event loop, and WaitForInput keeps the platform clock (NowMs/SleepMs) in step with
 * the real time spent.
 */
#include "platform/serial_port.h"

#include "platform/platform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace calvex::platform {
namespace {

// Uses access() on the device node, which checks read and write permission for the real user and
// group ids. When this is true, a PermissionError from Qt can only be a lock held elsewhere.
bool userCanUse(const QString& device)
{
    const QByteArray path = device.toLocal8Bit();
    return ::access(path.constData(), R_OK | W_OK) == 0;
}

// The group owning the device node, or "" when stat or the reentrant group lookup fails. A group
// entry too large for the 4096-byte buffer also fails (ERANGE), and the message then falls back to
// "dialout".
QString groupOfNode(const QString& device)
{
    const QByteArray path = device.toLocal8Bit();
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return {};
    struct group grp {};
    struct group* found = nullptr;
    std::vector<char> buf(4096);
    if (::getgrgid_r(st.st_gid, &grp, buf.data(), buf.size(), &found) != 0 || found == nullptr)
        return {};
    return QString::fromLocal8Bit(found->gr_name);
}

class QtSerialPort;
// Each QtSerialPort adds itself here when built and removes itself when destroyed, so
// closeLivePorts only reaches objects that still exist.
std::vector<QtSerialPort*>& livePorts()
{
    static std::vector<QtSerialPort*> ports;
    return ports;
}
void closeLivePorts();

class QtSerialPort final : public SerialPort {
public:
    QtSerialPort() { livePorts().push_back(this); }
    ~QtSerialPort() override
    {
        // Closes before leaving the list, so the post routine can never see a half-destroyed
        // object.
        Close();
        auto& live = livePorts();
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
    }

    SerialOpenResult Open(const QString& device) override
    {
        // Any earlier device is closed even when this open fails. device_ is kept even for an
        // empty or refused path, so Device() reports the last try.
        Close();
        device_ = device;
        if (device.isEmpty())
            return {SerialError::NoPort, device, QStringLiteral("No serial device is configured.")};
        // The QSerialPort stays local until it is open. On a refusal it is destroyed at return and
        // port_ stays null, so IsOpen() is false.
        auto p = std::make_unique<QSerialPort>();
        p->setPortName(device); // a path beginning with "/" is taken as it stands
        p->setBaudRate(2400);
        p->setDataBits(QSerialPort::Data8);
        p->setParity(QSerialPort::NoParity);
        p->setStopBits(QSerialPort::TwoStop);
        p->setFlowControl(QSerialPort::NoFlowControl);
        if (!p->open(QIODevice::ReadWrite))
            return refusal(device, p->error(), p->errorString());
        // Modem lines do not exist on every device (pseudo-terminals have none): not an error.
        p->setDataTerminalReady(false);
        p->setRequestToSend(true);
        // Clears whatever error the modem-line calls left, so lineGone later judges only errors of
        // an exchange.
        p->clearError();
        port_ = std::move(p);
        // Ports still open when the application object goes are closed with it, not after it.
        static const bool closesAtExit = [] {
            qAddPostRoutine(&closeLivePorts);
            return true;
        }();
        (void)closesAtExit;
        return {SerialError::None, device, QString()};
    }

    void Close() override
    {
        if (port_) {
            // The QSerialPort is destroyed after closing, so IsOpen() and lineGone both treat the
            // port as absent until the next Open.
            port_->close();
            port_.reset();
        }
    }

    bool IsOpen() const override { return port_ && port_->isOpen(); }
    QString Device() const override { return device_; }

    void DiscardInput() override
    {
        if (port_)
            port_->clear(QSerialPort::Input); // the driver's queue and the read buffer
    }

    bool Write(const QByteArray& bytes) override
    {
        if (!IsOpen())
            return false;
        // write() returns what Qt accepted into its own buffer; a short count means nothing more
        // is tried.
        if (port_->write(bytes) != bytes.size())
            return false;
        // The exchange waits without the event loop: hand the bytes to the driver now.
        QElapsedTimer t;
        t.start();
        // Drains Qt's buffer for at most 2000 ms. flush() pushes what the driver takes now; only
        // when it moves nothing is there a 100 ms wait.
        while (port_->bytesToWrite() > 0 && t.elapsed() < 2000) {
            if (!port_->flush() && !port_->waitForBytesWritten(100)) {
                if (lineGone())
                    return false;
                // A wait that fails at once (a device error) must not become a busy loop.
                QThread::msleep(5);
            }
        }
        // True only when every byte reached the driver; a line that is still busy at 2000 ms
        // reports failure.
        return port_->bytesToWrite() == 0;
    }

    QByteArray Read(int maxBytes) override
    {
        if (!IsOpen() || maxBytes <= 0)
            return {};
        return port_->read(maxBytes);
    }

    WaitResult WaitForInput(int ms) override
    {
        if (!IsOpen()) {
            return WaitResult::Gone;
        }
        // Bytes already buffered answer at once, even when ms is 0.
        if (port_->bytesAvailable() > 0)
            return WaitResult::Ready;
        const std::int64_t before = NowMs();
        QElapsedTimer real;
        real.start();
        // A negative ms is clamped to 0, because Qt would read -1 as no time-out at all.
        const bool got = port_->waitForReadyRead(std::max(ms, 0));
        // Keep the program's clock in step with the time really spent here, so a replaced clock
        // (tests) still reaches its time-outs.
        const std::int64_t spent = real.elapsed();
        // For example, a real wait of 300 ms while a replaced clock advanced 0 ms leads to
        // SleepMs(300).
        const std::int64_t seen = NowMs() - before;
        if (spent > seen)
            SleepMs(static_cast<int>(spent - seen));
        if (got || port_->bytesAvailable() > 0)
            return WaitResult::Ready;
        if (lineGone())
            return WaitResult::Gone;
        // The error was not a lost device, so it is cleared and does not affect the next wait.
        port_->clearError();
        // A wait that gave up early (some other error of the device) must not make the caller's
        // loop spin: the rest of the time passes asleep.
        if (spent < ms)
            SleepMs(static_cast<int>(ms - spent));
        return WaitResult::Timeout;
    }

private:
    // The device went away (an unplugged adapter, a closed pseudo-terminal): the port is closed
    // so that the next exchange tries to open it again.
    bool lineGone()
    {
        if (!port_)
            return true;
        const QSerialPort::SerialPortError e = port_->error();
        // Only a resource error or a port Qt no longer holds open counts as gone. Other errors
        // leave the port open.
        if (e == QSerialPort::ResourceError || !port_->isOpen()) {
            Close();
            return true;
        }
        return false;
    }

    static SerialOpenResult refusal(const QString& device, QSerialPort::SerialPortError error, const QString& text)
    {
        switch (error) {
        case QSerialPort::DeviceNotFoundError:
            return {SerialError::NotFound, device, QStringLiteral("The serial device %1 does not exist.").arg(device)};
        case QSerialPort::PermissionError: {
            // Qt reports a missing permission and a lock held by another program alike.
            const bool access = userCanUse(device);
            return {access ? SerialError::InUse : SerialError::NoAccess, device,
                    SerialRefusalMessage(device, access, groupOfNode(device))};
        }
        // Qt reports a device that is already open this way, so it is treated as in use, without a
        // group.
        case QSerialPort::OpenError:
            return {SerialError::InUse, device, SerialRefusalMessage(device, true, QString())};
        default:
            return {SerialError::Failed, device,
                    QStringLiteral("The serial device %1 cannot be opened: %2").arg(device, text)};
        }
    }

    std::unique_ptr<QSerialPort> port_;
    QString device_;
};

void closeLivePorts()
{
    for (QtSerialPort* p : livePorts())
        p->Close();
}

QtSerialPort& qtPort()
{
    // Built on first use, and so registered in livePorts only once some caller needs the default
    // port.
    static QtSerialPort port;
    return port;
}

SerialPort* g_port = nullptr;
SerialDeviceLookup g_lookup = nullptr;
LineProbe g_lineProbe = nullptr;

} // namespace

// These ports also register in livePorts, so the post routine closes them as well.
std::unique_ptr<SerialPort> NewQtSerialPort() { return std::make_unique<QtSerialPort>(); }

SerialPort& serialPort() { return g_port ? *g_port : qtPort(); }
void SetSerialPort(SerialPort* port) { g_port = port; }

void SetSerialDeviceLookup(SerialDeviceLookup lookup) { g_lookup = lookup; }

QStringList OrderSerialDevices(const QStringList& paths)
{
    // Only exact /dev/ttyS, /dev/ttyUSB or /dev/ttyACM names followed by digits match; every other
    // path is dropped.
    static const QRegularExpression re(QStringLiteral("^/dev/(ttyS|ttyUSB|ttyACM)([0-9]+)$"));
    struct Dev {
        int group;
        long number;
        QString path;
    };
    std::vector<Dev> devs;
    for (const QString& p : paths) {
        const QRegularExpressionMatch m = re.match(p);
        if (!m.hasMatch())
            continue;
        const QString kind = m.captured(1);
        // For example, [/dev/ttyUSB0, /dev/ttyS1, /dev/ttyACM0, /dev/ttyS0] sorts to ttyS0, ttyS1,
        // ttyUSB0, ttyACM0.
        const int group = kind == QLatin1String("ttyS") ? 0 : kind == QLatin1String("ttyUSB") ? 1 : 2;
        bool ok = false;
        // A digit string too long for a long fails to convert, and that path is skipped.
        const long n = m.captured(2).toLong(&ok);
        if (!ok)
            continue;
        // A path given twice is kept once.
        if (std::none_of(devs.begin(), devs.end(), [&](const Dev& d) { return d.path == p; }))
            devs.push_back({group, n, p});
    }
    std::sort(devs.begin(), devs.end(), [](const Dev& a, const Dev& b) {
        return a.group != b.group ? a.group < b.group : a.number < b.number;
    });
    QStringList out;
    for (const Dev& d : devs)
        out << d.path;
    return out;
}

QStringList DefaultSerialDevices()
{
    QStringList paths;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports)
        paths << info.systemLocation();
    return OrderSerialDevices(paths);
}

QString SerialDeviceOfPort(int number)
{
    if (number < 1 || number > 15)
        return {};
    // A configured path wins after trimming; a blank answer falls through to the defaults.
    if (g_lookup) {
        const QString configured = g_lookup(number).trimmed();
        if (!configured.isEmpty())
            return configured;
    }
    // The devices are enumerated again on each call. Port n is the n-th of them: with [ttyS0,
    // ttyUSB0], port 2 is /dev/ttyUSB0.
    const QStringList defaults = DefaultSerialDevices();
    if (number <= defaults.size())
        return defaults.at(number - 1);
    return {};
}

SerialOpenResult OpenComPort(int number)
{
    const QString device = SerialDeviceOfPort(number);
    if (device.isEmpty()) {
        // Closes the port in force, so a device opened earlier is not left in use once the number
        // leads nowhere.
        serialPort().Close();
        return {SerialError::NoPort, QString(), QStringLiteral("There is no serial device for port %1.").arg(number)};
    }
    return serialPort().Open(device);
}

QString SerialRefusalMessage(const QString& device, bool userHasAccess, const QString& nodeGroup)
{
    if (userHasAccess)
        return QStringLiteral("The serial device %1 is in use by another program.").arg(device);
    // An empty group (the lookup failed) falls back to "dialout".
    const QString group = nodeGroup.isEmpty() ? QStringLiteral("dialout") : nodeGroup;
    return QStringLiteral("No permission to use the serial device %1. The user needs read and write access to "
                          "it: add the user to the group \"%2\", then log in again.")
        .arg(device, group);
}

void SetLineProbe(LineProbe probe) { g_lineProbe = probe; }

// Without an installed probe the line is never asked and the text is "NONE".
QString ProbeLine(SerialPort& line) { return g_lineProbe ? g_lineProbe(line) : QStringLiteral("NONE"); }

} // namespace calvex::platform
