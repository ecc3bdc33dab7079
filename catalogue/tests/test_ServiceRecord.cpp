// The service record over a fresh database: its defaults and null rules, a
// round trip with every child list and their encodings, the one transaction
// of a save, the direction that follows the group, and the refusals.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "catalogue/services/dm_Services.h"
#include "catalogue/services/un_OrvoService.h"
#include "catalogue/un_CatalogueInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Identity.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"

#include <gtest/gtest.h>
#include "testing/ActingUser.h"

namespace {

// Supplies two companies, two task filters, two chargeable stock items and three services, plus
// helpers that turn query results into short texts. The tests use exact counts and positions, so
// adding seed rows changes what they expect.
class ServiceRecordTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        Exec("insert into dbo.GroupService (GroupID, description, inbound) values (1, 'Cellular', 1), (2, 'Contracts', 0)");
        Exec("insert into dbo.company (companyID, CompanyName) values (2, 'South')");  // beside the seeded house company 1
        Exec("insert into dbo.ChargeType (chargeTypeID, description) values (1, 'Monthly')");
        // The charge type decides the role: 30 and 31 have one and are offered as charges, while
        // the others serve as required stock or LCR units. Descriptions are chosen so that their
        // order differs from the order of IDs.
        Exec("insert into dbo.Stock (stockID, description, chargeTypeID) values (7, 'LCR seven', null), (9, 'LCR nine', null), "
             "(11, 'LCR eleven', null), (12, 'SIM', null), (15, 'Router', null), (30, 'Admin fee', 1), (31, 'Support', 1)");
        // Clears the rows that come with the database, so that a service is offered just the two
        // filters inserted next.
        Exec("delete from dbo.TaskSubCategory");
        Exec("insert into dbo.TaskSubCategory (TaskSubCategoryID, taskCategoryId, description) values (5, 1, 'Billing drop'), "
             "(6, 1, 'No usage')");
        // Service 40 has null in Blocked and 41 has 1, for the tests of how the flag is read. 50
        // is the highest ID, so a newly inserted service must get a greater one.
        Exec("insert into dbo.Service (ServiceID, Description, GroupID, CompanyID, isActive, Blocked, AllocateType) values "
             "(40, 'Fibre', 2, 1, 1, null, 1), (41, 'Voice', 2, 1, 1, 1, 1), (50, 'SIM lines', 1, 1, 1, 0, 0)");
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    // Goes through the factory, as other callers do, so the tests get whatever class is registered
    // for the interface.
    static IOrvoServicePtr NewService() { return TOrvoDomainObjectFactory::GetInstance().Create<IOrvoService>(); }
    // Joins the cells of a row by "/" and the rows by ",", the same shape as the encoded stock
    // lists. Booleans come out as "True". A query without an order by suits results of one row.
    QString Rows(const QString& SQL)
    {
        QStringList rows;
        auto q = Open(SQL);
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList cells;
            for (int i = 0; i < q->FieldCount(); ++i)
                cells << q->Fields(i).AsString();
            rows << cells.join(QLatin1Char('/'));
        }
        return rows.join(QLatin1Char(','));
    }
    // Takes the ID, the minimum and the maximum in the order in which they are encoded. The
    // description stays unset, since it is not part of the encoding.
    static void AddStock(IOrvoService& Service, int ID, int Min, int Max)
    {
        const IOrvoServiceRequiredStockPtr item = Service.GetRequiredStockList()->Add();
        item->SetStockID(ID);
        item->SetMinRequired(Min);
        item->SetMaxAllowed(Max);
    }
    // Just the ID matters when units are saved, so the description is left empty.
    static void AddLCR(IOrvoService& Service, int ID)
    {
        IntfCast<IIdentityDescription>(Service.GetAutomatedLCRUnitsList()->Add())->setIdDescription(ID, QString());
    }
};

TEST_F(ServiceRecordTest, NewServiceReadsItsDefaults)
{
    auto service = NewService();
    // -1 stands for "none" in the IDs, the lease count and the password type, while the password
    // lengths start at 255.
    EXPECT_EQ(service->GetID(), -1);
    EXPECT_EQ(service->GetGroupID(), -1);
    EXPECT_EQ(service->GetCompanyID(), -1);
    EXPECT_EQ(service->GetAllocateType(), TContractAllocType::Line);
    EXPECT_EQ(service->GetDefaultLeasecount(), -1);
    EXPECT_EQ(service->GetServicePasswordOptions().GetPasswordType(), -1);
    EXPECT_EQ(service->GetServicePasswordOptions().GetPasswordMinLength(), 255);
    EXPECT_EQ(service->GetServicePasswordOptions().GetPasswordMaxLength(), 255);
    EXPECT_EQ(service->GetNoOfSipTrunc(), 0);
    EXPECT_EQ(service->GetAlertableBillingDropPercent(), 0);
    // GetInbound belongs among the flags although it is derived: without a group the service
    // counts as outbound.
    for (bool flag : {service->GetAutoLineNo(), service->GetBillable(), service->GetBillInArrears(), service->GetBlocked(),
                      service->GetIsActive(), service->GetProRataItemisedBill(), service->GetProRataMinMonthlyCharge(),
                      service->GetAllowServiceAgreement(), service->GetCug(), service->GetCommissionable(),
                      service->GetServicePasswordOptions().GetAutoPassword(), service->GetInbound()})
        EXPECT_FALSE(flag);
    EXPECT_EQ(service->GetCompanies().Count(), 0) << "lists start empty";
}

TEST_F(ServiceRecordTest, ListsAreEncodedAsTheProceduresTakeThem)
{
    auto service = NewService();
    // An empty list is encoded as an empty text, without a stray separator.
    EXPECT_EQ(TdmServices::RequiredStockListText(*service->GetRequiredStockList()), QString());
    EXPECT_EQ(TdmServices::AutomatedLCRStockListText(*service->GetAutomatedLCRUnitsList()), QString());
    AddStock(*service, 12, 1, 3);
    AddStock(*service, 15, 0, 1);
    AddLCR(*service, 7);
    AddLCR(*service, 9);
    AddLCR(*service, 11);
    // Entries keep the order in which they were added, each as ID, minimum and maximum. LCR units
    // are encoded by ID alone.
    EXPECT_EQ(TdmServices::RequiredStockListText(*service->GetRequiredStockList()), QStringLiteral("12/1/3,15/0/1"));
    EXPECT_EQ(TdmServices::AutomatedLCRStockListText(*service->GetAutomatedLCRUnitsList()), QStringLiteral("7,9,11"));

    // A text the procedure would cut short is refused, the stored list untouched.
    Exec("insert into dbo.ServiceRequiredStock (ServiceID, StockID, MinRequired, MaxAllowed) values (40, 12, 1, 1)");
    // Each entry such as "100000/1/1" takes 10 characters and a comma. 800 of them add 8800 to the
    // 13 already there, which is well over the limit of 8000.
    for (int i = 0; i < 800; ++i)
        AddStock(*service, 100000 + i, 1, 1);
    TdmServices dm;
    try {
        dm.SaveRequiredStockList(40, *service->GetRequiredStockList());
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Too many stock types are required: the list may hold at most 8000 characters."));
    }
    // Row 12 is still there, so the length is checked before any stored row is replaced.
    EXPECT_EQ(Rows(QStringLiteral("select StockID from dbo.ServiceRequiredStock where ServiceID = 40")), QStringLiteral("12"));
}

TEST_F(ServiceRecordTest, NewServiceRoundTripsWithEveryListItsLCRUnitsIncluded)
{
    auto service = NewService();
    // Loading -1 finds no service but fills the lists of choices: companies, task filters and
    // charges, with nothing ticked yet.
    service->Load(-1);
    EXPECT_EQ(service->GetCompanies().Count(), 2) << "a new service is offered every company";
    EXPECT_EQ(service->GetTaskFilters()->Count(), 2);
    EXPECT_EQ(service->GetCharges()->Count(), 2);
    service->SetDescription(QStringLiteral("Fibre 100"));
    service->SetGroupID(2);
    service->SetCompanyID(2);
    service->SetIsActive(true);
    service->SetAlertableBillingDropPercent(30);
    service->SetNoOfSipTrunc(4);
    // Written as 2 in the AllocateType column, which is the seventh cell of the row checked after
    // the save.
    service->SetAllocateType(TContractAllocType::Hardware);
    service->GetServicePasswordOptions().SetPasswordType(2);
    service->GetServicePasswordOptions().SetPasswordMinLength(6);
    service->GetServicePasswordOptions().SetPasswordMaxLength(12);
    service->GetServicePasswordOptions().SetSendPasswordEmailAddr(QStringLiteral("ops@example.com"));
    AddStock(*service, 12, 1, 3);
    AddStock(*service, 15, 0, 1);
    AddLCR(*service, 7);
    AddLCR(*service, 9);
    AddLCR(*service, 11);
    // A charge copied from another service is saved for this one.
    auto other = NewService();
    other->Load(41);
    IntfCast<IServiceCharge>(other->GetCharges()->Item(0))->setSelected(true);
    IntfCast<IServiceCharge>(other->GetCharges()->Item(0))->setIsManagementFee(true);
    // The charges come from service 41 and still carry its ID, as the next check shows. The save
    // must therefore use its own service's ID and ignore the one in the items.
    service->SetCharges(other->GetCharges());
    EXPECT_EQ(IntfCast<IServiceCharge>(service->GetCharges()->Item(0))->getServiceId(), 41);
    // Position 1 is company 2 and filter position 0 is 5, which are the IDs expected in the link
    // tables below.
    service->GetCompanies().GetItem(1)->SetSelected(true);
    IntfCast<IIdentityDescriptionCheckable>(service->GetTaskFilters()->Item(0))->setChecked(true);
    service->Save();

    const int id = service->GetID();
    ASSERT_GT(id, 50);
    // The save of a new service first has to obtain its ID. Taking that ID over must not empty the
    // child lists, or the units would never be stored.
    EXPECT_EQ(service->GetAutomatedLCRUnitsList()->Count(), 3) << "the insert's ID keeps the units";
    const QString where = QStringLiteral(" where ServiceID = %1").arg(id);
    EXPECT_EQ(Rows(QStringLiteral("select Description, GroupID, CompanyID, isActive, alertableBillingDropMaxPercent, NoOfSipTrunc, "
                                  "AllocateType, PasswordType, MinPasswordLength, MaxPasswordLength, SendPasswordEmailAddr "
                                  "from dbo.Service") + where),
              QStringLiteral("Fibre 100/2/2/True/30/4/2/2/6/12/ops@example.com"));
    EXPECT_EQ(Rows(QStringLiteral("select StockID, MinRequired, MaxAllowed from dbo.ServiceRequiredStock") + where +
                   QStringLiteral(" order by StockID")),
              QStringLiteral("12/1/3,15/0/1"));
    EXPECT_EQ(Rows(QStringLiteral("select StockID from dbo.ServiceAutomatedLCRStock") + where + QStringLiteral(" order by StockID")),
              QStringLiteral("7,9,11"));
    // 31 was offered but not ticked, so it gets no row. The management fee mark travels with the
    // charge.
    EXPECT_EQ(Rows(QStringLiteral("select StockID, IsManagementFee from dbo.ServiceCharge") + where), QStringLiteral("30/True"));
    EXPECT_EQ(Rows(QStringLiteral("select CompanyID from dbo.ServiceCompany") + where), QStringLiteral("2"));
    EXPECT_EQ(Rows(QStringLiteral("select TaskSubCategoryID from dbo.ServiceAlertFilter") + where), QStringLiteral("5"));
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ServiceCharge where ServiceID = 41")).toInt(), 0)
        << "the other service keeps its charges";

    auto loaded = NewService();
    loaded->Load(id);
    EXPECT_EQ(loaded->GetDescription(), QStringLiteral("Fibre 100"));
    EXPECT_EQ(loaded->GetAllocateType(), TContractAllocType::Hardware);
    EXPECT_EQ(loaded->GetNoOfSipTrunc(), 4);
    // Router (15) sorts before SIM (12), so the text differs from the one saved though the content
    // is the same. Below, eleven, nine, seven gives 11, 9, 7.
    EXPECT_EQ(TdmServices::RequiredStockListText(*loaded->GetRequiredStockList()), QStringLiteral("15/0/1,12/1/3"))
        << "read back by description";
    EXPECT_EQ(loaded->GetRequiredStockList()->GetItem(0)->GetStockDescr(), QStringLiteral("Router"));
    EXPECT_EQ(TdmServices::AutomatedLCRStockListText(*loaded->GetAutomatedLCRUnitsList()), QStringLiteral("11,9,7"))
        << "read back by description";
    EXPECT_TRUE(loaded->GetCompanies().GetItem(1)->GetSelected());
    EXPECT_FALSE(loaded->GetCompanies().GetItem(0)->GetSelected());
    // The loaded list starts with Admin fee, the charge that was ticked. It now names the new
    // service, not the one it was copied from.
    const auto charge = IntfCast<IServiceCharge>(loaded->GetCharges()->Item(0));
    EXPECT_EQ(charge->getChargeId(), 30);
    EXPECT_EQ(charge->getService(), QStringLiteral("Fibre 100"));
    EXPECT_TRUE(charge->isSelected());
    EXPECT_TRUE(charge->getIsManagementFee());
    EXPECT_TRUE(IntfCast<IIdentityDescriptionCheckable>(loaded->GetTaskFilters()->Item(0))->getChecked());
    EXPECT_EQ(loaded->GetServicePasswordOptions().GetSendPasswordEmailAddr(), QStringLiteral("ops@example.com"));
}

TEST_F(ServiceRecordTest, RowValuesAreWrittenByTheirRules)
{
    auto service = NewService();
    service->Load(40);
    EXPECT_FALSE(service->GetBlocked()) << "null Blocked";
    // Any negative lease count is stored as 1, while zero and positive counts are stored as they
    // are: -5 and -1 both give 1, 7 stays 7.
    struct Case {
        int Written;
        int Stored;
    } leaseCounts[] = {{-5, 1}, {-1, 1}, {0, 0}, {7, 7}};
    // The reference is taken once and used again after the second Load, so loading must refill the
    // same options object and not replace it.
    IServicePasswordOptions& options = service->GetServicePasswordOptions();
    for (const Case& c : leaseCounts) {
        service->SetDefaultLeasecount(c.Written);
        // -1 is the value for "no type" in memory and is stored as null. An address of blanks
        // alone is stored as null as well.
        options.SetPasswordType(-1);
        options.SetSendPasswordEmailAddr(QStringLiteral("   "));
        service->Save();
        EXPECT_EQ(Cell(QStringLiteral("select DefaultContractLeasecount from dbo.Service where ServiceID = 40")).toInt(), c.Stored)
            << c.Written;
    }
    EXPECT_TRUE(Cell(QStringLiteral("select PasswordType from dbo.Service where ServiceID = 40")).isNull());
    EXPECT_TRUE(Cell(QStringLiteral("select SendPasswordEmailAddr from dbo.Service where ServiceID = 40")).isNull());
    service->Load(40);
    EXPECT_EQ(options.GetPasswordType(), -1);
    EXPECT_EQ(options.GetPasswordMinLength(), 255);
}

TEST_F(ServiceRecordTest, FailingCompanyLinkLeavesTheStoredServiceUnchanged)
{
    // Rows stored beforehand in two child tables. They show whether a failed save has deleted or
    // replaced anything, which empty tables could not.
    Exec("insert into dbo.ServiceCharge (ServiceID, StockID) values (40, 31)");
    Exec("insert into dbo.ServiceAutomatedLCRStock (ServiceID, StockID) values (40, 7)");
    auto service = NewService();
    service->Load(40);
    // From here on the record and its child lists are all changed, so that a partial save would
    // leave a trace in at least one table.
    service->SetDescription(QStringLiteral("Fibre renamed"));
    service->SetAlertableBillingDropPercent(55);
    AddStock(*service, 12, 1, 1);
    AddLCR(*service, 9);
    for (int i = 0; i < service->GetCharges()->Count(); ++i)
        IntfCast<IServiceCharge>(service->GetCharges()->Item(i))->setSelected(true);
    // A ticked company that does not exist. Its link is refused by the database, which must undo
    // the whole save.
    TOrvoItem* ghost = service->GetCompanies().Add();
    ghost->SetID(999);
    ghost->SetSelected(true);
    try {
        service->Save();
        FAIL() << "the unknown company is refused";
    } catch (const db::EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Company 999 does not exist."))) << e.Message().toStdString();
    }
    // The drop percent was never stored for this service, so coalesce turns null into 0. A 55 here
    // would mean that the row update had been kept.
    EXPECT_EQ(Rows(QStringLiteral("select Description, coalesce(alertableBillingDropMaxPercent, 0) from dbo.Service where ServiceID = 40")),
              QStringLiteral("Fibre/0"));
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ServiceRequiredStock")).toInt(), 0);
    EXPECT_EQ(Rows(QStringLiteral("select StockID from dbo.ServiceAutomatedLCRStock where ServiceID = 40")), QStringLiteral("7"));
    // Both charges were ticked before the save, so 30 would appear next to 31 if the charges had
    // been kept.
    EXPECT_EQ(Rows(QStringLiteral("select StockID from dbo.ServiceCharge where ServiceID = 40")), QStringLiteral("31"));
    EXPECT_EQ(service->GetID(), 40);
}

TEST_F(ServiceRecordTest, InboundFollowsTheGroupReadAfreshOnEveryCall)
{
    auto service = NewService();
    service->Load(50);
    EXPECT_TRUE(service->GetInbound());
    // Changed in memory only, with no save. The direction is looked up for the group the record
    // holds now, not for the one stored.
    service->SetGroupID(2);
    EXPECT_FALSE(service->GetInbound()) << "moved to an outbound group";
    service->SetGroupID(1);
    EXPECT_TRUE(service->GetInbound());
    service->SetGroupID(-1);
    EXPECT_FALSE(service->GetInbound()) << "no group reads as outbound";

    service->Load(50);
    EXPECT_TRUE(service->GetInbound());
    // The group is changed behind the loaded record. The answer follows without a reload, so a
    // direction must not be cached in the service.
    Exec("update dbo.GroupService set inbound = 0 where GroupID = 1");
    EXPECT_FALSE(service->GetInbound()) << "the group's direction as it stands now";
    Exec("update dbo.GroupService set inbound = 1 where GroupID = 1");
    EXPECT_TRUE(service->GetInbound());

    // A copy takes the group, not a direction.
    auto copy = NewService();
    auto outbound = NewService();
    outbound->Load(40);
    Exec("update dbo.GroupService set inbound = 1 where GroupID = 1");
    copy->Load(50);
    // The target was loaded as inbound. After the copy it holds group 2, and its direction has to
    // come from that group.
    copy->Copy_(*outbound);
    EXPECT_EQ(copy->GetGroupID(), 2);
    EXPECT_FALSE(copy->GetInbound());
}

TEST_F(ServiceRecordTest, MissingServiceAndDeletesAreRefused)
{
    auto service = NewService();
    // A missing ID is an error, unlike -1, which prepares a new service.
    EXPECT_THROW(service->Load(77), EDataSetIsEmpty);
    service->Load(40);
    try {
        service->Delete();
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Deleting domain objects is prohibited"));
    }
    // Reaches past the interface to the record's own data set, to try the second way of deleting a
    // service. The pointer belongs to the service, which must stay alive while it is used.
    db::DataSet* row = std::dynamic_pointer_cast<TOrvoService>(service)->GetDataSet();
    row->Delete();
    try {
        // Deleting the row changes the data set alone. The refusal comes when the change is
        // applied, so the stored service is still there afterwards.
        row->ApplyUpdates(-1);
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("A Service may not be deleted."));
    }
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.Service where ServiceID = 40")).toInt(), 1);
}

TEST_F(ServiceRecordTest, LightRecordAndPasswordTypes)
{
    Exec("insert into dbo.ServicePasswordType (id, Description) values (1, 'Digits'), (2, 'Letters and digits')");
    auto lite = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoServiceLite>();
    // Code that is handed a light record cannot cast it to the full interface and so cannot reach
    // for child lists.
    EXPECT_FALSE(std::dynamic_pointer_cast<IOrvoService>(lite)) << "the light record has no lists";
    lite->Load(41);
    EXPECT_EQ(lite->GetDescription(), QStringLiteral("Voice"));
    EXPECT_TRUE(lite->GetBlocked());
    // The light record can still be saved: a changed flag is written to the same table.
    lite->SetCommissionable(true);
    lite->Save();
    EXPECT_EQ(Cell(QStringLiteral("select commissionable from dbo.Service where ServiceID = 41")).toInt(), 1);

    TdmServicePasswordOptions types;
    // The list is told which class its items have, so that the loader can add entries without
    // knowing the class itself.
    auto list = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TIdentityDescription>());
    types.LoadServicePasswordTypes(*list);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(IntfCast<IIdentityDescription>(list->Item(1))->getDescription(), QStringLiteral("Letters and digits"));
    // The loader closes its query when done; the entries in the list do not depend on it being
    // open.
    EXPECT_FALSE(types.qryViewServicePasswordTypes->Active());
}

} // namespace
