/*
 * Turns C++ type information into short class names and raises the error used by IntfCast.
 */
#include "un_Interfaces.h"
#include <cxxabi.h>
#include <cstdlib>

QString TInterfacedObject::ClassName() const
{
    return OrvoClassName(typeid(*this));
}

void RaiseIntfCastError()
{
    throw rtl::EInvalidCast(QStringLiteral("Interface not supported"));
}

QString OrvoClassName(const std::type_info& type)
{
    int status = 0;
    // The returned buffer comes from malloc, hence std::free below; on failure the raw type name
    // is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString name = status == 0 && demangled ? QString::fromLatin1(demangled) : QString::fromLatin1(type.name());
    std::free(demangled);
    // Drop namespaces and template arguments' outer qualification.
    const int lt = name.indexOf(QLatin1Char('<'));
    // Searching back from '<' leaves template arguments alone: "a::TList<b::TItem>" becomes
    // "TList<b::TItem>".
    const int sep = name.lastIndexOf(QStringLiteral("::"), lt < 0 ? -1 : lt);
    if (sep >= 0)
        name = name.mid(sep + 2);
    return name;
}
