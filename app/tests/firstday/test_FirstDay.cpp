// A new installation's first day, as a new user goes about it: the program
// starts on a fresh embedded database, the first administrator logs in, and
// the reference data, the first customer's parts, a line and a task are made
// through the windows the menus open, one after the other, without a row put in by hand.
#include "app/un_OrvoProgram.h"
#include "app/tests/ProgramSuite.h"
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
#include "contracts/lineform/fm_Line.h"
#include "contracts/lines/fm_LineTariffType.h"
#include "contracts/linesearch/fm_ViewLines.h"
#include "core/session/un_CommandLine.h"
#include "core/system/un_Paths.h"
#include "customers/form/fm_Customer.h"
#include "customers/list/fm_ViewCustomers.h"
#include "customers/personform/fm_CustContact.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "parties/companyform/fm_Company.h"
#include "parties/companyform/fm_ViewCompanies.h"
#include "parties/custgroups/fm_CustGroup.h"
#include "parties/custgroups/fm_ViewCustGroups.h"
#include "parties/custgroups/fr_CustGroupCustomers.h"
#include "parties/masterstatus/fm_CustCategoryStatus.h"
#include "parties/masterstatus/fm_ViewCustCategoryStatuses.h"
#include "parties/officeform/fm_Office.h"
#include "parties/officeform/fm_ViewOffices.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "shell/lookups/fm_LookupMembers.h"
#include "shell/lookups/fm_TaskSubCategories.h"
#include "shell/startup/fm_FirstAdministrator.h"
#include "shell/startup/fm_Login.h"
#include "shell/startup/fm_Main.h"
#include "shell/startup/un_Startup.h"
#include "shell/startup/un_UnitLifecycle.h"
#include "shell/users/fm_ViewUsers.h"
#include "tasks_comms/taskforms/fm_Task.h"
#include "tasks_comms/taskmanager/fm_TaskManager.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QLockFile>
#include <QRegularExpression>
#include <QToolButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FirstDay : public ::testing::Test {
protected:
    void SetUp() override
    {
        TOrvoPaths::SetRootForTests(FRoot.path());
        TCommandLine::SetArguments({QStringLiteral("-noversioncheck")});
        AddProgramUnits(FUnits);
        FUnits.Initialize();
        ASSERT_TRUE(FLogin.StartIfEmbedded());
    }
    void TearDown() override
    {
        FLogin.Stop();
        FUnits.Finalize();
        TCommandLine::ResetArguments();
        TOrvoPaths::ResetRoot();
    }
    QVariant Cell(const QString& Sql)
    {
        if (!FPeek)
            FPeek = apptest::PeekConnection();
        return FPeek->ExecSQLScalar(Sql);
    }
    // The list window a menu row opens, as the main window's child.
    template <class TList>
    TList& Open(TfmMain& Main, const QString& Path)
    {
        QAction* item = Main.MenuItem(Path);
        EXPECT_NE(item, nullptr) << qPrintable(Path);
        EXPECT_TRUE(item && item->isVisible() && item->isEnabled()) << qPrintable(Path);
        item->trigger();
        for (QWidget* w : Main.ChildWindows())
            if (auto* list = qobject_cast<TList*>(w))
                return *list;
        ADD_FAILURE() << "no window from " << qPrintable(Path);
        throw std::runtime_error("no window");
    }
    // Answers a picker by choosing the row whose field has the value.
    template <class TPicker>
    void ExpectPick(const QString& Field, const QVariant& Value)
    {
        Modal.ExpectDialog<TPicker>([Field, Value](TPicker& p) {
            p.cboSearchText->setEditText(QStringLiteral("%"));
            p.actRefresh->Execute();
            ASSERT_TRUE(p.DataSource()->Locate(Field, Value)) << qPrintable(Field) << " " << qPrintable(Value.toString());
            p.actSelect->Execute();
        });
    }
    static void ChooseText(QComboBox* Combo, const QString& Text)
    {
        const int at = Combo->findText(Text);
        ASSERT_GE(at, 0) << qPrintable(Combo->objectName()) << " has no " << qPrintable(Text);
        Combo->setCurrentIndex(at);
    }
    static QListWidgetItem* Item(QListWidget& List, const QString& Text)
    {
        const auto found = List.findItems(Text, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << qPrintable(List.objectName()) << " " << qPrintable(Text);
        return found.isEmpty() ? nullptr : found.front();
    }
    static void Choose(QComboBox* Combo, int ID)
    {
        const int at = Combo->findData(ID);
        ASSERT_GE(at, 0) << qPrintable(Combo->objectName()) << " has no " << ID;
        Combo->setCurrentIndex(at);
    }

    uitest::ModalResponder Modal;

private:
    QTemporaryDir FRoot;
    TUnitLifecycle FUnits;
    TEmbeddedLoginService FLogin;
    std::unique_ptr<db::Connection> FPeek;
};

TEST_F(FirstDay, TheFirstCustomerAndItsPartsAreMadeThroughTheWindowsAlone)
{
    const QString password = QStringLiteral("first day 42");
    ASSERT_EQ(CreateAdminFromCommandLine(QStringLiteral("boss"), password), 0);
    Modal.ExpectDialog<TfmLogin>([&password](TfmLogin& d) {
        EXPECT_EQ(d.edtUserName->text(), QStringLiteral("boss")) << "the new administrator is offered";
        d.edtPassword->setText(password);
        d.actLoginExecute();
    });
    TOrvoStartup startup;
    ASSERT_TRUE(startup.Start());
    TfmMain& main = *startup.MainWindow();
    EXPECT_TRUE(main.isMaximized());

    // A country for the company.
    auto& countries = Open<TfmViewCountries>(main, QStringLiteral("Maintenance > Countries"));
    Modal.ExpectDialog<TfmCountry>([](TfmCountry& d) {
        d.edtDescription->setText(QStringLiteral("Homeland"));
        d.actSave->Execute();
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
        ExpectPick<TfmViewCountries>(QStringLiteral("ID"), countryID);
        d.actSelectCountry->Execute();
        d.actSave->Execute();
    });
    companies.actInsertRec->Execute();
    const int companyID = Cell(QStringLiteral("select companyID from dbo.company where CompanyName = 'Acme Telecom'")).toInt();
    ASSERT_GT(companyID, 1);

    auto& offices = Open<TfmViewOffices>(main, QStringLiteral("Maintenance > Offices"));
    Modal.ExpectDialog<TfmOffice>([this, companyID](TfmOffice& d) {
        d.edtDescription->setText(QStringLiteral("Harbour Office"));
        ExpectPick<TfmViewCompanies>(QStringLiteral("companyID"), companyID);
        d.secInsertCompany->Execute();
        d.actSave->Execute();
    });
    offices.actInsertRec->Execute();
    const int officeID = Cell(QStringLiteral("select officeID from dbo.office where description = 'Harbour Office'")).toInt();
    ASSERT_GT(officeID, 1);

    // A master status for customers.
    auto& statuses = Open<TfmViewCustCategoryStatuses>(main, QStringLiteral("Maintenance > Customer Category Status"));
    Modal.ExpectDialog<TfmCustCategoryStatus>([](TfmCustCategoryStatus& d) {
        d.edtDescription->setText(QStringLiteral("Active"));
        d.actSave->Execute();
    });
    statuses.actInsertRec->Execute();
    const int statusID = Cell(QStringLiteral("select CustCategoryStatusID from dbo.CustCategoryStatus where Description = 'Active'")).toInt();
    ASSERT_GT(statusID, 0);

    // The first customer gets its account number from the server.
    TfmCustomerServices* workbench = TfmCustomerServices::Instance();
    ASSERT_NE(workbench, nullptr);
    Modal.ExpectDialog<TfmCustomer>([companyID, officeID, statusID](TfmCustomer& d) {
        d.edtAccountName->setText(QStringLiteral("First Client"));
        Choose(d.cboMasterStatus, statusID);
        Choose(d.cboCompany, companyID);
        d.CompanyChangedByUser();
        Choose(d.cboOffice, officeID);
        d.actSave->Execute();
    });
    workbench->actInsertRec->Execute();
    const int custID = Cell(QStringLiteral("select CustID from dbo.Customer where AcctName = 'First Client'")).toInt();
    ASSERT_GT(custID, 1);
    EXPECT_EQ(Cell(QStringLiteral("select AcctNo from dbo.Customer where CustID = %1").arg(custID)).toString(), QString::number(custID));

    // A person of that customer, added from the people list.
    auto& people = Open<TfmViewUsers>(main, QStringLiteral("Maintenance > Users / People > Users / People"));
    Modal.ExpectDialog<TfmCustContact>([this, custID](TfmCustContact& d) {
        EXPECT_TRUE(d.btnSelectCustomer->isVisible()) << "the customer can be chosen";
        d.edtFirstName->setText(QStringLiteral("Pat"));
        d.edtSurname->setText(QStringLiteral("Client"));
        ExpectPick<TfmViewCustomers>(QStringLiteral("CustID"), custID);
        d.actSelectCustomer->Execute();
        EXPECT_EQ(d.edtAccountNo->text(), QString::number(custID));
        d.actSave->Execute();
    });
    people.actInsertRec->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select CustID from dbo.CustContact where FirstName = 'Pat'")).toInt(), custID);

    // A customer group with that customer as its member.
    auto& groups = Open<TfmViewCustGroups>(main, QStringLiteral("Maintenance > Customer Groups"));
    Modal.ExpectDialog<TfmCustGroup>([this, custID](TfmCustGroup& d) {
        d.edtDescription->setText(QStringLiteral("Harbour clients"));
        ExpectPick<TfmViewCustomers>(QStringLiteral("CustID"), custID);
        d.frCustGroupCustomers->secaAddCustomer->Execute();
        d.actSave->Execute();
    });
    groups.actInsertRec->Execute();
    const int groupID = Cell(QStringLiteral("select ID from dbo.CustGroup where Description = 'Harbour clients'")).toInt();
    ASSERT_GT(groupID, 0);
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.CustCustGroup where CustGroupID = %1 and CustID = %2").arg(groupID).arg(custID))
                  .toInt(),
              1);

    // An inbound service group and a service in it.
    auto& serviceGroups = Open<TfmViewServiceGroups>(main, QStringLiteral("Maintenance > Service Module > Service Groups"));
    Modal.ExpectDialog<TfmServiceGroup>([](TfmServiceGroup& d) {
        d.edtDescription->setText(QStringLiteral("Cellular"));
        d.chkInbound->setChecked(true);
        d.actSave->Execute();
    });
    serviceGroups.actInsertRec->Execute();
    const int serviceGroupID = Cell(QStringLiteral("select GroupID from dbo.GroupService where description = 'Cellular'")).toInt();
    ASSERT_GT(serviceGroupID, 0);

    auto& services = Open<TfmViewServices>(main, QStringLiteral("Maintenance > Service Module > Services"));
    Modal.ExpectDialog<TfmService>([companyID, serviceGroupID](TfmService& d) {
        d.edtDescription->setText(QStringLiteral("Cellular contract"));
        Choose(d.cboGroup, serviceGroupID);
        Choose(d.cboCompany, companyID);
        d.chkActive->setChecked(true);
        d.actSave->Execute();
    });
    services.actInsertRec->Execute();
    const int serviceID = Cell(QStringLiteral("select serviceID from dbo.Service where Description = 'Cellular contract'")).toInt();
    ASSERT_GT(serviceID, 0);

    // The service's first tariff type, with the network operator it comes from.
    auto& serviceTariffTypes = Open<TfmViewServiceTariffType>(main, QStringLiteral("Maintenance > Rates Module > View Services/Tariff Types"));
    ASSERT_TRUE(serviceTariffTypes.ShowsInbound());
    serviceTariffTypes.lbServices->setCurrentItem(Item(*serviceTariffTypes.lbServices, QStringLiteral("Cellular contract")));
    serviceTariffTypes.SetTariffTypesFocused(true);
    Modal.ExpectDialog<TfmTariffType>([this, countryID](TfmTariffType& d) {
        EXPECT_TRUE(d.actSave->isEnabled()) << "a new tariff type is typed in";
        d.edtDescription->setText(QStringLiteral("Cellular 100"));
        Modal.ExpectDialog<TfmViewPTTs>([this, countryID](TfmViewPTTs& p) {
            Modal.ExpectDialog<TfmPTT>([this, countryID](TfmPTT& e) {
                e.edtDescription->setText(QStringLiteral("Harbour Mobile"));
                ExpectPick<TfmViewCountries>(QStringLiteral("ID"), countryID);
                e.actShowCountry->Execute();
                e.actSave->Execute();
            });
            p.actInsertRec->Execute();
            p.cboSearchText->setEditText(QStringLiteral("%"));
            p.actRefresh->Execute();
            ASSERT_TRUE(p.DataSource()->Locate(QStringLiteral("Description"), QStringLiteral("Harbour Mobile")));
            p.actSelect->Execute();
        });
        d.actGetPTT->Execute();
        EXPECT_EQ(d.lebPTT->Edit()->text(), QStringLiteral("Harbour Mobile"));
        d.frRatingOptionsInbound->cboRateOption->setCurrentIndex(0);
        d.frRatingOptionsOutbound->cboRateOption->setCurrentIndex(0);
        d.actSave->Execute();
    });
    serviceTariffTypes.actAdd->Execute();
    const int tariffTypeID = Cell(QStringLiteral("select TariffTypeID from dbo.TariffType where Description = 'Cellular 100'")).toInt();
    ASSERT_GT(tariffTypeID, 0);
    serviceTariffTypes.lbServices->setCurrentItem(Item(*serviceTariffTypes.lbServices, QStringLiteral("Cellular contract")));
    Item(*serviceTariffTypes.clbTariffTypes, QStringLiteral("Cellular 100"))->setCheckState(Qt::Checked);
    serviceTariffTypes.actSave->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ServiceTariffType where serviceId = %1 and TariffTypeID = %2").arg(serviceID).arg(tariffTypeID))
                  .toInt(),
              1);

    // A line on that service with the tariff type from today.
    auto& lines = Open<TfmViewLines>(main, QStringLiteral("Maintenance > Lines > View Lines"));
    Modal.ExpectDialog<TfmLine>([this, serviceID](TfmLine& d) {
        Choose(d.cboService, serviceID);
        d.edtLineNo->setText(QStringLiteral("0821234567"));
        Modal.ExpectDialog<TfmLineTariffType>([this](TfmLineTariffType& t) {
            ExpectPick<TfmViewTariffTypes>(QStringLiteral("Description"), QStringLiteral("Cellular 100"));
            t.actChooseTariffType->Execute();
            t.actSave->Execute();
        });
        d.actInsertLineTariffType->Execute();
        ASSERT_EQ(d.lvTariffTypes->topLevelItemCount(), 1);
        d.actSave->Execute();
    });
    lines.actInsertRec->Execute();
    const int lineID = Cell(QStringLiteral("select LineID from dbo.Line where LineNo = '0821234567'")).toInt();
    ASSERT_GT(lineID, 0);
    EXPECT_EQ(Cell(QStringLiteral("select TariffTypeID from dbo.LineTariffType where LineID = %1").arg(lineID)).toInt(), tariffTypeID);

    // A task category and subcategory, then the task for the customer.
    auto& categories = Open<TfmViewTaskCategories>(main, QStringLiteral("Maintenance > Task Module > Task Categories"));
    Modal.ExpectDialog<TfmTaskCategory>([](TfmTaskCategory& d) {
        d.edtDescription->setText(QStringLiteral("Support"));
        d.actSave->Execute();
    });
    categories.actInsertRec->Execute();
    auto& subCategories = Open<TfmViewTaskSubCategories>(main, QStringLiteral("Maintenance > Task Module > Task Subcategories"));
    Modal.ExpectDialog<TfmTaskSubCategory>([](TfmTaskSubCategory& d) {
        d.edtDescription->setText(QStringLiteral("Call back"));
        ChooseText(d.cboTaskCategory, QStringLiteral("Support"));
        d.actSave->Execute();
    });
    subCategories.actInsertRec->Execute();
    const int subCategoryID = Cell(QStringLiteral("select TaskSubCategoryID from dbo.TaskSubCategory where description = 'Call back'")).toInt();
    ASSERT_GT(subCategoryID, 0);

    main.actTaskManager->trigger();
    TfmTaskManager* tasks = nullptr;
    for (QWidget* w : main.ChildWindows())
        if (auto* t = qobject_cast<TfmTaskManager*>(w))
            tasks = t;
    ASSERT_NE(tasks, nullptr);
    Modal.ExpectDialog<TfmTask>([this, custID](TfmTask& d) {
        d.edtSubject->setText(QStringLiteral("Welcome call"));
        ChooseText(d.cbxCategory, QStringLiteral("Support"));
        ChooseText(d.cbxSubCategory, QStringLiteral("Call back"));
        ExpectPick<TfmViewCustomers>(QStringLiteral("CustID"), custID);
        d.actSelectCustomer->Execute();
        Modal.ExpectMessageContaining(QStringLiteral("take ownership of this task?"), ui::ModalResult::mrYes);
        d.actOwn->Execute();
        d.chkCompleted->setChecked(false);
        d.actSave->Execute();
    });
    tasks->actInsertRec->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select tc.CustID from dbo.TaskCust tc join dbo.Task t on t.TaskID = tc.TaskID where t.Subject = 'Welcome call'")).toInt(), custID);
    EXPECT_EQ(Cell(QStringLiteral("select TaskSubCategoryID from dbo.Task where Subject = 'Welcome call'")).toInt(), subCategoryID);

    main.FCloseWithoutWarning = true;
    main.close();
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
        QStringList lines = QString::fromStdString(::testing::internal::GetCapturedStderr()).split(QLatin1Char('\n'));
        return lines.filter(QRegularExpression(QStringLiteral("^check-start: ")));
    };
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CheckStartFromCommandLine(QStringLiteral("boss"), password), 0);
    EXPECT_EQ(checkLines(), QStringList{"check-start: boss logged in, main window and workbench opened and closed."});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CheckStartFromCommandLine(QStringLiteral("boss"), QStringLiteral("wrong")), 1);
    EXPECT_EQ(checkLines(), (QStringList{"check-start: message \"Username or password incorrect.\"",
                                         "check-start: failed (the start-up ended before the main window)"}));
}

TEST_F(FirstDay, ASecondProgramOnTheSameDatabaseIsToldWhichProcessHasIt)
{
    QString message;
    std::unique_ptr<QLockFile> first = LockEmbeddedDatabase(message);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LockEmbeddedDatabase(message), nullptr);
    EXPECT_EQ(message, QStringLiteral("The program is already running on this database (process %1). "
                                      "Use that window, or close it before starting again.")
                           .arg(QCoreApplication::applicationPid()));
    first.reset();
    EXPECT_NE(LockEmbeddedDatabase(message), nullptr) << "free again once the first program ends";
}

} // namespace
