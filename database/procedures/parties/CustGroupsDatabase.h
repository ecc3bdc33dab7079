#pragma once
// Customer groups: the group tree (each group under at most one parent, with
// a company and an office) and the member accounts of each group.
#include <QString>
#include <QStringList>

void RegisterCustGroupsDatabasePart();

// Parts of it, called by RegisterCustGroupsDatabasePart.
void RegisterCustGroupsSchema();
void RegisterCustGroupsProcedures();

// The account numbers of a member list written as quoted literals
// ('a','b', a quote inside doubled), in order; the empty text is the empty
// list. Anything else is refused: false, with Numbers left empty.
bool ParseQuotedAccountNumbers(const QString& Text, QStringList& Numbers);
