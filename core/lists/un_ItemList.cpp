/*
 * Copies small entries between lists, list-view rows, string lists and tree nodes. A list owns its
 * entries and creates them through its class reference, so both sides of a list-to-list copy must
 * have the same item class. Filling a list view makes each row through the map and lets the entry
 * write itself there; reading back goes through the same map, which decides where ID, text and
 * check mark sit. Existing entries are reused on reading, since the changed flag comes from
 * comparing the new selection with the old one.
 */
#include "un_ItemList.h"
#include "core/controls/un_ControlData.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Interfaces.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace {

class TStringsUpdateGuard {
public:
    explicit TStringsUpdateGuard(rtl::TStringList& S) : FS(S) { FS.BeginUpdate(); }
    ~TStringsUpdateGuard() { FS.EndUpdate(); }
private:
    rtl::TStringList& FS;
};

} // namespace

// ---- TOrvoItemClass

TOrvoItemClass::TOrvoItemClass()
    : FType(&typeid(TOrvoItem)), FFactory([]() -> std::unique_ptr<TOrvoItem> { return std::make_unique<TOrvoItem>(); })
{
}

QString TOrvoItemClass::ClassName() const
{
    return OrvoClassName(*FType);
}

// ---- TOrvoItem

TOrvoItem::~TOrvoItem() = default;

void TOrvoItem::Assign(const TOrvoItem& Source)
{
    FDesc = Source.FDesc;
    FID = Source.FID;
    // Has to be worked out before SetSelected overwrites the old selection. An unselected entry
    // given a selected source gets true; the same copy again gives false.
    FHasChanged = FSelected != Source.FSelected;
    SetSelected(Source.FSelected);
}

void TOrvoItem::Assign(QTreeWidgetItem& Row)
{
    auto& map = TOrvoItemListViewMap::GetInstance();
    FDesc = map.GetDescription(Row);
    FID = map.GetID(Row);
    const bool checked = map.GetSelected(Row);
    FHasChanged = checked != FSelected;
    // Goes through the virtual setter, so a subclass's reaction to selection also runs when a row
    // is read.
    SetSelected(checked);
}

void TOrvoItem::AssignTo(QTreeWidgetItem& Row) const
{
    auto& map = TOrvoItemListViewMap::GetInstance();
    map.SetDescription(Row, FDesc);
    map.SetID(Row, FID);
    map.SetSelected(Row, FSelected);
}

QString TOrvoItem::ClassName() const
{
    return OrvoClassName(typeid(*this));
}

// ---- TOrvoItemList

TOrvoItemList::TOrvoItemList() = default;
TOrvoItemList::TOrvoItemList(const TOrvoItemClass& AClassType) : FClassType(AClassType) {}
TOrvoItemList::~TOrvoItemList() = default;

TOrvoItem* TOrvoItemList::Add()
{
    FList.push_back(FClassType.Create());
    return FList.back().get();
}

TOrvoItem* TOrvoItemList::Insert(int Index)
{
    // Index may equal Count, which appends; in an empty list only 0 is accepted.
    if (Index < 0 || Index > Count())
        throw EOrvoListError(ClassName(), Index);
    auto it = FList.insert(FList.begin() + Index, FClassType.Create());
    return it->get();
}

void TOrvoItemList::Add(const TOrvoItemList& List)
{
    // The classes must match exactly: a list of a subclass is refused as well.
    if (List.ItemType() != FClassType)
        throw EOrvoException(QStringLiteral("mismatched System.Types in TOrvoItemList.Add(TOrvoItemList)"));
    // Counted up front so that adding a list to itself doubles it once.
    const int n = List.Count();
    FList.reserve(FList.size() + std::size_t(n));
    for (int i = 0; i < n; ++i)
        Add()->Assign(*List.FList[std::size_t(i)]);
}

void TOrvoItemList::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        throw EOrvoListError(ClassName(), Index);
    // Destroys the entry, so pointers to it obtained from Add or GetItem are no longer valid.
    FList.erase(FList.begin() + Index);
}

void TOrvoItemList::Clear()
{
    FList.clear();
}

TOrvoItem* TOrvoItemList::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw rtl::EListError(rtl::Format(QStringLiteral("List index out of bounds: %d"), {Index}));
    return FList[std::size_t(Index)].get();
}

int TOrvoItemList::IndexOf(int ID) const
{
    // Nothing keeps IDs unique; among duplicates the first entry in list order is found.
    for (int i = 0; i < Count(); ++i)
        if (FList[std::size_t(i)]->GetID() == ID)
            return i;
    return -1;
}

QString TOrvoItemList::GetIDsAsString(bool SelectedOnly) const
{
    QStringList ids;
    for (const auto& item : FList)
        if (!SelectedOnly || item->GetSelected())
            ids << QString::number(item->GetID());
    return ids.join(QLatin1Char(','));
}

bool TOrvoItemList::AnyItemHasChanged() const
{
    return std::any_of(FList.begin(), FList.end(), [](const auto& item) { return item->GetHasChanged(); });
}

void TOrvoItemList::Assign(const TOrvoItemList& Source)
{
    if (Source.ItemType() != FClassType)
        throw EOrvoException(QStringLiteral("cannot assign a TOrvoItemList containing ") +
                             Source.ItemType().ClassName() + QStringLiteral("s to a TOrvoItemList containing ") +
                             FClassType.ClassName() + QStringLiteral("s"));
    // Copying an entry onto itself would find no selection change, so clearing the flags gives the
    // same outcome.
    if (&Source == this) {
        for (const auto& item : FList)
            item->SetHasChanged(false);
        return;
    }
    const int n = Source.Count();
    for (int i = 0; i < std::min(Count(), n); ++i)
        FList[std::size_t(i)]->Assign(*Source.FList[std::size_t(i)]);
    while (Count() < n) {
        TOrvoItem* item = Add();
        // Add has already raised Count, so Count() - 1 is the index of both the new entry and its
        // source: going from 2 to 3 entries reads source entry 2.
        item->Assign(*Source.FList[std::size_t(Count() - 1)]);
        // Must come after Assign, which sets the flag from the selection alone and would leave an
        // unselected new entry unmarked.
        item->SetHasChanged(true);
    }
    while (Count() > n)
        Delete(Count() - 1);
}

void TOrvoItemList::Assign(QTreeWidget& ListView)
{
    const int n = ListView.topLevelItemCount();
    for (int i = 0; i < std::min(Count(), n); ++i)
        FList[std::size_t(i)]->Assign(*ListView.topLevelItem(i));
    // With 4 rows and 1 entry, row 0 has updated the existing entry, and rows 1 to 3 each get a
    // new one marked as changed.
    while (Count() < n) {
        TOrvoItem* item = Add();
        item->Assign(*ListView.topLevelItem(Count() - 1));
        item->SetHasChanged(true);
    }
    while (Count() > n)
        Delete(Count() - 1);
}

void TOrvoItemList::AssignTo(QTreeWidget& ListView) const
{
    TWidgetUpdateBracket bracket(&ListView);
    ListView.clear();
    auto& map = TOrvoItemListViewMap::GetInstance();
    for (const auto& item : FList)
        item->AssignTo(*map.Add(ListView));
}

void TOrvoItemList::AssignTo(rtl::TStringList& Strings) const
{
    TStringsUpdateGuard guard(Strings);
    Strings.Clear();
    Strings.SetCapacity(Count());
    for (const auto& item : FList)
        Strings.Add(item->GetDescription());
}

void TOrvoItemList::AssignTo(QTreeWidgetItem& Node) const
{
    TWidgetUpdateBracket bracket(Node.treeWidget());
    // takeChildren detaches the nodes and hands over their ownership, so they have to be deleted
    // here.
    qDeleteAll(Node.takeChildren());
    for (const auto& item : FList) {
        auto* child = new QTreeWidgetItem(&Node);
        child->setText(0, item->GetDescription());
        // Written directly, not through the map, so these children are given no check state.
        child->setData(0, OrvoIDRole, item->GetID());
    }
}

QString TOrvoItemList::ClassName() const
{
    return OrvoClassName(typeid(*this));
}

// ---- TOrvoItemListViewMap

TOrvoItemListViewMap::TOrvoItemListViewMap() = default;
// Defined here because the header only forward-declares rtl::TStringList, and destroying the
// unique_ptr needs the complete type.
TOrvoItemListViewMap::~TOrvoItemListViewMap() = default;

TOrvoItemListViewMap& TOrvoItemListViewMap::GetInstance()
{
    return InstanceOf<TOrvoItemListViewMap>();
}

rtl::TStringList& TOrvoItemListViewMap::GetSubItemIndexes()
{
    if (!FSubItemIndexes)
        FSubItemIndexes = std::make_unique<rtl::TStringList>();
    return *FSubItemIndexes;
}

void TOrvoItemListViewMap::ResetSubItemIndexes()
{
    GetSubItemIndexes().Clear();
}

void TOrvoItemListViewMap::InitListItem(QTreeWidgetItem& Row)
{
    // Starts at 1 so that the caption and ID in column 0 survive.
    for (int col = 1; col < Row.columnCount(); ++col) {
        Row.setData(col, Qt::DisplayRole, QVariant());
        Row.setData(col, OrvoIDRole, QVariant());
    }
    EnsureSubItems(Row);
}

void TOrvoItemListViewMap::EnsureSubItems(QTreeWidgetItem& Row)
{
    const int wanted = GetSubItemIndexes().Count();
    // Column 0 is the caption, so 3 registered names need 4 columns; writing column 3 back to
    // itself creates the missing ones.
    if (wanted > 0 && Row.columnCount() < wanted + 1)
        Row.setText(wanted, Row.text(wanted)); // grows the row to that many sub-items
}

int TOrvoItemListViewMap::GetID(QTreeWidgetItem& Row)
{
    EnsureSubItems(Row);
    // A row without ID data yields 0.
    return Row.data(0, OrvoIDRole).toInt();
}

void TOrvoItemListViewMap::SetID(QTreeWidgetItem& Row, int Value)
{
    EnsureSubItems(Row);
    Row.setData(0, OrvoIDRole, Value);
}

QString TOrvoItemListViewMap::GetDescription(QTreeWidgetItem& Row)
{
    EnsureSubItems(Row);
    return Row.text(0);
}

void TOrvoItemListViewMap::SetDescription(QTreeWidgetItem& Row, const QString& Value)
{
    EnsureSubItems(Row);
    Row.setText(0, Value);
}

QTreeWidgetItem* TOrvoItemListViewMap::Add(QTreeWidget& ListView)
{
    auto* row = new QTreeWidgetItem(&ListView);
    InitListItem(*row);
    return row;
}

bool TOrvoItemListViewMap::GetSelected(QTreeWidgetItem& Row)
{
    EnsureSubItems(Row);
    // A partially checked row counts as not selected.
    return Row.checkState(0) == Qt::Checked;
}

void TOrvoItemListViewMap::SetSelected(QTreeWidgetItem& Row, bool Value)
{
    EnsureSubItems(Row);
    Row.setFlags(Row.flags() | Qt::ItemIsUserCheckable);
    Row.setCheckState(0, Value ? Qt::Checked : Qt::Unchecked);
}

int TOrvoItemListViewMap::GetSubItemIndex(const QString& Name)
{
    auto& indexes = GetSubItemIndexes();
    // A registered line "Rate=2" makes the name Rate return 2, which is column 3 of the row.
    const int line = indexes.IndexOfName(Name);
    if (line < 0)
        throw EOrvoException(QStringLiteral("Invalid sub-item id: ") + Name);
    return rtl::StrToInt(indexes.ValueFromIndex(line));
}
