#pragma once
// The process-wide factory of domain objects, by interface identity or typed.
//
// Each subsystem adds its entries in its own init function, one line each:
//   void RegisterCustomersDomainClasses() {
//       TOrvoDomainObjectFactory::RegisterClass<IOrvoCustomer, TOrvoCustomer>();
//   }
// and the program calls those init functions at start-up, in subsystem order.
#include "un_OrvoID.h"
#include <QUuid>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A class reference: constructs a new object through its argument-less constructor.
using TOrvoPersistentObjectClass = std::function<IOrvoPersistentObjectPtr()>;
template <class T> TOrvoPersistentObjectClass OrvoClassOf()
{
    return [] { return IOrvoPersistentObjectPtr(std::make_shared<T>()); };
}

struct TOrvoInterfaceImplementationMapItem {
    TOrvoPersistentObjectClass ImplementationType;
    QUuid InterfaceType;
};

// Interface identity -> class; every operation holds the list's lock.
class TOrvoInterfaceImplementationMap {
public:
    TOrvoInterfaceImplementationMap() = default;
    ~TOrvoInterfaceImplementationMap();
    TOrvoInterfaceImplementationMap(const TOrvoInterfaceImplementationMap&) = delete;
    TOrvoInterfaceImplementationMap& operator=(const TOrvoInterfaceImplementationMap&) = delete;

    void Add(const QUuid& AInterface, TOrvoPersistentObjectClass AClass);
    // The class of the first item for the interface; EOrvoException
    // "No map exists for Interface "{...}" to TClass" when there is none.
    TOrvoPersistentObjectClass FindImplementationType(const QUuid& AInterface) const;
    // The same, an empty class when there is none.
    TOrvoPersistentObjectClass FindOrNone(const QUuid& AInterface) const;
    // A copy of the items, in order.
    std::vector<TOrvoInterfaceImplementationMapItem> Items() const;
    void Clear();
    int Count() const;

private:
    mutable std::mutex FLock;
    std::vector<std::unique_ptr<TOrvoInterfaceImplementationMapItem>> FList;
};

class TOrvoDomainObjectFactory {
public:
    static TOrvoDomainObjectFactory& GetInstance();
    // Module shutdown: frees the single instance when it exists.
    static void FreeInstance();

    // Entries of subsystem 1 (the persistent-object base, abstract).
    static void RegisterCoreDomainClasses();
    static void RegisterImplementation(const QUuid& AInterface, TOrvoPersistentObjectClass AClass);
    template <class I, class T> static void RegisterClass() { RegisterImplementation(I::IID, OrvoClassOf<T>()); }
    // A class made only by its typed creation: the interface map has no entry
    // for the interface, so CreatePersistentObject refuses it.
    static void RegisterTypedImplementation(const QUuid& AInterface, TOrvoPersistentObjectClass AClass);
    template <class I, class T> static void RegisterTypedClass() { RegisterTypedImplementation(I::IID, OrvoClassOf<T>()); }

    // A new object of the class mapped to the interface.
    IOrvoPersistentObjectPtr CreatePersistentObject(const QUuid& AInterface);
    // The typed creation: the typed-only class of the interface, else the mapped one.
    IOrvoPersistentObjectPtr CreateTyped(const QUuid& AInterface);
    // The same, cast to the interface.
    template <class I> std::shared_ptr<I> Create() { return IntfCast<I>(CreateTyped(I::IID)); }
    // Typed creation of one class, without the map (ID -1, with its new row).
    template <class T> static std::shared_ptr<T> New() { return std::make_shared<T>(); }

    TOrvoInterfaceImplementationMap& InterfaceImplementationMap();

private:
    TOrvoDomainObjectFactory() = default;
    std::unique_ptr<TOrvoInterfaceImplementationMap> FInterfaceImplementationMap;
    std::once_flag FMapOnce;
    TOrvoInterfaceImplementationMap FTypedClasses;
};
