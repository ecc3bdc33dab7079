/*
 * Holds a customer's additional accounts in memory between loading and saving, and shows them in a
 * tree widget. LoadCustAdditionalAcctNos fills the list from the database, the list can be edited
 * and entries flagged as deleted, and SaveCustAdditionalAcctNos sends the whole list back. A
 * shared map object knows which column holds which value, and both directions between item and row
 * go through it. The password exists in three forms: sealed in the database, plain in the list
 * item, and a fixed mask in the widget.
 */
#include "un_AdditionalAcctNos.h"
#include "core/controls/un_ControlData.h"
#include "core/data/un_dbProcedures.h"
#include "core/security/un_SecretBox.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/ParamDecls.h"
#include "platform/rtl/StringList.h"
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace AdditionalAcctNosParam {
// Used both by the loading query and by the saving procedure, so the name has to suit the two of
// them.
const QString CustID = QStringLiteral("CustID");
const QString ID = QStringLiteral("ID");
const QString ServiceID = QStringLiteral("ServiceID");
const QString AcctNo = QStringLiteral("AcctNo");
const QString Password = QStringLiteral("Password");
const QString UserName = QStringLiteral("UserName");
const QString DoDelete = QStringLiteral("DoDelete");
} // namespace AdditionalAcctNosParam

// ---- TOrvoAdditionalAcctNo

void TOrvoAdditionalAcctNo::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    // A plain TOrvoItem as source copies just the base part and leaves the account fields as they
    // were.
    if (const auto* src = dynamic_cast<const TOrvoAdditionalAcctNo*>(&Source)) {
        FServiceId = src->FServiceId;
        FAcctNo = src->FAcctNo;
        FDeleted = src->FDeleted;
        FPassword = src->FPassword;
        FUserName = src->FUserName;
    }
}

// Reads back what AssignTo wrote, except for the password, of which the row has only the mask.
// FPassword and FDeleted therefore keep their values; taking the password from the row would
// replace it with asterisks.
void TOrvoAdditionalAcctNo::Assign(QTreeWidgetItem& Row)
{
    auto& map = TOrvoAdditionalAcctNoListViewMap::GetInstance();
    SetDescription(map.GetDescription(Row));
    SetID(map.GetID(Row));
    FAcctNo = map.GetAcctNo(Row);
    FUserName = map.GetUserName(Row);
    FServiceId = map.GetServiceId(Row);
}

void TOrvoAdditionalAcctNo::AssignTo(QTreeWidgetItem& Row) const
{
    auto& map = TOrvoAdditionalAcctNoListViewMap::GetInstance();
    map.SetDescription(Row, GetDescription());
    map.SetID(Row, GetID());
    map.SetAcctNo(Row, FAcctNo);
    map.SetServiceId(Row, FServiceId);
    map.SetUserName(Row, FUserName);
    // The mask is written whatever FPassword holds, so the row does not show whether a password is
    // set.
    map.SetMaskedPassword(Row);
}

// ---- TOrvoAdditionalAcctNoList

TOrvoAdditionalAcctNoList::TOrvoAdditionalAcctNoList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoAdditionalAcctNo>()) {}

TOrvoAdditionalAcctNo* TOrvoAdditionalAcctNoList::GetItem(int Index) const
{
    // The cast relies on the constructor, which names TOrvoAdditionalAcctNo as the class of the
    // list's items.
    return static_cast<TOrvoAdditionalAcctNo*>(TOrvoItemList::GetItem(Index));
}

// Finds an entry with the same service and number, ignoring case. Except is the index to pass
// over, so that an entry being edited is not found as its own duplicate; -1 passes over none. With
// (5, "ab1") at index 0, a search for (5, "AB1") returns 0, but -1 if Except is 0. Entries flagged
// as deleted still count as matches.
int TOrvoAdditionalAcctNoList::IndexOfServiceIdAcctNo(int ServiceId, const QString& AcctNo, int Except) const
{
    for (int i = 0; i < Count(); ++i) {
        const TOrvoAdditionalAcctNo* item = GetItem(i);
        if (i != Except && item->GetServiceId() == ServiceId && item->GetAcctNo().compare(AcctNo, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The entry is flagged and stays in the list, because the save needs it to send its ID with
// DoDelete set. An ID that is not in the list changes nothing.
void TOrvoAdditionalAcctNoList::MarkDeletedByID(int ID, bool Deleted)
{
    const int index = IndexOf(ID);
    if (index >= 0)
        GetItem(index)->SetDeleted(Deleted);
}

void TOrvoAdditionalAcctNoList::AssignTo(QTreeWidget& ListView) const
{
    TWidgetUpdateBracket bracket(&ListView);
    // Clearing destroys the old row objects, so pointers to rows kept from before this call are no
    // longer valid.
    ListView.clear();
    auto& map = TOrvoAdditionalAcctNoListViewMap::GetInstance();
    // Each item gets a row, including those flagged as deleted.
    for (const TOrvoItem* item : *this)
        item->AssignTo(*map.Add(ListView));
}

// ---- TOrvoAdditionalAcctNoListViewMap

TOrvoAdditionalAcctNoListViewMap& TOrvoAdditionalAcctNoListViewMap::GetInstance()
{
    return InstanceOf<TOrvoAdditionalAcctNoListViewMap>();
}

void TOrvoAdditionalAcctNoListViewMap::ResetSubItemIndexes()
{
    // The base indexes are reset first, then the three of this map are added. The numbers are
    // zero-based sub-items, not widget columns; Column converts them.
    TOrvoItemListViewMap::ResetSubItemIndexes();
    GetSubItemIndexes().Add(QStringLiteral("AcctNo=0"));
    GetSubItemIndexes().Add(QStringLiteral("UserName=1"));
    GetSubItemIndexes().Add(QStringLiteral("Password=2"));
}

QString TOrvoAdditionalAcctNoListViewMap::PasswordMask()
{
    return QStringLiteral("********");
}

int TOrvoAdditionalAcctNoListViewMap::Column(const QString& Name)
{
    // AcctNo=0 gives column 1, UserName=1 column 2 and Password=2 column 3. Column 0 is the row's
    // own text, which comes before the sub-items.
    return GetSubItemIndex(Name) + 1; // sub-item i is column i + 1
}

QString TOrvoAdditionalAcctNoListViewMap::GetAcctNo(QTreeWidgetItem& Row)
{
    EnsureSubItems(Row);
    return Row.text(Column(QStringLiteral("AcctNo")));
}

void TOrvoAdditionalAcctNoListViewMap::SetAcctNo(QTreeWidgetItem& Row, const QString& Value)
{
    EnsureSubItems(Row);
    Row.setText(Column(QStringLiteral("AcctNo")), Value);
}

int TOrvoAdditionalAcctNoListViewMap::GetServiceId(QTreeWidgetItem& Row)
{
    EnsureSubItems(Row);
    // The service ID has no column of its own: it sits as hidden data on the account number's
    // cell, next to the text shown there.
    const QVariant id = Row.data(Column(QStringLiteral("AcctNo")), OrvoIDRole);
    // A row without a stored ID must give -1, the value for no service. Without the check, toInt
    // on an invalid variant would give 0, which looks like an ID.
    return id.isValid() ? id.toInt() : -1;
}

void TOrvoAdditionalAcctNoListViewMap::SetServiceId(QTreeWidgetItem& Row, int Value)
{
    EnsureSubItems(Row);
    Row.setData(Column(QStringLiteral("AcctNo")), OrvoIDRole, Value);
}

QString TOrvoAdditionalAcctNoListViewMap::GetUserName(QTreeWidgetItem& Row)
{
    EnsureSubItems(Row);
    return Row.text(Column(QStringLiteral("UserName")));
}

void TOrvoAdditionalAcctNoListViewMap::SetUserName(QTreeWidgetItem& Row, const QString& Value)
{
    EnsureSubItems(Row);
    Row.setText(Column(QStringLiteral("UserName")), Value);
}

void TOrvoAdditionalAcctNoListViewMap::SetMaskedPassword(QTreeWidgetItem& Row)
{
    EnsureSubItems(Row);
    Row.setText(Column(QStringLiteral("Password")), PasswordMask());
}

// ---- load and save

void LoadCustAdditionalAcctNos(db::Connection& Connection, int CustID, TOrvoAdditionalAcctNoList& List)
{
    db::Query q(&Connection);
    q.SetSQL(QStringLiteral("EXEC dbo.spViewAdditionalAccNos @CustID = :CustID"));
    db::DeclareParams(q, {{AdditionalAcctNosParam::CustID, db::FieldType::Integer}});
    q.ParamByName(AdditionalAcctNosParam::CustID).SetAsInteger(CustID);
    q.Open();
    // The list is cleared only after the query has opened, so if opening throws, the previous
    // entries are still there.
    List.Clear();
    for (q.First(); !q.Eof(); q.Next()) {
        // Add creates an item of the class given to the list's constructor, which is what makes
        // this cast valid.
        auto* item = static_cast<TOrvoAdditionalAcctNo*>(List.Add());
        item->SetAcctNo(q.FieldByName(QStringLiteral("acctNo")).AsString());
        item->SetDeleted(false);
        item->SetDescription(q.FieldByName(QStringLiteral("ServiceDesc")).AsString());
        item->SetID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("ID"))));
        item->SetServiceId(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("ServiceID"))));
        // Opened here and sealed again on saving, so code working on the list sees the plain
        // password.
        item->SetPassword(TSecretBox::Open(q.FieldByName(QStringLiteral("Password")).AsString()));
        item->SetUserName(q.FieldByName(QStringLiteral("UserName")).AsString());
    }
    q.Close();
}

// Sends each entry, changed or not, and leaves it to the procedure to act on the ID and the
// DoDelete flag. An empty list runs no procedure at all.
void SaveCustAdditionalAcctNos(db::Connection& Connection, int CustID, const TOrvoAdditionalAcctNoList& List)
{
    db::StoredProc sp(&Connection);
    sp.SetStoredProcName(QStringLiteral("dbo.spUpdateAdditionalAccNos"));
    // The sizes 16 and 50 for number and user name equal the limits of the entry dialog. Password
    // has 200 because the sealed text is sent, not the up to 50 characters typed.
    db::DeclareParams(sp, {db::ReturnValue,
                           {AdditionalAcctNosParam::ID, db::FieldType::Integer},
                           {AdditionalAcctNosParam::ServiceID, db::FieldType::Integer},
                           {AdditionalAcctNosParam::CustID, db::FieldType::Integer},
                           {AdditionalAcctNosParam::AcctNo, db::FieldType::WideString, db::ParamDirection::Input, 16},
                           {AdditionalAcctNosParam::Password, db::FieldType::WideString, db::ParamDirection::Input, 200},
                           {AdditionalAcctNosParam::UserName, db::FieldType::WideString, db::ParamDirection::Input, 50},
                           {AdditionalAcctNosParam::DoDelete, db::FieldType::Boolean}});
    // One transaction call spans the whole loop, not one per entry, so the list is saved as a
    // unit.
    dbproc::DoInTransaction(Connection, [&] {
        for (int i = 0; i < List.Count(); ++i) {
            const TOrvoAdditionalAcctNo* item = List.GetItem(i);
            // The same procedure object serves all entries, so each input parameter is set again
            // on every pass; one left out would carry over the value of the previous entry.
            sp.ParamByName(AdditionalAcctNosParam::CustID).SetAsInteger(CustID);
            sp.ParamByName(AdditionalAcctNosParam::ID).SetAsInteger(item->GetID());
            sp.ParamByName(AdditionalAcctNosParam::ServiceID).SetAsInteger(item->GetServiceId());
            sp.ParamByName(AdditionalAcctNosParam::AcctNo).SetAsString(item->GetAcctNo());
            // A flagged entry travels the same way as the others, with its full set of values;
            // this flag alone marks it for deletion.
            sp.ParamByName(AdditionalAcctNosParam::DoDelete).SetAsBoolean(item->GetDeleted());
            // Sealing the same password twice gives two different texts, so the value sent differs
            // from the stored one even when the password has not changed.
            sp.ParamByName(AdditionalAcctNosParam::Password).SetAsString(TSecretBox::Seal(item->GetPassword()));
            sp.ParamByName(AdditionalAcctNosParam::UserName).SetAsString(item->GetUserName());
            sp.ExecProc();
        }
    });
}
