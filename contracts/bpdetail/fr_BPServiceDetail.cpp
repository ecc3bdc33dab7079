/*
 * Shows one service on tabs for contract expiry dates, line allocations and contract charges.
 * SetServiceNode stores the node and runs Redraw, which refills the grids, hides the tabs that are
 * switched off and starts a short timer that moves to a visible tab. Selecting an expiry date
 * fills the contracts grid below it, and selecting a line reloads the temporary-trigger frame.
 * Date rows hold nodes, line rows hold line objects and charge rows hold just a contract ID, so
 * each grid has its own way to the edit form.
 */
#include "fr_BPServiceDetail.h"
#include "contracts/billingframe/un_UsageSummarySeam.h"
#include "core/controls/kvxWriteToFile.h"
#include "core/system/un_Paths.h"
#include "contracts/billingview/dm_BillingPresentation.h"
#include "contracts/billingview/un_BillingPresentationNodes.h"
#include "contracts/contractform/un_ContractFormEntry.h"
#include "contracts/leases/un_LineAllocation.h"
#include "contracts/lineform/un_TempTriggerSeam.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Default.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The fixed width of 19 characters matters, because ActivationText cuts this text by position.
QString StandardText(rtl::TDateTime Value) { return rtl::ToQDateTime(Value).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")); }

QString Amount(rtl::Currency Value) { return rtl::FormatCurr(QStringLiteral("#,##0.00"), Value); }
// A zero gives an empty cell where Amount would print 0.00; FillCharges uses this for the minimum,
// maximum and upsell columns.
QString AmountOrEmpty(rtl::Currency Value) { return Value == rtl::Currency() ? QString() : Amount(Value); }

// The latest activation of a contract: the date alone at midnight, no seconds when they are 0.
QString ActivationText(rtl::TDateTime Value)
{
    const QString text = StandardText(Value);
    // Midnight must be tested before the plain seconds, since it ends in 00 as well. 2020/03/01
    // 00:00:00 becomes 2020/03/01, 2020/03/01 08:30:00 becomes 2020/03/01 08:30, and 2020/03/01
    // 08:30:15 stays whole. In the other order the first would come out as 2020/03/01 00:00.
    if (text.endsWith(QStringLiteral("00:00:00")))
        return text.left(10);
    if (text.endsWith(QStringLiteral("00")))
        return text.left(16);
    return text;
}

QString GnpMnp(TNullBoolean Value)
{
    switch (int(Value)) {
    case 0:
        return QStringLiteral("GNP");
    case 1:
        return QStringLiteral("MNP");
    // Whatever is neither 0 nor 1 leaves the cell blank instead of being shown as one of the two.
    default:
        return {};
    }
}

QWidget* Page(QTabWidget* Tabs, const char* Name, const QString& Caption, QWidget* Content)
{
    auto* page = new QWidget(Tabs);
    page->setObjectName(QString::fromLatin1(Name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the content to the layout moves it under the new page, whatever parent it was created
    // with. The page is what callers keep, since tabs are shown and hidden by page.
    layout->addWidget(Content);
    Tabs->addTab(page, Caption);
    return page;
}

} // namespace

TfrBPDetail* TServiceNode::GetDetailFrame()
{
    // The service is set before the frame is returned, so the caller gets it already filled for
    // this node.
    auto& frame = TfrBPDetail::Instance<TfrBPServiceDetail>();
    frame.SetServiceNode(this);
    return &frame;
}

TfrBPServiceDetail::TfrBPServiceDetail(QWidget* AOwner) : TfrBPDetail(AOwner)
{
    setObjectName(QStringLiteral("frBPServiceDetail"));
    actEditLineAllocation = TfmBasic::NewSecureAction(this, "actEditLineAllocation", QStringLiteral("&Edit"), {}, -1,
                                                      [this] { EditLineAllocation(); });
    actOperationsUsageSummary = TfmBasic::NewSecureAction(this, "actOperationsUsageSummary", QStringLiteral("Operations Usage Summary"),
                                                          {}, -1, [this] { OperationsUsageSummary(); });
    secaEditContract = TfmBasic::NewSecureAction(this, "secaEditContract", QStringLiteral("Edit"), {}, -1, [this] { EditChargeContract(); });
    secaRefreshMtnTempTrigger = TfmBasic::NewSecureAction(this, "secaRefreshMtnTempTrigger", QStringLiteral("Refresh"), {}, -1,
                                                          [this] { RefreshMtnTempTrigger(); });
    secaRefreshMtnTempTrigger->setIcon(
        ilBillingPresentation.Icon(ResourceHelper::AddImageListFromBitmapResources(ilBillingPresentation, QStringLiteral("Refresh"))));
    // Created without a handler: CheckViewPerm asks it whether the user may see the Future Status
    // column.
    secaViewLineFutureStatus = TfmBasic::NewSecureAction(this, "secaViewLineFutureStatus", QStringLiteral("View Line Future Status"), {},
                                                         ViewLineFutureStatusSecurityID);

    pcBPServiceDetail = new QTabWidget(this);
    pcBPServiceDetail->setObjectName(QStringLiteral("pcBPServiceDetail"));

    puExpiryDates = new QMenu(this);
    puExpiryDates->setObjectName(QStringLiteral("puExpiryDates"));
    elxtContractExpiryDates = NewGrid(this, "elxtContractExpiryDates", {"Expiry Date", "No. of Contracts"}, puExpiryDates);
    // The contracts grid is refilled before the actions are updated, so they are judged against
    // the contracts of the newly selected date.
    elxtContractExpiryDates->OnSelectionChanged = [this] {
        ShowExpiryDateContracts();
        UpdateActions();
    };
    elxtContracts = NewGrid(this, "elxtContracts",
                            {"Description", "Status", "Reference", "Last Modified", "Last Modified By", "Future Cancellation Date"},
                            puTreeView);
    elxtContracts->OnSelectionChanged = [this] { UpdateActions(); };
    elxtContracts->OnDblClick = [this](ui::GridRow*, int) { TfrBasic::ExecuteAction(actEdit); };
    auto* expiry = new QSplitter(Qt::Vertical, this);
    expiry->addWidget(elxtContractExpiryDates);
    auto* contracts = new QWidget(expiry);
    auto* contractsLayout = new QVBoxLayout(contracts);
    contractsLayout->setContentsMargins(0, 0, 0, 0);
    lblContracts = new QLabel(QStringLiteral("Contract(s)"), contracts);
    lblContracts->setObjectName(QStringLiteral("lblContracts"));
    contractsLayout->addWidget(lblContracts);
    contractsLayout->addWidget(elxtContracts);
    expiry->addWidget(contracts);
    tsContractExpiryDates = Page(pcBPServiceDetail, "tsContractExpiryDates", QStringLiteral("Contract Expiry Dates"), expiry);

    puLineAllocations = new QMenu(this);
    puLineAllocations->setObjectName(QStringLiteral("puLineAllocations"));
    // This menu has its own edit action because the rows hold line allocations, not tree nodes,
    // and GetEditNode finds nothing for this grid.
    puLineAllocations->addActions({actAdd, actEditLineAllocation});
    puLineAllocations->addSeparator();
    puLineAllocations->addAction(actOperationsUsageSummary);
    puLineAllocations->addSeparator();
    // The writer is created further down. That works because the lambda reads the WriteToFile
    // member when the action runs, not when it is made.
    actSaveLineAllocations = TfmBasic::NewSecureAction(this, "actSaveLineAllocations", QStringLiteral("Save information to text file..."),
                                                       {}, [this] { WriteToFile->Execute(); });
    actSaveLineAllocations->setToolTip(actSaveLineAllocations->text());
    puLineAllocations->addAction(actSaveLineAllocations);
    puLineAllocations->addSeparator();
    // The headings, the column enum in the header and the list of texts in FillLineAllocations
    // share one order; a column added or moved in one place has to change in all three.
    elxtLineAllocations = NewGrid(this, "elxtLineAllocations",
                                  {"Grouping", "Line No.", "Future Status", "Sim S/N", "Trigger No", "Temp Trigger No", "GNP/MNP",
                                   "Hunt Group Name", "Call Forwarded To", "Exclusion Status", "Exclusion Detail", "Roaming Permitted?",
                                   "Activation Date", "Master Tariff", "Supplier Tariff", "Inbound Service", "Ported/Advertised Number?",
                                   "Last CDR DT", "Last Modified", "Last Modified By", "Accumulated Value", "AV Date", "Description",
                                   "Discon DT", "Package Discount", "Usage Discount", "Management Fee Discount"},
                                  puLineAllocations);
    // Several lines may be selected for the usage summary, while editing and the temporary-trigger
    // frame work on a single one.
    elxtLineAllocations->SetMultiSelect(true);
    // Every row, comma-separated and quoted under a header line, through the
    // "Write records to disk" dialog; proposed in the user's own folder.
    WriteToFile = TkvxWriteToFile::NewResultsWriter(this, elxtLineAllocations);
    WriteToFile->SetFileName(TOrvoPaths::UserTempFolder() + QStringLiteral("/Results.csv"));
    WriteToFile->SetDelimiterType(TDelimiter::dlComma);
    WriteToFile->SetSelection(TSelection::slAll);
    WriteToFile->SetOptions({TWriteToFileOption::optShowForm, TWriteToFileOption::optUseQuotes, TWriteToFileOption::optWriteResultsToFile,
                             TWriteToFileOption::optWriteHeaders});
    WriteToFile->SetDefaultExt(QStringLiteral("csv"));
    // Saving is enabled or disabled as the menu opens, from the row count at that moment, so
    // refilling the grid need not touch the action.
    ui::Connect(puLineAllocations, &QMenu::aboutToShow, this,
                [this] { actSaveLineAllocations->SetEnabled(elxtLineAllocations->TopCount() > 0); });
    elxtLineAllocations->OnDblClick = [this](ui::GridRow*, int) { TfrBasic::ExecuteAction(actEditLineAllocation); };
    elxtLineAllocations->OnSelectionChanged = [this] {
        // The order counts: UpdateActions first enables or disables the refresh for the new line.
        // When the action then does not execute, the frame is cleared, so it does not go on
        // showing the previous line's record.
        UpdateActions();
        if (!TfrBasic::ExecuteAction(secaRefreshMtnTempTrigger))
            ClearMtnFrame();
    };
    auto* lines = new QSplitter(Qt::Vertical, this);
    lines->addWidget(elxtLineAllocations);
    pnlMtnTempTrigger = new QWidget(lines);
    pnlMtnTempTrigger->setObjectName(QStringLiteral("pnlMtnTempTrigger"));
    auto* mtnLayout = new QVBoxLayout(pnlMtnTempTrigger);
    mtnLayout->setContentsMargins(0, 0, 0, 0);
    // Without the subsystem the frame pointer stays null and the panel empty; ClearMtnFrame and
    // RefreshMtnTempTrigger test the pointer before they load anything.
    if (TTempTriggerSeam::Installed()) {
        frMtnTempTriggerInfo = TTempTriggerSeam::CreateFrame(pnlMtnTempTrigger);
        mtnLayout->addWidget(frMtnTempTriggerInfo);
    }
    lines->addWidget(pnlMtnTempTrigger);
    tsLineAllocationSummary = Page(pcBPServiceDetail, "tsLineAllocationSummary", QStringLiteral("Line Allocation Summary"), lines);

    puCharges = new QMenu(this);
    puCharges->setObjectName(QStringLiteral("puCharges"));
    puCharges->addAction(secaEditContract);
    puCharges->addSeparator();
    elxtContractCharges = NewGrid(this, "elxtContractCharges",
                                  {"Grouping", "Contract ID", "Contract", "Recurring Charge", "Charge per unit", "Qty", "Default Charge",
                                   "Min Charge", "Max Charge", "Upsell", "Activation Date", "Deal Sheet", "Comments"},
                                  puCharges);
    elxtContractCharges->OnSelectionChanged = [this] { UpdateActions(); };
    elxtContractCharges->OnDblClick = [this](ui::GridRow*, int) { TfrBasic::ExecuteAction(secaEditContract); };
    tsContractCharges = Page(pcBPServiceDetail, "tsContractCharges", QStringLiteral("Contract Charges"), elxtContractCharges);
    pcBPServiceDetail->setCurrentWidget(tsContractExpiryDates);

    TimerFixUpPcBPServiceDetail = new QTimer(this);
    TimerFixUpPcBPServiceDetail->setObjectName(QStringLiteral("TimerFixUpPcBPServiceDetail"));
    // Single shot, and started again by each Redraw: several redraws within the interval end in
    // one run of FixUpTabs.
    TimerFixUpPcBPServiceDetail->setSingleShot(true);
    TimerFixUpPcBPServiceDetail->setInterval(FixUpIntervalMs);
    ui::Connect(TimerFixUpPcBPServiceDetail, &QTimer::timeout, this, [this] { FixUpTabs(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcBPServiceDetail);
    UpdateActions();
}

void TfrBPServiceDetail::SetServiceNode(TServiceNode* Value)
{
    // The same service again is ignored, so changed lists under it need a direct Redraw. A null is
    // stored without redrawing; Clear is the call that also empties the grids. The methods that
    // read a row's data therefore test FServiceNode first.
    if (Value == FServiceNode)
        return;
    FServiceNode = Value;
    if (FServiceNode)
        Redraw();
}

const TBillingPresentationNode* TfrBPServiceDetail::ShownNode() const { return FServiceNode; }

void TfrBPServiceDetail::Clear()
{
    // With the node gone before Redraw runs, every grid is emptied and all three tabs are switched
    // off.
    FServiceNode = nullptr;
    Redraw();
    TfrBPDetail::Clear();
}

void TfrBPServiceDetail::CheckViewPerm()
{
    TfrBPDetail::CheckViewPerm();
    // The column is hidden, not left blank, for a user without the right; its texts are still
    // filled in.
    elxtLineAllocations->SetColumnVisible(colFutureStatus, secaViewLineFutureStatus->GetAllowEnabled());
}

void TfrBPServiceDetail::Redraw()
{
    // These contracts belong to the expiry date selected before, whose row is about to go, so they
    // are dropped first.
    elxtContracts->Clear();
    elxtContractExpiryDates->DoWithinUpdate([this] {
        elxtContractExpiryDates->Clear();
        // Leaves the lambda only: the lines, the charges and the tabs below are still brought up
        // to date.
        if (!FServiceNode || !FServiceNode->GetShowContractExpiryDates())
            return;
        for (int i = 0; i < FServiceNode->GetContractExpiryDateCount(); ++i) {
            TExpiryDateNode* date = FServiceNode->GetContractExpiryDate(i);
            ui::GridRow* row = elxtContractExpiryDates->AddRow();
            row->SetCellText(0, date->GetDescription());
            row->SetCellText(1, QString::number(date->GetNoOfContracts()));
            // Red marks the group of contracts that have no expiry date.
            row->SetTextColor(date->GetExpiryDate()->GetIsNull() ? QColor(Qt::red) : QColor(Qt::black));
            row->SetDataPointer(static_cast<TBillingPresentationNode*>(date));
        }
    });
    FillLineAllocations();
    FillCharges();
    ClearMtnFrame();
    // Without a service all three switches are false, and no getter is called on a null node.
    const bool shown = FServiceNode != nullptr;
    const bool expiry = shown && FServiceNode->GetShowContractExpiryDates();
    const bool lines = shown && FServiceNode->GetShowLineAllocations();
    const bool charges = shown && FServiceNode->GetShowCharges();
    fn::SetTabSheetVisible(tsContractExpiryDates, expiry);
    fn::SetTabSheetVisible(tsLineAllocationSummary, lines);
    fn::SetTabSheetVisible(tsContractCharges, charges);
    // A tab widget keeps one tab: with every tab switched off none shows.
    pcBPServiceDetail->setVisible(expiry || lines || charges);
    // The choice of tab is left to the timer, so it is made after the visibility changes above.
    TimerFixUpPcBPServiceDetail->start();
    UpdateActions();
}

void TfrBPServiceDetail::FixUpTabs()
{
    TimerFixUpPcBPServiceDetail->stop();
    // A current tab that is still visible is kept, so moving between services does not throw the
    // user off it. Otherwise the first visible one is taken: with tab 0 current but hidden and
    // only the charges on, the loop passes 0 and 1 and selects 2. With none visible nothing
    // changes.
    if (pcBPServiceDetail->isTabVisible(pcBPServiceDetail->currentIndex()))
        return;
    for (int i = 0; i < pcBPServiceDetail->count(); ++i)
        if (pcBPServiceDetail->isTabVisible(i)) {
            pcBPServiceDetail->setCurrentIndex(i);
            return;
        }
}

void TfrBPServiceDetail::FillLineAllocations()
{
    elxtLineAllocations->DoWithinUpdate([this] {
        elxtLineAllocations->Clear();
        bool exclusions = false;
        if (FServiceNode) {
            // The server's time, read once, so all rows are coloured against the same moment and
            // not against the workstation's clock.
            const rtl::TDateTime now = TOrvoDefaults::ServerDateTime();
            TOrvoLineAllocationList& lines = FServiceNode->GetLineAllocations();
            for (int i = 0; i < lines.Count(); ++i) {
                // The cast is unchecked, so the service's list must hold nothing but
                // TOrvoLineAllocation items.
                auto* line = static_cast<TOrvoLineAllocation*>(lines.GetItem(i));
                ui::GridRow* row = elxtLineAllocations->AddRow();
                // Exclusions belong to lines of their service only.
                const bool excludable = line->GetOutServiceID() == ExclusionServiceID;
                // One line of the exclusion service is enough to keep the flag set, and with it
                // both exclusion columns; the other lines leave those two cells blank.
                exclusions = exclusions || excludable;
                const INullDateTimePtr avDate = line->GetAccumulatedValueDate();
                // A text's position is its column number: the entry at index 9 lands in
                // colExclusionStatus, the one at 20 in colAccumulatedValue. The accumulated value
                // is printed only when it has a date, so an undated one shows blank and not as a
                // zero.
                const QStringList texts{
                    line->GetGroupingDesc(), line->GetLineNo(), line->GetLineFutureStatus(), line->GetSimSerialNo(), line->GetTriggerNo(),
                    line->GetTempTriggerNo(), GnpMnp(line->FGnpMnp), line->GetHuntGroupName(), line->GetCallForwardedTo(),
                    excludable ? line->GetExclusionStatus() : QString(), excludable ? line->GetExclusionDetail() : QString(),
                    line->GetRoamingPermitted() ? QStringLiteral("Yes") : QStringLiteral("No"), StandardText(line->GetActiveDate()),
                    line->GetMasterTariffDesc(), line->GetSupplierTariffDesc(), line->GetInService(),
                    line->GetPorted() ? QStringLiteral("Yes") : QStringLiteral("No"), line->GetLastCDRDate()->GetAsCompactString(),
                    line->GetLastModifiedDate()->GetAsString(), line->GetLastModifiedBy()->GetFullName(),
                    avDate->GetIsNull() ? QString() : rtl::FormatFloat(QStringLiteral("###,###,##0.#0"), line->GetAccumulatedValue()),
                    avDate->GetAsCompactString(), line->GetDescription(), line->GetDisconDate()->GetAsString(),
                    Amount(line->GetPackageDiscount()), Amount(line->GetUsageDiscount()), Amount(line->GetchannelManagementFeeDiscount())};
                for (int c = 0; c < texts.size(); ++c)
                    row->SetCellText(c, texts[c]);
                const INullDateTimePtr discon = line->GetDisconDate();
                // Black means no disconnection date, blue one still to come, purple one that has
                // been reached; a date exactly equal to now counts as reached.
                row->SetTextColor(discon->GetIsNull() ? QColor(Qt::black) : discon->GetDateTime() > now ? QColor(Qt::blue) : Purple);
                // The row keeps a plain pointer into the service's list, which SelectedLine and
                // OperationsUsageSummary read back. It holds good only as long as the list keeps
                // that line.
                row->SetDataPointer(line);
            }
        }
        // Outside the service test, so that an empty panel hides the exclusion columns too.
        elxtLineAllocations->SetColumnVisible(colExclusionStatus, exclusions);
        elxtLineAllocations->SetColumnVisible(colExclusionDetail, exclusions);
    });
}

void TfrBPServiceDetail::FillCharges()
{
    elxtContractCharges->DoWithinUpdate([this] {
        elxtContractCharges->Clear();
        if (!FServiceNode || !FServiceNode->GetShowCharges())
            return;
        TBPContractWithChargesList& contracts = FServiceNode->GetContractWithChargeList();
        for (int i = 0; i < contracts.Count(); ++i) {
            TBPContractWithCharges* contract = contracts.GetItem(i);
            TOrvoChargeList& charges = contract->GetCharges();
            // One row per charge: a contract with three charges takes three rows, and one with
            // none does not appear.
            for (int j = 0; j < charges.Count(); ++j) {
                const TOrvoCharge* charge = charges.GetItem(j);
                // The contract's own details stand on its first row only, which makes the rows
                // below read as a group.
                const bool first = j == 0;
                ui::GridRow* row = elxtContractCharges->AddRow();
                const QStringList texts{first ? contract->GetGrouping() : QString(),
                                        first ? QString::number(contract->GetID()) : QString(),
                                        first ? contract->GetDescription() : QString(),
                                        charge->GetDescription(),
                                        Amount(charge->GetCharge()),
                                        rtl::FormatFloat(QStringLiteral("#,##0"), charge->GetQty()),
                                        Amount(charge->GetDefaultCharge()),
                                        AmountOrEmpty(charge->GetMinCharge()),
                                        AmountOrEmpty(charge->GetMaxCharge()),
                                        AmountOrEmpty(charge->GetUpsell()),
                                        first ? ActivationText(contract->GetLatestActivationDate()) : QString(),
                                        first ? contract->GetDealSheetDescription() : QString(),
                                        charge->GetChargeComments()};
                for (int c = 0; c < texts.size(); ++c)
                    row->SetCellText(c, texts[c]);
                // Every row gets the contract ID, including those whose ID cell is blank, so
                // EditChargeContract works from any charge of the contract.
                row->SetTag(contract->GetID());
            }
        }
    });
}

void TfrBPServiceDetail::ShowExpiryDateContracts()
{
    elxtContracts->DoWithinUpdate([this] {
        elxtContracts->Clear();
        // The service is tested before the row is read, and a row without an expiry date node
        // leaves the grid empty.
        auto* date = FServiceNode ? dynamic_cast<TExpiryDateNode*>(NodeOf(elxtContractExpiryDates->Selected())) : nullptr;
        if (!date)
            return;
        for (int i = 0; i < date->GetContractCount(); ++i) {
            // As the grouping detail shows it: the same contract looks the same in both.
            AddContractRow(*elxtContracts, *date->GetContract(i));
        }
    });
}

TBillingPresentationNode* TfrBPServiceDetail::GetEditNode()
{
    if (!FServiceNode)
        return nullptr;
    // The other grids hold no nodes.
    for (ui::GridTreeControl* grid : {elxtContractExpiryDates, elxtContracts})
        if (HasFocus(grid))
            return NodeOf(grid->ItemFocused());
    return nullptr;
}

TOrvoLineAllocation* TfrBPServiceDetail::SelectedLine() const
{
    ui::GridRow* row = FServiceNode ? elxtLineAllocations->Selected() : nullptr;
    // The type asked for here must be the one FillLineAllocations stored, as the row's pointer is
    // not checked.
    return row ? row->DataPointer<TOrvoLineAllocation>() : nullptr;
}

void TfrBPServiceDetail::UpdateActions()
{
    TfrBPDetail::UpdateActions();
    const int selected = FServiceNode ? elxtLineAllocations->SelectedCount() : 0;
    // Editing opens the contract of a single line, so two or more selected lines switch it off.
    actEditLineAllocation->SetEnabled(selected < 2);
    // The summary is offered only when another part of the program has supplied the function that
    // shows it.
    actOperationsUsageSummary->SetVisible(bool(TUsageSummarySeam::ShowUsageSummary));
    actOperationsUsageSummary->SetEnabled(selected > 0);
    secaEditContract->SetEnabled(FServiceNode && elxtContractCharges->Selected());
    TOrvoLineAllocation* line = SelectedLine();
    // The selection handler relies on this state: it runs the refresh right after this method and
    // clears the frame if the action does not execute.
    secaRefreshMtnTempTrigger->SetEnabled(line && line->GetIsMtnTempTriggerApplicableForInService());
}

void TfrBPServiceDetail::EditLineAllocation()
{
    if (TOrvoLineAllocation* line = SelectedLine())
        EditContractInForm(line->GetContractID());
}

void TfrBPServiceDetail::OperationsUsageSummary()
{
    // Both are tested here as well, so a direct call without the hook or the service does nothing.
    if (!TUsageSummarySeam::ShowUsageSummary || !FServiceNode)
        return;
    // The selected lines are assigned into a list of this call's own, which is gone when the
    // method returns; the service's list is not handed out.
    TOrvoLineAllocationList lines;
    for (ui::GridRow* row : elxtLineAllocations->SelectedRows())
        lines.Add()->Assign(*row->DataPointer<TOrvoLineAllocation>());
    TUsageSummarySeam::ShowUsageSummary(lines);
}

void TfrBPServiceDetail::EditChargeContract()
{
    if (ui::GridRow* row = FServiceNode ? elxtContractCharges->Selected() : nullptr)
        EditContractInForm(row->Tag());
}

void TfrBPServiceDetail::ClearMtnFrame()
{
    if (frMtnTempTriggerInfo && TTempTriggerSeam::Load)
        TTempTriggerSeam::Load(frMtnTempTriggerInfo, -1);
}

void TfrBPServiceDetail::RefreshMtnTempTrigger()
{
    // Cleared first, so that the old record does not stay on view when no line is selected.
    ClearMtnFrame();
    if (TOrvoLineAllocation* line = SelectedLine(); line && frMtnTempTriggerInfo && TTempTriggerSeam::Load)
        TTempTriggerSeam::Load(frMtnTempTriggerInfo, line->GetLineID());
}
