/*
 * Serves a SimTransmitter on a pseudo-terminal from a background thread, and sets it up as the
 * program's serial port 1 for a test. Start opens the master side, keeps the terminal side open in
 * raw mode, creates a wake pipe and launches serve(). serve() waits on the master and the pipe,
 * feeds requests to the transmitter under mu_, and writes the queued reply bytes once their
 * steady-clock times arrive. Stop and Unplug both end the thread through the pipe, but only Stop
 * closes the kept terminal side. PtyPortSession puts the real clock in place of the fake one and
 * leaves the other fake services installed.
 */
#include "sim/pty_sim.h"

#include "core/shared_state.h"
#include "link/link_setup.h"
#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace calvex::test {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Sets fd to -1 after closing it, so calling Stop, Unplug or a failed Start again closes nothing
// twice.
void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

PtySim::PtySim(SimTransmitter sim) : sim_(std::move(sim)) {}

PtySim::~PtySim() { Stop(); }

bool PtySim::Start(QString* error)
{
    // The reason is formatted from errno before Stop() runs, because Stop's closes could change
    // errno. Stop then undoes whatever was opened so far.
    auto fail = [&](const char* what) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
        Stop();
        return false;
    };
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0)
        return fail("posix_openpt");
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        return fail("grantpt/unlockpt");
    char name[128] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0)
        return fail("ptsname");
    path_ = QString::fromLocal8Bit(name);
    // Holding this descriptor keeps the terminal in use while the program's port opens and closes
    // it.
    slaveKeep_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveKeep_ < 0)
        return fail("open terminal side");
    // Raw from the start: no echo of the replies back to the simulator, no line editing.
    termios tio {};
    // If tcgetattr fails, the default line settings stay in place and Start still succeeds.
    if (::tcgetattr(slaveKeep_, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(slaveKeep_, TCSANOW, &tio);
    }
    // The pipe lets stopServing wake ppoll at once instead of waiting out its timeout.
    if (::pipe2(wake_, O_CLOEXEC) != 0)
        return fail("pipe");
    // Reset here so that a Start after Stop serves again.
    stop_ = false;
    thread_ = std::thread([this] { serve(); });
    return true;
}

void PtySim::Stop()
{
    stopServing();
    closeFd(slaveKeep_);
}

void PtySim::stopServing()
{
    // A stop byte is written to the pipe and the thread is joined before any descriptor closes, so
    // serve() never polls a closed one.
    if (thread_.joinable()) {
        stop_ = true;
        const char c = 'q';
        [[maybe_unused]] const ssize_t w = ::write(wake_[1], &c, 1);
        thread_.join();
    }
    closeFd(master_);
    closeFd(wake_[0]);
    closeFd(wake_[1]);
}

void PtySim::Unplug()
{
    {
        std::lock_guard<std::mutex> lock(mu_);
        sim_.unplugged = true;
    }
    // The terminal side stays open here until Stop(): its number is then not free for another
    // program's new terminal, which the program, opening the vanished path again, would reach.
    stopServing();
}

void PtySim::serve()
{
    // The queue is local to the thread, so replies still pending at stop are dropped.
    SimReplyQueue<SteadyClock::time_point> queue;
    auto& out = queue.bytes;
    char buf[512];
    while (!stop_) {
        // Sleep until a request arrives, a reply byte is due or Stop() wakes us.
        timespec timeout {0, 200'000'000};
        if (!out.empty()) {
            // Example: the front byte is due in 3 ms, giving a timeout of {0, 3000000}. An overdue
            // byte clamps to zero, so ppoll returns at once.
            const auto left = std::max(SteadyClock::duration::zero(), out.front().at - SteadyClock::now());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            timeout = {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
        }
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        const int n = ::ppoll(fds, 2, &timeout, nullptr);
        if (n < 0 && errno != EINTR)
            break;
        // Any wake-pipe event ends the loop, even when a request is also waiting.
        if (fds[1].revents != 0)
            break;
        if (fds[0].revents & POLLIN) {
            const ssize_t got = ::read(master_, buf, sizeof buf);
            if (got > 0) {
                // Reply times count from the moment of the read, not from after waiting for the
                // lock.
                const auto t0 = SteadyClock::now();
                std::lock_guard<std::mutex> lock(mu_);
                for (const SimReply& r : sim_.Feed(QByteArray(buf, static_cast<qsizetype>(got)))) {
                    // Turns each reply's delay in milliseconds into a steady-clock point after t0.
                    queue.Put(r, t0, [](SteadyClock::time_point t, double ms) {
                        return t + std::chrono::duration_cast<SteadyClock::duration>(
                                       std::chrono::duration<double, std::milli>(ms));
                    });
                }
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            ::usleep(10'000); // no reader on the terminal side for now
        }
        // Write every byte that is due, in one go.
        const auto now = SteadyClock::now();
        QByteArray due;
        std::size_t k = 0;
        // Takes the leading run of bytes whose time has come and stops at the first one still
        // ahead.
        while (k < out.size() && out[k].at <= now)
            due += out[k++].c;
        if (k > 0) {
            // Bytes are erased before writing, so a failed write drops them rather than retrying
            // them.
            out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(k));
            qsizetype done = 0;
            while (done < due.size()) {
                const ssize_t w = ::write(master_, due.constData() + done, static_cast<size_t>(due.size() - done));
                if (w <= 0) {
                    if (w < 0 && errno == EINTR)
                        continue;
                    break;
                }
                done += w;
            }
        }
    }
}

PtyPortSession::PtyPortSession(SimTransmitter sim) : pty_(std::move(sim))
{
    // Installs the Qt services only to learn the real clock, then restores every fake and swaps in
    // just the clock.
    const platform::Services fakes = platform::services();
    fakeClock_ = fakes.clock;
    platform::InstallQtServices();
    platform::Clock* realClock = platform::services().clock;
    platform::services() = fakes;
    platform::services().clock = realClock;
}

PtyPortSession::~PtyPortSession()
{
    // The serving thread stops before the fake clock returns.
    pty_.Stop();
    platform::services().clock = fakeClock_;
}

std::string PtyPortSession::Received()
{
    // Reads received under mu_ while the thread may still be feeding the transmitter.
    return pty_.With([](const SimTransmitter& t) {
        std::string all;
        for (const QByteArray& f : t.received)
            all += f.toStdString() + ' ';
        return all;
    });
}

bool PtyPortSession::Start(QString* error)
{
    Init_Edition(); // the port setting is kept under the edition's name
    if (!pty_.Start(error))
        return false;
    // Port 1's device is saved as the terminal path, then port 1 is selected.
    Save_ComPortDevice(1, pty_.Path());
    AppSettings.ComPort = 1;
    return true;
}

} // namespace calvex::test
