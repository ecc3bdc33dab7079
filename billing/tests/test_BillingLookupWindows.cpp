// The billing lookup windows over a fresh database: captions, rights and
// columns of each list and edit window, a bank saved through its window, and
// the main-menu rows that open the lists.
#include "testing/ui/MenuRowTest.h"
#include "billing/banking/fm_BankAccountTypes.h"
#include "billing/banking/fm_Banks.h"
#include "billing/paymenttypes/fm_AccountTypes.h"
#include "billing/un_BillingInit.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Shared base of the lookup window tests. Registration runs once for the suite, and OpenList hands
// a test a list window that has already been refreshed. MenuRowTest supplies the menu check that
// the last test uses.
class BillingLookupWindowsTest : public orvotest::MenuRowTest {
protected:
    // gtest calls this static through the derived class, so a function of the same name in the
    // base would run only if it were called from here. Registration must come before the first
    // TfmBasic::Create in the tests.
    static void SetUpTestSuite()
    {
        RegisterBillingDomainClasses();
        RegisterBillingForms();
    }
    // Creates the list window L, searches for "%", the SQL LIKE wildcard for any text, and returns
    // it. The caller owns the window through the unique_ptr.
    template <class L> static std::unique_ptr<L> OpenList()
    {
        std::unique_ptr<L> list(TfmBasic::Create<L>());
        // The search text goes in before the refresh runs, so that the refresh can use it.
        list->cboSearchText->setEditText(QStringLiteral("%"));
        list->actRefresh->Execute();
        return list;
    }
};

TEST_F(BillingLookupWindowsTest, EachListCarriesItsCaptionColumnsKeyAndRights)
{
    // Open hides the window's own type behind TfmViewLookup, so one loop can check three different
    // classes. The last number is the right expected on both the edit and the insert action.
    const struct {
        std::function<std::unique_ptr<TfmViewLookup>()> Open;
        const char* Caption;
        std::vector<std::pair<const char*, const char*>> Columns;
        const char* Key;
        int SecurityID;
    } lists[] = {
        {[] { return std::unique_ptr<TfmViewLookup>(OpenList<TfmViewAccountTypes>()); }, "View Account Payment Types",
         {{"Description", "Description"}}, "AccountTypeID", 42},
        {[] { return std::unique_ptr<TfmViewLookup>(OpenList<TfmViewBanks>()); }, "View Banks",
         {{"Description", "Description"}, {"universalBranchCode", "Universal Branch Code"}}, "id", -1},
        {[] { return std::unique_ptr<TfmViewLookup>(OpenList<TfmViewBankAccountTypes>()); }, "View Bank Account Types",
         {{"Description", "Account Type"}}, "id", -1},
    };
    for (const auto& l : lists) {
        auto list = l.Open();
        EXPECT_EQ(list->windowTitle(), l.Caption);
        for (const auto& [field, title] : l.Columns) {
            const int column = list->dbgView->ColumnOfField(QString::fromLatin1(field));
            // Stops the test here when the field has no column, since ColumnTitle would otherwise
            // be asked for a negative index.
            ASSERT_GE(column, 0) << l.Caption << " " << field;
            EXPECT_EQ(list->dbgView->ColumnTitle(column), title) << l.Caption;
        }
        EXPECT_EQ(list->GetDefinition().IDField, l.Key) << l.Caption;
        EXPECT_EQ(list->GetSelectDefinition().TextField, "Description") << l.Caption;
        EXPECT_EQ(list->actEditRec->GetSecurityID(), l.SecurityID) << l.Caption;
        EXPECT_EQ(list->actInsertRec->GetSecurityID(), l.SecurityID) << l.Caption;
        EXPECT_EQ(list->GetMDIParentForm(), TfmBasic::MainForm()) << l.Caption;
    }
}

TEST_F(BillingLookupWindowsTest, EditWindowsCarryTheirCaptionsLabelsAndLengths)
{
    std::unique_ptr<TfmAccountType> payment(TfmBasic::Create<TfmAccountType>());
    EXPECT_EQ(payment->windowTitle(), QStringLiteral("Account Payment Type"));
    EXPECT_EQ(payment->lblDescription->text(), QStringLiteral("&Description:"));
    EXPECT_EQ(payment->actSave->GetSecurityID(), 42);

    std::unique_ptr<TfmBankAccountType> type(TfmBasic::Create<TfmBankAccountType>());
    EXPECT_EQ(type->windowTitle(), QStringLiteral("Bank Account Type"));
    EXPECT_EQ(type->lblDescription->text(), QStringLiteral("&Description:"));
    EXPECT_EQ(type->edtDescription->maxLength(), 50);
    EXPECT_EQ(type->actSave->GetSecurityID(), -1);

    std::unique_ptr<TfmBank> bank(TfmBasic::Create<TfmBank>());
    EXPECT_EQ(bank->windowTitle(), QStringLiteral("Bank"));
    EXPECT_EQ(bank->lblDescription->text(), QStringLiteral("&Name:"));
    EXPECT_EQ(bank->lblUniversalBranchCode->text(), QStringLiteral("Universal Branch Code:"));
    EXPECT_EQ(bank->edtDescription->maxLength(), 50);
    EXPECT_EQ(bank->actSave->GetSecurityID(), -1);
    // The text is typed key by key, because QLineEdit holds typing to a validator but not setText.
    // Without the letter and the dash the digits are 2506557; the seventh no longer fits, which
    // leaves 250655.
    QTest::keyClicks(bank->edtUniversalBranchCode, QStringLiteral("25a06-557"));
    EXPECT_EQ(bank->edtUniversalBranchCode->text(), QStringLiteral("250655")) << "digits only, at most 6";
}

TEST_F(BillingLookupWindowsTest, ABankAddedFromTheListKeepsItsBranchCodeAndOpensAgain)
{
    auto list = OpenList<TfmViewBanks>();
    // The answer to the dialog must be in place before the insert action runs: a modal window
    // keeps Execute from returning until it is closed.
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmBank>([](TfmBank& d) {
        // A bank that has not been saved yet carries the id -1. The real id is read from the list
        // further down.
        EXPECT_EQ(d.GetID(), -1);
        QTest::keyClicks(d.edtDescription, QStringLiteral("Harbour Bank"));
        QTest::keyClicks(d.edtUniversalBranchCode, QStringLiteral("470010"));
        d.actSave->Execute();
    });
    list->actInsertRec->Execute();
    // Locate also moves the data set to the found row, and the FieldByName calls below read that
    // row, hence the assert. The test does not refresh the list itself, so the insert action must
    // have brought the new row in.
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("Description"), QStringLiteral("Harbour Bank")));
    EXPECT_EQ(list->DataSource()->FieldByName(QStringLiteral("universalBranchCode")).AsString(), QStringLiteral("470010"));
    const int id = list->DataSource()->FieldByName(QStringLiteral("id")).AsInteger();

    // A second window shows that the values come from the database and not from the controls that
    // were typed into. Mode and id are set first, because DoDataModeAction works from them.
    std::unique_ptr<TfmBank> again(TfmBasic::Create<TfmBank>());
    again->DataModule()->SetDataMode(TUpdateKind::ukModify);
    again->SetID(id);
    again->DoDataModeAction();
    EXPECT_EQ(again->GetDescription(), QStringLiteral("Harbour Bank"));
    EXPECT_EQ(again->GetUniversalBranchCode(), QStringLiteral("470010"));
}

TEST_F(BillingLookupWindowsTest, EachMenuRowOpensItsWindowAsAChildUnderItsSecurityID)
{
    // A row gives the action's name, its security ID, the class name of the window and the
    // caption. The bank rows need 492 to open, while edit and insert inside those lists expect -1.
    ExpectRowsOpenTheirWindows({
        {"actMaintAccountTypes", 42, "TfmViewAccountTypes", "View Account Payment Types"},
        {"secaBanks", 492, "TfmViewBanks", "View Banks"},
        {"secaBankAccountTypes", 492, "TfmViewBankAccountTypes", "View Bank Account Types"},
    });
}

} // namespace
