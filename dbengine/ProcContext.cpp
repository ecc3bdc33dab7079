// What a procedure sees of its call: its arguments, outputs, result sets and the session's SQL.
#include "SessionParts.h"
#include "platform/data/Variants.h"

namespace dbengine {

// The definition may be null; ProcName then gives an empty name, and the errors raised through
// RaiseError carry that.
ProcContext::ProcContext(Session& session, const ProcedureDef* def, std::vector<db::CommandParam>& args,
                         db::CommandResult& result)
    : FSession(session), FDef(def), FArgs(args), FResult(result)
{
}

QString ProcContext::ProcName() const { return FDef ? FDef->Name : QString(); }

// Takes the name with or without its @ and gives the first argument that matches, or -1. Every
// lookup by name in this class except the SQL ones goes through here.
int ProcContext::ArgIndex(const QString& name) const
{
    QStringView n(name);
    if (n.startsWith(QLatin1Char('@'))) n = n.mid(1);
    for (std::size_t i = 0; i < FArgs.size(); ++i)
        if (SameName(BareName(FArgs[i].Name), n))
            return int(i);
    return -1;
}

bool ProcContext::Has(const QString& name) const { return ArgIndex(name) >= 0; }

// An argument that was not passed is an error, while one passed as null comes back as its null
// value. Code that can do without an argument asks Has first.
QVariant ProcContext::Arg(const QString& name) const
{
    const int i = ArgIndex(name);
    // The lines below rely on the raise not returning, since -1 is no index. Removing the @ from
    // the name avoids a double one in the message.
    if (i < 0)
        RaiseSqlError(137, QStringLiteral("Must declare the scalar variable \"@%1\".").arg(QString(name).remove(QLatin1Char('@'))));
    return FArgs[std::size_t(i)].Value;
}

// This and the typed readers below go through Arg, so a name missing from the call raises 137
// instead of reading as null.
bool ProcContext::IsNull(const QString& name) const { return db::VarIsNull(Arg(name)); }
int ProcContext::ArgInt(const QString& name) const { return int(db::VarToInt64(Arg(name))); }
qint64 ProcContext::ArgInt64(const QString& name) const { return db::VarToInt64(Arg(name)); }
double ProcContext::ArgFloat(const QString& name) const { return db::VarToDouble(Arg(name)); }
rtl::Currency ProcContext::ArgCurr(const QString& name) const { return db::VarToCurrency(Arg(name)); }
bool ProcContext::ArgBool(const QString& name) const { return db::VarToBool(Arg(name)); }
QString ProcContext::ArgStr(const QString& name) const { return db::VarToString(Arg(name)); }
rtl::TDateTime ProcContext::ArgDate(const QString& name) const { return db::VarToDateTime(Arg(name)); }

// Writes to the same list that Arg and the SQL lookups read, so a statement run afterwards sees
// the new value under that name.
void ProcContext::SetOutput(const QString& name, const QVariant& value)
{
    const int i = ArgIndex(name);
    if (i < 0)
        RaiseSqlError(137, QStringLiteral("Must declare the scalar variable \"@%1\".").arg(QString(name).remove(QLatin1Char('@'))));
    FArgs[std::size_t(i)].Value = value;
}

void ProcContext::SetReturnValue(int value)
{
    // A call that has no RETURN_VALUE parameter drops the value without an error, unlike SetOutput
    // with an unknown name.
    const int i = ArgIndex(QStringLiteral("RETURN_VALUE"));
    if (i >= 0)
        FArgs[std::size_t(i)].Value = value;
}

qint64 ProcContext::Exec(const QString& sql, const QVariantList& values)
{
    // Names in the SQL are looked up in the procedure's arguments when the session asks, so a
    // procedure can write @Id in its SQL without passing it in values.
    return FSession.Exec(sql, values, [this](QStringView n) { return FindNamed(FArgs, n); });
}

QVariant ProcContext::Scalar(const QString& sql, const QVariantList& values)
{
    const db::RowStore r = FSession.Query(sql, values, [this](QStringView n) { return FindNamed(FArgs, n); }, {}, 1);
    // No row and a null in the first column of the row can both come back as a null value; a
    // caller that must tell them apart uses Query.
    return r.RowCount() > 0 && r.ColumnCount() > 0 ? r.Value(0, 0) : QVariant();
}

// The rows go to the procedure only. Select runs the same query but also adds the rows to the
// call's result.
db::RowStore ProcContext::Query(const QString& sql, const QVariantList& values, const ColumnTypes& types)
{
    return FSession.Query(sql, values, [this](QStringView n) { return FindNamed(FArgs, n); }, types, 0);
}

db::RowStore& ProcContext::Select(const QString& sql, const QVariantList& values, const ColumnTypes& types)
{
    // Result sets reach the caller in the order they were added. The reference is to the stored
    // set, so rows changed through it change what the caller gets.
    FResult.ResultSets.push_back(Query(sql, values, types));
    return FResult.ResultSets.back();
}

db::RowStore& ProcContext::AddResultSet(std::vector<db::ColumnDesc> columns)
{
    // Starts a set with columns and no query behind it, for a procedure that fills in its rows
    // itself through the reference.
    FResult.ResultSets.emplace_back(std::move(columns));
    return FResult.ResultSets.back();
}

qint64 ProcContext::LastIdentity() const { return FSession.LastIdentity(); }

void ProcContext::RaiseError(const QString& message, int number, int severity, int state)
{
    // Marks the error as raised by the procedure and adds its name, unlike the direct
    // RaiseSqlError calls above, which stand for the engine's own errors.
    RaiseSqlError(number, message, db::ErrorKind::ServerRaised, severity, state, ProcName());
}

} // namespace dbengine
