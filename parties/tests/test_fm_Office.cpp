// The office form over a fresh database: the key filters of its fields, the
// blue-chip threshold's number form, the company list with "&Insert" and
// "&Remove", the regional stock account, the bank fields read apart, and the
// save of the row with its links; the office list.
#include "parties/companyform/fm_ViewCompanies.h"
#include "parties/officeform/fm_Office.h"
#include "parties/officeform/fm_ViewOffices.h"
#include "parties/officeform/un_OfficeFormSeams.h"
#include "parties/un_PartiesInit.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "edit_form_fixture.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Tests open office 10, Durban, or -1 for a new office. Company 1 and Head Office are not inserted
// here; they come with the fresh database.
class OfficeFormTest : public OrvoDbTest {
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
        // DisplayAs and CompanyName differ on purpose, so an entry in the company list shows which
        // of the two it was taken from.
        Exec("insert into dbo.company (companyID, CompanyName, DisplayAs, ShortDesc, enabled) values "
             "(2, 'Beta Holdings', 'Beta', 'BET', 1), (3, 'Gamma Trading', 'Gamma', 'GAM', 1)");
        // The bank name and the account name are different texts, so a form that read one field
        // into the other would be caught after saving.
        Exec("insert into dbo.office (officeID, description, bankName, bankAcctName, blueChipThreshold) values "
             "(10, 'Durban', 'Coast Bank', 'Durban Ops', 1500)");
        Exec("insert into dbo.CompanyOffice (companyID, officeID) values (2, 10)");
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QVariant Cell(const char* SQL) { return Db().ExecSQLScalar(QString::fromUtf8(SQL)); }
    static std::unique_ptr<TfmOffice> Open(int ID) { return partiestest::OpenEditForm<TfmOffice>(ID); }
    // Gives entries as ID and text, such as "2:Beta". The ID comes from the item's user data, so
    // the tests check the hidden key along with the visible name.
    static QStringList Companies(const TfmOffice& Form)
    {
        QStringList entries;
        for (int i = 0; i < Form.lvCompanies->count(); ++i)
            entries << QStringLiteral("%1:%2").arg(Form.lvCompanies->item(i)->data(Qt::UserRole).toInt()).arg(Form.lvCompanies->item(i)->text());
        return entries;
    }
    // The company list answered with a pick of the row of CompanyID, or cancelled for -1.
    static void AnswerCompanyList(uitest::ModalResponder& Modal, int CompanyID)
    {
        // Only queues the answer; the lambda runs when the list opens. Answers are used up in the
        // order queued, so calls must match the order in which the test opens the list.
        Modal.ExpectDialog<TfmViewCompanies>([CompanyID](TfmViewCompanies& List) {
            if (CompanyID == -1) {
                List.reject();
                return;
            }
            List.cboSearchText->setEditText(QStringLiteral("%"));
            List.actRefresh->Execute();
            // A failed assertion here leaves the lambda, not the test, so actSelect is not run on
            // a wrong row.
            ASSERT_TRUE(List.DataSource()->Locate(QStringLiteral("CompanyID"), CompanyID));
            List.actSelect->Execute();
        });
    }
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
    // Knows customer 70 alone and throws for any other ID, which gives the stock account test both
    // a good and an unknown account.
    orvotest::ScopedHook<decltype(TOfficeFormSeams::CustomerNameAndNo)> FCustomer{
        TOfficeFormSeams::CustomerNameAndNo, [](int CustID, QString& AcctName, QString& AcctNo) {
            if (CustID != 70)
                throw EDataSetIsEmpty(CustID, QStringLiteral("Customers"));
            AcctName = QStringLiteral("Durban Stock");
            AcctNo = QStringLiteral("STK001");
        }};
};

TEST_F(OfficeFormTest, KeyFiltersDropWhatAFieldDoesNotTake)
{
    auto form = Open(-1);
    // Each case names a field by member pointer, the keys typed and the text that must remain. In
    // the e-mail case the capitals O, A and D are dropped; in the update URL the colon, the
    // slashes and the capital A; in the threshold the comma, the space and the R.
    struct {
        QLineEdit* TfmOffice::*Field;
        const char* Typed;
        const char* Kept;
    } cases[] = {
        {&TfmOffice::edtBankAcctNo, "12a-3 4.5", "12345"},
        {&TfmOffice::edtBankBranchNo, "250 655x", "250655"},
        {&TfmOffice::edtEmailAddr, "Ops.Admin@Durban-1_x;y", "ps.dmin@urban-1_x;y"},
        {&TfmOffice::edtUpdateURL, "http://up.example/A", "httpup.example"},
        {&TfmOffice::edtSMTPURL, "smtp:/MAIL.dbn", "smtp.dbn"},
        {&TfmOffice::edtBlueChipThreshold, "1,500.25 R", "1500.25"},
    };
    for (const auto& t : cases) {
        // unique_ptr has no ->* operator, so the form is dereferenced before the member pointer is
        // applied.
        QLineEdit* field = (*form).*(t.Field);
        field->clear();
        // Typed key by key because the filter works on key presses; setText would go round it, as
        // the end of this test shows.
        QTest::keyClicks(field, QString::fromUtf8(t.Typed));
        EXPECT_EQ(field->text(), QString::fromUtf8(t.Kept)) << t.Typed;
    }
    // Characters above code 255 are dropped; backspace and paste still work.
    for (const QString& typed : {QStringLiteral("\u00e9"), QStringLiteral("\u20ac")}) {
        // The two characters have codes 233 and 8364, one on each side of 255, and the e-mail
        // field takes neither. The events are built by hand to carry exactly these texts.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(form->edtEmailAddr, &key);
    }
    EXPECT_EQ(form->edtEmailAddr->text(), QStringLiteral("ps.dmin@urban-1_x;y"));
    QTest::keyClick(form->edtEmailAddr, Qt::Key_Backspace);
    EXPECT_EQ(form->edtEmailAddr->text(), QStringLiteral("ps.dmin@urban-1_x;"));
    // Pasted text itself is not filtered.
    form->edtBankAcctNo->setText(QStringLiteral("AB"));
    EXPECT_EQ(form->edtBankAcctNo->text(), QStringLiteral("AB"));
}

TEST_F(OfficeFormTest, TheBlueChipThresholdIsShownPaddedToTenAndReadBack)
{
    auto form = Open(10);
    // Seven characters of number after three spaces make the width of ten. The getter must cope
    // with those leading spaces, as the next check shows.
    EXPECT_EQ(form->edtBlueChipThreshold->text(), QStringLiteral("   1500.00"));
    EXPECT_EQ(form->GetBlueChipThreshold(), rtl::Currency(1500));
    // Raw counts ten-thousandths: 12.345 is 123450. 0.00005 is half such a unit and is rounded up
    // to 1, which two decimals then show as 0.00.
    struct {
        const char* Typed;
        std::int64_t Raw;
        const char* Shown;
    } cases[] = {
        {"0", 0, "      0.00"},
        {"12.345", 123450, "     12.35"},
        {"0.00005", 1, "      0.00"},
    };
    for (const auto& t : cases) {
        form->edtBlueChipThreshold->setText(QString::fromLatin1(t.Typed));
        // Checked before the value is written back, because the rewritten text keeps two decimals:
        // 12.345 becomes 12.35 and the third decimal is gone.
        EXPECT_EQ(form->GetBlueChipThreshold().Raw(), t.Raw) << t.Typed;
        form->SetBlueChipThreshold(form->GetBlueChipThreshold());
        EXPECT_EQ(form->edtBlueChipThreshold->text(), QLatin1String(t.Shown)) << t.Typed;
    }
}

TEST_F(OfficeFormTest, CompaniesAreInsertedOnceAndRemovedAndSavedAsTheOfficeLinks)
{
    auto form = Open(10);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Office"));
    EXPECT_EQ(form->actSave->GetSecurityID(), 72);
    EXPECT_EQ(form->pcOffice->currentIndex(), 0);
    EXPECT_EQ(Companies(*form), (QStringList{"2:Beta"}));

    // Three answers are queued for the three Insert calls below, one for each.
    uitest::ModalResponder modal;
    AnswerCompanyList(modal, 2);    // already listed: nothing changes
    AnswerCompanyList(modal, -1);   // closed without choosing: nothing added
    AnswerCompanyList(modal, 3);
    form->secInsertCompany->Execute();
    EXPECT_EQ(Companies(*form), (QStringList{"2:Beta"}));
    form->secInsertCompany->Execute();
    EXPECT_EQ(Companies(*form), (QStringList{"2:Beta"}));
    form->secInsertCompany->Execute();
    // The company loaded with the office shows its DisplayAs, Beta, while the one picked from the
    // list shows its CompanyName, Gamma Trading.
    EXPECT_EQ(Companies(*form), (QStringList{"2:Beta", "3:Gamma Trading"}));

    form->secRemoveCompany->Execute();   // nothing selected: nothing removed
    EXPECT_EQ(Companies(*form), (QStringList{"2:Beta", "3:Gamma Trading"}));
    // Remove works on the selected row, so Beta has to be made current first.
    form->lvCompanies->setCurrentRow(0);
    form->secRemoveCompany->Execute();
    EXPECT_EQ(Companies(*form), (QStringList{"3:Gamma Trading"}));

    form->Save();
    // The single 3 proves both halves of the save: the link to company 2 was deleted and the one
    // to company 3 was added.
    EXPECT_EQ(Cell("select group_concat(companyID) from dbo.CompanyOffice where officeID = 10").toString(), QStringLiteral("3"));
    // The two names are read from their own fields.
    EXPECT_EQ(Cell("select bankName from dbo.office where officeID = 10").toString(), QStringLiteral("Coast Bank"));
    EXPECT_EQ(Cell("select bankAcctName from dbo.office where officeID = 10").toString(), QStringLiteral("Durban Ops"));
}

TEST_F(OfficeFormTest, TheRegionalStockAccountIsChosenForTheOfficeAndCleared)
{
    auto form = Open(10);
    EXPECT_EQ(form->GetRegionalStockAccountCustID(), -1);
    EXPECT_EQ(form->edtRegionalStockAccount->text(), QStringLiteral("<not selected>"));

    int askedOffice = 0;
    QString askedCaption;
    // Stands in for the account list and records what it was asked. It answers 70 because
    // FCustomer can name that customer.
    orvotest::ScopedHook pick(TOfficeFormSeams::PickStockAccount, [&](int OfficeID, const QString& Caption, int& CustID) {
        askedOffice = OfficeID;
        askedCaption = Caption;
        CustID = 70;
        return true;
    });
    form->btnSelectStockAccount->click();
    EXPECT_EQ(askedOffice, 10);
    // The caption ends in the office's description, so the form must have loaded Durban before the
    // button is used.
    EXPECT_EQ(askedCaption, QStringLiteral("Please select then main stock account for office Durban"));
    EXPECT_EQ(form->GetRegionalStockAccountCustID(), 70);
    EXPECT_EQ(form->edtRegionalStockAccount->text(), QStringLiteral("Durban Stock(STK001)"));
    // FCustomer throws for 71 and the setter lets the exception through. The account chosen before
    // must survive the failed change.
    EXPECT_THROW(form->SetRegionalStockAccountCustID(71), EDataSetIsEmpty);
    EXPECT_EQ(form->GetRegionalStockAccountCustID(), 70);

    form->btnClearStockAccount->click();
    EXPECT_EQ(form->GetRegionalStockAccountCustID(), -1);
    EXPECT_EQ(form->edtRegionalStockAccount->text(), QStringLiteral("<not selected>"));
}

TEST_F(OfficeFormTest, PostalAddressLinesAreTrimmedInPlaceWhenRead)
{
    auto form = Open(10);
    form->memPostalAddress->setPlainText(QStringLiteral("  PO Box 1  \n\tDurban\n4001 "));
    // The getter has a side effect: it writes the trimmed lines back to the field, so it must be
    // called before the field is checked. It joins lines with CR LF and adds none after the last,
    // while the field itself uses plain line feeds.
    EXPECT_EQ(form->GetPostalAddress(), QStringLiteral("PO Box 1\r\nDurban\r\n4001"));
    EXPECT_EQ(form->memPostalAddress->toPlainText(), QStringLiteral("PO Box 1\nDurban\n4001"));
}

TEST_F(OfficeFormTest, TheListShowsTheOfficesUnderItsPermissions)
{
    std::unique_ptr<TfmViewOffices> list(TfmBasic::Create<TfmViewOffices>());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("View Offices"));
    EXPECT_EQ(list->actViewRec->GetSecurityID(), 72);
    EXPECT_EQ(list->actSaveResults->GetSecurityID(), 72);
    list->cboSearchText->setEditText(QStringLiteral("%"));
    list->actRefresh->Execute();
    QStringList shown;
    db::DataSet* rows = list->DataSource();
    for (rows->First(); !rows->Eof(); rows->Next())
        shown << rows->FieldByName(QStringLiteral("Description")).AsString();
    // Sorted here so that the test does not depend on the order in which the list returns its
    // rows.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"Durban", "Head Office"}));
}

} // namespace
