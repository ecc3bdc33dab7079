#pragma once
// Classes a test puts in the domain object factory for its own scope: each
// stands before every other class of its interface until the object goes (the
// latest override wins), and what was there comes back then, whatever was
// registered meanwhile.
#include "core/domain/un_DomainObjectFactory.h"

#include <vector>

namespace orvotest {

class ScopedFakeClasses {
public:
    explicit ScopedFakeClasses(std::vector<TOrvoInterfaceImplementationMapItem> Fakes)
    {
        for (auto& f : Fakes)
            FOverrides.push_back(
                TOrvoDomainObjectFactory::OverrideImplementation(f.InterfaceType, std::move(f.ImplementationType)));
    }
    ScopedFakeClasses(const ScopedFakeClasses&) = delete;
    ScopedFakeClasses& operator=(const ScopedFakeClasses&) = delete;

private:
    std::vector<TOrvoInterfaceImplementationMap::TOverride> FOverrides;
};

} // namespace orvotest
