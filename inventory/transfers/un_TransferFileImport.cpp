/*
 * Fills the transfer form with entries from an imported file. Run shows the import window,
 * ProcessRows walks its rows, and ProcessRow checks one row against the item, stock, reason and
 * grouping records before adding it to the form. A failed check comes back as text and is set on
 * its row, so the other rows still run. The form's source account, and its destination when no
 * default grouping is chosen, must be set beforehand because rows are checked against them.
 */
#include "un_TransferFileImport.h"
#include "fm_InventoryTran.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "inventory/items/un_IOrvoInventory.h"
#include "inventory/reasons/un_InventoryTranEntryDescs.h"
#include "inventory/stock/un_OrvoStock.h"
#include "parties/groupings/dm_Entities.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "shell/import/fm_FileImport.h"

#include <memory>

namespace TransferFileImport {

namespace {
// These are field positions within a row. FieldCount must stay last: it is 5 here, the fewest
// fields ProcessRow accepts.
enum { fldSerialNo, fldReason, fldType, fldGrouping, fldInTransit, FieldCount };

// The default grouping of the form, saving a newly typed one first; ID -1 when none is chosen.
std::pair<int, QString> DefaultGrouping(TfmInventoryTran& Form)
{
    TfrSelectEntity& picker = *Form.frDefaultGrouping;
    // A newly typed grouping is saved first so that the ID test below can find it.
    if (picker.IsNewEntity() && !picker.GetNewEntityDescr().trimmed().isEmpty())
        picker.Save();
    if (picker.GetEntityID() > 0)
        return {picker.GetEntityID(), picker.GetEntityDescr()};
    return {-1, QString()};
}

QString ProcessRow(TfrFileImport::IRowData& Row, TfmInventoryTran& Form, TdmEntities& Groupings, TdmInventoryTransfer& Accounts)
{
    if (Row.Count() < FieldCount)
        return AllFieldsRequired;
    auto item = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventory>();
    try {
        item->LoadFromSerialNo(Row.GetItem(fldSerialNo));
    } catch (const EItemNotFoundException&) {
        return SerialNotFound;
    }
    // A failed lookup can show up as an exception or as an item without a positive ID; both give
    // the same message.
    if (item->GetID() <= 0)
        return SerialNotFound;
    if (item->GetCurrentCustID() != Form.GetSrcCustID()) {
        const TTransferAccountInfo at = Accounts.Account(item->GetCurrentCustID());
        return AtOtherAccount.arg(at.AcctName, at.AcctNo);
    }
    auto stock = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoStock>();
    stock->Load(item->GetStockID());
    // The type is optional and serves only as a cross-check: an empty field passes, any other text
    // must equal the stock description exactly, including case.
    const QString type = Row.GetItem(fldType);
    if (!type.isEmpty() && type != stock->GetDescription())
        return WrongStockType.arg(stock->GetDescription());
    auto reason = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventoryTranEntryDesc>();
    reason->LoadFromDescription(Row.GetItem(fldReason));
    if (reason->GetID() <= 0)
        return InvalidReason;
    auto [groupingID, grouping] = DefaultGrouping(Form);
    // The form's default grouping overrides the one in the file and is written back, so the row
    // shows what was really used.
    if (groupingID > 0) {
        Row.SetItem(fldGrouping, grouping);
    } else {
        // Without a default, the file's grouping must already exist for the destination account;
        // none is created here.
        IIdentityDescriptionPtr found = Groupings.GetEntityFromCustByDescription(Form.GetDestCustID(), Row.GetItem(fldGrouping));
        if (!found || found->getId() == -1)
            return NoSuchGrouping;
        groupingID = found->getId();
        grouping = Row.GetItem(fldGrouping);
    }
    // A refusal by the form becomes this row's error instead of ending the whole import.
    try {
        Form.AddNewEntry(item->GetID(), item->getAccount(), item->GetSerialNo(), reason->GetID(), reason->GetDescription(),
                         stock->GetDescription(), groupingID, grouping, InTransitFromText(Row.GetItem(fldInTransit)),
                         stock->GetAllocatable(), item->getFaulty());
    } catch (const rtl::Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}
} // namespace

// Only an empty field means not in transit; "Y", "1" and "No" all give true.
bool InTransitFromText(const QString& Field) { return !Field.isEmpty(); }

void ProcessRows(TfmFileImport& Window, TfmInventoryTran& Form)
{
    TdmEntities groupings;
    TdmInventoryTransfer accounts;
    for (int i = 0; i < Window.RowCount(); ++i) {
        TfrFileImport::IRowDataPtr row = Window.Row(i);
        if (!row->Checked() || row->Hidden())
            continue;
        // The row may have failed in an earlier pass, so its old error goes before it is tried
        // again.
        row->ClearError();
        const QString error = ProcessRow(*row, Form, groupings, accounts);
        if (!error.isEmpty())
            row->SetError(error);
    }
}

void Run(TfmInventoryTran& Form)
{
    std::unique_ptr<TfmFileImport> window(TfmBasic::Create<TfmFileImport>());
    window->SetColumns(Columns);
    // After a pass with errors the window opens again for another try, until a pass leaves none or
    // the user closes it without OK. Rows that succeeded and are still checked run again, which
    // adds no duplicates because AddNewEntry replaces the earlier entry of the same item.
    while (window->ShowModal() == ui::ModalResult::mrOk) {
        ProcessRows(*window, Form);
        if (!window->HasError())
            break;
    }
}

} // namespace TransferFileImport
