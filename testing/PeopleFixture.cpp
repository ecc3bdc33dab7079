/*
 * Builds one row per call from a small struct or from plain arguments, inserts it over the
 * caller's connection and hands back the ID that the insert reports. Groups and departments are
 * written first and their members linked afterwards, one insert per member, so a test needs the
 * persons' IDs before it names them as members.
 */
#include "PeopleFixture.h"
#include "platform/data/Connection.h"
#include "sample/un_SampleRows.h"
#include <QStringList>
#include <QVariantList>

namespace orvotest {

namespace {

using Insert = orvosample::TSampleRow;

} // namespace

int PeopleFixture::AddPerson(const Person& P)
{
    Insert row;
    row.SetID("contactID", P.ContactID);
    row.Set("LastName", P.LastName);
    row.SetOptional("FirstName", P.FirstName);
    row.SetOptional("login", P.Login);
    row.Set("CustID", P.CustID);
    row.Set("OfficeID", P.OfficeID);
    // A QVariant holding false is not null, so false is written too.
    row.Set("allowOwnedCustomers", QVariant(P.AllowOwnedCustomers));
    return row.Insert(FDb, "CustContact", "contactID");
}

int PeopleFixture::AddCustomer(const Customer& C)
{
    Insert row;
    row.SetID("CustID", C.CustID);
    row.Set("AcctName", C.AcctName);
    // With just AcctName "ACME", AcctNo becomes "ACME" as well.
    row.Set("AcctNo", C.AcctNo.isEmpty() ? C.AcctName : C.AcctNo);
    row.Set("UOwnerID", C.OwnerID);
    return row.Insert(FDb, "Customer", "CustID");
}

int PeopleFixture::AddGroup(const QString& Description, int GroupID, std::initializer_list<int> Members)
{
    Insert row;
    row.SetID("GroupID", GroupID);
    row.Set("Description", Description);
    // The members are linked by the returned ID: with GroupID 0 the argument would link them to
    // group 0.
    const int id = row.Insert(FDb, "GroupContactControl", "GroupID");
    for (const int contact : Members)
        AddToGroup(id, contact);
    return id;
}

void PeopleFixture::AddToGroup(int GroupID, int ContactID)
{
    // Looks for no existing link first; the same pair twice sends the insert twice.
    FDb.ExecSQL(QStringLiteral("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (:p1, :p2)"),
                {GroupID, ContactID});
}

int PeopleFixture::AddDepartment(int DeptID, const QString& Description, const QVariant& OfficeID,
                                 std::initializer_list<int> Members)
{
    Insert row;
    row.SetID("DeptID", DeptID);
    row.Set("Description", Description);
    row.Set("OfficeID", OfficeID);
    const int id = row.Insert(FDb, "Department", "DeptID");
    for (const int contact : Members)
        AddToDepartment(id, contact);
    return id;
}

void PeopleFixture::AddToDepartment(int DeptID, int ContactID)
{
    FDb.ExecSQL(QStringLiteral("insert into dbo.DeptContact (DeptID, ContactID) values (:p1, :p2)"), {DeptID, ContactID});
}

} // namespace orvotest
