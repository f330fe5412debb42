// One exchange with the transmitter at a time. The frame buffers, the reply registers and the
// images are program-wide, and the waits of an exchange hand control to the event loop, where
// timers and clicks run. Every exchange, block transfer, identification, whole-configuration
// read and line probe holds an ExchangeGuard for its whole length:
//
//   - the work that holds it may take it again (a block read's frames, identification's block
//     read): that is the same piece of work;
//   - a handler that runs while the holder hands control to the event loop is refused at once:
//     the link sends nothing, CommError := -1, and debug builds stop on an assertion so that the
//     handler is mended to ask ExchangeRunning() first;
//   - timers and view ticks test ExchangeRunning() and skip their turn;
//   - a device command the user starts calls Check_LinkIdle() first, which tells the user
//     (LangErr[82]) when the link is busy.
#pragma once

namespace calvex {

class ExchangeGuard {
public:
    ExchangeGuard();
    ~ExchangeGuard();
    ExchangeGuard(const ExchangeGuard&) = delete;
    ExchangeGuard& operator=(const ExchangeGuard&) = delete;
    // False when the guard was refused: the caller sends nothing and returns (CommError is -1).
    [[nodiscard]] bool Granted() const { return granted_; }

private:
    bool granted_ = false;
};

// True while an exchange (or a sequence of them) holds the link.
[[nodiscard]] bool ExchangeRunning();

// For a device command the user starts: true when the link is free; otherwise shows LangErr[82]
// "... is already communicating with ..." and gives false.
[[nodiscard]] bool Check_LinkIdle();

// Hands control to the event loop once. While an exchange holds the link, CommError keeps the
// holder's value whatever a refused handler did meanwhile. The link's own waits yield this way.
void YieldToEvents();

// What a refused exchange reports besides CommError -1. The default stops debug builds on an
// assertion and does nothing in release builds; tests that provoke a refusal install their own.
// Returns the report in force before; nullptr puts the default back.
using NestedExchangeReport = void (*)(const char* what);
NestedExchangeReport SetNestedExchangeReport(NestedExchangeReport report);

// No exchange running, the default report (start-of-run state).
void Reset_ExchangeGuardState();

} // namespace calvex
