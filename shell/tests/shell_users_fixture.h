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
    int AddPerson(const QString& last, const QString& first = {}, const QString& login = {})
    {
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (LastName, FirstName, login, OfficeID, CustID) values (:l, :f, :g, 1, 1)"),
                     {last, first.isEmpty() ? QVariant() : QVariant(first), login.isEmpty() ? QVariant() : QVariant(login)});
        return Scalar(QStringLiteral("select max(contactID) from dbo.CustContact")).toInt();
    }
    int AddCustomer(const QString& name, int owner)
    {
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (AcctName, AcctNo, UOwnerID) values (:n, :a, :o)"), {name, name, owner});
        return Scalar(QStringLiteral("select max(CustID) from dbo.Customer")).toInt();
    }
};
