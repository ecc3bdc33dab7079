/*
 * Lists the service groups of the direction ticked above the grid and leaves searching, selecting
 * and editing to TfmDBSearchableSelect. Ticking the other button calls RefreshData;
 * InitRefreshData hands the direction to the data front, and after the refresh the allocation type
 * column is shown or hidden to match.
 */
#include "fm_ViewServiceGroups.h"
#include "fm_ServiceGroup.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QGroupBox>
#include <QRadioButton>

namespace {
constexpr int ServiceGroupListSecurityID = 23;
const QString AllocateTypeDescrField = QStringLiteral("DefaultAllocateTypeDescr");
} // namespace

TfmViewServiceGroups::TfmViewServiceGroups(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmViewServiceGroups"));
    setWindowTitle(QStringLiteral("View Service Groups"));
    resize(520, 420);
    using namespace ui::layout;
    // "Inbound" is ticked before the toggled signals are connected below, so building the form
    // starts no refresh.
    Group{&rgInboundOutbound, "rgInboundOutbound", QString(),
          Row{Check<QRadioButton>{&rbInbound, "rbInbound", "Inbound"}.Checked(),
              Check<QRadioButton>{&rbOutbound, "rbOutbound", "Outbound"}, Stretch()}}
        .AddTo(SecondaryLayout());
    // One signal per change of choice: the button being ticked.
    for (QRadioButton* button : {rbInbound, rbOutbound})
        ui::Connect(button, &QRadioButton::toggled, this, [this](bool Checked) {
            if (Checked)
                RefreshData();
        });
    actEditRec->SetSecurityID(ServiceGroupListSecurityID);
    actInsertRec->SetSecurityID(ServiceGroupListSecurityID);
}

TfmDBSearchableDef TfmViewServiceGroups::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoServiceGroups>(), FormDBEditClassOf<TfmServiceGroup>(), QStringLiteral("GroupID")};
}

TfmDBSearchableSelectDef TfmViewServiceGroups::GetSelectDefinition() const { return {QStringLiteral("Description")}; }

std::vector<TDBGridColumn> TfmViewServiceGroups::GetGridColumns() const
{
    return {{QStringLiteral("Description"), QStringLiteral("Description"), 300},
            {AllocateTypeDescrField, QStringLiteral("Default Allocation Type"), 140}};
}

// The cast relies on GetDefinition naming TOrvoServiceGroups as the data interface; the two must
// be changed together.
TOrvoServiceGroups& TfmViewServiceGroups::Front() const { return *static_cast<TOrvoServiceGroups*>(DataModule()); }

void TfmViewServiceGroups::InitRefreshData()
{
    // The front keeps the direction for the next load, so it is set before the base goes on.
    Front().SetIsInbound(rbInbound->isChecked());
    TfmDBSearchableSelect::InitRefreshData();
}

void TfmViewServiceGroups::RefreshData()
{
    // The base refreshes first, so the column is looked up in the grid as it stands afterwards.
    TfmDBSearchableSelect::RefreshData();
    ShowAllocationTypeColumn();
}

void TfmViewServiceGroups::ShowAllocationTypeColumn()
{
    const int column = dbgView->ColumnOfField(AllocateTypeDescrField);
    // Below 0 the grid has no such column, and there is nothing to show or hide.
    if (column >= 0)
        dbgView->SetColumnVisible(column, rbOutbound->isChecked());
}
