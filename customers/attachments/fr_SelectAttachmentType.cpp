/*
 * Fills the attachment type picker with its fixed entries, then the database's types, and starts
 * over on the first entry whenever the variant is set.
 */
#include "fr_SelectAttachmentType.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/data/Fields.h"

#include <QLabel>

TfrSelectAttachmentType::TfrSelectAttachmentType(QWidget* AOwner) : TfrSelectFromComboBox(AOwner)
{
    setObjectName(QStringLiteral("frSelectAttachmentType"));
    lblCaption->setText(QStringLiteral("Type:"));
}

void TfrSelectAttachmentType::SetIsFilterVersion(bool Value)
{
    FIsFilterVersion = Value;
    // The load runs even when the value is unchanged, so a selection made earlier falls back to
    // the first entry.
    ReloadItems();
}

void TfrSelectAttachmentType::LoadItems()
{
    TfrSelectFromComboBox::LoadItems();
    ISelectableIdStrListPtr items = GetItems();
    items->Clear();
    if (FIsFilterVersion) {
        AddEntry(-1, QStringLiteral("<all>"));
        AddEntry(0, QStringLiteral("<none>"));
    } else {
        AddEntry(-1, QStringLiteral("<none>"));
    }
    dbproc::QueryDatabase(QStringLiteral("select id, Description from dbo.AttachmentType order by Description"),
                          [this](db::DataSet& Row) {
                              // A row without an ID gets -1, the same ID as the fixed first entry.
                              AddEntry(Row.Fields(0).IsNull() ? -1 : Row.Fields(0).AsInteger(), Row.Fields(1).AsString());
                          });
    items->SelectFirst();
}
