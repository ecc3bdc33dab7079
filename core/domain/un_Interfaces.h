#pragma once
// Root of the system's reference-counted interfaces. Interfaces are abstract
// classes deriving virtually from their parent and carry an IID; they are held
// as std::shared_ptr. "Supports" is std::dynamic_pointer_cast; IntfCast is the
// checked cast that raises the runtime's interface-cast error.
#include "platform/rtl/Exception.h"
#include <QString>
#include <QUuid>
#include <memory>
#include <typeinfo>

class IInterface : public std::enable_shared_from_this<IInterface> {
public:
    static inline const QUuid IID{QStringLiteral("{3F1C2B7A-6E0D-4A51-9C8E-2D74B15A0E91}")};
    virtual ~IInterface() = default;

protected:
    IInterface() = default;
    IInterface(const IInterface&) = default;
    IInterface& operator=(const IInterface&) = default;
};
using IInterfacePtr = std::shared_ptr<IInterface>;

// Base of classes implementing interfaces (made with std::make_shared).
class TInterfacedObject : public virtual IInterface {
public:
    // The class name as the system reports it (the unqualified C++ class name).
    virtual QString ClassName() const;
};

// The runtime's interface-cast error for an object lacking the interface.
[[noreturn]] void RaiseIntfCastError();

template <class I, class P>
std::shared_ptr<I> IntfCast(const std::shared_ptr<P>& p)
{
    if (!p)
        return nullptr;
    auto r = std::dynamic_pointer_cast<I>(p);
    if (!r)
        RaiseIntfCastError();
    return r;
}

// Unqualified, demangled name of a C++ class ("TOrvoItem").
QString OrvoClassName(const std::type_info& type);

// Comparison of two list items for sorting: negative when Item1 sorts first,
// zero when equal, positive otherwise.
#include <functional>
using TIntfListSortCompare = std::function<int(const IInterfacePtr& Item1, const IInterfacePtr& Item2)>;
