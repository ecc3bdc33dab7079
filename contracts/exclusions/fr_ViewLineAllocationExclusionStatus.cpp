/*
 * Shows the catalogue as a two-level tree, statuses on top and their details below, and edits it
 * through menu actions. An item's tag holds its database ID and its index is its place among its
 * siblings; the commands work out what they send from these. After each write they call
 * RefreshFrameData instead of changing the tree themselves, because the server renumbers the rows.
 */
#include "fr_ViewLineAllocationExclusionStatus.h"
#include "shell/base/fm_Basic.h"
#include "dm_LineAllocationExclusion.h"
#include "core/functions/un_functions.h"
#include "shell/base/un_SecureAction.h"
#include "shell/trees/un_TreeFrameCommon.h"

#include <QMenu>

namespace {

// Matches the size of 50 that the data module declares for the Description parameters; change them
// together.
constexpr int DescriptionMaxLen = 50;

// Level 0 is a status and level 1 a detail. Null gives false, so callers can pass an empty
// selection.
bool IsDetail(const ui::TreeItem* Item) { return Item && Item->Level() == 1; }

} // namespace

TfrViewLineAllocationExclusionStatus::TfrViewLineAllocationExclusionStatus(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frViewLineAllocationExclusionStatus"));
    AnElTree->SetSections({QStringLiteral("Status \\ Detail")});

    secaAddStatus = TfmBasic::NewSecureAction(this, "secaAddStatus", QStringLiteral("Add Status"));
    secaAddStatus->OnExecute = [this](TSecureAction&) { AddStatus(); };
    secaAddDetail = TfmBasic::NewSecureAction(this, "secaAddDetail", QStringLiteral("Add Detail"));
    secaAddDetail->OnExecute = [this](TSecureAction&) { AddDetail(); };
    secaMoveUp = TfmBasic::NewSecureAction(this, "secaMoveUp", QStringLiteral("Move Up"));
    secaMoveUp->OnExecute = [this](TSecureAction&) { Move(-1); };
    secaMoveDown = TfmBasic::NewSecureAction(this, "secaMoveDown", QStringLiteral("Move Down"));
    // The offset is 2 because a position means "before the row now there". A row at index 1 sends
    // 3, before the row at 3 and so just after its neighbour at 2; sending 2 would leave it where
    // it is. Moving up needs only -1: the row at 1 sends 0.
    secaMoveDown->OnExecute = [this](TSecureAction&) { Move(2); };
    // No handler: never available.
    secaDelete = TfmBasic::NewSecureAction(this, "secaDelete", QStringLiteral("Delete"));
    secaDelete->SetEnabled(false);
    secaEdit->OnExecute = [this](TSecureAction&) { EditSelected(); };

    // Taken before anything is inserted, so the new entries land above the inherited ones in the
    // order listed, with the separator between the two groups. If the menu is empty this is null
    // and the entries are appended.
    QAction* first = pumElTree->actions().value(0);
    for (QAction* a : {static_cast<QAction*>(secaAddStatus), static_cast<QAction*>(secaAddDetail),
                       static_cast<QAction*>(secaMoveUp), static_cast<QAction*>(secaMoveDown),
                       static_cast<QAction*>(secaDelete)})
        pumElTree->insertAction(first, a);
    pumElTree->insertSeparator(first);

    AnElTree->OnDblClick = [this](ui::TreeItem*, int) { ExecuteAction(secaEdit); };
    AnElTree->OnSelectionChanged = [this] { UpdateCommands(); };
    // Sets the starting state, as no selection event has come yet.
    UpdateCommands();
}

TfrViewLineAllocationExclusionStatus::~TfrViewLineAllocationExclusionStatus()
{
    // Both handlers capture this frame. The tree belongs to the base class and outlives this part
    // of the object, so it must not be able to call them any more.
    AnElTree->OnDblClick = nullptr;
    AnElTree->OnSelectionChanged = nullptr;
}

// The data module is made on first use and then kept for the frame's life.
TdmLineAllocationExclusion& TfrViewLineAllocationExclusionStatus::Dm()
{
    if (!FDm)
        FDm = std::make_unique<TdmLineAllocationExclusion>();
    return *FDm;
}

void TfrViewLineAllocationExclusionStatus::UpdateCommands()
{
    ui::TreeItem* item = AnElTree->Selected();
    secaEdit->SetEnabled(item != nullptr);
    secaEdit->SetVisible(item != nullptr);
    // One action edits both levels, so its caption follows the selected row; with nothing selected
    // it is hidden.
    secaEdit->setText(IsDetail(item) ? QStringLiteral("Edit Detail") : QStringLiteral("Edit Status"));
    secaAddDetail->SetEnabled(item != nullptr);
    EnableSelectionCommands(AnElTree->SelectedCount() > 0);
}

void TfrViewLineAllocationExclusionStatus::LoadData()
{
    AnElTree->Clear();
    Dm().LoadLineAllocationExclusions([this](int ID, int, const QString& Description) {
        ui::TreeItem* status = AnElTree->AddItem();
        status->SetText(Description);
        status->SetTag(ID);
    });
    // The details are read only after the status load has finished and closed its query. They are
    // added as children, so TopCount stays the same during the loop.
    for (int i = 0; i < AnElTree->TopCount(); ++i) {
        ui::TreeItem* status = AnElTree->TopItem(i);
        Dm().LoadDetailForStatus(status->Tag(), [this, status](int ID, int, const QString& Description) {
            ui::TreeItem* detail = AnElTree->AddItem(status);
            detail->SetText(Description);
            detail->SetTag(ID);
        });
        status->Expand(false);
    }
    // The rebuild replaced all items, so the commands are matched to the selection as it is now.
    UpdateCommands();
}

void TfrViewLineAllocationExclusionStatus::EditSelected()
{
    ui::TreeItem* item = AnElTree->Selected();
    if (!item)
        return;
    const bool detail = IsDetail(item);
    QString text = item->Text();
    if (!fn::InputQueryMaxLen(detail ? QStringLiteral("Edit Detail") : QStringLiteral("Edit Status"),
                              detail ? QStringLiteral("Detail") : QStringLiteral("Status"), DescriptionMaxLen, text))
        return;
    // Index + 1 keeps the row in place: at index 1 it sends 2, before its next sibling, where it
    // already stands. The last of three sends 3, the sibling count, and stays last.
    if (detail)
        Dm().SaveDetail(item->Tag(), item->Parent()->Tag(), text, item->Index() + 1);
    else
        Dm().SaveStatus(item->Tag(), text, item->Index() + 1);
    RefreshFrameData();
}

void TfrViewLineAllocationExclusionStatus::AddStatus()
{
    ui::TreeItem* item = AnElTree->Selected();
    if (IsDetail(item))
        item = item->Parent();
    // A new status goes directly above the selected one, and a selected detail counts as its
    // status. With status 2 selected by index the order sent is 2; with no selection it is the
    // number of statuses, which puts the new one at the end.
    const int order = item ? item->Index() : AnElTree->TopCount();
    QString text;
    if (!fn::InputQueryMaxLen(QStringLiteral("Add Status"), QStringLiteral("Status"), DescriptionMaxLen, text))
        return;
    Dm().SaveStatus(-1, text, order);
    RefreshFrameData();
}

void TfrViewLineAllocationExclusionStatus::AddDetail()
{
    ui::TreeItem* item = AnElTree->Selected();
    if (!item)
        return;
    ui::TreeItem* status = IsDetail(item) ? item->Parent() : item;
    // With a detail selected the new one goes above it; with a status selected it goes after the
    // last child. A status with three details sends 3, one without details sends 0.
    const int order = IsDetail(item) ? item->Index() : status->ChildCount();
    QString text;
    if (!fn::InputQueryMaxLen(status->Text() + QStringLiteral(": ") + QStringLiteral("Add Detail"), QStringLiteral("Detail"),
                              DescriptionMaxLen, text))
        return;
    Dm().SaveDetail(-1, status->Tag(), text, order);
    RefreshFrameData();
}

void TfrViewLineAllocationExclusionStatus::Move(int Offset)
{
    ui::TreeItem* item = AnElTree->Selected();
    if (!item)
        return;
    // The index counts within one level and parent, so a detail moves among the details of its
    // status and a status among the statuses.
    if (IsDetail(item))
        Dm().ChangeDetailDisplayOrder(item->Tag(), item->Index() + Offset);
    else
        Dm().ChangeStatusDisplayOrder(item->Tag(), item->Index() + Offset);
    RefreshFrameData();
}
