// The procedures of inventory items, transactions and stock types: the rules
// the server keeps (refusals with their texts, lists parsed and bound, never
// part of the statement) and the order of the stock accounts of an office.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "dbengine/EngineApi.h"
#include "platform/data/DataSet.h"
#include "testing/CaseNames.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// These tests call the inventory and stock type procedures as a storeman of office 3 and check
// their refusals and one sorted list. SetUp seeds as administrator and then switches the session
// to the storeman, so the tests run with the storeman's rights. The derived
// InventoryRecordsRefusals repeats one test body over a table of statements and error texts, while
// the list test uses this fixture directly. The seeded IDs are shared by all of them, and changing
// one means changing the expected rows and texts too.
class InventoryRecordsProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // Holds for the seeding only; the ActAs call at the end of SetUp replaces it.
        orvotest::ActAsAdministrator(Db());
        // Naming 502 here is what makes it the main stock account in the list test.
        Exec("insert into dbo.office (officeID, description, RegionalStockAccountCustID) values (3, 'Harbour', 502)");
        // Owner 9 on account 501 matches the @contactID = 9 of the list test, so that account
        // alone shows as owned by the current user. Account 505 sits in office 4 and must stay out
        // of the list for office 3.
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo, OfficeID, UOwnerID) values (501, 'Alpha Stock', 'A1', 3, 9), "
             "(502, 'Main Stock', 'M1', 3, null), (503, 'Empty Stock', 'E1', 3, null), (504, 'Acme', 'AC', 3, null), "
             "(505, 'Elsewhere', 'X1', 4, null)");
        // Account 504 gets no link: it is in office 3 but is not listed among the stock accounts.
        Exec("insert into dbo.customerLinkCustType (custID, custTypeID) values (501, 5), (502, 5), (503, 5), (505, 5)");
        // The two groupings of 502 are stored with B before A, so sorting by name and sorting by
        // ID give different results. Account 503 has none on purpose.
        Exec("insert into dbo.CustomerEntity (ID, CustID, Description) values (61, 501, 'Shelf'), (62, 502, 'B bin'), "
             "(63, 502, 'A bin')");
        Exec("insert into dbo.Stock (stockID, description) values (30, 'Handset X')");
        // The stock room's user: the item form, new transactions and their list, the import, the stock types' form.
        const int storeman = People().AddPerson({.LastName = QStringLiteral("Storeman"), .OfficeID = 3});
        orvotest::GrantRights(Db(), storeman, {131, 132, 175, 68});
        orvotest::ActAs(Db(), storeman);
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QVariant Cell(const char* SQL) { return Db().ExecSQLScalar(QString::fromUtf8(SQL)); }
    // Returns the text of the error that the statement raises, so a test can compare the whole
    // message.
    QString Refusal(const QString& SQL)
    {
        return orvotest::ErrorOf([&] { Db().ExecSQL(SQL); });
    }
};

// Name holds letters only, because gtest allows no spaces or punctuation in the name of a
// parameterised test.
struct RefusalCase {
    const char* Name;
    const char* SQL;
    const char* Error;
};

// Each case is a test of its own with its own SetUp, so no case sees what another one did.
class InventoryRecordsRefusals : public InventoryRecordsProceduresTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(InventoryRecordsRefusals, RefusesWithItsTextAndChangesNothing)
{
    EXPECT_EQ(Refusal(QString::fromUtf8(GetParam().SQL)), QString::fromUtf8(GetParam().Error));
    // The counts are those SetUp leaves: one stock type, no suppliers, no items. They also catch
    // half-done work: the import whose second row lacks a serial number must not keep its valid
    // first row N1, and a delete hidden in a list would bring the stock count to 0.
    EXPECT_EQ(Cell("select count(*) from dbo.Stock").toInt(), 1);
    EXPECT_EQ(Cell("select count(*) from dbo.StockSupplier").toInt(), 0);
    EXPECT_EQ(Cell("select count(*) from dbo.Inventory").toInt(), 0);
}

// Quotes are doubled once for SQL, so '''A1'',M1' reaches the procedure as 'A1',M1, where the
// second account lacks its quotes. IDs 99 and 799 have no row. Grouping 62 belongs to account 502,
// so importing into 501 with it is refused. The third value of an import row is the line, here
// 799. The write-off list is converted to whole numbers, so a statement inside it fails as a value
// and is not run.
INSTANTIATE_TEST_SUITE_P(
    Rules, InventoryRecordsRefusals,
    ::testing::Values(
        RefusalCase{"UnquotedSupplier", "exec dbo.spUpdateStockSuppliers @StockID = 30, @SupplierAcctNoList = '''A1'',M1'",
                    "Invalid supplier account list."},
        RefusalCase{"OpenQuote", "exec dbo.spUpdateStockSuppliers @StockID = 30, @SupplierAcctNoList = '''A1'", "Invalid supplier account list."},
        RefusalCase{"TrailingComma", "exec dbo.spUpdateStockSuppliers @StockID = 30, @SupplierAcctNoList = '''A1'','",
                    "Invalid supplier account list."},
        RefusalCase{"StatementInTheList",
                    "exec dbo.spUpdateStockSuppliers @StockID = 30, @SupplierAcctNoList = '''A1''); delete from dbo.Stock; --'",
                    "Invalid supplier account list."},
        RefusalCase{"UnknownSupplier", "exec dbo.spUpdateStockSuppliers @StockID = 30, @SupplierAcctNoList = '''ZZ'''",
                    "Supplier account ZZ does not exist."},
        RefusalCase{"SuppliersOfUnknownStock", "exec dbo.spUpdateStockSuppliers @StockID = 99, @SupplierAcctNoList = ''",
                    "Stock type 99 does not exist."},
        RefusalCase{"MergeIntoUnknownStock", "exec dbo.spMergeStockItems @MainStockItemID = 99, @StockIDs = '30'",
                    "Stock type 99 does not exist."},
        RefusalCase{"StockWithoutDescription", "exec dbo.spUpdateOrInsertStock @StockID = -1, @Description = '  '",
                    "A stock type must have a description."},
        RefusalCase{"ItemWithoutSerial", "exec dbo.spUpdateInventory @InventoryID = null, @SerialNo = ' '",
                    "An inventory item must have a serial number."},
        RefusalCase{"UpdateOfUnknownItem", "exec dbo.spUpdateInventory @InventoryID = 99, @SerialNo = 'S'",
                    "Inventory item 99 does not exist."},
        RefusalCase{"EntryOfUnknownTransaction",
                    "exec dbo.spInsertInventoryTranEntriesForTran @InventoryID = 1, @InvTranID = 99", "Inventory transaction 99 does not exist."},
        RefusalCase{"UpdateOfUnknownEntry",
                    "exec dbo.spUpdateInventoryTranEntriesForTran @InvTranEntryID = 99, @InventoryID = 1, @InvTranID = 1",
                    "Inventory transaction entry 99 does not exist."},
        RefusalCase{"ImeiOfUnknownItem", "exec dbo.spUpdateInventoryIMEI @id = -1, @InventoryID = 99, @Channel = 1",
                    "Inventory item 99 does not exist."},
        RefusalCase{"ImportIntoAnotherAccountsGrouping",
                    "exec dbo.spImportInventoryItems @stockID = 30, @EntityID = 62, @SrcCustID = 504, @DestCustID = 501, "
                    "@Items = '[[\"N1\", \"\", -1, []]]'",
                    "Grouping 62 does not belong to the destination account."},
        RefusalCase{"ImportOfABatchThatListsNoItems",
                    "exec dbo.spImportInventoryItems @stockID = 30, @EntityID = 61, @SrcCustID = 504, @DestCustID = 501, @Items = 'N1'",
                    "An import batch must list its items."},
        RefusalCase{"ImportOfARowWithoutSerial",
                    "exec dbo.spImportInventoryItems @stockID = 30, @EntityID = 61, @SrcCustID = 504, @DestCustID = 501, "
                    "@Items = '[[\"N1\", \"\", -1, [\"351\"]], [\" \", \"\", -1, []]]'",
                    "An inventory item must have a serial number."},
        RefusalCase{"ImportToAVanishedLine",
                    "exec dbo.spImportInventoryItems @stockID = 30, @EntityID = 61, @SrcCustID = 504, @DestCustID = 501, "
                    "@Items = '[[\"N1\", \"\", 799, []]]'",
                    "Line 799 does not exist."},
        RefusalCase{"WriteOffListWithAStatement", "exec dbo.spWriteOffInventory @InventoryIds = '1; delete from dbo.Stock'",
                    "Conversion failed when converting the varchar value '1; delete from dbo.Stock' to data type int."}),
    orvotest::CaseName());

// The procedure is given a customer, 504, and answers for that customer's office, one row for each
// grouping of a stock account.
TEST_F(InventoryRecordsProceduresTest, TheOfficesStockAccountsComeMainFirstInBlocksWithAnEmptyAccountOnce)
{
    auto q = Open(QStringLiteral("exec dbo.spGetStockAccountsAndGroupingsForCustOffice @contactID = 9, @custID = 504"));
    QStringList rows;
    // Null groupings are written as a dash, which keeps them apart from empty text. All seven
    // values go into a single arg call, so a percent sign in a value is not taken for a marker.
    for (q->First(); !q->Eof(); q->Next())
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                    .arg(q->FieldByName("CustID").AsString(), q->FieldByName("AcctName").AsString(), q->FieldByName("AcctNo").AsString(),
                         q->FieldByName("IsMainStockAcct").AsString(), q->FieldByName("OwnedByCurrentUser").AsString(),
                         q->FieldByName("Grouping").IsNull() ? QStringLiteral("-") : q->FieldByName("Grouping").AsString(),
                         q->FieldByName("GroupingId").IsNull() ? QStringLiteral("-") : q->FieldByName("GroupingId").AsString());
    // Account 502 leads because it is the main one, although Alpha Stock sorts before it by name.
    // Its rows stay together with A bin (63) ahead of B bin (62). The others follow by name, and
    // 503, which has no grouping, still gets one row.
    EXPECT_EQ(rows, (QStringList{"502|Main Stock|M1|Yes|No|A bin|63", "502|Main Stock|M1|Yes|No|B bin|62",
                                 "501|Alpha Stock|A1|No|Yes|Shelf|61", "503|Empty Stock|E1|No|No|-|-"}));
}

} // namespace
