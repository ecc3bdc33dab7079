// The service form on a fresh database: tabs by direction, the type and
// allocation rules of new and stored services, the checks and the warning of
// Save, the LCR units, the password options, the "Show Tariffs" tab and the
// record saved with its reports in one transaction. The frames of the
// contracts subsystem are tested with the form in the contracts' tests.
#include "catalogue/services/fm_Service.h"
#include "catalogue/servicelinks/fr_ServiceTariffTypes.h"
#include "core/controls/un_RadioGroup.h"
#include "core/domain/un_Identity.h"
#include "core/functions/un_functions.h"
#include "dbengine/EngineApi.h"
#include "dbengine/ProcToolkit.h"
#include "platform/data/DatabaseError.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/ActingUser.h"
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <set>
#include "testing/ActingUser.h"

namespace {

// Each test runs on its own seeded database with the permission check and two hooks replaced. The
// services are 40 (outbound, complete), 50 (inbound) and 60 (outbound, with a company and a
// password type that are not seeded).
class ServiceFormTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        // The first window installs the session's permission set: before ours.
        InitializePermissionSet();
        // The previous check is kept so that TearDown can put it back. The replacement looks into
        // Held at every call, so a test can take a permission away midway by erasing its number.
        FSavedCheck = TSecureAction::GetSecureActionList()->GetPermissionCheck();
        TSecureAction::GetSecureActionList()->SetPermissionCheck([this](int id) { return Held.count(id) > 0; });
        // Group 1 is inbound, groups 2 and 3 outbound. Their default allocation types differ (2 is
        // Hardware, 0 is None), which lets a test tell whether the group's default was taken over.
        Exec("insert into dbo.GroupService (GroupID, description, inbound, DefaultAllocateType) values (1, 'Cellular', 1, 0), "
             "(2, 'Contracts', 0, 2), (3, 'Leases', 0, 0)");
        Exec("insert into dbo.company (companyID, CompanyName) values (2, 'South')");
        Exec("insert into dbo.Stock (stockID, description) values (7, 'LCR seven'), (9, 'LCR nine'), (11, 'Router')");
        Exec("insert into dbo.ServicePasswordType (id, Description) values (1, 'Digits'), (2, 'Letters and digits')");
        // The test's own report types in place of the seeded ones.
        Exec("delete from dbo.CustReportType");
        Exec("insert into dbo.CustReportType (CustReportTypeID, Description) values (1, 'Statement'), (2, 'Usage')");
        // Service 40 stores allocation type 1, Line, which differs from the default of its own
        // group, and a null lease count. Service 60 points at company 99 and password type 9 to
        // exercise values missing from the lists.
        Exec("insert into dbo.Service (ServiceID, Description, GroupID, CompanyID, isActive, AllocateType, PasswordType, "
             "DefaultContractLeasecount) values (40, 'Fibre', 2, 1, 1, 1, 2, null), (50, 'SIM lines', 1, 1, 1, 0, null, 3), "
             "(60, 'Odd', 2, 99, 1, 0, 9, 3)");
        Exec("insert into dbo.ServiceCompany (ServiceID, CompanyID) values (40, 1)");
    }
    void TearDown() override
    {
        // The replaced check captures this fixture, so it has to be taken out of the shared action
        // list before the fixture is destroyed.
        TSecureAction::GetSecureActionList()->SetPermissionCheck(FSavedCheck);
        OrvoDbTest::TearDown();
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QVariant Cell(const char* SQL) { return Db().ExecSQLScalar(QString::fromUtf8(SQL)); }
    // Opens the form the way the tests need it: the direction for a new service is set before
    // Load, and DoDataModeAction follows once the record is loaded. An ID of -1 stands for a new
    // service, and Inbound matters for that case.
    static std::unique_ptr<TfmService> Open(int ID, bool Inbound = false)
    {
        std::unique_ptr<TfmService> form(TfmBasic::Create<TfmService>());
        form->SetForceNewServiceAsInbound(Inbound);
        form->Load(ID);
        form->DoDataModeAction();
        return form;
    }
    static bool TabShown(const TfmService& Form, QWidget* Tab) { return Form.pcMain->isTabVisible(Form.pcMain->indexOf(Tab)); }
    // Setting the index from code does not make a QComboBox emit activated, which is a signal for
    // user choices. It is emitted by hand so that the form reacts as if the user had picked the
    // group.
    static void ChooseGroup(TfmService& Form, int GroupID)
    {
        const int index = Form.cboGroup->findData(GroupID);
        Form.cboGroup->setCurrentIndex(index);
        emit Form.cboGroup->activated(index);
    }

    // The permission numbers granted at the start of each test. 529 is the one that lets a stored
    // service change its allocation type.
    std::set<int> Held{33, 158, 324, 529, 530};
    TSecureActionList::TPermissionCheck FSavedCheck;
    // Applies the replaced permission check to secure actions, and answers false for other objects
    // to say they were not handled.
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.ApplyToAction)> FApply{fn::ViewPermHooks.ApplyToAction, [](QObject& Object) {
        auto* action = qobject_cast<TSecureAction*>(&Object);
        if (!action)
            return false;
        TSecureAction::GetSecureActionList()->ApplyPermission(*action);
        return true;
    }};
    // The LCR units are the stock types of classification 17 (the inventory's to answer).
    orvotest::ScopedHook<decltype(TServiceFormSeams::StockByClassification)> FStock{
        TServiceFormSeams::StockByClassification, [](int Classification, IOwnedItemList& List) {
            ASSERT_EQ(Classification, 17);
            IntfCast<IIdentityDescription>(List.Add())->setIdDescription(7, QStringLiteral("LCR seven"));
            IntfCast<IIdentityDescription>(List.Add())->setIdDescription(9, QStringLiteral("LCR nine"));
        }};
};

TEST_F(ServiceFormTest, TheTabsFollowTheDirection)
{
    // For a new service (-1) the direction comes from the tree it is opened from. For 50 and 40 it
    // comes from the stored group, so 50 is inbound although the flag passed is false.
    struct Case {
        int ID;
        bool FromInboundTree;
        bool Inbound;
    } cases[] = {{-1, true, true}, {-1, false, false}, {50, false, true}, {40, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ID);
        auto form = Open(c.ID, c.FromInboundTree);
        EXPECT_EQ(form->GetInbound(), c.Inbound);
        EXPECT_EQ(TabShown(*form, form->tsValidSimTypes), c.Inbound);
        for (QWidget* tab : {form->tsReports, form->tsAutomatedLCRUnits, form->tsMisc, form->tsApplicableCompanies,
                             form->tsAlerts, form->tsPasswordOptions})
            EXPECT_EQ(TabShown(*form, tab), !c.Inbound) << tab->objectName().toStdString();
        // The form is not shown in this test, so isVisible would be false for every control.
        // isVisibleTo asks whether the control would appear if the form did.
        EXPECT_EQ(form->pnlSipTrunks->isVisibleTo(form.get()), !c.Inbound);
        EXPECT_EQ(form->cboAllocationType->isVisibleTo(form.get()), !c.Inbound);
        EXPECT_FALSE(TabShown(*form, form->tsExcludedContractUpdateTypes)) << "no frame registered";
        EXPECT_EQ(form->rgServiceType->isEnabled(), c.ID == -1);
        EXPECT_EQ(form->windowTitle().startsWith(c.Inbound ? QStringLiteral("Inbound Service: ") : QStringLiteral("Outbound Service: ")),
                  true);
        if (c.ID == -1)
            EXPECT_TRUE(form->chkActive->isChecked());
    }
}

// Hiding the current tab must not leave the page control on a page of the wrong direction. The
// outbound group list is replaced too, leaving the one inbound group with nothing chosen.
TEST_F(ServiceFormTest, SwitchingToInboundLeavesAHiddenTabForTheNearestVisibleOne)
{
    auto form = Open(-1);
    form->pcMain->setCurrentWidget(form->tsMisc);
    form->SetInbound(true);
    EXPECT_EQ(form->pcMain->currentWidget(), form->tsValidSimTypes) << "the nearest visible tab before Misc";
    EXPECT_EQ(form->GetGroupID(), -1);
    EXPECT_EQ(form->cboGroup->count(), 1) << "the inbound groups";
}

TEST_F(ServiceFormTest, ClickingATabLeavesEveryVisibleTabInView)
{
    auto form = Open(-1);
    // The form is really shown here, because the clicks and the rectangles compared below need a
    // laid-out tab bar.
    form->show();
    QTabBar& bar = *form->pcMain->tabBar();
    for (int i = 0; i < bar.count(); ++i) {
        if (!bar.isTabVisible(i))
            continue;
        // The rectangle is read again for each click, since the previous click may have moved the
        // tabs. The ASSERT proves that the click hit the intended tab before the others are
        // checked.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(i).center());
        ASSERT_EQ(bar.currentIndex(), i);
        for (int j = 0; j < bar.count(); ++j)
            if (bar.isTabVisible(j))
                EXPECT_TRUE(bar.rect().contains(bar.tabRect(j))) << "after tab " << i << ", tab " << j << " is out of view";
    }
    form->hide();
}

TEST_F(ServiceFormTest, AStoredServiceChangesItsAllocationTypeOnlyWithPermission529)
{
    // The pass with the permission must come first, because the second pass erases 529 from Held
    // for the rest of the test.
    for (bool held : {true, false}) {
        SCOPED_TRACE(held);
        if (!held)
            Held.erase(529);
        auto stored = Open(40);
        EXPECT_EQ(stored->cboAllocationType->isEnabled(), held);
        // Group 3 has the default None, so a stored service that wrongly followed its group would
        // change from Line to None here.
        ChooseGroup(*stored, 3);
        EXPECT_EQ(stored->GetAllocateType(), TContractAllocType::Line) << "a stored service keeps its type";
        // A new service is free of the permission: its box is enabled in both passes, and its type
        // moves from Line to Hardware when group 2 is chosen.
        auto added = Open(-1);
        EXPECT_TRUE(added->cboAllocationType->isEnabled());
        EXPECT_EQ(added->GetAllocateType(), TContractAllocType::Line) << "no group: Line";
        ChooseGroup(*added, 2);
        EXPECT_EQ(added->GetAllocateType(), TContractAllocType::Hardware) << "the group's default";
    }
}

// The checks run in order, company before group, so filling in the company uncovers the second
// message. The count of 3 is the seeded services, which shows that neither attempt wrote a row.
TEST_F(ServiceFormTest, SaveRefusesAServiceWithoutCompanyOrGroup)
{
    auto form = Open(-1);
    form->SetDescription(QStringLiteral("New"));
    EXPECT_EQ(orvotest::ErrorOf([&] { form->Save(); }), QStringLiteral("Please specify a company."));
    form->SetCompanyID(2);
    EXPECT_EQ(orvotest::ErrorOf([&] { form->Save(); }), QStringLiteral("Please specify a group."));
    EXPECT_EQ(Cell("select count(*) from dbo.Service").toInt(), 3);
}

TEST_F(ServiceFormTest, StoredValuesTheListsLackShowAsNothingChosenExceptThePasswordType)
{
    // Service 60 has a stored lease count of 3, which is shown unchanged, while its unlisted
    // company reads back as -1.
    auto form = Open(60);
    EXPECT_EQ(form->GetCompanyID(), -1) << "company 99 is not listed";
    EXPECT_EQ(form->GetDefaultLeasecount(), 3);
    EXPECT_EQ(form->GetPasswordType(), 9) << "kept as stored, so the service opens";
    auto fibre = Open(40);
    EXPECT_EQ(fibre->GetDefaultLeasecount(), 1) << "null shows as 1";
    EXPECT_EQ(fibre->GetPasswordType(), 2);
    EXPECT_EQ(fibre->cboPasswordType->currentText(), QStringLiteral("Letters and digits"));

    // The type switched away from the stored group's direction.
    auto form2 = Open(40);
    // Group 2 is outbound, so it drops out of the list when the direction changes. Save then has
    // to stop at the group check instead of writing the old group.
    form2->SetInbound(true);
    EXPECT_EQ(form2->GetGroupID(), -1);
    EXPECT_EQ(orvotest::ErrorOf([&] { form2->Save(); }), QStringLiteral("Please specify a group."));
}

TEST_F(ServiceFormTest, AnActiveOutboundServiceWithoutCompaniesAsksAndCancelKeepsItUnsaved)
{
    auto form = Open(-1);
    form->SetDescription(QStringLiteral("Cloud"));
    form->SetCompanyID(2);
    // Group 3 is outbound and a new service starts active, so with no company ticked all
    // conditions of the warning are met.
    ChooseGroup(*form, 3);
    uitest::ModalResponder modal;
    const QString warning = QStringLiteral("No applicable company checked for this active outbound service!\r\nPlease select "
                                           "\"Cancel\" and select at least one\r\nor \"Ignore\" to save anyways.");
    // The answer has to be registered before Save, because Save waits on the message box while it
    // is open.
    modal.ExpectMessage(warning, ui::ModalResult::mrCancel);
    form->Save();
    // Cancel takes the user to the tab where the companies are ticked, and the row count below
    // shows that nothing was stored.
    EXPECT_EQ(form->pcMain->currentWidget(), form->tsApplicableCompanies);
    EXPECT_EQ(Cell("select count(*) from dbo.Service where Description = 'Cloud'").toInt(), 0);

    modal.ExpectMessage(warning, ui::ModalResult::mrIgnore);
    form->Save();
    EXPECT_EQ(Cell("select count(*) from dbo.Service where Description = 'Cloud'").toInt(), 1);
    // A positive ID shows that the form took over the number of the new row instead of keeping -1.
    EXPECT_GT(form->GetID(), 0);
    EXPECT_FALSE(form->rgServiceType->isEnabled()) << "the saved values came back into the form";
}

TEST_F(ServiceFormTest, AStoredUnitOutsideTheClassificationShowsAsATickedExtraRow)
{
    // Unit 9 belongs to the classification and 11 does not. The tree therefore has the two
    // classified rows, with 9 ticked, followed by an extra row for 11.
    Exec("insert into dbo.ServiceAutomatedLCRStock (ServiceID, StockID) values (40, 9), (40, 11)");
    auto form = Open(40);
    QTreeWidget& tree = *form->tvAutomatedLCRUnits;
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    EXPECT_EQ(tree.topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(tree.topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(tree.topLevelItem(2)->text(0), QStringLiteral("Router"));
    EXPECT_EQ(tree.topLevelItem(2)->text(1), QStringLiteral("Not an ALU!"));
    EXPECT_EQ(tree.topLevelItem(2)->checkState(0), Qt::Checked);
    // Ticking unit 7 as well shows that the list is read from the current ticks and not from what
    // was stored. The extra row still counts, giving 7, 9 and 11.
    tree.topLevelItem(0)->setCheckState(0, Qt::Checked);
    const IOwnedItemListPtr units = form->GetAutomatedLCRUnitsList();
    QList<int> ids;
    for (int i = 0; i < units->Count(); ++i)
        ids << IntfCast<IIdentity>(units->Item(i))->getId();
    EXPECT_EQ(ids, QList<int>({7, 9, 11})) << "the ticked rows in tree order";
}

TEST_F(ServiceFormTest, OnlyTheFirstBlankOfTheAddressIsDropped)
{
    // In the third case the blank after "a" goes and the one before the @ stays, so "a nn
    // @example.com" reads as "ann @example.com". A single blank becomes empty text.
    struct Case {
        const char *Typed, *Read;
    } cases[] = {{"ann@example.com", "ann@example.com"}, {"ann @example.com", "ann@example.com"},
                 {"a nn @example.com", "ann @example.com"}, {" ", ""}};
    auto form = Open(40);
    for (const Case& c : cases) {
        form->edtSendPasswordEmailAddr->setText(QString::fromLatin1(c.Typed));
        EXPECT_EQ(form->GetSendPasswordEmailAddr(), QString::fromLatin1(c.Read)) << c.Typed;
    }
    // The setter drops the first blank as well, so the edit box already shows the shortened
    // address.
    form->SetSendPasswordEmailAddr(QStringLiteral("b ob@example.com"));
    EXPECT_EQ(form->edtSendPasswordEmailAddr->text(), QStringLiteral("bob@example.com")) << "and when it is shown";
}

TEST_F(ServiceFormTest, ShowTariffsIsForStoredServicesAndAddsAndRemovesItsTab)
{
    auto added = Open(-1);
    EXPECT_FALSE(added->secaShowTariffTypesTab->GetEnabled());
    // One tariff type is linked to service 40, which accounts for the single top row expected in
    // the frame's tree.
    Exec("insert into dbo.TariffType (tariffTypeID, description, IsActive) values (7, 'Standard', 1)");
    Exec("insert into dbo.ServiceTariffType (serviceId, TariffTypeID) values (40, 7)");
    auto form = Open(40);
    EXPECT_TRUE(form->secaShowTariffTypesTab->GetEnabled());
    // The count includes hidden tabs. It is also the index of the added tab, as that one is
    // appended at the end.
    const int tabs = form->pcMain->count();
    form->secaShowTariffTypesTab->trigger();
    ASSERT_EQ(form->pcMain->count(), tabs + 1);
    EXPECT_EQ(form->pcMain->tabText(tabs), QStringLiteral("Tariffs"));
    EXPECT_EQ(form->frServiceTariffTypes->AnElTree->TopCount(), 1);
    // The tab is made current before it is removed, so the form has to pick another page and goes
    // to the general one.
    form->pcMain->setCurrentIndex(tabs);
    form->secaShowTariffTypesTab->trigger();
    EXPECT_EQ(form->pcMain->count(), tabs);
    EXPECT_EQ(form->pcMain->currentWidget(), form->tsGeneral);
}

TEST_F(ServiceFormTest, TheRecordAndItsReportsAreSavedInOneTransaction)
{
    auto form = Open(40);
    ASSERT_EQ(form->clbReports->count(), 2);
    // Row 1 is the second report type, "Usage" with ID 2, which is the value looked for in
    // dbo.CustReportService at the end.
    form->clbReports->item(1)->setCheckState(Qt::Checked);
    form->SetDescription(QStringLiteral("Fibre 100"));
    // The same form is saved a second time after the refused attempt, so it must stay open.
    form->SetRemainOpenAfterSave(true);

    // The definition is copied by value before the replacement is registered under the same name,
    // so the real one can be registered again afterwards.
    const dbengine::ProcedureDef real = *dbengine::FindProcedure(QStringLiteral("dbo.spUpdateCustReportService"));
    dbengine::ProcedureDef refusing = real;
    refusing.Body = [](dbengine::ProcContext& c) { c.RaiseError(QStringLiteral("Report refused.")); };
    dbengine::RegisterProcedure(refusing);
    // EXPECT_THROW lets the test go on after a failure, so the real procedure is restored either
    // way. An ASSERT here could leave the refusing one registered for later tests.
    EXPECT_THROW(form->Save(), db::EDatabaseError);
    dbengine::RegisterProcedure(real);
    // The service record itself was acceptable and the reports were refused. The old description
    // shows that the record was undone together with them.
    EXPECT_EQ(Cell("select Description from dbo.Service where ServiceID = 40").toString(), QStringLiteral("Fibre")) << "rolled back";
    EXPECT_FALSE(Db().InTransaction());

    form->Save();
    EXPECT_EQ(Cell("select Description from dbo.Service where ServiceID = 40").toString(), QStringLiteral("Fibre 100"));
    EXPECT_EQ(Cell("select group_concat(CustReportTypeID) from dbo.CustReportService where OUTServiceID = 40").toString(),
              QStringLiteral("2"));
    EXPECT_EQ(Cell("select PasswordType from dbo.Service where ServiceID = 40").toInt(), 2);
}

TEST_F(ServiceFormTest, ValidSimTypesAreInsertedEditedAndRemovedThroughTheStockDialog)
{
    // Drives the replaced dialog: 0 means Cancel, any other number is the stock ID to return. The
    // same number is used as the maximum allowed, so choosing 9 puts "9" in the third column.
    int answer = 0;
    orvotest::ScopedHook dialog(TServiceFormSeams::EditServiceStock, [&](QWidget*, IOrvoServiceRequiredStock& Stock) {
        if (answer == 0)
            return false;   // Cancel
        Stock.SetStockID(answer);
        Stock.SetStockDescr(QStringLiteral("Stock %1").arg(answer));
        Stock.SetMinRequired(1);
        Stock.SetMaxAllowed(answer);
        return true;
    });
    auto form = Open(50);
    QTreeWidget& list = *form->lvRequiredStock;
    form->actReqStockEdit->Execute();     // no row selected: nothing
    form->actReqStockRemove->Execute();
    form->actReqStockInsert->Execute();   // cancelled
    EXPECT_EQ(list.topLevelItemCount(), 0);
    answer = 7;
    form->actReqStockInsert->Execute();
    answer = 9;
    form->actReqStockInsert->Execute();
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.topLevelItem(1)->text(0), QStringLiteral("Stock 9"));
    EXPECT_EQ(list.topLevelItem(1)->text(2), QStringLiteral("9"));
    // Editing changes the chosen row in place: the stocks go from 7, 9 to 11, 9. Removing the
    // second row then leaves 11 as the first and sole row.
    list.setCurrentItem(list.topLevelItem(0));
    answer = 11;
    form->actReqStockEdit->Execute();
    EXPECT_EQ(form->GetRequiredStockList()->GetItem(0)->GetStockID(), 11);
    list.setCurrentItem(list.topLevelItem(1));
    form->actReqStockRemove->Execute();
    ASSERT_EQ(form->GetRequiredStockList()->Count(), 1);
    EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("Stock 11"));
}

TEST_F(ServiceFormTest, AutoPasswordShowsForAChosenTypeAndTheLengthsBoundEachOther)
{
    // The wide stored range of 0 to 30 leaves room for the values 12 and 6 set below, which a
    // narrower range would clamp.
    Exec("update dbo.Service set MinPasswordLength = 0, MaxPasswordLength = 30 where ServiceID = 40");
    auto form = Open(40);
    EXPECT_FALSE(form->chkAutoPassword->isHidden()) << "shown when the form opens";
    struct Case {
        int Index;
        bool Visible;
    } cases[] = {{-1, false}, {0, true}};
    for (const Case& c : cases) {
        form->cboPasswordType->setCurrentIndex(c.Index);
        // Emitted by hand because changing the index from code does not count as a user's choice.
        // Index -1 means no password type, so automatic passwords are not offered.
        emit form->cboPasswordType->activated(c.Index);
        EXPECT_EQ(!form->chkAutoPassword->isHidden(), c.Visible) << c.Index;
    }
    // Each box limits the other: a maximum length of 12 becomes the upper bound of the minimum,
    // and a minimum of 6 the lower bound of the maximum. The minimum can thus not pass the
    // maximum.
    form->speMaxPasswordLength->setValue(12);
    EXPECT_EQ(form->speMinPasswordLength->maximum(), 12);
    form->speMinPasswordLength->setValue(6);
    EXPECT_EQ(form->speMaxPasswordLength->minimum(), 6);
}

} // namespace
