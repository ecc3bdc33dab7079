/*
 * Fills the base picker with the departments read through the user groupings, plus an "<all>"
 * entry.
 */
#include "fr_SelectDepartment.h"
#include "core/lists/un_ItemList.h"
#include "shell/users/un_UserGroupings.h"

#include <QLabel>

TfrSelectDepartment::TfrSelectDepartment(QWidget* AOwner) : TfrSelectFromComboBox(AOwner)
{
    setObjectName(QStringLiteral("frSelectDepartment"));
    lblCaption->setText(QStringLiteral("Department: "));
}

void TfrSelectDepartment::LoadItems()
{
    // Marks the frame as loaded first, so that GetItems, reached through SetSortedEntries, does
    // not start another load.
    TfrSelectFromComboBox::LoadItems();
    TOrvoItemList groups;
    {
        TOrvoUserGroupings groupings;
        groupings.GetUserGroups(OrvoDepartmentsUserGroupingID, groups, -1);
    }
    std::vector<TSelectEntry> entries;
    entries.reserve(size_t(groups.Count()) + 1);
    for (int i = 0; i < groups.Count(); ++i)
        entries.push_back({groups.GetItem(i)->GetID(), groups.GetItem(i)->GetDescription()});
    // Added before sorting, so its place follows from the text comparison; ID -1 tells it from a
    // real department.
    entries.push_back({-1, QStringLiteral("<all>")});
    SetSortedEntries(std::move(entries));
}
