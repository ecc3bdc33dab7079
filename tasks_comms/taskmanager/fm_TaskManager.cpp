/*
 * Shows the task boxes as a tree beside a grid and lists the tasks of the chosen node. A reload
 * fills the node collection, copies each node's filter into a parallel list and then builds the
 * tree items, which carry the node's ID. Choosing an item uses that ID as the index into both
 * lists, sets the filter on the data module, picks the columns for the box and refreshes the grid.
 * The two lists and the tree must therefore be rebuilt together and in that order. The row colours
 * come from a delegate that reads the overdue field of each row.
 */
#include "fm_TaskManager.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "tasks_comms/taskforms/fm_Task.h"
#include "tasks_comms/tasks/un_OrvoTasks.h"

#include <QFontMetrics>
#include <QMenu>
#include <QStatusBar>
#include "platform/ui/ui_ItemViews.h"
#include "platform/ui/ui_Boundary.h"
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString OverdueField = QStringLiteral("overdue");

// Overdue rows in red; the selected or focused row inverted.
class TTaskRowDelegate : public ui::TextCellDelegate {
public:
    explicit TTaskRowDelegate(ui::DataGrid* Grid) : ui::TextCellDelegate(Grid), FGrid(Grid) {}

protected:
    // Works out the colours per cell from the row's overdue field, so a cell of any column shows
    // the state of its whole row. A list without that field gives column -1 and its rows count as
    // not overdue; a null value converts to 0 and does the same.
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override
    {
        QStyledItemDelegate::initStyleOption(Option, Index);
        const int column = FGrid->ColumnOfField(OverdueField);
        const bool overdue = column >= 0 && Index.model()->index(Index.row(), column).data().toInt() == 1;
        // Focus counts as well as selection, so the focused cell stays inverted when its row is
        // not selected.
        const bool selected = Option->state & (QStyle::State_Selected | QStyle::State_HasFocus);
        const TTaskRowColours colours = TaskRowColours(overdue, selected);
        // Cleared after it has been read above: with the flag still set, the style would paint its
        // own highlight and highlighted text colour instead of the ones chosen here.
        Option->state &= ~QStyle::State_Selected;
        Option->palette.setColor(QPalette::Text, colours.Text);
        Option->backgroundBrush = colours.Background;
    }

private:
    ui::DataGrid* FGrid;
};

// Gives the index into TreeImages, whose order the constructor sets. Image 0 is "User", so a match
// is moved up by one: "Drafts" is at 1 and gets image 2, "Not Started" is at 5 and gets image 6.
// The empty entry at 4 keeps the place of "UserGroup". Any other text, such as a person's name,
// gets 0.
int ImageOfDescription(const QString& Description)
{
    static const QStringList images = {QStringLiteral("Inbox"),       QStringLiteral("Drafts"),      QStringLiteral("Outbox"),
                                       QStringLiteral("All Statuses"), QString(),                    QStringLiteral("Not Started"),
                                       QStringLiteral("In Progress"), QStringLiteral("Waiting"),     QStringLiteral("Complete")};
    // An empty description would otherwise match the empty entry and get image 5 instead of 0.
    const int index = Description.isEmpty() ? -1 : int(images.indexOf(Description));
    return index < 0 ? 0 : index + 1;
}

// The statuses whose Inbox nodes show a number of tasks; "Complete" is left out. The match is
// exact, so it must be given the node's Description and not the item's text, which may already end
// in a count.
bool IsCountedStatus(const QString& Description)
{
    return Description == QLatin1String("Not Started") || Description == QLatin1String("In Progress") ||
           Description == QLatin1String("Waiting");
}

} // namespace

TOrvoTaskBoxType StrToTaskBoxType(const QString& Text)
{
    if (Text.compare(QLatin1String("Inbox"), Qt::CaseInsensitive) == 0)
        return TOrvoTaskBoxType::tbtInbox;
    if (Text.compare(QLatin1String("Drafts"), Qt::CaseInsensitive) == 0)
        return TOrvoTaskBoxType::tbtDrafts;
    if (Text.compare(QLatin1String("Outbox"), Qt::CaseInsensitive) == 0)
        return TOrvoTaskBoxType::tbtOutbox;
    // SelectNode relies on this exception to recognise a person's node, whose description is a
    // name and not a box.
    throw rtl::EConvertError(QStringLiteral("'") + Text + QStringLiteral("' cannot be converted to TOrvoTaskBoxType"));
}

// An ordinary row swaps black on white for white on black when selected. An overdue row goes from
// red on white to black on red, so it stays recognisable by its red in both states.
TTaskRowColours TaskRowColours(bool Overdue, bool Selected)
{
    if (Overdue)
        return Selected ? TTaskRowColours{Qt::black, Qt::red} : TTaskRowColours{Qt::red, Qt::white};
    return Selected ? TTaskRowColours{Qt::white, Qt::black} : TTaskRowColours{Qt::black, Qt::white};
}

TfmTaskManager::TfmTaskManager(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmTaskManager"));
    setWindowTitle(QStringLiteral("Task Manager"));
    resize(900, 560);

    using namespace ui::layout;
    SetGridPage(Splitter{Qt::Horizontal, {Widget{&tvLeft, "tvLeft"}
                                              .Setup([](QTreeWidget& Tree) {
                                                  Tree.setHeaderHidden(true);
                                                  Tree.setEditTriggers(QAbstractItemView::NoEditTriggers);
                                              })
                                              .Grow(1),
                                          Item(dbgView).Grow(3)}});
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    MainLayout()->addWidget(StatusBar);

    actSaveResults->SetSecurityID(272);
    actGoToCustomer = NewSecureAction(ActionList, "actGoToCustomer", QStringLiteral("=> Customer"), {}, 1, [this] { GoToCustomer(); });
    // The workbench registers itself; without it there is nowhere to go.
    actGoToCustomer->setVisible(static_cast<bool>(TTaskManagerWindowSeams::GoToCustomer));
    tbMain->addAction(actGoToCustomer);
    PopupMenu->addAction(actGoToCustomer);
    // The customer command depends on the current row, so it is updated each time the refresh of
    // the controls runs.
    actRefreshControls->AppendToExecute([this] { UpdateGoToCustomer(); });
    dbgView->setItemDelegate(new TTaskRowDelegate(dbgView));

    ResourceHelper::LoadImagelistFromBitmapResources(
        TreeImages, {QStringLiteral("User"), QStringLiteral("Inbox"), QStringLiteral("Drafts"), QStringLiteral("Outbox"),
                     QStringLiteral("Statuses"), QStringLiteral("UserGroup"), QStringLiteral("Task_NotStarted"),
                     QStringLiteral("Task_InProgress"), QStringLiteral("Task_Waiting"), QStringLiteral("Task_Completed"),
                     QStringLiteral("Task_Notification")});
    // Current is null when the tree loses its current item. Errors are shown here because an
    // exception must not leave a slot and pass through Qt's event handling.
    ui::Connect(tvLeft, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* Current, QTreeWidgetItem*) {
        if (!Current)
            return;
        try {
            SelectNode(Current);
        } catch (const std::exception& e) {
            ShowError(e);
        }
    });
    // GetGridColumns returns FColumns, so the Inbox's columns are set here to give the grid a
    // valid set before a node is chosen.
    PrepareDBGridColumns(TOrvoTaskBoxType::tbtInbox, -1);
    SetSearchText(QStringLiteral("%"));
}

TfmTaskManager::~TfmTaskManager() = default;

// The tree is filled after the base class has finished its own step. BuildTree blocks the tree's
// signals, so this does not run SelectNode.
void TfmTaskManager::AfterConstruction()
{
    TfmDBSearchableSelect::AfterConstruction();
    ReloadTree();
}

// The data class named here is what Tasks() casts to; change the two together.
TfmDBSearchableDef TfmTaskManager::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoTasks>(), FormDBEditClassOf<TfmTask>(), QStringLiteral("TaskID")};
}

TfmDBSearchableSelectDef TfmTaskManager::GetSelectDefinition() const { return {QStringLiteral("Subject")}; }

// The cast is unchecked and holds because GetDefinition names TOrvoTasks as the data class.
TOrvoTasks& TfmTaskManager::Tasks() const { return *static_cast<TOrvoTasks*>(DataModule()); }

void TfmTaskManager::ReloadTree()
{
    tvLeft->clear();
    FNodes.Clear();
    FParams.clear();
    LoadTaskManagerNodes(FNodes);
    FillParamList();
    BuildTree();
}

// Copies the filters in node order, so that FParams[i] belongs to FNodes.Items(i). A node that
// were skipped here would shift the filters of those after it, which is why an unexpected class
// throws.
void TfmTaskManager::FillParamList()
{
    for (int i = 0; i < FNodes.Count(); ++i) {
        TOrvoTreeNodeData* data = FNodes.Items(i).GetData();
        const auto* params = dynamic_cast<const TOrvoRefreshTaskParams*>(data);
        // The cast of a null pointer also gives null, so a node without data ends here too and is
        // reported as "nil".
        if (!params)
            throw EOrvoException(QStringLiteral("Unexpected class ") +
                                 (data ? data->ClassName() : QStringLiteral("nil")) +
                                 QStringLiteral(" encountered in TfmFbsTaskManager.FillParamList"));
        auto copy = std::make_unique<TOrvoRefreshTaskParams>();
        copy->Assign(*params);
        FParams.push_back(std::move(copy));
    }
}

// Turns the flat pre-order list into nested items. A parent stands before its children, so its
// item is already in items when a child needs it: for the first person "Not Started" at index 9
// finds "All Statuses" at 8.
void TfmTaskManager::BuildTree()
{
    // Keeps currentItemChanged from running SelectNode while the tree is only partly built.
    const QSignalBlocker blocker(tvLeft);
    tvLeft->setUpdatesEnabled(false);
    tvLeft->clear();
    std::vector<QTreeWidgetItem*> items;
    for (int i = 0; i < FNodes.Count(); ++i) {
        const TOrvoTreeNode& node = FNodes.Items(i);
        const int parent = node.Level == 0 ? -1 : node.GetParentIndex();
        auto* item = parent < 0 ? new QTreeWidgetItem(tvLeft) : new QTreeWidgetItem(items[size_t(parent)]);
        item->setText(0, node.Description);
        item->setData(0, Qt::UserRole, node.ID);
        item->setIcon(0, TreeImages.Icon(ImageOfDescription(node.Description)));
        items.push_back(item);
    }
    tvLeft->setUpdatesEnabled(true);
    // The first top-level item is the current user, whose boxes are thus open from the start.
    if (tvLeft->topLevelItemCount() > 0)
        tvLeft->topLevelItem(0)->setExpanded(true);
}

// Sets the filter and the columns before the refresh, since both decide what the grid loads and
// shows. The search column is read first because rebuilding the columns replaces the choice, and
// it is put back at the end if the new list still has it.
void TfmTaskManager::SelectNode(QTreeWidgetItem* Item)
{
    const QString remembered = GetSearchColumn();
    const int id = Item->data(0, Qt::UserRole).toInt();
    // The ID is used as an index into FParams and FNodes, so one outside the list is ignored.
    if (id < 0 || id >= int(FParams.size()))
        return;
    const TOrvoRefreshTaskParams& params = *FParams[size_t(id)];
    Tasks().SetRefreshType(params.SelectionCriterion);
    Tasks().SetStatusID(params.StatusID);
    Tasks().SetContactID(params.UserID);

    const TOrvoTreeNode* node = &FNodes.Items(id);
    const TOrvoTreeNode* box = node;
    // Climbs to the level 1 node, which names the box. From "Not Started" at index 9 it goes to
    // "All Statuses" at 8 and stops at "Outbox" at 7. A person's node is at level 0 and stays as
    // it is.
    while (box->GetParentIndex() >= 0 && box->Level > 1)
        box = &FNodes.Items(box->GetParentIndex());
    try {
        FTaskBox = StrToTaskBoxType(box->Description);
        PrepareDBGridColumns(FTaskBox, params.StatusID);
    } catch (const rtl::EConvertError&) {
        // A person node: the Inbox's columns, no status.
        FTaskBox = TOrvoTaskBoxType::tbtInbox;
        PrepareDBGridColumns(FTaskBox, -1);
    }

    // Must follow PrepareDBGridColumns, which has just replaced the columns. The seventh entry,
    // where there is one, is set for the refresh; the remembered column or "Subject" replaces it
    // below if available.
    InitSearchColumns();
    if (cboSearchColumns->count() > 6)
        cboSearchColumns->setCurrentIndex(6);

    // The status names occur under the Outbox too, so the box is checked as well as the name. A
    // box or person node is its own box and is not counted.
    const bool counted = box != node && FTaskBox == TOrvoTaskBoxType::tbtInbox && box->Description == QLatin1String("Inbox") &&
                         IsCountedStatus(node->Description);
    // The number is known only after the refresh, so "(?)" stands until then and remains if the
    // refresh throws. The text starts from the node's description each time, so "Waiting" becomes
    // "Waiting(?)" and then "Waiting(7)" without piling up earlier counts.
    if (counted)
        Item->setText(0, node->Description + QStringLiteral("(?)"));
    RefreshData();
    actRefreshControls->Execute();
    if (counted)
        Item->setText(0, node->Description + QStringLiteral("(") + QString::number(Tasks().GetNumberOfViewedTasks()) +
                             QStringLiteral(")"));
    if (GetSearchColumns().contains(remembered))
        SetSearchColumn(remembered);
    else if (GetSearchColumns().contains(QStringLiteral("Subject")))
        SetSearchColumn(QStringLiteral("Subject"));
}

// Builds the columns in a local list and stores it at the end, so an unexpected box throws and
// leaves the former columns in place. StatusID matters only for the Inbox and the Outbox, which
// add "Completed" for completed tasks; -1 means no single status.
void TfmTaskManager::PrepareDBGridColumns(TOrvoTaskBoxType Box, int StatusID)
{
    const QFontMetrics metrics(dbgView->font());
    // Measured from a sample in the grid's own font, so that a full date and time fits whatever
    // font is set.
    const int dateWidth = metrics.horizontalAdvance(QStringLiteral("2000-01-01 00:00:00"));
    const bool complete = StatusID == TaskStatus::Complete;
    std::vector<TDBGridColumn> columns = {{QStringLiteral("PriorityDesc"), QStringLiteral("Priority"), 38},
                                          {QStringLiteral("Subject"), QStringLiteral("Subject"), 150}};
    switch (Box) {
    case TOrvoTaskBoxType::tbtInbox:
        columns.push_back({QStringLiteral("CreatorFullName"), QStringLiteral("Creator"), 80});
        columns.push_back({QStringLiteral("acctNo"), QStringLiteral("A/c No"), 55});
        columns.push_back({QStringLiteral("custName"), QStringLiteral("Customer Name"), 180});
        columns.push_back({QStringLiteral("custProfile"), QStringLiteral("BV"), 16});
        columns.push_back({QStringLiteral("DueDT"), QStringLiteral("Due"), dateWidth});
        if (complete)
            columns.push_back({QStringLiteral("CompletedDT"), QStringLiteral("Completed"), dateWidth});
        columns.push_back({QStringLiteral("Iterations"), QStringLiteral("Iterations"),
                           metrics.horizontalAdvance(QStringLiteral("Iterations")) + 4});
        break;
    case TOrvoTaskBoxType::tbtDrafts:
        columns.push_back({QStringLiteral("CreatedDT"), QStringLiteral("Created"), dateWidth});
        break;
    case TOrvoTaskBoxType::tbtOutbox:
        columns.push_back({QStringLiteral("AssignedName"), QStringLiteral("Assigned To"), dateWidth});
        columns.push_back({QStringLiteral("DueDT"), QStringLiteral("Due"), dateWidth});
        if (complete)
            columns.push_back({QStringLiteral("CompletedDT"), QStringLiteral("Completed"), dateWidth});
        break;
    default:
        throw EOrvoException(QStringLiteral("Unexpected TOrvoTaskBoxType in PrepareDBGridColumns"));
    }
    FColumns = std::move(columns);
}

// Without a current row, or with customer ID -1, there is no customer to go to and the command is
// disabled.
void TfmTaskManager::UpdateGoToCustomer()
{
    bool enabled = false;
    if (HasCurrentRow())
        enabled = dbproc::GetDBIntFieldValue(DataSource()->FieldByName(QStringLiteral("CustID"))) != -1;
    actGoToCustomer->SetEnabled(enabled);
}

// Checks the row and the hook again, so a call that does not come through the visible command does
// nothing. The command is enabled by CustID but the hook takes the account number, which can be
// null on its own.
void TfmTaskManager::GoToCustomer()
{
    if (!HasCurrentRow() || !TTaskManagerWindowSeams::GoToCustomer)
        return;
    const db::Field& acctNo = DataSource()->FieldByName(QStringLiteral("acctNo"));
    if (acctNo.IsNull())
        return;
    TTaskManagerWindowSeams::GoToCustomer(acctNo.AsString());
}
