/*
 * Runs the stored-procedure statements of the registered data modules with made-up parameter
 * values and collects what fails as report lines. TestAll refuses a live profile, creates the data
 * modules one after another and hands each to TestDataModule, which picks the queries to run and
 * puts a transaction around each. benchTestQuery then fills the empty parameters, runs the
 * statement and restores the query. Errors from a single query become text in AOutput, so one
 * failure does not stop the rest; only the live refusal is thrown to the caller of TestAll.
 */
#include "un_TestBenchQueries.h"
#include "core/data/dm_Basic.h"
#include "core/session/un_DbSrv.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/Connection.h"
#include "platform/data/DataDriver.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/DateTime.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Ignores case and surrounding blanks, so an entry " DMCUSTOMERS.qryviewcustomers " still matches
// "dmCustomers.qryViewCustomers".
bool benchNameListed(const QStringList& AList, const QString& AName)
{
    for (const QString& s : AList)
        if (s.trimmed().compare(AName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// "@Parm = :Parm" in that order on one line.
bool benchLineAssignsParam(const QString& ALine)
{
    // Each search starts where the last one matched, which is what enforces the order. "@ID = :ID"
    // passes; ":ID = @ID" fails, because no "=" follows the "@".
    const int at = ALine.indexOf(QLatin1Char('@'));
    if (at < 0)
        return false;
    const int eq = ALine.indexOf(QLatin1Char('='), at);
    if (eq < 0)
        return false;
    return ALine.indexOf(QLatin1Char(':'), eq) > eq;
}

// Renders the query as form-file style text for the report, with its parameters and the values
// they held when it failed.
QString benchQueryText(db::Query& AQuery)
{
    QString text = QStringLiteral("object %1: %2\r\n  SQL.Strings = (\r\n").arg(AQuery.Name, AQuery.ClassName());
    // Quotes inside a line are doubled, so the line where Name = 'x' is written as 'where Name =
    // ''x'''.
    for (const QString& line : AQuery.SQL().split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        text += QStringLiteral("    '%1'\r\n").arg(QString(line).replace(QLatin1Char('\''), QStringLiteral("''")));
    text += QStringLiteral("  )\r\n");
    for (int i = 0; i < AQuery.ParamCount(); ++i) {
        const db::Param& p = AQuery.Params()[i];
        text += QStringLiteral("  Param %1: %2 = %3\r\n").arg(p.Name(), db::FieldTypeName(p.DataType()),
                                                             p.IsNull() ? QStringLiteral("Null") : p.AsString());
    }
    return text + QStringLiteral("end");
}

// The procedure's declared type of the argument a placeholder is passed to
// ("@Arg = :Param"); our placeholders carry no type of their own.
db::FieldType benchDeclaredType(db::Connection* AConnection, const QString& ASQL, const QString& AParam)
{
    // Captures the first procedure called, with an optional owner and optional brackets: "exec
    // dbo.[GetBill] @ID = :ID" gives "dbo.[GetBill]", and the brackets are removed below before
    // the lookup.
    static const QRegularExpression exec(QStringLiteral(R"(\bexec(?:ute)?\s+((?:\[?\w+\]?\.)?\[?\w+\]?))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = exec.match(ASQL);
    if (!AConnection || !m.hasMatch())
        return db::FieldType::Unknown;
    // The closing \b keeps parameter ID from matching ":IDNo". The capture includes the "@", and
    // it is compared in that form with the names DescribeProc returns.
    const QRegularExpression arg(QStringLiteral(R"((@\w+)\s*=\s*:%1\b)").arg(QRegularExpression::escape(AParam)),
                                 QRegularExpression::CaseInsensitiveOption);
    const auto a = arg.match(ASQL);
    if (!a.hasMatch())
        return db::FieldType::Unknown;
    QString proc = m.captured(1);
    proc.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    try {
        for (const db::ProcParamDesc& d : AConnection->DescribeProc(proc))
            if (d.Name.compare(a.captured(1), Qt::CaseInsensitive) == 0)
                return d.Type;
    } catch (const std::exception&) {
        // An unknown procedure fails when the statement runs; that is reported there.
    }
    return db::FieldType::Unknown;
}

// Gives a parameter a harmless-looking value that fits its type. A type without a test value
// throws; benchTestQuery catches that and reports it under the query's name.
void benchSetTestValue(db::Param& AParam, db::FieldType AType)
{
    using db::FieldType;
    switch (AType) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::WideMemo:
    case FieldType::Blob:
        AParam.SetDataType(AType);
        // "%" matches any text when the procedure uses the argument in a LIKE.
        AParam.SetValue(QStringLiteral("%"));
        return;
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency:
        AParam.SetDataType(AType);
        AParam.SetValue(3);
        return;
    case FieldType::Boolean:
        AParam.SetDataType(AType);
        AParam.SetValue(false);
        return;
    case FieldType::DateTime:
        AParam.SetAsDateTime(rtl::Now());
        return;
    case FieldType::Unknown:
        throw EOrvoException(QStringLiteral("LParm.DataType = ftUnknown!"));
    }
    // Reached only by a type the switch has no case for, so a field type added later shows up in
    // the report by name.
    throw EOrvoException(QStringLiteral("LParm.DataType = %1!").arg(db::FieldTypeName(AType)));
}

// Checks the statement's parameter lines, then runs it with test values. The query's SQL is
// changed on the way and put back at the end, and exceptions derived from std::exception end up in
// AOutput instead of leaving the function.
void benchTestQuery(db::Query& AQuery, const QString& AFullName, QStringList& AOutput)
{
    const QString statement = AQuery.SQL();
    for (const QString& line : statement.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        // Lines without "@", "=" or ":" carry no parameter, such as the bare "EXEC GetBill", and
        // are passed over. A reported line does not stop the run, and each such line adds the full
        // statement to the report again.
        const bool relevant = line.contains(QLatin1Char('@')) || line.contains(QLatin1Char('=')) || line.contains(QLatin1Char(':'));
        if (relevant && !benchLineAssignsParam(line)) {
            AOutput << QStringLiteral("@Parm = :Parm not specified in %1").arg(AFullName) << statement << QString();
        }
    }
    db::Connection* connection = AQuery.ResolveConnection();
    try {
        AQuery.Close();
        // The row limit is sent in the same batch as the statement. The original text stays in the
        // local variable, which is also what the parameter lookup below reads.
        AQuery.SetSQL(QStringLiteral("SET ROWCOUNT 1;") + statement);
        for (int i = 0; i < AQuery.ParamCount(); ++i) {
            db::Param& p = AQuery.Params()[i];
            // A parameter that already has a value keeps it; only null ones get a test value.
            if (!p.IsNull())
                continue;
            db::FieldType type = p.DataType();
            // A type set on the parameter wins. The procedure's declaration is asked only when
            // there is none, and if that finds nothing either, benchSetTestValue throws.
            if (type == db::FieldType::Unknown)
                type = benchDeclaredType(connection, statement, p.BareName());
            benchSetTestValue(p, type);
        }
        AQuery.ExecSQL();
        AQuery.Open();
    } catch (const std::exception& e) {
        // The query still holds the changed text here, so the dump normally shows the statement
        // with "SET ROWCOUNT 1;" in front.
        AOutput << QStringLiteral("Exception in %1").arg(AFullName) << EOrvoException::ExceptionClassName(e)
                << EOrvoException::ExceptionMessage(e) << benchQueryText(AQuery) << QString();
    }
    // ROWCOUNT is a setting of the database session, not of one statement. Left at 1, it would cut
    // later queries on the same connection to one row, so it is reset after a failure too. The
    // query is closed first to release its result set.
    try {
        AQuery.Close();
        if (connection && connection->Connected())
            connection->ExecSQL(QStringLiteral("SET ROWCOUNT 0"));
    } catch (const std::exception& e) {
        AOutput << QStringLiteral("Exception in %1").arg(AFullName) << EOrvoException::ExceptionClassName(e)
                << EOrvoException::ExceptionMessage(e) << QString();
    }
    AQuery.SetSQL(statement);
}

} // namespace

QStringList TTestBenchQueries::DefaultExclusions()
{
    return {QStringLiteral("dmCustomers.qryViewCustomers"), QStringLiteral("dmItemisedBill.qryItemisedBill")};
}

QString TTestBenchQueries::LiveRefusalText()
{
    return QStringLiteral("\"Test FD Queries\" runs every statement of every data module, the ones that write "
                          "included, and is not allowed on the live database. Connect to a test database first.");
}

// Looks only at the profile's IsLive flag. TestDataModule makes no such check itself, so a caller
// that uses it directly has to call this first.
void TTestBenchQueries::CheckNotLive(const TDbSrv& AProfile)
{
    if (AProfile.IsLive)
        throw EOrvoException(LiveRefusalText());
}

void TTestBenchQueries::TestDataModule(TdmBasic& ADataModule, const QString& AModuleName, const QStringList& AExclusions,
                                       QStringList& AOutput)
{
    // Data sets that are not queries are skipped by the cast, and so are queries whose text does
    // not contain "EXEC" in any case.
    for (const auto& ds : ADataModule.DataSets()) {
        auto* query = dynamic_cast<db::Query*>(ds.get());
        if (!query)
            continue;
        // Has to have the same form as the exclusion entries, for example
        // "dmCustomers.qryViewCustomers".
        const QString fullName = AModuleName + QLatin1Char('.') + query->Name;
        if (benchNameListed(AExclusions, fullName))
            continue;
        const QString sql = query->SQL().trimmed();
        if (sql.compare(QLatin1String("select scope_identity()"), Qt::CaseInsensitive) == 0 ||
            !sql.contains(QLatin1String("EXEC"), Qt::CaseInsensitive))
            continue;
        // Each statement in a transaction of its own, rolled back whatever
        // happens: the statements may write, and a database with one writer
        // at a time lets only one connection hold a transaction.
        db::Connection* connection = query->ResolveConnection();
        // If the transaction cannot be started, the query is reported and skipped, because its
        // writes could not be rolled back.
        try {
            if (connection)
                connection->StartTransaction();
        } catch (const std::exception& e) {
            AOutput << QStringLiteral("Exception in %1").arg(fullName) << EOrvoException::ExceptionClassName(e)
                    << EOrvoException::ExceptionMessage(e) << QString();
            continue;
        }
        benchTestQuery(*query, fullName, AOutput);
        try {
            // The statement may have lost the connection or ended the transaction itself, so a
            // rollback is tried only while both still exist.
            if (connection && connection->Connected() && connection->InTransaction())
                connection->Rollback();
        } catch (const std::exception& e) {
            AOutput << QStringLiteral("Rollback failed in %1").arg(AModuleName) << EOrvoException::ExceptionMessage(e) << QString();
        }
    }
}

void TTestBenchQueries::TestAll(const TDbSrv& AProfile, const std::vector<TTestBenchClass>& AClasses,
                                const QStringList& AExclusions, QStringList& AOutput, QStringList& AUnitsOutput)
{
    // Has to stay ahead of the loop: on a live profile nothing may be created or run.
    CheckNotLive(AProfile);
    for (const TTestBenchClass& c : AClasses) {
        if (c.Kind != TTestBenchClassKind::DataModule || !c.CreateDataModule)
            continue;
        // Owned by this loop pass, so each module is destroyed before the next one is created.
        std::unique_ptr<TdmBasic> dm;
        try {
            dm = c.CreateDataModule();
        } catch (const std::exception& e) {
            AUnitsOutput << QStringLiteral("Error: %1 %2").arg(EOrvoException::ExceptionClassName(e), EOrvoException::ExceptionMessage(e));
            continue;
        }
        // The module's component name: the class name without its "T".
        QString name = c.ClassName;
        // "TdmCustomers" becomes "dmCustomers", the module part that the exclusion names use.
        if (name.startsWith(QLatin1Char('T')))
            name.remove(0, 1);
        TestDataModule(*dm, name, AExclusions, AOutput);
    }
}
