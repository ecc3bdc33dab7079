// The service form with the contracts' frames registered, as in the program:
// the record, its reports, the excluded sub-types and the allowed changes of
// service are saved in one transaction, and the allowed-changes tab shows
// for stored outbound services under permission 530.
#include "catalogue/services/fm_Service.h"
#include "catalogue/un_CatalogueInit.h"
#include "contracts/un_ContractsInit.h"
#include "contracts/updatetypes/fr_OutServiceAllowChangeContractTo.h"
#include "contracts/updatetypes/fr_OutServiceExcludedContractUpdateTypes.h"
#include "core/functions/un_functions.h"
#include "dbengine/EngineApi.h"
#include "dbengine/ProcToolkit.h"
#include "platform/data/DatabaseError.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"

#include <QListWidget>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <set>
#include "held_rights.h"

namespace {

// Builds a small catalogue in which each count can be only 0 or 1, and replaces the permission
// check with a set of IDs the tests can change. Open loads a form as a user would see it, Edit
// changes one thing in each of the four saved parts, and Stored reads those parts back as one
// string.
class ServiceFormFramesTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterCatalogueDomainClasses();
        RegisterContractsDomainClasses();
        RegisterContractsForms();
    }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        // The first window installs the session's permission set: before ours.
        InitializePermissionSet();
        // The action list is shared by the whole process and the check installed next captures
        // this fixture. The former check is kept so that TearDown can put it back before the
        // fixture is gone.
        FSavedCheck = TSecureAction::GetSecureActionList()->GetPermissionCheck();
        // Held is read at each call, so a test can grant or withdraw a right between two forms.
        TSecureAction::GetSecureActionList()->SetPermissionCheck([this](int id) { return Held.count(id) > 0; });
        // Group 1 is inbound and group 2 is not, which makes service 50 inbound and services 40
        // and 41 outbound. 40 is the service edited, 41 the one it may change to.
        Exec("insert into dbo.GroupService (GroupID, description, inbound) values (1, 'SIMs', 1), (2, 'Contracts', 0)");
        Exec("insert into dbo.Service (ServiceID, Description, GroupID, CompanyID, isActive, AllocateType) values "
             "(50, 'SIM lines', 1, 1, 1, 0), (40, 'Fibre', 2, 1, 1, 1), (41, 'Voice', 2, 1, 1, 1)");
        Exec("insert into dbo.ServiceCompany (ServiceID, CompanyID) values (40, 1)");
        // The test's own report types in place of the seeded ones.
        Exec("delete from dbo.CustReportType");
        // With a single report type, item 0 of the report list is known to be this one, and a
        // count of 1 means it was saved.
        Exec("insert into dbo.CustReportType (CustReportTypeID, Description) values (1, 'Statement')");
        Exec("delete from dbo.ContractUpdateType");
        Exec("insert into dbo.ContractUpdateType (contractUpdateTypeID, description) values (1, 'New line')");
        // The only sub-type under the only update type, so Edit finds it as the first child of the
        // first node.
        Exec("insert into dbo.ContractUpdateSubType (contractUpdateSubTypeID, contractUpdateTypeID, description, obsolete) values "
             "(10, 1, 'Upgrade', 0)");
    }
    void TearDown() override
    {
        TSecureAction::GetSecureActionList()->SetPermissionCheck(FSavedCheck);
        OrvoDbTest::TearDown();
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QString Cell(const char* SQL) { return Db().ExecSQLScalar(QString::fromUtf8(SQL)).toString(); }
    // Load comes before DoDataModeAction, which then works on the loaded record. An ID of -1 opens
    // the form for a new service.
    static std::unique_ptr<TfmService> Open(int ID)
    {
        std::unique_ptr<TfmService> form(TfmBasic::Create<TfmService>());
        form->Load(ID);
        form->DoDataModeAction();
        return form;
    }
    // A page that is not in the tab widget has index -1, for which isTabVisible answers false, so
    // a removed tab counts as hidden as well.
    static bool TabShown(const TfmService& Form, QWidget* Tab) { return Form.pcMain->isTabVisible(Form.pcMain->indexOf(Tab)); }
    // Every change the save makes: description, reports, exclusions, allowed changes.
    QString Stored()
    {
        // Passing the four texts in one arg() call fills all the places in one go, so a percent
        // sign in a description could not be taken for a placeholder. Untouched, service 40 reads
        // "Fibre|0|0|0".
        return QStringLiteral("%1|%2|%3|%4")
            .arg(Cell("select Description from dbo.Service where ServiceID = 40"),
                 Cell("select count(*) from dbo.CustReportService where OUTServiceID = 40"),
                 Cell("select count(*) from dbo.ContractUpdateSubTypeExcludedService where OutServiceID = 40"),
                 Cell("select count(*) from dbo.ContractServiceValidChange where ServiceIdFrom = 40"));
    }
    // Needs both contract frames to be present, since it dereferences them; the calling test
    // asserts that first.
    static void Edit(TfmService& Form)
    {
        Form.SetDescription(QStringLiteral("Fibre 100"));
        Form.clbReports->item(0)->setCheckState(Qt::Checked);
        auto& excluded = static_cast<TfrOutServiceExcludedContractUpdateTypes&>(*Form.frExcludedUpdateTypes);
        ui::TreeControl& tree = *excluded.AnElTree;
        ui::TreeItem* upgrade = tree.TopItem(0)->Child(0);
        // Ticks the box through the model with the check state role, the way Qt's item delegate
        // does for a user's click.
        tree.model()->setData(tree.indexFromItem(upgrade, 0), int(Qt::Checked), Qt::CheckStateRole);
        auto& allowed = static_cast<TfrOutServiceAllowChangeContractTo&>(*Form.frAllowChangeContractTo);
        // Finds the row by its tag, which holds the service ID, so the order of the list does not
        // matter.
        for (ui::GridRow* row : allowed.AnElXTree->AllRows())
            if (row->Tag() == 41)
                allowed.AnElXTree->model()->setData(allowed.AnElXTree->IndexOf(row, 0), int(Qt::Checked), Qt::CheckStateRole);
        // Keeps the form usable after a save.
        Form.SetRemainOpenAfterSave(true);
    }

    // 33 and 365 stay held in all tests here; only 530 is granted and withdrawn.
    std::set<int> Held{33, 365, 530};
    TSecureActionList::TPermissionCheck FSavedCheck;
    // Routes the hook to the shared action list, and so to the check on Held. Objects that are not
    // secure actions are answered with false and left alone. As a member, the hook lasts as long
    // as the fixture.
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.ApplyToAction)> FApply{fn::ViewPermHooks.ApplyToAction, [](QObject& Object) {
        auto* action = qobject_cast<TSecureAction*>(&Object);
        if (!action)
            return false;
        TSecureAction::GetSecureActionList()->ApplyPermission(*action);
        return true;
    }};
};

// Saves the same edits twice, first with the last step made to fail and then with the real
// procedure.
TEST_F(ServiceFormFramesTest, TheSaveWritesRecordReportsExclusionsAndAllowedChangesTogether)
{
    auto form = Open(40);
    ASSERT_NE(form->frExcludedUpdateTypes, nullptr);
    ASSERT_NE(form->frAllowChangeContractTo, nullptr);
    Edit(*form);

    // A failure in the last step rolls every step back.
    const dbengine::ProcedureDef real = *dbengine::FindProcedure(QStringLiteral("dbo.spSaveContractServiceValidChangeFromTo"));
    // A copy, not a reference: registering another definition under the same name would otherwise
    // change what is kept here for putting back.
    dbengine::ProcedureDef refusing = real;
    // Only the body differs; name and parameters stay those of the real procedure, so the form
    // calls it as usual.
    refusing.Body = [](dbengine::ProcContext& c) { c.RaiseError(QStringLiteral("Change refused.")); };
    dbengine::RegisterProcedure(refusing);
    EXPECT_THROW(form->Save(), db::EDatabaseError);
    // Put back before the next checks. EXPECT_THROW does not end the test when it fails, so this
    // line is reached either way and later tests get the real procedure.
    dbengine::RegisterProcedure(real);
    EXPECT_EQ(Stored(), QStringLiteral("Fibre|0|0|0"));
    EXPECT_FALSE(Db().InTransaction());

    // The form was not reloaded, so this also shows that the refused save left the user's edits in
    // place.
    form->Save();
    EXPECT_EQ(Stored(), QStringLiteral("Fibre 100|1|1|1"));
}

TEST_F(ServiceFormFramesTest, TheAllowedChangesTabIsForStoredOutboundServicesUnderPermission530)
{
    // Service 40 shows the tab with the right and hides it without. A new service (-1) and the
    // inbound service 50 hide it although the right is held.
    struct Case {
        int ID;
        bool Held530;
        bool Shown;
    } cases[] = {{40, true, true}, {40, false, false}, {-1, true, false}, {50, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ID);
        // The set is changed before the form is opened, so the form is built under the rights of
        // the case.
        if (c.Held530)
            Held.insert(530);
        else
            Held.erase(530);
        auto form = Open(c.ID);
        EXPECT_EQ(TabShown(*form, form->tsAllowChangeContractTo), c.Shown);
        // This tab does not depend on permission 530: it shows for 40 in both cases and for a new
        // service, and is hidden only for the inbound service 50.
        EXPECT_EQ(TabShown(*form, form->tsExcludedContractUpdateTypes), c.ID != 50);
    }
    // The last case left 530 held, so the empty list is not due to a missing right.
    auto added = Open(-1);
    EXPECT_EQ(static_cast<TfrOutServiceAllowChangeContractTo&>(*added->frAllowChangeContractTo).AnElXTree->TopCount(), 0)
        << "a new service lists no changes";
}

} // namespace
