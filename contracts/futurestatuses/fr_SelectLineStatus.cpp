/*
 * Fills a combo box with line statuses from the database and selects in it by ID; LoadItems has to
 * run before SelectStatus, which searches the entries already loaded.
 */
#include "fr_SelectLineStatus.h"
#include "dm_LineStatus.h"
#include "core/domain/un_Identity.h"

#include <QLabel>

TfrSelectLineStatus::TfrSelectLineStatus(QWidget* AOwner) : TfrSelectFromComboBox(AOwner)
{
    setObjectName(QStringLiteral("frSelectLineStatus"));
    lblCaption->setText(QStringLiteral("Status:"));
}

void TfrSelectLineStatus::LoadItems()
{
    TfrSelectFromComboBox::LoadItems();
    ISelectableIdStrListPtr items = GetItems();
    TdmLineStatus().Load(*items);
    items->SelectFirst();
}

void TfrSelectLineStatus::SelectStatus(int StatusID)
{
    ISelectableIdStrListPtr items = GetItems();
    for (int i = 0; i < items->Count(); ++i)
        if (std::dynamic_pointer_cast<IIdentityDescription>(items->Item(i))->getId() == StatusID) {
            IIdentityDescriptionPtr item;
            items->SelectID(StatusID, item);
            return;
        }
    // Reached only when no loaded entry has the ID; the entry is added first so that SelectID has
    // something to select.
    AddEntry(StatusID, QStringLiteral("<Unknown>"));
    IIdentityDescriptionPtr item;
    items->SelectID(StatusID, item);
}

int TfrSelectLineStatus::GetSelectedStatusID() { return GetItems()->GetSelectedID(); }
