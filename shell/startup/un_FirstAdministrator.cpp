/*
 * Reads and creates log-in names in dbo.CustContact through a connection the caller supplies.
 * CreateFirstAdministrator trims and checks the name before it touches the database, then runs a
 * stored procedure in a transaction and reads the new contact ID from its parameter. The password
 * check is separate: creating the contact neither takes nor tests a password.
 */
#include "un_FirstAdministrator.h"
#include "core/domain/un_Exceptions.h"
#include "core/data/un_dbProcedures.h"
#include "core/functions/un_functions.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/ParamDecls.h"
#include <QRegularExpression>

bool HasAnyUser(db::Connection& Connection)
{
    // A null or blank login counts as no log-in name, so contacts without one do not make the
    // result true.
    return Connection.ExecSQLScalar(QStringLiteral("select count(*) from dbo.CustContact where coalesce(trim(login), '') <> ''"))
               .toInt()
        > 0;
}

int ContactIDForLogin(db::Connection& Connection, const QString& loginName)
{
    // min() yields one row even without a match; its null becomes -1. With duplicates the lowest
    // ID wins.
    const QVariant id = Connection.ExecSQLScalar(
        QStringLiteral("select min(ContactID) from dbo.CustContact where trim(login) = :login"), {loginName.trimmed()});
    return id.isNull() ? -1 : id.toInt();
}

bool IsValidFirstAdministratorLogin(const QString& loginName)
{
    // One leading character plus up to 49 more gives the 50 that the Login parameter is declared
    // with. Nothing is trimmed here: " anna" fails, though CreateFirstAdministrator accepts it
    // after trimming.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._@-]{0,49}$"));
    return valid.match(loginName).hasMatch();
}

QString FirstAdministratorPasswordProblem(const QString& password, const QString& confirmation)
{
    return fn::CheckPassword(password, confirmation, FirstAdministratorPasswordType,
                             std::uint8_t(FirstAdministratorPasswordMinLength),
                             std::uint8_t(FirstAdministratorPasswordMaxLength));
}

int CreateFirstAdministrator(db::Connection& Connection, const QString& loginName)
{
    const QString login = loginName.trimmed();
    if (!IsValidFirstAdministratorLogin(login))
        throw EOrvoException(QStringLiteral("The log-in name may hold only letters, digits and the characters . _ - @ "
                                            "(at most 50, starting with a letter or digit)."));
    const QString loginParam = QStringLiteral("Login");
    const QString contactIDParam = QStringLiteral("contactID");
    db::StoredProc sp(&Connection);
    sp.SetStoredProcName(QStringLiteral("dbo.spCreateFirstAdministrator"));
    db::DeclareParams(sp, {db::ReturnValue,
                           {loginParam, db::FieldType::WideString, db::ParamDirection::Input, 50},
                           {contactIDParam, db::FieldType::Integer, db::ParamDirection::InputOutput}});
    sp.ParamByName(loginParam).SetAsString(login);
    // The contact ID is an in/out parameter, so it is read after the procedure has run.
    dbproc::DoInTransaction(Connection, [&] { sp.ExecProc(); });
    return dbproc::GetDBIntParamValue(sp.ParamByName(contactIDParam));
}
