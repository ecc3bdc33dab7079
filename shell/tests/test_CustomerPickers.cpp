// The SVA statuses (data module and picker) and the account selector.
#include "shell_users_fixture.h"
#include "shell/frames/dm_SVA.h"
#include "shell/frames/fr_SelectAccount.h"
#include "shell/frames/fr_SelectSVAstatus.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Identity.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "testing/ActingUser.h"
#include "testing/ScopedHook.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// Runs the SVA data module and the picker on real tables. Each test starts from the three statuses
// and the one customer that SetUp adds to the base fixture's database.
class SVAStatusTest : public ShellUsersDbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the statements below already go through Db().
        ShellUsersDbTest::SetUp();
        // The session acts for a user of the customer form, which saves the SVA status.
        orvotest::ActWithRights(Db(), {1});
        // The ids and descriptions are chosen so that each ordering gives a different result. By
        // id the rows read Zero, beta, Alpha; sorted without regard to case they read Alpha, beta,
        // Zero; a case-sensitive sort would put beta last.
        Db().ExecSQL(QStringLiteral("insert into dbo.SVAStatus (id, Description) values (1, 'Zero'), (2, 'beta'), (3, 'Alpha')"));
        // Customer 7 starts with status 1, so a save of status 2 is a visible change.
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, SVAStatusID) values (7, 'ABC', '123', 1)"));
    }
    // Reads the column straight from the table, so the checks do not depend on the data module
    // under test.
    QVariant Status() { return Scalar(QStringLiteral("select SVAStatusID from dbo.Customer where CustID = 7")); }
};

TEST_F(SVAStatusTest, TheListIsReadInIdOrderIntoAClearedList)
{
    auto list = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TIdentityDescription>());
    // One blank item is already in the list before the load. Had the load appended to it, four
    // rows would come out instead of three.
    list->Add();
    TdmSVA sva;
    sva.LoadSVAStatusList(list);
    QStringList rows;
    for (int i = 0; i < list->Count(); ++i) {
        auto item = IntfCast<IIdentityDescription>(list->Item(i));
        rows << QString::number(item->getId()) + QLatin1Char(':') + item->getDescription();
    }
    EXPECT_EQ(rows, (QStringList{"1:Zero", "2:beta", "3:Alpha"}));
    // The query is closed again after the load, so the list has to live on without an open
    // dataset.
    EXPECT_FALSE(sva.qryGetSVAStatusLIst->Active());
}

TEST_F(SVAStatusTest, SavingWritesInOneTransactionAndAFailureWritesNothing)
{
    TdmSVA sva;
    sva.SaveCustSVAStatus(7, 2);
    EXPECT_EQ(Status().toInt(), 2);
    EXPECT_FALSE(Db().InTransaction());

    // Status 99 is not among 1 to 3. The error must reach the caller, the transaction must be
    // over, and the status must still be the 2 from the first save.
    EXPECT_THROW(sva.SaveCustSVAStatus(7, 99), db::EDatabaseError);
    EXPECT_FALSE(Db().InTransaction()) << "rolled back";
    EXPECT_EQ(Status().toInt(), 2);
    // A customer that does not exist is an error too, not a save that quietly changes no row.
    EXPECT_THROW(sva.SaveCustSVAStatus(8, 1), db::EDatabaseError);
}

TEST_F(SVAStatusTest, ThePickerSortsTheStatusesWithAllAndChoosesTheFirst)
{
    std::unique_ptr<TfrSelectSVAstatus> fr(TfrBasic::Create<TfrSelectSVAstatus>());
    EXPECT_EQ(fr->lblCaption->text(), QStringLiteral("SVA:?"));
    QStringList texts;
    for (int i = 0; i < fr->FComboBox->count(); ++i)
        texts << fr->FComboBox->itemText(i);
    // The entry for all statuses stays on top and takes no part in the sort. Its id is -1, which
    // none of the rows here uses.
    EXPECT_EQ(texts, (QStringList{"<all>", "Alpha", "beta", "Zero"}));
    ASSERT_TRUE(fr->GetSelected());
    EXPECT_EQ(fr->GetSelected()->getId(), -1);
    // Positions count the entry for all, so index 2 is "beta", whose id happens to be 2 as well.
    fr->FComboBox->setCurrentIndex(2);
    EXPECT_EQ(fr->GetSelected()->getId(), 2);

    Db().ExecSQL(QStringLiteral("insert into dbo.SVAStatus (id, Description) values (4, 'Gamma')"));
    // A new row in the table does not reach a filled combo box by itself; only ReloadItems reads
    // the table again.
    EXPECT_EQ(fr->FComboBox->count(), 4) << "loaded once";
    fr->ReloadItems();
    EXPECT_EQ(fr->FComboBox->count(), 5);
}

// Customers as the customer subsystem would load and pick them.
class SelectAccountTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Frame.reset(TfrBasic::Create<TfrSelectAccount>());
    }
    // The frame goes first, while the hooks it calls and the data behind them still exist.
    void TearDown() override
    {
        Frame.reset();
    }
    QString Text() const { return Frame->elBtnEditAccount->text(); }
    // Customer 6 has no account number, which covers the text without parentheses.
    std::map<int, TSelectAccountCustomer> Customers{{5, {5, QStringLiteral("ABC"), QStringLiteral("123")}},
                                                    {6, {6, QStringLiteral("Plain Co"), QString()}}};
    int Loads = 0;
    int Pick = -1;
    bool PickOk = false;
    // Stands in for the customer lookup. It counts each call, and an unknown id throws, as the
    // failed load of 404 needs.
    orvotest::ScopedHook<decltype(TfrSelectAccount::LoadCustomer)> FLoad{TfrSelectAccount::LoadCustomer, [this](int CustID) {
        ++Loads;
        const auto it = Customers.find(CustID);
        if (it == Customers.end())
            throw EOrvoException(QStringLiteral("no customer %1").arg(CustID));
        return it->second;
    }};
    // Writes the picked id even when it reports a cancel. The frame must therefore go by the
    // returned flag and not by a changed CustID.
    orvotest::ScopedHook<decltype(TfrSelectAccount::PickCustomer)> FPick{TfrSelectAccount::PickCustomer, [this](int& CustID) {
        CustID = Pick;
        return PickOk;
    }};
    std::unique_ptr<TfrSelectAccount> Frame;
};

TEST_F(SelectAccountTest, ShowsNameAndNumberOrTheNameAlone)
{
    EXPECT_EQ(Frame->lblCustomer->text(), QStringLiteral("Account:"));
    EXPECT_TRUE(Frame->elBtnEditAccount->isReadOnly());
    EXPECT_EQ(Frame->btnClear->text(), QStringLiteral("X"));
    EXPECT_EQ(Frame->btnClear->toolTip(), QStringLiteral("Clear"));
    EXPECT_EQ(Frame->btnSelect->text(), QStringLiteral("..."));
    EXPECT_EQ(Frame->btnSelect->toolTip(), QStringLiteral("Select Account"));
    EXPECT_EQ(Frame->GetCustID(), -1);

    Frame->LoadCust(5);
    EXPECT_EQ(Frame->GetCustID(), 5);
    EXPECT_EQ(Frame->GetAcctName(), QStringLiteral("ABC"));
    EXPECT_EQ(Frame->GetAcctNo(), QStringLiteral("123"));
    EXPECT_EQ(Text(), QStringLiteral("ABC(123)"));
    Frame->LoadCust(6);
    EXPECT_EQ(Text(), QStringLiteral("Plain Co"));
    // Setting the number alone rebuilds the shown text: "Plain Co" becomes "Plain Co(9)".
    Frame->SetAcctNo(QStringLiteral("9"));
    EXPECT_EQ(Text(), QStringLiteral("Plain Co(9)"));

    EXPECT_THROW(Frame->LoadCust(404), EOrvoException);
    EXPECT_EQ(Frame->GetCustID(), 6) << "a failed load keeps the choice";
}

TEST_F(SelectAccountTest, ClearEmptiesAndThePickerChangesOnlyOnOK)
{
    Frame->LoadCust(5);
    Pick = 6;
    PickOk = false;
    Frame->btnSelect->click();
    EXPECT_EQ(Frame->GetCustID(), 5) << "cancelled";
    EXPECT_EQ(Text(), QStringLiteral("ABC(123)"));

    PickOk = true;
    Frame->btnSelect->click();
    EXPECT_EQ(Frame->GetCustID(), 6);
    EXPECT_EQ(Text(), QStringLiteral("Plain Co"));

    // Earlier steps have already loaded customers, so the count is noted here and compared after
    // the clear.
    const int loads = Loads;
    Frame->btnClear->click();
    EXPECT_EQ(Frame->GetCustID(), -1);
    EXPECT_EQ(Frame->GetAcctName(), QString());
    EXPECT_EQ(Frame->GetAcctNo(), QString());
    EXPECT_EQ(Text(), QString());
    EXPECT_EQ(Loads, loads) << "clearing loads nothing";
}

} // namespace
