// Account types over a fresh database: the fixed types, whether a customer
// holds a type, the dealer relationship of two customers, and the windows
// with their permissions.
#include "testing/FreshDatabase.h"
#include "parties/accounttypes/fm_CustTypes.h"
#include "parties/un_PartiesInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_HelperSeams.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ui/ModalResponder.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Fixture for the account type tests. Its SetUp stores type links and payment history for a few
// customers, while the account types themselves are expected to be in the fresh database already.
class AccountTypeTest : public OrvoDbTest {
protected:
    // The forms are registered along with the domain classes, once for the whole suite, as the
    // tests below use both.
    static void SetUpTestSuite()
    {
        RegisterPartiesDomainClasses();
        RegisterPartiesForms();
    }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // 100 and 300 are business partners; 100 pays for 200; 300 paid for
        // 400 until the account went back to paying for itself.
        Exec("insert into dbo.customerLinkCustType (custID, custTypeID) values (100, 6), (100, 3), (300, 6), (200, 10)");
        // For each slave the newest Timestamped row counts. Customer 200 had master 300 in January
        // and 100 in February, so 100 is current; for 400 the null master of March ends the link
        // to 300. The last row makes 200 the payer of 100, although 200 holds only type 10.
        Exec("insert into dbo.CustAccountRelationship (SlaveCustID, MasterCustID, Timestamped) values "
             "(200, 300, '2026-01-01 10:00:00'), (200, 100, '2026-02-01 10:00:00'), "
             "(400, 300, '2026-01-01 10:00:00'), (400, null, '2026-03-01 10:00:00'), "
             "(100, 200, '2026-01-01 10:00:00')");
    }
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
};

// Code compares account types by these constants while the names live in table rows. Loading each
// row by its constant catches a renumbered or renamed type.
TEST_F(AccountTypeTest, TheTypesOtherCodeTestsExistWithTheirIDs)
{
    const struct {
        int ID;
        const char* Description;
    } fixed[] = {{fctOwnBranch, "Own Branch"},         {fctHardwareSupplier, "Hardware Supplier"}, {fctPABXSupplier, "PABX Supplier"},
                 {fctStockAccount, "Stock Account"},   {fctBusinessPartner, "Business Partner"},   {fctDirectSales, "Direct Sales"}};
    for (const auto& f : fixed) {
        auto type = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustType>();
        type->Load(f.ID);
        EXPECT_EQ(type->GetDescription(), QLatin1String(f.Description));
        EXPECT_FALSE(type->GetAcctOwnerFlag());
    }
}

// Covers a customer with two types, one with a single type and one with no links at all, then the
// special answer for -1.
TEST_F(AccountTypeTest, IsCustOfTypeAnswersFromTheLinksAndNeverAsksForCustomerMinusOne)
{
    TOrvoCustTypes types;
    const struct {
        int Cust;
        int Type;
        bool Holds;
    } cases[] = {{100, 6, true}, {100, 3, true}, {100, 10, false}, {200, 10, true}, {200, 6, false}, {999, 1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(types.IsCustOfType(c.Cust, c.Type), c.Holds) << c.Cust << " " << c.Type;

    // Without the link table every question to the database fails; -1 still
    // answers.
    Exec("drop table dbo.customerLinkCustType");
    // This call shows that the missing table really is felt: an ordinary customer now throws, so
    // the answers for -1 below cannot have come from the database.
    EXPECT_THROW(types.IsCustOfType(100, 6), db::EDatabaseError);
    for (int type : {fctOwnBranch, fctHardwareSupplier, fctPABXSupplier, fctStockAccount, fctBusinessPartner, fctDirectSales})
        EXPECT_FALSE(types.IsCustOfType(-1, type)) << type;
}

// A dealer has to meet two conditions: be the current payer of the other customer and hold type 6,
// business partner. Swapping source and destination must swap the answer, as the first two cases
// show for 100 and 200.
TEST_F(AccountTypeTest, DealerRelationshipNamesWhichOfTheTwoIsTheCurrentDealer)
{
    TOrvoCustTypes types;
    const struct {
        int Source;
        int Dest;
        std::uint8_t Relationship;
    } cases[] = {
        {100, 200, cdrSourceIsDealerOfDest},
        {200, 100, cdrDestIsDealerOfSource},
        {300, 200, cdrNone},   // paid for 200 once, no longer
        {300, 400, cdrNone},   // 400 pays for itself again
        {200, 300, cdrNone},
        {100, 100, cdrNone},
        {-1, 200, cdrNone},
        {100, -1, cdrNone},
        {100, 999, cdrNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(types.GetCustDealerReleationsShip(c.Source, c.Dest), c.Relationship) << c.Source << " -> " << c.Dest;

    // 200 pays for 100 as well, but is no business partner.
    Exec("delete from dbo.customerLinkCustType where custID = 100");
    // The same pair named 100 as the dealer above. The payment rows are unchanged and only its
    // type links are gone, so paying alone does not make a dealer.
    EXPECT_EQ(types.GetCustDealerReleationsShip(100, 200), cdrNone);
}

TEST_F(AccountTypeTest, TheOwnerFlagBoxIsUsableOnlyWithItsPermission)
{
    std::unique_ptr<TfmCustType> form(TfmBasic::Create<TfmCustType>());
    // Mode and ID are set before DoDataModeAction, which uses them to load the record; the
    // description read below shows that type 6 has arrived.
    form->DataModule()->SetDataMode(TUpdateKind::ukModify);
    form->SetID(fctBusinessPartner);
    form->DoDataModeAction();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Account Type"));
    EXPECT_EQ(form->lblDescription->text(), QStringLiteral("&Description:"));
    EXPECT_EQ(form->edtDescription->text(), QStringLiteral("Business Partner"));
    EXPECT_EQ(form->actSave->GetSecurityID(), 42);
    // The flag has a security ID of its own, 496, apart from the 42 of saving, so the two can be
    // granted separately.
    EXPECT_EQ(form->secaAcctOwnerFlag->GetSecurityID(), 496);
    EXPECT_EQ(form->chkAcctOwnerFlag->text(), QStringLiteral("Acct Owner Flag"));

    // Going from false to true and back shows that the box follows the permission both ways and
    // does not merely keep its starting state.
    for (bool allowed : {false, true, false}) {
        form->secaAcctOwnerFlag->SetAllowEnabled(allowed);
        EXPECT_EQ(form->chkAcctOwnerFlag->isEnabled(), allowed);
    }
    // The loop ended with the permission withdrawn, and Qt ignores click() on a disabled box, so
    // it is granted again first.
    form->secaAcctOwnerFlag->SetAllowEnabled(true);
    form->chkAcctOwnerFlag->click();
    EXPECT_TRUE(form->secaAcctOwnerFlag->isChecked());
    // Keeps the form open after saving, so that the box can still be examined below.
    form->SetRemainOpenAfterSave(true);
    form->actSave->Execute();
    EXPECT_TRUE(Db().ExecSQLScalar(QStringLiteral("select AcctOwnerFlag from dbo.CustType where custTypeID = 6")).toBool());
    EXPECT_TRUE(form->chkAcctOwnerFlag->isChecked()) << "read back";
}

TEST_F(AccountTypeTest, ListCarriesItsCaptionsAndAddsAType)
{
    std::unique_ptr<TfmViewCustTypes> list(TfmBasic::Create<TfmViewCustTypes>());
    list->cboSearchText->setEditText(QStringLiteral("%"));
    list->actRefresh->Execute();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("View Account Types"));
    EXPECT_EQ(list->actEditRec->GetSecurityID(), 42);
    EXPECT_EQ(list->actInsertRec->GetSecurityID(), 42);
    const int flag = list->dbgView->ColumnOfField(QStringLiteral("AcctOwnerFlag"));
    // The column number is used as an index next, so the test stops here if the field has no
    // column.
    ASSERT_GE(flag, 0);
    EXPECT_EQ(list->dbgView->ColumnTitle(flag), QStringLiteral("Acct Owner Flag"));
    // Six rows, one for each of the fixed types checked above; the fixture adds links but no
    // types.
    EXPECT_EQ(list->DataSource()->RecordCount(), 6);

    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmCustType>([](TfmCustType& d) {
        // An ID of -1 marks a record that is not stored yet.
        EXPECT_EQ(d.GetID(), -1);
        d.edtDescription->setText(QStringLiteral("Reseller"));
        d.actSave->Execute();
    });
    list->actInsertRec->Execute();
    ASSERT_TRUE(list->DataSource()->Locate(QStringLiteral("Description"), QStringLiteral("Reseller")));
    // The dialog left the flag alone, so the new type reads as false.
    EXPECT_FALSE(list->DataSource()->FieldByName(QStringLiteral("AcctOwnerFlag")).AsBoolean());
    EXPECT_GT(list->DataSource()->FieldByName(QStringLiteral("CustTypeID")).AsInteger(), 10);
}

} // namespace
