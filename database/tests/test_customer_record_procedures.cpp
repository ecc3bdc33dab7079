// The customer record's procedures where the server's rule is ours: who pays
// for whom now, and the mass change of the people responsible.
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DatabaseError.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class CustomerRecordProcTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, UOwnerID) values "
                                    "(11, 'Head', 'H', 1), (12, 'Branch A', 'A', 1), (13, 'Branch B', 'B', 1), (14, 'Stock', 'S', 1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.customerLinkCustType (custID, custTypeID) values (14, 5)"));
        // 12 paid by 11, then ended; 13 and 14 paid by 11.
        Relationship(12, 11, QStringLiteral("2024-01-01 10:00:00"));
        Relationship(12, QVariant(), QStringLiteral("2024-02-01 10:00:00"));
        Relationship(13, 11, QStringLiteral("2024-01-05 10:00:00"));
        Relationship(14, 11, QStringLiteral("2024-01-06 10:00:00"));
    }
    void Relationship(int slave, const QVariant& master, const QString& when)
    {
        Db().ExecSQL(QStringLiteral("exec dbo.spUpdateCustAccountRelationship @id = null, @slaveCustID = :s, "
                                    "@masterCustID = :m, @timestamped = :t, @modifiedById = 1"),
                     {slave, master, when});
    }
    QStringList Slaves(int master)
    {
        auto q = Open(QStringLiteral("exec dbo.spViewMasterCustAccountRelationship @MasterCustID = %1").arg(master));
        QStringList r;
        for (q->First(); !q->Eof(); q->Next())
            r << q->FieldByName(QStringLiteral("AcctNo")).AsString();
        return r;
    }
    int Owner(int cust) { return Db().ExecSQLScalar(QStringLiteral("select UOwnerID from dbo.Customer where CustID = :c"), {cust}).toInt(); }
};

TEST_F(CustomerRecordProcTest, AMasterPaysOnlyForTheSlavesWhoseLatestRowNamesIt)
{
    EXPECT_EQ(Slaves(11), (QStringList{"B", "S"}));
    Relationship(13, 12, QStringLiteral("2024-03-01 10:00:00"));
    EXPECT_EQ(Slaves(11), (QStringList{"S"}));
    EXPECT_EQ(Slaves(12), (QStringList{"B"}));
}

TEST_F(CustomerRecordProcTest, OwnerChangesCascadeToTheAccountsPaidForAndSpareStockAccountsUnlessAllowed)
{
    const QString sql = QStringLiteral(
        "exec dbo.spCustMassUpdates @CustIDs = :ids, @ContactID = 9, @ChangeOwner = 1, @ChangeServicer = 0, @ChangeOps = 0, "
        "@ChangeDebtCollector = 0, @ChangeBRM = 0, @ChangeSalesAdmin = 0, @CascadeOwnerChanges = :cascade, "
        "@allowChangeStockAcctOwner = :stock");
    Db().ExecSQL(sql, {QStringLiteral("11"), 0, 0});
    EXPECT_EQ((QList<int>{Owner(11), Owner(12), Owner(13), Owner(14)}), (QList<int>{9, 1, 1, 1}));
    Db().ExecSQL(sql, {QStringLiteral("11"), 1, 0});
    EXPECT_EQ((QList<int>{Owner(12), Owner(13), Owner(14)}), (QList<int>{1, 9, 1})) << "12 is no longer paid for; 14 is a stock account";
    Db().ExecSQL(sql, {QStringLiteral("11"), 1, 1});
    EXPECT_EQ(Owner(14), 9);
}

TEST_F(CustomerRecordProcTest, AMassUpdateListThatIsNotIDsIsRefused)
{
    EXPECT_THROW(Db().ExecSQL(QStringLiteral(
                     "exec dbo.spCustMassUpdates @CustIDs = '11; delete from dbo.Customer', @ContactID = 9, @ChangeOwner = 1, "
                     "@ChangeServicer = 0, @ChangeOps = 0, @ChangeDebtCollector = 0, @ChangeBRM = 0, @ChangeSalesAdmin = 0, "
                     "@CascadeOwnerChanges = 0, @allowChangeStockAcctOwner = 0")),
                 db::EDatabaseError);
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Customer")).toInt(), 5);
}

TEST_F(CustomerRecordProcTest, AnAccountPayingForItselfIsRefused)
{
    const int rows = Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.CustAccountRelationship")).toInt();
    EXPECT_EQ(orvotest::ErrorOf([&] { Relationship(13, 13, QStringLiteral("2024-03-01 10:00:00")); }),
              QStringLiteral("An account cannot pay for itself."));
    const int id = Db().ExecSQLScalar(QStringLiteral("select max(ID) from dbo.CustAccountRelationship where SlaveCustID = 13")).toInt();
    EXPECT_EQ(orvotest::ErrorOf([&] {
                  Db().ExecSQL(QStringLiteral("exec dbo.spUpdateCustAccountRelationship @id = :id, @slaveCustID = 13, "
                                              "@masterCustID = 13, @timestamped = null, @modifiedById = 1"),
                               {id});
              }),
              QStringLiteral("An account cannot pay for itself."));
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.CustAccountRelationship")).toInt(), rows);
    EXPECT_EQ(Slaves(11), (QStringList{"B", "S"}));
}

TEST_F(CustomerRecordProcTest, MergingTheAccountThatPaidForTheKeptOneLeavesItPayingForNobodyButTheOthers)
{
    // 12 pays for 11 now, and for 13 since 11's row for it.
    Relationship(11, 12, QStringLiteral("2024-03-01 10:00:00"));
    Relationship(13, 12, QStringLiteral("2024-03-02 10:00:00"));
    Db().ExecSQL(QStringLiteral("exec dbo.spMergeCustomer @ParentCustID = 11, @ChildCustID = 12, @ContactID = 1"));
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.CustAccountRelationship where MasterCustID = SlaveCustID")).toInt(), 0);
    EXPECT_EQ(Slaves(11), (QStringList{"B", "S"}));
    // 11's own history ends with no payer.
    auto payers = Open(QStringLiteral("exec dbo.spViewSlaveCustAccountRelationship @slaveCustId = 11"));
    payers->First();
    ASSERT_FALSE(payers->Eof());
    EXPECT_TRUE(payers->FieldByName(QStringLiteral("MasterCustID")).IsNull());
}

} // namespace
