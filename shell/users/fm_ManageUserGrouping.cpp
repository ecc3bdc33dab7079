/*
 * Edits which persons belong to the groups of one user grouping. The first showing runs Prepare,
 * which binds the group grid and reads its rows; each change of the selected group then goes
 * through GroupChanged, which reads the persons again and fills the tick list. The tick actions
 * change only that list, Save sends it for the current group, and Cancel reads it again. The
 * grouping ID must be set before the window is first shown, because Prepare reads it once.
 */
#include "fm_ManageUserGrouping.h"
#include "core/controls/un_ControlData.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/lists/un_ItemList.h"
#include "shell/base/un_SecureAction.h"
#include "un_UserGroupings.h"
#include "un_Users.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>

TfmManageUserGrouping::TfmManageUserGrouping(QWidget* AOwner)
    : TfmBasicEdit(AOwner), FDataModule(std::make_unique<TOrvoUserGroupings>())
{
    setObjectName(QStringLiteral("fmManageUserGrouping"));
    setWindowTitle(QStringLiteral("Manage User Grouping"));
    setSizeGripEnabled(true);
    resize(700, 480);

    using namespace ui::layout;
    Splitter{Qt::Horizontal,
             {Widget{&dbgGroups, "dbgGroups"}, Widget{&lvUsers, "lvUsers"}.Setup([](QTreeWidget& List) {
                  List.setRootIsDecorated(false);
                  List.setHeaderLabels({QStringLiteral("Description")});
              })}}
        .Grow(1)
        .AddTo(MainLayout());

    actClose = NewSecureAction(ActionList1, "actClose", "Close", {}, [this] { close(); });
    tbMain->addAction(actClose);
    actCancel->SetHint(QStringLiteral("Undo the changes made in the right-hand list"));
    // Cancel leaves a non-modal window open and undoes the unsaved ticks.
    auto cancel = actCancel->OnExecute;
    // The base handler is kept by value and run first; reading the group again afterwards puts the
    // stored ticks back.
    actCancel->OnExecute = [this, cancel](TSecureAction& Sender) {
        if (cancel)
            cancel(Sender);
        GroupChanged();
    };
    actSelectAll = NewSecureAction(ActionList1, "actSelectAll", "Select &All", {}, [this] { SetTicks(1); });
    actUnselectAll = NewSecureAction(ActionList1, "actUnselectAll", "&Unselect All", {}, [this] { SetTicks(0); });
    actInvertSelection = NewSecureAction(ActionList1, "actInvertSelection", "&Invert Selection", {}, [this] { SetTicks(2); });
    pumUsers = new QMenu(this);
    pumUsers->addAction(actSelectAll);
    pumUsers->addAction(actUnselectAll);
    pumUsers->addAction(actInvertSelection);
    lvUsers->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(lvUsers, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) { pumUsers->popup(lvUsers->viewport()->mapToGlobal(At)); });
    dbgGroups->OnSelectionChanged = [this] { GroupChanged(); };
}

TfmManageUserGrouping::~TfmManageUserGrouping()
{
    // The handler goes first, so that detaching the data set cannot call GroupChanged on a form
    // being destroyed. The data set is detached because FDataModule dies with the members, before
    // the base class deletes the grid.
    dbgGroups->OnSelectionChanged = nullptr;
    dbgGroups->SetDataSet(nullptr);
}

// Made on first use and kept, so a window that never has a current group never creates it.
TOrvoUsers& TfmManageUserGrouping::Users()
{
    if (!FUsers)
        FUsers = std::make_unique<TOrvoUsers>();
    return *FUsers;
}

void TfmManageUserGrouping::showEvent(QShowEvent* Event)
{
    TfmBasicEdit::showEvent(Event);
    if (!FPrepared)
        Prepare();
}

// Appends the grouping's name to the window title, so a second run would append it twice;
// FPrepared keeps showEvent from doing that.
void TfmManageUserGrouping::Prepare()
{
    FPrepared = true;
    dbgGroups->SetDataSet(FDataModule->GetUserGroups());
    FDataModule->RefreshUserGroups(FUserGroupingID);
    const int description = dbgGroups->ColumnOfField(QStringLiteral("Description"));
    for (int c = 0; c < dbgGroups->ColumnCount(); ++c)
        dbgGroups->SetColumnVisible(c, c == description);
    IOrvoUserGroupingPtr grouping = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoUserGrouping>();
    grouping->Load(FUserGroupingID);
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + grouping->GetDescription());
    GroupChanged();
}

// Gives -1 when there is no open group list or it is empty. The ID is taken by position, so it
// must stay the first field of the group query.
int TfmManageUserGrouping::CurrentGroupID() const
{
    db::DataSet* ds = FDataModule->GetUserGroups();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return -1;
    return ds->Fields(0).AsInteger();
}

void TfmManageUserGrouping::GroupChanged()
{
    const int group = CurrentGroupID();
    if (group == -1) {
        lvUsers->clear();
        return;
    }
    Users().RefreshViewUsersForGroup(FUserGroupingID, group);
    TOrvoItemList persons;
    Users().GetUsersForGroupList(persons);
    persons.AssignTo(*lvUsers);
}

// How 2 flips each row's own state, while otherwise the tick is simply whether How equals 1: with
// 0 a ticked row becomes unticked, with 1 it stays ticked.
void TfmManageUserGrouping::SetTicks(int How)
{
    for (int i = 0; i < lvUsers->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lvUsers->topLevelItem(i);
        const bool ticked = row->checkState(0) == Qt::Checked;
        row->setCheckState(0, (How == 2 ? !ticked : How == 1) ? Qt::Checked : Qt::Unchecked);
    }
}

// Unticked persons are sent too, with Selected false. The ticks belong to the current group
// because GroupChanged refills the list at each change of selection; without a group nothing is
// written.
void TfmManageUserGrouping::Save()
{
    const int group = CurrentGroupID();
    if (group == -1)
        return;
    TOrvoItemList persons;
    for (int i = 0; i < lvUsers->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lvUsers->topLevelItem(i);
        TOrvoItem* item = persons.Add();
        item->SetID(row->data(0, OrvoIDRole).toInt());
        item->SetSelected(row->checkState(0) == Qt::Checked);
    }
    FDataModule->UpdateGroup(FUserGroupingID, persons, group);
}
