// Account codes and their groups over a fresh database: validation, the
// list operations other subsystems use, the windows with their menu rows,
// and the two pickers.
#include "testing/ui/MenuRowTest.h"
#include "billing/accountcodes/fm_AccountCodes.h"
#include "billing/accountcodes/fr_SelectAccountCode.h"
#include "billing/accountcodes/fr_SelectAccountCodesEx.h"
#include "billing/accountcodes/un_AccountCodes.h"
#include "billing/un_BillingInit.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_ItemList.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "dbengine/EngineApi.h"
#include "platform/rtl/DateTime.h"

#include <QComboBox>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Domain classes and forms are registered once for the suite, while the seed rows are inserted
// again before each test. The expected ids and counts below rest on those rows, so changing one
// affects several tests.
class AccountCodesTest : public orvotest::MenuRowTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterBillingDomainClasses();
        RegisterBillingForms();
    }
    void SetUp() override
    {
        orvotest::MenuRowTest::SetUp();
        Exec("insert into dbo.AccountCodeGroup (groupID, Description) values (5, 'Monthly'), (6, 'Adhoc')");
        // Group 5 gets four dated codes and group 6 a single code without a date, which lets tests
        // tell filtering by group from filtering by date.
        Exec("insert into dbo.AccountCode (accID, groupId, description, shortDesc, billingDate) values "
             "(3, 5, 'Jan', 'J', '2026-01-31'), (7, 5, 'Feb', 'F', '2026-02-28'), (12, 5, 'Mar', 'M', '2026-03-31'), "
             "(55, 5, 'Pending', 'P', '2026-04-30'), (20, 6, 'Special', 'S', null)");
    }
    void Exec(const char* Sql) { Db().ExecSQL(QString::fromUtf8(Sql)); }
    // Flattens a list to "id:description" pairs, so a single comparison checks ids, texts and
    // order together.
    static QString Texts(const TOrvoIDStringList& List)
    {
        QStringList texts;
        for (int i = 0; i < List.Count(); ++i)
            texts << QStringLiteral("%1:%2").arg(List.GetObjectID(i)).arg(List.GetDescriptionValue(i));
        return texts.join(QLatin1Char(','));
    }
};

TEST_F(AccountCodesTest, AnAccountCodeNeedsAGroupAndADescriptionAndIsSavedWithItsBillingDate)
{
    TOrvoAccountCode code;
    // Both fields are missing here, so the message also fixes the order of the checks: group
    // first, then description.
    EXPECT_EQ(orvotest::ErrorOf([&] { code.Save(); }), QStringLiteral("Group must be selected."));
    code.SetGroupID(6);
    EXPECT_EQ(orvotest::ErrorOf([&] { code.Save(); }), QStringLiteral("Description must be selected."));
    code.SetDescription(QStringLiteral("Apr"));
    code.SetShortDescription(QStringLiteral("A"));
    code.Save();
    // Save must hand the new id back to the object; an ASSERT is used because the Load below
    // depends on it.
    ASSERT_GT(code.GetID(), 0);

    TOrvoAccountCode stored;
    stored.Load(code.GetID());
    EXPECT_EQ(stored.GetDescription(), QStringLiteral("Apr"));
    EXPECT_EQ(stored.GetGroupID(), 6);
    // No billing date was set, so the reloaded code has to report null and not some default date.
    EXPECT_TRUE(stored.GetBillingDate()->GetIsNull());

    TOrvoAccountCodeGroup group;
    EXPECT_EQ(orvotest::ErrorOf([&] { group.Save(); }), QStringLiteral("Description must be selected."));
}

TEST_F(AccountCodesTest, TheListOperationsKeepTheirOrderAndNumbering)
{
    TOrvoAccountCodes codes;
    codes.SetSearchColumn(QStringLiteral("ShortDesc"));
    codes.SetSearchText(QStringLiteral("%"));
    TOrvoIDStringList list;
    codes.GetAccountCodesForGroup(5, list);
    // Both ids and billing dates fall along this list, and Special is absent because it belongs to
    // group 6.
    EXPECT_EQ(Texts(list), QStringLiteral("55:Pending,12:Mar,7:Feb,3:Jan"));

    // Starts at id 7 and takes two codes upwards, leaving out 3 below and 55 above.
    codes.GetAccIds(7, 2, list);
    EXPECT_EQ(Texts(list), QStringLiteral("7:Feb,12:Mar"));

    // Feb, Mar and Pending fall inside the range; Jan is too early and Special has no date. The
    // object ids are positions 0 to 2, not account code ids.
    codes.GetAllBillingDates(list, rtl::EncodeDate(2026, 2, 1), rtl::EncodeDate(2026, 12, 31));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetObjectID(0), 0);
    EXPECT_EQ(list.GetObjectID(2), 2);

    codes.GetCustAdjustmentTypes(list);
    EXPECT_EQ(Texts(list), QStringLiteral("43:Credit,44:Debit,45:Debit Rejected"));
    codes.GetCustPaymentTypes(list);
    // The expected order is not numeric: 50 leads, ahead of 46.
    EXPECT_EQ(list.GetIDsAsString(), QStringLiteral("50,46,47,49,51,165,211"));
}

TEST_F(AccountCodesTest, TheLastThreeMonthsComeOldestFirst)
{
    // The runs billed from February to the server's 1 April, newest first from the server.
    dbengine::SetServerClock([] { return rtl::EncodeDate(2026, 4, 1); });
    TOrvoItemList items;
    TOrvoAccountCodes().GetLast3MonthBatches(items);
    // The clock is reset before the assertions because a failing ASSERT leaves the test at once,
    // and the fixed date would then carry over into later tests.
    dbengine::SetServerClock({});
    // Feb and Mar qualify against 1 April; Jan lies before the window and Pending, dated 30 April,
    // after it.
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items.GetItem(0)->GetID(), 7);
    EXPECT_EQ(items.GetItem(1)->GetID(), 12);
}

TEST_F(AccountCodesTest, TheAccountCodeFormLocksTheBillingDateOfAStoredRun)
{
    std::unique_ptr<TfmAccountCode> form(TfmBasic::Create<TfmAccountCode>());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Account Code"));
    EXPECT_EQ(form->actSave->GetSecurityID(), 71);
    EXPECT_EQ(form->actShowAccountCodeGroups->GetSecurityID(), 71);
    // An id of -1 opens the form for a new code, where the date can be edited but starts unticked.
    form->SetID(-1);
    EXPECT_TRUE(form->dtpBillingDate->isEnabled());
    EXPECT_FALSE(form->dtpBillingDate->Checked());
    // The mode and the id are both set before DoDataModeAction, after which the form shows the
    // stored record.
    form->DataModule()->SetDataMode(TUpdateKind::ukModify);
    form->SetID(7);
    form->DoDataModeAction();
    EXPECT_FALSE(form->dtpBillingDate->isEnabled());
    EXPECT_EQ(form->GetDescription(), QStringLiteral("Feb"));
    EXPECT_EQ(form->cboGroup->currentText(), QStringLiteral("Monthly"));
    EXPECT_EQ(form->dtpBillingDate->Date(), QDate(2026, 2, 28));
}

TEST_F(AccountCodesTest, TheListShowsTheDefaultGroupUntilAnotherIsChosen)
{
    // Stored as text and inserted before the window is created, so that group 6 is already the
    // default when the list first refreshes.
    Exec("insert into dbo.Defaults (description, Value) values ('DefaultAccountCodeGroupID', '6')");
    std::unique_ptr<TfmViewAccountCodes> list(TfmBasic::Create<TfmViewAccountCodes>());
    list->cboSearchText->setEditText(QStringLiteral("%"));
    list->actRefresh->Execute();
    EXPECT_EQ(list->cboGroup->currentText(), QStringLiteral("Adhoc"));
    EXPECT_EQ(list->DataSource()->RecordCount(), 1);
    // Looks the group up by its id, so the test does not depend on the order of the combo box
    // entries.
    list->cboGroup->setCurrentIndex(list->cboGroup->findData(5));
    list->actRefresh->Execute();
    EXPECT_EQ(list->DataSource()->RecordCount(), 4);
    EXPECT_EQ(list->dbgView->ColumnTitle(list->dbgView->ColumnOfField(QStringLiteral("ShortDesc"))), QStringLiteral("Short Description"));
    EXPECT_EQ(list->actEditRec->GetSecurityID(), 71);
    // Detaches the grid from its data set before the window is destroyed at the end of the scope.
    list->dbgView->SetDataSet(nullptr);
}

TEST_F(AccountCodesTest, TheAccountCodePickerListsGroupFiveWithAllLastAndCanDropThePendingRun)
{
    std::unique_ptr<TfrSelectAccountCode> picker(TfrBasic::Create<TfrSelectAccountCode>());
    EXPECT_EQ(picker->GetItems()->GetSelectedID(), 55);
    // Four codes of group 5 plus the "<all>" entry; Special from group 6 is not offered.
    EXPECT_EQ(picker->FComboBox->count(), 5);
    EXPECT_EQ(picker->FComboBox->itemText(4), QStringLiteral("<all>"));
    picker->RemovePending();
    EXPECT_EQ(picker->FComboBox->count(), 4);
    EXPECT_EQ(picker->FComboBox->itemText(0), QStringLiteral("Mar"));
    // A second call must change nothing: with Pending gone, the count stays at 4 and no other
    // entry is removed.
    picker->RemovePending();
    EXPECT_EQ(picker->FComboBox->count(), 4);
}

TEST_F(AccountCodesTest, TheMultiPickerTicksFiveCapsAtTwelveAndJoinsTheIDsInOrder)
{
    std::unique_ptr<TfrSelectAccountCodesEx> picker(TfrBasic::Create<TfrSelectAccountCodesEx>());
    EXPECT_EQ(picker->AnElXTree->ColumnCaption(0), QStringLiteral("Account Code - max(12) may be selected"));
    picker->LoadForCust(0);
    EXPECT_EQ(picker->AnElXTree->TopCount(), 0);

    Exec("insert into dbo.Customer (CustID, AcctName, AcctNo) values (40, 'Acme', 'AC400')");
    // Creates ids 100 to 119 with billing dates one second apart, so the newest-first order has no
    // ties: 100 ends in second 00 and 119 in second 19.
    for (int id = 100; id < 120; ++id) {
        Db().ExecSQL(QStringLiteral("insert into dbo.AccountCode (accID, groupId, description, billingDate) values (:a, 5, :b, :c)"),
                     {id, QStringLiteral("Run %1").arg(id), QStringLiteral("2025-01-01 00:00:%1").arg(id - 100, 2, 10, QLatin1Char('0'))});
        Db().ExecSQL(QStringLiteral("insert into dbo.Bill (CustID, AccID, Amount) values (40, :a, 1)"), {id});
    }
    Exec("insert into dbo.Customer (CustID, AcctName, AcctNo) values (41, 'Beta', 'BT410')");
    // The bills go in as 7, 3, 12, so neither expected order below can come from insertion order.
    // With only three runs, all of them are ticked.
    Exec("insert into dbo.Bill (CustID, AccID, Amount) values (41, 7, 1), (41, 3, 1), (41, 12, 1)");
    picker->LoadForCust(41);
    EXPECT_EQ(picker->GetAccIdList(), (QList<int>{12, 7, 3}));
    EXPECT_EQ(picker->GetAccIdListStr(), QStringLiteral("3,7,12"));

    picker->LoadForCust(40);
    ASSERT_EQ(picker->AnElXTree->TopCount(), 20);
    EXPECT_EQ(picker->GetAccIdList(), (QList<int>{119, 118, 117, 116, 115}));
    // Rows 5 to 11 add seven ticks to the five set on loading, which reaches the limit of twelve.
    for (int i = 5; i < 12; ++i)
        picker->AnElXTree->TopRow(i)->SetChecked(true);
    picker->UpdateCheckBoxes();
    // At the limit an unticked row is locked, but a ticked one such as row 11 stays enabled so
    // that it can still be cleared.
    EXPECT_FALSE(picker->AnElXTree->TopRow(12)->CheckBoxEnabled());
    EXPECT_TRUE(picker->AnElXTree->TopRow(11)->CheckBoxEnabled());
    // Dropping to eleven ticks has to unlock the remaining rows again.
    picker->AnElXTree->TopRow(0)->SetChecked(false);
    picker->UpdateCheckBoxes();
    EXPECT_TRUE(picker->AnElXTree->TopRow(12)->CheckBoxEnabled());

    picker->miNone->trigger();
    EXPECT_EQ(picker->GetAccIdListStr(), QString());
    // Row i holds id 119 - i, so row 12 is 107. The rows are ticked out of order to show that
    // click order does not matter.
    for (int i : {12, 19, 7})   // rows of 107, 100 and 112
        picker->AnElXTree->TopRow(i)->SetChecked(true);
    // Descriptions follow the tree from newest to oldest, while the id string below is sorted
    // ascending.
    EXPECT_EQ(picker->GetAccountCodeList(), QStringLiteral("Run 112,Run 107,Run 100"));
    EXPECT_EQ(picker->GetAccIdListStr(), QStringLiteral("100,107,112"));
}

TEST_F(AccountCodesTest, TheMenuRowsOpenTheAccountCodeLists)
{
    // Each entry gives the action name, its security id, the window class expected to open and
    // that window's title.
    ExpectRowsOpenTheirWindows({
        {"actMaintAccountCodes", 71, "TfmViewAccountCodes", "View Account Codes"},
        {"actMaintAccountCodeGroups", 27, "TfmViewAccountCodeGroups", "View Account Code Groups"},
    });
}

} // namespace
