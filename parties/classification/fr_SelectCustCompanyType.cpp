#include "fr_SelectCustCompanyType.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

#include <QLabel>

TfrSelectCustCompanyType::TfrSelectCustCompanyType(QWidget* AOwner) : TfrSelectFromComboBox(AOwner)
{
    setObjectName(QStringLiteral("frSelectCustCompanyType"));
    lblCaption->setText(QStringLiteral("Company Type:"));
}

void TfrSelectCustCompanyType::LoadItems()
{
    TfrSelectFromComboBox::LoadItems();
    ISelectableIdStrListPtr items = GetItems();
    items->Clear();
    dbproc::QueryDatabase(QStringLiteral("select id, description from dbo.companyType order by description"),
                          [this](db::DataSet& Row) { AddEntry(Row.Fields(0).AsInteger(), Row.Fields(1).AsString()); });
    // The combo box takes its first entry by itself; the customer's own type is set by the caller.
    IIdentityDescriptionPtr none;
    items->SelectID(-1, none);
}
