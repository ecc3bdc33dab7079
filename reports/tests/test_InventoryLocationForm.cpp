// The inventory location options form: its lists and defaults, what it hands
// the report, the stock-take switch, the price right and the purchase-date refusal.
#include "StockReportFixture.h"
#include "reports/stock/fm_RPTInventoryLocation.h"
#include "reports/stock/un_StockReportsInit.h"
#include "reporting/batchers/un_ReportBatchers.h"
#include "reporting/module/un_ReportCatalogue.h"
#include "core/controls/un_RadioGroup.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/fr_SelectAccount.h"
#include "shell/frames/fr_YesNoBoth.h"
#include "shell/users/dm_UserGroupPermissions.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/ErrorText.h"
#include "testing/PeopleFixture.h"
#include "testing/ScopedHook.h"
#include <QToolButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace locationformtest {
namespace {

// Opens the options form, sets its controls as a user would, and checks the report that
// NewReport() builds from them. Most checks read the report's Params(), since that is where the
// choices end up; the price and the hide-units switch are read from the report. The price group
// depends on the user's rights and office, so GrantOnly, or the change of office, has to come
// before the form is made. The last test takes the same form through the report catalogue and the
// batcher, where a refused date range must leave the queue empty.
class InventoryLocationFormTest : public stocktest::StockReportTest {
protected:
    void SetUp() override
    {
        StockReportTest::SetUp();
        // Customer type 2 is what brings this account into the supplier list, where it shows as
        // "Device Supply(SUP1)" below "<all>".
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID) values (42, 'Device Supply', 'SUP1', 31, 40)");
        Exec("insert into dbo.customerLinkCustType (custID, custTypeID) values (42, 2)");
        Exec("insert into dbo.StockClassification (stockClassificationID, description) values (4, 'Prepaid')");
    }
    std::unique_ptr<TfmRPTInventoryLocation> NewForm()
    {
        std::unique_ptr<TfmRPTInventoryLocation> f(TfmBasic::Create<TfmRPTInventoryLocation>());
        f->show();
        return f;
    }
    // The user's group holds only these rights.
    void GrantOnly(std::initializer_list<int> Ids)
    {
        // Old rights and groups go first, so that the single group added below is the only place
        // the user can get a right from.
        Db().ExecSQL(QStringLiteral("delete from dbo.GroupViewPermission"));
        Db().ExecSQL(QStringLiteral("delete from dbo.GroupContactControlContact"));
        Db().ExecSQL(QStringLiteral("delete from dbo.GroupContactControl"));
        // A row for 245 may already exist, and then it is left alone.
        Db().ExecSQL(QStringLiteral("insert or ignore into dbo.ViewPermission (ViewPermissionID, Description) values (245, 'Prices')"));
        // The group is added under the number 1, which the right rows below refer to; change one
        // and the other has to follow.
        orvotest::PeopleFixture(Db()).AddGroup(QStringLiteral("Stock"), 1, {smtptest::SenderContactID});
        // An empty list adds nothing and leaves the user in a group without rights, which the
        // price test uses.
        for (int id : Ids)
            Db().ExecSQL(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (1, :p)"), {id});
        // The tables were changed behind the permission object's back, so it has to reload before
        // a form asks it for a right.
        UGViewPerm().RefreshViewPermissions();
    }
    static void Choose(QComboBox& Combo, const QString& Text)
    {
        const int at = Combo.findText(Text);
        // findText gives -1 for a missing entry. ASSERT leaves only this helper, not the test that
        // called it, so the test goes on with the combo unchanged but is marked as failed.
        ASSERT_GE(at, 0) << Text.toStdString();
        Combo.setCurrentIndex(at);
    }
    // The permission code takes the mail fixture's sender as the current user, the same contact
    // that GrantOnly puts into the group.
    orvotest::ScopedHook<decltype(TdmUserGroupPermissions::CurrentUserIDProvider)> FUser{
        TdmUserGroupPermissions::CurrentUserIDProvider, [] { return smtptest::SenderContactID; }};
    // Stands in for the account lookup: whatever number is loaded comes back with the name and
    // number of Harbour Stock, so the account frame needs no query of its own.
    orvotest::ScopedHook<std::function<TSelectAccountCustomer(int)>> FCustomers{
        TfrSelectAccount::LoadCustomer, [](int ID) { return TSelectAccountCustomer{ID, QStringLiteral("Harbour Stock"), QStringLiteral("HS1")}; }};
};

TEST_F(InventoryLocationFormTest, DefaultsGoToTheReportAsTheyStand)
{
    auto f = NewForm();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Inventory Location"));
    EXPECT_EQ(f->cboOffice->itemText(0), QStringLiteral("<all>"));
    EXPECT_EQ(f->cboOffice->currentText(), QStringLiteral("Mail office")) << "the user's office";
    EXPECT_EQ(f->GetCustTypeID(), 5);
    EXPECT_EQ(f->cboSupplier->itemText(1), QStringLiteral("Device Supply(SUP1)"));
    EXPECT_EQ(f->frAccount->elBtnEditAccount->placeholderText(), QStringLiteral("<all>"));
    EXPECT_EQ(f->edtStock->placeholderText(), QStringLiteral("<all>"));
    // The pickers show the first of the month and today although neither is checked; further down
    // the report still gets null for both.
    EXPECT_EQ(f->dtpPurchaseFrom->Date(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    EXPECT_EQ(f->dtpPurchaseTo->Date(), QDate::currentDate());

    std::unique_ptr<TrptInventoryLocation> r = f->NewReport();
    // A reference into the report, so it is good only as long as r lives.
    TOrvoInventoryLocation& p = r->Params();
    EXPECT_EQ(p.GetCustID(), -1);
    EXPECT_EQ(p.GetCustTypeID(), 5);
    // 901 is the "Mail office" that the combo showed above.
    EXPECT_EQ(p.GetOfficeID(), 901);
    // -1 stands for "no filter" in each of these; the form's "<all>" entries and empty fields turn
    // into it.
    for (int id : {p.GetStockID(), p.GetStockClassificationID(), p.GetCompanyID(), p.GetSupplierCustID()})
        EXPECT_EQ(id, -1);
    for (TOrvoYesNoBoth v : {p.GetInTransit(), p.GetObsolete(), p.GetFaulty()})
        EXPECT_EQ(v, TOrvoYesNoBoth::ynbBoth);
    // An unchecked picker counts as no date, whatever day it displays.
    EXPECT_TRUE(p.GetPurchaseDateFrom()->GetIsNull());
    EXPECT_TRUE(p.GetPurchaseDateTo()->GetIsNull());
    EXPECT_TRUE(p.GetShowOffices() && p.GetShowLocations() && p.GetShowStockDescription() && p.GetShowInventoryItem());
    EXPECT_FALSE(p.GetCompanyForInventory());
    EXPECT_EQ(r->GetPriceToShow(), TPriceToShow::None) << "not the retail office";
    EXPECT_FALSE(p.GetShowCostPrice());
    EXPECT_FALSE(r->GetHideUnits());
    f->close();
}

TEST_F(InventoryLocationFormTest, EveryChoiceReachesTheReport)
{
    // Right 245 unlocks the price group; it has to be granted before the form is made.
    GrantOnly({245});
    auto f = NewForm();
    f->frAccount->LoadCust(stocktest::HarbourStock);
    // The type defaults to 5, so "<all>" must be chosen on purpose to reach -1 in the report.
    Choose(*f->cboCustType, QStringLiteral("<all>"));
    Choose(*f->cboOffice, QStringLiteral("Harbour"));
    f->SetStock(stocktest::Handset, QStringLiteral("Handset X"));
    EXPECT_EQ(f->edtStock->text(), QStringLiteral("Handset X"));
    Choose(*f->cboClassification, QStringLiteral("Prepaid"));
    Choose(*f->cboSupplier, QStringLiteral("Device Supply(SUP1)"));
    f->rgInTransit->SetYesNoBoth(TOrvoYesNoBoth::ynbYes);
    f->rgObsolete->SetYesNoBoth(TOrvoYesNoBoth::ynbNo);
    // Only the start of the range is checked. The end stays unchecked, and so stays null in the
    // report.
    f->dtpPurchaseFrom->SetChecked(true);
    f->dtpPurchaseFrom->SetDate(QDate(2026, 10, 1));
    // Switching off the locations level leaves the item level on, which the report's values below
    // confirm.
    f->tnLocations->SetChecked(false);
    f->rgCompanyOf->SetItemIndex(1);
    // A locked group would make the choice of cost meaningless, so the test stops here if the
    // right did not take effect.
    ASSERT_TRUE(f->rgPriceToShow->isEnabled());
    f->rgPriceToShow->SetItemIndex(1);

    std::unique_ptr<TrptInventoryLocation> r = f->NewReport();
    TOrvoInventoryLocation& p = r->Params();
    EXPECT_EQ(p.GetCustID(), stocktest::HarbourStock);
    EXPECT_EQ(p.GetCustTypeID(), -1);
    EXPECT_EQ(p.GetOfficeID(), stocktest::Harbour);
    EXPECT_EQ(p.GetStockID(), stocktest::Handset);
    EXPECT_EQ(p.GetStockClassificationID(), 4);
    EXPECT_EQ(p.GetSupplierCustID(), 42);
    EXPECT_EQ(p.GetInTransit(), TOrvoYesNoBoth::ynbYes);
    EXPECT_EQ(p.GetObsolete(), TOrvoYesNoBoth::ynbNo);
    EXPECT_EQ(p.GetFaulty(), TOrvoYesNoBoth::ynbBoth);
    // The parameter holds a date-time value, so it is turned back into a QDate before comparing.
    EXPECT_EQ(rtl::ToQDate(p.GetPurchaseDateFrom()->GetDateTime()), QDate(2026, 10, 1));
    EXPECT_TRUE(p.GetPurchaseDateTo()->GetIsNull());
    EXPECT_FALSE(p.GetShowLocations());
    EXPECT_TRUE(p.GetShowInventoryItem());
    EXPECT_TRUE(p.GetCompanyForInventory());
    EXPECT_EQ(r->GetPriceToShow(), TPriceToShow::Cost);
    EXPECT_TRUE(p.GetShowCostPrice());

    // Clearing the stock shows "<all>" again.
    f->btnClearStock->click();
    // Clearing resets the number as well as the text. The empty text matters because the "<all>"
    // is a placeholder, which shows only while the field is empty.
    EXPECT_EQ(f->GetStockID(), -1);
    EXPECT_TRUE(f->edtStock->text().isEmpty());
    f->close();
}

TEST_F(InventoryLocationFormTest, PurchaseDatesRunningBackwardsAreRefused)
{
    auto f = NewForm();
    // The check needs both ends set and a start later than the end: 2 November to 1 November is
    // refused, 1 November to 1 November passes as one day. With either end unchecked the same
    // reversed dates pass, because the unchecked one is not part of the range.
    const struct {
        const char* Name;
        bool FromSet, ToSet;
        QDate From, To;
        QString Error;
    } cases[] = {
        {"from after to", true, true, QDate(2026, 11, 2), QDate(2026, 11, 1), TfmRPTInventoryLocation::PurchaseDatesReversedText},
        {"one day", true, true, QDate(2026, 11, 1), QDate(2026, 11, 1), QStringLiteral("no error")},
        {"only from, after the to date shown", true, false, QDate(2026, 11, 2), QDate(2026, 11, 1), QStringLiteral("no error")},
        {"only to", false, true, QDate(2026, 11, 2), QDate(2026, 11, 1), QStringLiteral("no error")},
    };
    for (const auto& c : cases) {
        // One form serves all the cases, so each sets both dates and both check marks over what
        // the case before left behind.
        f->dtpPurchaseFrom->SetDate(c.From);
        f->dtpPurchaseTo->SetDate(c.To);
        f->dtpPurchaseFrom->SetChecked(c.FromSet);
        f->dtpPurchaseTo->SetChecked(c.ToSet);
        // ErrorOf returns the message, or "no error" when nothing was thrown, so refused and
        // accepted cases share one comparison.
        EXPECT_EQ(orvotest::ErrorOf([&] { f->NewReport(); }), c.Error) << c.Name;
    }
    EXPECT_EQ(TfmRPTInventoryLocation::PurchaseDatesReversedText, QStringLiteral("Purchase Date: \"From\" may not be after \"To\"."));
    f->close();
}

TEST_F(InventoryLocationFormTest, HidingUnitsDropsTheSerialNumbersAndPricesAndLocksThem)
{
    GrantOnly({245});
    auto f = NewForm();
    f->rgPriceToShow->SetItemIndex(0);
    // A click rather than a setter, so that the handler runs: it unchecks and locks the item
    // level, sets the price to None and locks the price group.
    f->chkHideUnits->click();
    EXPECT_FALSE(f->tnInventoryItem->Checked());
    EXPECT_FALSE(f->tnInventoryItem->CheckBoxEnabled());
    EXPECT_EQ(f->GetPriceToShow(), TPriceToShow::None);
    EXPECT_FALSE(f->rgPriceToShow->isEnabled());
    // The report is built while the locks are on, to show that the forced values reach it and not
    // only the controls.
    std::unique_ptr<TrptInventoryLocation> r = f->NewReport();
    EXPECT_TRUE(r->GetHideUnits());
    EXPECT_FALSE(r->Params().GetShowInventoryItem());

    // The second click takes the locks off both controls again. The price group can open only
    // because the user holds 245.
    f->chkHideUnits->click();
    EXPECT_TRUE(f->tnInventoryItem->CheckBoxEnabled());
    EXPECT_TRUE(f->rgPriceToShow->isEnabled());
    f->close();
}

// Without 245 the price group is locked on the office's default: retail for office 6.
TEST_F(InventoryLocationFormTest, WithoutThePriceRightTheOfficeDecidesThePrice)
{
    GrantOnly({});
    // The user still belongs to the mail office here, which gives no price.
    auto plain = NewForm();
    EXPECT_FALSE(plain->rgPriceToShow->isEnabled());
    EXPECT_EQ(plain->GetPriceToShow(), TPriceToShow::None);
    plain->close();

    Exec("insert into dbo.office (officeID, description) values (6, 'Retail office')");
    // Contact 10 is the signed-in user; moving him to office 6 is what changes the default price.
    Exec("update dbo.CustContact set OfficeID = 6 where contactID = 10");
    // The session's user object was loaded with the old office, so it is read again after the
    // update. The registry instance is dropped as well, so that the second form does not work with
    // the one the first form used. Both steps come before the form is made, because it takes its
    // defaults from them.
    OrvoGlobals().DBOrvo().getCurrentUser()->Load(smtptest::SenderContactID);
    TOrvoRegistry::FreeInstance();
    auto retail = NewForm();
    EXPECT_EQ(retail->GetOfficeID(), 6);
    EXPECT_FALSE(retail->rgPriceToShow->isEnabled());
    EXPECT_EQ(retail->NewReport()->GetPriceToShow(), TPriceToShow::Retail);
    retail->close();
}

// "Go!" of the report module's entry: refused before anything is queued, then
// the report with the form's choices, previewed.
TEST_F(InventoryLocationFormTest, TheModulesEntryRefusesBackwardsDatesBeforeQueuingThenPreviews)
{
    // The catalogue starts without this entry, so it has to be registered before Find can return
    // it; the Clear at the end takes it out again for the tests that follow.
    RegisterStockReportEntries();
    const TReportCatalogueFill* fill = TReportCatalogue::Find(QStringLiteral("actRptInventoryLocation"));
    ASSERT_NE(fill, nullptr);
    // MakeForm returns a plain pointer and gets no parent, so the unique_ptr takes ownership; f
    // below is only a typed view of the same form.
    std::unique_ptr<TfmBasic> made(fill->MakeForm(nullptr));
    auto* f = dynamic_cast<TfmRPTInventoryLocation*>(made.get());
    ASSERT_NE(f, nullptr);
    f->dtpPurchaseFrom->SetDate(QDate(2026, 11, 2));
    f->dtpPurchaseTo->SetDate(QDate(2026, 11, 1));
    f->dtpPurchaseFrom->SetChecked(true);
    f->dtpPurchaseTo->SetChecked(true);
    TOrvoScreenBatcher batcher(true);
    // The range runs from 2 to 1 November, so Run has to fail while building the report, before
    // the batcher receives it. The count of 0 proves that order.
    EXPECT_EQ(orvotest::ErrorOf([&] { fill->Run(f, batcher); }), TfmRPTInventoryLocation::PurchaseDatesReversedText);
    EXPECT_EQ(batcher.Reports().Count(), 0);

    // The reversed dates stay in the pickers; unchecking both is enough to make the same form
    // acceptable.
    f->dtpPurchaseFrom->SetChecked(false);
    f->dtpPurchaseTo->SetChecked(false);
    Choose(*f->cboCustType, QStringLiteral("<all>"));
    Choose(*f->cboOffice, QStringLiteral("Harbour"));
    fill->Run(f, batcher);
    ASSERT_EQ(batcher.Reports().Count(), 1);
    // The batcher still holds the report, so r is only looked at here, and before Execute runs it.
    auto* r = dynamic_cast<TrptInventoryLocation*>(batcher.Reports().GetReport(0));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Params().GetOfficeID(), stocktest::Harbour);
    batcher.Execute();
    // One queued report leads to one opened preview, not one for each attempt.
    EXPECT_EQ(Opened.size(), 1);
    TReportCatalogue::Clear();
}

} // namespace
} // namespace locationformtest
