// The serial port and USB adapter stand-ins: port numbering, refusal messages, and exchanges
// through the real QSerialPort with a simulated transmitter on a pseudo-terminal.
#include "link/frames.h"
#include "link/identify.h"
#include "link/link_setup.h"
#include "link/memory_image.h"
#include "platform/platform.h"
#include "platform/serial_port.h"
#include "platform/usb_adapter.h"
#include "core/shared_state.h"
#include "sim/pty_sim.h"
#include "sim/sim_line.h"
#include "support/fake_usb_adapter.h"
#include "support/fakes.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

using namespace calvex;

TEST(SerialPorts, DevicesInTheFixedOrder)
{
    const QStringList found = {"/dev/ttyUSB1", "/dev/ttyACM0", "/dev/ttyS10", "/dev/ttyS2", "/dev/ttyUSB0",
                               "/dev/pts/3",   "/dev/ttyS2",   "/dev/ttyAMA0", "/dev/ttyS0"};
    EXPECT_EQ(platform::OrderSerialDevices(found),
              (QStringList{"/dev/ttyS0", "/dev/ttyS2", "/dev/ttyS10", "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0"}));
}

TEST(SerialPorts, SettingsNameTheDeviceOfANumber)
{
    EXPECT_TRUE(Save_ComPortDevice(3, QStringLiteral(" /dev/pts/9 ")));
    EXPECT_EQ(ComPortDevice(3), QStringLiteral("/dev/pts/9"));
    EXPECT_EQ(platform::SerialDeviceOfPort(3), QStringLiteral("/dev/pts/9"));
    // The installation-wide store names a device when the user's does not.
    test::fakes().settings.systemValues.insert(test::FakeSettings::Path(QString(), "Ports", "COM4"), "/dev/ttyX4");
    EXPECT_EQ(platform::SerialDeviceOfPort(4), QStringLiteral("/dev/ttyX4"));
    for (int bad : {0, -1, 16, 1000}) {
        EXPECT_TRUE(platform::SerialDeviceOfPort(bad).isEmpty()) << bad;
        EXPECT_FALSE(Save_ComPortDevice(bad, QStringLiteral("/dev/x"))) << bad;
        EXPECT_EQ(platform::OpenComPort(bad).error, platform::SerialError::NoPort) << bad;
    }
}

TEST(SerialPorts, RefusalsSayWhatToDo)
{
    const QString denied = platform::SerialRefusalMessage("/dev/ttyUSB0", false, "dialout");
    EXPECT_TRUE(denied.contains("/dev/ttyUSB0"));
    EXPECT_TRUE(denied.contains("\"dialout\""));
    EXPECT_TRUE(denied.contains("permission", Qt::CaseInsensitive));
    EXPECT_TRUE(platform::SerialRefusalMessage("/dev/ttyS1", false, "uucp").contains("\"uucp\""));
    EXPECT_TRUE(platform::SerialRefusalMessage("/dev/ttyS1", false, QString()).contains("\"dialout\""));
    const QString busy = platform::SerialRefusalMessage("/dev/ttyS1", true, "dialout");
    EXPECT_TRUE(busy.contains("in use by another program"));
    EXPECT_FALSE(busy.contains("dialout"));

    const platform::SerialOpenResult missing = platform::serialPort().Open("/dev/calvex-no-such-device");
    EXPECT_EQ(missing.error, platform::SerialError::NotFound);
    EXPECT_TRUE(missing.message.contains("/dev/calvex-no-such-device"));
    EXPECT_FALSE(platform::serialPort().IsOpen());
}

TEST(UsbAdapter, WithoutAnAdapterTheSerialPortCarriesTheFrames)
{
    platform::UsbAdapter& usb = platform::usbAdapter(); // the real one, nothing configured
    EXPECT_FALSE(usb.Connected());
    EXPECT_TRUE(usb.InterfaceText().isEmpty());
    EXPECT_TRUE(usb.PortName().isEmpty());
    EXPECT_EQ(usb.DeviceText(), QStringLiteral("NONE")); // no serial port either
    EXPECT_FALSE(usb.ByteWaiting());

    // The device text follows a transmitter on the serial port.
    test::SimTransmitter sim = test::SimTransmitter::Gen1(11);
    test::ScopedSimSerial serial(sim);
    EXPECT_EQ(usb.DeviceText(), QStringLiteral("Ulvo-m"));
    sim.calibrationMode = true;
    EXPECT_EQ(usb.DeviceText(), QStringLiteral("Ulvo-y"));
    sim.SetFault(test::SimFault::Silence, -1);
    EXPECT_EQ(usb.DeviceText(), QStringLiteral("NONE"));
    EXPECT_EQ(CommError, 0); // the probe leaves the exchange's flags and buffers alone
    EXPECT_TRUE(ReplyBuf.isEmpty());

    // A scripted adapter that is not connected asks the serial line too.
    test::FakeUsbAdapter fake;
    fake.connected = false;
    sim.ClearFault();
    sim.calibrationMode = false;
    EXPECT_EQ(fake.DeviceText(), QStringLiteral("Ulvo-m"));
}

// ---- through QSerialPort on a pseudo-terminal (real clock) -------------------------------------

class Pty : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Real time for the real port: replace the fake clock by the program's own.
        const platform::Services fakes = platform::services();
        platform::InstallQtServices();
        realClock_ = platform::services().clock;
        platform::services() = fakes;
        platform::services().clock = realClock_;
        QString error;
        ASSERT_TRUE(pty.Start(&error)) << error.toStdString();
        Save_ComPortDevice(1, pty.Path());
        AppSettings.ComPort = 1;
    }
    // The program lets go of the terminal before the simulator does. Closing a port frees the
    // terminal's number before its lock: were the simulator's side gone first, a test running
    // beside this one could get that number and find it locked.
    void TearDown() override { platform::ResetLinkDevices(); }

    test::PtySim pty{test::SimTransmitter::Gen1(11)};
    platform::Clock* realClock_ = nullptr;
};

TEST_F(Pty, ExchangeEndToEndThroughTheRealPort)
{
    pty.With([](test::SimTransmitter& t) {
        t.replyDelayMs = 30; // the reply wait must block on the port, not miss the late bytes
        t.PokeD(176, {30, 0, 0, 0});
    });
    SendBuf = QStringLiteral(":x23000000000000!"); // the exchange opens port 1 itself
    SendFrame();
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(ReplyBuf, QByteArray(":m00000000000000!"));
    EXPECT_EQ(platform::serialPort().Device(), pty.Path());

    EXPECT_TRUE(Read_BlockD(244, 8));
    EXPECT_EQ(ReadImage[245], 11);
    EXPECT_TRUE(Read_BlockD(176, 4));
    EXPECT_EQ(ReadImage[176], 30);
    WriteImage[52] = 0x5A;
    EXPECT_TRUE(Write_BlockB(52, 4));
    EXPECT_EQ(pty.With([](test::SimTransmitter& t) { return t.memD[52]; }), 0x5A);
    EXPECT_EQ(pty.With([](test::SimTransmitter& t) { return t.CountOf('D'); }), 3);
}

// A transmitter that heard nothing for a whole exchange (cable out) and then answers: the same read
// repeated alone 2 s later gets its value.
TEST_F(Pty, AfterASilentExchangeTheSameReadRepeatedAloneSucceeds)
{
    pty.With([](test::SimTransmitter& t) {
        t.PokeD(176, {30, 1, 2, 3});
        t.SetFault(test::SimFault::Silence, 2);
    });
    EXPECT_FALSE(Read_BlockD(176, 4));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_TRUE(Read_BlockD(176, 4)) << Link_FailureReason().toStdString();
    const std::array<int, 4> stored{30, 1, 2, 3};
    for (std::size_t k = 0; k < stored.size(); ++k)
        EXPECT_EQ(ReadImage[176 + k], stored[k]) << k;
}

TEST_F(Pty, GarbageAndLineTimingPassThrough)
{
    pty.With([](test::SimTransmitter& t) {
        t.lineTiming = true;
        t.SetFault(test::SimFault::Garbage);
    });
    QElapsedTimer timer;
    timer.start();
    SendBuf = QStringLiteral(":x23000000000000!");
    SendFrame();
    EXPECT_EQ(CommError, 0) << Link_FailureReason().toStdString();
    EXPECT_EQ(ReplyBuf, QByteArray(":m00000000000000!")); // the noise before ":" is no part of it
    // 17 characters out and 20 back at 11 bits and 2400 baud.
    EXPECT_GE(timer.elapsed(), static_cast<qint64>(37 * test::SimTransmitter::kCharMs));
}

TEST_F(Pty, UnpluggedLineFailsWithoutWaitingOutTheTimeOuts)
{
    SendBuf = QStringLiteral(":x23000000000000!");
    SendFrame();
    ASSERT_EQ(CommError, 0) << Link_FailureReason().toStdString();
    pty.Unplug();
    QElapsedTimer timer;
    timer.start();
    SendFrame();
    EXPECT_EQ(CommError, -1);
    // Found gone, not timed out: the reason names the device (a time-out gives none).
    EXPECT_TRUE(Link_FailureReason().contains(pty.Path())) << Link_FailureReason().toStdString();
    EXPECT_LT(timer.elapsed(), kReplyTimeoutMs);
    EXPECT_FALSE(platform::serialPort().IsOpen());
}

TEST_F(Pty, AdapterOnASerialDevice)
{
    // The installation names the adapter's device; the frames then go through it.
    test::fakes().settings.systemValues.insert(test::FakeSettings::Path(QString(), "Ports", "UsbAdapter"),
                                               pty.Path());
    AppSettings.ComPort = 0;
    platform::UsbAdapter& usb = platform::usbAdapter();
    ASSERT_TRUE(usb.Connected()) << usb.OpenError().toStdString();
    EXPECT_EQ(usb.PortName(), pty.Path());
    EXPECT_FALSE(usb.InterfaceText().isEmpty());
    EXPECT_EQ(usb.DeviceText(), QStringLiteral("Ulvo-m"));
    SendBuf = QStringLiteral(":D00F4000000000C!");
    SendFrame();
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(ReplyBuf, QByteArray(":D00F4000B000001!"));
    usb.Close();
    EXPECT_FALSE(usb.Connected());
    usb.Restart();
    EXPECT_TRUE(usb.Connected());
    usb.ShutDown();
    EXPECT_FALSE(usb.Connected());
}

// ---- late replies and line noise, on the serial port and on the adapter (real clock) -------

namespace {

enum class Carrier { SerialPort, UsbAdapter };
enum class Operation { BlockRead, RotarySwitch, Identify101 };

struct LineFault {
    Operation operation;
    test::SimFault fault; // Late: one reply after its time-out; Garbage: noise before every reply
    Carrier carrier;
};

std::string faultName(const ::testing::TestParamInfo<LineFault>& info)
{
    const LineFault& f = info.param;
    const char* op = f.operation == Operation::BlockRead      ? "BlockRead"
                     : f.operation == Operation::RotarySwitch ? "RotarySwitch"
                                                              : "Identify101";
    return std::string(op) + (f.fault == test::SimFault::Late ? "_Late_" : "_Noise_") +
           (f.carrier == Carrier::SerialPort ? "SerialPort" : "UsbAdapter");
}

class PtyFaults : public Pty, public ::testing::WithParamInterface<LineFault> {};

} // namespace

TEST_P(PtyFaults, NeitherALateReplyNorNoiseIsTakenForData)
{
    const LineFault f = GetParam();
    if (f.carrier == Carrier::UsbAdapter) {
        test::fakes().settings.systemValues.insert(test::FakeSettings::Path(QString(), "Ports", "UsbAdapter"),
                                                   pty.Path());
        AppSettings.ComPort = 0;
        ASSERT_TRUE(platform::usbAdapter().Connected()) << platform::usbAdapter().OpenError().toStdString();
    }
    // Every reply takes 1.2 s; the late one comes 3.4 s after that, 0.6 s past its attempt's time-out
    // and 0.6 s before the second attempt's reply, which then arrives while the next frame waits.
    constexpr double kReplyMs = 1200;
    constexpr double kLateMs = kReplyTimeoutMs - kReplyMs / 2;
    const int lateRequest = f.operation == Operation::Identify101 ? 1 : 0; // ":I" after ":x"
    pty.With([&](test::SimTransmitter& t) {
        t.SetModelCode('n', 101);
        t.PokeD(512, {1, 2, 3, 4, 5, 6, 7, 8});
        t.PokeD(176, {30});
        t.PokeC(60, {0});
        if (f.fault == test::SimFault::Late) {
            t.replyDelayMs = kReplyMs;
            t.lateDelayMs = kLateMs;
            t.SetFault(test::SimFault::Late, 1, lateRequest);
        } else {
            t.SetFault(f.fault, -1);
        }
    });

    switch (f.operation) {
    case Operation::BlockRead:
        EXPECT_TRUE(Read_BlockD(512, 8));
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(ReadImage[static_cast<std::size_t>(512 + k)], k + 1) << k;
        break;
    case Operation::RotarySwitch:
        // The frame before the switch read is the one answered late.
        EXPECT_TRUE(Read_BlockD(176, 4));
        EXPECT_EQ(ReadImage[176], 30);
        TransConf.RotarySwitch = 99;
        Read_RotarySwitch();
        EXPECT_EQ(TransConf.RotarySwitch, 0);
        break;
    case Operation::Identify101:
        CurConf.TransType = 101;
        Identify_Transmitter();
        EXPECT_EQ(ConnectedTransType, 101);
        EXPECT_EQ(TypeMatch, -1);
        break;
    }
    EXPECT_EQ(CommError, 0) << Link_FailureReason().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PtyFaults,
    ::testing::Values(LineFault{Operation::BlockRead, test::SimFault::Late, Carrier::SerialPort},
                      LineFault{Operation::BlockRead, test::SimFault::Garbage, Carrier::SerialPort},
                      LineFault{Operation::RotarySwitch, test::SimFault::Late, Carrier::SerialPort},
                      LineFault{Operation::RotarySwitch, test::SimFault::Garbage, Carrier::SerialPort},
                      LineFault{Operation::Identify101, test::SimFault::Late, Carrier::SerialPort},
                      LineFault{Operation::Identify101, test::SimFault::Garbage, Carrier::SerialPort},
                      LineFault{Operation::BlockRead, test::SimFault::Late, Carrier::UsbAdapter},
                      LineFault{Operation::BlockRead, test::SimFault::Garbage, Carrier::UsbAdapter},
                      LineFault{Operation::RotarySwitch, test::SimFault::Late, Carrier::UsbAdapter},
                      LineFault{Operation::RotarySwitch, test::SimFault::Garbage, Carrier::UsbAdapter},
                      LineFault{Operation::Identify101, test::SimFault::Late, Carrier::UsbAdapter},
                      LineFault{Operation::Identify101, test::SimFault::Garbage, Carrier::UsbAdapter}),
    faultName);
