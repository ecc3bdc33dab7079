// The stock catalogue's records on a fresh database: reasons for move and
// their look-up by description, stock groups, classifications with their
// links, a stock type's office levels saved in its unit of work (inserted,
// updated and removed by null levels; all or nothing), the rows chosen for a
// merge, and the customers an item was allocated to.
#include "inventory_fixture.h"
#include "core/domain/un_IDStrings.h"
#include "inventory/classifications/un_StockClassifications.h"
#include "inventory/items/dm_Inventories.h"
#include "inventory/reasons/un_InventoryTranEntryDescs.h"
#include "inventory/stock/dm_Stocks.h"
#include "inventory/stock/un_OrvoStock.h"
#include "inventory/stockgroups/un_StockGroups.h"
#include "platform/rtl/Format.h"
#include "testing/ActingUser.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"

namespace {

using namespace inventorytest;
using orvotest::ErrorOf;

// Exercises the stock catalogue's records without a window: an object comes from the factory, is
// changed through its setters and saved, and the result is read back by SQL or through a second
// object. The fixture adds a company, offices and supplier accounts to the base data, which
// already holds one stock type, Handset. AddLevel puts an office level into a stock object in
// memory, and Levels shows what the table holds after the save. Several tests save the same object
// more than once, because the IDs it takes on or gives back decide what the next save does.
template <class I> std::shared_ptr<I> CatalogueNew() { return TOrvoDomainObjectFactory::GetInstance().Create<I>(); }

// Only the account number is set, so saving a stock type has to find the stored supplier by it.
std::shared_ptr<TOrvoSupplier> CatalogueSupplier(const QString& AcctNo)
{
    auto supplier = std::make_shared<TOrvoSupplier>();
    supplier->SetAccountNo(AcctNo);
    return supplier;
}

class StockCatalogueTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        // Office 3 comes with the base data as the constant Office; 4 and 5 are added here, and
        // the level tests count on 99 not existing.
        Db().ExecSQL(QStringLiteral("insert into dbo.company (companyID, CompanyName) values (7, 'Orvo North')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.office (officeID, description) values (4, 'Hill'), (5, 'Dock')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo) values (510, 'Parts Co', 'P1'), "
                                    "(511, 'Gear Ltd', 'G1')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.customerLinkCustType (custID, custTypeID) values (510, 2), (511, 2)"));
    }
    // Changes only the list in memory; nothing reaches the table until the stock type is saved.
    static void AddLevel(IOrvoStock& Stock, int Office, int Hold, int Reorder)
    {
        TStockOfficeLevel* level = Stock.GetStockOfficeLevels().AddLevel();
        // An ID of -1 marks a level that is not stored yet, so the save inserts it.
        level->SetID(-1);
        // For a new stock type this is still -1, and the save has to replace it with the ID the
        // stock type is given.
        level->StockID = Stock.GetID();
        level->OfficeID = Office;
        level->CompanyID = 7;
        level->HoldLevel = Hold;
        level->ReorderLevel = Reorder;
        // A selected level is one to keep; clearing the mark is how the tests ask for its removal.
        level->SetSelected(true);
    }
    // Gives one "office:hold/reorder" per stored level in office order, such as "3:5/2 4:1/1", and
    // an empty text when there are none. It covers the levels of all stock types.
    QString Levels()
    {
        QStringList rows;
        for (auto q = Open(QStringLiteral("select OfficeID, HoldLevel, ReorderLevel from dbo.StockOfficeLevel order by OfficeID")); !q->Eof();
             q->Next())
            rows << QStringLiteral("%1:%2/%3").arg(q->Fields(0).AsInteger()).arg(q->Fields(1).AsInteger()).arg(q->Fields(2).AsInteger());
        return rows.join(QLatin1Char(' '));
    }
};

TEST_F(StockCatalogueTest, AReasonRefusesABlankDescriptionAndKeepsBlanksAroundOthers)
{
    auto reason = CatalogueNew<IOrvoInventoryTranEntryDesc>();
    // The setter itself refuses the text, before any save, and blanks alone count as empty.
    EXPECT_EQ(ErrorOf([&] { reason->SetDescription(QStringLiteral("   ")); }), "Description cannot be empty.");
    reason->SetDescription(QStringLiteral(" Repair "));
    reason->Save();
    EXPECT_EQ(Scalar(QStringLiteral("select Description from dbo.InventoryTranEntryDesc where DescID = %1").arg(reason->GetID())).toString(),
              " Repair ");
}

TEST_F(StockCatalogueTest, AReasonIsLookedUpByItsDescription)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.InventoryTranEntryDesc (DescID, Description) values (9, 'Repair')"));
    auto reason = CatalogueNew<IOrvoInventoryTranEntryDesc>();
    reason->LoadFromDescription(QStringLiteral("Lost in the post"));
    EXPECT_EQ(reason->GetID(), -1) << "a description no reason has leaves the record new";
    // The look-up ignores case, and the record takes on the stored spelling "Repair", not the text
    // searched for.
    reason->LoadFromDescription(QStringLiteral("repair"));
    EXPECT_EQ(reason->GetID(), 9);
    EXPECT_EQ(reason->GetDescription(), "Repair");
    TOrvoInventoryTranEntryDescs reasons;
    EXPECT_EQ(reasons.GetDescID(QStringLiteral("Repair")), 9);
    EXPECT_EQ(reasons.GetDescID(QStringLiteral("Nothing")), -1);
    TOrvoIDStringList all;
    reasons.SetSearchText(QStringLiteral("%"));
    reasons.GetEntities(all);
    // The two are the "Repair" added above and the base data's "New stock from supplier", which
    // has ID 4.
    EXPECT_EQ(all.Count(), 2);
    EXPECT_EQ(all.GetObjectID(all.GetIndexOfString(QStringLiteral("New stock from supplier"))), 4);
}

TEST_F(StockCatalogueTest, GroupsAndClassificationsAreSavedThroughTheirOwnTables)
{
    auto group = CatalogueNew<IOrvoStockGroup>();
    group->SetDescription(QStringLiteral("Routers"));
    group->SetTagged(true);
    group->Save();
    // Read back through a second object, so the values must come from the table and not from the
    // object that was saved.
    auto groupBack = CatalogueNew<IOrvoStockGroup>();
    groupBack->Load(group->GetID());
    EXPECT_EQ(groupBack->GetDescription(), "Routers");
    EXPECT_TRUE(groupBack->GetTagged());

    auto classification = CatalogueNew<IOrvoStockClassification>();
    classification->SetDescription(QStringLiteral("Radios"));
    classification->SetNote(QStringLiteral("  "));
    classification->Save();
    EXPECT_TRUE(Scalar(QStringLiteral("select Note from dbo.StockClassification where stockClassificationID = %1")
                           .arg(classification->GetID()))
                    .isNull())
        << "a blank note is stored as null";

    TOrvoStockClassifications links;
    // The link is made from the two IDs alone and takes effect at once, without a save of either
    // record.
    links.AddStockClassification(Handset, classification->GetID());
    auto list = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TOrvoMemoryIDString>());
    TOrvoStocks().GetStockByClassification(classification->GetID(), *list);
    ASSERT_EQ(list->Count(), 1);
    links.LoadStockForClassification(classification->GetID());
    EXPECT_EQ(links.StockDataset()->RecordCount(), 1);
    links.RemoveStockClassification(Handset, classification->GetID());
    // Loaded again, because the count is taken from the loaded rows and not from the table.
    links.LoadStockForClassification(classification->GetID());
    EXPECT_EQ(links.StockDataset()->RecordCount(), 0);
}

TEST_F(StockCatalogueTest, ANewStockTypeSavesThreeSuppliersAndItsLevelsWithItsNewID)
{
    auto stock = CatalogueNew<IOrvoStock>();
    stock->SetDescription(QStringLiteral("Router Y"));
    stock->SetGroupID(StockGroup);
    // SUP1 comes from the base data, P1 and G1 from this fixture's SetUp.
    for (const char* acctNo : {"SUP1", "P1", "G1"})
        stock->GetSuppliers()->Add(CatalogueSupplier(QString::fromUtf8(acctNo)));
    AddLevel(*stock, Office, 5, 2);
    stock->Save();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.StockSupplier where StockID = %1").arg(stock->GetID())).toInt(), 3);
    // The level was added while the stock type's ID was still -1, so this shows that the save
    // passed the new ID on to it.
    EXPECT_EQ(Scalar(QStringLiteral("select StockID from dbo.StockOfficeLevel")).toInt(), stock->GetID());
    ASSERT_EQ(stock->GetStockOfficeLevels().Count(), 1);
    EXPECT_GT(stock->GetStockOfficeLevels().Level(0)->GetID(), 0) << "the saved level carries its stored ID";
    // The level now has an ID above 0, so a second save treats it as stored and does not insert it
    // again.
    stock->Save();
    EXPECT_EQ(Levels(), "3:5/2") << "saving again inserts nothing twice";

    auto back = CatalogueNew<IOrvoStock>();
    back->Load(stock->GetID());
    ASSERT_EQ(back->GetStockOfficeLevels().Count(), 1);
    const TStockOfficeLevel& level = *back->GetStockOfficeLevels().Level(0);
    // AddLevel set only the IDs of office and company; the names are filled in by loading.
    EXPECT_EQ(level.OfficeDesc, "Harbour");
    EXPECT_EQ(level.CompanyDesc, "Orvo North");
    EXPECT_TRUE(level.GetSelected());
}

TEST_F(StockCatalogueTest, LevelsAreInsertedUpdatedAndRemovedInOneSave)
{
    auto stock = CatalogueNew<IOrvoStock>();
    stock->Load(Handset);
    AddLevel(*stock, Office, 5, 2);
    AddLevel(*stock, 4, 1, 1);
    stock->Save();
    ASSERT_EQ(Levels(), "3:5/2 4:1/1");

    // Loaded again, so that the two levels come back with their stored IDs and count as existing
    // ones. Office 3 is then at index 0 and office 4 at index 1.
    stock->Load(Handset);
    TStockOfficeLevelList& levels = stock->GetStockOfficeLevels();
    levels.Level(0)->HoldLevel = 8;
    levels.Level(1)->SetSelected(false);
    AddLevel(*stock, 5, 3, 0);
    // Office 4 is now in the list twice: the stored level at index 1, marked for removal, and this
    // new one at index 3, which must never reach the table.
    AddLevel(*stock, 4, 9, 9);
    levels.Level(3)->SetSelected(false);   // added and deleted before it was stored
    stock->Save();
    // Office 3 went from a hold level of 5 to 8 and kept its reorder level of 2, office 4 was
    // removed, and office 5 was inserted.
    EXPECT_EQ(Levels(), "3:8/2 5:3/0");
}

TEST_F(StockCatalogueTest, AFailingLevelLeavesTheStockTypeItsSuppliersAndLevelsUnsaved)
{
    auto stock = CatalogueNew<IOrvoStock>();
    stock->SetDescription(QStringLiteral("Router Y"));
    stock->SetGroupID(StockGroup);
    stock->GetSuppliers()->Add(CatalogueSupplier(QStringLiteral("SUP1")));
    AddLevel(*stock, Office, 5, 2);
    // Placed after a valid level, so that the failure leaves other work of the same save to be
    // undone.
    AddLevel(*stock, 99, 1, 1);
    EXPECT_EQ(ErrorOf([&] { stock->Save(); }), "Office 99 does not exist.");
    // The ID has to go back to -1 along with the rollback; otherwise the next save would try to
    // update a stock type that was never stored.
    EXPECT_EQ(stock->GetID(), -1);
    // The one left is the base data's Handset.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Stock")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.StockSupplier")).toInt(), 0);
    EXPECT_EQ(Levels(), "");

    // Mended, the same object saves with the ID it gets now.
    stock->GetStockOfficeLevels().Level(1)->OfficeID = 4;
    stock->Save();
    // Counts only levels under the ID given now, so levels still tied to the failed attempt would
    // make this fail.
    EXPECT_EQ(Scalar(QStringLiteral("select count(distinct StockID) from dbo.StockOfficeLevel where StockID = %1").arg(stock->GetID()))
                  .toInt(),
              1);
    EXPECT_EQ(Levels(), "3:5/2 4:1/1");
}

TEST_F(StockCatalogueTest, TheRowsChosenForAMergeComeInTheirOrderOrTheCurrentRowAlone)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.Stock (stockID, description, GroupID) values (7, 'Antenna', 2), (9, 'Cable', 2)"));
    TOrvoStocks stocks;
    EXPECT_TRUE(stocks.GetSelectedStock({}).empty()) << "a closed list";
    stocks.SetSearchText(QStringLiteral("%"));
    // The search text "%" with -1 and "both" for each choice narrows nothing, so all three stock
    // types are listed.
    stocks.LoadStock(-1, TOrvoYesNoBoth::ynbBoth, TOrvoYesNoBoth::ynbBoth, TOrvoYesNoBoth::ynbBoth, TOrvoYesNoBoth::ynbBoth);
    db::DataSet& list = *stocks.ViewDataset();
    ASSERT_EQ(list.RecordCount(), 3);
    // Record numbers start at 1 and the list runs Antenna, Cable, Handset, so record 2 is Cable.
    // An empty selection then falls back to this current row.
    list.SetRecNo(2);
    const std::vector<TMergeStockRow> current = stocks.GetSelectedStock({});
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current[0].mscDescription, "Cable");
    EXPECT_EQ(current[0].mscGroup, "Handsets");
    // Selected rows count from 0, unlike record numbers: 2 is the Handset and 0 the Antenna. They
    // come back in the order given, not in list order.
    const std::vector<TMergeStockRow> chosen = stocks.GetSelectedStock({2, 0});
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].mscStockID, Handset);
    EXPECT_EQ(chosen[1].mscStockID, 7);
    EXPECT_EQ(list.RecNo(), 2) << "the list stays on its row";

    // Antenna and Cable are merged into the Handset, which leaves one stock type of the three.
    stocks.MergeStockItems(Handset, {chosen[1].mscStockID, 9});
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Stock")).toInt(), 1);
}

TEST_F(StockCatalogueTest, TheCustomerHistoryOfAnItemListsItsHardwareContracts)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID) values (70, 504)"));
    // The same item is leased twice under one contract, first in a closed period and then in one
    // still open, and each lease gets its own history entry, the earlier first.
    Db().ExecSQL(QStringLiteral("insert into dbo.ContractLease (ContractID, ActiveDate, DisconDate, InventoryID) values "
                                "(70, '2023-01-01 00:00:00', '2024-02-28 00:00:00', 9), (70, '2024-03-01 00:00:00', null, 9)"));
    TOrvoContractLeaseCustHistoryList history;
    TOrvoInventories().GetInventoryAllocationCustHistory(9, history);
    ASSERT_EQ(history.Count(), 2);
    const auto* first = static_cast<TOrvoContractLeaseCustHistory*>(history.GetItem(0));
    EXPECT_EQ(first->GetAcctNo(), "AC1");
    EXPECT_EQ(rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), first->GetActiveDate()), "2023/01/01");
    EXPECT_FALSE(first->GetDisconDate()->GetIsNull());
    EXPECT_TRUE(static_cast<TOrvoContractLeaseCustHistory*>(history.GetItem(1))->GetDisconDate()->GetIsNull());
    // The list is passed in still holding two entries. Item 10 has no leases, so a count of 0
    // shows that the call empties the list before filling it.
    TOrvoInventories().GetInventoryAllocationCustHistory(10, history);
    EXPECT_EQ(history.Count(), 0);
}

} // namespace
