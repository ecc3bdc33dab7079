// "Customer Services", the workbench: its prefix search, the Refresh rule with
// and without filters, the status pop-up, the mass-update caption, the clone,
// the hidden minimum-length key, and other windows driving it by its search.
#include "customers_fixture.h"
#include "customers/front/un_OrvoCustomers.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"
#include "shell/dialogs/fm_DebugInfo.h"
#include "shell/startup/fm_Main.h"
#include "shell/startup/un_Startup.h"
#include "testing/ui/ComboTexts.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

using namespace customerstest;

namespace workbenchtest {

const QString CloneQuestion = QStringLiteral(
    "If you select OK, a copy will be made of the selected account,\r\n including the persons under that account and the "
    "billing received by these pesons for this account.");

std::vector<int> Ids(db::DataSet& ds)
{
    std::vector<int> r;
    if (!ds.Active())
        return r;
    for (ds.First(); !ds.Eof(); ds.Next())
        r.push_back(ds.FieldByName(QStringLiteral("custID")).AsInteger());
    ds.First();
    return r;
}

// The user's customers Acme (ACTIVE, status "Watch" with a pop-up message),
// Acme Two (ACTIVE) and Beta Trading (VETTED, office 7).
class CustomerServicesTest : public CustomerTest {
protected:
    void SetUp() override
    {
        CustomerTest::SetUp();
        db::Connection::FindByName(QStringLiteral("DRMQ"))
            ->ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @ContactID = :c"), {UserID});
        Db().ExecSQL(QStringLiteral("insert into dbo.office (officeID, description) values (7, 'North')"));
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, MasterStatusID, UOwnerID) values "
            "(10, 'Acme', '1201', 1, 1, 1, 77), (11, 'Acme Two', '1202', 1, 1, 1, 77), "
            "(12, 'Beta Trading', 'BT200', 1, 7, 2, 77)"));
        Db().ExecSQL(QStringLiteral("update dbo.StatusCust set OrvoPopupMessage = 'Call the debt desk first' where statusCustID = 2"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustLinkStatus (CustID, StatusCustID) values (10, 2)"));
    }
    void TearDown() override
    {
        Modal.reset();
        Workbench.reset();
        OrvoDbTest::TearDown();
    }
    TfmCustomerServices& Make()
    {
        Workbench.reset(TfmBasic::Create<TfmCustomerServices>());
        return *Workbench;
    }
    static void Search(TfmCustomerServices& W, int Column, const QString& Text)
    {
        W.cboSearchColumns->setCurrentIndex(Column);
        W.cboSearchText->setEditText(Text);
        W.actRefresh->Execute();
    }
    uitest::ModalResponder& Responder()
    {
        if (!Modal)
            Modal = std::make_unique<uitest::ModalResponder>();
        return *Modal;
    }
    std::unique_ptr<TfmCustomerServices> Workbench;
    std::unique_ptr<uitest::ModalResponder> Modal;
};

TEST_F(CustomerServicesTest, TheWorkbenchSearchesByPrefixUnlessTheUserPlacedTheWildcard)
{
    TfmCustomerServices& w = Make();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Customer Services"));
    EXPECT_EQ(orvotest::ComboTexts(*w.cboSearchColumns), (QStringList{"A/c Name OR A/c No", "A/c No", "A/c Name"}));
    EXPECT_EQ(w.cboSearchColumns->currentIndex(), 0);
    EXPECT_FALSE(w.HasCurrentRow()) << "the list stays empty until the first Refresh";

    struct Case {
        int Column;
        const char* Text;
        const char* SentColumn;
        const char* SentText;
        std::vector<int> Listed;
    };
    const std::vector<Case> cases = {
        {1, "12", "AcctNo", "12%", {10, 11}},
        {1, "%02", "AcctNo", "%02", {11}},
        {1, "12%1", "AcctNo", "12%1", {10}},
        {2, "Acme", "AcctName", "Acme%", {10, 11}},
        {0, "BT", "acctNameNo", "BT%", {12}},
        {0, "Trad", "acctNameNo", "Trad%", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Search(w, c.Column, QString::fromLatin1(c.Text));
        EXPECT_EQ(w.Customers().GetSearchColumn(), QString::fromLatin1(c.SentColumn));
        EXPECT_EQ(w.Customers().GetSearchText(), QString::fromLatin1(c.SentText));
        EXPECT_EQ(Ids(*w.DataSource()), c.Listed);
    }
}

TEST_F(CustomerServicesTest, RefreshCountsWildcardsOnlyWhileAFilterIsSet)
{
    struct Case {
        const char* Name;
        const char* MinLen;      // the setting; nullptr when absent
        bool StatusFilter;
        int DealerOwned;         // 0 Yes, 1 No, 2 Both
        const char* ListFilter;
        const char* Text;
        bool Enabled;
    };
    const std::vector<Case> cases = {
        {"no filter, wildcards only", nullptr, false, 2, "", "%%", false},
        {"no filter, one real character", nullptr, false, 2, "", "%1", true},
        {"no filter, minimum 0", "0", false, 2, "", "%%", true},
        {"status filter", nullptr, true, 2, "", "%%", true},
        {"dealer owned Yes", nullptr, false, 0, "", "%_", true},
        {"list filter text while hidden", nullptr, false, 2, "x", "%%", true},
        {"filter set, text still too short", "3", true, 2, "", "%%", false},
        {"minimum 3 met without wildcards", "3", false, 2, "", "1%20", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Settings.clear();
        if (c.MinLen)
            Settings.insert(QStringLiteral("MinSearchLen_Customer"), QString::fromLatin1(c.MinLen));
        TfmCustomerServices& w = Make();
        w.cboStatus->setCurrentIndex(c.StatusFilter ? w.cboStatus->findText(QStringLiteral("ACTIVE")) : 0);
        w.cboDealerOwned->setCurrentIndex(c.DealerOwned);
        w.memListFilter->setPlainText(QString::fromLatin1(c.ListFilter));
        w.cboSearchText->setEditText(QString::fromLatin1(c.Text));
        EXPECT_EQ(w.actRefresh->isEnabled(), c.Enabled);
    }
}

TEST_F(CustomerServicesTest, RefreshPassesTheFiltersToTheList)
{
    TfmCustomerServices& w = Make();
    EXPECT_EQ(orvotest::ComboTexts(*w.cboStatus), (QStringList{"<all>", "ACTIVE", "CLOSED", "VETTED"}));
    EXPECT_EQ(orvotest::ComboTexts(*w.cboDealerOwned), (QStringList{"Yes", "No", "Both"}));
    EXPECT_EQ(w.cboDealerOwned->currentText(), QStringLiteral("Both"));
    EXPECT_EQ(w.SelCustCatStatID(), -1);

    Search(w, 0, QStringLiteral("%"));
    EXPECT_EQ(Ids(*w.DataSource()), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(w.Customers().GetSearchCustCatStatID(), -1);

    w.cboStatus->setCurrentIndex(w.cboStatus->findText(QStringLiteral("VETTED")));
    EXPECT_EQ(w.SelCustCatStatID(), 2);
    w.actRefresh->Execute();
    EXPECT_EQ(Ids(*w.DataSource()), (std::vector<int>{12}));

    w.cboStatus->setCurrentIndex(0);
    w.cboOffice->setCurrentIndex(w.cboOffice->findText(QStringLiteral("North")));
    w.actRefresh->Execute();
    EXPECT_EQ(w.Customers().GetFilterOfficeID(), 7);
    EXPECT_EQ(Ids(*w.DataSource()), (std::vector<int>{12}));

    // The list-filter text goes to the list only while "List Filter" is ticked.
    w.memListFilter->setPlainText(QStringLiteral("anything"));
    w.actRefresh->Execute();
    EXPECT_EQ(w.Customers().GetListFilterID(), -1);
    EXPECT_EQ(w.Customers().GetListFilter(), QString());
}

TEST_F(CustomerServicesTest, TheStatusPopUpShowsOncePerChangeOfCustomer)
{
    TfmCustomerServices& w = Make();
    Search(w, 1, QStringLiteral("12"));
    ASSERT_EQ(w.CurrentCustID(), 10);
    EXPECT_TRUE(w.StatusPopupTimer()->isActive());
    EXPECT_EQ(w.StatusPopupTimer()->interval(), 100);

    Responder().ExpectMessage(QStringLiteral("Call the debt desk first"), ui::ModalResult::mrOk);
    w.ShowStatusPopup();
    ASSERT_EQ(Responder().Asked().size(), 1u);
    EXPECT_EQ(Responder().Asked()[0].Type, ui::MsgDlgType::mtWarning);

    // Repaints and a second tick on the same customer stay quiet.
    w.dbgView->viewport()->repaint();
    w.ShowStatusPopup();
    // A customer without a message shows nothing.
    w.DataSource()->Next();
    ASSERT_EQ(w.CurrentCustID(), 11);
    EXPECT_TRUE(w.StatusPopupTimer()->isActive());
    w.ShowStatusPopup();
    EXPECT_EQ(Responder().Asked().size(), 1u);

    // Back to the first customer: a new change, so the message again.
    Responder().ExpectMessage(QStringLiteral("Call the debt desk first"), ui::ModalResult::mrOk);
    w.DataSource()->First();
    w.ShowStatusPopup();
    EXPECT_EQ(Responder().Asked().size(), 2u);
}

TEST_F(CustomerServicesTest, MassUpdateCaptionCarriesTheSelectedCount)
{
    THeldRights rights({206});
    TfmCustomerServices& w = Make();
    ASSERT_TRUE(w.dbgView->MultiSelect());
    EXPECT_EQ(w.miMassUpdate->title(), QStringLiteral("Mass Update"));
    EXPECT_FALSE(w.miMassUpdate->isEnabled());

    Search(w, 0, QStringLiteral("%"));
    EXPECT_EQ(w.miMassUpdate->title(), QStringLiteral("Mass Update"));
    EXPECT_FALSE(w.secaCustPeopleMassUpdates->isEnabled());

    w.actCustSelectAll->Execute();
    EXPECT_EQ(w.miMassUpdate->title(), QStringLiteral("Mass Update(3)"));
    EXPECT_EQ(w.secaCustMassUpdate->text(), QStringLiteral("Mass Update(3)"));
    EXPECT_TRUE(w.miMassUpdate->isEnabled());
    EXPECT_TRUE(w.secaCustPeopleMassUpdates->isEnabled());
    EXPECT_EQ(w.dbgView->toolTip(), QStringLiteral("Selected count: 3"));
    EXPECT_EQ(w.SelectedCustIDs(), QStringLiteral("10,11,12"));

    w.dbgView->SelectRow(1, false);
    EXPECT_EQ(w.miMassUpdate->title(), QStringLiteral("Mass Update(2)"));
    EXPECT_EQ(w.SelectedCustIDs(), QStringLiteral("10,12"));
}

TEST_F(CustomerServicesTest, WithoutTheMassUpdateRightsTheListSelectsOneRow)
{
    THeldRights rights({});
    EXPECT_FALSE(Make().dbgView->MultiSelect());
}

TEST_F(CustomerServicesTest, CloneOnOkPutsTheNewIdWithWildcardInTheSearchBox)
{
    THeldRights rights({367});
    TfmCustomerServices& w = Make();
    Search(w, 1, QStringLiteral("1202"));
    ASSERT_EQ(w.CurrentCustID(), 11);
    ASSERT_TRUE(w.secaCloneCustomer->isEnabled());

    const int before = Count(QStringLiteral("select count(*) from dbo.Customer"));
    // Cancel leaves the search alone.
    Responder().ExpectMessage(CloneQuestion, ui::ModalResult::mrCancel);
    w.secaCloneCustomer->Execute();
    EXPECT_EQ(w.GetSearchText(), QStringLiteral("1202"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Customer")), before);

    Responder().ExpectMessage(CloneQuestion, ui::ModalResult::mrOk);
    w.secaCloneCustomer->Execute();
    const int cloneID = Db().ExecSQLScalar(QStringLiteral("select max(CustID) from dbo.Customer")).toInt();
    ASSERT_GT(cloneID, 12);
    EXPECT_EQ(w.GetSearchText(), QString::number(cloneID) + QStringLiteral("%"));
    EXPECT_EQ(w.Customers().GetSearchText(), QString::number(cloneID) + QStringLiteral("%"));
}

TEST_F(CustomerServicesTest, TheHiddenKeyDropsTheMinimumLengthOnlyForTestBenchUsers)
{
    Settings.insert(QStringLiteral("MinSearchLen_Customer"), QStringLiteral("3"));
    struct Case {
        std::set<int> Held;
        int MinLenAfter;
    };
    for (const Case& c : {Case{{}, 3}, Case{{TfmCustomerServices::TestBenchSecurityID}, 0}}) {
        SCOPED_TRACE(c.MinLenAfter);
        THeldRights rights(c.Held);
        TfmCustomerServices& w = Make();
        ASSERT_EQ(w.GetMinSearchLen(), 3);
        // For bench users the key goes on to the window's debug information.
        if (c.MinLenAfter == 0)
            Responder().ExpectDialog<TfmDebugInfo>([](TfmDebugInfo& d) { d.reject(); });
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F12, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        w.FormKeyDown(&key);
        EXPECT_EQ(w.GetMinSearchLen(), c.MinLenAfter);
        Modal.reset();
    }
}

TEST_F(CustomerServicesTest, StartUpMakesTheWorkbenchThatOtherWindowsDriveByItsSearch)
{
    ASSERT_TRUE(TOrvoStartup::CreateCustomerServices);
    auto main = std::make_unique<TfmMain>();
    TOrvoStartup::CreateCustomerServices(*main);
    TfmCustomerServices* w = TfmCustomerServices::Instance();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(main->MdiArea->subWindowList().size(), 1);
    EXPECT_TRUE(main->MdiArea->subWindowList().front()->isMaximized());

    // What the task manager does to bring a customer into view.
    const auto goTo = [w](const QString& AcctNo) {
        w->cboSearchColumns->setCurrentIndex(1);
        w->cboSearchText->setEditText(AcctNo + QStringLiteral("%"));
        w->show();
        QCoreApplication::processEvents();
        w->actRefresh->Execute();
    };
    goTo(QStringLiteral("BT200"));
    EXPECT_EQ(w->SelectedAcctNo(), QStringLiteral("BT200"));
    EXPECT_EQ(w->Customers().GetSearchText(), QStringLiteral("BT200%"));
    goTo(QStringLiteral("1202"));
    EXPECT_EQ(w->CurrentCustID(), 11);

    // A close request leaves it open.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(TfmCustomerServices::Instance(), w);
    main.reset();
    EXPECT_EQ(TfmCustomerServices::Instance(), nullptr);
}

} // namespace workbenchtest
