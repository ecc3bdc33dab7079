#pragma once
// Persons, users, customers, departments and user groups written straight into
// a test database, so that a test names only the values its checks read:
//
//   orvotest::PeopleFixture people(Db());   // in an OrvoDbTest: People()
//   const int ann = people.AddPerson({.LastName = "Lee", .FirstName = "Ann", .Login = "alee", .CustID = 1, .OfficeID = 1});
//   const int acme = people.AddCustomer({.AcctName = "ACME", .OwnerID = ann});
//   people.AddDepartment(9, "Branch", 2, {ann});
//   people.AddGroup("Sales", 10, {ann});
//
// An ID of 0 and a null value are not written: the column keeps its default
// (the next free ID, null). Names and descriptions are written as given.
#include <QString>
#include <QVariant>
#include <initializer_list>

namespace db {
class Connection;
}

namespace orvotest {

// A row of dbo.CustContact: a customer's contact, or with a log-in a user.
struct Person {
    QString LastName{};
    QString FirstName{};   // empty: null
    QString Login{};       // empty: null (no log-in)
    QVariant CustID{};     // the customer whose contact the person is
    QVariant OfficeID{};
    bool AllowOwnedCustomers = false;
    int ContactID = 0;     // 0: the next free ID
};

// A row of dbo.Customer.
struct Customer {
    QString AcctName{};
    QString AcctNo{};      // empty: the same as the name
    QVariant OwnerID{};    // UOwnerID: the user who owns the account
    int CustID = 0;        // 0: the next free ID
};

class PeopleFixture {
public:
    explicit PeopleFixture(db::Connection& Db) : FDb(Db) {}

    // Each returns the new row's ID.
    int AddPerson(const Person& P);
    int AddCustomer(const Customer& C);
    // GroupID 0: the next free ID.
    int AddGroup(const QString& Description, int GroupID = 0, std::initializer_list<int> Members = {});
    void AddToGroup(int GroupID, int ContactID);
    int AddDepartment(int DeptID, const QString& Description, const QVariant& OfficeID = {},
                      std::initializer_list<int> Members = {});
    void AddToDepartment(int DeptID, int ContactID);

private:
    db::Connection& FDb;
};

} // namespace orvotest
