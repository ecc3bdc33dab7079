#pragma once
// Replaces a process-wide hook for the length of a scope and puts back the one
// it found, so a test never leaves its stand-in behind for the next test:
//
//   orvotest::ScopedHook printer(TfmMain::PrinterSetup, [&] { ++shown; });
//   orvotest::ScopedHook none(TShellOpen::OpenURLHook, nullptr);
//   orvotest::ScopedHook kept(THelperSeams::ReadSetting); // the code under test installs its own
//
// A whole hooks struct is replaced the same way (ScopedHook hooks(X::Hooks, {})),
// its members then set one by one. As a fixture member:
//   orvotest::ScopedHook<decltype(X::Hook)> FHook{X::Hook, [this] { ... }};
#include <utility>

namespace orvotest {

template <class Hook> class ScopedHook {
public:
    template <class Replacement = Hook>
    ScopedHook(Hook& hook, Replacement&& replacement) : FHook(hook), FSaved(std::move(hook))
    {
        FHook = std::forward<Replacement>(replacement);
    }
    explicit ScopedHook(Hook& hook) : FHook(hook), FSaved(hook) {}
    ~ScopedHook() { FHook = std::move(FSaved); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

private:
    Hook& FHook;
    Hook FSaved;
};

template <class Hook, class Replacement = Hook> ScopedHook(Hook&, Replacement&&) -> ScopedHook<Hook>;
template <class Hook> ScopedHook(Hook&) -> ScopedHook<Hook>;

} // namespace orvotest
