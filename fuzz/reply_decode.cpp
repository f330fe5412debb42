// Replies from the line: whatever bytes arrive are gathered into ReplyBuf by the exchange and
// taken apart by the reply decoders and the block reads, which must never read past what came.
#include "link/codecs.h"
#include "link/frames.h"
#include "link/memory_image.h"
#include "platform/platform.h"
#include "platform/serial_port.h"
#include "core/shared_state.h"

#include <cstddef>
#include <cstdint>

using namespace calvex;

namespace {

// Virtual time: waiting costs nothing, so time-outs run at full speed.
class VirtualClock final : public platform::Clock {
public:
    std::int64_t NowMs() override { return now; }
    void SleepMs(int ms) override { now += ms > 0 ? ms : 0; }
    std::int64_t now = 0;
};

class NoEvents final : public platform::EventPump {
public:
    void DoEvents() override {}
};

// A line that delivers the fuzz input as the transmitter's answer to the next frame.
class ReplayPort final : public platform::SerialPort {
public:
    platform::SerialOpenResult Open(const QString& device) override
    {
        open = true;
        return {platform::SerialError::None, device, QString()};
    }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    QString Device() const override { return QStringLiteral("replay"); }
    void DiscardInput() override {}
    bool Write(const QByteArray&) override
    {
        pending = next;
        next.clear();
        return true;
    }
    QByteArray Read(int maxBytes) override
    {
        const QByteArray out = pending.left(maxBytes);
        pending.remove(0, out.size());
        return out;
    }
    platform::WaitResult WaitForInput(int ms) override
    {
        if (!pending.isEmpty())
            return platform::WaitResult::Ready;
        platform::SleepMs(ms);
        return platform::WaitResult::Timeout;
    }
    bool open = true;
    QByteArray next;
    QByteArray pending;
};

VirtualClock g_clock;
NoEvents g_events;
ReplayPort g_port;

void decodeAll()
{
    Get_ReplyBytes();
    Get_ReplyBytes2();
    Get_ReplyLong24();
    Get_ReplyFloat();
    for (int n = 0; n <= 5; ++n) {
        Get_ReplyWord16(n);
        Get_ReplyBits(n);
        Get_ReplyFlags(n);
    }
    for (int n = -1; n <= ReplyBuf.size() + 1; ++n)
        (void)ReplyCode(n);
    (void)ReplyText();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::services().clock = &g_clock;
    platform::services().events = &g_events;
    platform::SetSerialPort(&g_port);
    AppSettings.ComPort = 1;

    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const int selector = size > 0 ? data[0] : 0;

    // The decoders on the raw characters, with and without a failed exchange before them.
    ReplyBuf = input;
    CommError = (selector & 1) ? -1 : 0;
    decodeAll();

    // The characters of a frame body, digits or not.
    FrameBody.assignBytes(input);
    Calc_Checksum();

    // Through the exchange: the input is the reply to a single-group read, then to a block.
    const int addr = ((selector >> 1) * 37) % 2200 - 40; // some inside the images, some outside
    g_port.next = input;
    Read_MemD(addr);
    decodeAll();
    g_port.next = input;
    Read_BlockC(addr, selector % 13);
    g_port.next = input;
    SendFrameLong();
    decodeAll();
    return 0;
}
