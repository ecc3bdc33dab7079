// The engine's own wall around the contract, line and inventory commands: on
// the sample back office a clerk's session calling their procedures directly
// is refused with the command's message and writes nothing; a holder of the
// command's right and the administrator make the same calls. A "who acted"
// column stores the session's user, whatever user the caller names.
#include "testing/ActingUser.h"
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "testing/SampleFixture.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Has to match the text that orvotest::ErrorOf returns when nothing goes wrong, since Run's result
// is compared with it.
const QString NoError = QStringLiteral("no error");

class ContractInventoryRightsTest : public OrvoDbTest {
protected:
    // Order counts: the sample must be loaded before anything is looked up, and many look-ups use
    // an ID found by an earlier one. The rows inserted further down supply targets for commands
    // that update or delete.
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::LoadSampleAsAdministrator(Db());
        Admin = Int("select min(contactID) from dbo.CustContact where login = 'admin'");
        // Rights 1 and 2 are in none of the lists in Calls, so the clerk is a user with some
        // rights but not one that any call needs.
        Clerk = UserWithRights(QStringLiteral("Clerk"), {1, 2});

        // A line allocation of a current contract, with its contract's facts.
        Lease = Int("select min(l.Id) from dbo.ContractLease l join dbo.Contract k on k.ContractID = l.ContractID "
                    "where l.LineID is not null and l.DisconDate is null and k.DisconDate is null");
        // Contract and line are read from the chosen allocation's own row, so calls that pass all
        // three name a set that belongs together.
        Contract = Int("select ContractID from dbo.ContractLease where Id = :v", Lease);
        Line = Int("select LineID from dbo.ContractLease where Id = :v", Lease);
        // Kept as the variant the database returned, since Int would turn a date into a number.
        // Calls hands it back as @activeDate, so an update repeats the date the allocation already
        // has.
        LeaseActive = Db().ExecSQLScalar(QStringLiteral("select ActiveDate from dbo.ContractLease where Id = :v"), {Lease});
        Cust = Int("select CustID from dbo.Contract where ContractID = :v", Contract);
        Entity = Int("select EntityID from dbo.Contract where ContractID = :v", Contract);
        OutService = Int("select OutServiceID from dbo.Contract where ContractID = :v", Contract);
        // A second service from a group that is not inbound, different from the contract's own, so
        // that the change rule has distinct from and to services.
        OtherOutService = Int("select min(ServiceID) from dbo.Service s join dbo.GroupService g on g.GroupID = s.GroupID "
                              "where g.inbound = 0 and s.ServiceID <> :v",
                              OutService);
        InService = Int("select ServiceID from dbo.Line where LineID = :v", Line);
        Period = Int("select min(ID) from dbo.ContractOutTariffType where contractID = :v", Contract);
        TariffType = Int("select tariffTypeID from dbo.ContractOutTariffType where ID = :v", Period);
        Stock = Int("select min(stockID) from dbo.Stock");
        // An allocation of a stock item, taken together with its contract and item so that
        // spUpdateInventoryAllocation gets values from one row. It is chosen apart from Lease,
        // which was picked for having a line.
        InventoryLease = Int("select min(Id) from dbo.ContractLease where InventoryID is not null");
        InventoryLeaseContract = Int("select ContractID from dbo.ContractLease where Id = :v", InventoryLease);
        InventoryLeaseItem = Int("select InventoryID from dbo.ContractLease where Id = :v", InventoryLease);
        // Items that are neither allocated nor written off, for the item writes.
        Item = Int("select min(InventoryID) from dbo.Inventory i where coalesce(WriteOffStatusID, 0) = 0 "
                   "and not exists (select 1 from dbo.ContractLease l where l.InventoryID = i.InventoryID)");
        // spUpdateInventory takes a serial number; passing the item its own one keeps the write
        // from renaming it.
        ItemSerial = Db().ExecSQLScalar(QStringLiteral("select SerialNo from dbo.Inventory where InventoryID = :v"), {Item}).toString();
        // An existing entry and the transaction it belongs to, needed by the call that updates an
        // entry. The call that adds one uses Tran below.
        Entry = Int("select min(InvTranEntryID) from dbo.InventoryTranEntry where InventoryID = :v", Item);
        EntryTran = Int("select InvTranID from dbo.InventoryTranEntry where InvTranEntryID = :v", Entry);
        // A move of the item to another stock account of its office.
        const int here = Int("select CurrentCustID from dbo.Inventory where InventoryID = :v", Item);
        There = Int("select min(c.CustID) from dbo.Customer c join dbo.customerLinkCustType t on t.custID = c.CustID "
                    "where t.custTypeID = 5 and c.CustID <> :v",
                    here);
        // The header names the administrator. AMoveIsJudgedForTheSessionsUserAlone relies on that:
        // its session acts for someone else, and the header's user must not sway the answer.
        Exec(QStringLiteral("insert into dbo.InventoryTran (TransactionNo, SrcCustID, DestCustID, contactID) values ('IT-TEST', :s, :d, :u)"),
             {here, There, Admin});
        // Taking the highest ID finds the row just inserted because nothing else writes in
        // between. The same holds for the renewal, the lease count and the exclusion rows below.
        Tran = Int("select max(InvTranID) from dbo.InventoryTran");
        Exec(QStringLiteral("insert into dbo.ContractRenewal (ContractID, RenewalDate, ContractTermId) values (:k, '2025-06-01', 3)"),
             {Contract});
        Renewal = Int("select max(ContractRenewalID) from dbo.ContractRenewal");
        // The update call repeats this date and changes the count from 5 to 4, while the insert
        // call uses 2021-01-01, so the two do not compete for one date.
        Exec(QStringLiteral("insert into dbo.ContractActiveLeaseCount (ContractID, ActiveDate, ActiveLeaseCount) values (:k, '2020-01-01', 5)"),
             {Contract});
        LeaseCount = Int("select max(id) from dbo.ContractActiveLeaseCount");
        // spUpdateHuntGroupCancel is given a customer and this group name, so a line has to carry
        // it. spUpdateLine comes earlier in the list and passes the same name, which keeps the
        // line in the group.
        Exec(QStringLiteral("update dbo.Line set HuntGroupName = 'Sales desk' where LineID = :v"), {Line});
        UpdateSubType = Int("select min(contractUpdateSubTypeID) from dbo.ContractUpdateSubType");
        Exec(QStringLiteral("insert into dbo.LineAllocationExclusionStatus (Description, displayOrder) values ('Held', 1)"));
        ExclusionStatus = Int("select max(id) from dbo.LineAllocationExclusionStatus");
        Exec(QStringLiteral("insert into dbo.LineAllocationExclusionDetail (Description, LineAllocationExclusionStatusID, displayOrder) "
                            "values ('Awaiting payment', :s, 1)"),
             {ExclusionStatus});
        ExclusionDetail = Int("select max(id) from dbo.LineAllocationExclusionDetail");
        Cug = Int("select min(DescriptionId) from dbo.CugDescription");
    }

    // Binds one value or none: the default variant is invalid and adds no parameter, whereas a
    // real 0 is valid and is bound. A null result, such as min over no rows, becomes 0 through
    // toInt, so a look-up that found nothing shows up as ID 0 and not as an error.
    int Int(const char* Sql, const QVariant& Value = {})
    {
        return Db().ExecSQLScalar(QLatin1String(Sql), Value.isValid() ? QVariantList{Value} : QVariantList{}).toInt();
    }
    void Exec(const QString& Sql, const QVariantList& Values = {}) { Db().ExecSQL(Sql, Values); }
    // Turns a raised error into its text, so a refusal can be compared with the expected message
    // and the loop carries on to the next call.
    QString Run(const QString& Sql, const QVariantList& Values = {})
    {
        return orvotest::ErrorOf([&] { Exec(Sql, Values); });
    }
    void ActAs(int ContactID) { orvotest::ActAs(Db(), ContactID); }
    // Makes a person of customer 1 and office 1 and grants the given rights. The login is the name
    // in lower case, so callers that need several people pass different names.
    int UserWithRights(const QString& Name, const QList<int>& Rights)
    {
        const int person = People().AddPerson({.LastName = Name, .Login = Name.toLower(), .CustID = 1, .OfficeID = 1});
        orvotest::GrantRights(Db(), person, Rights);
        return person;
    }
    // Rows written on this connection so far, rolled back ones included.
    qint64 Changes() { return Db().ExecSQLScalar(QStringLiteral("select total_changes()")).toLongLong(); }

    // One procedure call and what it should answer. Values bind to the placeholders in the order
    // they stand in Sql, so the two have to be edited together. Refusal is the full message,
    // compared exactly.
    struct Call {
        const char* What;
        QString Sql;
        QVariantList Values;
        QList<int> Rights; // enough to make the call
        QString Refusal;
        QString AdminAnswer = NoError; // a data error past the check, for calls the sample cannot satisfy
    };
    // Built afresh from the fields each time, so SetUp must have run first. Nothing in the fixture
    // undoes a call, so under a session that may write, later entries see what earlier ones did;
    // keep that in mind when adding or reordering them.
    std::vector<Call> Calls()
    {
        const QString contracts = QStringLiteral("You do not have permission to save contracts.");
        const QString lines = QStringLiteral("You do not have permission to save lines.");
        const QString items = QStringLiteral("You do not have permission to save inventory items.");
        // Adding and updating an entry give this one message though they need different rights,
        // 199 and 131.
        const QString move = QStringLiteral("You do not have permission to move inventory.");
        const QString exclusions = QStringLiteral("You do not have permission to change line allocation exclusions.");
        const QString cugs = QStringLiteral("You do not have permission to change closed user groups.");
        const QString services = QStringLiteral("You do not have permission to save services.");
        const QString hunt = QStringLiteral("You do not have permission to change hunt group cancellations.");
        const QString sims = QStringLiteral("You do not have permission to swop or replace SIMs.");
        // The tail shared by the lease and allocation calls. Its placeholders come last in the
        // finished statement, so Values must end with the contract and then the date:
        // spUpdateLineAllocation reads @id, @lineId and then this tail, and binds Lease, Line,
        // Contract, active.
        const QString lease = QStringLiteral("@contractId = :k, @activeDate = :a, @description = 'Test'");
        const QVariant active = LeaseActive;
        // Deleting a renewal lists two rights, 101 and 490, and so does cancelling a hunt group
        // for one line, 53 and 500. The entries for spSimpleAllocateLine, spSwopSim and
        // spReplaceSimAndLine pass a null date. The administrator gets past the rights check and
        // is told about the missing date, while the clerk must be refused for lack of the right,
        // which shows that the right is checked before the data.
        // spMigrateAllCUGCustContractsOfService works the same way, with a stock item that the
        // sample does not have.
        return {
            {"spInsertContract", QStringLiteral("exec dbo.spInsertContract @custid = :c, @outServiceid = :s, @entityID = :e, @lastModifiedByContactID = :u"),
             {Cust, OutService, Entity, Clerk}, {101}, contracts},
            {"spUpdateContract",
             QStringLiteral("exec dbo.spUpdateContract @contractid = :k, @custid = :c, @outServiceid = :s, @entityID = :e, @termId = 3"),
             {Contract, Cust, OutService, Entity}, {101}, contracts},
            {"spUpdateContractCharges", QStringLiteral("exec dbo.spUpdateContractCharges @ContractID = :k, @StockID = :s, @Charge = 10, @Selected = 1"),
             {Contract, Stock}, {101}, contracts},
            {"spInsertContractActiveLeaseCount",
             QStringLiteral("exec dbo.spInsertContractActiveLeaseCount @contractId = :k, @activeDate = '2021-01-01', @activeLeaseCount = 3"),
             {Contract}, {101}, contracts},
            {"spUpdateContractActiveLeaseCount",
             QStringLiteral("exec dbo.spUpdateContractActiveLeaseCount @id = :i, @contractId = :k, @activeDate = '2020-01-01', @activeLeaseCount = 4"),
             {LeaseCount, Contract}, {101}, contracts},
            {"spUpdateContractTariffType",
             QStringLiteral("exec dbo.spUpdateContractTariffType @ContractID = :k, @ContractTariffTypeID = :p, @TariffTypeID = :t, "
                            "@ActiveDate = '2020-01-01', @PackageDiscount = 5"),
             {Contract, Period, TariffType}, {101}, contracts},
            {"spUpdateCottCdrComm", QStringLiteral("exec dbo.spUpdateCottCdrComm @cottId = :p, @commsRoutingId = 1, @Delete = 1"), {Period}, {101},
             contracts},
            {"spUpdateContractTariffTypeVAS",
             QStringLiteral("exec dbo.spUpdateContractTariffTypeVAS @ContractID = :k, @TariffTypeID = :t, @ActiveDate = '2020-01-01'"),
             {Contract, TariffType}, {101}, contracts},
            {"spAddCdrExtensionData", QStringLiteral("exec dbo.spAddCdrExtensionData @contractId = :k, @add = 1"), {Contract}, {101}, contracts},
            {"spUpdateContractRenewals",
             QStringLiteral("exec dbo.spUpdateContractRenewals @ContractID = :k, @RenewalDate = '2026-06-01', @termId = 3"), {Contract}, {101},
             contracts},
            {"spDeleteContractRenewal", QStringLiteral("exec dbo.spDeleteContractRenewal @contracRenewalId = :r"), {Renewal}, {101, 490},
             contracts},
            {"spInsertContractLease", QStringLiteral("exec dbo.spInsertContractLease ") + lease, {Contract, active}, {101}, contracts},
            {"spUpdateContractLease", QStringLiteral("exec dbo.spUpdateContractLease @id = :i, ") + lease, {Lease, Contract, active}, {101},
             contracts},
            {"spInsertInventoryAllocation", QStringLiteral("exec dbo.spInsertInventoryAllocation @inventoryId = :i, ") + lease,
             {Item, Contract, active}, {101}, contracts},
            {"spUpdateInventoryAllocation", QStringLiteral("exec dbo.spUpdateInventoryAllocation @id = :l, @inventoryId = :i, ") + lease,
             {InventoryLease, InventoryLeaseItem, InventoryLeaseContract, active}, {101}, contracts},
            {"spInsertLineAllocation", QStringLiteral("exec dbo.spInsertLineAllocation @lineId = null, ") + lease, {Contract, active}, {101},
             contracts},
            {"spUpdateLineAllocation", QStringLiteral("exec dbo.spUpdateLineAllocation @id = :i, @lineId = :n, ") + lease,
             {Lease, Line, Contract, active}, {101}, contracts},
            {"spInsertGatewayLineAllocation", QStringLiteral("exec dbo.spInsertGatewayLineAllocation @lineId = null, @password = 'secret', ") + lease,
             {Contract, active}, {101}, contracts},
            {"spUpdateGatewayLineAllocation", QStringLiteral("exec dbo.spUpdateGatewayLineAllocation @id = :i, @lineId = :n, ") + lease,
             {Lease, Line, Contract, active}, {101}, contracts},
            {"spSaveLineAllocationExclusion",
             QStringLiteral("exec dbo.spSaveLineAllocationExclusion @LineAllocationID = :l, @LineAllocExclDetailID = :d, @ContactID = :u"),
             {Lease, ExclusionDetail, Clerk}, {101}, contracts},
            {"spSaveThresholdAlertsForLineAllocation",
             QStringLiteral("exec dbo.spSaveThresholdAlertsForLineAllocation @LineAllocationID = :l, @Threshold = 100, @contactID = :u"),
             {Lease, Admin}, {373}, QStringLiteral("You do not have permission to change a line's spend thresholds.")},
            {"spSaveContractServiceValidChangeFromTo",
             QStringLiteral("exec dbo.spSaveContractServiceValidChangeFromTo @ServiceIdFrom = :f, @ServiceIdTo = :t, @Allowed = 1"),
             {OutService, OtherOutService}, {530}, QStringLiteral("You do not have permission to change the services a contract may change to.")},
            {"spUpdateContractUpdateTypeExcludedService",
             QStringLiteral("exec dbo.spUpdateContractUpdateTypeExcludedService @ContractUpdateSubTypeID = :t, @OutServiceID = :s, @Excluded = 1"),
             {UpdateSubType, OutService}, {365},
             QStringLiteral("You do not have permission to change the services excluded from contract update types.")},
            {"spSaveLineAllocationExclusionStatus", QStringLiteral("exec dbo.spSaveLineAllocationExclusionStatus @id = null, @Description = 'New'"),
             {}, {472}, exclusions},
            {"spSaveLineAllocationExclusionDetail",
             QStringLiteral("exec dbo.spSaveLineAllocationExclusionDetail @id = null, @LineAllocationExclusionStatusID = :s, @Description = 'New'"),
             {ExclusionStatus}, {472}, exclusions},
            {"spLineAllocExclusionStatusChangeDisplayOrder",
             QStringLiteral("exec dbo.spLineAllocExclusionStatusChangeDisplayOrder @ID = :s, @displayOrder = 0"), {ExclusionStatus}, {472},
             exclusions},
            {"spLineAllocExclusionDetailChangeDisplayOrder",
             QStringLiteral("exec dbo.spLineAllocExclusionDetailChangeDisplayOrder @ID = :d, @displayOrder = 0"), {ExclusionDetail}, {472},
             exclusions},
            {"spCreateNewCugDescription", QStringLiteral("exec dbo.spCreateNewCugDescription"), {}, {437}, cugs},
            {"spUpdateCustCugs", QStringLiteral("exec dbo.spUpdateCustCugs @xmlStr = :x"),
             {QStringLiteral("<root descriptionId=\"%1\"><item id=\"-1\" custId=\"%2\" serviceId=\"%3\" selected=\"true\"/></root>")
                  .arg(Cug)
                  .arg(Cust)
                  .arg(OutService)},
             {437}, cugs},
            {"spMigrateAllCUGCustContractsOfService",
             QStringLiteral("exec dbo.spMigrateAllCUGCustContractsOfService @ContractID = :k, @MigrateDateTime = '2026-01-01'"), {Contract},
             {408}, QStringLiteral("You do not have permission to migrate CUG contracts."),
             QStringLiteral("There is no \"VAS CUG Charge\" stock.")},
            {"spSimpleAllocateLine",
             QStringLiteral("exec dbo.spSimpleAllocateLine @contractID = :k, @lineID = :n, @SimInventoryID = :i, @CurrentStockAcctCustID = :c, "
                            "@activeDate = null"),
             {Contract, Line, Item, Cust}, {396}, QStringLiteral("You do not have permission to allocate lines."), QStringLiteral("Activation date is required.")},
            {"spInsertLine", QStringLiteral("exec dbo.spInsertLine @ServiceID = :s, @LineNo = '0829990001', @ReceivedDate = '2024-01-01'"),
             {InService}, {53}, lines},
            {"spUpdateLine", QStringLiteral("exec dbo.spUpdateLine @LineID = :n, @ServiceID = :s, @LineNo = '0829990002', @huntGroupName = 'Sales desk'"), {Line, InService},
             {53}, lines},
            {"spAddLineRenewal", QStringLiteral("exec dbo.spAddLineRenewal @LineID = :n, @renewalDate = '2026-02-01'"), {Line}, {53}, lines},
            {"spSaveLineStatus", QStringLiteral("exec dbo.spSaveLineStatus @LineID = :n, @StatusID = null"), {Line}, {53},
             QStringLiteral("You do not have permission to change a line's future status.")},
            {"spUpdateHuntGroupCancelForLine", QStringLiteral("exec dbo.spUpdateHuntGroupCancelForLine @LineID = :n, @RefNo = 'R1'"), {Line},
             {53, 500}, lines},
            {"spUpdateLineTariffType",
             QStringLiteral("exec dbo.spUpdateLineTariffType @LineID = :n, @TariffTypeID = :t, @ActiveDate = '2020-01-01'"), {Line, TariffType},
             {53}, lines},
            {"spUpdateHuntGroupCancel", QStringLiteral("exec dbo.spUpdateHuntGroupCancel @CustID = :c, @huntGroupName = 'Sales desk', @RefNo = 'R2'"),
             {Cust}, {500}, hunt},
            {"spUpdateRenewals", QStringLiteral("exec dbo.spUpdateRenewals @LineID = :n, @RenewalDate = '2027-01-01'"), {Line}, {473},
             QStringLiteral("You do not have permission to renew lines.")},
            {"spUpdateInventory", QStringLiteral("exec dbo.spUpdateInventory @InventoryID = :i, @SerialNo = :s, @StockID = :t"),
             {Item, ItemSerial, Stock}, {132}, items},
            {"spAssociateLineWithInventoryItem", QStringLiteral("exec dbo.spAssociateLineWithInventoryItem @InventoryID = :i, @lineID = null"),
             {Item}, {132}, items},
            {"spUpdateInventoryIMEI",
             QStringLiteral("exec dbo.spUpdateInventoryIMEI @id = -1, @InventoryID = :i, @Channel = 1, @IMEI = '356938035643809'"), {Item},
             {132}, items},
            {"spInsertInventoryTranEntriesForTran",
             QStringLiteral("exec dbo.spInsertInventoryTranEntriesForTran @InventoryID = :i, @InvTranID = :t, @DescID = 4"), {Item, Tran}, {199},
             move},
            {"spUpdateInventoryTranEntriesForTran",
             QStringLiteral("exec dbo.spUpdateInventoryTranEntriesForTran @InvTranEntryID = :e, @InventoryID = :i, @InvTranID = :t, @DescID = 4"),
             {Entry, Item, EntryTran}, {131}, move},
            {"spImportInventoryItems",
             QStringLiteral("exec dbo.spImportInventoryItems @stockID = :s, @SrcCustID = :f, @DestCustID = :d, @contactID = :u, "
                            "@Items = '[[\"SN-RIGHTS-1\", \"\", null, []]]'"),
             {Stock, Cust, There, Clerk}, {175}, QStringLiteral("You do not have permission to import inventory.")},
            {"spInsertInventoryItemForImport", QStringLiteral("exec dbo.spInsertInventoryItemForImport @stockID = :s, @SerialNo = 'SN-RIGHTS-2'"),
             {Stock}, {175}, QStringLiteral("You do not have permission to import inventory.")},
            {"spSwopSim",
             QStringLiteral("exec dbo.spSwopSim @ContractId = :k, @LineId = :n, @OldSimId = :o, @NewSimId = :w, @SwopDT = null"),
             {Contract, Line, Item, Item}, {403}, sims, QStringLiteral("A swop date-time is required.")},
            {"spReplaceSimAndLine",
             QStringLiteral("exec dbo.spReplaceSimAndLine @ContractId = :k, @SimIdToBeReplaced = :o, @SimIdReplacement = :w, "
                            "@SimToBeReplacedDestCustId = :c, @SimToBeReplacedDestGroupingId = :e, @ReplaceDT = null"),
             {Contract, Item, Item, Cust, Entity}, {403}, sims, QStringLiteral("A replace date is required.")},
            {"spSaveServiceRequiredStockList", QStringLiteral("exec dbo.spSaveServiceRequiredStockList @ServiceID = :s, @StockList = ''"),
             {InService}, {33}, services},
            {"spUpdateServiceCharge",
             QStringLiteral("exec dbo.spUpdateServiceCharge @ServiceId = :s, @stockId = :t, @defaultChecked = 0, @IsManagementFee = 0, @Selected = 1"),
             {OutService, Stock}, {33}, services},
        };
    }

    // These are IDs filled by SetUp; a 0 that remains means the look-up found no row. LeaseCount
    // too is an ID, that of the inserted row, not a number of leases.
    int Admin = 0, Clerk = 0, Lease = 0, Contract = 0, Line = 0, Cust = 0, Entity = 0, OutService = 0, OtherOutService = 0, InService = 0;
    int Period = 0, TariffType = 0, Stock = 0, InventoryLease = 0, InventoryLeaseContract = 0, InventoryLeaseItem = 0, Item = 0;
    int Entry = 0, EntryTran = 0, There = 0, Tran = 0, Renewal = 0, LeaseCount = 0, UpdateSubType = 0, ExclusionStatus = 0;
    int ExclusionDetail = 0, Cug = 0;
    QVariant LeaseActive;
    QString ItemSerial;
};

// The clerk, and a session acting for nobody (0 or -1), who holds no right.
TEST_F(ContractInventoryRightsTest, AClerksCallsAndNobodysAreRefusedWithTheCommandsMessageAndWriteNothing)
{
    // The full list runs for each session on the same database. That works because a refused call
    // should leave nothing behind, so the second and third rounds meet the same rows as the first.
    for (const int session : {Clerk, 0, -1}) {
        ActAs(session);
        for (const Call& call : Calls()) {
            // Read anew before each call, so a procedure that writes too early is reported by
            // itself and does not upset the checks after it. Because the counter does not go back
            // on a rollback, a write that was undone before the error still shows.
            const qint64 changes = Changes();
            EXPECT_EQ(Run(call.Sql, call.Values), call.Refusal) << call.What << " as " << session;
            EXPECT_EQ(Changes(), changes) << call.What << " as " << session << " wrote rows before it was refused";
        }
    }
}

TEST_F(ContractInventoryRightsTest, TheAdministratorsSessionMakesTheCalls)
{
    ActAs(Admin);
    // Most entries expect NoError. The four with an AdminAnswer of their own expect a later data
    // error, which still proves that the rights check was passed.
    for (const Call& call : Calls())
        EXPECT_EQ(Run(call.Sql, call.Values), call.AdminAnswer) << call.What;
}

TEST_F(ContractInventoryRightsTest, AHolderOfTheCommandsRightIsNotRefused)
{
    for (const Call& call : Calls()) {
        // A new person for each entry, named after the procedure and granted the rights listed
        // there, so a right missing from the list would show as a refusal.
        ActAs(UserWithRights(QString::fromLatin1(call.What), call.Rights));
        // Only the refusal is ruled out. Another error may follow, since the data can still be at
        // fault: the null dates in Calls are one example, and the person's office may matter to a
        // transfer.
        EXPECT_NE(Run(call.Sql, call.Values), call.Refusal) << call.What;
    }
}

TEST_F(ContractInventoryRightsTest, TheSessionsUserIsStoredAsTheOneWhoActedWhateverUserTheCallerNames)
{
    // The session is the administrator's and the user passed in each case is the clerk. If a
    // procedure stored its argument, the look-up would return Clerk.
    ActAs(Admin);
    // Actor is run through Int with the contract's ID as its one value, so each query needs a :v.
    // Those that do not look up by contract end in a bare :v, which is true for any ID other than
    // 0 and only uses up the parameter. Order matters too: 'contract update' passes OutService,
    // the service read in SetUp, so 'zav move' has to run before it while the contract is still on
    // service 52.
    const struct {
        const char* What;
        QString Sql;
        QVariantList Values;
        const char* Actor; // the stored actor of the row just written
    } cases[] = {
        {"move", QStringLiteral("exec dbo.spMoveContract @contractId = :k, @newCustId = :c, @contactId = :u"), {Contract, Cust, Clerk},
         "select lastModifiedByContactID from dbo.Contract where ContractID = :v"},
        {"zav move", QStringLiteral("exec dbo.spMoveZavContract @contractId = :k, @newCustId = :c, @newEntityId = :e, @contactId = :u"),
         {Contract, Cust, Entity, Clerk}, "select lastModifiedByContactID from dbo.Contract where ContractID = :v"},
        {"contract update",
         QStringLiteral("exec dbo.spUpdateContract @contractid = :k, @custid = :c, @outServiceid = :s, @entityID = :e, "
                        "@lastModifiedByContactID = :u"),
         {Contract, Cust, OutService, Entity, Clerk}, "select lastModifiedByContactID from dbo.Contract where ContractID = :v"},
        {"new contract",
         QStringLiteral("exec dbo.spInsertContract @custid = :c, @outServiceid = :s, @entityID = :e, @lastModifiedByContactID = :u"),
         {Cust, OutService, Entity, Clerk}, "select lastModifiedByContactID from dbo.Contract where ContractID = (select max(ContractID) from dbo.Contract) and :v"},
        {"tariff period",
         QStringLiteral("exec dbo.spUpdateContractTariffType @ContractID = :k, @ContractTariffTypeID = :p, @TariffTypeID = :t, "
                        "@ActiveDate = '2020-01-01', @LastModifiedBy = :u"),
         {Contract, Period, TariffType, Clerk}, "select lastModifiedByContactID from dbo.ContractOutTariffType where contractID = :v"},
        {"value-added period",
         QStringLiteral("exec dbo.spUpdateContractTariffTypeVAS @ContractID = :k, @TariffTypeID = :t, @ActiveDate = '2020-01-01', "
                        "@LastModifiedBy = :u"),
         {Contract, TariffType, Clerk}, "select max(LastModifiedByContactID) from dbo.ContractOutTariffTypeVAS where ContractID = :v"},
        {"exclusion",
         QStringLiteral("exec dbo.spSaveLineAllocationExclusion @LineAllocationID = :l, @LineAllocExclDetailID = :d, @ContactID = :u"),
         {Lease, ExclusionDetail, Clerk}, "select max(ContactID) from dbo.LineAllocationExclusion where :v"},
        {"import",
         QStringLiteral("exec dbo.spImportInventoryItems @stockID = :s, @SrcCustID = :f, @DestCustID = :d, @contactID = :u, "
                        "@Items = '[[\"SN-ACTOR-1\", \"\", null, []]]'"),
         {Stock, Cust, There, Clerk}, "select contactID from dbo.InventoryTran where InvTranID = (select max(InvTranID) from dbo.InventoryTran) and :v"},
    };
    // "Move Zav Contract" moves only a contract on service 52.
    Exec(QStringLiteral("update dbo.Contract set OutServiceID = 52 where ContractID = :k"), {Contract});
    for (const auto& c : cases) {
        // A failed call would leave the old actor in place, so success is checked before the
        // stored value is read.
        EXPECT_EQ(Run(c.Sql, c.Values), NoError) << c.What;
        EXPECT_EQ(Int(c.Actor, Contract), Admin) << c.What;
    }
}

// The transfer rules judge the person the session acts for: not the user a
// transaction's header names, nor the one the caller passes.
TEST_F(ContractInventoryRightsTest, AMoveIsJudgedForTheSessionsUserAlone)
{
    const QString otherOffice = QStringLiteral("You may only transfer stock from your own region/office");
    // Office 9999 sets this person apart from those UserWithRights makes, who sit in office 1. The
    // office is what the transfer rule is expected to object to.
    const int mover = People().AddPerson({.LastName = QStringLiteral("Mover"), .Login = QStringLiteral("mover"), .CustID = 1, .OfficeID = 9999});
    // Right 199 is the one Calls lists for adding an entry to a transaction. With it granted, a
    // refusal below comes from the transfer rule and not from the rights check.
    Exec(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (:g, 199)"),
         {People().AddGroup(QStringLiteral("Movers"), 0, {mover})});
    // Source and destination are those of the prepared transaction, so the check and the insert
    // below judge the same move.
    const int source = Int("select SrcCustID from dbo.InventoryTran where InvTranID = :v", Tran);
    // Asks the check directly for its verdict on the move, passing the administrator as contactID
    // each time. The arguments do not vary between uses, so a different answer stems from the
    // session. An empty string means the move is allowed.
    const auto answer = [&] {
        using db::FieldType;
        // The output parameter must stay last, because its value is read back with params.back().
        std::vector<db::CommandParam> params{{.Name = QStringLiteral("SourceCustId"), .Type = FieldType::Integer, .Value = source},
                                             {.Name = QStringLiteral("DestCustID"), .Type = FieldType::Integer, .Value = There},
                                             {.Name = QStringLiteral("contactID"), .Type = FieldType::Integer, .Value = Admin},
                                             {.Name = QStringLiteral("error"), .Type = FieldType::Memo, .Direction = db::ParamDirection::Output}};
        db::CommandResult result;
        Db().ExecProc(QStringLiteral("dbo.spCheckValidInvTrans"), params, result);
        return params.back().Value.toString();
    };

    ActAs(mover);
    const qint64 changes = Changes();
    // Header and session disagree here: the transaction names the administrator, the session the
    // mover. The mover's office decides, and the entry is refused before a row is written.
    EXPECT_EQ(Run(QStringLiteral("exec dbo.spInsertInventoryTranEntriesForTran @InventoryID = :i, @InvTranID = :t, @DescID = 4"), {Item, Tran}),
              otherOffice);
    EXPECT_EQ(Changes(), changes);
    EXPECT_EQ(answer(), otherOffice);
    // With nobody acting the answer is about logging on and not about the office, even though the
    // administrator is passed as contactID.
    for (const int nobody : {0, -1}) {
        ActAs(nobody);
        EXPECT_EQ(answer(), QStringLiteral("Only a logged-on user may transfer stock.")) << nobody;
    }
    ActAs(Admin);
    // The same move passes once the session is the administrator's, which shows that the earlier
    // refusals were about the person and not about the accounts.
    EXPECT_EQ(answer(), QString());
}

} // namespace
