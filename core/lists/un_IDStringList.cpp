/*
 * Keeps a list of strings, each with an integer ID, and carries these pairs to and from combo
 * boxes, list widgets, radio groups and plain string lists, and out to trees. The ID lives in the
 * object slot of the wrapped string list and, in widget items, in their item data. Assign replaces
 * this list's content and adds the pairs one by one, while AssignTo replaces what the target held.
 * Positions are those of the wrapped list, so sorting or deleting shifts them, and an ID is the
 * steadier key.
 */
#include "un_IDStringList.h"
#include "core/controls/un_ControlData.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Interfaces.h"
#include "core/controls/un_RadioGroup.h"
#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace {

// Ties BeginUpdate and EndUpdate to a scope, so that an exception in between cannot leave the list
// in its updating state. It holds a reference, so the list must outlive it.
class TIDStringsUpdateGuard {
public:
    explicit TIDStringsUpdateGuard(rtl::TStringList& S) : FS(S) { FS.BeginUpdate(); }
    ~TIDStringsUpdateGuard() { FS.EndUpdate(); }
private:
    rtl::TStringList& FS;
};

} // namespace

TOrvoIDStringList::TOrvoIDStringList() : FStringList(std::make_unique<rtl::TStringList>()) {}
TOrvoIDStringList::~TOrvoIDStringList() = default;

bool TOrvoIDStringList::GetSorted() const { return FStringList->Sorted(); }
void TOrvoIDStringList::SetSorted(bool Value) { FStringList->SetSorted(Value); }
rtl::TDuplicates TOrvoIDStringList::GetDuplicates() const { return FStringList->Duplicates; }
void TOrvoIDStringList::SetDuplicates(rtl::TDuplicates Value) { FStringList->Duplicates = Value; }

void TOrvoIDStringList::Add(const QString& S, int ID)
{
    // The slot carries the number itself rather than an object; ObjectAsInt reads it back.
    FStringList->AddObject(S, rtl::TStringList::ObjectSlot(ID));
}

void TOrvoIDStringList::Add(const TOrvoIDStringList& List)
{
    const int n = List.Count(); // counted first: adding a list to itself doubles it once
    for (int i = 0; i < n; ++i)
        Add(List.FStringList->Strings(i), List.FStringList->ObjectAsInt(i));
}

void TOrvoIDStringList::Insert(const QString& S, int ID, int Index)
{
    FStringList->InsertObject(Index, S, rtl::TStringList::ObjectSlot(ID));
}

void TOrvoIDStringList::Delete(int Index) { FStringList->Delete(Index); }

void TOrvoIDStringList::Clear()
{
    TIDStringsUpdateGuard guard(*FStringList);
    FStringList->Clear();
}

int TOrvoIDStringList::Count() const { return FStringList->Count(); }
void TOrvoIDStringList::Sort() { FStringList->Sort(); }

QString TOrvoIDStringList::Text() const
{
    QString text;
    // The line break follows each string, the last one included; the IDs do not appear.
    for (int i = 0; i < Count(); ++i)
        text += FStringList->Strings(i) + FStringList->LineBreak;
    return text;
}

QString TOrvoIDStringList::GetIDsAsString() const
{
    QStringList ids;
    // IDs 3, 7 and 12 give "3,7,12"; an empty list gives an empty string.
    for (int i = 0; i < Count(); ++i)
        ids << QString::number(FStringList->ObjectAsInt(i));
    return ids.join(QLatin1Char(','));
}

int TOrvoIDStringList::GetIndexOfID(int ID) const
{
    // A linear search: when an ID occurs more than once, the lowest position is returned.
    for (int i = 0; i < Count(); ++i)
        if (FStringList->ObjectAsInt(i) == ID)
            return i;
    return -1;
}

int TOrvoIDStringList::GetIndexOfString(const QString& AStr) const
{
    return FStringList->IndexOf(AStr);
}

void TOrvoIDStringList::CheckIndex(int Index) const
{
    // Valid positions run from 0 to Count() - 1, so an empty list rejects each index. Insert and
    // Delete do not come through here but leave the index to the wrapped list.
    if (Index < 0 || Index >= Count())
        throw EOrvoListError(ClassName(), Index);
}

int TOrvoIDStringList::GetObjectID(int Index) const
{
    CheckIndex(Index);
    return FStringList->ObjectAsInt(Index);
}

QString TOrvoIDStringList::GetDescriptionValue(int Index) const
{
    CheckIndex(Index);
    return FStringList->Strings(Index);
}

void TOrvoIDStringList::SetDescriptionVaue(int Index, const QString& Value)
{
    CheckIndex(Index);
    FStringList->SetStrings(Index, Value);
}

void TOrvoIDStringList::Assign(const rtl::TStringList& Source)
{
    // Source may be the wrapped list itself, and Clear would then empty it before it was copied.
    if (&Source == FStringList.get())
        return;
    Clear();
    FStringList->SetCapacity(Source.Count());
    for (int i = 0; i < Source.Count(); ++i)
        Add(Source.Strings(i), Source.ObjectAsInt(i));
}

void TOrvoIDStringList::Assign(const TOrvoIDStringList& Source)
{
    if (&Source == this)
        return; // clearing first would lose the pairs
    Clear();
    FStringList->SetCapacity(Source.Count());
    Add(Source);
}

void TOrvoIDStringList::Assign(const QComboBox& Source)
{
    Clear();
    FStringList->SetCapacity(Source.count());
    // An item without an ID in its data yields 0, since toInt on an empty value gives 0.
    for (int i = 0; i < Source.count(); ++i)
        Add(Source.itemText(i), Source.itemData(i, OrvoIDRole).toInt());
}

void TOrvoIDStringList::Assign(const QListWidget& Source)
{
    Clear();
    FStringList->SetCapacity(Source.count());
    for (int i = 0; i < Source.count(); ++i) {
        const QListWidgetItem* item = Source.item(i);
        Add(item->text(), item->data(OrvoIDRole).toInt());
    }
}

void TOrvoIDStringList::Assign(const TRadioGroup& Source)
{
    Assign(Source.Items());
}

void TOrvoIDStringList::AssignTo(QComboBox& Dest) const
{
    TWidgetUpdateBracket bracket(&Dest);
    // Filling is not a user's choice: no change signals, and no row selected
    // until the caller selects one.
    QSignalBlocker blocker(&Dest);
    Dest.clear();
    // addItem stores its second argument under Qt::UserRole, while Assign reads OrvoIDRole; a
    // round trip of the IDs needs the two to be the same role.
    for (int i = 0; i < Count(); ++i)
        Dest.addItem(FStringList->Strings(i), FStringList->ObjectAsInt(i));
    // Must come after the loop: adding the first item to an empty combo box makes it the current
    // one.
    Dest.setCurrentIndex(-1);
}

void TOrvoIDStringList::AssignTo(QListWidget& Dest) const
{
    TWidgetUpdateBracket bracket(&Dest);
    QSignalBlocker blocker(&Dest);
    Dest.clear();
    for (int i = 0; i < Count(); ++i) {
        auto* item = new QListWidgetItem(FStringList->Strings(i));
        item->setData(OrvoIDRole, FStringList->ObjectAsInt(i));
        // The list widget takes ownership of the item here and deletes it on clear.
        Dest.addItem(item);
    }
}

void TOrvoIDStringList::AssignTo(QTreeWidget& Dest) const
{
    TWidgetUpdateBracket bracket(&Dest);
    Dest.clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(Count());
    for (int i = 0; i < Count(); ++i) {
        auto* item = new QTreeWidgetItem(QStringList{FStringList->Strings(i)});
        item->setData(0, OrvoIDRole, FStringList->ObjectAsInt(i));
        items << item;
    }
    // Added in one call, which spares the tree an insertion per row; the tree then owns the items.
    // Its signals are not blocked here, unlike in the combo box and list widget overloads.
    Dest.addTopLevelItems(items);
}

void TOrvoIDStringList::AssignTo(TRadioGroup& Dest) const
{
    AssignTo(Dest.Items());
}

void TOrvoIDStringList::AssignTo(QTreeWidgetItem& Dest) const
{
    // takeChildren only detaches the old children and passes their ownership on, so they must be
    // deleted here.
    qDeleteAll(Dest.takeChildren());
    for (int i = 0; i < Count(); ++i) {
        // The constructor appends the new item to Dest, which then owns it.
        auto* child = new QTreeWidgetItem(&Dest, QStringList{FStringList->Strings(i)});
        child->setData(0, OrvoIDRole, FStringList->ObjectAsInt(i));
    }
}

void TOrvoIDStringList::AssignTo(rtl::TStringList& Dest) const
{
    // Clearing the target would wipe the pairs if it is the wrapped list itself.
    if (&Dest == FStringList.get())
        return;
    TIDStringsUpdateGuard guard(Dest);
    Dest.Clear();
    Dest.SetCapacity(Count());
    // The slots are copied as they are, so the IDs go along and ObjectAsInt reads them in Dest
    // too.
    for (int i = 0; i < Count(); ++i)
        Dest.AddObject(FStringList->Strings(i), FStringList->Objects(i));
}

QString TOrvoIDStringList::ClassName() const
{
    return OrvoClassName(typeid(*this));
}
