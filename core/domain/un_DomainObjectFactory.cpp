/*
 * Creates domain objects by looking up an interface's QUuid and calling the constructor function
 * stored for it. Typed creation tries the typed-only classes first and then the interface map,
 * where overrides come before ordinary entries. An override lasts as long as its token, and a
 * registry of live maps tells the token whether its map still exists. The factory is a single
 * instance built on first use, and each map guards its lists with its own mutex.
 */
#include "un_DomainObjectFactory.h"
#include "un_Exceptions.h"
#include <algorithm>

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

// The maps alive, so that an override's token outliving its map ends quietly.
// Never freed: the factory's maps go at the program's end, after function statics.
std::mutex& LiveMapsMutex()
{
    static auto* m = new std::mutex;
    return *m;
}
std::vector<const TOrvoInterfaceImplementationMap*>& LiveMaps()
{
    static auto* maps = new std::vector<const TOrvoInterfaceImplementationMap*>;
    return *maps;
}

} // namespace

// ---- map

TOrvoInterfaceImplementationMap::TOrvoInterfaceImplementationMap()
{
    std::lock_guard lock(LiveMapsMutex());
    LiveMaps().push_back(this);
}

TOrvoInterfaceImplementationMap::~TOrvoInterfaceImplementationMap()
{
    {
        // The map leaves the registry before its members are destroyed. Release holds this same
        // mutex while it calls RemoveOverride, so a token either finishes first or no longer finds
        // the map.
        std::lock_guard lock(LiveMapsMutex());
        std::erase(LiveMaps(), this);
    }
    Clear();
}

// Appends without checking for duplicates. Lookup takes the first match, so a second class for the
// same interface does not replace the first.
void TOrvoInterfaceImplementationMap::Add(const QUuid& AInterface, TOrvoPersistentObjectClass AClass)
{
    std::lock_guard lock(FLock);
    FList.push_back(std::make_unique<TOrvoInterfaceImplementationMapItem>(
        TOrvoInterfaceImplementationMapItem{std::move(AClass), AInterface}));
}

TOrvoPersistentObjectClass TOrvoInterfaceImplementationMap::FindOrNone(const QUuid& AInterface) const
{
    std::lock_guard lock(FLock);
    // An empty function tests false, so an override with an empty class falls through to the
    // ordinary entries.
    if (TOrvoPersistentObjectClass overridden = FindOverride(AInterface))
        return overridden;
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

// Searches backwards so that the latest override wins. If A and then B override one interface, B
// is found; when B's token goes, A is found again. The caller must already hold FLock, because
// std::mutex is not recursive and locking it here again would hang.
TOrvoPersistentObjectClass TOrvoInterfaceImplementationMap::FindOverride(const QUuid& AInterface) const
{
    for (auto it = FOverrides.rbegin(); it != FOverrides.rend(); ++it)
        if (it->Item.InterfaceType == AInterface)
            return it->Item.ImplementationType;
    return {};
}

TOrvoInterfaceImplementationMap::TOverride TOrvoInterfaceImplementationMap::Override(const QUuid& AInterface,
                                                                                     TOrvoPersistentObjectClass AClass)
{
    std::lock_guard lock(FLock);
    // IDs start at 1 and are not reused, so a token still finds its own override after others have
    // been removed and positions have shifted.
    const unsigned long long id = ++FNextOverrideID;
    FOverrides.push_back({id, {std::move(AClass), AInterface}});
    return TOverride(this, id);
}

std::vector<TOrvoInterfaceImplementationMapItem> TOrvoInterfaceImplementationMap::Overrides() const
{
    std::lock_guard lock(FLock);
    std::vector<TOrvoInterfaceImplementationMapItem> out;
    for (const auto& o : FOverrides)
        out.push_back(o.Item);
    return out;
}

void TOrvoInterfaceImplementationMap::RemoveOverride(unsigned long long AID)
{
    std::lock_guard lock(FLock);
    for (auto it = FOverrides.begin(); it != FOverrides.end(); ++it)
        if (it->ID == AID) {
            FOverrides.erase(it);
            return;
        }
}

TOrvoInterfaceImplementationMap::TOverride& TOrvoInterfaceImplementationMap::TOverride::operator=(TOverride&& AOther) noexcept
{
    // Without this test a self-move would release the token's own override. After the move AOther
    // holds no map, so its destructor does not end the override taken over here.
    if (this != &AOther) {
        Release();
        FMap = AOther.FMap;
        FID = AOther.FID;
        AOther.FMap = nullptr;
    }
    return *this;
}

void TOrvoInterfaceImplementationMap::TOverride::Release()
{
    if (FMap) {
        // FMap may point to a destroyed map, so it is compared as an address and used only if
        // found. The lock order is registry first, then the map's FLock; code that takes both must
        // keep it.
        std::lock_guard lock(LiveMapsMutex());
        if (std::find(LiveMaps().begin(), LiveMaps().end(), FMap) != LiveMaps().end())
            FMap->RemoveOverride(FID);
    }
    // Makes a second Release do nothing, such as the one from the destructor after an explicit
    // call.
    FMap = nullptr;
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

// References from GetInstance end here. A later GetInstance builds a new factory that lacks the
// earlier registrations.
void TOrvoDomainObjectFactory::FreeInstance()
{
    std::lock_guard lock(FactoryInstanceMutex());
    FactoryInstance().reset();
}

TOrvoInterfaceImplementationMap& TOrvoDomainObjectFactory::InterfaceImplementationMap()
{
    // Threads that ask at the same time wait until one of them has built the map and added the
    // base entries.
    std::call_once(FMapOnce, [this] {
        FInterfaceImplementationMap = std::make_unique<TOrvoInterfaceImplementationMap>();
        // The base entry is listed twice; a lookup takes the first.
        const TOrvoPersistentObjectClass base = OrvoClassOf<TOrvoID>();
        FInterfaceImplementationMap->Add(IOrvoPersistentObject::IID, base);
        FInterfaceImplementationMap->Add(IOrvoPersistentObject::IID, base);
    });
    return *FInterfaceImplementationMap;
}

// Asking for the map is enough, since its first creation adds the core entries.
void TOrvoDomainObjectFactory::RegisterCoreDomainClasses() { GetInstance().InterfaceImplementationMap(); }

void TOrvoDomainObjectFactory::RegisterImplementation(const QUuid& AInterface, TOrvoPersistentObjectClass AClass)
{
    GetInstance().InterfaceImplementationMap().Add(AInterface, std::move(AClass));
}

TOrvoInterfaceImplementationMap::TOverride TOrvoDomainObjectFactory::OverrideImplementation(const QUuid& AInterface,
                                                                                           TOrvoPersistentObjectClass AClass)
{
    return GetInstance().InterfaceImplementationMap().Override(AInterface, std::move(AClass));
}

void TOrvoDomainObjectFactory::RegisterTypedImplementation(const QUuid& AInterface, TOrvoPersistentObjectClass AClass)
{
    GetInstance().FTypedClasses.Add(AInterface, std::move(AClass));
}

IOrvoPersistentObjectPtr TOrvoDomainObjectFactory::CreatePersistentObject(const QUuid& AInterface)
{
    // The lookup returns a copy of the function, so the map's lock is already free while the
    // constructor runs.
    return InterfaceImplementationMap().FindImplementationType(AInterface)();
}

IOrvoPersistentObjectPtr TOrvoDomainObjectFactory::CreateTyped(const QUuid& AInterface)
{
    if (TOrvoPersistentObjectClass typed = FTypedClasses.FindOrNone(AInterface))
        return typed();
    return CreatePersistentObject(AInterface);
}
