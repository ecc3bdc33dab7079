/*
 * Lists customer groups in a searchable grid that also serves as the group picker, and adds a
 * reports command that follows the current row. The definitions tell the base form which data
 * interface, editor and columns to use. The constructor hooks into the base's refresh action and
 * the grid's selection event; both end in UpdateReports, which enables the command from the
 * current ID and the report hook.
 */
#include "fm_ViewCustGroups.h"
#include "fm_CustGroup.h"
#include "un_CustGroupSeams.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"

#include <QMenu>
#include <QToolBar>

TfmViewCustGroups::TfmViewCustGroups(QWidget* AOwner, QWidget* MDIParentForm)
    : TfmDBSearchableSelect(AOwner), FMDIParentForm(MDIParentForm)
{
    setObjectName(QStringLiteral("fmViewCustGroups"));
    setWindowTitle(QStringLiteral("View Customer Groups"));
    actReports = NewSecureAction(ActionList, "actReports", QStringLiteral("&Reports"), {}, [this] {
        // The ID and the hook are tested again here, so running the action without a current group
        // or a registered console does nothing.
        const int id = CurrentGroupID();
        if (id != -1 && TCustGroupSeams::ShowCustGroupReports)
            TCustGroupSeams::ShowCustGroupReports(id);
    });
    tbMain->insertAction(tbtSeparator3, actReports);
    tbtReports = actReports;
    // Only the right guards it so far: the entry does nothing yet.
    secaViewAsClosedUserGroup =
        NewSecureAction(ActionList, "secaViewAsClosedUserGroup", QStringLiteral("View As Closed User Group"), {}, 372);
    PopupMenu->addAction(secaViewAsClosedUserGroup);
    actRefreshControls->AppendToExecute([this] { UpdateReports(); });
    // The handler already on the grid is kept and called first; assigning a new one alone would
    // drop it.
    const auto selectionChanged = dbgView->OnSelectionChanged;
    dbgView->OnSelectionChanged = [this, selectionChanged] {
        if (selectionChanged)
            selectionChanged();
        UpdateReports();
    };
    // Sets the starting state, before a refresh or a selection change has run.
    UpdateReports();
}

void TfmViewCustGroups::AfterConstruction()
{
    TfmDBSearchableSelect::AfterConstruction();
    ResourceHelper::AddActionImages(ImageList)(actReports, QStringLiteral("Report"));
}

TfmDBSearchableDef TfmViewCustGroups::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoCustGroups>(), FormDBEditClassOf<TfmCustGroup>(), QStringLiteral("ID")};
}

TfmDBSearchableSelectDef TfmViewCustGroups::GetSelectDefinition() const { return {QStringLiteral("Description")}; }

std::vector<TDBGridColumn> TfmViewCustGroups::GetGridColumns() const
{
    return {{QStringLiteral("Description"), QStringLiteral("Group"), 250},
            {QStringLiteral("CompanyDesc"), QStringLiteral("Company"), 150},
            {QStringLiteral("Office"), QStringLiteral("Office"), 150}};
}

// The unchecked casts rely on GetDefinition naming TOrvoCustGroups as the data interface class.
int TfmViewCustGroups::GetContactID() const { return static_cast<TOrvoCustGroups*>(DataModule())->GetContactID(); }
void TfmViewCustGroups::SetContactID(int Value) { static_cast<TOrvoCustGroups*>(DataModule())->SetContactID(Value); }

int TfmViewCustGroups::CurrentGroupID() const
{
    if (!HasCurrentRow())
        return -1;
    // A missing ID column or a null ID counts as no row and gives -1.
    const db::Field* id = DataSource()->FindField(QStringLiteral("ID"));
    return (!id || id->IsNull()) ? -1 : id->AsInteger();
}

// The console belongs to the report framework: until it registers there is
// nothing to open.
void TfmViewCustGroups::UpdateReports()
{
    actReports->SetEnabled(CurrentGroupID() != -1 && bool(TCustGroupSeams::ShowCustGroupReports));
}
