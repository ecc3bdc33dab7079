/*
 * Fills a drop-down with the account codes of one fixed group, followed by an entry for all of
 * them, and can take the pending run out again. RemovePending works on the loaded items, so it has
 * to be called again after each LoadItems.
 */
#include "fr_SelectAccountCode.h"
#include "un_AccountCodes.h"
#include "core/lists/un_IDStringList.h"

#include <QLabel>

TfrSelectAccountCode::TfrSelectAccountCode(QWidget* AOwner) : TfrSelectFromComboBox(AOwner)
{
    setObjectName(QStringLiteral("frSelectAccountCode"));
    lblCaption->setText(QStringLiteral("Account Code:"));
}

void TfrSelectAccountCode::LoadItems()
{
    TfrSelectFromComboBox::LoadItems();
    TOrvoAccountCodes codes;
    codes.SetSearchColumn(QStringLiteral("ShortDesc"));
    codes.SetSearchText(QStringLiteral("%"));
    TOrvoIDStringList list;
    codes.GetAccountCodesForGroup(AccountCodeGroupID, list);
    ISelectableIdStrListPtr items = GetItems();
    items->Clear();
    for (int i = 0; i < list.Count(); ++i)
        AddEntry(list.GetObjectID(i), list.GetDescriptionValue(i));
    AddNullItem(QStringLiteral("<all>"));
    // With no runs in the group, "<all>" is the first entry and gets selected.
    items->SelectFirst();
}

void TfrSelectAccountCode::RemovePending()
{
    ISelectableIdStrListPtr items = GetItems();
    for (int i = 0; i < items->Count(); ++i) {
        const auto item = std::dynamic_pointer_cast<IIdentityDescription>(items->Item(i));
        if (item && item->getId() == PendingAccID) {
            items->Delete(i);
            // Leaves at once, since the deletion shifts the later indexes.
            return;
        }
    }
}
