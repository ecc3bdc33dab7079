// The rules of moving items between accounts, and the per-account transfer
// rights that are their data.
//
// A move is refused when source and destination are one account, when the
// person is not in the source's office (unless they hold "allow from any
// office"), when an inter-office move touches an account that is neither a
// stock nor a dealer main account, when neither account is one, and when an
// account that has transfer rights kept for it does not give the person the
// right in that direction. The transfer form asks spCheckValidInvTrans; the
// insert of an entry asks again, so a caller that skips the form is refused
// all the same.
#include "InventoryRecordsDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace inventory_transfer {

constexpr int StockAccountType = 5;
constexpr int DealerAccountType = 6;
constexpr int AllowFromAnyOfficePermission = 243;
constexpr int TransferAccessRightsPermission = 484;

struct TransferAccount {
    bool Exists = false;
    int Office = -1;
    bool StockOrDealer = false;
    QString Text;
};

TransferAccount LoadAccount(ProcContext& c, const QVariant& CustID)
{
    TransferAccount a;
    if (CustID.isNull())
        return a;
    const db::RowStore row = c.Query(QStringLiteral("select coalesce(OfficeID, -1), coalesce(AcctName, '') || '(' || coalesce(AcctNo, '') || ')', "
                                                    "(select count(*) from dbo.customerLinkCustType t where t.custID = c.CustID "
                                                    "and t.custTypeID in (?, ?)) from dbo.Customer c where c.CustID = ?"),
                                     {StockAccountType, DealerAccountType, CustID});
    if (row.RowCount() == 0)
        return a;
    a.Exists = true;
    a.Office = row.Value(0, 0).toInt() > 0 ? row.Value(0, 0).toInt() : -1;
    a.Text = row.Value(0, 1).toString();
    a.StockOrDealer = row.Value(0, 2).toInt() > 0;
    return a;
}

// An account with rights kept for it admits only the users given the right.
bool MayMove(ProcContext& c, const QVariant& CustID, int ContactID, const QString& Column)
{
    if (c.Scalar(QStringLiteral("select count(*) from dbo.InventoryTransferAccess where CustID = ?"), {CustID}).toInt() == 0)
        return true;
    return c.Scalar(QStringLiteral("select count(*) from dbo.InventoryTransferAccess where CustID = ? and ContactID = ? and %1 = 1")
                        .arg(Column),
                    {CustID, ContactID})
               .toInt()
           > 0;
}

} // namespace inventory_transfer

QString InventoryTransferRefusal(ProcContext& c, const QVariant& SourceCustID, const QVariant& DestCustID, int ContactID)
{
    using namespace inventory_transfer;
    // Until both accounts are chosen there is nothing to judge.
    if (SourceCustID.isNull() || DestCustID.isNull())
        return {};
    const TransferAccount source = LoadAccount(c, SourceCustID);
    const TransferAccount dest = LoadAccount(c, DestCustID);
    if (!source.Exists)
        return QStringLiteral("Account %1 does not exist.").arg(SourceCustID.toString());
    if (!dest.Exists)
        return QStringLiteral("Account %1 does not exist.").arg(DestCustID.toString());
    if (SourceCustID.toInt() == DestCustID.toInt())
        return QStringLiteral("Source and dest accounts must be different");
    // A session acting for nobody is in no office and holds no right.
    if (ContactID <= 0)
        return QStringLiteral("Only a logged-on user may transfer stock.");
    const QVariant office = c.Scalar(QStringLiteral("select OfficeID from dbo.CustContact where contactID = ?"), {ContactID});
    const int userOffice = office.toInt() > 0 ? office.toInt() : -1;
    if (userOffice != source.Office && !HoldsViewPermission(c, ContactID, AllowFromAnyOfficePermission))
        return QStringLiteral("You may only transfer stock from your own region/office");
    const bool interOffice = source.Office > 0 && dest.Office > 0 && source.Office != dest.Office;
    if (interOffice && !(source.StockOrDealer && dest.StockOrDealer))
        return QStringLiteral("Inter office transfers only allowed between stock or dealer main accounts");
    if (!source.StockOrDealer && !dest.StockOrDealer)
        return QStringLiteral("At least one account must be a stock or a dealer main account");
    if (!MayMove(c, SourceCustID, ContactID, QStringLiteral("AllowFrom")))
        return QStringLiteral("You are not allowed to transfer inventory from account %1").arg(source.Text);
    if (!MayMove(c, DestCustID, ContactID, QStringLiteral("AllowTo")))
        return QStringLiteral("You are not allowed to transfer inventory to account %1").arg(dest.Text);
    return {};
}

void InventoryRecordMove(ProcContext& c, const QVariant& Item, const QVariant& DestCustID, const QVariant& EntityID)
{
    const QVariant source = c.Scalar(QStringLiteral("select CurrentCustID from dbo.Inventory where InventoryID = ?"), {Item});
    c.Exec(QStringLiteral("insert into dbo.InventoryTranNumber default values"));
    const QString number = QStringLiteral("IT%1").arg(c.LastIdentity(), 6, 10, QLatin1Char('0'));
    c.Exec(QStringLiteral("insert into dbo.InventoryTran (TransactionNo, SrcCustID, DestCustID, contactID) values (?, ?, ?, ?)"),
           {number, source, DestCustID, c.GetSession().ContextContactId() > 0 ? QVariant(c.GetSession().ContextContactId()) : QVariant()});
    const qint64 tran = c.LastIdentity();
    c.Exec(QStringLiteral("insert into dbo.InventoryTranEntry (InvTranID, InventoryID, EntityID, InTransit, Faulty) "
                          "select ?, InventoryID, ?, 0, faulty from dbo.Inventory where InventoryID = ?"),
           {tran, EntityID, Item});
    c.Exec(QStringLiteral("update dbo.Inventory set CurrentCustID = ?, EntityID = ?, InTransit = 0, Timestamped = getdate() "
                          "where InventoryID = ?"),
           {DestCustID, EntityID, Item});
}

void RegisterInventoryTransferProcedures()
{
    using namespace inventory_transfer;
    RegisterProcedure(QStringLiteral("dbo.spViewInventoryTransferAccess"), {}, [](ProcContext& c) {
        c.Select(QStringLiteral("select a.CustID, coalesce(cu.AcctName, '') || ' (' || coalesce(cu.AcctNo, '') || ')' as Account, "
                                "a.ContactID as ContactId, trim(coalesce(p.FirstName, '') || ' ' || coalesce(p.LastName, '')) || ' (' "
                                "|| coalesce(p.login, '') || ')' as OrvoUser, a.AllowFrom, a.AllowTo "
                                "from dbo.InventoryTransferAccess a left join dbo.Customer cu on cu.CustID = a.CustID "
                                "left join dbo.CustContact p on p.contactID = a.ContactID "
                                "order by cu.AcctName, a.CustID, p.FirstName, p.LastName, a.ContactID"),
                 {}, {TextColumn("Account"), TextColumn("OrvoUser"), BitColumn("AllowFrom"), BitColumn("AllowTo")});
    });

    // Only a holder of the rights window's own right changes rights.
    RegisterProcedure(QStringLiteral("dbo.spUpdateInventoryTransferAccess"),
                      {Int("@custID"), Int("@contactID"), Bit("@IsSource"), Bit("@Allowed")}, [](ProcContext& c) {
                          if (!HoldsViewPermission(c, c.GetSession().ContextContactId(), TransferAccessRightsPermission))
                              c.RaiseError(QStringLiteral("You do not have permission to change inventory transfer access rights."));
                          const QVariant cust = c.Arg(QStringLiteral("@custID"));
                          const QVariant contact = c.Arg(QStringLiteral("@contactID"));
                          RequireRow(c, QStringLiteral("select 1 from dbo.Customer where CustID = ?"), {cust},
                                     QStringLiteral("Account %1 does not exist.").arg(cust.toString()));
                          RequireRow(c, QStringLiteral("select 1 from dbo.CustContact where contactID = ?"), {contact},
                                     QStringLiteral("User %1 does not exist.").arg(contact.toString()));
                          c.Exec(QStringLiteral("insert or ignore into dbo.InventoryTransferAccess (CustID, ContactID) values (?, ?)"),
                                 {cust, contact});
                          c.Exec(QStringLiteral("update dbo.InventoryTransferAccess set %1 = ? where CustID = ? and ContactID = ?")
                                     .arg(c.ArgBool(QStringLiteral("@IsSource")) ? QStringLiteral("AllowFrom") : QStringLiteral("AllowTo")),
                                 {c.ArgBool(QStringLiteral("@Allowed")) ? 1 : 0, cust, contact});
                      });
}
