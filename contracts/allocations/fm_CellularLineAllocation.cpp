/*
 * Extends the line allocation dialog with the cellular matters: where the SIM of a disconnected
 * line goes, the line's exclusion and its roaming flag. Ticking the disconnection date leads to
 * ApplyLeaseEditability, which settles a conflict with an exclusion first and then shows or hides
 * the SIM group. That group's hidden flag and active tab are the state SimChoice turns into 0, 1
 * or 2, and saving, validation and SelectedContractID branch on that number. The customer ID and
 * OUT service must be set before the SIM group opens, since the stock accounts and the contract
 * tree are loaded by them.
 */
#include "fm_CellularLineAllocation.h"
#include "contracts/exclusions/fr_SelectLineAllocationExclusion.h"
#include "core/domain/un_Exceptions.h"
#include "inventory/stock/fr_SelectStockAcctAndGrouping.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QHeaderView>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>

namespace {

// The OUT service ID that shows the exclusion panel; the checks that keep an excluded line from
// being disconnected run for this service alone.
constexpr int ExclusionService = 4;
// Exclusion details that mean no short-term or long-term exclusion.
bool IsExcluded(int DetailID) { return DetailID != -1 && DetailID != 14; }

// Holds a contract's ID on column 1 of a tree row. A row without it is a bare grouping and cannot
// be a transfer target.
constexpr int ContractIDRole = Qt::UserRole;

} // namespace

TfmCellularLineAllocation::TfmCellularLineAllocation(QWidget* AOwner) : TfmLineAllocation(AOwner)
{
    setObjectName(QStringLiteral("fmCellularLineAllocation"));
    setWindowTitle(QStringLiteral("Celullar Line Allocation"));
    secaDisconAllocWithExclusions = NewSecureAction(ActionList1, "secaDisconAllocWithExclusions",
                                                    QStringLiteral("Line Allocation, Disconnect allocations with exclusions"), {}, 302);
    secaLineAllocationSetExclusion = NewSecureAction(ActionList1, "secaLineAllocationSetExclusion",
                                                     QStringLiteral("Line Allocation, Set Exclusion"), {}, 297);

    // The layout below takes this frame by pointer for the first tab, so it has to exist before
    // the Column expression is evaluated.
    frSelectStockAcctAndGrouping = TfrBasic::Create<TfrSelectStockAcctAndGrouping>(this);
    frSelectStockAcctAndGrouping->setObjectName(QStringLiteral("frSelectStockAcctAndGrouping"));
    using namespace ui::layout;
    Column{Check{&chkRoamingPermitted, "chkRoamingPermitted", "Roaming permitted?"},
           Panel{&pnlLineAllocationExclusion, "pnlLineAllocationExclusion",
                 Widget{&frSelectLineAllocationExclusion, "frSelectLineAllocationExclusion"}},
           Group{&gbDisconSim, "gbDisconSim", "You want to disconnect a line with an active sim. Please choose action: 1 or 2.",
                 Label{&lblSimCardMsg, "lblSimCardMsg", QString()},
                 Tabs{&pctSimReturnOrTransfer, "pctSimReturnOrTransfer",
                      Tab{&tshReturnSimToStores, "tshReturnSimToStores", "1: Retuned sim to stock account", frSelectStockAcctAndGrouping},
                      Tab{&tshInternalTransferSim, "tshInternalTransferSim",
                          "2: Transfered with the disconnected line to another contract at same customer.",
                          Label{&lblNewAllocation, "lblNewAllocation",
                                "Please select (highlight) the contract where line and sim will be allocated to:"},
                          Form{{"Active Date: ", Widget{&dtpReallocActiveDate, "dtpReallocActiveDate"}.Setup(
                                                     [](ui::NullDateTimePicker& Picker) {
                                                         Picker.SetShowCheckBox(false);
                                                         Picker.SetDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
                                                     })}},
                          Widget{&eltContractForInternalTransfer, "eltContractForInternalTransfer"}}}}}
        .AddTo(MainLayout());
    // Called by hand for the frame the layout made; the stock frame came from Create and gets no
    // such call here.
    frSelectLineAllocationExclusion->AfterConstruction();

    QPalette red = gbDisconSim->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    gbDisconSim->setPalette(red);
    lblSimCardMsg->setPalette(red);
    QFont bold = lblSimCardMsg->font();
    bold.setBold(true);
    lblSimCardMsg->setFont(bold);
    // UpdateSimGroup, SetOutServiceID and LoadFromContractLease decide later whether these three
    // are shown. Until the SIM group is shown, SimChoice reports 0 and nothing about a SIM is
    // saved or checked.
    gbDisconSim->setVisible(false);
    pnlLineAllocationExclusion->setVisible(false);
    chkRoamingPermitted->setVisible(false);
    pctSimReturnOrTransfer->setDocumentMode(true);
    pctSimReturnOrTransfer->setCurrentIndex(0);
    eltContractForInternalTransfer->setHeaderLabels(
        {QStringLiteral("Grouping"), QStringLiteral("Contract"), QStringLiteral("Tariff")});

    // The tree is filled on the first visit to the second tab, not here, because callers set the
    // OUT service and customer ID it is loaded by only after construction.
    ui::Connect(pctSimReturnOrTransfer, &QTabWidget::currentChanged, this, [this](int Index) {
        if (Index == 1 && !FContractTreeFilled)
            FillContractTree();
    });
    // Works beside the base class's OnCheckBoxChange hook, which runs ApplyLeaseEditability; this
    // handler keeps the transfer time and the exclusion buttons in step with the picker.
    ui::Connect(eldtpDisconDateTime, &ui::NullDateTimePicker::changed, this, [this] {
        ReallocFollowsDiscon();
        UpdateExclusionActions();
    });
    actUndo->OnExecute = [this](TSecureAction&) { Undo(); };
}

TfmCellularLineAllocation::~TfmCellularLineAllocation()
{
    // The stock frame goes before the form's own parts.
    delete frSelectStockAcctAndGrouping;
    // Qt removes a deleted child from its parent, so the base class's cleanup does not delete the
    // frame again; the null keeps the pointer from dangling until then.
    frSelectStockAcctAndGrouping = nullptr;
}

// Reads the allocation's original disconnection state, not the picker, so ticking the
// disconnection date in this edit does not change the answer.
bool TfmCellularLineAllocation::WasActiveWhenLoaded() const
{
    return Allocation().GetOriginalDisconDateState() == TDisconDateState::ddsIsNull;
}

// The panel's visibility follows the service, and the window is refitted afterwards because
// showing or hiding the panel changes the space needed.
void TfmCellularLineAllocation::SetOutServiceID(int Value)
{
    TfmLineAllocation::SetOutServiceID(Value);
    pnlLineAllocationExclusion->setVisible(Value == ExclusionService);
    SetFormHeight();
}

void TfmCellularLineAllocation::SetFormHeight()
{
    // Comes first because the shortfalls below are measured on the widths this leaves.
    adjustSize();
    if (gbDisconSim->isHidden())
        return;
    // The SIM question shows both choices' captions whole and the stock
    // accounts' titles within their tree.
    QTreeWidget* stock = frSelectStockAcctAndGrouping->AnElTree;
    const int tabs = pctSimReturnOrTransfer->tabBar()->sizeHint().width() - pctSimReturnOrTransfer->tabBar()->width();
    const int titles = stock->header()->length() - stock->viewport()->width();
    // One widening serves both needs, so the larger shortfall counts. If the tab captions lack 120
    // pixels and the stock titles 30, the window grows by 120; if both are zero or negative it
    // keeps its size.
    const int more = std::max(tabs, titles);
    if (more > 0)
        resize(width() + more, height());
}

void TfmCellularLineAllocation::LoadFromContractLease(TOrvoContractLease& Lease)
{
    TfmLineAllocation::LoadFromContractLease(Lease);
    // The cast is unchecked: the lease passed in must really be a TOrvoLineAllocation. The same
    // holds for saving and validation.
    auto& allocation = static_cast<TOrvoLineAllocation&>(Lease);
    // Drops the highlight of an earlier load, which SelectedContractID would otherwise still
    // report when no row matches.
    eltContractForInternalTransfer->clearSelection();
    eltContractForInternalTransfer->setCurrentItem(nullptr);
    QTreeWidgetItem* carrying = nullptr;
    // Searches the rows the tree holds at this moment and stops at the first match; bare groupings
    // have no valid ID and are passed over.
    for (QTreeWidgetItemIterator it(eltContractForInternalTransfer); *it && !carrying; ++it) {
        const QVariant id = (*it)->data(1, ContractIDRole);
        if (id.isValid() && id.toInt() == allocation.GetRealocationContractID())
            carrying = *it;
    }
    if (carrying) {
        eltContractForInternalTransfer->setCurrentItem(carrying);
        pctSimReturnOrTransfer->setCurrentIndex(1);
    } else {
        pctSimReturnOrTransfer->setCurrentIndex(0);
    }
    ShowDateTime(*dtpReallocActiveDate, allocation.GetRealocationDT());
    frSelectLineAllocationExclusion->SetDetailID(allocation.GetExclusionDetailID());
    chkRoamingPermitted->setChecked(allocation.GetRoamingPermitted());
    // A permission already given keeps the box visible on other services and usable on a
    // disconnected line. On service 4, a line loaded as disconnected without the permission shows
    // the box greyed out.
    chkRoamingPermitted->setVisible(allocation.GetOutServiceID() == ExclusionService || allocation.GetRoamingPermitted());
    chkRoamingPermitted->setEnabled(allocation.GetOriginalDisconDateState() == TDisconDateState::ddsIsNull
                                    || allocation.GetRoamingPermitted());
    lblSimCardMsg->setText(QStringLiteral("Sim card s/n %1 must either be").arg(allocation.GetSimSerialNo()));
}

// The exclusion check must come first: it may untick the disconnection date, which the two updates
// after it read.
void TfmCellularLineAllocation::ApplyLeaseEditability()
{
    TfmLineAllocation::ApplyLeaseEditability();
    // The exclusion frame may not exist yet when this runs, and the steps below use it.
    if (!frSelectLineAllocationExclusion)
        return;
    CheckExclusionOnDisconnect();
    UpdateSimGroup();
    UpdateExclusionActions();
}

void TfmCellularLineAllocation::CheckExclusionOnDisconnect()
{
    // The frame's detail, not the stored one: after Yes it is cleared and not asked again.
    if (GetOutServiceID() != ExclusionService || !WasActiveWhenLoaded() || eldtpDisconDateTime->IsNull()
        || !IsExcluded(frSelectLineAllocationExclusion->GetDetailID()))
        return;
    // Either permission is enough to be asked; with neither, the user just gets the warning.
    if (secaDisconAllocWithExclusions->GetAllowEnabled() || secaLineAllocationSetExclusion->GetAllowEnabled()) {
        const QString question = QStringLiteral("Disconnection will clear the current exclusion status/detail %1/%2")
                                     .arg(Allocation().GetExclusionStatus(), Allocation().GetExclusionDetail())
                               + QStringLiteral("\r\nContinue?");
        if (ui::MessageDlg(question, ui::MsgDlgType::mtConfirmation, ui::mbYesNo) == ui::ModalResult::mrYes) {
            // With the detail at -1 ValidateContractLease accepts the disconnection, and saving
            // stores -1 as the allocation's exclusion detail.
            frSelectLineAllocationExclusion->SetDetailID(-1);
            return;
        }
    } else {
        ui::MessageDlg(QStringLiteral("You may not disconnect a line with a short or long term exclusion!"),
                       ui::MsgDlgType::mtWarning, {ui::MsgDlgBtn::mbOK});
    }
    // Reached after No and after the warning alike: the disconnection is withdrawn and the
    // exclusion stays.
    eldtpDisconDateTime->SetChecked(false);
}

void TfmCellularLineAllocation::UpdateSimGroup()
{
    const bool show = WasActiveWhenLoaded() && Allocation().GetSimInventoryID() > 0 && !eldtpDisconDateTime->IsNull();
    // isHidden tells the group's own flag; isVisible would also be false while the dialog itself
    // is not on screen yet.
    const bool wasShown = !gbDisconSim->isHidden();
    gbDisconSim->setVisible(show);
    // Defaults are loaded only when the group goes from hidden to shown. Later calls while it is
    // open must not reload the stock accounts or reset the transfer time.
    if (show && !wasShown) {
        // The transfer starts one second after the disconnection: 14:30:00 gives 14:30:01, which
        // passes the order check in ValidateContractLease.
        ShowDateTime(*dtpReallocActiveDate, rtl::IncSecond(PickedDateTime(*eldtpDisconDateTime), 1));
        frSelectStockAcctAndGrouping->Load(GetCustID());
    }
    SetFormHeight();
}

// Each change of a ticked disconnection date overwrites the transfer time, including one the user
// has set by hand.
void TfmCellularLineAllocation::ReallocFollowsDiscon()
{
    if (dtpReallocActiveDate && !eldtpDisconDateTime->IsNull())
        ShowDateTime(*dtpReallocActiveDate, rtl::IncSecond(PickedDateTime(*eldtpDisconDateTime), 1));
}

// Reads the picker afresh each time, so unticking the disconnection date makes both actions usable
// again.
void TfmCellularLineAllocation::UpdateExclusionActions()
{
    // An exclusion cannot change in the edit that disconnects.
    const bool open = eldtpDisconDateTime->IsNull();
    frSelectLineAllocationExclusion->secaSelect->SetEnabled(open);
    frSelectLineAllocationExclusion->secaClear->SetEnabled(open);
}

void TfmCellularLineAllocation::FillContractTree()
{
    // Set before the loader is tested, so an absent loader counts as filled too and later visits
    // to the tab do not retry until Undo clears the flag.
    FContractTreeFilled = true;
    eltContractForInternalTransfer->clear();
    if (!TransferContracts)
        return;
    const int ownContract = Allocation().GetContractID();
    for (const TTransferGrouping& grouping : TransferContracts(GetOutServiceID(), GetCustID())) {
        auto* top = new QTreeWidgetItem(eltContractForInternalTransfer, {grouping.Description});
        for (const TTransferContract& contract : grouping.Contracts) {
            // The contract that holds the line now is no target for moving it.
            if (contract.ContractID == ownContract)
                continue;
            // A grouping's first listed contract shares the grouping's own row and the others
            // become its children. Contracts 11, 12 and 13 put 11 on the top row with 12 and 13
            // beneath; if 11 is the line's own contract, 12 takes the top row.
            QTreeWidgetItem* row = top->data(1, ContractIDRole).isValid() ? new QTreeWidgetItem(top) : top;
            row->setText(1, contract.Description);
            row->setText(2, contract.MasterTariff);
            row->setData(1, ContractIDRole, contract.ContractID);
            // Stands for the radio button of a contract row.
            row->setCheckState(1, Qt::Unchecked);
        }
    }
    if (eltContractForInternalTransfer->topLevelItemCount() > 0) {
        eltContractForInternalTransfer->expandAll();
        // The first row may be a grouping without a contract; SelectedContractID then gives -1 and
        // validation asks for a choice.
        eltContractForInternalTransfer->setCurrentItem(eltContractForInternalTransfer->topLevelItem(0));
    }
}

int TfmCellularLineAllocation::SimChoice() const
{
    if (gbDisconSim->isHidden())
        return 0;
    // Tab indexes count from 0 and choices from 1: index 1 gives 2, any other index gives 1.
    return pctSimReturnOrTransfer->currentIndex() == 1 ? 2 : 1;
}

int TfmCellularLineAllocation::SelectedContractID() const
{
    if (SimChoice() != 2)
        return -1;
    const QList<QTreeWidgetItem*> rows = eltContractForInternalTransfer->selectedItems();
    if (rows.isEmpty())
        return -1;
    // A highlighted bare grouping has no ID and counts as no selection.
    const QVariant id = rows.first()->data(1, ContractIDRole);
    return id.isValid() ? id.toInt() : -1;
}

void TfmCellularLineAllocation::SaveToContractLease(TOrvoContractLease& Lease)
{
    TfmLineAllocation::SaveToContractLease(Lease);
    auto& allocation = static_cast<TOrvoLineAllocation&>(Lease);
    // The stock target is cleared first and set again only for choice 1, so switching to a
    // transfer or withdrawing the disconnection leaves no old target behind.
    allocation.SetSimReturnToStockEntityID(-1);
    allocation.SetSimReturnToStockEntityDescr(QString());
    // A transfer chosen earlier in this edit must not outlive a change of mind.
    if (SimChoice() != 2)
        allocation.SetRealocationContractID(-1);
    switch (SimChoice()) {
    case 1: {
        // The save makes a new grouping for the ID 0 from the name typed on "<new entity>".
        const int entity = frSelectStockAcctAndGrouping->GetEntityID();
        allocation.SetSimReturnToStockEntityID(entity == TfrSelectStockAcctAndGrouping::NewEntityTag ? 0 : entity);
        allocation.SetSimReturnToStockEntityDescr(frSelectStockAcctAndGrouping->GetEntityDescr());
        allocation.SetOfficeStockCustID(frSelectStockAcctAndGrouping->GetSelectedStockCustID());
        break;
    }
    case 2:
        // May store -1 when no contract is highlighted; ValidateContractLease, which runs after
        // this copy, refuses that.
        allocation.SetRealocationContractID(SelectedContractID());
        allocation.SetRealocationDT(PickedDateTime(*dtpReallocActiveDate));
        break;
    default:
        break;
    }
    allocation.SetExclusionDetailID(frSelectLineAllocationExclusion->GetDetailID());
    allocation.SetRoamingPermitted(chkRoamingPermitted->isChecked());
}

void TfmCellularLineAllocation::ValidateContractLease(TOrvoContractLease& Lease)
{
    TfmLineAllocation::ValidateContractLease(Lease);
    auto& allocation = static_cast<TOrvoLineAllocation&>(Lease);
    switch (SimChoice()) {
    case 1: {
        frSelectStockAcctAndGrouping->ValidateOther();
        const int entity = frSelectStockAcctAndGrouping->GetEntityID();
        // A negative ID means no grouping was picked, except for NewEntityTag, which stands for a
        // grouping still to be made.
        if (entity < 0 && entity != TfrSelectStockAcctAndGrouping::NewEntityTag)
            throw EOrvoException(QStringLiteral("You MUST select a grouping"));
        break;
    }
    case 2: {
        if (SelectedContractID() < 0)
            throw EOrvoException(QStringLiteral("You MUST select a reallcoation contract!"));
        // Taken from the lease, so the controls must have been copied into it before validation;
        // Save keeps that order.
        const INullDateTimePtr discon = allocation.GetDisconDate();
        if (discon->GetIsNull())
            throw EOrvoException(QStringLiteral("Line allocation MUST be DISCONNECTED!"));
        // Compared in whole seconds, so milliseconds do not count: with a disconnection at
        // 14:30:00, a transfer at 14:29:59 is refused and the default 14:30:01 passes.
        if (rtl::ToQDateTime(PickedDateTime(*dtpReallocActiveDate)).toSecsSinceEpoch()
            < rtl::ToQDateTime(discon->GetDateTime()).toSecsSinceEpoch())
            throw EOrvoException(QStringLiteral("New allocation must start AFTER old one is disconnected!"));
        break;
    }
    default:
        break;
    }
    // The last barrier, under the same conditions as CheckExclusionOnDisconnect. No permission
    // opens it; the detail must have been cleared, as the Yes answer there does.
    if (GetOutServiceID() == ExclusionService && !eldtpDisconDateTime->IsNull() && WasActiveWhenLoaded()
        && IsExcluded(frSelectLineAllocationExclusion->GetDetailID()))
        throw EOrvoException(QStringLiteral("A line with a short term or long term exclusion may not be disconnected."));
}

void TfmCellularLineAllocation::Save()
{
    TfmLineAllocation::Save();
    // Set after the base save, so the flag stands whatever that left in it; if validation throws,
    // this line is not reached.
    WorkingLease().SetIsModified(true);
}

// Returns to the first choice and makes the next visit to the second tab load the contracts anew.
void TfmCellularLineAllocation::Undo()
{
    pctSimReturnOrTransfer->setCurrentIndex(0);
    FContractTreeFilled = false;
}
