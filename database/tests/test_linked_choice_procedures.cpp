// Lists that follow links held in other tables: the tariff types a service is
// linked to, the retired task sub-categories that still name open tasks, a
// contract's deal sheet and the future status of an item's line.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Seeds linked rows, calls a view procedure and compares one column of its result with an expected
// list. The tests act as administrator, and each sets up its own links: service to tariff type,
// task to sub-category, contract to deal sheet, and item through line to future status. Rows whose
// link is absent are seeded on purpose, to show whether a procedure drops them or lists them with
// a blank.
class LinkedChoiceProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
    }
    // Reads one named column from first row to last in the order the procedure returns, so a
    // comparison checks order and row count as well as content. A null field comes out as an empty
    // string.
    QStringList Column(const QString& Sql, const QString& Name)
    {
        auto q = Open(Sql);
        QStringList values;
        for (q->First(); !q->Eof(); q->Next())
            values << q->FieldByName(Name).AsString();
        return values;
    }
};

TEST_F(LinkedChoiceProceduresTest, AServiceOffersOnlyTheTariffTypesLinkedToIt)
{
    // Old Business is the one inactive type, which lets @ActiveOnly make a visible difference for
    // service 5.
    Db().ExecSQL(QStringLiteral("insert into dbo.TariffType (tariffTypeID, description, pttId, IsActive, Prepaid) values "
                                "(10, 'Business', 1, 1, 0), (11, 'Home', 1, 1, 0), (12, 'Old Business', 1, 0, 0)"));
    Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description) values (5, 'Voice out'), (6, 'Data out'), (7, 'Fax out')"));
    // With @inserted = 1 the procedure adds the link between service and tariff type; the call
    // with 0 further down removes it.
    Db().ExecSQL(QStringLiteral("exec dbo.spUpdateServiceTariffType @ServiceID = 5, @TariffTypeID = 10, @inserted = 1"));
    Db().ExecSQL(QStringLiteral("exec dbo.spUpdateServiceTariffType @ServiceID = 5, @TariffTypeID = 12, @inserted = 1"));
    Db().ExecSQL(QStringLiteral("exec dbo.spUpdateServiceTariffType @ServiceID = 6, @TariffTypeID = 11, @inserted = 1"));
    // Leaving @ServiceID out, passing -1 and passing null all mean no filter. A service without
    // links, such as 7, gives an empty list and does not fall back to the full one. Without
    // @ActiveOnly the inactive type 12 is still offered to service 5.
    const struct {
        const char* Arguments;
        QStringList Expected;
    } cases[] = {
        {"", {"Business", "Home", "Old Business"}},
        {"@ServiceID = -1", {"Business", "Home", "Old Business"}},
        {"@ServiceID = null", {"Business", "Home", "Old Business"}},
        {"@ServiceID = 5", {"Business", "Old Business"}},
        {"@ServiceID = 5, @ActiveOnly = 1", {"Business"}},
        {"@ServiceID = 6", {"Home"}},
        {"@ServiceID = 7", {}},
    };
    // The comma is added only when the case has arguments, because the empty case would otherwise
    // leave a trailing comma in the call.
    for (const auto& test : cases)
        EXPECT_EQ(Column(QStringLiteral("exec dbo.spViewTariffTypes @SearchColumn = '', @SearchText = '' %1")
                             .arg(*test.Arguments ? QStringLiteral(", ") + QString::fromUtf8(test.Arguments) : QString()),
                         QStringLiteral("description")),
                  test.Expected)
            << test.Arguments;
    // Only the link to type 12 goes; the link to type 10 must survive, so Business remains.
    Db().ExecSQL(QStringLiteral("exec dbo.spUpdateServiceTariffType @ServiceID = 5, @TariffTypeID = 12, @inserted = 0"));
    EXPECT_EQ(Column(QStringLiteral("exec dbo.spViewTariffTypes @SearchColumn = '', @SearchText = '', @ServiceID = 5"),
                     QStringLiteral("description")),
              QStringList({"Business"}));
}

TEST_F(LinkedChoiceProceduresTest, TheSubCategoryFilterKeepsRetiredOnesWithOpenTasksAtItsThirdLevel)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.TaskCategory (TaskCategoryID, description) values (1, 'Support')"));
    // Install is the only sub-category not deprecated, and it gets no task, so it can appear at
    // level 2 only because it is still in use.
    Db().ExecSQL(QStringLiteral("insert into dbo.TaskSubCategory (TaskSubCategoryID, taskCategoryId, description, systemUse, deprecated) "
                                "values (1, 1, 'Install', 0, 0), (2, 1, 'Fault', 0, 1), (3, 1, 'Fax', 0, 1), (4, 1, 'Modem', 0, 1), "
                                "(5, 1, 'Telex', 0, 1)"));
    // Fault has an open task; Fax only a complete one, Modem an archived one,
    // Telex a draft.
    Db().ExecSQL(QStringLiteral("insert into dbo.Task (Subject, StatusID, TaskSubCategoryID, Archived) values "
                                "('Line down', 2, 2, 0), ('Old fax', 4, 3, 0), ('Old modem', 1, 4, 1), ('Telex idea', 5, 5, 0)"));
    // Null and 0 hide nothing, 1 leaves out the deprecated ones, and 2 brings back those with an
    // open task. Of the four deprecated ones only Fault qualifies: its task has status 2 and is
    // not archived. Modem's task has status 1 but is archived, and statuses 4 and 5 do not count
    // as open.
    const struct {
        const char* Level;
        QStringList Expected;
    } cases[] = {
        {"null", {"Fault", "Fax", "Install", "Modem", "Telex"}},
        {"0", {"Fault", "Fax", "Install", "Modem", "Telex"}},
        {"1", {"Install"}},
        {"2", {"Fault", "Install"}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Column(QStringLiteral("exec dbo.spViewTaskSubCategories @SearchColumn = '', @SearchText = '', "
                                        "@DeprecatedFilter = %1")
                             .arg(QString::fromUtf8(test.Level)),
                         QStringLiteral("description")),
                  test.Expected)
            << test.Level;
}

TEST_F(LinkedChoiceProceduresTest, AContractNamesItsDealSheetAndAnItemItsLinesFutureStatus)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.DealSheet (id, description) values (3, 'Winter deal')"));
    // Contract 11 has no deal sheet and must still be listed, with an empty description. An inner
    // join to dbo.DealSheet would lose it.
    Db().ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, OutServiceID, dealSheetId) values (10, 100, 5, 3), "
                                "(11, 100, 5, null)"));
    EXPECT_EQ(Column(QStringLiteral("exec dbo.spViewCustServiceContractsAndCharges @CustID = 100, @OutServiceID = 5"),
                     QStringLiteral("DealSheetDescription")),
              QStringList({"Winter deal", ""}));

    Db().ExecSQL(QStringLiteral("insert into dbo.LineFutureStatus (ID, description) values (4, 'Port out')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.Line (LineID, ServiceID, LineNo, LineFutureStatusID) values (1, 1, '0215550001', 4), "
                                "(2, 1, '0215550002', null)"));
    // The chain can break in two places: S2 has a line without a future status, S3 has no line at
    // all. Both items must stay in the list with a blank, and only S1 reaches 'Port out'.
    Db().ExecSQL(QStringLiteral("insert into dbo.Inventory (InventoryID, SerialNo, LineID) values (90, 'S1', 1), (91, 'S2', 2), (92, 'S3', null)"));
    EXPECT_EQ(Column(QStringLiteral("exec dbo.spViewInventories @SearchColumn = 'SerialNo', @SearchText = 'S%'"),
                     QStringLiteral("LineFutureStatus")),
              QStringList({"Port out", "", ""}));
}

} // namespace
