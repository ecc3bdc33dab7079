#pragma once
// Parameters declared with their statement, in one place: a query's with its
// SQL (name, type, starting value), a procedure's with its name (name, type,
// direction, size, starting value). Declaring is done once, when the
// statement is made; running it costs nothing more than before.
//
//   db::Query q;
//   q.SetSQL("exec dbo.spGetThing @ThingID = :ThingID, @Kind = :Kind");
//   db::DeclareParams(q, {{"ThingID", db::FieldType::Integer},
//                         {"Kind", db::FieldType::WideString, QString()}});
//
//   db::StoredProc sp;
//   sp.SetStoredProcName("dbo.spThingUpdate");
//   db::DeclareParams(sp, {db::ReturnValue,
//                          {"ThingID", db::FieldType::Integer, db::ParamDirection::InputOutput},
//                          {"Name", db::FieldType::WideString, db::ParamDirection::Input, 50}});
//
// A query's declarations must name exactly its SQL's placeholders: a name
// the SQL lacks, a placeholder left undeclared or a name declared twice is a
// programming error and raises EDataSetError at once.
#include "DataTypes.h"
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <vector>

namespace db {

class Query;
class StoredProc;

// One ':Name' placeholder of a query's SQL.
struct QueryParam {
    QueryParam(QString name, FieldType type, QVariant value = {})
        : Name(std::move(name)), Type(type), Value(std::move(value)) {}
    QString Name;       // as in the SQL, without ':'; matched without regard to case
    FieldType Type;     // Unknown: typed by the first value set
    QVariant Value;     // the value it starts with; invalid = NULL
};

// One parameter of a stored procedure.
struct ProcParam {
    ProcParam(QString name, FieldType type, ParamDirection direction = ParamDirection::Input, int size = 0,
              QVariant value = {})
        : Name(std::move(name)), Type(type), Direction(direction), Size(size), Value(std::move(value)) {}
    QString Name;       // with or without '@'; the procedure's parameter has it, as the server names it
    FieldType Type;
    ParamDirection Direction;
    int Size;           // text length; 0 = none given
    QVariant Value;     // the value it starts with; invalid = NULL
};

// The procedure's return code, declared first.
inline const ProcParam ReturnValue{QStringLiteral("@RETURN_VALUE"), FieldType::Integer, ParamDirection::Result};

// A list of declarations kept by name, for parameters several statements share.
using QueryParams = std::vector<QueryParam>;
using ProcParams = std::vector<ProcParam>;

// Types the query's placeholders (set by SetSQL) as declared; their order
// stays the SQL's.
void DeclareParams(Query& query, std::initializer_list<QueryParam> params);
void DeclareParams(Query& query, const QueryParams& params);
// The procedure's parameters become the declared ones, in the order given.
void DeclareParams(StoredProc& proc, std::initializer_list<ProcParam> params);
void DeclareParams(StoredProc& proc, const ProcParams& params);

// The lists one after the other:
//   Joined<ProcParam>({{db::ReturnValue}, ThingRowParams, {{"@Kind", db::FieldType::Integer}}})
template <class T>
std::vector<T> Joined(std::initializer_list<std::vector<T>> parts)
{
    std::vector<T> all;
    for (const std::vector<T>& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace db
