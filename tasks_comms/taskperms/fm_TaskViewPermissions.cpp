/*
 * Edits the task view permissions in a tree of two levels: viewers at the top and, under each, the
 * persons whose tasks he may see. Viewers are loaded at once, but their children only when a
 * viewer is first opened, with a placeholder child standing in until then. Each item carries its
 * contact ID, which the add and remove commands pass to the permissions object. The database is
 * changed first and the tree follows only if that succeeds. What is current in the tree decides
 * which commands are visible.
 */
#include "fm_TaskViewPermissions.h"
#include "un_TaskViewPermissions.h"
#include "core/lists/un_IDStringList.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/fm_ViewUsers.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_Boundary.h"

#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>

#include <memory>

namespace {
// Marks the dummy child of an unopened viewer, and is also what NodeID returns for no node. A real
// contact must not have this ID.
constexpr int PlaceholderID = -1;

// The item has no parent yet; the caller must put it into the tree, which then owns it.
QTreeWidgetItem* NewNode(const QString& Name, int ID)
{
    auto* node = new QTreeWidgetItem(QStringList{Name});
    node->setData(0, Qt::UserRole, ID);
    return node;
}

void AddChildren(QTreeWidgetItem& Parent, const TOrvoIDStringList& List)
{
    for (int i = 0; i < List.Count(); ++i)
        Parent.addChild(NewNode(List.GetDescriptionValue(i), List.GetObjectID(i)));
}
} // namespace

TfmTaskViewPermissions::TfmTaskViewPermissions(QWidget* AOwner)
    : TfmBasic(AOwner), FPerms(std::make_unique<TOrvoTaskViewPermissions>())
{
    setObjectName(QStringLiteral("fmTaskViewPermissions"));
    setWindowTitle(QStringLiteral("Task View Permissions"));
    resize(500, 500);

    actClose = NewSecureAction(this, "actClose", QStringLiteral("&Close"), QStringLiteral("Close form"),
                               [this] { CloseWithResult(ui::ModalResult::mrCancel); });
    actRefresh = NewSecureAction(this, "actRefresh", QStringLiteral("&Refresh"), QStringLiteral("Refresh details"), [this] { Guarded([this] { LoadTree(); }); });
    actAddViewed = NewSecureAction(this, "actAddViewed", QStringLiteral("Add a user who's tasks may be viewed by the selected user"), {},
                                   [this] { AddViewed(); });
    actAddViewer = NewSecureAction(this, "actAddViewer", QStringLiteral("Add User who must be allowed to see other user's tasks."), {},
                                   [this] { AddViewer(); });
    actRemoveViewed = NewSecureAction(this, "actRemoveViewed", QStringLiteral("&Remove access to tasks of the selected user from the list."),
                                      {}, [this] { RemoveViewed(); });

    ResourceHelper::AddActionImages(ImageList)(actClose, QStringLiteral("Close"))(actRefresh, QStringLiteral("Refresh"))(
        actAddViewer, QStringLiteral("New"))(actRemoveViewed, QStringLiteral("Delete"));
    // Both add commands share one picture, so the icon and its index are copied from actAddViewer,
    // which must have received its own before this.
    actAddViewed->setIcon(actAddViewer->icon());
    actAddViewed->setProperty("ImageIndex", actAddViewer->property("ImageIndex"));

    tbMain = new QToolBar(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbMain->addAction(actClose);
    tbMain->addAction(actRefresh);

    using namespace ui::layout;
    Column{tbMain,
           Label{&lblNote, "lblNote",
                 "Give users the rights to see other users' tasks in Task Manager. The user(s) on the left can view the tasks "
                 "of the users shown as \nsub-items in the tree-view."},
           Widget{&tvPerms, "tvPerms"}.Grow(1)}
        .AttachTo(this);
    lblNote->setWordWrap(true);
    tvPerms->setHeaderHidden(true);
    tvPerms->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The popup shows its own texts for the commands.
    pumTree = new QMenu(this);
    pumTree->setObjectName(QStringLiteral("pumTree"));
    // A menu item is separate from its action because its text differs. It therefore has to follow
    // the action's visible and enabled state by itself, through the changed signal.
    for (auto [action, text] : {std::pair{actAddViewer, "Add User who must be allowed to see other users' tasks."},
                                std::pair{actAddViewed, "Add a user who's tasks may be viewed by the selected user."},
                                std::pair{actRemoveViewed, "&Remove access to tasks of the selected user from the list."}}) {
        QAction* item = pumTree->addAction(action->icon(), QString::fromUtf8(text), action, [action] { action->Execute(); });
        ui::Connect(action, &QAction::changed, item, [item, action] {
            item->setVisible(action->isVisible());
            item->setEnabled(action->isEnabled());
        });
    }
    tvPerms->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click does not rely on the tree's own selection: the node under the pointer is made
    // current first, so the commands shown apply to it. A click on empty space keeps the current
    // node.
    ui::Connect(tvPerms, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        if (QTreeWidgetItem* node = tvPerms->itemAt(At))
            tvPerms->setCurrentItem(node);
        UpdateActions();
        pumTree->popup(tvPerms->viewport()->mapToGlobal(At));
    });
    // Only viewers, which have no parent, load their children on opening.
    ui::Connect(tvPerms, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
        if (!node->parent())
            Guarded([this, node] { ExpandViewer(node); });
    });
    ui::Connect(tvPerms, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
    // Runs after the menu items are connected, so that they take over the first change of
    // visibility too.
    UpdateActions();
}

// A failed load is shown and leaves the form open, where Refresh can try again.
void TfmTaskViewPermissions::AfterConstruction()
{
    TfmBasic::AfterConstruction();
    Guarded([this] { LoadTree(); });
}

// Runs a step and shows its error, so that no standard exception leaves a slot or the construction
// of the form.
void TfmTaskViewPermissions::Guarded(const std::function<void()>& Step)
{
    try {
        Step();
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

TfmTaskViewPermissions::~TfmTaskViewPermissions() = default;

int TfmTaskViewPermissions::NodeID(const QTreeWidgetItem* Node)
{
    return Node ? Node->data(0, Qt::UserRole).toInt() : PlaceholderID;
}

// The viewers are read before the tree is cleared, so a failed query leaves the old tree standing.
// A reload closes the viewers again and drops a viewer added here who has no stored permission
// yet.
void TfmTaskViewPermissions::LoadTree()
{
    TOrvoIDStringList viewers;
    FPerms->LoadContactsWithTaskViewPerms(viewers);
    tvPerms->setUpdatesEnabled(false);
    tvPerms->clear();
    for (int i = 0; i < viewers.Count(); ++i) {
        QTreeWidgetItem* viewer = NewNode(viewers.GetDescriptionValue(i), viewers.GetObjectID(i));
        // The placeholder gives the viewer its open button until it is opened.
        viewer->addChild(NewNode(QString(), PlaceholderID));
        tvPerms->addTopLevelItem(viewer);
    }
    tvPerms->setUpdatesEnabled(true);
    UpdateActions();
}

// Loads once: a single child with ID -1 means not loaded, so the query runs; a viewer with real
// children is left alone when closed and opened again. A viewer without children is queried too.
void TfmTaskViewPermissions::ExpandViewer(QTreeWidgetItem* Viewer)
{
    if (Viewer->childCount() > 1 || (Viewer->childCount() == 1 && NodeID(Viewer->child(0)) != PlaceholderID))
        return;
    ReloadViewer(Viewer);
}

// Reads before it removes, so an error keeps the old children. takeChildren hands the items over
// to the caller, which must delete them; the placeholder goes with them.
void TfmTaskViewPermissions::ReloadViewer(QTreeWidgetItem* Viewer)
{
    TOrvoIDStringList viewed;
    FPerms->LoadContactTaskViewPermissions(NodeID(Viewer), viewed);
    tvPerms->setUpdatesEnabled(false);
    qDeleteAll(Viewer->takeChildren());
    AddChildren(*Viewer, viewed);
    tvPerms->setUpdatesEnabled(true);
}

// A person who is already a viewer is made current instead of being added twice. The picker is
// owned here and freed on every way out.
void TfmTaskViewPermissions::AddViewer()
{
    std::unique_ptr<TfmViewUsers> picker(TfmBasic::Create<TfmViewUsers>());
    picker->setWindowTitle(QStringLiteral("Select Person that must be allowed to view the tasks of others"));
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    const int id = picker->GetSelectedID();
    for (int i = 0; i < tvPerms->topLevelItemCount(); ++i)
        if (NodeID(tvPerms->topLevelItem(i)) == id) {
            tvPerms->setCurrentItem(tvPerms->topLevelItem(i));
            return;
        }
    // Nothing is stored until a viewed person is added under the new viewer.
    QTreeWidgetItem* viewer = NewNode(picker->GetSelectedText(), id);
    tvPerms->addTopLevelItem(viewer);
    tvPerms->setCurrentItem(viewer);
}

// Works on a viewer only; a viewed person as the current node has a parent and is refused.
void TfmTaskViewPermissions::AddViewed()
{
    QTreeWidgetItem* viewer = tvPerms->currentItem();
    if (!viewer || viewer->parent())
        return;
    std::unique_ptr<TfmViewUsers> picker(TfmBasic::Create<TfmViewUsers>());
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    try {
        // A person is not stored as a viewer of himself. Picking him adds nothing, but the
        // children are still reloaded below.
        if (picker->GetSelectedID() != NodeID(viewer))
            FPerms->AddContactTaskViewPermission(NodeID(viewer), picker->GetSelectedID());
    } catch (const std::exception& e) {
        // Returns here because nothing was stored, so there is nothing new to load.
        ShowError(e);
        return;
    }
    // Reloading comes before opening: opening raises itemExpanded, and ExpandViewer then finds the
    // real children and does not query again. An error here concerns only the display, as the
    // permission is already stored.
    Guarded([this, viewer] {
        ReloadViewer(viewer);
        viewer->setExpanded(true);
    });
}

void TfmTaskViewPermissions::RemoveViewed()
{
    QTreeWidgetItem* viewed = tvPerms->currentItem();
    // A viewer has no parent and the placeholder is no person, so neither can be removed.
    if (!viewed || !viewed->parent() || NodeID(viewed) == PlaceholderID)
        return;
    QTreeWidgetItem* viewer = viewed->parent();
    // Both names go into one arg call, so a "%2" inside the first name is not replaced by the
    // second.
    if (ui::MessageDlg(QStringLiteral("Remove  access to tasks of %1 from %2?").arg(viewed->text(0), viewer->text(0)),
                       ui::MsgDlgType::mtInformation, ui::mbYesNo) != ui::ModalResult::mrYes)
        return;
    try {
        FPerms->DeleteContactTaskViewPermission(NodeID(viewer), NodeID(viewed));
    } catch (const std::exception& e) {
        ShowError(e);
        return;
    }
    // Deleting the item also takes it out of its viewer. It comes after the database call, so a
    // failed delete keeps the node. The viewer stays in the tree even when this was his last
    // person.
    delete viewed;
    UpdateActions();
}

// A viewer as the current node offers adding a viewed person, a viewed person offers his removal,
// and the placeholder or no node offers neither. SetVisible also reaches the menu through the
// changed signal.
void TfmTaskViewPermissions::UpdateActions()
{
    const QTreeWidgetItem* node = tvPerms->currentItem();
    actAddViewed->SetVisible(node && !node->parent());
    actRemoveViewed->SetVisible(node && node->parent() && NodeID(node) != PlaceholderID);
    // Offered always, so that the first viewer can be added to an empty tree.
    actAddViewer->SetVisible(true);
}
