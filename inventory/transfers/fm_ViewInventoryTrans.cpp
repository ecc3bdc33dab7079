/*
 * Sets up a searchable list dialog for stored inventory transactions. The base class runs the
 * list, and the overrides here hand it the data interface, the edit form, the key field, the
 * default search field and the grid columns. The constructor fixes the window's look and the
 * rights on its actions, and AfterConstruction then picks the search column.
 */
#include "fm_ViewInventoryTrans.h"
#include "fm_InventoryTran.h"
#include "inventory/transactions/dm_InventoryTrans.h"
#include "shell/base/un_SecureAction.h"

namespace {
constexpr int ListSecurityID = 131;
constexpr int NewTransactionSecurityID = 132;
} // namespace

TfmViewInventoryTrans::TfmViewInventoryTrans(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmViewInventoryTrans"));
    setWindowTitle(QStringLiteral("View Inventory Transactions"));
    resize(1000, 500);
    // Edit and insert carry separate security IDs, so the right to open a stored transaction can
    // differ from the right to create one.
    actEditRec->SetSecurityID(ListSecurityID);
    actInsertRec->SetSecurityID(NewTransactionSecurityID);
}

// The text passed to SetSearchColumn must equal the title that GetGridColumns gives TransactionNo,
// so change both together.
void TfmViewInventoryTrans::AfterConstruction()
{
    TfmDBSearchableSelect::AfterConstruction();
    // The box lists column titles: the default field "TransactionNo" is offered as its title.
    SetSearchColumn(QStringLiteral("Transaction No"));
}

TfmDBSearchableDef TfmViewInventoryTrans::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoInventoryTrans>(), FormDBEditClassOf<TfmInventoryTran>(), QStringLiteral("InvTranID")};
}

TfmDBSearchableSelectDef TfmViewInventoryTrans::GetSelectDefinition() const { return {QStringLiteral("TransactionNo")}; }

std::vector<TDBGridColumn> TfmViewInventoryTrans::GetGridColumns() const
{
    // Each row is field name, title and width; the titles may be reworded, but the field names
    // must match the data.
    return {{QStringLiteral("TransactionNo"), QStringLiteral("Transaction No"), 110},
            {QStringLiteral("FullName"), QStringLiteral("User Name"), 130},
            {QStringLiteral("SrcAcctName"), QStringLiteral("Source Account"), 150},
            {QStringLiteral("SrcAcctNo"), QStringLiteral("Src AcctNo"), 80},
            {QStringLiteral("DestAcctName"), QStringLiteral("Dest Account"), 150},
            {QStringLiteral("DestAcctNo"), QStringLiteral("Dest AcctNo"), 80},
            {QStringLiteral("NoInTransit"), QStringLiteral("Itms. in Transit"), 90},
            {QStringLiteral("NoItems"), QStringLiteral("No. Itms"), 70},
            {QStringLiteral("Timestamped"), QStringLiteral("Timestamp"), 130}};
}
