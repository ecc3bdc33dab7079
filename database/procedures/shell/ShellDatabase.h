#pragma once
// The shell subsystem's part of the back-office database: permissions, user
// groups, user groupings, customer view permissions, and the seed of a fresh
// installation. Call before the first connection opens; calling it again is harmless.
void RegisterShellDatabase();

// Parts of it, called by RegisterShellDatabase.
void RegisterShellSchema();
void RegisterShellSeed();
void RegisterShellProcedures();

#include <QString>

// SQL of a person's full name over the CustContact alias: "Last, First", or
// the one name that is set.
QString ShellFullNameSql(const QString& alias);
// SQL condition: the contact may see the customer (both are SQL expressions,
// e.g. "c.CustID" and "?"). A user sees the customers he owns, those of the
// users whose customers he may all see, the customers granted to him one by
// one, and every customer when his groups hold view permission 0. Customer
// lists that take the viewing user filter with it.
QString ShellViewableCustomerCondition(const QString& custID, const QString& contactID);
