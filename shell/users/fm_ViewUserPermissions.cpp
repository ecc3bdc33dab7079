/*
 * Edits, for the primary user in the grid's current row, a two-level tree: viewable users at the
 * top, chosen customers below them. LoadTree points the data module at the row's ContactID and
 * fills the tree from its permission list; adding, deleting and clearing work on the tree alone
 * and mark it changed. Save copies the tree back into that same list. The handlers tell a user
 * from a customer by whether the node has a parent.
 */
#include "fm_ViewUserPermissions.h"
#include "fm_ViewUsers.h"
#include "core/controls/un_ControlData.h"
#include "core/lists/un_IDStringList.h"
#include "shell/base/un_SecureAction.h"
#include "un_UserPermissions.h"
#include "un_Users.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QTreeWidget>

namespace {
// Dereferences Node unchecked, so callers test the current item first.
int VupNodeID(const QTreeWidgetItem* Node) { return Node->data(0, OrvoIDRole).toInt(); }
} // namespace

TfmViewUserPermissions::TfmViewUserPermissions(QWidget* AOwner) : TfmDBSearchable(AOwner)
{
    setObjectName(QStringLiteral("fmViewUserPermissions"));
    setWindowTitle(QStringLiteral("User Permissions"));
    resize(900, 560);
    actEditRec->SetSecurityID(39);
    actInsertRec->SetSecurityID(39);
    FUserImage = ResourceHelper::AddImageListFromBitmapResources(ImageList, QStringLiteral("User"));
    FCustomerImage = ResourceHelper::AddImageListFromBitmapResources(ImageList, QStringLiteral("Customer"));

    using namespace ui::layout;
    Memo{&memInfo, "memInfo"}
        .ReadOnly()
        .Text("The primary users (listed on the left) have access to the viewable users' customers (listed on the right).\n"
              "If a viewable user is listed with no customers below his name, it means that the primary user is allowed to see all of that \n"
              "users' customers.")
        .Setup([](QPlainTextEdit& Info) {
            Info.setFrameShape(QFrame::NoFrame);
            Info.setBackgroundRole(QPalette::Button);
            // Room for four lines plus 8 pixels: with a line spacing of 15 the limit is 4 * 15 + 8
            // = 68.
            Info.setMaximumHeight(Info.fontMetrics().lineSpacing() * 4 + 8);
        })
        .AddTo(MainLayout(), MainLayout()->indexOf(pnlSecondary));
    SetGridPage(Splitter{Qt::Horizontal, {dbgView, Widget{&tvUserCust, "tvUserCust"}.Setup([](QTreeWidget& Tree) {
                                              Tree.setHeaderHidden(true);
                                              Tree.setEditTriggers(QAbstractItemView::NoEditTriggers);
                                              Tree.setSortingEnabled(true);
                                              Tree.sortByColumn(0, Qt::AscendingOrder);
                                          })}});

    actSave = NewSecureAction(ActionList, "actSave", "&Save", "Save changes", [this] { Save(); });
    actSave->SetEnabled(false);
    actEditTreeNode = NewSecureAction(ActionList, "actEditTreeNode", "&Edit", "Edit highlighted item", [this] { EditNode(); });
    actAddCust = NewSecureAction(ActionList, "actAddCust", "Customer", "Add customer", [this] { AddCust(); });
    actAddUser = NewSecureAction(ActionList, "actAddUser", "User", "Add user", [this] { AddUser(); });
    actDeleteUserCust = NewSecureAction(ActionList, "actDeleteUserCust", "&Delete", "Delete User / Customer", [this] { DeleteNode(); });
    // Changing the tree from code does not raise the changed flag by itself, so the handler sets
    // it.
    actClearAllUserCust = NewSecureAction(ActionList, "actClearAllUserCust", "&Clear All", "Remove all users and customers", [this] {
        tvUserCust->clear();
        SetUserCustChanged(true);
    });
    actRefreshTreeView = NewSecureAction(ActionList, "actRefreshTreeView", "Refresh", "Refresh", [this] { LoadTree(); });

    pumTree = new QMenu(this);
    pumTree->setObjectName(QStringLiteral("pumTree"));
    pumTree->addAction(actEditTreeNode);
    QMenu* add = pumTree->addMenu(QStringLiteral("&Add"));
    add->addAction(actAddCust);
    add->addAction(actAddUser);
    pumTree->addAction(actDeleteUserCust);
    pumTree->addSeparator();
    pumTree->addAction(actClearAllUserCust);
    pumTree->addSeparator();
    pumTree->addAction(actRefreshTreeView);
    // States are worked out as the menu opens, since the row, the tree's content and the current
    // node may have changed since the last time. The pointer add is captured by value; the submenu
    // belongs to pumTree and lives as long.
    ui::Connect(pumTree, &QMenu::aboutToShow, this, [this, add] {
        const bool person = HasCurrentRow();
        const bool nodes = tvUserCust->topLevelItemCount() > 0;
        QTreeWidgetItem* node = tvUserCust->currentItem();
        actEditTreeNode->SetEnabled(person && node);
        actAddCust->SetEnabled(nodes && node);
        add->menuAction()->setEnabled(person);
        actAddUser->SetEnabled(person);
        actDeleteUserCust->SetEnabled(nodes);
        actClearAllUserCust->SetEnabled(nodes);
        actRefreshTreeView->SetEnabled(person);
    });
    tvUserCust->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(tvUserCust, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        // A right click selects the node under the mouse.
        if (QTreeWidgetItem* node = tvUserCust->itemAt(At))
            tvUserCust->setCurrentItem(node);
        // Qt reports the position in viewport coordinates for scroll areas, so the viewport does
        // the mapping. A click on empty space keeps the former current node, and the menu then
        // acts on that one.
        pumTree->popup(tvUserCust->viewport()->mapToGlobal(At));
    });
    ui::Connect(tvUserCust, &QTreeWidget::currentItemChanged, this, [this] { UpdateTreeActions(); });

    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->addAction(actSave);
    tbMain->addAction(actRefresh);
    tbMain->addSeparator();
    tbMain->addAction(actClose);
    ControlBarLayout()->addWidget(tbMain);

    actRefreshControls->AppendToExecute([this] { LoadTree(); });
}

TfmDBSearchableDef TfmViewUserPermissions::GetDefinition() const { return UserAdminListDefinition(); }

std::vector<TDBGridColumn> TfmViewUserPermissions::GetGridColumns() const { return UserAdminGridColumns(); }

// Unchecked cast on a dereferenced DataModule(): the list definition must name a TOrvoUsers front,
// and LoadTree leaves early while there is no module.
TOrvoUsers& TfmViewUserPermissions::Users() const { return static_cast<TOrvoUsers&>(*DataModule()); }

void TfmViewUserPermissions::RefreshData()
{
    TfmDBSearchable::RefreshData();
    SetUserCustChanged(false);
}

void TfmViewUserPermissions::SetUserCustChanged(bool Value)
{
    FUserCustChanged = Value;
    actSave->SetEnabled(Value);
}

void TfmViewUserPermissions::UpdateTreeActions()
{
    QTreeWidgetItem* node = tvUserCust->currentItem();
    actAddUser->SetEnabled(true);
    actDeleteUserCust->SetEnabled(true);
    // Customers hang under users, so the current node has to be a top-level one.
    actAddCust->SetEnabled(node && !node->parent());
}

void TfmViewUserPermissions::LoadTree()
{
    if (!DataModule())
        return;
    if (!HasCurrentRow()) {
        tvUserCust->clear();
        return;
    }
    // The person has to be set before ViewPermissions() is asked, since that call takes no ID of
    // its own.
    Users().SetViewPermissionUserID(DataSource()->FieldByName(QStringLiteral("ContactID")).AsInteger());
    tvUserCust->setUpdatesEnabled(false);
    Users().ViewPermissions().AssignTo(*tvUserCust);
    const QIcon user = ImageList.Icon(FUserImage);
    const QIcon customer = ImageList.Icon(FCustomerImage);
    for (int i = 0; i < tvUserCust->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = tvUserCust->topLevelItem(i);
        node->setIcon(0, user);
        for (int c = 0; c < node->childCount(); ++c)
            node->child(c)->setIcon(0, customer);
    }
    tvUserCust->sortItems(0, Qt::AscendingOrder);
    tvUserCust->setUpdatesEnabled(true);
}

bool TfmViewUserPermissions::TreeHoldsID(int ID) const
{
    for (QTreeWidgetItemIterator it(tvUserCust); *it; ++it)
        if (VupNodeID(*it) == ID)
            return true;
    return false;
}

void TfmViewUserPermissions::AddUser()
{
    // A cancelled or duplicate choice returns early, leaving the tree and the changed flag
    // untouched; the unique_ptr frees the picker on each path.
    std::unique_ptr<TfmViewUsers> picker(TfmBasic::Create<TfmViewUsers>());
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    // Any node with that ID, customer nodes included, blocks the user.
    if (TreeHoldsID(picker->GetSelectedID()))
        return;
    auto* node = new QTreeWidgetItem(QStringList{picker->GetSelectedText()});
    node->setData(0, OrvoIDRole, picker->GetSelectedID());
    node->setIcon(0, ImageList.Icon(FUserImage));
    tvUserCust->addTopLevelItem(node);
    tvUserCust->sortItems(0, Qt::AscendingOrder);
    SetUserCustChanged(true);
}

void TfmViewUserPermissions::AddCust()
{
    QTreeWidgetItem* user = tvUserCust->currentItem();
    if (!user || user->parent() || !PickCustomers)
        return;
    TOrvoIDStringList chosen;
    if (!PickCustomers(VupNodeID(user), chosen))
        return;
    // Customers already below the user are passed over, including those added earlier in this
    // loop: with 5 and 8 present and 8, 9, 9 chosen, one node for 9 is added. The flag is raised
    // per added node, so a choice with nothing new does not enable Save. For a user listed without
    // customers, the first one added narrows the permission from all customers to those listed.
    for (int i = 0; i < chosen.Count(); ++i) {
        const int cust = chosen.GetObjectID(i);
        bool held = false;
        for (int c = 0; c < user->childCount() && !held; ++c)
            held = VupNodeID(user->child(c)) == cust;
        if (held)
            continue;
        auto* node = new QTreeWidgetItem(QStringList{chosen.GetDescriptionValue(i)});
        node->setData(0, OrvoIDRole, cust);
        node->setIcon(0, ImageList.Icon(FCustomerImage));
        user->addChild(node);
        SetUserCustChanged(true);
    }
    user->sortChildren(0, Qt::AscendingOrder);
}

void TfmViewUserPermissions::DeleteNode()
{
    QTreeWidgetItem* node = tvUserCust->currentItem();
    if (!node)
        return;
    // Read before the delete, after which node is invalid. Deleting a QTreeWidgetItem also deletes
    // its children, so removing a user drops the customers below as well.
    QTreeWidgetItem* parent = node->parent();
    delete node;
    // A user whose last chosen customer goes is removed too.
    if (parent && parent->childCount() == 0) {
        // A user node without customers means access to all of that user's customers, so leaving
        // the emptied node would widen the permission. Example: if user 4 has customer 11 as the
        // last child, deleting 11 takes user 4 out too.
        tvUserCust->setCurrentItem(parent);
        delete parent;
    }
    SetUserCustChanged(true);
}

void TfmViewUserPermissions::EditNode()
{
    QTreeWidgetItem* node = tvUserCust->currentItem();
    if (!node)
        return;
    // A node with a parent is a customer, otherwise a person; if the matching callback is not set,
    // nothing happens.
    if (node->parent()) {
        if (EditCustomer)
            EditCustomer(VupNodeID(node));
    } else if (EditPerson) {
        EditPerson(VupNodeID(node));
    }
}

void TfmViewUserPermissions::Save()
{
    // The reference is to the list LoadTree fills the tree from, so Assign updates it in place.
    // The flag drops only after Assign returns; an exception there leaves Save enabled.
    TUserPermissionsList& stored = Users().ViewPermissions();
    stored.Assign(*tvUserCust);
    SetUserCustChanged(false);
}
