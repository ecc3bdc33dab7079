/*
 * Fills the bank picker from the database and keeps each bank's universal branch code in a second
 * list. LoadItems builds both lists in one pass, and GetSelectedUniversalBranchCode uses the combo
 * box index as the position in the second.
 */
#include "fr_SelectBank.h"
#include "core/data/un_dbProcedures.h"
#include "core/lists/un_OrvoInterfacedTStrings.h"
#include "platform/data/DataSet.h"

#include <QComboBox>
#include <QLabel>

TfrSelectBank::TfrSelectBank(QWidget* AOwner) : TfrSelectFromComboBox(AOwner)
{
    setObjectName(QStringLiteral("frSelectBank"));
    lblCaption->setText(QStringLiteral("Bank:"));
}

void TfrSelectBank::LoadItems()
{
    TfrSelectFromComboBox::LoadItems();
    ISelectableIdStrListPtr items = GetItems();
    items->Clear();
    // Emptied together with the entries; otherwise a reload would append codes behind the old ones
    // and positions would no longer match.
    FUniversalBranchCodes.clear();
    dbproc::QueryDatabase(QStringLiteral("select id, description, universalBranchCode from dbo.Bank order by description"),
                          [this](db::DataSet& Row) {
                              AddEntry(dbproc::GetDBIntFieldValue(Row.FieldByName(QStringLiteral("id"))),
                                       Row.FieldByName(QStringLiteral("description")).AsString());
                              FUniversalBranchCodes.append(Row.FieldByName(QStringLiteral("universalBranchCode")).AsString());
                          });
}

QString TfrSelectBank::GetSelectedUniversalBranchCode()
{
    const int index = FComboBox->currentIndex();
    // Without a chosen bank, or with an index outside the codes, the answer is an empty string.
    if (GetItems()->GetSelectedID() == -1 || index < 0 || index >= FUniversalBranchCodes.size())
        return {};
    return FUniversalBranchCodes.at(index);
}
