/*
 * Checks how the domain object factory turns interface IDs into new objects, and how the map
 * behind it picks among registrations and temporary overrides. The fixture tests work on the one
 * factory that GetInstance() hands out, so a registration made in one test can be seen by later
 * ones unless it is taken back; the plain map tests build a map of their own. A lookup returns a
 * function, and calling that function makes the object.
 */
#include "core_db_fixture.h"
#include "core/domain/un_AuditEntries.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include <atomic>
#include <thread>

namespace {
class FactoryTest : public CoreDbTest {};
} // namespace

TEST_F(FactoryTest, MappedInterfaceGivesANewObject)
{
    auto& f = TOrvoDomainObjectFactory::GetInstance();
    TOrvoDomainObjectFactory::RegisterClass<IOrvoAuditEntry, TOrvoAuditEntry>();
    const IOrvoPersistentObjectPtr o = f.CreatePersistentObject(IOrvoAuditEntry::IID);
    ASSERT_TRUE(std::dynamic_pointer_cast<IOrvoAuditEntry>(o));
    EXPECT_EQ(o->GetID(), -1);
    // Two creates: two objects, each with its own data module.
    const auto a = f.Create<IOrvoAuditEntry>();
    const auto b = f.Create<IOrvoAuditEntry>();
    EXPECT_NE(a, b);
    EXPECT_NE(dynamic_cast<TOrvoID&>(*a).GetDataModule(), dynamic_cast<TOrvoID&>(*b).GetDataModule());
}

TEST_F(FactoryTest, UnmappedInterfaceAndAbstractBaseAreRefused)
{
    auto& f = TOrvoDomainObjectFactory::GetInstance();
    const QUuid unmapped(QStringLiteral("{0F5CDBD0-3228-45E0-90D7-93037DBA9CEC}"));
    try {
        f.CreatePersistentObject(unmapped);
        FAIL();
    } catch (const EOrvoException& e) {
        // QUuid::toString() gives lower-case digits, while this text expects the ID in upper case
        // with its braces.
        EXPECT_EQ(e.Message(), QStringLiteral("No map exists for Interface \"{0F5CDBD0-3228-45E0-90D7-93037DBA9CEC}\" to TClass"));
    }
    // The base interface must fail with EAbstractError, not with the message about a missing map.
    EXPECT_THROW(f.CreatePersistentObject(IOrvoPersistentObject::IID), EAbstractError);
}

TEST(FactoryMap, LookupsFromSeveralThreads)
{
    TOrvoInterfaceImplementationMap map;
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    int made = 0;
    map.Add(a, [&] { ++made; return IOrvoPersistentObjectPtr(); });
    map.Add(a, [] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoVanillaPersistentObject>()); });
    // The first of two entries wins.
    map.FindImplementationType(a)();
    // The lookup only returns the function; the second pair of parentheses runs it. So made goes
    // from 0 to 1 only if the entry added first was chosen.
    EXPECT_EQ(made, 1);
    std::atomic<int> found{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Each thread searches for a while adding entries for b, so lookups run while the list
            // is growing.
            for (int i = 0; i < 200; ++i) {
                if (map.FindImplementationType(a))
                    ++found;
                map.Add(b, [] { return IOrvoPersistentObjectPtr(); });
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(found.load(), 800);
    // Equal IDs are kept as separate entries: the 2 for a, plus 4 threads times 200 for b, make
    // 802.
    EXPECT_EQ(map.Count(), 802);
    map.Clear();
    EXPECT_THROW(map.FindImplementationType(a), EOrvoException);
}

namespace {
const QUuid OverriddenInterface(QStringLiteral("{5D0C7C1E-2B9A-4C53-9E59-0B1A7F3D6A21}"));
// These add nothing to their base; they exist so that a dynamic_cast can tell which registration
// made an object.
struct TRealEntry : TOrvoAuditEntry {};
struct TFirstFake : TOrvoAuditEntry {};
struct TSecondFake : TOrvoAuditEntry {};

// The three classes are siblings, so at most one cast succeeds and the order of the tests is free.
// A null object also ends as "other".
std::string MadeFor(const QUuid& Interface)
{
    const auto o = TOrvoDomainObjectFactory::GetInstance().CreatePersistentObject(Interface);
    if (dynamic_cast<TSecondFake*>(o.get()))
        return "second fake";
    if (dynamic_cast<TFirstFake*>(o.get()))
        return "first fake";
    return dynamic_cast<TRealEntry*>(o.get()) ? "real" : "other";
}
} // namespace

// The latest override wins until its token goes, in whatever order the
// tokens go, and the class registered for good comes back.
TEST_F(FactoryTest, AnOverrideStandsFirstUntilItsTokenGoes)
{
    auto& map = TOrvoDomainObjectFactory::GetInstance().InterfaceImplementationMap();
    // This is a copy, taken before the shared map is changed, and it is what the end of the test
    // restores.
    const auto saved = map.Items();
    map.Add(OverriddenInterface, OrvoClassOf<TRealEntry>());
    {
        auto first = TOrvoDomainObjectFactory::OverrideImplementation(OverriddenInterface, OrvoClassOf<TFirstFake>());
        EXPECT_EQ(MadeFor(OverriddenInterface), "first fake");
        auto second = TOrvoDomainObjectFactory::OverrideImplementation(OverriddenInterface, OrvoClassOf<TSecondFake>());
        EXPECT_EQ(MadeFor(OverriddenInterface), "second fake");
        // A registration meanwhile neither beats the overrides nor goes with them.
        map.Add(OverriddenInterface, OrvoClassOf<TFirstFake>());
        // The older token goes first, so a release must remove its own override and not simply the
        // newest one.
        first.Release();
        EXPECT_EQ(MadeFor(OverriddenInterface), "second fake");
        EXPECT_EQ(map.Overrides().size(), 1u);
    }
    // One token was released and the other ended with the block. TRealEntry was added before the
    // later TFirstFake entry, so it is the one found.
    EXPECT_EQ(MadeFor(OverriddenInterface), "real");
    EXPECT_TRUE(map.Overrides().empty());
    // The two ordinary registrations are counted on top of the saved ones; overrides are not part
    // of Count().
    EXPECT_EQ(map.Count(), int(saved.size()) + 2);
    // Refilling in the saved order matters, because the first of several entries for an interface
    // wins.
    map.Clear();
    for (const auto& i : saved)
        map.Add(i.InterfaceType, i.ImplementationType);
}

TEST(FactoryMap, AnOverrideWhoseMapHasGoneEndsQuietly)
{
    auto map = std::make_unique<TOrvoInterfaceImplementationMap>();
    auto token = map->Override(OverriddenInterface, OrvoClassOf<TFirstFake>());
    EXPECT_TRUE(map->FindOrNone(OverriddenInterface));
    map.reset();
    token.Release(); // no use of the freed map (the sanitizer build would say)
}
