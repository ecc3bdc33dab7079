/*
 * Loads and saves inventory transactions and their entries through stored procedures. Saving a
 * transaction passes its entries on to the entries class, under the transaction's ID. Entries take
 * one of two routes: a list of objects that is loaded and saved as a whole, or rows edited in a
 * grid, which stay in a cached view until they are validated and applied. Both routes share the
 * view query and end in the same insert and update procedures, so a change to a procedure's
 * parameters affects both. The grid route needs the transaction's ID set on the entries object
 * before rows are loaded or added.
 */
#include "dm_InventoryTrans.h"
#include "un_OrvoInventoryTran.h"
#include "un_OrvoInventoryTranEntry.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_IDStrings.h"
#include "core/session/un_Default.h"
#include "inventory/items/un_IOrvoInventory.h"
#include "inventory/reasons/un_InventoryTranEntryDescs.h"
#include "inventory/un_InventoryDataSteps.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

namespace InventoryTransParam {
// Names without an at sign are placeholders in query text or field names; those with one are
// parameters of the stored procedures. The two sets are not interchangeable, even where they
// differ only by that sign.
const QString InventoryTranID = QStringLiteral("InventoryTranID");
const QString InvTranID = QStringLiteral("InvTranID");
const QString InventoryTranEntryID = QStringLiteral("InventoryTranEntryID");
const QString custID = QStringLiteral("custID");
const QString AtInvTranNo = QStringLiteral("@InvTranNo");
const QString AtSourceCustId = QStringLiteral("@SourceCustId");
const QString AtDestCustID = QStringLiteral("@DestCustID");
const QString AtContactID = QStringLiteral("@contactID");
const QString AtError = QStringLiteral("@error");
const QString AtInventoryID = QStringLiteral("@InventoryID");
const QString AtDescID = QStringLiteral("@DescID");
const QString AtInvTranID = QStringLiteral("@InvTranID");
const QString AtEntityID = QStringLiteral("@EntityID");
const QString AtHardwareContractID = QStringLiteral("@HardwareContractID");
const QString AtCtrLeaseActiveDT = QStringLiteral("@CtrLeaseActiveDT");
const QString AtInTransit = QStringLiteral("@InTransit");
const QString AtInvTranEntryID = QStringLiteral("@InvTranEntryID");
const QString AtFaulty = QStringLiteral("@Faulty");
} // namespace InventoryTransParam

// Created on first use with ID -1 and no text, so callers never get a null pointer. Later calls
// return the same object, which is how GetHardwareContractsForCust can fill the pair through its
// getters.
IIdentityDescriptionPtr TCustEntityAndContract::GetEntity()
{
    if (!FEntity)
        FEntity = std::make_shared<TOrvoMemoryIDString>(-1, QString());
    return FEntity;
}

// Works as GetEntity does: -1 marks a contract that has not been filled in.
IIdentityDescriptionPtr TCustEntityAndContract::GetContract()
{
    if (!FContract)
        FContract = std::make_shared<TOrvoMemoryIDString>(-1, QString());
    return FContract;
}

TdmInventoryTrans::TdmInventoryTrans()
{
    using namespace InventoryTransParam;
    qryGetInventoryTran = AddQuery(QStringLiteral("qryGetInventoryTran"),
                                   QStringLiteral("exec dbo.spGetInventoryTran @InvTranID = :InventoryTranID"),
                                   {{InventoryTranID, FieldType::Integer}});
    // Changes are held in the dataset first. As the query is a procedure call and names no table,
    // the table and key to write back to are given here, and the key is marked as generated by the
    // database.
    qryGetInventoryTran->SetCachedUpdates(true);
    qryGetInventoryTran->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.InventoryTran");
    qryGetInventoryTran->GetUpdateOptions().KeyFields = InvTranID;
    qryGetInventoryTran->GetUpdateOptions().AutoIncFields = InvTranID;
    qryViewInventoryTrans = AddQuery(QStringLiteral("qryViewInventoryTrans"),
                                     QStringLiteral("exec dbo.spViewInventoryTrans @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                                     {SearchColumnParam, SearchTextParam});
    // The number comes back through an in/out parameter, with room for 100 characters.
    spGetTransactionNo = AddStoredProc(QStringLiteral("spGetTransactionNo"), QStringLiteral("dbo.spGetTransactionNo"),
                                       {db::ReturnValue, {AtInvTranNo, FieldType::WideString, ParamDirection::InputOutput, 100}});
    qryViewActiveHardwareContractsForCust = AddQuery(QStringLiteral("qryViewActiveHardwareContractsForCust"),
                                                     QStringLiteral("exec dbo.spViewActiveHardwareContractsForCust @custID = :custID"),
                                                     {{custID, FieldType::Integer}});
    // The error text is in/out too: the procedure reports a refused combination as text for the
    // caller to show or test.
    spCheckValidInvTrans = AddStoredProc(QStringLiteral("spCheckValidInvTrans"), QStringLiteral("dbo.spCheckValidInvTrans"),
                                         {db::ReturnValue,
                                          {AtSourceCustId, FieldType::Integer},
                                          {AtDestCustID, FieldType::Integer},
                                          {AtContactID, FieldType::Integer},
                                          {AtError, FieldType::WideMemo, ParamDirection::InputOutput}});
}

TdmDataDef TdmInventoryTrans::GetDataDef() const { return {OrvoClassOf<TOrvoInventoryTran>(), QStringLiteral("InventoryTran")}; }

// Stores the entries after the transaction itself, because each entry row carries the
// transaction's ID. An object that is not an inventory transaction makes the reference cast throw.
void TdmInventoryTrans::AfterSave(IOrvoPersistentObject& Object)
{
    const auto& tran = dynamic_cast<const IOrvoInventoryTran&>(Object);
    TOrvoInventoryTranEntries entries;
    // The entries use the same connection and data mode as the transaction, so both are written in
    // the same place.
    entries.SetDatabaseConnection(GetDatabaseConnection());
    entries.SetDataMode(GetDataMode());
    entries.SetInventoryTranID(Object.GetID());
    entries.SaveEntriesForTran(Object.GetID(), tran.GetEntries());
    TdmData::AfterSave(Object);
}

QString TdmInventoryTrans::GetNewTransactionNo()
{
    db::StoredProc& sp = *spGetTransactionNo;
    // An in/out parameter keeps its value between calls; without the clear, the previous number
    // would be sent in as input.
    sp.ParamByName(InventoryTransParam::AtInvTranNo).Clear();
    sp.ExecProc();
    return sp.ParamByName(InventoryTransParam::AtInvTranNo).AsString();
}

// Returns the procedure's message for this source, destination and contact. The old message is
// cleared first, so one from an earlier check cannot be taken for the result of this one.
QString TdmInventoryTrans::CheckValidInvTrans(int SourceCustId, int DestCustID, int ContactID)
{
    db::StoredProc& sp = *spCheckValidInvTrans;
    sp.ParamByName(InventoryTransParam::AtSourceCustId).SetAsInteger(SourceCustId);
    sp.ParamByName(InventoryTransParam::AtDestCustID).SetAsInteger(DestCustID);
    sp.ParamByName(InventoryTransParam::AtContactID).SetAsInteger(ContactID);
    sp.ParamByName(InventoryTransParam::AtError).Clear();
    sp.ExecProc();
    return sp.ParamByName(InventoryTransParam::AtError).AsString();
}

// Fills the list with one pair of grouping and contract per row. The list is emptied before the ID
// is looked at, so a customer ID of zero or less gives an empty list and not the previous
// customer's contracts.
void TdmInventoryTrans::GetHardwareContractsForCust(int CustID, TCustEntityAndContractList& AList)
{
    AList.clear();
    if (CustID <= 0)
        return;
    qryViewActiveHardwareContractsForCust->ParamByName(InventoryTransParam::custID).SetAsInteger(CustID);
    InventoryReadRows(*qryViewActiveHardwareContractsForCust, [&](db::Query& q) {
        auto pair = std::make_shared<TCustEntityAndContract>();
        pair->GetEntity()->setIdDescription(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("EntityID"))),
                                            q.FieldByName(QStringLiteral("EntityDescr")).AsString());
        const QString description = q.FieldByName(QStringLiteral("Description")).AsString();
        // Only the test is trimmed, not the text: a description of two blanks becomes <not set>,
        // while " A " is kept with its blanks.
        pair->GetContract()->setIdDescription(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("ContractID"))),
                                              description.trimmed().isEmpty() ? QStringLiteral("<not set>") : description);
        AList.push_back(pair);
    });
}

TdmInventoryTranEntries::TdmInventoryTranEntries()
{
    using namespace InventoryTransParam;
    qryGetInventoryTranEntry = AddQuery(QStringLiteral("qryGetInventoryTranEntry"),
                                        QStringLiteral("exec dbo.spGetInventoryTranEntry @InvTranEntryID = :InventoryTranEntryID"),
                                        {{InventoryTranEntryID, FieldType::Integer}});
    qryGetInventoryTranEntry->SetCachedUpdates(true);
    qryViewInventoryTranEntriesForTran = AddQuery(QStringLiteral("qryViewInventoryTranEntriesForTran"),
                                                  QStringLiteral("exec dbo.spViewInventoryTranEntriesForTran @InvTranID = :InvTranID"),
                                                  {{InvTranID, FieldType::Integer}});
    qryViewInventoryTranEntriesForTran->SetCachedUpdates(true);
    // Ties the grid's view to this class: each post passes through BeforePostEntry and each cached
    // change through StoreEntryRow, so applying the updates calls the stored procedures. The
    // handlers hold this object's address, so it must not be moved or destroyed while the query
    // can still call them.
    qryViewInventoryTranEntriesForTran->BeforePost = [this](db::DataSet& Row) { BeforePostEntry(Row); };
    qryViewInventoryTranEntriesForTran->OnUpdateRecord = [this](db::DataSet& Row, db::UpdateRequest Request, db::UpdateAction& Action) {
        StoreEntryRow(Row, Request, Action);
    };
    // The entry ID is in/out: it is cleared before the call and holds the new row's key
    // afterwards.
    spInsertInventoryTranEntriesForTran =
        AddStoredProc(QStringLiteral("spInsertInventoryTranEntriesForTran"), QStringLiteral("dbo.spInsertInventoryTranEntriesForTran"),
                      {db::ReturnValue,
                       {AtInventoryID, FieldType::Integer},
                       {AtDescID, FieldType::Integer},
                       {AtInvTranID, FieldType::Integer},
                       {AtEntityID, FieldType::Integer},
                       {AtHardwareContractID, FieldType::Integer},
                       {AtCtrLeaseActiveDT, FieldType::DateTime},
                       {AtInTransit, FieldType::Boolean},
                       {AtInvTranEntryID, FieldType::Integer, ParamDirection::InputOutput},
                       {AtFaulty, FieldType::Boolean}});
    // Takes neither the hardware contract nor the lease date, unlike the insert, so both are
    // passed only when an entry is first stored.
    spUpdateInventoryTranEntriesForTran =
        AddStoredProc(QStringLiteral("spUpdateInventoryTranEntriesForTran"), QStringLiteral("dbo.spUpdateInventoryTranEntriesForTran"),
                      {db::ReturnValue,
                       {AtInvTranEntryID, FieldType::Integer},
                       {AtInventoryID, FieldType::Integer},
                       {AtDescID, FieldType::Integer},
                       {AtInvTranID, FieldType::Integer},
                       {AtEntityID, FieldType::Integer},
                       {AtInTransit, FieldType::Boolean},
                       {AtFaulty, FieldType::Boolean}});
}

TdmInventoryTranEntries::~TdmInventoryTranEntries() = default;

TdmDataDef TdmInventoryTranEntries::GetDataDef() const
{
    return {OrvoClassOf<TOrvoInventoryTranEntry>(), QStringLiteral("InventoryTranEntry")};
}

// Replaces the list with the stored entries of one transaction. It runs the same query object that
// the grid route edits.
void TdmInventoryTranEntries::LoadEntriesForTran(int TranID, TInventoryTranItemEntries& AList)
{
    AList.clear();
    qryViewInventoryTranEntriesForTran->ParamByName(InventoryTransParam::InvTranID).SetAsInteger(TranID);
    InventoryReadRows(*qryViewInventoryTranEntriesForTran, [&](db::Query& q) {
        auto entry = std::make_shared<TInventoryTranItemEntry>();
        entry->SetInvTranEntryID(q.FieldByName(QStringLiteral("InvTranEntryID")).AsInteger());
        entry->SetInventoryID(q.FieldByName(QStringLiteral("InventoryID")).AsInteger());
        entry->setAccount(q.FieldByName(QStringLiteral("Account")).AsString());
        entry->setSerialNo(q.FieldByName(QStringLiteral("SerialNo")).AsString());
        // Reason, grouping and contract are read through the helper because an entry can lack
        // them; the entry and item IDs are read directly.
        entry->setReasonID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("DescID"))));
        entry->setReason(q.FieldByName(QStringLiteral("Description")).AsString());
        entry->setStockDescr(q.FieldByName(QStringLiteral("Item")).AsString());
        entry->setDestGroupingID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("EntityID"))));
        entry->setDestGrouping(q.FieldByName(QStringLiteral("EntityDescription")).AsString());
        entry->setInTransit(q.FieldByName(QStringLiteral("InTransit")).AsBoolean());
        entry->setAllocatable(q.FieldByName(QStringLiteral("Allocatable")).AsBoolean());
        entry->SetHardwareContractID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("HardwareContractID"))));
        entry->setFaulty(q.FieldByName(QStringLiteral("Faulty")).AsBoolean());
        AList.push_back(entry);
    });
}

// The entry's own ID decides the route: above zero it updates the stored row, otherwise it inserts
// one. All entries go in one transaction, so a failing entry undoes those stored before it.
void TdmInventoryTranEntries::SaveEntriesForTran(int TranID, const TInventoryTranItemEntries& AList)
{
    using namespace InventoryTransParam;
    InTransaction([&] {
        for (const IInventoryTranItemEntryPtr& entry : AList) {
            if (entry->GetInvTranEntryID() > 0) {
                db::StoredProc& sp = *spUpdateInventoryTranEntriesForTran;
                sp.ParamByName(AtInvTranEntryID).SetAsInteger(entry->GetInvTranEntryID());
                sp.ParamByName(AtInventoryID).SetAsInteger(entry->GetInventoryID());
                sp.ParamByName(AtDescID).SetAsInteger(entry->getReasonID());
                sp.ParamByName(AtInvTranID).SetAsInteger(TranID);
                sp.ParamByName(AtEntityID).SetAsInteger(entry->getDestGroupingID());
                sp.ParamByName(AtInTransit).SetAsBoolean(entry->getInTransit());
                sp.ParamByName(AtFaulty).SetAsBoolean(entry->getFaulty());
                sp.ExecProc();
                continue;
            }
            db::StoredProc& sp = *spInsertInventoryTranEntriesForTran;
            // The reference is kept because the same parameter is cleared before the call and read
            // after it.
            db::Param& id = sp.ParamByName(AtInvTranEntryID);
            id.Clear();
            sp.ParamByName(AtInventoryID).SetAsInteger(entry->GetInventoryID());
            sp.ParamByName(AtDescID).SetAsInteger(entry->getReasonID());
            sp.ParamByName(AtInvTranID).SetAsInteger(TranID);
            dbproc::SetDBIntParamValue(sp.ParamByName(AtEntityID), entry->getDestGroupingID());
            sp.ParamByName(AtHardwareContractID).SetAsInteger(entry->GetHardwareContractID());
            // The lease start comes from the entry object; the grid route has to supply a date
            // itself when its row has none.
            sp.ParamByName(AtCtrLeaseActiveDT).SetAsDateTime(entry->getContractLeaseActiveDate());
            sp.ParamByName(AtInTransit).SetAsBoolean(entry->getInTransit());
            sp.ParamByName(AtFaulty).SetAsBoolean(entry->getFaulty());
            sp.ExecProc();
            // The new key goes back into the entry, so saving the same list again takes the update
            // branch. An entry with ID 0 that is stored as 41 is updated as 41 next time and not
            // inserted twice.
            entry->SetInvTranEntryID(dbproc::GetDBIntParamValue(id));
        }
    });
}

// ---- the grid-editing route

namespace {
// Thrown by NewEntries; the three messages after it are what ValidateNewEntries returns and
// SaveNewEntries throws.
const QString NonTransactionEntries = QStringLiteral("Attempt to add non-transaction entries to a transaction failed.");
const QString ReasonRequired = QStringLiteral("Reason must be selected");
const QString HardwareContractRequired = QStringLiteral("Allocatable Inventory item MUST be assigned to a hardware contract");
const QString DestGroupingRequired = QStringLiteral("Dest grouping MUST be selected");
} // namespace

// Binds the view to the transaction whose ID this object holds, the same ID that NewEntry writes
// into each added row.
void TdmInventoryTranEntries::SetSearchParams()
{
    qryViewInventoryTranEntriesForTran->ParamByName(InventoryTransParam::InvTranID).SetAsInteger(InventoryTranID);
}

// Created on first use and kept for later posts. It takes the connection in force at that moment,
// so the connection has to be set before the first row is posted.
TOrvoInventoryTranEntryDescs& TdmInventoryTranEntries::Reasons()
{
    if (!FReasons) {
        FReasons = std::make_unique<TOrvoInventoryTranEntryDescs>();
        FReasons->SetDatabaseConnection(GetDatabaseConnection());
    }
    return *FReasons;
}

// Runs at every post, including the one in NewEntry. DescID is always derived from the text in
// Description, so an ID written without its matching text does not survive the post.
void TdmInventoryTranEntries::BeforePostEntry(db::DataSet& Row)
{
    // The grid edits the reason's text; its ID follows it.
    dbproc::SetDBFieldValue(Row.FieldByName(QStringLiteral("DescID")), Reasons().GetDescID(Row.FieldByName(QStringLiteral("Description")).AsString()));
}

void TdmInventoryTranEntries::NewEntry(const TOrvoInventoryTranEntryRec& Entry)
{
    // Read before the row is appended, so an unknown item or reason adds nothing.
    QString reason;
    // -1 stands for no reason chosen yet: the row gets an empty reason, and ValidateNewEntries
    // reports it if it is still missing at saving.
    if (Entry.DescID != -1) {
        auto desc = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventoryTranEntryDesc>();
        desc->Load(Entry.DescID);
        reason = desc->GetDescription();
    }
    auto item = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventory>();
    item->Load(Entry.InventoryID);

    db::Query& view = *qryViewInventoryTranEntriesForTran;
    // The view has to be open before a row can be appended; rows already in it are kept.
    if (!view.Active())
        LoadViewDataSet();
    view.Append();
    try {
        view.FieldByName(QStringLiteral("InvTranID")).SetAsInteger(InventoryTranID);
        view.FieldByName(QStringLiteral("InventoryID")).SetAsInteger(Entry.InventoryID);
        dbproc::SetDBFieldValue(view.FieldByName(QStringLiteral("DescID")), Entry.DescID);
        // These texts are only prompts in the grid. Validation looks at the IDs, so a prompt left
        // standing does not count as a choice.
        view.FieldByName(QStringLiteral("DestHardwareContract"))
            .SetAsString(Entry.Allocatable ? QStringLiteral("<required>") : QStringLiteral("<N/A>"));
        view.FieldByName(QStringLiteral("EntityDescription")).SetAsString(QStringLiteral("<required>"));
        view.FieldByName(QStringLiteral("Allocatable")).SetAsBoolean(Entry.Allocatable);
        // Has to be set before Post, since BeforePostEntry looks the reason's ID up from this
        // text.
        view.FieldByName(QStringLiteral("Description")).SetAsString(reason);
        view.FieldByName(QStringLiteral("SerialNo")).SetAsString(item->GetSerialNo());
        view.Post();
    } catch (...) {
        // Drops the half-filled row, so the view is not left in the middle of an insert, and lets
        // the caller see the original error.
        view.Cancel();
        throw;
    }
}

// Adds all the entries or none. An empty collection does nothing and does not even open the view.
void TdmInventoryTranEntries::NewEntries(const TOrvoCollection& Entries)
{
    // Every item is checked before the first row, so a wrong one adds nothing.
    for (const std::shared_ptr<TOrvoCollectionItem>& e : Entries)
        if (!dynamic_cast<const TOrvoInventoryTranEntryRec*>(e.get()))
            throw EOrvoException(NonTransactionEntries);
    if (Entries.empty())
        return;
    db::Query& view = *qryViewInventoryTranEntriesForTran;
    if (!view.Active())
        LoadViewDataSet();
    // Counted after the view is open, so it includes the stored rows and marks where this call's
    // rows begin.
    const int before = view.RecordCount();
    // Attached controls stay quiet while rows come and go, and wake up again when the scope ends,
    // also by an exception.
    db::ControlsDisabled quiet(&view);
    try {
        // The check above has been through the whole collection, which is what makes the unchecked
        // cast in the loop valid.
        InTransaction([&] {
            for (const std::shared_ptr<TOrvoCollectionItem>& e : Entries)
                NewEntry(static_cast<const TOrvoInventoryTranEntryRec&>(*e));
        });
    } catch (...) {
        // The rows of the items before the failing one go too.
        while (view.RecordCount() > before) {
            // A database rollback does not touch rows held in the view, so they are removed by
            // hand from the end. With three rows before and a failure on the fourth new item, the
            // count stands at six and the last three are deleted.
            view.Last();
            view.Delete();
        }
        throw;
    }
}

// Returns the message for the first row that fails, or an empty string if all pass or there is
// nothing to check. It goes through every row of the view, stored ones included.
QString TdmInventoryTranEntries::ValidateNewEntries()
{
    db::Query& view = *qryViewInventoryTranEntriesForTran;
    if (!view.Active() || view.IsEmpty())
        return {};
    // Settles a row that is still being edited before the cursor moves, so its latest values are
    // the ones checked.
    view.CheckBrowseMode();
    // The check moves the cursor; the bookmark puts the user back on the same row whether or not a
    // fault was found.
    const QByteArray here = view.GetBookmark();
    db::ControlsDisabled quiet(&view);
    QString failure;
    for (view.First(); failure.isEmpty() && !view.Eof(); view.Next()) {
        // The reason is checked first for every row. After that an allocatable item needs a
        // hardware contract and any other item a grouping, so an allocatable row without a
        // grouping passes.
        if (dbproc::GetDBIntFieldValue(view.FieldByName(QStringLiteral("DescID"))) < 1)
            failure = ReasonRequired;
        else if (view.FieldByName(QStringLiteral("Allocatable")).AsBoolean()) {
            if (dbproc::GetDBIntFieldValue(view.FieldByName(QStringLiteral("HardwareContractID"))) < 1)
                failure = HardwareContractRequired;
        } else if (dbproc::GetDBIntFieldValue(view.FieldByName(QStringLiteral("EntityID"))) < 1)
            failure = DestGroupingRequired;
    }
    view.GotoBookmark(here);
    return failure;
}

// Validates before anything is written: one faulty row stops the whole save with its message. A
// closed view or one without changes is left alone without an error.
void TdmInventoryTranEntries::SaveNewEntries()
{
    const QString failure = ValidateNewEntries();
    if (!failure.isEmpty())
        throw EOrvoException(failure);
    db::Query& view = *qryViewInventoryTranEntriesForTran;
    if (!view.Active() || !view.UpdatesPending())
        return;
    // A failed apply keeps the change log, so the same rows are inserted on the next attempt.
    InTransaction([&] { view.ApplyUpdates(-1); });
    // Clears the change log, and only after the transaction has ended without an exception;
    // sooner, a rollback would lose the rows still to be stored.
    view.CommitUpdates();
}

// Called for each cached change while SaveNewEntries applies them, and so inside its transaction.
// An exception from a procedure here undoes the rows stored before it.
void TdmInventoryTranEntries::StoreEntryRow(db::DataSet& Row, db::UpdateRequest Request, db::UpdateAction& Action)
{
    using namespace InventoryTransParam;
    // Marks the row as dealt with by this handler, since the procedures do the writing.
    Action = db::UpdateAction::Applied;
    // A stored transaction never loses entries.
    if (Request == db::UpdateRequest::Delete) {
        // The deletion is passed over without an error and no procedure is called for it.
        Action = db::UpdateAction::Skip;
        return;
    }
    const auto intOf = [&](const char* Name) { return dbproc::GetDBIntFieldValue(Row.FieldByName(QString::fromLatin1(Name))); };
    const auto flagOf = [&](const char* Name) { return Row.FieldByName(QString::fromLatin1(Name)).AsBoolean(); };
    if (Request == db::UpdateRequest::Update) {
        db::StoredProc& sp = *spUpdateInventoryTranEntriesForTran;
        // The row is found by its entry ID, which is why the insert below writes the new key back
        // into the view.
        sp.ParamByName(AtInvTranEntryID).SetAsInteger(intOf("InvTranEntryID"));
        sp.ParamByName(AtInventoryID).SetAsInteger(intOf("InventoryID"));
        sp.ParamByName(AtDescID).SetAsInteger(intOf("DescID"));
        sp.ParamByName(AtInvTranID).SetAsInteger(intOf("InvTranID"));
        sp.ParamByName(AtEntityID).SetAsInteger(intOf("EntityID"));
        sp.ParamByName(AtInTransit).SetAsBoolean(flagOf("InTransit"));
        sp.ParamByName(AtFaulty).SetAsBoolean(flagOf("Faulty"));
        sp.ExecProc();
        return;
    }
    db::StoredProc& sp = *spInsertInventoryTranEntriesForTran;
    db::Param& id = sp.ParamByName(AtInvTranEntryID);
    id.Clear();
    sp.ParamByName(AtInventoryID).SetAsInteger(intOf("InventoryID"));
    sp.ParamByName(AtDescID).SetAsInteger(intOf("DescID"));
    sp.ParamByName(AtInvTranID).SetAsInteger(intOf("InvTranID"));
    // Grouping and contract go through the helper because a valid row may have just one of them:
    // an allocatable item needs only the contract, any other only the grouping.
    dbproc::SetDBIntParamValue(sp.ParamByName(AtEntityID), intOf("EntityID"));
    dbproc::SetDBIntParamValue(sp.ParamByName(AtHardwareContractID), intOf("HardwareContractID"));
    // The date may be missing in a row added by NewEntry, which does not fill it; the server's
    // current time then stands in, and a date already in the row is kept.
    const db::Field& leaseFrom = Row.FieldByName(QStringLiteral("CtrLeaseActiveDT"));
    // As an in-memory entry: the lease runs from when the entry was made.
    sp.ParamByName(AtCtrLeaseActiveDT).SetAsDateTime(leaseFrom.IsNull() ? TOrvoDefaults::ServerDateTime() : leaseFrom.AsDateTime());
    sp.ParamByName(AtInTransit).SetAsBoolean(flagOf("InTransit"));
    sp.ParamByName(AtFaulty).SetAsBoolean(flagOf("Faulty"));
    sp.ExecProc();
    Row.Edit();
    // Gives the view's row its database key, so that a later change to it updates this entry.
    Row.FieldByName(QStringLiteral("InvTranEntryID")).SetAsInteger(dbproc::GetDBIntParamValue(id));
}
