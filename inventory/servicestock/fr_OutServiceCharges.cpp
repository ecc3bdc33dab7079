/*
 * Shows a service's charges as a two-level tree and writes the user's ticks straight into the
 * charge objects. SetCharges copies a given list into the frame's own list, and BuildTree makes a
 * row for each charge that carries its interface pointer. RowChanged uses that pointer to update
 * the charge, and ShowFlags to redraw the row from it. FOpen decides whether charge rows can be
 * edited, while FBuilding keeps the code's own row changes from being taken for user ticks.
 * BuildTree sets the lock again from FServiceId, so opening a stored service's charges has to come
 * after it.
 */
#include "fr_OutServiceCharges.h"
#include "catalogue/services/dm_Services.h"
#include "catalogue/services/un_IOrvoService.h"
#include "catalogue/servicepickers/fr_SelectOutService.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>

namespace {
// The charge pointer needs a role of its own, because Qt::UserRole in the same column already
// holds the charge or charge type ID.
constexpr int ChargeRole = Qt::UserRole + 1;

const QString Note = QStringLiteral(
    "These are the charges that will be available for selection for customers or contracts. If \"default checked\" is selected, "
    "the charge will be checked by default on new customers or contracts. If \"Is management fee\" is checked, the item will be be "
    "locked after the new account or contract is saved, and can only be unlocked by authorized persons.");
// A row of the charge tree: its ticks, the charge's and its two flags', are
// the row's own check states in their columns, as the frame sets them.
class TChargeElTreeItem : public ui::TreeItem {
public:
    QVariant data(int Column, int Role) const override
    {
        return Role == Qt::CheckStateRole ? QTreeWidgetItem::data(Column, Role) : ui::TreeItem::data(Column, Role);
    }
    void setData(int Column, int Role, const QVariant& Value) override
    {
        if (Role == Qt::CheckStateRole)
            QTreeWidgetItem::setData(Column, Role, Value);
        else
            ui::TreeItem::setData(Column, Role, Value);
    }
};

// A null Parent makes a top-level row. Any other Parent must be a ui::TreeItem, since the cast is
// not checked; the rows made here are.
QTreeWidgetItem* NewChargeRow(ui::TreeControl& Tree, QTreeWidgetItem* Parent, const QString& Text)
{
    auto* row = new TChargeElTreeItem;
    row->SetText(Text);
    Tree.AddExistingItem(static_cast<ui::TreeItem*>(Parent), row);
    return row;
}
} // namespace

Q_DECLARE_METATYPE(IServiceChargePtr)

TfrOutServiceCharges::TfrOutServiceCharges(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frOutServiceCharges"));
    secaLoadFromAnotherService = TfmBasic::NewSecureAction(this, "secaLoadFromAnotherService", QStringLiteral("Copy charges from: "), {},
                                                           [this] { LoadFromAnotherService(); });
    secaUnlockCharges = TfmBasic::NewSecureAction(this, "secaUnlockCharges", QStringLiteral("Unlock charges"), {},
                                                  UnlockChargesSecurityID, [this] { SetOpen(true); });
    using namespace ui::layout;
    QWidget* pnlCopy = nullptr;
    Panel{&pnlCopy, "pnlCopy",
          Column{Row{Button{&btnCopyCharges, "btnCopyCharges", secaLoadFromAnotherService},
                     Label{&lblCopyFrom, "lblCopyFrom", QStringLiteral("Service:")},
                     ui::layout::Widget<TfrSelectOutService>{&frService, "frService"}.Grow(1)},
                 Label{&lblNote, "lblNote", Note}}
              .Margins(0)}
        .AddTo(qobject_cast<QBoxLayout*>(layout()), 0);   // above the tree the base lays out
    lblNote->setWordWrap(true);
    tvCharges = AnElTree;
    AnElTree->SetSections({QStringLiteral("Charge"), QStringLiteral("Default Checked?"), QStringLiteral("Management Fee?")});
    AnElTree->SetSortMode(ui::HeaderSortMode::None);
    tvCharges->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Copy, expand and columns; no edit, no grid lines, no writing to a file.
    secaEdit->SetVisible(false);
    secaWriteToFile->SetVisible(false);
    for (TSecureAction* shown : {secCopy, secCopyAll, secCopySelected, secCollapseAll, secExpandAll, secaFullExpandSelected})
        shown->SetVisible(true);
    // The grid line command sits in a submenu, so the menu entry is found by looking for
    // actHorLines among its actions, and the whole submenu is hidden.
    for (QAction* entry : pumElTree->actions())
        if (entry->menu() && entry->menu()->actions().contains(actHorLines))
            entry->setVisible(false);
    pumElTree->addSeparator();
    pumElTree->addAction(secaUnlockCharges);
    // Qt emits itemChanged for changes made in code as well as by the user, which is why
    // RowChanged tests FBuilding first.
    ui::Connect(tvCharges, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* Row, int Column) { RowChanged(Row, Column); });
    frService->SetIncludeAllServices(false);
    frService->SetSelectNothing(true);
    frService->GetItems();
    frService->FComboBox->setCurrentIndex(-1);
    // Connected after the picker is filled and cleared; the SetOpen call below brings the copy
    // action up to date for the first time.
    ui::Connect(frService->FComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { UpdateActions(); });
    SetOpen(true);
}

void TfrOutServiceCharges::SetServiceId(int ID)
{
    FServiceId = ID;
    // For example, 0 or -1 opens the charges and 17 locks them.
    SetOpen(ID <= 0);
}

IOwnedItemListPtr TfrOutServiceCharges::GetCharges()
{
    // The list is created on first use and then kept, so callers hold the same list that the
    // tree's ticks change.
    if (!FCharges)
        FCharges = NewServiceChargeList();
    return FCharges;
}

void TfrOutServiceCharges::SetCharges(const IOwnedItemListPtr& Charges)
{
    const IOwnedItemListPtr own = GetCharges();
    // When the caller hands back the frame's own list, clearing it would lose the charges before
    // they could be copied, so only the tree is rebuilt. A null list leaves the frame with no
    // charges.
    if (Charges != own) {
        own->Clear();
        if (Charges)
            TOrvoVanillaOwnedItemListInterfaceCopier().copy(Charges, own);
    }
    BuildTree();
    frService->FComboBox->setCurrentIndex(-1);
}

IServiceChargePtr TfrOutServiceCharges::ChargeOf(const QTreeWidgetItem& Row) { return Row.data(colCharge, ChargeRole).value<IServiceChargePtr>(); }

void TfrOutServiceCharges::BuildTree()
{
    // Setting data, check states and flags below would otherwise reach RowChanged for rows that
    // are still half built.
    FBuilding = true;
    tvCharges->setUpdatesEnabled(false);
    AnElTree->Clear();
    const IOwnedItemListPtr list = GetCharges();
    for (int i = 0; i < list->Count(); ++i) {
        const auto charge = IntfCast<IServiceCharge>(list->Item(i));
        QTreeWidgetItem* type = nullptr;
        // Looks for an existing row of this charge type, so the list need not be sorted by type.
        // Charges of types 5, 7 and 5 give two top rows, the first with two charges under it.
        for (int t = 0; t < tvCharges->topLevelItemCount() && !type; ++t)
            if (tvCharges->topLevelItem(t)->data(colCharge, Qt::UserRole).toInt() == charge->getChargeTypeId())
                type = tvCharges->topLevelItem(t);
        if (!type) {
            type = NewChargeRow(*AnElTree, nullptr, charge->getChargeType());
            type->setData(colCharge, Qt::UserRole, charge->getChargeTypeId());
            // Type rows are headings: they can be selected but have no tick box, and they hold no
            // charge pointer.
            type->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            type->setExpanded(true);
        }
        QTreeWidgetItem* row = NewChargeRow(*AnElTree, type, charge->getCharge());
        row->setData(colCharge, Qt::UserRole, charge->getChargeId());
        row->setData(colCharge, ChargeRole, QVariant::fromValue(charge));
        row->setCheckState(colCharge, charge->isSelected() ? Qt::Checked : Qt::Unchecked);
        ShowFlags(*row);
    }
    tvCharges->setUpdatesEnabled(true);
    FBuilding = false;
    // Rebuilding puts the lock back to its default, so a refresh ends an earlier unlock of a
    // stored service.
    SetOpen(FServiceId < 1);
}

void TfrOutServiceCharges::ShowFlags(QTreeWidgetItem& Row)
{
    const IServiceChargePtr charge = ChargeOf(Row);
    if (!charge)
        return;
    // The old value is restored at the end instead of false, because BuildTree calls this while
    // its own guard is still on.
    const bool wasBuilding = FBuilding;
    FBuilding = true;
    // An invalid QVariant as check state removes the box altogether, where Qt::Unchecked would
    // show an empty one.
    const bool shown = charge->isSelected();
    // A charge not offered shows no flags, whatever they hold.
    Row.setData(colDefaultChecked, Qt::CheckStateRole,
                shown ? QVariant(charge->isDefaultChecked() ? Qt::Checked : Qt::Unchecked) : QVariant());
    Row.setData(colManagementFee, Qt::CheckStateRole,
                shown ? QVariant(charge->getIsManagementFee() ? Qt::Checked : Qt::Unchecked) : QVariant());
    // A locked row stays selectable but is neither enabled nor checkable.
    Qt::ItemFlags flags = Qt::ItemIsSelectable;
    if (FOpen)
        flags |= Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    Row.setFlags(flags);
    FBuilding = wasBuilding;
}

void TfrOutServiceCharges::RowChanged(QTreeWidgetItem* Row, int Column)
{
    if (FBuilding || !Row)
        return;
    const IServiceChargePtr charge = ChargeOf(*Row);
    if (!charge)
        return;
    const bool ticked = Row->data(Column, Qt::CheckStateRole).toInt() == Qt::Checked;
    // A change that arrives while locked is undone from the charge object. ShowFlags restores the
    // two flag columns but not the charge's own tick, so that one is set separately under the
    // guard.
    if (!FOpen) {
        ShowFlags(*Row);   // a locked row keeps what it holds
        FBuilding = true;
        Row->setCheckState(colCharge, charge->isSelected() ? Qt::Checked : Qt::Unchecked);
        FBuilding = false;
        return;
    }
    // The two flags are taken over only while the charge itself is selected; otherwise the change
    // is dropped and the redraw below hides the boxes.
    if (Column == colCharge)
        charge->setSelected(ticked);
    else if (Column == colDefaultChecked && charge->isSelected())
        charge->setDefaultChecked(ticked);
    else if (Column == colManagementFee && charge->isSelected())
        charge->setIsManagementFee(ticked);
    // Ticking or clearing the charge makes its two flag boxes appear or disappear, so the row is
    // redrawn after each accepted change.
    ShowFlags(*Row);
}

void TfrOutServiceCharges::SetOpen(bool Open)
{
    FOpen = Open;
    // Charges sit on the second level, so the loop goes through the children of each type row and
    // redraws them with the new lock state.
    for (int t = 0; t < tvCharges->topLevelItemCount(); ++t)
        for (int c = 0; c < tvCharges->topLevelItem(t)->childCount(); ++c)
            ShowFlags(*tvCharges->topLevelItem(t)->child(c));
    lblCopyFrom->setEnabled(Open);
    frService->setEnabled(Open);
    UpdateActions();
}

void TfrOutServiceCharges::UpdateActions()
{
    // Copying needs both open charges and a chosen source service, so this runs again whenever
    // either changes.
    secaLoadFromAnotherService->SetEnabled(FOpen && frService->GetItems()->GetSelectedID() > 0);
}

void TfrOutServiceCharges::LoadFromAnotherService()
{
    // Read before SetCharges, which clears the picker's choice.
    const int source = frService->GetItems()->GetSelectedID();
    if (source < 1)
        return;
    IOwnedItemListPtr loaded = NewServiceChargeList();
    TdmServices().LoadOutServiceCharges(source, false, *loaded);
    // The copies are to belong to this frame's service and not to the one they were loaded from,
    // so their service ID is replaced before they are taken over.
    for (int i = 0; i < loaded->Count(); ++i)
        IntfCast<IServiceCharge>(loaded->Item(i))->setServiceId(FServiceId);
    SetCharges(loaded);
    // SetCharges locks the tree again for a stored service. With FServiceId 12, the copied charges
    // could not be edited without this call.
    SetOpen(true);
}
