// The service procedures: the required-stock text parsed entry by entry
// (numbers bound, malformed entries refused, the list replaced whole), the
// service save's insert and update, and the list's search columns.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Calls the procedures that save a service and its required stock, then reads the tables back to
// see what was kept. SetUp leaves service 50 with one stock row, 1/1/1, so a list that is replaced
// can be told from one that is added to. SaveStock turns a server error into text and Stored gives
// the rows of that same service as text, which lets a case compare the refusal and the surviving
// rows together. The service save goes through a StoredProc object instead, because its result
// comes back in the @ServiceID parameter.
class ServiceProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupService (GroupID, description, inbound) values (1, 'Cellular', 1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Service (ServiceID, Description, GroupID, isActive) values (50, 'SIM lines', 1, 1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.ServiceRequiredStock (ServiceID, StockID, MinRequired, MaxAllowed) values (50, 1, 1, 1)"));
    }
    // Empty when stored, else the server's message.
    QString SaveStock(const QString& List)
    {
        db::Query q(&Db());
        q.SetSQL(QStringLiteral("exec dbo.spSaveServiceRequiredStockList @ServiceID = :ServiceID, @StockList = :StockList"));
        q.ParamByName(QStringLiteral("ServiceID")).SetAsInteger(50);
        // The list is bound as a value, so quotes, semicolons or brackets in it reach the
        // procedure as plain text and do not become part of the exec statement.
        q.ParamByName(QStringLiteral("StockList")).SetAsString(List);
        try {
            q.ExecSQL();
        } catch (const db::EDatabaseError& e) {
            return e.Message();
        }
        return {};
    }
    QString Stored()
    {
        // The inner select sorts by StockID before the rows are joined, so the text does not
        // depend on the order of insertion. With no rows group_concat gives null, which toString
        // turns into the empty text that the empty-list case expects.
        return Db()
            .ExecSQLScalar(QStringLiteral("select group_concat(StockID || '/' || MinRequired || '/' || MaxAllowed, ',') from "
                                          "(select * from dbo.ServiceRequiredStock where ServiceID = 50 order by StockID)"))
            .toString();
    }
};

TEST_F(ServiceProceduresTest, RequiredStockTextReplacesTheListOrIsRefusedWhole)
{
    // The service form's user.
    const int user = People().AddPerson({.LastName = QStringLiteral("Catalogue")});
    // From here the saves run as this user with right 33, no longer as the administrator that
    // SetUp chose.
    orvotest::GrantRights(Db(), user, {33});
    orvotest::ActAs(Db(), user);
    // The cases share one table and must stay in this order, since a refused case expects the list
    // that the last stored one left. The entry '7/2/2,' stores 7/2/2, its trailing comma adding no
    // entry, and the three refusals after it must still find 7/2/2.
    struct Case {
        const char* List;
        const char* Refusal;   // empty: stored
        const char* Stored;
    } cases[] = {
        {"12/1/3,15/0/1", "", "12/1/3,15/0/1"},
        {"", "", ""},
        {"7/2/2,", "", "7/2/2"},
        {"7/2", "Invalid required stock entry '7/2'.", "7/2/2"},
        {"7/2/2,9/x/1", "Conversion failed when converting the nvarchar value 'x' to data type int.", "7/2/2"},
        {"9/1/1); delete from dbo.Service; --/1/1", "Invalid required stock entry '9/1/1); delete from dbo.Service; --/1/1'.", "7/2/2"},
    };
    for (const Case& c : cases) {
        const QString refusal = SaveStock(QString::fromUtf8(c.List));
        // Every text contains the empty text, so this check alone would let a refusal pass in a
        // case that should be stored. The next check compares emptiness and closes that gap.
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.Refusal))) << c.List << ": " << refusal.toStdString();
        EXPECT_EQ(refusal.isEmpty(), QByteArray(c.Refusal).isEmpty()) << c.List;
        EXPECT_EQ(Stored(), QString::fromUtf8(c.Stored)) << c.List;
    }
    // The delete statement inside the last case's text must not have run: the service inserted by
    // SetUp is still there.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Service")).toInt(), 1);
}

TEST_F(ServiceProceduresTest, SaveInsertsANewServiceAndRefusesAnUnknownOne)
{
    // Saves a service with fixed settings and returns @ServiceID as it stands after the call. An
    // ID of -1 asks for a new service and comes back as the new ID, while a stored ID comes back
    // unchanged.
    auto save = [&](int ID, const QString& Description) {
        db::StoredProc sp(&Db());
        sp.SetStoredProcName(QStringLiteral("dbo.spSaveService"));
        // Nothing here declares the parameters, so Prepare has to come before the first
        // ParamByName.
        sp.Prepare();
        for (const char* flag : {"@autoLineNo", "@billable", "@BillInArrears", "@IsActive", "@Blocked", "@ProRataItemisedBill",
                                 "@ProRataMinMonthlyCharge", "@AllowSLA", "@cug", "@commissionable"})
            sp.ParamByName(QString::fromUtf8(flag)).SetAsBoolean(false);
        sp.ParamByName(QStringLiteral("@ServiceID")).SetAsInteger(ID);
        sp.ParamByName(QStringLiteral("@Description")).SetAsString(Description);
        sp.ParamByName(QStringLiteral("@CompanyID")).SetAsInteger(1);
        sp.ParamByName(QStringLiteral("@GroupID")).SetAsInteger(1);
        sp.ParamByName(QStringLiteral("@DefaultContractLeasecount")).SetAsInteger(1);
        sp.ParamByName(QStringLiteral("@NoOfSipTrunc")).SetAsInteger(2);
        sp.ParamByName(QStringLiteral("@AllocateType")).SetAsInteger(1);
        sp.ExecProc();
        return sp.ParamByName(QStringLiteral("@ServiceID")).AsInteger();
    };
    const int id = save(-1, QStringLiteral("Fibre"));
    // SetUp stored service 50, so a new ID must lie above it.
    EXPECT_GT(id, 50);
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select NoOfSipTrunc from dbo.Service where ServiceID = %1").arg(id)).toInt(), 2);
    EXPECT_EQ(save(id, QStringLiteral("Fibre 2")), id);
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select Description from dbo.Service where ServiceID = %1").arg(id)).toString(),
              QStringLiteral("Fibre 2"));
    try {
        save(999, QStringLiteral("Ghost"));
        // Reached when the save of 999 returns without an error. FAIL ends the test without
        // throwing, so the catch below does not hide it.
        FAIL();
    } catch (const db::EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Service 999 does not exist."))) << e.Message().toStdString();
    }
}

} // namespace
