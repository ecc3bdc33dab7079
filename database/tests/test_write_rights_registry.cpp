// The registry of write procedures: every procedure that writes is listed
// with the right the engine checks before it writes, or with the reason no
// right applies. What writes is what the engine sees: each registered
// procedure is called once on the sample with plain arguments (as the
// administrator, undone afterwards) while the engine reports every statement
// that may change the database; a procedure that refuses those arguments, or
// whose name says it changes something, is taken to write as well. A new
// write procedure without an entry fails the test. The listed checks are then
// walked: a clerk (rights 1 and 2 only), a person without rights and a session
// acting for nobody are refused with the command's message before anything is
// written; the administrator and a holder of each road's right make the write.
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "testing/SampleFixture.h"
#include "dbengine/EngineApi.h"
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// A write the engine checks: the right and the refusal of a session without it.
struct TGuardedWrite {
    const char* Procedure;
    int Right;
    const char* Refusal;
    const char* Call = nullptr;   // when the plain call is not one the right guards
    int With = 0;                 // a right the check asks for as well (the window's)
    int Or = 0;                   // the right of another road to the same window
};

// Writes no right of their own guards, grouped by the reason.
struct TUnguardedWrites {
    const char* Reason;
    std::initializer_list<const char*> Procedures;
};

const TGuardedWrite GuardedWrites[] = {
    // Rights over rights.
    {"spSetGroupViewPermissions", 8, "You do not have permission to change the rights of user groups."},
    {"spUpdateContactPermGroup", 8, "You do not have permission to change the members of user groups."},
    {"spUpdateUserGroups", 99, "You do not have permission to manage user groupings."},
    {"spUpdateGroupsForContact", 38, "You do not have permission to change the groups of users."},
    // A new person's view of his own customer comes with his insert: another customer's is the right's.
    {"spUpdateViewPerm_Cust", 40, "You do not have permission to change which customers users may see.",
     "exec dbo.spUpdateViewPerm_Cust @ContactID = 1, @CustID = 2, @CanView = 1"},
    {"spUpdateViewPerm_Contact", 40, "You do not have permission to change which customers users may see."},
    {"spCopyAccessGroupsBetweenUsers", 387, "You do not have permission to copy access groups."},
    {"spCopyAccountViewPermissionsBetweenUsers", 487, "You do not have permission to copy account view permissions."},
    {"spAddContactTaskViewPermission", 160, "You do not have permission to change who may view other users' tasks."},
    {"spDeleteContactTaskViewPermission", 160, "You do not have permission to change who may view other users' tasks."},
    // Customers.
    {"spMergeCustomer", 120, "You do not have permission to merge customers."},
    {"spCust_Delete", 119, "You do not have permission to delete customers."},
    {"spCloneCustomer", 367, "You do not have permission to clone customers."},
    {"spCustMassUpdates", 206, "You do not have permission to change the people of customers."},
    {"spMoveCustContactCustomers", 225, "You do not have permission to move a person's customers."},
    {"spMergePABXModels", 208, "You do not have permission to merge PABX models."},
    // The catalogue and the common tables.
    {"spUpdateIdDescrTableData", 459, "You do not have permission to edit utility data."},
    {"spDeleteIdDescrTableData", 459, "You do not have permission to edit utility data."},
    {"spUpdateOrInsertStock", 68, "You do not have permission to edit stock types."},
    {"spMergeStockItems", 68, "You do not have permission to merge stock types."},
    {"spUpdateServiceTariffType", 33, "You do not have permission to save services."},
    {"spUpdateTariffSupplierDiscounts", 335, "You do not have permission to edit tariff supplier discounts."},
    // Contracts.
    {"spUpdateContractTariffType", 101, "You do not have permission to save contracts."},
    {"spMoveContract", 427, "You do not have permission to move contracts."},
    {"spChangeContractService", 422, "You do not have permission to change a contract's service."},
    {"spDeleteCustomerTrackingUsage", 195, "You do not have permission to delete a service."},
    // The service form's save and the catalogue's own windows.
    {"spSaveService", 33, "You do not have permission to save services."},
    {"spSaveServiceCompany", 33, "You do not have permission to save services."},
    {"spSaveServicePasswordOptions", 33, "You do not have permission to save services."},
    {"spSaveAlertableBillingDropPercent", 33, "You do not have permission to save services."},
    {"spUpdateServiceAutomatedLCRStockList", 33, "You do not have permission to save services."},
    {"spUpdateServiceAlertFilter", 33, "You do not have permission to save services."},
    {"spUpdateLinkService", 33, "You do not have permission to save services."},
    {"spUpdateCustReportService", 33, "You do not have permission to save services."},
    {"spSaveInOutTariffTypeLink", 252, "You do not have permission to link in-out tariffs."},
    {"spUpdateTariffTypePreferredCallType", 296, "You do not have permission to change the main call type of tariff types."},
    {"spUpdateLocation", 21, "You do not have permission to save locations."},
    {"spSaveInServicesCDRStat", 181, "You do not have permission to edit CDR import statistics."},
    {"spSaveInServiceCDRImportSetting", 182, "You do not have permission to edit a service's CDR import settings."},
    {"spSaveServiceRequiredStockList", 33, "You do not have permission to save services."},
    {"spUpdateServiceCharge", 33, "You do not have permission to save services."},
    // Parties: companies, offices, industries, master statuses, profile data values.
    {"spSaveCompany", 25, "You do not have permission to edit companies."},
    {"spSaveCompanyBillingReportColour", 25, "You do not have permission to edit companies."},
    {"spSetOfficeCompanies", 72, "You do not have permission to edit offices."},
    {"spSaveOfficeMainStockAccount", 72, "You do not have permission to edit offices."},
    {"spSaveIndustry", 359, "You do not have permission to edit industries."},
    {"spSaveSubIndustry", 359, "You do not have permission to edit industries."},
    {"spTryDeleteIndustry", 359, "You do not have permission to edit industries."},
    {"spTryDeleteSubIndustry", 359, "You do not have permission to edit industries."},
    {"spSetCustCatStatGroups", 109, "You do not have permission to edit customer category statuses."},
    {"spInsertProfDataCust", 115, "You do not have permission to save customer profile data."},
    {"spUpdateCustProfileData", 115, "You do not have permission to save customer profile data."},
    {"spInsertProfDataCustContact", 116, "You do not have permission to save person profile data."},
    {"spUpdateCustContactProfileData", 116, "You do not have permission to save person profile data."},
    {"spProfDataCust_Delete", 124, "You do not have permission to delete customer profile data."},
    {"spProfDataCustContact_Delete", 123, "You do not have permission to delete person profile data."},
    {"spProfDataTypeUpdate", 122, "You do not have permission to save profile data types."},
    {"spProfDataListItemAdd", 122, "You do not have permission to save profile data types."},
    {"spProfDataListItemUpdate", 122, "You do not have permission to save profile data types."},
    {"spProfDataListItemDelete", 122, "You do not have permission to save profile data types."},
    {"spDeleteProfDataType", 122, "You do not have permission to delete profile data types."},
    // The person form's Save: removed numbers, the accounts manager flag and the customer roles.
    {"spDeleteCustContactTelephoneType", 107, "You do not have permission to save persons."},
    {"spSaveContactIsCustomerAccountsManager", 107, "You do not have permission to save persons."},
    {"spSaveCustContactLinkCustRole", 107, "You do not have permission to save persons."},
    // A new attachment's upload, from the form the workbench's Add opens.
    {"spInsertAttachmentWithBlobInChunks", 125, "You do not have permission to add customer attachments."},
    {"spCompleteAttachmentUpload", 125, "You do not have permission to add customer attachments."},
    {"spDiscardAttachmentUpload", 125, "You do not have permission to add customer attachments."},
    // Checked before: calls consoles, ROC and LOE, write-off and restore, PIN and PUK, transfer access, bulk inventory changes.
    {"spAllocOrphanedCdrToWriteOffAccount", 230, "You do not have permission to write off calls."},
    {"spAllocateOrphanedCdr", 216, "You do not have permission to allocate orphaned calls."},
    {"spChangeInventoryEntity", 513, "You do not have permission to change the grouping of inventory items."},
    {"spChangeInventoryFaulty", 522, "You do not have permission to change the faulty flag of inventory items."},
    {"spChangeInventoryInTransit", 523, "You do not have permission to change the in transit flag of inventory items."},
    {"spChangeInventoryStockId", 515, "You do not have permission to change the stock type of inventory items."},
    {"spLateCDRconsoleMarkCallDone", 354, "You do not have permission to mark late calls done."},
    {"spLogInventoryPukAndPinRevealed", 481, "You do not have permission to reveal the PIN and PUK codes."},
    {"spMoveCallsTo_calls_writtenOff_or_invalid_Table", 347, "You do not have permission to write off calls."},
    {"spMoveOrphanedCallTo_calls_writtenOff_or_invalid_Table", 354, "You do not have permission to write off calls."},
    {"spMoveWrittenOffCDRbackToPendingCalls", 348, "You do not have permission to restore written-off calls."},
    {"spProcess_RocAndLoe", 428, "You do not have permission to process ROC and LOE requests."},
    {"spProcess_RocAndLoeQuote", 428, "You do not have permission to process ROC and LOE requests."},
    {"spRestoreWrittenOffInventory", 238, "You do not have permission to restore written-off inventory items.", nullptr, 219},
    {"spSetWritenOffCallStatusRecovered", 348, "You do not have permission to mark written-off calls recovered."},
    {"spUpdateInventoryTransferAccess", 484, "You do not have permission to change inventory transfer access rights."},
    {"spWriteOffInventory", 220, "You do not have permission to write off inventory items.", nullptr, 219},
    {"spWrittenOffCDRsetArchived", 350, "You do not have permission to complete written-off calls."},
    // Contracts and their parts: the contract form's Save (Clone Contract, 198, saves its copies the same way).
    {"spInsertContract", 101, "You do not have permission to save contracts."},
    {"spUpdateContract", 101, "You do not have permission to save contracts."},
    {"spUpdateContractCharges", 101, "You do not have permission to save contracts."},
    {"spInsertContractActiveLeaseCount", 101, "You do not have permission to save contracts."},
    {"spUpdateContractActiveLeaseCount", 101, "You do not have permission to save contracts."},
    {"spUpdateContractTariffTypeVAS", 101, "You do not have permission to save contracts."},
    {"spUpdateCottCdrComm", 101, "You do not have permission to save contracts."},
    {"spAddCdrExtensionData", 101, "You do not have permission to save contracts."},
    {"spUpdateContractRenewals", 101, "You do not have permission to save contracts."},
    {"spInsertContractLease", 101, "You do not have permission to save contracts."},
    {"spUpdateContractLease", 101, "You do not have permission to save contracts."},
    {"spInsertInventoryAllocation", 101, "You do not have permission to save contracts."},
    {"spUpdateInventoryAllocation", 101, "You do not have permission to save contracts."},
    {"spInsertLineAllocation", 101, "You do not have permission to save contracts."},
    {"spUpdateLineAllocation", 101, "You do not have permission to save contracts."},
    {"spInsertGatewayLineAllocation", 101, "You do not have permission to save contracts."},
    {"spUpdateGatewayLineAllocation", 101, "You do not have permission to save contracts."},
    {"spSaveLineAllocationExclusion", 101, "You do not have permission to save contracts."},
    {"spDeleteContractRenewal", 490, "You do not have permission to save contracts.", nullptr, 101},
    {"spSaveThresholdAlertsForLineAllocation", 101, "You do not have permission to change a line's spend thresholds."},
    {"spSaveContractServiceValidChangeFromTo", 530, "You do not have permission to change the services a contract may change to."},
    {"spUpdateContractUpdateTypeExcludedService", 365, "You do not have permission to change the services excluded from contract update types."},
    {"spSaveLineAllocationExclusionStatus", 472, "You do not have permission to change line allocation exclusions."},
    {"spSaveLineAllocationExclusionDetail", 472, "You do not have permission to change line allocation exclusions."},
    {"spLineAllocExclusionStatusChangeDisplayOrder", 472, "You do not have permission to change line allocation exclusions."},
    {"spLineAllocExclusionDetailChangeDisplayOrder", 472, "You do not have permission to change line allocation exclusions."},
    {"spCreateNewCugDescription", 437, "You do not have permission to change closed user groups."},
    {"spUpdateCustCugs", 437, "You do not have permission to change closed user groups."},
    {"spMigrateAllCUGCustContractsOfService", 408, "You do not have permission to migrate CUG contracts."},
    {"spSimpleAllocateLine", 396, "You do not have permission to allocate lines."},
    // Lines, their renewals and hunt-group cancellations.
    {"spInsertLine", 53, "You do not have permission to save lines."},
    {"spUpdateLine", 53, "You do not have permission to save lines."},
    {"spAddLineRenewal", 53, "You do not have permission to save lines."},
    {"spUpdateLineTariffType", 53, "You do not have permission to save lines."},
    {"spUpdateHuntGroupCancelForLine", 53, "You do not have permission to save lines."},
    {"spSaveLineStatus", 53, "You do not have permission to change a line's future status."},
    {"spUpdateHuntGroupCancel", 500, "You do not have permission to change hunt group cancellations."},
    {"spUpdateRenewals", 473, "You do not have permission to renew lines."},
    // Inventory items, their moves and imports, SIMs, and the stock form's lists.
    {"spUpdateInventory", 132, "You do not have permission to save inventory items."},
    {"spAssociateLineWithInventoryItem", 132, "You do not have permission to save inventory items."},
    {"spUpdateInventoryIMEI", 132, "You do not have permission to save inventory items."},
    {"spInsertInventoryTranEntriesForTran", 199, "You do not have permission to move inventory."},
    {"spUpdateInventoryTranEntriesForTran", 199, "You do not have permission to move inventory."},
    {"spImportInventoryItems", 175, "You do not have permission to import inventory."},
    {"spInsertInventoryItemForImport", 175, "You do not have permission to import inventory."},
    {"spSwopSim", 403, "You do not have permission to swop or replace SIMs."},
    {"spReplaceSimAndLine", 403, "You do not have permission to swop or replace SIMs."},
    {"spUpdateStockSuppliers", 68, "You do not have permission to edit stock types."},
    {"spUpdateStockOfficeLevel", 68, "You do not have permission to edit stock types."},
    // The File Importer (Maintenance > Mass Updates); the sample's kind asks for no right of its own.
    {"spMassUpdateCustomerReference", 398, "You do not have permission to run mass updates.",
     "exec dbo.spMassUpdateCustomerReference @TabDelimitedText = 'AcctNo\tReference\nHOUSE\tREF-9'"},
    // The customer group form: from Maintenance > Customer Groups (192) and from the
    // group picker of the "Inventory" report's parameters (193), whose Edit and Add open it.
    {"spUpdateCustCustGroups", 192, "You do not have permission to change customer groups.",
     "exec dbo.spUpdateCustCustGroups @custGroupId = 1, @acctNoList = '''HOUSE'''", 0, 193},
    // CDR export destinations: a person's by the person form's Save (107) on its
    // "CDR Export" tab (213), a customer group's by the group form.
    {"spInsertCdrToCustContactFTP", 213, "You do not have permission to change a person's CDR export destinations.",
     "exec dbo.spInsertCdrToCustContactFTP @contactID = 1, @custGroupID = -1, @ftpAddress = 'ftp.example'", 107},
    {"spUpdateCdrToCustContactFTP", 213, "You do not have permission to change a person's CDR export destinations.",
     "exec dbo.spUpdateCdrToCustContactFTP @id = 9201, @contactID = 1, @custGroupID = -1, @ftpAddress = 'ftp.other'", 107},
    {"spDeleteCdrToCustContactFTP", 213, "You do not have permission to change a person's CDR export destinations.",
     "exec dbo.spDeleteCdrToCustContactFTP @id = 9201", 107},
    {"spInsertServiceCdrToCustContactFTP", 213, "You do not have permission to change a person's CDR export destinations.",
     "exec dbo.spInsertServiceCdrToCustContactFTP @cdrToCustContactFTPId = 9201, @outServiceId = 2", 107},
    {"spUpdateServiceCdrToCustContactFTP", 213, "You do not have permission to change a person's CDR export destinations.",
     "exec dbo.spUpdateServiceCdrToCustContactFTP @id = 9301, @cdrToCustContactFTPId = 9201, @outServiceId = 2", 107},
    {"spDeleteServiceCdrToCustContactFTP", 213, "You do not have permission to change a person's CDR export destinations.",
     "exec dbo.spDeleteServiceCdrToCustContactFTP @id = 9301", 107},
    {"spInsertCdrToCustContactFTP", 192, "You do not have permission to change a customer group's CDR export destinations.",
     "exec dbo.spInsertCdrToCustContactFTP @contactID = -1, @custGroupID = 1, @ftpAddress = 'ftp.example'", 0, 193},
    {"spUpdateCdrToCustContactFTP", 192, "You do not have permission to change a customer group's CDR export destinations.",
     "exec dbo.spUpdateCdrToCustContactFTP @id = 9202, @contactID = -1, @custGroupID = 1, @ftpAddress = 'ftp.other'", 0, 193},
    {"spDeleteCdrToCustContactFTP", 192, "You do not have permission to change a customer group's CDR export destinations.",
     "exec dbo.spDeleteCdrToCustContactFTP @id = 9202", 0, 193},
    {"spInsertServiceCdrToCustContactFTP", 192, "You do not have permission to change a customer group's CDR export destinations.",
     "exec dbo.spInsertServiceCdrToCustContactFTP @cdrToCustContactFTPId = 9202, @outServiceId = 2", 0, 193},
    {"spUpdateServiceCdrToCustContactFTP", 192, "You do not have permission to change a customer group's CDR export destinations.",
     "exec dbo.spUpdateServiceCdrToCustContactFTP @id = 9302, @cdrToCustContactFTPId = 9202, @outServiceId = 2", 0, 193},
    {"spDeleteServiceCdrToCustContactFTP", 192, "You do not have permission to change a customer group's CDR export destinations.",
     "exec dbo.spDeleteServiceCdrToCustContactFTP @id = 9302", 0, 193},
    // The customer form's Save and its frames': the form opens from the customers' Edit (1) and
    // Add (2), the potential customers' (105, 104), the workbench's "Find" (52), whose dialog edits
    // and adds, and the Communications Console (179); the walk takes the first two roads.
    // The owner's cascade follows the save of the customer form or of the usage-tracking form (82).
    {"spCascadeAccountOwner", 1, "You do not have permission to cascade an account's owner.",
     "exec dbo.spCascadeAccountOwner @custId = 1, @contactId = 1", 0, 82},
    {"spSaveBpAgreementDates", 1, "You do not have permission to save customers.",
     "exec dbo.spSaveBpAgreementDates @custId = 1, @signed = '2024-01-01', @termInMonths = 12, @delete = 0", 0, 2},
    {"spSaveBpManualVetting", 1, "You do not have permission to save customers.", nullptr, 0, 2},
    {"spSaveCustTrafficFlags", 1, "You do not have permission to save customers.", nullptr, 0, 2},
    {"spUpdateCustAccountRelationship", 1, "You do not have permission to save customers.", nullptr, 0, 2},
    {"spUpdateCustStatus", 1, "You do not have permission to save customers.", nullptr, 0, 2},
    {"spUpdateCustTaskFilter", 1, "You do not have permission to save customers.", nullptr, 0, 2},
    {"spUpdateCustType", 1, "You do not have permission to save customers.", nullptr, 0, 2},
    {"spUpdateCustomerOverrideAcctNo", 1, "You do not have permission to save customers.", nullptr, 0, 2},
    {"spUpdateCustOutserviceCharges", 1, "You do not have permission to save customers.",
     "exec dbo.spUpdateCustOutserviceCharges @CustID = 1, @ServiceID = 1, @StockID = 1, @Charge = 5, @Selected = 1", 0, 2},
    {"spUpdateAdditionalAccNos", 1, "You do not have permission to save customers.",
     "exec dbo.spUpdateAdditionalAccNos @ID = -1, @ServiceID = 1, @CustID = 1, @AcctNo = 'X1', @Password = 'p', @UserName = 'u'", 0, 2},
    {"spSaveBusinessPartnerBillingCustomise", 1, "You do not have permission to save customers.", nullptr, 0, 2},
    {"spSaveCustSVAStatus", 1, "You do not have permission to save customers.",
     "exec dbo.spSaveCustSVAStatus @custID = 1, @SVAStatusID = -1", 0, 2},
    {"spSaveCustSalesIndicator", 1, "You do not have permission to save customers.", nullptr, 0, 2},
    // The task transfer dialog: "Move tasks to another user" of the workbench's People and of the task console.
    {"spContactTaskReassign", 215, "You do not have permission to move tasks to another user.",
     "exec dbo.spContactTaskReassign @taskID = 9601, @toContactID = 1"},
    // "&Generate!" on the "Other Customer Reports" console: from the workbench's "Other Reports" (433)
    // and the customer group list's "&Reports" (the list from 192 and 193).
    {"spUpdateContractUsageForCustOrGroupAccAndService", 433, "You do not have permission to generate contract usage.", nullptr, 0, 192},
    // Location codes: no window saves one; the location records' window is the location form.
    {"spUpdateLocationCode", 21, "You do not have permission to save locations."},
    // The customers' PABX links: their dialogs open from Maintenance > PABX Module (137, 138) and
    // from the customer form for its own customer (the form's roads, above).
    {"spAlterCustPABXModel", 137, "You do not have permission to change customers' PABX models.", nullptr, 0, 1},
    {"spAlterCustPABXTechnician", 138, "You do not have permission to change customers' PABX technicians.", nullptr, 0, 1},
    // Maintenance windows opened by their menu entries alone.
    {"spSaveHoliday", 278, "You do not have permission to edit holidays."},
    {"spAddStockClassification", 190, "You do not have permission to change the stock of classifications.",
     "exec dbo.spAddStockClassification @StockID = 1, @ClassificationID = 2"},
    {"spDeleteStockClassification", 190, "You do not have permission to change the stock of classifications.",
     "exec dbo.spDeleteStockClassification @StockID = 1, @ClassificationID = 1"},
    // The usage-tracking form's Save queues the ticked hunt groups.
    {"spQueueMtnHuntGroup", 82, "You do not have permission to save a customer's service usage tracking."},
    // The statistics window's Refresh: the window opens from the report catalogue's "View Statistics".
    {"spRefreshStats", 103, "You do not have permission to refresh the statistics."},
    // "Cancel Hunt Group" of the temporary trigger frame.
    {"spCancelHuntGroup", 467, "You do not have permission to cancel hunt groups.", "exec dbo.spCancelHuntGroup @id = 9401"},
};

const char* const PlainCallWritesNothing[] = {
    "spAddCdrExtensionData",
    "spAllocOrphanedCdrToWriteOffAccount",
    "spUpdateContractUsageForCustOrGroupAccAndService",
    "spAllocateOrphanedCdr",
    "spChangeContractService",
    "spChangeInventoryEntity",
    "spCompleteAttachmentUpload",
    "spCopyAccessGroupsBetweenUsers",
    "spCopyAccountViewPermissionsBetweenUsers",
    "spCust_Delete",
    "spDeleteContactTaskViewPermission",
    "spDeleteContractRenewal",
    "spDeleteCustomerTrackingUsage",
    "spDeleteIdDescrTableData",
    "spDeleteProfDataType",
    "spDiscardAttachmentUpload",
    "spImportInventoryItems",
    "spInsertContract",
    "spInsertInventoryAllocation",
    "spInsertInventoryTranEntriesForTran",
    "spInsertLine",
    "spInsertProfDataCust",
    "spInsertProfDataCustContact",
    "spLineAllocExclusionDetailChangeDisplayOrder",
    "spLineAllocExclusionStatusChangeDisplayOrder",
    "spMergeCustomer",
    "spMergePABXModels",
    "spMergeStockItems",
    "spMigrateAllCUGCustContractsOfService",
    "spMoveCustContactCustomers",
    "spMoveWrittenOffCDRbackToPendingCalls",
    "spProcess_RocAndLoe",
    "spProcess_RocAndLoeQuote",
    "spProfDataCustContact_Delete",
    "spProfDataCust_Delete",
    "spProfDataListItemAdd",
    "spProfDataListItemDelete",
    "spProfDataListItemUpdate",
    "spProfDataTypeUpdate",
    "spReplaceSimAndLine",
    "spRestoreWrittenOffInventory",
    "spSaveLineAllocationExclusionDetail",
    "spSaveServiceRequiredStockList",
    "spSetCustCatStatGroups",
    "spSetWritenOffCallStatusRecovered",
    "spSimpleAllocateLine",
    "spSwopSim",
    "spTryDeleteIndustry",
    "spUpdateContract",
    "spUpdateContractActiveLeaseCount",
    "spUpdateContractCharges",
    "spUpdateCustContactProfileData",
    "spUpdateCustCugs",
    "spUpdateCustProfileData",
    "spUpdateGroupsForContact",
    "spUpdateHuntGroupCancel",
    "spUpdateIdDescrTableData",
    "spUpdateLine",
    "spUpdateLineTariffType",
    "spUpdateStockOfficeLevel",
    "spUpdateUserGroups",
    "spWrittenOffCDRsetArchived",
};

const TUnguardedWrites UnguardedWrites[] = {
    {"the session's own state and the logs of what a user did or saw, written by the program for every user, behind no "
     "window: the log-in names the session's user and logs the computer; every window's audit entries, a printed report's "
     "and a ROC and LOE request's; the next inventory transaction number; the history entries every subsystem files on the "
     "customer it worked for",
     {"spSetUserContactIdToContextInfo", "spAudit", "spAuditReportPrinted", "spAuditRocLoeRequest", "spLogOrvoComputerInfo",
      "spGetTransactionNo", "spInsertHistoryItem"}},
    {"the mail outbox: queued by every window that sends mail (the send dialogs, the reports' e-mail), claimed and settled "
     "by the program's sending service behind no window; the person form's \"&Reset Password\" (no security ID), on a form "
     "the workbench's People open for every user",
     {"spQueueMail", "spClaimQueuedMail", "spSetMailOutcome", "spSendPasswordToContact"}},
    {"the first start: the first administrator's window shows before any user exists",
     {"spCreateFirstAdministrator"}},
    {"the billing presentation's \"Move Zav Contract\" (no security ID), on the customer services workbench every user opens; "
     "the engine holds it to the contracts it is shown for (service 52) and to a grouping of the new customer",
     {"spMoveZavContract"}},
    {"a task's save: the task form opens from the Task Manager (a command without a security ID) and from the workbench's "
     "History, which every user opens; the program files follow-ups and history tasks itself",
     {"spAssociateContactWithTask",
      "spAssociateCustomerWithTask",
      "spCompleteTask",
      "spInsertTask",
      "spUpdateTask"}},
    {"a person's report subscriptions: the subscription frame's \"&Add\" and save (no security ID), on the person form's "
     "\"Reporting\" tab; the person form opens from the workbench's People, also through its Items \"Edit\" and \"Add\", "
     "which carry no security ID",
     {"spUpdateContactReport", "spDeleteContactReport"}},
    {"the temporary trigger frame's port request and \"Clear Error for Re-submission\" (no security ID): the frame is on the "
     "line form and on the billing presentation of the customer services workbench, which every user opens",
     {"spClearMtnTempTriggerRecord", "spQueueMtnPort"}},
    {"an attachment's content written by the save that creates it: the ROC and LOE quotes and the hunt-group cancellation "
     "(no security ID) create attachments through the record",
     {"spUpdateAttachments"}},
    {"a customer's groupings: the billing presentation's Add, Edit, Delete and drag-and-drop regrouping (no security ID), on "
     "the customer services workbench every user opens; the grouping pickers of the contract form and of \"Move Zav "
     "Contract\" save a newly typed grouping",
     {"spInsertEntity", "spUpdateEntity", "spDeleteEntity", "spUpdateContractEntityItem", "spUpdateInventoryEntityItem"}},
};

bool IsReadersName(const QString& name)
{
    static const QRegularExpression reader(QStringLiteral("^(sp|fn)(View|Get|List|Search|Find|Check|Is|Has|Select|Lookup|Count)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return reader.match(name).hasMatch();
}

bool IsWritersName(const QString& name)
{
    static const QRegularExpression writer(
        QStringLiteral("^sp(Update|Insert|Delete|Save|Add|Set|Merge|Move|Copy|Clone|Change|Alter|Create|Process|Import|Queue|WriteOff|"
                       "Restore|Swop|Replace|Cancel|Complete|Associate|Alloc|Migrate|Mass|Log|Audit|Clear|Cascade|Discard|Claim|Try|"
                       "Refresh|Remove|Reset|Mark|Link|Unlink|Archive|Approve|Assign|Release)|_Delete$"),
        QRegularExpression::CaseInsensitiveOption);
    return writer.match(name).hasMatch();
}

// What the tests of this binary register for themselves, beside the program's procedures.
bool IsTestsOwn(const QString& name)
{
    return name.startsWith(QLatin1String("spTest"), Qt::CaseInsensitive) || name.endsWith(QLatin1String("ForTest"), Qt::CaseInsensitive);
}

class WriteRightsRegistryTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::LoadSampleAsAdministrator(Db());
        Admin = Db().ExecSQLScalar(QStringLiteral("select min(contactID) from dbo.CustContact where login = 'admin'")).toInt();
        Clerk = People().AddPerson({.LastName = QStringLiteral("Clerk"), .Login = QStringLiteral("clerk"), .CustID = 1, .OfficeID = 1});
        const int clerks = People().AddGroup(QStringLiteral("Clerks"), 0, {Clerk});
        for (const int right : {1, 2})
            Db().ExecSQL(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (:g, :p)"), {clerks, right});
        Visitor = People().AddPerson({.LastName = QStringLiteral("Visitor"), .Login = QStringLiteral("visitor"), .CustID = 1, .OfficeID = 1});
        // Rows the sample has none of, for the calls that change them: a
        // person's and a group's CDR export destination with a service each,
        // a temporary trigger record, and one link of stock type 1.
        Db().ExecSQL(QStringLiteral("insert into dbo.CdrToCustContactFTP (ID, contactID, custGroupID, ftpAddress) values "
                                    "(9201, 1, null, 'ftp.person'), (9202, null, 1, 'ftp.group')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.ServiceCdrToCustContactFTP (Id, cdrToCustContactFTPId, outServiceID) values "
                                    "(9301, 9201, 1), (9302, 9202, 1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.MtnTempTrigger (Id, LineID, CanCancelHuntGroup) values (9401, 999999, 1)"));
        Db().ExecSQL(QStringLiteral("delete from dbo.StockClassificationLink where StockID = 1"));
        Db().ExecSQL(QStringLiteral("insert into dbo.StockClassificationLink (StockID, stockClassificationID) values (1, 1)"));
        // The latest payer of customer 2 is customer 1; PABX links and an open task to unlink and move.
        Db().ExecSQL(QStringLiteral("insert into dbo.CustAccountRelationship (ID, SlaveCustID, MasterCustID, Timestamped) "
                                    "values (9501, 2, 1, '2099-01-01')"));
        Db().ExecSQL(QStringLiteral("insert or ignore into dbo.CustPABXModel (CustID, PABXModelID) values (1, 1)"));
        Db().ExecSQL(QStringLiteral("insert or ignore into dbo.CustPABXTechnician (CustID, TechID) values (1, 1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Task (TaskID, Subject, StatusID, ownerID) values (9601, 'Move me', 1, 2)"));
    }
    void TearDown() override
    {
        dbengine::SetWriteObserver({});
        OrvoDbTest::TearDown();
    }

    void ActAs(int ContactID)
    {
        Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :c"), {ContactID});
    }

    // Every argument without a default gets a plain value; whole numbers the key.
    static QString PlainCall(const dbengine::ProcedureDef& def, int key)
    {
        QStringList args;
        for (const dbengine::ProcParam& p : def.Params) {
            if (p.Direction == db::ParamDirection::Output || p.HasDefault)
                continue;
            QString v;
            switch (p.Type) {
            case db::FieldType::Integer:
            case db::FieldType::LargeInt: v = QString::number(key); break;
            case db::FieldType::Boolean: v = QStringLiteral("1"); break;
            case db::FieldType::DateTime: v = QStringLiteral("'2024-06-01'"); break;
            case db::FieldType::Float:
            case db::FieldType::Currency: v = QStringLiteral("1"); break;
            default:
                v = p.Name.endsWith(QLatin1String("List"), Qt::CaseInsensitive) || p.Name.endsWith(QLatin1String("IDs"), Qt::CaseInsensitive)
                        ? QStringLiteral("'%1'").arg(key)
                        : QStringLiteral("'Plain'");
                break;
            }
            args << p.Name + QStringLiteral(" = ") + v;
        }
        return QStringLiteral("exec dbo.") + def.Name + QLatin1Char(' ') + args.join(QStringLiteral(", "));
    }

    struct TCallOutcome {
        QString Error;
        bool Wrote = false;
        qint64 Changes = 0;   // rows the call's statements changed, kept or undone
    };
    // The call in a transaction that is undone, so that each call sees the sample as loaded.
    TCallOutcome CallUndone(const QString& sql)
    {
        TCallOutcome out;
        dbengine::SetWriteObserver([&](const QString&) { out.Wrote = true; });
        const qint64 before = Db().ExecSQLScalar(QStringLiteral("select total_changes()")).toLongLong();
        Db().StartTransaction();
        out.Error = orvotest::ErrorOf([&] { Db().ExecSQL(sql); });
        if (Db().InTransaction())
            Db().Rollback();
        dbengine::SetWriteObserver({});
        out.Changes = Db().ExecSQLScalar(QStringLiteral("select total_changes()")).toLongLong() - before;
        return out;
    }

    static QString CallOf(const TGuardedWrite& g)
    {
        if (g.Call)
            return QString::fromLatin1(g.Call);
        const dbengine::ProcedureDef* def = dbengine::FindProcedure(QString::fromLatin1(g.Procedure));
        return def ? PlainCall(*def, 1) : QString();
    }

    static QSet<QString> Listed()
    {
        QSet<QString> names;
        for (const TGuardedWrite& g : GuardedWrites)
            names << QString::fromLatin1(g.Procedure).toLower();
        for (const TUnguardedWrites& u : UnguardedWrites)
            for (const char* p : u.Procedures)
                names << QString::fromLatin1(p).toLower();
        return names;
    }

    int Admin = 0, Clerk = 0, Visitor = 0;
};

// Checked writes whose plain call the sample cannot satisfy: past the check
// it stops at a check of its values or finds no row to change, the same for
// the administrator and for a holder of the right.
const QSet<QString>& PlainCallChangesNoRow()
{
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const char* name : PlainCallWritesNothing)
            set << QString::fromLatin1(name).toLower();
        return set;
    }();
    return names;
}

TEST_F(WriteRightsRegistryTest, EveryProcedureThatWritesIsListed)
{
    const QSet<QString> listed = Listed();
    const QStringList names = dbengine::ProcedureNames();
    ASSERT_GT(names.size(), 500);
    QSet<QString> registered;
    for (const QString& name : names)
        registered << name.toLower();
    for (const QString& name : listed)
        EXPECT_TRUE(registered.contains(name)) << name.toStdString() << " is listed but not registered";

    for (const QString& name : names) {
        if (listed.contains(name.toLower()) || IsTestsOwn(name))
            continue;
        ActAs(Admin);
        const TCallOutcome plain = CallUndone(PlainCall(*dbengine::FindProcedure(name), 1));
        const bool refused = plain.Error != QStringLiteral("no error");
        if (plain.Wrote || IsWritersName(name) || (refused && !IsReadersName(name))) {
            ActAs(Clerk);
            const TCallOutcome clerk = CallUndone(PlainCall(*dbengine::FindProcedure(name), 1));
            ADD_FAILURE() << name.toStdString() << (plain.Wrote ? " writes" : refused ? " refuses the plain call" : " is named as a write")
                          << " and is not listed; the clerk's call: " << clerk.Error.toStdString();
        }
    }
}

// The clerk (unless he holds a road's right), a person without rights and a
// session acting for nobody.
TEST_F(WriteRightsRegistryTest, AClerkAndASessionForNobodyAreRefusedEachCheckedWriteBeforeAnythingIsWritten)
{
    for (const TGuardedWrite& g : GuardedWrites) {
        ASSERT_NE(dbengine::FindProcedure(QString::fromLatin1(g.Procedure)), nullptr) << g.Procedure;
        if (!g.Refusal)
            continue;
        const bool clerkHolds = (g.Right <= 2 || (g.Or > 0 && g.Or <= 2)) && g.With <= 2;
        for (const int session : {Clerk, Visitor, 0}) {
            if (session == Clerk && clerkHolds)
                continue;
            ActAs(session);
            const TCallOutcome refused = CallUndone(CallOf(g));
            EXPECT_EQ(refused.Error, QLatin1String(g.Refusal)) << g.Procedure << " as " << session;
            EXPECT_EQ(refused.Changes, 0) << g.Procedure << " as " << session << " wrote before it refused";
        }
    }
}

// The administrator, and a user holding only one road's right (with the
// window's where the check asks for it as well), make the write.
TEST_F(WriteRightsRegistryTest, TheAdministratorAndTheHolderOfEachRoadsRightMakeTheWrite)
{
    QHash<QString, int> holders;   // by the rights held
    const auto holderOf = [&](int Right, int With) {
        const QString name = QStringLiteral("Holder%1_%2").arg(Right).arg(With);
        if (!holders.contains(name)) {
            const int person = People().AddPerson({.LastName = name, .Login = name.toLower(), .CustID = 1, .OfficeID = 1});
            const int group = People().AddGroup(name, 0, {person});
            for (const int right : {Right, With})
                if (right > 0)
                    Db().ExecSQL(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (:g, :p)"),
                                 {group, right});
            holders.insert(name, person);
        }
        return holders.value(name);
    };
    for (const TGuardedWrite& g : GuardedWrites) {
        if (!g.Refusal)
            continue;
        ActAs(Admin);
        const TCallOutcome admin = CallUndone(CallOf(g));
        EXPECT_NE(admin.Error, QLatin1String(g.Refusal)) << g.Procedure << " as the administrator";
        if (PlainCallChangesNoRow().contains(QString::fromLatin1(g.Procedure).toLower()))
            EXPECT_FALSE(admin.Error == QStringLiteral("no error") && admin.Changes > 0)
                << g.Procedure << " now writes: take it off the list";
        else {
            EXPECT_EQ(admin.Error, QStringLiteral("no error")) << g.Procedure << " as the administrator";
            EXPECT_GT(admin.Changes, 0) << g.Procedure << " as the administrator wrote nothing";
        }
        QList<int> holdersOfRoads{holderOf(g.Right, g.With)};
        if (g.Or > 0)
            holdersOfRoads << holderOf(g.Or, g.With);
        for (const int user : holdersOfRoads) {
            ActAs(user);
            const TCallOutcome call = CallUndone(CallOf(g));
            EXPECT_NE(call.Error, QLatin1String(g.Refusal)) << g.Procedure << " with a road's right";
            // Past the check the call may reach rows that ask for a further right of their own.
            if (call.Error.startsWith(QLatin1String("You do not have permission")))
                continue;
            EXPECT_EQ(call.Error, admin.Error) << g.Procedure << " with a road's right";
            if (admin.Changes > 0)
                EXPECT_GT(call.Changes, 0) << g.Procedure << " with a road's right wrote nothing";
        }
    }
}

} // namespace

namespace {

// The writes of the catalogue and the common tables as the windows send them,
// on rows the sample holds.
TEST_F(WriteRightsRegistryTest, TheCatalogueAndCommonTablesWritesOnTheSampleAreTheirRightsHolders)
{
    const struct {
        const char* What;
        const char* Call;
        std::initializer_list<const char*> Values;   // one query per placeholder, in order
        const char* Refusal;
    } cases[] = {
        {"rename a ROC no-bill reason", "exec dbo.spUpdateIdDescrTableData @IdDescrTableId = 4, @id = :a, @Value = 'Renamed reason'",
         {"select min(id) from dbo.RocBillReason"}, "You do not have permission to edit utility data."},
        {"delete a ROC no-bill reason", "exec dbo.spDeleteIdDescrTableData @IdDescrTableId = 4, @id = :a",
         {"select max(id) from dbo.RocBillReason"}, "You do not have permission to edit utility data."},
        {"add a customer origin", "exec dbo.spUpdateIdDescrTableData @IdDescrTableId = 2, @id = -1, @Value = 'Trade fair'", {},
         "You do not have permission to edit utility data."},
        {"a stock type's price", "exec dbo.spUpdateOrInsertStock @StockID = :a, @Description = :b, @Price = 1",
         {"select min(stockID) from dbo.Stock", "select description from dbo.Stock where stockID = (select min(stockID) from dbo.Stock)"},
         "You do not have permission to edit stock types."},
        {"merge stock types", "exec dbo.spMergeStockItems @MainStockItemID = :a, @StockIDs = :b",
         {"select min(stockID) from dbo.Stock", "select cast(max(stockID) as text) from dbo.Stock"},
         "You do not have permission to merge stock types."},
        {"a contract's package and usage discounts",
         "exec dbo.spUpdateContractTariffType @ContractID = :a, @ContractTariffTypeID = :b, @TariffTypeID = :c, @ActiveDate = :d, "
         "@PackageDiscount = 99, @UsageDiscount = 99",
         {"select contractID from dbo.ContractOutTariffType order by ID limit 1", "select ID from dbo.ContractOutTariffType order by ID limit 1",
          "select tariffTypeID from dbo.ContractOutTariffType order by ID limit 1",
          "select strftime('%Y-%m-%d', activeDate) from dbo.ContractOutTariffType order by ID limit 1"},
         "You do not have permission to save contracts."},
        {"unlink a service's tariff type", "exec dbo.spUpdateServiceTariffType @ServiceID = :a, @TariffTypeID = :b, @inserted = 0",
         {"select serviceId from dbo.ServiceTariffType order by serviceId, TariffTypeID limit 1",
          "select TariffTypeID from dbo.ServiceTariffType order by serviceId, TariffTypeID limit 1"},
         "You do not have permission to save services."},
        {"a tariff's supplier discounts",
         "exec dbo.spUpdateTariffSupplierDiscounts @TariffID = :a, @supplierCallDiscount = 50, @supplierSubsDiscount = 50",
         {"select min(TariffID) from dbo.Tariff"}, "You do not have permission to edit tariff supplier discounts."},
        {"link an inbound tariff type to an outbound one", "exec dbo.spSaveInOutTariffTypeLink @InTariffTypeId = :a, @OutTariffTypeId = :b, @Linked = 1",
         {"select min(tariffTypeID) from dbo.TariffType", "select max(tariffTypeID) from dbo.TariffType"},
         "You do not have permission to link in-out tariffs."},
        {"a tariff type's main call type", "exec dbo.spUpdateTariffTypePreferredCallType @TariffTypeID = :a",
         {"select min(tariffTypeID) from dbo.TariffType"}, "You do not have permission to change the main call type of tariff types."},
    };
    for (const auto& c : cases) {
        QString call = QString::fromLatin1(c.Call);
        for (const char* query : c.Values) {
            const QVariant value = Db().ExecSQLScalar(QString::fromLatin1(query));
            ASSERT_FALSE(value.isNull()) << c.What << ": the sample has no row for " << query;
            call.replace(call.indexOf(QLatin1Char(':')), 2, QStringLiteral("'%1'").arg(value.toString()));
        }
        ActAs(Clerk);
        const TCallOutcome clerk = CallUndone(call);
        EXPECT_EQ(clerk.Error, QLatin1String(c.Refusal)) << c.What;
        EXPECT_EQ(clerk.Changes, 0) << c.What;
        ActAs(Admin);
        const TCallOutcome admin = CallUndone(call);
        EXPECT_EQ(admin.Error, QStringLiteral("no error")) << c.What;
        EXPECT_GT(admin.Changes, 0) << c.What;
    }
}

// The listing itself: a procedure seen writing, one that refuses the plain call
// under a name that does not read, and one named as a write are each asked
// for an entry; a reader that only reads is not.
TEST_F(WriteRightsRegistryTest, AProcedureWithoutAnEntryIsFoundByWhatItDoesOrRefuses)
{
    ActAs(Admin);
    const auto outcome = [&](const char* name) {
        return CallUndone(PlainCall(*dbengine::FindProcedure(QString::fromLatin1(name)), 1));
    };
    EXPECT_TRUE(outcome("spSaveHoliday").Wrote);
    EXPECT_NE(outcome("spSwopSim").Error, QStringLiteral("no error"));
    EXPECT_FALSE(IsReadersName(QStringLiteral("spSwopSim")));
    EXPECT_TRUE(IsWritersName(QStringLiteral("spUpdateStockOfficeLevel")));
    const TCallOutcome reader = outcome("spViewTaskStatuses");
    EXPECT_FALSE(reader.Wrote);
    EXPECT_EQ(reader.Error, QStringLiteral("no error"));
    EXPECT_TRUE(IsReadersName(QStringLiteral("spViewTaskStatuses")));
}

} // namespace
