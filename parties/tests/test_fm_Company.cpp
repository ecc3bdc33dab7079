// The company form and the company list over a fresh database: a new form's
// state, the two permissions, the write-only reminder password with "Passwords
// don't match", the minimum balance, the country, SMS line, telephone number
// and colour choices, the matrix dropped after a save; the list's enabled
// filter and its menu row.
#include "parties/companyform/fm_Company.h"
#include "parties/companyform/fm_ViewCompanies.h"
#include "parties/companyform/un_CompanyFormSeams.h"
#include "parties/companyoffice/un_CompanyOfficeLists.h"
#include "parties/companyoffice/un_CompanyOfficeMatrix.h"
#include "parties/telephones/fm_TelephoneNoEntry.h"
#include "parties/un_PartiesInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/security/un_SecretBox.h"
#include "core/system/un_Paths.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_ColorBox.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "edit_form_fixture.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/MenuRowTest.h"
#include "testing/ui/ModalResponder.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <set>

namespace {

class CompanyFormTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterPartiesDomainClasses();
        RegisterPartiesForms();
    }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path());   // the sealing key's settings file
        // The first window installs the session's permission set: before ours.
        InitializePermissionSet();
        // The action list is shared by the whole process, so the check found here is kept for
        // TearDown to put back.
        FSavedCheck = TSecureAction::GetSecureActionList()->GetPermissionCheck();
        // Looks into Held at each call, so a later assignment takes effect without installing the
        // check again. It captures this fixture and therefore must not stay installed after the
        // test.
        TSecureAction::GetSecureActionList()->SetPermissionCheck([this](int id) { return Held.count(id) > 0; });
        Exec("insert into dbo.Country (countryID, description) values (27, 'South Africa'), (44, 'Lesotho')");
        Exec("insert into dbo.company (companyID, CompanyName, DisplayAs, ShortDesc, CountryID, enabled, BillRemindLineID, "
             "BillingDarkColour) values (2, 'Beta Holdings', 'Beta', 'BET', 27, 1, 900, 8421504), "
             "(3, 'Gamma Old', 'Gamma', 'GAM', 27, 0, null, null)");
    }
    void TearDown() override
    {
        // Put back first, since the installed check refers to this fixture's Held.
        TSecureAction::GetSecureActionList()->SetPermissionCheck(FSavedCheck);
        // The matrix is global and would carry this test's companies over into the next one.
        TOrvoCompanyOfficeMatrix::FreeGlobalLists();
        FRootToken.Release();
        OrvoDbTest::TearDown();
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QVariant Cell(const char* SQL) { return Db().ExecSQLScalar(QString::fromUtf8(SQL)); }

    static std::unique_ptr<TfmCompany> Open(int ID) { return partiestest::OpenEditForm<TfmCompany>(ID); }
    static QString StoredPassword(int ID)
    {
        // Reads through the domain object, which returns the plain password. The column itself
        // holds the sealed text.
        auto company = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCompany>();
        company->Load(ID);
        return company->GetBillingReminderPassword();
    }
    // Asks the tab widget and not the page, so the answer does not depend on the form being shown
    // or on which tab is current.
    static bool TabShown(const TfmCompany& Form, QWidget* Tab) { return Form.pcMain->isTabVisible(Form.pcMain->indexOf(Tab)); }

    // 25 is the save action's right, 271 governs the reminder tab and 519 the billing colour.
    // Tests that do not assign the set hold all three.
    std::set<int> Held{25, 271, 519};

private:
    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    TSecureActionList::TPermissionCheck FSavedCheck;
    // Sends each secure action through the shared list and so to the check on Held. For an object
    // of another kind it returns false and does nothing.
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.ApplyToAction)> FApply{fn::ViewPermHooks.ApplyToAction, [](QObject& Object) {
        auto* action = qobject_cast<TSecureAction*>(&Object);
        if (!action)
            return false;
        TSecureAction::GetSecureActionList()->ApplyPermission(*action);
        return true;
    }};
    // Throws for an unknown country, as a lookup without a row would. The test with country 99
    // depends on this.
    orvotest::ScopedHook<decltype(TCompanyFormSeams::CountryDescription)> FCountry{
        TCompanyFormSeams::CountryDescription, [](int CountryID) {
            if (CountryID == 27)
                return QStringLiteral("South Africa");
            if (CountryID == 44)
                return QStringLiteral("Lesotho");
            throw EDataSetIsEmpty(CountryID, QStringLiteral("Countries"));
        }};
    orvotest::ScopedHook<decltype(TCompanyFormSeams::LineNoAndService)> FLine{
        TCompanyFormSeams::LineNoAndService, [](int LineID, QString& LineNo, QString& Service) {
            if (LineID != 900)
                throw EDataSetIsEmpty(LineID, QStringLiteral("Lines"));
            LineNo = QStringLiteral("0821234567");
            Service = QStringLiteral("Cellular");
        }};
};

TEST_F(CompanyFormTest, ANewCompanyIsEnabledWithoutSmsLineOnTheGeneralTab)
{
    // An ID of -1 opens the form for a new company.
    auto form = Open(-1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Company"));
    EXPECT_TRUE(form->chkEnabled->isChecked());
    // No line is -1 here, unlike the 0 of a new in-memory company.
    EXPECT_EQ(form->GetBillingReminderLineID(), -1);
    EXPECT_EQ(form->edtSmsLine->text(), QString());
    EXPECT_EQ(form->edtBillingReminderMinBalance->text(), QStringLiteral("0.00"));
    EXPECT_EQ(form->pcMain->currentWidget(), form->tsGeneral);
    EXPECT_EQ(form->actSave->GetSecurityID(), 25);
    EXPECT_EQ(form->chkShowPoweredByLable->text(), QStringLiteral("Show \"Powered By\" Label in billing?"));
    EXPECT_EQ(form->edtShortDesc->maxLength(), 20);
    EXPECT_EQ(form->edtWebsiteURL->maxLength(), 1000);
}

TEST_F(CompanyFormTest, TheReminderTabAndTheBillingColourFollowTheirPermissions)
{
    // The rows with one right missing show that tab and colour are governed separately. The last
    // row holds no right at all, and the form still opens.
    struct {
        std::set<int> Held;
        bool Reminders;
        bool Colour;
    } cases[] = {
        {{25, 271, 519}, true, true},
        {{25, 519}, false, true},
        {{25, 271}, true, false},
        {{}, false, false},
    };
    for (const auto& t : cases) {
        Held = t.Held;
        // A new form per row brings the stored colour 8421504 back, as the chosen one is never
        // saved.
        auto form = Open(2);
        SCOPED_TRACE(testing::Message() << "reminders " << t.Reminders << ", colour " << t.Colour);
        EXPECT_EQ(TabShown(*form, form->tsBillingReminder), t.Reminders);
        EXPECT_EQ(form->edtBillingColour->isEnabled(), t.Colour);
        EXPECT_EQ(form->btnBillingColour->isEnabled(), t.Colour);
        EXPECT_EQ(form->secaReminderSmsLine->GetSecurityID(), 271);

        // A hidden tab that was the active one gives way to General.
        form->pcMain->setTabVisible(form->pcMain->indexOf(form->tsBillingReminder), true);
        form->pcMain->setCurrentWidget(form->tsBillingReminder);
        form->CheckViewPerm();
        EXPECT_EQ(form->pcMain->currentWidget(), t.Reminders ? form->tsBillingReminder : form->tsGeneral);

        // Without 519 neither a double click nor the button opens the dialog
        // (the responder fails on any dialog it is not told of).
        uitest::ModalResponder modal;
        // Queued only for rows holding 519, so in the other rows the double click must pass
        // without a dialog.
        if (t.Colour)
            modal.ExpectDialog<QColorDialog>([](QColorDialog& D) {
                D.setCurrentColor(QColor(0x11, 0x22, 0x33));
                uitest::Press(D, "OK");
            });
        QTest::mouseDClick(form->edtBillingColour, Qt::LeftButton);
        // The colour 0x11, 0x22, 0x33 is stored with blue in the highest of the three bytes, hence
        // 0x332211. Without the right the value from SetUp stays.
        EXPECT_EQ(form->GetBillingDarkColour(), t.Colour ? 0x332211 : 8421504) << "red is the lowest byte";
        if (t.Colour) {
            EXPECT_EQ(form->shpBillingColour->palette().color(QPalette::Window), QColor(0x11, 0x22, 0x33));
        }
    }
}

TEST_F(CompanyFormTest, ThePasswordIsWriteOnlyAndTheTwoBoxesMustMatch)
{
    {
        // The form lives in its own block, so it is gone before the company is opened again and
        // read from the database.
        auto form = Open(2);
        form->edtPassword->setText(QStringLiteral("s3cret"));
        form->edtRetypePassword->setText(QStringLiteral("s3cret"));
        form->actSave->Execute();
    }
    EXPECT_EQ(StoredPassword(2), QStringLiteral("s3cret"));
    // Looks at the raw column, because StoredPassword would give the plain text in either case.
    EXPECT_TRUE(TSecretBox::IsSealed(Cell("select BillRemindPassword from dbo.company where companyID = 2").toString()));

    auto form = Open(2);
    EXPECT_EQ(form->edtPassword->text(), QString()) << "a stored password is never shown";
    EXPECT_EQ(form->edtRetypePassword->text(), QString());
    // Eight stars for a password of six characters: the mask tells that one is stored but not how
    // long it is.
    EXPECT_EQ(form->edtPassword->placeholderText(), QStringLiteral("********"));
    EXPECT_EQ(form->edtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form->edtRetypePassword->echoMode(), QLineEdit::Password);

    // Only the second box changed: refused, the form and the row unchanged.
    form->SetDisplayAs(QStringLiteral("Beta Changed"));
    // The first box is still empty, so a check that looked only at that one would take this for
    // "no change".
    form->edtRetypePassword->setText(QStringLiteral("other"));
    try {
        // Called directly and not through the action, so that the exception can be caught here.
        form->Save();
        ADD_FAILURE() << "no error";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Passwords don't match"));
    }
    EXPECT_EQ(form->edtRetypePassword->text(), QStringLiteral("other"));
    EXPECT_EQ(form->GetDisplayAs(), QStringLiteral("Beta Changed"));
    // The new name is in the form only, so the comparison of the passwords must come before the
    // row is written.
    EXPECT_EQ(Cell("select DisplayAs from dbo.company where companyID = 2").toString(), QStringLiteral("Beta"));

    // Both boxes empty: the stored password stays.
    form->edtRetypePassword->clear();
    // The changed name reaches the row this time, which proves that the save ran and left only the
    // password out.
    form->Save();
    EXPECT_EQ(Cell("select DisplayAs from dbo.company where companyID = 2").toString(), QStringLiteral("Beta Changed"));
    EXPECT_EQ(StoredPassword(2), QStringLiteral("s3cret"));
}

TEST_F(CompanyFormTest, TheXBesideThePasswordRemovesAStoredOneAndEmptyBoxesKeepIt)
{
    {
        auto form = Open(2);
        // No password has been stored for company 2 at this point.
        EXPECT_FALSE(form->btnClearPassword->isEnabled()) << "nothing stored to remove";
        form->edtPassword->setText(QStringLiteral("s3cret"));
        form->edtRetypePassword->setText(QStringLiteral("s3cret"));
        form->actSave->Execute();
    }
    ASSERT_EQ(StoredPassword(2), QStringLiteral("s3cret"));
    {
        // Opened and saved untouched: kept.
        auto form = Open(2);
        form->actSave->Execute();
    }
    ASSERT_EQ(StoredPassword(2), QStringLiteral("s3cret"));

    auto form = Open(2);
    // isVisible is true only for a widget on the current tab of a shown form, so both steps are
    // needed before the button can be checked.
    form->pcMain->setCurrentWidget(form->tsBillingReminder);
    form->show();
    ASSERT_TRUE(form->btnClearPassword->isVisible());
    ASSERT_TRUE(form->btnClearPassword->isEnabled());
    EXPECT_EQ(form->btnClearPassword->text(), QStringLiteral("X"));
    EXPECT_EQ(form->btnClearPassword->toolTip(), QStringLiteral("Remove the stored password"));
    // Clears the mask and disables the button at once. The stored value is checked after the save
    // that follows.
    form->btnClearPassword->click();
    EXPECT_EQ(form->edtPassword->placeholderText(), QString()) << "no mask: nothing is stored any more";
    EXPECT_FALSE(form->btnClearPassword->isEnabled());
    form->actSave->Execute();
    EXPECT_EQ(StoredPassword(2), QString());
    // Accepts either null or an empty text as "no password".
    EXPECT_TRUE(Cell("select coalesce(BillRemindPassword, '') from dbo.company where companyID = 2").toString().isEmpty());
}

TEST_F(CompanyFormTest, TheMinimumBalanceIsKeptToFourDecimalsAndShownWithTwo)
{
    struct {
        const char* Typed;
        // Counts ten-thousandths: 12.5 is 125000. The typed 0.00005 is half a unit and rounds up
        // to 1, which then shows as 0.00.
        std::int64_t Raw;
        const char* Shown;
    } cases[] = {
        {"12.5", 125000, "12.50"},
        {"0.00005", 1, "0.00"},
        {"100", 1000000, "100.00"},
    };
    for (const auto& t : cases) {
        auto form = Open(2);
        form->edtBillingReminderMinBalance->setText(QString::fromLatin1(t.Typed));
        EXPECT_EQ(form->GetBillingReminderMinBalance().Raw(), t.Raw) << t.Typed;
        form->Save();
        // A record loaded anew must give the same raw value, so the two decimals on display do not
        // cut what is stored.
        auto company = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCompany>();
        company->Load(2);
        EXPECT_EQ(company->GetBillingReminderMinBalance().Raw(), t.Raw) << t.Typed;
        EXPECT_EQ(Open(2)->edtBillingReminderMinBalance->text(), QLatin1String(t.Shown)) << t.Typed;
    }
}

TEST_F(CompanyFormTest, CountryLineAndTelephoneNumberAreChosenThroughTheirDialogs)
{
    auto form = Open(2);
    EXPECT_EQ(form->edtCountry->text(), QStringLiteral("South Africa"));
    EXPECT_EQ(form->edtSmsLine->text(), QStringLiteral("0821234567 (Cellular)"));

    // Returning true reports a choice, and the chosen ID goes back through the reference.
    orvotest::ScopedHook pickCountry(TCompanyFormSeams::PickCountry, [](int& CountryID) {
        CountryID = 44;
        return true;
    });
    form->btnCountry->click();
    EXPECT_EQ(form->GetCountryID(), 44);
    EXPECT_EQ(form->edtCountry->text(), QStringLiteral("Lesotho"));
    // An unknown country raises and leaves the form as it was.
    EXPECT_THROW(form->SetCountryID(99), EDataSetIsEmpty);
    EXPECT_EQ(form->GetCountryID(), 44);

    form->btnClearSmsLine->click();
    EXPECT_EQ(form->GetBillingReminderLineID(), -1);
    EXPECT_EQ(form->edtSmsLine->text(), QString());
    // The lookup hook throws for 901, so the text shown afterwards has to come from the number and
    // service handed back here.
    orvotest::ScopedHook pickLine(TCompanyFormSeams::PickReminderLine, [](int& LineID, QString& LineNo, QString& Service) {
        LineID = 901;
        LineNo = QStringLiteral("0830000000");
        Service = QStringLiteral("Data");
        return true;
    });
    form->btnSmsLine->click();
    EXPECT_EQ(form->GetBillingReminderLineID(), 901);
    EXPECT_EQ(form->edtSmsLine->text(), QStringLiteral("0830000000 (Data)"));

    uitest::ModalResponder modal;
    // Only area code and number are filled in; the +27 in the result is the entry dialog's own
    // starting country.
    modal.ExpectDialog<TfmTelephoneNoEntry>([](TfmTelephoneNoEntry& D) {
        EXPECT_EQ(D.edtNumber->text(), QString()) << "the dialog opens empty";
        D.edtAreaCode->setText(QStringLiteral("11"));
        D.edtNumber->setText(QStringLiteral("5551234"));
        D.actSave->Execute();
    });
    // Answers the second click. The two expectations are used up in the order they were queued,
    // first a save and then a cancel.
    modal.RejectDialog();
    form->btnTelNo->click();
    EXPECT_EQ(form->GetTelephoneNumber(), QStringLiteral("+27 (11) 5551234"));
    form->btnTelNo->click();
    EXPECT_EQ(form->GetTelephoneNumber(), QStringLiteral("+27 (11) 5551234")) << "cancel keeps the number";

    form->Save();
    EXPECT_EQ(Cell("select CountryID from dbo.company where companyID = 2").toInt(), 44);
    EXPECT_EQ(Cell("select BillRemindLineID from dbo.company where companyID = 2").toInt(), 901);
    EXPECT_EQ(Cell("select TelephoneNumber from dbo.company where companyID = 2").toString(), QStringLiteral("+27 (11) 5551234"));
}

TEST_F(CompanyFormTest, ASaveDropsTheMatrixListsAndAFailedOneKeepsThem)
{
    // Counting the companies makes the matrix read its lists now, before the name is changed in
    // the table.
    TOrvoCompanyOfficeMatrix& matrix = TOrvoCompanyOfficeMatrix::Global();
    ASSERT_EQ(matrix.GetCompanies().Count(), 3);   // with the seed's house company
    // Written past the form, so the matrix does not hear of it. The name then tells whether its
    // lists are the old ones or were read again.
    Exec("update dbo.company set CompanyName = 'Gamma New' where companyID = 3");

    auto form = Open(2);
    // An empty short description makes the save fail, which must happen before the lists are
    // dropped.
    form->setShortDesc(QString());
    EXPECT_THROW(form->Save(), ECannotBeEmpty);
    EXPECT_EQ(matrix.GetCompanyByID(3)->GetDescription(), QStringLiteral("Gamma Old")) << "the lists are kept";

    form->setShortDesc(QStringLiteral("BET"));
    form->Save();
    // The reference taken at the start stays usable: a save drops the lists, not the matrix. This
    // check guards the dereference in the next line.
    ASSERT_NE(matrix.GetCompanyByID(3), nullptr);
    EXPECT_EQ(matrix.GetCompanyByID(3)->GetDescription(), QStringLiteral("Gamma New")) << "read again after the save";
}

TEST_F(CompanyFormTest, TheListShowsEnabledCompaniesUntilItsFilterIsClickedAndRefreshed)
{
    std::unique_ptr<TfmViewCompanies> list(TfmBasic::Create<TfmViewCompanies>());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("View Companies"));
    EXPECT_EQ(list->actEditRec->GetSecurityID(), 25);
    EXPECT_EQ(list->actInsertRec->GetSecurityID(), 25);
    // Enabled has its own check box and is therefore offered neither as a search column nor in the
    // combo box.
    EXPECT_FALSE(list->GetSearchColumns().contains(QStringLiteral("Enabled")));
    EXPECT_EQ(list->cboSearchColumns->findText(QStringLiteral("Enabled")), -1);
    EXPECT_EQ(list->chkEnabledFilter->checkState(), Qt::Checked);
    EXPECT_EQ(list->chkEnabledFilter->text(), QStringLiteral("Enabled only"));
    // Walks the list's own data set and so moves its current record. The names are sorted because
    // the order of the rows is not under test.
    auto names = [&list] {
        QStringList shown;
        db::DataSet* rows = list->DataSource();
        for (rows->First(); !rows->Eof(); rows->Next())
            shown << rows->FieldByName(QStringLiteral("CompanyName")).AsString();
        shown.sort();
        return shown;
    };
    // A wildcard that matches every name, leaving the enabled filter as the only restriction.
    list->cboSearchText->setEditText(QStringLiteral("%"));
    list->actRefresh->Execute();
    EXPECT_EQ(names(), (QStringList{"Beta Holdings", "House Company"}));

    // The clicks lead from checked to partially checked, unchecked and back. Qt's own three-state
    // cycle would go from checked straight to unchecked, so the order is the list's own rule.
    const struct {
        Qt::CheckState State;
        const char* Caption;
        QStringList Listed;
    } clicks[] = {
        {Qt::PartiallyChecked, "Enabled and Disabled", {"Beta Holdings", "Gamma Old", "House Company"}},
        {Qt::Unchecked, "Disabled only", {"Gamma Old"}},
        {Qt::Checked, "Enabled only", {"Beta Holdings", "House Company"}},
    };
    QStringList before = names();
    for (const auto& c : clicks) {
        list->chkEnabledFilter->click();
        EXPECT_EQ(list->chkEnabledFilter->checkState(), c.State);
        EXPECT_EQ(list->chkEnabledFilter->text(), QLatin1String(c.Caption));
        // The caption has already changed, but the rows must still be those of the previous
        // refresh.
        EXPECT_EQ(names(), before) << "a click alone does not refresh";
        list->actRefresh->Execute();
        EXPECT_EQ(names(), c.Listed) << c.Caption;
        // The rows now listed are what the next click has to leave alone.
        before = c.Listed;
    }
}

// Needs both the domain classes and the forms registered, because the menu rows open real windows
// on their data.
class CompanyOfficeMenuTest : public orvotest::MenuRowTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterPartiesDomainClasses();
        RegisterPartiesForms();
    }
};

TEST_F(CompanyOfficeMenuTest, TheCompanyAndOfficeRowsOpenTheirListsUnderTheirSecurityIDs)
{
    // Each row gives the menu action, its security ID, and the class and title of the window it
    // has to open. 25 is also the right of the company list's edit and insert actions.
    ExpectRowsOpenTheirWindows({
        {"actMaintCompanies", 25, "TfmViewCompanies", "View Companies"},
        {"actMaintOffice", 72, "TfmViewOffices", "View Offices"},
    });
}

} // namespace
