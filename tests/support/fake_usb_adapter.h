// A scripted USB interface adapter: answers from its members and records what the program did.
// Install it with platform::SetUsbAdapter(&fake) and put nullptr back at the end (the reset
// between tests does that too).
#pragma once

#include "platform/platform.h"
#include "platform/usb_adapter.h"

#include <QByteArray>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

namespace calvex::test {

class FakeUsbAdapter final : public platform::UsbAdapter {
public:
    bool Connected() override { return connected; }
    QString OpenError() override { return connected ? QString() : openError; }
    QString InterfaceText() override { return interfaceText; }
    QString PortName() override { return portName; }
    QString Restart() override
    {
        ++restarts;
        if (connectOnRestart)
            connected = true;
        return restartRefusal;
    }
    QString ShutDown() override
    {
        ++shutdowns;
        connected = false;
        return {};
    }
    QString Close() override
    {
        ++closes;
        connected = false;
        return {};
    }
    QString IdentificationText() override { return identificationText; }
    // The scripted text; without one, "NONE" while connected and the serial line's answer otherwise.
    QString DeviceText() override
    {
        ++deviceTextReads;
        if (!deviceTexts.empty()) {
            const QString t = deviceTexts.front();
            if (deviceTexts.size() > 1)
                deviceTexts.pop_front();
            return t;
        }
        return connected ? QStringLiteral("NONE") : platform::SerialLineDeviceText();
    }
    bool ByteWaiting() override { return connected && !incoming.empty(); }
    int ReadByte() override
    {
        if (incoming.empty())
            return 0;
        const int b = static_cast<unsigned char>(incoming.front());
        incoming.pop_front();
        return b;
    }
    bool SendFrame(QByteArray& frame) override
    {
        if (refuseFrames)
            return false;
        sent.push_back(frame);
        for (char c : replyToEachFrame)
            incoming.push_back(c);
        return true;
    }
    platform::WaitResult WaitForByte(int ms) override
    {
        if (!connected)
            return platform::WaitResult::Gone;
        if (!incoming.empty())
            return platform::WaitResult::Ready;
        platform::SleepMs(ms);
        return platform::WaitResult::Timeout;
    }

    bool connected = true;
    bool connectOnRestart = true;
    QString restartRefusal; // what Restart reports ("" = restarted)
    QString openError;         // what OpenError reports while not connected
    bool refuseFrames = false; // SendFrame does not take the frames
    QString interfaceText = QStringLiteral("Fake USB interface");
    QString portName = QStringLiteral("/dev/fake-usb");
    QString identificationText = QStringLiteral("Fake transmitter interface");
    // Device texts in order; the last one stays.
    std::deque<QString> deviceTexts;
    // Bytes waiting to be read; replyToEachFrame is queued after every frame sent.
    std::deque<char> incoming;
    QByteArray replyToEachFrame;
    std::vector<QByteArray> sent;
    int restarts = 0, shutdowns = 0, closes = 0, deviceTextReads = 0;
};

} // namespace calvex::test
