// Puts a hook (one entry or a whole hook set) back as it was when the guard ends, so that no
// stand-in a test installed, and no lambda capturing a finished test's locals, stays installed.
#pragma once

#include <type_traits>
#include <utility>

namespace calvex::test {

template <class T>
class HookGuard {
public:
    explicit HookGuard(T& hook) : hook_(hook), saved_(hook) {}
    // Saves the hook and installs `standIn` for the guard's lifetime.
    HookGuard(T& hook, std::type_identity_t<T> standIn) : HookGuard(hook) { hook_ = std::move(standIn); }
    ~HookGuard() { hook_ = std::move(saved_); }
    HookGuard(const HookGuard&) = delete;
    HookGuard& operator=(const HookGuard&) = delete;

private:
    T& hook_;
    T saved_;
};

} // namespace calvex::test
