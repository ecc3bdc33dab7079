/*
 * Applies lists of declared parameters to a statement. For a query the placeholders already exist,
 * so each declaration is matched to one by name, and any mismatch in either direction raises an
 * error. For a procedure the old list is thrown away and rebuilt from the declarations. The public
 * overloads only turn their list into a begin and end pointer for one of two shared routines.
 */
#include "ParamDecls.h"
#include "DataSet.h"
#include "DatabaseError.h"
#include <vector>

namespace db {

static QString DeclaredIn(const DataSet& ds)
{
    return ds.Name.isEmpty() ? ds.ClassName() : ds.Name;
}

static void DeclareQueryParams(Query& query, const QueryParam* begin, const QueryParam* end)
{
    Params& target = query.Params();
    // One mark per placeholder, by its position in the SQL: it catches a name declared twice here
    // and one never declared in the last loop.
    std::vector<bool> declared(std::size_t(target.Count()), false);
    for (const QueryParam* it = begin; it != end; ++it) {
        const QueryParam& d = *it;
        const int i = target.IndexOf(d.Name);
        if (i < 0)
            throw EDataSetError(QStringLiteral("%1: parameter '%2' is declared but its SQL has no ':%2'")
                                    .arg(DeclaredIn(query), d.Name));
        if (declared[std::size_t(i)])
            throw EDataSetError(QStringLiteral("%1: parameter '%2' is declared twice").arg(DeclaredIn(query), d.Name));
        declared[std::size_t(i)] = true;
        Param& p = target[i];
        p.SetDataType(d.Type);
        // An invalid value leaves the placeholder's present value alone. A null QString is still a
        // valid QVariant and is set.
        if (d.Value.isValid())
            p.SetValue(d.Value);
    }
    for (int i = 0; i < target.Count(); ++i)
        if (!declared[std::size_t(i)])
            throw EDataSetError(QStringLiteral("%1: ':%2' of its SQL is not declared").arg(DeclaredIn(query), target[i].Name()));
}

static void DeclareProcParams(StoredProc& proc, const ProcParam* begin, const ProcParam* end)
{
    Params& target = proc.Params();
    target.Clear();
    for (const ProcParam* it = begin; it != end; ++it) {
        const ProcParam& d = *it;
        // With the '@' added first, "Kind" and "@Kind" end up as the same name and count as
        // declared twice.
        const QString name = d.Name.startsWith(QLatin1Char('@')) ? d.Name : QLatin1Char('@') + d.Name;
        if (target.FindParam(name))
            throw EDataSetError(QStringLiteral("%1: parameter '%2' is declared twice").arg(DeclaredIn(proc), name));
        Param& p = target.Add(name, d.Type, d.Direction, d.Size);
        if (d.Value.isValid())
            p.SetValue(d.Value);
    }
}

void DeclareParams(Query& query, std::initializer_list<QueryParam> params)
{
    DeclareQueryParams(query, params.begin(), params.end());
}

void DeclareParams(Query& query, const QueryParams& params)
{
    DeclareQueryParams(query, params.data(), params.data() + params.size());
}

void DeclareParams(StoredProc& proc, std::initializer_list<ProcParam> params)
{
    DeclareProcParams(proc, params.begin(), params.end());
}

void DeclareParams(StoredProc& proc, const ProcParams& params)
{
    DeclareProcParams(proc, params.data(), params.data() + params.size());
}

} // namespace db
