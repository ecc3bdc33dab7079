#pragma once
// What the session's parts share: binding values, converting a procedure's
// arguments, the file's upgrade and the names of parameters.
#include "EngineInternal.h"

namespace dbengine {

class SqliteSession;

// ---- binding (SessionBinding.cpp)

// A NaN or an infinity bound as a double: refused as the server refuses a float parameter.
void RefuseNonFinite(sqlite3_stmt* st, int i, double d);
void BindValue(sqlite3_stmt* st, int i, const QVariant& v);
// A date-time (days from 1899-12-30) in the stored form; a NaN, an infinity or
// a day outside years 1 to 9999 is refused as the server's client driver
// refuses it.
void BindDateTime(sqlite3_stmt* st, int i, double days);
[[noreturn]] void RaiseNoDateTime();
// A cell of a record save's store, as BindValue binds the value the store gives for the column's type.
void BindCell(sqlite3_stmt* st, int i, const db::RowStore& store, int row, int col);

// ---- conversion (SessionConversion.cpp)

QString SqlTypeName(db::FieldType t);
QString DeclTypeName(db::FieldType t);
// An argument in the parameter's type, as the server converts it for a procedure call.
QVariant ConvertArg(const QVariant& v, db::FieldType type);

// ---- the session

QVariant SessionScalar(SqliteSession* s, const char* sql);

// ---- parameter names

inline QStringView BareName(QStringView name)
{
    return name.startsWith(QLatin1Char('@')) ? name.mid(1) : name;
}

// Names compare without regard to case; most differ in length, which is cheaper to see.
inline bool SameName(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

inline const QVariant* FindNamed(const std::vector<db::CommandParam>& params, QStringView name)
{
    for (const auto& p : params)
        if (SameName(BareName(p.Name), name))
            return &p.Value;
    return nullptr;
}

inline db::CommandParam* FindCommandParam(std::vector<db::CommandParam>& params, QStringView name)
{
    if (name.startsWith(QLatin1Char('@')) || name.startsWith(QLatin1Char(':')))
        name = name.mid(1);
    for (auto& p : params) {
        QStringView n(p.Name);
        if (n.startsWith(QLatin1Char('@'))) n = n.mid(1);
        if (SameName(n, name))
            return &p;
    }
    return nullptr;
}


} // namespace dbengine
