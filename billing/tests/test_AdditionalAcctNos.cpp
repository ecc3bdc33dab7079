// Additional account numbers: the list's look-ups, the list view with its
// masked passwords, a customer's load and save on a connection (inside the
// caller's transaction), and the single-row record.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "billing/addaccounts/un_AdditionalAccounts.h"
#include "billing/addaccounts/un_AdditionalAcctNos.h"
#include "billing/un_BillingInit.h"
#include "core/controls/un_ControlData.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/security/un_SecretBox.h"
#include "core/system/un_Paths.h"
#include "platform/data/DataSet.h"
#include "testing/QtPrint.h"

#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Appends a filled entry and returns it, so that a caller can go on, for example with
// SetDeleted(true). An ID of -1 makes a new entry that a save inserts; the description is made
// from the service number, so service 10 gives "service 10".
TOrvoAdditionalAcctNo* AddEntry(TOrvoAdditionalAcctNoList& List, int ID, int Service, const QString& AcctNo,
                                const QString& User = {}, const QString& Password = {})
{
    auto* item = static_cast<TOrvoAdditionalAcctNo*>(List.Add());
    item->SetID(ID);
    item->SetServiceId(Service);
    item->SetDescription(QStringLiteral("service %1").arg(Service));
    item->SetAcctNo(AcctNo);
    item->SetUserName(User);
    item->SetPassword(Password);
    return item;
}

TEST(AdditionalAcctNoList, IndexOfServiceIdAcctNoIgnoresLetterCaseButNotTheService)
{
    TOrvoAdditionalAcctNoList list;
    AddEntry(list, 1, 10, "ab-100");
    AddEntry(list, 2, 20, "AB-100");
    AddEntry(list, 3, 10, "ab-200");
    // "ab-100" is there twice, under services 10 and 20, so the service decides between index 0
    // and 1 whatever the letter case. "ab-10" finds nothing although it begins both: the whole
    // number has to match.
    const struct {
        int Service;
        const char* AcctNo;
        int Index;
    } cases[] = {{10, "AB-100", 0}, {20, "ab-100", 1}, {10, "ab-200", 2}, {20, "ab-200", -1}, {30, "ab-100", -1}, {10, "ab-10", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(list.IndexOfServiceIdAcctNo(c.Service, QString::fromUtf8(c.AcctNo)), c.Index) << c.Service << " " << c.AcctNo;
}

TEST(AdditionalAcctNoList, MarkDeletedByIDMarksOnlyThatEntryAndIgnoresAnUnknownID)
{
    TOrvoAdditionalAcctNoList list;
    AddEntry(list, 4, 10, "1");
    AddEntry(list, 5, 10, "2");
    list.MarkDeletedByID(5, true);
    // ID 99 is not in the list; the call must neither fail nor mark another entry.
    list.MarkDeletedByID(99, true);
    EXPECT_FALSE(list.GetItem(0)->GetDeleted());
    EXPECT_TRUE(list.GetItem(1)->GetDeleted());
    // The mark can be taken back, as it is just a flag until the list is saved.
    list.MarkDeletedByID(5, false);
    EXPECT_FALSE(list.GetItem(1)->GetDeleted());
}

TEST(AdditionalAcctNoList, ListViewShowsTheMaskAndReadingARowBackKeepsThePassword)
{
    TOrvoAdditionalAcctNoList list;
    AddEntry(list, 7, 10, "ACC-1", "ops", "s3cret");
    AddEntry(list, 8, 20, "ACC-2", "admin", "");
    QTreeWidget view;
    // One column each for the service's description, the number, the user name and the password
    // mask.
    view.setColumnCount(4);
    list.AssignTo(view);
    list.AssignTo(view); // the rows are replaced, not added to
    ASSERT_EQ(view.topLevelItemCount(), 2);
    QTreeWidgetItem* row = view.topLevelItem(0);
    EXPECT_EQ(row->text(0), "service 10");
    // The same data role holds two different IDs: the entry's own in column 0 and the service's in
    // column 1. The visible texts carry neither.
    EXPECT_EQ(row->data(0, OrvoIDRole).toInt(), 7);
    EXPECT_EQ(row->text(1), "ACC-1");
    EXPECT_EQ(row->data(1, OrvoIDRole).toInt(), 10);
    EXPECT_EQ(row->text(2), "ops");
    // The second entry has an empty password and shows the same mask, so the view does not tell
    // whether a password is set.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(view.topLevelItem(i)->text(3), TOrvoAdditionalAcctNoListViewMap::PasswordMask());
        EXPECT_FALSE(view.topLevelItem(i)->text(3).contains("s3cret"));
    }

    row->setText(2, "operator"); // the user edits the user name
    // Reading back takes over the edited user name, but the mask in column 3 must not overwrite
    // the password held by the entry.
    list.Assign(view);
    const TOrvoAdditionalAcctNo* entry = list.GetItem(0);
    EXPECT_EQ(entry->GetUserName(), "operator");
    EXPECT_EQ(entry->GetPassword(), "s3cret");
    EXPECT_EQ(entry->GetServiceId(), 10);
    EXPECT_EQ(entry->GetAcctNo(), "ACC-1");
    EXPECT_EQ(list.GetItem(1)->GetServiceId(), 20);
}

TEST(AdditionalAcctNoList, CopyingAnEntryCopiesEveryField)
{
    TOrvoAdditionalAcctNoList source;
    // Every field gets a value of its own and the deleted mark is set, so a field left out of the
    // copy would show up below.
    AddEntry(source, 3, 10, "X1", "u", "p")->SetDeleted(true);
    TOrvoAdditionalAcctNoList copy;
    copy.Assign(source);
    ASSERT_EQ(copy.Count(), 1);
    const TOrvoAdditionalAcctNo* e = copy.GetItem(0);
    EXPECT_EQ(e->GetID(), 3);
    EXPECT_EQ(e->GetDescription(), "service 10");
    EXPECT_EQ(e->GetServiceId(), 10);
    EXPECT_EQ(e->GetAcctNo(), "X1");
    EXPECT_EQ(e->GetUserName(), "u");
    EXPECT_EQ(e->GetPassword(), "p");
    EXPECT_TRUE(e->GetDeleted());
}

// Adds to the fresh database what saving a list needs: the acting user, a root folder for the
// sealing key's settings, and the two services whose names a load puts into the descriptions. Rows
// gives the whole table back for comparison.
class AdditionalAcctNoDbTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite() { RegisterBillingDomainClasses(); }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The session acts for a user of the customer form, which saves the list.
        orvotest::ActWithRights(Db(), {1});
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path()); // the sealing key's settings file
        Db().ExecSQL("insert into dbo.Service (serviceID, Description) values (10, 'Fixed Voice'), (20, 'Data Lines')");
    }
    void TearDown() override
    {
        FRootToken.Release();
        OrvoDbTest::TearDown();
    }
    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    // The table's rows as "cust/service/acctno/user/password" in ID order,
    // the passwords opened.
    QStringList Rows()
    {
        auto q = Open("select CustID, ServiceID, AcctNo, UserName, Password from dbo.Import_Cust order by ID");
        QStringList rows;
        // A null column reads as empty text, so a row without user and password ends in "//".
        // Opening a password that was stored unsealed gives it back as it is, which lets tests
        // insert plain values such as 'p3'.
        for (q->First(); !q->Eof(); q->Next())
            rows << QStringLiteral("%1/%2/%3/%4/%5")
                        .arg(q->Fields(0).AsString(), q->Fields(1).AsString(), q->Fields(2).AsString(),
                             q->Fields(3).AsString(), TSecretBox::Open(q->Fields(4).AsString()));
        return rows;
    }
};

TEST_F(AdditionalAcctNoDbTest, ASavedListLoadsBackWithItsServicesAndIsReplacedOnASecondLoad)
{
    TOrvoAdditionalAcctNoList list;
    AddEntry(list, -1, 10, "F-1", "ops", "pw 1");
    AddEntry(list, -1, 20, "D-1", "", "");
    SaveCustAdditionalAcctNos(Db(), 500, list);
    // A row of another customer with the same service; it must not turn up in the load for
    // customer 500.
    Db().ExecSQL("insert into dbo.Import_Cust (CustID, ServiceID, AcctNo) values (501, 10, 'OTHER')");

    TOrvoAdditionalAcctNoList loaded;
    LoadCustAdditionalAcctNos(Db(), 500, loaded);
    // Loaded twice on purpose: two entries and not four show that the load empties the list first.
    LoadCustAdditionalAcctNos(Db(), 500, loaded);
    ASSERT_EQ(loaded.Count(), 2);
    // "Data Lines" comes before "Fixed Voice", so the order is by the service's name and not by
    // its ID or the order of saving.
    const TOrvoAdditionalAcctNo* data = loaded.GetItem(0); // ordered by service
    EXPECT_EQ(data->GetDescription(), "Data Lines");
    EXPECT_EQ(data->GetServiceId(), 20);
    EXPECT_EQ(data->GetAcctNo(), "D-1");
    const TOrvoAdditionalAcctNo* voice = loaded.GetItem(1);
    EXPECT_EQ(voice->GetDescription(), "Fixed Voice");
    EXPECT_EQ(voice->GetUserName(), "ops");
    EXPECT_EQ(voice->GetPassword(), "pw 1");
    EXPECT_TRUE(TSecretBox::IsSealed(Open("select Password from dbo.Import_Cust where AcctNo = 'F-1'")->Fields(0).AsString()));
    EXPECT_GT(voice->GetID(), 0);
    EXPECT_FALSE(voice->GetDeleted());
    // Filling an entry from the table must not count as a change by the user.
    EXPECT_FALSE(voice->GetHasChanged());
}

TEST_F(AdditionalAcctNoDbTest, SavingUpdatesStoredEntriesDeletesMarkedOnesAndSkipsNewOnesMarkedDeleted)
{
    // The passwords are put in unsealed, so this also covers loading and saving rows that hold
    // plain text.
    Db().ExecSQL("insert into dbo.Import_Cust (ID, CustID, ServiceID, AcctNo, UserName, Password) values "
                 "(1, 500, 10, 'A', 'u1', 'p1'), (2, 500, 10, 'B', 'u2', 'p2'), (3, 501, 10, 'C', 'u3', 'p3')");
    TOrvoAdditionalAcctNoList list;
    LoadCustAdditionalAcctNos(Db(), 500, list);
    ASSERT_EQ(list.Count(), 2);
    // Both loaded rows have the same service; index 0 is the row with ID 1, as the result below
    // shows.
    list.GetItem(0)->SetUserName("changed");
    list.MarkDeletedByID(2, true);
    // New and already marked deleted: there is no row to delete, and none may be inserted.
    AddEntry(list, -1, 20, "NEVER")->SetDeleted(true);
    AddEntry(list, -1, 20, "NEW", "n", "np");
    SaveCustAdditionalAcctNos(Db(), 500, list);
    // Row 1 is updated, row 2 is gone, row 3 of customer 501 is untouched, and "NEW" comes last
    // because its ID was given out after theirs.
    EXPECT_EQ(Rows(), QStringList({"500/10/A/changed/p1", "501/10/C/u3/p3", "500/20/NEW/n/np"}));
}

TEST_F(AdditionalAcctNoDbTest, AnEntryOfAnotherCustomerIsNotChangedBySavingThisCustomer)
{
    Db().ExecSQL("insert into dbo.Import_Cust (ID, CustID, ServiceID, AcctNo) values (3, 501, 10, 'C')");
    TOrvoAdditionalAcctNoList list;
    // Both entries carry ID 3, which belongs to customer 501. Saving for customer 500 must neither
    // update nor delete that row, nor insert one of its own in its place.
    AddEntry(list, 3, 20, "TAKEN");
    AddEntry(list, 3, 20, "GONE")->SetDeleted(true);
    SaveCustAdditionalAcctNos(Db(), 500, list);
    EXPECT_EQ(Rows(), QStringList({"501/10/C//"}));
}

TEST_F(AdditionalAcctNoDbTest, SavingJoinsTheCallersTransactionAndLeavesItOpen)
{
    TOrvoAdditionalAcctNoList list;
    AddEntry(list, -1, 10, "T-1");
    Db().StartTransaction();
    // With a transaction open the save must leave the commit to the caller; otherwise the rollback
    // below could not take the row away.
    SaveCustAdditionalAcctNos(Db(), 500, list);
    EXPECT_TRUE(Db().InTransaction());
    Db().Rollback();
    EXPECT_TRUE(Rows().isEmpty());

    // The same entry is saved again and must be inserted, so the save that was rolled back may not
    // have left it looking like a stored one.
    SaveCustAdditionalAcctNos(Db(), 500, list); // no transaction open: its own, committed
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(Rows(), QStringList({"500/10/T-1//"}));
}

TEST_F(AdditionalAcctNoDbTest, TheRecordLoadsSavesAndInsertsARow)
{
    auto account = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoAdditionalAccount>();
    EXPECT_EQ(account->GetID(), -1);
    EXPECT_EQ(account->GetServiceID(), -1);
    account->SetCustID(500);
    account->SetServiceID(10);
    account->SetAcctNo("R-1");
    // The spaces around user name and password are part of the values and must come back
    // untrimmed.
    account->SetUserName(" user ");
    account->SetPassword(" pass ");
    account->Save();
    ASSERT_GT(account->GetID(), 0);

    // A second object, so that the values checked below come from the table and not from the
    // fields set above.
    auto again = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoAdditionalAccount>();
    again->Load(account->GetID());
    EXPECT_EQ(again->GetCustID(), 500);
    EXPECT_EQ(again->GetServiceID(), 10);
    EXPECT_EQ(again->GetAcctNo(), "R-1");
    EXPECT_EQ(again->GetUserName(), " user "); // as typed
    EXPECT_EQ(again->GetPassword(), " pass ");
    EXPECT_TRUE(TSecretBox::IsSealed(Open("select Password from dbo.Import_Cust")->Fields(0).AsString()));
    again->SetAcctNo("R-2");
    // This record has an ID now, so saving updates its row; Rows still shows one row, with the new
    // number.
    again->Save();
    EXPECT_EQ(Rows(), QStringList({"500/10/R-2/ user / pass "}));

    // The service and number of one entry, as the customer queries read them.
    db::Query q(&Db());
    q.SetSQL(QStringLiteral("EXEC dbo.spGetAdditionalActNo @Id =  :ID"));
    q.ParamByName(QStringLiteral("ID")).SetAsInteger(again->GetID());
    q.Open();
    EXPECT_EQ(q.FieldByName("ServiceID").AsInteger(), 10);
    EXPECT_EQ(q.FieldByName("AcctNo").AsString(), "R-2");
}

TEST_F(AdditionalAcctNoDbTest, TheDataAccessListShowsOneCustomersRowsWithoutPasswords)
{
    Db().ExecSQL("insert into dbo.Import_Cust (ID, CustID, ServiceID, AcctNo, Password) values "
                 "(1, 500, 10, 'A', 'p'), (2, 501, 20, 'B', 'p'), (3, 500, 20, 'C', 'p')");
    TOrvoAdditionalAccounts accounts;
    accounts.SetCustID(500);
    // The customer is chosen before loading; a change of the ID is followed by a new load here.
    accounts.LoadViewDataSet();
    db::DataSet* view = accounts.ViewDataset();
    EXPECT_EQ(view->RecordCount(), 2);
    // The column is missing from the data set altogether, not just blank or masked.
    EXPECT_EQ(view->FindField("Password"), nullptr);
    // -1 means no customer filter, so the rows of both customers are shown: 3 instead of 2.
    accounts.SetCustID(-1);
    accounts.LoadViewDataSet();
    EXPECT_EQ(accounts.ViewDataset()->RecordCount(), 3);
}

} // namespace
