#pragma once
// Names for parameterised cases: a case's own Name text with every character
// that GoogleTest refuses in a test name turned into '_'.
#include <cctype>
#include <string>

namespace orvotest {
struct CaseName {
    template <class ParamInfo>
    std::string operator()(const ParamInfo& info) const
    {
        std::string name = info.param.Name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    }
};
} // namespace orvotest
