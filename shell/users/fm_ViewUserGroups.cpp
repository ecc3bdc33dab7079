/*
 * Shows, for the person in the grid's current row, the groupings in a tree and the groups of the
 * selected grouping as a tick list. A refresh of the controls runs PersonChanged and a change of
 * grouping runs GroupingChanged; both lead to a fresh read of the ticks while a person and a
 * grouping are selected. FLoadingGroups separates changes made by that read from the user's, which
 * set FUserCustChanged and enable Save.
 */
#include "fm_ViewUserGroups.h"
#include "fm_ViewUsers.h"
#include "core/controls/un_ControlData.h"
#include "shell/base/un_SecureAction.h"
#include "un_Users.h"
#include "un_UserViewPermissionsGroups.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QToolBar>
#include <QTreeWidget>

TfmViewUserGroups::TfmViewUserGroups(QWidget* AOwner) : TfmDBSearchable(AOwner)
{
    setObjectName(QStringLiteral("fmViewUserGroups"));
    setWindowTitle(QStringLiteral("View User Groups"));
    resize(900, 520);
    actEditRec->SetSecurityID(39);
    actInsertRec->SetSecurityID(39);

    FGroupingImage = ResourceHelper::AddImageListFromBitmapResources(ImageList, QStringLiteral("UserGroup"));
    using namespace ui::layout;
    SetGridPage(Splitter{Qt::Horizontal,
                         {dbgView,
                          Widget{&tvGroups, "tvGroups"}.Setup([](QTreeWidget& Tree) {
                              Tree.setHeaderHidden(true);
                              Tree.setEditTriggers(QAbstractItemView::NoEditTriggers);
                              Tree.setSortingEnabled(true);
                              Tree.sortByColumn(0, Qt::AscendingOrder);
                          }),
                          Widget{&lvGroupChoice, "lvGroupChoice"}.Setup([](QTreeWidget& List) {
                              List.setRootIsDecorated(false);
                              List.setHeaderLabels({QStringLiteral("Description")});
                          })}});

    actSave = NewSecureAction(ActionList, "actSave", "&Save", {}, [this] { Save(); });
    actSave->SetEnabled(false);
    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->addAction(actSave);
    tbMain->addAction(actRefresh);
    tbMain->addSeparator();
    tbMain->addAction(actClose);
    ControlBarLayout()->addWidget(tbMain);

    actRefreshControls->AppendToExecute([this] { PersonChanged(); });
    ui::Connect(tvGroups, &QTreeWidget::currentItemChanged, this, [this] { GroupingChanged(); });
    // itemChanged also fires when code fills the list, so without the FLoadingGroups test merely
    // looking at a person would enable Save.
    ui::Connect(lvGroupChoice, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int Column) {
        if (!FLoadingGroups && Column == 0)
            SetUserCustChanged(true);
    });
}

TfmViewUserGroups::~TfmViewUserGroups()
{
    // Clearing the lists while closing is no change of the user's.
    FLoadingGroups = true;
}

TfmDBSearchableDef TfmViewUserGroups::GetDefinition() const { return UserAdminListDefinition(); }

std::vector<TDBGridColumn> TfmViewUserGroups::GetGridColumns() const { return UserAdminGridColumns(); }

// The cast is unchecked and DataModule() is dereferenced, so the definition must name a TOrvoUsers
// front and the module must exist; PersonChanged tests for it first.
TOrvoUsers& TfmViewUserGroups::Users() const { return static_cast<TOrvoUsers&>(*DataModule()); }

int TfmViewUserGroups::CurrentContactID() const
{
    return HasCurrentRow() ? DataSource()->FieldByName(QStringLiteral("ContactID")).AsInteger() : -1;
}

int TfmViewUserGroups::SelectedGroupingID() const
{
    QTreeWidgetItem* node = tvGroups->currentItem();
    return node ? node->data(0, OrvoIDRole).toInt() : -1;
}

void TfmViewUserGroups::PersonChanged()
{
    if (!DataModule())
        return;
    if (!HasCurrentRow()) {
        tvGroups->clear();
        return;
    }
    // The groupings are read without reference to the person, so a filled tree is kept along with
    // its selection. Moving from person 7 to person 12 with grouping 3 selected leaves the tree
    // alone and leads to ViewGroupsForUser(3, 12, ...).
    if (tvGroups->topLevelItemCount() == 0) {
        Users().GetUserGroupList(FUserGroupList);
        FUserGroupList.AssignTo(*tvGroups);
        const QIcon grouping = ImageList.Icon(FGroupingImage);
        for (int i = 0; i < tvGroups->topLevelItemCount(); ++i)
            tvGroups->topLevelItem(i)->setIcon(0, grouping);
        tvGroups->sortItems(0, Qt::AscendingOrder);
    }
    // Called directly because a new person leaves the current item of a filled tree as it is, so
    // currentItemChanged does not fire.
    GroupingChanged();
}

void TfmViewUserGroups::GroupingChanged()
{
    // Raised before the list is touched and lowered on both ways out; left raised after an
    // exception, it would make later ticks go unnoticed.
    FLoadingGroups = true;
    try {
        lvGroupChoice->setUpdatesEnabled(false);
        if (tvGroups->currentItem() && HasCurrentRow())
            Users().ViewGroupsForUser(SelectedGroupingID(), CurrentContactID(), *lvGroupChoice);
        else
            lvGroupChoice->clear();
    } catch (...) {
        lvGroupChoice->setUpdatesEnabled(true);
        FLoadingGroups = false;
        throw;
    }
    lvGroupChoice->setUpdatesEnabled(true);
    FLoadingGroups = false;
}

void TfmViewUserGroups::SetUserCustChanged(bool Value)
{
    FUserCustChanged = Value;
    actSave->SetEnabled(Value);
}

void TfmViewUserGroups::Save()
{
    if (!FUserCustChanged || !tvGroups->currentItem())
        return;
    Users().SaveGroupsForUser(SelectedGroupingID(), CurrentContactID(), *lvGroupChoice);
    SetUserCustChanged(false);
    // Must follow the save, so that the reload can see the new memberships. If saving throws,
    // neither this nor the reset above runs, and Save stays enabled.
    UGViewPerm().RefreshViewPermissions();
}

void TfmViewUserGroups::RefreshData()
{
    TfmDBSearchable::RefreshData();
    SetUserCustChanged(false);
}
