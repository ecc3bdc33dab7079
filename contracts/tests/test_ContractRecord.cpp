// The contract record on a fresh database: a new contract's values, the
// validation rules in their order with their exact texts, the disconnection
// cascade, the save order of everything on a contract and its rollback, and
// the read-back.
#include "contracts/contract/dm_Contracts.h"
#include "contracts/leases/un_GatewayLineAllocation.h"
#include "contracts/leases/un_InventoryAllocation.h"
#include "core/domain/un_Exceptions.h"
#include "testing/ActingUser.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "contract_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace contracttest;
using orvotest::ErrorOf;

// Follows a contract record from creation through validation and saving to being loaded again.
// Helpers build the contract with its leases, charges and tariff periods in memory, and ErrorOf
// turns a refusal into text that can be compared exactly. A ProcRecorder made just before Save
// lists the procedures in the order they run and can make a chosen one fail. Saved values are
// checked by query or by loading a second TOrvoContract, so they come from the database and not
// from the object that wrote them.
class ContractRecordTest : public ContractDbTest {
protected:
    // The base runs first because signing in the administrator needs its open database.
    void SetUp() override
    {
        ContractDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
    }
};

TEST_F(ContractRecordTest, ANewContractIsActiveTodayWithoutServiceOrLeases)
{
    TOrvoContract contract;
    EXPECT_EQ(contract.GetID(), -1);
    // The start date is today on the fixture's fixed clock, 15 June 2024, so these tests give the
    // same result on any day.
    EXPECT_EQ(contract.GetActiveDate()->GetDateTime(), At(2024, 6, 15));
    EXPECT_FALSE(contract.GetActiveDate()->GetIsNull());
    EXPECT_EQ(contract.GetOutServiceID(), -1);
    EXPECT_EQ(contract.GetComparativeTariffTypeID(), -1);
    EXPECT_EQ(contract.GetDisconType(), -1);
    EXPECT_EQ(contract.GetOwnerContactID(), -1);
    // A record without a service has no lease list at all, so callers must be ready for null; the
    // kind of list depends on the service.
    EXPECT_EQ(contract.GetContractLeases(), nullptr);
}

TEST_F(ContractRecordTest, TheLeaseListKindFollowsTheServiceAndStaysFixed)
{
    auto plain = NewContract(PlainService);
    auto cell = NewContract(CellService);
    auto hardware = NewContract(HardwareService);
    auto gateway = NewContract(GatewayService);
    // typeid on the dereferenced pointer compares the exact class of the object, so a derived list
    // would not pass for the plain one.
    EXPECT_EQ(typeid(*plain->GetContractLeases()), typeid(TOrvoContractLeaseList));
    EXPECT_EQ(typeid(*cell->GetContractLeases()), typeid(TOrvoLineAllocationList));
    EXPECT_EQ(typeid(*hardware->GetContractLeases()), typeid(TOrvoInventoryAllocationList));
    EXPECT_EQ(typeid(*gateway->GetContractLeases()), typeid(TOrvoGatewayLineAllocationList));
    // The list has already been created for the cell service. Moving to a plain service must leave
    // that same kind of list in place.
    cell->SetOutServiceID(PlainService);
    EXPECT_EQ(typeid(*cell->GetContractLeases()), typeid(TOrvoLineAllocationList));
}

// Arrange alters a contract that would otherwise pass, and Error is the text expected from
// Validate. "no error" is what ErrorOf gives when nothing is thrown.
struct ContractValidationCase {
    const char* Name;
    std::function<void(TOrvoContract&)> Arrange;
    QString Error;
};

class ContractValidationTest : public ContractDbTest, public ::testing::WithParamInterface<ContractValidationCase> {};

TEST_P(ContractValidationTest, RulesApplyInOrderWithTheirTexts)
{
    // Starts from a contract that passes as it stands, which the "Valid" case confirms, so any
    // error comes from what Arrange changed.
    auto contract = NewContract(PlainService);
    GetParam().Arrange(*contract);
    EXPECT_EQ(ErrorOf([&] { contract->Validate(); }), GetParam().Error);
}



// Where a change could break several rules, the expected text is that of the rule checked first. A
// new rule placed ahead of the others can therefore change the result of existing cases. The limit
// for signing is inclusive to the last second of today: 23:59:59 passes, and half a second more is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContractValidationTest,
    ::testing::Values(
        ContractValidationCase{"Valid", [](TOrvoContract&) {}, QStringLiteral("no error")},
        ContractValidationCase{"NoGroupingBeforeAnyDateRule",
                       [](TOrvoContract& c) {
                           // Breaks two rules at once, a missing grouping and a signing date in
                           // 2030; the grouping text must win.
                           c.SetEntityID(-1);
                           c.SetSignedDate(At(2030, 1, 1));
                       },
                       QStringLiteral("Grouping must be selected.")},
        ContractValidationCase{"DisconnectedWithoutReason", [](TOrvoContract& c) { c.SetDisconDate(NullDate(At(2024, 5, 1))); },
                       QStringLiteral("Discon Reason must be selected.")},
        ContractValidationCase{"BothComparatives",
                       [](TOrvoContract& c) {
                           // Sets both comparative fields, which exclude each other.
                           c.SetComparativeTariffTypeID(11);
                           c.SetComparativeGroupTariffTypeID(12);
                       },
                       QStringLiteral("Cannot have both a Comparative Group Tariff Type and a Comparative Tariff Type")},
        ContractValidationCase{"SignedAtTheLastSecondOfToday", [](TOrvoContract& c) { c.SetSignedDate(At(2024, 6, 15, 23, 59, 59)); },
                       QStringLiteral("no error")},
        ContractValidationCase{"SignedHalfASecondAfterTheLimit",
                       [](TOrvoContract& c) { c.SetSignedDate(At(2024, 6, 15, 23, 59, 59, 500)); },
                       QStringLiteral("The \"Signed Date\" may not be later than today.")},
        ContractValidationCase{"MillisecondsClearedBeforeSignedAgainstActive",
                       [](TOrvoContract& c) {
                           // As given, the signing is 300 milliseconds after the lease's
                           // activation and would be refused. With milliseconds cleared both are
                           // 10:00:00, and equal times are allowed.
                           c.SetSignedDate(At(2024, 3, 1, 10, 0, 0, 400));
                           auto* lease = static_cast<TOrvoContractLease*>(c.GetContractLeases()->Add());
                           lease->SetActiveDate(At(2024, 3, 1, 10, 0, 0, 100));
                       },
                       QStringLiteral("no error")},
        ContractValidationCase{"SignedAfterActivation",
                       [](TOrvoContract& c) {
                           // Signed on 2 March against a lease activated on 1 March, one day too
                           // late.
                           c.SetSignedDate(At(2024, 3, 2));
                           static_cast<TOrvoContractLease*>(c.GetContractLeases()->Add())->SetActiveDate(At(2024, 3, 1));
                       },
                       QStringLiteral("The \"Signed Date\" may NOT be after the \"Activated Date\".")},
        ContractValidationCase{"TrialWithoutActivation", [](TOrvoContract& c) {
                           c.GetContractLeases();
                           // No lease is added, so there is no activation date to go with the
                           // trial end.
                           c.SetTrialEndDate(NullDate(At(2024, 2, 1)));
                       },
                       QStringLiteral("If \"Trial end Date\" is specified, then \"Activated Date\" must be specified.")},
        ContractValidationCase{"SignedAfterDisconnection",
                       [](TOrvoContract& c) {
                           // A reason is set first, or the missing-reason rule would answer
                           // instead. The case also relies on the helper's signing date being
                           // later than 31 December 2023.
                           c.SetDisconType(30);
                           c.SetDisconDate(NullDate(At(2023, 12, 31)));
                       },
                       QStringLiteral("The \"Signed date\" may not be after the \"Disconnected date\".")},
        ContractValidationCase{"DisconnectedBeforeTheLastActivation",
                       [](TOrvoContract& c) {
                           // The lease starts on 1 May and the contract ends on 1 April. The
                           // reason is again given so that the check gets as far as this rule.
                           static_cast<TOrvoContractLease*>(c.GetContractLeases()->Add())->SetActiveDate(At(2024, 5, 1));
                           c.SetDisconType(30);
                           c.SetDisconDate(NullDate(At(2024, 4, 1)));
                       },
                       QStringLiteral("The \"Disconnected Date\" may not be before the last activation date of any allocation.")},
        ContractValidationCase{"TwoRenewalsAdded",
                       [](TOrvoContract& c) {
                           // Two empty renewals are enough, because their number is checked before
                           // their contents matter.
                           c.GetContractRenewals().AddRenewal();
                           c.GetContractRenewals().AddRenewal();
                       },
                       QStringLiteral("Only one renewal may be added or changed at a time")},
        ContractValidationCase{"RenewalSignedTomorrow",
                       [](TOrvoContract& c) {
                           // Today is 15 June 2024 in these tests, so the 16th is tomorrow.
                           c.GetContractRenewals().AddRenewal()->GetIntf()->GetSignedDate()->SetDateTime(false, At(2024, 6, 16));
                       },
                       QStringLiteral("A contract renewal's \"Signed Date\" may not be later than today.")}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ContractRecordTest, AnAllocatingContractNeedsATariffWithinItsDiscountBound)
{
    auto contract = NewContract(CellService);
    // The plain contract passes without a tariff, but one on the cell service must have at least
    // one period.
    EXPECT_EQ(ErrorOf([&] { contract->Validate(); }), QStringLiteral("A contract can NOT be saved without any tariff(s)."));
    IOrvoContractTariffTypeItemPtr period = AddPeriod(*contract, Capped, At(2024, 1, 1));
    period->SetPackageDiscount(rtl::Currency(15));
    // Bounded by the period's own tariff type (maximum 10).
    EXPECT_EQ(ErrorOf([&] { contract->Validate(); }), QStringLiteral("Max allowed package discount exceeded on active tariff type"));
    // Setting the held maximum to 0 does not make the bound 0: the package discount of 5 now
    // passes, and the usage discount of 11 is what fails against 10.
    period->SetTariffTypeMaximumDiscount(rtl::Currency(0));
    period->SetPackageDiscount(rtl::Currency(5));
    period->SetUsageDiscount(rtl::Currency(11));
    EXPECT_EQ(ErrorOf([&] { contract->Validate(); }), QStringLiteral("Max allowed usage discount exceeded on active tariff type"));
    period->SetTariffTypeMaximumDiscount(rtl::Currency(0));
    // Exactly 10 is accepted, so the maximum itself is still allowed.
    period->SetUsageDiscount(rtl::Currency(10));
    EXPECT_EQ(ErrorOf([&] { contract->Validate(); }), QStringLiteral("no error"));
}

TEST_F(ContractRecordTest, ValidationTakesTheActivationFromTheEarliestLease)
{
    auto contract = NewContract(PlainService);
    contract->Validate();
    // Validation writes the activation as well as checking it: without leases it becomes null.
    EXPECT_TRUE(contract->GetActiveDate()->GetIsNull());
    AddLease(*contract, At(2024, 3, 1), At(2024, 3, 5));
    // The earlier lease is added second and the other is already closed, so the result has to come
    // from comparing activation dates, not from the order in the list.
    AddLease(*contract, At(2024, 2, 1));
    contract->Validate();
    EXPECT_EQ(contract->GetActiveDate()->GetDateTime(), At(2024, 2, 1));
}

TEST_F(ContractRecordTest, DisconnectingClosesOpenLeasesAndPeriodsWithoutMilliseconds)
{
    auto contract = NewContract(PlainService);
    TOrvoContractLease* open1 = AddLease(*contract, At(2024, 1, 1));
    TOrvoContractLease* open2 = AddLease(*contract, At(2024, 2, 1));
    // This lease already ended on 30 April, so it shows what the disconnection must leave alone.
    TOrvoContractLease* closed = AddLease(*contract, At(2024, 1, 1), At(2024, 4, 30, 23, 59, 59));
    IOrvoContractTariffTypeItemPtr period = AddPeriod(*contract, Standard, At(2024, 1, 1));
    // The 800 milliseconds are dropped before the date is passed on, so the contract, its open
    // leases and its open period all end at exactly 23:59:59.
    contract->SetDisconDate(NullDate(At(2024, 5, 31, 23, 59, 59, 800)));
    EXPECT_EQ(contract->GetDisconDate()->GetDateTime(), At(2024, 5, 31, 23, 59, 59));
    for (TOrvoContractLease* lease : {open1, open2}) {
        EXPECT_EQ(lease->GetDisconDate()->GetDateTime(), At(2024, 5, 31, 23, 59, 59));
        // The cascade marks the leases it closes as modified, while the lease that was already
        // closed keeps both its date and its unmodified state.
        EXPECT_TRUE(lease->GetIsModified());
    }
    EXPECT_EQ(closed->GetDisconDate()->GetDateTime(), At(2024, 4, 30, 23, 59, 59));
    EXPECT_FALSE(closed->GetIsModified());
    EXPECT_EQ(period->GetDisconDate()->GetDateTime(), At(2024, 5, 31, 23, 59, 59));
}

// The procedures that the recorders listen for. Both the insert and the update forms are listed,
// so a save that took the wrong one would show up in the recorded order. A procedure newly added
// to the save should be added here too.
const QStringList ContractSaveProcedures = {
    QStringLiteral("dbo.spInsertContract"), QStringLiteral("dbo.spUpdateContract"), QStringLiteral("dbo.spUpdateContractCharges"),
    QStringLiteral("dbo.spInsertContractActiveLeaseCount"), QStringLiteral("dbo.spUpdateContractActiveLeaseCount"),
    QStringLiteral("dbo.spUpdateContractTariffType"), QStringLiteral("dbo.spUpdateCottCdrComm"),
    QStringLiteral("dbo.spUpdateContractTariffTypeVAS"), QStringLiteral("dbo.spAddCdrExtensionData"),
    QStringLiteral("dbo.spInsertContractLease"), QStringLiteral("dbo.spUpdateContractLease"),
    QStringLiteral("dbo.spUpdateContractRenewals")};

// A plain contract with one of everything.
std::shared_ptr<TOrvoContract> FullPlainContract()
{
    // The helpers are called through the class name because this is a free function outside the
    // fixture.
    auto contract = ContractDbTest::NewContract(PlainService);
    auto* charge = static_cast<TOrvoCharge*>(contract->GetCharges().Add());
    // Charge 300 and route 900 below match the stock and routing rows that the save test inserts
    // before it saves and reads them back.
    charge->SetID(300);
    charge->SetSelected(true);
    charge->SetQty(2);
    auto* count = static_cast<TOrvoContractActiveLeaseCount*>(contract->GetContractActiveLeaseCounts().Add());
    count->SetActiveDate(At(2024, 1, 1));
    // -1 is a real value for this count, and the read-back expects it unchanged.
    count->SetActiveLeaseCount(-1);
    IOrvoContractTariffTypeItemPtr period = ContractDbTest::AddPeriod(*contract, Standard, At(2024, 1, 1));
    auto route = std::make_shared<TOrvoRateItem>();
    route->SetCommsRoutingId(900);
    route->SetChecked(true);
    route->SetRate(rtl::Currency(2));
    period->GetRateList()->Add(route);
    auto* vas = static_cast<TOrvoVASContractTariffTypeItem*>(contract->GetVASContractTariffTypes().Add());
    // Marks the item as not yet stored.
    vas->SetID(-1);
    vas->SetTariffTypeID(Standard);
    vas->SetActiveDate(At(2024, 1, 1));
    contract->setCdrExtensionData(true);
    ContractDbTest::AddLease(*contract, At(2024, 1, 1))->SetDescription(QStringLiteral("Support desk"));
    return contract;
}

TEST_F(ContractRecordTest, ASaveWritesRowChargesCountsPeriodsRoutesVasFlagThenLeasesInThatOrder)
{
    Exec("insert into dbo.Stock (stockID, description) values (300, 'Installation')");
    Exec("insert into dbo.CommsRouting (commsRoutingId, tariffTypeID, Route, rate) values (900, 11, 'Local', 1)");
    auto contract = FullPlainContract();
    // Created after the contract is built, so the list starts with the save itself.
    ProcRecorder recorder(ContractSaveProcedures);
    contract->Save();
    // The contract row comes first because the rest hangs on its id, and the routes follow their
    // period for the same reason. The leases come last, which the failure test below uses to have
    // everything else written before the error.
    EXPECT_EQ(recorder.Calls, (QStringList{"spInsertContract", "spUpdateContractCharges", "spInsertContractActiveLeaseCount",
                                           "spUpdateContractTariffType", "spUpdateCottCdrComm", "spUpdateContractTariffTypeVAS",
                                           "spAddCdrExtensionData", "spInsertContractLease"}));
    // The save puts the new id into the object. It is asserted because loading below makes no
    // sense without it.
    const int id = contract->GetID();
    ASSERT_GT(id, 0);
    // The routes reached the period stored in the same save.
    EXPECT_EQ(Count("select count(*) from dbo.CottCdrComm c join dbo.ContractOutTariffType t on t.ID = c.cottId "
                    "where c.commsRoutingId = 900"),
              1);
    // The period receives its stored id as well, so a later save can find its row.
    EXPECT_GT(contract->GetContractTariffTypes()->Get(0)->GetContractOutTariffTypeId(), 0);

    // A separate object, so nothing left in memory by the first one can satisfy the checks.
    TOrvoContract loaded;
    loaded.Load(id);
    EXPECT_EQ(loaded.GetCustomerID(), Customer);
    EXPECT_EQ(loaded.GetEntityID(), Grouping);
    // An owner of -1 in memory comes back as 0, so code that looks for a missing owner has to
    // expect both.
    EXPECT_EQ(loaded.GetOwnerContactID(), 0) << "stored without owner";
    EXPECT_EQ(loaded.GetActiveDate()->GetDateTime(), At(2024, 1, 1)) << "the server's activation follows the leases";
    EXPECT_TRUE(loaded.getCdrExtensionData());
    // The counts are asserted before an item is read, since reading from an empty list would hide
    // the real failure.
    ASSERT_EQ(loaded.GetCharges().Count(), 1);
    EXPECT_TRUE(loaded.GetCharges().GetItem(0)->GetSelected());
    EXPECT_EQ(loaded.GetCharges().GetItem(0)->GetQty(), 2);
    ASSERT_EQ(loaded.GetContractActiveLeaseCounts().Count(), 1);
    EXPECT_EQ(loaded.GetContractActiveLeaseCounts().GetEntry(0)->GetActiveLeaseCount(), -1);
    ASSERT_EQ(loaded.GetContractTariffTypes()->GetCount(), 1);
    EXPECT_EQ(loaded.GetContractTariffTypes()->Get(0)->GetTariffTypeMaximumDiscount(), rtl::Currency(100));
    ASSERT_EQ(loaded.GetContractTariffTypes()->Get(0)->GetRateList()->GetCount(), 1);
    EXPECT_TRUE(loaded.GetContractTariffTypes()->Get(0)->GetRateList()->Get(0)->GetChecked());
    EXPECT_EQ(loaded.GetVASContractTariffTypes().Count(), 1);
    ASSERT_EQ(loaded.GetContractLeases()->Count(), 1);
    EXPECT_EQ(loaded.GetContractLeases()->GetLease(0)->GetDescription(), QStringLiteral("Support desk"));
    EXPECT_TRUE(loaded.GetContractLeases()->GetLease(0)->GetIsSaved());

    // A stored contract: update, and the flag cleared is still sent.
    loaded.setCdrExtensionData(false);
    // A second recorder begins with an empty list, so the calls of the first save are not mixed
    // in.
    ProcRecorder again(ContractSaveProcedures);
    loaded.Save();
    // With an id loaded, the save begins with the update in place of the insert.
    EXPECT_EQ(again.Calls.first(), QStringLiteral("spUpdateContract"));
    EXPECT_TRUE(again.Calls.contains(QStringLiteral("spAddCdrExtensionData")));
    EXPECT_TRUE(again.Calls.contains(QStringLiteral("spUpdateContractLease")));
    // The cleared flag must be sent, because that call is what removes the row stored by the first
    // save.
    EXPECT_EQ(Count("select count(*) from dbo.ContractCdrExtension"), 0);
}

// The save never sends the deal sheet nor the activation date: a stored
// contract saved again keeps both as the server holds them.
TEST_F(ContractRecordTest, AStoredContractSavedAgainKeepsItsDealSheetAndActivation)
{
    auto contract = FullPlainContract();
    contract->Save();
    const int id = contract->GetID();
    Exec("insert into dbo.DealSheet (id, description) values (5, 'Spring deal')");
    // Written straight to the table, so the deal sheet is known to the server and was not set
    // through the contract object.
    Db().ExecSQL(QStringLiteral("update dbo.Contract set dealSheetId = 5 where ContractID = :k"), {id});
    // coalesce turns a missing deal sheet into 0; without it a null would make the whole joined
    // text null and hide the date.
    const QString held = QStringLiteral("select coalesce(dealSheetId, 0) || ' ' || ActiveDate from dbo.Contract where ContractID = :k");
    const QString before = Db().ExecSQLScalar(held, {id}).toString();
    TOrvoContract loaded;
    loaded.Load(id);
    loaded.Save();
    EXPECT_EQ(Db().ExecSQLScalar(held, {id}).toString(), before);
    // Confirms that the deal sheet was really stored before the second save. Otherwise two equal
    // readings of 0 would pass without proving anything.
    EXPECT_TRUE(before.startsWith(QLatin1String("5 "))) << before.toStdString();
}

TEST_F(ContractRecordTest, ALeaseFailureAfterTheInsertLeavesNothingAndTheContractNewAgain)
{
    Exec("insert into dbo.Stock (stockID, description) values (300, 'Installation')");
    auto contract = FullPlainContract();
    ProcRecorder recorder(ContractSaveProcedures);
    // Fails the last step of the save, when the contract, charges, counts and periods have been
    // written. The name is given without its dbo prefix.
    recorder.FailOn = QStringLiteral("spInsertContractLease");
    EXPECT_EQ(ErrorOf([&] { contract->Save(); }), QStringLiteral("Injected failure in spInsertContractLease."));
    // Zero rows in each of these tables shows that the earlier writes were undone together with
    // the failed one.
    for (const char* table : {"Contract", "ContractCharge", "ContractActiveLeaseCount", "ContractOutTariffType", "ContractOutTariffTypeVAS",
                              "ContractCdrExtension", "ContractLease"})
        EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.%1").arg(QLatin1String(table)).toUtf8().constData()), 0) << table;
    // The ids held in memory must go back too. If the contract kept its id, the next save would
    // try to update a row that no longer exists.
    EXPECT_EQ(contract->GetID(), -1);
    EXPECT_EQ(contract->GetContractLeases()->GetLease(0)->GetID(), -1);
    EXPECT_EQ(contract->GetContractTariffTypes()->Get(0)->GetContractOutTariffTypeId(), -1);
    // The count entry returns to 0, where the others return to -1.
    EXPECT_EQ(contract->GetContractActiveLeaseCounts().GetEntry(0)->GetID(), 0);

    // The same object is saved again without the failure, and a single contract and lease row
    // shows that the first attempt left no trace.
    recorder.FailOn.clear();
    contract->Save();
    EXPECT_EQ(Count("select count(*) from dbo.Contract"), 1);
    EXPECT_EQ(Count("select count(*) from dbo.ContractLease"), 1);
}

TEST_F(ContractRecordTest, TheDefaultChargesOfANewContractComeFromItsService)
{
    Exec("insert into dbo.Stock (stockID, description) values (300, 'Installation'), (301, 'Router')");
    // Both charges belong to service 40, but just the first is marked as checked by default.
    Exec("insert into dbo.ServiceCharge (ServiceID, StockID, DefaultChecked) values (40, 300, 1), (40, 301, 0)");
    auto contract = NewContract(PlainService);
    TOrvoContracts().LoadCharges(*contract);
    // Both charges are loaded; the default mark decides whether a charge starts selected, not
    // whether it is listed.
    ASSERT_EQ(contract->GetCharges().Count(), 2);
    EXPECT_TRUE(contract->GetCharges().GetItem(0)->GetSelected());
    EXPECT_FALSE(contract->GetCharges().GetItem(1)->GetSelected());
}

TEST_F(ContractRecordTest, AMissingContractRowReadsAsUnknownNotApplicableBillingStatus)
{
    TContractDisconnectableStatus status;
    // Both values are preset to the opposite of what is expected, so the test fails if Load leaves
    // the status untouched when it finds no row.
    status.Setapplicable(true);
    status.SetbillingStatusId(TBillingStatus::bsAfter);
    TContractDisconnectableStatus::Load(status, -1, Customer, 999, CreateNullDateTime());
    EXPECT_EQ(status.GetbillingStatusId(), TBillingStatus::bsUnknown);
    EXPECT_FALSE(status.Getapplicable());
}

// Uses no fixture because the light contract is filled by hand and needs no database.
TEST(LightContract, StatusAndModifierTexts)
{
    TOrvoLightContract light;
    light.ActiveDate->SetDateTime(false, At(2024, 1, 2, 3, 4, 5));
    // Without a disconnection date the text is "A:" and the activation; once one is set, as below,
    // it becomes "D:" and that date.
    EXPECT_EQ(light.StatusDescription(), QStringLiteral("A: 2024/01/02 03:04:05"));
    light.DisconDate->SetDateTime(false, At(2024, 2, 3, 4, 5, 6));
    EXPECT_EQ(light.StatusDescription(), QStringLiteral("D: 2024/02/03 04:05:06"));
    EXPECT_EQ(light.ID, -1);
    // Without any names the result is empty, not a pair of quotes and a comma.
    EXPECT_TRUE(light.LastModifiedByFullName().isEmpty());
    light.LastModifiedByLastName = QStringLiteral("Van Wyk");
    light.LastModifiedByFirstName = QStringLiteral("Ann");
    // The surname stands in quotes, followed by a comma and the first name without a space.
    EXPECT_EQ(light.LastModifiedByFullName(), QStringLiteral("\"Van Wyk\",Ann"));
}

TEST_F(ContractRecordTest, LoadingAMissingContractRaises)
{
    TOrvoContract contract;
    // Loading an id that has no row raises an error instead of leaving an empty record, and the
    // text names the id and the data module TdmContracts, not the contract class.
    EXPECT_EQ(ErrorOf([&] { contract.Load(999); }), QStringLiteral("Record(s) was not found with ID: 999 for object TdmContracts."));
}

} // namespace
