// The procedures of the stock catalogue's lookups: reasons looked up by
// description, classifications linked to any number of stock types, office
// levels inserted, updated and removed by null levels, the merge carrying
// links and levels, and the customers an item was allocated to.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "dbengine/EngineApi.h"
#include "platform/data/DataSet.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Drives the stock catalogue's procedures with plain SQL text and checks the rows, counts or error
// messages that result. SetUp stores one company, two offices, three stock types and two
// classifications, and the tests refer to these by their fixed IDs. A test adds its own links,
// levels or contracts, runs a procedure through Exec, and reads the outcome with Cell for a single
// value or Column for a list. Calls that must fail go through Refusal, which hands back the
// error's text for comparison.
class StockCatalogueProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        Exec("insert into dbo.company (companyID, CompanyName) values (7, 'Orvo North')");
        Exec("insert into dbo.office (officeID, description) values (3, 'Harbour'), (4, 'Hill')");
        Exec("insert into dbo.Stock (stockID, description) values (30, 'Handset X'), (31, 'Antenna'), (32, 'Cable')");
        Exec("insert into dbo.StockClassification (stockClassificationID, description) values (1, 'Radios'), (2, 'Spares')");
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QVariant Cell(const char* SQL) { return Db().ExecSQLScalar(QString::fromUtf8(SQL)); }
    QString Refusal(const char* SQL)
    {
        return orvotest::ErrorOf([&] { Db().ExecSQL(QString::fromUtf8(SQL)); });
    }
    // Collects one field from the rows as text, in the order the query returns them. Comparing the
    // list therefore checks the order and the number of rows as well as the values.
    QStringList Column(const QString& SQL, const QString& Field)
    {
        QStringList values;
        auto q = Open(SQL);
        for (q->First(); !q->Eof(); q->Next())
            values << q->FieldByName(Field).AsString();
        return values;
    }
};

TEST_F(StockCatalogueProceduresTest, AReasonIsFoundByItsDescriptionWithoutRegardToCase)
{
    Exec("insert into dbo.InventoryTranEntryDesc (DescID, Description) values (7, 'Repair')");
    // Both procedures take @Description and answer in @DescID, so one body serves for the two.
    for (const char* proc : {"dbo.spGetInventoryTranEntryDescID", "dbo.spGetInventoryTranEntryDescIdFromDesc"}) {
        SCOPED_TRACE(proc);
        db::StoredProc sp(&Db());
        sp.SetStoredProcName(QString::fromLatin1(proc));
        sp.Prepare();
        sp.ParamByName(QStringLiteral("@Description")).SetAsString(QStringLiteral("REPAIR"));
        sp.ExecProc();
        EXPECT_EQ(sp.ParamByName(QStringLiteral("@DescID")).AsInteger(), 7);
        // The same prepared procedure runs again while @DescID still holds 7 from the first call.
        // The null expected afterwards shows that a description with no match clears the output
        // and does not leave the old ID behind.
        sp.ParamByName(QStringLiteral("@Description")).SetAsString(QStringLiteral("Nobody's reason"));
        sp.ExecProc();
        EXPECT_TRUE(sp.ParamByName(QStringLiteral("@DescID")).IsNull());
    }
}

TEST_F(StockCatalogueProceduresTest, AClassificationHoldsManyStockTypesAndAStockTypeManyClassifications)
{
    Exec("exec dbo.spAddStockClassification @StockID = 31, @ClassificationID = 1");
    Exec("exec dbo.spAddStockClassification @StockID = 30, @ClassificationID = 1");
    Exec("exec dbo.spAddStockClassification @StockID = 30, @ClassificationID = 2");
    // This link already exists. Repeating it must neither fail nor add a second row, which the
    // list for classification 2 and the final count for stock type 30 confirm.
    Exec("exec dbo.spAddStockClassification @StockID = 30, @ClassificationID = 2");
    // Antenna is stock type 31 and Handset X is 30, so the expected order is not that of the stock
    // IDs.
    EXPECT_EQ(Column(QStringLiteral("exec dbo.spViewStockForClassification @ClassificationID = 1"), QStringLiteral("Description")),
              QStringList({"Antenna", "Handset X"}));
    EXPECT_EQ(Column(QStringLiteral("exec dbo.spViewStockByClassification @StockClassificationID = 2"), QStringLiteral("stockID")),
              QStringList({"30"}));
    Exec("exec dbo.spDeleteStockClassification @StockID = 30, @ClassificationID = 1");
    EXPECT_EQ(Column(QStringLiteral("exec dbo.spViewStockForClassification @ClassificationID = 1"), QStringLiteral("Description")),
              QStringList({"Antenna"}));
    // Stock type 30 was given classification 1 once and 2 twice. With 1 deleted, one row is left,
    // so the repeated link was stored once and the delete did not touch the other classification.
    EXPECT_EQ(Cell("select count(*) from dbo.StockClassificationLink where StockID = 30").toInt(), 1);

    // Both ends of a link must exist: the first call names an unknown stock type with a stored
    // classification, the second the reverse.
    EXPECT_EQ(Refusal("exec dbo.spAddStockClassification @StockID = 99, @ClassificationID = 1"), "Stock type 99 does not exist.");
    EXPECT_EQ(Refusal("exec dbo.spAddStockClassification @StockID = 31, @ClassificationID = 9"),
              "Stock classification 9 does not exist.");
}

TEST_F(StockCatalogueProceduresTest, ClassificationsListAsIdAndDescriptionAndSearchOnlyKnownColumns)
{
    // The pattern 'sp%' in small letters finds 'Spares', so the search ignores case.
    auto q = Open(QStringLiteral("exec dbo.spViewStockClassifications @SearchColumn = 'Description', @SearchText = 'sp%'"));
    ASSERT_EQ(q->RecordCount(), 1);
    // The table's own key is stockClassificationID, but the list returns it as its first column
    // under the name ID.
    EXPECT_EQ(q->Fields(0).FieldName(), "ID");
    EXPECT_EQ(q->Fields(0).AsInteger(), 2);
    EXPECT_EQ(q->FieldByName(QStringLiteral("Description")).AsString(), "Spares");
    // The search column has to be a known column name. An expression in its place raises an error,
    // even with a pattern that would match every description.
    EXPECT_THROW(Open(QStringLiteral("exec dbo.spViewStockClassifications @SearchColumn = '1=1 or description', @SearchText = '%'")),
                 db::EDatabaseError);
}

TEST_F(StockCatalogueProceduresTest, AnOfficeLevelIsInsertedUpdatedAndRemovedByNullLevels)
{
    // A null @id together with levels means insert.
    Exec("exec dbo.spUpdateStockOfficeLevel @id = null, @stockId = 30, @officeId = 3, @companyId = 7, @holdLevel = 5, "
         "@reorderLevel = 2");
    // The table holds this one row, so its ID can be read without a condition. The later calls
    // need it to address the same row.
    const int id = Cell("select ID from dbo.StockOfficeLevel").toInt();
    auto q = Open(QStringLiteral("exec dbo.spViewStockOfficeLevels @stockId = 30"));
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName(QStringLiteral("OfficeDesc")).AsString(), "Harbour");
    EXPECT_EQ(q->FieldByName(QStringLiteral("CompanyDesc")).AsString(), "Orvo North");
    EXPECT_EQ(q->FieldByName(QStringLiteral("HoldLevel")).AsInteger(), 5);

    // With a stored ID the office changes along with the levels: the row goes from office 3 with 5
    // and 2 to office 4 with 8 and 3, read back as 4/8/3.
    Db().ExecSQL(QStringLiteral("exec dbo.spUpdateStockOfficeLevel @id = %1, @stockId = 30, @officeId = 4, @companyId = 7, "
                                "@holdLevel = 8, @reorderLevel = 3")
                     .arg(id));
    EXPECT_EQ(Cell("select OfficeID || '/' || HoldLevel || '/' || ReorderLevel from dbo.StockOfficeLevel").toString(), "4/8/3");

    // A level the user added and deleted before it was stored is sent with no ID.
    Exec("exec dbo.spUpdateStockOfficeLevel @id = null, @stockId = 30, @officeId = 3, @companyId = 7, @holdLevel = null, "
         "@reorderLevel = null");
    // Null levels with no ID add nothing, and the row already stored for office 4 stays.
    EXPECT_EQ(Cell("select count(*) from dbo.StockOfficeLevel").toInt(), 1);
    // Null levels with a stored ID delete that row.
    Db().ExecSQL(QStringLiteral("exec dbo.spUpdateStockOfficeLevel @id = %1, @stockId = 30, @officeId = 4, @companyId = 7, "
                                "@holdLevel = null, @reorderLevel = null")
                     .arg(id));
    EXPECT_EQ(Cell("select count(*) from dbo.StockOfficeLevel").toInt(), 0);
}

TEST_F(StockCatalogueProceduresTest, AnOfficeLevelNeedsAStoredStockTypeAndOffice)
{
    EXPECT_EQ(Refusal("exec dbo.spUpdateStockOfficeLevel @id = null, @stockId = 99, @officeId = 3, @holdLevel = 1, @reorderLevel = 1"),
              "Stock type 99 does not exist.");
    EXPECT_EQ(Refusal("exec dbo.spUpdateStockOfficeLevel @id = null, @stockId = 30, @officeId = null, @holdLevel = 1, "
                      "@reorderLevel = 1"),
              "Office (null) does not exist.");
    // An ID that is given but not stored is refused, not treated as an insert, although the stock
    // type and office are both valid.
    EXPECT_EQ(Refusal("exec dbo.spUpdateStockOfficeLevel @id = 42, @stockId = 30, @officeId = 3, @holdLevel = 1, @reorderLevel = 1"),
              "Stock level 42 does not exist.");
    // None of the three refused calls may leave a row behind.
    EXPECT_EQ(Cell("select count(*) from dbo.StockOfficeLevel").toInt(), 0);
}

TEST_F(StockCatalogueProceduresTest, AMergeMovesTheServicesStockRowsAndKeepsTheMainTypesOwn)
{
    // Service 7 has rows for both 30 and 31: the main type's row wins.
    Exec("insert into dbo.ServiceRequiredStock (ServiceID, StockID, MinRequired, MaxAllowed) values (7, 30, 1, 1), (7, 31, 2, 2), "
         "(8, 32, 3, 3)");
    // Stock type 30 has no charge row of its own here, so the rows of 31 and 32 both have to move
    // to it.
    Exec("insert into dbo.ServiceCharge (ServiceID, StockID, DefaultChecked) values (7, 31, 1), (9, 32, 0)");
    Exec("insert into dbo.CustOutServiceCharge (CustID, ServiceID, StockID, Charge) values (5, 7, 32, 10)");
    Exec("exec dbo.spMergeStockItems @MainStockItemID = 30, @StockIDs = '31,32'");
    // Each row as service * 1000 + stock type.
    const struct {
        // Required stock starts as 7/30, 7/31 and 8/32. After the merge into 30, service 7 keeps
        // one row, 7 * 1000 + 30 = 7030, and service 8 has 8030. A row still on 31 would show as
        // 7031.
        const char* Query;
        QStringList Rows;
    } cases[] = {
        {"select ServiceID * 1000 + StockID as r from dbo.ServiceRequiredStock order by ServiceID", {"7030", "8030"}},
        {"select ServiceID * 1000 + StockID as r from dbo.ServiceCharge order by ServiceID", {"7030", "9030"}},
        {"select ServiceID * 1000 + StockID as r from dbo.CustOutServiceCharge", {"7030"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Query);
        EXPECT_EQ(Column(QString::fromLatin1(c.Query), QStringLiteral("r")), c.Rows);
    }
    // The code 7030 does not tell which of service 7's two rows survived. MinRequired does: it was
    // 1 on the row for 30 and 2 on the one for 31.
    EXPECT_EQ(Cell("select MinRequired from dbo.ServiceRequiredStock where ServiceID = 7").toInt(), 1);
    // The charge row came from stock type 31 and must keep its own DefaultChecked value when it
    // moves.
    EXPECT_EQ(Cell("select DefaultChecked from dbo.ServiceCharge where ServiceID = 7").toInt(), 1);
}

TEST_F(StockCatalogueProceduresTest, AMergeCarriesClassificationsAndLevelsToTheMainType)
{
    // Stock types 31 and 32 both carry classification 1, so the merge brings the same link to type
    // 30 twice. The list expected below has it once.
    Exec("insert into dbo.StockClassificationLink (StockID, stockClassificationID) values (31, 1), (32, 1), (32, 2)");
    Exec("insert into dbo.StockOfficeLevel (StockID, OfficeID, HoldLevel, ReorderLevel) values (32, 3, 4, 1)");
    Exec("exec dbo.spMergeStockItems @MainStockItemID = 30, @StockIDs = '31,32'");
    EXPECT_EQ(Column(QStringLiteral("select stockClassificationID from dbo.StockClassificationLink where StockID = 30 order by 1"),
                     QStringLiteral("stockClassificationID")),
              QStringList({"1", "2"}));
    EXPECT_EQ(Cell("select count(*) from dbo.StockClassificationLink where StockID <> 30").toInt(), 0);
    EXPECT_EQ(Cell("select StockID from dbo.StockOfficeLevel").toInt(), 30);
    // The IDs are separated by commas. A semicolon does not split them, so '31;32' is converted as
    // a single number and fails.
    EXPECT_EQ(Refusal("exec dbo.spMergeStockItems @MainStockItemID = 30, @StockIDs = '31;32'"),
              "Conversion failed when converting the nvarchar value '31;32' to data type int.");
}

TEST_F(StockCatalogueProceduresTest, TheCustomersOfAnItemAreTheAccountsOfItsHardwareContracts)
{
    Exec("insert into dbo.Customer (CustID, AcctName, AcctNo) values (504, 'Acme', 'AC1'), (505, 'Bolt', 'BO1')");
    Exec("insert into dbo.Contract (ContractID, CustID) values (70, 504), (71, 505)");
    // Item 9 is on contracts 71 and 70, and the lease with item 10 must stay out of the result.
    // The lease of contract 71 is inserted first, yet Acme, the customer of contract 70, is
    // expected first, so the rows do not come in insertion order.
    Exec("insert into dbo.ContractLease (ContractID, ActiveDate, DisconDate, InventoryID) values "
         "(71, '2024-03-01 00:00:00', null, 9), (70, '2023-01-01 00:00:00', '2024-02-28 00:00:00', 9), "
         "(70, '2023-01-01 00:00:00', null, 10)");
    auto q = Open(QStringLiteral("exec dbo.spViewCustomersByInventory @inventoryId = 9"));
    ASSERT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(q->FieldByName(QStringLiteral("AcctNo")).AsString(), "AC1");
    // Acme's lease has ended and is still listed: the result covers past allocations as well as
    // the open one of Bolt.
    EXPECT_FALSE(q->FieldByName(QStringLiteral("DisconDate")).IsNull());
    q->Next();
    EXPECT_EQ(q->FieldByName(QStringLiteral("AcctName")).AsString(), "Bolt");
    EXPECT_TRUE(q->FieldByName(QStringLiteral("DisconDate")).IsNull());
}

} // namespace
