// Groupings inside a customer: the items' display lines and copies, the
// change sets an edited copy makes, and loading and saving over a fresh
// database (nothing sent without a change, one transaction, IDs read back).
#include "testing/FreshDatabase.h"
#include "parties/groupings/dm_Entities.h"
#include "parties/groupings/un_Entities.h"
#include "parties/groupings/un_EntityDescription.h"
#include "core/domain/un_Exceptions.h"
#include "dbengine/EngineApi.h"
#include "testing/CaseNames.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

using orvotest::ErrorOf;

// The tests follow customer groupings from plain objects up to the stored rows. Small builders
// make contract items, inventory items and groupings, and the Summary functions flatten them to
// text, so that one comparison covers order, IDs and the place of each item. The change set tests
// hand a snapshot and an edited copy to TOrvoEntitiesComparator. The database tests load a
// TOrvoEntities, edit it and save it, while GroupingProcedureLog records which procedures the save
// calls and in what order. An ID of 0 means a grouping that is not stored yet.
std::unique_ptr<TOrvoEntityItem> Contract(int ID, const QString& Description, int EntityID)
{
    auto item = std::make_unique<TOrvoContractEntityItem>();
    item->SetID(ID);
    item->SetDescription(Description);
    item->SetEntityID(EntityID);
    return item;
}

// Same fields as a contract item, but the class matters: it gives the "i" in Summary and leads a
// save to the inventory procedure instead of the contract one.
std::unique_ptr<TOrvoEntityItem> Inventory(int ID, const QString& Description, int EntityID)
{
    auto item = std::make_unique<TOrvoInventoryEntityItem>();
    item->SetID(ID);
    item->SetDescription(Description);
    item->SetEntityID(EntityID);
    return item;
}

// The list holds the new grouping, and the pointer returned is only for filling it further.
// Customer 51 is the one that the database tests seed.
TOrvoEntity* AddGrouping(TOrvoEntities& Entities, int ID, const QString& Description)
{
    TOrvoEntity* entity = Entities.Add();
    entity->SetID(ID);
    entity->SetCustID(51);
    entity->SetDescription(Description);
    return entity;
}

// "ID:Description" of each grouping, items as "[kind ID>EntityID]".
QString Summary(const TOrvoEntities& Entities)
{
    QStringList parts;
    for (int i = 0; i < Entities.GetCount(); ++i) {
        const TOrvoEntity* e = Entities.GetEntity(i);
        QString part = QStringLiteral("%1:%2").arg(e->GetID()).arg(e->GetDescription());
        for (int k = 0; k < e->GetEntityItems().GetCount(); ++k) {
            const TOrvoEntityItem* item = e->GetEntityItems().GetEntityItem(k);
            // The class decides the letter, and whatever is not a contract counts as "i". Contract
            // 100 in grouping 10 gives "[c 100>10]".
            part += QStringLiteral("[%1 %2>%3]")
                        .arg(dynamic_cast<const TOrvoContractEntityItem*>(item) ? QStringLiteral("c") : QStringLiteral("i"))
                        .arg(item->GetID())
                        .arg(item->GetEntityID());
        }
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

// The short form for lists of changed items, without kind or grouping: "300>12" is item 300 with
// the entity ID 12.
QString Summary(const TOrvoEntityItemList& Items)
{
    QStringList parts;
    for (int k = 0; k < Items.GetCount(); ++k)
        parts << QStringLiteral("%1>%2").arg(Items.GetEntityItem(k)->GetID()).arg(Items.GetEntityItem(k)->GetEntityID());
    return parts.join(QLatin1Char(' '));
}

// ---- items

TEST(GroupingItems, DisplayLinesArePaddedNotCut)
{
    TOrvoContractEntityItem contract;
    contract.SetDescription(QStringLiteral("Abcde"));
    contract.SetDateStatus(QStringLiteral("Active"));
    // The description is filled up to 30 characters and the status to 15, with one space between:
    // 5 + 25, then 6 + 9.
    EXPECT_EQ(contract.GetText(), QStringLiteral("Abcde") + QString(25, ' ') + ' ' + QStringLiteral("Active") + QString(9, ' '));
    contract.SetDescription(QString(33, 'd'));
    contract.SetDateStatus(QString(17, 's'));
    // Both texts are longer than their columns (33 over 30, 17 over 15), so they come out whole
    // with just the separating space.
    EXPECT_EQ(contract.GetText(), QString(33, 'd') + ' ' + QString(17, 's'));

    TOrvoInventoryEntityItem item;
    item.SetDescription(QStringLiteral("Handset"));
    item.SetSerialNo(QStringLiteral("SN-1"));
    item.SetTimeStamped(QStringLiteral("2025/07/08"));
    // Three columns of 30, 15 and 15 characters: 7 + 23, 4 + 11 and 10 + 5.
    EXPECT_EQ(item.GetText(), QStringLiteral("Handset") + QString(23, ' ') + ' ' + QStringLiteral("SN-1") + QString(11, ' ') + ' '
                                  + QStringLiteral("2025/07/08") + QString(5, ' '));
}

TEST(GroupingItems, CopiesKeepTheClassAndTheBaseFieldsAndCompareExactly)
{
    TOrvoContractEntityItem contract;
    contract.SetID(7);
    contract.SetDescription(QStringLiteral("Line 7"));
    contract.SetEntityID(3);
    contract.SetDateStatus(QStringLiteral("2025/01/02"));
    const std::unique_ptr<TOrvoEntityItem> copy = contract.CreateCopy();
    ASSERT_NE(dynamic_cast<TOrvoContractEntityItem*>(copy.get()), nullptr);
    // The two count as equal although the copy lacks the date status, so that field plays no part
    // in the comparison.
    EXPECT_TRUE(copy->IsEqualTo(contract));
    EXPECT_EQ(static_cast<TOrvoContractEntityItem&>(*copy).GetDateStatus(), QString()) << "base fields only";
    // The temporary pointers live until the end of the full expression, so the cast still looks at
    // a living copy.
    EXPECT_NE(dynamic_cast<TOrvoInventoryEntityItem*>(Inventory(7, "x", 3)->CreateCopy().get()), nullptr);

    copy->SetDescription(QStringLiteral("LINE 7"));
    EXPECT_FALSE(copy->IsEqualTo(contract)) << "case counts";
    TOrvoEntityItemList list;
    list.Add(Contract(1, "a", 3));
    TOrvoEntityItem* second = list.GetEntityItem(list.Add(Contract(7, "Line 7", 3)));
    // IndexOf searches by value: the contract was never put into this list, yet it matches the
    // equal item at index 1.
    EXPECT_EQ(list.IndexOf(contract), 1);
    EXPECT_EQ(list.IndexOf(*copy), -1);
    // Extract searches by address and hands the ownership to the caller, so second stays valid
    // through taken while the list shrinks to one item.
    std::unique_ptr<TOrvoEntityItem> taken = list.Extract(second);
    EXPECT_EQ(taken.get(), second);
    EXPECT_EQ(list.GetCount(), 1);
    // The item has already left the list, and a second call answers with null instead of failing.
    EXPECT_EQ(list.Extract(second), nullptr);
}

// ---- change sets

struct ChangeCase {
    std::string Name;
    std::function<void(TOrvoEntities&)> Edit;   // applied to a copy of the snapshot
    // The expected results in the format of the Summary functions; an empty text means that the
    // list has no entry.
    QString Added, Updated, Deleted, UpdatedItems;
};

class GroupingChangeSet : public ::testing::TestWithParam<ChangeCase> {};

// Snapshot: 10 "Head office" with contract 100 and item 300, 11 "Branch" with contract 101, 12 "Empty".
void FillSnapshot(TOrvoEntities& Old)
{
    TOrvoEntity* head = AddGrouping(Old, 10, QStringLiteral("Head office"));
    head->GetEntityItems().Add(Contract(100, "Cellular", 10));
    head->GetEntityItems().Add(Inventory(300, "Handset", 10));
    AddGrouping(Old, 11, QStringLiteral("Branch"))->GetEntityItems().Add(Contract(101, "Fixed", 11));
    AddGrouping(Old, 12, QStringLiteral("Empty"));
}

TEST_P(GroupingChangeSet, ComparesTheEditedGroupingsWithTheSnapshot)
{
    const ChangeCase& c = GetParam();
    // The snapshot goes to the comparator first and the edited copy second.
    TOrvoEntities old, edited;
    FillSnapshot(old);
    // The copy must have items of its own; if both sides shared them, an edit would change the
    // snapshot too and no difference could be found.
    old.AssignTo(edited);
    c.Edit(edited);
    TOrvoEntitiesComparator changes(old, edited);
    EXPECT_EQ(Summary(changes.GetAdded()), c.Added);
    EXPECT_EQ(Summary(changes.GetUpdated()), c.Updated);
    EXPECT_EQ(Summary(changes.GetDeleted()), c.Deleted);
    EXPECT_EQ(Summary(changes.GetUpdatedItems()), c.UpdatedItems);
}

// In a copy of the snapshot, index 0 is Head office, 1 is Branch and 2 is Empty.
TOrvoEntity& Grouping(TOrvoEntities& E, int Index) { return *E.GetEntity(Index); }

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupingChangeSet,
    ::testing::Values(
        ChangeCase{"NoChange", [](TOrvoEntities&) {}, "", "", "", ""},
        ChangeCase{"CaseOnlyRenameIsAnUpdate", [](TOrvoEntities& e) { Grouping(e, 1).SetDescription("BRANCH"); }, "",
                   "11:BRANCH[c 101>11]", "", ""},
        ChangeCase{"TwoNewGroupingsAreBothAdded",
                   [](TOrvoEntities& e) {
                       // Both have the ID 0, so a comparison by ID alone would take them for one
                       // grouping; the expected text wants each of them, in the order added.
                       AddGrouping(e, 0, "North");
                       AddGrouping(e, 0, "South");
                   },
                   "0:North 0:South", "", "", ""},
        ChangeCase{"NewGroupingCarriesItsItems",
                   [](TOrvoEntities& e) {
                       TOrvoEntity* north = AddGrouping(e, 0, "North");
                       north->GetEntityItems().Add(Grouping(e, 1).GetEntityItems().Extract(Grouping(e, 1).GetEntityItems().GetEntityItem(0)));
                       // The item takes the 0 of its new grouping, and its real entity ID can only
                       // follow once the grouping is stored. It travels with the added grouping
                       // and is therefore not expected among the updated items as well.
                       north->GetEntityItems().GetEntityItem(0)->SetEntityID(0);
                   },
                   "0:North[c 101>0]", "", "", ""},
        ChangeCase{"RemovedGroupingIsDeleted", [](TOrvoEntities& e) { e.Delete(Grouping(e, 2)); }, "", "", "12:Empty", ""},
        ChangeCase{"ItemMovedToAnotherGroupingIsWritten",
                   [](TOrvoEntities& e) {
                       // Index 1 of Head office is the inventory item 300.
                       auto moved = Grouping(e, 0).GetEntityItems().Extract(Grouping(e, 0).GetEntityItems().GetEntityItem(1));
                       // Moving an item between lists does not set its entity ID here; the caller
                       // gives it the ID of the target, 12 for Empty.
                       moved->SetEntityID(12);
                       Grouping(e, 2).GetEntityItems().Add(std::move(moved));
                   },
                   "", "", "", "300>12"},
        ChangeCase{"ItemWithNewEntityIDInTheSameListIsWritten",
                   [](TOrvoEntities& e) { Grouping(e, 0).GetEntityItems().GetEntityItem(0)->SetEntityID(11); }, "", "", "",
                   "100>11"},
        ChangeCase{"ItemOnlyTakenOutWritesNothing",
                   [](TOrvoEntities& e) { Grouping(e, 1).GetEntityItems().Delete(0); }, "", "", "", ""}),
    orvotest::CaseName{});

TEST(GroupingItemChangeSet, MissingListsAddNothingOrEverything)
{
    TOrvoEntityItemList items;
    items.Add(Contract(1, "a", 3));
    items.Add(Inventory(2, "b", 3));
    // The old list comes first and the new one second. Without a new list nothing can be added;
    // without an old one, in the next check, every item counts as new.
    EXPECT_EQ(TOrvoEntityItemComparator(&items, nullptr).GetAdded().GetCount(), 0);
    EXPECT_EQ(Summary(TOrvoEntityItemComparator(nullptr, &items).GetAdded()), QStringLiteral("1>3 2>3"));
    EXPECT_EQ(TOrvoEntityItemComparator(&items, &items).GetAdded().GetCount(), 0);
}

TEST(GroupingList, DeletingRefusesAGroupingWithItemsAndRemovesTheVeryOneGiven)
{
    TOrvoEntities e;
    // Both groupings get the ID 0 on purpose, so that Delete cannot pick the right one by its ID.
    TOrvoEntity* full = AddGrouping(e, 0, QStringLiteral("Full"));
    full->GetEntityItems().Add(Contract(1, "a", 0));
    TOrvoEntity* empty = AddGrouping(e, 0, QStringLiteral("Empty"));
    EXPECT_EQ(ErrorOf([&] { e.Delete(*full); }), QStringLiteral("Cannot delete an Entity unless it is empty."));
    EXPECT_EQ(Summary(e), QStringLiteral("0:Full[c 1>0] 0:Empty"));
    e.Delete(*empty);
    EXPECT_EQ(Summary(e), QStringLiteral("0:Full[c 1>0]")) << "the other new grouping of ID 0 stays";

    // A grouping that is not in the list is passed over without an error, and the count stays at
    // 1.
    TOrvoEntity stranger;
    stranger.SetID(99);
    e.Delete(stranger);
    EXPECT_EQ(e.GetCount(), 1);
}

// ---- over the database

// Notes the calls of the grouping procedures ("spName a|b|c") into one log,
// then runs the originals; puts them back at the end.
class GroupingProcedureLog {
public:
    // Each procedure must already be registered, since the result of the lookup is dereferenced.
    GroupingProcedureLog()
    {
        for (const char* name : {"dbo.spInsertEntity", "dbo.spUpdateEntity", "dbo.spDeleteEntity", "dbo.spUpdateContractEntityItem",
                                 "dbo.spUpdateInventoryEntityItem", "dbo.spGetCustomerEntityByDescription"}) {
            // The definition is copied before its name is registered again, and the wrapper holds
            // a copy of its own, so the original body can still be run afterwards.
            const dbengine::ProcedureDef saved = *dbengine::FindProcedure(QString::fromLatin1(name));
            FSaved.push_back(saved);
            dbengine::RegisterProcedure(saved.Name, saved.Params, [this, saved](dbengine::ProcContext& c) {
                // The arguments are noted in the order in which the procedure declares them, with
                // "null" for a null: an insert without a third value reads "spInsertEntity
                // 51|North|null".
                QStringList args;
                for (const dbengine::ProcParam& p : saved.Params)
                    args << (c.IsNull(p.Name) ? QStringLiteral("null") : c.ArgStr(p.Name));
                Calls << QString(saved.Name).remove(QStringLiteral("dbo.")) + QLatin1Char(' ') + args.join(QLatin1Char('|'));
                saved.Body(c);
            });
        }
    }
    ~GroupingProcedureLog()
    {
        for (const dbengine::ProcedureDef& saved : FSaved)
            dbengine::RegisterProcedure(saved);
    }
    // The registered wrappers write to this very object through its address, so it must not be
    // copied, and it has to live as long as they are registered.
    GroupingProcedureLog(const GroupingProcedureLog&) = delete;
    GroupingProcedureLog& operator=(const GroupingProcedureLog&) = delete;
    QStringList Calls;

private:
    std::vector<dbengine::ProcedureDef> FSaved;
};

// Customer 51 owns the groupings 10 to 12, customer 52 owns 20 and customer 53 has none. Tests
// that start from customer 51 can so also show that another customer's data is left out, and
// customer 53 gives the empty case.
class GroupingsTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Exec("insert into dbo.Customer (CustID, AcctName) values (51, 'Acme'), (52, 'Zenith'), (53, 'Bare')");
        Exec("insert into dbo.Service (serviceID, Description) values (30, 'Cellular 100')");
        Exec("insert into dbo.Stock (stockID, description) values (40, 'Handset X')");
        Exec("insert into dbo.CustomerEntity (ID, CustID, Description) values "
             "(10, 51, 'Head office'), (11, 51, 'Branch'), (12, 51, 'Empty'), (20, 52, 'Zenith own')");
        // Contract 102 in Branch was disconnected in 2021. A load with false leaves it out and one
        // with true shows it, but in both cases its row keeps Branch from being deleted.
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, EntityID, ActiveDate, DisconDate) values "
             "(100, 51, 30, 10, '2025-01-02 00:00:00', null), (101, 51, 30, 11, '2025-03-04 00:00:00', null), "
             "(102, 51, 30, 11, '2020-01-01 00:00:00', '2021-01-31 00:00:00'), (200, 52, 30, 20, null, null)");
        Exec("insert into dbo.Inventory (InventoryID, SerialNo, StockID, EntityID, CurrentCustID, Timestamped) values "
             "(300, 'SN-1', 40, 10, 51, '2025-07-08 09:10:11')");
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QString Cell(const char* SQL) { return Db().ExecSQLScalar(QString::fromUtf8(SQL)).toString(); }
    // The rows are sorted before they are joined, so the seed reads "10:Head office 11:Branch
    // 12:Empty".
    QString StoredGroupings()
    {
        return Cell("select group_concat(ID || ':' || Description, ' ') from (select * from dbo.CustomerEntity where CustID = 51 order by ID)");
    }
    // A contract without a grouping shows as "-"; without the coalesce the joined text would be
    // null and group_concat would skip the row.
    QString ContractGroupings()
    {
        return Cell("select group_concat(ContractID || '>' || coalesce(EntityID, '-'), ' ') from "
                    "(select * from dbo.Contract where CustID = 51 order by ContractID)");
    }
};

TEST_F(GroupingsTest, LoadReadsTheCustomersGroupingsWithTheirItems)
{
    TOrvoEntities groupings;
    groupings.Load(51, false);
    EXPECT_EQ(groupings.GetCustID(), 51);
    // Groupings come by description and not by ID, so Head office (10) is last. Within a grouping
    // the contract stands before the inventory item.
    EXPECT_EQ(Summary(groupings), QStringLiteral("11:Branch[c 101>11] 12:Empty 10:Head office[c 100>10][i 300>10]"));
    const TOrvoEntity* head = groupings.GetEntity(2);
    EXPECT_EQ(head->GetCustID(), 51);
    // The status column of this contract shows its active date, without the time: 12 + 18
    // characters, a space, then 10 + 5.
    EXPECT_EQ(head->GetEntityItems().GetEntityItem(0)->GetText(),
              QStringLiteral("Cellular 100") + QString(18, ' ') + QStringLiteral(" 2025/01/02") + QString(5, ' '));
    const auto* item = dynamic_cast<const TOrvoInventoryEntityItem*>(head->GetEntityItems().GetEntityItem(1));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetDescription(), QStringLiteral("Handset X"));
    EXPECT_EQ(item->GetSerialNo(), QStringLiteral("SN-1"));
    EXPECT_EQ(item->GetTimeStamped(), QStringLiteral("2025/07/08"));

    groupings.Load(51, true);
    EXPECT_EQ(Summary(groupings), QStringLiteral("11:Branch[c 101>11][c 102>11] 12:Empty 10:Head office[c 100>10][i 300>10]"));
    // Loading again replaces what was there, so a customer without groupings leaves the object
    // empty.
    groupings.Load(53, true);
    EXPECT_EQ(groupings.GetCount(), 0);
}

TEST_F(GroupingsTest, SavingWithoutAChangeSendsNothing)
{
    TOrvoEntities groupings;
    groupings.Load(51, false);
    GroupingProcedureLog log;
    groupings.Save();
    EXPECT_EQ(log.Calls, QStringList());
}

TEST_F(GroupingsTest, SaveInsertsRenamesMovesAndDeletesInThatOrder)
{
    TOrvoEntities groupings;
    groupings.Load(51, false);
    // The loaded order is by description: 0 is Branch, 1 is Empty, 2 is Head office. The
    // references are taken before the list grows and shrinks, and stay in use afterwards.
    TOrvoEntity& branch = *groupings.GetEntity(0);
    TOrvoEntity& empty = *groupings.GetEntity(1);
    TOrvoEntity& head = *groupings.GetEntity(2);
    head.SetDescription(QStringLiteral("HEAD OFFICE"));   // case only
    TOrvoEntity* north = groupings.Add();
    north->SetCustID(51);
    north->SetDescription(QStringLiteral("North"));
    std::unique_ptr<TOrvoEntityItem> moved = branch.GetEntityItems().Extract(branch.GetEntityItems().GetEntityItem(0));
    // North has no ID yet, so the contract takes its 0 until the save gives both the real one.
    moved->SetEntityID(0);
    north->GetEntityItems().Add(std::move(moved));
    // Index 1 of Head office is the inventory item 300. It gets the ID of Branch first and changes
    // lists in the next step.
    head.GetEntityItems().GetEntityItem(1)->SetEntityID(11);
    branch.GetEntityItems().Add(head.GetEntityItems().Extract(head.GetEntityItems().GetEntityItem(1)));
    groupings.Delete(empty);

    GroupingProcedureLog log;
    groupings.Save();
    const QString northID = Cell("select ID from dbo.CustomerEntity where Description = 'North'");
    // The insert comes first because contract 101 needs the new ID, which is why its update
    // follows at once. The delete comes last, as the server refuses it while a grouping still
    // holds items.
    EXPECT_EQ(log.Calls, (QStringList{"spInsertEntity 51|North|null", "spUpdateContractEntityItem 101|" + northID,
                                      "spUpdateEntity 10|51|HEAD OFFICE", "spUpdateInventoryEntityItem 300|11",
                                      "spDeleteEntity 12"}));
    EXPECT_EQ(StoredGroupings(), "10:HEAD OFFICE 11:Branch " + northID + ":North");
    // Contract 102 was not loaded, and the save leaves its row as it was.
    EXPECT_EQ(ContractGroupings(), "100>10 101>" + northID + " 102>11");
    EXPECT_EQ(Cell("select EntityID from dbo.Inventory where InventoryID = 300"), QStringLiteral("11"));

    // The new grouping took its ID: saving again sends nothing, and a rename
    // after the save reaches the stored row.
    EXPECT_EQ(north->GetID(), northID.toInt());
    EXPECT_EQ(north->GetEntityItems().GetEntityItem(0)->GetEntityID(), northID.toInt());
    // Emptied so that the next comparison sees the calls of the second save only.
    log.Calls.clear();
    groupings.Save();
    EXPECT_EQ(log.Calls, QStringList());
    north->SetDescription(QStringLiteral("Northern"));
    groupings.Save();
    EXPECT_EQ(log.Calls, QStringList{"spUpdateEntity " + northID + "|51|Northern"});
}

TEST_F(GroupingsTest, TwoNewGroupingsOfTheLoadedCustomerAreBothInserted)
{
    TOrvoEntities groupings;
    groupings.Load(53, false);
    for (const char* name : {"North", "South"}) {
        // No customer is set here, yet the query below finds both rows under customer 53: the new
        // groupings belong to the customer that was loaded.
        TOrvoEntity* e = groupings.Add();
        e->SetDescription(QString::fromLatin1(name));
    }
    groupings.Save();
    EXPECT_EQ(Cell("select group_concat(Description, ' ') from (select * from dbo.CustomerEntity where CustID = 53 order by ID)"),
              QStringLiteral("North South"));
    EXPECT_NE(groupings.GetEntity(0)->GetID(), groupings.GetEntity(1)->GetID());
}

TEST_F(GroupingsTest, AFailingStatementUndoesTheWholeSaveAndKeepsTheSnapshot)
{
    TOrvoEntities groupings;
    groupings.Load(51, false);
    TOrvoEntity* north = groupings.Add();
    north->SetCustID(51);
    north->SetDescription(QStringLiteral("North"));
    groupings.GetEntity(2)->SetDescription(QStringLiteral("Main"));
    // Branch looks empty once its one shown contract leaves, but still holds
    // the disconnected one: the server refuses the delete that comes last.
    TOrvoEntity& branch = *groupings.GetEntity(0);
    auto moved = branch.GetEntityItems().Extract(branch.GetEntityItems().GetEntityItem(0));
    moved->SetEntityID(10);
    groupings.GetEntity(2)->GetEntityItems().Add(std::move(moved));
    // The object accepts this because its own list for Branch is empty now; the refusal comes from
    // the server during the save.
    groupings.Delete(branch);

    EXPECT_EQ(ErrorOf([&] { groupings.Save(); }), QStringLiteral("Grouping 11 still holds 1 contract(s) or inventory item(s)."));
    // The insert of North, the rename to Main and the move of contract 101 ran before the refused
    // delete, and all of them are undone.
    EXPECT_EQ(StoredGroupings(), QStringLiteral("10:Head office 11:Branch 12:Empty"));
    EXPECT_EQ(ContractGroupings(), QStringLiteral("100>10 101>11 102>11"));
    EXPECT_FALSE(Db().InTransaction());

    // Nothing counts as saved: without the delete the same edits go through.
    TOrvoEntity* restored = groupings.Add();
    // With the ID 11 the new object stands for the stored Branch again, so the comparison with the
    // snapshot finds neither an insert nor a delete.
    restored->SetID(11);
    restored->SetCustID(51);
    restored->SetDescription(QStringLiteral("Branch"));
    groupings.Save();
    EXPECT_EQ(StoredGroupings(), "10:Main 11:Branch 12:Empty " + QString::number(north->GetID()) + ":North");
    // The move of contract 101 to Head office, undone before, is sent again and stored this time.
    EXPECT_EQ(ContractGroupings(), QStringLiteral("100>10 101>10 102>11"));
}

TEST_F(GroupingsTest, LookupByDescriptionGivesTheIDOrMinusOneAndNeverADescription)
{
    TdmEntities dm;
    // The search ignores case, as "branch" finds "Branch". The answer carries the ID alone and
    // leaves the description empty.
    const IIdentityDescriptionPtr found = dm.GetEntityFromCustByDescription(51, QStringLiteral("branch"));
    EXPECT_EQ(found->getId(), 11);
    EXPECT_EQ(found->getDescription(), QString());
    // The same module again: the previous answer is not sent as this one's.
    const IIdentityDescriptionPtr missing = dm.GetEntityFromCustByDescription(51, QStringLiteral("Nowhere"));
    EXPECT_EQ(missing->getId(), -1);
    EXPECT_EQ(missing->getDescription(), QString());
    EXPECT_EQ(dm.GetEntityFromCustByDescription(52, QStringLiteral("Head office"))->getId(), -1) << "another customer's";
}

TEST_F(GroupingsTest, InsertingAGroupingWithItemsMovesEachIntoIt)
{
    TdmEntities dm;
    TOrvoEntity grouping;
    grouping.SetCustID(51);
    grouping.SetDescription(QStringLiteral("Clone 1"));
    // Both items still name grouping 10; the insert has to set the new ID in the objects as well
    // as in the stored rows.
    grouping.GetEntityItems().Add(Contract(100, "Cellular", 10));
    grouping.GetEntityItems().Add(Inventory(300, "Handset", 10));
    dm.InsertEntity(grouping);
    EXPECT_GT(grouping.GetID(), 12);
    EXPECT_EQ(grouping.GetEntityItems().GetEntityItem(1)->GetEntityID(), grouping.GetID());
    EXPECT_EQ(ContractGroupings(), "100>" + QString::number(grouping.GetID()) + " 101>11 102>11");
    EXPECT_EQ(Cell("select EntityID from dbo.Inventory where InventoryID = 300").toInt(), grouping.GetID());

    TOrvoEntityDescription record;
    record.SetCustID(51);
    record.SetDescription(QStringLiteral("Returns"));
    dm.InsertEntityDescription(record);
    EXPECT_GT(record.GetID(), grouping.GetID());
}

TEST_F(GroupingsTest, DescriptionListAddsAndRenamesButNeverDeletes)
{
    TOrvoEntityDescriptionList list;
    list.Load(51);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetEntityDescription(0)->GetDescription(), QStringLiteral("Branch"));
    EXPECT_EQ(list.GetEntityDescription(0)->GetCustID(), 51);
    // IndexOf takes the ID of a grouping: 10 is Head office, third by description.
    EXPECT_EQ(list.IndexOf(10), 2);

    GroupingProcedureLog log;
    list.Save();
    EXPECT_EQ(log.Calls, QStringList());

    // Index 1 is Empty (12). The rename is done before the delete below, which moves the later
    // entries up by one.
    list.GetEntityDescription(1)->SetDescription(QStringLiteral("Spare"));
    // This takes Branch out of the list only; the log shows no delete, and the stored row 11 is
    // still there after the save.
    list.Delete(0);
    TOrvoEntityDescription* added = list.Add();
    added->SetCustID(51);
    added->SetDescription(QStringLiteral("Returns"));
    list.Save();
    const QString returnsID = Cell("select ID from dbo.CustomerEntity where Description = 'Returns'");
    EXPECT_EQ(log.Calls, (QStringList{"spInsertEntity 51|Returns|null", "spUpdateEntity 12|51|Spare"}));
    EXPECT_EQ(StoredGroupings(), "10:Head office 11:Branch 12:Spare " + returnsID + ":Returns");
    EXPECT_EQ(added->GetID(), returnsID.toInt());
    log.Calls.clear();
    list.Save();
    EXPECT_EQ(log.Calls, QStringList()) << "the inserted record is not inserted again";
}

} // namespace
