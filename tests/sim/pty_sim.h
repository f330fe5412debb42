// A simulated transmitter served on a pseudo-terminal, so that the program's real serial port
// (QSerialPort) talks to it end to end. A thread of its own reads the requests and writes the
// replies at their times on the real clock (with line timing when the transmitter asks for it:
// a pseudo-terminal itself passes characters at once).
//
//   test::PtySim pty(test::SimTransmitter::Gen1());
//   ASSERT_TRUE(pty.Start());
//   serialPort().Open(pty.Path());
//   pty.With([](test::SimTransmitter& t) { t.SetFault(test::SimFault::Late); });
#pragma once

#include "sim/sim_transmitter.h"

#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

namespace calvex::test {

class PtySim {
public:
    explicit PtySim(SimTransmitter sim);
    ~PtySim();
    PtySim(const PtySim&) = delete;
    PtySim& operator=(const PtySim&) = delete;

    // Opens the pseudo-terminal and starts serving; false (with a reason) when it cannot.
    bool Start(QString* error = nullptr);
    // The device path of the terminal side (e.g. /dev/pts/7).
    QString Path() const { return path_; }
    // Runs f on the transmitter while the serving thread keeps off it.
    template <typename F>
    auto With(F f)
    {
        std::lock_guard<std::mutex> lock(mu_);
        return f(sim_);
    }
    // The line gone: the transmitter's side of the pseudo-terminal is closed and its device
    // disappears; its number stays taken until Stop().
    void Unplug();
    // Stops serving (also done by the destructor).
    void Stop();

private:
    void serve();
    void stopServing();

    SimTransmitter sim_;
    std::mutex mu_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    int master_ = -1;
    int slaveKeep_ = -1; // keeps the terminal side alive between the program's opens
    int wake_[2] = {-1, -1};
    QString path_;
};

} // namespace calvex::test
