/*
 * Shows one account's allocation as a tree row.
 */
#include "un_ContractLeaseCustHistoryList.h"
#include "platform/rtl/Format.h"
#include <QTreeWidgetItem>

void TOrvoContractLeaseCustHistory::AssignTo(QTreeWidgetItem& Row) const
{
    TOrvoItem::AssignTo(Row);
    Row.setText(0, FAcctNo);
    Row.setText(1, FAcctName);
    Row.setText(2, rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:mm:ss"), FActiveDate));
    Row.setText(3, GetDisconDate()->GetAsString());
}

INullDateTimePtr TOrvoContractLeaseCustHistory::GetDisconDate() const
{
    // Created on first use, even from the const AssignTo; callers share this holder, so a date set
    // through it shows in the row.
    if (!FDisconDate)
        FDisconDate = CreateNullDateTime();
    return FDisconDate;
}
