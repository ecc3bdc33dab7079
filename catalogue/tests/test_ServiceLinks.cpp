// Links of inbound to outbound services: the comparator, the services view's
// model (its lists, link edits and the save of their difference) and the
// services module's reads, over a fresh database. The link procedure is
// wrapped so that the tests see every call the client makes.
#include "catalogue/servicelinks/un_LinkServices.h"
#include "catalogue/servicelinks/un_ServiceTariffTypeLinks.h"
#include "catalogue/servicelinks/un_ViewServices.h"
#include "catalogue/servicelinks/fr_ServiceTariffTypes.h"
#include "catalogue/services/dm_Services.h"
#include "dbengine/EngineApi.h"
#include "dbengine/ProcToolkit.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "platform/ui/ui_TreeControl.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Empties the list before filling it, so one list can be reused between cases. Pairs go in as
// given, in order and with duplicates, and the caller's own list is returned.
TOrvoLinkService& Fill(TOrvoLinkService& List, std::initializer_list<std::pair<int, int>> Pairs)
{
    List.Clear();
    for (const auto& [in, out] : Pairs)
        List.Add(in, out);
    return List;
}

// Renders the list as "inbound/outbound" entries parted by blanks, in list order, so one string
// comparison checks content, order and duplicates together. {1, 2}, {3, 4} becomes "1/2 3/4", and
// an empty list gives an empty text.
QString Pairs(const TOrvoLinkService& List)
{
    QStringList pairs;
    for (int i = 0; i < List.GetCount(); ++i)
        pairs << QStringLiteral("%1/%2").arg(List.GetLinkServiceItem(i)->GetInboundID()).arg(List.GetLinkServiceItem(i)->GetOutboundID());
    return pairs.join(QLatin1Char(' '));
}

TEST(LinkServiceComparator, AddedAndRemovedPairsInTheirListsOrder)
{
    // Each row holds the two lists and the differences expected from them as Pairs renders them.
    // The last row shows that membership decides and not the number of copies: the second 1/2 is
    // not an addition, since the old list already holds that pair.
    struct Case {
        std::initializer_list<std::pair<int, int>> Old, New;
        const char *Added, *Removed;
    } cases[] = {
        {{{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}, "", ""},
        {{{1, 2}}, {{5, 6}, {1, 2}, {7, 8}}, "5/6 7/8", ""},
        {{{1, 2}, {3, 4}, {5, 6}}, {{3, 4}}, "", "1/2 5/6"},
        {{{1, 2}}, {{2, 1}}, "2/1", "1/2"},                    // both IDs count
        {{}, {{1, 2}, {1, 2}}, "1/2 1/2", ""},                 // the save sends such a pair once
        {{{1, 2}}, {{1, 2}, {1, 2}}, "", ""},
    };
    for (const Case& c : cases) {
        TOrvoLinkService oldLinks, newLinks;
        Fill(oldLinks, c.Old);
        Fill(newLinks, c.New);
        // The old list comes first. Swapping the arguments would swap additions and removals,
        // which the row {1, 2} against {2, 1} would show as "1/2" added instead of "2/1".
        const TOrvoLinkServiceComparator diff(oldLinks, newLinks);
        EXPECT_EQ(Pairs(diff.GetAddedLinkService()), QString::fromUtf8(c.Added)) << Pairs(oldLinks).toStdString() << " -> " << Pairs(newLinks).toStdString();
        EXPECT_EQ(Pairs(diff.GetRemovedLinkService()), QString::fromUtf8(c.Removed)) << Pairs(oldLinks).toStdString() << " -> " << Pairs(newLinks).toStdString();
        // Addresses are compared here: the comparator hands back the caller's own lists and not
        // copies, so both must outlive it.
        EXPECT_EQ(&diff.GetOldLinkService(), &oldLinks);
        EXPECT_EQ(&diff.GetNewLinkService(), &newLinks);
    }
}

// Covers the list searches that the view's edits build on. With duplicates the highest index wins,
// and a miss gives -1.
TEST(LinkServiceComparator, ListsFindTheLastEqualEntry)
{
    TOrvoLinkService links;
    Fill(links, {{1, 2}, {3, 4}, {1, 2}});
    TOrvoLinkServiceItem pair;
    pair.SetInboundID(1);
    pair.SetOutboundID(2);
    // 1/2 stands at positions 0 and 2, so a search from the front would give 0 here.
    EXPECT_EQ(links.IndexOf(pair), 2);
    // The inbound ID still matches two entries, but the outbound ID matches none, so half a match
    // must count as a miss.
    pair.SetOutboundID(9);
    EXPECT_EQ(links.IndexOf(pair), -1);
    TOrvoLinkService copy;
    // A pair put in beforehand shows that AssignFrom replaces the content. If it appended, the
    // text below would begin with "7/7".
    copy.Add(7, 7);
    copy.AssignFrom(links);
    EXPECT_EQ(Pairs(copy), QStringLiteral("1/2 3/4 1/2"));

    TOrvoViewServiceItemList services;
    for (const char* name : {"Fibre", "Voice", "Fibre"})
        services.Add()->SetDescription(QString::fromUtf8(name));
    EXPECT_EQ(services.IndexOf(QStringLiteral("Fibre")), 2);
    EXPECT_EQ(services.IndexOf(QStringLiteral("fibre")), -1) << "the text exactly";
}

// Wraps a procedure for a test: each call is noted as "+a/b" or "-a/b" (the
// two ID arguments and the add flag), the call named in FailOn is refused,
// the others run the procedure itself; the procedure is put back on release.
class TProcedureSpy {
public:
    // The name must already be registered, because the result of the lookup is dereferenced at
    // once. FReal takes a copy of the definition, which serves both for running the real body and
    // for putting it back later.
    TProcedureSpy(const QString& Name, const char* FirstID, const char* SecondID) : FReal(*dbengine::FindProcedure(Name))
    {
        // Starts from the whole real definition and swaps the body alone, so the rest of what
        // callers see of the procedure stays as it was.
        dbengine::ProcedureDef spy = FReal;
        const QString first = QString::fromLatin1(FirstID), second = QString::fromLatin1(SecondID);
        // The body captures this, so the spy object must stay alive and in place for as long as
        // its definition is registered. The argument names are captured by value because they are
        // locals of the constructor.
        spy.Body = [this, first, second](dbengine::ProcContext& c) {
            const QString call = QStringLiteral("%1%2/%3")
                                     .arg(c.ArgBool(QStringLiteral("@inserted")) ? QLatin1Char('+') : QLatin1Char('-'))
                                     .arg(c.ArgInt(first))
                                     .arg(c.ArgInt(second));
            // Noted before the refusal is decided, so a refused call also appears in Calls and a
            // test can see where a save stopped.
            Calls << call;
            // An empty FailOn refuses nothing, since a noted call has at least its sign and slash.
            if (call == FailOn)
                c.RaiseError(QStringLiteral("Link refused."));
            FReal.Body(c);
        };
        dbengine::RegisterProcedure(spy);
    }
    // Registers the saved definition under the same name again. Without this, later calls would
    // run a body whose captured spy is gone.
    ~TProcedureSpy() { dbengine::RegisterProcedure(FReal); }
    // A copy would put the procedure back while the first spy is still in use, and the registered
    // body would still point at the first one.
    TProcedureSpy(const TProcedureSpy&) = delete;
    TProcedureSpy& operator=(const TProcedureSpy&) = delete;

    // Calls in the order they arrived. A test clears it between two saves to look at the second
    // one alone.
    QStringList Calls;
    // Matched against the full noted text, sign included: "-50/40" refuses the removal of that
    // pair but lets its addition through.
    QString FailOn;

private:
    dbengine::ProcedureDef FReal;
};

// Seeds one inbound group with services 50 and 51 and one outbound group with 40, 41 and 43, links
// both inbound services to 40, and then watches the link procedure.
class ServiceLinksTest : public OrvoDbTest {
protected:
    // The base comes first because it supplies the database that the other steps use. The spy
    // comes last, so Calls holds nothing from the seeding.
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        Exec("insert into dbo.GroupService (GroupID, description, inbound) values (1, 'Cellular', 1), (2, 'Contracts', 0)");
        // Each direction has active and inactive services, so filters by status and by direction
        // give different counts. The last column is the allocation type: 41 carries 2, which the
        // view must read as Hardware.
        Exec("insert into dbo.Service (ServiceID, Description, GroupID, CompanyID, isActive, AllocateType) values "
             "(50, 'SIM lines', 1, 1, 1, 0), (51, 'Data SIMs', 1, 1, 0, 0), (40, 'Fibre', 2, 1, 1, 1), "
             "(41, 'Voice', 2, 1, 0, 2), (43, 'Bundles', 2, 1, 1, 0)");
        Exec("insert into dbo.LinkService (INServiceID, OUTServiceID) values (50, 40), (51, 40)");
        FLinkSpy = std::make_unique<TProcedureSpy>(QStringLiteral("dbo.spUpdateLinkService"), "@INserviceID", "@OUTserviceID");
    }
    // Releases the spy before the base tears down, so the real procedure is registered again while
    // the fixture's surroundings still stand.
    void TearDown() override
    {
        FLinkSpy.reset();
        OrvoDbTest::TearDown();
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    // Folds the rows of a query into one text parted by blanks. The inner query must name its
    // column p, and its order by fixes the order of the text.
    QString Stored(const char* PairSQL)
    {
        return Db().ExecSQLScalar(QStringLiteral("select group_concat(p, ' ') from (%1)").arg(QString::fromUtf8(PairSQL))).toString();
    }
    QString StoredLinks()
    {
        return Stored("select INServiceID || '/' || OUTServiceID as p from dbo.LinkService order by INServiceID, OUTServiceID");
    }

    std::unique_ptr<TProcedureSpy> FLinkSpy;
};

TEST_F(ServiceLinksTest, ASaveSendsEachChangedPairOnceAndASecondSaveNothing)
{
    TOrvoViewServices view;
    view.LoadLinkServices();
    // Loading fills both the snapshot and the working list. Edits touch the working list alone,
    // and Save sends the difference between the two.
    EXPECT_EQ(Pairs(view.GetOldLinkService()), Pairs(view.GetLinkService()));
    EXPECT_TRUE(view.IsLinked(51, 40));

    // The edits cover both ways of producing surplus calls. The working list then holds 50/43
    // twice, so the comparator reports it twice and Save must drop the repeat.
    view.AddServiceLink(50, 43);
    view.AddServiceLink(50, 43);      // ticked twice
    view.AddServiceLink(51, 41);
    view.RemoveServiceLink(51, 41);   // ticked and unticked again: no call
    view.RemoveServiceLink(51, 40);
    view.RemoveServiceLink(51, 99);   // not linked: nothing happens
    view.Save();
    // Additions are sent before removals. 51/41 is in neither the snapshot nor the final list, so
    // it never reaches the procedure.
    EXPECT_EQ(FLinkSpy->Calls, QStringList({"+50/43", "-51/40"}));
    EXPECT_EQ(StoredLinks(), QStringLiteral("50/40 50/43"));

    FLinkSpy->Calls.clear();
    view.Save();
    EXPECT_TRUE(FLinkSpy->Calls.isEmpty()) << "the snapshot moved with the first save";
    EXPECT_FALSE(Db().InTransaction());
}

TEST_F(ServiceLinksTest, AFailedSaveUndoesEveryCallAndKeepsTheSnapshot)
{
    TOrvoViewServices view;
    view.LoadLinkServices();
    // The addition goes out first and succeeds, and the removal is then refused. This order
    // matters: there has to be a completed call for the rollback to undo.
    view.AddServiceLink(50, 41);
    view.RemoveServiceLink(50, 40);
    FLinkSpy->FailOn = QStringLiteral("-50/40");
    EXPECT_THROW(view.Save(), db::EDatabaseError);
    EXPECT_EQ(StoredLinks(), QStringLiteral("50/40 51/40")) << "the add made before the failure is rolled back";
    // Had the snapshot moved in spite of the failure, the next save would find no difference and
    // the edits would be lost without notice.
    EXPECT_EQ(Pairs(view.GetOldLinkService()), QStringLiteral("50/40 51/40"));
    EXPECT_FALSE(Db().InTransaction());

    // Works on with the same view object, without reloading, to show that its edits survived the
    // exception.
    FLinkSpy->Calls.clear();
    FLinkSpy->FailOn.clear();
    view.Save();
    EXPECT_EQ(FLinkSpy->Calls, QStringList({"+50/41", "-50/40"})) << "the same difference is sent again";
    EXPECT_EQ(StoredLinks(), QStringLiteral("50/41 51/40"));
}

TEST_F(ServiceLinksTest, RemovingAPairHeldTwiceRemovesOnlyTheLast)
{
    // Nothing is loaded, so the working list holds just the pairs added here.
    TOrvoViewServices view;
    view.AddServiceLink(50, 40);
    view.AddServiceLink(50, 43);
    view.AddServiceLink(50, 40);
    view.RemoveServiceLink(50, 40);
    // The order tells which copy went: dropping the first would leave "50/43 50/40". The remaining
    // copy keeps the pair linked.
    EXPECT_EQ(Pairs(view.GetLinkService()), QStringLiteral("50/40 50/43"));
    EXPECT_TRUE(view.IsLinked(50, 40));
}

TEST_F(ServiceLinksTest, TheViewListsBothDirectionsAndLeavesTheLinksAlone)
{
    TOrvoViewServices view;
    view.LoadLinkServices();
    // An edit that is not yet saved, made before the services are loaded, so that a reload of the
    // links would be noticed.
    view.AddServiceLink(50, 41);
    view.LoadServices(false);
    const TOrvoViewServiceItemList& in = view.GetInboundServiceList();
    const TOrvoViewServiceItemList& out = view.GetOutboundServiceList();
    ASSERT_EQ(in.GetCount(), 2);
    ASSERT_EQ(out.GetCount(), 3);
    const int voice = out.IndexOf(QStringLiteral("Voice"));
    ASSERT_NE(voice, -1);
    EXPECT_EQ(out.GetService(voice)->GetID(), 41);
    EXPECT_FALSE(out.GetService(voice)->GetIsActive());
    EXPECT_EQ(out.GetService(voice)->GetAllocationType(), TContractAllocType::Hardware);
    EXPECT_EQ(out.GetService(voice)->GetGroup(), QStringLiteral("Contracts"));
    EXPECT_TRUE(in.GetService(in.IndexOf(QStringLiteral("SIM lines")))->GetIsActive());
    EXPECT_TRUE(view.IsLinked(50, 41)) << "reloading the services keeps the edits";

    // Here true means active services alone, and false above gave both statuses. That leaves 50 on
    // the inbound side, and 40 and 43 on the outbound side.
    view.LoadServices(true);
    EXPECT_EQ(view.GetInboundServiceList().GetCount(), 1);
    EXPECT_EQ(view.GetOutboundServiceList().GetCount(), 2);
}

TEST_F(ServiceLinksTest, TheOtherServiceListTakesOneStatusOnly)
{
    // The flag picks one status or the other, never both: false gives active services, true
    // inactive ones.
    struct Case {
        bool Inbound;
        bool DisconnectedOnly;
        const char* Expected;
    } cases[] = {
        {false, false, "Bundles=40?,Fibre"},
        {false, true, "Voice"},
        {true, false, "SIM lines"},
        {true, true, "Data SIMs"},
    };
    // The description gets characters that also have a meaning in settings and query texts. It
    // must come back unchanged and sort before "Fibre".
    Exec("update dbo.Service set Description = 'Bundles=40?' where ServiceID = 43");
    TdmServices dm;
    TOrvoViewServiceItemList list;
    // A leftover entry, which the first read must clear away. The later cases reuse the list and
    // so depend on the same clearing.
    list.Add();
    for (const Case& c : cases) {
        dm.ReadServicesEx(c.Inbound, list, c.DisconnectedOnly);
        QStringList names;
        for (int i = 0; i < list.GetCount(); ++i) {
            names << list.GetService(i)->GetDescription();
            EXPECT_EQ(list.GetService(i)->GetIsActive(), !c.DisconnectedOnly);
        }
        EXPECT_EQ(names.join(QLatin1Char(',')), QString::fromUtf8(c.Expected)) << c.Inbound << c.DisconnectedOnly;
    }
}

TEST_F(ServiceLinksTest, TariffTypesAndTheirServiceLinksAreReadAndWrittenPairByPair)
{
    // Inserted in ID order, which differs from the order by description: Anytime 9, Business 8,
    // Standard 7. The positions checked below therefore prove the sorting.
    Exec("insert into dbo.TariffType (tariffTypeID, description) values (7, 'Standard'), (8, 'Business'), (9, 'Anytime')");
    TdmServices dm;
    un_ServiceTariffTypeLinks::TOrvoTariffTypeItemList types;
    types.Add();
    dm.ReadTariffTypes(types);
    ASSERT_EQ(types.Count(), 3);
    EXPECT_EQ(types.TariffType(0)->GetDescription(), QStringLiteral("Anytime"));
    EXPECT_EQ(types.TariffType(0)->GetID(), 9);
    EXPECT_EQ(types.IndexOf(QStringLiteral("Standard")), 2);

    // A local spy on the other procedure. It is destroyed at the end of the test body, before the
    // fixture's TearDown runs.
    TProcedureSpy spy(QStringLiteral("dbo.spUpdateServiceTariffType"), "@ServiceID", "@TariffTypeID");
    TOrvoLinkServiceTariffType pairs;
    pairs.Add(40, 7);
    pairs.Add(40, 8);
    pairs.Add(43, 9);
    dm.UpdateLinkServiceTariffType(pairs, true);
    EXPECT_FALSE(dm.spUpdateServiceTariffType->Prepared());
    TOrvoLinkServiceTariffType stored;
    // 1/1 is not stored. If the read did not clear the list first, the count would be 4.
    stored.Add(1, 1);
    dm.ReadLinkServiceTariffType(stored);
    EXPECT_EQ(stored.Count(), 3);
    TOrvoLinkServiceTariffTypeItem wanted;
    wanted.SetServiceID(43);
    wanted.SetTariffTypeID(9);
    EXPECT_NE(stored.IndexOf(wanted), -1);

    // Each call stands on its own: a refused one leaves those before it.
    spy.Calls.clear();
    spy.FailOn = QStringLiteral("-40/8");
    // The pairs go out in list order: 40/7 is removed, 40/8 is refused and 43/9 is never sent.
    // With no transaction around the calls, the first removal stays.
    EXPECT_THROW(dm.UpdateLinkServiceTariffType(pairs, false), db::EDatabaseError);
    EXPECT_EQ(spy.Calls, QStringList({"-40/7", "-40/8"}));
    EXPECT_FALSE(dm.spUpdateServiceTariffType->Prepared()) << "unprepared also when a call fails";
    EXPECT_EQ(Stored("select serviceId || '/' || TariffTypeID as p from dbo.ServiceTariffType order by serviceId, TariffTypeID"),
              QStringLiteral("40/8 43/9"));
}

// The same rendering for tariff type pairs, as "service/tariff type". The argument's type selects
// the overload, so the checks read alike for both kinds of list.
QString Pairs(const TOrvoLinkServiceTariffType& List)
{
    QStringList pairs;
    for (int i = 0; i < List.Count(); ++i)
        pairs << QStringLiteral("%1/%2").arg(List.LinkItem(i)->GetServiceID()).arg(List.LinkItem(i)->GetTariffTypeID());
    return pairs.join(QLatin1Char(' '));
}

TEST(LinkServiceTariffTypeComparator, AddedAndRemovedPairsInTheirListsOrder)
{
    // The first row holds the same pairs in another order and expects no difference, so position
    // in the list does not count as a change.
    struct Case {
        std::initializer_list<std::pair<int, int>> Old, New;
        const char *Added, *Removed;
    } cases[] = {
        {{{1, 2}, {3, 4}}, {{3, 4}, {1, 2}}, "", ""},
        {{{1, 2}}, {{5, 6}, {1, 2}, {7, 8}}, "5/6 7/8", ""},
        {{{1, 2}, {3, 4}, {5, 6}}, {{3, 4}}, "", "1/2 5/6"},
        {{{1, 2}}, {{2, 1}}, "2/1", "1/2"},
        {{}, {{1, 2}, {1, 2}}, "1/2 1/2", ""},
    };
    for (const Case& c : cases) {
        TOrvoLinkServiceTariffType oldLinks, newLinks;
        // Filled by hand, since Fill takes the other list type. Both lists start empty in each
        // round.
        for (const auto& [service, type] : c.Old)
            oldLinks.Add(service, type);
        for (const auto& [service, type] : c.New)
            newLinks.Add(service, type);
        const TOrvoLinkServiceTariffTypeComparator diff(oldLinks, newLinks);
        EXPECT_EQ(Pairs(diff.Added()), QString::fromUtf8(c.Added)) << Pairs(oldLinks).toStdString() << " -> " << Pairs(newLinks).toStdString();
        EXPECT_EQ(Pairs(diff.Removed()), QString::fromUtf8(c.Removed)) << Pairs(oldLinks).toStdString() << " -> " << Pairs(newLinks).toStdString();
        EXPECT_EQ(&diff.Old(), &oldLinks);
        EXPECT_EQ(&diff.New(), &newLinks);
    }
}

// Adds tariff types and their links to the services of the base fixture. Both procedures are
// watched at the same time, each by a spy of its own.
class ServiceTariffTypeLinksTest : public ServiceLinksTest {
protected:
    // The base must run first, because the links below name services 40 and 50, which it inserts.
    // Business is inactive for the frame's colour check.
    void SetUp() override
    {
        ServiceLinksTest::SetUp();
        Exec("insert into dbo.TariffType (tariffTypeID, description, IsActive) values (7, 'Standard', 1), (8, 'Business', 0), "
             "(9, 'Anytime', 1)");
        Exec("insert into dbo.ServiceTariffType (serviceId, TariffTypeID) values (40, 7), (40, 8), (50, 9)");
        FSpy = std::make_unique<TProcedureSpy>(QStringLiteral("dbo.spUpdateServiceTariffType"), "@ServiceID", "@TariffTypeID");
    }
    // Undoes SetUp in reverse: this fixture's spy goes before the base releases its own and the
    // database.
    void TearDown() override
    {
        FSpy.reset();
        ServiceLinksTest::TearDown();
    }
    QString StoredTariffLinks()
    {
        return Stored("select serviceId || '/' || TariffTypeID as p from dbo.ServiceTariffType order by serviceId, TariffTypeID");
    }
    std::unique_ptr<TProcedureSpy> FSpy;
};

TEST_F(ServiceTariffTypeLinksTest, ASaveSendsEachChangedPairOnceInOneTransactionAndASecondSaveNothing)
{
    TOrvoViewServiceTariffType view;
    view.LoadLists(false);
    view.LoadLinks();
    // False limits the services to active ones but not the tariff types: the inactive Business is
    // counted too.
    EXPECT_EQ(view.GetTariffTypes().Count(), 3);
    EXPECT_TRUE(view.IsLinked(40, 8));
    EXPECT_EQ(Pairs(view.GetOldLinks()), Pairs(view.GetLinks()));

    view.AddServiceTariffTypeLink(43, 9);
    view.AddServiceTariffTypeLink(43, 9);     // ticked twice
    view.AddServiceTariffTypeLink(41, 7);
    view.RemoveServiceTariffTypeLink(41, 7);  // ticked and cleared again: no call
    view.RemoveServiceTariffTypeLink(40, 8);
    view.RemoveServiceTariffTypeLink(40, 99); // not linked: nothing
    view.Save();
    // Stored were 40/7, 40/8 and 50/9. One addition and one removal leave 40/7, 43/9 and 50/9.
    EXPECT_EQ(FSpy->Calls, QStringList({"+43/9", "-40/8"}));
    EXPECT_EQ(StoredTariffLinks(), QStringLiteral("40/7 43/9 50/9"));
    EXPECT_FALSE(Db().InTransaction());

    FSpy->Calls.clear();
    view.Save();
    EXPECT_TRUE(FSpy->Calls.isEmpty()) << "the snapshot moved with the first save";
}

TEST_F(ServiceTariffTypeLinksTest, AFailedSaveUndoesEveryPairAndTheNextSaveSendsTheSameDifference)
{
    TOrvoViewServiceTariffType view;
    // The links alone are loaded: editing and saving need none of the service or tariff type
    // lists.
    view.LoadLinks();
    view.AddServiceTariffTypeLink(41, 7);
    view.RemoveServiceTariffTypeLink(50, 9);
    FSpy->FailOn = QStringLiteral("-50/9");
    // As with service links, additions go first, so +41/7 has already run when -50/9 is refused.
    EXPECT_THROW(view.Save(), db::EDatabaseError);
    EXPECT_EQ(StoredTariffLinks(), QStringLiteral("40/7 40/8 50/9")) << "the add before the failure is rolled back";
    EXPECT_FALSE(Db().InTransaction());

    FSpy->Calls.clear();
    FSpy->FailOn.clear();
    view.Save();
    EXPECT_EQ(FSpy->Calls, QStringList({"+41/7", "-50/9"}));
    EXPECT_EQ(StoredTariffLinks(), QStringLiteral("40/7 40/8 41/7"));
}

TEST_F(ServiceTariffTypeLinksTest, TheListsTakeOneServiceStatusAndKeepTheLinksInMemory)
{
    TOrvoViewServiceTariffType view;
    view.LoadLinks();
    view.AddServiceTariffTypeLink(41, 9);
    // Beware of the flag: here true picks inactive services, whereas LoadServices(true) of the
    // other view picks active ones.
    view.LoadLists(true);
    ASSERT_EQ(view.GetOutboundServices().GetCount(), 1);
    EXPECT_EQ(view.GetOutboundServices().GetService(0)->GetDescription(), QStringLiteral("Voice"));
    ASSERT_EQ(view.GetInboundServices().GetCount(), 1);
    EXPECT_EQ(view.GetInboundServices().GetService(0)->GetDescription(), QStringLiteral("Data SIMs"));
    EXPECT_TRUE(view.IsLinked(41, 9));
    view.LoadLists(false);
    EXPECT_EQ(view.GetOutboundServices().GetCount(), 2);
}

TEST_F(ServiceTariffTypeLinksTest, TheServiceFramesRowsAreItsLinkedTariffTypesTickedAndInactiveOnesRed)
{
    TfrServiceTariffTypes frame;
    // Called by hand because the frame is constructed directly here.
    frame.AfterConstruction();
    // Setting the service fills the tree. Service 40 has tariff types 7 and 8, listed by
    // description, so Business comes before Standard.
    frame.SetServiceID(40);
    ASSERT_EQ(frame.AnElTree->TopCount(), 2);
    const ui::TreeItem* business = frame.AnElTree->TopItem(0);
    EXPECT_EQ(business->Text(), QStringLiteral("Business"));
    EXPECT_EQ(business->Tag(), 8);
    EXPECT_TRUE(business->Checked());
    EXPECT_TRUE(business->ShowCheckBox());
    EXPECT_EQ(business->Color(), QColor(Qt::red));
    const ui::TreeItem* standard = frame.AnElTree->TopItem(1);
    EXPECT_EQ(standard->Text(), QStringLiteral("Standard"));
    EXPECT_NE(standard->Color(), QColor(Qt::red));
    EXPECT_EQ(frame.secaAdd->GetSecurityID(), 412);
    EXPECT_FALSE(frame.secaEdit->GetVisible());

    // Service 41 has no tariff types, so the rows of the previous service must be gone.
    frame.SetServiceID(41);
    EXPECT_EQ(frame.AnElTree->TopCount(), 0);
}

} // namespace
