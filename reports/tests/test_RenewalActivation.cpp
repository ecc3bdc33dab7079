// The line renewal and activation lists through the real window: its start
// state, the lists the refreshes fill (open ranges sent as null), ticking a
// renewal (expiry plus the period), "Renew" storing all or nothing, the
// saved file against a golden file, and the menu row that opens it.
#include "StockReportFixture.h"
#include "reports/renewals/fm_RenewalActivationReport.h"
#include "reports/renewals/un_RenewalReportsInit.h"
#include "catalogue/un_CatalogueInit.h"
#include "core/controls/kvxWriteToFile.h"
#include "shell/dialogs/fm_WriteToFile.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "testing/ui/ComboTexts.h"
#include "testing/ui/MenuRowTest.h"
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "testing/ActingUser.h"

using namespace stocktest;

namespace {

// Opens the window over three lines told apart by their dates and service: 701 was activated in
// December 2026 but expires in January, 702 was activated in November but expires on 20 December,
// and 703 belongs to another service. The December lists of activations and renewals therefore
// show different lines.
class RenewalActivationTest : public StockReportTest {
protected:
    void SetUp() override
    {
        StockReportTest::SetUp();
        Exec("insert into dbo.GroupService (GroupID, description, inbound) values (9100, 'Inbound', 1)");
        Exec("insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values (6100, 'SIM lines', 9100, 31, 1), "
             "(6200, 'Fibre', 9100, 31, 1), (6300, 'Old lines', 9100, 31, 0)");
        Exec("update dbo.Customer set UOwnerID = 33 where CustID = 34");
        Exec("insert into dbo.Line (LineID, ServiceID, LineNo, ActiveDate, ExpiryDate) values "
             "(701, 6100, '0821000001', '2026-12-03', '2027-01-31'), (702, 6100, '0821000002', '2026-11-20', '2026-12-20'), "
             "(703, 6200, '0831000003', '2026-12-05', null)");
        Exec("insert into dbo.Contract (ContractID, CustID) values (801, 34)");
        Exec("insert into dbo.ContractLease (ContractID, ActiveDate, LineID) values (801, '2026-12-03', 701)");
        Exec("insert into dbo.ContractLease (ContractID, ActiveDate, DisconDate, LineID) values (801, '2026-01-01', '2026-11-30', 702)");
        Exec("insert into dbo.TariffType (tariffTypeID, description) values (91, 'Anytime 100')");
        Exec("insert into dbo.LineTariffType (LineID, TariffTypeID, ActiveDate) values (701, 91, '2026-12-03')");
        // The window's user holds its menu command's right; as the log-in does, the program's
        // connection acts for him.
        const int user = People().AddPerson({.LastName = QStringLiteral("Renewals")});
        // The right and the connection's user are set before the form is created. 473 is also the
        // ID the menu row test at the end expects.
        orvotest::GrantRights(Db(), user, {473});
        OrvoGlobals().DBOrvo().SetDataBaseContextInfoForCustContact(OrvoGlobals().DBOrvo().DatabaseConnection(), user);
        Form.reset(TfmBasic::Create<TfmRenewalActivationReport>());
    }
    void TearDown() override
    {
        Form.reset();
        StockReportTest::TearDown();
    }
    // Row must exist: topLevelItem returns null for an index outside the list, so check the row
    // count first.
    static QStringList RowTexts(const QTreeWidget& List, int Row)
    {
        QStringList out;
        const QTreeWidgetItem* item = List.topLevelItem(Row);
        for (int c = 0; c < List.columnCount(); ++c)
            out << item->text(c);
        return out;
    }
    // This clicks the box and so toggles it: a second Tick on the same picker opens that end of
    // the range again.
    static void Tick(ui::NullDateTimePicker& Picker) { Picker.CheckBox()->click(); }
    // The renewal list of December 2026, SIM lines.
    void LoadDecemberRenewals()
    {
        // Relies on the pickers' start state, 1 and 31 December with the boxes unticked. A second
        // call in the same test would untick them and load an open range.
        Form->cboRenewalService->setCurrentIndex(Form->cboRenewalService->findText(QStringLiteral("SIM lines")));
        Tick(*Form->dtpRenewalStart);
        Tick(*Form->dtpRenewalEnd);
        Form->actRefreshRenewals->Execute();
    }
    int Scalar(const char* Sql) { return Open(QString::fromLatin1(Sql))->Fields(0).AsInteger(); }
    std::unique_ptr<TfmRenewalActivationReport> Form;
};

} // namespace

TEST_F(RenewalActivationTest, StartsOnTheServersMonthUntickedWithTheActiveInboundServices)
{
    // The pickers already hold the month's dates although they count as null: a date takes effect
    // only once its box is ticked.
    for (auto* picker : {Form->dtpActiveStart, Form->dtpRenewalStart})
        EXPECT_EQ(picker->Date(), QDate(2026, 12, 1));
    for (auto* picker : {Form->dtpActiveEnd, Form->dtpRenewalEnd})
        EXPECT_EQ(picker->Date(), QDate(2026, 12, 31));
    for (auto* picker : {Form->dtpActiveStart, Form->dtpActiveEnd, Form->dtpRenewalStart, Form->dtpRenewalEnd})
        EXPECT_TRUE(picker->IsNull());
    for (const auto& end : {Form->ActiveStartDate, Form->ActiveEndDate, Form->RenewalStartDate, Form->RenewalEndDate})
        EXPECT_TRUE(end->GetIsNull());
    // The list is sorted by name and leaves out the inactive 6300, so index 0 is Fibre, 6200,
    // although 6100 was inserted first.
    EXPECT_EQ(orvotest::ComboTexts(*Form->cboActiveService), (QStringList{"Fibre", "SIM lines"}));
    EXPECT_EQ(Form->cboActiveService->currentIndex(), 0);
    EXPECT_EQ(Form->ActiveServiceID(), 6200);
    Form->cboRenewalService->setCurrentIndex(-1);
    EXPECT_EQ(Form->RenewalServiceID(), -1);
    EXPECT_EQ(Form->spnRenewalPeriod->value(), 24);
    EXPECT_EQ(Form->spnRenewalPeriod->maximum(), 500);
}

TEST_F(RenewalActivationTest, RefreshListsTheActivationsOfTheServiceInTheRange)
{
    Form->cboActiveService->setCurrentIndex(1);
    // With no range both SIM lines come back. Ticking December then leaves 701, as 702 was
    // activated on 20 November.
    Form->actRefreshActivations->Execute();
    ASSERT_EQ(Form->lvActivations->topLevelItemCount(), 2) << "both ranges open: the procedure gets null dates";
    Tick(*Form->dtpActiveStart);
    Tick(*Form->dtpActiveEnd);
    EXPECT_FALSE(Form->ActiveStartDate->GetIsNull());
    Form->actRefreshActivations->Execute();
    ASSERT_EQ(Form->lvActivations->topLevelItemCount(), 1);
    EXPECT_EQ(RowTexts(*Form->lvActivations, 0), (QStringList{"0821000001", "2026/12/03", "ACM001", "Acme Mining", "Sam Servicer", "",
                                                              "Letter office", "Anytime 100"}));
    EXPECT_EQ(Form->lvActivations->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 701);
    // This click unticks the start again. With just the upper limit of 31 December, 702 is back
    // and stands first, its activation of 20 November being the earlier one.
    Tick(*Form->dtpActiveStart);
    Form->actRefreshActivations->Execute();
    ASSERT_EQ(Form->lvActivations->topLevelItemCount(), 2);
    EXPECT_EQ(RowTexts(*Form->lvActivations, 0)[5], QStringLiteral("2026/11/30")) << "the last contract disconnection";
}

TEST_F(RenewalActivationTest, TickingRenewsToExpiryPlusThePeriodAndUntickingClears)
{
    LoadDecemberRenewals();
    ASSERT_EQ(Form->lvRenewals->topLevelItemCount(), 1);
    QTreeWidgetItem* row = Form->lvRenewals->topLevelItem(0);
    EXPECT_EQ(RowTexts(*Form->lvRenewals, 0), (QStringList{"", "0821000002", "2026/12/20", "ACM001", "Acme Mining", "Sam Servicer", ""}));
    // Changing the check state in code has the effect of a user's tick: the line is marked and
    // gets its date at once, 20 December 2026 plus the default 24 months = 20 December 2028.
    row->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(Form->Renewals().Item(0).Renewed);
    EXPECT_EQ(row->text(6), QStringLiteral("2028/12/20"));
    Form->spnRenewalPeriod->setValue(12);
    // Marking again leaves a date that is already set, so the new period of 12 months counts only
    // after the untick has cleared it. Ticking then gives 20 December 2027.
    Form->MarkRenewals();
    EXPECT_EQ(row->text(6), QStringLiteral("2028/12/20")) << "a set date stays until the row is ticked again";
    row->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(Form->Renewals().Item(0).Renewed);
    EXPECT_TRUE(Form->Renewals().Item(0).GetRenewalDate()->GetIsNull());
    EXPECT_EQ(row->text(6), QString());
    row->setCheckState(0, Qt::Checked);
    EXPECT_EQ(row->text(6), QStringLiteral("2027/12/20"));
}

TEST_F(RenewalActivationTest, RenewStoresTheMarkedLinesAllOrNothing)
{
    // Moves 701's expiry into December so that both lines are listed, 701 first with the earlier
    // date. Unticking row 1 further down depends on this order.
    Exec("update dbo.Line set ExpiryDate = '2026-12-10' where LineID = 701");
    LoadDecemberRenewals();
    ASSERT_EQ(Form->lvRenewals->topLevelItemCount(), 2);
    Form->actRenew->Execute();
    EXPECT_EQ(Scalar("select count(*) from dbo.LineRenewal"), 0) << "nothing ticked, nothing called";

    for (int i = 0; i < 2; ++i)
        Form->lvRenewals->topLevelItem(i)->setCheckState(0, Qt::Checked);
    // The second line goes away before the renewal: the first must not stay renewed alone.
    Exec("delete from dbo.Line where LineID = 702");
    EXPECT_THROW(Form->actRenew->Execute(), std::exception);
    EXPECT_EQ(Scalar("select count(*) from dbo.LineRenewal"), 0);
    EXPECT_EQ(Open(QStringLiteral("select ExpiryDate from dbo.Line where LineID = 701"))->Fields(0).AsDateTime(),
              rtl::EncodeDate(2026, 12, 10));

    // The ticks are still in place after the failure, so dropping the deleted line is enough to
    // renew 701, from 10 December 2026 to 10 December 2028.
    Form->lvRenewals->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    Form->actRenew->Execute();
    EXPECT_EQ(Scalar("select count(*) from dbo.LineRenewal where LineID = 701"), 1);
    EXPECT_EQ(Open(QStringLiteral("select ExpiryDate from dbo.Line where LineID = 701"))->Fields(0).AsDateTime(),
              rtl::EncodeDate(2028, 12, 10));
    EXPECT_EQ(Form->lvRenewals->topLevelItemCount(), 2) << "the list is not reloaded";
}

TEST_F(RenewalActivationTest, TheSavedRenewalFileHasSevenQuotedColumnsTheFirstEmpty)
{
    LoadDecemberRenewals();
    Form->lvRenewals->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // The list last pressed with the mouse decides what is saved and which name is proposed. The
    // right button counts as the left does below. The press goes to the viewport because that is
    // where Qt delivers the mouse events of a scroll area.
    QTest::mousePress(Form->lvRenewals->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(Form->WriteToFile->GetFileName(), ProposedListFile(QStringLiteral("Renewals.csv")));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Renewals.csv"));
    uitest::ModalResponder modal;
    // The dialog is answered from inside: the path first, then write, then close, which lets
    // Execute return to the comparison.
    modal.ExpectDialog<TfmWriteToFile>([&](TfmWriteToFile& form) {
        form.SetFileName(path);
        form.actWrite->trigger();
        form.actClose->trigger();
    });
    Form->actSaveToFile->Execute();
    EXPECT_EQ(rpttest::ReadAll(path).toStdString(), Golden(QStringLiteral("renewals.csv")).toStdString());

    QTest::mousePress(Form->lvActivations->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Form->WriteToFile->GetFileName(), ProposedListFile(QStringLiteral("Activations.csv")));
}

class RenewalMenuTest : public orvotest::MenuRowTest {
protected:
    // GoogleTest calls this once, before the first test of the suite, so the registrations are in
    // place when the menu row opens the window.
    static void SetUpTestSuite()
    {
        RegisterCatalogueDomainClasses();
        RegisterRenewalReportForms();
    }
};

TEST_F(RenewalMenuTest, TheLinesMenuRowOpensTheWindowUnderItsSecurityID)
{
    ExpectRowsOpenTheirWindows({{"actMaintRenewals", 473, "TfmRenewalActivationReport", "Line Renewal and Activation Report"}});
}
