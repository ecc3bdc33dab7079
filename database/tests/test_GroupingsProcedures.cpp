// The procedures of the groupings inside a customer: the rows the client
// reads (one customer's groupings only, the rows of a grouping together,
// disconnected contracts on request), and the rules the server keeps on
// inserts, renames, deletes and moves.
#include "testing/FreshDatabase.h"
#include "dbengine/EngineApi.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/DateTime.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Runs the grouping procedures on two customers, 51 and 52, whose groupings, contracts and
// inventory items SetUp writes anew for each test. Reads go through ItemRows, which turns a result
// into lines of text. Writes go through Exec when they should succeed and through Refusal when the
// message is what matters, and Cell then looks at the tables themselves. The server clock is held
// at one moment, because whether a contract counts as disconnected depends on the date.
class GroupingsProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // Noon on 15 March 2026 lies between the two disconnection dates below: contract 102 ended
        // on 31 January and is past, while contract 103 ends on 31 December and is still running.
        dbengine::SetServerClock([] { return rtl::EncodeDateTime(2026, 3, 15, 12, 0, 0, 0); });
        Exec("insert into dbo.Customer (CustID, AcctName) values (51, 'Acme'), (52, 'Zenith')");
        Exec("insert into dbo.Service (serviceID, Description) values (30, 'Cellular 100')");
        Exec("insert into dbo.Stock (stockID, description) values (40, 'Handset X')");
        // Grouping 12 gets no contract or item, to show that an empty grouping is listed too.
        // Grouping 20 belongs to customer 52 and serves as the foreign one in the refusals.
        Exec("insert into dbo.CustomerEntity (ID, CustID, Description) values "
             "(10, 51, 'Head office'), (11, 51, 'Branch'), (12, 51, 'Empty'), (20, 52, 'Zenith own')");
        // Contract 101 has neither a service nor dates, so the list has to fall back on "Contract
        // 101" and "Not active".
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, EntityID, ActiveDate, DisconDate) values "
             "(100, 51, 30, 10, '2025-01-02 00:00:00', null), "
             "(101, 51, null, 10, null, null), "
             "(102, 51, 30, 11, '2024-05-06 00:00:00', '2026-01-31 00:00:00'), "
             "(103, 51, 30, 11, '2024-05-06 00:00:00', '2026-12-31 00:00:00'), "
             "(200, 52, 30, 20, '2025-01-02 00:00:00', null)");
        Exec("insert into dbo.Inventory (InventoryID, SerialNo, StockID, EntityID, CurrentCustID, Timestamped) values "
             "(300, 'SN-1', 40, 10, 51, '2025-07-08 09:10:11'), (301, 'SN-2', 40, 20, 52, null)");
    }
    void TearDown() override
    {
        // The clock is set by a free function and not through the fixture, so it is given back
        // here; otherwise the fixed time could reach the tests that run afterwards.
        dbengine::SetServerClock({});
        OrvoDbTest::TearDown();
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QVariant Cell(const char* SQL) { return Db().ExecSQLScalar(QString::fromUtf8(SQL)); }
    // "ID|EntityDesc|ContractID|InventoryID|ItemDesc|ItemDate|ItemDesc2" per row.
    QStringList ItemRows(int Cust, bool ShowDisconnected)
    {
        auto q = Open(QStringLiteral("exec dbo.spViewEntityItemsForCustomer @custID = %1, @showDisconnectedContracts = %2")
                          .arg(Cust)
                          .arg(ShowDisconnected ? 1 : 0));
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList cells;
            for (int i = 0; i < q->FieldCount(); ++i)
                cells << (q->Fields(i).IsNull() ? QStringLiteral("-") : q->Fields(i).AsString());
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // Returns the message of the database error. A statement that is accepted gives "no error", so
    // it fails the comparison instead of passing unnoticed.
    QString Refusal(const QString& SQL)
    {
        try {
            Db().ExecSQL(SQL);
        } catch (const db::EDatabaseError& e) {
            return e.Message();
        }
        return QStringLiteral("no error");
    }
};

TEST_F(GroupingsProceduresTest, ItemRowsKeepEachGroupingTogetherAndHideDisconnectedContractsUnlessAsked)
{
    // Groupings come by description and not by ID, hence 11, 12, 10. Each opens with a row that
    // has no item, followed by its contracts and then its inventory.
    EXPECT_EQ(ItemRows(51, false), (QStringList{
                                      "11|Branch|-|-|-|-|-",
                                      "11|Branch|103|-|Cellular 100|2024/05/06|-",   // disconnects later this year
                                      "12|Empty|-|-|-|-|-",
                                      "10|Head office|-|-|-|-|-",
                                      "10|Head office|100|-|Cellular 100|2025/01/02|-",
                                      "10|Head office|101|-|Contract 101|Not active|-",
                                      "10|Head office|-|300|Handset X|2025/07/08|SN-1",
                                  }));
    const QStringList all = ItemRows(51, true);
    // Stops the test here if the count is wrong, since at(1) below needs the row to exist.
    // Contract 102 makes eight rows out of the seven above.
    ASSERT_EQ(all.size(), 8);
    // For a contract already disconnected, the date column shows the disconnection date in place
    // of the active date.
    EXPECT_EQ(all.at(1), QStringLiteral("11|Branch|102|-|Cellular 100|Discon 2026/01/31|-"));
    EXPECT_EQ(ItemRows(52, true), (QStringList{"20|Zenith own|-|-|-|-|-", "20|Zenith own|200|-|Cellular 100|2025/01/02|-",
                                              "20|Zenith own|-|301|Handset X|-|SN-2"}));
    // No customer 53 was written; the list answers with no rows and not with an error.
    EXPECT_TRUE(ItemRows(53, true).isEmpty());
}

TEST_F(GroupingsProceduresTest, TheCustomersGroupingsComeByDescription)
{
    auto q = Open(QStringLiteral("exec dbo.spViewEntityForCustomer @custid = 51"));
    QStringList rows;
    for (q->First(); !q->Eof(); q->Next())
        rows << q->FieldByName(QStringLiteral("ID")).AsString() + QLatin1Char(':') + q->FieldByName(QStringLiteral("Description")).AsString();
    EXPECT_EQ(rows, (QStringList{"11:Branch", "12:Empty", "10:Head office"}));
}

TEST_F(GroupingsProceduresTest, MovesRenamesAndDeletesWithinTheCustomer)
{
    // These three moves take everything out of grouping 10: contracts 100 and 101 and item 300.
    // The delete at the end depends on it, because a grouping that still holds something is
    // refused.
    Exec("exec dbo.spUpdateContractEntityItem @ContractID = 100, @EntityID = 12");
    Exec("exec dbo.spUpdateInventoryEntityItem @InventoryID = 300, @EntityID = 12");
    Exec("exec dbo.spUpdateContractEntityItem @ContractID = 101, @EntityID = null");
    // The coalesce is needed for contract 101: joining text to a null gives null, and group_concat
    // would then drop that contract from the line.
    EXPECT_EQ(Cell("select group_concat(ContractID || ':' || coalesce(EntityID, '-'), ' ') from "
                   "(select * from dbo.Contract where CustID = 51 order by ContractID)"),
              QStringLiteral("100:12 101:- 102:11 103:11"));
    EXPECT_EQ(Cell("select EntityID from dbo.Inventory where InventoryID = 300").toInt(), 12);
    // Only the case of the letters changes, which must count as a rename and not as a clash with
    // the grouping's own description.
    Exec("exec dbo.spUpdateEntity @EntityID = 10, @CustID = 51, @Description = 'HEAD OFFICE'");
    EXPECT_EQ(Cell("select Description from dbo.CustomerEntity where ID = 10"), QStringLiteral("HEAD OFFICE"));
    Exec("exec dbo.spDeleteEntity @EntityID = 10");
    EXPECT_EQ(Cell("select count(*) from dbo.CustomerEntity where ID = 10").toInt(), 0);
}

TEST_F(GroupingsProceduresTest, RefusesWhatWouldMixCustomersOrLoseItems)
{
    // Each statement breaks one rule and is paired with the exact message. Grouping 11 counts two
    // because contracts 102 and 103 are both in it, and a description of three spaces counts as
    // none.
    const struct {
        const char* SQL;
        const char* Message;
    } cases[] = {
        {"exec dbo.spUpdateContractEntityItem @ContractID = 100, @EntityID = 20",
         "Grouping 20 belongs to another customer than contract 100."},
        {"exec dbo.spUpdateInventoryEntityItem @InventoryID = 301, @EntityID = 10",
         "Grouping 10 belongs to another customer than inventory item 301."},
        {"exec dbo.spUpdateContractEntityItem @ContractID = 999, @EntityID = 10", "Contract 999 does not exist."},
        {"exec dbo.spUpdateContractEntityItem @ContractID = 100, @EntityID = 77", "Grouping 77 does not exist."},
        // A disconnected contract the list does not show still holds it.
        {"exec dbo.spDeleteEntity @EntityID = 11", "Grouping 11 still holds 2 contract(s) or inventory item(s)."},
        {"exec dbo.spUpdateEntity @EntityID = 10, @CustID = 52, @Description = 'Moved'",
         "Grouping 10 of customer 52 does not exist."},
        {"exec dbo.spInsertEntity @CustID = 51, @Description = '   '", "A grouping must have a description."},
        {"exec dbo.spInsertEntity @CustID = 59, @Description = 'Nowhere'", "Customer 59 does not exist."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Refusal(QString::fromUtf8(c.SQL)), QString::fromUtf8(c.Message)) << c.SQL;
    // SetUp wrote four groupings and put contract 100 in grouping 10. Finding both unchanged shows
    // that the refused statements left nothing behind.
    EXPECT_EQ(Cell("select count(*) from dbo.CustomerEntity").toInt(), 4);
    EXPECT_EQ(Cell("select EntityID from dbo.Contract where ContractID = 100").toInt(), 10);
}

TEST_F(GroupingsProceduresTest, LookupByDescriptionAnswersInTheOutputsAndLeavesThemAloneWhenMissing)
{
    // Adds no parameters by hand, so Prepare comes before the ParamByName calls that look them up.
    // @EntityID and @Description are both sent and read back, and the result is "ID|Description"
    // as they stand after the call.
    auto lookup = [this](const QString& Description, const QVariant& SentID) {
        db::StoredProc sp(&Db());
        sp.SetStoredProcName(QStringLiteral("dbo.spGetCustomerEntityByDescription"));
        sp.Prepare();
        sp.ParamByName(QStringLiteral("@custID")).SetAsInteger(51);
        sp.ParamByName(QStringLiteral("@Description")).SetAsString(Description);
        sp.ParamByName(QStringLiteral("@EntityID")).SetValue(SentID);
        sp.ExecProc();
        return sp.ParamByName(QStringLiteral("@EntityID")).AsString() + QLatin1Char('|')
               + sp.ParamByName(QStringLiteral("@Description")).AsString();
    };
    // The match ignores case, and the description comes back as it is stored.
    EXPECT_EQ(lookup(QStringLiteral("branch"), QVariant()), QStringLiteral("11|Branch"));
    EXPECT_EQ(lookup(QStringLiteral("Zenith own"), QVariant()), QStringLiteral("|Zenith own")) << "another customer's";
    // The 11 that was sent in is still there though nothing matched. A caller that reuses the
    // parameter without clearing it would take the old ID for a hit.
    EXPECT_EQ(lookup(QStringLiteral("Nothing"), 11), QStringLiteral("11|Nothing")) << "the caller clears the output";
}

} // namespace
