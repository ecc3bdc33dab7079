// The light list items of the shared types and their lists.
#include "un_Types.h"
#include "platform/rtl/Format.h"
#include "core/controls/un_ControlData.h"
#include "core/functions/un_functions.h"
#include <QListWidget>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace {

// Used both to write a stamp into a row and to parse it back, so the two directions have to keep
// the same format. Seconds are the finest part, and fractions do not survive the round trip.
const QString unTypesStampFormat = QStringLiteral("yyyy/mm/dd hh:mm:ss");

// Starts at column 1 so that the caption and ID in column 0 stay. Text and stored ID are both
// removed, or a reused row would keep an ID without its text.
void unTypesClearSubItems(QTreeWidgetItem& Row)
{
    for (int col = 1; col < Row.columnCount(); ++col) {
        Row.setData(col, Qt::DisplayRole, QVariant());
        Row.setData(col, OrvoIDRole, QVariant());
    }
}

// Adds the checkable flag to the flags already set, so the row stays selectable and enabled as
// before.
void unTypesSetChecked(QTreeWidgetItem& Row, bool Checked)
{
    Row.setFlags(Row.flags() | Qt::ItemIsUserCheckable);
    Row.setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
}

// Resizes Dest to Source's count, then assigns entry by entry.
void unTypesAssignItemByItem(TOrvoItemList& Dest, const TOrvoItemList& Source)
{
    while (Dest.Count() > Source.Count()) Dest.Delete(Dest.Count() - 1);
    while (Dest.Count() < Source.Count()) Dest.Add();
    // The counts are equal here, so each index is valid in both lists. A Dest of 5 against a
    // Source of 3 has lost indexes 4 and 3, and the remaining entries are overwritten in place
    // rather than replaced.
    for (int i = 0; i < Source.Count(); ++i) Dest.GetItem(i)->Assign(*Source.GetItem(i));
}

} // namespace

// ---- TOrvoGroupItem

void TOrvoGroupItem::Assign(const TOrvoItem& Source)
{
    // The pointer form of the cast yields null for another item type instead of throwing. In that
    // case nothing is copied, not even the base fields, unlike the Assign methods below, which
    // copy the base part first.
    if (auto* src = dynamic_cast<const TOrvoGroupItem*>(&Source)) {
        TOrvoItem::Assign(Source);
        FGroupID = src->FGroupID;
    }
}

// Reading from a row leaves the item unchanged.
void TOrvoGroupItem::Assign(QTreeWidgetItem& /*Row*/) {}

// ---- TOrvoStatus

void TOrvoStatus::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    // A source of another type still supplies the base fields; the timestamp then keeps its former
    // value.
    if (auto* src = dynamic_cast<const TOrvoStatus*>(&Source)) FTimestamp = src->FTimestamp;
}

void TOrvoStatus::Assign(QTreeWidgetItem& Row)
{
    TOrvoItem::Assign(Row);
    // Reset before the column is looked at, so a row without a second column, or with an empty
    // one, does not leave the previous timestamp behind.
    FTimestamp = 0;
    const QString text = Row.columnCount() > 1 ? Row.text(1) : QString();
    if (text.isEmpty()) return;
    try {
        FTimestamp = fn::FormatStrToDateTime(unTypesStampFormat, text);
    } catch (const rtl::EConvertError&) {
        // Text that does not fit the format counts as no timestamp. Other exception types pass on
        // to the caller.
        FTimestamp = 0;
    }
}

void TOrvoStatus::AssignTo(QTreeWidgetItem& Row) const
{
    TOrvoItem::AssignTo(Row);
    // Has to run before the stamp is written, or it would wipe column 1 again.
    unTypesClearSubItems(Row);
    // Zero stands for no timestamp and is shown as empty text, which Assign reads back as zero.
    Row.setText(1, FTimestamp.Value == 0 ? QString() : rtl::FormatDateTime(unTypesStampFormat, FTimestamp));
}

TOrvoStatusList::TOrvoStatusList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoStatus>()) {}

// ---- items that copy their own fields only

void TOrvoViewPermItem::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    if (auto* src = dynamic_cast<const TOrvoViewPermItem*>(&Source)) FTestDatabaseOnly = src->FTestDatabaseOnly;
}

void TOrvoCustTypeItem::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    if (auto* src = dynamic_cast<const TOrvoCustTypeItem*>(&Source))
        FEngagementDateApplicable = src->FEngagementDateApplicable;
}

TOrvoCustTypeList::TOrvoCustTypeList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoCustTypeItem>()) {}

void TOrvoCustTaskFilter::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    if (auto* src = dynamic_cast<const TOrvoCustTaskFilter*>(&Source)) {
        FEnabled = src->FEnabled;
        FTaskSubCategoryID = src->FTaskSubCategoryID;
    }
}

TOrvoCustTaskFilterList::TOrvoCustTaskFilterList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoCustTaskFilter>()) {}

// Refills the view from scratch, one row for each filter, with the enabled state as the check
// mark.
void TOrvoCustTaskFilterList::AssignTo(QTreeWidget& ListView) const
{
    // Lives until the method returns, so it spans both the clearing and the refilling.
    TWidgetUpdateBracket bracket(&ListView);
    // Deletes the old rows, so a repeated call does not append duplicates. Pointers to earlier
    // rows are invalid from here on.
    ListView.clear();
    for (auto* entry : *this) {
        // An unchecked cast: it relies on the list holding nothing but TOrvoCustTaskFilter
        // entries.
        auto* item = static_cast<const TOrvoCustTaskFilter*>(entry);
        // Passing the view as parent appends the row and hands its ownership to the view, so it is
        // not deleted here.
        auto* row = new QTreeWidgetItem(&ListView);
        row->setText(0, item->GetDescription());
        row->setText(1, QString::number(item->GetTaskSubCategoryID()));
        unTypesSetChecked(*row, item->GetEnabled());
    }
}

void TOrvoCustTaskFilterList::AssignTo(QListWidget& CheckList) const
{
    TWidgetUpdateBracket bracket(&CheckList);
    CheckList.clear();
    for (auto* entry : *this) {
        auto* item = static_cast<const TOrvoCustTaskFilter*>(entry);
        auto* line = new QListWidgetItem(item->GetDescription(), &CheckList);
        // The sub-category ID is hidden data here, whereas the tree version shows it as text in
        // column 1.
        line->setData(OrvoIDRole, item->GetTaskSubCategoryID());
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(item->GetEnabled() ? Qt::Checked : Qt::Unchecked);
    }
}

// ---- TOrvoStatistic

INullDateTimePtr TOrvoStatistic::GetMinCDT() const
{
    // Created on the first request, even through a const statistic. Later calls return the same
    // object, so a change made through the pointer changes this statistic.
    if (!FMinCDT) FMinCDT = CreateNullDateTime();
    return FMinCDT;
}

INullDateTimePtr TOrvoStatistic::GetMaxCDT() const
{
    if (!FMaxCDT) FMaxCDT = CreateNullDateTime();
    return FMaxCDT;
}

void TOrvoStatistic::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    if (auto* src = dynamic_cast<const TOrvoStatistic*>(&Source)) {
        FLineCount = src->FLineCount;
        FCustomerCount = src->FCustomerCount;
        // Copies the value into this statistic's own object. Copying the pointer instead would
        // make both statistics share one date.
        GetMinCDT()->Assign(src->GetMinCDT());
        GetMaxCDT()->Assign(src->GetMaxCDT());
    }
}

void TOrvoStatistic::AssignTo(QTreeWidgetItem& Row) const
{
    TOrvoItem::AssignTo(Row);
    Row.setText(1, GetMinCDT()->GetAsString());
    Row.setText(2, GetMaxCDT()->GetAsString());
    Row.setText(3, QString::number(FLineCount));
    Row.setText(4, QString::number(FCustomerCount));
}

TOrvoStatisticList::TOrvoStatisticList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoStatistic>()) {}

void TOrvoStatisticList::AssignTo(QTreeWidget& ListView) const
{
    // The order has to match the column numbers that TOrvoStatistic::AssignTo writes: 1 and 2 for
    // the dates, 3 and 4 for the counts.
    const QStringList captions{QStringLiteral("Service"), QStringLiteral("Min Call DateTime"),
                               QStringLiteral("Max Call DateTime"), QStringLiteral("Line Count"),
                               QStringLiteral("Cust Count")};
    // Widens but does not narrow: a view with 2 columns gets 5, one with 7 keeps 7.
    if (ListView.columnCount() < captions.size()) ListView.setColumnCount(int(captions.size()));
    ListView.setHeaderLabels(captions);
    TOrvoItemList::AssignTo(ListView);
}

// ---- TOrvoCustClash

void TOrvoCustClash::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    if (auto* src = dynamic_cast<const TOrvoCustClash*>(&Source)) {
        FAcctNo = src->FAcctNo;
        FAcctName = src->FAcctName;
        FOwnerName = src->FOwnerName;
        FAcctStatus = src->FAcctStatus;
        FLastContactDate = src->FLastContactDate;
        FOffice = src->FOffice;
    }
}

void TOrvoCustClash::AssignTo(QTreeWidgetItem& Row) const
{
    TOrvoItem::AssignTo(Row);
    // Written after the base call, so the account number replaces any text the base put into
    // column 0.
    Row.setText(0, FAcctNo);
    Row.setText(1, FAcctName);
    Row.setText(2, FOwnerName);
    Row.setText(3, FOffice);
    Row.setText(4, FAcctStatus);
    // Never contacted: no date, not the calendar's day zero.
    Row.setText(5, FLastContactDate == rtl::TDateTime(0) ? QString() : rtl::FormatDateTime(unTypesStampFormat, FLastContactDate));
}

TOrvoCustClashList::TOrvoCustClashList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoCustClash>()) {}

// ---- TOrvoProfDataTypeInfo

void TOrvoProfDataTypeInfo::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    if (auto* src = dynamic_cast<const TOrvoProfDataTypeInfo*>(&Source)) FBaseTypeID = src->FBaseTypeID;
}

TOrvoProfDataTypeInfoList::TOrvoProfDataTypeInfoList()
    : TOrvoItemList(TOrvoItemClass::Of<TOrvoProfDataTypeInfo>()) {}

void TOrvoProfDataTypeInfoList::AssignTo(rtl::TStringList& Strings) const
{
    Strings.Clear();
    // The object slot carries the ID as a number, not a pointer to the item, so it stays usable
    // after this list is gone.
    for (auto* item : *this) Strings.AddObject(item->GetDescription(), rtl::TStringList::ObjectSlot(item->GetID()));
}

// ---- TOrvoCustPABXTechItem

void TOrvoCustPABXTechItem::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    if (auto* src = dynamic_cast<const TOrvoCustPABXTechItem*>(&Source)) {
        FSupplier = src->FSupplier;
        FSupplierID = src->FSupplierID;
    }
}

TOrvoCustPABXTechList::TOrvoCustPABXTechList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoCustPABXTechItem>()) {}

void TOrvoCustPABXTechList::AssignTo(QTreeWidget& ListView) const
{
    TWidgetUpdateBracket bracket(&ListView);
    ListView.clear();
    // The view's column count selects the layout. With two or more columns the supplier takes
    // column 0 and the description moves to column 1; with fewer, the description takes column 0.
    // The item's ID moves with its description, so code that reads it back has to look in the same
    // column.
    const bool withSupplier = ListView.columnCount() >= 2;
    for (auto* entry : *this) {
        auto* item = static_cast<const TOrvoCustPABXTechItem*>(entry);
        auto* row = new QTreeWidgetItem(&ListView);
        unTypesSetChecked(*row, item->GetSelected());
        if (withSupplier) {
            row->setText(0, item->GetSupplier());
            row->setData(0, OrvoIDRole, item->GetSupplierID());
            row->setText(1, item->GetDescription());
            row->setData(1, OrvoIDRole, item->GetID());
        } else {
            row->setText(0, item->GetDescription());
            row->setData(0, OrvoIDRole, item->GetID());
        }
    }
}

// ---- TOrvoLineRenewalItem

void TOrvoLineRenewalItem::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    if (auto* src = dynamic_cast<const TOrvoLineRenewalItem*>(&Source)) FRenewalDate = src->FRenewalDate;
}

TOrvoLineRenewalList::TOrvoLineRenewalList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoLineRenewalItem>()) {}

// A list of the same kind is copied entry by entry, so the renewal dates come along through the
// items' own Assign; another kind is left to the base class. Assigning a list to itself does
// nothing.
void TOrvoLineRenewalList::Assign(const TOrvoItemList& Source)
{
    if (&Source == this) return;
    if (dynamic_cast<const TOrvoLineRenewalList*>(&Source))
        unTypesAssignItemByItem(*this, Source);
    else
        TOrvoItemList::Assign(Source);
}

void TOrvoLineRenewalList::AssignTo(QTreeWidget& ListView) const
{
    TWidgetUpdateBracket bracket(&ListView);
    ListView.clear();
    for (auto* entry : *this) {
        auto* item = static_cast<const TOrvoLineRenewalItem*>(entry);
        auto* row = new QTreeWidgetItem(&ListView);
        row->setText(0, rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), item->GetRenewalDate()));
        row->setData(0, OrvoIDRole, item->GetID());
    }
}

// ---- TOrvoBasicEmailItem

void TOrvoBasicEmailItem::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    if (auto* src = dynamic_cast<const TOrvoBasicEmailItem*>(&Source)) {
        FName = src->FName;
        FEmailAddress = src->FEmailAddress;
    }
}

// Copies the ID, name and address; whatever else the base class holds stays as it was in Dest.
// Assign, by contrast, runs the base copy as well.
void TOrvoBasicEmailItem::AssignTo(TOrvoBasicEmailItem& Dest) const
{
    Dest.SetID(GetID());
    Dest.FName = FName;
    Dest.FEmailAddress = FEmailAddress;
}

void TOrvoBasicEmailItem::AssignTo(QTreeWidgetItem& Row) const
{
    // Stores the item's address, not its ID, under OrvoIDRole. The value is good only while the
    // item exists, so refill the view after removing entries. Code that reads it back has to cast
    // the void pointer to TOrvoBasicEmailItem, the type it was made from.
    Row.setData(0, OrvoIDRole, QVariant::fromValue(const_cast<void*>(static_cast<const void*>(this))));
    Row.setText(0, FName);
    Row.setText(1, FEmailAddress);
}

TOrvoBasicEmailList::TOrvoBasicEmailList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoBasicEmailItem>()) {}

void TOrvoBasicEmailList::Assign(const TOrvoItemList& Source)
{
    if (&Source == this) return;
    if (dynamic_cast<const TOrvoBasicEmailList*>(&Source))
        unTypesAssignItemByItem(*this, Source);
    else
        TOrvoItemList::Assign(Source);
}

void TOrvoBasicEmailList::AssignTo(QTreeWidget& ListView) const
{
    TWidgetUpdateBracket bracket(&ListView);
    ListView.clear();
    for (auto* item : *this) {
        auto* row = new QTreeWidgetItem(&ListView);
        item->AssignTo(*row);
    }
}

void TOrvoBasicEmailList::DeleteItemByID(int ID)
{
    // Runs backwards so that a deletion does not shift entries still to be visited. With IDs 4, 7,
    // 7 and ID 7, index 2 goes first, then index 1; duplicates all go, and an unknown ID changes
    // nothing.
    for (int i = Count() - 1; i >= 0; --i)
        if (GetItem(i)->GetID() == ID) Delete(i);
}

QString TOrvoBasicEmailList::ItemsToString() const
{
    QStringList addresses;
    for (auto* item : *this) addresses.append(static_cast<const TOrvoBasicEmailItem*>(item)->GetEmailAddress());
    // An empty list gives an empty string. An entry without an address still takes its place,
    // leaving two separators side by side.
    return addresses.join(u';');
}
