#include "link/exchange_guard.h"

#include "link/frames.h"
#include "platform/platform.h"
#include "core/lang_tables.h"

#include <QtGlobal>

namespace calvex {
namespace {

constexpr std::size_t kAlreadyCommunicating = 82; // LangErr: "... is already communicating with ..."

// How many guards the holder has taken, and the event depth at which it took the first: code at
// a greater depth runs inside one of the holder's passes of the event loop.
int g_holds = 0;
int g_holderDepth = 0;

void defaultReport(const char* what)
{
    Q_ASSERT_X(false, what, "an exchange was started while another one runs; test ExchangeRunning() first");
    Q_UNUSED(what);
}

NestedExchangeReport g_report = &defaultReport;

} // namespace

ExchangeGuard::ExchangeGuard()
{
    const int depth = platform::EventDepth();
    if (g_holds > 0 && depth != g_holderDepth) {
        CommError = -1;
        g_report("exchange");
        return;
    }
    if (g_holds == 0)
        g_holderDepth = depth;
    ++g_holds;
    granted_ = true;
}

ExchangeGuard::~ExchangeGuard()
{
    if (granted_)
        --g_holds;
}

bool ExchangeRunning() { return g_holds > 0; }

void YieldToEvents()
{
    if (!ExchangeRunning()) {
        platform::DoEvents();
        return;
    }
    const std::int16_t held = CommError;
    platform::DoEvents();
    CommError = held;
}

bool Check_LinkIdle()
{
    if (!ExchangeRunning())
        return true;
    platform::MsgBox(LangErr[kAlreadyCommunicating], platform::Exclamation);
    return false;
}

NestedExchangeReport SetNestedExchangeReport(NestedExchangeReport report)
{
    const NestedExchangeReport before = g_report == &defaultReport ? nullptr : g_report;
    g_report = report ? report : &defaultReport;
    return before;
}

void Reset_ExchangeGuardState()
{
    g_holds = 0;
    g_holderDepth = 0;
    g_report = &defaultReport;
}

} // namespace calvex
