/*
 * Finds or creates the contact with login "admin", writes its id to the session's context, and
 * only then loads the sample through the same connection.
 */
#include "SampleFixture.h"
#include "PeopleFixture.h"
#include "platform/data/Connection.h"

namespace orvotest {

namespace {
constexpr int AdministratorsGroup = 1; // the seed's "Administrators"
}

orvosample::TSampleSummary LoadSampleAsAdministrator(db::Connection& Db, const orvosample::TSampleStep& OnStep)
{
    // An aggregate returns a row even without a match, so no admin reads as null; among several,
    // the lowest contactID is taken.
    QVariant admin = Db.ExecSQLScalar(QStringLiteral("select min(contactID) from dbo.CustContact where login = 'admin'"));
    if (admin.isNull()) {
        PeopleFixture people(Db);
        admin = people.AddPerson({.LastName = "Admin", .Login = "admin", .CustID = 1, .OfficeID = 1});
        people.AddToGroup(AdministratorsGroup, admin.toInt());
    }
    Db.ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :id"), {admin});
    return orvosample::LoadSampleBackOffice(Db, OnStep);
}

} // namespace orvotest
