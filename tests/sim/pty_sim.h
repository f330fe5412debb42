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
#include <string>
#include <thread>

namespace calvex::platform {
class Clock;
}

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

// For the length of a test: the transmitter served on a pseudo-terminal as the program's serial
// port 1, with the real clock in place of the fake one (the real port times its replies on it).
// The fakes' clock comes back when the session ends.
class PtyPortSession {
public:
    explicit PtyPortSession(SimTransmitter sim);
    ~PtyPortSession();
    PtyPortSession(const PtyPortSession&) = delete;
    PtyPortSession& operator=(const PtyPortSession&) = delete;

    // Starts serving and points port 1 at the terminal; false (with a reason) when it cannot.
    bool Start(QString* error = nullptr);
    PtySim& Pty() { return pty_; }
    // The frames the transmitter received so far, blank-separated (for a failure message).
    std::string Received();

private:
    platform::Clock* fakeClock_ = nullptr;
    PtySim pty_;
};

} // namespace calvex::test
