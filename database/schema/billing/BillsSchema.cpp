// Tables of a customer's account transactions:
//   Bill (one invoice, credit note, payment or adjustment; amounts signed by
//   its kind), Invoice (the stock lines of an invoice or credit note),
//   BillType (the four kinds), AccTrans (the transaction codes of each kind;
//   DirectDebit marks the debit-order payments a rejection may reverse;
//   SortOrder is the order the forms list a kind's codes in). A bill's
//   Timestamped is when it was entered.
#include "database/procedures/billing/BillsDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterBillsSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("billing"), QStringLiteral("bills"), QStringLiteral(R"(
        CREATE TABLE BillType (BillTypeID INTEGER PRIMARY KEY, Description NVARCHAR(30) NOT NULL);
        INSERT INTO BillType (BillTypeID, Description) VALUES
            (1, 'Adjustment'), (2, 'Invoice'), (3, 'Payment'), (4, 'Credit Note');
        CREATE TABLE AccTrans (AccTransID INTEGER PRIMARY KEY, Description NVARCHAR(50) NOT NULL, BillTypeID INT NOT NULL,
            DirectDebit BIT NOT NULL DEFAULT 0, SortOrder INT NOT NULL DEFAULT 0);
        INSERT INTO AccTrans (AccTransID, Description, BillTypeID, DirectDebit, SortOrder) VALUES
            (5, 'Invoice', 2, 0, 0), (81, 'Credit Note', 4, 0, 0),
            (43, 'Credit', 1, 0, 0), (44, 'Debit', 1, 0, 1), (45, 'Debit Rejected', 1, 0, 2),
            (50, 'Bank Transfer', 3, 0, 0), (46, 'Cash', 3, 0, 1), (47, 'Cheque', 3, 0, 2), (49, 'Direct Deposit', 3, 0, 3),
            (51, 'Postal Order', 3, 0, 4), (165, 'Credit Card (VCS)', 3, 0, 5), (211, 'Split Bank Transfer', 3, 0, 6),
            (48, 'Debit Order', 3, 1, 7);
        CREATE TABLE Bill (BillID INTEGER PRIMARY KEY, AccID INT, AccTransID INT, Amount MONEY, VAT MONEY, DueDate DATETIME,
            CustID INT, Description NVARCHAR(100), History BIT NOT NULL DEFAULT 0, InvNo NVARCHAR(20), Reference NVARCHAR(50),
            ServiceID INT, TransactionDate DATETIME, BillTypeID INT, UserID INT, Timestamped DATETIME DEFAULT (getdate()));
        CREATE INDEX ixBillCust ON dbo.Bill (CustID, AccID);
        CREATE TABLE Invoice (InvoiceID INTEGER PRIMARY KEY, BillID INT NOT NULL, StockID INT, Desc2 NVARCHAR(100),
            Description NVARCHAR(100), Qty INT, Price MONEY, VAT MONEY);
        CREATE INDEX ixInvoiceBill ON dbo.Invoice (BillID);
    )"));
}
