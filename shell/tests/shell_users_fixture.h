#pragma once
// A fresh back-office database with the shell's user classes registered.
#include "database/BackOfficeDatabase.h"
#include "testing/FreshDatabase.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "shell/users/un_ShellUsersInit.h"

class ShellUsersDbTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        RegisterBackOfficeDatabase();
        TOrvoDomainObjectFactory::RegisterCoreDomainClasses();
        RegisterShellUserDomainClasses();
        OrvoDbTest::SetUp();
    }
    QVariant Scalar(const QString& sql, const QVariantList& values = {}) { return Db().ExecSQLScalar(sql, values); }
    int Count(const QString& sql, const QVariantList& values = {}) { return Scalar(sql, values).toInt(); }
    // A person of the house company (customer 1, office 1); with a log-in, a user.
    int AddPerson(const QString& last, const QString& first = {}, const QString& login = {})
    {
        return People().AddPerson({.LastName = last, .FirstName = first, .Login = login, .CustID = 1, .OfficeID = 1});
    }
    int AddCustomer(const QString& name, int owner) { return People().AddCustomer({.AcctName = name, .OwnerID = owner}); }
};
