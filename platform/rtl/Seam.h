#pragma once
// A process-wide seam (a hook, a factory, a folder root) that code overrides
// for a while. Setting it returns a token: the latest override whose token
// lives wins, and when a token goes what stood before it comes back, whatever
// the order the tokens go in.
//
//   rtl::TSeamToken FRoot = TOrvoPaths::SetRootForTests(dir.path());
//
// Keep the seam itself for the program's life (a leaked function-local
// static), so that a token may outlive any other static object.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace rtl {

// An override in force while the token lives.
class TSeamToken {
public:
    TSeamToken() = default;
    explicit TSeamToken(std::function<void()> ARelease) : FRelease(std::move(ARelease)) {}
    TSeamToken(TSeamToken&& AOther) noexcept : FRelease(std::exchange(AOther.FRelease, {})) {}
    TSeamToken& operator=(TSeamToken&& AOther) noexcept
    {
        if (this != &AOther) {
            Release();
            FRelease = std::exchange(AOther.FRelease, {});
        }
        return *this;
    }
    TSeamToken(const TSeamToken&) = delete;
    TSeamToken& operator=(const TSeamToken&) = delete;
    ~TSeamToken() { Release(); }
    // Ends the override now.
    void Release()
    {
        if (auto release = std::exchange(FRelease, {}))
            release();
    }
    bool Active() const { return bool(FRelease); }

private:
    std::function<void()> FRelease;
};

template <class T> class TSeam {
public:
    explicit TSeam(T ABase = T()) : FBase(std::move(ABase)) {}
    TSeam(const TSeam&) = delete;
    TSeam& operator=(const TSeam&) = delete;

    const T& Current() const { return FOverrides.empty() ? FBase : FOverrides.back().Value; }
    [[nodiscard]] TSeamToken Override(T AValue)
    {
        const std::uint64_t id = ++FLastID;
        FOverrides.push_back({id, std::move(AValue)});
        return TSeamToken([this, id] { Drop(id); });
    }

    // The tokens' numbers of the overrides in force, the earliest first: the
    // tests' listener names what a test left, and drops what came after.
    std::vector<std::uint64_t> Overrides() const
    {
        std::vector<std::uint64_t> ids;
        for (const auto& o : FOverrides)
            ids.push_back(o.ID);
        return ids;
    }
    // Drops every override not among AKept; a dropped override's token then
    // puts back nothing.
    void KeepOnly(const std::vector<std::uint64_t>& AKept)
    {
        std::erase_if(FOverrides, [&](const Item& o) { return std::find(AKept.begin(), AKept.end(), o.ID) == AKept.end(); });
    }

private:
    void Drop(std::uint64_t AID)
    {
        std::erase_if(FOverrides, [AID](const Item& o) { return o.ID == AID; });
    }
    struct Item {
        std::uint64_t ID;
        T Value;
    };
    T FBase;
    std::vector<Item> FOverrides;
    std::uint64_t FLastID = 0;
};

} // namespace rtl
