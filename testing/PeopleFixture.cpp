#include "PeopleFixture.h"
#include "platform/data/Connection.h"
#include <QStringList>
#include <QVariantList>

namespace orvotest {

namespace {

// The columns given a value, bound in order; the rest keep their defaults.
class Insert {
public:
    void Set(const char* Column, const QVariant& Value)
    {
        if (!Value.isValid())
            return;
        FColumns << QString::fromLatin1(Column);
        FValues << Value;
    }
    // Empty text is left out (null).
    void SetOptional(const char* Column, const QString& Value) { Set(Column, Value.isEmpty() ? QVariant() : QVariant(Value)); }
    void SetID(const char* Column, int ID) { Set(Column, ID > 0 ? QVariant(ID) : QVariant()); }
    void Run(db::Connection& Db, const char* Table) const
    {
        QStringList marks;
        for (int i = 1; i <= FValues.size(); ++i)
            marks << QStringLiteral(":p%1").arg(i);
        Db.ExecSQL(QStringLiteral("insert into dbo.%1 (%2) values (%3)")
                       .arg(QLatin1String(Table), FColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   FValues);
    }

private:
    QStringList FColumns;
    QVariantList FValues;
};

int NewID(db::Connection& Db, int Given, const char* Key, const char* Table)
{
    if (Given > 0)
        return Given;
    return Db.ExecSQLScalar(QStringLiteral("select max(%1) from dbo.%2").arg(QLatin1String(Key), QLatin1String(Table))).toInt();
}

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
    row.Set("allowOwnedCustomers", QVariant(P.AllowOwnedCustomers));
    row.Run(FDb, "CustContact");
    return NewID(FDb, P.ContactID, "contactID", "CustContact");
}

int PeopleFixture::AddCustomer(const Customer& C)
{
    Insert row;
    row.SetID("CustID", C.CustID);
    row.Set("AcctName", C.AcctName);
    row.Set("AcctNo", C.AcctNo.isEmpty() ? C.AcctName : C.AcctNo);
    row.Set("UOwnerID", C.OwnerID);
    row.Run(FDb, "Customer");
    return NewID(FDb, C.CustID, "CustID", "Customer");
}

int PeopleFixture::AddGroup(const QString& Description, int GroupID, std::initializer_list<int> Members)
{
    Insert row;
    row.SetID("GroupID", GroupID);
    row.Set("Description", Description);
    row.Run(FDb, "GroupContactControl");
    const int id = NewID(FDb, GroupID, "GroupID", "GroupContactControl");
    for (const int contact : Members)
        AddToGroup(id, contact);
    return id;
}

void PeopleFixture::AddToGroup(int GroupID, int ContactID)
{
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
    row.Run(FDb, "Department");
    const int id = NewID(FDb, DeptID, "DeptID", "Department");
    for (const int contact : Members)
        AddToDepartment(id, contact);
    return id;
}

void PeopleFixture::AddToDepartment(int DeptID, int ContactID)
{
    FDb.ExecSQL(QStringLiteral("insert into dbo.DeptContact (DeptID, ContactID) values (:p1, :p2)"), {DeptID, ContactID});
}

} // namespace orvotest
