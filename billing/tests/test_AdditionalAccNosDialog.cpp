// The entry dialog of additional account numbers over a fresh database: what
// it offers and when "&OK" may be used, the write-only password, and an entry
// edited through it and saved with the customer staying sealed in the table.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "billing/addaccounts/fm_AdditionalAccNos.h"
#include "billing/addaccounts/un_AdditionalAcctNos.h"
#include "billing/un_BillingInit.h"
#include "core/data/un_DataInterface.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/security/un_SecretBox.h"
#include "core/system/un_Paths.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Drives the entry dialog against a fresh database with an acting user, a temporary root folder
// for the sealing settings and four services. The tests build a dialog with NewDialog, work its
// widgets as a user would, and read the result through the getters, or through StoredPassword
// where the table itself matters.
class AdditionalAccNosDialogTest : public OrvoDbTest {
protected:
    // Runs once before the first test of the suite, so the domain factory can already create
    // IOrvoAdditionalAccount when a test asks for it.
    static void SetUpTestSuite() { RegisterBillingDomainClasses(); }
    void SetUp() override
    {
        // The base set-up goes first because the lines below already work on Db().
        OrvoDbTest::SetUp();
        // The session acts for a user of the customer form, which saves the list.
        orvotest::ActWithRights(Db(), {1});
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path()); // the sealing key's settings file
        Db().ExecSQL("insert into dbo.GroupService (GroupID, description, inbound) values (901, 'In', 1), (902, 'Out', 0)");
        // Each row tries one filter of the service picker. 10 and 20 are active in the inbound
        // group under two companies, 30 is inactive, and 40 is in the outbound group 902. Just 20
        // and 10 are expected in the box.
        Db().ExecSQL("insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values "
                     "(10, 'Fixed Voice', 901, 1, 1), (20, 'Data Lines', 901, 2, 1), (30, 'Old Voice', 901, 1, 0), "
                     "(40, 'Cellular Out', 902, 1, 1)");
    }
    void TearDown() override
    {
        FRootToken.Release();
        OrvoDbTest::TearDown();
    }
    // A dialog for values from the customer's list, as the customer form opens it.
    static std::unique_ptr<TfmAdditionalAccNos> NewDialog()
    {
        std::unique_ptr<TfmAdditionalAccNos> dlg(TfmBasic::Create<TfmAdditionalAccNos>());
        // Insert mode suits values that come from the list in memory: the caller hands them over
        // with the setters and no row ID is given.
        dlg->DataModule()->SetDataMode(TUpdateKind::ukInsert);
        dlg->SetCustomerID(500);
        // Being allowed does not enable OK by itself. A new dialog still has it disabled until a
        // service and a number are there.
        dlg->actSave->SetAllowEnabled(true); // the user holds right 74
        return dlg;
    }
    // Returns the texts in the order of the box, so a comparison checks the sorting as well as the
    // filter: "Data Lines" (20) comes before "Fixed Voice" (10).
    static QStringList Services(const TfmAdditionalAccNos& Dlg)
    {
        QStringList texts;
        for (int i = 0; i < Dlg.cboService->count(); ++i)
            texts << Dlg.cboService->itemText(i);
        return texts;
    }
    // Gives the column as it is stored, without opening it, so that a test can see whether it is
    // sealed. The look-up goes by number alone and reads the first row found, so a test should use
    // a number once.
    QString StoredPassword(const QString& AcctNo)
    {
        auto q = Open(QStringLiteral("select Password from dbo.Import_Cust where AcctNo = '%1'").arg(AcctNo));
        return q->Fields(0).AsString();
    }
    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
};

TEST_F(AdditionalAccNosDialogTest, OffersTheActiveInboundServicesOfEveryCompanyUnderItsCaptionAndRight)
{
    auto dlg = NewDialog();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Additional customer a/c no's"));
    EXPECT_EQ(Services(*dlg), QStringList({"Data Lines", "Fixed Voice"}));
    // -1 stands for no service chosen; the dialog does not preselect the first entry.
    EXPECT_EQ(dlg->GetServiceID(), -1);
    EXPECT_EQ(dlg->actSave->text(), QStringLiteral("&OK"));
    EXPECT_EQ(dlg->actSave->GetSecurityID(), 74);
    EXPECT_FALSE(dlg->actSave->isEnabled()) << "disabled at first";
    EXPECT_FALSE(dlg->actUndo->isVisible());
    EXPECT_FALSE(dlg->actPreview->isVisible());
    EXPECT_EQ(dlg->lblService->text(), QStringLiteral("Service:"));
    EXPECT_EQ(dlg->lblAcctNo->text(), QStringLiteral("A/c No:"));
    EXPECT_EQ(dlg->lblUserName->text(), QStringLiteral("User Name:"));
    EXPECT_EQ(dlg->lblPassword->text(), QStringLiteral("Password: "));
    EXPECT_EQ(dlg->edtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg->edtAcctNo->maxLength(), 16);
}

TEST_F(AdditionalAccNosDialogTest, OKNeedsAServiceAndANumberThatIsNotBlank)
{
    // Both conditions have to hold. Service 10 with three spaces keeps OK disabled, while " ACC-1
    // " enables it, so spaces around a number do no harm but spaces alone do not count as one.
    const struct {
        int Service;
        const char* AcctNo;
        bool Enabled;
    } cases[] = {
        {-1, "", false}, {-1, "ACC-1", false}, {10, "", false}, {10, "   ", false}, {10, " ACC-1 ", true}, {20, "7", true},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, so that no choice or text is left over from the case before.
        auto dlg = NewDialog();
        dlg->SetServiceID(c.Service);
        // Key clicks reach the edit like real typing, so the state of OK has to follow from the
        // dialog's own change handling.
        QTest::keyClicks(dlg->edtAcctNo, QString::fromLatin1(c.AcctNo));
        EXPECT_EQ(dlg->actSave->isEnabled(), c.Enabled) << c.Service << " '" << c.AcctNo << "'";
        // Applying the data mode sets the actions again; it must come to the same answer and not
        // enable OK on an incomplete entry.
        dlg->DoDataModeAction();
        EXPECT_EQ(dlg->actSave->isEnabled(), c.Enabled) << "after the data mode: " << c.AcctNo;
    }

    // The number first, the service after: choosing it enables OK at once.
    auto dlg = NewDialog();
    QTest::keyClicks(dlg->edtAcctNo, QStringLiteral("ACC-2"));
    EXPECT_FALSE(dlg->actSave->isEnabled());
    dlg->cboService->setCurrentIndex(dlg->cboService->findText(QStringLiteral("Fixed Voice")));
    EXPECT_TRUE(dlg->actSave->isEnabled());
    // The user name is optional and has no say in the state of OK.
    QTest::keyClicks(dlg->edtUserName, QStringLiteral("ops"));
    EXPECT_TRUE(dlg->actSave->isEnabled());
    dlg->edtAcctNo->clear();
    EXPECT_FALSE(dlg->actSave->isEnabled());

    // Without right 74 OK stays disabled whatever is typed, and reached
    // anyway it does not close the dialog.
    dlg->actSave->SetAllowEnabled(false);
    QTest::keyClicks(dlg->edtAcctNo, QStringLiteral("ACC-3"));
    EXPECT_FALSE(dlg->actSave->isEnabled());
    uitest::ModalResponder modal;
    // The responder has to be set up before ShowModal, which blocks until the dialog closes. Save
    // is called directly, past the disabled action. Had it closed the dialog, the result would be
    // mrOk; mrCancel shows that the Cancel after it did the closing.
    modal.ExpectDialog<TfmAdditionalAccNos>([](TfmAdditionalAccNos& d) {
        d.Save();
        d.actCancel->Execute();
    });
    EXPECT_EQ(dlg->ShowModal(), ui::ModalResult::mrCancel);
}

TEST_F(AdditionalAccNosDialogTest, TheStoredPasswordIsNeverShownAndAnEmptyBoxKeepsIt)
{
    auto dlg = NewDialog();
    // A password set from outside is kept apart from the edit box: the box stays empty, the
    // placeholder merely hints at it, and GetPassword still returns it.
    dlg->SetPassword(QStringLiteral("s3cret"));
    EXPECT_EQ(dlg->edtPassword->text(), QString());
    EXPECT_FALSE(dlg->edtPassword->placeholderText().contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(dlg->edtPassword->placeholderText().isEmpty()) << "says that one is stored";
    EXPECT_EQ(dlg->GetPassword(), QStringLiteral("s3cret"));

    // Typed text takes precedence over the stored password.
    QTest::keyClicks(dlg->edtPassword, QStringLiteral("n3w"));
    EXPECT_EQ(dlg->GetPassword(), QStringLiteral("n3w"));
    // Emptying the box goes back to the stored password, so clearing it is not a way to erase one.
    dlg->edtPassword->clear();
    EXPECT_EQ(dlg->GetPassword(), QStringLiteral("s3cret"));

    // Setting an empty password does remove the stored one, and the hint goes with it.
    dlg->SetPassword(QString());
    EXPECT_TRUE(dlg->edtPassword->placeholderText().isEmpty());
    EXPECT_EQ(dlg->GetPassword(), QString());
}

TEST_F(AdditionalAccNosDialogTest, AStoredRowOpensWithItsValuesButNotItsPassword)
{
    auto account = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoAdditionalAccount>();
    account->SetCustID(500);
    account->SetServiceID(20);
    account->SetAcctNo(QStringLiteral("D-9"));
    account->SetUserName(QStringLiteral("data"));
    account->SetPassword(QStringLiteral("pw-9"));
    // The row must be saved before its ID is used below; a new record has ID -1 until then.
    account->Save();

    std::unique_ptr<TfmAdditionalAccNos> dlg(TfmBasic::Create<TfmAdditionalAccNos>());
    dlg->DataModule()->SetDataMode(TUpdateKind::ukModify);
    dlg->actSave->SetAllowEnabled(true);
    // Mode, right and ID are all set before DoDataModeAction, after which the controls are
    // expected to show the row.
    dlg->SetID(account->GetID());
    dlg->DoDataModeAction();
    EXPECT_EQ(dlg->GetServiceID(), 20);
    EXPECT_EQ(dlg->cboService->currentText(), QStringLiteral("Data Lines"));
    EXPECT_EQ(dlg->GetAcctNo(), QStringLiteral("D-9"));
    EXPECT_EQ(dlg->GetUserName(), QStringLiteral("data"));
    // SetCustomerID was not called on this dialog, so 500 can only have come from the row.
    EXPECT_EQ(dlg->GetCustID(), 500);
    EXPECT_EQ(dlg->edtPassword->text(), QString());
    EXPECT_EQ(dlg->GetPassword(), QStringLiteral("pw-9"));
    EXPECT_TRUE(dlg->actSave->isEnabled());
}

// The customer form's road: an entry of the list into the dialog, OK, the
// values back into the entry, the customer's save; then the same entry
// edited without touching the password.
TEST_F(AdditionalAccNosDialogTest, AnEntryEditedInTheDialogIsSavedWithItsPasswordSealed)
{
    // Stands in for the look-up of the customer's number and name while the test runs, as the
    // fixture stores no customer 500. Another ID would leave both texts as they were.
    orvotest::ScopedHook<decltype(TfmAdditionalAccNos::LoadCustomerHeader)> header(
        TfmAdditionalAccNos::LoadCustomerHeader, [](int CustID, QString& AcctNo, QString& AcctName) {
            if (CustID == 500) {
                AcctNo = QStringLiteral("ACME01");
                AcctName = QStringLiteral("Acme Trading");
            }
        });
    TOrvoAdditionalAcctNoList list;
    auto* entry = static_cast<TOrvoAdditionalAcctNo*>(list.Add());

    // Does one full round: entry to dialog, OK, dialog to entry, save, load. It captures by
    // reference, so the second round works on the entry that the first one loaded back.
    const auto editEntry = [&](const std::function<void(TfmAdditionalAccNos&)>& Fill) {
        auto dlg = NewDialog();
        dlg->SetServiceID(entry->GetServiceId());
        dlg->SetAcctNo(entry->GetAcctNo());
        dlg->SetUserName(entry->GetUserName());
        dlg->SetPassword(entry->GetPassword());
        // Counted before the dialog opens, to show below that OK changes the dialog's values and
        // not the table.
        const int rowsBefore = Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Import_Cust")).toInt();
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmAdditionalAccNos>([&](TfmAdditionalAccNos& d) {
            EXPECT_EQ(d.edtAccountNo->text(), QStringLiteral("ACME01"));
            EXPECT_EQ(d.edtAccountName->text(), QStringLiteral("Acme Trading"));
            EXPECT_EQ(d.edtPassword->text(), QString());
            Fill(d);
            // The click goes through the button and so needs OK to be enabled, unlike a direct
            // call of Save.
            d.tbtSave->click();
        });
        // An ASSERT inside a lambda leaves the lambda and not the test, so after a failure here
        // the checks after editEntry still run.
        ASSERT_EQ(dlg->ShowModal(), ui::ModalResult::mrOk);
        EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Import_Cust")).toInt(), rowsBefore)
            << "OK stores nothing";
        entry->SetServiceId(dlg->GetServiceID());
        entry->SetAcctNo(dlg->GetAcctNo());
        entry->SetUserName(dlg->GetUserName());
        entry->SetPassword(dlg->GetPassword());
        SaveCustAdditionalAcctNos(Db(), 500, list);
        // Loading replaces the contents of the list, so the old entry pointer must not be used
        // after this call. It is fetched again below, once the count is known to be 1.
        LoadCustAdditionalAcctNos(Db(), 500, list);
        ASSERT_EQ(list.Count(), 1);
        entry = list.GetItem(0);
    };

    editEntry([](TfmAdditionalAccNos& d) {
        d.cboService->setCurrentIndex(d.cboService->findText(QStringLiteral("Fixed Voice")));
        QTest::keyClicks(d.edtAcctNo, QStringLiteral("F-100"));
        QTest::keyClicks(d.edtUserName, QStringLiteral("voice"));
        QTest::keyClicks(d.edtPassword, QStringLiteral("first pw"));
    });
    // Read after the first round, straight from the table: sealed, and without the typed text in
    // it.
    const QString sealed = StoredPassword(QStringLiteral("F-100"));
    EXPECT_TRUE(TSecretBox::IsSealed(sealed));
    EXPECT_FALSE(sealed.contains(QStringLiteral("first pw")));
    EXPECT_EQ(entry->GetPassword(), QStringLiteral("first pw"));

    // The second round changes the user name alone. The password box stays empty, GetPassword
    // hands back "first pw", and that value has to survive another save without being lost or
    // replaced by an empty one.
    editEntry([](TfmAdditionalAccNos& d) { d.edtUserName->setText(QStringLiteral("voice2")); });
    EXPECT_TRUE(TSecretBox::IsSealed(StoredPassword(QStringLiteral("F-100"))));
    EXPECT_EQ(TSecretBox::Open(StoredPassword(QStringLiteral("F-100"))), QStringLiteral("first pw"));
    EXPECT_EQ(entry->GetUserName(), QStringLiteral("voice2"));
}

} // namespace
