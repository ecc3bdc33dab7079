/*
 * Reads accounts, users, reasons for move and items from the database for the transfer form. The
 * constructor prepares five queries, and each method sets its parameters, runs one of them through
 * EachRow and copies the fields into plain values, so no query stays open between calls. Both item
 * look-ups share ReadXferRecs, which takes the column names because the two sources name them
 * differently. When nothing is found the caller gets -1, an empty text or an empty list rather
 * than an error.
 */
#include "dm_InventoryTransfer.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

namespace {
const QString CustIDParam = QStringLiteral("custID");
const QString ContactIDParam = QStringLiteral("contactID");
const QString SerialNoParam = QStringLiteral("SerialNo");
const QString AllocatedCustIDParam = QStringLiteral("AllocatedCustID");

// Runs the query and reads each row, closing it also when a row fails.
template <class F> void EachRow(db::Query& Q, F&& Read)
{
    dbproc::RefreshIt(Q, false);
    try {
        for (; !Q.Eof(); Q.Next())
            Read(Q);
    } catch (...) {
        // The queries are members that later calls run again, so a failed read must not leave one
        // open. The exception still reaches the caller.
        Q.Close();
        throw;
    }
    Q.Close();
}
} // namespace

TdmInventoryTransfer::TdmInventoryTransfer()
{
    // Kind folds all type links of the account into one number: type 5 counts 2, type 6 counts 1
    // and others 0, and max keeps the highest. An account linked to both 5 and 6 gives 2, and one
    // without links gives null.
    qryAccount = AddQuery(QStringLiteral("qryAccount"),
                          QStringLiteral("select AcctNo, AcctName, OfficeID, (select max(case custTypeID when 5 then 2 when 6 then 1 else 0 end) "
                                         "from dbo.customerLinkCustType t where t.custID = c.CustID) as Kind from dbo.Customer c "
                                         "where CustID = :custID"),
                          {{CustIDParam, db::FieldType::Integer}});
    // Shared by UserOffice and UserName, so a column dropped here breaks one of them.
    qryUser = AddQuery(QStringLiteral("qryUser"),
                       QStringLiteral("select OfficeID, FirstName, LastName from dbo.CustContact where contactID = :contactID"),
                       {{ContactIDParam, db::FieldType::Integer}});
    qryReasons = AddQuery(QStringLiteral("qryReasons"),
                          QStringLiteral("select DescID, Description from dbo.InventoryTranEntryDesc order by Description"));
    qryItemsAtAccount = AddQuery(QStringLiteral("qryItemsAtAccount"),
                                 QStringLiteral("select*from dbo.vCustCurrentInventoryAllocated\r\nwhere(custID = :custID)and(SerialNo = :SerialNo)"),
                                 {{CustIDParam, db::FieldType::Integer}, {SerialNoParam, db::FieldType::WideString}});
    qryListedItems = AddQuery(QStringLiteral("qryListedItems"),
                              QStringLiteral("exec [dbo].[spViewInventories] @SearchColumn = 'SerialNo', @SearchText = :SerialNo, "
                                             "@AllocatedCustID = :AllocatedCustID"),
                              {{SerialNoParam, db::FieldType::WideString}, {AllocatedCustIDParam, db::FieldType::Integer}});
}

// CustID is set only inside the row reader, so an ID that matches no customer comes back as -1,
// just like no account at all. Callers can test CustID alone.
TTransferAccountInfo TdmInventoryTransfer::Account(int CustID)
{
    TTransferAccountInfo a;
    if (CustID == -1)
        return a;
    qryAccount->ParamByName(CustIDParam).SetAsInteger(CustID);
    EachRow(*qryAccount, [&](db::Query& q) {
        a.CustID = CustID;
        a.AcctNo = q.FieldByName(QStringLiteral("AcctNo")).AsString();
        a.AcctName = q.FieldByName(QStringLiteral("AcctName")).AsString();
        // A missing office becomes -1, the same value an account that was not found carries.
        a.OfficeID = q.FieldByName(QStringLiteral("OfficeID")).IsNull() ? -1 : q.FieldByName(QStringLiteral("OfficeID")).AsInteger();
        // Stock is tested before dealer.
        const int kind = q.FieldByName(QStringLiteral("Kind")).IsNull() ? 0 : q.FieldByName(QStringLiteral("Kind")).AsInteger();
        a.Kind = kind == 2 ? InventoryTranRules::TAccountType::atStock
                 : kind == 1 ? InventoryTranRules::TAccountType::atDealer
                             : InventoryTranRules::TAccountType::atNone;
    });
    return a;
}

// Gives -1 both for an unknown contact and for one without an office.
int TdmInventoryTransfer::UserOffice(int ContactID)
{
    int office = -1;
    qryUser->ParamByName(ContactIDParam).SetAsInteger(ContactID);
    EachRow(*qryUser, [&](db::Query& q) {
        if (!q.FieldByName(QStringLiteral("OfficeID")).IsNull())
            office = q.FieldByName(QStringLiteral("OfficeID")).AsInteger();
    });
    return office;
}

void TdmInventoryTransfer::Reasons(TOrvoIDStringList& List)
{
    // Emptied first, so a repeated call replaces the list instead of doubling it.
    List.Clear();
    EachRow(*qryReasons, [&](db::Query& q) {
        List.Add(q.FieldByName(QStringLiteral("Description")).AsString(), q.FieldByName(QStringLiteral("DescID")).AsInteger());
    });
}

QString TdmInventoryTransfer::UserName(int ContactID)
{
    QString name;
    qryUser->ParamByName(ContactIDParam).SetAsInteger(ContactID);
    EachRow(*qryUser, [&](db::Query& q) {
        // Trimming removes the joining space when the first or the last name is blank.
        name = (q.FieldByName(QStringLiteral("FirstName")).AsString() + QLatin1Char(' ') + q.FieldByName(QStringLiteral("LastName")).AsString())
                   .trimmed();
    });
    return name;
}

namespace {
// The rows of a look-up whose columns are named Account, StockDescr and InTransit as given.
std::vector<TInvXferRec> ReadXferRecs(db::Query& Q, const QString& Account, const QString& StockDescr, const QString& InTransit)
{
    std::vector<TInvXferRec> rows;
    EachRow(Q, [&](db::Query& q) {
        // The values are given by position and must follow the field order of TInvXferRec. An
        // empty InTransit name means the source has no such column: the field is then not looked
        // up and the flag is false.
        rows.push_back({q.FieldByName(QStringLiteral("InventoryID")).AsInteger(), q.FieldByName(Account).AsString(),
                        q.FieldByName(QStringLiteral("SerialNo")).AsString(), q.FieldByName(StockDescr).AsString(),
                        !InTransit.isEmpty() && dbproc::GetDBFieldAsBoolean(q.FieldByName(InTransit)),
                        dbproc::GetDBFieldAsBoolean(q.FieldByName(QStringLiteral("allocatable"))),
                        dbproc::GetDBFieldAsBoolean(q.FieldByName(QStringLiteral("faulty")))});
    });
    return rows;
}
} // namespace

// These rows carry a real in transit flag, so the caller can turn down items that are already
// moving.
std::vector<TInvXferRec> TdmInventoryTransfer::ItemsAtAccount(int CustID, const QString& SerialNo)
{
    qryItemsAtAccount->ParamByName(CustIDParam).SetAsInteger(CustID);
    qryItemsAtAccount->ParamByName(SerialNoParam).SetAsString(SerialNo);
    return ReadXferRecs(*qryItemsAtAccount, QStringLiteral("Account"), QStringLiteral("StockDescr"), QStringLiteral("InTransit"));
}

// The procedure names its columns AcctName and Description, and no in transit column is read from
// it. InTransit is therefore false in every row returned here and says nothing about the item.
std::vector<TInvXferRec> TdmInventoryTransfer::ListedItemsAtAccount(int CustID, const QString& SerialNo)
{
    qryListedItems->ParamByName(SerialNoParam).SetAsString(SerialNo);
    qryListedItems->ParamByName(AllocatedCustIDParam).SetAsInteger(CustID);
    return ReadXferRecs(*qryListedItems, QStringLiteral("AcctName"), QStringLiteral("Description"), QString());
}
