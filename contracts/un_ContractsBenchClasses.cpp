/*
 * Fills the developer bench's catalogue with the contract and line subsystem's data modules,
 * dialogs and frames. An entry pairs a class name and a unit name, both plain text, with a way to
 * make the object: data modules are given as a template argument, forms and frames as a small
 * factory lambda. The single function runs straight through without conditions, and
 * RegisterContractsForms calls it before its own registrations. The many includes are needed
 * because a class must be a complete type before its entry can be compiled. Entries follow the
 * order of the include folders within their group, which makes an absent one easy to spot.
 */
#include "contracts/un_ContractsInit.h"
#include "contracts/allocations/fm_CellularLineAllocation.h"
#include "contracts/allocations/fm_ContractLease.h"
#include "contracts/allocations/fm_GatewayLineAllocation.h"
#include "contracts/allocations/fm_InventoryAllocation.h"
#include "contracts/allocations/fm_LineAllocation.h"
#include "contracts/allocations/fr_ContractLeases.h"
#include "contracts/allocations/fr_InventoryAllocations.h"
#include "contracts/allocations/fr_LineAllocations.h"
#include "contracts/billingframe/fr_BillingPresentation.h"
#include "contracts/billingview/dm_BillingPresentation.h"
#include "contracts/billingview/fr_ContractDisconBillingStatus.h"
#include "contracts/bpdetail/fr_BPContractDetail.h"
#include "contracts/bpdetail/fr_BPGroupingDetail.h"
#include "contracts/bpdetail/fr_BPInventoryDetail.h"
#include "contracts/bpdetail/fr_BPRootDetail.h"
#include "contracts/bpdetail/fr_BPServiceDetail.h"
#include "contracts/bulksim/dm_LineAllocationsToContract.h"
#include "contracts/bulksim/fm_LineAllocationsToContracts.h"
#include "contracts/contract/dm_Contracts.h"
#include "contracts/contractform/fm_Contract.h"
#include "contracts/cug/dm_CustCug.h"
#include "contracts/cug/fr_CustCUG.h"
#include "contracts/exclusions/dm_LineAllocationExclusion.h"
#include "contracts/exclusions/fm_ViewLineAllocationExclusionStatus.h"
#include "contracts/exclusions/fr_SelectLineAllocationExclusion.h"
#include "contracts/exclusions/fr_ViewLineAllocationExclusionStatus.h"
#include "contracts/expirysearch/fr_ContractExpireSearch.h"
#include "contracts/futurestatuses/dm_LineStatus.h"
#include "contracts/futurestatuses/fm_ImportLineFutureStatus.h"
#include "contracts/futurestatuses/fm_LineFutureStatuses.h"
#include "contracts/futurestatuses/fr_SelectLineStatus.h"
#include "contracts/futurestatuses/un_LineFutureStatus.h"
#include "contracts/leases/dm_ContractLeases.h"
#include "contracts/leases/fm_ContractActiveLeaseCount.h"
#include "contracts/leases/fm_ContractActiveLeaseCounts.h"
#include "contracts/lineform/fm_Line.h"
#include "contracts/lines/dm_LineTariffTypes.h"
#include "contracts/lines/dm_Lines.h"
#include "contracts/lines/fm_LineTariffType.h"
#include "contracts/linesearch/fm_ViewLines.h"
#include "contracts/moves/fm_ChangeContractService.h"
#include "contracts/moves/fm_CloneContract.h"
#include "contracts/moves/fm_MoveContract.h"
#include "contracts/moves/fm_MoveZavContract.h"
#include "contracts/perioddialogs/fm_ContractTariffType.h"
#include "contracts/perioddialogs/fm_VASContractTariffType.h"
#include "contracts/renewals/dm_ContractRenewalSearch.h"
#include "contracts/renewals/dm_ContractRenewals.h"
#include "contracts/renewals/fm_ContractRenewal_New.h"
#include "contracts/renewals/fm_LineRenewal.h"
#include "contracts/renewals/fr_SelectContractTerm.h"
#include "contracts/renewalstab/fr_ContractTerms.h"
#include "contracts/thresholds/fm_LineAllocationThreshold.h"
#include "contracts/thresholds/fr_LineAllocationThreshold.h"
#include "contracts/updatetypes/dm_ContractUpdateTypes.h"
#include "contracts/updatetypes/fm_ContractUpdateTypes.h"
#include "contracts/updatetypes/fm_ViewContractUpdateTypes.h"
#include "contracts/updatetypes/fr_ContractUpdateTypeExcludedServices.h"
#include "contracts/updatetypes/fr_OutServiceAllowChangeContractTo.h"
#include "contracts/updatetypes/fr_OutServiceExcludedContractUpdateTypes.h"
#include "shell/devbench/un_TestBenchClasses.h"

// Three blocks follow one another: 13 data modules, 27 forms and 21 frames, 61 entries in all. To
// add a class, include its header and add one line in the matching block; the block decides which
// base class's Create the factory uses, TfmBasic for forms and TfrBasic for frames. An entry here
// serves the bench alone. A form that the application opens by class name also needs its own
// TfmMain::RegisterFormClass line in RegisterContractsForms, and a frame shown by another window
// is handed over there through a hook.
void RegisterContractsBenchClasses()
{
    // The type is given twice, once as the template argument and once as text, and the compiler
    // checks only the first. After renaming a class, change the text by hand, or the entry goes on
    // building the right module under an old name. The second text is the header's base name
    // without folder or extension: contracts/billingview/dm_BillingPresentation.h gives
    // dm_BillingPresentation.
    TTestBenchClasses::RegisterDataModule<TdmBillingPresentation>(QStringLiteral("TdmBillingPresentation"), QStringLiteral("dm_BillingPresentation"));
    // Singular "Contract" here, while the form from the same folder, registered further down, ends
    // in "Contracts". The two differ by more than their prefix, so don't derive one name from the
    // other.
    TTestBenchClasses::RegisterDataModule<TdmLineAllocationsToContract>(QStringLiteral("TdmLineAllocationsToContract"), QStringLiteral("dm_LineAllocationsToContract"));
    TTestBenchClasses::RegisterDataModule<TdmContracts>(QStringLiteral("TdmContracts"), QStringLiteral("dm_Contracts"));
    TTestBenchClasses::RegisterDataModule<TdmCustCug>(QStringLiteral("TdmCustCug"), QStringLiteral("dm_CustCug"));
    TTestBenchClasses::RegisterDataModule<TdmLineAllocationExclusion>(QStringLiteral("TdmLineAllocationExclusion"), QStringLiteral("dm_LineAllocationExclusion"));
    TTestBenchClasses::RegisterDataModule<TdmLineStatus>(QStringLiteral("TdmLineStatus"), QStringLiteral("dm_LineStatus"));
    // The one data module whose unit does not start with dm_: the class sits in
    // un_LineFutureStatus.h, so the unit text follows the header and not the class. The entry
    // above, TdmLineStatus, comes from the same folder but has a dm_ unit of its own.
    TTestBenchClasses::RegisterDataModule<TdmLineFutureStatuses>(QStringLiteral("TdmLineFutureStatuses"), QStringLiteral("un_LineFutureStatus"));
    TTestBenchClasses::RegisterDataModule<TdmContractLeases>(QStringLiteral("TdmContractLeases"), QStringLiteral("dm_ContractLeases"));
    TTestBenchClasses::RegisterDataModule<TdmLineTariffTypes>(QStringLiteral("TdmLineTariffTypes"), QStringLiteral("dm_LineTariffTypes"));
    // TdmLines and TdmLineTariffTypes share the folder contracts/lines but have separate headers,
    // so they are two entries with two unit names.
    TTestBenchClasses::RegisterDataModule<TdmLines>(QStringLiteral("TdmLines"), QStringLiteral("dm_Lines"));
    TTestBenchClasses::RegisterDataModule<TdmContractRenewalSearch>(QStringLiteral("TdmContractRenewalSearch"), QStringLiteral("dm_ContractRenewalSearch"));
    TTestBenchClasses::RegisterDataModule<TdmContractRenewals>(QStringLiteral("TdmContractRenewals"), QStringLiteral("dm_ContractRenewals"));
    TTestBenchClasses::RegisterDataModule<TdmContractUpdateTypes>(QStringLiteral("TdmContractUpdateTypes"), QStringLiteral("dm_ContractUpdateTypes"));

    // From here on an entry carries a lambda instead of a template argument. The lambda captures
    // nothing, so it depends on no local of this function and can be run long after it has
    // returned, as often as wanted; each run makes a new form. Create gets no arguments, so the
    // form starts without a parent and without a record. This form also relies on the static hook
    // TransferContracts, which RegisterContractsForms sets only after this function has returned;
    // that order works as long as the form is used after start-up.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCellularLineAllocation"), QStringLiteral("fm_CellularLineAllocation"), [] { return TfmBasic::Create<TfmCellularLineAllocation>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmContractLease"), QStringLiteral("fm_ContractLease"), [] { return TfmBasic::Create<TfmContractLease>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmGatewayLineAllocation"), QStringLiteral("fm_GatewayLineAllocation"), [] { return TfmBasic::Create<TfmGatewayLineAllocation>(); });
    // Its item buttons go through the static hooks ShowItem and PickItem, which are assigned later
    // in RegisterContractsForms. A form made from this entry shares them with the ones the
    // application opens, since the hooks belong to the class and not to an instance.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmInventoryAllocation"), QStringLiteral("fm_InventoryAllocation"), [] { return TfmBasic::Create<TfmInventoryAllocation>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmLineAllocation"), QStringLiteral("fm_LineAllocation"), [] { return TfmBasic::Create<TfmLineAllocation>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmLineAllocationsToContracts"), QStringLiteral("fm_LineAllocationsToContracts"), [] { return TfmBasic::Create<TfmLineAllocationsToContracts>(); });
    // The same class name is registered with TfmMain in RegisterContractsForms. The two
    // registrations are independent, so a rename has to be carried into both texts.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmContract"), QStringLiteral("fm_Contract"), [] { return TfmBasic::Create<TfmContract>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewLineAllocationExclusionStatus"), QStringLiteral("fm_ViewLineAllocationExclusionStatus"), [] { return TfmBasic::Create<TfmViewLineAllocationExclusionStatus>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmImportLineFutureStatus"), QStringLiteral("fm_ImportLineFutureStatus"), [] { return TfmBasic::Create<TfmImportLineFutureStatus>(); });
    // This entry and the next share one unit, because fm_LineFutureStatuses.h supplies both
    // classes. The unit name is therefore no unique key in this list; the class name is what tells
    // the two apart. Of the pair, only TfmViewLineFutureStatuses is also registered with the main
    // window.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmLineFutureStatus"), QStringLiteral("fm_LineFutureStatuses"), [] { return TfmBasic::Create<TfmLineFutureStatus>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewLineFutureStatuses"), QStringLiteral("fm_LineFutureStatuses"), [] { return TfmBasic::Create<TfmViewLineFutureStatuses>(); });
    // This entry and the next differ by a final "s" in class, unit and header alike. The compiler
    // would accept the texts of one beside the factory of the other, so check all three parts when
    // editing either line.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmContractActiveLeaseCount"), QStringLiteral("fm_ContractActiveLeaseCount"), [] { return TfmBasic::Create<TfmContractActiveLeaseCount>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmContractActiveLeaseCounts"), QStringLiteral("fm_ContractActiveLeaseCounts"), [] { return TfmBasic::Create<TfmContractActiveLeaseCounts>(); });
    // Created bare here, with no line chosen. ConfirmLineWithItems, by contrast, calls
    // PrepareInMode with a line ID and then DoDataModeAction before it reads anything from the
    // form.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmLine"), QStringLiteral("fm_Line"), [] { return TfmBasic::Create<TfmLine>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmLineTariffType"), QStringLiteral("fm_LineTariffType"), [] { return TfmBasic::Create<TfmLineTariffType>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewLines"), QStringLiteral("fm_ViewLines"), [] { return TfmBasic::Create<TfmViewLines>(); });
    // The four forms from contracts/moves are listed here for the bench only; the application's
    // registration of the move forms is the separate call to RegisterContractMoveForms. Their
    // common base TfmContractMoveBase cannot have an entry, as an abstract class cannot be
    // instantiated by a factory.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmChangeContractService"), QStringLiteral("fm_ChangeContractService"), [] { return TfmBasic::Create<TfmChangeContractService>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmCloneContract"), QStringLiteral("fm_CloneContract"), [] { return TfmBasic::Create<TfmCloneContract>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmMoveContract"), QStringLiteral("fm_MoveContract"), [] { return TfmBasic::Create<TfmMoveContract>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmMoveZavContract"), QStringLiteral("fm_MoveZavContract"), [] { return TfmBasic::Create<TfmMoveZavContract>(); });
    // The plain and the VAS tariff dialogs are separate classes with separate headers, so they
    // take two entries rather than one with a parameter.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmContractTariffType"), QStringLiteral("fm_ContractTariffType"), [] { return TfmBasic::Create<TfmContractTariffType>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmVASContractTariffType"), QStringLiteral("fm_VASContractTariffType"), [] { return TfmBasic::Create<TfmVASContractTariffType>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmContractRenewal_New"), QStringLiteral("fm_ContractRenewal_New"), [] { return TfmBasic::Create<TfmContractRenewal_New>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmLineRenewal"), QStringLiteral("fm_LineRenewal"), [] { return TfmBasic::Create<TfmLineRenewal>(); });
    // The class is spelled with a double "s" in "Thresshold", and the class name text repeats that
    // spelling, while the unit has a single one. The main window registration in
    // RegisterContractsForms uses the double "s" too. Changing the spelling means changing the
    // class, both texts and whatever opens the form by that name, together.
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmLineAllocationThresshold"), QStringLiteral("fm_LineAllocationThreshold"), [] { return TfmBasic::Create<TfmLineAllocationThresshold>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmContractUpdateTypes"), QStringLiteral("fm_ContractUpdateTypes"), [] { return TfmBasic::Create<TfmContractUpdateTypes>(); });
    TTestBenchClasses::RegisterForm(QStringLiteral("TfmViewContractUpdateTypes"), QStringLiteral("fm_ViewContractUpdateTypes"), [] { return TfmBasic::Create<TfmViewContractUpdateTypes>(); });
    // Frames start here. Their factories call TfrBasic::Create without a parent, so what comes
    // back is not yet placed in a window. Where the application shows such a frame, the hooks in
    // RegisterContractsForms pass the hosting widget instead, as for TfrBillingPresentation.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrContractLeases"), QStringLiteral("fr_ContractLeases"), [] { return TfrBasic::Create<TfrContractLeases>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrInventoryAllocations"), QStringLiteral("fr_InventoryAllocations"), [] { return TfrBasic::Create<TfrInventoryAllocations>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrLineAllocations"), QStringLiteral("fr_LineAllocations"), [] { return TfrBasic::Create<TfrLineAllocations>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrBillingPresentation"), QStringLiteral("fr_BillingPresentation"), [] { return TfrBasic::Create<TfrBillingPresentation>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrContractDisconBillingStatus"), QStringLiteral("fr_ContractDisconBillingStatus"), [] { return TfrBasic::Create<TfrContractDisconBillingStatus>(); });
    // The five frames from contracts/bpdetail are registered as concrete classes, one per kind of
    // detail. Their base TfrBPDetail is abstract and stays out, so a new detail frame needs a line
    // of its own here.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrBPContractDetail"), QStringLiteral("fr_BPContractDetail"), [] { return TfrBasic::Create<TfrBPContractDetail>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrBPGroupingDetail"), QStringLiteral("fr_BPGroupingDetail"), [] { return TfrBasic::Create<TfrBPGroupingDetail>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrBPInventoryDetail"), QStringLiteral("fr_BPInventoryDetail"), [] { return TfrBasic::Create<TfrBPInventoryDetail>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrBPRootDetail"), QStringLiteral("fr_BPRootDetail"), [] { return TfrBasic::Create<TfrBPRootDetail>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrBPServiceDetail"), QStringLiteral("fr_BPServiceDetail"), [] { return TfrBasic::Create<TfrBPServiceDetail>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrCustCUG"), QStringLiteral("fr_CustCUG"), [] { return TfrBasic::Create<TfrCustCUG>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectLineAllocationExclusion"), QStringLiteral("fr_SelectLineAllocationExclusion"), [] { return TfrBasic::Create<TfrSelectLineAllocationExclusion>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrViewLineAllocationExclusionStatus"), QStringLiteral("fr_ViewLineAllocationExclusionStatus"), [] { return TfrBasic::Create<TfrViewLineAllocationExclusionStatus>(); });
    // Editing a contract from this frame goes through the static EditContractHook, which
    // RegisterContractsForms points at EditContractInForm after this function has returned.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrContractExpireSearch"), QStringLiteral("fr_ContractExpireSearch"), [] { return TfrBasic::Create<TfrContractExpireSearch>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectLineStatus"), QStringLiteral("fr_SelectLineStatus"), [] { return TfrBasic::Create<TfrSelectLineStatus>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrSelectContractTerm"), QStringLiteral("fr_SelectContractTerm"), [] { return TfrBasic::Create<TfrSelectContractTerm>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrContractTerms"), QStringLiteral("fr_ContractTerms"), [] { return TfrBasic::Create<TfrContractTerms>(); });
    // Here the single-"s" spelling holds for class and unit alike, unlike the form that shares its
    // folder. The frame's header starts it with customer -1 and both threshold IDs at -1, and its
    // person lists are filled only once SetCustID is given a customer above 0.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrLineAllocationThreshold"), QStringLiteral("fr_LineAllocationThreshold"), [] { return TfrBasic::Create<TfrLineAllocationThreshold>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrContractUpdateTypeExcludedServices"), QStringLiteral("fr_ContractUpdateTypeExcludedServices"), [] { return TfrBasic::Create<TfrContractUpdateTypeExcludedServices>(); });
    // This frame and the next are also handed to the service form through TServiceFormSeams, there
    // with a parent and returned as interface pointers.
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrOutServiceAllowChangeContractTo"), QStringLiteral("fr_OutServiceAllowChangeContractTo"), [] { return TfrBasic::Create<TfrOutServiceAllowChangeContractTo>(); });
    TTestBenchClasses::RegisterFrame(QStringLiteral("TfrOutServiceExcludedContractUpdateTypes"), QStringLiteral("fr_OutServiceExcludedContractUpdateTypes"), [] { return TfrBasic::Create<TfrOutServiceExcludedContractUpdateTypes>(); });
    // TfmContractMoveBase: an abstract base.
    // TfrBPDetail: an abstract base.
}
