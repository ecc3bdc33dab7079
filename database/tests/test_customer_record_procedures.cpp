// The customer record's procedures where the server's rule is ours: who pays
// for whom now, and the mass change of the people responsible.
#include "testing/ActingUser.h"
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "testing/CustomerKeyHolders.h"
#include "testing/ErrorText.h"
#include "platform/data/DatabaseError.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Runs the stored procedures that record who pays for whom, change owners in bulk, and merge or
// delete customers, then reads back the tables or the error text. A payment is a dated row that
// ties a paid-for account, the slave, to its payer, the master, and the slave's latest row
// decides, so the tests build histories by adding rows with chosen dates. Tests on
// CustomerRecordProcTest start with the payments of its SetUp in place, while those on
// CustomerMergeProcTest start with none. The two kinds are mixed towards the end, so check the
// fixture before relying on an ID.
class CustomerRecordProcTest : public OrvoDbTest {
protected:
    // The base SetUp comes first because the rest works through Db(). Afterwards 11 pays for 13
    // and 14, and 12 has a past with 11 but no payer now. The four accounts start with owner 1, so
    // a changed owner stands out.
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, UOwnerID) values "
                                    "(11, 'Head', 'H', 1), (12, 'Branch A', 'A', 1), (13, 'Branch B', 'B', 1), (14, 'Stock', 'S', 1)"));
        // Type 5 is what makes 14 a stock account; the owner test depends on this link.
        Db().ExecSQL(QStringLiteral("insert into dbo.customerLinkCustType (custID, custTypeID) values (14, 5)"));
        orvotest::ActAsAdministrator(Db());
        // 12 paid by 11, then ended; 13 and 14 paid by 11.
        Relationship(12, 11, QStringLiteral("2024-01-01 10:00:00"));
        // The null master ends the payment: as the later row for 12 it outranks the January one.
        Relationship(12, QVariant(), QStringLiteral("2024-02-01 10:00:00"));
        Relationship(13, 11, QStringLiteral("2024-01-05 10:00:00"));
        Relationship(14, 11, QStringLiteral("2024-01-06 10:00:00"));
    }
    // A null @id asks for a new row; the self-payment test below passes the ID of an existing row
    // instead. An empty QVariant as master records that nobody pays.
    void Relationship(int slave, const QVariant& master, const QString& when)
    {
        Db().ExecSQL(QStringLiteral("exec dbo.spUpdateCustAccountRelationship @id = null, @slaveCustID = :s, "
                                    "@masterCustID = :m, @timestamped = :t, @modifiedById = 1"),
                     {slave, master, when});
    }
    // Keeps the order in which the procedure delivers the accounts, so comparing with a list
    // checks the order as well.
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
    // March is later than 13's row of January 5, so this single row moves 13 from 11 to 12; no row
    // ending the old payment is needed.
    Relationship(13, 12, QStringLiteral("2024-03-01 10:00:00"));
    EXPECT_EQ(Slaves(11), (QStringList{"S"}));
    EXPECT_EQ(Slaves(12), (QStringList{"B"}));
}

TEST_F(CustomerRecordProcTest, OwnerChangesCascadeToTheAccountsPaidForAndSpareStockAccountsUnlessAllowed)
{
    // Of the six change switches only the owner's is on. The cascade and stock switches stay open
    // as parameters, and the three calls below build on each other's results.
    const QString sql = QStringLiteral(
        "exec dbo.spCustMassUpdates @CustIDs = :ids, @ContactID = 9, @ChangeOwner = 1, @ChangeServicer = 0, @ChangeOps = 0, "
        "@ChangeDebtCollector = 0, @ChangeBRM = 0, @ChangeSalesAdmin = 0, @CascadeOwnerChanges = :cascade, "
        "@allowChangeStockAcctOwner = :stock");
    Db().ExecSQL(sql, {QStringLiteral("11"), 0, 0});
    EXPECT_EQ((QList<int>{Owner(11), Owner(12), Owner(13), Owner(14)}), (QList<int>{9, 1, 1, 1}));
    // 11 already has owner 9 from the first call, yet 13 follows now: the cascade does not need
    // the owner of 11 to change in the same call.
    Db().ExecSQL(sql, {QStringLiteral("11"), 1, 0});
    EXPECT_EQ((QList<int>{Owner(12), Owner(13), Owner(14)}), (QList<int>{1, 9, 1})) << "12 is no longer paid for; 14 is a stock account";
    Db().ExecSQL(sql, {QStringLiteral("11"), 1, 1});
    EXPECT_EQ(Owner(14), 9);
}

TEST_F(CustomerRecordProcTest, AMassUpdateListThatIsNotIDsIsRefused)
{
    // The list travels as text, so a second statement can stand behind a valid ID. The call has to
    // fail as a whole, and the count below shows that the delete did not run.
    EXPECT_THROW(Db().ExecSQL(QStringLiteral(
                     "exec dbo.spCustMassUpdates @CustIDs = '11; delete from dbo.Customer', @ContactID = 9, @ChangeOwner = 1, "
                     "@ChangeServicer = 0, @ChangeOps = 0, @ChangeDebtCollector = 0, @ChangeBRM = 0, @ChangeSalesAdmin = 0, "
                     "@CascadeOwnerChanges = 0, @allowChangeStockAcctOwner = 0")),
                 db::EDatabaseError);
    // SetUp adds four customers, so five means that the fresh database already holds one.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Customer")).toInt(), 5);
}

// ---- delete and merge over every table that holds a customer

class CustomerMergeProcTest : public OrvoDbTest {
protected:
    // 21 is the account the merges keep and 22 the duplicate; 23 and 24 stand by as a paid-for
    // branch and a payer.
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo) values (21, 'Kept', 'K'), (22, 'Dup', 'D'), "
                                    "(23, 'Branch', 'B'), (24, 'Payer', 'P')"));
        orvotest::ActAsAdministrator(Db());
    }
    void Exec(const QString& sql) { Db().ExecSQL(sql); }
    int Scalar(const QString& sql) { return Db().ExecSQLScalar(sql).toInt(); }
    void Relationship(int slave, const QVariant& master, const QString& when)
    {
        Db().ExecSQL(QStringLiteral("exec dbo.spUpdateCustAccountRelationship @id = null, @slaveCustID = :s, "
                                    "@masterCustID = :m, @timestamped = :t, @modifiedById = 1"),
                     {slave, master, when});
    }
    // Hands back the error text, or "no error" when the merge goes through, so a failed comparison
    // shows the server's message.
    QString Merge(int parent, int child)
    {
        return orvotest::ErrorOf([&] {
            Db().ExecSQL(QStringLiteral("exec dbo.spMergeCustomer @ParentCustID = :p, @ChildCustID = :c, @ContactID = 7"), {parent, child});
        });
    }
    QString Delete(int cust)
    {
        return orvotest::ErrorOf([&] { Db().ExecSQL(QStringLiteral("exec dbo.spCust_Delete @CustID = :c"), {cust}); });
    }
    // Gives names such as Contract.CustID for the columns that hold the customer's ID; an empty
    // list means that none was found.
    QStringList HoldersOf(int cust) { return orvotest::CustomerKeyHolders(Db(), cust); }
    // The newest row decides, and the higher ID wins when two rows share a timestamp. Test isNull
    // before using toInt, which turns a null payer into 0.
    QVariant PayerOf(int slave)
    {
        return Db().ExecSQLScalar(QStringLiteral("select MasterCustID from dbo.CustAccountRelationship where SlaveCustID = :s "
                                                 "order by Timestamped desc, ID desc limit 1"),
                                  {slave});
    }
};

TEST_F(CustomerMergeProcTest, AMergeMovesEverythingKeyedByTheDuplicateAndLeavesNothingBehind)
{
    Exec("insert into dbo.CustomerEntity (ID, CustID, Description) values (5, 22, 'Head office')");
    Exec("insert into dbo.Contract (ContractID, CustID, EntityID) values (9, 22, 5)");
    Exec("insert into dbo.Attachments (AttachID, FileName, CustID) values (3, 'deal.pdf', 22)");
    Exec("insert into dbo.CustContact (contactID, CustID, FirstName, LastName) values (40, 22, 'Ann', 'Dup')");
    Exec("insert into dbo.Inventory (CurrentCustID) values (22)");
    Exec("insert into dbo.CustGroup (ID, Description) values (1, 'Group')");
    // Both accounts are in group 1, so merely rewriting 22 to 21 would give the kept account the
    // same membership twice.
    Exec("insert into dbo.CustCustGroup (CustGroupID, CustID) values (1, 21), (1, 22)");
    // The terms differ, 12 against 24, so the result shows whose agreement survived.
    Exec("insert into dbo.BpAgreement (CustID, TermInMonths) values (21, 12), (22, 24)");
    Exec("insert into dbo.CustTrafficFlags (custID, VoskInAll) values (22, 1)");
    Exec("insert into dbo.ViewPermCust (ContactID, CustID) values (40, 22)");
    Exec("insert into dbo.customerLinkCustType (custID, custTypeID) values (21, 1), (22, 5)");
    // Without this look beforehand, a helper that finds nothing at all would also satisfy the
    // empty list expected after the merge.
    const QStringList before = HoldersOf(22);
    EXPECT_TRUE(before.contains(QStringLiteral("Contract.CustID")) && before.contains(QStringLiteral("CustomerEntity.CustID"))
                && before.contains(QStringLiteral("Attachments.CustID")))
        << before.join(QLatin1Char(' ')).toStdString();

    EXPECT_EQ(Merge(21, 22), QStringLiteral("no error"));

    EXPECT_EQ(HoldersOf(22), QStringList());
    EXPECT_EQ(Scalar("select CustID from dbo.Contract where ContractID = 9"), 21);
    EXPECT_EQ(Scalar("select CustID from dbo.CustomerEntity where ID = 5"), 21);
    EXPECT_EQ(Scalar("select CustID from dbo.Attachments where AttachID = 3"), 21);
    EXPECT_EQ(Scalar("select CustID from dbo.CustContact where contactID = 40"), 21);
    EXPECT_EQ(Scalar("select count(*) from dbo.Inventory where CurrentCustID = 21"), 1);
    EXPECT_EQ(Scalar("select count(*) from dbo.CustCustGroup where CustID = 21"), 1) << "a membership both held stays single";
    EXPECT_EQ(Scalar("select TermInMonths from dbo.BpAgreement where CustID = 21"), 12) << "the kept account's own facts stand";
    EXPECT_EQ(Scalar("select VoskInAll from dbo.CustTrafficFlags where custID = 21"), 1) << "facts the kept account lacks are taken over";
    // Had type 5 been added, the joined text would be like "1,5", which toInt turns into 0. A
    // result of 1 therefore means that type 1 stands alone.
    EXPECT_EQ(Scalar("select group_concat(custTypeID) from dbo.customerLinkCustType where custID = 21"), 1);
    EXPECT_EQ(Scalar("select count(*) from dbo.ViewPermCust where CustID = 21"), 0) << "who may see the kept account is not widened";
    EXPECT_EQ(Delete(22), QStringLiteral("no error"));
}

TEST_F(CustomerMergeProcTest, AMergeMovesThePaymentsWithoutTheKeptAccountPayingForItself)
{
    // Once 22 is replaced by 21, the first row rightly says that 21 pays for 23, but the other two
    // would say that 21 pays for itself.
    Relationship(23, 22, QStringLiteral("2024-01-01 10:00:00"));   // the duplicate pays for the branch
    Relationship(21, 22, QStringLiteral("2024-01-02 10:00:00"));   // and for the kept account
    Relationship(22, 21, QStringLiteral("2024-01-03 10:00:00"));   // the kept account paid for the duplicate
    // Stops the test if the merge fails, since the checks below would then only describe unmerged
    // rows.
    ASSERT_EQ(Merge(21, 22), QStringLiteral("no error"));
    EXPECT_EQ(PayerOf(23).toInt(), 21);
    EXPECT_TRUE(PayerOf(21).isNull()) << "the kept account is paid for by no one";
    EXPECT_EQ(Scalar("select count(*) from dbo.CustAccountRelationship where SlaveCustID = MasterCustID"), 0);
    EXPECT_EQ(Scalar("select count(*) from dbo.CustAccountRelationship where 22 in (SlaveCustID, MasterCustID)"), 0);
}

TEST_F(CustomerMergeProcTest, TheDuplicatesPayerIsTakenOverOnlyWhenTheKeptAccountHasNone)
{
    Relationship(22, 24, QStringLiteral("2024-01-01 10:00:00"));
    ASSERT_EQ(Merge(21, 22), QStringLiteral("no error"));
    EXPECT_EQ(PayerOf(21).toInt(), 24);

    Exec("insert into dbo.Customer (CustID, AcctName, AcctNo) values (25, 'Dup 2', 'D2')");
    // This payment is dated after the one 21 took over from 22, so a merge that just let the
    // newest row win would replace payer 24 with 23.
    Relationship(25, 23, QStringLiteral("2024-02-01 10:00:00"));
    ASSERT_EQ(Merge(21, 25), QStringLiteral("no error"));
    EXPECT_EQ(PayerOf(21).toInt(), 24) << "the kept account keeps its own payer";
    EXPECT_EQ(Scalar("select count(*) from dbo.CustAccountRelationship where SlaveCustID = 25"), 0);
}

TEST_F(CustomerMergeProcTest, ADeleteIsRefusedWhileRowsStillHangOffTheCustomer)
{
    Exec("insert into dbo.CustomerEntity (ID, CustID, Description) values (5, 22, 'Head office')");
    Exec("insert into dbo.Contract (ContractID, CustID, EntityID) values (9, 22, 5)");
    Exec("insert into dbo.Attachments (AttachID, FileName, CustID) values (3, 'deal.pdf', 22)");
    // One refusal names the different kinds together. The CustomerEntity row is what it calls
    // groupings, as the second delete shows once the other two tables are empty.
    EXPECT_EQ(Delete(22), QStringLiteral("The customer cannot be deleted while it still has attachments, contracts and groupings."));
    EXPECT_EQ(Scalar("select count(*) from dbo.Customer where CustID = 22"), 1);
    Exec("delete from dbo.Contract");
    Exec("delete from dbo.Attachments");
    EXPECT_EQ(Delete(22), QStringLiteral("The customer cannot be deleted while it still has groupings."));
}

TEST_F(CustomerMergeProcTest, ADeleteNamesWhatHoldsTheCustomer)
{
    // Pairs one blocking row with the word the refusal uses for it, which need not resemble the
    // table name: Inventory is reported as stock items.
    const struct {
        const char* Insert;
        const char* Holder;
    } cases[] = {
        {"insert into dbo.Contract (ContractID, CustID) values (9, 22)", "contracts"},
        {"insert into dbo.Bill (BillID, CustID, Amount) values (8, 22, 10)", "bills"},
        {"insert into dbo.Inventory (CurrentCustID) values (22)", "stock items"},
        {"insert into dbo.CustContact (contactID, CustID, FirstName, LastName) values (40, 22, 'Ann', 'Own')", "persons"},
    };
    for (const auto& c : cases) {
        Exec(QString::fromLatin1(c.Insert));
        EXPECT_EQ(Delete(22), QStringLiteral("The customer cannot be deleted while it still has %1.").arg(QLatin1String(c.Holder)));
        EXPECT_EQ(Scalar("select count(*) from dbo.Customer where CustID = 22"), 1) << c.Holder;
        // Empties the four tables after each case, so that the next refusal names its own holder
        // alone.
        for (const char* table : {"Contract", "Bill", "Inventory", "CustContact"})
            Exec(QStringLiteral("delete from dbo.%1").arg(QLatin1String(table)));
    }
}

TEST_F(CustomerMergeProcTest, ADeleteTakesTheCustomersOwnHistoryAndUnlinksSharedTasks)
{
    // 70 is done and linked to 22 alone. 71 is open, but 21 shares it, so it neither blocks the
    // delete nor goes with it.
    Exec("insert into dbo.Task (TaskID, Subject, CreatorNote, StatusID) values (70, 'Updates', 'Record Created', 4), (71, 'Shared', null, 1)");
    Exec("insert into dbo.TaskCust (TaskID, CustID) values (70, 22), (71, 22), (71, 21)");
    Exec("insert into dbo.TaskNote (TaskID, Subject) values (70, 'first'), (71, 'second')");
    EXPECT_EQ(Delete(22), QStringLiteral("no error"));
    EXPECT_EQ(Scalar("select count(*) from dbo.Customer where CustID = 22"), 0);
    EXPECT_EQ(Scalar("select count(*) from dbo.Task where TaskID = 70"), 0) << "its own history goes with it";
    EXPECT_EQ(Scalar("select count(*) from dbo.TaskNote where TaskID = 70"), 0);
    EXPECT_EQ(Scalar("select count(*) from dbo.Task where TaskID = 71"), 1) << "another customer's task stays";
    EXPECT_EQ(Scalar("select count(*) from dbo.TaskNote where TaskID = 71"), 1);
    // With both links left, the joined text would not convert to 21, so this also shows that the
    // link to 22 is gone.
    EXPECT_EQ(Scalar("select group_concat(CustID) from dbo.TaskCust where TaskID = 71"), 21);
    EXPECT_EQ(HoldersOf(22), QStringList());
}

TEST_F(CustomerMergeProcTest, ADeleteIsRefusedWhileTheCustomerHasOpenTasksOfItsOwnNamingThem)
{
    // 80 and 82 are open and the customer's alone; 81 is done; 83 is open but shared.
    Exec("insert into dbo.Task (TaskID, Subject, StatusID) values (80, 'Call back', 1), (81, 'Done', 4), (82, 'Draft', 5), "
         "(83, 'Shared', 2)");
    Exec("insert into dbo.TaskCust (TaskID, CustID) values (80, 22), (81, 22), (82, 22), (83, 22), (83, 21)");
    Exec("insert into dbo.Contract (ContractID, CustID) values (9, 22)");
    // Status 4 counts as done, so 81 is not named, and 83 is left out because 21 shares it. With
    // one task left, the wording changes to the singular "open task 80".
    EXPECT_EQ(Delete(22), QStringLiteral("The customer cannot be deleted while it still has contracts and open tasks 80, 82."));
    Exec("delete from dbo.Contract");
    Exec("update dbo.Task set StatusID = 4 where TaskID = 82");
    EXPECT_EQ(Delete(22), QStringLiteral("The customer cannot be deleted while it still has open task 80."));
    // The four links of 22 are intact after two refusals: a refused delete must not have unlinked
    // tasks on the way.
    EXPECT_EQ(Scalar("select count(*) from dbo.TaskCust where CustID = 22"), 4);
    Exec("update dbo.Task set StatusID = 4 where TaskID = 80");
    EXPECT_EQ(Delete(22), QStringLiteral("no error"));
    EXPECT_EQ(Scalar("select count(*) from dbo.Task where TaskID in (80, 81, 82)"), 0);
    EXPECT_EQ(Scalar("select count(*) from dbo.Task where TaskID = 83"), 1);
}

TEST_F(CustomerMergeProcTest, ADeleteKeepsTheCustomersTasksThatARemainingTaskHangsOff)
{
    // 90 <- 91 <- 92 are the customer's own and done; 93 (another customer's) hangs off 91; 94 is the customer's alone.
    Exec("insert into dbo.Task (TaskID, Subject, StatusID, TaskParentID) values (90, 'Root', 4, null), (91, 'Middle', 4, 90), "
         "(92, 'Leaf', 4, 91), (93, 'Follow-up', 1, 91), (94, 'Alone', 4, null)");
    // 93 stays and needs its parent 91, which in turn needs 90, so both outlive their customer. No
    // remaining task hangs off 92 or 94, so those two go.
    Exec("insert into dbo.TaskCust (TaskID, CustID) values (90, 22), (91, 22), (92, 22), (93, 21), (94, 22)");
    EXPECT_EQ(Delete(22), QStringLiteral("no error"));
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select group_concat(TaskID) from (select TaskID from dbo.Task order by TaskID)")).toString(),
              QStringLiteral("90,91,93"));
    EXPECT_EQ(Scalar("select count(*) from dbo.Task t where t.TaskParentID is not null "
                     "and not exists (select 1 from dbo.Task p where p.TaskID = t.TaskParentID)"),
              0)
        << "no task points at a removed one";
    // 90 and 91 stay as tasks but must lose their link to the deleted customer.
    EXPECT_EQ(HoldersOf(22), QStringList());
}

TEST_F(CustomerMergeProcTest, ADeleteTakesTheAccountsOwnSettingsWithIt)
{
    Exec("insert into dbo.CustTaskFilter (CustID, TaskSubCategoryID, Enabled) values (22, 1, 0)");
    Exec("insert into dbo.Import_Cust (CustID, AcctNo) values (22, 'X1')");
    Exec("insert into dbo.ViewPermCust (ContactID, CustID) values (40, 22)");
    // Here 22 is the payer. Unlike a contract or a bill, such a payment does not hold up the
    // delete.
    Relationship(23, 22, QStringLiteral("2024-01-01 10:00:00"));
    EXPECT_EQ(Delete(22), QStringLiteral("no error"));
    EXPECT_EQ(HoldersOf(22), QStringList());
    EXPECT_EQ(Scalar("select count(*) from dbo.Customer where CustID = 22"), 0);
}

TEST_F(CustomerRecordProcTest, AnAccountPayingForItselfIsRefused)
{
    const int rows = Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.CustAccountRelationship")).toInt();
    EXPECT_EQ(orvotest::ErrorOf([&] { Relationship(13, 13, QStringLiteral("2024-03-01 10:00:00")); }),
              QStringLiteral("An account cannot pay for itself."));
    // 13 has one row so far, from SetUp, with 11 as payer. Passing its ID tries to change that
    // row, which must be refused just like adding one.
    const int id = Db().ExecSQLScalar(QStringLiteral("select max(ID) from dbo.CustAccountRelationship where SlaveCustID = 13")).toInt();
    EXPECT_EQ(orvotest::ErrorOf([&] {
                  Db().ExecSQL(QStringLiteral("exec dbo.spUpdateCustAccountRelationship @id = :id, @slaveCustID = 13, "
                                              "@masterCustID = 13, @timestamped = null, @modifiedById = 1"),
                               {id});
              }),
              QStringLiteral("An account cannot pay for itself."));
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.CustAccountRelationship")).toInt(), rows);
    // 13 is still listed under 11, so the refused change left the stored payer alone.
    EXPECT_EQ(Slaves(11), (QStringList{"B", "S"}));
}

TEST_F(CustomerRecordProcTest, MergingTheAccountThatPaidForTheKeptOneLeavesItPayingForNobodyButTheOthers)
{
    // 12 pays for 11 now, and for 13 since 11's row for it.
    Relationship(11, 12, QStringLiteral("2024-03-01 10:00:00"));
    // This takes 13 away from 11; the merge of 12 into 11 brings it back.
    Relationship(13, 12, QStringLiteral("2024-03-02 10:00:00"));
    Db().ExecSQL(QStringLiteral("exec dbo.spMergeCustomer @ParentCustID = 11, @ChildCustID = 12, @ContactID = 1"));
    // Two rows could become 11 paying for itself: the March one with 12 as payer of 11, and
    // SetUp's January one with 11 as payer of 12.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.CustAccountRelationship where MasterCustID = SlaveCustID")).toInt(), 0);
    EXPECT_EQ(Slaves(11), (QStringList{"B", "S"}));
    // 11's own history ends with no payer.
    auto payers = Open(QStringLiteral("exec dbo.spViewSlaveCustAccountRelationship @slaveCustId = 11"));
    payers->First();
    // A row must be present with a null payer; an empty history would not satisfy the test.
    ASSERT_FALSE(payers->Eof());
    EXPECT_TRUE(payers->FieldByName(QStringLiteral("MasterCustID")).IsNull());
}

} // namespace
