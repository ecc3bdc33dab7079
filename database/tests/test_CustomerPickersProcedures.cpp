// The customers' SVA statuses: the table and the write of one customer's status.
#include "dbengine/EngineApi.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"

namespace {

// Lists the SVA statuses and writes one customer's status against a database that starts with
// statuses 1 and 2 and customer 7. Save runs the stored procedure, and Status reads the column
// back with a separate query, so the tests judge what was stored and not what the procedure
// reports. Status looks at customer 7 only.
class CustomerPickersProcTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The session acts for a user of the customer form, which saves the SVA status.
        orvotest::ActWithRights(Db(), {1});
        Db().ExecSQL(QStringLiteral("insert into dbo.SVAStatus (id, Description) values (1, 'Active'), (2, 'Suspended')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo) values (7, 'ABC', '123')"));
    }
    // Takes variants so that a test can send null as well as a number.
    void Save(const QVariant& custID, const QVariant& statusID)
    {
        db::StoredProc sp(&Db());
        sp.SetStoredProcName(QStringLiteral("dbo.spSaveCustSVAStatus"));
        sp.Params().Add(QStringLiteral("@RETURN_VALUE"), db::FieldType::Integer, db::ParamDirection::Result);
        sp.Params().Add(QStringLiteral("@custID"), db::FieldType::Integer);
        sp.Params().Add(QStringLiteral("@SVAStatusID"), db::FieldType::Integer);
        sp.ParamByName(QStringLiteral("@custID")).SetValue(custID);
        sp.ParamByName(QStringLiteral("@SVAStatusID")).SetValue(statusID);
        sp.ExecProc();
    }
    QVariant Status() { return Db().ExecSQLScalar(QStringLiteral("select SVAStatusID from dbo.Customer where CustID = 7")); }
};

} // namespace

TEST_F(CustomerPickersProcTest, StatusesListInIdOrder)
{
    db::Query q(&Db());
    q.SetSQL(QStringLiteral("select*from dbo.SVAStatus order by id"));
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next())
        rows << q.FieldByName(QStringLiteral("id")).AsString() + QLatin1Char(':') + q.FieldByName(QStringLiteral("Description")).AsString();
    EXPECT_EQ(rows, (QStringList{"1:Active", "2:Suspended"}));
}

TEST_F(CustomerPickersProcTest, SavesClearsAndRefusesUnknownRows)
{
    Save(7, 2);
    EXPECT_EQ(Status().toInt(), 2);
    // 0 is what a customer record without a status holds.
    for (const QVariant& none : {QVariant(-1), QVariant(0), QVariant()}) {
        // Each round stores status 1 first; otherwise the null left by the round before would
        // satisfy the check even if this save did nothing.
        Save(7, 1);
        Save(7, none);
        EXPECT_TRUE(Status().isNull()) << none.toString().toStdString();
    }

    // The loop left the status null. Setting it to 1 again lets the last check show that neither
    // refused save changed it.
    Save(7, 1);
    try {
        Save(7, 99);
        // ADD_FAILURE records the failure without leaving the test, so the unknown customer is
        // still tried.
        ADD_FAILURE() << "an unknown status was accepted";
    } catch (const db::EDatabaseError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Unknown SVA status 99."))) << e.what();
    }
    try {
        Save(8, 1);
        ADD_FAILURE() << "an unknown customer was accepted";
    } catch (const db::EDatabaseError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Unknown customer 8."))) << e.what();
    }
    EXPECT_EQ(Status().toInt(), 1);
}
