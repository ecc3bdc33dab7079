// A new installation's first day, as a new user goes about it: the program
// starts on a fresh embedded database, the first administrator logs in, and
// the reference data, the first customer's parts, a line, a task, a reason
// for signing and a contract carrying the line are made through the windows,
// one after the other, without a row put in by hand, each dialog answered by
// pressing what the user sees: the contract's line is picked from the
// service's free lines, the contract is renewed for a term the database
// offers, and a second contract that takes the line for a time the first
// still held it is refused by the server; then a clerk given rights 1 and 2
// logs in, adds and edits a customer and finds what he may not do refused.
#include "app/un_OrvoProgram.h"
#include "app/tests/ProgramSuite.h"
#include "testing/StateListener.h"
#include "catalogue/countries/fm_Country.h"
#include "catalogue/countries/fm_ViewCountries.h"
#include "catalogue/ptts/fm_PTT.h"
#include "catalogue/ptts/fm_ViewPTTs.h"
#include "catalogue/servicegroups/fm_ServiceGroup.h"
#include "catalogue/servicegroups/fm_ViewServiceGroups.h"
#include "catalogue/servicelinks/fm_ViewServices.h"
#include "catalogue/servicelinks/fm_ViewServiceTariffType.h"
#include "catalogue/services/fm_Service.h"
#include "catalogue/tarifftypes/fm_TariffType.h"
#include "catalogue/tarifftypes/fm_ViewTariffTypes.h"
#include "catalogue/tarifftypes/fr_TariffTypeRatingOptions.h"
#include "contracts/allocations/fm_LineAllocation.h"
#include "contracts/allocations/fr_ContractLeases.h"
#include "contracts/billingframe/fr_BillingPresentation.h"
#include "contracts/billingview/un_BillingPresentationNodes.h"
#include "contracts/contractform/fm_Contract.h"
#include "contracts/perioddialogs/fm_ContractTariffType.h"
#include "contracts/renewals/fm_ContractRenewal_New.h"
#include "contracts/renewals/fr_SelectContractTerm.h"
#include "contracts/renewalstab/fr_ContractTerms.h"
#include "contracts/lineform/fm_Line.h"
#include "contracts/lines/fm_LineTariffType.h"
#include "contracts/linesearch/fm_ViewLines.h"
#include "contracts/updatetypes/fm_ContractUpdateTypes.h"
#include "contracts/updatetypes/fm_ViewContractUpdateTypes.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_CommandLine.h"
#include "core/session/un_DbSrv.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "dbengine/EngineApi.h"
#include "platform/rtl/DateTime.h"
#include "core/system/un_Paths.h"
#include "customers/attachrest/un_AttachmentREST.h"
#include "customers/form/fm_Customer.h"
#include "customers/list/fm_ViewCustomers.h"
#include "customers/personform/fm_CustContact.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"
#include "monitoring/usagetracking/fm_CustUsageTracking.h"
#include "parties/companyform/fm_Company.h"
#include "parties/companyform/fm_ViewCompanies.h"
#include "parties/custgroups/fm_CustGroup.h"
#include "parties/custgroups/fm_ViewCustGroups.h"
#include "parties/custgroups/fr_CustGroupCustomers.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "parties/masterstatus/fm_CustCategoryStatus.h"
#include "parties/masterstatus/fm_ViewCustCategoryStatuses.h"
#include "parties/officeform/fm_Office.h"
#include "parties/officeform/fm_ViewOffices.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "core/controls/un_RadioGroup.h"
#include "shell/base/un_SecureAction.h"
#include "shell/devbench/un_TestBenchClasses.h"
#include "shell/dialogs/fm_OrvoFireDACErrorDlg.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "shell/lookups/fm_LookupMembers.h"
#include "shell/lookups/fm_TaskSubCategories.h"
#include "shell/startup/fm_FirstAdministrator.h"
#include "shell/startup/fm_Login.h"
#include "shell/startup/fm_Main.h"
#include "shell/startup/un_Startup.h"
#include "shell/startup/un_UnitLifecycle.h"
#include "shell/users/fm_UserGroupViewPermission.h"
#include "shell/users/fm_ViewUsers.h"
#include "tasks_comms/sms/un_ZavSmsHelper.h"
#include "tasks_comms/taskforms/fm_Task.h"
#include "tasks_comms/taskmanager/fm_TaskManager.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ui/ComboTexts.h"
#include "testing/ui/ModalResponder.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// Runs the program for one test in a temporary root folder, with scripted answers to its dialogs.
// GoogleTest makes a new fixture object for each test, so no rows carry over from one test to the
// next. Members are destroyed in reverse order of declaration, which is why FKept stands first.
class FirstDay : public ::testing::Test {
    // The program starts and ends within each test: what its start installs
    // (hooks, classes, caches) goes with the test, after everything else.
    orvotest::KeptProcessState FKept;

protected:
    // The root folder and the arguments are set before the units initialise, so that whatever
    // reads them while starting sees the test's values. A failed ASSERT here skips the test body,
    // but TearDown still runs.
    void SetUp() override
    {
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path());
        TCommandLine::SetArguments({QStringLiteral("-noversioncheck")});
        AddProgramUnits(FUnits);
        FUnits.Initialize();
        ASSERT_TRUE(FLogin.StartIfEmbedded());
    }
    // Undoes SetUp in reverse: services, units, arguments, root. The clocks are cleared first
    // because a test that stops at a failed ASSERT may not have reached its own reset of them.
    void TearDown() override
    {
        dbengine::SetServerClock({});
        TOrvoDefaults::SetServerClock({});
        FLogin.Stop();
        FUnits.Finalize();
        TCommandLine::ResetArguments();
        FRootToken.Release();
    }
    // Reads one value over a connection of the test's own, opened at the first call and kept for
    // the rest of the test, so checks do not go through the program's session. A valid Value is
    // bound as the statement's single parameter; the default, an invalid variant, means there is
    // none. Callers use toInt, which turns an invalid variant into 0, and the ASSERT_GT checks
    // after a save catch that.
    QVariant Cell(const QString& Sql, const QVariant& Value = {})
    {
        if (!FPeek)
            FPeek = apptest::PeekConnection();
        return Value.isValid() ? FPeek->ExecSQLScalar(Sql, {Value}) : FPeek->ExecSQLScalar(Sql);
    }
    // The list window a menu row opens, as the main window's child.
    template <class TList>
    TList& Open(TfmMain& Main, const QString& Path)
    {
        // The method returns a reference, so it cannot use ASSERT, which needs a void function. A
        // missing window therefore ends the test with an exception.
        QAction* item = Main.MenuItem(Path);
        EXPECT_NE(item, nullptr) << qPrintable(Path);
        EXPECT_TRUE(item && item->isVisible() && item->isEnabled()) << qPrintable(Path);
        item->trigger();
        // The first child window of the wanted type is returned, so two open windows of one type
        // would not be told apart.
        for (QWidget* w : Main.ChildWindows())
            if (auto* list = qobject_cast<TList*>(w))
                return *list;
        ADD_FAILURE() << "no window from " << qPrintable(Path);
        throw std::runtime_error("no window");
    }
    // Answers a picker as a user does: search, click the row, press Select.
    template <class TPicker>
    void ExpectPick(const QString& Field, const QVariant& Value)
    {
        // This only queues the answer. It has to come before the command that opens the picker,
        // because that command does not return until the picker has closed.
        Modal.ExpectPick<TPicker>(Field, Value);
    }
    // Matches the whole text, case included. A failed ASSERT leaves only this helper, not the test
    // that called it, and the combo then keeps its old choice.
    static void ChooseText(QComboBox* Combo, const QString& Text)
    {
        const int at = Combo->findText(Text);
        ASSERT_GE(at, 0) << qPrintable(Combo->objectName()) << " has no " << qPrintable(Text);
        Combo->setCurrentIndex(at);
    }
    // More than one match is a failure too, though the first is still returned; no match gives
    // null.
    static QListWidgetItem* Item(QListWidget& List, const QString& Text)
    {
        const auto found = List.findItems(Text, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << qPrintable(List.objectName()) << " " << qPrintable(Text);
        return found.isEmpty() ? nullptr : found.front();
    }
    // Looks for the ID in the items' data, not in their text, so it works whatever the rows are
    // called.
    static void Choose(QComboBox* Combo, int ID)
    {
        const int at = Combo->findData(ID);
        ASSERT_GE(at, 0) << qPrintable(Combo->objectName()) << " has no " << ID;
        Combo->setCurrentIndex(at);
    }

    // A customer added with "Add" on the workbench; its ID.
    int AddCustomer(TfmCustomerServices& Workbench, const QString& Name, int CompanyID, int OfficeID, int StatusID)
    {
        Modal.ExpectDialog<TfmCustomer>([&Name, CompanyID, OfficeID, StatusID](TfmCustomer& d) {
            d.edtAccountName->setText(Name);
            Choose(d.cboMasterStatus, StatusID);
            Choose(d.cboCompany, CompanyID);
            // Setting a combo's index from code does not emit the signal of a user's choice, so
            // the dialog is told of the new company directly. The office is chosen after that,
            // when the office list can belong to the company.
            d.CompanyChangedByUser();
            Choose(d.cboOffice, OfficeID);
            uitest::Press(d, "Save");
        });
        Workbench.actInsertRec->Execute();
        // The ID is found by the name, so each customer a test adds needs a name of its own.
        return Cell(QStringLiteral("select CustID from dbo.Customer where AcctName = :n"), Name).toInt();
    }

    // Answers are queued here before the command that opens the dialog. A handler may queue more
    // answers for the dialogs its own presses will open, which is how nested dialogs are scripted
    // below.
    uitest::ModalResponder Modal;

private:
    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    TUnitLifecycle FUnits;
    TEmbeddedLoginService FLogin;
    // Declared last, so the connection is closed before the members above are destroyed.
    std::unique_ptr<db::Connection> FPeek;
};

// One long test, because each step needs the IDs of the rows made before it. The steps share a
// pattern: queue the dialog's answers, run the command, then read the saved row back with Cell.
// ASSERT guards the values later steps build on, EXPECT the ones that nothing else depends on.
TEST_F(FirstDay, TheFirstCustomerAndItsPartsAreMadeThroughTheWindowsAlone)
{
    const QString password = QStringLiteral("first day 42");
    // With the administrator made beforehand, the start-up is expected to show the log-in only and
    // not the first-administrator dialog.
    ASSERT_EQ(CreateAdminFromCommandLine(QStringLiteral("boss"), password), 0);
    Modal.ExpectDialog<TfmLogin>([&password](TfmLogin& d) {
        // The name is only checked, not typed: the log-in dialog has to bring it along by itself.
        EXPECT_EQ(d.edtUserName->text(), QStringLiteral("boss")) << "the new administrator is offered";
        d.edtPassword->setText(password);
        uitest::Press(d, "Login");
    });
    TOrvoStartup startup;
    ASSERT_TRUE(startup.Start());
    TfmMain& main = *startup.MainWindow();
    EXPECT_TRUE(main.isMaximized());

    // A country for the company.
    auto& countries = Open<TfmViewCountries>(main, QStringLiteral("Maintenance > Countries"));
    Modal.ExpectDialog<TfmCountry>([](TfmCountry& d) {
        d.edtDescription->setText(QStringLiteral("Homeland"));
        uitest::Press(d, "Save");
    });
    countries.actInsertRec->Execute();
    const int countryID = Cell(QStringLiteral("select countryID from dbo.Country where description = 'Homeland'")).toInt();
    ASSERT_GT(countryID, 0);

    // The company and its office.
    auto& companies = Open<TfmViewCompanies>(main, QStringLiteral("Maintenance > Companies"));
    Modal.ExpectDialog<TfmCompany>([this, countryID](TfmCompany& d) {
        d.edtCompanyName->setText(QStringLiteral("Acme Telecom"));
        d.edtDisplayAs->setText(QStringLiteral("Acme"));
        d.edtShortDesc->setText(QStringLiteral("ACM"));
        // Queued inside the handler because the country picker opens from within this dialog, at
        // the Execute on the next line.
        ExpectPick<TfmViewCountries>(QStringLiteral("ID"), countryID);
        d.actSelectCountry->Execute();
        uitest::Press(d, "Save");
    });
    companies.actInsertRec->Execute();
    const int companyID = Cell(QStringLiteral("select companyID from dbo.company where CompanyName = 'Acme Telecom'")).toInt();
    // The bound is 1 here, where the country needed only more than 0: ID 1 must not be the new
    // company's. The office and the first customer are held to the same bound.
    ASSERT_GT(companyID, 1);

    auto& offices = Open<TfmViewOffices>(main, QStringLiteral("Maintenance > Offices"));
    Modal.ExpectDialog<TfmOffice>([this, companyID](TfmOffice& d) {
        d.edtDescription->setText(QStringLiteral("Harbour Office"));
        // The office dialog picks its company from the same list window that the step before
        // opened as a child window, this time as a modal picker.
        ExpectPick<TfmViewCompanies>(QStringLiteral("companyID"), companyID);
        d.secInsertCompany->Execute();
        uitest::Press(d, "Save");
    });
    offices.actInsertRec->Execute();
    const int officeID = Cell(QStringLiteral("select officeID from dbo.office where description = 'Harbour Office'")).toInt();
    ASSERT_GT(officeID, 1);

    // A master status for customers.
    auto& statuses = Open<TfmViewCustCategoryStatuses>(main, QStringLiteral("Maintenance > Customer Category Status"));
    Modal.ExpectDialog<TfmCustCategoryStatus>([](TfmCustCategoryStatus& d) {
        d.edtDescription->setText(QStringLiteral("Active"));
        uitest::Press(d, "Save");
    });
    statuses.actInsertRec->Execute();
    const int statusID = Cell(QStringLiteral("select CustCategoryStatusID from dbo.CustCategoryStatus where Description = 'Active'")).toInt();
    ASSERT_GT(statusID, 0);

    // The first customer gets its account number from the server.
    TfmCustomerServices* workbench = TfmCustomerServices::Instance();
    ASSERT_NE(workbench, nullptr);
    const int custID = AddCustomer(*workbench, QStringLiteral("First Client"), companyID, officeID, statusID);
    ASSERT_GT(custID, 1);
    // The account number is the customer's ID as text, so customer 7 would have account number
    // "7". The contact dialog below is checked against the same text.
    EXPECT_EQ(Cell(QStringLiteral("select AcctNo from dbo.Customer where CustID = %1").arg(custID)).toString(), QString::number(custID));

    // A person of that customer, added from the people list.
    auto& people = Open<TfmViewUsers>(main, QStringLiteral("Maintenance > Users / People > Users / People"));
    Modal.ExpectDialog<TfmCustContact>([this, custID](TfmCustContact& d) {
        EXPECT_TRUE(d.btnSelectCustomer->isVisible()) << "the customer can be chosen";
        d.edtFirstName->setText(QStringLiteral("Pat"));
        d.edtSurname->setText(QStringLiteral("Client"));
        ExpectPick<TfmViewCustomers>(QStringLiteral("CustID"), custID);
        d.actSelectCustomer->Execute();
        // Picking the customer has to fill in the account number, which shows that the chosen row
        // reached the dialog before it is saved.
        EXPECT_EQ(d.edtAccountNo->text(), QString::number(custID));
        uitest::Press(d, "Save");
    });
    people.actInsertRec->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select CustID from dbo.CustContact where FirstName = 'Pat'")).toInt(), custID);

    // A customer group with that customer as its member.
    auto& groups = Open<TfmViewCustGroups>(main, QStringLiteral("Maintenance > Customer Groups"));
    Modal.ExpectDialog<TfmCustGroup>([this, custID](TfmCustGroup& d) {
        d.edtDescription->setText(QStringLiteral("Harbour clients"));
        ExpectPick<TfmViewCustomers>(QStringLiteral("CustID"), custID);
        d.frCustGroupCustomers->secaAddCustomer->Execute();
        uitest::Press(d, "Save");
    });
    groups.actInsertRec->Execute();
    const int groupID = Cell(QStringLiteral("select ID from dbo.CustGroup where Description = 'Harbour clients'")).toInt();
    ASSERT_GT(groupID, 0);
    // Exactly one link row: a count of 0 would mean the member was not saved with its group, 2
    // that it was saved twice.
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.CustCustGroup where CustGroupID = %1 and CustID = %2").arg(groupID).arg(custID))
                  .toInt(),
              1);

    // An inbound service group and a service in it.
    auto& serviceGroups = Open<TfmViewServiceGroups>(main, QStringLiteral("Maintenance > Service Module > Service Groups"));
    Modal.ExpectDialog<TfmServiceGroup>([](TfmServiceGroup& d) {
        d.edtDescription->setText(QStringLiteral("Cellular"));
        d.chkInbound->setChecked(true);
        uitest::Press(d, "Save");
    });
    serviceGroups.actInsertRec->Execute();
    const int serviceGroupID = Cell(QStringLiteral("select GroupID from dbo.GroupService where description = 'Cellular'")).toInt();
    ASSERT_GT(serviceGroupID, 0);
    // And an outbound one, for the contracts.
    Modal.ExpectDialog<TfmServiceGroup>([](TfmServiceGroup& d) {
        // chkInbound is not touched this time, and that alone makes the group an outbound one. The
        // contract's service below is put into it.
        d.edtDescription->setText(QStringLiteral("Cellular plans"));
        uitest::Press(d, "Save");
    });
    serviceGroups.actInsertRec->Execute();
    const int planGroupID = Cell(QStringLiteral("select GroupID from dbo.GroupService where description = 'Cellular plans'")).toInt();
    ASSERT_GT(planGroupID, 0);

    auto& services = Open<TfmViewServices>(main, QStringLiteral("Maintenance > Service Module > Services"));
    // The service type is left as the dialog offers it, which puts this service on the inbound
    // side. The second service, further down, switches the type to index 1 instead.
    Modal.ExpectDialog<TfmService>([companyID, serviceGroupID](TfmService& d) {
        d.edtDescription->setText(QStringLiteral("Cellular contract"));
        Choose(d.cboGroup, serviceGroupID);
        Choose(d.cboCompany, companyID);
        d.chkActive->setChecked(true);
        uitest::Press(d, "Save");
    });
    services.actInsertRec->Execute();
    const int serviceID = Cell(QStringLiteral("select serviceID from dbo.Service where Description = 'Cellular contract'")).toInt();
    ASSERT_GT(serviceID, 0);

    // The service's first tariff type, with the network operator it comes from.
    auto& serviceTariffTypes = Open<TfmViewServiceTariffType>(main, QStringLiteral("Maintenance > Rates Module > View Services/Tariff Types"));
    // The service made above is looked up in the inbound list, so the window has to be on that
    // side before the lookup makes sense.
    ASSERT_TRUE(serviceTariffTypes.ShowsInbound());
    serviceTariffTypes.lbServices->setCurrentItem(Item(*serviceTariffTypes.lbServices, QStringLiteral("Cellular contract")));
    // Tells the window that the tariff type list has the focus, so that actAdd adds a tariff type,
    // the dialog queued next.
    serviceTariffTypes.SetTariffTypesFocused(true);
    Modal.ExpectDialog<TfmTariffType>([this, countryID](TfmTariffType& d) {
        EXPECT_TRUE(d.actSave->isEnabled()) << "a new tariff type is typed in";
        d.edtDescription->setText(QStringLiteral("Cellular 100"));
        // Four dialogs deep: the tariff type opens the operator list, the list's "Add" opens the
        // operator's form, and that form opens the country picker. Each handler queues the next
        // answer before its own press. ExpectPick would not do for the list, because the row to
        // pick has to be added there first.
        Modal.ExpectDialog<TfmViewPTTs>([this, countryID](TfmViewPTTs& p) {
            Modal.ExpectDialog<TfmPTT>([this, countryID](TfmPTT& e) {
                e.edtDescription->setText(QStringLiteral("Harbour Mobile"));
                ExpectPick<TfmViewCountries>(QStringLiteral("ID"), countryID);
                e.actShowCountry->Execute();
                uitest::Press(e, "Save");
            });
            uitest::Press(p, "Add");
            // ChooseRow tells whether it found the row; "Select" is pressed only when it did, so a
            // wrong row is never taken over.
            if (uitest::ModalResponder::ChooseRow(p, QStringLiteral("Description"), QStringLiteral("Harbour Mobile")))
                uitest::Press(p, "Select");
        });
        d.actGetPTT->Execute();
        EXPECT_EQ(d.lebPTT->Edit()->text(), QStringLiteral("Harbour Mobile"));
        // Index 0 takes the first option offered for each direction, whatever its text is.
        d.frRatingOptionsInbound->cboRateOption->setCurrentIndex(0);
        d.frRatingOptionsOutbound->cboRateOption->setCurrentIndex(0);
        uitest::Press(d, "Save");
    });
    serviceTariffTypes.actAdd->Execute();
    const int tariffTypeID = Cell(QStringLiteral("select TariffTypeID from dbo.TariffType where Description = 'Cellular 100'")).toInt();
    ASSERT_GT(tariffTypeID, 0);
    // The service is selected again after the add, so that the tick below goes to this service
    // whatever the add did to the current row.
    serviceTariffTypes.lbServices->setCurrentItem(Item(*serviceTariffTypes.lbServices, QStringLiteral("Cellular contract")));
    Item(*serviceTariffTypes.clbTariffTypes, QStringLiteral("Cellular 100"))->setCheckState(Qt::Checked);
    serviceTariffTypes.actSave->Execute();
    // The tick becomes one row linking the service and the type. Without it the line and the
    // contract below would have no tariff type to use on the service.
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ServiceTariffType where serviceId = %1 and TariffTypeID = %2").arg(serviceID).arg(tariffTypeID))
                  .toInt(),
              1);

    // A line on that service with the tariff type from today.
    auto& lines = Open<TfmViewLines>(main, QStringLiteral("Maintenance > Lines > View Lines"));
    Modal.ExpectDialog<TfmLine>([this, serviceID](TfmLine& d) {
        Choose(d.cboService, serviceID);
        d.edtLineNo->setText(QStringLiteral("0821234567"));
        Modal.ExpectDialog<TfmLineTariffType>([this](TfmLineTariffType& t) {
            // The picker is searched by description here, not by ID, so the name given to the
            // tariff type above must stay the same.
            ExpectPick<TfmViewTariffTypes>(QStringLiteral("Description"), QStringLiteral("Cellular 100"));
            t.actChooseTariffType->Execute();
            uitest::Press(t, "Save");
        });
        d.actInsertLineTariffType->Execute();
        // A failed ASSERT leaves only this handler. "Save" is then not pressed, and the check for
        // the line's row below fails as well.
        ASSERT_EQ(d.lvTariffTypes->topLevelItemCount(), 1);
        uitest::Press(d, "Save");
    });
    lines.actInsertRec->Execute();
    const int lineID = Cell(QStringLiteral("select LineID from dbo.Line where LineNo = '0821234567'")).toInt();
    ASSERT_GT(lineID, 0);
    // The line's own tariff type row must point at the type made above, which proves that the
    // nested dialog's choice was saved along with the line.
    EXPECT_EQ(Cell(QStringLiteral("select TariffTypeID from dbo.LineTariffType where LineID = %1").arg(lineID)).toInt(), tariffTypeID);

    // A task category and subcategory, then the task for the customer.
    auto& categories = Open<TfmViewTaskCategories>(main, QStringLiteral("Maintenance > Task Module > Task Categories"));
    Modal.ExpectDialog<TfmTaskCategory>([](TfmTaskCategory& d) {
        d.edtDescription->setText(QStringLiteral("Support"));
        uitest::Press(d, "Save");
    });
    categories.actInsertRec->Execute();
    auto& subCategories = Open<TfmViewTaskSubCategories>(main, QStringLiteral("Maintenance > Task Module > Task Subcategories"));
    Modal.ExpectDialog<TfmTaskSubCategory>([](TfmTaskSubCategory& d) {
        d.edtDescription->setText(QStringLiteral("Call back"));
        // The subcategory's form offers "Support" only because the category was saved just before,
        // so the two steps cannot change places.
        ChooseText(d.cboTaskCategory, QStringLiteral("Support"));
        uitest::Press(d, "Save");
    });
    subCategories.actInsertRec->Execute();
    const int subCategoryID = Cell(QStringLiteral("select TaskSubCategoryID from dbo.TaskSubCategory where description = 'Call back'")).toInt();
    ASSERT_GT(subCategoryID, 0);

    // This window is opened by an action of the main window and not by a menu path, so Open cannot
    // be used and the child windows are searched here.
    main.actTaskManager->trigger();
    TfmTaskManager* tasks = nullptr;
    for (QWidget* w : main.ChildWindows())
        if (auto* t = qobject_cast<TfmTaskManager*>(w))
            tasks = t;
    ASSERT_NE(tasks, nullptr);
    Modal.ExpectDialog<TfmTask>([this, custID](TfmTask& d) {
        d.edtSubject->setText(QStringLiteral("Welcome call"));
        // The category goes first, since "Call back" was made as a subcategory of "Support".
        ChooseText(d.cbxCategory, QStringLiteral("Support"));
        ChooseText(d.cbxSubCategory, QStringLiteral("Call back"));
        ExpectPick<TfmViewCustomers>(QStringLiteral("CustID"), custID);
        d.actSelectCustomer->Execute();
        // Taking the task asks a question, so its answer is queued right before the action that
        // raises it. The text is matched in part, and the answer is Yes.
        Modal.ExpectMessageContaining(QStringLiteral("take ownership of this task?"), ui::ModalResult::mrYes);
        d.actOwn->Execute();
        d.chkCompleted->setChecked(false);
        uitest::Press(d, "Save");
    });
    tasks->actInsertRec->Execute();
    // The customer of a task is kept in a link table, so the check joins TaskCust to the task by
    // its ID.
    EXPECT_EQ(Cell(QStringLiteral("select tc.CustID from dbo.TaskCust tc join dbo.Task t on t.TaskID = tc.TaskID where t.Subject = 'Welcome call'")).toInt(), custID);
    EXPECT_EQ(Cell(QStringLiteral("select TaskSubCategoryID from dbo.Task where Subject = 'Welcome call'")).toInt(), subCategoryID);

    // A reason for signing, under the update type the contract form asks for.
    auto& updateTypes = Open<TfmViewContractUpdateTypes>(main, QStringLiteral("Maintenance > Contract Update Types"));
    Modal.ExpectDialog<TfmContractUpdateTypes>([](TfmContractUpdateTypes& d) {
        EXPECT_EQ(d.cboUpdateType->count(), 3) << "the update types come with the database";
        ChooseText(d.cboUpdateType, QStringLiteral("New line reasons"));
        d.eSubTypeDescription->setText(QStringLiteral("New business"));
        uitest::Press(d, "Save");
    });
    updateTypes.actInsertRec->Execute();
    // Type 1 is the update type behind "New line reasons", the text chosen in the dialog.
    EXPECT_EQ(Cell(QStringLiteral("select contractUpdateTypeID from dbo.ContractUpdateSubType where description = 'New business'")).toInt(), 1);

    // The contract: an outbound service the customer takes, with the tariff
    // type, signed for that reason and carrying the line.
    Modal.ExpectDialog<TfmService>([companyID, planGroupID](TfmService& d) {
        d.edtDescription->setText(QStringLiteral("Cellular plan"));
        // SetItemIndex only moves the mark. Qt emits idClicked for a real click alone, so the
        // signal is sent by hand to make the form react. It comes before the group is chosen
        // because planGroupID is an outbound group and the form starts on the inbound side.
        d.rgServiceType->SetItemIndex(1);
        emit d.rgServiceType->ButtonGroup()->idClicked(1);
        Choose(d.cboGroup, planGroupID);
        Choose(d.cboCompany, companyID);
        d.chkActive->setChecked(true);
        // Counts the ticked rows, so that a company missing from the list, or listed twice, fails
        // the check after the loop and does not pass unnoticed.
        int offered = 0;
        for (int i = 0; i < d.tvApplicableCompanies->topLevelItemCount(); ++i)
            if (QTreeWidgetItem* row = d.tvApplicableCompanies->topLevelItem(i); row->text(0).startsWith(QLatin1String("Acme"))) {
                row->setCheckState(0, Qt::Checked);
                ++offered;
            }
        EXPECT_EQ(offered, 1) << "the company the service applies to";
        uitest::Press(d, "Save");
    });
    services.actInsertRec->Execute();
    const int planID = Cell(QStringLiteral("select serviceID from dbo.Service where Description = 'Cellular plan'")).toInt();
    ASSERT_GT(planID, 0);
    // The window has been open since before the outbound service was made, so its lists are loaded
    // again first.
    serviceTariffTypes.actRefresh->Execute();
    serviceTariffTypes.rgDirection->SetItemIndex(1);
    // As in the service's form, the click signal is sent by hand, because setting the index does
    // not emit it. ShowsInbound on the next line proves that the window switched over.
    emit serviceTariffTypes.rgDirection->ButtonGroup()->idClicked(1);
    ASSERT_FALSE(serviceTariffTypes.ShowsInbound());
    serviceTariffTypes.lbServices->setCurrentItem(Item(*serviceTariffTypes.lbServices, QStringLiteral("Cellular plan")));
    Item(*serviceTariffTypes.clbTariffTypes, QStringLiteral("Cellular 100"))->setCheckState(Qt::Checked);
    serviceTariffTypes.actSave->Execute();
    // Counts every tariff type of the service, not only the ticked one, so a second type attached
    // by mistake would fail here too.
    ASSERT_EQ(Cell(QStringLiteral("select count(*) from dbo.ServiceTariffType where serviceId = %1").arg(planID)).toInt(), 1);

    workbench->GoToCustomer(QString::number(custID));
    TCustomerTabs& tabs = *workbench->Tabs();
    tabs.SetActiveTab(TCustomerTabs::tabServices);
    ASSERT_EQ(tabs.ActiveTab(), TCustomerTabs::tabServices) << "the customer's Services tab";
    // Loads the tab at once, so the test does not depend on the timer that would otherwise load
    // it.
    tabs.LoadActiveTab();
    // This row is what makes the customer take the outbound service. The billing tree shows a node
    // for that service afterwards, and the contract is added on that node.
    Modal.ExpectDialog<TfmCustUsageTracking>([planID](TfmCustUsageTracking& d) {
        Choose(d.cboService, planID);
        uitest::Press(d, "Save");
    });
    tabs.actInsertUsageTracking->Execute();
    ASSERT_EQ(Cell(QStringLiteral("select count(*) from dbo.CustomerTracking_Usage where CustID = %1 and ServiceID = %2").arg(custID).arg(planID))
                  .toInt(),
              1);
    tabs.SetActiveTab(TCustomerTabs::tabBillingPresentation);
    tabs.LoadActiveTab();
    auto* presentation = dynamic_cast<TfrBillingPresentation*>(tabs.Frame(TCustomerTabs::tabBillingPresentation));
    ASSERT_NE(presentation, nullptr);
    // Gives the frame its customer directly. The same call is used again later to load the tree
    // anew after the contract has been saved.
    presentation->SetCustID(custID);
    QTreeWidget& tree = *presentation->elxtBillingPresentation;
    // ClearAndSelect makes the item the current one and the only selected one, so the frame's
    // commands have a single node to act on.
    const auto select = [&tree](QTreeWidgetItem* Item) {
        tree.selectionModel()->setCurrentIndex(tree.indexFromItem(Item), QItemSelectionModel::ClearAndSelect);
    };
    QTreeWidgetItem* root = tree.topLevelItem(0);
    ASSERT_NE(root, nullptr);
    root->setExpanded(true);
    // The grouping the contract goes into, added under "<No Service>".
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0) == QStringLiteral("<No Service>"))
            select(root->child(i));
    // What the frame's add command makes depends on the selected node. Under "<No Service>" it
    // asks only for a name and makes a grouping; on a service's node it opens the contract form,
    // as newContract relies on below.
    Modal.ExpectDialog<QInputDialog>([](QInputDialog& d) {
        d.setTextValue(QStringLiteral("Head office"));
        uitest::Press(d, "OK");
    });
    presentation->actAdd->trigger();
    const int groupingID = Cell(QStringLiteral("select ID from dbo.CustomerEntity where Description = 'Head office'")).toInt();
    ASSERT_GT(groupingID, 0);
    // The root is fetched again because adding the grouping may have rebuilt the tree, and items
    // held from before would then be gone.
    root = tree.topLevelItem(0);
    ASSERT_NE(root, nullptr);
    root->setExpanded(true);
    // The service's node, chosen as the place for a new contract.
    const auto selectPlan = [&tree, &select, planID] {
        // Searches the direct children of the root only. The cast gives null for nodes of other
        // kinds, so they are passed over; the first node with the service's ID is selected, and
        // false means the customer has no such node.
        QTreeWidgetItem* top = tree.topLevelItem(0);
        top->setExpanded(true);
        for (int i = 0; i < top->childCount(); ++i)
            if (auto* node = dynamic_cast<TServiceNode*>(TfrBillingPresentation::NodeOf(top->child(i))); node && node->GetServiceID() == planID) {
                select(top->child(i));
                return true;
            }
        return false;
    };
    ASSERT_TRUE(selectPlan()) << "the service the customer takes";
    // Midnight at the start of today, so that adding seconds gives a time of day: 12 * 3600 =
    // 43200 seconds is noon.
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    // A new contract on the service: its grouping, reason and signing day,
    // its tariff type, and the line picked from the service's free lines.
    const auto newContract = [this, presentation, tariffTypeID, groupingID, today](const std::function<void(TfmLineAllocation&)>& Allocate,
                                                                                   const std::function<void()>& BeforeSave) {
        // The whole script for one contract is queued here and set off by pressing "Add" at the
        // end, so the service's node must be selected before the call. Allocate runs in the line
        // dialog once the line is picked and before its "Save"; BeforeSave runs when only the
        // contract's own "Save" is left.
        Modal.ExpectDialog<TfmContract>([this, tariffTypeID, groupingID, today, Allocate, BeforeSave](TfmContract& f) {
            f.frSelectEntity->SetEntityID(groupingID);
            ChooseText(f.frNewlineReason, QStringLiteral("New business"));
            f.dtpSigned->SetDateTime(today);
            Modal.ExpectDialog<TfmContractTariffType>([tariffTypeID](TfmContractTariffType& d) {
                // The tariff type is set through the dialog's interface and not with a picker, so
                // both its ID and its description have to be given.
                d.IntfImpl()->SetTariffTypeID(tariffTypeID);
                d.IntfImpl()->SetTariffTypeDescription(QStringLiteral("Cellular 100"));
                uitest::Press(d, "Save");
            });
            f.InsertTariffType();
            Modal.ExpectDialog<TfmLineAllocation>([this, Allocate](TfmLineAllocation& d) {
                ASSERT_TRUE(d.lebLineNo->isVisible()) << "the line is chosen by the user";
                // The picker opens at the "..." press on the next line. Picking by line number
                // fails if the line is not among those offered for the service.
                ExpectPick<TfmViewLines>(QStringLiteral("LineNo"), QStringLiteral("0821234567"));
                uitest::Press(d, "...");
                EXPECT_EQ(d.lebLineNo->Edit()->text(), QStringLiteral("0821234567"));
                Allocate(d);
                uitest::Press(d, "Save");
            });
            uitest::Press(*f.AllocationFrame(), "Insert");
            // The place to queue a dialog that the contract's own "Save" will raise, such as the
            // server's refusal of the second contract.
            BeforeSave();
            uitest::Press(f, "Save");
        });
        uitest::Press(*presentation, "Add");
    };
    // The first contract needs nothing special: the allocation keeps the times the dialog offers,
    // and no further dialog is expected on saving.
    newContract([](TfmLineAllocation&) {}, [] {});
    const int contractID = Cell(QStringLiteral("select ContractID from dbo.Contract where CustID = %1").arg(custID)).toInt();
    ASSERT_GT(contractID, 0);
    // NewLineTypeID holds the ID of the reason, not of the update type above it, so it is compared
    // with contractUpdateSubTypeID.
    EXPECT_EQ(Cell(QStringLiteral("select NewLineTypeID from dbo.Contract where ContractID = %1").arg(contractID)).toInt(),
              Cell(QStringLiteral("select contractUpdateSubTypeID from dbo.ContractUpdateSubType where description = 'New business'")).toInt());
    EXPECT_EQ(Cell(QStringLiteral("select LineID from dbo.ContractLease where ContractID = %1").arg(contractID)).toInt(), lineID);

    // The contract opened again from its node and renewed for a term the
    // database offers.
    const auto contractNode = [&tree, &select](int ContractID) {
        // Walks the tree at every depth, unlike selectPlan, because a contract's node need not lie
        // directly below the root.
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if (auto* node = dynamic_cast<TContractNode*>(TfrBillingPresentation::NodeOf(*it)); node && node->GetID() == ContractID) {
                select(*it);
                return true;
            }
        return false;
    };
    // Loads the tree again so that the contract just saved has a node, and opens all of it before
    // the node is searched for.
    presentation->SetCustID(custID);
    tree.expandAll();
    ASSERT_TRUE(contractNode(contractID));
    Modal.ExpectDialog<TfmContract>([this](TfmContract& f) {
        f.pcMain->setCurrentWidget(f.tsRenewals);
        Modal.ExpectDialog<TfmContractRenewal_New>([](TfmContractRenewal_New& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Add Contract Renewal"));
            QComboBox* terms = d.frSelectContractTerm->FComboBox;
            // The list is compared as a whole, so a term that is missing, added or out of order
            // fails. The preselected term is checked before the test moves to "36 months", so that
            // the saved row can come only from the test's choice.
            EXPECT_EQ(orvotest::ComboTexts(*terms), (QStringList{"12 months", "18 months", "24 months", "36 months"}));
            EXPECT_EQ(terms->currentText(), QStringLiteral("24 months")) << "the usual term comes first";
            ChooseText(terms, QStringLiteral("36 months"));
            uitest::Press(d, "Save");
        });
        uitest::Press(*f.TermsFrame(), "Add Renewal");
        // The renewal is added inside the contract form, and the form's own "Save" follows it. The
        // row is read back only after both.
        uitest::Press(f, "Save");
    });
    uitest::Press(*presentation, "Edit");
    // Term, start and expiry are put into one text and checked together: the renewal starts today
    // and expires 36 months, that is three years, later on the same day of the month.
    EXPECT_EQ(Cell(QStringLiteral("select t.description || ' ' || date(r.RenewalDate) || ' ' || date(r.ExpiryDate) from dbo.ContractRenewal r "
                                  "join dbo.ContractTerm t on t.id = r.ContractTermId where r.ContractID = %1")
                       .arg(contractID))
                  .toString(),
              QStringLiteral("36 months %1 %2").arg(today.date().toString(Qt::ISODate), today.date().addMonths(36).toString(Qt::ISODate)));

    // The line leaves the contract at the end of the day; the next day a
    // second contract takes it from the day before, while the first still
    // held it: the server refuses, naming the line.
    ASSERT_TRUE(contractNode(contractID));
    // Opens the contract a second time. The line's allocation is edited inside it, and both
    // dialogs are saved, the inner one first.
    Modal.ExpectDialog<TfmContract>([this](TfmContract& f) {
        Modal.ExpectDialog<TfmLineAllocation>([](TfmLineAllocation& d) {
            // A click, not setChecked, so that whatever the picker does on a user's click runs as
            // well and fills in the time.
            d.eldtpDisconDateTime->CheckBox()->click();   // the end of the day
            uitest::Press(d, "Save");
        });
        // The contract has a single line, so row 0 is its allocation. It has to be the current row
        // because "Edit" works on that one.
        f.AllocationFrame()->lvContractLeases->setCurrentItem(f.AllocationFrame()->lvContractLeases->topLevelItem(0));
        uitest::Press(*f.AllocationFrame(), "Edit");
        uitest::Press(f, "Save");
    });
    uitest::Press(*presentation, "Edit");
    EXPECT_EQ(Cell(QStringLiteral("select datetime(DisconDate) from dbo.ContractLease where ContractID = %1").arg(contractID)).toString(),
              today.date().toString(Qt::ISODate) + QStringLiteral(" 23:59:59"));
    // Nine o'clock tomorrow morning: one day on from midnight, plus 9 * 3600 = 32400 seconds.
    const rtl::TDateTime tomorrow = rtl::FromQDateTime(today.addDays(1).addSecs(9 * 3600));
    // Two clocks are moved together, the database engine's and the one the program takes its
    // defaults from. If only one moved, the dialogs and the server would disagree about the
    // current day.
    dbengine::SetServerClock([tomorrow] { return tomorrow; });
    TOrvoDefaults::SetServerClock([tomorrow] { return tomorrow; });
    ASSERT_TRUE(selectPlan());
    // The second contract takes the line from noon today, while the first holds it until 23:59:59
    // today. The two overlap for almost twelve hours, which is what the server has to refuse.
    newContract([today](TfmLineAllocation& d) { d.eldtpActiveDateTime->SetDateTime(today.addSecs(12 * 3600)); },
                [this] {
                    // Queued through BeforeSave because the refusal arrives while the contract's
                    // "Save" is being carried out, after the line dialog has already closed.
                    Modal.ExpectDialog<TfmOrvoFireDACErrorDlg>([](TfmOrvoFireDACErrorDlg& e) {
                        EXPECT_TRUE(e.memErrors->toPlainText().contains(QStringLiteral("Line 0821234567 is already allocated.")))
                            << e.memErrors->toPlainText().toStdString();
                        uitest::Press(e, "OK");
                    });
                });
    // Still only the first contract's allocation: the refused save left no row behind for the
    // line.
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ContractLease where LineID = %1").arg(lineID)).toInt(), 1);
    // Back to the real clock before the clerk is set up, since the rest of the test is meant to
    // happen today.
    dbengine::SetServerClock({});
    TOrvoDefaults::SetServerClock({});

    // A clerk: a person of the house company with a log-in name, in a new
    // group that may edit and add customers.
    Modal.ExpectDialog<TfmCustContact>([this](TfmCustContact& d) {
        d.edtFirstName->setText(QStringLiteral("Casey"));
        d.edtSurname->setText(QStringLiteral("Clerk"));
        d.edtLogin->setText(QStringLiteral("clerk"));
        // Customer 1 stands for the house company, so the picker must find it without the test
        // having made it.
        ExpectPick<TfmViewCustomers>(QStringLiteral("CustID"), 1);
        d.actSelectCustomer->Execute();
        uitest::Press(d, "Save");
    });
    people.actInsertRec->Execute();
    const int clerkID = Cell(QStringLiteral("select ContactID from dbo.CustContact where Login = 'clerk'")).toInt();
    ASSERT_GT(clerkID, 0);

    auto& rights = Open<TfmUserGroupViewPermission>(main, QStringLiteral("System Admin > Security > Group Access Rights"));
    Modal.ExpectDialog<QInputDialog>([](QInputDialog& d) {
        d.setTextValue(QStringLiteral("Clerks"));
        uitest::Press(d, "OK");
    });
    rights.actInsertGroup->Execute();
    db::DataSet* groupRows = rights.DataSource();
    // Locate moves the data set to the new group's record; its position there is then used to find
    // the row in the grid.
    ASSERT_TRUE(groupRows->Locate(QStringLiteral("Description"), QStringLiteral("Clerks")));
    // RecNo counts from 1 and the grid's rows from 0: a group at record 3 is row 2.
    rights.dbgView->selectRow(groupRows->RecNo() - 1);
    // Called directly, so that the tree of rights below belongs to the new group before any of it
    // is ticked.
    rights.CurrentGroupChanged();
    int ticked = 0;
    // Each row's Tag is the ID of the right it stands for. Counting the ticks makes sure that both
    // rows exist; without the count a missing right would show up only later, as a disabled
    // command.
    rights.eltViewPerm->ForEachRow([&ticked](ui::GridRow* r) {
        if (r->Tag() == 1 || r->Tag() == 2) {
            r->SetChecked(true);
            ++ticked;
        }
    });
    EXPECT_EQ(ticked, 2) << "rights 1 and 2 can be granted";
    rights.actSave->Execute();
    // The filter is turned off with a click so that its handler runs and the list cannot leave out
    // the clerk. The row is found by ContactID, not by name.
    Modal.ExpectDialog<TfmViewUsers>([clerkID](TfmViewUsers& p) {
        if (p.chkShowOwnerCustomersOnly->isChecked())
            p.chkShowOwnerCustomersOnly->click();
        if (uitest::ModalResponder::ChooseRow(p, QStringLiteral("ContactID"), clerkID))
            uitest::Press(p, "Select");
    });
    rights.secAddMember->Execute();
    // Collects the rights the clerk has through his groups, in order of ID. "1,2" means exactly
    // those two: another right, or a second group granting one of them again, would lengthen the
    // text.
    EXPECT_EQ(Cell(QStringLiteral("select group_concat(ViewPermissionID) from (select g.ViewPermissionID from dbo.GroupViewPermission g "
                                  "join dbo.GroupContactControlContact m on m.GroupID = g.GroupID where m.ContactID = %1 "
                                  "order by g.ViewPermissionID)")
                       .arg(clerkID))
                  .toString(),
              QStringLiteral("1,2"));

    // The flag lets the window close without a question, for which no answer is queued.
    main.FCloseWithoutWarning = true;
    main.close();
    // Objects released with deleteLater wait for the event loop. Their deletion is carried out
    // here, so the old windows are gone before the clerk's start makes new ones; pointers and
    // references into them must not be used after this.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The log-in service keeps the clerk's password; the clerk logs in.
    const QString clerkPassword = QStringLiteral("counter 7 desk 9");
    // The hook may be empty, so it is checked before it is called on the next line.
    ASSERT_TRUE(TfmFirstAdministrator::PasswordStore);
    TfmFirstAdministrator::PasswordStore(QStringLiteral("clerk"), clerkID, clerkPassword);
    Modal.ExpectDialog<TfmLogin>([&clerkPassword](TfmLogin& d) {
        d.edtUserName->setText(QStringLiteral("clerk"));
        d.edtPassword->setText(clerkPassword);
        uitest::Press(d, "Login");
    });
    // A second start-up object within the same process: units and services go on running, and only
    // the session and the windows are new.
    TOrvoStartup clerkStart;
    ASSERT_TRUE(clerkStart.Start());
    TfmMain& clerkMain = *clerkStart.MainWindow();
    EXPECT_EQ(clerkMain.pnlUser->text(), QStringLiteral("User: clerk"));
    // Fetched again, since the pointer used earlier belongs to the administrator's closed windows.
    TfmCustomerServices* desk = TfmCustomerServices::Instance();
    ASSERT_NE(desk, nullptr);
    ASSERT_TRUE(desk->actInsertRec->isEnabled()) << "right 2";
    // The same helper as for the administrator, now run with the clerk's rights, so the customer's
    // form has to be usable by him from end to end.
    const int walkInID = AddCustomer(*desk, QStringLiteral("Walk-in Client"), companyID, officeID, statusID);
    ASSERT_GT(walkInID, custID);

    desk->GoToCustomer(QString::number(walkInID));
    // Checked only after a customer is loaded, so that a disabled command would point to a missing
    // right and not to an empty workbench.
    ASSERT_TRUE(desk->actEditRec->isEnabled()) << "right 1";
    Modal.ExpectDialog<TfmCustomer>([](TfmCustomer& d) {
        // Makes sure the form opened on the clerk's customer and not on another one, before the
        // name is changed.
        EXPECT_EQ(d.edtAccountName->text(), QStringLiteral("Walk-in Client"));
        d.edtAccountName->setText(QStringLiteral("Walk-in Client Ltd"));
        uitest::Press(d, "Save");
    });
    desk->actEditRec->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select AcctName from dbo.Customer where CustID = %1").arg(walkInID)).toString(),
              QStringLiteral("Walk-in Client Ltd"));

    // What the clerk holds no right for stays refused.
    EXPECT_FALSE(desk->actDeleteRec->isEnabled()) << "deleting a customer needs right 119";
    // MenuItem still finds a row that is hidden, so it is the visibility that has to be checked.
    // For "System Admin" the whole submenu is hidden.
    EXPECT_FALSE(clerkMain.MenuItem(QStringLiteral("Maintenance > Companies"))->isVisible());
    EXPECT_FALSE(clerkMain.MenuItem(QStringLiteral("System Admin"))->isVisible());

    // ---- Behind the greyed commands the engine refuses the clerk as well:
    // his own session calling the procedures directly changes nothing.
    {
        // This is the program's own connection, logged in as the clerk. Cell reads over a
        // different one, so the checks below do not depend on his rights.
        db::Connection& clerkSession = OrvoGlobals().DBOrvo().DatabaseConnection();
        // Puts rights, memberships and customers into one text that can be compared before and
        // after. With group 5 holding rights 1 and 2, contact 9 in it and customers 1 to 3, that
        // would be "5:1,5:2/5:9/1,2,3". Each part is sorted so that equal data gives equal text. A
        // part without rows would make the whole text null, but by now all three have some.
        const QString rightsAndCustomers = QStringLiteral(
            "select (select group_concat(g) from (select GroupID || ':' || ViewPermissionID as g from dbo.GroupViewPermission order by 1)) "
            "|| '/' || (select group_concat(m) from (select GroupID || ':' || ContactID as m from dbo.GroupContactControlContact order by 1)) "
            "|| '/' || (select group_concat(CustID) from (select CustID from dbo.Customer order by 1))");
        const QString before = Cell(rightsAndCustomers).toString();
        const int clerksGroup = Cell(QStringLiteral("select GroupID from dbo.GroupContactControl where Description = 'Clerks'")).toInt();
        const QString setRight = QStringLiteral("exec dbo.spSetGroupViewPermissions @GroupId = :g, @ViewPermID = :p, @Selected = :s");
        // Each case holds a procedure call, the values for its placeholders in the order they
        // appear, and the exact text of the refusal. Setting a right is tried both ways, granting
        // with true and taking away with false, and the last case has the clerk add himself to
        // group 1.
        const struct {
            QString Sql;
            QVariantList Values;
            QString Refusal;
        } calls[] = {
            {QStringLiteral("exec dbo.spMergeCustomer @ParentCustID = :p, @ChildCustID = :c, @ContactID = :u"), {custID, walkInID, clerkID},
             QStringLiteral("You do not have permission to merge customers.")},
            {QStringLiteral("exec dbo.spCust_Delete @CustID = :c"), {walkInID}, QStringLiteral("You do not have permission to delete customers.")},
            {setRight, {clerksGroup, 219, true}, QStringLiteral("You do not have permission to change the rights of user groups.")},
            {setRight, {1, 0, false}, QStringLiteral("You do not have permission to change the rights of user groups.")},
            {QStringLiteral("exec dbo.spUpdateContactPermGroup @contactID = :c, @groupID = 1, @delete = 0"), {clerkID},
             QStringLiteral("You do not have permission to change the members of user groups.")},
        };
        // A call that succeeds gives no error text to match, so it fails the check as surely as a
        // different message does. The SQL is printed to tell which case it was.
        for (const auto& call : calls)
            EXPECT_EQ(orvotest::ErrorOf([&] { clerkSession.ExecSQL(call.Sql, call.Values); }), call.Refusal) << qPrintable(call.Sql);
        // An error message alone does not prove that nothing was written, so the text must equal
        // the one taken before the calls.
        EXPECT_EQ(Cell(rightsAndCustomers).toString(), before);
    }

    // Closed in the same way as the administrator's window, so that no window is left when
    // TearDown ends the services and the units.
    clerkMain.FCloseWithoutWarning = true;
    clerkMain.close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

namespace {

TEST_F(FirstDay, TheScriptedStartLogsInOpensTheWorkbenchAndFailsOnAWrongPassword)
{
    const QString password = QStringLiteral("first day 42");
    ASSERT_EQ(CreateAdminFromCommandLine(QStringLiteral("boss"), password), 0);
    // What the check wrote, without the platform plug-in's notes.
    const auto checkLines = [] {
        // Reading the captured text also ends the capture, so each check run needs a new
        // CaptureStderr before it. Only lines that begin with "check-start: " are kept.
        QStringList lines = QString::fromStdString(::testing::internal::GetCapturedStderr()).split(QLatin1Char('\n'));
        return lines.filter(QRegularExpression(QStringLiteral("^check-start: ")));
    };
    ::testing::internal::CaptureStderr();
    // The result is meant as an exit code: 0 when the start went through, 1 when it failed.
    EXPECT_EQ(CheckStartFromCommandLine(QStringLiteral("boss"), password), 0);
    EXPECT_EQ(checkLines(), QStringList{"check-start: boss logged in, main window and workbench opened and closed."});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CheckStartFromCommandLine(QStringLiteral("boss"), QStringLiteral("wrong")), 1);
    // Two lines are expected, in this order: the message the program showed, then the reason the
    // check gave up. A wrong password must not leave the check waiting at the log-in.
    EXPECT_EQ(checkLines(), (QStringList{"check-start: message \"Username or password incorrect.\"",
                                         "check-start: failed (the start-up ended before the main window)"}));
}

TEST_F(FirstDay, ASecondProgramOnTheSameDatabaseIsToldWhichProcessHasIt)
{
    QString message;
    std::unique_ptr<TEmbeddedDatabaseLock> first = LockEmbeddedDatabase(message);
    ASSERT_NE(first, nullptr);
    // The lock refuses a second holder even within the same process, which is what lets one test
    // play both programs. The refusal is a null result with the message filled in.
    EXPECT_EQ(LockEmbeddedDatabase(message), nullptr);
    // The process named is the holder of the lock, here the test itself, so its own ID completes
    // the expected text.
    EXPECT_EQ(message, QStringLiteral("The program is already running on this database (process %1). "
                                      "Use that window, or close it before starting again.")
                           .arg(QCoreApplication::applicationPid()));
    first.reset();
    // The lock taken here is held by a temporary and released again at the end of the statement.
    EXPECT_NE(LockEmbeddedDatabase(message), nullptr) << "free again once the first program ends";
}

// A program that ended without a word (killed, or the power gone) leaves its
// lock file behind with its process ID: the next start takes it over, and
// removes it when it ends.
TEST_F(FirstDay, ALockFileLeftByAProgramThatEndedIsTakenOver)
{
    // The path has to be the one LockEmbeddedDatabase uses: the database's name with ".db.lock"
    // added, in the user data folder. With another name the left-over file would not be noticed
    // and the test would prove nothing.
    const QString path = QDir(TOrvoPaths::UserDataFolder()).filePath(GetDbSrv().Database + QStringLiteral(".db.lock"));
    // The folder may not exist yet in the new root, and opening a file for writing does not create
    // it.
    QDir().mkpath(TOrvoPaths::UserDataFolder());
    {
        QFile left(path);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The first line is the process ID. It has to be one that no running process has, since
        // only the lock of an ended program may be taken over.
        left.write("2147483646\norvo\nsomewhere\n");
    }
    QString message;
    std::unique_ptr<TEmbeddedDatabaseLock> lock = LockEmbeddedDatabase(message);
    ASSERT_NE(lock, nullptr) << message.toStdString();
    {
        // The block closes the file before the lock is released, so that an open handle cannot
        // stand in the way of its removal.
        QFile held(path);
        ASSERT_TRUE(held.open(QIODevice::ReadOnly));
        // The file now holds the test's own process ID and nothing else: the old content was
        // replaced, not added to.
        EXPECT_EQ(held.readAll(), QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    }
    lock.reset();
    EXPECT_FALSE(QFile::exists(path)) << "the file goes with the lock";
}

} // namespace

namespace {

// Every right the program's commands check can be granted: the test bench's
// create-all makes each window and frame it knows, and every security ID
// their secure actions carry, with the main window's menu rows and the
// workbench's commands, is a view permission of a new database.
TEST_F(FirstDay, EveryIDThatTheProgramsWindowsCarryIsAViewPermissionOfANewDatabase)
{
    const QString password = QStringLiteral("first day 42");
    ASSERT_EQ(CreateAdminFromCommandLine(QStringLiteral("boss"), password), 0);
    Modal.ExpectDialog<TfmLogin>([&password](TfmLogin& d) {
        // No name is typed: the log-in offers "boss", the only administrator made.
        d.edtPassword->setText(password);
        uitest::Press(d, "Login");
    });
    TOrvoStartup startup;
    ASSERT_TRUE(startup.Start());
    TfmMain& main = *startup.MainWindow();

    // Each guarded ID the living secure actions carry, with where one of them lives.
    std::map<int, QString> carried;
    // Adds the IDs of all secure actions alive at the moment of the call. IDs of 0 or less count
    // as unguarded and are left out. emplace keeps the first entry for an ID, so an ID found in
    // several windows is reported with the place where it was first seen.
    const auto collect = [&carried](const QString& Where) {
        const TSecureActionList& list = *TSecureAction::GetSecureActionList();
        for (int i = 0; i < list.Count(); ++i)
            if (const TSecureAction* a = list.Items(i); a->GetSecurityID() > 0)
                carried.emplace(a->GetSecurityID(), Where + QLatin1Char('.') + a->objectName());
    };
    // Runs before any bench window is made, so the IDs of the main window and the workbench are
    // listed under TfmMain.
    collect(QStringLiteral("TfmMain"));
    // A lower bound against an empty pass: with few or no actions collected, the comparison at the
    // end would find nothing missing.
    EXPECT_GT(carried.size(), std::size_t(80)) << "the menu rows and the workbench's commands";
    int made = 0;
    for (const TTestBenchClass& c : TTestBenchClasses::Classes()) {
        // Data modules and classes without a way to make a widget are left out.
        if (c.Kind == TTestBenchClassKind::DataModule || !c.CreateWidget)
            continue;
        try {
            // The window lives only for this round of the loop. Its actions are collected while it
            // exists, and it is destroyed before the next class is made.
            std::unique_ptr<QWidget> w(c.CreateWidget());
            ++made;
            collect(c.QualifiedName());
        } catch (const std::exception& e) {
            // A class that cannot be made is recorded as a failure and the loop goes on, so one
            // run names all of them.
            ADD_FAILURE() << qPrintable(c.QualifiedName()) << ": " << qPrintable(EOrvoException::ExceptionMessage(e));
        }
    }
    EXPECT_GT(made, 0) << "the test bench knows windows";

    // The IDs come back as one text, such as "1,2,3", and are compared as text; the IDs collected
    // above are turned into strings for that.
    const QStringList stored =
        Cell(QStringLiteral("select group_concat(ViewPermissionID) from dbo.ViewPermission")).toString().split(QLatin1Char(','));
    const QSet<QString> permissions(stored.begin(), stored.end());
    QStringList missing;
    for (const auto& [id, where] : carried)
        if (!permissions.contains(QString::number(id)))
            missing << QStringLiteral("%1 (%2)").arg(id).arg(where);
    // Comparing with an empty list prints whatever is missing, each ID with the window and the
    // action that carry it.
    EXPECT_EQ(missing, QStringList{});

    main.FCloseWithoutWarning = true;
    main.close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

namespace {

// The program's own order: the services start once the log-in window is up.
class ProgramStart : public ::testing::Test {
    // The program starts and ends within each test: what its start installs
    // (hooks, classes, caches) goes with the test, after everything else.
    orvotest::KeptProcessState FKept;

protected:
    // Only the root and the arguments are set here. Units and services are started by the test
    // itself, because their order is what it checks.
    void SetUp() override
    {
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path());
        TCommandLine::SetArguments({QStringLiteral("-noversioncheck")});
    }
    // The test stops the services and finalises the units itself at its end. The calls are
    // repeated here for a run that ends early at a failed ASSERT, so both have to bear a second
    // call.
    void TearDown() override
    {
        FLogin.Stop();
        FUnits.Finalize();
        TCommandLine::ResetArguments();
        FRootToken.Release();
    }
    // Ends the capture that the test began with CaptureStderr, so it can be called once for each
    // capture.
    static QStringList CheckLines()
    {
        QStringList lines = QString::fromStdString(::testing::internal::GetCapturedStderr()).split(QLatin1Char('\n'));
        return lines.filter(QRegularExpression(QStringLiteral("^check-start: ")));
    }
    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    TUnitLifecycle FUnits;
    TEmbeddedLoginService FLogin;
};

TEST_F(ProgramStart, TheServicesStartWhenTheLogInIsUpBeforeTheMainWindow)
{
    const QString password = QStringLiteral("first day 42");
    AddProgramUnits(FUnits);
    FUnits.Initialize();
    {
        // As --create-admin, with services of its own.
        TEmbeddedLoginService tool;
        // These services live only inside the block. They have to be gone before the check starts,
        // or the hooks looked at next would still be set by them.
        ASSERT_TRUE(tool.StartIfEmbedded());
        ASSERT_EQ(CreateAdminFromCommandLine(QStringLiteral("boss"), password), 0);
    }
    // Shows that nothing has given the attachment client a server yet, so the later check that it
    // has one proves the callback's effect.
    EXPECT_FALSE(TAttachmentREST::ServerProfile);
    QStringList steps;
    ::testing::internal::CaptureStderr();
    // The callback is run by the check during the start-up and starts the services there. Logging
    // in could not succeed without them, so a code of 0 shows that they came in time.
    const int code = CheckStartFromCommandLine(QStringLiteral("boss"), password, [&] {
        steps << QStringLiteral("services");
        FLogin.StartIfEmbedded();
    });
    EXPECT_EQ(CheckLines(), QStringList{"check-start: boss logged in, main window and workbench opened and closed."});
    EXPECT_EQ(code, 0);
    // A single entry means the callback ran exactly once.
    EXPECT_EQ(steps, QStringList{"services"});
    // The services reached the subsystems' clients.
    EXPECT_TRUE(TAttachmentREST::ServerProfile);
    EXPECT_TRUE(TZavSmsHelper::ServiceBaseURL);
    FLogin.Stop();
    // Stopping the services also clears the hooks, so the clients do not keep functions that lead
    // to services no longer running.
    EXPECT_FALSE(TAttachmentREST::ServerProfile);
    EXPECT_FALSE(TZavSmsHelper::ServiceBaseURL);
    FUnits.Finalize();
}

} // namespace
