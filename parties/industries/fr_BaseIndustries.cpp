/*
 * Fills a two-level tree from the database and answers what is selected in it. Loading starts in
 * DoAfterConstruction: LoadData adds each industry, then its sub-industries, and notes every row's
 * original values so that HasChanged can later tell edited rows from untouched ones. The selection
 * getters share SelectedItem and tell the two kinds of row apart by level alone. A derived frame
 * changes the loaded rows through SubIndustryLoaded.
 */
#include "fr_BaseIndustries.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Boundary.h"

// ---- items

TIndustriesElTreeItem* TIndustriesElTreeItem::IndustryItem() const { return static_cast<TIndustriesElTreeItem*>(Parent()); }

TIndustriesElTreeItem* TIndustriesElTreeItem::SubItem(int Index) const { return static_cast<TIndustriesElTreeItem*>(Child(Index)); }

void TIndustriesElTreeItem::MakeNoteOfOriginalValues()
{
    OriginalId = Id;
    OriginalParent = IndustryItem();
    OriginalName = Text();
}

// A row added with ID -1 and never noted counts as changed as soon as it has a text, since
// OriginalName is empty. A row moved away and back to its first parent counts as unchanged.
bool TIndustriesElTreeItem::HasChanged() const
{
    return OriginalId != Id || Text() != OriginalName || IndustryItem() != OriginalParent;
}

// ---- frame

TfrBaseIndustries::TfrBaseIndustries(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frBaseIndustries"));
    // Must be set before any row is added: the static_casts in this frame rely on every item being
    // a TIndustriesElTreeItem.
    AnElTree->ItemFactory = [] { return new TIndustriesElTreeItem; };
    AnElTree->SetSections({QStringLiteral("Industry / Sub-industry")});
    AnElTree->SetMultiSelect(false);
    ui::Connect(AnElTree, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (OnSelectionChange)
            OnSelectionChange();
    });
}

// Loading waits until here because a virtual call from the constructor would not reach a derived
// frame's SubIndustryLoaded.
void TfrBaseIndustries::DoAfterConstruction()
{
    TfrOrvoBaseELTree::DoAfterConstruction();
    ReloadData();
}

TIndustriesElTreeItem* TfrBaseIndustries::AddIndustryItem(const QString& Name, int Id)
{
    auto* item = static_cast<TIndustriesElTreeItem*>(AnElTree->AddItem(nullptr));
    item->SetShowCheckBox(false);
    item->SetIndustry(Name);
    item->Id = Id;
    return item;
}

TIndustriesElTreeItem* TfrBaseIndustries::AddSubIndustryItem(TIndustriesElTreeItem* Industry, const QString& Name, int Id)
{
    auto* item = static_cast<TIndustriesElTreeItem*>(AnElTree->AddItem(Industry));
    item->SetSubindustry(Name);
    item->Id = Id;
    return item;
}

void TfrBaseIndustries::LoadData()
{
    TfrOrvoBaseELTree::LoadData();
    AnElTree->BeginUpdate();
    try {
        AnElTree->Clear();
        dbproc::QueryDatabase(QStringLiteral("select ID, Description from dbo.Industry order by description"), [this](db::DataSet& Row) {
            TIndustriesElTreeItem* industry = AddIndustryItem(Row.Fields(1).AsString(), Row.Fields(0).AsInteger());
            dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewSubIndustriesForIndustry :IndustryID"), {industry->Id},
                                  [this, industry](db::DataSet& Sub) {
                                      TIndustriesElTreeItem* sub = AddSubIndustryItem(industry, Sub.Fields(1).AsString(),
                                                                                      Sub.Fields(0).AsInteger());
                                      // Noted only after the row has its parent, text and ID, as
                                      // all three are recorded; SubIndustryLoaded then sees a
                                      // finished row.
                                      sub->MakeNoteOfOriginalValues();
                                      SubIndustryLoaded(sub);
                                  });
            industry->MakeNoteOfOriginalValues();
        });
    } catch (...) {
        // BeginUpdate must be matched on failure too, or the tree would stay suspended after a
        // failed query.
        AnElTree->EndUpdate();
        throw;
    }
    AnElTree->EndUpdate();
}

void TfrBaseIndustries::SubIndustryLoaded(TIndustriesElTreeItem* Item) { Item->SetShowCheckBox(false); }

TIndustriesElTreeItem* TfrBaseIndustries::SelectedItem() const
{
    return static_cast<TIndustriesElTreeItem*>(AnElTree->Selected());
}

TIndustriesElTreeItem* TfrBaseIndustries::Industry(int Index) const { return static_cast<TIndustriesElTreeItem*>(AnElTree->TopItem(Index)); }

// A selected sub-industry is replaced by its parent, so both levels lead to an industry; the final
// test also covers an empty selection.
TIndustriesElTreeItem* TfrBaseIndustries::SelectedIndustryItem() const
{
    TIndustriesElTreeItem* item = SelectedItem();
    if (item && item->Level() == 1)
        item = item->IndustryItem();
    return item && item->Level() == 0 ? item : nullptr;
}

int TfrBaseIndustries::SelectedSubIndustryID() const
{
    TIndustriesElTreeItem* item = SelectedItem();
    return item && item->Level() == 1 ? item->Id : -1;
}

QString TfrBaseIndustries::SelectedSubIndustry() const
{
    TIndustriesElTreeItem* item = SelectedItem();
    return item && item->Level() == 1 ? item->Subindustry() : QString();
}

int TfrBaseIndustries::SelectedIndustryID() const
{
    TIndustriesElTreeItem* item = SelectedIndustryItem();
    return item ? item->Id : -1;
}

QString TfrBaseIndustries::SelectedIndustry() const
{
    TIndustriesElTreeItem* item = SelectedIndustryItem();
    return item ? item->Industry() : QString();
}

void TfrBaseIndustries::SelectSubIndystryByID(int ID)
{
    // Cleared before the search, so an ID that is not found leaves no old selection behind.
    AnElTree->DeselectAll();
    for (ui::TreeItem* item : AnElTree->AllItems()) {
        auto* industryItem = static_cast<TIndustriesElTreeItem*>(item);
        if (industryItem->Level() == 1 && industryItem->Id == ID) {
            AnElTree->SetItemFocused(industryItem);
            AnElTree->scrollToItem(industryItem);
            industryItem->SetSelected(true);
            return;
        }
    }
}
