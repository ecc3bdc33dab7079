#pragma once
// Hold and reorder levels of a stock type per office. A level travels with
// its stock type and is saved with it; a level the user deleted stays in the
// list unselected until that save removes it.
#include "core/lists/un_ItemList.h"

class TStockOfficeLevel : public TOrvoItem {
public:
    using TOrvoItem::Assign;
    using TOrvoItem::AssignTo;
    // The base assignment; from another level also the integers and names.
    void Assign(const TOrvoItem& Source) override;
    // Caption = company; then office, hold level and reorder level.
    void AssignTo(QTreeWidgetItem& Row) const override;
    // Text = company; column texts office, hold level and reorder level.
    void AssignTo(ui::TreeItem& Item) const override;

    int StockID = -1;
    int OfficeID = -1;
    int CompanyID = -1;
    int HoldLevel = 0;
    int ReorderLevel = 0;
    QString OfficeDesc;
    QString CompanyDesc;
};

class TStockOfficeLevelList : public TOrvoItemList {
public:
    TStockOfficeLevelList() : TOrvoItemList(TOrvoItemClass::Of<TStockOfficeLevel>()) {}
    TStockOfficeLevel* Level(int Index) const { return static_cast<TStockOfficeLevel*>(GetItem(Index)); }
    TStockOfficeLevel* AddLevel() { return static_cast<TStockOfficeLevel*>(Add()); }
};
