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
    // An override in force while the token lives.
    class TOverride {
    public:
        TOverride() = default;
        TOverride(TOverride&& AOther) noexcept : FMap(AOther.FMap), FID(AOther.FID) { AOther.FMap = nullptr; }
        TOverride& operator=(TOverride&& AOther) noexcept;
        TOverride(const TOverride&) = delete;
        TOverride& operator=(const TOverride&) = delete;
        ~TOverride() { Release(); }
        // Ends the override now: what it stood before comes back.
        void Release();

    private:
        friend class TOrvoInterfaceImplementationMap;
        TOverride(TOrvoInterfaceImplementationMap* AMap, unsigned long long AID) : FMap(AMap), FID(AID) {}
        TOrvoInterfaceImplementationMap* FMap = nullptr;
        unsigned long long FID = 0;
    };

    TOrvoInterfaceImplementationMap();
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
    // Empties the items (the overrides stay with their tokens).
    void Clear();
    int Count() const;

    // The class stands before every item of the interface until the token
    // goes; of two overrides of one interface the later wins, and what was
    // there before each comes back when its token goes.
    [[nodiscard]] TOverride Override(const QUuid& AInterface, TOrvoPersistentObjectClass AClass);
    // The overrides in force, the earliest first.
    std::vector<TOrvoInterfaceImplementationMapItem> Overrides() const;

private:
    TOrvoPersistentObjectClass FindOverride(const QUuid& AInterface) const; // holds the lock
    void RemoveOverride(unsigned long long AID);
    struct TOverrideItem {
        unsigned long long ID;
        TOrvoInterfaceImplementationMapItem Item;
    };
    mutable std::mutex FLock;
    std::vector<std::unique_ptr<TOrvoInterfaceImplementationMapItem>> FList;
    std::vector<TOverrideItem> FOverrides;
    unsigned long long FNextOverrideID = 0;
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
    // The class is made for the interface until the token goes (tests put
    // their stand-ins in this way); a typed-only class still stands first.
    [[nodiscard]] static TOrvoInterfaceImplementationMap::TOverride OverrideImplementation(const QUuid& AInterface,
                                                                                          TOrvoPersistentObjectClass AClass);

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
