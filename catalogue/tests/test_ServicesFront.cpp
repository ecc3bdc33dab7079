// The services front over a fresh database: the services of one direction
// (a table of direction, status and company), linked services, the group and
// line-number questions, reports and contract update types of an outbound
// service.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "catalogue/services/un_OrvoServices.h"
#include "catalogue/services/un_ReportServiceList.h"
#include "core/domain/un_IDStrings.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_ItemList.h"
#include "dbengine/ProcToolkit.h"
#include "platform/rtl/DateTime.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"

#include <QDateTime>
#include <QListWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include "testing/ActingUser.h"

namespace {

// What the stand-in of the call-record search was last given.
QVariantList CarrierSearchArgs;

// The seeded services differ in direction, status, company, group and null columns, so one small
// set serves all the tests. Expected texts list names without regard to letter case, with "data
// SIMs" before "SIM lines".
class ServicesFrontTest : public OrvoDbTest {
protected:
    // The calls live in the usage subsystem's tables; a stand-in of the
    // search answers with two calls and notes its arguments.
    static void SetUpTestSuite()
    {
        using namespace dbengine::proc;
        // Registered once for the suite, before any test runs. The call is matched by procedure
        // name, and the declared parameters are noted in the same order, which is what the indexes
        // into CarrierSearchArgs rely on.
        dbengine::RegisterProcedure(
            QStringLiteral("dbo.spViewCallsByRouteAndSupplier"),
            {Int("@custId"), Int("@OUTserviceid"), DateTime("@date"), Text("@to", 50), Int("@accID")}, [](dbengine::ProcContext& c) {
                // The date is kept as its plain number, so the test can compare it as a double
                // with the converted QDateTime.
                CarrierSearchArgs = {c.Arg(QStringLiteral("@custId")), c.Arg(QStringLiteral("@OUTserviceid")),
                                     c.ArgDate(QStringLiteral("@date")).Value, c.Arg(QStringLiteral("@to")),
                                     c.Arg(QStringLiteral("@accID"))};
                // The searched number is bound twice, once for each half of the union, and comes
                // back as CallTo. The second row has a null cost to exercise the empty cell.
                c.Select(QStringLiteral("select '0821110000' as LineNo, '2026/03/02 10:00:00' as CallDateTime, '0821110000' as CallFrom, "
                                        "? as CallTo, 'SIM lines' as inServiceDescription, 1234.5 as CallCost union all "
                                        "select '0821110001', '2026/03/03 11:00:00', '0821110001', ?, 'SIM lines', null"),
                         {c.Arg(QStringLiteral("@to")), c.Arg(QStringLiteral("@to"))},
                         {TextColumn("LineNo"), TextColumn("CallDateTime"), TextColumn("CallFrom"), TextColumn("CallTo"),
                          TextColumn("inServiceDescription"), FloatColumn("CallCost")});
            });
    }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        Exec("insert into dbo.GroupService (GroupID, description, inbound) values (1, 'Cellular', 1), (2, 'Contracts', 0)");
        Exec("insert into dbo.company (companyID, CompanyName) values (2, 'South')");
        // Service 42 has no group and is still expected among the outbound services. Service 51
        // has null in both rule columns, which must read as false. Voice is inactive and belongs
        // to company 2, so it drops out of an active-only query for that company.
        Exec("insert into dbo.Service (ServiceID, Description, GroupID, CompanyID, isActive, AutoLineNo, AllowSoftLock) values "
             "(50, 'SIM lines', 1, 1, 1, 0, 1), (51, 'data SIMs', 1, 2, 0, null, null), (40, 'Fibre', 2, 1, 1, 1, 0), "
             "(41, 'Voice', 2, 2, 0, 0, 0), (42, 'Loose', null, 1, 1, 0, 0)");
        // Fibre is reached from both inbound services, and SIM lines leads to both grouped
        // outbound ones; 42 has no link, for the empty case.
        Exec("insert into dbo.LinkService (INServiceID, OUTServiceID) values (50, 40), (51, 40), (50, 41)");
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    // Writes each entry as description=ID, so one comparison covers names, IDs and order.
    static QString Texts(const TOrvoIDStringList& List)
    {
        QStringList texts;
        for (int i = 0; i < List.Count(); ++i)
            texts << QStringLiteral("%1=%2").arg(List.GetDescriptionValue(i)).arg(List.GetObjectID(i));
        return texts.join(QLatin1Char(','));
    }
};

TEST_F(ServicesFrontTest, ServicesOfOneDirectionByStatusAndCompany)
{
    struct Case {
        bool Inbound;
        bool ActiveOnly;
        int Company;
        const char* Expected;
    } cases[] = {
        {true, false, -1, "data SIMs=51,SIM lines=50"},
        {true, true, -1, "SIM lines=50"},
        {true, false, 2, "data SIMs=51"},
        {false, true, -1, "Fibre=40,Loose=42"},
        {false, false, -1, "Fibre=40,Loose=42,Voice=41"},
        {false, false, 2, "Voice=41"},
        {false, true, 2, ""},
    };
    TOrvoServices services;
    TOrvoIDStringList list;
    // The list starts with a foreign entry and is reused for all the cases, so a GetServices that
    // appended would fail at once. The last case expects an empty list after a filled one.
    list.Add(QStringLiteral("stale"), 1);
    for (const Case& c : cases) {
        services.GetServices(c.Inbound, list, c.ActiveOnly, c.Company);
        EXPECT_EQ(Texts(list), QString::fromUtf8(c.Expected)) << c.Inbound << c.ActiveOnly << c.Company;
    }

    // Of the outbound services only Voice belongs to company 2, and it is inactive, so its
    // presence shows that status is not filtered here.
    services.GetServices(7, list, 2);
    EXPECT_EQ(Texts(list), QStringLiteral("Voice=41")) << "a contract type's outbound services, active or not";
}

TEST_F(ServicesFrontTest, ItemListsAreSelectedAndMarkInactiveServicesDisabled)
{
    TOrvoServices services;
    TOrvoItemList items;
    // A leftover item checks that the list is replaced: two items are expected, not three.
    items.Add()->SetID(99);
    services.GetServices(true, items, false, -1);
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items.GetItem(0)->GetID(), 51);
    EXPECT_TRUE(items.GetItem(0)->GetIsDisabled());
    EXPECT_FALSE(items.GetItem(1)->GetIsDisabled());
    EXPECT_TRUE(items.GetItem(0)->GetSelected() && items.GetItem(1)->GetSelected());
    EXPECT_FALSE(services.ViewDataset()->Active()) << "closed afterwards";

    // Without the active-only argument this form leaves Voice out, so Fibre and Loose remain.
    services.GetServices(false, items, -1);
    ASSERT_EQ(items.Count(), 2) << "active outbound services";
    EXPECT_EQ(items.GetItem(0)->GetDescription(), QStringLiteral("Fibre"));
}

TEST_F(ServicesFrontTest, LinkedServicesGroupsAndLineRules)
{
    TOrvoServices services;
    TOrvoIDStringList list;
    // Links are followed whatever the status: inactive Voice is listed here, and inactive data
    // SIMs in the opposite direction below.
    services.GetOutBoundServices(50, list);
    EXPECT_EQ(Texts(list), QStringLiteral("Fibre=40,Voice=41"));
    services.GetINBoundServices(40, list);
    EXPECT_EQ(Texts(list), QStringLiteral("data SIMs=51,SIM lines=50"));
    services.GetINBoundServices(42, list);
    EXPECT_EQ(list.Count(), 0);

    // The last two cases are the defaults: 42 exists without a group and 77 does not exist at all,
    // and both answer group 0 and false. The static and the member form of the line-number
    // question must agree.
    struct Case {
        int Service;
        int Group;
        bool AutoLineNo;
        bool SoftLock;
    } cases[] = {{40, 2, true, false}, {50, 1, false, true}, {51, 1, false, false}, {42, 0, false, false}, {77, 0, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(services.GetServiceGroup(c.Service), c.Group) << c.Service;
        EXPECT_EQ(services.CheckAutoLineNo(c.Service), c.AutoLineNo) << c.Service;
        EXPECT_EQ(TOrvoServices::IsAutoLineNoService(c.Service), c.AutoLineNo) << c.Service;
        EXPECT_EQ(services.IsServiceSoftLockable(c.Service), c.SoftLock) << c.Service;
    }
}

TEST_F(ServicesFrontTest, ReportsOfAnOutboundServiceAreAppendedAndEveryOneIsWritten)
{
    // The test's own report types in place of the seeded ones.
    Exec("delete from dbo.CustReportType");
    Exec("insert into dbo.CustReportType (CustReportTypeID, Description) values (1, 'Itemised bill'), (2, 'Statement'), "
         "(3, 'Usage')");
    Exec("insert into dbo.CustReportService (CustReportTypeID, OUTServiceID) values (2, 40), (3, 40), (1, 41)");
    TOrvoServices services;
    TOrvoReportServiceList reports;
    // An entry already present moves the loaded ones up by one: "kept" is at 0 and report types 1,
    // 2 and 3 follow at 1 to 3, whether or not service 40 uses them. Type 1 is linked only to
    // service 41, so it arrives unselected.
    reports.AddReport()->SetReportName(QStringLiteral("kept"));
    services.LoadServiceReports(reports, 40);
    ASSERT_EQ(reports.Count(), 4) << "appended";
    EXPECT_EQ(reports.Report(1)->GetReportName(), QStringLiteral("Itemised bill"));
    EXPECT_FALSE(reports.Report(1)->GetSelected());
    EXPECT_TRUE(reports.Report(2)->GetSelected());
    EXPECT_EQ(reports.Report(2)->GetReportID(), 2);
    EXPECT_EQ(reports.Report(2)->GetServiceID(), 40);

    QListWidget checks;
    reports.AssignTo(checks);
    ASSERT_EQ(checks.count(), 4);
    EXPECT_EQ(checks.item(2)->checkState(), Qt::Checked);

    // Taking "kept" out before the save leaves the three real report types at 0 to 2. Selecting
    // type 1 and clearing type 2, with type 3 untouched, changes the stored set from {2, 3} to {1,
    // 3}.
    reports.Delete(0);
    reports.Report(0)->SetSelected(true);
    reports.Report(1)->SetSelected(false);
    services.SaveServiceReports(reports, 40);
    TOrvoIDStringList types;
    types.Add(QStringLiteral("stale"), 9);
    services.GetReportTypesForService(40, types);
    EXPECT_EQ(Texts(types), QStringLiteral("Itemised bill=1,Usage=3"));
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.CustReportService where OUTServiceID = 41")).toInt(), 1)
        << "another service's reports stay";
}

TEST_F(ServicesFrontTest, UpdateTypeRowsAreGroupedByTypeWhereverTheyCome)
{
    Exec("delete from dbo.ContractUpdateType");
    Exec("insert into dbo.ContractUpdateType (contractUpdateTypeID, description) values (1, 'Handset'), (2, 'Tariff')");
    // By subtype description the rows run Handset, Tariff, Handset, so starting a new type
    // whenever the type changes from the row before would yield three types instead of two.
    Exec("insert into dbo.ContractUpdateSubType (contractUpdateSubTypeID, contractUpdateTypeID, description) values "
         "(10, 1, 'A upgrade'), (20, 2, 'B change'), (11, 1, 'C swap')");
    Exec("insert into dbo.ContractUpdateSubTypeExcludedService (ContractUpdateSubTypeID, OutServiceID) values (11, 40)");
    TOrvoServices services;
    auto types = std::make_shared<TOrvoInterfacedIDStringListWithSubItems>();
    services.LoadOutServiceContractApplicableUpdateTypes(40, *types);
    ASSERT_EQ(types->Count(), 2) << "two types, not three";
    const auto handset = IntfCast<IIDStringWithSubItems>(types->Item(0));
    EXPECT_EQ(handset->getDescription(), QStringLiteral("Handset"));
    ASSERT_EQ(handset->GetSubItems()->Count(), 2);
    const auto swap = IntfCast<IIDStringWithSubItems>(handset->GetSubItems()->Item(1));
    EXPECT_EQ(swap->getId(), 11);
    // A tick stands for an exclusion: subtype 11 has a row in the excluded table for service 40
    // and so arrives checked.
    EXPECT_TRUE(swap->getChecked());

    // Loading gives types with subtypes below them, but the save is handed a flat list of
    // subtypes, with only ID and tick filled in. Ticking 10 and clearing 11 swaps the one stored
    // exclusion from 11 to 10.
    auto changed = std::make_shared<TOrvoInterfacedIDStringListWithSubItems>();
    const auto first = IntfCast<IIDStringWithSubItems>(changed->Add());
    first->setIdDescription(10, QString());
    first->setChecked(true);
    const auto second = IntfCast<IIDStringWithSubItems>(changed->Add());
    second->setIdDescription(11, QString());
    second->setChecked(false);
    services.SaveOutServiceContractApplicableUpdateTypes(40, *changed);
    EXPECT_EQ(Cell(QStringLiteral("select group_concat(ContractUpdateSubTypeID) from dbo.ContractUpdateSubTypeExcludedService")).toString(),
              QStringLiteral("10"));
}

TEST_F(ServicesFrontTest, CarrierSearchByDatePassesANullAccountAndFormatsTheCost)
{
    TOrvoServices services;
    QTreeWidget calls;
    const QDateTime firstOfMonth(QDate(2026, 3, 1), QTime(0, 0));
    // The arguments come in another order here than in the procedure: the number is first in the
    // call but fourth, as @to, in the noted list.
    services.GetCarrierSearch(QStringLiteral("0117654321"), 7, 40, firstOfMonth, -1, calls);
    ASSERT_EQ(CarrierSearchArgs.size(), 5);
    EXPECT_EQ(CarrierSearchArgs[0].toInt(), 7);
    EXPECT_EQ(CarrierSearchArgs[1].toInt(), 40);
    EXPECT_DOUBLE_EQ(CarrierSearchArgs[2].toDouble(), rtl::FromQDateTime(firstOfMonth).Value);
    EXPECT_EQ(CarrierSearchArgs[3].toString(), QStringLiteral("0117654321"));
    EXPECT_TRUE(CarrierSearchArgs[4].isNull()) << "account -1 goes as null";
    ASSERT_EQ(calls.topLevelItemCount(), 2);
    const QTreeWidgetItem* first = calls.topLevelItem(0);
    EXPECT_EQ(first->text(0), QStringLiteral("0821110000"));
    EXPECT_EQ(first->text(3), QStringLiteral("0117654321"));
    EXPECT_EQ(first->text(4), QStringLiteral("SIM lines"));
    // The cost 1234.5 is shown with a thousands separator and two decimals; a null cost gives an
    // empty cell, not a zero.
    EXPECT_EQ(first->text(5), QStringLiteral("1,234.50"));
    EXPECT_EQ(calls.topLevelItem(1)->text(5), QString()) << "no cost";

    // The tree is not cleared between the calls, so the two new rows join the two already there. A
    // real account, 12, is passed on unchanged, unlike -1.
    services.GetCarrierSearch(QStringLiteral("011"), 7, 40, firstOfMonth, 12, calls);
    EXPECT_EQ(CarrierSearchArgs[4].toInt(), 12);
    EXPECT_EQ(calls.topLevelItemCount(), 4) << "the caller clears the list";
}

} // namespace
