#pragma once
// Classes a test puts in the domain object factory for its own scope.
//
// The factory makes the first class added for an interface, so a class a
// test adds after the real one would never be made, and one it added for good
// would be made for every later test: for the scope the given classes stand
// first; after it only they go, and classes registered meanwhile (a
// register-once of a subsystem the test first asked for) stay.
#include "core/domain/un_DomainObjectFactory.h"

#include <cstddef>
#include <vector>

namespace orvotest {

class ScopedFakeClasses {
public:
    explicit ScopedFakeClasses(std::vector<TOrvoInterfaceImplementationMapItem> Fakes) : FCount(Fakes.size())
    {
        auto& map = TOrvoDomainObjectFactory::GetInstance().InterfaceImplementationMap();
        const auto saved = map.Items();
        map.Clear();
        for (auto& f : Fakes)
            map.Add(f.InterfaceType, std::move(f.ImplementationType));
        for (const auto& i : saved)
            map.Add(i.InterfaceType, i.ImplementationType);
    }
    ~ScopedFakeClasses()
    {
        auto& map = TOrvoDomainObjectFactory::GetInstance().InterfaceImplementationMap();
        const auto items = map.Items();
        map.Clear();
        for (std::size_t i = FCount; i < items.size(); ++i)
            map.Add(items[i].InterfaceType, items[i].ImplementationType);
    }
    ScopedFakeClasses(const ScopedFakeClasses&) = delete;
    ScopedFakeClasses& operator=(const ScopedFakeClasses&) = delete;

private:
    std::size_t FCount;
};

} // namespace orvotest
