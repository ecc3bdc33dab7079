/*
 * Maintains the view permissions and members of user groups: a grid of groups stands between a
 * tree of permissions with ticks and a tree of members. InitRefreshData hands the filters to the
 * data module before a refresh, CurrentGroupChanged reloads both trees for the current group, and
 * UpdateActions enables the actions that fit the selection. Ticks stay in the tree until Save,
 * whereas adding, removing or dropping a member goes to the data module at once. Typing in the
 * permission mask or the person filter starts a shared timer that runs the refresh.
 */
#include "fm_UserGroupViewPermission.h"
#include "core/functions/un_functions.h"
#include "fm_ViewPermission.h"
#include "fm_ViewUsers.h"
#include "shell/startup/un_Application.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "shell/trees/un_ElXTreeManagePopup.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_ItemList.h"
#include "core/controls/un_RadioGroup.h"
#include "shell/base/un_SecureAction.h"
#include "core/types/un_Types.h"
#include "un_UserControlGroups.h"
#include "un_UserViewPermissionsGroups.h"
#include "un_ViewPermissions.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {
// Milliseconds without typing before the filters are applied. With keys at 0, 200 and 500 ms the
// refresh runs once, at about 1100 ms.
constexpr int GroupFilterDelayMs = 600;
// What a member dragged from the member tree carries: its contact ID.
const QString UgvpMemberMime = QStringLiteral("application/x-orvo-group-member");
} // namespace

// Builds in stages that depend on each other: the controls, the actions, the toolbar and menus
// that hold those actions, and finally the event hooks on the finished controls.
TfmUserGroupViewPermission::TfmUserGroupViewPermission(QWidget* AOwner) : TfmDBSearchable(AOwner)
{
    setObjectName(QStringLiteral("fmUserGroupViewPermission"));
    setWindowTitle(QStringLiteral("User Group View Permissions"));
    resize(1000, 600);
    using namespace ui::layout;

    // ---- secondary panel: the group search (the base's), the permission mask, the person filter
    lblSearch->setText(QStringLiteral("&Search Group:"));
    // A combo box has a line edit only while it is editable, hence the test.
    if (cboSearchText->lineEdit())
        cboSearchText->lineEdit()->setPlaceholderText(QStringLiteral("<all>"));
    lblSearchInField->hide();
    cboSearchColumns->hide();
    cboSearchColumns->setEnabled(false);
    // Clearing the group search sits beside the search text the base put there.
    ToolButton{&sbtClearSearchGroup, "sbtClearSearchGroup", "X", [this] { cboSearchText->setEditText(QString()); }}
        .Hint("Clear Search Group")
        .AddTo(SecondaryLayout(), SecondaryLayout()->indexOf(cboSearchText) + 1);
    Row{Label{&lblViewPermissionFilter, "lblViewPermissionFilter", "View Permission Filter:"},
        Combo{&cboViewPermFilterFields, "cboViewPermFilterFields"}.Items({"Description:", "Security Id:"}),
        Edit{&edMaskViewPerm, "edMaskViewPerm"}.Hint("Filter View Permissions").Placeholder("<all>").Grow(1),
        ToolButton{&sbtClearViewPermFilter, "sbtClearViewPermFilter", "X", [this] { edMaskViewPerm->clear(); }}
            .Hint("Clear View Perm Filter"),
        Check{&chkOnlyThesePermissions, "chkOnlyThesePermissions", "Permissions", [this] { chkOnlyThesePermissionsClick(); }},
        Check{&chkOnlyGroupsWithPermission, "chkOnlyGroupsWithPermission", "Only groups with permission",
              [this] { chkOnlyThesePermissionsClick(); }}}
        .Grow(1)
        .AddTo(SecondaryLayout());
    Row{Widget{&rgPermCheckedFilter, "rgPermCheckedFilter"}.Setup([](TRadioGroup& Radio) {
            Radio.setTitle(QStringLiteral("Permissions to show:"));
            for (const char* text : {"All", "Checked", "Unchecked"})
                Radio.Items().Add(QLatin1String(text));
            Radio.ItemsChanged();
            Radio.SetItemIndex(0);
            // The three choices are laid side by side to save height; a layout of another kind is
            // left as it is.
            if (auto* box = qobject_cast<QBoxLayout*>(Radio.layout()))
                box->setDirection(QBoxLayout::LeftToRight);
        }),
        Label{&lblPersonFilter, "lblPersonFilter", "Person Filter:"}.Buddy(&cboPersonFilter),
        Combo{&cboPersonFilter, "cboPersonFilter"}.Placeholder("<all>"),
        ToolButton{&sbtClearPersonFilter, "sbtClearPersonFilter", "X", [this] { cboPersonFilter->setEditText(QString()); }}
            .Hint("Clear Person Filter")}
        .AddTo(SecondaryLayout());

    // ---- the page "Old view": permissions, groups, members
    SetGridPage(Splitter{nullptr, "splOldView", Qt::Horizontal,
                         {Widget{&eltViewPerm, "eltViewPerm"}.Setup([](ui::GridTreeControl& Tree) {
                              Tree.AddColumn(QStringLiteral("View Permission"), 260);
                              Tree.AddColumn(QStringLiteral("SecurityID"), 70);
                              Tree.AddColumn(QStringLiteral("Test DB only?"), 80);
                              Tree.SetShowCheckboxes(true);
                              Tree.SetRowSelect(true);
                          }),
                          dbgView,
                          Widget{&eltGroupMembers, "eltGroupMembers"}.Setup([](ui::GridTreeControl& Tree) {
                              Tree.AddColumn(QStringLiteral("Members"), 200);
                              Tree.AddColumn(QStringLiteral("Test DB only?"), 80);
                              Tree.SetRowSelect(true);
                              Tree.SetMultiSelect(false);
                          })}});
    pcDBSearchable->setTabText(pcDBSearchable->indexOf(tsDBGrid), QStringLiteral("Old view"));

    // ---- actions
    actEditRec->SetSecurityID(39);
    actInsertRec->SetSecurityID(39);
    // The base's insert action is switched off and loses its handler; new groups are made through
    // actInsertGroup, which also takes its place in the popup menu.
    actInsertRec->SetEnabled(false);
    actInsertRec->OnExecute = nullptr;
    actEditRec->OnExecute = [this](TSecureAction&) { RenameGroup(); };
    actInsertGroup = NewSecureAction(ActionList, "actInsertGroup", "&Add", {}, [this] { InsertGroup(); });
    actSave = NewSecureAction(ActionList, "actSave", "&Save", "Save changes", [this] { Save(); });
    actSave->SetEnabled(false);
    actVPClearAll = NewSecureAction(ActionList, "actVPClearAll", "Clear All", {}, [this] { SetAllTicks(0); });
    actVPSetAll = NewSecureAction(ActionList, "actVPSetAll", "Set All", {}, [this] { SetAllTicks(1); });
    actVPToggle = NewSecureAction(ActionList, "actVPToggle", "Toggle All", {}, [this] { SetAllTicks(2); });
    actVPAdd = NewSecureAction(ActionList, "actVPAdd", "Add View Permission", {}, [this] { EditViewPermission(true); });
    // Tested again here because the action edits whatever is selected at that moment; with no
    // selected row the ID is -1 and nothing opens.
    actVPEdit = NewSecureAction(ActionList, "actVPEdit", "Edit View Permission", {}, [this] {
        if (SelectedPermissionID() > 0)
            EditViewPermission(false);
    });
    // Copies the permission's description into the mask. The mask takes effect only with one of
    // the two check boxes ticked, and setting it from code does not start the filter timer.
    secaCopyToGroupWithPermFilter =
        NewSecureAction(ActionList, "secaCopyToGroupWithPermFilter", "Copy To \"Group With Permission\" Filter", {}, [this] {
            if (ui::GridRow* row = eltViewPerm->Selected())
                edMaskViewPerm->setText(row->CellText(0));
        });
    secAddMember = NewSecureAction(ActionList, "secAddMember", "Add", {}, [this] { AddMember(); });
    secaRemoveMember = NewSecureAction(ActionList, "secaRemoveMember", "Remove", {}, [this] { RemoveMember(); });
    // UpdateActions runs first as well as inside CurrentGroupChanged, since the latter returns
    // early when there is no data module and would leave the actions as they were.
    actRefreshControls->OnExecute = [this](TSecureAction&) {
        UpdateActions();
        CurrentGroupChanged();
    };

    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbMain->addAction(actEditRec);
    tbMain->addAction(actInsertRec);
    tbMain->addAction(actSave);
    tbMain->addAction(actRefresh);
    tbMain->addSeparator();
    tbMain->addAction(actClose);
    ControlBarLayout()->addWidget(tbMain);

    // Inserts before the second entry. With fewer than two entries value(1) gives null, and Qt
    // then appends the action instead.
    PopupMenu->insertAction(PopupMenu->actions().value(1), actInsertGroup);
    PopupMenu->removeAction(actInsertRec);

    pumViewPerm = new QMenu(this);
    pumViewPerm->setObjectName(QStringLiteral("pumViewPerm"));
    pumViewPerm->addAction(actVPClearAll);
    pumViewPerm->addAction(actVPSetAll);
    pumViewPerm->addAction(actVPToggle);
    pumViewPerm->addSeparator();
    pumViewPerm->addAction(actVPAdd);
    pumViewPerm->addAction(actVPEdit);
    pumViewPerm->addAction(secaCopyToGroupWithPermFilter);
    pumViewPerm->addSeparator();
    QAction* vpTree = pumViewPerm->addAction(QStringLiteral("Tree"));
    pumMembers = new QMenu(this);
    pumMembers->setObjectName(QStringLiteral("pumMembers"));
    pumMembers->addAction(secAddMember);
    pumMembers->addAction(secaRemoveMember);
    pumMembers->addSeparator();
    QAction* memberTree = pumMembers->addAction(QStringLiteral("Tree"));
    new TElXTreeManagePopup(eltViewPerm, vpTree, false);
    new TElXTreeManagePopup(eltGroupMembers, memberTree, false);
    for (auto [tree, menu] : {std::pair{eltViewPerm, pumViewPerm}, std::pair{eltGroupMembers, pumMembers}}) {
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        // For a scroll area the requested point is in viewport coordinates, so it is mapped from
        // the viewport and not from the tree itself.
        ui::Connect(tree, &QWidget::customContextMenuRequested, this, [tree, menu](const QPoint& At) {
            menu->popup(tree->viewport()->mapToGlobal(At));
        });
    }
    eltViewPerm->OnSelectionChanged = [this] { UpdateActions(); };
    eltViewPerm->OnDblClick = [this](ui::GridRow*, int) { ExecuteQuietly(actVPEdit); };
    eltGroupMembers->OnSelectionChanged = [this] { UpdateActions(); };

    // ---- members are dragged from their tree onto a group of the grid
    eltGroupMembers->viewport()->installEventFilter(this);
    dbgView->setAcceptDrops(true);
    dbgView->viewport()->setAcceptDrops(true);
    dbgView->viewport()->installEventFilter(this);

    // ---- filters
    ui::Connect(rgPermCheckedFilter->ButtonGroup(), &QButtonGroup::idClicked, this, [this](int) { ApplyPermCheckedFilter(); });
    FFilterTimer = new QTimer(this);
    FFilterTimer->setSingleShot(true);
    FFilterTimer->setInterval(GroupFilterDelayMs);
    ui::Connect(FFilterTimer, &QTimer::timeout, this, [this] { ExecuteQuietly(actRefresh); });
    // Each keystroke restarts the single-shot timer. The signal textEdited comes only from the
    // user's typing, so code that fills these boxes, such as NavigateToAccessRight, does not set
    // off a second, delayed refresh.
    ui::Connect(edMaskViewPerm, &QLineEdit::textEdited, FFilterTimer, qOverload<>(&QTimer::start));
    ui::Connect(cboPersonFilter->lineEdit(), &QLineEdit::textEdited, FFilterTimer, qOverload<>(&QTimer::start));
}

TfmUserGroupViewPermission::~TfmUserGroupViewPermission()
{
    // Both handlers call UpdateActions on this form, while the trees outlive this destructor body;
    // cleared handlers cannot reach the half-destroyed form when a selection changes during
    // teardown.
    eltViewPerm->OnSelectionChanged = nullptr;
    eltGroupMembers->OnSelectionChanged = nullptr;
}

// Brings the filter controls and actions into line with the initial state. The permission tree
// stays hidden until LoadViewPermissions finds a current group.
void TfmUserGroupViewPermission::AfterConstruction()
{
    TfmDBSearchable::AfterConstruction();
    ResourceHelper::AddActionImages(ImageList)(actSave, QStringLiteral("Save"));
    chkOnlyThesePermissionsClick();
    UpdateActions();
    eltViewPerm->setVisible(false);
}

TfmDBSearchableDef TfmUserGroupViewPermission::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoUserViewPermissionsGroups>(), {}, QStringLiteral("GroupId")};
}

std::vector<TDBGridColumn> TfmUserGroupViewPermission::GetGridColumns() const
{
    return {{QStringLiteral("Description"), QStringLiteral("Group Description"), 220}};
}

// An empty search becomes the wildcard, so it matches every description instead of none.
QString TfmUserGroupViewPermission::GetSearchText() const
{
    const QString text = TfmDBSearchable::GetSearchText();
    return text.isEmpty() ? QStringLiteral("%") : text;
}

// The cast relies on GetDefinition naming this same class as the data module. The pointer is
// dereferenced unchecked, so callers must know that a data module exists, as HasCurrentGroup and
// CurrentGroupChanged check.
TOrvoUserViewPermissionsGroups& TfmUserGroupViewPermission::Groups() const
{
    return static_cast<TOrvoUserViewPermissionsGroups&>(*DataModule());
}

bool TfmUserGroupViewPermission::HasCurrentGroup() const { return DataModule() && HasCurrentRow(); }

// The mask and its companions serve both check boxes, so they are enabled while at least one is
// ticked. Unticking leaves the mask text in place, ready for the next time.
void TfmUserGroupViewPermission::chkOnlyThesePermissionsClick()
{
    const bool on = chkOnlyThesePermissions->isChecked() || chkOnlyGroupsWithPermission->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{edMaskViewPerm, cboViewPermFilterFields, lblViewPermissionFilter,
                                                      sbtClearViewPermFilter})
        w->setEnabled(on);
}

// Hands the filters over before the base continues with the refresh. An unticked box sends an
// empty permission filter even when the mask still holds text.
void TfmUserGroupViewPermission::InitRefreshData()
{
    Groups().SetHasViewPermissionFilter(chkOnlyGroupsWithPermission->isChecked() ? edMaskViewPerm->text() : QString());
    Groups().SetPersonFilter(cboPersonFilter->currentText().trimmed());
    TfmDBSearchable::InitRefreshData();
}

// Works out the state from the current group and the two tree selections, so it has to run after
// anything that changes one of them. Saving and adding members need a group, editing needs a
// selected permission, and removing needs a selected member.
void TfmUserGroupViewPermission::UpdateActions()
{
    const bool group = HasCurrentGroup();
    actEditRec->SetEnabled(group);
    actSave->SetEnabled(group);
    secAddMember->SetEnabled(group);
    actSaveResults->SetEnabled(group);
    const bool permission = SelectedPermissionID() > 0;
    actVPEdit->SetEnabled(permission);
    secaCopyToGroupWithPermFilter->SetEnabled(permission);
    secaRemoveMember->SetEnabled(eltGroupMembers->Selected() != nullptr);
}

// Returns -1 without a selection, so callers test for a value above 0.
int TfmUserGroupViewPermission::SelectedPermissionID() const
{
    ui::GridRow* row = eltViewPerm->Selected();
    return row ? row->Tag() : -1;
}

// Reads both trees again for the group that is now current, which drops ticks not yet saved.
// UpdateActions comes last because the reload clears the selections it looks at.
void TfmUserGroupViewPermission::CurrentGroupChanged()
{
    if (!DataModule())
        return;
    LoadViewPermissions();
    LoadMembers();
    UpdateActions();
}

// Fills the tree with the permissions that pass the mask, each ticked if the current group has it
// selected. Clearing and filling run between BeginUpdate and EndUpdate, and the catch block closes
// that pair and sets the visibility before passing the error on, so a failed read cannot leave the
// tree locked.
void TfmUserGroupViewPermission::LoadViewPermissions()
{
    // A mask without a wildcard becomes a prefix search: "Cust" turns into "Cust%", an empty mask
    // into "%", while "%rate" is used as typed. With the check box off, all permissions are asked
    // for.
    QString mask = chkOnlyThesePermissions->isChecked() ? edMaskViewPerm->text() : QStringLiteral("%");
    if (!mask.contains(QLatin1Char('%')))
        mask += QLatin1Char('%');
    const int index = cboViewPermFilterFields->currentIndex();
    eltViewPerm->BeginUpdate();
    try {
        eltViewPerm->Clear();
        // Index 0 searches the description and 1 the security ID, in the order of the combo's
        // items; no selection gives -1 and ends here.
        if (index != 0 && index != 1)
            throw EOrvoException(QStringLiteral("Invalid View Perm filter field"));
        TOrvoItemList permissions(TOrvoItemClass::Of<TOrvoViewPermItem>());
        Groups().GetCurGroupViewPermissions(permissions, mask, index);
        for (int i = 0; i < permissions.Count(); ++i) {
            const auto* item = static_cast<const TOrvoViewPermItem*>(permissions.GetItem(i));
            ui::GridRow* row = eltViewPerm->AddRow();
            row->SetCellText(0, item->GetDescription());
            row->SetShowCheckBox(true);
            row->SetCheckBoxEnabled(true);
            // The tag carries the permission's ID, which Save and SelectedPermissionID read back.
            row->SetTag(item->GetID());
            row->SetCellText(1, QString::number(item->GetID()));
            row->SetCellText(2, item->GetTestDatabaseOnly() ? QStringLiteral("Yes") : QString());
            row->SetChecked(item->GetSelected());
            // Has to follow SetChecked, because the filter decides by the row's tick.
            ApplyPermCheckedFilter(row);
        }
    } catch (...) {
        eltViewPerm->EndUpdate();
        eltViewPerm->setVisible(HasCurrentGroup());
        throw;
    }
    eltViewPerm->EndUpdate();
    // The descriptions are read whole; the tree scrolls sideways when narrower.
    eltViewPerm->resizeColumnToContents(0);
    eltViewPerm->setVisible(HasCurrentGroup());
}

// The members are read before the tree is touched, so a failing read leaves the old rows in place
// and no update open.
void TfmUserGroupViewPermission::LoadMembers()
{
    TOrvoItemList members;
    Groups().GetCurGroupMembers(members, cboPersonFilter->currentText().trimmed());
    eltGroupMembers->BeginUpdate();
    eltGroupMembers->Clear();
    for (int i = 0; i < members.Count(); ++i) {
        ui::GridRow* row = eltGroupMembers->AddRow();
        row->SetCellText(0, members.GetItem(i)->GetDescription());
        row->SetTag(members.GetItem(i)->GetID());
    }
    eltGroupMembers->EndUpdate();
}

// Item 1 keeps ticked rows, item 2 unticked ones, and anything else shows the row. Hiding a row
// changes neither its tick nor its part in Save.
void TfmUserGroupViewPermission::ApplyPermCheckedFilter(ui::GridRow* Row)
{
    switch (rgPermCheckedFilter->ItemIndex()) {
    case 1: Row->SetHidden(!Row->Checked()); break;
    case 2: Row->SetHidden(Row->Checked()); break;
    default: Row->SetHidden(false); break;
    }
}

void TfmUserGroupViewPermission::ApplyPermCheckedFilter()
{
    eltViewPerm->ForEachRow([this](ui::GridRow* Row) { ApplyPermCheckedFilter(Row); });
}

// Affects rows hidden by the radio group too, and does not hide or show any: after Clear All under
// "Checked", the rows stay visible until the filter is applied again. With How 2 each row flips;
// otherwise a row is ticked only for How 1.
void TfmUserGroupViewPermission::SetAllTicks(int How)
{
    eltViewPerm->ForEachRow([How](ui::GridRow* Row) { Row->SetChecked(How == 2 ? !Row->Checked() : How == 1); });
}

// Sends each loaded row with its tick, hidden or not. Permissions that the mask kept out of the
// tree are not in the list at all.
void TfmUserGroupViewPermission::Save()
{
    TOrvoItemList ticks;
    eltViewPerm->ForEachRow([&ticks](ui::GridRow* Row) {
        TOrvoItem* item = ticks.Add();
        item->SetID(Row->Tag());
        item->SetSelected(Row->Checked());
    });
    Groups().SaveCurGroupViewPermissions(ticks);
    UGViewPerm().RefreshViewPermissions();
}

// The record is loaded before its description is replaced, so that Save updates the existing
// group. Cancelling the prompt changes nothing.
void TfmUserGroupViewPermission::RenameGroup()
{
    if (!HasCurrentGroup())
        return;
    QString description = DataSource()->FieldByName(QStringLiteral("Description")).AsString();
    if (!fn::InputQueryMaxLen(QStringLiteral("Group Permission"), QStringLiteral("Description"), 255, description))
        return;
    auto group = TOrvoDomainObjectFactory::New<TOrvoUserViewPermissionsGroup>();
    group->Load(DataSource()->FieldByName(QStringLiteral("GroupID")).AsInteger());
    group->SetDescription(description);
    group->Save();
    actRefresh->Execute();
}

// No Load precedes Save here, so a new record is written. The refresh afterwards brings the new
// group into the grid, provided that it passes the current filters.
void TfmUserGroupViewPermission::InsertGroup()
{
    QString description;
    if (!fn::InputQueryMaxLen(QStringLiteral("Group Permission"), QStringLiteral("Description"), 255, description))
        return;
    IOrvoUserControlGroupPtr group = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoUserControlGroup>();
    group->SetDescription(description);
    group->Save();
    actRefresh->Execute();
}

// A new permission is opened with ID -1, an existing one with the selected ID. The refresh runs
// only when the dialog reports success, so cancelling keeps unsaved ticks.
void TfmUserGroupViewPermission::EditViewPermission(bool Insert)
{
    std::unique_ptr<TfmViewPermission> form(TfmBasic::Create<TfmViewPermission>());
    form->setWindowTitle(Insert ? QStringLiteral("Add View Permission") : QStringLiteral("Edit View Permission"));
    if (form->ShowInMode(Insert ? TUpdateKind::ukInsert : TUpdateKind::ukModify, Insert ? -1 : SelectedPermissionID()))
        actRefresh->Execute();
}

// Adds the contact only if the tree has no row with that ID; for a member already listed it just
// selects the row. The data module is called before the row is made, so a failure there leaves no
// false row behind.
void TfmUserGroupViewPermission::AddContactToCurrentGroup(int ContactID, const QString& Name)
{
    if (!HasCurrentGroup())
        return;
    ui::GridRow* row = eltGroupMembers->FindChildByTag(nullptr, ContactID);
    if (!row) {
        Groups().AddContactToGroup(ContactID, Groups().CurrentGroupID());
        row = eltGroupMembers->AddRow();
        row->SetCellText(0, Name);
        row->SetTag(ContactID);
    }
    // Earlier selections are dropped first so that the member ends up as the only selected row,
    // which is what the remove action and dragging work on.
    eltGroupMembers->DeselectAll();
    eltGroupMembers->SetItemFocused(row);
    row->Cell(0).SetSelected(true);
    UpdateActions();
}

void TfmUserGroupViewPermission::AddMember()
{
    if (!HasCurrentGroup())
        return;
    std::unique_ptr<TfmViewUsers> picker(TfmBasic::Create<TfmViewUsers>());
    if (picker->ShowModal() == ui::ModalResult::mrOk)
        AddContactToCurrentGroup(picker->GetSelectedID(), picker->GetSelectedText());
    UGViewPerm().RefreshViewPermissions();
}

// The data module is called first: if it throws, the row stays. The tag must be read before
// DeleteRow, after which the row can no longer be used.
void TfmUserGroupViewPermission::RemoveMember()
{
    ui::GridRow* row = eltGroupMembers->Selected();
    if (!row || !HasCurrentGroup())
        return;
    Groups().RemoveContactFromGroup(row->Tag(), Groups().CurrentGroupID());
    eltGroupMembers->DeleteRow(row);
    UGViewPerm().RefreshViewPermissions();
    UpdateActions();
}

// Handles two viewports: on the member tree it turns a left press followed by enough movement into
// a drag, and on the group grid it accepts that drag. Events that are not consumed go on to the
// base, so normal clicking and selecting still work.
bool TfmUserGroupViewPermission::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        if (Watched == eltGroupMembers->viewport()) {
            if (Event->type() == QEvent::MouseButtonPress) {
                auto* mouse = static_cast<QMouseEvent*>(Event);
                FMemberDragArmed = mouse->button() == Qt::LeftButton;
                FMemberDragStart = mouse->position().toPoint();
            } else if (Event->type() == QEvent::MouseButtonRelease) {
                FMemberDragArmed = false;
            } else if (Event->type() == QEvent::MouseMove && FMemberDragArmed) {
                auto* mouse = static_cast<QMouseEvent*>(Event);
                // Small movements during a click must not start a drag. If the start distance is
                // 10, moving 6 across and 4 down is enough, while 5 and 4 is not.
                if ((mouse->buttons() & Qt::LeftButton) &&
                    (mouse->position().toPoint() - FMemberDragStart).manhattanLength() >= QApplication::startDragDistance()) {
                    // Disarmed before the drag starts, because the drag blocks until the drop and
                    // the button release may never reach this filter.
                    FMemberDragArmed = false;
                    StartMemberDrag();
                    return true;
                }
            }
        } else if (Watched == dbgView->viewport()) {
            // The source must be this window's own tree, so members dragged from another window of
            // the same kind are refused.
            const auto fromMembers = [this](const QDropEvent* Drop) {
                return Drop->source() == eltGroupMembers && Drop->mimeData()->hasFormat(UgvpMemberMime);
            };
            switch (Event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                // One cast serves both cases, since Qt derives the enter event from the move
                // event.
                auto* drag = static_cast<QDragMoveEvent*>(Event);
                // Only data rows take a drop; the title row lies outside the viewport.
                if (fromMembers(drag) && dbgView->indexAt(drag->position().toPoint()).isValid())
                    drag->acceptProposedAction();
                else
                    drag->ignore();
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(Event);
                const QModelIndex at = dbgView->indexAt(drop->position().toPoint());
                if (!fromMembers(drop) || !at.isValid()) {
                    drop->ignore();
                    return true;
                }
                drop->acceptProposedAction();
                // Errors are dealt with here so that none escapes through Qt's drop delivery. A
                // deliberate abort passes silently; everything else goes to the application's
                // handler.
                try {
                    DropMemberOnGroup(at.row());
                } catch (const rtl::EAbort&) {
                } catch (...) {
                    TOrvoApplication::HandleCurrentException();
                }
                return true;
            }
            default:
                break;
            }
        }
        return TfmDBSearchable::eventFilter(Watched, Event);
    });
}

// The drag takes over the MIME data, and Qt disposes of the drag object after exec. The tree is
// given as source because eventFilter checks for it. The payload serves to recognise the drag; the
// drop itself takes the member from the tree's selection.
void TfmUserGroupViewPermission::StartMemberDrag()
{
    ui::GridRow* member = eltGroupMembers->Selected();
    if (!member)
        return;
    auto* mime = new QMimeData;
    mime->setData(UgvpMemberMime, QByteArray::number(member->Tag()));
    auto* drag = new QDrag(eltGroupMembers);
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void TfmUserGroupViewPermission::DropMemberOnGroup(int Row)
{
    ui::GridRow* member = eltGroupMembers->Selected();
    db::DataSet* groups = DataSource();
    if (!member || !groups || !groups->Active() || Row < 0 || Row >= groups->RecordCount())
        return;
    // The member tree is reloaded for the new group: remember the member first.
    const int contactID = member->Tag();
    const QString name = member->CellText(0);
    // Grid rows count from 0 and record numbers from 1, so row 2 is record 3. When the target is
    // already current, nothing is reloaded and unsaved ticks survive.
    if (groups->RecNo() != Row + 1) {
        groups->SetRecNo(Row + 1);
        dbgView->selectRow(Row);
        CurrentGroupChanged();
    }
    if (!HasCurrentGroup())
        return;
    const QString group = groups->FieldByName(QStringLiteral("Description")).AsString();
    // Asked after the grid has moved, so answering No adds nothing but leaves the target group
    // current.
    if (ui::MessageDlg(QStringLiteral("Assign the dragged persons to the %1 group?").arg(group),
                       ui::MsgDlgType::mtConfirmation, ui::mbYesNo) != ui::ModalResult::mrYes)
        return;
    AddContactToCurrentGroup(contactID, name);
    UGViewPerm().RefreshViewPermissions();
}

// Shows who holds a given permission: its description becomes the mask, both permission filters
// are switched on, and the person filter is emptied so that it cannot hide groups.
void TfmUserGroupViewPermission::NavigateToAccessRight(int ViewPermissionID)
{
    IOrvoViewPermissionPtr permission = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoViewPermission>();
    permission->Load(ViewPermissionID);
    edMaskViewPerm->setText(permission->GetDescription());
    chkOnlyThesePermissions->setChecked(true);
    chkOnlyGroupsWithPermission->setChecked(true);
    // Called directly so that the mask controls are enabled whether or not ticking from code runs
    // the handler.
    chkOnlyThesePermissionsClick();
    rgPermCheckedFilter->SetItemIndex(0);
    cboSearchText->setEditText(QStringLiteral("%%%"));
    cboPersonFilter->setEditText(QString());
    // The action is enabled for this one run, whatever its state, and the former state is restored
    // on success and on failure alike.
    const bool wasEnabled = actRefresh->isEnabled();
    actRefresh->SetEnabled(true);
    try {
        actRefresh->Execute();
    } catch (...) {
        actRefresh->SetEnabled(wasEnabled);
        throw;
    }
    actRefresh->SetEnabled(wasEnabled);
}
