// The stock type on a fresh database: a new type's defaults and save, the
// read-back with programming notes and suppliers, the quoted supplier list,
// the group check, the lists (all stock, by group, by classification), the
// merge, and the stock account of a customer's office.
#include "inventory_fixture.h"
#include "core/domain/un_IDStrings.h"
#include "inventory/stock/dm_Stocks.h"
#include "inventory/stock/un_OrvoStock.h"
#include "testing/ActingUser.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"

namespace {

using namespace inventorytest;
using orvotest::ErrorOf;

// The tests that check a save load a second object from here, so what they compare has been
// through the database and is not left over in the object that was saved.
IOrvoStockPtr NewStock() { return TOrvoDomainObjectFactory::GetInstance().Create<IOrvoStock>(); }

// Carries nothing but an account number. That is enough for saving a stock type's suppliers, which
// are looked up by account number and not by customer ID.
std::shared_ptr<TOrvoSupplier> SupplierRef(const QString& AcctNo)
{
    auto supplier = std::make_shared<TOrvoSupplier>();
    supplier->SetAccountNo(AcctNo);
    return supplier;
}

// Adds two suppliers to the one from the base fixture. The doubled quote in the SQL stores the
// account number P'1, which breaks any list of account numbers that is put together without
// escaping quotes.
class StockTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo) values (510, 'Parts Co', 'P''1'), "
                                    "(511, 'Gear Ltd', 'G1')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.customerLinkCustType (custID, custTypeID) values (510, 2), (511, 2)"));
    }
    // Reads the links with its own SQL, apart from the class under test. The result is ordered by
    // account number, so expectations do not depend on the order in which the suppliers were
    // added.
    QStringList SupplierAcctNos(int StockID)
    {
        QStringList result;
        auto q = Open(QStringLiteral("select c.AcctNo from dbo.StockSupplier s join dbo.Customer c on c.CustID = s.CustID "
                                     "where s.StockID = %1 order by c.AcctNo")
                          .arg(StockID));
        for (; !q->Eof(); q->Next())
            result << q->Fields(0).AsString();
        return result;
    }
};

TEST_F(StockTest, ANewStockTypeHasVatTickedAndTakesTheIdTheServerGives)
{
    IOrvoStockPtr stock = NewStock();
    // An ID of -1 marks a stock type not stored yet; the out service uses -1 in the same way for
    // none.
    EXPECT_EQ(stock->GetID(), -1);
    EXPECT_TRUE(stock->GetVAT());
    EXPECT_EQ(stock->GetOutServiceID(), -1);
    stock->SetDescription(QStringLiteral("Router Y"));
    stock->SetGroupID(StockGroup);
    stock->Save();
    // The save writes the new ID back into the object. It must lie above 30, the ID of the stock
    // type already there, and the query below uses it to find the row.
    EXPECT_GT(stock->GetID(), Handset);
    EXPECT_EQ(Scalar(QStringLiteral("select VAT from dbo.Stock where stockID = %1").arg(stock->GetID())).toInt(), 1);
}

TEST_F(StockTest, EveryPropertySurvivesASaveAndAReload)
{
    IOrvoStockPtr stock = NewStock();
    stock->SetDescription(QStringLiteral("SIM 4G"));
    // The spaces around the code are there to be lost: it is read back as SIM4.
    stock->SetStockCode(QStringLiteral("  SIM4  "));
    stock->SetPrice(rtl::Currency(12.5));
    stock->SetCostPrice(rtl::Currency(3.25));
    // Set against the default of a new stock type, which is true, so a value that was never saved
    // would show up on the reload.
    stock->SetVAT(false);
    stock->SetCommission(rtl::Currency(5));
    stock->SetCommissionable(true);
    stock->SetSalesPoints(rtl::Currency(1.5));
    stock->SetLeadTime(4);
    stock->SetGroupID(StockGroup);
    stock->SetAllocatable(true);
    stock->SetTrackable(true);
    stock->SetProrata(true);
    stock->SetIsOnceOffCharge(true);
    stock->setAutoSerialNo(true);
    stock->SetMandatoryIMEI(true);
    stock->SetNoOfIMEI(2);
    // The pattern takes 89 and then 17 more digits, 19 in all, as its description says. The
    // doubled backslash is C++ escaping; the stored text has one.
    stock->SetSerialNoPattern(QStringLiteral("^89\\d{17}$"));
    stock->SetSerialNoPatternDescription(QStringLiteral("19 digits from 89"));
    stock->SetVoicePathSVC(rtl::Currency(0.75));
    stock->SetVoicePathRVC(rtl::Currency(0.5));
    // The line break inside the notes must come back unchanged, without being trimmed or turned
    // into another separator.
    stock->SetProgrammingInformation(QStringLiteral("APN internet\nPIN off"));
    stock->Save();

    IOrvoStockPtr back = NewStock();
    back->Load(stock->GetID());
    EXPECT_EQ(back->GetDescription(), "SIM 4G");
    EXPECT_EQ(back->GetStockCode(), "SIM4");
    EXPECT_EQ(back->GetPrice(), rtl::Currency(12.5));
    EXPECT_EQ(back->GetCostPrice(), rtl::Currency(3.25));
    EXPECT_FALSE(back->GetVAT());
    EXPECT_EQ(back->GetCommission(), rtl::Currency(5));
    EXPECT_TRUE(back->GetCommissionable());
    EXPECT_EQ(back->GetSalesPoints(), rtl::Currency(1.5));
    EXPECT_EQ(back->GetLeadTime(), 4);
    EXPECT_EQ(back->GetGroupID(), StockGroup);
    EXPECT_TRUE(back->GetAllocatable());
    // Obsolete was not set above, so this checks that the flag is read back as false beside
    // neighbours that are true, which would reveal two flags mixed up.
    EXPECT_FALSE(back->GetObsolete());
    EXPECT_TRUE(back->GetTrackable());
    EXPECT_TRUE(back->GetProrata());
    EXPECT_TRUE(back->GetIsOnceOffCharge());
    EXPECT_TRUE(back->getAutoSerialNo());
    EXPECT_TRUE(back->GetMandatoryIMEI());
    EXPECT_EQ(back->GetNoOfIMEI(), 2);
    EXPECT_EQ(back->GetSerialNoPattern(), "^89\\d{17}$");
    EXPECT_EQ(back->GetSerialNoPatternDescription(), "19 digits from 89");
    EXPECT_EQ(back->GetVoicePathSVC(), rtl::Currency(0.75));
    EXPECT_EQ(back->GetVoicePathRVC(), rtl::Currency(0.5));
    EXPECT_EQ(back->GetProgrammingInformation(), "APN internet\nPIN off");
    EXPECT_EQ(back->GetOutServiceID(), -1);
}

TEST_F(StockTest, SuppliersAreSavedByTheirQuotedAccountNumbersAndReadBack)
{
    IOrvoStockPtr stock = NewStock();
    stock->Load(Handset);
    // P'1 is the account that tests the quoting. All three must be found by the save, or it fails
    // as in the test of an unknown supplier.
    for (const char* acctNo : {"SUP1", "P'1", "G1"})
        stock->GetSuppliers()->Add(SupplierRef(QString::fromUtf8(acctNo)));
    stock->Save();
    EXPECT_EQ(SupplierAcctNos(Handset), (QStringList{"G1", "P'1", "SUP1"}));

    IOrvoStockPtr back = NewStock();
    back->Load(Handset);
    ASSERT_EQ(back->GetSuppliers()->Count(), 3);
    const auto first = IntfCast<IOrvoCust>(back->GetSuppliers()->Item(0));
    EXPECT_EQ(first->GetAccountName(), "Device Supply");
    // Suppliers read back with a stock type have their account name but a customer ID of 0. Code
    // that needs the ID has to get it elsewhere, for example from LoadAllSuppliers, which fills
    // it.
    EXPECT_EQ(first->GetCustID(), 0);

    // The saved list replaces the stored one: saving with an empty list removes all three links.
    back->GetSuppliers()->Clear();
    back->Save();
    EXPECT_TRUE(SupplierAcctNos(Handset).isEmpty());
}

TEST_F(StockTest, AnUnknownSupplierRollsTheStockRowBackToo)
{
    IOrvoStockPtr stock = NewStock();
    stock->Load(Handset);
    stock->SetDescription(QStringLiteral("Renamed"));
    stock->GetSuppliers()->Add(SupplierRef(QStringLiteral("NOPE")));
    // The stock row and its suppliers are saved as one unit. The unknown account number makes the
    // whole save fail, so the new description is undone as well and the old one is still found
    // below.
    EXPECT_EQ(ErrorOf([&] { stock->Save(); }), "Supplier account NOPE does not exist.");
    EXPECT_EQ(Scalar(QStringLiteral("select description from dbo.Stock where stockID = 30")).toString(), "Handset X");
}

TEST_F(StockTest, AStockTypeWithoutGroupIsRefused)
{
    IOrvoStockPtr stock = NewStock();
    stock->SetDescription(QStringLiteral("Loose"));
    EXPECT_EQ(ErrorOf([&] { stock->Save(); }), "Stock Group must be selected.");
    // The one row counted is the base's stock type: the refused save has not left a row behind.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Stock")).toInt(), 1);
}

TEST_F(StockTest, StockTypesOfAClassificationComeInDescriptionOrder)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.Stock (stockID, description, GroupID) values (31, 'Antenna', 2), (32, 'Cable', 2)"));
    // Stock type 30 is linked to classifications 1 and 5, and 32 to 5 alone. Asking for 1 must
    // therefore leave 32 out, and the links go in with 31 before 30, so the order is checked
    // through the description and not the ID.
    Db().ExecSQL(QStringLiteral("insert into dbo.StockClassificationLink (StockID, stockClassificationID) values "
                                "(31, 1), (30, 1), (32, 5), (30, 5)"));
    auto list = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TOrvoMemoryIDString>());
    TOrvoStocks().GetStockByClassification(1, *list);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(IntfCast<IIdentityDescription>(list->Item(0))->getDescription(), "Antenna");
    EXPECT_EQ(IntfCast<IIdentityDescription>(list->Item(1))->getId(), Handset);
    // The same list is passed again. It ends up empty and does not keep the two earlier items, so
    // a call replaces the list's content.
    TOrvoStocks().GetStockByClassification(9, *list);
    EXPECT_EQ(list->Count(), 0);
}

TEST_F(StockTest, StockOfAGroupIsFilteredByItsFlags)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.Stock (stockID, description, GroupID, Trackable) values (31, 'Tracker', 2, 1), "
                                "(32, 'Other group', 3, 1)"));
    auto list = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TOrvoMemoryIDString>());
    TOrvoStocks stocks;
    // Two rows must fail here for different reasons: 30 is in the group but not trackable, and 32
    // is trackable but in group 3. That leaves 31.
    stocks.LoadStock(StockGroup, TOrvoYesNoBoth::ynbYes, *list, TOrvoYesNoBoth::ynbBoth, TOrvoYesNoBoth::ynbBoth,
                     TOrvoYesNoBoth::ynbBoth);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(IntfCast<IIdentityDescription>(list->Item(0))->getId(), 31);
    // A group of -1 with Both for all flags restricts nothing. The count is 3 and not 4, which
    // shows that the item from the first call was cleared.
    stocks.LoadStock(-1, TOrvoYesNoBoth::ynbBoth, *list, TOrvoYesNoBoth::ynbBoth, TOrvoYesNoBoth::ynbBoth, TOrvoYesNoBoth::ynbBoth);
    EXPECT_EQ(list->Count(), 3);
}

TEST_F(StockTest, TheItemListTakesOnlyGroupItemsAndAddsEveryStockTypeSelected)
{
    // A list made without an item class is refused with an error before anything is added to it.
    TOrvoItemList wrong;
    EXPECT_EQ(ErrorOf([&] { TOrvoStocks().GetItemList(wrong); }),
              "wrong list type in TdmStocks.GetItemList(const AList : TOrvoItemList)");
    TOrvoItemList items(TOrvoItemClass::Of<TOrvoGroupItem>());
    TOrvoStocks().GetItemList(items);
    ASSERT_EQ(items.Count(), 1);
    // The cast is unchecked and holds because the list was created for TOrvoGroupItem, the
    // condition that GetItemList itself insists on.
    const auto* item = static_cast<TOrvoGroupItem*>(items.GetItem(0));
    EXPECT_EQ(item->GetID(), Handset);
    EXPECT_EQ(item->GetGroupID(), StockGroup);
    EXPECT_TRUE(item->GetSelected());
}

TEST_F(StockTest, MergingFoldsTheListedTypesIntoTheMainOne)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.Stock (stockID, description, GroupID) values (7, 'Main', 2), (9, 'Old A', 2), "
                                "(12, 'Old B', 2)"));
    Db().ExecSQL(QStringLiteral("insert into dbo.Inventory (InventoryID, SerialNo, StockID) values (1, 'X1', 9), (2, 'X2', 12)"));
    TOrvoStocks stocks;
    // An empty list of types to merge is allowed and changes nothing: the base's stock type and
    // the three inserted here make 4.
    stocks.MergeStockItems(7, {});
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Stock")).toInt(), 4);
    // Inventory rows of 9 and 12 are moved to 7 and the two merged types are deleted. The moved
    // items keep existing, so both count under 7 afterwards.
    stocks.MergeStockItems(7, {9, 12});
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Inventory where StockID = 7")).toInt(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Stock where stockID in (9, 12)")).toInt(), 0);
}

TEST_F(StockTest, TheStockAccountOfACustomerIsItsOfficesMainStockAccount)
{
    const IOrvoStockAccountForCustInfoPtr info = TOrvoStocks().GetStockAccountForCust(Customer);
    EXPECT_EQ(info->GetCustID(), Customer);
    // The lookup goes from the customer to its office and on to that office's main stock account,
    // so the two customer IDs in the result belong to different accounts.
    EXPECT_EQ(info->GetStockCustID(), MainBranch);
    EXPECT_EQ(info->GetStockOffice(), "Harbour");
    EXPECT_EQ(info->GetStockAcctNo(), "HS1");
    EXPECT_EQ(info->GetStockAcctName(), "Harbour Stock");
    // An unknown customer still gives an info object, with -1 as the stock account's ID, so
    // callers test the ID and not the pointer.
    EXPECT_EQ(TOrvoStocks().GetStockAccountForCust(999)->GetStockCustID(), -1);
}

TEST_F(StockTest, HardwareSuppliersComeWithTheirAccounts)
{
    auto list = std::make_shared<TOrvoCustList>();
    TOrvoStocks().LoadAllSuppliers(list);
    // Three suppliers: the base's own and the two that SetUp links to customer type 2.
    ASSERT_EQ(list->Count(), 3);
    const auto first = IntfCast<IOrvoCust>(list->Item(0));
    EXPECT_EQ(first->GetAccountName(), "Device Supply");
    // Here the customer ID is filled, unlike in the suppliers read back with a stock type, where
    // it is 0.
    EXPECT_EQ(first->GetCustID(), Supplier);
}

} // namespace
