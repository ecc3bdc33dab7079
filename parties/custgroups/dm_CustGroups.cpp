/*
 * Reads and writes a customer group together with what hangs on it: member accounts and, through
 * hooks, FTP destinations. The base class handles the group row; the overrides add the dependent
 * parts after a load or save and check the parent chain before a save. The constructor declares
 * all statements once, and each method sets parameters on these shared queries, reads the rows and
 * closes the query where it opened it itself. An ID of -1 stands for no group: not stored yet, or
 * no parent.
 */
#include "dm_CustGroups.h"
#include "un_CustGroupSeams.h"
#include "un_CustGroups.h"
#include "un_OrvoCust.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Identity.h"
#include "core/lists/un_IDStringList.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "platform/data/DataSet.h"
#include <QSet>

using db::FieldType;

// Parameters set after their statements are declared.
namespace CustGroupsParam {
const QString ID = QStringLiteral("ID");
const QString ContactID = QStringLiteral("ContactID");
const QString CustGroupID = QStringLiteral("CustGroupID");
const QString AcctNoList = QStringLiteral("AcctNoList");
const QString ActiveOnly = QStringLiteral("ActiveOnly");
const QString ParentGroupID = QStringLiteral("ParentGroupID");
const QString OfficeID = QStringLiteral("OfficeID");
} // namespace CustGroupsParam

namespace {
// Gives access to the group's own members; an object that is not a customer group raises the cast
// error, and the dereference below relies on that call not returning.
IOrvoCustGroup& GroupOf(IOrvoPersistentObject& Object)
{
    auto* group = dynamic_cast<IOrvoCustGroup*>(&Object);
    if (!group)
        RaiseIntfCastError();
    return *group;
}
} // namespace

TdmCustGroups::TdmCustGroups()
{
    using namespace CustGroupsParam;
    qryGetCustGroup = AddQuery(QStringLiteral("qryGetCustGroup"), QStringLiteral("exec dbo.spGetCustGroup @id = :ID"),
                               {{ID, FieldType::Integer}});
    // The row comes from a stored procedure, which names no table to write back to, so the table
    // and key of the generated update are given here. The server assigns ID, and rows cannot be
    // deleted through this dataset.
    db::UpdateOptions& updates = qryGetCustGroup->GetUpdateOptions();
    updates.UpdateTableName = QStringLiteral("dbo.CustGroup");
    updates.KeyFields = QStringLiteral("ID");
    updates.AutoIncFields = QStringLiteral("ID");
    updates.EnableDelete = false;
    qryViewCustGroups =
        AddQuery(QStringLiteral("qryViewCustGroups"),
                 QStringLiteral("exec dbo.spViewCustGroups @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                "@contactId = :ContactID"),
                 {SearchColumnParam, SearchTextParam, {ContactID, FieldType::Integer}});
    // Starting value, in force until SetContactID replaces it.
    dbproc::SetDBIntParamValue(qryViewCustGroups->ParamByName(ContactID), -1);
    qryViewCustomersForGroup = AddQuery(QStringLiteral("qryViewCustomersForGroup"),
                                        QStringLiteral("exec dbo.spViewCustomersForGroup @custGroupID = :CustGroupID"),
                                        {{CustGroupID, FieldType::Integer}});
    spUpdateCustCustGroups = AddStoredProc(QStringLiteral("spUpdateCustCustGroups"), QStringLiteral("dbo.spUpdateCustCustGroups"),
                                           {db::ReturnValue, {CustGroupID, FieldType::Integer}, {AcctNoList, FieldType::Memo}});
    qryGetServicesForCustGroup =
        AddQuery(QStringLiteral("qryGetServicesForCustGroup"),
                 QStringLiteral("exec dbo.spViewServicesForCustGroup_NEW @custGroupId = :CustGroupID, @activeOnly = :ActiveOnly"),
                 {{CustGroupID, FieldType::Integer}, {ActiveOnly, FieldType::Integer}});
    qryViewCustGroupChildren =
        AddQuery(QStringLiteral("qryViewCustGroupChildren"),
                 QStringLiteral("exec dbo.spViewCustGroupChildren @ParentGroupID = :ParentGroupID, @OfficeID = :OfficeID, "
                                "@contactID = :ContactID"),
                 {{ParentGroupID, FieldType::Integer}, {OfficeID, FieldType::Integer}, {ContactID, FieldType::Integer}});
    // Same statement as qryGetCustGroup, but a query of its own: BeforeSave moves it from group to
    // group, which must not disturb the dataset that holds the row being saved.
    qryGetCustGroupParent = AddQuery(QStringLiteral("qryGetCustGroupParent"), QStringLiteral("exec dbo.spGetCustGroup @id = :ID"),
                                     {{ID, FieldType::Integer}});
}

TdmDataDef TdmCustGroups::GetDataDef() const { return {OrvoClassOf<TOrvoCustGroup>(), QStringLiteral("CustGroup")}; }

QString TdmCustGroups::ParentCycleMessage()
{
    return QStringLiteral("A customer group cannot be its own parent or lie under one of its own subgroups.");
}

// The row goes first because both later steps look up their data by the object's ID. The
// destinations are cleared even when no hook is filled, so an object loaded a second time does not
// keep those of the previous group.
void TdmCustGroups::Load(int ID, IOrvoPersistentObject& Object)
{
    TdmData::Load(ID, Object);
    LoadCustomers(Object);
    IOrvoCustGroup& group = GroupOf(Object);
    group.GetCdrFTPAddresses()->Clear();
    if (TCustGroupSeams::CdrFtp.Load)
        TCustGroupSeams::CdrFtp.Load(Object.GetID(), *group.GetCdrFTPAddresses());
}

// Replaces the object's members with one account per row, filling just the account's name and
// number. The list is emptied before the query runs, so a failed read leaves it empty or partly
// filled.
void TdmCustGroups::LoadCustomers(IOrvoPersistentObject& Object)
{
    const IListPtr customers = GroupOf(Object).GetCustomers();
    customers->Clear();
    db::Query& q = *qryViewCustomersForGroup;
    q.ParamByName(CustGroupsParam::CustGroupID).SetAsInteger(Object.GetID());
    dbproc::RefreshIt(q, false);
    try {
        for (q.First(); !q.Eof(); q.Next()) {
            auto cust = std::make_shared<TOrvoCust>();
            cust->SetAccountName(q.FieldByName(QStringLiteral("AcctName")).AsString());
            cust->SetAccountNo(q.FieldByName(QStringLiteral("AcctNo")).AsString());
            customers->Add(cust);
        }
    } catch (...) {
        // The query lives as long as the module and is used again for the next group, so it is
        // closed on the error path too.
        q.Close();
        throw;
    }
    q.Close();
}

// Starts from the parent now set in the object, not the stored one, and reads the stored parents
// above it. Say group 5 is given parent 8, and 8 lies under 5: 8 is not 5, its stored parent 5 is
// read next, and the save is refused. Parent 5 itself is refused in the first round, before any
// query.
void TdmCustGroups::BeforeSave(IOrvoPersistentObject& Object)
{
    TdmData::BeforeSave(Object);
    const int self = Object.GetID();
    if (self == -1)
        return;   // nothing lies under a group not stored yet
    // Climb from the parent to the top; the visited set also ends a loop
    // already in the stored tree.
    db::Query& q = *qryGetCustGroupParent;
    QSet<int> visited;
    int current = GroupOf(Object).GetParentGroupID();
    // If 8 and 9 are stored as each other's parent, saving group 5 under 8 visits 8, then 9, then
    // meets 8 again and stops; the save goes on, since 5 is not part of that loop.
    while (current != -1 && !visited.contains(current)) {
        if (current == self)
            throw EOrvoException(ParentCycleMessage());
        visited.insert(current);
        q.ParamByName(CustGroupsParam::ID).SetAsInteger(current);
        dbproc::RefreshIt(q, false);
        const db::Field* parent = q.IsEmpty() ? nullptr : q.FindField(QStringLiteral("ParentGroupID"));
        // A group without a row and a group with a null parent both count as the top and end the
        // climb.
        current = (!parent || parent->IsNull()) ? -1 : parent->AsInteger();
        q.Close();
    }
}

// Runs after the row is written because accounts and destinations are stored under the group's ID,
// which a new group does not have before. The account list is sent whole in one call, whatever has
// changed in it.
void TdmCustGroups::AfterSave(IOrvoPersistentObject& Object)
{
    TdmData::AfterSave(Object);
    IOrvoCustGroup& group = GroupOf(Object);
    db::StoredProc& sp = *spUpdateCustCustGroups;
    sp.ParamByName(CustGroupsParam::CustGroupID).SetAsInteger(Object.GetID());
    dbproc::SetVarcharMaxParam(sp.ParamByName(CustGroupsParam::AcctNoList), CustGroupAcctNoList(*group.GetCustomers()));
    sp.ExecProc();
    if (TCustGroupSeams::CdrFtp.Save)
        TCustGroupSeams::CdrFtp.Save(Object.GetID(), *group.GetCdrFTPAddresses());
}

// The contact is held in the parameter of the list query and nowhere else.
int TdmCustGroups::GetContactID() const
{
    return dbproc::GetDBIntParamValue(qryViewCustGroups->ParamByName(CustGroupsParam::ContactID));
}

// Sets the parameter without running the query, so a list already open keeps its rows until it is
// refreshed.
void TdmCustGroups::SetContactID(int Value)
{
    dbproc::SetDBIntParamValue(qryViewCustGroups->ParamByName(CustGroupsParam::ContactID), Value);
}

void TdmCustGroups::GetServicesForCustGroup(int CustGroupID, TOrvoIDStringList& Services)
{
    db::Query& q = *qryGetServicesForCustGroup;
    dbproc::SetDBIntParamValue(q.ParamByName(CustGroupsParam::CustGroupID), CustGroupID);
    // Inactive services are never asked for here; callers have no switch for them.
    dbproc::SetDbParamValue(q.ParamByName(CustGroupsParam::ActiveOnly), true);
    Services.Clear();
    dbproc::GetIDListFromDB(Services, q, 1, 0);
}

// Fills AList with the groups directly under GroupID for one office. The contact is the current
// user, independent of the one set by SetContactID. AList creates its own items, and an item that
// does not offer IIdentityDescription stays in the list without ID or name.
void TdmCustGroups::LoadCustGroupTreeDetail(int GroupID, int OfficeID, IOwnedItemList& AList)
{
    AList.Clear();
    db::Query& q = *qryViewCustGroupChildren;
    dbproc::SetDBIntParamValue(q.ParamByName(CustGroupsParam::ParentGroupID), GroupID);
    dbproc::SetDBIntParamValue(q.ParamByName(CustGroupsParam::OfficeID), OfficeID);
    dbproc::SetDBIntParamValue(q.ParamByName(CustGroupsParam::ContactID), OrvoGlobals().DBOrvo().DataModule().CurrentUserID());
    dbproc::RefreshIt(q, false);
    try {
        for (q.First(); !q.Eof(); q.Next()) {
            const auto item = std::dynamic_pointer_cast<IIdentityDescription>(AList.Add());
            if (item)
                item->setIdDescription(q.FieldByName(QStringLiteral("CustGroupID")).AsInteger(),
                                       q.FieldByName(QStringLiteral("CustGroup")).AsString());
        }
    } catch (...) {
        q.Close();
        throw;
    }
    q.Close();
}
