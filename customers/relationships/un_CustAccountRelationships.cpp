/*
 * Copies account relationships between items and shows them as rows in a tree widget. Filling a
 * view clears it, skips items marked deleted and lets each remaining item write its own columns.
 * Row positions can therefore differ from list indexes.
 */
#include "un_CustAccountRelationships.h"
#include "core/controls/un_ControlData.h"
#include "core/domain/un_Exceptions.h"
#include "platform/rtl/Format.h"
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <algorithm>

void TOrvoCustAccountRelationship::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    const auto* src = dynamic_cast<const TOrvoCustAccountRelationship*>(&Source);
    if (!src)
        return;
    FSlaveCustID = src->FSlaveCustID;
    FMasterCustID = src->FMasterCustID;
    FTimestamped = src->FTimestamped;
    FContactID = src->FContactID;
    FSlaveAcctNo = src->FSlaveAcctNo;
    FSlaveAcctName = src->FSlaveAcctName;
    FDeleted = src->FDeleted;
    FSlaveCustCompanyID = src->FSlaveCustCompanyID;
    if (src->FDeleted)
        SetHasChanged(true);
}

void TOrvoCustAccountRelationship::AssignTo(QTreeWidgetItem& Row) const
{
    TOrvoItem::AssignTo(Row);
    Row.setText(0, FSlaveAcctNo);
    // Column 0 holds the account number, so the name goes to column 1 at the earliest. With one
    // column present next is 1; with three it is 3 and the time goes to 4.
    const int next = std::max(1, Row.columnCount());
    Row.setText(next, FSlaveAcctName);
    Row.setText(next + 1, rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:mm:ss"), FTimestamped));
}

TOrvoCustAccountRelationshipList::TOrvoCustAccountRelationshipList()
    : TOrvoItemList(TOrvoItemClass::Of<TOrvoCustAccountRelationship>())
{
}

TOrvoCustAccountRelationshipList::TOrvoCustAccountRelationshipList(const TOrvoItemClass& AClassType)
    : TOrvoItemList(AClassType)
{
}

void TOrvoCustAccountRelationshipList::AssignTo(QTreeWidget& ListView) const
{
    TWidgetUpdateBracket bracket(&ListView);
    ListView.clear();
    for (int i = 0; i < Count(); ++i) {
        const TOrvoCustAccountRelationship* item = GetRelationship(i);
        if (item->GetDeleted())
            continue;
        if (QTreeWidgetItem* row = TOrvoItemListViewMap::GetInstance().Add(ListView))
            item->AssignTo(*row);
    }
}

// Searches from the front and does not skip deleted items, so check GetDeleted() before treating a
// hit as current.
int TOrvoCustAccountRelationshipList::IndexOfSlaveCustID(int ID) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetRelationship(i)->GetSlaveCustID() == ID)
            return i;
    return -1;
}
