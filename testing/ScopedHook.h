#pragma once
// Replaces a process-wide hook for the length of a scope and puts back the one
// it found, so a test never leaves its stand-in behind for the next test:
//
//   orvotest::ScopedHook printer(TfmMain::PrinterSetup, [&] { ++shown; });
//   orvotest::ScopedHook none(TShellOpen::OpenURLHook, nullptr);
#include <utility>

namespace orvotest {

template <class Hook> class ScopedHook {
public:
    template <class Replacement>
    ScopedHook(Hook& hook, Replacement&& replacement) : FHook(hook), FSaved(std::move(hook))
    {
        FHook = std::forward<Replacement>(replacement);
    }
    ~ScopedHook() { FHook = std::move(FSaved); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

private:
    Hook& FHook;
    Hook FSaved;
};

template <class Hook, class Replacement> ScopedHook(Hook&, Replacement&&) -> ScopedHook<Hook>;

} // namespace orvotest
