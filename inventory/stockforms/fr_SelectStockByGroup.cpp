/*
 * Builds a three-level check tree of all stock, stock groups and stock types, and turns its check
 * marks into a filter or a readable text. DoAfterConstruction builds the root and the groups, all
 * checked; the stock types of a group are read when it is first expanded. The forced expand button
 * of a group doubles as the mark that it is not loaded yet. Both results are worked out from the
 * check states at the moment of the call, so no selection is stored beside the tree.
 */
#include "fr_SelectStockByGroup.h"
#include "core/domain/un_IDStrings.h"
#include "core/lists/un_IDStringList.h"
#include "inventory/stock/dm_Stocks.h"
#include "inventory/stockgroups/un_StockGroups.h"
#include "shell/base/un_SecureAction.h"

namespace {
SelectedSummary StockTreeSummary(Qt::CheckState State)
{
    switch (State) {
    case Qt::Checked:
        return SelectedSummary::All;
    case Qt::PartiallyChecked:
        return SelectedSummary::Some;
    default:
        return SelectedSummary::None;
    }
}
} // namespace

TfrSelectStockByGroup::TfrSelectStockByGroup(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frSelectStockByGroup"));
    AnElTree->SetSections({QStringLiteral("Group \\ Stock")});
    AnElTree->SetShowCheckboxes(true);
    // The states read by GetStockSelectionFilter depend on this: checks pass down a branch, and
    // mixed children make their parent partially checked.
    AnElTree->SetCheckPropagation(true);
    AnElTree->setSortingEnabled(false);
    AnElTree->OnItemExpanding = [this](ui::TreeItem* Item, bool&) {
        // Level 1 is a group row. Once LoadGroup has switched the forced button off, expanding the
        // group again adds no second set of rows.
        if (Item->Level() == 1 && Item->ForceButtons())
            LoadGroup(Item);
    };
    secaEdit->SetVisible(false);
}

void TfrSelectStockByGroup::DoAfterConstruction()
{
    TfrOrvoBaseELTree::DoAfterConstruction();
    BuildTree();
}

void TfrSelectStockByGroup::BuildTree()
{
    AnElTree->BeginUpdate();
    AnElTree->Clear();
    ui::TreeItem* root = AnElTree->AddItem();
    root->SetText(AllStockRowText);
    root->SetTag(-1);
    root->SetCheckBoxType(ui::CheckBoxType::ThreeState);
    root->SetChecked(true);
    TOrvoIDStringList groups;
    TOrvoStockGroups().GetEntities(groups);
    for (int i = 0; i < groups.Count(); ++i) {
        ui::TreeItem* group = AnElTree->AddItem(root);
        group->SetText(groups.GetDescriptionValue(i));
        group->SetTag(groups.GetObjectID(i));
        group->SetCheckBoxType(ui::CheckBoxType::ThreeState);
        group->SetChecked(true);
        // A group has no child rows yet; the forced button lets the user expand it, which triggers
        // the loading.
        group->SetForceButtons(true);
    }
    root->SetExpanded(true);
    AnElTree->EndUpdate();
}

void TfrSelectStockByGroup::LoadGroup(ui::TreeItem* Group)
{
    auto stock = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TOrvoMemoryIDString>());
    // The four flags are passed as "both", so the group alone limits what is loaded.
    TOrvoStocks().LoadStock(Group->Tag(), TOrvoYesNoBoth::ynbBoth, *stock, TOrvoYesNoBoth::ynbBoth, TOrvoYesNoBoth::ynbBoth,
                            TOrvoYesNoBoth::ynbBoth);
    for (int i = 0; i < stock->Count(); ++i) {
        const auto type = std::dynamic_pointer_cast<IIdentityDescription>(stock->Item(i));
        ui::TreeItem* row = AnElTree->AddItem(Group);
        row->SetText(type->getDescription());
        row->SetTag(type->getId());
        // New rows take over the choice made while the group was closed: unchecked under an
        // unchecked group, otherwise checked.
        row->SetCheckBoxState(Group->CheckBoxState() == Qt::Unchecked ? Qt::Unchecked : Qt::Checked);
    }
    // A group is loaded once.
    Group->SetForceButtons(false);
}

TStockSelectionFilter TfrSelectStockByGroup::GetStockSelectionFilter() const
{
    TStockSelectionFilter filter;
    if (AnElTree->TopCount() == 0)
        return filter;
    filter.AllStockSelectedState = StockTreeSummary(AnElTree->TopItem(0)->CheckBoxState());
    // For All or None the ID lists stay empty, so a caller must look at the state before using
    // them.
    if (filter.AllStockSelectedState != SelectedSummary::Some)
        return filter;
    for (ui::TreeItem* row : AnElTree->AllItems()) {
        if (row->CheckBoxState() != Qt::Checked)
            continue;
        // A checked group stands for all its stock, so its stock types are not listed as well.
        // With group 2 checked and group 5 grayed with only stock 30 checked, the result is groups
        // {2} and stock {30}. This also covers groups that were never expanded.
        if (row->Level() == 1)
            filter.SelectedStockGroupIDs << row->Tag();
        else if (row->Level() == 2 && row->Parent()->CheckBoxState() == Qt::PartiallyChecked)
            filter.SelectedStockIDs << row->Tag();
    }
    return filter;
}

QString TfrSelectStockByGroup::GetFilterAsString() const
{
    QStringList lines;
    for (ui::TreeItem* row : AnElTree->AllItems()) {
        // A checked parent already speaks for its rows. With everything checked, the text is the
        // single line "All Stock"; a grayed root is written too, followed by its groups that are
        // not unchecked, each two tabs in.
        if (row->CheckBoxState() == Qt::Unchecked || (row->Parent() && row->Parent()->CheckBoxState() == Qt::Checked))
            continue;
        lines << QString(2 * row->Level(), QLatin1Char('\t')) + row->Text();
    }
    return lines.join(QStringLiteral("\r\n"));
}
