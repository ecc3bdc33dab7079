#pragma once
// The message of what a call throws, or "no error" when it returns.
#include "platform/rtl/Exception.h"
#include <QString>

namespace orvotest {
template <class F> QString ErrorOf(F&& Call)
{
    try {
        Call();
    } catch (const rtl::Exception& e) {
        return e.Message();
    }
    return QStringLiteral("no error");
}
} // namespace orvotest
