/*
 * Shows one contract of the billing tree in two stacked grids, its leases above its charges, and
 * offers actions on the selected line allocation. A contract node hands itself to a single shared
 * frame, which keeps a plain pointer to it and redraws both grids from the lists the node owns.
 * Lease rows carry raw pointers into those lists, and the actions get their line back from the
 * selected row. So the rows must not outlive the node: the frame has to be cleared or given
 * another node before the shown one is destroyed.
 */
#include "fr_BPContractDetail.h"
#include "billing/charges/un_ChargeList.h"
#include "contracts/billingframe/fr_BillingPresentation.h"
#include "contracts/billingview/un_BillingPresentationNodes.h"
#include "contracts/leases/dm_ContractLeases.h"
#include "contracts/leases/un_InventoryAllocation.h"
#include "contracts/leases/un_LineAllocation.h"
#include "contracts/lineform/fm_Line.h"
#include "contracts/thresholds/fm_LineAllocationThreshold.h"
#include "core/session/un_Default.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"

#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Fills cells for which a lease that is not a line allocation has no value.
const QString NotApplicable = QStringLiteral("n/a");

QString ActivationText(rtl::TDateTime Value)
{
    return rtl::ToQDateTime(Value).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QString YesOrEmpty(bool Value) { return Value ? QStringLiteral("Yes") : QString(); }

} // namespace

TfrBPDetail* TContractNode::GetDetailFrame()
{
    auto& frame = TfrBPDetail::Instance<TfrBPContractDetail>();
    frame.SetContractNode(this);
    return &frame;
}

// The three actions must exist before the closing UpdateActions call, which sets their enabled
// state while no contract is shown yet.
TfrBPContractDetail::TfrBPContractDetail(QWidget* AOwner) : TfrBPDetail(AOwner)
{
    setObjectName(QStringLiteral("frBPContractDetail"));
    secaEditThreshold = TfmBasic::NewSecureAction(this, "secaEditThreshold", QStringLiteral("Edit Threshold"), {},
                                                  EditThresholdSecurityID, [this] { EditThreshold(); });
    actViewMtnTempTrigger = TfmBasic::NewSecureAction(this, "actViewMtnTempTrigger", QStringLiteral("View MTN Temp Trigger"), {}, -1,
                                                      [this] { ViewMtnTempTrigger(); });
    secaHuntGroupCancel = TfmBasic::NewSecureAction(this, "secaHuntGroupCancel", QStringLiteral("Hunt Group Cancellation"), {},
                                                    HuntGroupCancelSecurityID, [this] { CancelHuntGroup(); });
    puTreeView->addActions({secaEditThreshold, actViewMtnTempTrigger, secaHuntGroupCancel});
    puTreeView->addSeparator();
    // Cells are later written by the col constants, so the order of these headings has to stay in
    // step with them.
    elxtContractLeases = NewGrid(this, "elxtContractLeases",
                                 {"Line/Serial No.", "Trigger No.", "Temp Trigger No.", "Ported/Advertised Number?",
                                  "Roaming Permitted?", "Activation Date", "Disconnection Date", "Master Tariff", "Supplier Tariff",
                                  "Last Modified", "Last Modified By", "Future Cancellation Date", "HGC Status", "HGC MTN Reg No"},
                                 puTreeView);
    elxtContractLeases->OnDblClick = [this](ui::GridRow*, int) { TfrBasic::ExecuteAction(actEdit); };
    OnEnter(elxtContractLeases, [this] { TfrBasic::ExecuteAction(actEdit); });
    // Two of the actions depend on the selected line, so their state is worked out again on each
    // selection change.
    elxtContractLeases->OnSelectionChanged = [this] { UpdateActions(); };

    puCharge = new QMenu(this);
    puCharge->setObjectName(QStringLiteral("puCharge"));
    elxtCharge = NewGrid(this, "elxtCharge",
                         {"Recurring Charge", "Qty", "Default Charge", "Charge per unit", "Upsell", "Once Off", "Once Off Completed",
                          "For Dealer", "Last Modified By", "Last Modified DT", "Comments"},
                         puCharge);
    // Set here, before any contract is shown, so that the charge rows filled in by Redraw are of
    // this type.
    elxtCharge->RowFactory = [] { return std::make_unique<TChargeElXTreeItem>(); };

    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->addWidget(elxtContractLeases);
    splitter->addWidget(elxtCharge);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    UpdateActions();
}

// Setting the node already shown does nothing, so changed data of the same node needs a direct
// Redraw. The pointer comparison is sound only while destroyed nodes are detached, as a new node
// could reuse an old address.
void TfrBPContractDetail::SetContractNode(TContractNode* Value)
{
    if (Value == FContractNode)
        return;
    FContractNode = Value;
    Redraw();
}

const TBillingPresentationNode* TfrBPContractDetail::ShownNode() const { return FContractNode; }
TBillingPresentationNode* TfrBPContractDetail::GetEditNode() { return FContractNode; }
TBillingPresentationNode* TfrBPContractDetail::GetAddToNode() { return FContractNode; }

// The pointer is dropped first, so Redraw finds no contract and just empties both grids, which
// removes the rows' pointers into the node's lists.
void TfrBPContractDetail::Clear()
{
    FContractNode = nullptr;
    Redraw();
    TfrBPDetail::Clear();
}

// Gives -1 while the frame is not attached to a billing presentation frame.
int TfrBPContractDetail::CustID() const
{
    return GetBillingPresentationFrame() ? GetBillingPresentationFrame()->GetCustID() : -1;
}

// Black without a disconnection date, blue while that date lies ahead, purple once it is reached.
// With a server time of 12:00, a disconnection at 12:01 is blue and one at exactly 12:00 is
// purple. The server's clock decides, not the workstation's.
QColor TfrBPContractDetail::LeaseColor(const TOrvoContractLease& Lease)
{
    const INullDateTimePtr discon = Lease.GetDisconDate();
    if (discon->GetIsNull())
        return Qt::black;
    return discon->GetDateTime() > TOrvoDefaults::ServerDateTime() ? QColor(Qt::blue) : Purple;
}

// Writes only texts and colour, so it serves new rows in Redraw as well as an existing row after a
// threshold edit; the data pointer is left to the caller.
void TfrBPContractDetail::FillLineRow(ui::GridRow& Row, const TOrvoLineAllocation& Line)
{
    Row.SetCellText(colLine, Line.GetLineNo());
    Row.SetCellText(colTrigger, Line.GetTriggerNo());
    Row.SetCellText(colTempTrigger, Line.GetTempTriggerNo());
    Row.SetCellText(colPorted, YesOrEmpty(Line.GetPorted()));
    Row.SetCellText(colRoaming, YesOrEmpty(Line.GetRoamingPermitted()));
    Row.SetCellText(colActivation, ActivationText(Line.GetActiveDate()));
    Row.SetCellText(colDiscon, Line.GetDisconDate()->GetAsString());
    Row.SetCellText(colMasterTariff, Line.GetMasterTariffDesc());
    Row.SetCellText(colSupplierTariff, Line.GetSupplierTariffDesc());
    Row.SetCellText(colLastModified, Line.GetLastModifiedDate()->GetAsString());
    Row.SetCellText(colLastModifiedBy, Line.GetLastModifiedBy()->GetFullName());
    Row.SetCellText(colFutureCancellation, Line.GetFutureCancellationDate()->GetAsCompactString());
    Row.SetCellText(colHgcStatus, Line.GetHuntGroupCancelStatus());
    Row.SetCellText(colHgcRegNo, Line.GetHuntGroupCancelRefNo());
    Row.SetTextColor(LeaseColor(Line));
}

void TfrBPContractDetail::Redraw()
{
    elxtCharge->DoWithinUpdate([this] {
        elxtCharge->Clear();
        if (FContractNode)
            FContractNode->GetCharges().AssignTo(*elxtCharge);
    });
    elxtContractLeases->DoWithinUpdate([this] {
        elxtContractLeases->Clear();
        TOrvoContractLeaseList* leases = FContractNode ? FContractNode->GetContractLeases() : nullptr;
        // Leaves only the lambda: the grid stays empty and UpdateActions below still runs.
        if (!leases)
            return;
        // The list's actual class decides the layout: line allocations fill every column, other
        // leases only those they have values for.
        if (auto* lines = dynamic_cast<TOrvoLineAllocationList*>(leases)) {
            bool roaming = false;
            for (int i = 0; i < lines->Count(); ++i) {
                auto* line = static_cast<TOrvoLineAllocation*>(lines->GetItem(i));
                ui::GridRow* row = elxtContractLeases->AddRow();
                FillLineRow(*row, *line);
                row->SetDataPointer(line);
                roaming = roaming || line->GetOutServiceID() == RoamingServiceID;
            }
            // One roaming line is enough to show the column for all rows; with none, or with an
            // empty list, it is hidden.
            elxtContractLeases->SetColumnVisible(colRoaming, roaming);
            return;
        }
        // Null for plain leases, which then show no serial number; the cast of each lease below
        // relies on this check of the whole list.
        auto* items = dynamic_cast<TOrvoInventoryAllocationList*>(leases);
        for (int i = 0; i < leases->Count(); ++i) {
            TOrvoContractLease* lease = leases->GetLease(i);
            ui::GridRow* row = elxtContractLeases->AddRow();
            const auto* item = items ? static_cast<TOrvoInventoryAllocation*>(lease) : nullptr;
            row->SetCellText(colLine, item ? item->GetSerialNo() : NotApplicable);
            for (int col : {int(colTrigger), int(colTempTrigger), int(colSupplierTariff), int(colFutureCancellation)})
                row->SetCellText(col, NotApplicable);
            row->SetCellText(colActivation, ActivationText(lease->GetActiveDate()));
            row->SetCellText(colDiscon, lease->GetDisconDate()->GetAsString());
            row->SetCellText(colMasterTariff, lease->GetMasterTariffDesc());
            row->SetCellText(colLastModified, lease->GetLastModifiedDate()->GetAsCompactString());
            row->SetCellText(colLastModifiedBy, lease->GetLastModifiedBy()->GetFullName());
            row->SetDataPointer(lease);
        }
    });
    UpdateActions();
}

// The list type is checked first because rows of other leases hold a different pointer type, and
// reading those as a line allocation would be invalid. Null also when no row is selected.
TOrvoLineAllocation* TfrBPContractDetail::SelectedLine() const
{
    if (!FContractNode || !dynamic_cast<TOrvoLineAllocationList*>(FContractNode->GetContractLeases()))
        return nullptr;
    ui::GridRow* row = elxtContractLeases->Selected();
    return row ? row->DataPointer<TOrvoLineAllocation>() : nullptr;
}

void TfrBPContractDetail::UpdateActions()
{
    TfrBPDetail::UpdateActions();
    secaEditThreshold->SetEnabled(FContractNode != nullptr);
    TOrvoLineAllocation* line = SelectedLine();
    actViewMtnTempTrigger->SetEnabled(line && line->GetIsMtnTempTriggerApplicableForInService());
    secaHuntGroupCancel->SetEnabled(line && line->GetAllowHuntGroupCancel());
}

void TfrBPContractDetail::EditThreshold()
{
    TOrvoLineAllocation* line = SelectedLine();
    // The action is enabled whenever a contract is shown, so a missing line selection has to be
    // caught here.
    if (!line)
        return;
    std::unique_ptr<TfmLineAllocationThresshold> dialog(TfmBasic::Create<TfmLineAllocationThresshold>());
    dialog->SetCustID(CustID());
    // The dialog works on a copy, so cancelling leaves the line as it was.
    CopyLineAllocationThreshold(*line, *dialog->GetLineAllocationThreshold());
    if (ui::ShowModal(*dialog) != ui::ModalResult::mrOk)
        return;
    TdmContractLeases leases;
    leases.SaveLineAllocationThresholds(line->GetID(), *dialog->GetLineAllocationThreshold());
    // Read back after saving, so the line and its row show what was stored. The line object stays
    // the same, which keeps the row's data pointer valid.
    leases.LoadLineAllocationThresholds(*line);
    if (ui::GridRow* row = elxtContractLeases->Selected())
        FillLineRow(*row, *line);
}

void TfrBPContractDetail::ViewMtnTempTrigger()
{
    TOrvoLineAllocation* line = SelectedLine();
    if (!line || !line->GetIsMtnTempTriggerApplicableForInService())
        return;
    std::unique_ptr<TfmLine> form(TfmBasic::Create<TfmLine>());
    // Takes the ID of the line itself, not that of its allocation as the threshold calls do. Mode
    // and ID are set before the data action that uses them, and the tab is chosen after it.
    form->PrepareInMode(TUpdateKind::ukModify, line->GetLineID());
    form->DoDataModeAction();
    form->SelectMtnTempTriggerInfoTabIfVisible();
    ui::ShowModal(*form);
}

void TfrBPContractDetail::CancelHuntGroup()
{
    TOrvoLineAllocation* line = SelectedLine();
    // The seam is checked too, since calling an empty std::function throws.
    if (!line || !line->GetAllowHuntGroupCancel() || !TBillingPresentationSeams::CancelHuntGroup)
        return;
    if (ui::MessageDlg(HuntGroupCancelQuestion, ui::MsgDlgType::mtConfirmation, ui::mbOKCancel) != ui::ModalResult::mrOk)
        return;
    TBillingPresentationSeams::CancelHuntGroup(CustID(), line->GetLineID());
    // The request changed the lines' cancellation state: every row afresh.
    elxtContractLeases->ForEachRow([](ui::GridRow* Row) { Row->DataPointer<TOrvoLineAllocation>()->Reload(); });
    // The node keeps its loaded list, so this only rebuilds the rows from the same objects;
    // without the reload before it, the old state would be drawn again.
    Redraw();
}
