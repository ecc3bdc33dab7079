#include "fr_SelectPersonIdentityNumberType.h"
#include "core/data/un_dbProcedures.h"

#include <QLabel>

TfrSelectPersonIdentityNumberType::TfrSelectPersonIdentityNumberType(QWidget* AOwner) : TfrSelectFromComboBox(AOwner)
{
    setObjectName(QStringLiteral("frSelectPersonIdentityNumberType"));
    lblCaption->setText(QStringLiteral("ID Type: "));
}

void TfrSelectPersonIdentityNumberType::LoadItems()
{
    TfrSelectFromComboBox::LoadItems();
    const TResultset rows = dbproc::QueryDatabaseToVariantArray(
        QStringLiteral("select id, Description from dbo.PersonIdNumberType order by Description"), {});
    ISelectableIdStrListPtr items = GetItems();
    items->Clear();
    // Goes in ahead of the rows, and nothing sorts afterwards, so it stays on top and is the entry
    // selected at the end.
    AddNullItem(QStringLiteral("<none>"));
    // The result is indexed by column, then row: three types give rows[0] three IDs and rows[1]
    // three descriptions.
    const int count = rows.isEmpty() ? 0 : int(rows[0].size());
    for (int r = 0; r < count; ++r) {
        const QVariant id = rows[0][r];
        const bool noID = id.isNull() || !id.isValid() || id.toString().trimmed().isEmpty();
        AddEntry(noID ? -1 : id.toInt(), rows.size() > 1 ? rows[1][r].toString() : QString());
    }
    items->SelectFirst();
}
