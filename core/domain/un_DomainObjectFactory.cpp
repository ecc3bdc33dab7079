#include "un_DomainObjectFactory.h"
#include "un_Exceptions.h"

namespace {

std::mutex& FactoryInstanceMutex()
{
    static std::mutex m;
    return m;
}
std::unique_ptr<TOrvoDomainObjectFactory>& FactoryInstance()
{
    static std::unique_ptr<TOrvoDomainObjectFactory> f;
    return f;
}

} // namespace

// ---- map

TOrvoInterfaceImplementationMap::~TOrvoInterfaceImplementationMap() { Clear(); }

void TOrvoInterfaceImplementationMap::Add(const QUuid& AInterface, TOrvoPersistentObjectClass AClass)
{
    std::lock_guard lock(FLock);
    FList.push_back(std::make_unique<TOrvoInterfaceImplementationMapItem>(
        TOrvoInterfaceImplementationMapItem{std::move(AClass), AInterface}));
}

TOrvoPersistentObjectClass TOrvoInterfaceImplementationMap::FindOrNone(const QUuid& AInterface) const
{
    std::lock_guard lock(FLock);
    for (const auto& item : FList)
        if (item->InterfaceType == AInterface)
            return item->ImplementationType;
    return {};
}

std::vector<TOrvoInterfaceImplementationMapItem> TOrvoInterfaceImplementationMap::Items() const
{
    std::lock_guard lock(FLock);
    std::vector<TOrvoInterfaceImplementationMapItem> out;
    for (const auto& item : FList)
        out.push_back(*item);
    return out;
}

TOrvoPersistentObjectClass TOrvoInterfaceImplementationMap::FindImplementationType(const QUuid& AInterface) const
{
    if (TOrvoPersistentObjectClass found = FindOrNone(AInterface))
        return found;
    throw EOrvoException(QStringLiteral("No map exists for Interface \"") + AInterface.toString(QUuid::WithBraces).toUpper()
                         + QStringLiteral("\" to TClass"));
}

void TOrvoInterfaceImplementationMap::Clear()
{
    std::lock_guard lock(FLock);
    FList.clear();
}

int TOrvoInterfaceImplementationMap::Count() const
{
    std::lock_guard lock(FLock);
    return int(FList.size());
}

// ---- factory

TOrvoDomainObjectFactory& TOrvoDomainObjectFactory::GetInstance()
{
    std::lock_guard lock(FactoryInstanceMutex());
    auto& f = FactoryInstance();
    if (!f)
        f.reset(new TOrvoDomainObjectFactory());
    return *f;
}

void TOrvoDomainObjectFactory::FreeInstance()
{
    std::lock_guard lock(FactoryInstanceMutex());
    FactoryInstance().reset();
}

TOrvoInterfaceImplementationMap& TOrvoDomainObjectFactory::InterfaceImplementationMap()
{
    std::call_once(FMapOnce, [this] {
        FInterfaceImplementationMap = std::make_unique<TOrvoInterfaceImplementationMap>();
        // The base entry is listed twice; a lookup takes the first.
        const TOrvoPersistentObjectClass base = OrvoClassOf<TOrvoID>();
        FInterfaceImplementationMap->Add(IOrvoPersistentObject::IID, base);
        FInterfaceImplementationMap->Add(IOrvoPersistentObject::IID, base);
    });
    return *FInterfaceImplementationMap;
}

void TOrvoDomainObjectFactory::RegisterCoreDomainClasses() { GetInstance().InterfaceImplementationMap(); }

void TOrvoDomainObjectFactory::RegisterImplementation(const QUuid& AInterface, TOrvoPersistentObjectClass AClass)
{
    GetInstance().InterfaceImplementationMap().Add(AInterface, std::move(AClass));
}

void TOrvoDomainObjectFactory::RegisterTypedImplementation(const QUuid& AInterface, TOrvoPersistentObjectClass AClass)
{
    GetInstance().FTypedClasses.Add(AInterface, std::move(AClass));
}

IOrvoPersistentObjectPtr TOrvoDomainObjectFactory::CreatePersistentObject(const QUuid& AInterface)
{
    return InterfaceImplementationMap().FindImplementationType(AInterface)();
}

IOrvoPersistentObjectPtr TOrvoDomainObjectFactory::CreateTyped(const QUuid& AInterface)
{
    if (TOrvoPersistentObjectClass typed = FTypedClasses.FindOrNone(AInterface))
        return typed();
    return CreatePersistentObject(AInterface);
}
