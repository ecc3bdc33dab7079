/*
 * Fills the picker with the account types valid for one company and settles which is chosen after
 * each load. SetCompanyID stores the company and reloads; LoadItems remembers the choice, replaces
 * the entries and selects again.
 */
#include "fr_SelectBankAccountType.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Identity.h"
#include "core/lists/un_OrvoInterfacedTStrings.h"

#include <QLabel>

TfrSelectBankAccountType::TfrSelectBankAccountType(QWidget* AOwner) : TfrSelectFromComboBox(AOwner)
{
    setObjectName(QStringLiteral("frSelectBankAccountType"));
    lblCaption->setText(QStringLiteral("Bank Account Type: "));
}

void TfrSelectBankAccountType::LoadItems()
{
    TfrSelectFromComboBox::LoadItems();
    ISelectableIdStrListPtr items = GetItems();
    int remembered = -1;
    // Read before Clear so that the choice can be put back; a failure to read it counts as nothing
    // chosen.
    try {
        remembered = items->GetSelectedID();
    } catch (const std::exception&) {
        remembered = -1;
    }
    const TResultset rows = dbproc::QueryDatabaseToVariantArray(
        QStringLiteral("exec dbo.spViewValidBankAccountTypesForCompany :CompanyID"), {FCompanyID});
    items->Clear();
    // The result is indexed by column first: rows.at(0) holds the IDs, rows.at(1) the names. Fewer
    // than two columns give no entries.
    const int count = rows.size() < 2 ? 0 : int(rows.at(0).size());
    for (int row = 0; row < count; ++row) {
        const QVariant id = rows.at(0).at(row);
        AddEntry(id.isNull() || !id.isValid() ? -1 : id.toInt(), rows.at(1).at(row).toString());
    }
    IIdentityDescriptionPtr chosen;
    const auto selectIfOffered = [&](int ID) {
        for (int i = 0; i < items->Count(); ++i)
            if (std::dynamic_pointer_cast<IIdentityDescription>(items->Item(i))->getId() == ID) {
                items->SelectID(ID, chosen);
                return true;
            }
        return false;
    };
    if (!selectIfOffered(1))
        items->SelectID(-1, chosen);
    // Comes last to override the default. With 3 remembered, types 1 and 2 leave 1 chosen, while
    // types 1 and 3 end on 3.
    if (remembered != -1)
        selectIfOffered(remembered);
}

void TfrSelectBankAccountType::SetCompanyID(int Value)
{
    FCompanyID = Value;
    ReloadItems();
}
